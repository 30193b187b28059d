// The album view on screen: the off-screen page reaches the widget, the
// surround, the scroll sizes and input in page pixels.
#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include "album/album_file.h"
#include "objects/page_mount.h"
#include "support/canned_ui.h"
#include "ui/album_view_widget.h"
#include "view/dovu_view.h"

namespace {

// Keeps each mouse call in order of arrival, so that a test can send its events first and check
// kind, flags and position afterwards.
class RecordingInput : public IPageInput {
public:
    void OnMouse(Mouse kind, uint32_t flags, int32_t x, int32_t y) override {
        events.push_back({kind, flags, x, y});
    }
    struct Event {
        Mouse kind;
        uint32_t flags;
        int32_t x, y;
    };
    std::vector<Event> events;
};

// A view whose page holds a distinct picture: every pixel tells its place.
class AlbumViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(view.CreateOffscreenPage(QSize(1024, 768)));
        QImage& page = view.Compositor().Page();
        // Red and green repeat every 256 pixels, and blue tells the 256x256 blocks apart. Pixel
        // (310, 220) becomes red 54, green 220, blue 40. A copy shifted by any distance within the
        // page therefore gives a wrong colour.
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                page.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x >> 8) * 40 + (y >> 8)));
        view.RepaintPage();
        widget.resize(400, 300);
        widget.show();
        // The layout and the first paint happen here, so the viewport has its real size before a
        // test reads it or moves a scroll bar.
        QApplication::processEvents();
    }
    // Grabbing makes the viewport paint itself into a pixmap. The conversion gives every pixel
    // full alpha, so it can be compared directly with a qRgb value.
    QImage Shown() {
        return widget.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // The widget keeps hold of the view it is given, so the view is declared first: it is built
    // before the widget and destroyed after it.
    CDovuView view;
    CAlbumViewWidget widget{view};
};

} // namespace

TEST_F(AlbumViewTest, ThePageReachesTheWidgetAtTheScrollPosition) {
    const QImage& page = view.Compositor().Page();
    QImage shown = Shown();
    EXPECT_EQ(shown.pixel(10, 20), page.pixel(10, 20));
    // The last visible pixel is checked too, since a copy that stops short would still get the
    // pixel near the origin right.
    const QPoint corner(widget.viewport()->width() - 1, widget.viewport()->height() - 1);
    EXPECT_EQ(shown.pixel(corner), page.pixel(corner));

    widget.horizontalScrollBar()->setValue(300);
    widget.verticalScrollBar()->setValue(200);
    shown = Shown();
    EXPECT_EQ(shown.pixel(10, 20), page.pixel(310, 220));

    // A copy to the screen brings a changed rectangle of the page along.
    view.Compositor().Page().setPixel(320, 230, qRgb(1, 2, 3));
    // The right and bottom edges are exclusive, so this is the single pixel (320, 230). With the
    // page scrolled by (300, 200) it appears at (20, 30).
    view.BlitToScreen(MakeRect(320, 230, 321, 231));
    QApplication::processEvents();
    EXPECT_EQ(Shown().pixel(20, 30), qRgb(1, 2, 3));
}

TEST_F(AlbumViewTest, ScrollSizesFollowTheEditRectangle) {
    widget.SetEditRect(0, 0, 1024, 768);
    // The viewport is measured after the edit rectangle is set, because scroll bars that come or
    // go change its size. A viewport 380 wide would give a maximum of 1024 - 380 = 644.
    const QSize v = widget.viewport()->size();
    EXPECT_EQ(widget.horizontalScrollBar()->maximum(), 1024 - v.width());
    EXPECT_EQ(widget.verticalScrollBar()->maximum(), 768 - v.height());
    // A page smaller than the viewport leaves nothing to scroll, and the maximum stays at 0
    // instead of going negative.
    widget.SetEditRect(0, 0, 200, 100);
    EXPECT_EQ(widget.horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(widget.verticalScrollBar()->maximum(), 0);
}

// Each axis is held on its own to the smaller of the screen and 1024x768. A screen of 1280x700
// thus gives 1024x700: the width is cut by the page limit, the height by the screen.
TEST_F(AlbumViewTest, TheEditRectangleIsHeldToTheScreen) {
    struct Case {
        QSize screen;
        RECT expected;
    } cases[] = {
        {QSize(800, 600), MakeRect(0, 0, 800, 600)},
        {QSize(1024, 768), MakeRect(0, 0, 1024, 768)},
        {QSize(1280, 1024), MakeRect(0, 0, 1024, 768)},
        {QSize(1280, 700), MakeRect(0, 0, 1024, 700)},
    };
    for (const Case& c : cases) {
        widget.SetScreenSizeOverride(c.screen);
        widget.RecomputeEditRect();
        EXPECT_EQ(view.EditRect(), c.expected) << c.screen.width() << "x" << c.screen.height();
    }
}

TEST_F(AlbumViewTest, TheSurroundIsGreyUnlessTheMountIsThatGrey) {
    // The page is made much smaller than the 400x300 widget, so that (300, 50) to its right and
    // (100, 200) below it both lie in the surround.
    widget.SetEditRect(0, 0, 200, 100);
    struct Case {
        COLORREF mount;
        QRgb surround;
    } cases[] = {
        {RGB(255, 255, 255), qRgb(128, 128, 128)},
        {RGB(128, 128, 128), qRgb(192, 192, 192)},
        {RGB(192, 192, 192), qRgb(128, 128, 128)},
    };
    for (const Case& c : cases) {
        ASSERT_NE(view.Mount(), nullptr);
        // Only the mount's colour is set and no repaint is asked for. The grab that follows paints
        // anew and has to pick the surround from the colour as it is then.
        view.Mount()->SetColor(c.mount);
        const QImage shown = Shown();
        EXPECT_EQ(shown.pixel(300, 50), c.surround) << std::hex << c.mount;
        EXPECT_EQ(shown.pixel(100, 200), c.surround) << std::hex << c.mount;
        EXPECT_EQ(shown.pixel(10, 10), view.Compositor().Page().pixel(10, 10));
    }
}

// Collects what the viewport paints.
class PaintLog : public QObject {
public:
    // The filter needs no removal: Qt drops it when this object is destroyed at the end of the
    // test.
    explicit PaintLog(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        // False lets the event go on to the widget, which still paints as usual; true would
        // swallow it.
        return false;
    }
    QRegion painted;
};

TEST_F(AlbumViewTest, ThePageOfAnotherMountColourRepaintsTheSurround) {
    widget.SetEditRect(0, 0, 200, 100);
    auto page = std::make_unique<CAlbumPage>(2);
    MountRecord grey;
    grey.rect = view.EditRect();
    grey.backgroundColor = RGB(128, 128, 128);
    grey.pattern = 0;
    page->records.emplace_back(grey);
    view.Document().Album().ReplacePage(std::move(page));
    // Paints still waiting from the changes above are delivered before the log is attached, or
    // they would be counted as part of the page change.
    QApplication::processEvents();

    PaintLog log(widget.viewport());
    view.Document().SetCurrentPage(2);
    view.ShowPage();
    // The page is brought up piece by piece in idle passes. The limit of 100 turns a view that
    // never finishes into a failed check and not an endless loop.
    for (int i = 0; i < 100 && view.IsBusy(); ++i)
        view.IdlePass();
    QApplication::processEvents();
    ASSERT_TRUE(log.painted.contains(QPoint(10, 10))); // the page itself
    EXPECT_TRUE(log.painted.contains(QPoint(300, 50)));
    EXPECT_TRUE(log.painted.contains(QPoint(100, 200)));
}

TEST_F(AlbumViewTest, AnEffectShowsOnlyWhatItCopiedAndPaintsEachFrameAtOnce) {
    QImage& page = view.Compositor().Page();
    // Taken before the fill, because page refers to the compositor's own image and the old colour
    // is gone afterwards. Column 11 is the direct neighbour of the one column shown below.
    const QRgb notReached = page.pixel(11, 20);
    page.fill(qRgb(9, 8, 7)); // the new page, not yet on the screen
    ASSERT_TRUE(widget.PresentBlock(page, QRect(10, 0, 1, 300)));
    PaintLog log(widget.viewport());
    // The paint has to happen inside this call. No events are processed between it and the check,
    // so an update merely queued for later would leave the log empty.
    widget.Flush(); // before the event loop runs again
    EXPECT_TRUE(log.painted.contains(QRect(10, 0, 1, 300)));
    // A repaint of the whole view does not give the rest of the page away.
    widget.viewport()->repaint();
    const QImage shown = Shown();
    EXPECT_EQ(shown.pixel(10, 20), qRgb(9, 8, 7));
    // The page already holds the new colour here, yet the screen must keep the old one. The widget
    // therefore cannot simply paint from the page while an effect is running.
    EXPECT_EQ(shown.pixel(11, 20), notReached);
}

TEST_F(AlbumViewTest, MouseInputArrivesInPagePixels) {
    RecordingInput input;
    widget.SetInput(&input);
    widget.horizontalScrollBar()->setValue(100);
    widget.verticalScrollBar()->setValue(50);
    const QPointF at(30, 40);
    // Qt reports the buttons held after the event: the left one for a press, none for its release.
    // That is why the first call carries the button and Shift flags and the second carries 0. The
    // scroll position turns (30, 40) into (130, 90).
    QMouseEvent press(QEvent::MouseButtonPress, at, widget.viewport()->mapToGlobal(at),
                      Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(widget.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget.viewport()->mapToGlobal(at),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget.viewport(), &release);
    ASSERT_EQ(input.events.size(), 2u);
    EXPECT_EQ(input.events[0].kind, IPageInput::Mouse::LDown);
    EXPECT_EQ(input.events[0].x, 130);
    EXPECT_EQ(input.events[0].y, 90);
    EXPECT_EQ(input.events[0].flags, mouse_flags::kLButton | mouse_flags::kShift);
    EXPECT_EQ(input.events[1].kind, IPageInput::Mouse::LUp);
    EXPECT_EQ(input.events[1].flags, 0u);
    // The input object is local and dies before the fixture's widget, so the widget must let go of
    // it first.
    widget.SetInput(nullptr);
}

TEST(AlbumView, OutOfMemoryIsReportedAtTheFirstPaintAndEndsTheProgram) {
    CannedUi ui;
    SetUi(&ui);
    CDovuView view;
    // A null image stands for a failed allocation. Creating the page then only returns false; the
    // message waits until a widget paints.
    view.Compositor().SetPageAllocator([](int, int) { return QImage(); });
    EXPECT_FALSE(view.CreateOffscreenPage(QSize(1024, 768)));
    int closes = 0;
    {
        CAlbumViewWidget widget(view);
        widget.SetOutOfMemoryHandler([&] { ++closes; });
        widget.resize(200, 200);
        widget.show();
        // Two paints and several rounds of events must still give one message and one call of the
        // handler, as the counts at the end check.
        widget.viewport()->repaint();
        widget.viewport()->repaint();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        EXPECT_TRUE(widget.OutOfMemoryReported());
    }
    SetUi(nullptr);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, QStringLiteral("メモリ不足です。起動できません。"));
    EXPECT_EQ(closes, 1);
}

namespace {

// Takes the view's capture when the button goes down, as a drag does, and
// notes who holds the mouse when the view sees the release.
class CapturingInput : public IPageInput {
public:
    explicit CapturingInput(CDovuView& view) : view_(view) {}
    // The release does not give the capture back, so the view's level is still 1 when the test
    // looks at it. Without that, a grab that ended only because the view let go could not be told
    // from one that ended with the button.
    void OnMouse(Mouse kind, uint32_t, int32_t, int32_t) override {
        if (kind == Mouse::LDown)
            view_.Cursors().Capture();
        else if (kind == Mouse::LUp)
            grabberAtRelease = QWidget::mouseGrabber();
    }
    QWidget* grabberAtRelease = nullptr;

private:
    CDovuView& view_;
};

} // namespace

TEST_F(AlbumViewTest, TheViewsPointerAndCaptureReachTheViewportOnlyWhileAButtonIsDown) {
    view.Cursors().SetHandle(Hit::BottomRight);
    EXPECT_EQ(widget.viewport()->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(widget.viewport()->cursor().hotSpot(), QPoint(15, 15));

    // A capture without a button (a wait) grabs nothing.
    view.Cursors().Capture();
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    view.Cursors().ReleaseCapture();

    CapturingInput input(view);
    widget.SetInput(&input);
    // The mouse events go to the native window and not straight to the viewport, so that Qt's own
    // delivery runs. The position is therefore mapped into window coordinates.
    QWindow* window = widget.window()->windowHandle();
    ASSERT_NE(window, nullptr);
    const QPoint at = widget.viewport()->mapTo(widget.window(), QPoint(20, 20));
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(QWidget::mouseGrabber(), widget.viewport());
    // The grab ends with the button, before the view handles the release
    // (which may open a dialog), even while the view still holds its level.
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(input.grabberAtRelease, nullptr);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(view.Cursors().CaptureCount(), 1);
    // Gives back the level taken at the press, so that the view is left without a capture.
    view.Cursors().ReleaseCapture();
    widget.SetInput(nullptr);
}
