// albumtool pdf FILE OUT.pdf: every page of an album, one per A4 sheet, drawn
// like the program's sharp print (pictures from the disc level the sheet
// needs), written as one PDF file. The image disc is found like the program
// finds it (--disc DIR or MOBRA_DISC name a disc folder); when its pictures
// cannot be read the command ends with status 3 unless --allow-missing.
#include <QByteArray>
#include <QGuiApplication>
#include <string>

#include "album/album_file.h"
#include "albumtool_commands.h"
#include "platform/win_path.h"
#include "render/page_print.h"

namespace {

int RunPdf(const std::vector<std::string>& args) {
    const auto app = albumtool::StartGuiApplication();
    CAlbumFile album;
    if (!albumtool::LoadAlbum(args[0], album))
        return albumtool::kExitFailure;
    albumtool::ApplyAlbumSettings(album);
    if (const int status = albumtool::CheckDiscPictures(album, args[0]))
        return status;
    // The page area the program would show: the album's, else the largest page.
    RECT area = album.Header().editRect;
    if (area.IsEmpty())
        area = RECT{0, 0, 1024, 768};
    const uint32_t pages = std::max<uint32_t>(album.Header().pageCount, 1);
    QByteArray bytes;
    const QString title = FileNameOf(album.FilePath()).ToQString();
    if (WriteAlbumPdf(album, pages, area, title, bytes) != PdfResult::Written) {
        albumtool::ReportError(args[1], "no memory for the pages");
        return albumtool::kExitFailure;
    }
    std::string error;
    if (!WritePdfFile(args[1], bytes, &error)) {
        albumtool::ReportError(args[1], error);
        return albumtool::kExitFailure;
    }
    return albumtool::kExitOk;
}

} // namespace

ALBUMTOOL_COMMAND(RunPdf, "pdf", 2, "FILE OUT.pdf",
                  "write every page of an album, one per A4 sheet, as a PDF file");
