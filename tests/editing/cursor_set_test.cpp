// The cursor set: the pointer for every tool and situation, the tracker's
// pointer during a drag, the busy and playback pointers, the nested wait and
// capture, and the pointer images themselves.
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>
#include <set>

#include "editing/cursor_set.h"
#include "support/canned_ui.h"
#include "view/support/view_test_support.h"

namespace {

// An object of any kind with the few properties the pointer depends on.
class FakeObject : public CPageObject {
public:
    // The default rectangle is 200 wide and 150 high, so an object is landscape unless a test says
    // otherwise. It also contains the point (150, 150) that the fixture uses for its updates.
    explicit FakeObject(int16_t kind, RECT r = MakeRect(100, 100, 300, 250)) {
        kind_ = kind;
        rect_ = r;
    }
    // The coordinates are ignored: a test picks the handle by setting the hit field, without
    // having to work out where that handle lies in the rectangle.
    HitCode HitTest(int32_t, int32_t) override { return hit; }
    int16_t GetFrameWidth() const override { return frameWidth; }
    int32_t IsDiscFormatFile() const override { return discFormat; }
    int32_t IsZoomAtRest() const override { return atRest; }
    // Selecting sets nothing but the highlight flag. A pressed object shows the pressed pointer
    // only while this flag is on, so tests of pressed pointers must call it as well as set the
    // context's pressed object.
    void Select() override { selected_ = 1; }
    void Deselect() override { selected_ = 0; }

    HitCode hit = Hit::Body;
    int16_t frameWidth = 0;
    int32_t discFormat = 1;
    int32_t atRest = 1;
};

// Answers each question of the cursor set from a plain field, so a test sets up a situation by
// assigning fields before an update. The defaults describe the select tool with nothing under the
// mouse, nothing pressed and no drag.
class FakeContext : public ICursorContext {
public:
    int16_t CurrentTool() const override { return tool; }
    // The same object is returned for any point. The pointer is not owned, so a test has to clear
    // it before the object goes out of scope if another update can follow.
    CPageObject* ObjectAtPoint(int32_t, int32_t) const override { return under; }
    CPageObject* PressedObject() const override { return pressed; }
    bool IsTracking() const override { return tracking; }
    HitCode TrackedHit() const override { return trackedHit; }
    bool IsLiveDrag() const override { return liveDrag; }
    bool IsViewBusy() const override { return busy; }
    bool IsPlayback() const override { return playback; }
    bool PlaybackWantsArrow() const override { return wantsArrow; }
    bool IsLogoShown() const override { return logo; }

    int16_t tool = 0;
    CPageObject* under = nullptr;
    CPageObject* pressed = nullptr;
    bool tracking = false;
    HitCode trackedHit = Hit::None;
    // Looked at here only together with tracking. It starts true so that a drag shows the pointer
    // of its handle; false makes the same drag show the outline pointer.
    bool liveDrag = true;
    bool busy = false;
    bool playback = false;
    bool wantsArrow = false;
    bool logo = false;
};

// Keeps the full sequence of pointers and counts the capture calls in each direction, not just the
// last state. That lets a test prove that a repeated update sent nothing new, which the final
// pointer alone would not show.
class RecordingTarget : public ICursorTarget {
public:
    void SetPointer(const QCursor& cursor) override { pointers.push_back(cursor); }
    void CaptureMouse(bool on) override {
        // The flag holds the latest state, while the counters tell a capture that was held from
        // one that was taken again.
        captured = on;
        (on ? captureOns : captureOffs) += 1;
    }
    std::optional<QPoint> PointerPosition() const override { return position; }

    std::vector<QCursor> pointers;
    bool captured = false;
    int captureOns = 0;
    int captureOffs = 0;
    // Empty until a test sets it, which means that the mouse position is not known.
    std::optional<QPoint> position;
};

// The cursor set keeps working with the context and target given to it, so both are declared
// before it: members are destroyed in reverse order, and the cursor set goes first.
class CursorSetTest : public ::testing::Test {
protected:
    void SetUp() override { cursors.SetTarget(&target); }
    // The point is fixed because the fakes ignore coordinates; what the pointer is over is decided
    // by the context and by the object's hit field.
    void Update() { cursors.UpdateForPosition(0, 150, 150); }

    CannedUi ui;
    FakeContext context;
    RecordingTarget target;
    CCursorSet cursors{context};
};

// Every pointer number of the tables.
constexpr int kTablePointers[] = {
    101, 105, 201, 202, 203, 107, 108, 109, 112, 113, 114, 115, 116, 117, 133, 134, 135, 136,
    137, 128, 129, 130, 131, 132, 118, 119, 121, 120, 122, 123, 125, 124, 126, 127, 138, 139,
    142, 140, 143, 155, 156, 157, 159, 158, 160, 161, 207, 162, 206, 163, 205, 164, 204, 166,
    335, 210, 211, 208, 209, 147, 150, 148, 151, 152, 145, 149, 146, 106, 298, 336, 422, 275};

} // namespace

TEST(CursorPointers, EveryPointerOfTheTablesLoadsWithItsHotSpotInsideTheImage) {
    // Holds the raw pixels of the images seen so far, so that two numbers with the same picture
    // are caught whatever their hot spots are.
    std::set<QByteArray> images;
    for (int resource : kTablePointers) {
        SCOPED_TRACE(resource);
        const QCursor c = CCursorSet::Pointer(resource);
        // A shape other than a bitmap means that the number fell back to a system pointer, which
        // has no pixmap to examine, so the test stops here.
        ASSERT_EQ(c.shape(), Qt::BitmapCursor);
        // One fixed format makes the byte comparison meaningful. At 4 bytes a pixel a row takes
        // 128 bytes, so 32 rows give 4096 bytes with no padding between them that could differ.
        const QImage image = c.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(32, 32));
        EXPECT_TRUE(image.rect().contains(c.hotSpot()));
        EXPECT_EQ(qAlpha(image.pixel(31, 0)), 0) << "the ground is transparent";
        // No two pointers look the same.
        const QByteArray bytes(reinterpret_cast<const char*>(image.constBits()),
                               static_cast<int>(image.sizeInBytes()));
        // The insertion reports false if the same bytes are already in the set. This also catches
        // a number listed twice in the table, since it would load the same image again.
        EXPECT_TRUE(images.insert(bytes).second);
    }
    // As the loop has shown the entries to differ, equal counts mean that the table covers as many
    // pointers as the class claims. A new pointer needs both the constant and the table changed.
    EXPECT_EQ(std::size(kTablePointers), static_cast<size_t>(CCursorSet::kPointerCount));
    // A number outside the table gives the ordinary arrow and not an empty cursor; 102 lies
    // between the valid 101 and 105.
    EXPECT_EQ(CCursorSet::Pointer(102).shape(), Qt::ArrowCursor) << "not a pointer";
}

TEST_F(CursorSetTest, StartsWithTheArrowAndNoWaitOrCapture) {
    EXPECT_EQ(cursors.CurrentCode(), CCursorSet::kCodeArrow);
    EXPECT_EQ(cursors.CurrentResource(), CCursorSet::kSystemArrow);
    EXPECT_EQ(cursors.WaitCount(), 0);
    EXPECT_EQ(cursors.CaptureCount(), 0);
}

// The pointer by tool over one object: where the tool does not apply, where
// it does, and over the pressed object.
TEST_F(CursorSetTest, EachToolShowsItsPointerByObject) {
    // The values index kKinds below, so the two lists must keep the same order. A kind added to
    // one alone would shift the rows to the wrong object.
    enum Over { Mount, Disc, Bitmap, Caption, Animation, Zoom, ZoomBitmap };
    constexpr int16_t kKinds[] = {
        kObjectMount,     kObjectPicture,     kObjectBitmapPicture,    kObjectCaption,
        kObjectAnimation, kObjectZoomPicture, kObjectZoomBitmapPicture};
    struct Case {
        const char* what;
        int16_t tool;
        Over over;
        // 0 is square, 1 circle, 2 rounded and 3 heart, as the rows use them. A shape tool over
        // its own shape shows its idle pointer, since there is nothing to change: tool 4 gives 133
        // over shape 0 but 134 over shape 1.
        int16_t shape; // FrameShape of the object
        bool portrait; // higher than wide
        bool pressed;  // pressed and highlighted
        int16_t frame; // frame width
        bool notDiscFormat;
        bool moving; // a zoom picture not at rest
        int resource;
        // The code is checked apart from the resource because it is a separate numbering: 207 is a
        // resource in the rows for tool 11, but a code in the drag test further down.
        int16_t code;
    };
    // Some rows show which property is ignored. The square tool over a caption of shape 1 still
    // gives 133, because shapes do not apply to captions. Pressing the mount changes nothing for
    // delete (107) but does for paint (160). The paint tool tells frame width 0 (159) from 2
    // (158), and the thin frame tool refuses a zoom picture until it is at rest (162, then 206).
    const Case cases[] = {
        {"select over the mount", 0, Mount, 0, false, false, 0, false, false, 101, 3},
        {"select over a disc picture", 0, Disc, 0, false, false, 0, false, false, 105, 31},
        {"select over a bitmap picture", 0, Bitmap, 0, false, false, 0, false, false, 105, 31},
        {"select over an animation", 0, Animation, 0, false, false, 0, false, false, 201, 33},
        {"select over a zoom picture", 0, Zoom, 0, false, false, 0, false, false, 202, 34},
        {"select over a zoom bitmap", 0, ZoomBitmap, 0, false, false, 0, false, false, 202, 34},
        {"select over a caption", 0, Caption, 0, false, false, 0, false, false, 203, 35},
        {"delete over the mount", 1, Mount, 0, false, false, 0, false, false, 107, 4},
        {"delete, pressed mount", 1, Mount, 0, false, true, 0, false, false, 107, 4},
        {"delete over a caption", 1, Caption, 0, false, false, 0, false, false, 108, 41},
        {"delete, pressed", 1, Disc, 0, false, true, 0, false, false, 109, 42},
        {"front over the mount", 2, Mount, 0, false, false, 0, false, false, 112, 5},
        {"front over a picture", 2, Disc, 0, false, false, 0, false, false, 113, 51},
        {"front, pressed", 2, Disc, 0, false, true, 0, false, false, 114, 52},
        {"back over the mount", 3, Mount, 0, false, false, 0, false, false, 115, 6},
        {"back over a picture", 3, Disc, 0, false, false, 0, false, false, 116, 61},
        {"back, pressed", 3, Disc, 0, false, true, 0, false, false, 117, 62},
        {"square over a square", 4, Disc, 0, false, false, 0, false, false, 133, 7},
        {"square over a circle", 4, Disc, 1, false, false, 0, false, false, 134, 71},
        {"square over a rounded", 4, Bitmap, 2, false, false, 0, false, false, 135, 72},
        {"square over a heart", 4, Animation, 3, false, false, 0, false, false, 136, 73},
        {"square, pressed", 4, Disc, 3, false, true, 0, false, false, 137, 74},
        {"square over a caption", 4, Caption, 1, false, false, 0, false, false, 133, 7},
        {"rounded over a rounded", 5, Disc, 2, false, false, 0, false, false, 128, 8},
        {"rounded over a square", 5, Disc, 0, false, false, 0, false, false, 129, 81},
        {"rounded over a circle", 5, Zoom, 1, false, false, 0, false, false, 130, 82},
        {"rounded over a heart", 5, Disc, 3, false, false, 0, false, false, 131, 83},
        {"rounded, pressed", 5, Disc, 0, false, true, 0, false, false, 132, 84},
        {"circle over a circle", 6, Disc, 1, false, false, 0, false, false, 118, 9},
        {"circle over a square", 6, Disc, 0, false, false, 0, false, false, 119, 91},
        {"circle over a rounded", 6, Disc, 2, false, false, 0, false, false, 121, 92},
        {"circle over a heart", 6, ZoomBitmap, 3, false, false, 0, false, false, 120, 93},
        {"circle, pressed", 6, Disc, 0, false, true, 0, false, false, 122, 94},
        {"heart over a heart", 7, Disc, 3, false, false, 0, false, false, 123, 10},
        {"heart over a circle", 7, Disc, 1, false, false, 0, false, false, 124, 103},
        {"heart over a square", 7, Disc, 0, false, false, 0, false, false, 125, 101},
        {"heart over a rounded", 7, Disc, 2, false, false, 0, false, false, 126, 102},
        {"heart, pressed", 7, Disc, 1, false, true, 0, false, false, 127, 104},
        {"heart over the mount", 7, Mount, 0, false, false, 0, false, false, 123, 10},
        {"rotate over a caption", 8, Caption, 0, false, false, 0, false, false, 138, 11},
        {"rotate over the mount", 8, Mount, 0, false, false, 0, false, false, 138, 11},
        {"rotate over a landscape", 8, Disc, 0, false, false, 0, false, false, 139, 111},
        {"rotate over a portrait", 8, Bitmap, 0, true, false, 0, false, false, 142, 113},
        {"rotate, pressed landscape", 8, Disc, 0, false, true, 0, false, false, 140, 112},
        {"rotate, pressed portrait", 8, Disc, 0, true, true, 0, false, false, 143, 114},
        {"effect over a caption", 9, Caption, 0, false, false, 0, false, false, 155, 300},
        {"effect over a disc picture", 9, Disc, 0, false, false, 0, false, false, 156, 301},
        {"effect over a .VKD bitmap", 9, Bitmap, 0, false, false, 0, false, false, 156, 301},
        {"effect over a .BMP bitmap", 9, Bitmap, 0, false, false, 0, true, false, 155, 300},
        {"effect over a .BMP zoom", 9, ZoomBitmap, 0, false, false, 0, true, false, 155, 300},
        {"effect, pressed", 9, Zoom, 0, false, true, 0, false, false, 157, 302},
        {"paint, picture unframed", 10, Disc, 0, false, false, 0, false, false, 159, 400},
        {"paint, picture framed", 10, Disc, 0, false, false, 2, false, false, 158, 401},
        {"paint over the mount", 10, Mount, 0, false, false, 0, false, false, 158, 401},
        {"paint over a caption", 10, Caption, 0, false, false, 0, false, false, 158, 401},
        {"paint, pressed", 10, Mount, 0, false, true, 0, false, false, 160, 402},
        {"no frame over a caption", 11, Caption, 0, false, false, 0, false, false, 161, 500},
        {"no frame over a picture", 11, Disc, 0, false, false, 4, false, false, 207, 501},
        {"no frame, pressed", 11, Disc, 0, false, true, 4, false, false, 207, 501},
        {"thin frame, zoom moving", 12, Zoom, 0, false, false, 0, false, true, 162, 600},
        {"thin frame over a picture", 12, Zoom, 0, false, false, 0, false, false, 206, 601},
        {"medium frame, mount", 13, Mount, 0, false, false, 0, false, false, 163, 700},
        {"medium frame, picture", 13, Animation, 0, false, false, 0, false, false, 205, 701},
        {"thick frame, mount", 14, Mount, 0, false, false, 0, false, false, 164, 800},
        {"thick frame, picture", 14, Bitmap, 0, false, false, 0, false, false, 204, 801},
        {"caption over a picture", 15, Disc, 0, false, false, 0, false, false, 166, 900},
        {"caption over a caption", 15, Caption, 0, false, false, 0, false, false, 335, 901},
        {"caption, pressed caption", 15, Caption, 0, false, true, 0, false, false, 335, 901},
        {"animation over a bitmap", 17, Bitmap, 0, false, false, 0, false, false, 210, 1000},
        {"animation over a disc", 17, Disc, 0, false, false, 0, false, false, 211, 1001},
        {"animation over an animation", 17, Animation, 0, false, false, 0, false, false, 211, 1001},
        {"zoom over an animation", 18, Animation, 0, false, false, 0, false, false, 208, 2000},
        {"zoom over a caption", 18, Caption, 0, false, false, 0, false, false, 208, 2000},
        {"zoom over a disc", 18, Disc, 0, false, false, 0, false, false, 209, 2001},
        {"zoom over a bitmap", 18, Bitmap, 0, false, false, 0, false, false, 209, 2001},
        {"zoom over a zoom bitmap", 18, ZoomBitmap, 0, false, false, 0, false, false, 209, 2001},
        {"tool 16", 16, Disc, 0, false, false, 0, false, false, CCursorSet::kSystemArrow, 1},
    };
    // One cursor set runs through all the rows without a reset, so each row also checks that
    // nothing of the previous pointer is carried over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The portrait rectangle is 100 by 150 and the other 200 by 150. Only the rotate rows
        // depend on it: 139 for landscape, 142 for portrait.
        FakeObject o(kKinds[c.over],
                     c.portrait ? MakeRect(100, 100, 200, 250) : MakeRect(100, 100, 300, 250));
        o.SetShape(c.shape);
        o.frameWidth = c.frame;
        o.discFormat = c.notDiscFormat ? 0 : 1;
        o.atRest = c.moving ? 0 : 1;
        context.tool = c.tool;
        context.under = &o;
        // Pressed rows have the same object both under the mouse and pressed, as it is when the
        // button goes down on it. The highlight must be set too, or the row would get the
        // unpressed pointer.
        context.pressed = c.pressed ? &o : nullptr;
        if (c.pressed)
            o.Select();
        Update();
        EXPECT_EQ(cursors.CurrentResource(), c.resource);
        EXPECT_EQ(cursors.CurrentCode(), c.code);
        // The object dies at the end of this pass, so the context must not keep pointing at it.
        context.under = context.pressed = nullptr;
    }
}

// With the delete tool, three states are told apart: 109 for pressed and highlighted, 108 for
// pressed without the highlight, and 107 for a press whose mouse is off the page. The last differs
// from having nothing pressed, where the arrow comes back.
TEST_F(CursorSetTest, APressedObjectShowsPressedOnlyWhileHighlighted) {
    FakeObject picture(kObjectPicture);
    context.tool = 1;
    context.under = context.pressed = &picture;
    picture.Select();
    Update();
    EXPECT_EQ(cursors.CurrentResource(), 109);
    // The pointer left it and came back: the highlight is off until the
    // editing turns it on again.
    picture.Deselect();
    Update();
    EXPECT_EQ(cursors.CurrentResource(), 108);
    // Off the page with the object still pressed: the tool's idle pointer,
    // not the arrow.
    context.under = nullptr;
    Update();
    EXPECT_EQ(cursors.CurrentResource(), 107);
}

// The tool is left at its default of 0, the select tool. Code 5 is left out, and code 0 gives 101,
// the same pointer as over the mount, although an object is under the mouse.
TEST_F(CursorSetTest, TheSelectToolShowsTheHandleUnderThePointer) {
    FakeObject picture(kObjectPicture);
    context.under = &picture;
    const std::pair<HitCode, int> handles[] = {{1, 147}, {2, 150}, {3, 148}, {4, 151}, {6, 152},
                                               {7, 145}, {8, 149}, {9, 146}, {0, 101}};
    for (auto [hit, resource] : handles) {
        // Only the hit code changes between updates while the object stays the same, so the
        // pointer has to be worked out afresh and not just when the object changes.
        picture.hit = hit;
        Update();
        EXPECT_EQ(cursors.CurrentResource(), resource) << "hit code " << hit;
    }
}

// A wait and a capture that were never ended are both dropped by one update off the page. Without
// this, a begin that lost its end would leave the wait pointer and the mouse capture in place.
TEST_F(CursorSetTest, OffThePageWithNothingPressedTheArrowAndNoWaitOrCaptureRemain) {
    cursors.BeginWait();
    cursors.Capture();
    // Cleared so that the last pointer checked below must have come from the update and not from
    // the calls above.
    target.pointers.clear();
    Update();
    EXPECT_EQ(cursors.CurrentResource(), CCursorSet::kSystemArrow);
    // Must be an ASSERT, because calling back() on an empty vector is undefined.
    ASSERT_FALSE(target.pointers.empty());
    EXPECT_EQ(target.pointers.back().shape(), Qt::ArrowCursor);
    EXPECT_EQ(cursors.WaitCount(), 0);
    EXPECT_EQ(cursors.CaptureCount(), 0);
    EXPECT_FALSE(target.captured);
    EXPECT_FALSE(ui.waitCursor);
}

// During a drag the pointer comes from the tracked hit and not from the object under the mouse, so
// it survives the mouse leaving the object. An unchanged pointer is not sent again, and the
// capture is taken once however many moves follow.
TEST_F(CursorSetTest, DuringADragTheHandlePointerStaysAndIsNotSetAgain) {
    FakeObject picture(kObjectPicture);
    context.under = &picture;
    context.tracking = true;
    context.trackedHit = Hit::BottomRight;
    target.pointers.clear();
    Update();
    EXPECT_EQ(cursors.CurrentResource(), 148);
    EXPECT_EQ(cursors.CurrentCode(), 207);
    // The pointer leaves the object and the page; the drag goes on.
    context.under = nullptr;
    // With the update above this makes four in a row, which must leave one recorded pointer and
    // one capture call.
    for (int i = 0; i < 3; ++i)
        Update();
    EXPECT_EQ(cursors.CurrentResource(), 148);
    EXPECT_EQ(target.pointers.size(), 1u);
    EXPECT_EQ(target.captureOns, 1);
    EXPECT_EQ(cursors.CaptureCount(), 1) << "moves hold the capture without nesting it";
    // Over an animation it would join, only the outline shows.
    context.liveDrag = false;
    // The tracked hit is still the corner, so the outline pointer takes precedence over the
    // pointer of the handle.
    Update();
    EXPECT_EQ(cursors.CurrentResource(), CCursorSet::kOutlineDrop);
    // Moving by the body.
    context.liveDrag = true;
    context.trackedHit = Hit::Body;
    Update();
    EXPECT_EQ(cursors.CurrentResource(), CCursorSet::kMoving);
    // One release is enough after six updates, which holds only because the moves did not raise
    // the capture count.
    cursors.ReleaseCapture();
    EXPECT_FALSE(target.captured);
    EXPECT_EQ(cursors.CurrentCode(), CCursorSet::kCodeReleased);
}

// The heart tool would show 125 over this square picture, so the busy pointer is seen to win over
// the tool. Off the page the arrow wins even though the view is still busy.
TEST_F(CursorSetTest, WhileTheViewIsBusyThePointerOverThePageIsBusy) {
    FakeObject picture(kObjectPicture);
    context.under = &picture;
    context.busy = true;
    context.tool = 7;
    Update();
    EXPECT_EQ(cursors.CurrentResource(), CCursorSet::kBusy);
    context.under = nullptr;
    Update();
    EXPECT_EQ(cursors.CurrentResource(), CCursorSet::kSystemArrow);
}

// Only the outermost wait changes anything visible: two begins take the capture once, and the
// first end leaves the wait showing. The last end restores the arrow and frees the mouse together.
TEST_F(CursorSetTest, WaitsNestAndTheArrowReturnsAfterTheLast) {
    cursors.BeginWait();
    cursors.BeginWait();
    cursors.EndWait();
    EXPECT_TRUE(cursors.IsWaiting());
    EXPECT_EQ(cursors.CurrentCode(), CCursorSet::kCodeWait);
    EXPECT_EQ(target.pointers.back().shape(), Qt::WaitCursor);
    EXPECT_TRUE(ui.waitCursor) << "the wait shows wherever the mouse is";
    EXPECT_TRUE(target.captured);
    EXPECT_EQ(target.captureOns, 1);

    cursors.EndWait();
    EXPECT_FALSE(cursors.IsWaiting());
    EXPECT_EQ(target.pointers.back().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(ui.waitCursor);
    EXPECT_FALSE(target.captured);
    EXPECT_EQ(cursors.CurrentCode(), CCursorSet::kCodeReleased);
    // An end without a begin changes no count.
    cursors.EndWait();
    // A count that went to -1 would swallow the next begin, which would only bring it back to 0
    // and show no wait.
    EXPECT_EQ(cursors.WaitCount(), 0);
    EXPECT_EQ(cursors.CaptureCount(), 0);
}

// A wait begun during playback is not counted at all, rather than hidden, so it cannot appear once
// playback ends. The arrow shows over the playback pointer when the context asks for it.
TEST_F(CursorSetTest, DuringPlaybackOnlyThePlaybackPointerOrTheArrowShows) {
    FakeObject picture(kObjectPicture);
    context.under = &picture;
    context.playback = true;
    Update();
    EXPECT_EQ(cursors.CurrentResource(), CCursorSet::kPlayback);
    cursors.BeginWait();
    EXPECT_EQ(cursors.WaitCount(), 0);
    EXPECT_EQ(cursors.CurrentResource(), CCursorSet::kPlayback);
    EXPECT_FALSE(ui.waitCursor);
    context.wantsArrow = true;
    Update();
    EXPECT_EQ(cursors.CurrentResource(), CCursorSet::kSystemArrow);
}

// Updates here send no pointer, not even the arrow, and only take the capture. Two updates still
// count as one, so a single release would be enough.
TEST_F(CursorSetTest, WhileTheLogoShowsTheMouseIsHeldForTheView) {
    FakeObject picture(kObjectPicture);
    context.under = &picture;
    context.logo = true;
    target.pointers.clear();
    Update();
    Update();
    EXPECT_TRUE(target.pointers.empty());
    EXPECT_TRUE(target.captured);
    EXPECT_EQ(cursors.CaptureCount(), 1);
}

// The wait pointer of the whole application does not go through the target, so it must come and go
// with a null target, and neither call may use the target unchecked.
TEST_F(CursorSetTest, WithoutAWindowTheWaitStillShows) {
    cursors.SetTarget(nullptr);
    cursors.BeginWait();
    EXPECT_TRUE(ui.waitCursor);
    cursors.EndWait();
    EXPECT_FALSE(ui.waitCursor);
    cursors.UpdateForPointer(); // no window tells where the mouse is: nothing
    EXPECT_EQ(cursors.CurrentResource(), CCursorSet::kSystemArrow);
}

// The test never asks for an update itself: building the page has to refresh the pointer from the
// position that the target reports, and must end any wait and capture it began.
TEST(CursorSetView, AfterAPageIsBuiltThePointerFollowsTheMouse) {
    CannedUi ui;
    TestView t;
    RecordingTarget target;
    target.position = QPoint(50, 50); // over the mount
    t.view.Cursors().SetTarget(&target);
    t.MakeMountAlbum(1, 1, [](uint32_t) { return 0x00FFFFFFu; });
    EXPECT_EQ(t.view.Cursors().CurrentResource(), CCursorSet::kSelectIdle);
    EXPECT_FALSE(t.view.Cursors().IsWaiting());
    EXPECT_FALSE(target.captured);
    EXPECT_FALSE(ui.waitCursor);
    // The target is declared after the view and so is destroyed before it. Detaching it here keeps
    // the view from using a dead target while it is torn down.
    t.view.Cursors().SetTarget(nullptr);
}
