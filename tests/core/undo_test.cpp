// Every change of the album is one undo step: undo gives back the album as
// it was before, byte for byte, and redo the album as it was after.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/view_test_support.h"
#include "platform/native_path.h"
#include "support/canned_ui.h"
#include "support/temp_dir.h"
#include "view/page_operations.h"

namespace {

// Compares whole saved albums to check undo and redo. The fixture holds a view with canned dialog
// answers, and Saved turns the view's present state into bytes; tests take such bytes before and
// after a change and expect undo and redo to return to them exactly. ResetUndo follows the making
// of each album, so its steps do not count. Pages are told apart by the red part of their mount
// colour.
COLORREF ColorOf(uint32_t n) {
    return RGB(n, 40, 80);
}

struct UndoTest : ::testing::Test {
    CannedUi ui;
    TestView tv;
    // Refers into tv, so it must stay declared after it.
    CDovuView& view = tv.view;

    // The bytes a save would write now, the shown page stored first.
    std::vector<uint8_t> Saved() {
        // The order matters: the page has to be built before it can be stored, and stored before
        // the header and the bytes are made from the album.
        tv.RunUntilBuilt();
        view.StorePage();
        view.Album().BuildHeader(view.PageCount(), view.SettingsSnapshot());
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(view.Album().WriteToBytes(bytes));
        return bytes;
    }
};

struct Command {
    const char* name;
    std::function<void(CDovuView&, CannedUi&)> run;
};

const Command kCommands[] = {
    {"append page", [](CDovuView& v, CannedUi&) { v.AppendPage(); }},
    {"insert page", [](CDovuView& v, CannedUi&) { v.InsertPage(); }},
    {"duplicate page", [](CDovuView& v, CannedUi&) { v.DuplicatePage(); }},
    {"delete page",
     [](CDovuView& v, CannedUi& ui) {
         // The answer is set before the command that asks for it.
         ui.answers = {MsgResult::Ok};
         v.DeletePageCommand();
     }},
    {"move page", [](CDovuView& v, CannedUi&) { v.MovePageTo(3, 1); }},
    {"mount settings",
     [](CDovuView& v, CannedUi& ui) {
         ui.mountAnswer = 4;
         v.PageOperations().MountSettings();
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
};

TEST_F(UndoTest, EveryCommandIsOneStepThatUndoesAndRedoesExactly) {
    for (const Command& c : kCommands) {
        tv.MakeMountAlbum(3, 2, ColorOf);
        view.Document().ResetUndo();
        const std::vector<uint8_t> before = Saved();
        c.run(view, ui);
        const std::vector<uint8_t> after = Saved();
        // A command that changed nothing would make the undo checks below meaningless, so this
        // stops the test.
        ASSERT_NE(after, before) << c.name;
        EXPECT_EQ(view.Document().Undo().count(), 1) << c.name;

        view.Undo();
        EXPECT_EQ(Saved(), before) << c.name;
        EXPECT_FALSE(view.IsModified()) << c.name; // back at the saved state
        view.Redo();
        EXPECT_EQ(Saved(), after) << c.name;
        EXPECT_TRUE(view.IsModified()) << c.name;
        // A second undo shows that redo left the step usable.
        view.Undo();
        EXPECT_EQ(Saved(), before) << c.name;
    }
}

TEST_F(UndoTest, AnEditNotYetStoredIsUndoneFirst) {
    tv.MakeMountAlbum(2, 1, ColorOf);
    view.Document().ResetUndo();
    const std::vector<uint8_t> before = Saved();
    view.Mount()->SetColor(RGB(1, 2, 3)); // changed on the page, not stored
    // The colour was never stored, yet undo must record it as a step before taking it back;
    // otherwise the redo below would have nothing to restore.
    view.Undo();
    EXPECT_EQ(Saved(), before);
    tv.RunUntilBuilt();
    EXPECT_EQ(view.Mount()->GetColor(), ColorOf(1)); // the page was built again
    view.Redo();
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
    // The save marked the album with the added page as clean, so stepping back from it counts as a
    // change.
    view.Undo();
    EXPECT_TRUE(view.IsModified()); // away from the saved step
    ASSERT_TRUE(view.SaveAlbum());
    // Reads the file into a fresh object and writes it out again, so the comparison covers what
    // reached the disk, not what the view holds.
    CAlbumFile read;
    AnsiString path;
    ASSERT_TRUE(NativeToWindowsPath(dir.file("A.ALB"), path));
    read.SetFilePath(path);
    ASSERT_EQ(read.Read(), kLoadOk);
    std::vector<uint8_t> written;
    ASSERT_TRUE(read.WriteToBytes(written));
    EXPECT_EQ(written, before);
    EXPECT_FALSE(view.IsModified());
}

} // namespace
