// albumtool render FILE PAGE OUT.png: composes one page of an album the way
// the program shows it, pictures refined to their full detail, and writes the
// off-screen page as a PNG. The image disc is found like the program finds it
// (--disc DIR or MOBRA_DISC name a disc folder); when its pictures cannot be
// read the command ends with status 3 unless --allow-missing.
#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <cstdlib>
#include <memory>
#include <string>

#include "album/album_file.h"
#include "albumtool_commands.h"
#include "platform/file_io.h"
#include "platform/win_path.h"
#include "view/document_commands.h"
#include "view/dovu_view.h"

namespace {

// Enough for a page of 61 objects with animation frames several times over.
constexpr int kMaxIdlePasses = 100000;

bool ParsePage(const std::string& text, uint32_t& page) {
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    page = static_cast<uint32_t>(std::stoul(text));
    return page >= 1;
}

int RunRender(const std::vector<std::string>& args) {
    uint32_t number = 0;
    if (!ParsePage(args[1], number)) {
        albumtool::ReportError(args[1], "not a page number (1, 2, ...)");
        return albumtool::kExitUsage;
    }
    const auto app = albumtool::StartGuiApplication();

    auto view = std::make_unique<CDovuView>();
    if (!albumtool::LoadAlbum(args[0], view->Document().Album()))
        return albumtool::kExitFailure;
    if (!view->Document().Album().FindPage(number)) {
        albumtool::ReportError(args[0], "has no page " + args[1]);
        return albumtool::kExitFailure;
    }
    if (!view->CreateOffscreenPage(QSize(1024, 768))) {
        albumtool::ReportError(args[2], "no memory for the page");
        return albumtool::kExitFailure;
    }
    const RECT edit = view->Document().Album().Header().editRect;
    if (!edit.IsEmpty())
        view->Document().SetEditRect(edit);
    albumtool::ApplyAlbumSettings(view->Document().Album());
    if (const int status = albumtool::CheckDiscPictures(view->Document().Album(), args[0], number))
        return status;

    // The page at rest: animations show their own image, zoom pictures stand
    // at their normal rectangle.
    Program().animationHold = 1;
    Program().zoomSwitch = 0;
    view->Document().SetCurrentPage(number);
    view->ShowPage();
    for (int i = 0; i < kMaxIdlePasses && view->Presenter().IsBusy(); ++i)
        view->IdlePass();
    if (view->Presenter().IsBusy()) {
        albumtool::ReportError(args[0], "the page did not finish building");
        return albumtool::kExitFailure;
    }
    // Pictures come up coarse and refine in idle steps: show them finished.
    for (int i = 0; i < kMaxIdlePasses && view->IdleLists().HasIdleWorkers(); ++i)
        view->IdlePass();

    const RECT r = view->EditRect();
    const QImage page = view->Compositor().Page().copy(0, 0, r.right, r.bottom);
    QByteArray png;
    QBuffer buffer(&png);
    if (page.isNull() || !buffer.open(QIODevice::WriteOnly) || !page.save(&buffer, "PNG")) {
        albumtool::ReportError(args[2], "no memory for the picture");
        return albumtool::kExitFailure;
    }
    std::string error;
    if (!WriteFileAtomically(
            args[2],
            {reinterpret_cast<const uint8_t*>(png.constData()), static_cast<size_t>(png.size())},
            &error)) {
        albumtool::ReportError(args[2], error);
        return albumtool::kExitFailure;
    }
    return albumtool::kExitOk;
}

} // namespace

ALBUMTOOL_COMMAND(RunRender, "render", 3, "FILE PAGE OUT.png",
                  "compose one page as the program shows it and write it as PNG");
