// The playback run for a video: its timeline, its frames, its sound.
#include <QPainter>
#include <gtest/gtest.h>

#include "render/sharp_page.h"
#include "support/video_fixture.h"
#include "video/playback_recorder.h"
#include "video/sound_capture.h"
#include "view/dovu_view.h"

using namespace video_fixture;

TEST(PlaybackRecorder, DebugFrames) {
    TempDir dir;
    Disc disc(dir.path() / "disc", 4);
    VideoAlbum album = Album(
        {{Mount(RGB(30, 60, 90)), Picture(1, RECT{20, 20, 170, 120})},
         {Mount(RGB(90, 60, 30), kPageEffectRedrawLeft), Picture(2, RECT{100, 60, 280, 180})}},
        1000);
    CPlaybackRecorder recorder(album, QSize(640, 480), 10);
    KeepingSink sink;
    ASSERT_TRUE(recorder.Run(sink));
    for (const PageTimes& t : recorder.Timeline())
        printf("page %u shown %lld effect %lld..%lld complete %lld\n", t.page, (long long)t.shown,
               (long long)t.effectFrom, (long long)t.effectTo, (long long)t.complete);
    printf("frames %zu end %lld warnings %zu\n", sink.frames.size(), (long long)recorder.EndUs(),
           recorder.Warnings().size());
    for (auto& w : recorder.Warnings())
        printf("  %s\n", VideoWarningText(w).toUtf8().constData());
    sink.frames[5].save("/tmp/dbg_5.png");
    sink.frames[sink.frames.size() - 2].save("/tmp/dbg_last.png");
}

TEST(PlaybackRecorder, DebugDemo) {
    disc_fixture::DiscDrives drives({"/work/wt/video/build/demo/disc"});
    VideoAlbum album;
    std::string error;
    ASSERT_TRUE(VideoAlbumOfFile("/work/wt/video/build/demo/demo.alb", album, error)) << error;
    album.waitNextPage = 500;
    CPlaybackRecorder recorder(album, QSize(640, 480), 10);
    int shot = 0;
    recorder.SetFrameProbe([&](int64_t i, int64_t) {
        if (i == 12 && shot++ == 0) {
            recorder.View().Compositor().Page().save("/tmp/dbg_page.png");
        }
    });
    KeepingSink sink;
    ASSERT_TRUE(recorder.Run(sink));
    for (auto& w : recorder.Warnings())
        printf("  %s\n", VideoWarningText(w).toUtf8().constData());
    sink.frames[12].save("/tmp/dbg_demo.png");
}
