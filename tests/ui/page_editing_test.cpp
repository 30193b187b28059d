// Editing a page with the mouse on the real view widget: moves, corner
// resizes and edge trims held to the object's limits, the tools acting on
// release over the pressed object, captions, and the drop into an animation.
#include <QScrollBar>

#include "objects/placeholder_picture.h"
#include "render/record_mapping.h"
#include "ui/support/page_widget.h"

namespace {

using edit_page::Caption;
using edit_page::Picture;

// An animation picture that takes dropped pictures as a real one does: it
// notes them, and the picture leaves the page.
class DropTarget final : public CPlaceholderPicture {
public:
    explicit DropTarget(CDovuView& view) : CPlaceholderPicture(kObjectAnimation), view_(view) {}
    // The rectangle is noted before DeleteObject takes the picture off the page; the pointer is
    // not used after that.
    void AddFrameFrom(CPageObject* picture) override {
        dropped.push_back(picture->GetRect());
        view_.DeleteObject(picture);
    }
    // Stays empty when a drag ended as an ordinary move, which is how the test tells the two
    // outcomes apart.
    std::vector<RECT> dropped;

private:
    CDovuView& view_;
};

// Replaces animations only. The other kinds come from the default factory, so the rest of the page
// consists of the program's usual objects.
class DropFactory final : public IPageObjectFactory {
public:
    explicit DropFactory(CDovuView& view) : view_(view) {}
    std::unique_ptr<CPageObject> CreateMount() override {
        return DefaultObjectFactory().CreateMount();
    }
    std::unique_ptr<CPageObject> CreateCaption() override {
        return DefaultObjectFactory().CreateCaption();
    }
    std::unique_ptr<CPageObject> CreatePicture(int kind) override {
        if (kind == kObjectAnimation)
            return std::make_unique<DropTarget>(view_);
        return DefaultObjectFactory().CreatePicture(kind);
    }

private:
    CDovuView& view_;
};

class PageEditingTest : public PageWidgetTest {
protected:
    // The factory is a member of this class and is destroyed before the inherited view, so the
    // view must let go of it here.
    void TearDown() override { view.SetObjectFactory(nullptr); }

    // Has no effect until a test passes it to SetObjectFactory; the other tests run with the
    // default objects.
    DropFactory dropFactory{view};
};

} // namespace

TEST_F(PageEditingTest, APictureDraggedOffTheLeftEdgeKeepsItsMinimumVisibleWidth) {
    struct Case {
        FrameShape shape;
        int32_t width;
        int32_t kept;
    } cases[] = {
        {kShapeSquare, 200, 64},
        {kShapeCircle, 200, 66}, // a third of the width
        {kShapeCircle, 100, 99}, // 124, cut to the width less one
    };
    for (const Case& c : cases) {
        // The picture's width varies, but its left edge and height do not, so only the horizontal
        // limit differs between the cases.
        const RECT r{300, 300, 300 + c.width, 450};
        Show({Picture(r, c.shape)});
        Drag(Centre(r), Centre(r) - QPoint(2000, 0), Qt::NoModifier, 20);
        // The right edge stops at `kept` and the left one follows from the width: 64 - 200 = -136.
        // The vertical position is untouched.
        EXPECT_EQ(At(1)->GetRect(), (RECT{c.kept - c.width, 300, c.kept, 450})) << c.width;
        // The whole drag is one step, and it is stored.
        EXPECT_EQ(Steps(), 1);
        // The album's record must hold the final place too, not just the object on screen.
        EXPECT_EQ(view.Document().Album().FindPage(1)->records[1].Rect().right, c.kept);
    }
}

TEST_F(PageEditingTest, ADragThatWouldLeaveThePageStopsAtTheBounds) {
    const RECT r{300, 300, 500, 450};
    Show({Picture(r)});
    Drag(Centre(r), Centre(r) + QPoint(3000, 3000));
    // On the right and at the bottom 64 pixels stay visible, so the corner stops at 960, 704. The
    // size is kept, and the rest of the picture hangs over the page's edge.
    EXPECT_EQ(At(1)->GetRect(), (RECT{1024 - 64, 768 - 64, 1024 - 64 + 200, 768 - 64 + 150}));
}

TEST_F(PageEditingTest, ShiftHoldsAMoveToTheAxisOfTheLargerTravel) {
    struct Case {
        QPoint travel;
        QPoint moved;
    } cases[] = {{{40, 15}, {40, 0}}, {{10, -30}, {0, -30}}, {{20, 20}, {20, 0}}};
    for (const Case& c : cases) {
        const RECT r{300, 300, 500, 450};
        Show({Picture(r)});
        Drag(Centre(r), Centre(r) + c.travel, Qt::ShiftModifier);
        const RECT now = At(1)->GetRect();
        EXPECT_EQ(QPoint(now.left - r.left, now.top - r.top), c.moved);
    }
    // Without Shift the move follows the pointer.
    const RECT r{300, 300, 500, 450};
    Show({Picture(r)});
    Drag(Centre(r), Centre(r) + QPoint(40, 15));
    EXPECT_EQ(At(1)->GetRect(), (RECT{340, 315, 540, 465}));
}

TEST_F(PageEditingTest, ACornerDragKeepsTheProportionsAndTheOppositeCorner) {
    // The picture is 300 by 200, so width and height stay 3 to 2. The grab points lie 5 pixels
    // inside a corner, and the edges move by the travel, not to the pointer.
    struct Case {
        QPoint grab;
        QPoint travel;
        RECT expected;
    } cases[] = {
        {{495, 395}, {90, 20}, {200, 200, 590, 460}},   // bottom right: the width leads
        {{205, 205}, {-60, -10}, {140, 160, 500, 400}}, // top left
        {{495, 395}, {10, 60}, {200, 200, 590, 460}},   // the height leads
        // Shrinking follows the larger movement too: 40 left and 6 up is 40
        // narrower, not the 9 that the 6 would give.
        {{495, 395}, {-40, -6}, {200, 200, 460, 373}},
        {{205, 205}, {40, 6}, {240, 227, 500, 400}},
        {{495, 395}, {-5, -30}, {200, 200, 455, 370}}, // the height leads
        // Growing one way and shrinking the other: the larger one leads.
        {{495, 395}, {-12, 30}, {200, 200, 545, 430}},
    };
    for (const Case& c : cases) {
        const RECT r{200, 200, 500, 400};
        Show({Picture(r)});
        Drag(c.grab, c.grab + c.travel);
        const RECT now = At(1)->GetRect();
        EXPECT_EQ(now, c.expected) << c.travel.x() << "," << c.travel.y();
        // Multiplying before dividing drops the fraction just as the expected sizes do: 260 * 2 /
        // 3 is 173.
        EXPECT_EQ((now.right - now.left) * 2 / 3, now.bottom - now.top);
        EXPECT_EQ(Steps(), 1);
    }
}

TEST_F(PageEditingTest, NoHandleMakesAPictureSmallerThanItsMinimum) {
    struct Case {
        QPoint grab;
        QPoint to;
        RECT expected;
    } cases[] = {
        {{495, 395}, {0, 0}, {200, 200, 299, 266}},     // corner: 66 high, 3 : 2
        {{205, 205}, {900, 700}, {401, 334, 500, 400}}, // the other corner
        {{202, 300}, {900, 300}, {434, 200, 500, 400}}, // left edge: 66 wide
        {{350, 398}, {350, 0}, {200, 200, 500, 266}},   // bottom edge: 66 high
    };
    for (const Case& c : cases) {
        const RECT r{200, 200, 500, 400};
        Show({Picture(r)});
        Drag(c.grab, c.to);
        EXPECT_EQ(At(1)->GetRect(), c.expected) << c.grab.x() << "," << c.grab.y();
    }
}

TEST_F(PageEditingTest, AnEdgeTrimsOnlyItsSideAndPullsOutOnlyAsFarAsTheImage) {
    const RECT r{200, 200, 500, 400};
    Show({Picture(r)});
    // 75 to the left takes the right edge from 500 to 425. The 30 downwards mean nothing to a side
    // edge.
    Drag({498, 300}, {423, 330}); // the right edge, a quarter in
    EXPECT_EQ(At(1)->GetRect(), (RECT{200, 200, 425, 400}));
    // 225 of the image's 300 columns are left, and 225 / 300 = 0.75. The value t0 belongs to
    // another side and must stay at 1.
    EXPECT_DOUBLE_EQ(At(1)->GetTrimming().t2, 0.75);
    EXPECT_DOUBLE_EQ(At(1)->GetTrimming().t0, 1.0);
    // Lets the view finish its work on the trimmed picture before the next press.
    edit_page::Settle(view);
    // Starts 2 pixels inside the new edge at 425. The travel of 277 would reach 702, but the image
    // ends at 500.
    Drag({423, 300}, {700, 300}); // back out, past the image's edge
    EXPECT_EQ(At(1)->GetRect(), r);
    EXPECT_DOUBLE_EQ(At(1)->GetTrimming().t2, 1.0);
    EXPECT_EQ(Steps(), 2);
}

TEST_F(PageEditingTest, AToolActsOnlyWhenReleasedOverThePressedObject) {
    const RECT r{200, 200, 500, 400};
    Show({Picture(r)});
    view.Editor().SetTool(tool::Heart);
    // Off the picture and released on the mount: nothing.
    Press(Centre(r));
    // The press highlights the picture; the tool itself waits for the release.
    EXPECT_TRUE(At(1)->IsSelected());
    MoveTo({700, 600});
    EXPECT_FALSE(At(1)->IsSelected()); // the highlight follows the pointer
    Release({700, 600});
    EXPECT_EQ(At(1)->GetShape(), kShapeSquare);
    EXPECT_EQ(Steps(), 0);
    // Off and back again before the release: the tool acts.
    Press(Centre(r));
    // The path leads over the mount first, so the result must depend on where the button is
    // released and not on where the pointer has been.
    MoveTo({700, 600});
    MoveTo(Centre(r));
    EXPECT_TRUE(At(1)->IsSelected());
    Release(Centre(r));
    EXPECT_EQ(At(1)->GetShape(), kShapeHeart);
    // Once the tool has acted, the highlight goes.
    EXPECT_FALSE(At(1)->IsSelected());
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(view.Document().Undo().undoText(), QStringLiteral("ハート"));
}

TEST_F(PageEditingTest, TheShapeToolOfThePicturesOwnShapeDoesNotPressIt) {
    const RECT r{200, 200, 500, 400};
    Show({Picture(r, kShapeHeart)});
    view.Editor().SetTool(tool::Heart);
    Press(Centre(r));
    // The press itself is turned down because there would be nothing to change, so the release
    // cannot make an empty undo step.
    EXPECT_EQ(view.Editor().PressedObject(), nullptr);
    Release(Centre(r));
    EXPECT_EQ(Steps(), 0);
    // Another shape does work on the same picture, which shows that the refusal came from the
    // shape and not from the place clicked.
    view.Editor().SetTool(tool::Circle);
    Click(Centre(r));
    EXPECT_EQ(At(1)->GetShape(), kShapeCircle);
}

TEST_F(PageEditingTest, ControlClickOnTheMountOpensItsSettingsAtTheRelease) {
    Show({});
    // A plain click on the mount must not open the dialog.
    Click({500, 400});
    EXPECT_EQ(ui.mountDialogs, 0);
    // The answer the test's services will give when the mount dialog is asked for.
    ui.mountAnswer = 5;
    Press({500, 400}, Qt::ControlModifier);
    // Still closed after the press. The dialog belongs to the release, like the action of a tool.
    EXPECT_EQ(ui.mountDialogs, 0);
    Release({500, 400}, Qt::ControlModifier);
    EXPECT_EQ(ui.mountDialogs, 1);
    EXPECT_EQ(view.Mount()->GetMountPattern(), 5);
    EXPECT_EQ(view.Document().Undo().undoText(), QStringLiteral("台紙設定"));
}

TEST_F(PageEditingTest, DeleteRemovesAPictureButNeverTheMount) {
    const RECT r{200, 200, 500, 400};
    Show({Picture(r)});
    view.Editor().SetTool(tool::Delete);
    // Outside the picture, so the tool meets the mount, which must stay.
    Click({800, 600});
    EXPECT_EQ(view.PageObjects().size(), 2u);
    EXPECT_EQ(Steps(), 0);
    Click(Centre(r));
    ASSERT_EQ(view.PageObjects().size(), 1u);
    // The editor must not hold on to an object that no longer exists.
    EXPECT_EQ(view.Editor().PressedObject(), nullptr);
    // The mount shows where the picture was.
    QApplication::processEvents();
    EXPECT_EQ(widget.Grab().pixel(Centre(r)), qRgb(200, 210, 220));
    view.Undo();
    // The page's objects are built again after an undo, so their number is checked after the view
    // has settled.
    edit_page::Settle(view);
    EXPECT_EQ(view.PageObjects().size(), 2u);
}

TEST_F(PageEditingTest, SendToBackPutsAPictureDirectlyAboveTheMount) {
    Show({Picture({100, 100, 300, 250}), Picture({200, 150, 400, 300}), Caption(600, 600)});
    // Kept as a pointer, so the later comparisons show that the same object changed its place in
    // the order and was not replaced by a copy.
    CPageObject* front = At(2);
    view.Editor().SetTool(tool::ToBack);
    Click({350, 280}); // only the second picture lies here
    // Index 0 is the mount's, so 1 is the furthest back a picture can go.
    EXPECT_EQ(At(1), front);
    view.Editor().SetTool(tool::ToFront);
    Click({350, 280});
    // Index 3 is the last of four objects, so the picture now lies above the caption too.
    EXPECT_EQ(At(3), front);
}

TEST_F(PageEditingTest, PaintingNeedsAFrameAndThenColoursIt) {
    const RECT r{200, 200, 500, 400};
    Show({Picture(r)});
    // The paint colour is program-wide and must be put back at the end of the test.
    Program().paintColor = RGB(250, 20, 30);
    view.Editor().SetTool(tool::Paint);
    Click(Centre(r));
    // Without a frame there is nothing to colour, so the picture keeps its white and no step is
    // made.
    EXPECT_EQ(At(1)->GetColor(), RGB(255, 255, 255));
    EXPECT_EQ(Steps(), 0);
    view.Editor().SetTool(tool::ThinFrame);
    Click(Centre(r));
    EXPECT_EQ(At(1)->GetFrameWidth(), 2);
    view.Editor().SetTool(tool::Paint);
    Click(Centre(r));
    // The frame and the second painting; the first attempt does not count.
    EXPECT_EQ(Steps(), 2);
    EXPECT_EQ(edit_page::RecordOf(*At(1)).Frame()->frameColor, RGB(250, 20, 30));
    QApplication::processEvents();
    // One pixel left of the picture's rectangle, because the frame is drawn around it. Records
    // hold colours as RGB() and grabbed images as qRgb(), which order the bytes differently.
    EXPECT_EQ(widget.Grab().pixel(r.left - 1, 300), qRgb(250, 20, 30)); // the frame
    // The checks above are EXPECTs, which carry on after a failure, so the colour is put back in
    // that case too.
    Program().paintColor = RGB(255, 255, 255);
}

TEST_F(PageEditingTest, TheCaptionToolPlacesACaptionCentredOnTheClick) {
    Show({});
    view.Editor().SetTool(tool::Caption);
    const AnsiString text = AnsiString::Literal("運動会の日");
    // Plays the user in the caption dialog: checks the text it opens with, enters another and
    // returns true for OK.
    ui.captionAnswer = [&](CaptionDialogValues& v) {
        EXPECT_EQ(v.text, CCaptionItem::DefaultText());
        v.text = text;
        return true;
    };
    Click({500, 400});
    ASSERT_EQ(view.CountCaptions(), 1);
    const RECT box = At(1)->GetRect();
    EXPECT_EQ(At(1)->GetText(), text);
    // The middle may be one pixel off, since halving an odd sum drops the half.
    EXPECT_LE(std::abs((box.left + box.right) / 2 - 500), 1);
    EXPECT_LE(std::abs((box.top + box.bottom) / 2 - 400), 1);
    EXPECT_EQ(view.Document().Undo().undoText(), QStringLiteral("キャプション入力"));
    // Clicking the caption edits it.
    ui.captionAnswer = [](CaptionDialogValues& v) {
        v.text = AnsiString::Ascii("Sports day");
        return true;
    };
    // The tool is still the caption tool. Over an existing caption it edits that one, so the count
    // stays 1.
    Click(Centre(box));
    EXPECT_EQ(At(1)->GetText(), AnsiString::Ascii("Sports day"));
    EXPECT_EQ(view.CountCaptions(), 1);
    EXPECT_EQ(Steps(), 2);
}

TEST_F(PageEditingTest, ACaptionMadeByAClickNearTheEdgeIsKeptOnThePage) {
    // Accepts the default text, which is wide enough that a box centred 3 pixels from an edge
    // would stick out.
    ui.captionAnswer = [](CaptionDialogValues&) { return true; };
    const RECT page = view.EditRect();
    // The four corners, each 3 pixels in, so that both directions are pushed back on either side
    // of the page.
    for (const QPoint at : {QPoint(3, 3), QPoint(page.right - 3, 3), QPoint(3, page.bottom - 3),
                            QPoint(page.right - 3, page.bottom - 3)}) {
        // Starts again with an empty page, so the caption is At(1) in each round.
        Show({});
        view.Editor().SetTool(tool::Caption);
        Click(at);
        ASSERT_EQ(view.CountCaptions(), 1);
        const RECT box = At(1)->GetRect();
        EXPECT_TRUE(box.left >= page.left && box.top >= page.top && box.right <= page.right &&
                    box.bottom <= page.bottom)
            << at.x() << "," << at.y() << ": " << box.left << "," << box.top << " " << box.right
            << "," << box.bottom;
        // Against the edge it was made at, not further in.
        EXPECT_TRUE(box.left == page.left || box.right == page.right) << at.x();
        EXPECT_TRUE(box.top == page.top || box.bottom == page.bottom) << at.y();
    }
}

TEST_F(PageEditingTest, ARefusedCaptionChangesNothingAndUndoStillWorks) {
    // The picture comes first and is therefore At(1). It lies clear of the captions, which fill 8
    // columns and 5 rows up to the starting point 440, 260.
    std::vector<CObjectRecord> records{Picture({600, 500, 800, 650})};
    for (int i = 0; i < 40; ++i)
        records.push_back(Caption(20 + (i % 8) * 60, 20 + (i / 8) * 60, "c"));
    Show(records);
    view.Editor().SetTool(tool::Heart);
    Click({700, 575});
    ASSERT_EQ(Steps(), 1);

    // The 41st caption: the limit message, no dialog.
    view.Editor().SetTool(tool::Caption);
    ui.captionAnswer = [](CaptionDialogValues&) { return true; };
    Click({900, 700});
    // The limit is checked before the dialog opens, so the user does not type a text for nothing.
    EXPECT_EQ(ui.captionDialogs, 0);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, QStringLiteral("１ページ内に配置できるキャプションは40個です。"));
    EXPECT_EQ(view.CountCaptions(), 40);

    // Blanks only: nothing either.
    view.Editor().SetTool(tool::Delete);
    // Makes room for one caption, so that the next refusal can come from the blank text and not
    // from the limit.
    Click({40, 40});
    ASSERT_EQ(view.CountCaptions(), 39);
    view.Editor().SetTool(tool::Caption);
    // The dialog is confirmed, but a text of spaces and line breaks counts as empty.
    ui.captionAnswer = [](CaptionDialogValues& v) {
        v.text = AnsiString::Ascii("  \r\n ");
        return true;
    };
    Click({900, 700});
    EXPECT_EQ(view.CountCaptions(), 39);
    // The heart and the deletion. Neither refused caption left a step, or the undos below would
    // take back something else.
    EXPECT_EQ(Steps(), 2);

    view.Undo();
    edit_page::Settle(view);
    EXPECT_EQ(view.CountCaptions(), 40);
    // The second undo reaches the heart and makes the picture square again.
    view.Undo();
    edit_page::Settle(view);
    EXPECT_EQ(At(1)->GetShape(), kShapeSquare);
}

TEST_F(PageEditingTest, ADiscPictureDroppedOnAnAnimationWithRoomBecomesItsFrame) {
    // Set before Show, because the factory has to be in place when the page's objects are created.
    view.SetObjectFactory(&dropFactory);
    struct Case {
        int frames;
        Qt::KeyboardModifiers keys;
        bool dropped;
    } cases[] = {
        {19, Qt::NoModifier, true},
        {20, Qt::NoModifier, false},     // full: an ordinary move
        {3, Qt::ControlModifier, false}, // Control moves over it
    };
    for (const Case& c : cases) {
        AnimationRecord a;
        a.frame.rect = RECT{500, 300, 800, 500};
        a.frames.assign(static_cast<size_t>(c.frames), AnimationFrame{1, 0});
        const RECT r{100, 100, 250, 200};
        Show({CObjectRecord(a), Picture(r)});
        // The cast holds because the animation is the first record after the mount and the factory
        // makes a DropTarget for that kind.
        auto* target = static_cast<DropTarget*>(At(1));
        ASSERT_EQ(target->GetFrameCount(), c.frames);

        Press(Centre(r), c.keys);
        // Still left of the animation, which starts at 500, so the picture is not yet shown as an
        // outline.
        MoveTo({400, 250}, c.keys);
        EXPECT_FALSE(view.TrackedAsOutline());
        MoveTo({650, 400}, c.keys);
        // The outline over the animation tells the user that a release here drops the picture in.
        // It must not appear when the release would just move it.
        EXPECT_EQ(view.TrackedAsOutline(), c.dropped) << c.frames;
        Release({650, 400}, c.keys);
        EXPECT_FALSE(view.Editor().IsTracking());
        EXPECT_EQ(target->dropped.size(), c.dropped ? 1u : 0u) << c.frames;
        // After a drop the mount and the animation remain; after a move the picture is still there
        // as the third.
        EXPECT_EQ(view.PageObjects().size(), c.dropped ? 2u : 3u) << c.frames;
        // Drop or move, the drag is a single undo step.
        EXPECT_EQ(Steps(), 1);
    }
}

TEST_F(PageEditingTest, TheAnimationAndZoomToolsConvertAPictureAsOneStepEach) {
    struct Case {
        EditTool tool;
        int kind;
    } cases[] = {{tool::Animation, kObjectAnimation}, {tool::Zoom, kObjectZoomPicture}};
    for (const Case& c : cases) {
        const RECT r{100, 100, 250, 200};
        Show({Picture(r)});
        view.Editor().SetTool(c.tool);
        // Both speed answers are set, although a case uses just one, so that the same lines serve
        // both tools.
        ui.animationSpeedAnswer = kSpeedSlow;
        ui.zoomSpeedAnswer = kSpeedSlow;
        Click(Centre(r));
        ASSERT_EQ(At(1)->GetKind(), c.kind);
        EXPECT_FALSE(At(1)->IsSelected());
        EXPECT_EQ(Steps(), 1);
        // The album's record must have changed its kind along with the object on the page.
        EXPECT_EQ(view.Document().Album().FindPage(1)->records[1].Kind(), c.kind);
        // The tool on the converted picture opens its speed dialog.
        ui.animationSpeedAnswer = kSpeedFast;
        ui.zoomSpeedAnswer = kSpeedFast;
        Click(Centre(r));
        EXPECT_EQ(c.kind == kObjectAnimation ? At(1)->GetAnimationSpeed() : At(1)->GetZoomSpeed(),
                  kSpeedFast);
        EXPECT_EQ(Steps(), 2);
        // Two undos for the two steps: the speed first, then the conversion, which brings back the
        // plain picture.
        view.Undo();
        view.Undo();
        edit_page::Settle(view);
        EXPECT_EQ(At(1)->GetKind(), kObjectPicture);
        view.Editor().SetTool(tool::Select);
    }
}

TEST_F(PageEditingTest, ADiscPictureDroppedOnARealAnimationBecomesItsFrameUntilUndone) {
    AnimationRecord a;
    a.frame.rect = RECT{500, 300, 800, 500};
    a.imageNumber = 1;
    const RECT r{100, 100, 250, 200};
    // No factory is set here, so the animation is the program's own and not the DropTarget.
    Show({CObjectRecord(a), Picture(r)});
    Drag(Centre(r), {650, 400});
    ASSERT_EQ(view.PageObjects().size(), 2u);
    EXPECT_EQ(At(1)->GetFrameCount(), 1);
    // The new frame and the picture's removal belong to one step, so a single undo takes back
    // both.
    EXPECT_EQ(Steps(), 1);
    view.Undo();
    edit_page::Settle(view);
    ASSERT_EQ(view.PageObjects().size(), 3u);
    EXPECT_EQ(At(1)->GetFrameCount(), 0);
    // The picture returns where it was before the drag, not where it was dropped.
    EXPECT_EQ(At(2)->GetRect(), r);
}

TEST_F(PageEditingTest, ThePageScrollsWhenADragLeavesTheWindow) {
    // Smaller than the page, so there is something to scroll.
    widget.resize(400, 300);
    QApplication::processEvents();
    const RECT r{100, 100, 250, 200};
    Show({Picture(r)});
    // The last visible column, counted from 0. The page is not scrolled yet, so window and page
    // coordinates are still the same.
    const int last = Port()->width() - 1;
    Press(Centre(r));
    MoveTo({last + 50, 150});
    // By the distance beyond the last visible column, and 8 more.
    EXPECT_EQ(widget.horizontalScrollBar()->value(), 50 + 8);
    // The pointer left the window sideways only, so nothing scrolls vertically.
    EXPECT_EQ(widget.verticalScrollBar()->value(), 0);
    // The idle loop goes on scrolling while the pointer stays outside.
    QCursor::setPos(Port()->mapToGlobal(QPoint(last + 50, 150)));
    const int before = widget.horizontalScrollBar()->value();
    view.IdlePass();
    EXPECT_GT(widget.horizontalScrollBar()->value(), before);
    // The page has scrolled meanwhile, so the window point is converted to page coordinates again.
    Release(widget.ToPage(QPoint(last + 50, 150)));
    EXPECT_FALSE(view.Editor().IsTracking());
    // One more pass with the pointer still outside but the drag over.
    view.IdlePass();
}

TEST_F(PageEditingTest, ThePointerTellsWhatTheToolWouldDoAndHoldsThroughADrag) {
    const RECT heart{100, 100, 300, 250}, circle{400, 100, 600, 250}, square{100, 400, 400, 600};
    Show({Picture(heart, kShapeHeart), Picture(circle, kShapeCircle), Picture(square)});
    CCursorSet& cursors = view.Cursors();
    view.Editor().SetTool(tool::Heart);
    // Without a button this is plain hovering, which must already show what a click would do.
    MoveTo(Centre(heart), Qt::NoModifier, Qt::NoButton);
    EXPECT_EQ(cursors.CurrentResource(), 123); // already a heart: the plain pointer
    MoveTo(Centre(circle), Qt::NoModifier, Qt::NoButton);
    EXPECT_EQ(cursors.CurrentResource(), 124);
    Press(Centre(circle));
    EXPECT_EQ(cursors.CurrentResource(), 127); // pressed
    Release(Centre(circle));

    view.Editor().SetTool(tool::Select);
    // 5 pixels inside the corner, where a press takes the resize handle.
    const QPoint corner(square.right - 5, square.bottom - 5);
    MoveTo(corner, Qt::NoModifier, Qt::NoButton);
    EXPECT_EQ(cursors.CurrentResource(), 148);
    Press(corner);
    // These points lie below, far beyond and inside the square, all away from the handle, yet the
    // resize pointer must hold until the release.
    for (const QPoint p : {QPoint(600, 650), QPoint(900, 720), QPoint(200, 300)}) {
        MoveTo(p);
        EXPECT_EQ(cursors.CurrentResource(), 148) << p.x() << "," << p.y();
    }
    Release({200, 300});
    MoveTo({900, 700}, Qt::NoModifier, Qt::NoButton);
    EXPECT_EQ(cursors.CurrentResource(), CCursorSet::kSelectIdle);

    // A page still being built shows the busy pointer over it.
    view.ShowPage();
    // One pass builds the mount alone. The pictures are still to come, so the view stays busy for
    // the checks below.
    view.IdlePass(); // the mount
    ASSERT_TRUE(view.IsBusy());
    MoveTo({900, 700}, Qt::NoModifier, Qt::NoButton);
    EXPECT_EQ(cursors.CurrentResource(), CCursorSet::kBusy);
    // ... and a click does nothing then.
    view.Editor().SetTool(tool::Delete);
    Click({900, 700});
    // Nothing is pressed, so the tool cannot act on a page whose objects are not all there yet.
    EXPECT_EQ(view.Editor().PressedObject(), nullptr);
    // Finishes building the page before the test ends.
    edit_page::Settle(view);
}
