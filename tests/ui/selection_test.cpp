// The selection on the real view widget: the object last pressed shows a
// frame with eight handles over the page (never in it), its handles resize
// it whatever its shape, and the keys move, delete, choose and open it.
#include <QKeyEvent>

#include "editing/selection_frame.h"
#include "ui/support/page_widget.h"

namespace {

using edit_page::Caption;
using edit_page::Picture;
using selection_frame::kHandleColor;
using selection_frame::kLineColor;

class SelectionTest : public PageWidgetTest {};

} // namespace

TEST_F(SelectionTest, ThePressedObjectShowsItsFrameOnTheScreenOnlyUntilTheMountIsClicked) {
    const RECT r{300, 200, 500, 350};
    Show({Picture(r)});
    EXPECT_NE(Shown().pixel(r.left - 1, r.top + 20), kLineColor);
    Click(Centre(r));
    ASSERT_EQ(Selected(), At(1));
    QImage shown = Shown();
    EXPECT_EQ(shown.pixel(r.left - 1, r.top + 20), kLineColor);     // the outline
    EXPECT_EQ(shown.pixel(r.right, r.bottom), kHandleColor);        // a corner handle
    EXPECT_EQ(shown.pixel(Centre(r).x(), r.top - 1), kHandleColor); // an edge handle
    // The page that print, export and playback copy has none of it.
    const QImage& page = view.Compositor().Page();
    EXPECT_NE(page.pixel(r.left - 1, r.top + 20), kLineColor);
    EXPECT_NE(page.pixel(r.right, r.bottom), kHandleColor);
    // Another tool: the outline stays, the handles go.
    view.Editor().SetTool(tool::Rotate);
    shown = Shown();
    EXPECT_EQ(shown.pixel(r.left - 1, r.top + 20), kLineColor);
    EXPECT_EQ(shown.pixel(r.right, r.bottom), kLineColor);
    view.Editor().SetTool(tool::Select);

    Click({800, 600}); // the empty mount
    EXPECT_EQ(Selected(), nullptr);
    EXPECT_EQ(Shown().pixel(r.left - 1, r.top + 20), page.pixel(r.left - 1, r.top + 20));
    Click(Centre(r));
    Key(Qt::Key_Escape);
    EXPECT_EQ(Selected(), nullptr);
    EXPECT_EQ(Shown().pixel(r.right, r.bottom), page.pixel(r.right, r.bottom));
}

TEST_F(SelectionTest, TheFrameFollowsADragAndLeavesNothingBehind) {
    const RECT r{300, 200, 500, 350};
    Show({Picture(r)});
    Drag(Centre(r), Centre(r) + QPoint(120, 80));
    const RECT now = At(1)->GetRect();
    ASSERT_EQ(now.left, r.left + 120);
    const QImage shown = Shown();
    const QImage& page = view.Compositor().Page();
    EXPECT_EQ(shown.pixel(now.left - 1, now.top + 20), kLineColor);
    // Where the frame was, the page shows again.
    EXPECT_EQ(shown.pixel(r.left - 1, r.top + 20), page.pixel(r.left - 1, r.top + 20));
    EXPECT_EQ(shown.pixel(r.left - 1, r.top - 1), page.pixel(r.left - 1, r.top - 1));
}

TEST_F(SelectionTest, ACornerHandleResizesEveryShapeThoughTheCornerLiesOutsideIt) {
    for (FrameShape shape : {kShapeSquare, kShapeCircle, kShapeRounded, kShapeHeart}) {
        const RECT r{300, 200, 600, 400};
        Show({Picture(r, shape)});
        Click(Centre(r));
        // The pointer over the bottom-right handle, which for a circle or
        // a heart lies on the mount.
        const QPoint handle(r.right, r.bottom);
        MoveTo(handle, Qt::NoModifier, Qt::NoButton);
        EXPECT_EQ(view.Cursors().CurrentResource(), 148) << shape;
        Drag(handle, handle + QPoint(90, 30));
        EXPECT_EQ(At(1)->GetRect(), (RECT{300, 200, 690, 460})) << shape;
        EXPECT_EQ(Steps(), 1) << shape;
        // The top-left one, and the middle of the left edge.
        Drag({299, 199}, {359, 239});
        EXPECT_EQ(At(1)->GetRect(), (RECT{360, 240, 690, 460})) << shape;
        MoveTo({359, 350}, Qt::NoModifier, Qt::NoButton);
        EXPECT_EQ(view.Cursors().CurrentResource(), 151) << shape;
    }
}

TEST_F(SelectionTest, ArrowsMoveTheSelectionByOneOrTenAsOneUndoStepWithinTheLimits) {
    struct Case {
        FrameShape shape;
        int32_t width;
        int32_t kept; // of its width on the page at the left edge
    } cases[] = {{kShapeSquare, 200, 64}, {kShapeCircle, 200, 66}, {kShapeCircle, 100, 99}};
    for (const Case& c : cases) {
        const RECT r{300, 300, 300 + c.width, 450};
        Show({Picture(r, c.shape), Picture({700, 100, 900, 250})});
        Click(Centre(r));
        Key(Qt::Key_Left);
        Key(Qt::Key_Left);
        Key(Qt::Key_Down, Qt::ShiftModifier);
        Key(Qt::Key_Right, Qt::ShiftModifier);
        EXPECT_EQ(At(1)->GetRect(), (RECT{308, 310, 308 + c.width, 460}));
        EXPECT_EQ(Steps(), 1);
        EXPECT_EQ(view.Document().Undo().undoText(), QStringLiteral("移動"));
        EXPECT_EQ(view.Document().Album().FindPage(1)->records[1].Rect().left, 308);
        for (int i = 0; i < 80; ++i)
            Key(Qt::Key_Left, Qt::ShiftModifier);
        EXPECT_EQ(At(1)->GetRect().right, c.kept) << c.width;
        EXPECT_EQ(Steps(), 1);
        view.Undo();
        edit_page::Settle(view);
        EXPECT_EQ(At(1)->GetRect(), r);
    }
    // Another selection, or anything else done, starts a new step.
    Show({Picture({300, 300, 500, 450}), Picture({700, 100, 900, 250})});
    Click({400, 375});
    Key(Qt::Key_Up);
    Click({800, 175});
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    EXPECT_EQ(Steps(), 2);
    view.Editor().SetTool(tool::Heart);
    Click({800, 173});
    Key(Qt::Key_Up);
    EXPECT_EQ(Steps(), 4);
}

TEST_F(SelectionTest, ArrowsWithoutASelectionScrollThePage) {
    Show({Picture({300, 300, 500, 450})});
    widget.resize(500, 400);
    QApplication::processEvents();
    Key(Qt::Key_Right);
    EXPECT_GT(widget.ScrollPosition().x(), 0);
    EXPECT_EQ(Steps(), 0);
}

TEST_F(SelectionTest, DeleteAndBackspaceDeleteTheSelectionButNeverTheMount) {
    for (Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace}) {
        const RECT r{300, 300, 500, 450};
        Show({Picture(r)});
        Key(key); // nothing selected
        Click({800, 600});
        Key(key); // the mount was clicked: still nothing selected
        EXPECT_EQ(view.PageObjects().size(), 2u);
        Click(Centre(r));
        Key(key);
        ASSERT_EQ(view.PageObjects().size(), 1u);
        EXPECT_EQ(Selected(), nullptr);
        EXPECT_EQ(view.Document().Undo().undoText(), QStringLiteral("削除"));
        EXPECT_EQ(Shown().pixel(Centre(r)), qRgb(200, 210, 220));
        view.Undo();
        edit_page::Settle(view);
        EXPECT_EQ(view.PageObjects().size(), 2u);
    }
}

TEST_F(SelectionTest, TabAndShiftTabChooseTheNextAndPreviousObjectInDrawingOrder) {
    Show({Picture({100, 100, 300, 250}), Caption(600, 600), Picture({500, 100, 700, 250})});
    struct Step {
        Qt::KeyboardModifiers modifiers;
        int expected;
    } steps[] = {{Qt::NoModifier, 1}, {Qt::NoModifier, 2},    {Qt::NoModifier, 3},
                 {Qt::NoModifier, 1}, {Qt::ShiftModifier, 3}, {Qt::ShiftModifier, 2}};
    for (const Step& s : steps) {
        Key(Qt::Key_Tab, s.modifiers);
        EXPECT_EQ(Selected(), At(s.expected));
    }
    Click({900, 700});
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), At(3));
}

TEST_F(SelectionTest, EnterOpensTheCaptionDialogOrThePictureEffects) {
    Show({Caption(600, 600, "Summer"), Picture({100, 100, 300, 250})});
    Key(Qt::Key_Tab);
    ui.captionAnswer = [](CaptionDialogValues& v) {
        v.text = AnsiString::Ascii("Summer at the sea");
        return true;
    };
    Key(Qt::Key_Return);
    EXPECT_EQ(ui.captionDialogs, 1);
    EXPECT_EQ(At(1)->GetText(), AnsiString::Ascii("Summer at the sea"));
    EXPECT_EQ(Steps(), 1);
    // The frame follows the caption's new size.
    EXPECT_EQ(Shown().pixel(At(1)->GetRect().right, At(1)->GetRect().bottom), kHandleColor);
    Key(Qt::Key_Tab);
    ui.pictureEffectAnswer = kEffectSepia;
    Key(Qt::Key_Enter);
    EXPECT_EQ(ui.pictureEffectDialogs, 1);
    EXPECT_EQ(At(2)->GetEffect(), kEffectSepia);
    EXPECT_EQ(Steps(), 2);
}
