// Printing the shown page: where it lands on the sheet, the page range, the
// commands held back while the page is still changing, the sharp print beside
// the screen copy it falls back to, failed jobs, and the album as a PDF.
#include <gtest/gtest.h>

#include <QFile>
#include <cmath>
#include <filesystem>

#include "imaging/support/disc_fixture.h"
#include "render/page_effects.h"
#include "render/page_print.h"
#include "support/canned_ui.h"
#include "support/temp_dir.h"
#include "view/print_commands.h"
#include "view/support/view_test_support.h"

namespace {

namespace fs = std::filesystem;

const QSize kSheet(2400, 3300); // A4 at about 290 pixels to the inch
const RECT k640{0, 0, 640, 480};
const COLORREF kMount = RGB(40, 90, 160);
const QRgb kMountRgb = qRgb(40, 90, 160);
const RECT kPictureInner{40, 40, 360, 253};

// Vertical stripes four pixels wide on the disc's finest level: the detail
// that a picture shown small on the screen cannot hold.
vkd::RgbImage Stripes(int) {
    vkd::RgbImage img(1536, 1024);
    for (int y = 0; y < img.height; ++y) {
        uint8_t* row = img.Row(y);
        for (int x = 0; x < img.width; ++x) {
            const uint8_t v = (x / 4) % 2 ? 230 : 30;
            row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = v;
        }
    }
    return img;
}

// The mean squared step between neighbouring pixels of `area` (grey).
double HighFrequencyEnergy(const QImage& image, const QRect& area) {
    double sum = 0;
    int64_t n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x < area.right(); ++x) {
            const double d = qGray(image.pixel(x + 1, y)) - qGray(image.pixel(x, y));
            sum += d * d;
            ++n;
        }
    return n ? sum / static_cast<double>(n) : 0;
}

// A zoom picture between rest and full zoom.
class MovingZoom : public CPageObject {
public:
    MovingZoom() { kind_ = kObjectZoomPicture; }
    int16_t GetZoomPercent() const override { return 50; }
};

// A picture with image work queued.
class Refining : public CPageObject {
public:
    Refining() { kind_ = kObjectPicture; }
};

struct PrintTest : ::testing::Test {
    TempDir dir;
    disc_fixture::DiscDrives drives{std::vector<std::string>{}};
    CannedUi ui;
    std::unique_ptr<TestView> tv;

    // A 640 x 480 album of `pages` pages, each one mount; page 2 shown.
    void SetUp() override {
        tv = std::make_unique<TestView>();
        tv->view.Document().SetEditRect(k640);
        tv->MakeMountAlbum(3, 2, [](uint32_t n) { return n == 2 ? kMount : RGB(250, 0, 0); });
    }
    CDovuView& View() { return tv->view; }
    QRect Target() const { return QRect(0, 750, 2400, 1800); }

    // Page 1: a white mount and one striped disc picture, built and refined.
    void ShowPicturePage() {
        disc_fixture::DiscLayout layout;
        layout.entries = 1;
        layout.pictures = 1;
        layout.picture = Stripes;
        disc_fixture::MakeDisc(dir.path() / "disc", layout);
        drives.Set({(dir.path() / "disc").string()});
        tv = std::make_unique<TestView>();
        tv->view.Document().SetEditRect(k640);
        auto page = std::make_unique<CAlbumPage>(1);
        MountRecord m;
        m.rect = k640;
        m.backgroundColor = RGB(255, 255, 255);
        page->records.emplace_back(m);
        PictureRecord p;
        p.frame.rect = kPictureInner;
        p.frame.frameWidth = kFrameNone;
        p.imageNumber = 1;
        page->records.emplace_back(p);
        View().Document().Album().ReplacePage(std::move(page));
        View().Document().SetPageCount(1);
        View().Document().SetCurrentPage(1);
        View().ShowPage();
        tv->RunUntilBuilt();
        for (int i = 0; i < 1000 && View().IdleLists().HasIdleWorkers(); ++i)
            View().IdlePass();
        ASSERT_TRUE(View().CanPrint());
    }
};

TEST(PrintTarget, AcrossThePrintableWidthCentredOrStretchedToItsHeight) {
    const struct {
        QSize source, printable;
        QRect target;
    } cases[] = {
        {{640, 480}, {2400, 3300}, {0, 750, 2400, 1800}},
        {{1024, 768}, {3300, 2400}, {0, 0, 3300, 2400}}, // 2475 rows would not fit
        {{800, 600}, {2400, 3300}, {0, 750, 2400, 1800}},
        {{1024, 400}, {2400, 3300}, {0, 1181, 2400, 937}}, // trunc(937.5), trunc(2363 / 2)
        {{0, 480}, {2400, 3300}, {}},
        {{640, 480}, {0, 0}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrintTarget(c.source, c.printable), c.target) << c.source.width();
    // The page bitmap is cut to the edit rectangle, and never read beyond itself.
    EXPECT_EQ(PrintSourceSize({1024, 768}, k640), QSize(640, 480));
    EXPECT_EQ(PrintSourceSize({600, 400}, k640), QSize(600, 400));
}

TEST_F(PrintTest, PrintsTheShownPageAsTheOnlySheet) {
    View().FilePrint();
    ASSERT_EQ(ui.printRanges.size(), 1u);
    EXPECT_EQ(ui.printRanges[0], std::make_pair(1, 1)); // of 3 pages
    const QRect t = Target();
    EXPECT_EQ(ui.sheet.pixel(t.center()), kMountRgb); // page 2, the shown one
    EXPECT_EQ(ui.sheet.pixel(t.left() + 2, t.top() + 2), kMountRgb);
    EXPECT_EQ(ui.sheet.pixel(t.right() - 2, t.bottom() - 2), kMountRgb);
    EXPECT_EQ(ui.sheet.pixel(t.center().x(), t.top() - 3), qRgb(255, 255, 255));
    EXPECT_EQ(ui.sheet.pixel(t.center().x(), t.bottom() + 3), qRgb(255, 255, 255));
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_FALSE(View().IsModified());

    View().FilePrintPreview();
    EXPECT_EQ(ui.previews, 1);
    EXPECT_EQ(ui.sheet.pixel(t.center()), kMountRgb);
}

TEST_F(PrintTest, HeldBackWhileTheShownPageIsStillChanging) {
    auto refused = [&](const char* why) {
        EXPECT_FALSE(View().CanPrint()) << why;
        View().FilePrint();
        View().FilePrintPreview();
        EXPECT_TRUE(ui.printRanges.empty()) << why;
        EXPECT_EQ(ui.previews, 0) << why;
        // Printer setup stays available.
        View().FilePrintSetup();
    };
    ASSERT_TRUE(View().CanPrint());

    View().AddObject(std::make_unique<MovingZoom>());
    refused("a zoom in motion");
    View().ShowPage();
    tv->RunUntilBuilt();

    Refining refining;
    View().AddIdleWorker(&refining);
    refused("a picture refining");
    View().RemoveIdleWorker(&refining);

    View().ShowRectWithEffect(k640, Reveal::Dissolve);
    ASSERT_TRUE(View().IsEffectInProgress());
    refused("a page-turn effect");
    tv->RunUntilShown();

    EXPECT_EQ(ui.printerSetups, 3);
    EXPECT_TRUE(View().CanPrint());
}

TEST_F(PrintTest, SharpPrintHoldsMoreDetailThanTheStretchedScreenCopy) {
    ShowPicturePage();
    // The middle of the picture on the sheet (its inner rectangle x 3.75).
    const QRect area(300, 1000, 900, 500);
    View().FilePrint();
    ASSERT_EQ(ui.printRanges.size(), 1u);
    const QImage sharp = ui.sheet;
    // Without memory for a finer page: the screen copy, stretched.
    View().Printing().SetSharpAllocator([](const QSize&) { return QImage(); });
    View().FilePrint();
    ASSERT_EQ(ui.printRanges.size(), 2u);
    const QImage copy = ui.sheet;
    EXPECT_TRUE(ui.boxes.empty());
    const double sharpEnergy = HighFrequencyEnergy(sharp, area);
    const double copyEnergy = HighFrequencyEnergy(copy, area);
    EXPECT_GT(sharpEnergy, 1000); // the stripes, about 200 levels apart
    EXPECT_GT(sharpEnergy, 4 * copyEnergy) << sharpEnergy << " vs " << copyEnergy;
    // Both show the same page: the same mean brightness over the picture.
    auto mean = [&](const QImage& img) {
        double s = 0;
        for (int y = area.top(); y < area.bottom(); y += 7)
            for (int x = area.left(); x < area.right(); x += 3)
                s += qGray(img.pixel(x, y));
        return s;
    };
    EXPECT_NEAR(mean(sharp) / mean(copy), 1.0, 0.1);
}

TEST_F(PrintTest, ThePageForATwiceAsFineScreenHoldsTheFinerPicture) {
    ShowPicturePage();
    const QImage fine = View().SharpPage(2.0);
    ASSERT_EQ(fine.size(), QSize(1280, 960));
    // The page bitmap as a screen of two device pixels per page pixel showed
    // it before: each pixel doubled.
    const QImage doubled = View()
                               .Compositor()
                               .Page()
                               .copy(0, 0, 640, 480)
                               .scaled(1280, 960, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const QRect area(2 * 80, 2 * 80, 2 * 240, 2 * 120); // inside the picture
    const double fineEnergy = HighFrequencyEnergy(fine, area);
    const double doubledEnergy = HighFrequencyEnergy(doubled, area);
    EXPECT_GT(fineEnergy, 2 * doubledEnergy) << fineEnergy << " vs " << doubledEnergy;
    // Outside the picture, the same page.
    EXPECT_EQ(fine.pixel(1200, 900), doubled.pixel(1200, 900));
    // The shown objects are left as they were.
    EXPECT_EQ(View().PageObjects().size(), 2u);
    EXPECT_TRUE(View().CanPrint());
}

TEST_F(PrintTest, FailedOrCancelledJobsSayWhyAndLeaveTheAlbum) {
    ui.printAnswer = PrintOutcome::Cancelled;
    View().FilePrint();
    EXPECT_TRUE(ui.boxes.empty());

    ui.printAnswer = PrintOutcome::Aborted;
    View().FilePrint();
    EXPECT_TRUE(ui.boxes.empty()); // the person stopped it, or the sheet said why

    ui.printAnswer = PrintOutcome::Failed;
    ui.printFailure = "the printer is off line";
    View().FilePrint();
    ASSERT_EQ(ui.Count(print_msg::kPrintFailed), 1);
    EXPECT_EQ(ui.boxes.back().icon, MsgIcon::Stop);
    EXPECT_TRUE(ui.boxes.back().text.contains(QStringLiteral("off line")));
    EXPECT_FALSE(View().IsModified());
    EXPECT_EQ(View().Document().CurrentPage(), 2u);
}

TEST_F(PrintTest, TheAlbumAsAPdfIsWrittenWholeOrNotAtAll) {
    const fs::path pdf = dir.path() / "album.pdf";
    const QString path = QString::fromStdString(pdf.string());
    ASSERT_TRUE(View().Printing().ExportPdfTo(path));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(5) == "%PDF-");
    EXPECT_EQ(ui.progressTotals, std::vector<int>{3});
    EXPECT_EQ(ui.progressSteps, (std::vector<int>{1, 2, 3}));
    written.close();

    // Cancelled after page 2: the earlier file stays as it was, nothing else.
    const auto size = fs::file_size(pdf);
    ui.cancelAt = 2;
    EXPECT_FALSE(View().Printing().ExportPdfTo(path));
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(fs::file_size(pdf), size);

    // A target that cannot be written: the message, and no file at all.
    ui.cancelAt = -1;
    const fs::path missing = dir.path() / "no-such-folder" / "album.pdf";
    EXPECT_FALSE(View().Printing().ExportPdfTo(QString::fromStdString(missing.string())));
    EXPECT_EQ(ui.Count(print_msg::kPdfFailed), 1);
    EXPECT_FALSE(fs::exists(missing.parent_path()));
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 1u); // album.pdf alone: no temporary left behind
    EXPECT_FALSE(View().IsModified());
}

} // namespace
