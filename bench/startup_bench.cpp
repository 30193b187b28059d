// Start-up of the program to its first page drawn (without the logo waits)
// and the opening of a largest album (80 pages, page 1 with 20 disc pictures
// and 40 captions, built whole), beside the start of a minimal Qt window.
#include <QApplication>
#include <QMainWindow>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "album/album_file.h"
#include "platform/cp932.h"
#include "platform/file_io.h"
#include "platform/native_path.h"
#include "shell/dovu_app.h"
#include "ui/album_view_widget.h"
#include "view/dovu_view.h"
#include "vkd/vkd_writer.h"

namespace fs = std::filesystem;

namespace {

// Written into the disc's overview by MakeDisc and into the album's settings by MakeLargestAlbum,
// so the album names the disc it is run with. Change it only here, so that the two stay equal.
const std::string kIdentity = "STARTUP-BENCH-0001";
// The album's image numbers run from 1 to this count, so each of them has a file on the disc.
constexpr int kDiscPictures = 4;

fs::path Folder() {
    // The static's initialiser runs once, on the first call: it clears what an earlier process
    // with the same id left and makes the folder anew. Later calls only return the path, so files
    // put there last until main removes them.
    static const fs::path folder = [] {
        fs::path p =
            fs::temp_directory_path() / ("mobra-startup-bench-" + std::to_string(getpid()));
        fs::remove_all(p);
        fs::create_directories(p);
        return p;
    }();
    return folder;
}

// A disc of four pictures in distinct colours.
bool MakeDisc(const fs::path& root) {
    std::vector<vkd::OverviewPicture> overview;
    std::string error;
    for (int n = 1; n <= kDiscPictures; ++n) {
        vkd::RgbImage top(1536, 1024);
        for (int y = 0; y < top.height; ++y) {
            uint8_t* row = top.Row(y);
            for (int x = 0; x < top.width; ++x) {
                // The cast keeps the low 8 bits, so the red ramp may wrap: picture 4 at x = 1535
                // gives 200 + 95 = 295, stored as 39.
                row[3 * x] = static_cast<uint8_t>(n * 50 + x / 16);
                row[3 * x + 1] = static_cast<uint8_t>(y / 8);
                row[3 * x + 2] = static_cast<uint8_t>(255 - n * 40);
            }
        }
        vkd::EncodedPicture encoded;
        if (!vkd::EncodePicture(top, 4, 0, vkd::WriterOptions{}, &encoded, &error))
            return false;
        char name[32];
        // Numbered from 1, img0001.vkd to img0004.vkd, in step with imageNumber in the album's
        // records.
        std::snprintf(name, sizeof name, "img%04d.vkd", n);
        fs::create_directories(root / "velkon" / "IMAGES");
        if (!WriteFileAtomically((root / "velkon" / "IMAGES" / name).string(), encoded.file,
                                 &error))
            return false;
        // Pushed in picture order, so entry n - 1 of the overview belongs to picture n.
        overview.push_back({0, encoded.thumbnail});
    }
    std::vector<uint8_t> bytes;
    return vkd::EncodeOverview(kIdentity, overview, &bytes, &error) &&
           WriteFileAtomically((root / "velkon" / "overview.vkd").string(), bytes, &error);
}

// 80 pages, each at the limits: 20 disc pictures and 40 captions.
bool MakeLargestAlbum(const fs::path& file) {
    CAlbumFile album;
    std::string text;
    // Converted once here; all 3200 captions share the same CP932 bytes, which go with the
    // SHIFTJIS_CHARSET of their font.
    Utf8ToCp932("キャプション", text);
    for (uint32_t n = 1; n <= 80; ++n) {
        auto page = std::make_unique<CAlbumPage>(n);
        MountRecord mount;
        mount.rect = MakeRect(0, 0, 1024, 768);
        mount.backgroundColor = RGB(200, 190, 170);
        mount.pattern = static_cast<int32_t>(n % 12);
        page->records.emplace_back(mount);
        for (int i = 0; i < 20; ++i) {
            PictureRecord p;
            // Five columns by four rows. The last picture, i = 19, starts at 808, 458 and ends at
            // 988, 578, above the captions, which begin at y = 620.
            const int x = (i % 5) * 200 + 8, y = (i / 5) * 150 + 8;
            p.frame.rect = MakeRect(x, y, x + 180, y + 120);
            p.frame.frameWidth = kFrameThin;
            p.frame.frameShape = static_cast<FrameShape>(i % 4);
            p.frame.frameColor = RGB(255, 255, 255);
            // Cycles 1, 2, 3, 4, 1 and so on, so each disc picture comes five times on a page.
            p.imageNumber = static_cast<int16_t>(i % kDiscPictures + 1);
            page->records.emplace_back(p);
        }
        for (int i = 0; i < 40; ++i) {
            CaptionRecord c;
            // Eight columns by five rows. The last caption, i = 39, starts at 879, 732 and ends at
            // 999, 758, still inside the 1024 x 768 page.
            const int x = (i % 8) * 125 + 4, y = 620 + (i / 8) * 28;
            c.rect = MakeRect(x, y, x + 120, y + 26);
            c.text = AnsiString(text);
            // A negative height asks for the character height, not the cell height, as in a
            // Windows LOGFONT.
            c.font.lfHeight = -16;
            c.font.lfCharSet = SHIFTJIS_CHARSET;
            c.backgroundOn = i % 2;
            c.backgroundColor = RGB(255, 255, 240);
            page->records.emplace_back(c);
        }
        album.ReplacePage(std::move(page));
    }
    AlbumSettingsSnapshot settings;
    settings.soundFolder = AnsiString::Ascii(".\\Sound\\");
    settings.bitmapFolder = AnsiString::Ascii(".\\Image\\");
    settings.discIdentity = AnsiString(kIdentity);
    settings.editRect = MakeRect(0, 0, 1024, 768);
    // The count must match the pages put in by the loop above; BM_StartupOnLargestAlbum checks for
    // the same 80.
    album.BuildHeader(80, settings);
    AnsiString path;
    if (!NativeToWindowsPath(file.string(), path))
        return false;
    album.SetFilePath(path);
    return album.Write() == 0;
}

AppOptions BenchOptions() {
    AppOptions o;
    o.skipSplashWaits = true;
    o.settingsPath = QString::fromStdString((Folder() / "profile.ini").string());
    o.assumeInFront = true;
    o.installUi = false; // the silent services: nobody answers a question
    // Must be the folder main passes to MakeDisc, or the album's pictures have no disc to come
    // from.
    o.discFolders = {(Folder() / "disc").string()};
    return o;
}

void DrawNow(CDovuApp& app) {
    // repaint paints before it returns, where update would only queue the painting, so the drawing
    // falls inside the measured time.
    app.ViewWidget()->viewport()->repaint();
    QApplication::processEvents();
}

void BM_MinimalQtWindow(benchmark::State& state) {
    for (auto _ : state) {
        auto window = std::make_unique<QMainWindow>();
        window->setCentralWidget(new QWidget);
        window->resize(1048, 888);
        window->show();
        window->centralWidget()->repaint();
        QApplication::processEvents();
        // Closing the window is not timed. Its events are handled before the clock resumes, so
        // they don't count towards the next iteration.
        state.PauseTiming();
        window.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MinimalQtWindow)->Unit(benchmark::kMillisecond);

// A new album: frame, view, bars and the first (empty) page on screen.
void BM_StartupToFirstPage(benchmark::State& state) {
    for (auto _ : state) {
        // Built anew in each iteration, so the constructor is part of the measured start-up.
        auto app = std::make_unique<CDovuApp>(BenchOptions());
        app->InitInstance();
        app->RunUntilIdle();
        DrawNow(*app);
        state.PauseTiming();
        app.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToFirstPage)->Unit(benchmark::kMillisecond);

// Start-up on the largest album named on the command line, to its first
// page built whole and drawn.
void BM_StartupOnLargestAlbum(benchmark::State& state) {
    const fs::path album = Folder() / "largest.alb";
    for (auto _ : state) {
        AppOptions o = BenchOptions();
        o.albumPath = QString::fromStdString(album.string());
        auto app = std::make_unique<CDovuApp>(o);
        app->InitInstance();
        app->RunUntilIdle();
        DrawNow(*app);
        // 61 objects are the mount, 20 pictures and 40 captions of page 1. Fewer would mean that
        // the time covers only part of the work.
        if (app->View()->Document().PageCount() != 80 || app->View()->PageObjects().size() != 61) {
            state.SkipWithError("the largest album did not open whole");
            break;
        }
        state.PauseTiming();
        app.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupOnLargestAlbum)->Unit(benchmark::kMillisecond);

// Opening the largest album in a running program (Open without the dialog).
void BM_OpenLargestAlbum(benchmark::State& state) {
    CDovuApp app(BenchOptions());
    // The program is started and idle before the loop, so only the opening, building and drawing
    // are timed.
    app.InitInstance();
    app.RunUntilIdle();
    AnsiString path;
    NativeToWindowsPath((Folder() / "largest.alb").string(), path);
    for (auto _ : state) {
        app.View()->OpenAlbumFile(path);
        app.RunUntilIdle();
        DrawNow(app);
    }
    if (app.View()->PageObjects().size() != 61)
        state.SkipWithError("the largest album did not open whole");
}
BENCHMARK(BM_OpenLargestAlbum)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The last argument 0 keeps a value already in the environment, so the caller can still choose
    // a real display. Both must be set before QApplication is constructed, as it picks its
    // platform then.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    QApplication qt(argc, argv);
    // The disc and the album are made once, before any benchmark runs, so their cost is in none of
    // the figures. If the disc fails, the album is not tried.
    if (!MakeDisc(Folder() / "disc") || !MakeLargestAlbum(Folder() / "largest.alb")) {
        std::fprintf(stderr, "startup_bench: cannot make the disc or the album in %s\n",
                     Folder().c_str());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    // The overload with an error code does not throw, so a folder that can't be removed leaves the
    // exit status at 0.
    fs::remove_all(Folder(), ec);
    return 0;
}
