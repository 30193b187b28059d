/*
 * Gives the imaging classes their shared tools: opening and closing library files, turning library
 * DIBs into device bitmaps, and copying, rotating, scaling and trimming those bitmaps. A DIB is
 * first converted at its own size, then scaled in one pass, and the edges of its visible part can
 * be resampled afterwards. Most steps report failure through an ImageStatus, and bitmaps are
 * passed in and out by reference, some of them emptied on the way. A Trimming gives fractions of a
 * picture, with left and top stored as one minus the edge; TrimRect turns it into pixels and
 * FullSize works back from the visible size.
 */
#include "imaging/image_base.h"

#include <QPaintDevice>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "imaging/disc_access.h"
#include "platform/smooth_stretch.h"

namespace {

// A zero-filled byte block; false when memory runs out.
bool AllocZeroed(std::vector<uint8_t>& block, size_t size) {
    // Running out of memory becomes a plain false here, which the callers report as NoMemory
    // instead of letting the exception out.
    try {
        block.assign(size, 0);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// The bitmap in the screen's format, with its alpha when it has one (a shared
// copy when it already is).
QImage AsDeviceBitmap(const QImage& bitmap) {
    if (bitmap.isNull() || bitmap.format() == kDeviceFormat ||
        bitmap.format() == kDeviceAlphaFormat)
        return bitmap;
    return bitmap.convertToFormat(DeviceFormatFor(bitmap));
}

} // namespace

bool StretchInto(QImage& dst, const QRectF& to, const QImage& src, const QRect& from) {
    // A null bitmap or an empty rectangle on either side gives false, which ScaleBitmap reports as
    // StretchFailed.
    if (dst.isNull() || src.isNull() || to.isEmpty() || from.isEmpty())
        return false;
    return SmoothStretch(dst, to, AsDeviceBitmap(src), from);
}

int ContextBitsPerPixel(QPainter* dc) {
    if (dc && dc->device())
        return dc->device()->depth();
    return kScreenBitsPerPixel;
}

int16_t TruncToInt16(double value) {
    if (!std::isfinite(value))
        return 0;
    const double t = std::trunc(value);
    if (t < static_cast<double>(std::numeric_limits<int32_t>::min()) ||
        t > static_cast<double>(std::numeric_limits<int32_t>::max()))
        return 0;
    const int32_t whole = static_cast<int32_t>(t);
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(whole) & 0xFFFFu));
}

CImageBase::~CImageBase() = default;

ImageStatus CImageBase::FindDiscDrive(AnsiString& drive) {
    return ::FindDiscDrive(drive);
}

void CImageBase::MakeImagePath(AnsiString& out, int16_t imageNumber, const AnsiString& folder) {
    char name[32];
    // The number is padded to at least four digits: 7 gives img0007.vkd, 12345 gives img12345.vkd.
    // Nothing is put between folder and name, so the folder has to end with its separator.
    std::snprintf(name, sizeof name, "img%04d.vkd", static_cast<int>(imageNumber));
    out = folder + AnsiString::Ascii(name);
}

// On failure both handles are back at their empty values and the file is closed, so the caller has
// to call CloseImageFile only after a success.
ImageStatus CImageBase::OpenImageFile(const AnsiString& path, HVKDIMAGE& image, VKDFILE& file) {
    image = 0;
    file = VkdOpenFile(path.bytes().c_str());
    if (file == VKD_NO_FILE)
        return Img::LibraryFailed;
    if (VkdOpenImage(file, &image) != VKD_OK) {
        VkdCloseFile(file);
        file = VKD_NO_FILE;
        image = 0;
        return Img::LibraryFailed;
    }
    return Img::Ok;
}

ImageStatus CImageBase::CloseImageFile(HVKDIMAGE image, VKDFILE& file) {
    if (VkdCloseImage(image) != VKD_OK)
        return Img::LibraryFailed; // the file stays open, as the library may still hold it
    VkdCloseFile(file);
    file = VKD_NO_FILE;
    return Img::Ok;
}

// Follows the same contract as OpenImageFile: a failure leaves nothing for the caller to close, a
// success has to be paired with CloseOverviewFile.
ImageStatus CImageBase::OpenOverviewFile(const AnsiString& path, HVKDOVERVIEW& overview,
                                         VKDFILE& file) {
    overview = 0;
    file = VkdOpenFile(path.bytes().c_str());
    if (file == VKD_NO_FILE)
        return Img::LibraryFailed;
    if (VkdOpenOverview(file, &overview) != VKD_OK) {
        VkdCloseFile(file);
        file = VKD_NO_FILE;
        overview = 0;
        return Img::LibraryFailed;
    }
    return Img::Ok;
}

ImageStatus CImageBase::CloseOverviewFile(HVKDOVERVIEW overview, VKDFILE& file) {
    // The overview goes before the file it was opened from. When that fails, `file` keeps its
    // handle and stays open.
    if (VkdCloseOverview(overview) != VKD_OK)
        return Img::LibraryFailed;
    VkdCloseFile(file);
    file = VKD_NO_FILE;
    return Img::Ok;
}

ImageStatus CImageBase::GetImageRect(HVKDIMAGE image, RECT& rect) {
    // Zeroed first, so the rectangle has defined values even if the library fails without writing
    // any. The library's status is returned as it is.
    VKDRECT16 r{};
    const VKDSTATUS status = VkdGetImageRect(image, &r);
    rect.left = r.left;
    rect.top = r.top;
    rect.right = r.right;
    rect.bottom = r.bottom;
    return status;
}

uint32_t CImageBase::CountColours(const uint8_t* header) {
    return CountDibColours(header);
}

// Copies the pixels into a bitmap of our own, so the caller may free the DIB afterwards. The
// output is emptied first and stays null on failure, which DibToBitmap relies on.
ImageStatus CImageBase::LibraryDibToBitmap(HVKDDIB dib, QPainter* dc, QImage& bitmap) {
    bitmap = QImage();
    VKDBITMAP raw{};
    if (!dib || VkdDibToBitmap(dib, dc, &raw) != VKD_OK)
        return Img::LibraryFailed;
    ImageStatus status = Img::Ok;
    // The copy below reads width * 4 bytes from each line, so a shorter line would be read past
    // its end. The comparison is made in 64 bits, where width * 4 cannot overflow.
    if (!raw.bits || raw.width <= 0 || raw.height <= 0 ||
        static_cast<int64_t>(raw.bytesPerLine) < static_cast<int64_t>(raw.width) * 4) {
        status = Img::LibraryFailed;
    } else {
        bitmap = MakeDeviceBitmap(raw.width, raw.height);
        if (bitmap.isNull()) {
            status = Img::NoMemory;
        } else {
            // Copied line by line, because the two bitmaps may pad their lines differently.
            for (int32_t y = 0; y < raw.height; ++y)
                std::memcpy(bitmap.scanLine(y),
                            raw.bits +
                                static_cast<size_t>(y) * static_cast<size_t>(raw.bytesPerLine),
                            static_cast<size_t>(raw.width) * 4);
        }
    }
    // Once the library has delivered its bitmap, the rejected, out-of-memory and copied cases all
    // come through here, so it is released in each of them.
    VkdFreeBitmap(&raw);
    return status;
}

namespace {

// Steps 2 to 6 of the DIB conversion, with the temporary bitmap already made
// (or null when that conversion failed).
ImageStatus FinishDibToBitmap(QPainter* dc, QImage& bitmap, Palette& palette, const uint8_t* dib,
                              size_t dibSize, QImage temporary, int16_t width, int16_t height,
                              const Trimming* edges = nullptr) {
    // ScaleBitmap empties the bitmap it is given, so the edge pass needs this second reference to
    // the unscaled pixels.
    const QImage source = edges ? temporary : QImage(); // shared, not copied
    bool failed = false;
    ImageStatus scaleStatus = Img::Ok;
    const uint32_t n = CountDibColours(dib);
    Palette made;
    if (n > 0) {
        // The colour table follows the 40-byte header; a table that runs past
        // the block is a damaged DIB.
        const uint64_t tableEnd = static_cast<uint64_t>(kDibHeaderBytes) + 4ull * n;
        // For 256 colours the table ends at 40 + 4 * 256 = 1064 bytes. The sum is made in 64 bits,
        // so a huge colour count cannot wrap round and pass the test.
        if (tableEnd > dibSize) {
            failed = true;
        } else {
            made.reserve(static_cast<qsizetype>(n));
            const uint8_t* table = dib + kDibHeaderBytes;
            // A DIB colour entry lies in memory as blue, green, red and a reserved byte, while
            // qRgb takes red first.
            for (uint32_t i = 0; i < n; ++i)
                made.push_back(qRgb(table[4 * i + 2], table[4 * i + 1], table[4 * i]));
            palette = made; // the old palette is dropped
        }
    }
    if (!failed && temporary.isNull())
        failed = true;
    if (!failed) {
        scaleStatus = CImageBase::ScaleBitmap(dc, bitmap, temporary, made, width, height);
        if (scaleStatus != Img::Ok)
            failed = true;
        else if (edges)
            ResampleVisibleEdges(bitmap, source, *edges, source.rect());
    }
    // A failure at any step empties both outputs, so a caller never sees a palette without its
    // bitmap. Only a failed stretch keeps its own code.
    if (failed) {
        bitmap = QImage();
        palette.clear();
        return scaleStatus == Img::StretchFailed ? Img::StretchFailed : Img::Failed;
    }
    return Img::Ok;
}

} // namespace

ImageStatus CImageBase::DibToBitmap(QPainter* dc, QImage& bitmap, Palette& palette,
                                    const uint8_t* dib, size_t dibSize, int16_t width,
                                    int16_t height) {
    // A block shorter than the header is refused before CountDibColours reads from it.
    if (!dib || dibSize < static_cast<size_t>(kDibHeaderBytes))
        return Img::Failed;
    return FinishDibToBitmap(dc, bitmap, palette, dib, dibSize, DibToImage(dib, dibSize), width,
                             height);
}

ImageStatus CImageBase::DibToBitmap(QPainter* dc, QImage& bitmap, Palette& palette, HVKDDIB dib,
                                    int16_t width, int16_t height, const Trimming* edges) {
    if (!dib)
        return Img::Failed;
    const uint8_t* bytes = VkdDibBits(dib);
    const size_t size = VkdDibSize(dib);
    if (!bytes || size < static_cast<size_t>(kDibHeaderBytes))
        return Img::Failed;
    QImage temporary;
    // The status can be ignored: after a failure the bitmap is null, and FinishDibToBitmap treats
    // that as failed. The pixels come from the library's conversion, the colour table from the raw
    // bytes.
    LibraryDibToBitmap(dib, dc, temporary);
    return FinishDibToBitmap(dc, bitmap, palette, bytes, size, temporary, width, height, edges);
}

// Turns the bitmap a quarter clockwise by moving whole pixels between two byte blocks. Failures up
// to the final copy leave the caller's bitmap as it was; a failure of that copy leaves it empty.
ImageStatus CImageBase::RotateQuarter(QPainter* dc, QImage& bitmap) {
    if (bitmap.isNull())
        return Img::Failed;
    const QImage source = AsDeviceBitmap(bitmap);
    BitmapDesc from;
    if (!GetBitmapDesc(source, from))
        return Img::NoMemory;
    const int32_t w = from.width;
    const int32_t h = from.height;
    const size_t B = from.bitsPixel / 8;
    // Width and height change places, so the line length of the result differs from that of the
    // source and is kept separately.
    QImage turned = MakeDeviceBitmap(h, w, source.hasAlphaChannel());
    BitmapDesc to;
    if (!GetBitmapDesc(turned, to))
        return Img::NoMemory;
    const size_t R = static_cast<size_t>(from.widthBytes);
    const size_t R2 = static_cast<size_t>(to.widthBytes);
    std::vector<uint8_t> in;
    std::vector<uint8_t> out;
    if (!AllocZeroed(in, from.planes * static_cast<size_t>(h) * R) ||
        !AllocZeroed(out, to.planes * static_cast<size_t>(w) * R2))
        return Img::NoMemory;
    if (GetBitmapBits(source, in.data(), in.size()) != in.size())
        return Img::NoMemory;
    for (int32_t j = 0; j < w; ++j) {
        for (int32_t i = 0; i < h; ++i) {
            // Row j, column i of the result comes from row h-1-i, column j of the source. In a
            // picture 3 wide and 2 high the bottom left pixel (row 1, column 0) lands at the top
            // left, and the old top left pixel at the top right.
            const size_t s = static_cast<size_t>(h - 1 - i) * R + static_cast<size_t>(j) * B;
            const size_t d = static_cast<size_t>(j) * R2 + static_cast<size_t>(i) * B;
            // Guards both blocks in case the described line lengths do not fit the width and
            // height.
            if (s + B > in.size() || d + B > out.size())
                return Img::Failed;
            std::memcpy(out.data() + d, in.data() + s, B);
        }
    }
    if (SetBitmapBits(turned, out.data(), out.size()) != out.size())
        return Img::NoMemory;
    bitmap = QImage();
    if (CopyBitmap(dc, bitmap, turned) != Img::Ok) {
        bitmap = QImage();
        return Img::Failed;
    }
    return Img::Ok;
}

// Makes a copy with pixels of its own instead of sharing them as a QImage assignment does. `out`
// is emptied before the new bitmap is made, so later failures leave it null.
ImageStatus CImageBase::CopyBitmap(QPainter* /*dc*/, QImage& out, const QImage& source) {
    const QImage src = AsDeviceBitmap(source); // held before `out` is dropped: they may be one
    if (src.isNull())
        return Img::Failed;
    out = QImage();
    QImage copy = MakeDeviceBitmap(src.width(), src.height(), src.hasAlphaChannel());
    if (copy.isNull())
        return Img::NoMemory;
    const size_t srcBytes = static_cast<size_t>(src.sizeInBytes());
    const size_t dstBytes = static_cast<size_t>(copy.sizeInBytes());
    std::vector<uint8_t> buffer;
    // The buffer takes the larger of the two sizes, so neither the read nor the write can run past
    // it.
    if (!AllocZeroed(buffer, std::max(srcBytes, dstBytes)))
        return Img::NoMemory;
    if (GetBitmapBits(src, buffer.data(), srcBytes) != srcBytes ||
        SetBitmapBits(copy, buffer.data(), dstBytes) != dstBytes)
        return Img::NoMemory;
    out = copy;
    return Img::Ok;
}

ImageStatus CImageBase::ScaleBitmap(QPainter* /*dc*/, QImage& out, QImage& source,
                                    const Palette& /*palette*/, int16_t width, int16_t height) {
    // The palette matters only on displays of 8 bits or fewer, which this
    // platform does not have.
    if (source.isNull())
        return Img::Failed;
    const QImage src = AsDeviceBitmap(source);
    // The caller's source is gone from here on even if the scaling fails; the pixels live on in
    // `src` until the method returns.
    source = QImage(); // consumed from here on
    // One pass, whatever the factor: the resampling needs no bitmap between.
    out = int64_t{width} * height > kMaxBitmapPixels
              ? QImage()
              : MakeDeviceBitmap(width, height, src.hasAlphaChannel());
    if (out.isNull())
        return Img::Failed;
    // The whole source is fitted to the whole target, so proportions change when width and height
    // do not match those of the source.
    if (!StretchInto(out, QRectF(out.rect()), src, src.rect())) {
        out = QImage();
        return Img::StretchFailed;
    }
    return Img::Ok;
}

void CImageBase::TrimRect(const Trimming& t, RECT& rect) {
    // Size and origin are taken first, because the lines below overwrite the rectangle they are
    // computed from.
    const int32_t W = rect.right - rect.left;
    const int32_t H = rect.bottom - rect.top;
    const int32_t left = rect.left;
    const int32_t top = rect.top;
    // Every edge rounds inward: a pixel only partly inside the visible part
    // (the blend of a photo with its disc padding, say) is never shown.
    // Values a hair off a whole pixel are that pixel.
    constexpr double kHair = 1e-6;
    // With W = 105 and t0 = t2 = 0.9 the edges fall at 10.5 and 94.5 and become 11 and 94. The
    // hair keeps 10.0000001 at 10 instead of 11. A narrow trimming can leave right at or before
    // left, so callers have to test for an empty result.
    rect.left = left + TruncToInt16(std::ceil((1.0 - t.t0) * W - kHair));
    rect.top = top + TruncToInt16(std::ceil((1.0 - t.t1) * H - kHair));
    rect.right = left + TruncToInt16(std::floor(t.t2 * W + kHair));
    rect.bottom = top + TruncToInt16(std::floor(t.t3 * H + kHair));
}

// Scaling a whole picture mixes pixels from outside the visible part into its edges. This
// recomputes a band along each trimmed edge, reading only source pixels inside the visible part,
// so padding does not shine through.
void ResampleVisibleEdges(QImage& dst, const QImage& src, const Trimming& t, const QRect& readable,
                          const QRect& limit) {
    if (dst.isNull() || src.isNull() || dst.depth() != 32 || src.depth() != 32)
        return;
    RECT shown{0, 0, dst.width(), dst.height()};
    CImageBase::TrimRect(t, shown);
    const QRect visible(shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top);
    // With nothing visible there is no edge to mend, and with everything visible no neighbouring
    // pixels were mixed in.
    if (visible.isEmpty() || visible == dst.rect())
        return;
    // The part in source pixels, rounded inward.
    const double sw = src.width(), sh = src.height();
    const int x0 = static_cast<int>(std::ceil((1.0 - t.t0) * sw - 1e-6));
    const int y0 = static_cast<int>(std::ceil((1.0 - t.t1) * sh - 1e-6));
    const int x1 = static_cast<int>(std::floor(t.t2 * sw + 1e-6));
    const int y1 = static_cast<int>(std::floor(t.t3 * sh + 1e-6));
    // QRect corners are inclusive, hence the minus one. The result is also held to what the caller
    // allows to be read and to the source itself.
    const QRect inside = QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1)) & readable & src.rect();
    if (inside.isEmpty())
        return;
    // A destination pixel reaches this far into its neighbours: the area it
    // covers when reducing, its neighbour when enlarging.
    auto reach = [](double from, double to) {
        // The larger of the two factors counts, so reducing 600 to 200 and enlarging 200 to 600
        // both give 3 + 2 = 5 pixels.
        return static_cast<int>(std::ceil(std::max(from / to, to / from))) + 2;
    };
    const int bx = reach(sw, dst.width()), by = reach(sh, dst.height());
    const QRectF to(dst.rect());
    const QRectF from(src.rect());
    // In the order left, right, top, bottom, which the flags below share. Since right() and
    // bottom() name the last pixel inside, one is added before the band width is taken off.
    const QRect bands[4] = {QRect(visible.left(), visible.top(), bx, visible.height()),
                            QRect(visible.right() + 1 - bx, visible.top(), bx, visible.height()),
                            QRect(visible.left(), visible.top(), visible.width(), by),
                            QRect(visible.left(), visible.bottom() + 1 - by, visible.width(), by)};
    // A side that lies on the border of the bitmap was not trimmed and keeps its pixels.
    const bool trimmed[4] = {visible.left() > 0, visible.right() < dst.width() - 1,
                             visible.top() > 0, visible.bottom() < dst.height() - 1};
    for (int i = 0; i < 4; ++i) {
        // In a small visible part the bands can be wider than the part itself, so they are clipped
        // to it. A null limit means no further restriction.
        QRect band = bands[i] & visible;
        if (!limit.isNull())
            band &= limit;
        if (trimmed[i] && !band.isEmpty())
            SmoothResample(dst, band, to, src, from, inside);
    }
}

// The inverse of trimming: the visible size divided by the visible fraction gives the size of the
// whole picture. With t0 = t2 = 0.875 the fraction is 0.75, so 300 visible pixels give 400. A
// fraction of zero makes the quotient infinite or NaN, which TruncToInt16 turns into 0.
void CImageBase::FullSize(int16_t& width, int16_t& height, const RECT& visible, const Trimming& t) {
    const int16_t w = static_cast<int16_t>(visible.right - visible.left);
    const int16_t h = static_cast<int16_t>(visible.bottom - visible.top);
    width = TruncToInt16(w / (t.t2 - (1.0 - t.t0)));
    height = TruncToInt16(h / (t.t3 - (1.0 - t.t1)));
}
