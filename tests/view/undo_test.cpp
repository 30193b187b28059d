// Every change of the album is one undo step: undo gives back the album as
// it was before, byte for byte, and redo the album as it was after.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/native_path.h"
#include "support/canned_ui.h"
#include "support/temp_dir.h"
#include "view/page_operations.h"
#include "view/support/edit_page_support.h"
#include "view/support/view_test_support.h"

namespace {

// Runs edits through the view as mouse events, page commands and canned dialog answers, and
// compares the serialized album at each stage of undo and redo. Saved() is the common yardstick:
// it brings the shown page into the album and returns the bytes, so differences count even when
// nothing on screen shows them. A table of named commands feeds one generic test, and three
// further tests cover long drags, edits still on the page and saving after an undo. Snapshots must
// be taken before the command under test, because Saved() itself stores the page.
COLORREF ColorOf(uint32_t n) {
    return RGB(n, 40, 80);
}

struct UndoTest : ::testing::Test {
    UndoTest() { edit_page::UseDisc(); }
    // The paint command changes this program-wide colour, so it is put back to white for the tests
    // that follow.
    ~UndoTest() override { Program().paintColor = RGB(255, 255, 255); }
    CannedUi ui;
    TestView tv;
    CDovuView& view = tv.view;

    // The bytes a save would write now, the shown page stored first.
    std::vector<uint8_t> Saved() {
        tv.RunUntilBuilt();
        view.StorePage();
        // The header is rebuilt from the current page count and settings before writing, so
        // changes to these also show in the bytes.
        view.Document().Album().BuildHeader(view.Document().PageCount(),
                                            view.Document().SettingsSnapshot());
        std::vector<uint8_t> bytes;
        // EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a value.
        EXPECT_TRUE(view.Document().Album().WriteToBytes(bytes));
        return bytes;
    }
};

struct Command {
    const char* name;
    // Sets the canned answers it needs in the CannedUi before it starts the command that asks for
    // them.
    std::function<void(CDovuView&, CannedUi&)> run;
};

// Page 2 of the album under test: two overlapping pictures (the first with a
// thin frame, the second a circle) and a caption.
constexpr RECT kFirst{100, 100, 400, 300};
// Overlaps kFirst in x 300 to 400 and y 200 to 300.
constexpr RECT kSecond{300, 200, 600, 400};
std::vector<CObjectRecord> EditRecords() {
    return {edit_page::Picture(kFirst, kShapeSquare, kFrameThin),
            edit_page::Picture(kSecond, kShapeCircle), edit_page::Caption(700, 600)};
}

using mouse_flags::kControl;
using mouse_flags::kLButton;

// Press, moves along the way, release: flags are added to every event.
void Drag(CDovuView& v, POINT from, POINT to, uint32_t flags = 0, int moves = 5) {
    // The last move lands exactly on `to`: x from 150 to 180 in 5 moves gives 156, 162, 168, 174,
    // 180. With `moves` 0 the loop is skipped, so nothing divides by zero.
    v.Editor().OnLButtonDown(kLButton | flags, from.x, from.y);
    for (int i = 1; i <= moves; ++i)
        v.Editor().OnMouseMove(kLButton | flags, from.x + (to.x - from.x) * i / moves,
                               from.y + (to.y - from.y) * i / moves);
    v.Editor().OnLButtonUp(flags, to.x, to.y);
}

// A press and release at one point without moves. The tool goes back to Select so that a later
// plain Drag selects and moves.
void Click(CDovuView& v, EditTool t, POINT at, uint32_t flags = 0) {
    v.Editor().SetTool(t);
    Drag(v, at, at, flags, 0);
    v.Editor().SetTool(tool::Select);
}

// The lambda captures by value because it outlives this call inside kCommands.
Command ToolOn(const char* name, EditTool t, POINT at) {
    return {name, [t, at](CDovuView& v, CannedUi&) { Click(v, t, at); }};
}

// Both points lie outside the overlap, so each hits one picture whatever the stacking order.
constexpr POINT kInFirst{150, 150};
constexpr POINT kInSecond{520, 330};

// Each entry must change the saved bytes, so targets are picked to differ from the result:
// "square" goes to the circle, "no frame" to the picture that has one.
const Command kCommands[] = {
    {"append page", [](CDovuView& v, CannedUi&) { v.AppendPage(); }},
    {"insert page", [](CDovuView& v, CannedUi&) { v.InsertPage(); }},
    {"duplicate page", [](CDovuView& v, CannedUi&) { v.DuplicatePage(); }},
    {"delete page",
     [](CDovuView& v, CannedUi& ui) {
         ui.answers = {MsgResult::Ok};
         v.DeletePageCommand();
     }},
    {"move page", [](CDovuView& v, CannedUi&) { v.MovePageTo(3, 1); }},
    {"mount settings",
     [](CDovuView& v, CannedUi& ui) {
         ui.mountAnswer = 4;
         v.PageCommands().MountSettings();
     }},
    {"sound settings",
     [](CDovuView& v, CannedUi& ui) {
         ui.soundAnswer = [](SoundDialogValues& s) {
             s.file = AnsiString::Ascii("Bell");
             s.soundOn = 1;
             return true;
         };
         v.SoundSettings();
     }},
    {"page effect settings",
     [](CDovuView& v, CannedUi& ui) {
         ui.pageEffectAnswer = kPageEffectFadeIn;
         v.PageCommands().PageEffectSettings();
     }},
    {"move",
     [](CDovuView& v, CannedUi&) {
         Drag(v, kInFirst, {180, 170});
     }},
    {"corner resize",
     [](CDovuView& v, CannedUi&) {
         Drag(v, {395, 295}, {440, 310});
     }},
    {"edge trim",
     [](CDovuView& v, CannedUi&) {
         // Starts 2 pixels inside the left edge of the first picture, halfway down and far from
         // its corners.
         Drag(v, {102, 200}, {150, 200});
     }},
    ToolOn("delete", tool::Delete, kInFirst),
    ToolOn("bring to front", tool::ToFront, kInFirst),
    ToolOn("send to back", tool::ToBack, kInSecond),
    ToolOn("square", tool::Square, kInSecond),
    ToolOn("rounded", tool::Rounded, kInFirst),
    ToolOn("circle", tool::Circle, kInFirst),
    ToolOn("heart", tool::Heart, kInFirst),
    ToolOn("rotate", tool::Rotate, kInFirst),
    {"picture effect",
     [](CDovuView& v, CannedUi& ui) {
         ui.pictureEffectAnswer = 2;
         Click(v, tool::PictureEffect, kInFirst);
     }},
    {"paint",
     [](CDovuView& v, CannedUi&) {
         Program().paintColor = RGB(10, 200, 30);
         Click(v, tool::Paint, kInFirst);
     }},
    ToolOn("no frame", tool::NoFrame, kInFirst),
    ToolOn("thin frame", tool::ThinFrame, kInSecond),
    ToolOn("medium frame", tool::MediumFrame, kInFirst),
    ToolOn("thick frame", tool::ThickFrame, kInSecond),
    {"caption create",
     [](CDovuView& v, CannedUi& ui) {
         ui.captionAnswer = [](CaptionDialogValues& values) {
             values.text = AnsiString::Literal("遠足");
             return true;
         };
         // Clear of both pictures and the existing caption, so a new caption is made.
         Click(v, tool::Caption, {800, 200});
     }},
    {"caption edit",
     [](CDovuView& v, CannedUi& ui) {
         ui.captionAnswer = [](CaptionDialogValues& values) {
             values.text = AnsiString::Ascii("Edited");
             values.backgroundOn = 1;
             return true;
         };
         Click(v, tool::Caption, {710, 610});
     }},
    {"control-click on the mount",
     [](CDovuView& v, CannedUi& ui) {
         ui.mountAnswer = 4;
         Click(v, tool::Select, {900, 100}, kControl);
     }},
};

TEST_F(UndoTest, EveryCommandIsOneStepThatUndoesAndRedoesExactly) {
    for (const Command& c : kCommands) {
        // A fresh album for each command; page 2 of 3 has neighbours on both sides, and the
        // differing mount colours make a changed page order visible.
        tv.MakeMountAlbum(3, 2, ColorOf);
        edit_page::ShowRecords(view, EditRecords());
        const std::vector<uint8_t> before = Saved();
        c.run(view, ui);
        const std::vector<uint8_t> after = Saved();
        // Without a change, the comparisons after undo would prove nothing.
        ASSERT_NE(after, before) << c.name;
        EXPECT_EQ(view.Document().Undo().count(), 1) << c.name;

        view.Undo();
        // Saved() stores the page again between undo and redo; this must add no step, or there
        // would be nothing left to redo.
        EXPECT_EQ(Saved(), before) << c.name;
        EXPECT_FALSE(view.IsModified()) << c.name; // back at the saved state
        view.Redo();
        EXPECT_EQ(Saved(), after) << c.name;
        EXPECT_TRUE(view.IsModified()) << c.name;
        view.Undo();
        EXPECT_EQ(Saved(), before) << c.name;
    }
}

TEST_F(UndoTest, ADragOfManyMovesIsOneStep) {
    tv.MakeMountAlbum(2, 1, ColorOf);
    edit_page::ShowRecords(view, EditRecords());
    const std::vector<uint8_t> before = Saved();
    // 200 moves over 250 by 300 pixels, so each advances only one or two pixels per axis.
    Drag(view, kInFirst, {400, 450}, 0, 200);
    EXPECT_EQ(view.Document().Undo().count(), 1);
    EXPECT_EQ(view.Document().Undo().undoText(), QStringLiteral("ピクチャー選択"));
    view.Undo();
    EXPECT_EQ(Saved(), before);
}

TEST_F(UndoTest, AnEditNotYetStoredIsUndoneFirst) {
    tv.MakeMountAlbum(2, 1, ColorOf);
    view.Document().ResetUndo();
    const std::vector<uint8_t> before = Saved();
    // No command has recorded this edit, so Undo has to store the page as a step before it can
    // take it back.
    view.Mount()->SetColor(RGB(1, 2, 3)); // changed on the page, not stored
    view.Undo();
    EXPECT_EQ(Saved(), before);
    tv.RunUntilBuilt();
    EXPECT_EQ(view.Mount()->GetColor(), ColorOf(1)); // the page was built again
    view.Redo();
    // Redo starts a new build, which must finish before the mount's colour is read.
    tv.RunUntilBuilt();
    EXPECT_EQ(view.Mount()->GetColor(), RGB(1, 2, 3));
}

TEST_F(UndoTest, ASaveAfterUndoWritesTheUndoneAlbum) {
    TempDir dir;
    tv.MakeMountAlbum(2, 1, ColorOf);
    view.Document().ResetUndo();
    const std::vector<uint8_t> before = Saved();
    view.AppendPage();
    ui.savePaths = {QString::fromStdString(dir.file("A.ALB"))};
    ASSERT_TRUE(view.SaveAlbumAs(false));
    EXPECT_FALSE(view.IsModified());
    view.Undo();
    // The save marked the state with the appended page as clean; undoing moves off that mark
    // although the album is back at its earlier content.
    EXPECT_TRUE(view.IsModified()); // away from the saved step
    ASSERT_TRUE(view.SaveAlbum());
    CAlbumFile read;
    AnsiString path;
    ASSERT_TRUE(NativeToWindowsPath(dir.file("A.ALB"), path));
    read.SetFilePath(path);
    // Read into a separate album object, so the comparison tests what reached the disk and not the
    // view's memory.
    ASSERT_EQ(read.Read(), kLoadOk);
    std::vector<uint8_t> written;
    ASSERT_TRUE(read.WriteToBytes(written));
    EXPECT_EQ(written, before);
    EXPECT_FALSE(view.IsModified());
}

} // namespace
