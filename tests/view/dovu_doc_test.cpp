// The album document on its own, without a view: its stores and their undo
// steps, the modified state that follows the undo stack's clean step, the
// page operations and the settings, and Save and Open. A small view of
// records stands in where a command needs a page shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "album/program_values.h"
#include "platform/native_path.h"
#include "support/canned_ui.h"
#include "support/temp_dir.h"
#include "view/document_commands.h"
#include "view/document_view.h"
#include "view/dovu_doc.h"
#include "view/page_operations.h"

namespace {

// The page number goes into the red byte, so pages 1, 2 and 3 get different backgrounds and a
// swapped or copied page shows up in the saved bytes.
COLORREF ColorOf(uint32_t n) {
    return RGB(n, 40, 80);
}

CAlbumPage MountPage(uint32_t n, COLORREF color, const RECT& area = RECT{0, 0, 1024, 768}) {
    CAlbumPage page(n);
    MountRecord m = NewMountRecord(area);
    m.backgroundColor = color;
    page.records.emplace_back(m);
    return page;
}

CaptionRecord Caption(const char* text) {
    CaptionRecord c;
    c.rect = RECT{10, 10, 200, 60};
    c.text = AnsiString::Ascii(text);
    return c;
}

// What the document told, in order.
struct Recorder : IDocumentObserver {
    // Each notice becomes one string, and Told looks for an exact match anywhere in the list. A
    // test that cares about order reads the list itself.
    void TitleChanged() override { told.push_back("title"); }
    void ModifiedChanged() override { told.push_back("modified"); }
    void PageContentChanged(uint32_t page) override {
        told.push_back("content " + std::to_string(page));
    }
    void PageListChanged() override { told.push_back("list"); }
    // The flags that are set are joined in a fixed order, so a change of sound folder and edit
    // area gives "header sound area". The plain "area" comes from EditRectChanged and does not
    // match it.
    void HeaderChanged(const SettingsChange& c) override {
        told.push_back(std::string("header") + (c.soundFolder ? " sound" : "") +
                       (c.bitmapFolder ? " bitmap" : "") + (c.editRect ? " area" : ""));
    }
    void EditRectChanged() override { told.push_back("area"); }
    bool Told(const std::string& what) const {
        return std::find(told.begin(), told.end(), what) != told.end();
    }
    std::vector<std::string> told;
};

// A view that shows the current page as its records: it stores what it last
// showed, and shows the page again when an undo or redo changed it, as the
// album view does with its objects.
struct RecordView : IDocumentView, IDocumentObserver {
    // The view registers itself and unregisters in its destructor, so the document must outlive
    // it.
    explicit RecordView(CDovuDoc& d) : doc(d) { doc.AddObserver(this); }
    ~RecordView() override { doc.RemoveObserver(this); }
    // Returns 0 when no page is shown, 1 when the document took the page and -1 when it refused.
    int StorePage() override {
        if (!shown)
            return 0;
        // Works on a copy that takes the current page's number, so the store goes to the current
        // page whatever number the shown page carried.
        CAlbumPage page = *shown;
        page.number = doc.CurrentPage();
        return doc.StorePage(std::move(page), QStringLiteral("edit")) ? 1 : -1;
    }
    void ShowPage() override {
        const CAlbumPage* page = doc.Album().FindPage(doc.CurrentPage());
        shown = page ? std::optional<CAlbumPage>(*page) : std::nullopt;
        // The document is given the same page as the view shows. A later store is compared with it
        // to decide whether there was an edit.
        doc.SetShownPage(shown);
    }
    bool ShowNewPage() override {
        shown = CAlbumPage(doc.CurrentPage());
        shown->records.emplace_back(NewMountRecord(doc.EditRect()));
        // No shown page is set here, because the new page has not been stored yet. The document
        // then judges the first store as that of a new page, where a lone fresh mount is not an
        // undo step.
        doc.SetShownPage(std::nullopt);
        return true;
    }
    // The page number is ignored: the current page is read again whichever page changed. Without
    // this, the next StorePage would write the old records back over an undone page.
    void PageContentChanged(uint32_t) override { ShowPage(); }
    void PageListChanged() override { ShowPage(); }

    CDovuDoc& doc;
    std::optional<CAlbumPage> shown;
};

struct DocumentAloneTest : ::testing::Test {
    DocumentAloneTest() {
        // Program() is shared beyond the fixture and ApplySettings writes to it, so its values are
        // kept here and put back in the destructor.
        saved = Program();
        doc.AddObserver(&recorder);
    }
    ~DocumentAloneTest() override {
        doc.RemoveObserver(&recorder);
        Program() = saved;
    }
    // `pages` pages of one mount each, page `current` shown, no undo steps.
    void MakeAlbum(uint32_t pages, uint32_t current) {
        doc.Album().ClearPages();
        for (uint32_t n = 1; n <= pages; ++n)
            doc.Album().ReplacePage(std::make_unique<CAlbumPage>(MountPage(n, ColorOf(n))));
        // The page count is set apart from the records; the document can count a page for which
        // the album has no record.
        doc.SetPageCount(pages);
        doc.SetCurrentPage(current);
        // The page is shown only once the records and the current page are set, since ShowPage
        // looks up one by the other. The recorder is emptied last because ResetUndo also sends a
        // notice.
        view.ShowPage();
        doc.ResetUndo();
        recorder.told.clear();
    }
    // The bytes a save would write now, the shown page stored first (a store
    // puts the page's record at the end of the list).
    std::vector<uint8_t> Saved() {
        // This store adds no undo step when the shown page is unchanged, which lets the tests call
        // Saved between an undo and a redo. If the view held other records than the document
        // expects, the call itself would count as an edit.
        view.StorePage();
        doc.BuildHeader();
        std::vector<uint8_t> bytes;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns the bytes.
        EXPECT_TRUE(doc.Album().WriteToBytes(bytes));
        return bytes;
    }
    // The shown page changed and stored: one edit.
    void EditShownPage(COLORREF color) {
        // Replaces all records of the page with a single mount. A colour the page already has
        // would make the store no edit at all.
        view.shown = MountPage(doc.CurrentPage(), color);
        view.StorePage();
    }

    ProgramValues saved;
    CannedUi ui;
    CDovuDoc doc;
    Recorder recorder;
    // Declared after doc, which it refers to: it is built later and destroyed earlier, so its
    // destructor can still unregister.
    RecordView view{doc};
};

TEST_F(DocumentAloneTest, AStoreThatChangesThePageIsOneStepThatUndoesAndRedoesByteForByte) {
    MakeAlbum(3, 2);
    const std::vector<uint8_t> before = Saved();
    EditShownPage(RGB(9, 9, 9));
    const std::vector<uint8_t> after = Saved();
    ASSERT_NE(after, before);
    // Three stores have run by now, two of them inside Saved. A count of 1 shows that only the
    // edit became a step.
    EXPECT_EQ(doc.Undo().count(), 1);
    EXPECT_TRUE(doc.IsModified());

    doc.SetCurrentPage(3); // the page shown since: undo brings back page 2
    recorder.told.clear();
    doc.Undo().undo();
    // Saved stores the page again here. Had the view not reloaded page 2 after the undo, this
    // store would bring the edit back as a new step and the redo below would be lost.
    EXPECT_EQ(Saved(), before);
    EXPECT_EQ(doc.CurrentPage(), 2u);
    EXPECT_TRUE(recorder.Told("content 2"));
    EXPECT_FALSE(doc.IsModified());
    doc.Undo().redo();
    EXPECT_EQ(Saved(), after);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocumentAloneTest, OnlyAStoreThatDiffersFromTheShownPageIsAStep) {
    const CAlbumPage plain = MountPage(1, ColorOf(1));
    CAlbumPage normalised = plain; // what the objects give back once built
    normalised.records.emplace_back(Caption("built"));
    CAlbumPage untouched(1);
    untouched.records.emplace_back(NewMountRecord(doc.EditRect()));
    struct Case {
        const char* name;
        std::optional<CAlbumPage> record; // the album's
        std::optional<CAlbumPage> shown;  // as built
        // What is handed to StorePage. It is compared with the page as built if there is one,
        // otherwise with the album's record.
        CAlbumPage stored;
        bool step;
    };
    // The third case shows which comparison counts: the stored page equals the album's record but
    // differs from the page as built, so it is a step. In the second it differs from the record
    // but equals the page as built, so it is none.
    const Case cases[] = {
        {"the page as the album holds it", plain, std::nullopt, plain, false},
        {"the page as it was built", plain, normalised, normalised, false},
        {"the album's record over a built page", plain, normalised, plain, true},
        {"an untouched new page", std::nullopt, std::nullopt, untouched, false},
        {"a new page with a caption", std::nullopt, std::nullopt, normalised, true},
    };
    for (const Case& c : cases) {
        doc.Album().ClearPages();
        if (c.record)
            doc.Album().ReplacePage(std::make_unique<CAlbumPage>(*c.record));
        doc.SetCurrentPage(1);
        doc.SetShownPage(c.shown);
        doc.ResetUndo();
        ASSERT_TRUE(doc.StorePage(c.stored, QStringLiteral("edit"))) << c.name;
        EXPECT_EQ(doc.Undo().count(), c.step ? 1 : 0) << c.name;
        // Step or not, the album ends up with the stored page, so a store without an undo step can
        // still change the record.
        EXPECT_EQ(*doc.Album().FindPage(1), c.stored) << c.name;
    }
}

TEST_F(DocumentAloneTest, APageWithoutRecordGetsAMountAndAPageReadWithoutOneKeepsIt) {
    CAlbumPage captionOnly(1);
    captionOnly.records.emplace_back(Caption("only"));
    doc.Album().ClearPages();
    doc.SetCurrentPage(1);
    ASSERT_TRUE(doc.StorePage(captionOnly, QStringLiteral("edit")));
    const CAlbumPage* stored = doc.Album().FindPage(1);
    // One caption went in and two records came out: the added mount is placed first, at index 0,
    // ahead of the caption.
    ASSERT_EQ(stored->records.size(), 2u);
    EXPECT_EQ(*stored->records[0].Get<MountRecord>(), NewMountRecord(doc.EditRect()));

    // The album now has a record for page 1, and that record has no mount, so the same store
    // leaves the page as it is. The pointer taken above is not used from here on, since its page
    // is replaced.
    doc.Album().ReplacePage(std::make_unique<CAlbumPage>(captionOnly)); // as a file held it
    doc.SetShownPage(std::nullopt);
    ASSERT_TRUE(doc.StorePage(captionOnly, QStringLiteral("edit")));
    EXPECT_EQ(*doc.Album().FindPage(1), captionOnly);
}

TEST_F(DocumentAloneTest, ModifiedIsTheUndoStackAwayFromItsCleanStep) {
    MakeAlbum(2, 1);
    struct Step {
        const char* name;
        std::function<void()> run;
        bool modified;
    };
    // The steps build on each other, so their order matters. The edit puts the stack at 1, the
    // save makes 1 the clean step, undo goes to 0 and redo returns to 1. After SetModified neither
    // 0 nor 1 counts as clean, until the next save marks 1 again.
    const Step steps[] = {
        {"an edit", [this] { EditShownPage(RGB(1, 1, 1)); }, true},
        {"a save", [this] { doc.ClearModified(); }, false},
        {"undo past the save", [this] { doc.Undo().undo(); }, true},
        {"redo to the save", [this] { doc.Undo().redo(); }, false},
        // Work restored from an earlier run: no step is the saved one.
        {"restored work", [this] { doc.SetModified(); }, true},
        {"undo", [this] { doc.Undo().undo(); }, true},
        {"redo", [this] { doc.Undo().redo(); }, true},
        {"a save again", [this] { doc.ClearModified(); }, false},
        {"another edit", [this] { EditShownPage(RGB(2, 2, 2)); }, true},
        {"a new album", [this] { doc.ResetUndo(); }, false},
    };
    for (const Step& s : steps) {
        const uint64_t revision = doc.Revision();
        recorder.told.clear();
        s.run();
        EXPECT_EQ(doc.IsModified(), s.modified) << s.name;
        // The revision grows and the notice is sent on every step, also where the modified state
        // stays the same, as in the undo and redo after the restored work.
        EXPECT_GT(doc.Revision(), revision) << s.name;
        EXPECT_TRUE(recorder.Told("modified")) << s.name;
    }
    EXPECT_EQ(doc.Undo().count(), 0);
}

struct PageOp {
    const char* name;
    std::function<void(CPageOperations&, CannedUi&)> run;
    uint32_t pages;   // after
    uint32_t current; // after
};

// Every row starts from three pages with page 2 shown. Insert and duplicate leave page 2 current,
// append goes to the new page 4, and delete leaves the former page 3 as page 2.
const PageOp kPageOps[] = {
    {"append", [](CPageOperations& o, CannedUi&) { o.AppendPage(); }, 4, 4},
    {"insert", [](CPageOperations& o, CannedUi&) { o.InsertPage(); }, 4, 2},
    {"duplicate", [](CPageOperations& o, CannedUi&) { o.DuplicatePage(); }, 4, 2},
    {"delete",
     [](CPageOperations& o, CannedUi& ui) {
         // The delete command asks first; the answer must be queued before the call.
         ui.answers = {MsgResult::Ok};
         o.DeletePageCommand();
     },
     2, 2},
    {"move", [](CPageOperations& o, CannedUi&) { o.MovePageTo(3, 1); }, 3, 2},
};

TEST_F(DocumentAloneTest, EveryPageOperationIsOneStepThatUndoesAndRedoesExactly) {
    CPageOperations ops(doc, view);
    for (const PageOp& op : kPageOps) {
        MakeAlbum(3, 2);
        const std::vector<uint8_t> before = Saved();
        op.run(ops, ui);
        // Saved runs before the checks so that a page just added is stored too. The count of 1
        // below therefore covers both the operation and that store.
        const std::vector<uint8_t> after = Saved();
        ASSERT_NE(after, before) << op.name;
        EXPECT_EQ(doc.PageCount(), op.pages) << op.name;
        EXPECT_EQ(doc.CurrentPage(), op.current) << op.name;
        EXPECT_EQ(doc.Album().CopyPages().size(), op.pages) << op.name; // a record each
        EXPECT_EQ(doc.Undo().count(), 1) << op.name;

        recorder.told.clear();
        doc.Undo().undo();
        EXPECT_EQ(Saved(), before) << op.name;
        EXPECT_EQ(doc.CurrentPage(), 2u) << op.name;
        EXPECT_TRUE(recorder.Told("list")) << op.name;
        EXPECT_FALSE(doc.IsModified()) << op.name;
        doc.Undo().redo();
        EXPECT_EQ(Saved(), after) << op.name;
    }
}

TEST_F(DocumentAloneTest, DuplicateCopiesTheShownPageAndDeletingTheOnlyPageLeavesANewOne) {
    CPageOperations ops(doc, view);
    MakeAlbum(3, 2);
    ops.DuplicatePage();
    // The colours go from 1, 2, 3 to 1, 2, 2, 3: the copy becomes page 3 and the old page 3 is
    // renumbered to 4.
    EXPECT_EQ(*doc.Album().FindPage(2), MountPage(2, ColorOf(2)));
    EXPECT_EQ(*doc.Album().FindPage(3), MountPage(3, ColorOf(2)));
    EXPECT_EQ(*doc.Album().FindPage(4), MountPage(4, ColorOf(3)));

    MakeAlbum(1, 1);
    ui.answers = {MsgResult::Ok};
    ops.DeletePageCommand();
    // The count stays at 1 instead of dropping to 0, and the page left has the background of a new
    // mount rather than ColorOf(1).
    EXPECT_EQ(doc.PageCount(), 1u);
    EXPECT_EQ(*doc.Album().FindPage(1),
              MountPage(1, NewMountRecord(doc.EditRect()).backgroundColor));
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocumentAloneTest, PageOperationsRunWithNoViewAtAll) {
    // The interface can be used as it is, without overriding a method. The fixture's own view
    // still watches the document, but its handlers only read pages and store none.
    IDocumentView none;
    CPageOperations ops(doc, none);
    MakeAlbum(2, 1);
    ops.AppendPage();
    EXPECT_EQ(doc.PageCount(), 3u);
    EXPECT_EQ(doc.CurrentPage(), 3u);
    EXPECT_EQ(doc.Album().FindPage(3), nullptr); // nothing shown, nothing stored
    doc.Undo().undo();
    EXPECT_EQ(doc.PageCount(), 2u);
    EXPECT_EQ(doc.CurrentPage(), 1u);

    // At 80 pages nothing is added; deleting still works.
    doc.SetPageCount(CPageOperations::kPagesMax);
    doc.ResetUndo();
    // Each of the three refused operations shows one message box, hence the count plus 3, and
    // leaves no undo step.
    const size_t boxes = ui.boxes.size();
    ops.AppendPage();
    ops.InsertPage();
    ops.DuplicatePage();
    EXPECT_EQ(doc.PageCount(), CPageOperations::kPagesMax);
    EXPECT_EQ(ui.boxes.size(), boxes + 3);
    EXPECT_EQ(doc.Undo().count(), 0);
    ui.answers = {MsgResult::Ok};
    ops.DeletePageCommand();
    EXPECT_EQ(doc.PageCount(), CPageOperations::kPagesMax - 1);
}

TEST_F(DocumentAloneTest, SettingsAreOneStepAndTheObserversLearnWhatChanged) {
    MakeAlbum(1, 1);
    // Sets the limit that the edit area is held to. The 640 by 480 set next fits within it, and
    // the snapshot is taken afterwards so that undo has this area to return to.
    doc.SetLargestEditSize(800, 600);
    doc.SetEditRect(RECT{0, 0, 640, 480});
    AlbumSettingsSnapshot before = doc.SettingsSnapshot();
    AlbumSettingsSnapshot after = before;
    after.soundFolder = AnsiString::Ascii(".\\Other\\");
    after.waitNextPage = 5000;
    after.editRect = RECT{0, 0, 1024, 768}; // more than the page bitmap holds
    doc.ApplySettings(after);
    // The settings are already applied when the command is pushed. It carries both snapshots: undo
    // goes back to the first, redo to the second.
    doc.Undo().push(new CAlbumSettingsCommand(doc, QStringLiteral("prefs"), before, after));
    EXPECT_TRUE(recorder.Told("header sound area"));
    // The 1024 by 768 asked for is cut to the limit on both sides, giving 800 by 600.
    EXPECT_EQ(doc.EditRect(), (RECT{0, 0, 800, 600}));
    EXPECT_EQ(Program().soundFolder, after.soundFolder);
    EXPECT_EQ(doc.Waits().nextPage, 5000u);
    EXPECT_TRUE(doc.IsModified());

    recorder.told.clear();
    doc.Undo().undo();
    // The first notice of the undo must name the same two changes as the apply did, so observers
    // refresh the same things in both directions.
    EXPECT_EQ(recorder.told.front(), "header sound area");
    EXPECT_EQ(Program().soundFolder, before.soundFolder);
    EXPECT_EQ(doc.Waits().nextPage, before.waitNextPage);
    EXPECT_EQ(doc.EditRect(), before.editRect);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(DocumentAloneTest, SaveAndOpenWorkOnTheDocumentAlone) {
    TempDir dir;
    InFolder in{dir.path()};
    CDocumentCommands commands(doc, view);
    MakeAlbum(3, 2);
    EditShownPage(RGB(7, 7, 7));
    const std::vector<uint8_t> edited = Saved();

    // A single path is queued. The first save uses it up, and the list is still empty after the
    // second.
    ui.savePaths = {QString::fromStdString(dir.file("A.ALB"))};
    ASSERT_TRUE(commands.SaveAlbum()); // never saved: Save As
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(doc.HasFileName());
    EXPECT_EQ(doc.Title(), QStringLiteral("A.ALB"));

    // The clean step is now the edit that was saved, so undoing it makes the document modified
    // even though it is back at its starting content.
    doc.Undo().undo();
    EXPECT_TRUE(doc.IsModified());
    const std::vector<uint8_t> undone = Saved();
    ASSERT_TRUE(commands.SaveAlbum()); // under its name, no dialog
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(ui.savePaths.empty());

    // A second document with its own view and commands, so that what is checked below comes from
    // the file and not from the first document's memory.
    CDovuDoc opened;
    RecordView openedView(opened);
    CDocumentCommands openedCommands(opened, openedView);
    AnsiString path;
    ASSERT_TRUE(NativeToWindowsPath(dir.file("A.ALB"), path));
    openedCommands.OpenAlbumFile(path);
    EXPECT_EQ(opened.PageCount(), 3u);
    // The album opens at page 1, although page 2 was current when it was saved.
    EXPECT_EQ(opened.CurrentPage(), 1u);
    EXPECT_FALSE(opened.IsModified());
    EXPECT_EQ(opened.Undo().count(), 0);
    // The bytes are written directly and not through Saved, because a store would move the shown
    // page's record to the end and change the order read from the file.
    opened.BuildHeader();
    std::vector<uint8_t> read;
    ASSERT_TRUE(opened.Album().WriteToBytes(read));
    // Matching the undone state and not the edited one shows that the second save replaced what
    // the first had written.
    EXPECT_EQ(read, undone);
    EXPECT_NE(read, edited);
}

} // namespace
