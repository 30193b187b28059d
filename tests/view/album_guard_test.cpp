// Two programs on one album: the lock beside it at open, the question of a
// second opener, the check of the file at Save, and Save of a read-only album.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include "album/album_file.h"
#include "album/album_lock.h"
#include "album/album_sample.h"
#include "platform/native_path.h"
#include "support/canned_ui.h"
#include "support/ended_process.h"
#include "support/temp_dir.h"
#include "view/album_guard.h"
#include "view/document_commands.h"
#include "view/support/view_test_support.h"

namespace {

namespace fs = std::filesystem;

struct GuardTest : ::testing::Test {
    CannedUi ui;
    TempDir dir;
    InFolder cwd{dir.path()};
    TestView tv;
    CDovuView& view = tv.view;
    const std::string album = dir.file("trip.alb");
    const std::string lockFile = CAlbumLock::LockFileOf(album);

    GuardTest() {
        CAlbumFile sample;
        BuildSampleAlbum(sample);
        sample.SetFilePath(Path(album));
        EXPECT_EQ(sample.Write(), 0);
    }
    static AnsiString Path(const std::string& native) {
        AnsiString path;
        EXPECT_TRUE(NativeToWindowsPath(native, path));
        return path;
    }
    static void Open(TestView& t, const std::string& native) {
        t.view.OpenAlbumFile(Path(native));
        t.RunUntilBuilt();
    }
    static void Edit(TestView& t) {
        t.view.AppendPage();
        t.RunUntilBuilt();
    }
    // A lock of a program that runs on this host (process 1 always does).
    void LockedByAnother() {
        const AlbumLockInfo other{"hanako", AlbumLockInfo::Mine().host, 1, 1700000000};
        const std::string text = other.ToText();
        WriteAllBytes(lockFile, std::vector<uint8_t>(text.begin(), text.end()));
    }
    std::vector<uint8_t> LockBytes() const { return ReadAllBytes(lockFile); }
    long LockPid() const {
        const std::vector<uint8_t> bytes = LockBytes();
        const auto info = AlbumLockInfo::Parse(std::string(bytes.begin(), bytes.end()));
        return info ? info->pid : 0;
    }
};

TEST_F(GuardTest, AnOpenAlbumHasItsLockUntilANewOneReplacesIt) {
    Open(tv, album);
    ASSERT_TRUE(fs::exists(lockFile));
    EXPECT_EQ(LockPid(), ::getpid());
    EXPECT_TRUE(ui.inUseTexts.empty());
    view.NewAlbum();
    EXPECT_FALSE(fs::exists(lockFile));
}

TEST_F(GuardTest, AStaleLockIsTakenOverWithoutAQuestion) {
    const std::string stale =
        AlbumLockInfo{"taro", AlbumLockInfo::Mine().host, EndedProcess(), 1700000000}.ToText();
    WriteAllBytes(lockFile, std::vector<uint8_t>(stale.begin(), stale.end()));
    Open(tv, album);
    EXPECT_TRUE(ui.inUseTexts.empty());
    EXPECT_EQ(view.Document().Title(), "trip.alb");
    EXPECT_EQ(LockPid(), ::getpid());
}

// Another program has the album open: who and since when is said, and each
// answer does what it says.
TEST_F(GuardTest, ASecondOpenerIsToldWhoHasTheAlbumAndChooses) {
    for (const InUseChoice answer :
         {InUseChoice::Cancel, InUseChoice::ReadOnly, InUseChoice::OpenAnyway}) {
        SCOPED_TRACE(static_cast<int>(answer));
        TestView t;
        LockedByAnother();
        const std::vector<uint8_t> theirs = LockBytes();
        const std::vector<uint8_t> onDisk = ReadAllBytes(album);
        ui.inUseTexts.clear();
        ui.fileDialogs.clear();
        ui.inUseChoice = answer;
        Open(t, album);
        ASSERT_EQ(ui.inUseTexts.size(), 1u);
        const QString& text = ui.inUseTexts[0];
        EXPECT_TRUE(text.contains(QStringLiteral("trip.alb")) &&
                    text.contains(QStringLiteral("hanako")) &&
                    text.contains(QString::fromStdString(AlbumLockInfo::Mine().host)) &&
                    text.contains(QStringLiteral("2023/11/1")))
            << text.toStdString();
        EXPECT_EQ(t.view.Document().HasFileName(), answer != InUseChoice::Cancel);
        EXPECT_EQ(t.view.DocumentCommands().Guard().IsReadOnly(), answer == InUseChoice::ReadOnly);
        if (answer == InUseChoice::Cancel)
            continue;
        // Their lock stays theirs either way.
        EXPECT_EQ(LockBytes(), theirs);
        Edit(t);
        // Read-only: Save asks for another name (cancelled here) and the
        // file stays; opened anyway: Save writes it.
        const bool saved = t.view.SaveAlbum();
        EXPECT_EQ(saved, answer == InUseChoice::OpenAnyway);
        EXPECT_EQ(ui.fileDialogs.size(), answer == InUseChoice::ReadOnly ? 1u : 0u);
        EXPECT_EQ(ReadAllBytes(album) == onDisk, answer == InUseChoice::ReadOnly);
        // Saved under another name, the album is that file's, read-write.
        if (answer == InUseChoice::ReadOnly) {
            ui.savePaths.push_back(QString::fromStdString(dir.file("mine.alb")));
            ASSERT_TRUE(t.view.SaveAlbum());
            EXPECT_FALSE(t.view.DocumentCommands().Guard().IsReadOnly());
            EXPECT_TRUE(fs::exists(CAlbumLock::LockFileOf(dir.file("mine.alb"))));
        }
        EXPECT_EQ(LockBytes(), theirs);
    }
}

// Both programs opened the album; the first saved a page. The second one's
// Save asks before it would overwrite it, and each answer does what it says.
TEST_F(GuardTest, TheSecondSaveAsksBeforeItOverwritesTheFirstOnesWork) {
    for (const ChangedFileChoice answer :
         {ChangedFileChoice::Cancel, ChangedFileChoice::SaveAs, ChangedFileChoice::Overwrite}) {
        SCOPED_TRACE(static_cast<int>(answer));
        TestView first, second;
        Open(first, album);
        Open(second, album);
        Edit(first);
        ASSERT_TRUE(first.view.SaveAlbum());
        const std::vector<uint8_t> firstSaved = ReadAllBytes(album);
        Edit(second);
        Edit(second);
        ui.changedTexts.clear();
        ui.changedChoice = answer;
        const std::string other = dir.file("second.alb");
        ui.savePaths.push_back(QString::fromStdString(other));
        const bool saved = second.view.SaveAlbum();
        ASSERT_EQ(ui.changedTexts.size(), 1u);
        EXPECT_TRUE(ui.changedTexts[0].contains(QStringLiteral("trip.alb")));
        EXPECT_EQ(saved, answer != ChangedFileChoice::Cancel);
        EXPECT_EQ(ReadAllBytes(album) == firstSaved, answer != ChangedFileChoice::Overwrite);
        EXPECT_EQ(fs::exists(other), answer == ChangedFileChoice::SaveAs);
        EXPECT_EQ(second.view.IsModified(), answer == ChangedFileChoice::Cancel);
        // Once written, the next Save has nothing to ask.
        if (saved) {
            Edit(second);
            EXPECT_TRUE(second.view.SaveAlbum());
            EXPECT_EQ(ui.changedTexts.size(), 1u);
        }
        ui.savePaths.clear();
        fs::remove(other);
    }
}

TEST_F(GuardTest, AFileOnlyTouchedOrGoneIsSavedWithoutAQuestion) {
    Open(tv, album);
    Edit(tv);
    fs::last_write_time(album, fs::last_write_time(album) + std::chrono::hours(1));
    EXPECT_TRUE(view.SaveAlbum());
    Edit(tv);
    fs::remove(album);
    EXPECT_TRUE(view.SaveAlbum());
    EXPECT_TRUE(ui.changedTexts.empty());
    EXPECT_TRUE(fs::exists(album));
}

} // namespace
