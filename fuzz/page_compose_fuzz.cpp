// Album files shown: read the album, take its header as the program does when
// it opens one, and build its first page through the view, the presenter and
// the compositor over a small disc, letting the pictures refine for a while,
// then store the page and write the album. Nothing may crash, hang, overflow
// or allocate beyond reason, and the page stored unchanged keeps its records.
// The disc is made once per process.
#include <QGuiApplication>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "album/album_file.h"
#include "album/program_values.h"
#include "platform/drive_table.h"
#include "platform/file_io.h"
#include "view/dovu_view.h"
#include "vkd/vkd_writer.h"

namespace {

constexpr int kPictures = 9; // the sample album's disc pictures are 1 to 9
constexpr int kMaxPasses = 3000;

std::filesystem::path g_disc;

void RemoveDisc() {
    std::error_code ignored;
    std::filesystem::remove_all(g_disc, ignored);
}

// Two levels per picture (192 x 128 and 384 x 256), so that pictures refine.
bool MakeDisc(const std::filesystem::path& root) {
    std::vector<vkd::OverviewPicture> overview;
    vkd::WriterOptions options;
    options.quality = 50;
    std::string error;
    for (int n = 1; n <= kPictures; ++n) {
        vkd::RgbImage img(384, 256);
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                uint8_t* p = img.Row(y) + x * 3;
                p[0] = uint8_t(x * n);
                p[1] = uint8_t(y + 20 * n);
                p[2] = uint8_t(x ^ y);
            }
        vkd::EncodedPicture pic;
        if (!vkd::EncodePicture(img, 2, n % 2 ? 0 : 7, options, &pic, &error))
            return false;
        char name[32];
        std::snprintf(name, sizeof name, "img%04d.vkd", n);
        if (!WriteFileAtomically((root / "velkon" / "IMAGES" / name).string(), pic.file, &error))
            return false;
        overview.push_back({n % 2 ? 0 : 7, pic.thumbnail});
    }
    std::vector<uint8_t> bytes;
    return vkd::EncodeOverview("FUZZ DISC", overview, &bytes, &error) &&
           WriteFileAtomically((root / "velkon" / "overview.vkd").string(), bytes, &error);
}

} // namespace

// Fontconfig keeps its caches to the end of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(*argc, *argv);
    char folder[] = "/tmp/page-compose-fuzz-XXXXXX";
    if (!mkdtemp(folder))
        std::abort();
    g_disc = folder;
    std::atexit(RemoveDisc);
    std::filesystem::create_directories(g_disc / "velkon" / "IMAGES");
    if (!MakeDisc(g_disc))
        std::abort();
    DriveTable::Instance().SetDiscFolders({g_disc.string()});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Program() = ProgramValues{}; // what an album before set does not carry over
    auto view = std::make_unique<CDovuView>();
    if (!view->CreateOffscreenPage(QSize(1024, 768)))
        std::abort();
    if (view->Document().Album().ReadFromBytes(std::span<const uint8_t>(data, size)) != kLoadOk ||
        view->Document().Album().Pages().empty())
        return 0;
    const CAlbumPage read = *view->Document().Album().Pages().front();
    view->Document().SetCurrentPage(read.number);
    if (view->ApplyAlbumHeader() == 0)
        return 0;
    view->ShowPage();
    for (int i = 0; i < kMaxPasses && view->Presenter().IsBusy(); ++i)
        view->IdlePass();
    if (view->Presenter().IsBusy())
        return 0; // a page of very many frames; what was built has been drawn
    for (int i = 0; i < 200 && view->IdleLists().HasIdleWorkers(); ++i)
        view->IdlePass();
    view->UpdateRect(view->EditRect());
    if (view->StorePage() != 1)
        return 0;
    // Stored unchanged, the page gives back its records as they were read,
    // but for the rectangles of the mount (the page's) and of the captions
    // (laid out).
    const CAlbumPage* stored = view->Document().Album().FindPage(read.number);
    if (!stored || stored->records.size() != read.records.size())
        std::abort();
    for (size_t i = 0; i < read.records.size(); ++i) {
        CObjectRecord expected = read.records[i];
        const PageObjectKind kind = expected.Kind();
        if (kind == kObjectMount || kind == kObjectCaption)
            expected.Rect() = stored->records[i].Rect();
        if (!(expected == stored->records[i]))
            std::abort();
    }
    std::vector<uint8_t> written;
    if (!view->Document().Album().WriteToBytes(written))
        std::abort();
    return 0;
}
