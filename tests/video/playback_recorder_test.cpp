// The playback run for a video: when things happen, what the frames show,
// what the sound is, and that a run is the same every time.
#include <QPainter>
#include <QThread>
#include <gtest/gtest.h>

#include "album/program_values.h"
#include "imaging/disc_access.h"
#include "render/sharp_page.h"
#include "video/playback_recorder.h"
#include "video/sound_capture.h"
#include "video/support/video_fixture.h"
#include "view/dovu_view.h"

using namespace video_fixture;

namespace {

constexpr int64_t kMs = 1000;
// One idle pass of the program at the display's rate, and room for two.
constexpr int64_t kPass = 16 * kMs;
constexpr int64_t kRoom = 2 * kPass;

struct Expected {
    int64_t shown, effectFrom, effectTo, zoom, animation; // -1: none; -2: any
};

struct TimelineCase {
    const char* name;
    std::function<VideoAlbum()> album;
    std::vector<Expected> pages;
    int64_t end;
};

void ExpectNear(int64_t expected, int64_t got, const char* what, const char* name, size_t page) {
    if (expected == -2)
        return;
    if (expected == -1) {
        EXPECT_EQ(got, -1) << name << " page " << page + 1 << " " << what;
        return;
    }
    EXPECT_NEAR(got, expected, kRoom) << name << " page " << page + 1 << " " << what;
}

} // namespace

// The sweep of a page 318 pixels wide at 2 columns a millisecond (its last
// band shown a frame before its end); a dissolve of 320 x 240 pixels in 10
// steps of 7,680 pixels at a microsecond each, one idle pass between steps.
constexpr int64_t kSweep = 144 * kMs;
constexpr int64_t kDissolve = 10 * (7680 + kPass);

TEST(PlaybackRecorder, TimelineFollowsTheWaitsEffectsZoomsAndAnimations) {
    TempDir dir;
    Disc disc(dir.path() / "disc", 6);
    WriteWav(dir.file("sound/loop.wav"), 1.5);
    const RECT pic{20, 20, 140, 100};
    const std::vector<TimelineCase> cases = {
        {"waits only",
         [&] {
             return Album({{Mount(RGB(10, 20, 30)), Picture(1, pic)}, {Mount(RGB(40, 50, 60))}},
                          1000);
         },
         {{0, -1, -1, -1, -1}, {1008 * kMs, -1, -1, -1, -1}},
         2016 * kMs},
        {"sweep and fade-in",
         [&] {
             return Album({{Mount(RGB(10, 20, 30), kPageEffectRedrawLeft), Picture(1, pic)},
                           {Mount(RGB(40, 50, 60), kPageEffectFadeIn), Picture(2, pic)}},
                          500);
         },
         // The sweep runs within the page's last build step, after the
         // playback step of that pass: its time counts into the wait.
         {{0, 0, kSweep, -1, -1}, {512 * kMs, 528 * kMs, 528 * kMs + kDissolve - kPass, -1, -1}},
         528 * kMs + kDissolve - kPass + 500 * kMs},
        {"zoom after its wait",
         [&] {
             ZoomPictureRecord z;
             z.frame = Frame(pic);
             z.imageNumber = 3;
             z.zoomSpeed = kSpeedFast;
             z.zoomRect = RECT{20, 20, 300, 220};
             return Album({{Mount(RGB(10, 20, 30)), CObjectRecord(z)}}, 300, 700);
         },
         {{0, -1, -1, 704 * kMs, -1}},
         -2},
        {"animation after its wait",
         [&] {
             AnimationRecord a;
             a.frame = Frame(pic);
             a.imageNumber = 4;
             a.speed = kSpeedFast;
             a.frames = {{5, kOrientation0}, {6, kOrientation0}};
             return Album({{Mount(RGB(10, 20, 30)), CObjectRecord(a)}}, 400, 0, 250);
         },
         {{0, -1, -1, -1, 256 * kMs}},
         256 * kMs + 400 * kMs + kPass},
        {"the last page's looping sound is let finish",
         [&] {
             return Album({{WithSound(Mount(RGB(10, 20, 30)), "loop", true)}}, 200, 0, 0,
                          dir.file("sound"));
         },
         {{0, -1, -1, -1, -1}},
         1500 * kMs},
    };
    for (const TimelineCase& c : cases) {
        CPlaybackRecorder recorder(c.album(), QSize(160, 120), 10);
        KeepingSink sink;
        ASSERT_TRUE(recorder.Run(sink)) << c.name;
        const auto& t = recorder.Timeline();
        ASSERT_EQ(t.size(), c.pages.size()) << c.name;
        for (size_t i = 0; i < t.size(); ++i) {
            EXPECT_EQ(t[i].page, i + 1) << c.name;
            ExpectNear(c.pages[i].shown, t[i].shown, "shown", c.name, i);
            ExpectNear(c.pages[i].effectFrom, t[i].effectFrom, "effect from", c.name, i);
            ExpectNear(c.pages[i].effectTo, t[i].effectTo, "effect to", c.name, i);
            ExpectNear(c.pages[i].zoom, t[i].zoom, "zoom", c.name, i);
            ExpectNear(c.pages[i].animation, t[i].animation, "animation", c.name, i);
        }
        if (c.end != -2) {
            EXPECT_NEAR(recorder.EndUs(), c.end, 2 * kRoom) << c.name;
        }
        // A frame for every tenth of a second the run lasted.
        EXPECT_EQ(recorder.FramesGiven(), (recorder.EndUs() + 99999) / 100000) << c.name;
    }
}

TEST(PlaybackRecorder, ZoomTurnsThePageOnlyOnceFullAndAfterTheWait) {
    TempDir dir;
    Disc disc(dir.path() / "disc", 2);
    ZoomPictureRecord z;
    z.frame = Frame(RECT{20, 20, 140, 100});
    z.imageNumber = 1;
    z.zoomSpeed = kSpeedSlow;
    z.zoomRect = RECT{20, 20, 300, 220};
    CPlaybackRecorder recorder(
        Album({{Mount(RGB(10, 20, 30)), CObjectRecord(z)}, {Mount(RGB(1, 2, 3))}}, 500, 300),
        QSize(160, 120), 10);
    int64_t full = -1;
    recorder.SetFrameProbe([&](int64_t, int64_t) {
        if (full < 0 && recorder.View().Document().CurrentPage() == 1 &&
            recorder.View().PageZoomsReachedFull())
            full = recorder.NowUs();
    });
    KeepingSink sink;
    ASSERT_TRUE(recorder.Run(sink));
    const auto& t = recorder.Timeline();
    ASSERT_EQ(t.size(), 2u);
    ASSERT_GT(full, t[0].zoom);
    // The wait to the next page counts from the last pass before the zoom.
    EXPECT_GE(t[1].shown, t[0].zoom - kPass + 500 * kMs);
    EXPECT_GE(t[1].shown, full);
}

// The page as printing draws it, fitted into a black frame of `size`.
QImage PrintedFrame(const VideoAlbum& album, uint32_t page, QSize size) {
    const RECT edit = album.editRect;
    const QSize area(edit.Width() - 2, edit.Height() - 2);
    const QSize fitted = area.scaled(size, Qt::KeepAspectRatio);
    const QPoint at((size.width() - fitted.width()) / 2, (size.height() - fitted.height()) / 2);
    CSharpPage sharp(edit);
    for (const CAlbumPage& p : album.pages)
        if (p.number == page)
            sharp.AddAlbumPage(&p);
    QImage frame(size, QImage::Format_RGB32);
    frame.fill(Qt::black);
    QPainter painter(&frame);
    painter.setClipRect(QRect(at, fitted));
    const double s = static_cast<double>(fitted.width()) / area.width();
    sharp.Draw(painter, QRectF(at, QSizeF(edit.Width() * s, edit.Height() * s)));
    return frame;
}

TEST(PlaybackRecorder, AFrameIsThePageDrawnAtTheVideosSizeFromTheDisc) {
    TempDir dir;
    Disc disc(dir.path() / "disc", 2);
    const VideoAlbum album = Album(
        {{Mount(RGB(30, 60, 90)), Picture(1, RECT{20, 20, 170, 120})},
         {Mount(RGB(90, 60, 30), kPageEffectRedrawRight), Picture(2, RECT{60, 40, 300, 200})}},
        1000);
    const QSize size(640, 360);
    CPlaybackRecorder recorder(album, size, 10);
    KeepingSink sink;
    ASSERT_TRUE(recorder.Run(sink));
    ASSERT_GE(sink.frames.size(), 20u);
    // Halfway through each page's wait nothing moves.
    const QImage first = PrintedFrame(album, 1, size);
    const QImage second = PrintedFrame(album, 2, size);
    const QRect page(79, 0, 481, 360); // 318 x 238 fitted into 640 x 360
    EXPECT_GT(Psnr(sink.frames[5].copy(page), first.copy(page)), 40.0);
    EXPECT_GT(Psnr(sink.frames[17].copy(page), second.copy(page)), 40.0);
    // Pillars of black beside the page, which keeps its proportions.
    EXPECT_EQ(sink.frames[5].pixel(10, 180), qRgb(0, 0, 0));
    EXPECT_EQ(sink.frames[5].pixel(630, 180), qRgb(0, 0, 0));
    // Mid-sweep the new page has come in from the right, the old one is left.
    const QImage& mid = sink.frames[11];
    EXPECT_GT(Psnr(mid.copy(520, 0, 40, 360), second.copy(520, 0, 40, 360)), 35.0);
    EXPECT_GT(Psnr(mid.copy(90, 200, 40, 100), first.copy(90, 200, 40, 100)), 35.0);
    // Nothing changes while the page waits: the encoder is told so.
    EXPECT_FALSE(sink.changes[6]);
}

TEST(PlaybackRecorder, TheSameAlbumGivesTheSameFramesAndSound) {
    TempDir dir;
    Disc disc(dir.path() / "disc", 3);
    WriteWav(dir.file("sound/a.wav"), 0.8, 11025, 8, 1);
    const auto album = [&] {
        return Album(
            {{WithSound(Mount(RGB(30, 60, 90), kPageEffectFloatLeft), "a", false),
              Picture(1, RECT{20, 20, 170, 120}), Picture(2, RECT{150, 100, 300, 220})},
             {Mount(RGB(90, 60, 30), kPageEffectFadeIn), Picture(3, RECT{60, 40, 300, 200})}},
            300, 0, 0, dir.file("sound"));
    };
    KeepingSink a, b;
    {
        CPlaybackRecorder recorder(album(), QSize(160, 120), 15);
        ASSERT_TRUE(recorder.Run(a));
    }
    {
        CPlaybackRecorder recorder(album(), QSize(160, 120), 15);
        ASSERT_TRUE(recorder.Run(b));
    }
    ASSERT_EQ(a.frames.size(), b.frames.size());
    for (size_t i = 0; i < a.frames.size(); ++i)
        ASSERT_TRUE(a.frames[i] == b.frames[i]) << "frame " << i;
    EXPECT_EQ(a.sound, b.sound);
}

// What the player handed the device: the file's samples over and over,
// going on across a turn to a page of the same file, then fading in 32 steps
// of 2048 when a page without sound follows.
TEST(PlaybackRecorder, TheSoundIsWhatThePlayerGivesTheDevice) {
    TempDir dir;
    const double seconds = 0.7;
    WriteWav(dir.file("sound/tune.wav"), seconds, 22050, 16, 2);
    const VideoAlbum album = Album({{WithSound(Mount(RGB(1, 2, 3)), "tune", true)},
                                    {WithSound(Mount(RGB(4, 5, 6)), "tune", true)},
                                    {Mount(RGB(7, 8, 9))}},
                                   1000, 0, 0, dir.file("sound"));
    CPlaybackRecorder recorder(album, QSize(160, 120), 10);
    recorder.Device().KeepPlayed(true);
    KeepingSink sink;
    ASSERT_TRUE(recorder.Run(sink));
    const std::vector<uint8_t>& played = *recorder.Device().Played();
    // 16-bit stereo at 22,050 Hz: 88,200 bytes a second.
    const auto bytesAt = [](int64_t us) { return static_cast<size_t>(us * 22050 / 1000000) * 4; };
    const auto& t = recorder.Timeline();
    ASSERT_EQ(t.size(), 3u);
    // The file's data as it stands.
    const std::string wav = video_fixture::Run("cat '" + dir.file("sound/tune.wav") + "'");
    const size_t dataBytes = static_cast<size_t>(seconds * 22050) * 4;
    ASSERT_GE(wav.size(), 44 + dataBytes);
    const auto* data = reinterpret_cast<const uint8_t*>(wav.data()) + 44;
    // Up to the third page the device played the file again and again,
    // each pass whole, the turn to page 2 included (the same file goes on):
    // between passes only the silence until the next idle pass sees the end.
    const size_t unfaded = bytesAt(t[2].shown);
    ASSERT_LE(unfaded, played.size());
    size_t at = 0;
    int passes = 0;
    while (at < unfaded) {
        const size_t n = std::min(dataBytes, unfaded - at);
        ASSERT_TRUE(std::equal(data, data + n, played.begin() + static_cast<ptrdiff_t>(at)))
            << "pass " << passes;
        at += n;
        ++passes;
        if (at >= unfaded)
            break;
        const auto next =
            std::search(played.begin() + static_cast<ptrdiff_t>(at), played.end(), data, data + 64);
        const auto gap = static_cast<size_t>(next - played.begin()) - at;
        ASSERT_LT(gap, bytesAt(2 * kPass + kMs));
        ASSERT_TRUE(std::all_of(played.begin() + static_cast<ptrdiff_t>(at), next,
                                [](uint8_t b) { return b == 0; }));
        at += gap;
    }
    EXPECT_GE(passes, 3);
    // Then 32 steps of 93 ms, each lower than the one before, then nothing.
    const auto level = [&](size_t from, size_t to) {
        double sum = 0;
        for (size_t i = from; i + 1 < to; i += 2) {
            const auto s = static_cast<int16_t>(played[i] | (played[i + 1] << 8));
            sum += std::abs(static_cast<int>(s));
        }
        return sum / std::max<size_t>((to - from) / 2, 1);
    };
    const double full = level(0, bytesAt(1000 * kMs));
    const double early = level(bytesAt(t[2].shown + 100 * kMs), bytesAt(t[2].shown + 500 * kMs));
    const double late = level(bytesAt(t[2].shown + 2500 * kMs), bytesAt(t[2].shown + 2900 * kMs));
    EXPECT_LT(early, full);
    EXPECT_LT(late, early / 3);
    EXPECT_LE(played.size(), bytesAt(t[2].shown + 32 * 93 * kMs + 100 * kMs));

    // The track is the same samples at 48 kHz, in step with the pictures.
    const int64_t frames = static_cast<int64_t>(sink.sound.size() / 2);
    EXPECT_EQ(frames, recorder.FramesGiven() * 48000 / 10);
    double err = 0, sig = 0;
    for (int64_t f = 0; f < TrackFrameAt(t[2].shown) - 100; ++f) {
        const double src = static_cast<double>(f) * 22050 / 48000;
        const auto i = static_cast<size_t>(src);
        for (int c = 0; c < 2; ++c) {
            const auto s0 =
                static_cast<int16_t>(played[i * 4 + 2 * c] | (played[i * 4 + 2 * c + 1] << 8));
            const auto s1 =
                static_cast<int16_t>(played[i * 4 + 4 + 2 * c] | (played[i * 4 + 5 + 2 * c] << 8));
            const double ref = (s0 + (s1 - s0) * (src - i)) / 32768.0;
            const double d = sink.sound[static_cast<size_t>(f) * 2 + c] - ref;
            err += d * d;
            sig += ref * ref;
        }
    }
    // Within what two resampling filters differ by; a track out of step would
    // not come near.
    EXPECT_GT(10 * std::log10(sig / std::max(err, 1e-12)), 20.0);
}

TEST(PlaybackRecorder, WarnsOfAMissingDiscAndAnUnreadableSound) {
    TempDir dir;
    disc_fixture::DiscDrives none({(dir.path() / "no-disc").string()});
    disc_fixture::WriteOrFail(dir.file("sound/bad.wav"), {'R', 'I', 'F', 'F', 0, 0});
    VideoAlbum album =
        Album({{WithSound(Mount(RGB(1, 2, 3)), "bad", false), Picture(1, RECT{10, 10, 110, 80})}},
              100, 0, 0, dir.file("sound"));
    album.discIdentity = AnsiString::Ascii("HOLIDAY-1");
    CPlaybackRecorder recorder(album, QSize(160, 120), 10);
    KeepingSink sink;
    ASSERT_TRUE(recorder.Run(sink));
    ASSERT_EQ(recorder.Warnings().size(), 2u);
    EXPECT_EQ(recorder.Warnings()[0].kind, VideoWarning::SoundUnreadable);
    EXPECT_EQ(recorder.Warnings()[0].page, 1u);
    EXPECT_EQ(recorder.Warnings()[1].kind, VideoWarning::DiscMissing);
    EXPECT_TRUE(VideoWarningText(recorder.Warnings()[1]).contains(QStringLiteral("HOLIDAY-1")));
    // Silence where the sound could not be read.
    for (float s : sink.sound)
        ASSERT_EQ(s, 0.0f);
}

TEST(PlaybackRecorder, ARunOnAThreadLeavesTheProgramsStateAlone) {
    TempDir dir;
    Disc disc(dir.path() / "disc", 1);
    DiscDrive() = AnsiString::Ascii("D:");
    Program().soundFolder = AnsiString::Ascii("C:\\MINE\\");
    std::vector<int32_t> seen;
    QThread* thread = QThread::create([&] {
        CPlaybackRecorder recorder(
            Album({{Mount(RGB(1, 2, 3)), Picture(1, RECT{10, 10, 90, 70})}}, 300), QSize(160, 120),
            10);
        KeepingSink sink;
        recorder.SetFrameProbe([&](int64_t, int64_t) { seen.push_back(Program().playback); });
        recorder.Run(sink);
    });
    thread->start();
    while (!thread->wait(1)) {
        ASSERT_EQ(Program().playback, 0);
    }
    delete thread;
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), 1); // its own playback flag
    EXPECT_EQ(Program().playback, 0);
    EXPECT_EQ(DiscDrive(), AnsiString::Ascii("D:"));
    EXPECT_EQ(Program().soundFolder, AnsiString::Ascii("C:\\MINE\\"));
    DiscDrive().clear();
}
