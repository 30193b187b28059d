/*
 * Builds the video's frames from the copies playback makes of its page. Each Present call stores
 * the copied pixels in shown_ and marks their places; nothing is drawn into the frame yet.
 * TakeFrame then has Realise redraw just the marked places, so many copies between two frames cost
 * one drawing. Realise takes each pixel from a sharp drawing of the current page, or from the
 * stored copy scaled up where the page has changed since, and clears the marks.
 */
#include "video/video_screen.h"

#include <algorithm>
#include <cstring>

#include "platform/smooth_stretch.h"

CVideoScreen::CVideoScreen(QSize videoSize, QSize pageArea, const CPageCompositor& compositor,
                           SharpRenderer render)
    : pageArea_(pageArea), compositor_(compositor), render_(std::move(render)),
      frame_(videoSize, QImage::Format_RGB32) {
    frame_.fill(Qt::black);
    // A 640x480 page in a 1920x1080 video becomes 1440x1080 with its left edge at 240; the black
    // fill stays on both sides.
    const QSize fitted = pageArea.scaled(videoSize, Qt::KeepAspectRatio);
    target_ = QRect(QPoint((videoSize.width() - fitted.width()) / 2,
                           (videoSize.height() - fitted.height()) / 2),
                    fitted);
    marked_.assign(static_cast<size_t>(pageArea.width()) * pageArea.height(), 0);
    pageX_.resize(static_cast<size_t>(target_.width()));
    pageY_.resize(static_cast<size_t>(target_.height()));
    // With 640 page columns over 1440 device columns, x = 1439 gives 639, the last one. The
    // product is taken in 64 bits so that it cannot overflow.
    for (int x = 0; x < target_.width(); ++x)
        pageX_[x] = std::min(pageArea.width() - 1,
                             static_cast<int>(int64_t{x} * pageArea.width() / target_.width()));
    for (int y = 0; y < target_.height(); ++y)
        pageY_[y] = std::min(pageArea.height() - 1,
                             static_cast<int>(int64_t{y} * pageArea.height() / target_.height()));
}

void CVideoScreen::Mark(const QRect& rect) {
    // A pixel more each way: lines drawn at the video's scale along a
    // rectangle's edge (a zoom's outline) fall on the pixels beside it, and
    // what is beside and unchanged is the same in the sharp drawing.
    const QRect r = rect.adjusted(-1, -1, 1, 1) & QRect(QPoint(0, 0), pageArea_);
    if (r.isEmpty())
        return;
    for (int y = r.top(); y <= r.bottom(); ++y)
        std::memset(&marked_[static_cast<size_t>(y) * pageArea_.width() + r.left()], 1,
                    static_cast<size_t>(r.width()));
    markedBounds_ |= r;
}

void CVideoScreen::Present(const QImage& page, const QRect& r) {
    if (shown_.Fit(page))
        shown_.Copy(page, r);
    Mark(r);
}

// The mark and the hook come only after a copy that worked; on false the frame is left as it was.
bool CVideoScreen::PresentBlock(const QImage& page, const QRect& r) {
    if (!shown_.Fit(page) || !shown_.Copy(page, r))
        return false;
    Mark(r);
    if (effectCopy_)
        effectCopy_();
    return true;
}

bool CVideoScreen::PresentPixels(const QImage& page, const uint32_t* pixels, size_t count) {
    if (!shown_.Fit(page) || !shown_.CopyPixels(page, pixels, count))
        return false;
    if (effectCopy_)
        effectCopy_();
    const int width = page.width();
    // Each entry is an index into the page, row by row: at a width of 640, 1290 is x = 10, y = 2.
    // Pixels outside the page area are not marked, as marked_ has no room for them.
    for (size_t i = 0; i < count; ++i) {
        const int x = static_cast<int>(pixels[i] % static_cast<uint32_t>(width));
        const int y = static_cast<int>(pixels[i] / static_cast<uint32_t>(width));
        if (x < pageArea_.width() && y < pageArea_.height()) {
            marked_[static_cast<size_t>(y) * pageArea_.width() + x] = 1;
            markedBounds_ |= QRect(x, y, 1, 1);
        }
    }
    return true;
}

void CVideoScreen::Realise() {
    if (markedBounds_.isEmpty() || target_.isEmpty())
        return;
    const QImage& page = compositor_.Page();
    // One sharp drawing serves every frame until the compositor's generation moves on. A null one
    // is asked for again each time.
    if (sharpGeneration_ != compositor_.Generation() || sharp_.isNull()) {
        // The old drawing goes first: two at once would double the peak.
        sharp_ = QImage();
        if (render_)
            sharp_ = render_(target_.size());
        sharpGeneration_ = compositor_.Generation();
        ++renders_;
    }
    const QImage& shown = shown_.Image();
    // A place copied and changed again since (the page moved on within one
    // frame) shows what was copied, from the page's own pixels.
    QImage stale;
    // Scaled only when the first differing pixel is met, then kept for the rest of this pass,
    // since most frames may not need it.
    auto staleImage = [&]() -> const QImage& {
        if (stale.isNull())
            stale = SmoothScaled(shown, QRect(QPoint(0, 0), pageArea_), target_.size());
        return stale;
    };
    const int w = pageArea_.width();
    for (int y = 0; y < target_.height(); ++y) {
        const int py = pageY_[y];
        if (py < markedBounds_.top() || py > markedBounds_.bottom())
            continue;
        const uint8_t* mark = &marked_[static_cast<size_t>(py) * w];
        auto* out =
            reinterpret_cast<uint32_t*>(frame_.scanLine(target_.top() + y)) + target_.left();
        const auto* pageRow = reinterpret_cast<const uint32_t*>(page.constScanLine(py));
        const auto* shownRow = reinterpret_cast<const uint32_t*>(shown.constScanLine(py));
        const uint32_t* sharpRow =
            sharp_.isNull() ? nullptr : reinterpret_cast<const uint32_t*>(sharp_.constScanLine(y));
        for (int x = 0; x < target_.width(); ++x) {
            const int px = pageX_[x];
            if (!mark[px])
                continue;
            // Equal pixels mean the page still looks here as it did when copied, so the sharp
            // drawing of the page as it is now is right for this place too.
            if (sharpRow && pageRow[px] == shownRow[px])
                out[x] = sharpRow[x];
            else
                out[x] = reinterpret_cast<const uint32_t*>(staleImage().constScanLine(y))[x];
        }
    }
    // markedBounds_ encloses every marked byte, so clearing inside it clears them all.
    for (int y = markedBounds_.top(); y <= markedBounds_.bottom(); ++y)
        std::memset(&marked_[static_cast<size_t>(y) * w + markedBounds_.left()], 0,
                    static_cast<size_t>(markedBounds_.width()));
    markedBounds_ = QRect();
    changed_ = true;
}

// changed_ starts true, so the first frame counts as changed even if nothing was copied, and later
// ones only if Realise drew.
bool CVideoScreen::TakeFrame() {
    Realise();
    const bool changed = changed_;
    changed_ = false;
    return changed;
}
