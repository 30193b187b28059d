// The screen of a playback run for a video: the page window of playback,
// fitted (keeping its proportions) into a picture of the video's size on
// black, as on a screen larger than the page. Copies of the off-screen page
// reach it as they reach the page window; a frame shows, at each place, the
// page as it was when that place was last copied, drawn at the video's size
// from the disc's finer levels rather than the page's pixels scaled up.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <functional>
#include <vector>

#include "render/page_compositor.h"
#include "render/screen_buffer.h"

class CVideoScreen final : public IScreenTarget {
public:
    // Draws the page as it is now over an image of the page area's size in
    // the frame (`area` device pixels for the page's `pageArea`).
    using SharpRenderer = std::function<QImage(const QSize& area)>;

    // `pageArea`: the page pixels the page window shows (its top left).
    CVideoScreen(QSize videoSize, QSize pageArea, const CPageCompositor& compositor,
                 SharpRenderer render);

    // ---- IScreenTarget ----
    void Present(const QImage& page, const QRect& r) override;
    bool PresentBlock(const QImage& page, const QRect& r) override;
    bool PresentPixels(const QImage& page, const uint32_t* pixels, size_t count) override;

    // The frame as the screen shows it now; false when it is the same as the
    // frame given before.
    bool TakeFrame();
    const QImage& Frame() const { return frame_; }
    // Where the page lies in the frame.
    const QRect& PageTarget() const { return target_; }
    // Page pixels as the screen shows them (tests).
    const QImage& Shown() const { return shown_.Image(); }
    // Sharp drawings made so far.
    int Renders() const { return renders_; }
    // Told of every copy a page-turn effect makes.
    void SetEffectCopyHook(std::function<void()> hook) { effectCopy_ = std::move(hook); }

private:
    void Mark(const QRect& r);
    // Draws every marked place of the frame from the page as it is now.
    void Realise();

    QSize pageArea_;
    QRect target_;
    const CPageCompositor& compositor_;
    SharpRenderer render_;
    CScreenBuffer shown_;
    QImage frame_;
    // Page pixels copied since the last frame (one byte each), and their
    // bounds.
    std::vector<uint8_t> marked_;
    QRect markedBounds_;
    QImage sharp_;
    uint64_t sharpGeneration_ = UINT64_MAX;
    int renders_ = 0;
    std::function<void()> effectCopy_;
    bool changed_ = true;
    // Device column and row -> page column and row.
    std::vector<int> pageX_;
    std::vector<int> pageY_;
};
