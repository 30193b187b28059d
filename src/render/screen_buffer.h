// What a screen shows, kept by the screen itself. Copies from the off-screen
// page change it and painting reads it. A page-turn effect needs it: the
// off-screen page holds the new page whole while the screen still shows the
// old one where the effect has not reached yet, and a repaint in between must
// not give the rest of the new page away.
#pragma once

#include <QImage>
#include <QRect>

class CScreenBuffer {
public:
    // Makes the buffer the page's size, showing the page whole, when it is not
    // that size yet (the first use, another page bitmap). False when it could
    // not be had; the screen then shows the page itself.
    bool Fit(const QImage& page);
    // Copies `r` of the page (held to the page) into the buffer. False when
    // there is no buffer of the page's size or format.
    bool Copy(const QImage& page, const QRect& r);
    // Copies the page pixels at `pixels` (each y * page width + x). False as
    // Copy, or for a pixel off the page.
    bool CopyPixels(const QImage& page, const uint32_t* pixels, size_t count);

    // The same copies for an effect's frame: what they changed is kept until
    // the frame is shown (TakePending).
    bool CopyBlock(const QImage& page, const QRect& r);
    bool CopyPixelsBlock(const QImage& page, const uint32_t* pixels, size_t count);
    // The page pixels changed by blocks since the last call.
    QRect TakePending();

    const QImage& Image() const { return image_; }

private:
    bool Matches(const QImage& page) const;

    QImage image_;
    // Held so that single-pixel copies do not pay for a detach check each.
    uchar* bits_ = nullptr;
    qsizetype stride_ = 0;
    QRect pending_;
};
