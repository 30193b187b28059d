/*
 * Checks how objects are painted into an offscreen page and how parts of that page reach a screen
 * target. The test objects fill their rectangles with flat colours and count their calls, so a
 * pixel tells which object, frame or clip won there and a counter tells which drawing path ran.
 * The fixture owns the objects and lists them in the host, whose order is the drawing order from
 * back to front. A test adds objects, sets the host's state, composes or copies, then reads the
 * page, the counters and the recorded rectangles.
 */
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "objects/page_object.h"
#include "platform/qt_convert.h"
#include "render/page_compositor.h"

namespace {

constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kGreen = qRgb(0, 255, 0);
constexpr QRgb kBlue = qRgb(0, 0, 255);
constexpr QRgb kYellow = qRgb(255, 255, 0);
constexpr QRgb kWhite = qRgb(255, 255, 255);

// Fills its whole outer rectangle; the clip gives it its shape.
class TestObject : public CPageObject {
public:
    // The base class fields are set here directly, so no setter of the object runs. The frame
    // width feeds only GetInnerRect and DrawFrame; the blue default differs from the content
    // colours used below.
    TestObject(int16_t kind, RECT r, QRgb content, int16_t shape = 0, int frame = 0,
               QRgb frameColor = kBlue)
        : content_(content), frame_(frame), frameColor_(frameColor) {
        kind_ = kind;
        rect_ = r;
        shape_ = shape;
    }
    // The content is clipped to this rectangle, which is why Draw may fill the outer one: with a
    // frame of 6, (100, 100, 200, 200) leaves (106, 106, 194, 194) for it.
    RECT GetInnerRect() const override {
        return RECT{rect_.left + frame_, rect_.top + frame_, rect_.right - frame_,
                    rect_.bottom - frame_};
    }
    // Counts before testing the width, so a call for a frameless object is counted too. The fill
    // covers the whole rectangle, and the content drawn afterwards leaves only the ring visible.
    void DrawFrame(QPainter* dc) override {
        ++frames;
        if (frame_ != 0)
            dc->fillRect(ToQRect(rect_), QColor::fromRgb(frameColor_));
    }
    // The clip is noted as the compositor set it, before anything is painted. The base class draws
    // last because its veil has to lie over the content.
    void Draw(QPainter* dc) override {
        ++draws;
        clip = dc->clipBoundingRect().toAlignedRect();
        dc->fillRect(ToQRect(rect_), QColor::fromRgb(content_));
        CPageObject::Draw(dc); // the selection veil
    }
    // No object here has yellow as content or frame, so a yellow pixel can come only from this
    // path.
    void DrawWhileTracked(QPainter* dc) override {
        ++trackedDraws;
        dc->fillRect(ToQRect(rect_), QColor::fromRgb(kYellow));
    }
    // The step number becomes the grey level, so step 77 can be read back from the page as (77,
    // 77, 77).
    void DrawStep(QPainter* dc, int32_t step) override {
        lastStep = step;
        dc->fillRect(ToQRect(rect_), QColor::fromRgb(qRgb(step, step, step)));
    }
    void Select() override { selected_ = 1; } // no view to redraw through

    // -1 means that no step was drawn, as 0 could be a real step.
    int draws = 0, frames = 0, trackedDraws = 0, lastStep = -1;
    QRect clip; // of the last Draw

private:
    QRgb content_;
    int frame_;
    QRgb frameColor_;
};

class RecordingTarget : public IScreenTarget {
public:
    // Keeps a copy of the presented part only: pixel (0, 0) of `last` is the top left corner of
    // `r`, and later painting on the page does not change it.
    void Present(const QImage& page, const QRect& r) override {
        rects.push_back(r);
        last = page.copy(r);
    }
    std::vector<QRect> rects;
    QImage last;
};

class TestHost : public ICompositorHost {
public:
    const std::vector<CPageObject*>& PageObjects() const override { return list; }
    CPageObject* TrackedObject() const override { return tracked; }
    bool TrackedAsOutline() const override { return outline; }
    void DrawTrackerBand(QPainter&, const RECT& r) override { bands.push_back(r); }
    // Adds up the milliseconds asked for, not the number of calls.
    void ServiceSound(int ms) override { soundCalls += ms; }
    bool IsPlayback() const override { return playback; }

    // Plain pointers without ownership; whoever fills the list keeps the objects alive.
    std::vector<CPageObject*> list;
    CPageObject* tracked = nullptr;
    bool outline = false;
    bool playback = false;
    int soundCalls = 0;
    std::vector<RECT> bands;
};

class CompositorTest : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can count on a 1024x768
    // page. Only the screen target is set; a playback target is up to the test.
    void SetUp() override {
        ASSERT_TRUE(compositor.CreateOffscreenPage(QSize(1024, 768)));
        compositor.SetScreenTarget(&screen);
    }
    // Ownership goes to `objects` and a plain pointer to the host. The pointer stays valid when
    // the vector grows, since only the unique_ptr moves. Each call puts its object in front of the
    // earlier ones.
    TestObject* Add(std::unique_ptr<TestObject> o) {
        objects.push_back(std::move(o));
        host.list.push_back(objects.back().get());
        return objects.back().get();
    }
    QRgb At(int x, int y) const { return compositor.Page().pixel(x, y); }

    // Declared before the compositor, which takes a reference to it when constructed.
    TestHost host;
    CPageCompositor compositor{host};
    RecordingTarget screen;
    std::vector<std::unique_ptr<TestObject>> objects;
};

TEST(CompositorPage, FallsBackToSmallerPages) {
    struct Case {
        int failAbove; // areas above this cannot be had
        QSize screen;
        QSize page;
        RECT edit;
        bool ok;
    };
    // The limit itself still fits: with 800 * 600 the 1024x768 page fails and the next one
    // succeeds. The edit rectangle is the part of the page the screen can show, so an 800x600
    // screen narrows it though the page stays large. After a failure it remains 1024x768 while the
    // page is empty.
    const Case cases[] = {
        {1 << 30, QSize(1920, 1080), QSize(1024, 768), RECT{0, 0, 1024, 768}, true},
        {1 << 30, QSize(800, 600), QSize(1024, 768), RECT{0, 0, 800, 600}, true},
        {800 * 600, QSize(1920, 1080), QSize(800, 600), RECT{0, 0, 800, 600}, true},
        {640 * 480, QSize(1920, 1080), QSize(640, 480), RECT{0, 0, 640, 480}, true},
        {640 * 480 - 1, QSize(1920, 1080), QSize(0, 0), RECT{0, 0, 1024, 768}, false},
    };
    for (const Case& c : cases) {
        TestHost host;
        CPageCompositor compositor(host);
        std::vector<QSize> tried;
        // A null image stands for memory that could not be had. The lambda captures by reference,
        // so `tried` and the case have to outlive its use by the compositor.
        compositor.SetPageAllocator([&](int w, int h) {
            tried.emplace_back(w, h);
            return w * h > c.failAbove ? QImage() : QImage(w, h, QImage::Format_RGB32);
        });
        EXPECT_EQ(compositor.CreateOffscreenPage(c.screen), c.ok);
        EXPECT_EQ(compositor.IsOutOfMemory(), !c.ok);
        EXPECT_EQ(compositor.Page().size(), c.page);
        EXPECT_EQ(compositor.EditRect(), c.edit);
        if (c.ok) {
            EXPECT_EQ(compositor.Page().format(), QImage::Format_RGB32);
        } else {
            // Each of the three sizes was asked for once, with no second attempt.
            EXPECT_EQ(tried.size(), 3u);
        }
    }
}

TEST_F(CompositorTest, ObjectsAreDrawnInOrderInsideTheirShapes) {
    Add(std::make_unique<TestObject>(kObjectMount, RECT{0, 0, 1024, 768}, kRed));
    // A circle picture with a 6-pixel frame over (100, 100, 200, 200).
    TestObject* pic = Add(std::make_unique<TestObject>(kObjectPicture, RECT{100, 100, 200, 200},
                                                       kGreen, kShapeCircle, 6));
    // A caption (not a picture): no frame step even if it had one.
    TestObject* cap =
        Add(std::make_unique<TestObject>(kObjectCaption, RECT{300, 100, 340, 120}, kGreen, 0, 4));
    compositor.ComposeRect(RECT{0, 0, 1024, 768});

    EXPECT_EQ(At(0, 0), kRed);
    // The centre is (150, 150) and the radius 50; this corner is about 71 away, so the mount shows
    // through.
    EXPECT_EQ(At(100, 100), kRed);  // outside the circle
    EXPECT_EQ(At(150, 101), kBlue); // in the frame ring
    EXPECT_EQ(At(150, 150), kGreen);
    EXPECT_EQ(At(300, 100), kRed); // no frame fill for a non-picture
    // The inner rectangle begins 4 pixels in, at (304, 104). The ring around it stays red because
    // the content is clipped even where no frame is drawn.
    EXPECT_EQ(At(304, 104), kGreen);
    EXPECT_EQ(pic->frames, 1);
    EXPECT_EQ(cap->frames, 0);
    EXPECT_EQ(host.soundCalls, 30);    // ServiceSound(10) per object drawn
    EXPECT_TRUE(screen.rects.empty()); // composing alone copies nothing
}

TEST_F(CompositorTest, FrameWidthZeroShowsNoFrameButKeepsTheShape) {
    Add(std::make_unique<TestObject>(kObjectMount, RECT{0, 0, 1024, 768}, kRed));
    Add(std::make_unique<TestObject>(kObjectPicture, RECT{100, 100, 200, 200}, kGreen, kShapeHeart,
                                     0));
    compositor.ComposeRect(RECT{0, 0, 1024, 768});
    EXPECT_EQ(At(150, 102), kRed); // the notch of the heart
    // With no frame the heart fills the whole rectangle, so its left lobe reaches the very first
    // row.
    EXPECT_EQ(At(130, 100), kGreen);
    EXPECT_EQ(At(150, 190), kGreen);
    EXPECT_EQ(At(100, 199), kRed);
}

TEST_F(CompositorTest, OnlyObjectsMeetingTheRectangleAreDrawnAndOnlyInsideIt) {
    TestObject* mount =
        Add(std::make_unique<TestObject>(kObjectMount, RECT{0, 0, 1024, 768}, kRed));
    TestObject* far =
        Add(std::make_unique<TestObject>(kObjectCaption, RECT{600, 600, 700, 700}, kGreen));
    // Paints the page directly, so that whatever composing does not touch stays white.
    compositor.Page().fill(kWhite);
    compositor.ComposeRect(RECT{10, 10, 50, 50});
    EXPECT_EQ(mount->draws, 1);
    EXPECT_EQ(far->draws, 0);
    EXPECT_EQ(At(10, 10), kRed);
    // Right and bottom are exclusive: 49 is the last column and row drawn, 50 the first left
    // alone.
    EXPECT_EQ(At(49, 49), kRed);
    EXPECT_EQ(At(50, 50), kWhite);
    EXPECT_EQ(At(9, 10), kWhite);
}

// Shapes are built over the rows of the page only: an object reaching far
// above it costs no more than one on it.
TEST_F(CompositorTest, ShapesAreBuiltOnlyOverThePageRows) {
    TestObject* tall = Add(std::make_unique<TestObject>(
        kObjectPicture, RECT{60, -16777249, 480, 440}, kGreen, kShapeRounded, 6));
    compositor.ComposeRect(tall->GetRect());
    EXPECT_EQ(tall->draws, 1);
    // The inner rectangle is columns 66 to 473 and ends before row 434. Its top, far above the
    // page, is cut to row 0, which gives 408 by 434.
    EXPECT_EQ(tall->clip, QRect(66, 0, 408, 434));
    EXPECT_EQ(At(270, 200), kGreen);
}

TEST_F(CompositorTest, SelectedObjectShowsTheVeil) {
    Add(std::make_unique<TestObject>(kObjectMount, RECT{0, 0, 1024, 768}, kRed));
    TestObject* cap =
        Add(std::make_unique<TestObject>(kObjectCaption, RECT{100, 100, 140, 130}, kGreen));
    // Only sets the flag; the veil appears with the next composing.
    cap->Select();
    compositor.ComposeRect(RECT{0, 0, 1024, 768});
    // White one-pixel lines at L + 1, L + 3, ...; the content between them.
    EXPECT_EQ(At(100, 110), kGreen);
    EXPECT_EQ(At(101, 110), kWhite);
    EXPECT_EQ(At(102, 110), kGreen);
    // Column 139 is L + 39, an odd distance, so the last column is a white one.
    EXPECT_EQ(At(139, 129), kWhite);
}

TEST_F(CompositorTest, BlitIsHeldToTheEditRectangle) {
    Add(std::make_unique<TestObject>(kObjectMount, RECT{0, 0, 1024, 768}, kRed));
    compositor.SetEditRect(RECT{0, 0, 800, 600});
    // Composes and copies in one call. The copy is cut at 800 and 600, which leaves 100x100 of the
    // 200x200 asked for.
    compositor.UpdateRect(RECT{700, 500, 900, 700});
    ASSERT_EQ(screen.rects.size(), 1u);
    EXPECT_EQ(screen.rects[0], QRect(700, 500, 100, 100));
    EXPECT_EQ(screen.last.pixel(0, 0), kRed);

    // The edit rectangle ends before column 800, so this one touches it without sharing a pixel.
    // Neither call may reach the target, not even with an empty rectangle.
    compositor.BlitToScreen(RECT{800, 0, 900, 100}); // entirely outside
    compositor.BlitToScreen(RECT{10, 10, 10, 50});   // empty
    EXPECT_EQ(screen.rects.size(), 1u);

    // Copies the whole edit rectangle, not the whole page.
    compositor.RepaintPage();
    EXPECT_EQ(screen.rects.back(), QRect(0, 0, 800, 600));
    EXPECT_EQ(compositor.SelectScreenPalette(), 0);
}

TEST_F(CompositorTest, PlaybackCopiesGoToThePlaybackTarget) {
    RecordingTarget playback;
    compositor.SetPlaybackTarget(&playback);
    // The host's answer picks the target: the screen is still set but gets nothing.
    host.playback = true;
    compositor.BlitToScreen(RECT{0, 0, 10, 10});
    EXPECT_TRUE(screen.rects.empty());
    ASSERT_EQ(playback.rects.size(), 1u);
}

TEST_F(CompositorTest, ComposeExceptLeavesTheObjectOutAndCopies) {
    Add(std::make_unique<TestObject>(kObjectMount, RECT{0, 0, 1024, 768}, kRed));
    TestObject* cap =
        Add(std::make_unique<TestObject>(kObjectCaption, RECT{100, 100, 140, 130}, kGreen));
    // Puts the caption's green on the page first, so the red found later proves that the update
    // painted over it.
    compositor.ComposeRect(RECT{0, 0, 1024, 768});
    host.tracked = cap;
    host.outline = true;
    compositor.UpdateObject(cap);
    EXPECT_EQ(At(120, 120), kRed);
    ASSERT_EQ(screen.rects.size(), 1u);
    EXPECT_EQ(screen.rects[0], QRect(100, 100, 40, 30));
    EXPECT_TRUE(host.bands.empty()); // no tracker band while lifted
}

TEST_F(CompositorTest, TrackedObjectAndStepObjectUseTheirOwnDrawing) {
    Add(std::make_unique<TestObject>(kObjectMount, RECT{0, 0, 1024, 768}, kRed));
    TestObject* tracked =
        Add(std::make_unique<TestObject>(kObjectPicture, RECT{100, 100, 200, 200}, kGreen, 0, 6));
    TestObject* stepped =
        Add(std::make_unique<TestObject>(kObjectAnimation, RECT{300, 100, 400, 200}, kGreen, 0, 6));
    host.tracked = tracked;
    host.outline = true;
    // Unlike ComposeRect, this also copies to the screen, once for the whole rectangle.
    compositor.ComposeRectWithStep(RECT{0, 0, 1024, 768}, stepped, 77);
    EXPECT_EQ(tracked->trackedDraws, 1);
    EXPECT_EQ(tracked->frames, 0); // outline only: no frame
    EXPECT_EQ(At(150, 150), kYellow);
    EXPECT_EQ(stepped->lastStep, 77);
    EXPECT_EQ(At(350, 150), qRgb(77, 77, 77));
    EXPECT_EQ(At(300, 100), kBlue); // the step object keeps its frame
    EXPECT_EQ(host.soundCalls, 0);  // no sound service in step composing
    // The band belongs to the tracked object alone and gets its outer rectangle.
    ASSERT_EQ(host.bands.size(), 1u);
    EXPECT_EQ(host.bands[0], (RECT{100, 100, 200, 200}));
    EXPECT_EQ(screen.rects.size(), 1u);
}

TEST_F(CompositorTest, HitTestingFollowsTheShapeFromTheFront) {
    TestObject* mount =
        Add(std::make_unique<TestObject>(kObjectMount, RECT{0, 0, 1024, 768}, kRed));
    TestObject* square =
        Add(std::make_unique<TestObject>(kObjectPicture, RECT{50, 50, 250, 250}, kGreen));
    TestObject* circle = Add(std::make_unique<TestObject>(kObjectPicture, RECT{100, 100, 200, 200},
                                                          kGreen, kShapeCircle));
    // The search runs from the object added last to the first, so the circle wins over the square
    // and the mount beneath it.
    EXPECT_EQ(compositor.ObjectAt(150, 150), circle);
    EXPECT_EQ(compositor.ObjectAt(101, 101), square); // corner of the circle falls through
    EXPECT_EQ(compositor.ObjectAt(10, 10), mount);
    EXPECT_EQ(compositor.ObjectAt(2000, 10), nullptr);
    EXPECT_EQ(compositor.ObjectAtExcept(150, 150, circle), square);
    // The square starts at 50, so without the mount nothing is left at (10, 10).
    EXPECT_EQ(compositor.ObjectAtExcept(10, 10, mount), nullptr);

    // Starts with an area, so that finding it empty shows the call cleared it for a null object.
    QRegion region(0, 0, 5, 5);
    EXPECT_FALSE(CPageCompositor::MakeOuterRegion(region, nullptr));
    EXPECT_TRUE(region.isEmpty());
}

TEST(CompositorOutside, GreyAroundThePageUnlessTheMountIsThatGrey) {
    // Only a mount of exactly (128, 128, 128) gets the lighter grey; one level more in blue is
    // enough to keep the usual one.
    EXPECT_EQ(CPageCompositor::OutsideColor(RGB(128, 128, 128)), RGB(192, 192, 192));
    EXPECT_EQ(CPageCompositor::OutsideColor(RGB(192, 192, 192)), RGB(128, 128, 128));
    EXPECT_EQ(CPageCompositor::OutsideColor(RGB(128, 128, 129)), RGB(128, 128, 128));

    TestHost host;
    CPageCompositor compositor(host);
    ASSERT_TRUE(compositor.CreateOffscreenPage(QSize(640, 480)));
    QImage client(700, 500, QImage::Format_RGB32);
    client.fill(kGreen);
    QPainter painter(&client);
    compositor.FillOutside(painter, client.rect(), QPoint(0, 0), RGB(128, 128, 128));
    // Painting has to be finished before the image is read.
    painter.end();
    // (639, 479) is the last page pixel and keeps the green; column 640 and row 480 are the first
    // ones outside.
    EXPECT_EQ(client.pixel(639, 479), kGreen);
    EXPECT_EQ(client.pixel(640, 10), qRgb(192, 192, 192));
    EXPECT_EQ(client.pixel(10, 480), qRgb(192, 192, 192));
}

} // namespace
