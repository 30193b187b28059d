// The view's page sound: which sound plays with which page, when it goes
// on, stops or fades, what the user is told about a sound that cannot play,
// and the sound-settings command.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/native_path.h"
#include "render/support/wave_fixture.h"
#include "render/wave_player.h"
#include "support/temp_dir.h"
#include "view/page_operations.h"
#include "view/page_sound.h"
#include "view/playback_controller.h"
#include "view/support/view_test_support.h"

using namespace wave_fixture;
namespace fs = std::filesystem;

namespace {

// One page's sound as MakeAlbum writes it into the mount's record. `file` may be given without
// ".wav"; a sound with `on` 0 is not played even when a file is named.
struct Sound {
    const char* file;
    int32_t on;
    int32_t loop;
};

// Runs the real view with a real CWavePlayer on a software device, so a test decides when time
// passes and when samples are played. The member order matters: `view` and `doc` refer into `tv`,
// and `player` needs `device` and `clock` to exist before it and to outlive it.
struct PageSoundTest : ::testing::Test {
    CannedUi ui;
    TempDir dir;
    TestView tv;
    CDovuView& view = tv.view;
    CDovuDoc& doc = view.Document();
    SoftWaveOut device;
    uint32_t clock = 0;
    // The second function is the player's wait. Each call moves the clock 1 ms and lets the device
    // play that much sound, 22050 / 1000 = 22 blocks for the test format, so a fade inside the
    // player runs to its end without real time passing.
    CWavePlayer player{device, WaveClock{[this] { return clock; },
                                         [this] {
                                             ++clock;
                                             device.Play(device.format.samplesPerSec / 1000 *
                                                         device.format.blockAlign);
                                         }}};
    // Copied before the constructor's body changes the folders, so the destructor puts back the
    // values from before the test.
    ProgramValues saved = Program();
    const WaveFormat format = Pcm(22050, 8, 1);
    const std::vector<uint8_t> tune = Samples(format, 2000);

    PageSoundTest() {
        fs::create_directories(dir.path() / "Sound");
        WriteSound("Tune.wav", Wav(format, tune));
        WriteSound("Other.wav", Wav(format, Samples(format, 3000, 7)));
        AnsiString folder;
        // The slash at the end makes the result a folder, to which the relative ".\Sound\" set
        // below is joined.
        EXPECT_TRUE(NativeToWindowsPath(dir.path().string() + "/", folder));
        Program().albumFolder = folder;
        Program().soundFolder = AnsiString::Ascii(".\\Sound\\");
        view.SetWavePlayer(&player);
    }
    ~PageSoundTest() override {
        // The view is destroyed after the player, since `tv` is declared first, so it must let go
        // of the player here.
        view.SetWavePlayer(nullptr);
        // These values are shared by the whole program. Putting them back also ends the playback
        // mode for tests that leave `playback` at 1.
        Program() = saved;
    }
    void WriteSound(const std::string& name, const std::vector<uint8_t>& bytes) {
        WriteAllBytes((dir.path() / "Sound" / name).string(), bytes);
    }
    // An album of one mount per page with these sounds; page `current` shown.
    void MakeAlbum(const std::vector<Sound>& sounds, uint32_t current = 1) {
        // The colour carries the page number in its red part: page 1 is RGB(1, 2, 3), which a test
        // later looks for in the page's pixels.
        tv.MakeMountAlbum(static_cast<uint32_t>(sounds.size()), current,
                          [](uint32_t n) { return RGB(n, 2, 3); });
        for (uint32_t n = 1; n <= sounds.size(); ++n) {
            // The sound belongs to the mount, the first record of each page. It is written
            // straight into the record, past the undo list.
            MountRecord& m = *doc.Album().FindPage(n)->records[0].Get<MountRecord>();
            m.soundFile = AnsiString::Ascii(sounds[n - 1].file);
            m.soundOn = sounds[n - 1].on;
            m.soundLoop = sounds[n - 1].loop;
        }
        // Shown after the sounds are in the records, because showing the page is what starts its
        // sound.
        view.ShowPage();
        tv.RunUntilBuilt();
        // From here on, IsModified() reports just what the test itself causes.
        view.ClearModified();
    }
    void Idle(int passes = 1) {
        for (int i = 0; i < passes; ++i)
            view.IdlePass();
    }
    // Plays and services until the sound has ended by itself.
    void PlayToTheEnd() {
        // The limit lets a sound that never ends, such as a loop nobody stops, fail the test's
        // next check instead of hanging it. TimerService() follows each stretch played so that the
        // page sound can notice the end.
        for (int i = 0; i < 1000 && view.PageSound().HasSound(); ++i) {
            device.Play(1024);
            view.PageSound().TimerService();
        }
    }
    CPageSound& sound() { return view.PageSound(); }
};

TEST_F(PageSoundTest, APageStartsItsSoundLoopedOrOnceAsItsMountSays) {
    // PassesLeft() is 0 for an endless loop and 1 for a sound played once, so the expected value
    // is the reverse of the flag.
    for (int32_t loop : {1, 0}) {
        MakeAlbum({{"tune", 1, loop}});
        ASSERT_TRUE(sound().HasSound()) << loop;
        EXPECT_EQ(sound().CurrentName(), AnsiString::Ascii("tune.wav")); // ".wav" added
        EXPECT_EQ(player.PassesLeft(), loop ? 0 : 1);
        EXPECT_TRUE(sound().IsTimerRunning());
        // A playing sound needs service from time to time, so the view asks for timed passes
        // rather than none.
        EXPECT_EQ(view.PendingIdleWork(), IdleDemand::Timed);
        Idle();
        EXPECT_EQ(player.State(), CWavePlayer::kLastQueued); // queued to the device
        // The device must hold the file's samples from the first one on, unchanged.
        EXPECT_TRUE(std::equal(tune.begin(), tune.end(), device.buffer));
        // Without this stop the next round would find the same file playing and let it go on
        // instead of starting it with the other loop setting.
        view.StopPageSound();
        EXPECT_FALSE(sound().IsTimerRunning());
    }
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(PageSoundTest, ASoundThatCannotPlayIsSaidOnceAndNothingElseChanges) {
    // `prepare` breaks one thing before the album is made; the end of the loop undoes it.
    // `deviceError` says whether the box must carry the device's own words.
    struct Bad {
        const char* name;
        std::function<void()> prepare;
        const char* file;
        bool deviceError;
    };
    const std::vector<Bad> cases = {
        {"missing file", [] {}, "NoSuch", false},
        {"damaged file",
         [this] {
             // Six bytes: the RIFF tag and a piece of its size field. A RIFF header takes twelve,
             // so the file exists but cannot be read as a sound.
             WriteSound("Bad.wav", {'R', 'I', 'F', 'F', 0, 0});
         },
         "Bad", false},
        {"missing sound folder", [] { Program().soundFolder = AnsiString::Ascii(".\\NoFolder\\"); },
         "Tune", false},
        {"busy device", [this] { device.openError = "Device or resource busy"; }, "Tune", true},
    };
    for (const Bad& c : cases) {
        ui.boxes.clear();
        c.prepare();
        MakeAlbum({{c.file, 1, 1}, {"", 0, 1}});
        // The album's bytes are taken after it is made and before the idle passes, so a failure
        // that switched the sound off in the record or cleared its name would show as a
        // difference.
        std::vector<uint8_t> before;
        ASSERT_TRUE(doc.Album().WriteToBytes(before));
        // Many passes, because each one is a chance to try the sound again and show a second box.
        Idle(20);
        // This count and the next cover different errors: a repeated message, and a box with some
        // other message beside it.
        EXPECT_EQ(ui.Count(sound_msg::kCannotPlay), 1) << c.name;
        EXPECT_EQ(ui.boxes.size(), 1u) << c.name;
        EXPECT_EQ(ui.boxes.front().icon, MsgIcon::Exclamation) << c.name;
        // A device's failure is one box with the device's own reason.
        EXPECT_EQ(ui.boxes.front().text.contains(QStringLiteral("(Device or resource busy)")),
                  c.deviceError)
            << c.name;
        // The reason, the device's or the file's own, is named below the message.
        EXPECT_TRUE(ui.boxes.front().text.contains(QStringLiteral("\n\n("))) << c.name;
        // No more passes are asked for a sound that will not play.
        EXPECT_EQ(view.PendingIdleWork(), IdleDemand::None) << c.name;
        // The page is shown and the album is as it was.
        ASSERT_NE(view.Mount(), nullptr);
        EXPECT_EQ(view.Compositor().Page().pixel(5, 5), QColor(1, 2, 3).rgb()) << c.name;
        std::vector<uint8_t> after;
        ASSERT_TRUE(doc.Album().WriteToBytes(after));
        EXPECT_EQ(after, before) << c.name;
        EXPECT_FALSE(view.IsModified()) << c.name;
        // Stopping the sound and undoing the fault let the next case start fresh. Bad.wav may
        // stay, as no other case names it.
        view.StopPageSound();
        device.openError.clear();
        Program().soundFolder = AnsiString::Ascii(".\\Sound\\");
    }
}

// A device that cannot be opened is said once, not again on every page with
// another sound; once a sound opens, a new failure is said again.
TEST_F(PageSoundTest, ADeviceThatCannotOpenIsSaidOnceAndTheProgramGoesOnSilent) {
    device.openError = "Device or resource busy";
    MakeAlbum({{"Tune", 1, 1}, {"Other", 1, 1}, {"Tune", 1, 0}});
    Idle(5);
    EXPECT_EQ(ui.Count(sound_msg::kCannotPlay), 1);
    // Page 2 names another file than page 1. If the failure were remembered by file name, turning
    // to it would bring a second box.
    for (uint32_t n : {2u, 3u, 1u}) {
        view.GoToPage(n);
        tv.RunUntilBuilt();
        Idle(5);
        EXPECT_FALSE(sound().HasSound()) << n;
    }
    EXPECT_EQ(ui.Count(sound_msg::kCannotPlay), 1);
    EXPECT_EQ(ui.boxes.size(), 1u);

    // The device is free again: the next page's sound plays.
    device.openError.clear();
    view.GoToPage(2);
    tv.RunUntilBuilt();
    Idle(2);
    EXPECT_TRUE(sound().HasSound());
    // The error concerns opening alone: page 2's sound is open already, and the device fails next
    // when page 3 asks for another file.
    device.openError = "Device or resource busy";
    view.GoToPage(3);
    tv.RunUntilBuilt();
    Idle(2);
    // The second box is due because page 2's sound opened in between, which ended the silence
    // about the first failure.
    EXPECT_EQ(ui.Count(sound_msg::kCannotPlay), 2);
    EXPECT_EQ(ui.boxes.size(), 2u);
    view.StopPageSound();
    device.openError.clear();
}

// Nobody may have to answer during playback: a device that fails is said on
// the playback screen, once, and then neither there nor in editing again.
TEST_F(PageSoundTest, DuringPlaybackADeviceFailureIsANoticeAndNoBox) {
    device.openError = "Device or resource busy";
    // Set by hand instead of through StartPlayback(), so the pages turn when the test says and no
    // playback clock is involved.
    Program().playback = 1;
    MakeAlbum({{"Tune", 1, 1}, {"Other", 1, 1}});
    Idle(5);
    view.GoToPage(2);
    tv.RunUntilBuilt();
    Idle(5);
    EXPECT_TRUE(ui.boxes.empty());
    ASSERT_EQ(ui.notices.size(), 1u);
    // The notice opens with the same message the box would show and then gives the device's
    // reason.
    EXPECT_TRUE(ui.notices[0].startsWith(LoadString(sound_msg::kCannotPlay)));
    EXPECT_TRUE(ui.notices[0].contains(QStringLiteral("Device or resource busy")));
    // Back in editing a box would be allowed again, but this failure has been told already, so
    // neither a box nor a second notice may follow.
    Program().playback = 0;
    view.GoToPage(1);
    tv.RunUntilBuilt();
    Idle(5);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(ui.notices.size(), 1u);
    view.StopPageSound();
    device.openError.clear();
}

// A missing file during playback raises no box, and the current name stays empty, so the file that
// failed does not count as the page's sound.
TEST_F(PageSoundTest, DuringPlaybackASoundThatCannotPlayLeavesThePageSilent) {
    Program().playback = 1;
    MakeAlbum({{"NoSuch", 1, 1}});
    Idle(5);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_FALSE(sound().HasSound());
    EXPECT_TRUE(sound().CurrentName().empty());
}

// Pages 1 and 2 name one file in different spellings, "Tune" and "TUNE.WAV". Names are compared
// without regard to case and with ".wav" added, so the sound goes on. Page 2 does not loop, so the
// running loop is told to end with its present pass.
TEST_F(PageSoundTest, TheSameFileOnTheNextPagePlaysOnAndEndsWithItsPassWithoutLoop) {
    MakeAlbum({{"Tune", 1, 1}, {"TUNE.WAV", 1, 0}, {"Other", 1, 1}});
    Idle();
    view.NextPage();
    tv.RunUntilBuilt();
    EXPECT_TRUE(sound().HasSound());
    // Still the first opening: the sound was carried over, not stopped and started again.
    EXPECT_EQ(device.opens, 1);
    EXPECT_TRUE(player.StopsAtEnd());
    EXPECT_TRUE(sound().CurrentName().empty());
    // Another file: the sound changes at once.
    view.NextPage();
    tv.RunUntilBuilt();
    EXPECT_EQ(device.opens, 2);
    EXPECT_EQ(sound().CurrentName(), AnsiString::Ascii("Other.wav"));
    // The request to stop at the end went with the old sound; page 3 loops, so its sound must not
    // inherit it.
    EXPECT_FALSE(player.StopsAtEnd());
}

TEST_F(PageSoundTest, APageWithoutSoundStopsItWhileEditingAndFadesItDuringPlayback) {
    for (int32_t playback : {0, 1}) {
        Program().playback = playback;
        // Both counters start from zero in each round, so they show what that round's page change
        // did.
        device.volumes.clear();
        clock = 0;
        // Page 2 names a file but has its sound switched off, which counts the same as having no
        // sound.
        MakeAlbum({{"Tune", 1, 1}, {"Other", 0, 1}});
        Idle();
        ASSERT_TRUE(sound().HasSound());
        doc.SetCurrentPage(2);
        view.ShowPage();
        tv.RunUntilBuilt();
        EXPECT_FALSE(sound().HasSound()) << playback;
        EXPECT_FALSE(sound().IsTimerRunning()) << playback;
        // About three seconds of fading during playback; none while editing.
        EXPECT_EQ(device.volumes.size(), playback ? 33u : 0u);
        // The volume is set 33 times with 32 waits between the first and the last, so the clock
        // shows 32 steps. While editing the sound is cut and no wait happens.
        EXPECT_EQ(clock, playback ? 32 * CWavePlayer::kFadeStepMs : 0u);
    }
    Program().playback = 0;
}

// The switch belongs to editing: it stops the sound at once and keeps idle passes from starting it
// again, while playback does not look at it.
TEST_F(PageSoundTest, TheSoundSwitchSilencesEditingButNotPlayback) {
    MakeAlbum({{"Tune", 1, 1}});
    view.PageCommands().ToggleSound();
    EXPECT_FALSE(sound().IsSoundOnInEditing());
    EXPECT_FALSE(sound().HasSound());
    Idle(5);
    EXPECT_FALSE(sound().HasSound());
    EXPECT_EQ(view.PendingIdleWork(), IdleDemand::None);
    Program().playback = 1;
    // The switch is still off here, so a sound shows that playback goes by the mount's setting
    // alone.
    view.StartPageSound();
    EXPECT_TRUE(sound().HasSound());
    view.StopPageSound();
    Program().playback = 0;
    view.PageCommands().ToggleSound();
    // Checked without an idle pass in between: switching on starts the page's sound by itself.
    EXPECT_TRUE(sound().HasSound());
    EXPECT_TRUE(view.PageCommands().IsSoundChecked());
}

TEST_F(PageSoundTest, AwayFromThePageTheSoundStopsAndOnReturnStartsFromItsBeginning) {
    struct Away {
        const char* name;
        std::function<void(bool)> set;
    };
    // The two calls have opposite senses: being in front means not away, hence the negation in the
    // first.
    const Away ways[] = {
        {"another program in front", [this](bool away) { view.SetProgramInFront(!away); }},
        {"minimized", [this](bool away) { view.SetMainWindowMinimized(away); }},
    };
    for (const Away& w : ways) {
        MakeAlbum({{"Tune", 1, 1}});
        Idle();
        // Moves the sound past its beginning. Without this, the check for 0 played at the end
        // would hold even for a sound that simply went on.
        device.Play(300);
        // Read anew in each round, because the device counts its openings over the whole test.
        const int opens = device.opens;
        w.set(true);
        Idle();
        EXPECT_FALSE(sound().HasSound()) << w.name;
        // Further passes while away must not bring the sound back, though the page still asks for
        // it.
        Idle(3);
        EXPECT_FALSE(sound().HasSound()) << w.name;
        w.set(false);
        Idle(2);
        EXPECT_TRUE(sound().HasSound()) << w.name;
        EXPECT_EQ(device.opens, opens + 1) << w.name;
        EXPECT_EQ(device.played, 0u) << w.name; // from its beginning
    }
}

// While editing, an idle pass that finds the page's sound finished starts it again even without
// loop. During playback one pass is all the page gets, so that its sound can end.
TEST_F(PageSoundTest, AFinishedSoundStartsAgainWhileEditingButPlaysOnceDuringPlayback) {
    for (int32_t playback : {0, 1}) {
        Program().playback = playback;
        MakeAlbum({{"Tune", 1, 0}});
        Idle();
        const int opens = device.opens;
        PlayToTheEnd();
        EXPECT_FALSE(sound().HasSound()) << playback;
        EXPECT_TRUE(sound().IsTimerRunning()) << playback; // fires without effect
        Idle(2);
        EXPECT_EQ(sound().HasSound(), playback == 0) << playback;
        EXPECT_EQ(device.opens, opens + (playback ? 0 : 1)) << playback;
        // Clears the page's sound so that the next round's album, which names the same file,
        // starts it afresh.
        view.StopPageSound();
    }
    Program().playback = 0;
}

TEST_F(PageSoundTest, DuringPlaybackALoopingSoundThatStoppedIsStartedAgain) {
    Program().playback = 1;
    MakeAlbum({{"Tune", 1, 1}});
    Idle();
    const int opens = device.opens;
    // Stops the player behind the page sound's back. A looping sound has no end of its own, so
    // silence on this page means it was interrupted and has to be started again.
    player.Reset(); // stopped, as by a failed read
    Idle();
    EXPECT_TRUE(sound().HasSound());
    EXPECT_EQ(device.opens, opens + 1);
    Program().playback = 0;
}

TEST_F(PageSoundTest, TheSoundDialogEditsTheMountAsOneStepAndRestartsTheSound) {
    MakeAlbum({{"Tune", 1, 1}});
    Idle();
    // Empties the undo list, so the count of 1 further down is the dialog's step and nothing else.
    doc.ResetUndo();
    const AnsiString folder = GetCurrentFolder();
    // Plays the user's part: it gets the values the dialog would show, changes them and returns
    // true for OK.
    ui.soundAnswer = [&](SoundDialogValues& v) {
        SetCurrentFolder(Program().albumFolder); // as the browse button may
        v.file = AnsiString::Ascii("Other");
        v.loop = 0;
        return true;
    };
    ASSERT_TRUE(sound().CanSoundSettings());
    view.SoundSettings();
    // The dialog is offered the name as the mount keeps it, without the ".wav" that CurrentName()
    // carries.
    EXPECT_EQ(ui.soundOffered.file, AnsiString::Ascii("Tune"));
    EXPECT_EQ(ui.soundOffered.soundOn, 1);
    EXPECT_EQ(ui.soundOffered.loop, 1);
    EXPECT_EQ(view.Mount()->GetSoundFile(), AnsiString::Ascii("Other"));
    EXPECT_EQ(view.Mount()->GetSoundLoop(), 0);
    // The answer above moved the current folder, and the command has to put it back.
    EXPECT_EQ(GetCurrentFolder(), folder);
    EXPECT_TRUE(view.IsModified());
    // File and loop both changed, yet a single undo has to take back the whole dialog.
    EXPECT_EQ(doc.Undo().count(), 1);
    EXPECT_EQ(doc.Undo().undoText(), QStringLiteral("サウンド設定"));
    EXPECT_EQ(sound().CurrentName(), AnsiString::Ascii("Other.wav"));
    EXPECT_EQ(player.PassesLeft(), 1);

    // Cancel changes nothing and starts the page's sound again.
    view.StopPageSound();
    // No answer function stands for Cancel. The sound was stopped just before, so hearing it
    // afterwards proves that the command started it.
    ui.soundAnswer = nullptr;
    view.SoundSettings();
    EXPECT_EQ(doc.Undo().count(), 1);
    EXPECT_TRUE(sound().HasSound());

    Program().playback = 1;
    EXPECT_FALSE(sound().CanSoundSettings());
    Program().playback = 0;
}

TEST(SoundPaths, FoldersAndNamesAsTheAlbumKeepsThem) {
    const AnsiString album = AnsiString::Ascii("E:\\ALBUM\\");
    struct Folder {
        const char* setting;
        const char* expected;
    };
    // A bare name and ".\" are joined to the album's folder, a leading "\" takes just the album's
    // drive ("\SOUND\" gives "E:\SOUND\"), and "..\" and full paths stay as they are.
    for (const Folder& f : std::initializer_list<Folder>{{".\\Sound\\", "E:\\ALBUM\\Sound\\"},
                                                         {"..\\Sound\\", "..\\Sound\\"},
                                                         {"\\SOUND\\", "E:\\SOUND\\"},
                                                         {"Sound\\", "E:\\ALBUM\\Sound\\"},
                                                         {"D:\\WAVE\\", "D:\\WAVE\\"}})
        EXPECT_EQ(SoundFolderPath(AnsiString::Ascii(f.setting), album),
                  AnsiString::Ascii(f.expected))
            << f.setting;

    const AnsiString sounds = AnsiString::Ascii("E:\\ALBUM\\Sound\\");
    struct Chosen {
        const char* path;
        const char* stored;
    };
    // The extension is dropped in either case. The folder is dropped when it is the sound folder,
    // compared without regard to case; from elsewhere the path is kept, so that the file can be
    // found again.
    for (const Chosen& c : std::initializer_list<Chosen>{
             {"E:\\ALBUM\\Sound\\Bell.wav", "Bell"},
             {"e:\\album\\SOUND\\Bell.WAV", "Bell"}, // another spelling of the folder
             {"E:\\ALBUM\\Other\\Bell.wav", "E:\\ALBUM\\Other\\Bell"},
             {"/home/a/Bell.wav", "/home/a/Bell"}})
        EXPECT_EQ(StoredSoundName(AnsiString::Ascii(c.path), sounds), AnsiString::Ascii(c.stored))
            << c.path;
}

TEST_F(PageSoundTest, ANameWithAFolderOfItsOwnIsOpenedWhereItSays) {
    fs::create_directories(dir.path() / "elsewhere");
    WriteAllBytes((dir.path() / "elsewhere" / "Bell.wav").string(), Wav(format, tune));
    AnsiString name;
    // The name is given without ".wav", in the form StoredSoundName() yields for a file outside
    // the sound folder.
    ASSERT_TRUE(NativeToWindowsPath((dir.path() / "elsewhere" / "Bell").string(), name));
    MakeAlbum({{name.data(), 1, 1}});
    EXPECT_TRUE(sound().HasSound());
    EXPECT_TRUE(ui.boxes.empty());
}

} // namespace

namespace {

// Each look at the time moves it 10 ms, so waits run out through idle passes alone and the test
// never sets the clock.
struct StepClock : IPlaybackClock {
    uint32_t NowMs() override { return now += 10; }
    uint32_t now = 0;
};

// Here the playback controller works with the real page sound and player, so the end of the last
// page depends on samples actually played.
TEST_F(PageSoundTest, ThePlayingLastPageLetsItsLoopEndAfterThePassThenPageOneFollows) {
    MakeAlbum({{"", 0, 0}, {"tune", 1, 1}});
    StepClock ticks;
    view.Playback().SetClock(&ticks);
    // With no waits, the looping sound is the one thing that can hold page 2.
    doc.Waits().nextPage = doc.Waits().zoom = doc.Waits().animation = 0;
    view.StartPlayback();
    for (int i = 0; i < 100 && doc.CurrentPage() != 2; ++i)
        Idle();
    ASSERT_EQ(doc.CurrentPage(), 2u);
    // EndReached() turns true when the last page is done and just its sound is waited for; the
    // loop is then told to stop at the end of its pass.
    for (int i = 0; i < 100 && !view.Playback().EndReached(); ++i)
        Idle();
    ASSERT_TRUE(view.Playback().EndReached());
    EXPECT_TRUE(player.StopsAtEnd());
    Idle(5); // the sound plays on; the loop step does not start it again
    EXPECT_EQ(doc.CurrentPage(), 2u);
    // Ends because of that request; a sound still looping would use up all the rounds and be there
    // at the next check.
    PlayToTheEnd();
    EXPECT_FALSE(sound().HasSound());
    Idle(3);
    EXPECT_FALSE(sound().HasSound()); // not looped once more
    EXPECT_EQ(doc.CurrentPage(), 1u);
    EXPECT_TRUE(view.IsPlayback());
    view.StopPlayback();
    // `ticks` lives in this test's body and is gone before the view, so the controller must not
    // keep it.
    view.Playback().SetClock(nullptr);
}

} // namespace
