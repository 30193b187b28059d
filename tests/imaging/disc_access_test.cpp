/*
 * Checks how a disc is found, opened and watched for a change. Discs are folders made by MakeDisc
 * and put behind drive letters by DiscDrives, so inserting a disc means setting another table. The
 * drive and the identity found are shared state behind DiscDrive() and DiscIdentity(), which the
 * fixtures clear around the tests. In the disc change tests CDiscServices talks to a
 * RecordingHost, gets its answers from CannedUi, and reads a clock that moves on only when it
 * waits, so eight-second waits pass at once.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <map>

#include "imaging/disc_access.h"
#include "imaging/disc_services.h"
#include "imaging/support/disc_fixture.h"
#include "objects/page_object.h"
#include "objects/ui_services.h"
#include "platform/string_table.h"
#include "support/canned_ui.h"
#include "support/temp_dir.h"
#include "view/dovu_view.h"

namespace {

using disc_fixture::DiscDrives;
using disc_fixture::DiscLayout;
using disc_fixture::MakeDisc;

// The disc messages shown, by string id (0 for any other).
std::vector<int> Shown(const CannedUi& ui) {
    // One id is added per box in the order shown, so comparing the vector checks the number, the
    // order and the text of the messages together.
    std::vector<int> ids;
    for (const CannedUi::Box& b : ui.boxes) {
        int id = 0;
        for (int candidate : {2006, 2007, 2008})
            if (b.text == LoadString(candidate))
                id = candidate;
        ids.push_back(id);
    }
    return ids;
}

std::pair<MsgButtons, MsgIcon> KindOf(const CannedUi::Box& b) {
    return {b.buttons, b.icon};
}

class CountingPicture : public CPageObject {
public:
    explicit CountingPicture(int16_t kind) { kind_ = kind; }
    void Refresh() override { ++refreshed; }
    int refreshed = 0;
};

// Counts what the services ask of the main window. The test sets playback and objects itself; the
// pointers in objects are not owned.
class RecordingHost : public IDiscHost {
public:
    void ServiceSound(uint32_t ms) override { sound.push_back(ms); }
    void StopPageSound() override { ++stops; }
    void StartPageSound() override { ++starts; }
    void RedrawEditArea() override { ++redraws; }
    const std::vector<CPageObject*>& PageObjects() override { return objects; }
    void RefreshDiscWindow() override { ++windowRefreshes; }
    void ActivateMainWindow() override { ++activations; }
    bool IsPlaybackRunning() const override { return playback; }

    std::vector<uint32_t> sound;
    int stops = 0, starts = 0, redraws = 0, windowRefreshes = 0, activations = 0;
    bool playback = false;
    std::vector<CPageObject*> objects;
};

// Every test starts with no known drive or identity.
class DiscTest : public ::testing::Test {
protected:
    void SetUp() override {
        // FindDiscDrive keeps a drive once it has one, even the fallback, so a value left by an
        // earlier test would decide the result of this one.
        DiscDrive().clear();
        DiscIdentity().clear();
    }
    void TearDown() override {
        DiscDrive().clear();
        DiscIdentity().clear();
    }
    TempDir tmp;
};

TEST(DiscPaths, NamesForDriveF) {
    const AnsiString f = AnsiString::Ascii("F:");
    EXPECT_EQ(OverviewPathOf(f).bytes(), "F:\\velkon\\overview.vkd");
    EXPECT_EQ(PictureFolderOf(f).bytes(), "F:\\velkon\\IMAGES\\");
    AnsiString path;
    // The number is filled up to four digits but not cut to them, and the call replaces what path
    // held before.
    CImageBase::MakeImagePath(path, 12, PictureFolderOf(f));
    EXPECT_EQ(path.bytes(), "F:\\velkon\\IMAGES\\img0012.vkd");
    CImageBase::MakeImagePath(path, 12345, PictureFolderOf(f));
    EXPECT_EQ(path.bytes(), "F:\\velkon\\IMAGES\\img12345.vkd");
}

TEST(ResolutionFor, ThresholdsAndTheEditingLimit) {
    // In playback the limit is ignored: 1844 gives 5 with a limit of 3. Otherwise the limit caps
    // the choice, so 1000, which would be 4, gives 3 with a limit of 3 and 4 with a limit of 4.
    struct Case {
        double needed;
        bool playback;
        DiscResolution limit, expected;
    } cases[] = {
        {192, true, 3, 1},   {193, true, 3, 2},   {460, true, 3, 2},   {461, true, 3, 3},
        {921, true, 3, 3},   {922, true, 3, 4},   {1843, true, 3, 4},  {1844, true, 3, 5},
        {1844, false, 3, 3}, {1000, false, 3, 3}, {1000, false, 4, 4}, {300, false, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolutionForLongSide(c.needed, c.playback, c.limit), c.expected)
            << c.needed << " playback " << c.playback << " limit " << c.limit;
}

// The sides are divided by the share that trimming leaves: 300 / 0.75 = 400, and 480 / 0.5 = 960.
// By the steps above, 300 and 400 lie between 193 and 460 and give 2, and 960 lies between 922 and
// 1843 and gives 4.
TEST(ResolutionFor, UsesTheLongerSideOfTheFullSize) {
    // 300 x 200 untrimmed needs 300: 1/4BASE.
    EXPECT_EQ(ResolutionFor(RECT{0, 0, 300, 200}, Trimming{}, false, 3), 2);
    // A quarter trimmed off the left: the whole picture is 400 wide... still 2.
    EXPECT_EQ(ResolutionFor(RECT{0, 0, 300, 200}, Trimming{0.75, 1, 1, 1}, false, 3), 2);
    // Trimmed to half on both axes of a 480-high rectangle: 960 needed.
    EXPECT_EQ(ResolutionFor(RECT{0, 0, 200, 480}, Trimming{0.5, 1, 1, 0.5}, true, 3), 4);
}

TEST_F(DiscTest, NoOpticalDriveFallsBackToQ) {
    DiscDrives drives({});
    AnsiString drive;
    EXPECT_EQ(FindDiscDrive(drive), -2);
    EXPECT_EQ(drive.bytes(), "Q:");
    // The fallback is kept like a found drive.
    EXPECT_EQ(FindDiscDrive(drive), 0);
    // From the second call on the result is 0 although no drive exists, so 0 does not prove a disc
    // is there; HasOverview tells that.
    EXPECT_EQ(drive.bytes(), "Q:");
    EXPECT_EQ(HasOverview(drive), 0);
    EXPECT_EQ(RememberDiscIdentity(drive), -1);
    EXPECT_TRUE(DiscIdentity().empty());
}

TEST_F(DiscTest, DiscFolderIsFoundAsADriveAndKept) {
    MakeDisc(tmp.path() / "disc", DiscLayout{});
    DiscDrives drives({(tmp.path() / "disc").string()});
    AnsiString drive;
    ASSERT_EQ(FindDiscDrive(drive), 0);
    EXPECT_EQ(drive.bytes(), "D:");
    EXPECT_EQ(HasOverview(drive), 1);
    EXPECT_EQ(RememberDiscIdentity(drive), 0);
    EXPECT_EQ(DiscIdentity().bytes(), "TESTDISC-0001");
    EXPECT_EQ(IsSameDisc(drive), 1);
    // Another table does not move the drive found once.
    drives.Set({(tmp.path() / "none").string(), (tmp.path() / "disc").string()});
    // The disc is now second in the table behind a folder that does not exist, yet the kept D: is
    // returned.
    EXPECT_EQ(FindDiscDrive(drive), 0);
    EXPECT_EQ(drive.bytes(), "D:");
}

TEST_F(DiscTest, EnvironmentDiscAndUpperCaseCopy) {
    DiscLayout layout;
    layout.upperCase = true;
    layout.identity = "UPPER-COPY";
    layout.pictures = 1;
    MakeDisc(tmp.path() / "copy", layout);
    DiscDrives restore({}); // the table is emptied again afterwards
    const char* before = std::getenv("MOBRA_DISC");
    // The text is copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = before ? before : "";
    setenv("MOBRA_DISC", (tmp.path() / "copy").c_str(), 1);
    // The variable needs to hold only during this call, so the old state comes back right after
    // it: the old text if there was one, else no variable.
    DriveTable::Instance().Configure({}, true);
    if (before)
        setenv("MOBRA_DISC", saved.c_str(), 1);
    else
        unsetenv("MOBRA_DISC");

    AnsiString drive;
    ASSERT_EQ(FindDiscDrive(drive), 0);
    EXPECT_EQ(drive.bytes(), "D:");
    EXPECT_EQ(HasOverview(drive), 1);
    ASSERT_EQ(RememberDiscIdentity(drive), 0);
    EXPECT_EQ(DiscIdentity().bytes(), "UPPER-COPY");

    CDiscOverview overview;
    // The 8 entries belong to the overview file; the layout asked for just one picture file.
    EXPECT_EQ(overview.CountEntries(OverviewPathOf(drive)), 8);

    // A picture file of the copy opens through its lower-case name.
    AnsiString path;
    CImageBase::MakeImagePath(path, 1, PictureFolderOf(drive));
    HVKDIMAGE image = 0;
    VKDFILE file = VKD_NO_FILE;
    ASSERT_EQ(CImageBase::OpenImageFile(path, image, file), 0);
    // The rectangle depends on the resolution chosen, so that is set before GetImageRect is asked;
    // resolution 2 gives 384 x 256.
    ASSERT_EQ(VkdSetResolution(image, 2), VKD_OK);
    RECT r{};
    EXPECT_EQ(CImageBase::GetImageRect(image, r), 0);
    EXPECT_EQ(r, (RECT{0, 0, 384, 256}));
    EXPECT_EQ(CImageBase::CloseImageFile(image, file), 0);
    EXPECT_EQ(file, VKD_NO_FILE);
}

TEST_F(DiscTest, OpenOfAMissingOrForeignFileFails) {
    std::filesystem::create_directories(tmp.path() / "velkon");
    WriteAllBytes((tmp.path() / "velkon" / "overview.vkd").string(), {'n', 'o', 't'});
    DiscDrives drives({tmp.path().string()});
    HVKDOVERVIEW overview = 7;
    VKDFILE file = 0;
    EXPECT_EQ(
        CImageBase::OpenOverviewFile(AnsiString::Ascii("D:\\velkon\\missing.vkd"), overview, file),
        -1);
    EXPECT_EQ(file, VKD_NO_FILE);
    EXPECT_EQ(
        CImageBase::OpenOverviewFile(AnsiString::Ascii("D:\\velkon\\overview.vkd"), overview, file),
        -1);
    EXPECT_EQ(file, VKD_NO_FILE) << "closed again after the library refused it";
    EXPECT_EQ(HasOverview(AnsiString::Ascii("D:")), 0);
}

// ---- Disc change --------------------------------------------------------------

class DiscChangeTest : public DiscTest {
protected:
    void SetUp() override {
        DiscTest::SetUp();
        DiscLayout a;
        a.identity = "DISC-A";
        MakeDisc(tmp.path() / "a", a);
        DiscLayout b;
        b.identity = "DISC-B";
        // With 3 entries here and 8 on the first disc, the picture count tells which one was read.
        b.entries = 3;
        MakeDisc(tmp.path() / "b", b);
        std::filesystem::create_directories(tmp.path() / "empty");
        Insert("a");
        // The second function is the wait: each call adds 500 ms and runs whatever is planned for
        // that exact time. now starts at 1000, so a time in atTime that is not a whole number of
        // half seconds away is skipped. count is asked first, since atTime[now] would add an empty
        // function and calling that throws.
        services.SetClock([this] { return now; },
                          [this] {
                              now += 500;
                              if (atTime.count(now))
                                  atTime[now]();
                          });
        host.objects = {&disc, &bitmap, &animation, &zoom};
        // Every message a test does not answer is a fault.
        ui.respond = [](const CannedUi::Box& b) {
            ADD_FAILURE() << "unexpected message " << b.text.toStdString();
            return MsgResult::Cancel;
        };
    }
    void TearDown() override {
        drives.Set({});
        DiscTest::TearDown();
    }
    void Insert(const std::string& name) { drives.Set({(tmp.path() / name).string()}); }

    DiscDrives drives{{}};
    CannedUi ui;
    RecordingHost host;
    CDiscServices services{&host};
    uint32_t now = 1000;
    std::map<uint32_t, std::function<void()>> atTime;
    CountingPicture disc{kObjectPicture}, bitmap{kObjectBitmapPicture}, animation{kObjectAnimation},
        zoom{kObjectZoomPicture};
};

TEST_F(DiscChangeTest, EmptyIdentityIsFilledWithoutAMessage) {
    EXPECT_EQ(services.CheckDiscIdentity(), 0);
    EXPECT_EQ(DiscIdentity().bytes(), "DISC-A");
    EXPECT_EQ(services.CheckDiscIdentity(), 0);
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(DiscChangeTest, NewDiscAndYesRereadsEveryDiscPicture) {
    ASSERT_EQ(services.CheckDiscIdentity(), 0);
    Insert("b");
    ui.answers = {MsgResult::Yes};
    EXPECT_EQ(services.CheckDiscIdentity(), -1);
    EXPECT_EQ(Shown(ui), (std::vector<int>{2007}));
    EXPECT_EQ(KindOf(ui.boxes[0]), std::make_pair(MsgButtons::YesNo, MsgIcon::Question));
    EXPECT_EQ(DiscIdentity().bytes(), "DISC-B");
    EXPECT_EQ(host.activations, 1);
    EXPECT_EQ(host.redraws, 2);
    EXPECT_EQ(host.windowRefreshes, 1);
    EXPECT_EQ(host.stops, 1);
    EXPECT_EQ(host.starts, 1);
    EXPECT_EQ(disc.refreshed + animation.refreshed + zoom.refreshed, 3);
    // A bitmap picture does not come from the disc, so it is left alone.
    EXPECT_EQ(bitmap.refreshed, 0);
    EXPECT_EQ(services.CountDiscPictures(), 3);
}

TEST_F(DiscChangeTest, NoAndTheFirstDiscBackWithinTheWaitContinuesQuietly) {
    ASSERT_EQ(services.CheckDiscIdentity(), 0);
    Insert("b");
    ui.answers = {MsgResult::No};
    // This is 3 seconds after the question, within the wait of 8. The result is still -1, but the
    // pictures are not read again, as the first disc is back.
    atTime[4000] = [this] { Insert("a"); };
    EXPECT_EQ(services.CheckDiscIdentity(), -1);
    EXPECT_EQ(Shown(ui), (std::vector<int>{2007}));
    EXPECT_EQ(DiscIdentity().bytes(), "DISC-A");
    EXPECT_EQ(disc.refreshed, 0);
}

TEST_F(DiscChangeTest, NoWithoutTheFirstDiscAsksEveryEightSecondsUntilCancel) {
    ASSERT_EQ(services.CheckDiscIdentity(), 0);
    Insert("b");
    std::vector<uint32_t> shownAt;
    ui.onMessage = [&](const CannedUi::Box&) { shownAt.push_back(now); };
    // No starts a wait of 8 seconds, that is 16 steps of the clock. With the disc still wrong,
    // message 2008 comes at 9000 and, after OK, at 17000. Cancel leads back to the first question,
    // and Yes then accepts the new disc.
    ui.answers = {MsgResult::No, MsgResult::Ok, MsgResult::Cancel, MsgResult::Yes};
    EXPECT_EQ(services.CheckDiscIdentity(), -1);
    EXPECT_EQ(Shown(ui), (std::vector<int>{2007, 2008, 2008, 2007}));
    EXPECT_EQ(KindOf(ui.boxes[1]), std::make_pair(MsgButtons::OkCancel, MsgIcon::Exclamation));
    ASSERT_EQ(shownAt.size(), 4u);
    EXPECT_EQ(shownAt[1] - shownAt[0], 8000u);
    EXPECT_EQ(shownAt[2] - shownAt[1], 8000u);
    EXPECT_EQ(DiscIdentity().bytes(), "DISC-B") << "re-read after the last Yes";
}

TEST_F(DiscChangeTest, CancelWithTheFirstDiscBackEnds) {
    ASSERT_EQ(services.CheckDiscIdentity(), 0);
    Insert("b");
    ui.answers = {MsgResult::No, MsgResult::Cancel};
    // The disc returns while the second message is up. Cancel then finds the first disc in the
    // drive, so the question 2007 is not asked again as it is in the test above.
    ui.onMessage = [this](const CannedUi::Box& b) {
        if (b.text == LoadString(2008))
            Insert("a");
    };
    EXPECT_EQ(services.CheckDiscIdentity(), -1);
    EXPECT_EQ(Shown(ui), (std::vector<int>{2007, 2008}));
}

TEST_F(DiscChangeTest, EnsureDiscAsksForAMissingDisc) {
    Insert("empty");
    ui.answers = {MsgResult::Cancel};
    EXPECT_EQ(services.EnsureDisc(), -2);
    EXPECT_EQ(Shown(ui), (std::vector<int>{2006}));
    EXPECT_EQ(KindOf(ui.boxes[0]), std::make_pair(MsgButtons::RetryCancel, MsgIcon::Exclamation));

    // Retry, and the disc comes within the wait: its identity is taken.
    ui.boxes.clear();
    ui.answers = {MsgResult::Retry};
    atTime[now + 3000] = [this] { Insert("a"); };
    // -1 tells that a disc came only after asking; its identity is already taken, so the next call
    // gives 0.
    EXPECT_EQ(services.EnsureDisc(), -1);
    EXPECT_EQ(Shown(ui), (std::vector<int>{2006}));
    EXPECT_EQ(DiscIdentity().bytes(), "DISC-A");
    // Present and the same: nothing to ask.
    EXPECT_EQ(services.EnsureDisc(), 0);
}

TEST_F(DiscChangeTest, EnsureDiscAsksAgainWhenNoDiscCameAndIsQuietInPlayback) {
    Insert("empty");
    ui.answers = {MsgResult::Retry, MsgResult::Cancel};
    const uint32_t start = now;
    EXPECT_EQ(services.EnsureDisc(), -2);
    EXPECT_EQ(Shown(ui), (std::vector<int>{2006, 2006}));
    // Retry waits out the full 8 seconds before the second message.
    EXPECT_GE(now - start, 8000u);

    ui.boxes.clear();
    host.playback = true;
    // The drive is still empty, so during playback 0 means go on, not that a disc is present.
    EXPECT_EQ(services.EnsureDisc(), 0);
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(DiscChangeTest, CountDiscPicturesAsksAndGivesUp) {
    EXPECT_EQ(services.CountDiscPictures(), 8);
    Insert("empty");
    ui.answers = {MsgResult::Cancel};
    EXPECT_EQ(services.CountDiscPictures(), 0);
    EXPECT_EQ(Shown(ui), (std::vector<int>{2006}));
    // During playback nobody is asked, and no disc means no pictures.
    host.playback = true;
    EXPECT_EQ(services.CountDiscPictures(), 0);
}

TEST_F(DiscTest, TheViewStartsWithoutDriveOrIdentityAndForwards) {
    MakeDisc(tmp.path() / "disc", DiscLayout{});
    DiscDrives drives({(tmp.path() / "disc").string()});
    // Stale values are planted here so that the checks below show the view clearing both when it
    // is made.
    DiscDrive() = AnsiString::Ascii("Q:");
    DiscIdentity() = AnsiString::Ascii("OLD");
    CDovuView view;
    EXPECT_TRUE(DiscDrive().empty());
    EXPECT_TRUE(DiscIdentity().empty());
    EXPECT_EQ(view.CountDiscPictures(), 8);
    EXPECT_EQ(view.EnsureDisc(), 0);
    EXPECT_EQ(DiscIdentity().bytes(), "TESTDISC-0001");
    // In playback nobody is asked for a missing disc.
    drives.Set({(tmp.path() / "nothing").string()});
    Program().playback = 1;
    EXPECT_EQ(view.EnsureDisc(), 0);
    // Program() is shared by the tests, so playback must not stay on.
    Program().playback = 0;
}

} // namespace
