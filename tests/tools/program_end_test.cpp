// The installed program as a service, a script or a logout meets it: SIGTERM
// ends it cleanly wherever it is (after the sound device opened, over an
// open message box), and unattended playback without a sound device goes on
// to its end instead of waiting for a key.
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <filesystem>
#include <gtest/gtest.h>

#include "album/album_file.h"
#include "album/album_sample.h"
#include "platform/native_path.h"
#include "platform/string_table.h"
#include "render/support/wave_fixture.h"
#include "support/temp_dir.h"

namespace {

struct Program {
    explicit Program(const TempDir& dir, const QString& audioDriver) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("SDL_AUDIODRIVER"), audioDriver);
        env.insert(QStringLiteral("XDG_STATE_HOME"), QString::fromStdString(dir.file("state")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(dir.file("data")));
        env.insert(QStringLiteral("LANG"), QStringLiteral("ja_JP.UTF-8"));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(QString::fromStdString(dir.path().string()));
        settings = QString::fromStdString(dir.file("profile.ini"));
    }
    void Start(QStringList args) {
        args.prepend(settings);
        args.prepend(QStringLiteral("--settings"));
        args.prepend(QStringLiteral("--no-splash-wait"));
        process.start(QString::fromUtf8(MOBRA_MOBRA_PATH), args);
        ASSERT_TRUE(process.waitForStarted());
    }
    // Still running `ms` from now.
    bool RunsFor(int ms) { return !process.waitForFinished(ms); }
    bool EndedCleanly(int withinMs) {
        if (!process.waitForFinished(withinMs)) {
            process.kill();
            process.waitForFinished();
            return false;
        }
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }
    QProcess process;
    QString settings;
};

// The sample album without disc pictures (no disc to ask for), a sound on
// every page and short waits.
std::string SoundAlbum(const TempDir& dir, const char* sound) {
    CAlbumFile album;
    BuildSampleAlbum(album);
    album.Header().waitNextPage = 300;
    album.Header().waitZoom = 100;
    for (uint32_t n = 1; n <= album.Header().pageCount; ++n) {
        CAlbumPage* page = album.FindPage(n);
        std::erase_if(page->records, [](const CObjectRecord& r) {
            return r.Kind() == kObjectPicture || r.Kind() == kObjectAnimation ||
                   r.Kind() == kObjectZoomPicture;
        });
        MountRecord& mount = *page->records[0].Get<MountRecord>();
        mount.soundFile = AnsiString::Ascii(sound);
        mount.soundOn = 1;
        mount.soundLoop = 0;
        mount.effect = kPageEffectNone;
    }
    std::filesystem::create_directories(dir.path() / "Sound");
    const WaveFormat format = wave_fixture::Pcm(22050, 16, 1);
    WriteAllBytes(dir.file("Sound/Tune.wav"),
                  wave_fixture::Wav(format, wave_fixture::Samples(format, 2000)));
    const std::string path = dir.file("sounds.alb");
    AnsiString windows;
    EXPECT_TRUE(NativeToWindowsPath(path, windows));
    album.SetFilePath(windows);
    EXPECT_EQ(album.Write(), 0);
    return path;
}

TEST(ProgramEnd, SigtermEndsPlaybackCleanlyAfterTheSoundDeviceOpened) {
    TempDir dir;
    Program mobra(dir, QStringLiteral("dummy"));
    mobra.Start({QStringLiteral("--play"), QString::fromStdString(SoundAlbum(dir, "Tune"))});
    ASSERT_TRUE(mobra.RunsFor(2500)); // round and round, its sounds playing
    mobra.process.terminate();
    EXPECT_TRUE(mobra.EndedCleanly(10000));
}

TEST(ProgramEnd, SigtermEndsTheProgramOverAnOpenMessageBox) {
    TempDir dir;
    WriteAllBytes(dir.file("damaged.alb"), {'M', 'O', 'B', 'R', 'A', '-', 'V', '2', '.', '0', '0',
                                            0xFF, 0xFF, 0xFF, 0x7F, 1});
    Program mobra(dir, QStringLiteral("dummy"));
    mobra.Start({QString::fromStdString(dir.file("damaged.alb"))}); // "cannot be read" waits
    ASSERT_TRUE(mobra.RunsFor(2500));
    mobra.process.terminate();
    EXPECT_TRUE(mobra.EndedCleanly(10000));
    // Nothing was edited: nothing is kept.
    EXPECT_TRUE(!std::filesystem::exists(dir.file("state")) ||
                std::filesystem::is_empty(dir.file("state")));
}

// Without a sound device nothing waits for a key: the message goes to the
// playback screen and to standard error, and the album plays to its end.
TEST(ProgramEnd, PlaybackOnceWithoutASoundDeviceGoesOnToItsEnd) {
    TempDir dir;
    Program mobra(dir, QStringLiteral("no-such-driver"));
    QElapsedTimer took;
    took.start();
    mobra.Start({QStringLiteral("--play"), QString::fromStdString(SoundAlbum(dir, "Tune")),
                 QStringLiteral("--once")});
    EXPECT_TRUE(mobra.EndedCleanly(30000));
    EXPECT_LT(took.elapsed(), 30000);
    const QString err = QString::fromLocal8Bit(mobra.process.readAllStandardError());
    EXPECT_EQ(err.count(QStringLiteral("mobra: ") + LoadString(2005)), 1) << err.toStdString();
}

} // namespace
