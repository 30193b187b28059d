// The side windows: the strip's range and scroll rules, labels, the drag
// window's glide, a thumbnail dropped from the image-disc window, the sizes
// the bitmap window drags with, and pages moved in the contents window.
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "album/program_values.h"
#include "imaging/support/disc_fixture.h"
#include "sidewindows/bitmap_window.h"
#include "sidewindows/browser_window.h"
#include "sidewindows/contents_window.h"
#include "sidewindows/disc_window.h"
#include "support/canned_ui.h"
#include "support/temp_dir.h"
#include "ui/album_view_widget.h"
#include "ui/drag_window.h"
#include "view/dovu_view.h"
#include "view/page_miniatures.h"
#include "view/support/edit_page_support.h"

namespace {

// A strip of 6 items on a 100-pixel window, as the picture windows have it.
class Strip : public CBrowserWindow {
public:
    // Client size and page size are set before any range, since the limits the tests expect depend
    // on six items fitting: with items 1 to 20 the first item may be at most 20 - 6 + 1 = 15.
    explicit Strip(CDovuView& view) : CBrowserWindow(view, nullptr) {
        SetClientSize(100, 82);
        SetPageSize(6);
    }
    // Both overrides record the first item they are given into one list, so the order of line and
    // page scrolls can be checked. Scrolls to the left are not recorded.
    void OnLineRight(int32_t first) override { moves.push_back(first); }
    void OnPageRight(int32_t first) override { moves.push_back(first); }
    std::vector<int32_t> moves;
};

class SideWindowsTest : public ::testing::Test {
protected:
    // GlideFrameMs returns a reference to a shared setting. Zero removes the wait between frames,
    // and the value is not put back after a test.
    SideWindowsTest() { GlideFrameMs() = 0; }
    // Declared before the view, so it is constructed first and outlives the view.
    CannedUi ui;
    CDovuView view;
};

} // namespace

TEST_F(SideWindowsTest, SetRangeHidesTheBarWhenEverythingFitsAndHoldsTheFirstItem) {
    // The highest first item is last - 6 + 1, but never below least. For 1 to 100 that is 95, and
    // for 1 to 6 it is 1, so a first item of 4 falls back to 1.
    struct Case {
        int32_t least, last, first;
        int32_t wantFirst;
        bool barShown;
    } cases[] = {
        {1, 3, 1, 1, false},    // 3 items, room for 6
        {1, 20, 18, 15, true},  // the last page of 6 starts at 15
        {1, 20, 0, 1, true},    // below the range
        {1, 6, 4, 1, false},    // exactly fits
        {1, 100, 100, 95, true} // a disc of 100 pictures scrolled to its end
    };
    for (const Case& c : cases) {
        Strip s(view);
        // Read before the range is set, while the height still includes the 12 pixels the scroll
        // bar takes up.
        const int withBar = s.height();
        // The position is given before the range, so that SetRange is what has to bring it within
        // the limits.
        s.SetFirst(c.first);
        s.SetRange(c.least, c.last);
        EXPECT_EQ(s.First(), c.wantFirst) << c.last;
        EXPECT_EQ(s.IsScrollBarShown(), c.barShown) << c.last;
        EXPECT_EQ(s.height(), c.barShown ? withBar : withBar - 12) << c.last;
        EXPECT_EQ(s.ScrollBar()->value(), c.wantFirst) << c.last;
    }
}

TEST_F(SideWindowsTest, ScrollingMovesByLinesAndPagesWithinTheRangeAndNotWhileDisabled) {
    Strip s(view);
    s.SetFirst(1);
    s.SetRange(1, 20);
    s.HScroll(CBrowserWindow::ScrollCode::LineRight);
    s.HScroll(CBrowserWindow::ScrollCode::PageRight);
    s.HScroll(CBrowserWindow::ScrollCode::PageRight); // clamped to 15
    // A line adds 1 and a page adds 6: 1 + 1 = 2, 2 + 6 = 8, 8 + 6 = 14, which is still within the
    // limit of 15.
    EXPECT_EQ(s.moves, (std::vector<int32_t>{2, 8, 14}));
    EXPECT_EQ(s.ScrollBar()->value(), 14);

    s.DisableScrolling();
    s.HScroll(CBrowserWindow::ScrollCode::LineRight);
    // A click on the bar itself goes the same way.
    s.show();
    // Three pixels in from the right end and halfway down the 12-pixel bar, where a click would
    // scroll to the right if scrolling were enabled.
    QTest::mouseClick(s.ScrollBar(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(s.ScrollBar()->width() - 3, 6));
    // Still the three entries made before DisableScrolling, so neither the direct call nor the
    // click reached the overrides.
    EXPECT_EQ(s.moves.size(), 3u);
    EXPECT_EQ(s.ScrollBar()->value(), 14);
}

TEST_F(SideWindowsTest, AWideLabelStartsAtTheLeftEdgeAndIsClippedByItsBox) {
    // Draws white text on blue into the box of columns 50 to 121 and scans the pixels. It returns
    // the first and last columns with bright text, and whether anything outside the box changed.
    // Both columns stay -1 when no text is found, which makes the checks on the last column and on
    // the centring fail.
    auto textColumns = [](const QString& text) {
        QImage img(200, 12, QImage::Format_RGB32);
        img.fill(Qt::blue);
        QPainter p(&img);
        CBrowserWindow::DrawLabel(p, RECT{50, 0, 122, 12}, text, RGB(255, 255, 255));
        // The painter has to finish before the image it draws on is read.
        p.end();
        int first = -1, last = -1;
        bool outside = false;
        for (int x = 0; x < img.width(); ++x)
            for (int y = 0; y < img.height(); ++y) {
                const QRgb c = img.pixel(x, y);
                // Here any change from pure blue counts, so even a faint smoothed edge outside the
                // box is noticed. The text columns below need a red value above 128 instead.
                if ((x < 50 || x >= 122) && c != qRgb(0, 0, 255))
                    outside = true;
                if (qRed(c) > 128) {
                    last = x;
                    if (first < 0)
                        first = x;
                }
            }
        return std::tuple{first, last, outside};
    };
    const auto [wideFirst, wideLast, wideOut] = textColumns(QStringLiteral("0123456789-WIDE-NAME"));
    EXPECT_LE(wideFirst, 51);
    // The box ends at column 121, so the text has to reach its last four columns, which shows that
    // the label is cut there and not shortened earlier.
    EXPECT_GE(wideLast, 118);
    EXPECT_FALSE(wideOut);
    const auto [narrowFirst, narrowLast, narrowOut] = textColumns(QStringLiteral("12"));
    // Centred: as much room on either side.
    EXPECT_NEAR((narrowFirst - 50) - (121 - narrowLast), 0, 2);
    EXPECT_FALSE(narrowOut);
}

TEST_F(SideWindowsTest, TurnRectExchangesWidthAndHeightAboutTheCentre) {
    RECT r{100, 100, 292, 228}; // 192 x 128
    CBrowserWindow::TurnRect(r);
    // The centre (196, 164) stays put while the half sizes 96 and 64 change places: 196 - 64 = 132
    // and 164 - 96 = 68, with 260 for both right and bottom.
    EXPECT_EQ(r, (RECT{132, 68, 260, 260}));
}

TEST(DragWindowGlide, CornersAdvanceEvenlyAndTheLastFrameIsTheTarget) {
    // A corner moving 10 pixels in 4 steps: 2 a frame, then the target.
    std::vector<RECT> frames = GlideFrames(RECT{0, 0, 10, 10}, RECT{10, 0, 20, 10}, 4);
    // n steps give n + 1 frames: the start, the steps between, and the target. Here 10 / 4 is cut
    // to 2, so the left edge goes 0, 2, 4, 6 and the last frame jumps to 10, which keeps the
    // rounding from missing the target.
    ASSERT_EQ(frames.size(), 5u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(frames[static_cast<size_t>(i)], (RECT{2 * i, 0, 10 + 2 * i, 10})) << i;
    EXPECT_EQ(frames.back(), (RECT{10, 0, 20, 10}));

    // A glide in place shows the window n times where it is.
    frames = GlideFrames(RECT{5, 5, 50, 40}, RECT{5, 5, 50, 40}, 8);
    ASSERT_EQ(frames.size(), 9u);
    for (const RECT& r : frames)
        EXPECT_EQ(r, (RECT{5, 5, 50, 40}));

    // A reversed rectangle glides as the ordered one.
    EXPECT_EQ(GlideFrames(RECT{40, 30, 0, 0}, RECT{100, 90, 60, 60}, 3),
              GlideFrames(RECT{0, 0, 40, 30}, RECT{60, 60, 100, 90}, 3));
    // The minor axis follows the line: 7 across while 21 down.
    frames = GlideFrames(RECT{0, 0, 1, 1}, RECT{7, 21, 8, 22}, 3);
    // 21 down in 3 steps is 7 a frame. At that point the line is 7 * 7 / 21 = 2.33 across, which
    // is held as 2.
    EXPECT_EQ(frames[1].left, 2);
    EXPECT_EQ(frames[1].top, 7);
}

namespace {

// Counts the releases reported to it and leaves the drag window alone, so a test using it has to
// destroy the window itself.
class CountingOwner : public IDragOwner {
public:
    void OnDragReleased(uint32_t, QPoint) override { ++released; }
    int released = 0;
};

} // namespace

TEST_F(SideWindowsTest, TheDragWindowIsMadeOverTheOrderedRectangleAndIgnoresAReleaseWhileGliding) {
    CountingOwner owner;
    ASSERT_EQ(CreateDragWindow(view, &owner, RECT{300, 260, 200, 200}, 1, 0), 1);
    EXPECT_EQ(GetDragWindowRect(), (RECT{200, 200, 300, 260}));
    FlyDragWindow(RECT{200, 200, 300, 260}, RECT{150, 150, 342, 278}, 4);
    EXPECT_EQ(GetDragWindowRect(), (RECT{150, 150, 342, 278}));
    // The flight has already reached its target rectangle, but the window counts as gliding until
    // StartDragWindow is called. A release in between must not reach the owner.
    ASSERT_TRUE(IsDragWindowGliding());
    QTest::mouseRelease(DragWindow(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // A release is reported to the owner from the event loop, so without this pass a count of 0
    // would prove nothing.
    QApplication::processEvents();
    EXPECT_EQ(owner.released, 0);
    EXPECT_NE(DragWindow(), nullptr);

    StartDragWindow(QPoint(160, 160));
    QTest::mouseRelease(DragWindow(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QApplication::processEvents();
    EXPECT_EQ(owner.released, 1);
    // The drag window is reached through free functions and not held by the test, so it has to be
    // removed here or it would still exist for the next test.
    DestroyDragWindow();
    EXPECT_EQ(DragWindow(), nullptr);
}

TEST(BitmapWindowSizes, TheDragSizeFollowsTheFileAndTheLabelDropsTheExtension) {
    // A file wider than high gets a height of 128: 640 x 480 gives 640 * 128 / 480 = 170 after
    // cutting. An upright one gets a width of 192, with no limit on its height: 100 x 400 gives
    // 400 * 192 / 100 = 768. A width of 0 gives an empty size.
    struct Case {
        SIZE natural, drag;
    } cases[] = {
        {{640, 480}, {170, 128}},   {{100, 400}, {192, 768}},
        {{192, 128}, {192, 128}}, // a file of the disc's format
        {{10, 1000}, {192, 19200}}, {{0, 10}, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CBitmapWindow::DragSize(c.natural), c.drag) << c.natural.cx;
    EXPECT_EQ(CBitmapWindow::Label(AnsiString::Ascii("photo.bmp")), QStringLiteral("photo"));
    // A name that is nothing but an extension leaves an empty label.
    EXPECT_EQ(CBitmapWindow::Label(AnsiString::Ascii(".bmp")), QString());
    EXPECT_EQ(CBitmapWindow::Label(AnsiString::Ascii("Four.jpeg")), QStringLiteral("Four"));
    // Only the part from the last dot on is dropped.
    EXPECT_EQ(CBitmapWindow::Label(AnsiString::Ascii("a.b.heic")), QStringLiteral("a.b"));
}

namespace {

// The image-disc window over a disc of 100 pictures (the second recorded as
// turned a quarter) beside a shown album view with a page of its mount.
class DiscWindowTest : public SideWindowsTest {
protected:
    // The disc is made and the drives are set before the window is opened, because opening reads
    // the disc. The page view and the drop target are also in place before a test can start a
    // drag.
    void SetUp() override {
        disc_fixture::DiscLayout layout;
        layout.entries = 100;
        layout.orientations.assign(100, 0);
        // The list counts from 0, so index 1 is picture 2, the one in the second thumbnail.
        layout.orientations[1] = 7;
        layout.pictures = 2;
        disc_fixture::MakeDisc(dir.path(), layout);
        drives.Set({dir.path().string()});
        ASSERT_TRUE(view.CreateOffscreenPage(QSize(1024, 768)));
        edit_page::ShowRecords(view, {});
        widget.resize(800, 600);
        widget.move(0, 0);
        widget.show();
        window.SetDropTarget(&widget);
        window.Create();
        // The view covers x from 0 to 800, so at 900 the strip does not overlap it and a point
        // over a thumbnail is never over the page.
        window.move(900, 0);
        window.Open();
        QApplication::processEvents();
    }
    // A screen point over the page at page point `p`.
    QPoint OnPage(QPoint p) const {
        // Subtracting the scroll position turns a page point into a viewport point: with the view
        // scrolled by (50, 20), page point (300, 300) is at (250, 280) in the viewport.
        return widget.viewport()->mapToGlobal(p - widget.ScrollPosition());
    }
    // k is the place in the visible strip, counted from 0, and not the picture number. With the
    // strip at its start, place 0 holds picture 1. The result is in window coordinates, as
    // OnMouseDown takes them.
    QPoint ThumbCentre(int k) const {
        const RECT r = window.ThumbnailRect(k);
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    // Members are destroyed in reverse order: the window goes before the view widget it drops on,
    // and the drives go before the folder they point to.
    TempDir dir;
    disc_fixture::DiscDrives drives{{}};
    CAlbumViewWidget widget{view};
    CDiscWindow window{view, nullptr};
};

} // namespace

TEST_F(DiscWindowTest, AThumbnailDroppedOnThePageBecomesAPictureInOneUndoStep) {
    EXPECT_EQ(window.Last(), 100);
    const size_t before = view.PageObjects().size();
    const QPoint press = ThumbCentre(0);
    window.OnMouseDown(mouse_flags::kLButton, press.x(), press.y());
    ASSERT_EQ(window.DraggedItem(), 1);
    EXPECT_EQ(GetDragWindowRect().right - GetDragWindowRect().left, 192);

    // The owner's callback is called directly, without an event to the drag window, and takes a
    // screen point.
    window.OnDragReleased(0, OnPage({300, 300}));
    EXPECT_EQ(window.DraggedItem(), 0);
    EXPECT_EQ(DragWindow(), nullptr);
    ASSERT_EQ(view.PageObjects().size(), before + 1);
    EXPECT_EQ(view.PageObjects().back()->GetImageNumber(), 1);
    EXPECT_EQ(view.Document().Undo().count(), 1);
    view.Undo();
    // Undoing can leave presentation work to be done in idle passes, so it is run to its end
    // before the objects are counted.
    while (view.Presenter().IsBusy())
        view.IdlePass();
    EXPECT_EQ(view.PageObjects().size(), before);
}

TEST_F(DiscWindowTest, ADropLandsWhereTheButtonWentUpWhereverTheThumbnailLastWas) {
    const QPoint press = ThumbCentre(0);
    window.OnMouseDown(mouse_flags::kLButton, press.x(), press.y());
    ASSERT_NE(DragWindow(), nullptr);
    // The gliding thumbnail still lags behind the pointer somewhere else.
    DragWindow()->move(OnPage({700, 500}));
    // Pressed at the thumbnail's centre: the 192 x 128 picture is centred on
    // the release point.
    window.OnDragReleased(0, OnPage({300, 300}));
    // The press was 96 right of and 64 below the thumbnail's corner, and that offset is kept: the
    // picture runs from (204, 236) to (396, 364), whose centre is (300, 300).
    const RECT r = view.PageObjects().back()->GetRect();
    EXPECT_EQ(QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2), QPoint(300, 300));
}

TEST_F(DiscWindowTest, TheDragWindowFollowsAndDropsAtThePointersScreenPosition) {
    const QPoint press = ThumbCentre(0);
    window.OnMouseDown(mouse_flags::kLButton, press.x(), press.y());
    QWidget* drag = DragWindow();
    ASSERT_NE(drag, nullptr);
    // Events that arrive while the window is being moved carry a position in
    // the window that no longer matches where it is; the screen one holds.
    auto send = [drag](QEvent::Type type, QPoint screen, Qt::MouseButtons held) {
        // The position within the window is a fixed (5, 5) that does not fit the screen point, so
        // code relying on it would put the window and the picture in the wrong place.
        QMouseEvent e(type, QPointF(5, 5), QPointF(screen), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(drag, &e);
    };
    send(QEvent::MouseMove, OnPage({500, 400}), Qt::LeftButton);
    // Pressed at the thumbnail's centre: the 192 x 128 window is centred on it.
    EXPECT_EQ(drag->geometry().topLeft() + QPoint(96, 64), OnPage({500, 400}));
    // Released at another point than the last move, so the picture's place shows that the release
    // position counts and not where the window had been moved to.
    send(QEvent::MouseButtonRelease, OnPage({300, 300}), Qt::NoButton);
    QApplication::processEvents(); // the owner is told from the event loop
    EXPECT_EQ(DragWindow(), nullptr);
    const RECT r = view.PageObjects().back()->GetRect();
    EXPECT_EQ(QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2), QPoint(300, 300));
}

TEST_F(DiscWindowTest, ADropOutsideTheViewOrOnTheThumbnailFliesBackAndMakesNothing) {
    const size_t before = view.PageObjects().size();
    const QPoint press = ThumbCentre(1);
    // The first point is the pressed thumbnail itself, the second lies beyond the 800 x 600 view.
    for (const QPoint at : {window.mapToGlobal(press), QPoint(2000, 2000)}) {
        window.OnMouseDown(mouse_flags::kLButton, press.x(), press.y());
        ASSERT_EQ(window.DraggedItem(), 2);
        // Recorded as turned a quarter: a portrait drag image.
        const RECT r = GetDragWindowRect();
        EXPECT_EQ(r.right - r.left, 128);
        EXPECT_EQ(r.bottom - r.top, 192);
        window.OnDragReleased(0, at);
        // The drag is over by the time the call returns, so the next pass can press the same
        // thumbnail again.
        EXPECT_EQ(window.DraggedItem(), 0);
        EXPECT_EQ(DragWindow(), nullptr);
    }
    EXPECT_EQ(view.PageObjects().size(), before);
    EXPECT_EQ(view.Document().Undo().count(), 0);
}

TEST_F(DiscWindowTest, AThumbnailDroppedOnAnAnimationBecomesItsFrame) {
    AnimationRecord a;
    a.frame.rect = RECT{200, 200, 500, 400};
    a.imageNumber = 1;
    edit_page::ShowRecords(view, {CObjectRecord(a)});
    CPageObject* animation = view.PageObjects().back();
    ASSERT_EQ(animation->GetKind(), kObjectAnimation);
    // Counted after the animation was placed, so an unchanged count means that the picture went
    // into it and no new object was made.
    const size_t before = view.PageObjects().size();
    const QPoint press = ThumbCentre(0);
    window.OnMouseDown(mouse_flags::kLButton, press.x(), press.y());
    window.OnDragReleased(0, OnPage({300, 300}));
    EXPECT_EQ(view.PageObjects().size(), before);
    EXPECT_EQ(animation->GetFrameCount(), 1);
    EXPECT_EQ(view.Document().Undo().count(), 1);
    // With Control held it is put on the page over the animation instead.
    window.OnMouseDown(mouse_flags::kLButton, press.x(), press.y());
    // Control is passed with the release only, so it is its state at the drop that decides, not
    // the one at the press.
    window.OnDragReleased(mouse_flags::kControl, OnPage({300, 300}));
    EXPECT_EQ(view.PageObjects().size(), before + 1);
    EXPECT_EQ(animation->GetFrameCount(), 1);
}

TEST_F(DiscWindowTest, ScrollingShiftsTheStripAsDrawingItAfreshWould) {
    window.HScroll(CBrowserWindow::ScrollCode::LineRight);
    window.HScroll(CBrowserWindow::ScrollCode::PageRight);
    window.HScroll(CBrowserWindow::ScrollCode::LineLeft);
    // From 1 the steps lead to 2, then 8, then back to 7.
    EXPECT_EQ(window.First(), 7);
    // A copy, so that the refresh below cannot change the picture being compared.
    const QImage shifted = window.Strip().copy();
    window.RefreshWindow();
    // QImage's comparison takes in the format as well as the pixels, so the fresh image has to be
    // made in the strip's format.
    QImage fresh(window.Strip().size(), QImage::Format_RGB32);
    {
        // The inner block ends the painter before the image is compared.
        QPainter dc(&fresh);
        window.DrawAll(dc);
    }
    EXPECT_EQ(shifted, fresh);
    window.HScroll(CBrowserWindow::ScrollCode::Bottom);
    // The last page of 6 out of 100 starts at 100 - 6 + 1 = 95.
    EXPECT_EQ(window.First(), 95);
}

TEST_F(SideWindowsTest, ATransparentThumbnailShowsTheStripsBackgroundNotTheOneBefore) {
    // Six opaque red pictures, then six whose left half is clear.
    TempDir dir;
    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(qRgb(230, 20, 20));
    QImage half(40, 30, QImage::Format_ARGB32);
    half.fill(qRgba(0, 0, 0, 0));
    // The temporary painter ends with this statement, so the image is complete before it is saved.
    QPainter(&half).fillRect(20, 0, 20, 30, qRgb(20, 20, 230));
    for (int i = 1; i <= 12; ++i) {
        // The leading zero keeps the names in numeric order when sorted as text, so 01 to 06 fill
        // the first page and 07 to 12 the second.
        const std::string name =
            std::string(i < 10 ? "0" : "") + std::to_string(i) + (i <= 6 ? ".bmp" : ".png");
        ASSERT_TRUE((i <= 6 ? red : half).save(QString::fromStdString(dir.file(name))));
    }
    // The folder is a value shared by the whole program, so the old one is kept and put back at
    // the end.
    const AnsiString saved = Program().bitmapFolder;
    Program().bitmapFolder = AnsiString::Ascii(dir.path().string() + "/");
    ASSERT_TRUE(view.CreateOffscreenPage(QSize(1024, 768)));
    CBitmapWindow window(view, nullptr);
    window.Create();
    window.Open();
    ASSERT_EQ(window.Last(), 12);
    // The next page is drawn over the red ones.
    window.HScroll(CBrowserWindow::ScrollCode::PageRight);
    EXPECT_EQ(window.First(), 7);
    const QImage scrolled = window.Strip().copy();
    QImage fresh(scrolled.size(), QImage::Format_RGB32);
    {
        QPainter dc(&fresh);
        window.DrawAll(dc);
    }
    EXPECT_EQ(scrolled, fresh);
    const RECT thumb = window.ThumbnailRect(0);
    // Four pixels in from the left lies in the clear half of picture 7. Red there would be the
    // picture that stood in this place before the scroll.
    EXPECT_NE(fresh.pixel(thumb.left + 4, thumb.top + 20), qRgb(230, 20, 20));
    window.HideWindow();
    Program().bitmapFolder = saved;
}

namespace {

// An album of `pages` pages of one mount each, page n in its own colour.
class ContentsWindowTest : public SideWindowsTest {
protected:
    // The six pages replace whatever the album held, and the first is shown to its end before the
    // contents window opens and draws its miniatures.
    void SetUp() override {
        ASSERT_TRUE(view.CreateOffscreenPage(QSize(1024, 768)));
        view.Document().Album().ClearPages();
        for (uint32_t n = 1; n <= 6; ++n) {
            auto page = std::make_unique<CAlbumPage>(n);
            MountRecord m;
            m.rect = view.EditRect();
            // Red goes from 40 to 240 in steps of 40, so it stays within a byte and tells where
            // each page has gone after a move.
            m.backgroundColor = RGB(n * 40, 0, 0);
            m.effect = static_cast<PageEffect>(n % 6);
            page->records.emplace_back(m);
            view.Document().Album().ReplacePage(std::move(page));
        }
        view.Document().SetPageCount(6);
        view.Document().SetCurrentPage(1);
        view.ShowPage();
        while (view.Presenter().IsBusy())
            view.IdlePass();
        window.Create();
        window.Open();
    }
    // Reads the first record, which SetUp makes the mount. Neither the page nor the record is
    // checked, so the page number has to be one that exists.
    COLORREF ColourOf(uint32_t page) const {
        return view.Document()
            .Album()
            .FindPage(page)
            ->records[0]
            .Get<MountRecord>()
            ->backgroundColor;
    }
    QPoint CellCentre(int k) const {
        const RECT r = CContentsWindow::PictureBox(k);
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Plays press, one move and release in window coordinates. With both points the same, it is a
    // click.
    void Drag(QPoint from, QPoint to) {
        window.OnMouseDown(mouse_flags::kLButton, from.x(), from.y());
        window.OnMouseMove(mouse_flags::kLButton, to.x(), to.y());
        window.OnMouseUp(0, to.x(), to.y());
    }
    CContentsWindow window{view, view.Document(), nullptr};
};

} // namespace

TEST_F(ContentsWindowTest, APageDraggedOntoAnotherCellMovesThereAsOneUndoStep) {
    EXPECT_EQ(window.Last(), 6);
    // The bar is shown only when not everything fits, so the strip has room for fewer than six
    // pages.
    EXPECT_TRUE(window.IsScrollBarShown());
    Drag(CellCentre(1), CellCentre(4)); // page 2 onto page 5
    EXPECT_EQ(ColourOf(5), RGB(80, 0, 0));
    // Taking out page 2 moves the ones after it up by one: the old order is now 1, 3, 4, 5, 2, 6,
    // so page 2 has the colour of old page 3, 3 * 40 = 120.
    EXPECT_EQ(ColourOf(2), RGB(120, 0, 0));
    EXPECT_EQ(view.Document().Undo().count(), 1);
    view.Undo();
    for (uint32_t n = 1; n <= 6; ++n)
        EXPECT_EQ(ColourOf(n), RGB(n * 40, 0, 0)) << n;
}

TEST_F(ContentsWindowTest, EightPixelsIsAClickAndNinePixelsADrag) {
    const QPoint c = CellCentre(2);
    Drag(c, c + QPoint(9, 0)); // onto its own cell: nothing
    EXPECT_EQ(view.Document().CurrentPage(), 1u);
    EXPECT_EQ(view.Document().Undo().count(), 0);
    // Across and down are measured separately: 8 each way is still a click, although the straight
    // distance is about 11.3.
    Drag(c, c + QPoint(8, 8)); // a click on the picture: go to page 3
    EXPECT_EQ(view.Document().CurrentPage(), 3u);
    EXPECT_EQ(view.Document().Undo().count(), 0);
}

TEST_F(ContentsWindowTest, AfterAnEditOnlyTheChangedPageIsComposedAgain) {
    const int first = window.Miniatures().ComposedCount();
    // Only pages with a visible cell are composed: five of the six.
    EXPECT_EQ(first, 5);
    // The state is taken before the edit, since it is what undo will return to. The record is then
    // changed directly, and PushPagesChange enters the difference as a step.
    AlbumPagesState before = view.Document().PagesState();
    view.Document().Album().FindPage(4)->records[0].Get<MountRecord>()->backgroundColor =
        RGB(0, 0, 255);
    view.Document().PushPagesChange(QStringLiteral("edit"), std::move(before));
    window.Redraw();
    EXPECT_EQ(window.Miniatures().ComposedCount(), first + 1);
    // The new colour shows in the miniature of page 4.
    const RECT box = CContentsWindow::PictureBox(3);
    EXPECT_EQ(window.Strip().pixel((box.left + box.right) / 2, (box.top + box.bottom) / 2 + 10),
              qRgb(0, 0, 255));
    // A moved page keeps its miniature.
    view.MovePageTo(1, 5);
    // The order is now 2, 3, 4, 5, 1, 6, so the five visible cells hold pages that were all
    // composed before, and the count must not rise.
    window.Redraw();
    EXPECT_EQ(window.Miniatures().ComposedCount(), first + 1);
}

TEST_F(ContentsWindowTest, ASoundChosenInTheSoundRowIsSwitchedOnAndKeepsItsLoop) {
    MountRecord& mount = *view.Document().Album().FindPage(3)->records[0].Get<MountRecord>();
    // Set to 0 explicitly, so that a loop switched on along with the sound would be noticed.
    mount.soundLoop = 0;
    ASSERT_EQ(mount.soundOn, 0);
    TempDir sounds;
    // The answer for the file dialog has to be queued before the click that opens it.
    ui.openPaths.push_back(QString::fromStdString(sounds.file("wave01.wav")));
    const RECT row = CContentsWindow::SoundRow(2);
    const QPoint at((row.left + row.right) / 2, (row.top + row.bottom) / 2);
    Drag(at, at);
    // The record is looked up afresh, as the reference taken above dates from before the change to
    // the pages.
    const MountRecord& now = *view.Document().Album().FindPage(3)->records[0].Get<MountRecord>();
    EXPECT_EQ(CContentsWindow::SoundName(now.soundFile), QStringLiteral("wave01"));
    EXPECT_EQ(now.soundOn, 1);
    EXPECT_EQ(now.soundLoop, 0);
    EXPECT_EQ(view.Document().Undo().count(), 1);
}

TEST_F(ContentsWindowTest, TheRowsNameTheSoundAndTheEffect) {
    EXPECT_EQ(CContentsWindow::EffectName(5), QStringLiteral("フェイドイン"));
    // A number without an effect gives an empty name.
    EXPECT_EQ(CContentsWindow::EffectName(9), QString());
    // The folder part is dropped at the backslash, and a name without an extension stays whole.
    EXPECT_EQ(CContentsWindow::SoundName(AnsiString::Ascii(".\\Sound\\wave01")),
              QStringLiteral("wave01"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("目次 (全6ページ)"));
}
