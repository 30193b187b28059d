/*
 * Runs the page commands of the view (append, insert, duplicate, delete, move, mount and page
 * effect settings, and the editing switches) and checks page order, current page, modified flag
 * and message boxes. Each page is known by its mount colour, so a list of colours describes the
 * order of the album. Pages stores the shown page before it reads the album, whereas Shown
 * completes the build and reads the screen. Dialog and message box answers are set beforehand on
 * the canned user interface, which also records what was asked.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "album/album_limits.h"
#include "objects/page_mount.h"
#include "platform/string_table.h"
#include "support/canned_ui.h"
#include "view/document_commands.h"
#include "view/page_operations.h"
#include "view/support/view_test_support.h"

namespace {

// Page n of a test album has the mount colour ColorOf(n).
COLORREF ColorOf(uint32_t n) {
    // The page number is the red part, which keeps the colours of all 80 possible pages distinct.
    // None of them is 0, the value Pages gives for a missing page.
    return RGB(n, 40, 80);
}

struct PageOpsTest : ::testing::Test {
    CannedUi ui;
    TestView tv;
    CDovuView& view = tv.view;
    CDovuDoc& doc = view.Document();

    // An album of `pages` pages of one mount each, page `current` shown.
    void MakeAlbum(uint32_t pages, uint32_t current = 1) {
        tv.MakeMountAlbum(pages, current, ColorOf);
    }
    // The mount colour of every page, after the shown page was stored; 0 for
    // a missing page.
    std::vector<COLORREF> Pages() {
        view.StorePage();
        std::vector<COLORREF> colors;
        for (uint32_t n = 1; n <= doc.PageCount(); ++n) {
            const CAlbumPage* p = doc.Album().FindPage(n);
            colors.push_back(p && !p->records.empty() && p->records[0].Get<MountRecord>()
                                 ? p->records[0].Get<MountRecord>()->backgroundColor
                                 : 0);
        }
        // Checked on each call, so that no operation leaves a page number without a record or a
        // record beyond the last page.
        EXPECT_EQ(doc.Album().PageRecordCount(), doc.PageCount());
        return colors;
    }
    COLORREF Shown() {
        tv.RunUntilBuilt();
        return view.Mount() ? view.Mount()->GetColor() : 0xFFFFFFFF;
    }
};

// The colour of a new page's untouched mount, by which added pages are recognised in the lists
// below.
constexpr COLORREF kEmpty = CPageMount::kDefaultColor;

TEST_F(PageOpsTest, FullAlbumRefusesNewInsertAndDuplicate) {
    const struct {
        const char* name;
        std::function<void(CDovuView&)> op;
    } ops[] = {
        {"append", [](CDovuView& v) { v.AppendPage(); }},
        {"insert", [](CDovuView& v) { v.InsertPage(); }},
        {"duplicate", [](CDovuView& v) { v.DuplicatePage(); }},
    };
    for (const auto& o : ops) {
        // Page 3 is shown instead of the last one, so a refused command that still moved to
        // another page would be noticed.
        MakeAlbum(80, 3);
        ui.boxes.clear();
        o.op(view);
        EXPECT_EQ(doc.PageCount(), 80u) << o.name;
        EXPECT_EQ(doc.CurrentPage(), 3u) << o.name;
        EXPECT_FALSE(view.IsModified()) << o.name;
        ASSERT_EQ(ui.boxes.size(), 1u) << o.name;
        EXPECT_EQ(ui.boxes[0].text, AlbumLimitMessage(AlbumLimit::Pages)) << o.name;
        EXPECT_EQ(ui.boxes[0].icon, MsgIcon::None) << o.name;
        EXPECT_EQ(ui.boxes[0].text, QStringLiteral("作成できるページは80ページです。"));

        // One page below the limit the same command must succeed without a message: the 80th page
        // is allowed, the 81st is not.
        MakeAlbum(79, 3);
        ui.boxes.clear();
        o.op(view);
        EXPECT_EQ(doc.PageCount(), 80u) << o.name;
        EXPECT_TRUE(ui.boxes.empty()) << o.name;
        EXPECT_TRUE(view.IsModified()) << o.name;
        EXPECT_EQ(Pages().size(), 80u) << o.name;
    }
    // Delete still works on a full album.
    MakeAlbum(80, 80);
    view.DeletePageCommand();
    EXPECT_EQ(doc.PageCount(), 79u);
    EXPECT_EQ(doc.CurrentPage(), 79u);
}

TEST_F(PageOpsTest, DeletingTheOnlyPageLeavesOneEmptyPage) {
    MakeAlbum(1);
    // The first attempt is cancelled and must leave the page alone; the second is confirmed.
    ui.answers = {MsgResult::Cancel};
    view.DeletePageCommand();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, LoadString(2029));
    EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::OkCancel);
    EXPECT_EQ(ui.boxes[0].icon, MsgIcon::None);
    EXPECT_EQ(Pages(), std::vector<COLORREF>{ColorOf(1)});

    ui.answers = {MsgResult::Ok};
    view.DeletePageCommand();
    EXPECT_EQ(doc.PageCount(), 1u);
    EXPECT_EQ(doc.CurrentPage(), 1u);
    EXPECT_TRUE(view.IsModified());
    // The deleted page's objects are not stored back as the new page: it
    // holds its untouched mount (undo and redo need its record).
    ASSERT_EQ(doc.Album().PageRecordCount(), 1u);
    // Compared before Shown and Pages are called, because Pages stores the shown page and would
    // replace the very record being checked.
    EXPECT_EQ(doc.Album().FindPage(1)->records,
              std::vector<CObjectRecord>{NewMountRecord(view.EditRect())});
    EXPECT_EQ(Shown(), kEmpty);
    EXPECT_EQ(Pages(), std::vector<COLORREF>{kEmpty});
}

TEST_F(PageOpsTest, DeletingTheLastOfSeveralShowsTheNewLast) {
    MakeAlbum(3, 3);
    view.DeletePageCommand();
    // Page 3 no longer exists, so the current number falls back to 2, the new last page.
    EXPECT_EQ(doc.CurrentPage(), 2u);
    EXPECT_EQ(Shown(), ColorOf(2));
    EXPECT_EQ(Pages(), (std::vector<COLORREF>{ColorOf(1), ColorOf(2)}));
    EXPECT_TRUE(view.IsModified());
}

TEST_F(PageOpsTest, InsertingBeforePageOneMovesTheOthersUp) {
    MakeAlbum(3, 1);
    view.InsertPage();
    EXPECT_EQ(doc.CurrentPage(), 1u);
    EXPECT_EQ(doc.PageCount(), 4u);
    EXPECT_TRUE(view.IsModified());
    ASSERT_NE(doc.Album().FindPage(1), nullptr); // the new page's untouched mount
    EXPECT_EQ(Shown(), kEmpty);
    EXPECT_EQ(Pages(), (std::vector<COLORREF>{kEmpty, ColorOf(1), ColorOf(2), ColorOf(3)}));
}

TEST_F(PageOpsTest, AppendGoesAfterTheLastPage) {
    MakeAlbum(2, 1);
    view.AppendPage();
    // Page 1 was shown, yet the new page becomes page 3: appending ignores the current position,
    // unlike inserting.
    EXPECT_EQ(doc.CurrentPage(), 3u);
    EXPECT_EQ(Pages(), (std::vector<COLORREF>{ColorOf(1), ColorOf(2), kEmpty}));
}

TEST_F(PageOpsTest, DuplicatingPageTwoOfThree) {
    MakeAlbum(3, 2);
    view.DuplicatePage();
    // The number stays at 2 while the album grows to four pages. Both copies have the same colour,
    // so the list shows that they are neighbours but not which one is new.
    EXPECT_EQ(doc.CurrentPage(), 2u);
    EXPECT_EQ(doc.PageCount(), 4u);
    EXPECT_TRUE(view.IsModified());
    EXPECT_EQ(Shown(), ColorOf(2));
    EXPECT_EQ(Pages(), (std::vector<COLORREF>{ColorOf(1), ColorOf(2), ColorOf(2), ColorOf(3)}));
}

TEST_F(PageOpsTest, DuplicateWaitsUntilThePageIsBuilt) {
    MakeAlbum(3, 2);
    view.ShowPage(); // being built again
    ASSERT_TRUE(view.IsBusy());
    EXPECT_FALSE(view.PageOperations().CanDuplicatePage());
    // The command is called although its enable rule says no, to show that it checks the rule
    // itself and leaves three pages.
    view.DuplicatePage();
    EXPECT_EQ(doc.PageCount(), 3u);
    tv.RunUntilBuilt();
    EXPECT_EQ(Pages(), (std::vector<COLORREF>{ColorOf(1), ColorOf(2), ColorOf(3)}));
}

TEST_F(PageOpsTest, MovingFiveToTwoWhileOnThree) {
    MakeAlbum(5, 3);
    // Taking page 5 out leaves 1, 2, 3, 4, and putting it back at position 2 gives 1, 5, 2, 3, 4.
    // The view keeps position 3, not the page it showed, so its content changes.
    view.MovePageTo(5, 2);
    EXPECT_EQ(doc.CurrentPage(), 3u);
    EXPECT_TRUE(view.IsModified());
    EXPECT_EQ(Shown(), ColorOf(2)); // the former page 2 is page 3 now
    EXPECT_EQ(Pages(),
              (std::vector<COLORREF>{ColorOf(1), ColorOf(5), ColorOf(2), ColorOf(3), ColorOf(4)}));
}

TEST_F(PageOpsTest, MovesOutsideTheAlbumChangeNothing) {
    MakeAlbum(3, 1);
    // Three moves that must do nothing: a target past the end, a source below the first page, and
    // a page moved onto itself.
    view.MovePageTo(2, 9);
    view.MovePageTo(0, 1);
    view.MovePageTo(2, 2);
    EXPECT_FALSE(view.IsModified());
    EXPECT_EQ(Pages(), (std::vector<COLORREF>{ColorOf(1), ColorOf(2), ColorOf(3)}));
}

TEST_F(PageOpsTest, MountSettingsRunTheMountDialog) {
    MakeAlbum(1);
    // An empty answer is a cancelled dialog: it is counted as opened but must not mark the album
    // as modified.
    ui.mountAnswer.reset();
    view.PageCommands().MountSettings();
    EXPECT_EQ(ui.mountDialogs, 1);
    EXPECT_FALSE(view.IsModified());

    ui.mountAnswer = 5;
    view.PageCommands().MountSettings();
    EXPECT_EQ(view.Mount()->GetMountPattern(), 5);
    EXPECT_TRUE(view.IsModified());

    view.ShowPage(); // busy: no dialog
    EXPECT_FALSE(view.PageCommands().CanMountSettings());
    view.PageCommands().MountSettings();
    // Still two, from the cancelled and the answered dialog; the call on a busy page added none.
    EXPECT_EQ(ui.mountDialogs, 2);
}

TEST_F(PageOpsTest, ThePageEffectCommandStoresTheChosenEffect) {
    MakeAlbum(2, 2);
    // Starts from an empty undo history, so that the count of 1 further down can only be the
    // effect change.
    doc.ResetUndo();
    CPageCommands& ops = view.PageCommands();
    ui.pageEffectAnswer.reset(); // cancelled: nothing changes
    ops.PageEffectSettings();
    EXPECT_EQ(ui.pageEffectDialogs, 1);
    EXPECT_EQ(ui.pageEffectOffered, kPageEffectNone);
    EXPECT_FALSE(view.IsModified());

    ui.pageEffectAnswer = kPageEffectRedrawRight;
    ops.PageEffectSettings();
    EXPECT_EQ(view.Mount()->GetPageEffect(), kPageEffectRedrawRight);
    // Read straight from the album without Pages, which would store the page itself and hide a
    // command that changed only the object on screen.
    const MountRecord* stored = doc.Album().FindPage(2)->records[0].Get<MountRecord>();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->effect, kPageEffectRedrawRight);
    EXPECT_TRUE(view.IsModified());
    EXPECT_EQ(doc.Undo().undoText(), QStringLiteral("改ページ効果設定"));

    // Choosing the effect the page has is no change.
    ops.PageEffectSettings();
    EXPECT_EQ(ui.pageEffectOffered, kPageEffectRedrawRight);
    // The dialog opened a third time, but the same effect was chosen, so no second undo step was
    // added.
    EXPECT_EQ(doc.Undo().count(), 1);

    view.ShowPage(); // busy: no dialog
    EXPECT_FALSE(ops.CanPageEffectSettings());
    ops.PageEffectSettings();
    // Three dialogs were opened: one cancelled, one that changed the effect and one that kept it.
    // The busy page adds no fourth.
    EXPECT_EQ(ui.pageEffectDialogs, 3);
}

TEST_F(PageOpsTest, EditingTimeSwitches) {
    CPageCommands& ops = view.PageCommands();
    EXPECT_TRUE(ops.IsSoundChecked());
    ops.ToggleSound();
    // The field has the opposite sense of the check mark: 1 means the sound is off and the command
    // shows unchecked.
    EXPECT_EQ(view.soundOffInEditing, 1);
    EXPECT_FALSE(ops.IsSoundChecked());
    ops.ToggleSound();
    EXPECT_TRUE(ops.IsSoundChecked());

    EXPECT_TRUE(ops.IsPageEffectsChecked());
    ops.TogglePageEffects();
    EXPECT_EQ(view.effectsOffInEditing, 1);
    EXPECT_FALSE(ops.IsPageEffectsChecked());
    ops.TogglePageEffects();
    EXPECT_EQ(view.effectsOffInEditing, 0);
}

TEST_F(PageOpsTest, CommandsAreDisabledDuringPlayback) {
    MakeAlbum(3, 1);
    CPageOperations& ops = view.PageOperations();
    CPageCommands& page = view.PageCommands();
    EXPECT_TRUE(ops.CanAppendPage() && ops.CanInsertPage() && ops.CanDuplicatePage() &&
                ops.CanDeletePage() && page.CanMountSettings() && page.CanPageEffectSettings());
    Program().playback = 1;
    // Joined with "or", so a single command that stays enabled during playback fails the check.
    // The sound switch is the exception tested next.
    EXPECT_FALSE(ops.CanAppendPage() || ops.CanInsertPage() || ops.CanDuplicatePage() ||
                 ops.CanDeletePage() || page.CanMountSettings() || page.CanPageEffectSettings());
    EXPECT_TRUE(page.CanToggleSound());
    // Called directly, past the enable rules, to show that the commands themselves refuse during
    // playback.
    view.AppendPage();
    view.InsertPage();
    Program().playback = 0;
    EXPECT_EQ(doc.PageCount(), 3u);
}

} // namespace
