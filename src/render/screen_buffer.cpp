/*
 * Keeps a screen's own 32-bit copy of the page and updates it piece by piece. An effect's frame
 * goes through CopyBlock or CopyPixelsBlock, which call Fit, copy the pixels and add the area to
 * `pending_`; TakePending hands that area over and clears it. Copy and CopyPixels change the
 * buffer without marking anything.
 */
#include "render/screen_buffer.h"

#include <cstring>

bool CScreenBuffer::Fit(const QImage& page) {
    if (page.isNull())
        return false;
    // The old content stays when size and format fit, even if the page has changed since; only the
    // copies bring the new pixels in.
    if (image_.size() == page.size() && image_.format() == page.format())
        return true;
    // A deep copy, so `bits_` points at pixels the page does not share.
    image_ = page.copy();
    bits_ = image_.isNull() ? nullptr : image_.bits();
    stride_ = image_.bytesPerLine();
    return !image_.isNull();
}

bool CScreenBuffer::Matches(const QImage& page) const {
    // The copies reckon 4 bytes to a pixel, hence the depth.
    return bits_ && page.size() == image_.size() && page.format() == image_.format() &&
           page.depth() == 32;
}

bool CScreenBuffer::Copy(const QImage& page, const QRect& rect) {
    if (!Matches(page))
        return false;
    const QRect r = rect.intersected(page.rect());
    if (r.isEmpty())
        return true;
    const qsizetype from = page.bytesPerLine();
    const uchar* src = page.constBits() + r.top() * from + r.left() * 4;
    uchar* dst = bits_ + r.top() * stride_ + r.left() * 4;
    if (r.width() == 1) {
        for (int y = 0; y < r.height(); ++y, src += from, dst += stride_)
            std::memcpy(dst, src, 4);
        return true;
    }
    const size_t bytes = static_cast<size_t>(r.width()) * 4;
    for (int y = 0; y < r.height(); ++y, src += from, dst += stride_)
        std::memcpy(dst, src, bytes);
    return true;
}

bool CScreenBuffer::CopyPixels(const QImage& page, const uint32_t* pixels, size_t count) {
    // Rows of 32-bit pixels without padding: a pixel's index is its offset.
    if (!Matches(page) || page.bytesPerLine() != page.width() * 4 || stride_ != page.bytesPerLine())
        return false;
    const auto* src = reinterpret_cast<const uint32_t*>(page.constBits());
    auto* dst = reinterpret_cast<uint32_t*>(bits_);
    const auto size = static_cast<uint32_t>(page.width() * page.height());
    for (size_t i = 0; i < count; ++i) {
        const uint32_t at = pixels[i];
        // Pixels before a bad one stay copied.
        if (at >= size)
            return false;
        dst[at] = src[at];
    }
    return true;
}

bool CScreenBuffer::CopyBlock(const QImage& page, const QRect& r) {
    // Without a buffer of its own a screen could only show the page whole.
    if (!Fit(page) || !Copy(page, r))
        return false;
    pending_ |= r;
    return true;
}

bool CScreenBuffer::CopyPixelsBlock(const QImage& page, const uint32_t* pixels, size_t count) {
    // Returns before pixels[0] is read.
    if (count == 0)
        return true;
    if (!Fit(page) || !CopyPixels(page, pixels, count))
        return false;
    // The rows from the first pixel to the last (they come in ascending order).
    const int width = page.width();
    // At width 100, pixels 250 to 430 lie in rows 2 to 4, so three whole rows are marked.
    const int first = static_cast<int>(pixels[0]) / width;
    const int last = static_cast<int>(pixels[count - 1]) / width;
    pending_ |= QRect(0, first, width, last - first + 1);
    return true;
}

QRect CScreenBuffer::TakePending() {
    const QRect r = pending_;
    pending_ = QRect();
    return r;
}
