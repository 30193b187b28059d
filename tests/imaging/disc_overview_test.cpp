/*
 * Runs the disc overview against a small disc written to a temporary folder and reached as drive
 * D:. The first path an overview is given becomes its own, and later calls can name entries by
 * number alone; a decoded entry goes into a cache, and the last one drawn is also held as a bitmap
 * already turned to its orientation. The tests follow an entry along that path, then through
 * CDiscServices, which reports to a host while it works. The last test is separate: it checks the
 * arithmetic that crops a photo to fill a place.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "imaging/disc_access.h"
#include "imaging/disc_overview.h"
#include "imaging/disc_services.h"
#include "imaging/support/disc_fixture.h"
#include "support/temp_dir.h"

namespace {

using disc_fixture::DiscDrives;
using disc_fixture::DiscLayout;
using disc_fixture::Near;
using disc_fixture::QuartersOf;

// DiscDrive and DiscIdentity live outside the fixture, so both are emptied before each test, and
// the drive again afterwards, lest a test find the folder of an earlier one. The drives start
// empty and are set only when the disc has been written. Entries 1 to 4 have orientations 0, 7, 3
// and 4.
class OverviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        DiscDrive().clear();
        DiscIdentity().clear();
        DiscLayout layout;
        layout.orientations = {0, 7, 3, 4};
        disc_fixture::MakeDisc(tmp.path(), layout);
        drives.Set({tmp.path().string()});
    }
    void TearDown() override { DiscDrive().clear(); }

    const AnsiString path = AnsiString::Ascii("D:\\velkon\\overview.vkd");
    TempDir tmp;
    DiscDrives drives{{}};
    CDiscOverview overview;
};

// A page to draw on, white.
QImage Page(int w = 400, int h = 400) {
    QImage page(w, h, QImage::Format_RGB32);
    page.fill(Qt::white);
    return page;
}

TEST_F(OverviewTest, CountsAndDecodesUpright) {
    EXPECT_EQ(overview.CacheState(), CDiscOverview::kCacheReady);
    EXPECT_EQ(overview.Format(), 11);
    EXPECT_EQ(overview.CountEntries(path), 8);
    EXPECT_EQ(overview.CountEntries(AnsiString::Ascii("D:\\velkon\\none.vkd")), -3);

    QImage bmp;
    OrientationCode o = -1;
    ASSERT_EQ(overview.DecodeEntry(path, 2, bmp, o), 0);
    EXPECT_EQ(o, 7);
    // The entry comes out upright at 192 x 128 although its orientation is 7: DecodeEntry reports
    // the turn and leaves it to the drawing.
    ASSERT_EQ(bmp.size(), QSize(192, 128));
    const disc_fixture::Quarters q = QuartersOf(2);
    EXPECT_TRUE(Near(bmp.pixel(40, 30), q.tl));
    EXPECT_TRUE(Near(bmp.pixel(150, 100), q.br));
    EXPECT_EQ(overview.IsEntryCached(2), 1) << "decoding puts the entry into the cache";
    // Entry 9 is one past the eight on the disc; the failure also clears the bitmap that still
    // held entry 2.
    EXPECT_EQ(overview.DecodeEntry(path, 9, bmp, o), -2);
    EXPECT_TRUE(bmp.isNull());
}

TEST_F(OverviewTest, OrientationFromTheCacheOrTheFile) {
    EXPECT_EQ(overview.IsEntryCached(3), 0);
    // GetEntryOrientation takes no path, so a call that does must come first and set the overview
    // path.
    ASSERT_EQ(overview.PrefetchEntry(path, 3), 0);
    EXPECT_EQ(overview.OverviewPath(), path);
    EXPECT_EQ(overview.GetEntryOrientation(3), 3);
    EXPECT_EQ(overview.GetEntryOrientation(4), 4) << "not cached: decoded";
    EXPECT_EQ(overview.GetEntryOrientation(20), 0);
    // The first path given stays the overview path.
    EXPECT_EQ(overview.PrefetchEntry(AnsiString::Ascii("D:\\other.vkd"), 5), 0);
    EXPECT_EQ(overview.OverviewPath(), path);
}

TEST_F(OverviewTest, DrawsTheTrimmedTurnedThumbnail) {
    ASSERT_EQ(overview.PrefetchEntry(path, 5), 0);
    QImage page = Page();
    QPainter p(&page);
    // Orientation 7 turns clockwise: the old bottom-left quarter is now top left.
    ASSERT_EQ(overview.DrawEntry(&p, 5, RECT{0, 0, 128, 192}, Trimming{}, 7), 0);
    // Only the right half of a turned thumbnail, stretched over 100 x 100.
    ASSERT_EQ(overview.DrawEntry(&p, 5, RECT{200, 200, 300, 300}, Trimming{0.5, 1, 1, 1}, 7), 0);
    p.end();
    const disc_fixture::Quarters q = QuartersOf(5);
    EXPECT_TRUE(Near(page.pixel(20, 20), q.bl));
    EXPECT_TRUE(Near(page.pixel(100, 20), q.tl));
    EXPECT_TRUE(Near(page.pixel(20, 170), q.br));
    // Turned clockwise, the quarters read bl, tl over br, tr. The trimming keeps the right half,
    // 64 x 192, so tl fills the top and tr the bottom of the 100 x 100 place.
    EXPECT_TRUE(Near(page.pixel(220, 220), q.tl));
    EXPECT_TRUE(Near(page.pixel(280, 280), q.tr));
    // An unturned thumbnail would be 192 wide and cover this column; the turned one ends at 128.
    EXPECT_EQ(page.pixel(150, 20), qRgb(255, 255, 255));
}

TEST_F(OverviewTest, HeldBitmapIsTurnedOnceAndNotMadeAgain) {
    ASSERT_EQ(overview.PrefetchEntry(path, 5), 0);
    QImage page = Page();
    QPainter p(&page);
    ASSERT_EQ(overview.DrawEntry(&p, 5, RECT{0, 0, 192, 128}, Trimming{}, 0), 0);
    EXPECT_EQ(overview.HeldBitmap().size(), QSize(192, 128));
    // The file is gone: another orientation is made from the cache and turned once.
    std::filesystem::remove(tmp.path() / "velkon" / "overview.vkd");
    ASSERT_EQ(overview.DrawEntry(&p, 5, RECT{0, 0, 128, 192}, Trimming{}, 7), 0);
    EXPECT_EQ(overview.HeldBitmap().size(), QSize(128, 192));
    // Qt gives a QImage a new cacheKey when its pixels change or are replaced, so an equal key
    // after the next draw shows that the held bitmap was used as it stood.
    const qint64 made = overview.HeldBitmap().cacheKey();
    ASSERT_EQ(overview.DrawEntry(&p, 5, RECT{10, 10, 138, 202}, Trimming{}, 7), 0);
    EXPECT_EQ(overview.HeldBitmap().cacheKey(), made) << "neither decoded nor turned again";
    EXPECT_EQ(overview.HeldEntry(), 5);
    EXPECT_EQ(overview.HeldOrientation(), 7);
}

TEST_F(OverviewTest, EmptyDestinationStillHoldsAndEntryZeroIsNeverDrawn) {
    ASSERT_EQ(overview.PrefetchEntry(path, 2), 0);
    QImage page = Page();
    QPainter p(&page);
    ASSERT_EQ(overview.DrawEntry(&p, 2, RECT{10, 10, 10, 60}, Trimming{}, 3), 0);
    EXPECT_EQ(overview.HeldEntry(), 2);
    EXPECT_EQ(overview.HeldOrientation(), 3);
    EXPECT_FALSE(overview.HeldBitmap().isNull());
    EXPECT_EQ(overview.DrawEntry(&p, 0, RECT{0, 0, 50, 50}, Trimming{}, 0), -2);
    p.end();
    EXPECT_EQ(page, Page());
}

TEST_F(OverviewTest, ResetCacheForgetsThumbnailsAndTheHeldOne) {
    ASSERT_EQ(overview.PrefetchEntry(path, 1), 0);
    QImage page = Page();
    QPainter p(&page);
    ASSERT_EQ(overview.DrawEntry(&p, 1, RECT{0, 0, 50, 50}, Trimming{}, 0), 0);
    EXPECT_EQ(overview.ResetCache(), 0);
    EXPECT_EQ(overview.IsEntryCached(1), 0);
    EXPECT_TRUE(overview.HeldBitmap().isNull());
}

class SoundHost : public IDiscHost {
public:
    void ServiceSound(uint32_t ms) override { sound.push_back(ms); }
    std::vector<uint32_t> sound;
};

TEST_F(OverviewTest, ViewOperationsFeedTheSoundAndPrefetchOnce) {
    SoundHost host;
    CDiscServices services(&host);
    EXPECT_EQ(services.CountDiscPictures(), 8);
    QImage page = Page();
    QPainter p(&page);
    ASSERT_EQ(services.DrawDiscThumbnail(&p, 4, RECT{0, 0, 96, 64}, Trimming{}, 0), 0);
    ASSERT_EQ(services.DrawDiscThumbnail(&p, 4, RECT{100, 0, 196, 64}, Trimming{}, 0), 0);
    p.end();
    // Compared before the orientation is asked for, so the list holds just what the count and the
    // two draws reported, in order.
    EXPECT_EQ(host.sound, (std::vector<uint32_t>{10, 1, 1}));
    EXPECT_EQ(services.GetDiscThumbnailOrientation(4), 4);
    EXPECT_TRUE(Near(page.pixel(120, 10), QuartersOf(4).tl));
    EXPECT_EQ(&services.GetOverview(), &services.GetOverview());
}

} // namespace

TEST(FillingTrimming, CropsThePhotoOnItsLongerSideAboutItsCentre) {
    // A 16:10 photo padded into 3:2 (bands above and below), a 4:3 one
    // (bands at the sides), each filling a 3:2 place, and a 4:3 photo lying
    // on its side filling a square.
    const double tb = (1.0 - (3.0 / 2.0) / (16.0 / 10.0)) / 2; // band of the 16:10 photo
    const double sb = (1.0 - (4.0 / 3.0) / (3.0 / 2.0)) / 2;   // band of the 4:3 photo
    // t0 cuts from the left and t2 from the right, so the visible width is t0 + t2 - 1. The 16:10
    // photo fills 0.9375 of the padded height, so tb is 0.03125 and the width is cut to the same
    // 0.9375, giving t0 = t2 = 0.96875. On its side the picture is 2:3, and a square takes 2/3 of
    // its height: t1 = t3 = 0.8333.
    struct Case {
        Trimming area;
        OrientationCode orientation;
        double aspect;
        Trimming want;
    } cases[] = {
        {{1, 1 - tb, 1, 1 - tb},
         0,
         1.5,
         {1 - (1 - 1.5 / 1.6) / 2, 1 - tb, 1 - (1 - 1.5 / 1.6) / 2, 1 - tb}},
        {{1 - sb, 1, 1 - sb, 1},
         0,
         1.5,
         {1 - sb, 1 - (1 - (4.0 / 3.0) / 1.5) / 2, 1 - sb, 1 - (1 - (4.0 / 3.0) / 1.5) / 2}},
        {{1, 1, 1, 1}, 7, 1.0, {1, 1 - (1 - 2.0 / 3.0) / 2, 1, 1 - (1 - 2.0 / 3.0) / 2}},
    };
    for (const Case& c : cases) {
        const Trimming t = FillingTrimming(c.area, c.orientation, c.aspect);
        EXPECT_NEAR(t.t0, c.want.t0, 1e-9);
        EXPECT_NEAR(t.t1, c.want.t1, 1e-9);
        EXPECT_NEAR(t.t2, c.want.t2, 1e-9);
        EXPECT_NEAR(t.t3, c.want.t3, 1e-9);
        // The part shown has the place's proportions.
        const double picture = QuarterTurns(c.orientation) % 2 ? 2.0 / 3.0 : 1.5;
        EXPECT_NEAR(picture * (t.t0 + t.t2 - 1) / (t.t1 + t.t3 - 1), c.aspect, 1e-9);
    }
}
