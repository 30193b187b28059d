/*
 * Checks the page background: how a grey texture is turned into levels and tinted with the mount
 * colour, and how the mount of a view paints the result, stores it and changes it through a
 * dialog. The pattern tests work on images alone. The fixture tests go through a view with an
 * offscreen page and compare page pixels with the tinted tile or the plain colour. Setting a
 * colour or pattern repaints at once, so several tests read the page straight after the setter.
 */
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "album/album_records.h"
#include "objects/mount_pattern.h"
#include "objects/page_mount.h"
#include "platform/qt_convert.h"
#include "render/record_mapping.h"
#include "support/canned_ui.h"
#include "view/dovu_view.h"

namespace {

class Recorder : public IScreenTarget {
public:
    // Keeps only the rectangle of each copy to the screen, so a test can count the copies and see
    // what area they covered.
    void Present(const QImage&, const QRect& r) override { rects.push_back(r); }
    std::vector<QRect> rects;
};

// Each channel goes up by a sixteenth of its distance to 255, rounded down, for every level. For
// 192 the step is 63 >> 4 = 3, so level 15 gives 237. A channel can never pass 255, as 15 such
// steps are less than the whole distance.
QRgb Channelwise(COLORREF c, int level) {
    const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    return qRgb(r + level * ((255 - r) >> 4), g + level * ((255 - g) >> 4),
                b + level * ((255 - b) >> 4));
}

TEST(MountPattern, LevelRule) {
    struct Case {
        uint8_t b0, b1, b2;
        int level;
    };
    // The first byte decides almost alone, through its upper four bits. The other two matter only
    // just below the next level: 239 with two zeros is level 14, with two 255s it is 15. White
    // stays at 15, the highest level.
    const Case cases[] = {
        {0, 0, 0, 0},        {15, 255, 255, 1},   {16, 0, 0, 1},       {8, 8, 8, 0},
        {120, 120, 120, 7},  {248, 248, 248, 15}, {255, 255, 255, 15}, {255, 0, 0, 15},
        {239, 255, 255, 15}, {239, 0, 0, 14},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CMountPattern::PixelLevel(c.b0, c.b1, c.b2), c.level)
            << int(c.b0) << "," << int(c.b1) << "," << int(c.b2);
}

TEST(MountPattern, TintGoesFromTheColourTowardsWhite) {
    // One pixel per level, written as the grey 16 * level + 8.
    QImage grey(16, 1, QImage::Format_Grayscale8);
    // The added 8 puts each grey in the middle of its level, away from the limits where the lower
    // bytes could tip it over.
    for (int level = 0; level < 16; ++level)
        grey.scanLine(0)[level] = static_cast<uchar>(16 * level + 8);
    const COLORREF colors[] = {RGB(192, 192, 192), RGB(10, 100, 200), RGB(0, 0, 0)};
    for (COLORREF c : colors) {
        const QImage tinted = CMountPattern::Tint(grey, c);
        ASSERT_EQ(tinted.format(), QImage::Format_RGB32);
        for (int level = 0; level < 16; ++level)
            EXPECT_EQ(tinted.pixel(level, 0), Channelwise(c, level)) << level;
    }
    // A white mount has steps of 0: every level is plain white.
    const QImage white = CMountPattern::Tint(grey, RGB(255, 255, 255));
    for (int level = 0; level < 16; ++level)
        EXPECT_EQ(white.pixel(level, 0), qRgb(255, 255, 255));
}

TEST(MountPattern, TwelveGreyTexturesOfLevels) {
    for (int n = 0; n < CMountPattern::kPatternCount; ++n) {
        const int resource = CMountPattern::ResourceNumber(n);
        const QImage texture = CMountPattern::LoadResource(resource);
        ASSERT_FALSE(texture.isNull()) << "pattern " << n << " resource " << resource;
        // Tinted black, a grey texture gives level * 15 in every channel.
        const QImage tinted = CMountPattern::Tint(texture, RGB(0, 0, 0));
        int maxLevel = 0;
        for (int y = 0; y < tinted.height(); ++y)
            for (int x = 0; x < tinted.width(); ++x) {
                const QRgb p = tinted.pixel(x, y);
                // Black has a step of 255 >> 4 = 15, so a tinted channel is a multiple of 15 and
                // dividing by 15 gives the level back. Equal channels show that the texture
                // brought no colour of its own.
                ASSERT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p) && qRed(p) % 15 == 0);
                maxLevel = std::max(maxLevel, qRed(p) / 15);
            }
        // Pattern 0 may be flat, since a mount with that number shows its plain colour.
        if (n != 0) {
            EXPECT_GT(maxLevel, 0) << "pattern " << n << " is flat";
        }
    }
    EXPECT_EQ(CMountPattern::ResourceNumber(5), 334);
    EXPECT_EQ(CMountPattern::ResourceNumber(1, 8), 333);
    // The valid numbers are 0 to 11; a number on either side gives -1 instead of a resource.
    EXPECT_EQ(CMountPattern::ResourceNumber(12), -1);
    EXPECT_EQ(CMountPattern::ResourceNumber(-1), -1);
    CMountPattern pattern;
    // A failed build leaves the object without a pattern, which callers can ask through
    // HasPattern.
    EXPECT_EQ(pattern.BuildTinted(-1, 0), CMountPattern::kFailed);
    EXPECT_FALSE(pattern.HasPattern());
}

// Each test starts from a fresh view whose page is 1024 x 768. Page() is the composed image, so it
// shows what the mount has really painted.
class MountTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(view.CreateOffscreenPage(QSize(1024, 768))); }
    QImage& Page() { return view.Compositor().Page(); }
    CPageMount* Mount() { return static_cast<CPageMount*>(view.Mount()); }
    CDovuView view;
};

TEST_F(MountTest, FirstMountIsPatternEightInLightGrey) {
    ASSERT_NE(Mount(), nullptr);
    EXPECT_EQ(Mount()->GetColor(), RGB(192, 192, 192));
    EXPECT_EQ(Mount()->GetMountPattern(), 8);
    EXPECT_EQ(Mount()->GetRect(), (RECT{0, 0, 1024, 768}));
    ASSERT_TRUE(Mount()->Pattern().HasPattern());
    const QImage& tile = Mount()->Pattern().Tinted();
    // The tiling starts at the top left corner of the page, so near that corner the page and the
    // tile have the same coordinates.
    EXPECT_EQ(Page().pixel(5, 7), tile.pixel(5, 7));
}

TEST_F(MountTest, PatternZeroIsPlainAndOthersTileTheTint) {
    CPageMount* mount = Mount();
    mount->SetMountPattern(0);
    mount->SetColor(RGB(10, 100, 200));
    EXPECT_EQ(Page().pixel(0, 0), qRgb(10, 100, 200));
    EXPECT_EQ(Page().pixel(1023, 767), qRgb(10, 100, 200));

    // Changing the colour of a pattern-5 mount rebuilds pattern 5 in it and repaints.
    mount->SetMountPattern(5);
    // The recorder is connected for the one SetColor call only, so the earlier repaints are not
    // counted. It must be disconnected before it goes out of scope, because the view lives longer
    // than this local object.
    Recorder screen;
    view.Compositor().SetScreenTarget(&screen);
    mount->SetColor(RGB(200, 40, 40));
    view.Compositor().SetScreenTarget(nullptr);
    ASSERT_EQ(screen.rects.size(), 1u);
    EXPECT_EQ(screen.rects[0], QRect(0, 0, 1024, 768));
    const QImage expected = CMountPattern::Tint(CMountPattern::LoadResource(334), RGB(200, 40, 40));
    ASSERT_EQ(mount->Pattern().Tinted(), expected);
    // The points lie in the first tile, just past its right edge, in the last corner of the page
    // and further down. The remainders lead back to the tile: (pw + 3, 5) must equal tile pixel
    // (3, 5).
    const int pw = expected.width(), ph = expected.height();
    for (QPoint p : {QPoint(0, 0), QPoint(pw + 3, 5), QPoint(1023, 767), QPoint(517, 2 * ph + 1)})
        EXPECT_EQ(Page().pixel(p), expected.pixel(p.x() % pw, p.y() % ph)) << p.x() << "," << p.y();
}

TEST_F(MountTest, WhiteMountIsPlainWhiteWithEveryPattern) {
    Mount()->SetColor(RGB(255, 255, 255));
    for (int n = 0; n < CMountPattern::kPatternCount; ++n) {
        Mount()->SetMountPattern(n);
        view.UpdateRect(view.EditRect());
        const QImage& page = Page();
        for (int y = 0; y < 768; y += 7)
            for (int x = 0; x < 1024; x += 5)
                ASSERT_EQ(page.pixel(x, y), qRgb(255, 255, 255)) << n << " at " << x << "," << y;
    }
}

TEST_F(MountTest, UnknownPatternNumberShowsThePlainColourAndIsKept) {
    // One number just past the last pattern, one negative and one far out. The number is kept
    // although nothing can be drawn for it, so a stored page does not lose it.
    for (int32_t n : {12, -3, 1000}) {
        Mount()->SetMountPattern(n);
        Mount()->SetColor(RGB(1, 2, 3));
        EXPECT_EQ(Mount()->GetMountPattern(), n);
        EXPECT_EQ(Page().pixel(300, 300), qRgb(1, 2, 3));
    }
}

TEST_F(MountTest, RecordRoundTrip) {
    MountRecord record;
    record.rect = RECT{5, 5, 10, 10}; // not used: the mount covers the page
    record.backgroundColor = RGB(12, 34, 56);
    record.pattern = 3;
    record.soundFile = AnsiString::Ascii("C:\\SOUND\\BIRDS");
    record.soundOn = 1;
    record.effect = kPageEffectFadeIn;
    record.soundLoop = 0;
    CPageMount mount;
    // The page rectangle is passed in and replaces the one in the record. The mount belongs to no
    // view here, and the tinted pattern is still built.
    ApplyRecord(mount, record, RECT{0, 0, 800, 600});
    // Only the rectangle is expected to differ, so it is corrected before the whole record is
    // compared.
    record.rect = RECT{0, 0, 800, 600};
    EXPECT_EQ(MakeObjectRecord(mount), CObjectRecord(record));
    EXPECT_TRUE(mount.Pattern().HasPattern());
}

TEST_F(MountTest, DuringPlaybackTheRectangleIsThePage) {
    // While the flag is set, SetRect ignores its argument and takes the page. The flag is cleared
    // again so that the second SetRect can show the normal case.
    Program().playback = 1;
    Mount()->SetRect(RECT{10, 10, 20, 20});
    Program().playback = 0;
    EXPECT_EQ(Mount()->GetRect(), view.EditRect());
    Mount()->SetRect(RECT{10, 10, 20, 20});
    EXPECT_EQ(Mount()->GetRect(), (RECT{10, 10, 20, 20}));
}

TEST_F(MountTest, EditTakesTheDialogChoiceAndCannotNest) {
    // While its dialog is up, the mount is asked to edit again.
    struct NestingUi : CannedUi {
        bool MountDialog(int32_t& pattern) override {
            // A null mount switches the nesting off, which the cancel part of the test uses.
            if (mount) {
                EXPECT_EQ(pattern, 8);
                mount->Edit(0, 0, 0); // does nothing: one dialog at a time
            }
            return CannedUi::MountDialog(pattern);
        }
        CPageObject* mount = nullptr;
    } ui;
    ui.mount = Mount();
    // 0 is a real answer, the plain pattern, and differs from the empty optional that stands for
    // cancel further down.
    ui.mountAnswer = 0;
    Mount()->Edit(0, 0, 0);
    // A count of one proves that the Edit call made from inside the dialog returned without
    // opening a second one.
    EXPECT_EQ(ui.mountDialogs, 1);
    EXPECT_EQ(Mount()->GetMountPattern(), 0);
    EXPECT_EQ(Page().pixel(100, 100), qRgb(192, 192, 192));

    ui.mount = nullptr;
    ui.mountAnswer.reset(); // cancelled
    Mount()->Edit(0, 0, 0);
    EXPECT_EQ(Mount()->GetMountPattern(), 0);
}

} // namespace
