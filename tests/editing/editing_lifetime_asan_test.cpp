// The editing never touches an object after it left the page: a picture
// dropped into an animation (which deletes it), a page shown again in the
// middle of a drag or a press, a pressed object deleted by its tool.
#include <gtest/gtest.h>

#include "objects/placeholder_picture.h"
#include "view/support/edit_page_support.h"
#include "view/support/view_test_support.h"

namespace {

using mouse_flags::kLButton;

// Takes a dropped picture as an animation does: the picture is deleted.
class Swallower final : public CPlaceholderPicture {
public:
    // The view taken here must be the one that owns this object, because AddFrameFrom deletes the
    // dropped picture through it.
    explicit Swallower(CDovuView& view) : CPlaceholderPicture(kObjectAnimation), view_(view) {}
    // Counts first, then deletes, so when this returns to the drop handling the picture pointer
    // the caller passed in is already dangling.
    void AddFrameFrom(CPageObject* picture) override {
        ++taken;
        view_.DeleteObject(picture);
    }
    int taken = 0;

private:
    CDovuView& view_;
};

// Each test gets a fresh view. The members are built in this order and destroyed in reverse, so
// the canned dialogs exist before the view and outlive it.
struct EditingLifetime : ::testing::Test {
    EditingLifetime() { edit_page::UseDisc(); }
    CannedUi ui;
    TestView tv;
    CDovuView& view = tv.view;
};

TEST_F(EditingLifetime, APictureDroppedIntoAnAnimationIsGoneAndNothingPointsAtIt) {
    edit_page::ShowRecords(view, {edit_page::Picture({100, 100, 250, 200})});
    // The view takes ownership, so target is a borrowed pointer that stays good only while the
    // object is on the page.
    auto* target = static_cast<Swallower*>(view.AddObject(std::make_unique<Swallower>(view)));
    target->SetRect(RECT{500, 300, 800, 500});
    // The press lands on the centre of the picture, and the drag ends at (650, 400), the centre of
    // the target's rectangle.
    view.Editor().OnLButtonDown(kLButton, 175, 150);
    view.Editor().OnMouseMove(kLButton, 400, 300);
    view.Editor().OnMouseMove(kLButton, 650, 400);
    ASSERT_TRUE(view.TrackedAsOutline());
    view.Editor().OnLButtonUp(0, 650, 400);
    EXPECT_EQ(target->taken, 1);
    // The mount and the target are left; the picture would have been the third.
    EXPECT_EQ(view.PageObjects().size(), 2u);
    EXPECT_EQ(view.TrackedObject(), nullptr);
    // A move without a button and an idle pass come after the drop, as any leftover pointer to the
    // picture would be used by one of them.
    view.Editor().OnMouseMove(0, 660, 410);
    view.IdlePass();
}

TEST_F(EditingLifetime, APageShownAgainEndsADragAndAPress) {
    const RECT r{100, 100, 300, 250};
    edit_page::ShowRecords(view, {edit_page::Picture(r)});
    view.Editor().OnLButtonDown(kLButton, 200, 175);
    view.Editor().OnMouseMove(kLButton, 220, 180);
    ASSERT_TRUE(view.Editor().IsTracking());
    view.ShowPage(); // the objects go while the button is still down
    EXPECT_FALSE(view.Editor().IsTracking());
    // The rest of the gesture still arrives although its object went with the page, so the editing
    // has to take a move and a release that belong to no drag.
    view.Editor().OnMouseMove(kLButton, 240, 190);
    view.Editor().OnLButtonUp(0, 240, 190);
    edit_page::Settle(view);

    // With this tool the press is held as PressedObject, a second pointer that showing the page
    // again has to clear.
    view.Editor().SetTool(tool::Heart);
    view.Editor().OnLButtonDown(kLButton, 200, 175);
    ASSERT_NE(view.Editor().PressedObject(), nullptr);
    view.ShowPage();
    EXPECT_EQ(view.Editor().PressedObject(), nullptr);
    view.Editor().OnMouseMove(kLButton, 200, 176);
    view.Editor().OnLButtonUp(0, 200, 176);
    edit_page::Settle(view);
}

TEST_F(EditingLifetime, ThePressedObjectDeletedByItsToolIsNotReleasedAfterwards) {
    edit_page::ShowRecords(view, {edit_page::Picture({100, 100, 300, 250})});
    view.Editor().SetTool(tool::Delete);
    view.Editor().OnLButtonDown(kLButton, 200, 175);
    view.Editor().OnLButtonUp(0, 200, 175);
    // Only the mount is left.
    EXPECT_EQ(view.PageObjects().size(), 1u);
    EXPECT_EQ(view.Editor().PressedObject(), nullptr);
    view.Editor().OnMouseMove(0, 201, 175);
}

} // namespace

TEST_F(EditingLifetime, ASelectedObjectThatLeavesThePageIsNoLongerSelected) {
    const RECT r{100, 100, 300, 250};
    // Each case is one way for the selected picture to leave the page. The lambdas capture
    // nothing, which lets them convert to plain function pointers.
    struct Case {
        const char* how;
        void (*leave)(CDovuView&);
    } cases[] = {
        {"the delete key", [](CDovuView& v) { v.Editor().DeleteSelection(); }},
        {"the delete tool",
         [](CDovuView& v) {
             v.Editor().SetTool(tool::Delete);
             v.Editor().OnLButtonDown(kLButton, 200, 175);
             v.Editor().OnLButtonUp(0, 200, 175);
             // The tool outlasts the case, and the next turn of the loop needs its press to
             // select, not to delete.
             v.Editor().SetTool(tool::Select);
         }},
        {"undo", [](CDovuView& v) { v.Undo(); }},
        {"the page shown again", [](CDovuView& v) { v.ShowPage(); }},
        {"the page left", [](CDovuView& v) { v.AppendPage(); }},
    };
    for (const Case& c : cases) {
        edit_page::ShowRecords(view, {edit_page::Picture(r)});
        view.Editor().OnLButtonDown(kLButton, 200, 175);
        view.Editor().OnLButtonUp(0, 200, 175);
        view.Editor().NudgeSelection(5, 0); // a step for undo to take back
        // Object 0 is the mount, so the picture is object 1. This must hold first, or the check
        // for no selection after leaving would prove nothing.
        ASSERT_EQ(view.Editor().Selected(), view.PageObjects()[1]) << c.how;
        c.leave(view);
        EXPECT_EQ(view.Editor().Selected(), nullptr) << c.how;
        // Nothing the selection serves touches the object that went.
        view.Editor().NudgeSelection(1, 1);
        view.Editor().EditSelection();
        view.Editor().DeleteSelection();
        // (99, 99) is one pixel outside the picture's corner at (100, 100), so cursor and press
        // are tried right beside where the selection was.
        view.Cursors().UpdateForPosition(0, 99, 99);
        view.Editor().OnLButtonDown(kLButton, 99, 99);
        view.Editor().OnLButtonUp(0, 99, 99);
        edit_page::Settle(view);
        // One case appends a page and leaves the first. The album goes back to a single current
        // page so that every turn starts alike.
        view.Document().Album().ClearPages();
        view.Document().SetPageCount(1);
        view.Document().SetCurrentPage(1);
    }
}

TEST_F(EditingLifetime, ASelectedPictureDroppedIntoAnAnimationOrConvertedLeavesNoSelection) {
    edit_page::ShowRecords(view, {edit_page::Picture({100, 100, 250, 200})});
    auto* target = static_cast<Swallower*>(view.AddObject(std::make_unique<Swallower>(view)));
    target->SetRect(RECT{500, 300, 800, 500});
    view.Editor().OnLButtonDown(kLButton, 175, 150);
    ASSERT_NE(view.Editor().Selected(), nullptr);
    // A single move straight onto the target is enough here; the picture was selected by the press
    // that began the drag.
    view.Editor().OnMouseMove(kLButton, 650, 400);
    view.Editor().OnLButtonUp(0, 650, 400);
    ASSERT_EQ(target->taken, 1);
    EXPECT_EQ(view.Editor().Selected(), nullptr);
    // With nothing selected, stepping on has to start afresh from the page. It passes over the
    // mount and finds the target.
    view.Editor().SelectNext(true);
    EXPECT_EQ(view.Editor().Selected(), target);

    // Made an animation, the picture's successor is the selection.
    edit_page::ShowRecords(view, {edit_page::Picture({100, 100, 250, 200})});
    // The answer must be set before the tool is used, since the conversion asks for the speed.
    ui.animationSpeedAnswer = kSpeedNormal;
    view.Editor().SetTool(tool::Animation);
    view.Editor().OnLButtonDown(kLButton, 175, 150);
    view.Editor().OnLButtonUp(0, 175, 150);
    ASSERT_EQ(view.PageObjects()[1]->GetKind(), kObjectAnimation);
    EXPECT_EQ(view.Editor().Selected(), view.PageObjects()[1]);
    // The nudge works through the selection, so it would touch the deleted picture if the
    // selection had not moved to its successor.
    view.Editor().NudgeSelection(1, 0);
}
