/*
 * Drives page navigation on albums whose pages each hold one mount, coloured by page number, so
 * that a colour tells which page is meant. Shown finishes the build and reads the mount on screen,
 * while Stored reads the album's record; comparing the two shows whether leaving a page wrote its
 * changes back. Page numbers change at once, but the mount can be relied on only after the build
 * has run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "objects/page_mount.h"
#include "support/canned_ui.h"
#include "view/page_navigation.h"
#include "view/support/view_test_support.h"

namespace {

COLORREF ColorOf(uint32_t n) {
    return RGB(n, 90, 30);
}

struct NavTest : ::testing::Test {
    CannedUi ui;
    TestView tv;
    CDovuView& view = tv.view;
    // This refers into the view, which itself refers into the test view, so the three members must
    // stay in this order.
    CPageNavigation& nav = view.Navigation();

    void MakeAlbum(uint32_t pages, uint32_t current) { tv.MakeMountAlbum(pages, current, ColorOf); }
    COLORREF Shown() {
        tv.RunUntilBuilt();
        // RGB values leave the top byte zero, so the value for a missing mount can never equal a
        // page colour.
        return view.Mount() ? view.Mount()->GetColor() : 0xFFFFFFFF;
    }
    // The page must exist and have its mount as the first record; neither is checked here.
    COLORREF Stored(uint32_t n) {
        return view.Document().Album().FindPage(n)->records[0].Get<MountRecord>()->backgroundColor;
    }
};

TEST_F(NavTest, EnableRulesFollowThePosition) {
    const struct {
        uint32_t pages, current;
        bool back, on;
    } cases[] = {
        {1, 1, false, false},
        {3, 1, false, true},
        {3, 2, true, true},
        {3, 3, true, false},
    };
    for (const auto& c : cases) {
        MakeAlbum(c.pages, c.current);
        EXPECT_EQ(nav.CanPrevPage(), c.back) << c.pages << "/" << c.current;
        EXPECT_EQ(nav.CanFirstPage(), c.back) << c.pages << "/" << c.current;
        EXPECT_EQ(nav.CanNextPage(), c.on) << c.pages << "/" << c.current;
        EXPECT_EQ(nav.CanLastPage(), c.on) << c.pages << "/" << c.current;
        EXPECT_TRUE(nav.CanGoToPage());
    }
    Program().playback = 1;
    EXPECT_FALSE(nav.CanPrevPage() || nav.CanNextPage() || nav.CanFirstPage() ||
                 nav.CanLastPage() || nav.CanGoToPage());
    // The flag is program-wide and would otherwise stay set for the tests that follow.
    Program().playback = 0;
}

TEST_F(NavTest, StepsStopAtTheEnds) {
    MakeAlbum(3, 1);
    nav.PrevPage();
    EXPECT_EQ(view.Document().CurrentPage(), 1u);
    nav.NextPage();
    nav.NextPage();
    // Starting from page 1, the three calls lead to 2, 3 and again 3.
    nav.NextPage();
    EXPECT_EQ(view.Document().CurrentPage(), 3u);
    EXPECT_EQ(Shown(), ColorOf(3));
    nav.FirstPage();
    EXPECT_EQ(Shown(), ColorOf(1));
    nav.LastPage();
    EXPECT_EQ(Shown(), ColorOf(3));
    nav.PrevPage();
    EXPECT_EQ(Shown(), ColorOf(2));
}

TEST_F(NavTest, NextStoresOnlyAModifiedPageFirstAlways) {
    MakeAlbum(3, 1);
    view.Mount()->SetColor(RGB(1, 2, 3)); // a change no command reported
    nav.NextPage();
    EXPECT_EQ(Stored(1), ColorOf(1));

    nav.PrevPage();
    EXPECT_EQ(Shown(), ColorOf(1));
    view.Mount()->SetColor(RGB(1, 2, 3));
    // The same colour change as before, now with the modified flag set, is what makes the next
    // step store page 1.
    view.SetModified();
    nav.NextPage();
    EXPECT_EQ(Stored(1), RGB(1, 2, 3));

    // With the flag cleared, the store of page 2 below can come only from FirstPage itself.
    view.ClearModified();
    EXPECT_EQ(Shown(), ColorOf(2));
    view.Mount()->SetColor(RGB(4, 5, 6));
    nav.FirstPage();
    EXPECT_EQ(Stored(2), RGB(4, 5, 6));
}

TEST_F(NavTest, GoToPageClampsTheNumber) {
    MakeAlbum(5, 3);
    // In an album of five, 0 is raised to 1, 99 is lowered to 5 and 4 is taken as entered. The
    // third dialog therefore opens on page 5, which the check after the loop relies on.
    const struct { uint32_t entered, shown; } cases[] = {{0, 1}, {99, 5}, {4, 4}};
    for (const auto& c : cases) {
        ui.goToAnswer = c.entered;
        nav.GoToPageDialog();
        EXPECT_EQ(view.Document().CurrentPage(), c.shown) << c.entered;
        EXPECT_EQ(Shown(), ColorOf(c.shown)) << c.entered;
    }
    EXPECT_EQ(ui.offeredLast, 5u);
    EXPECT_EQ(ui.offeredPage, 5u); // opened on the page shown then

    // No answer stands for a cancelled dialog, so the album stays on page 4 from the last case.
    ui.goToAnswer.reset();
    nav.GoToPageDialog();
    EXPECT_EQ(view.Document().CurrentPage(), 4u);
}

TEST_F(NavTest, GoToPageShowsAnotherPageOnly) {
    MakeAlbum(3, 2);
    nav.GoToPage(2);
    EXPECT_FALSE(view.IsBusy()); // the same page is not rebuilt
    view.Mount()->SetColor(RGB(7, 7, 7));
    view.SetModified();
    nav.GoToPage(3);
    EXPECT_EQ(Shown(), ColorOf(3));
    EXPECT_EQ(Stored(2), RGB(7, 7, 7));
}

} // namespace
