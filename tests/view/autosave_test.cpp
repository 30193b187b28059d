// Keeping unsaved work: when a copy is written, that it is what Save would
// write, that it goes with a save, that a program still running keeps its
// neighbour's copy, what each answer at the next start does, and that a full
// disk changes nothing and is told once.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "album/album_file.h"
#include "album/album_sample.h"
#include "editing/page_window.h"
#include "platform/file_io.h"
#include "platform/native_path.h"
#include "support/canned_ui.h"
#include "support/ended_process.h"
#include "support/temp_dir.h"
#include "view/autosave.h"
#include "view/document_commands.h"
#include "view/support/edit_page_support.h"
#include "view/support/view_test_support.h"

namespace {

constexpr int64_t kMinute = CAutosave::kIntervalMs;

struct AutosaveTest : ::testing::Test {
    CannedUi ui;
    TempDir dir;
    TestView tv;
    CDovuView& view = tv.view;
    const std::string state = dir.file("state");
    int64_t now = 0;
    std::unique_ptr<CAutosave> keeper = Make(view);
    std::string albumPath;

    std::unique_ptr<CAutosave> Make(CDovuView& v) {
        auto a = std::make_unique<CAutosave>(v, state);
        a->SetClock([this] { return now; });
        return a;
    }
    // The three-page sample album, opened from its file in the folder.
    void OpenSample(CDovuView& v) {
        CAlbumFile album;
        BuildSampleAlbum(album);
        albumPath = dir.file("album.alb");
        AnsiString path;
        ASSERT_TRUE(NativeToWindowsPath(albumPath, path));
        album.SetFilePath(path);
        ASSERT_EQ(album.Write(), 0);
        v.OpenAlbumFile(path);
        while (v.Presenter().IsBusy())
            v.IdlePass();
        ASSERT_FALSE(v.IsModified());
    }
    // One edit of the album: a page appended at the end.
    void Edit() {
        view.AppendPage();
        tv.RunUntilBuilt();
        ASSERT_TRUE(view.IsModified());
    }
    void TickAt(int64_t ms) {
        now = ms;
        keeper->Tick();
    }
    std::vector<uint8_t> Kept() const {
        std::vector<uint8_t> album;
        EXPECT_TRUE(keeper->ReadCopy(album));
        return album;
    }
    std::vector<uint8_t> AsSaved(CDovuView& v) {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(v.DocumentCommands().SavedBytes(bytes));
        return bytes;
    }
    // The files of the state folder, by name.
    std::vector<std::string> StateFiles() const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(state, ec))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(AutosaveTest, AnEditedAlbumIsKeptAfterAMinuteAsSaveWouldWriteIt) {
    OpenSample(view);
    const std::vector<uint8_t> onDisk = ReadAllBytes(albumPath);
    TickAt(0);
    EXPECT_FALSE(keeper->HasCopy()); // nothing to keep yet
    Edit();
    TickAt(1000);
    TickAt(1000 + kMinute - 1);
    EXPECT_FALSE(keeper->HasCopy());
    // An edit of the shown page that is not stored yet goes into the copy.
    view.Mount()->SetColor(RGB(1, 2, 3));
    TickAt(1000 + kMinute);
    ASSERT_TRUE(keeper->HasCopy());
    EXPECT_EQ(ReadAllBytes(albumPath), onDisk); // never over the album itself
    CAlbumFile kept;
    ASSERT_EQ(kept.ReadFromBytes(Kept()), kLoadOk);
    EXPECT_EQ(kept.FindPage(view.Document().CurrentPage())
                  ->records[0]
                  .Get<MountRecord>()
                  ->backgroundColor,
              RGB(1, 2, 3));

    // Save writes exactly the copy's bytes, and the copy goes with the save.
    const std::vector<uint8_t> copy = Kept();
    ASSERT_TRUE(view.SaveAlbum());
    EXPECT_EQ(ReadAllBytes(albumPath), copy);
    keeper->ModifiedChanged(); // as the program's observer tells it
    EXPECT_FALSE(keeper->HasCopy());
    EXPECT_TRUE(StateFiles().size() == 1 && StateFiles()[0].ends_with(".lock"));
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(AutosaveTest, ACopyWaitsForAMomentThePageCanBeStored) {
    OpenSample(view);
    Edit();
    TickAt(0);
    // Playback, then a page still being built: the copy waits.
    Program().playback = 1;
    TickAt(kMinute);
    Program().playback = 0;
    EXPECT_FALSE(keeper->HasCopy());
    view.ShowPage();
    ASSERT_TRUE(view.Presenter().IsBusy());
    TickAt(kMinute + 1000);
    EXPECT_FALSE(keeper->HasCopy());
    tv.RunUntilBuilt();
    TickAt(kMinute + 2000);
    EXPECT_TRUE(keeper->HasCopy());
}

TEST_F(AutosaveTest, NoCopyIsTakenInTheMiddleOfADrag) {
    edit_page::UseDisc();
    edit_page::ShowRecords(view, {edit_page::Picture(RECT{100, 100, 300, 250})});
    auto drag = [this](POINT from, POINT to) {
        view.Editor().OnLButtonDown(mouse_flags::kLButton, from.x, from.y);
        view.Editor().OnMouseMove(mouse_flags::kLButton, to.x, to.y);
    };
    drag({150, 150}, {170, 160});
    view.Editor().OnLButtonUp(0, 170, 160);
    ASSERT_TRUE(view.IsModified());
    TickAt(0);
    drag({180, 170}, {260, 220});
    ASSERT_TRUE(view.Editor().IsTracking());
    TickAt(kMinute);
    EXPECT_FALSE(keeper->HasCopy());
    view.Editor().OnLButtonUp(0, 260, 220);
    TickAt(kMinute + 1000);
    ASSERT_TRUE(keeper->HasCopy());
    EXPECT_EQ(Kept(), AsSaved(view)); // the whole drag, as one edit
    EXPECT_EQ(view.Document().Undo().count(), 2);
}

TEST_F(AutosaveTest, TheNextCopyFollowsAnotherMinuteOfEditing) {
    OpenSample(view);
    Edit();
    TickAt(0);
    TickAt(kMinute);
    const std::vector<uint8_t> first = Kept();
    // Nothing changed: nothing is written however long the album sits.
    TickAt(5 * kMinute);
    EXPECT_EQ(Kept(), first);
    Edit();
    TickAt(5 * kMinute + 10);
    TickAt(6 * kMinute);
    EXPECT_EQ(Kept(), first);
    TickAt(6 * kMinute + 10);
    EXPECT_NE(Kept(), first);
    EXPECT_EQ(Kept(), AsSaved(view));
}

TEST_F(AutosaveTest, UndoingBackToTheSavedAlbumRemovesTheCopy) {
    OpenSample(view);
    Edit();
    TickAt(0);
    TickAt(kMinute);
    ASSERT_TRUE(keeper->HasCopy());
    view.Undo();
    ASSERT_FALSE(view.IsModified());
    keeper->ModifiedChanged();
    EXPECT_FALSE(keeper->HasCopy());
    EXPECT_FALSE(std::filesystem::exists(keeper->CopyFile()));
}

TEST_F(AutosaveTest, ARunningProgramsCopyIsNotOfferedAndACleanExitLeavesNone) {
    OpenSample(view);
    Edit();
    TickAt(0);
    TickAt(kMinute);
    ASSERT_TRUE(keeper->HasCopy());
    TestView other;
    std::unique_ptr<CAutosave> second = Make(other.view);
    EXPECT_TRUE(second->FindKeptAlbums().empty());
    EXPECT_FALSE(second->OfferRecovery());
    EXPECT_TRUE(ui.recoveryTexts.empty());
    keeper->Discard();
    EXPECT_TRUE(StateFiles().empty());
}

TEST_F(AutosaveTest, TheLockOfAProgramThatEndedWithNothingKeptIsCleanedUp) {
    OpenSample(view);
    Edit();
    TickAt(0);
    TickAt(kMinute);
    view.SaveAlbum();
    keeper->ModifiedChanged();
    keeper.reset(); // a crash after the save: only its lock is left
    ASSERT_EQ(StateFiles().size(), 1u);
    TestView next;
    EXPECT_FALSE(Make(next.view)->OfferRecovery());
    EXPECT_TRUE(StateFiles().empty());
    EXPECT_TRUE(ui.recoveryTexts.empty());
}

TEST_F(AutosaveTest, AnAlbumNamedRelativeToTheFolderIsFoundFromAnyFolder) {
    OpenSample(view);
    const AnsiString folder = GetCurrentFolder();
    ASSERT_TRUE(SetCurrentFolder(AnsiString(dir.path().string())));
    view.Document().SetAlbumPath(AnsiString::Ascii("album.alb")); // as a command line names it
    Edit();
    TickAt(0);
    TickAt(kMinute);
    SetCurrentFolder(folder);
    keeper.reset(); // as in a crash
    TestView next;
    const std::vector<KeptAlbum> kept = Make(next.view)->FindKeptAlbums();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].albumPath.bytes(), albumPath);
}

// What each answer at the next start does with the copy of a program that
// ended without saving (its CAutosave goes without Discard, as in a crash).
TEST_F(AutosaveTest, EachAnswerAtTheNextStart) {
    struct Case {
        RecoveryChoice answer;
        bool named;
    } cases[] = {
        {RecoveryChoice::Restore, true},
        {RecoveryChoice::Restore, false},
        {RecoveryChoice::Discard, true},
        {RecoveryChoice::Later, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer) * 10 + c.named);
        std::filesystem::remove_all(state);
        std::vector<uint8_t> expected;
        {
            TestView crashed;
            if (c.named)
                OpenSample(crashed.view);
            crashed.view.AppendPage();
            std::unique_ptr<CAutosave> dying = Make(crashed.view);
            now = 0;
            dying->Tick();
            now = kMinute;
            dying->Tick();
            ASSERT_TRUE(dying->HasCopy());
            expected = AsSaved(crashed.view);
        }
        TestView next;
        std::unique_ptr<CAutosave> starting = Make(next.view);
        ASSERT_EQ(starting->FindKeptAlbums().size(), 1u);
        ui.recoveryTexts.clear();
        ui.recoveryChoice = c.answer;
        const bool restored = starting->OfferRecovery();
        ASSERT_EQ(ui.recoveryTexts.size(), 1u);
        EXPECT_TRUE(ui.recoveryTexts[0].contains(c.named ? QString::fromStdString(albumPath)
                                                         : QStringLiteral("Mobra")));
        EXPECT_EQ(restored, c.answer == RecoveryChoice::Restore);
        EXPECT_EQ(next.view.IsModified(), restored);
        // Later keeps the copy for the next start; the others leave none behind.
        EXPECT_EQ(starting->FindKeptAlbums().size(), c.answer == RecoveryChoice::Later ? 1u : 0u);
        if (!restored)
            continue;
        // The restored album is kept at once by the program that took it over.
        EXPECT_TRUE(starting->HasCopy());
        while (next.view.Presenter().IsBusy())
            next.view.IdlePass();
        EXPECT_EQ(next.view.Document().HasFileName(), c.named);
        EXPECT_EQ(next.view.Document().Title(),
                  c.named ? QStringLiteral("album.alb") : QStringLiteral("Mobra"));
        // Save puts the album, byte for byte, where it belongs (an unnamed
        // one where the person says).
        const std::string target = c.named ? albumPath : dir.file("named-now.alb");
        if (!c.named)
            ui.savePaths.push_back(QString::fromStdString(target));
        ASSERT_TRUE(next.view.SaveAlbum());
        EXPECT_EQ(ReadAllBytes(target), expected);
        starting->ModifiedChanged();
        EXPECT_FALSE(starting->HasCopy());
    }
    EXPECT_TRUE(ui.boxes.empty());
}

// A program that ended (as in a crash, its CAutosave goes without Discard)
// with its album kept; `named`: the sample album opened from its file.
std::vector<uint8_t> CrashWithACopy(AutosaveTest& t, bool named) {
    TestView crashed;
    if (named)
        t.OpenSample(crashed.view);
    crashed.view.AppendPage();
    std::unique_ptr<CAutosave> dying = t.Make(crashed.view);
    t.now = 0;
    dying->Tick();
    t.now = kMinute;
    dying->Tick();
    EXPECT_TRUE(dying->HasCopy());
    return t.AsSaved(crashed.view);
}

// What killed programs leave in the state folder: every whole copy is
// offered, one after another; what is not whole goes at the next start.
TEST_F(AutosaveTest, EveryWholeCopyIsOfferedAndWhatIsIncompleteGoesAtTheStart) {
    CrashWithACopy(*this, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(5)); // ids of their own
    CrashWithACopy(*this, false);
    std::vector<std::string> copies = StateFiles();
    ASSERT_EQ(copies.size(), 4u); // two copies, two locks
    // Left by writers killed half way, and by the earlier layout: an album
    // written before its .info (whole, its name unknown), an .info whose
    // album never came, a copy cut short.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    const std::string litter =
        "." + copies[0] + ".tmp-" + TemporaryFileHost() + "-" + std::to_string(child) + "-abcdef";
    WriteAllBytes(state + "/" + litter, {1, 2, 3});
    CAlbumFile sample;
    BuildSampleAlbum(sample);
    std::vector<uint8_t> whole;
    ASSERT_TRUE(sample.WriteToBytes(whole));
    WriteAllBytes(state + "/autosave-1-a.alb", whole);
    const std::string info = "MOBRA-AUTOSAVE 1\nnamed 1\npage 1\npath /x/y.alb";
    WriteAllBytes(state + "/autosave-2-b.info", std::vector<uint8_t>(info.begin(), info.end()));
    std::vector<uint8_t> cut = ReadAllBytes(state + "/" + copies[0]);
    cut.resize(cut.size() - 10);
    WriteAllBytes(state + "/autosave-3-c.autosave", cut);

    TestView next;
    ui.recoveryChoice = RecoveryChoice::Later;
    EXPECT_FALSE(Make(next.view)->OfferRecovery());
    EXPECT_EQ(ui.recoveryTexts.size(), 3u);
    copies.push_back("autosave-1-a.alb");
    copies.push_back("autosave-1-a.lock"); // taken while it was offered
    std::sort(copies.begin(), copies.end());
    EXPECT_EQ(StateFiles(), copies);

    ui.recoveryChoice = RecoveryChoice::Discard;
    EXPECT_FALSE(Make(next.view)->OfferRecovery());
    EXPECT_EQ(ui.recoveryTexts.size(), 6u);
    EXPECT_TRUE(StateFiles().empty());
}

// The copy knows what the album's file was: one that another program wrote
// meanwhile is not overwritten by the restored album without a question.
TEST_F(AutosaveTest, ARestoredAlbumAsksBeforeItOverwritesAFileChangedMeanwhile) {
    CrashWithACopy(*this, true);
    CAlbumFile changed;
    BuildSampleAlbum(changed);
    changed.ClearPages();
    AnsiString path;
    ASSERT_TRUE(NativeToWindowsPath(albumPath, path));
    changed.SetFilePath(path);
    ASSERT_EQ(changed.Write(), 0);
    const std::vector<uint8_t> theirs = ReadAllBytes(albumPath);
    TestView next;
    ui.recoveryChoice = RecoveryChoice::Restore;
    ASSERT_TRUE(Make(next.view)->OfferRecovery());
    ui.changedChoice = ChangedFileChoice::Cancel;
    EXPECT_FALSE(next.view.SaveAlbum());
    EXPECT_EQ(ui.changedTexts.size(), 1u);
    EXPECT_EQ(ReadAllBytes(albumPath), theirs);
}

// A full disk, as a file-size limit in a child process: the copy fails, the
// album and the earlier copy stay as they were, and the person is told once.
TEST_F(AutosaveTest, AFullDiskChangesNothingAndIsToldOnce) {
    OpenSample(view);
    Edit();
    TickAt(0);
    TickAt(kMinute);
    const std::vector<uint8_t> earlier = Kept();
    const std::vector<uint8_t> onDisk = ReadAllBytes(albumPath);
    Edit();
    const std::vector<uint8_t> album = AsSaved(view);
    auto onAFullDisk = [&] {
        std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails with EFBIG
        const rlimit small{64, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &small);
        for (int m = 2; m <= 5; ++m)
            TickAt(m * kMinute + 1);
        const bool told = ui.Count(autosave_msg::kFailed) == 1 && ui.boxes.size() == 1 &&
                          ui.boxes[0].text.contains(QString::fromLocal8Bit(strerror(EFBIG)));
        const bool same = AsSaved(view) == album && view.IsModified() && Kept() == earlier &&
                          ReadAllBytes(albumPath) == onDisk &&
                          StateFiles().size() == 2; // .autosave .lock: no temporary left
        fprintf(stderr, "told once: %d, nothing changed: %d\n", told, same);
        // Room again: the next minute keeps the album.
        const rlimit room{RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &room);
        TickAt(6 * kMinute + 2);
        fprintf(stderr, "kept afterwards: %d\n", Kept() == album);
        std::_Exit(0);
    };
    GTEST_FLAG_SET(death_test_style, "fast"); // the child goes on from this state
    EXPECT_EXIT(onAFullDisk(), ::testing::ExitedWithCode(0),
                "told once: 1, nothing changed: 1\nkept afterwards: 1");
}

} // namespace
