// Page-turn effects: the column sweeps and the dissolve reveal every pixel
// of their rectangle exactly once, paced by the clock and shown frame by
// frame; each effect's moments of a page build; stopping, failing copies,
// the busy state and the page-effect command.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/qt_convert.h"
#include "platform/string_table.h"
#include "render/effect_pacing.h"
#include "view/page_operations.h"
#include "view/support/view_test_support.h"

namespace {

using namespace effect_pacing;

const QRect kPage(0, 0, 1024, 768);

// How often each page pixel reached the screen in rects[from, to).
std::vector<int> Coverage(const std::vector<QRect>& rects, size_t from = 0, size_t to = SIZE_MAX) {
    std::vector<int> hits(static_cast<size_t>(kPage.width() * kPage.height()), 0);
    for (size_t i = from; i < std::min(to, rects.size()); ++i) {
        const QRect r = rects[i].intersected(kPage);
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                ++hits[static_cast<size_t>(y * kPage.width() + x)];
    }
    return hits;
}

// Every pixel of `area` reached the screen exactly once and no other did.
::testing::AssertionResult EachPixelOnce(const std::vector<int>& hits, const QRect& area) {
    for (int y = 0; y < kPage.height(); ++y)
        for (int x = 0; x < kPage.width(); ++x) {
            const int expected = area.contains(x, y) ? 1 : 0;
            const int got = hits[static_cast<size_t>(y * kPage.width() + x)];
            if (got != expected)
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") reached the screen " << got << " times";
        }
    return ::testing::AssertionSuccess();
}

MountRecord Mount(int16_t effect) {
    MountRecord m;
    m.rect = RECT{0, 0, 1024, 768};
    m.backgroundColor = RGB(30, 90, 160);
    m.effect = static_cast<PageEffect>(effect);
    return m;
}

PictureRecord Picture(RECT r) {
    PictureRecord p;
    p.frame.rect = r;
    p.frame.frameColor = RGB(200, 30, 40);
    p.frame.frameWidth = kFrameMedium;
    return p;
}

const RECT kPictureA{20, 30, 220, 180};
const RECT kPictureB{500, 400, 1100, 900}; // runs off the page's right and bottom

struct EffectsTest : ::testing::Test {
    CannedUi ui;
    TestView tv;
    CDovuView& view = tv.view;
    RecordingScreen& screen = tv.screen;

    // Page 1 of the album: a mount of `effect` and the two pictures.
    void ShowEffectPage(int16_t effect) {
        auto page = std::make_unique<CAlbumPage>(1);
        page->records.emplace_back(Mount(effect));
        page->records.emplace_back(Picture(kPictureA));
        page->records.emplace_back(Picture(kPictureB));
        view.Document().Album().ReplacePage(std::move(page));
        view.Document().SetCurrentPage(1);
        view.Document().SetPageCount(1);
        view.ShowPage();
    }
    // Fills the page with colours that tell every pixel's place.
    void PaintPage() {
        QImage& page = view.Compositor().Page();
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                page.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x >> 8) * 40 + (y >> 8)));
    }
    bool ShownAsPage(const QRect& area) const {
        const QImage& page = view.Compositor().Page();
        return screen.shown.Image().copy(area) == page.copy(area);
    }
};

// ---- the reveals ----

TEST_F(EffectsTest, SweepsShowTheNextColumnsFrameByFrame) {
    struct Case {
        RECT rect;
        int16_t kind;
        QRect shown; // the rectangle held to the page
    } cases[] = {
        {RECT{0, 0, 1024, 768}, Reveal::ColumnsFromLeft, kPage},
        {RECT{0, 0, 1024, 768}, Reveal::ColumnsFromRight, kPage},
        {RECT{300, 10, 301, 200}, Reveal::ColumnsFromLeft, QRect(300, 10, 1, 190)},
        {RECT{900, 700, 1300, 900}, Reveal::ColumnsFromRight, QRect(900, 700, 124, 68)},
        {RECT{-50, -20, 40, 30}, Reveal::ColumnsFromLeft, QRect(0, 0, 40, 30)},
    };
    for (const Case& c : cases) {
        PaintPage();
        screen.rects.clear();
        screen.frames.clear();
        const int64_t start = tv.clock.now;
        const int cursorsBefore = ui.waitCursorOns;
        view.ShowRectWithEffect(c.rect, c.kind);
        EXPECT_FALSE(view.IsEffectInProgress()); // done on return

        // Frames of about two columns a millisecond, each the next columns
        // in the sweep's direction, one copy a frame; the last frame at once.
        const int columns = c.shown.width();
        const int perFrame = kSweepColumnsPerMs * kSweepFrameUs / 1000;
        const int frames = (columns + perFrame - 1) / perFrame;
        ASSERT_EQ(screen.rects.size(), static_cast<size_t>(frames));
        EXPECT_EQ(screen.frames.size(), static_cast<size_t>(frames));
        for (int f = 0; f < frames; ++f) {
            const int done = f * perFrame, width = std::min(perFrame, columns - done);
            const int left = c.kind == Reveal::ColumnsFromLeft ? c.shown.left() + done
                                                               : c.shown.right() + 1 - done - width;
            EXPECT_EQ(screen.rects[f], QRect(left, c.shown.top(), width, c.shown.height()));
        }
        EXPECT_TRUE(EachPixelOnce(Coverage(screen.rects), c.shown));
        EXPECT_TRUE(ShownAsPage(c.shown));
        EXPECT_EQ(tv.clock.now - start, (frames - 1) * kSweepFrameUs);
        // The wait pointer while it runs.
        EXPECT_EQ(ui.waitCursorOns, cursorsBefore + 1);
        EXPECT_FALSE(view.Cursors().IsWaiting());
    }
}

TEST_F(EffectsTest, ADissolveRevealsEachPixelOnceInTenPacedIdlePasses) {
    struct Case {
        RECT rect;
        int16_t kind;
        QRect shown;
    } cases[] = {
        {RECT{0, 0, 1024, 768}, Reveal::Dissolve, kPage},
        {RECT{40, 50, 53, 57}, Reveal::DissolveToo, QRect(40, 50, 13, 7)},
        {RECT{300, 10, 301, 200}, Reveal::Dissolve, QRect(300, 10, 1, 190)},
        {RECT{5, 5, 6, 6}, Reveal::Dissolve, QRect(5, 5, 1, 1)},
        {RECT{1000, 760, 1100, 800}, Reveal::Dissolve, QRect(1000, 760, 24, 8)},
    };
    for (const Case& c : cases) {
        PaintPage();
        screen.rects.clear();
        screen.frames.clear();
        view.ShowRectWithEffect(c.rect, c.kind);
        EXPECT_TRUE(screen.rects.empty()); // the idle passes reveal it
        ASSERT_TRUE(view.IsEffectInProgress());
        EXPECT_TRUE(view.IsBusy());
        EXPECT_TRUE(view.Cursors().IsWaiting());

        const int64_t pixels = int64_t{c.shown.width()} * c.shown.height();
        const int64_t perStep = (pixels + kDissolveSteps - 1) / kDissolveSteps;
        int passes = 0;
        size_t before = 0;
        while (view.IsEffectInProgress() && passes < 50) {
            const int64_t start = tv.clock.now;
            view.IdlePass();
            ++passes;
            const int64_t revealed = static_cast<int64_t>(screen.rects.size() - before);
            EXPECT_EQ(revealed, std::min(perStep, pixels - int64_t(before)));
            // Each step lasts its ticks and its pixels.
            EXPECT_GE(tv.clock.now - start,
                      std::max(kDissolveMinStepMs * 1000, revealed * kDissolveUsPerPixel));
            before = screen.rects.size();
        }
        // Small rectangles may take fewer steps than ten. A step is shown in
        // a frame for every frame of its time (a small one in one frame).
        EXPECT_EQ(passes, static_cast<int>((pixels + perStep - 1) / perStep));
        const int64_t stepUs = std::max(kDissolveMinStepMs * 1000, perStep * kDissolveUsPerPixel);
        EXPECT_GE(screen.frames.size(), static_cast<size_t>(passes * (stepUs / kDissolveFrameUs)));
        EXPECT_LE(screen.frames.size(),
                  static_cast<size_t>(passes * (stepUs / kDissolveFrameUs + 2)));
        EXPECT_TRUE(EachPixelOnce(Coverage(screen.rects), c.shown));
        EXPECT_TRUE(ShownAsPage(c.shown));
        EXPECT_FALSE(view.IsBusy());
        EXPECT_FALSE(view.Cursors().IsWaiting());
    }
}

TEST_F(EffectsTest, TheRevealIsComposedFromThePageObjects) {
    tv.MakeMountAlbum(1, 1, [](uint32_t) { return RGB(10, 200, 30); });
    view.Compositor().Page().fill(Qt::black); // stale pixels, not the page
    view.RepaintPage();
    view.ShowRectWithEffect(RECT{0, 0, 64, 64}, Reveal::ColumnsFromLeft);
    EXPECT_EQ(screen.shown.Image().pixel(63, 63), qRgb(10, 200, 30));
    EXPECT_EQ(screen.shown.Image().pixel(64, 64), qRgb(0, 0, 0)); // not part of it
}

TEST_F(EffectsTest, NothingIsRevealedOutsideThePage) {
    view.ShowRectWithEffect(RECT{1024, 0, 1200, 768}, Reveal::ColumnsFromLeft);
    view.ShowRectWithEffect(RECT{0, 768, 1024, 900}, Reveal::Dissolve);
    view.ShowRectWithEffect(RECT{10, 10, 10, 20}, Reveal::Dissolve);
    EXPECT_TRUE(screen.rects.empty());
    EXPECT_FALSE(view.IsEffectInProgress());
}

// A screen whose effect copies start failing after `good` of them.
class FailingScreen : public RecordingScreen {
public:
    bool PresentBlock(const QImage& page, const QRect& r) override {
        if (good-- <= 0)
            return false;
        return RecordingScreen::PresentBlock(page, r);
    }
    int good = 0;
};

TEST_F(EffectsTest, AFailedCopyStillLeavesTheWholeRectangleShown) {
    const QRect area(100, 100, 200, 100);
    for (int16_t kind : {Reveal::ColumnsFromLeft, Reveal::Dissolve}) {
        FailingScreen failing;
        failing.good = 3;
        failing.shown.Fit(view.Compositor().Page());
        view.Compositor().SetScreenTarget(&failing);
        PaintPage();
        view.ShowRectWithEffect(ToRECT(area), kind);
        // A dissolve goes on to its end on schedule.
        EXPECT_EQ(tv.RunUntilShown(), kind == Reveal::Dissolve ? kDissolveSteps : 0);
        ASSERT_EQ(failing.rects.size(), 4u) << kind;
        EXPECT_EQ(failing.rects.back(), area) << kind; // shown at once
        EXPECT_EQ(failing.shown.Image().copy(area), view.Compositor().Page().copy(area)) << kind;
        EXPECT_FALSE(view.Cursors().IsWaiting());
        view.Compositor().SetScreenTarget(&screen);
    }
}

TEST_F(EffectsTest, ANewDissolveShowsTheRestOfTheRunningOneFirst) {
    view.ShowRectWithEffect(RECT{0, 0, 100, 100}, Reveal::Dissolve);
    view.IdlePass();
    view.ShowRectWithEffect(RECT{200, 200, 220, 220}, Reveal::Dissolve);
    tv.RunUntilShown();
    const std::vector<int> hits = Coverage(screen.rects);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_GE(hits[y * 1024 + x], 1) << x << ", " << y;
    EXPECT_FALSE(view.Cursors().IsWaiting()); // one wait pointer for both
}

// Counts the sound services an effect makes.
class SoundCountingView : public CDovuView {
public:
    void ServiceSound(int ms) override { ++calls[ms]; }
    std::map<int, int> calls;
};

TEST(EffectSound, EffectsKeepThePageSoundFed) {
    SoundCountingView view;
    view.CreateOffscreenPage(QSize(1024, 768));
    RecordingScreen screen;
    ManualClock clock;
    view.Compositor().SetScreenTarget(&screen);
    view.Effects().SetClock(&clock);
    view.ShowRectWithEffect(RECT{0, 0, 1024, 768}, Reveal::ColumnsFromLeft);
    // One after every column, and more while it waits between frames.
    EXPECT_GE(view.calls[1], 1024);
    view.calls.clear();
    view.ShowRectWithEffect(RECT{0, 0, 1024, 768}, Reveal::Dissolve);
    view.IdlePass();
    // 78,644 pixels in the step: every 1000 blocks; 79 ms of waiting in slices.
    EXPECT_EQ(view.calls[4], 78);
    EXPECT_GE(view.calls[1], 78);
    view.Compositor().SetScreenTarget(nullptr);
}

// ---- the effects of a page build ----

TEST_F(EffectsTest, FloatUpInPlaybackSweepsTheEmptyPageThenDissolvesEachObject) {
    Program().playback = 1;
    view.effectsOffInEditing = 1; // not for playback
    view.Compositor().SetPlaybackTarget(&screen);
    ShowEffectPage(kPageEffectFloatLeft);
    tv.RunUntilShown();
    view.Compositor().SetPlaybackTarget(nullptr);
    Program().playback = 0;

    // The page's columns from the left in 32 frames; then the pixels of each
    // picture, one after the other; then the whole page once.
    const size_t sweep = 32;
    const QRect a = ToQRect(kPictureA), b = ToQRect(kPictureB).intersected(kPage);
    const size_t pixelsA = size_t(a.width()) * a.height(), pixelsB = size_t(b.width()) * b.height();
    ASSERT_EQ(screen.rects.size(), sweep + pixelsA + pixelsB + 1);
    EXPECT_EQ(screen.rects[0], QRect(0, 0, 32, 768));
    EXPECT_EQ(screen.rects[sweep - 1], QRect(992, 0, 32, 768));
    EXPECT_TRUE(EachPixelOnce(Coverage(screen.rects, 0, sweep), kPage));
    EXPECT_TRUE(EachPixelOnce(Coverage(screen.rects, sweep, sweep + pixelsA), a));
    EXPECT_TRUE(
        EachPixelOnce(Coverage(screen.rects, sweep + pixelsA, sweep + pixelsA + pixelsB), b));
    EXPECT_EQ(screen.rects.back(), kPage);
    EXPECT_TRUE(ShownAsPage(kPage));
    view.effectsOffInEditing = 0;
}

TEST_F(EffectsTest, TheSweptInPageIsTheEmptyMount) {
    // What the sweep of "float up" shows: the new mount, no picture yet.
    ShowEffectPage(kPageEffectFloatRight);
    view.IdlePass(); // the mount: the sweep
    ASSERT_EQ(screen.rects.size(), 32u);
    EXPECT_EQ(screen.rects[0], QRect(992, 0, 32, 768));
    EXPECT_EQ(screen.shown.Image().pixel(100, 100), qRgb(30, 90, 160));
}

TEST_F(EffectsTest, FadeInShowsNothingWhileBuildingThenTenPasses) {
    ShowEffectPage(kPageEffectFadeIn);
    tv.RunUntilBuilt();
    EXPECT_TRUE(screen.rects.empty());
    EXPECT_TRUE(view.IsEffectInProgress());
    EXPECT_EQ(view.Cursors().WaitCount(), 1); // the build's wait has ended, the dissolve's not
    EXPECT_EQ(tv.RunUntilShown(), 10);
    EXPECT_FALSE(view.Cursors().IsWaiting());
    EXPECT_TRUE(EachPixelOnce(Coverage(screen.rects), kPage)); // the last row and column too
    EXPECT_TRUE(ShownAsPage(kPage));
}

TEST_F(EffectsTest, EffectsOffWhileEditingShowEachObjectAsItIsBuilt) {
    view.effectsOffInEditing = 1;
    for (int16_t effect = kPageEffectRedrawLeft; effect <= kPageEffectFadeIn; ++effect) {
        screen.rects.clear();
        ShowEffectPage(effect);
        tv.RunUntilShown();
        EXPECT_FALSE(view.IsEffectInProgress());
        // The mount at the page's start and as its first object, then each picture.
        const std::vector<QRect> expected{kPage, kPage, ToQRect(kPictureA),
                                          ToQRect(kPictureB).intersected(kPage)};
        EXPECT_EQ(screen.rects, expected) << "effect " << effect;
    }
    view.effectsOffInEditing = 0;
}

TEST_F(EffectsTest, AnotherPageStopsAHalfDoneFadeIn) {
    struct Case {
        const char* name;
        std::function<void(CDovuView&, CannedUi&)> turn;
    } cases[] = {
        {"next page", [](CDovuView& v, CannedUi&) { v.NextPage(); }},
        {"insert page", [](CDovuView& v, CannedUi&) { v.InsertPage(); }},
        {"move page", [](CDovuView& v, CannedUi&) { v.MovePageTo(2, 1); }},
        {"delete page",
         [](CDovuView& v, CannedUi& ui) {
             ui.answers = {MsgResult::Ok};
             v.DeletePageCommand();
         }},
    };
    for (const Case& c : cases) {
        tv.MakeMountAlbum(2, 1, [](uint32_t n) { return RGB(n * 50, 0, 0); });
        auto page = std::make_unique<CAlbumPage>(1);
        page->records.emplace_back(Mount(kPageEffectFadeIn));
        view.Document().Album().ReplacePage(std::move(page));
        view.ShowPage();
        tv.RunUntilBuilt();
        screen.rects.clear();
        for (int i = 0; i < 5; ++i)
            view.IdlePass();
        ASSERT_TRUE(view.IsEffectInProgress()) << c.name;
        const size_t halfDone = screen.rects.size();
        EXPECT_EQ(halfDone, 5u * ((1024 * 768 + 9) / 10)) << c.name;

        c.turn(view, ui);
        EXPECT_FALSE(view.IsEffectInProgress()) << c.name;
        tv.RunUntilShown();
        // The other page (no effect) is built from its start: only its
        // mount, whole; nothing more of the fade-in.
        ASSERT_GT(screen.rects.size(), halfDone) << c.name;
        EXPECT_EQ(std::count(screen.rects.begin() + halfDone, screen.rects.end(), kPage),
                  screen.rects.end() - screen.rects.begin() - halfDone)
            << c.name;
        EXPECT_FALSE(view.IsBusy()) << c.name;
        EXPECT_FALSE(view.Cursors().IsWaiting()) << c.name;
        EXPECT_TRUE(ShownAsPage(kPage)) << c.name;
    }
}

// ---- the busy state ----

TEST_F(EffectsTest, ARunningDissolveMakesTheViewBusy) {
    tv.MakeMountAlbum(1, 1, [](uint32_t) { return RGB(1, 2, 3); });
    CPageCommands& ops = view.PageCommands();
    EXPECT_TRUE(ops.CanPageEffectSettings() && ops.CanTogglePageEffects());
    view.ShowRectWithEffect(RECT{0, 0, 50, 50}, Reveal::Dissolve);
    EXPECT_TRUE(view.IsBusy());
    EXPECT_FALSE(ops.CanPageEffectSettings() || ops.CanTogglePageEffects());
    EXPECT_EQ(view.StorePage(), 0);
    ui.pageEffectAnswer = kPageEffectFadeIn;
    ops.PageEffectSettings();
    EXPECT_EQ(ui.pageEffectDialogs, 0);
    tv.RunUntilShown();
    EXPECT_TRUE(ops.CanPageEffectSettings() && ops.CanTogglePageEffects());
}

// ---- the table ----

// The status bar names an effect by its string-table id; a row whose id the
// table lacks would show no name.
TEST(EffectTable, EveryEffectIsNamedAndAnUnknownCodeIsBuiltAsNone) {
    for (const PageEffectRow& row : PageEffectRows()) {
        EXPECT_TRUE(HasString(row.nameId)) << "effect " << row.code;
        EXPECT_EQ(FindPageEffect(row.code), &row);
    }
    for (int code : {-1, int{kPageEffectCount}, 0x7FFF}) {
        EXPECT_EQ(FindPageEffect(code), nullptr) << code;
        EXPECT_EQ(KnownEffect(static_cast<int16_t>(code)), kPageEffectNone) << code;
        EXPECT_EQ(&EffectPlan(static_cast<int16_t>(code)), &EffectPlan(kPageEffectNone)) << code;
    }
}

} // namespace
