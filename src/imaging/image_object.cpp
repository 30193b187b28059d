#include "imaging/image_object.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include "album/program_values.h"
#include "objects/page_host.h"
#include "photo/bmp_reader.h"
#include "photo/photo_reader.h"
#include "platform/file_io.h"
#include "platform/native_path.h"
#include "platform/smooth_stretch.h"

namespace {

// A whole file larger than this is taken as one that does not fit in memory.
constexpr uint64_t kMaxFileImage = uint64_t{1} << 30;
// Enough of a BMP file for its headers, bit-field masks and a full table.
constexpr size_t kBmpHeadBytes = 14 + 124 + 12 + 1024;
// The largest side of a device bitmap (as MakeDeviceBitmap takes it).
constexpr int kMaxBitmapSide = 32767;

QRect ToQRect(const RECT& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

RECT Intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (r.IsEmpty())
        return RECT{};
    return r;
}

RECT Offset(RECT r, int32_t dx, int32_t dy) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
    return r;
}

// A display rectangle as the 16-bit values some loads take it as.
RECT As16(const RECT& r) {
    return RECT{static_cast<int16_t>(r.left), static_cast<int16_t>(r.top),
                static_cast<int16_t>(r.right), static_cast<int16_t>(r.bottom)};
}

// `from` of `src` onto the device at `at`: in place of what was there, or,
// where the picture is transparent, over it.
bool CopyOnto(QPainter* dc, const QPoint& at, const QImage& src, const QRect& from) {
    if (!dc || !dc->isActive() || src.isNull() || from.isEmpty())
        return false;
    dc->save();
    dc->setCompositionMode(src.hasAlphaChannel() ? QPainter::CompositionMode_SourceOver
                                                 : QPainter::CompositionMode_Source);
    dc->drawImage(at, src, from);
    dc->restore();
    return true;
}

// The part of `r` that the device of an untransformed painter and its clip
// let show.
QRect Showing(QPainter* dc, QRect r) {
    if (dc->hasClipping())
        r &= dc->clipBoundingRect().toAlignedRect();
    if (const QPaintDevice* device = dc->device())
        r &= QRect(0, 0, device->width(), device->height());
    return r;
}

// `from` of `src` stretched onto `to` of a device context as StretchInto
// stretches (between rectangles of one size a plain copy), drawing only the
// part `part` of `to` (all of it when null), and of it only what the device
// and its clip let show: a picture far larger than the page is resampled
// where it lies on the page alone. The context's own state (clip, origin) is
// kept.
bool StretchOnto(QPainter* dc, const QRect& to, const QImage& src, const QRect& from,
                 const QRect& part = QRect()) {
    if (!dc || !dc->isActive() || src.isNull() || to.isEmpty() || from.isEmpty())
        return false;
    const QRect drawn = Showing(dc, part.isNull() ? to : part & to);
    if (drawn.isEmpty())
        return true;
    if (to.size() == from.size())
        return CopyOnto(dc, drawn.topLeft(), src, drawn.translated(from.topLeft() - to.topLeft()));
    QImage piece(drawn.size(), DeviceFormatFor(src));
    const QImage source = src.depth() == 32 ? src : src.convertToFormat(DeviceFormatFor(src));
    if (piece.isNull() ||
        !SmoothResample(piece, piece.rect(), QRectF(to.translated(-drawn.topLeft())), source,
                        QRectF(from), from))
        return false;
    return CopyOnto(dc, drawn.topLeft(), piece, piece.rect());
}

// `from` (in page pixels of the picture's image rectangle `image`) of `src`,
// whose pixels may be finer than the page's, resampled onto `to` as it lands
// on the painter's device (its world transform a scale and a move), only the
// part `part` of `to` (all of it when null) and only what the clip lets show.
bool DrawFiner(QPainter* dc, const QRect& to, const QImage& src, const QRect& from,
               const QRect& image, const QRect& part = QRect()) {
    if (!dc || !dc->isActive() || src.isNull() || to.isEmpty() || from.isEmpty() || image.isEmpty())
        return false;
    QRect drawn = part.isNull() ? to : part & to;
    if (dc->hasClipping())
        drawn &= dc->clipBoundingRect().toAlignedRect();
    if (drawn.isEmpty())
        return true;
    const QTransform toDevice = dc->worldTransform();
    const QRectF target = toDevice.mapRect(QRectF(to));
    QRect write = toDevice.mapRect(QRectF(drawn)).toAlignedRect();
    if (const QPaintDevice* device = dc->device())
        write &= QRect(0, 0, device->width(), device->height());
    if (write.isEmpty())
        return true;
    const double rx = static_cast<double>(src.width()) / image.width();
    const double ry = static_cast<double>(src.height()) / image.height();
    const QRectF source((from.left() - image.left()) * rx, (from.top() - image.top()) * ry,
                        from.width() * rx, from.height() * ry);
    QImage piece(write.size(), DeviceFormatFor(src));
    const QImage pixels = src.depth() == 32 ? src : src.convertToFormat(DeviceFormatFor(src));
    // Only pixels wholly inside the part that shows are read.
    const QRect inside(QPoint(static_cast<int>(std::ceil(source.left() - 1e-6)),
                              static_cast<int>(std::ceil(source.top() - 1e-6))),
                       QPoint(static_cast<int>(std::floor(source.right() + 1e-6)) - 1,
                              static_cast<int>(std::floor(source.bottom() + 1e-6)) - 1));
    if (piece.isNull() || !SmoothResample(piece, piece.rect(), target.translated(-write.topLeft()),
                                          pixels, source, inside & pixels.rect()))
        return false;
    dc->save();
    dc->setWorldTransform(QTransform());
    dc->setCompositionMode(piece.hasAlphaChannel() ? QPainter::CompositionMode_SourceOver
                                                   : QPainter::CompositionMode_Source);
    dc->drawImage(write.topLeft(), piece);
    dc->restore();
    return true;
}

// Frees a DIB of the library; false when the library refuses.
bool FreeDib(HVKDDIB& dib) {
    const bool ok = VkdFreeDib(dib) == VKD_OK;
    dib = nullptr;
    return ok;
}

// Reads a whole file of at most kMaxFileImage bytes. -13 when it cannot be
// opened or read, -12 when it does not fit.
ImageStatus ReadWholeFile(const AnsiString& path, FileImage& image, size_t limit = SIZE_MAX,
                          uint64_t* fileLength = nullptr) {
    image.clear();
    const std::string native = ToNativePath(path);
    if (native.empty())
        return Img::FileOpenFailed;
    // Not blocking: a pipe named by an album would wait in open() for a writer.
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return Img::FileOpenFailed;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Img::FileOpenFailed;
    }
    const uint64_t length = static_cast<uint64_t>(st.st_size);
    if (fileLength)
        *fileLength = length;
    if (length > kMaxFileImage) {
        ::close(fd);
        return Img::FileNoMemory;
    }
    const size_t want = static_cast<size_t>(std::min<uint64_t>(length, limit));
    try {
        image.assign(want, 0);
    } catch (const std::bad_alloc&) {
        ::close(fd);
        return Img::FileNoMemory;
    }
    const bool read = ReadExactlyAt(fd, 0, image.data(), want);
    ::close(fd);
    if (!read) {
        image.clear();
        return Img::FileOpenFailed;
    }
    return Img::Ok;
}

int32_t StoredI32(const FileImage& image, size_t at) {
    if (image.size() < at + 4)
        return 0;
    return static_cast<int32_t>(static_cast<uint32_t>(image[at]) |
                                (static_cast<uint32_t>(image[at + 1]) << 8) |
                                (static_cast<uint32_t>(image[at + 2]) << 16) |
                                (static_cast<uint32_t>(image[at + 3]) << 24));
}

// A photo of the bitmap folder other than a BMP file (which has its own
// path here, refinement included).
bool IsPhoto(const FileImage& image) {
    const PhotoFormat f = PhotoFormatOf(image.data(), image.size());
    return f != PhotoFormat::None && f != PhotoFormat::Bmp;
}

// Why the file of `path` gives no picture, as far as its headers tell.
PhotoFault WhyRefused(const AnsiString& path) {
    const std::string native = ToNativePath(path);
    PhotoInfo info;
    const PhotoFault f = native.empty() ? PhotoFault::Unreadable : ProbePhotoFile(native, info);
    return f == PhotoFault::None ? PhotoFault::Damaged : f;
}

// a + b with the wrap of 32-bit arithmetic, without overflowing.
int32_t Add32(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// The steps 2 to 5 of a disc decode: open the file, apply the settings, read
// `part` (null: the whole picture), close. On success `dib` holds the read.
ImageStatus ReadLibraryPicture(const AnsiString& path, int32_t format, DiscResolution resolution,
                               OrientationCode orientation, const ColorAdjustment* adjustment,
                               const VKDRECT16* part, bool read, HVKDDIB& dib, RECT& rect) {
    dib = nullptr;
    HVKDIMAGE image = 0;
    VKDFILE file = VKD_NO_FILE;
    if (CImageBase::OpenImageFile(path, image, file) != Img::Ok)
        return Img::OpenFailed;
    auto closeWith = [&](ImageStatus status) {
        if (CImageBase::CloseImageFile(image, file) != Img::Ok)
            return Img::CloseFailed;
        return status;
    };
    if (VkdSetFormat(image, format) != VKD_OK)
        return closeWith(Img::LibraryFailed);
    if (VkdSetResolution(image, resolution) != VKD_OK)
        return closeWith(Img::ResolutionRefused);
    if (VkdSetOrientation(image, orientation) != VKD_OK)
        return closeWith(Img::LibraryFailed);
    if (adjustment && VkdSetColorAdjustment(image, adjustment->data()) != VKD_OK)
        return closeWith(Img::LibraryFailed);
    if (CImageBase::GetImageRect(image, rect) != VKD_OK)
        return closeWith(Img::LibraryFailed);
    if (!read)
        return closeWith(Img::Ok);
    const VKDSTATUS status = VkdReadImage(image, part, &dib);
    if (status != VKD_OK) {
        // The read's DIB is freed whatever the close says.
        const ImageStatus closed = closeWith(Img::Ok);
        const bool freed = FreeDib(dib);
        if (closed != Img::Ok)
            return closed;
        return freed ? status : Img::LibraryFailed;
    }
    if (CImageBase::CloseImageFile(image, file) != Img::Ok) {
        return FreeDib(dib) ? Img::CloseFailed : Img::LibraryFailed;
    }
    return Img::Ok;
}

} // namespace

Palette& ScreenPalette() {
    static Palette palette;
    return palette;
}

CImageObject::CImageObject() = default;
CImageObject::~CImageObject() = default;

void CImageObject::KeepSoundFed(int ms) const {
    if (owner_)
        owner_->ServiceSound(ms);
}

int16_t CImageObject::CopyImageTo(QPainter* dc, CPageObject* target) {
    auto* image = dynamic_cast<CImageObject*>(target);
    if (!image || image == this)
        return image == this ? Img::Ok : Img::Failed;
    if (CopyBitmap(dc, image->displayBitmap_, displayBitmap_) != Img::Ok)
        return Img::Failed;
    image->imageRect_ = imageRect_;
    return Img::Ok;
}

void CImageObject::SetImageRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    displayRect_ = RECT{left, top, right, bottom};
}

void CImageObject::ReleaseImage() {
    displayBitmap_ = QImage();
    palette_.clear();
}

// ---- drawing ---------------------------------------------------------------
// The ScreenPalette would be selected here on a display of 8 bits per pixel;
// every display here has 32, so drawing never involves a palette.

int16_t CImageObject::DrawImagePalette(QPainter* dc) {
    if (displayBitmap_.isNull())
        return Img::Failed;
    return DrawBitmap(dc, displayBitmap_) ? Img::Ok : Img::StretchFailed;
}

bool CImageObject::DrawBitmap(QPainter* dc, const QImage& bitmap, const QRect& part) const {
    RECT source = imageRect_;
    TrimRect(trimming_, source);
    // A finer bitmap, or a device finer than the page: resampled to the device.
    if (dc && (bitmap.devicePixelRatio() != 1.0 || !dc->worldTransform().isIdentity()))
        return DrawFiner(dc, ToQRect(displayRect_), bitmap, ToQRect(source), ToQRect(imageRect_),
                         part);
    if (source == imageRect_) {
        // Untrimmed, the bitmap is at the display rectangle's scale already.
        const QRect whole = ToQRect(displayRect_);
        const QRect shown = part.isNull() ? whole : part & whole;
        if (!part.isNull() && shown.isEmpty())
            return true;
        return CopyOnto(dc, shown.topLeft(), bitmap, shown.translated(-whole.topLeft()));
    }
    return StretchOnto(dc, ToQRect(displayRect_), bitmap, ToQRect(source), part);
}

int16_t CImageObject::DrawImageDirect(QPainter* dc) {
    if (displayBitmap_.isNull())
        return Img::Failed;
    if (!dc || !dc->isActive())
        return Img::NoMemory;
    RECT source = imageRect_;
    TrimRect(trimming_, source);
    if (displayBitmap_.devicePixelRatio() != 1.0 || !dc->worldTransform().isIdentity())
        return DrawFiner(dc, ToQRect(displayRect_), displayBitmap_, ToQRect(source),
                         ToQRect(imageRect_))
                   ? Img::Ok
                   : Img::StretchFailed;
    return StretchOnto(dc, ToQRect(displayRect_), displayBitmap_, ToQRect(source))
               ? Img::Ok
               : Img::StretchFailed;
}

void CImageObject::SetFinerImage(QImage bitmap, const QSize& fullSize) {
    if (bitmap.isNull() || fullSize.isEmpty()) {
        ReleaseImage();
        return;
    }
    bitmap.setDevicePixelRatio(static_cast<double>(bitmap.width()) / fullSize.width());
    displayBitmap_ = std::move(bitmap);
    palette_.clear();
    imageRect_ = RECT{0, 0, fullSize.width(), fullSize.height()};
}

ImageStatus CImageObject::GetBitmapRect(RECT& rect) const {
    if (displayBitmap_.isNull())
        return Img::Failed;
    rect = RECT{0, 0, displayBitmap_.width(), displayBitmap_.height()};
    return Img::Ok;
}

ImageStatus CImageObject::RotateImage(QPainter* dc, QImage& bitmap) {
    const ImageStatus status = RotateQuarter(dc, bitmap);
    if (status != Img::Ok)
        return status;
    if (bitmap.isNull())
        return Img::NoMemory;
    imageRect_.right = imageRect_.left + bitmap.width();
    imageRect_.bottom = imageRect_.top + bitmap.height();
    return Img::Ok;
}

ImageStatus CImageObject::RescaleImage(QPainter* dc) {
    QImage saved;
    if (CopyBitmap(dc, saved, displayBitmap_) != Img::Ok)
        return Img::Failed;
    const QImage original = displayBitmap_;
    displayBitmap_ = QImage();
    int16_t w = 0;
    int16_t h = 0;
    FullSize(w, h, displayRect_, trimming_);
    QImage scaled;
    const ImageStatus status = ScaleBitmap(dc, scaled, saved, ScreenPalette(), w, h);
    if (status != Img::Ok || scaled.isNull()) {
        displayBitmap_ = original;
        return status == Img::StretchFailed ? Img::StretchFailed : Img::Failed;
    }
    ResampleVisibleEdges(scaled, original, trimming_, original.rect());
    displayBitmap_ = scaled;
    imageRect_.right = imageRect_.left + w;
    imageRect_.bottom = imageRect_.top + h;
    return Img::Ok;
}

// ---- placeholders ------------------------------------------------------------

ImageStatus CImageObject::MakePlaceholder(QImage& bitmap, int w, int h) {
    // Sized as a device bitmap, but written in one pass: a refinement makes
    // a large one for every picture.
    QImage made = w <= 0 || h <= 0 || w > kMaxBitmapSide || h > kMaxBitmapSide ||
                          int64_t{w} * h > kMaxBitmapPixels
                      ? QImage()
                      : QImage(w, h, kDeviceFormat);
    if (made.isNull())
        return Img::Failed;
    // A one-pixel light grey border around white.
    const QRgb grey = qRgb(0xC0, 0xC0, 0xC0);
    const QRgb white = qRgb(0xFF, 0xFF, 0xFF);
    const bool inside = w > 2 && h > 2;
    for (int y = 0; y < h; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(made.scanLine(y));
        if (!inside || y == 0 || y == h - 1) {
            std::fill_n(row, w, grey);
        } else {
            row[0] = grey;
            std::fill_n(row + 1, w - 2, white);
            row[w - 1] = grey;
        }
    }
    bitmap = made;
    return Img::Ok;
}

void CImageObject::StoreSettings(const RECT& display, int16_t imageNumber,
                                 DiscResolution resolution, int32_t format,
                                 OrientationCode orientation, const Trimming& trimming,
                                 const AnsiString& folder) {
    folder_ = folder;
    displayRect_ = display;
    SetImageNumber(imageNumber);
    SetLoadResolution(resolution);
    format_ = format;
    SetOrientation(orientation);
    SetTrimming(trimming);
    MakeImagePath(path_, imageNumber_, folder_);
}

// The placeholder as display bitmap, at the full size of the display
// rectangle under the trimming.
ImageStatus CImageObject::PlaceholderAtFullSize() {
    int16_t w = 0;
    int16_t h = 0;
    FullSize(w, h, displayRect_, trimming_);
    palette_.clear();
    if (MakePlaceholder(displayBitmap_, w, h) != Img::Ok)
        return Img::Failed;
    imageRect_ = RECT{0, 0, w, h};
    return Img::Ok;
}

ImageStatus CImageObject::LoadPlaceholder(QPainter* /*dc*/, const RECT& display,
                                          int16_t imageNumber, DiscResolution resolution,
                                          int32_t format, OrientationCode orientation,
                                          const Trimming& trimming, const AnsiString& folder) {
    StoreSettings(display, imageNumber, resolution, format, orientation, trimming, folder);
    return PlaceholderAtFullSize();
}

ImageStatus CImageObject::LoadFilePlaceholder(QPainter* /*dc*/, const RECT& display,
                                              const AnsiString& path, DiscResolution resolution,
                                              int32_t format, OrientationCode orientation,
                                              const Trimming& trimming) {
    path_ = path;
    displayRect_ = As16(display);
    resolution_ = resolution;
    format_ = format;
    orientation_ = orientation;
    trimming_ = trimming;
    return PlaceholderAtFullSize();
}

ImageStatus CImageObject::LoadBitmapPlaceholder(QPainter* /*dc*/, const RECT& display,
                                                const Trimming& trimming,
                                                OrientationCode orientation) {
    displayRect_ = As16(display);
    trimming_ = trimming;
    orientation_ = orientation;
    return PlaceholderAtFullSize();
}

// ---- disc pictures ----------------------------------------------------------------

ImageStatus CImageObject::DecodeImage(QPainter* dc) {
    MakeImagePath(path_, imageNumber_, folder_);
    KeepSoundFed(20);
    HVKDDIB dib = nullptr;
    RECT pictureRect{};
    ImageStatus status = ReadLibraryPicture(path_, format_, resolution_, orientation_, &adjustment_,
                                            nullptr, true, dib, pictureRect);
    if (status != Img::Ok)
        return status;
    imageRect_ = pictureRect;
    int16_t w = 0;
    int16_t h = 0;
    FullSize(w, h, displayRect_, trimming_);
    KeepSoundFed(20);
    status = DibToBitmap(dc, displayBitmap_, palette_, dib, w, h, &trimming_);
    if (status != Img::Ok) {
        const bool freed = FreeDib(dib);
        ReleaseImage();
        return freed ? status : Img::LibraryFailed;
    }
    imageRect_.right = imageRect_.left + w;
    imageRect_.bottom = imageRect_.top + h;
    return FreeDib(dib) ? Img::Ok : Img::LibraryFailed;
}

ImageStatus CImageObject::Load(QPainter* dc, const RECT& display, int16_t imageNumber,
                               DiscResolution resolution, int32_t format,
                               OrientationCode orientation, const Trimming& trimming,
                               const AnsiString& folder) {
    StoreSettings(As16(display), imageNumber, resolution, format, orientation, trimming, folder);
    const ImageStatus status = DecodeImage(dc);
    if (status != Img::Ok)
        ReleaseImage();
    return status;
}

ImageStatus CImageObject::LoadAndDraw(QPainter* dc, const RECT& display, int16_t imageNumber,
                                      DiscResolution resolution, int32_t format,
                                      OrientationCode orientation, const Trimming& trimming,
                                      const AnsiString& folder) {
    StoreSettings(display, imageNumber, resolution, format, orientation, trimming, folder);
    ImageStatus status = DecodeImage(dc);
    if (status == Img::Ok)
        status = DrawImagePalette(dc);
    if (status != Img::Ok)
        ReleaseImage();
    return status;
}

ImageStatus CImageObject::DecodeFile(QPainter* dc, QImage& bitmap, Palette& palette,
                                     const AnsiString& path, int32_t format,
                                     DiscResolution resolution, OrientationCode orientation,
                                     const RECT& size) {
    bitmap = QImage();
    palette.clear();
    KeepSoundFed(20);
    HVKDDIB dib = nullptr;
    RECT pictureRect{};
    ImageStatus status = ReadLibraryPicture(path, format, resolution, orientation, &adjustment_,
                                            nullptr, true, dib, pictureRect);
    if (status != Img::Ok)
        return status;
    status = DibToBitmap(dc, bitmap, palette, dib, static_cast<int16_t>(size.Width()),
                         static_cast<int16_t>(size.Height()), &trimming_);
    const bool freed = FreeDib(dib);
    if (status != Img::Ok) {
        bitmap = QImage();
        palette.clear();
        return freed ? status : Img::LibraryFailed;
    }
    return freed ? Img::Ok : Img::LibraryFailed;
}

ImageStatus CImageObject::LoadFile(QPainter* dc, const RECT& display, const AnsiString& path,
                                   DiscResolution resolution, int32_t format,
                                   OrientationCode orientation, const Trimming& trimming) {
    path_ = path;
    displayRect_ = As16(display);
    resolution_ = resolution;
    format_ = format;
    orientation_ = orientation;
    trimming_ = trimming;
    int16_t w = 0;
    int16_t h = 0;
    FullSize(w, h, displayRect_, trimming_);
    imageRect_ = RECT{0, 0, w, h};
    const ImageStatus status = DecodeFile(dc, displayBitmap_, palette_, path_, format_, resolution_,
                                          orientation_, imageRect_);
    if (status != Img::Ok)
        ReleaseImage();
    return status;
}

ImageStatus CImageObject::LoadFileAndDraw(QPainter* dc, const RECT& display, const AnsiString& path,
                                          DiscResolution resolution, int32_t format,
                                          OrientationCode orientation, const Trimming& trimming) {
    ImageStatus status = LoadFile(dc, display, path, resolution, format, orientation, trimming);
    if (status == Img::Ok) {
        status = DrawImagePalette(dc);
        if (status != Img::Ok)
            ReleaseImage();
    }
    return status;
}

ImageStatus CImageObject::GetSizeAt(RECT& rect, DiscResolution resolution) {
    HVKDDIB dib = nullptr;
    RECT r{};
    const ImageStatus status = ReadLibraryPicture(path_, format_, resolution, orientation_, nullptr,
                                                  nullptr, false, dib, r);
    if (status != Img::Ok)
        return status;
    rect = r;
    return Img::Ok;
}

ImageStatus CImageObject::DecodeRect(QPainter* dc, const RECT& r) {
    if (refineBitmap_.isNull())
        return Img::Failed;
    const VKDRECT16 part{static_cast<int16_t>(r.top), static_cast<int16_t>(r.left),
                         static_cast<int16_t>(r.bottom), static_cast<int16_t>(r.right)};
    HVKDDIB dib = nullptr;
    RECT whole{};
    ImageStatus status = ReadLibraryPicture(path_, format_, resolution_, orientation_, &adjustment_,
                                            &part, true, dib, whole);
    if (status != Img::Ok)
        return status;
    const QRect to(r.left, r.top, r.Width(), r.Height());
    if (refineBitmap_.format() == kDeviceFormat && refineBitmap_.rect().contains(to)) {
        // The library's device bitmap has the refinement bitmap's pixel
        // layout: the strip is converted straight into its place.
        const VKDBITMAP place{
            to.width(), to.height(), static_cast<int32_t>(refineBitmap_.bytesPerLine()),
            refineBitmap_.scanLine(to.top()) + static_cast<size_t>(to.left()) * 4};
        const VKDSTATUS converted = VkdDibToBitmapInto(dib, &place);
        const bool freed = FreeDib(dib);
        return converted == VKD_OK && freed ? Img::Ok : Img::LibraryFailed;
    }
    QImage strip;
    status = LibraryDibToBitmap(dib, dc, strip);
    const bool freed = FreeDib(dib);
    if (status != Img::Ok || !freed)
        return Img::LibraryFailed;
    if (!StretchInto(refineBitmap_, to, strip, QRect(0, 0, r.Width(), r.Height())))
        return Img::Failed;
    return Img::Ok;
}

// ---- progressive refinement ---------------------------------------------------

void CImageObject::ResetRefinement() {
    refineBitmap_ = QImage();
    refineSource_ = RECT{};
    refineTargetArea_ = RECT{};
    decoded_ = RECT{};
    covered_ = RECT{};
    widenedTarget_ = RECT{};
    lastStrip_ = RECT{};
    stepCount_ = 10;
    step_ = 0;
    pixelDataOffset_ = 0;
    refineComplete_ = false;
    bitmapRefinement_ = false;
    bitmapHeaders_.clear();
    refinedImage_ = QImage();
    folded_ = QRect();
    refinedFrom_ = 0;
}

namespace {

// The strip rule for rows, on plain coordinates; columns use it transposed.
struct Span {
    int32_t a0, a1; // the area across the strip direction (left, right for rows)
    int32_t b0, b1; // the area along it (top, bottom for rows)
};

RECT Transpose(const RECT& r) {
    return RECT{r.top, r.left, r.bottom, r.right};
}

// Grows or shrinks `end` (and `doneEnd`) so that end - start is a multiple
// of 4, without going past `limit`. An end that lies on the limit stays: the
// last strip reaches the area's end whatever the rounding, or its last rows
// (and, across, its last columns) would never be decoded.
void Align(int32_t start, int32_t& end, int32_t& doneEnd, int32_t limit) {
    const int32_t r = (end - start) % 4;
    if (r == 0 || end >= limit)
        return;
    if (end - r + 4 < limit) {
        end += 4 - r;
        doneEnd += 4 - r;
    } else {
        end -= r;
        doneEnd -= r;
    }
}

RECT RowStrip(const RECT& A, RECT& D, int32_t k, int32_t n) {
    const int32_t h = std::max<int32_t>(1, (A.bottom - A.top) / n);
    RECT strip{};
    if (k <= 0) {
        strip = RECT{A.left, A.top, A.right, A.top + h};
        D = strip;
    } else if (k < n - 1) {
        strip = RECT{A.left, D.bottom, D.right, std::min(D.bottom + h, A.bottom)};
        D.bottom = strip.bottom;
    } else {
        strip = RECT{A.left, D.bottom, A.right, A.bottom};
        D = A;
    }
    // A strip may not start below the area's end.
    Align(strip.left, strip.right, D.right, A.right);
    Align(strip.top, strip.bottom, D.bottom, A.bottom);
    return strip;
}

} // namespace

RECT CImageObject::NextStrip(const RECT& area, RECT& done, int32_t k, int32_t n, bool rows) {
    if (n < 1)
        n = 1;
    if (rows)
        return RowStrip(area, done, k, n);
    const RECT a = Transpose(area);
    RECT d = Transpose(done);
    const RECT strip = RowStrip(a, d, k, n);
    done = Transpose(d);
    return Transpose(strip);
}

namespace {

// The refinement's mapping from display-bitmap to refinement coordinates.
RECT MapToRefinement(const RECT& r, const RECT& B, const RECT& S) {
    const double bw = B.right - B.left;
    const double bh = B.bottom - B.top;
    const int32_t sw = S.right - S.left;
    const int32_t sh = S.bottom - S.top;
    auto mapX = [&](int32_t x) {
        const int32_t v = static_cast<int32_t>(x / bw * sw);
        return std::clamp(v, S.left, std::max(S.left, sw));
    };
    auto mapY = [&](int32_t y) {
        const int32_t v = static_cast<int32_t>(y / bh * sh);
        return std::clamp(v, S.top, std::max(S.top, sh));
    };
    return RECT{mapX(r.left), mapY(r.top), mapX(r.right), mapY(r.bottom)};
}

} // namespace

ImageStatus CImageObject::BeginRefineDecode(QPainter* /*dc*/, DiscResolution resolution,
                                            const RECT& target, int32_t stepCount) {
    ResetRefinement();
    // A count below 1 would divide by zero in the strip rule.
    stepCount_ = std::max<int32_t>(1, stepCount);
    step_ = 0;
    widenedTarget_ = target;
    refineTarget_ = target;
    RECT S{};
    RECT B{};
    if (GetSizeAt(S, resolution) != Img::Ok || GetBitmapRect(B) != Img::Ok ||
        S.right - S.left <= 0 || S.bottom - S.top <= 0) {
        ResetRefinement();
        return Img::Failed;
    }
    widenedTarget_ =
        RECT{std::max(B.left, target.left - 8), std::max(B.top, target.top - 8),
             std::min(B.right, target.right + 8), std::min(B.bottom, target.bottom + 8)};
    refineSource_ = MapToRefinement(widenedTarget_, B, S);
    refineTargetArea_ = MapToRefinement(target, B, S);
    if (MakePlaceholder(refineBitmap_, S.right - S.left, S.bottom - S.top) != Img::Ok ||
        !StartFolding()) {
        ResetRefinement();
        return Img::Failed;
    }
    resolution_ = resolution;
    return Img::Ok;
}

ImageStatus CImageObject::RefineDecodeStep(QPainter* dc) {
    if (refineBitmap_.isNull())
        return Img::Failed;
    KeepSoundFed(20);
    const bool rows = orientation_ == kOrientation0 || orientation_ == kOrientation180;
    const RECT strip = NextStrip(refineSource_, decoded_, step_, stepCount_, rows);
    NextStrip(refineTargetArea_, covered_, step_, stepCount_, rows);
    if (strip.Width() > 0 && strip.Height() > 0) {
        const ImageStatus status =
            bitmapRefinement_ ? DecodeBitmapStrip(dc, strip) : DecodeRect(dc, strip);
        if (status != Img::Ok) {
            refineBitmap_ = QImage();
            return status;
        }
        lastStrip_ = strip;
        FoldDecodedStrips();
    }
    if (step_ + 1 >= stepCount_) {
        refineComplete_ = true;
        return 1;
    }
    ++step_;
    return Img::Ok;
}

bool CImageObject::StartFolding() {
    refinedImage_ = displayBitmap_.convertToFormat(DeviceFormatFor(displayBitmap_));
    refinedImage_.detach();
    folded_ = QRect();
    refinedFrom_ = 0;
    return !refinedImage_.isNull();
}

void CImageObject::FoldDecodedStrips() {
    if (refinedImage_.isNull() || decoded_.IsEmpty())
        return;
    // The whole refinement bitmap lands on the whole display bitmap; the
    // display pixels whose centres fall in the decoded area are resampled
    // from it, never from rows or columns not decoded yet.
    const QRectF to(refinedImage_.rect());
    const QRectF from(refineBitmap_.rect());
    const double fx = to.width() / from.width();
    const double fy = to.height() / from.height();
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    PixelsWithCentresIn(decoded_.left * fx, decoded_.right * fx, &x0, &x1);
    PixelsWithCentresIn(decoded_.top * fy, decoded_.bottom * fy, &y0, &y1);
    const bool rows = orientation_ == kOrientation0 || orientation_ == kOrientation180;
    int& along0 = rows ? y0 : x0;
    const int along1 = rows ? y1 : x1;
    along0 = std::max(along0, refinedFrom_);
    const QRect write = QRect(x0, y0, x1 - x0, y1 - y0) & refinedImage_.rect();
    if (write.isEmpty())
        return;
    SmoothResample(refinedImage_, write, to, refineBitmap_, from, ToQRect(decoded_));
    ResampleVisibleEdges(refinedImage_, refineBitmap_, trimming_, ToQRect(decoded_), write);
    folded_ |= write;
    // The pixels whose reach ends inside the decoded strips are final; those
    // nearer the strips' edge are resampled again with the next strip.
    const int32_t decodedEnd = rows ? decoded_.bottom : decoded_.right;
    if (decodedEnd >= (rows ? refineSource_.bottom : refineSource_.right)) {
        refinedFrom_ = along1;
        return;
    }
    auto reach = [&](int i) {
        return rows ? LastSourcePixel(i, 0, to.height(), 0, from.height())
                    : LastSourcePixel(i, 0, to.width(), 0, from.width());
    };
    refinedFrom_ = along0;
    while (refinedFrom_ < along1 && reach(refinedFrom_) < decodedEnd)
        ++refinedFrom_;
}

ImageStatus CImageObject::FinishRefineDecode(QPainter* /*dc*/) {
    // Only a refinement whose last strip was decoded is folded in.
    if (!refineBitmap_.isNull() && !decoded_.IsEmpty() && refineComplete_ &&
        !displayBitmap_.isNull() && refinedImage_.size() == displayBitmap_.size()) {
        const QRect part = folded_ & displayBitmap_.rect();
        for (int y = part.top(); y <= part.bottom(); ++y)
            std::memcpy(displayBitmap_.scanLine(y) + size_t(part.left()) * 4,
                        refinedImage_.constScanLine(y) + size_t(part.left()) * 4,
                        size_t(part.width()) * 4);
    }
    ResetRefinement();
    return Img::Ok;
}

int16_t CImageObject::DrawImageOverlay(QPainter* dc) {
    if (refineBitmap_.isNull() || decoded_.IsEmpty() || refinedImage_.isNull())
        return Img::Ok;
    const RECT& Z = refineTargetArea_;
    RECT P = Intersect(covered_, decoded_);
    if (P.IsEmpty() || Z.IsEmpty())
        return Img::Ok;
    P = Offset(P, -Z.left, -Z.top);
    const int32_t zw = Z.Width();
    const int32_t zh = Z.Height();
    const int32_t dw = displayRect_.Width();
    const int32_t dh = displayRect_.Height();
    auto mx = [&](int32_t x) {
        return std::clamp(static_cast<int32_t>(static_cast<double>(x) * dw / zw), 0,
                          std::max(0, dw));
    };
    auto my = [&](int32_t y) {
        return std::clamp(static_cast<int32_t>(static_cast<double>(y) * dh / zh), 0,
                          std::max(0, dh));
    };
    const RECT M{mx(P.left), my(P.top), mx(P.right), my(P.bottom)};
    P = Offset(P, Z.left, Z.top);
    const bool rows = orientation_ == kOrientation0 || orientation_ == kOrientation180;
    const int32_t w = rows ? dw - M.left : M.right - M.left;
    const int32_t h = rows ? M.bottom - M.top : dh - M.top;
    if (w <= 0 || h <= 0)
        return Img::Ok;
    // What the strips have folded in so far, drawn as the picture is drawn.
    return DrawBitmap(dc, refinedImage_, QRect(displayRect_.left, displayRect_.top, w, h))
               ? Img::Ok
               : Img::Failed;
}

// ---- BMP files --------------------------------------------------------------------

ImageStatus CImageObject::LoadScreenPalette() {
    // Every display here has more than 8 bits per pixel: there is no palette
    // to share, and the ScreenPalette stays empty.
    if (kScreenBitsPerPixel > 8)
        return Img::Ok;
    return Img::LibraryFailed;
}

ImageStatus CImageObject::ReadBitmapFile(FileImage& image, RECT& rect, const AnsiString& path) {
    const ImageStatus status = ReadWholeFile(path, image);
    if (status != Img::Ok)
        return status;
    if (IsPhoto(image)) {
        PhotoInfo info;
        if (ProbePhoto(image.data(), image.size(), info) != PhotoFault::None)
            return Img::Failed;
        rect.right = Add32(rect.left, info.width);
        rect.bottom = Add32(rect.top, info.height);
        return Img::Ok;
    }
    rect.right = Add32(rect.left, StoredI32(image, 18));
    rect.bottom = Add32(rect.top, StoredI32(image, 22));
    return Img::Ok;
}

ImageStatus CImageObject::GetBitmapFileSize(int32_t& width, int32_t& height,
                                            const AnsiString& path) {
    // The headers are checked, so that a damaged file gives no size and a
    // top-down file (stored with a negative height) its real height.
    FileImage head;
    uint64_t length = 0;
    BmpInfo info;
    if (ReadWholeFile(path, head, kBmpHeadBytes, &length) != Img::Ok)
        return Img::NoMemory;
    if (IsPhoto(head)) {
        // A photo's size may lie behind its EXIF block, or need the whole file.
        PhotoInfo info;
        if (ProbePhotoFile(ToNativePath(path), info) != PhotoFault::None)
            return Img::NoMemory;
        width = info.width;
        height = info.height;
        return Img::Ok;
    }
    if (ReadBmpHeaders(head.data(), head.size(), length, info) != BmpError::None)
        return Img::NoMemory;
    width = info.width;
    height = info.height;
    return Img::Ok;
}

ImageStatus CImageObject::BitmapFileToBitmap(QPainter* dc, QImage& bitmap, Palette& palette,
                                             const FileImage& image, int16_t width,
                                             int16_t height) {
    if (image.empty())
        return Img::FileNoMemory;
    const bool photo = IsPhoto(image);
    if (!photo && (image.size() < 2 || image[0] != 'B' || image[1] != 'M')) {
        refusal_ = PhotoFault::NotPhoto;
        return Img::Failed;
    }
    // No palette is selected on a display deeper than 8 bits.
    palette.clear();
    KeepSoundFed(20);
    BmpError error = BmpError::None;
    // A photo is decoded no larger than the size it is shown at needs.
    PhotoResult decoded;
    if (photo) {
        decoded = DecodePhoto(image.data(), image.size(), QSize(width, height));
        refusal_ = decoded.fault;
    } else {
        decoded.image = DecodeBmp(image.data(), image.size(), &error);
        refusal_ = decoded.image.isNull() ? PhotoFault::Damaged : PhotoFault::None;
    }
    QImage own = std::move(decoded.image);
    // A file that could hold transparent pixels but has none is drawn as
    // any opaque picture.
    DropOpaqueAlpha(own);
    if (own.isNull()) {
        bitmap = QImage();
        return Img::Failed;
    }
    const ImageStatus status = ScaleBitmap(dc, bitmap, own, ScreenPalette(), width, height);
    if (status != Img::Ok) {
        bitmap = QImage();
        return status == Img::StretchFailed ? Img::StretchFailed : status;
    }
    return Img::Ok;
}

ImageStatus CImageObject::LoadBitmapFile(QPainter* dc, const RECT& display,
                                         OrientationCode orientation, const Trimming& trimming,
                                         const AnsiString& path) {
    path_ = path;
    if (ContextBitsPerPixel(dc) <= 8 && ScreenPalette().isEmpty())
        LoadScreenPalette();
    displayRect_ = As16(display);
    trimming_ = trimming;
    orientation_ = orientation;
    refusal_ = PhotoFault::None;
    auto fail = [&](ImageStatus status) {
        fileImage_.clear();
        fileImage_.shrink_to_fit();
        ReleaseImage();
        if (refusal_ == PhotoFault::None)
            refusal_ = WhyRefused(path_);
        return status;
    };
    ImageStatus status = ReadBitmapFile(fileImage_, imageRect_, path_);
    if (status != Img::Ok)
        return fail(status);
    RECT target = displayRect_;
    if (orientation_ == kOrientation270 || orientation_ == kOrientation90)
        target = RECT{0, 0, displayRect_.Height(), displayRect_.Width()};
    int16_t w = 0;
    int16_t h = 0;
    FullSize(w, h, target, trimming_);
    status = BitmapFileToBitmap(dc, displayBitmap_, palette_, fileImage_, w, h);
    if (status != Img::Ok)
        return fail(status);
    imageRect_.right = imageRect_.left + w;
    imageRect_.bottom = imageRect_.top + h;
    for (int i = 0; i < QuarterTurns(orientation_); ++i) {
        status = RotateImage(dc, displayBitmap_);
        if (status != Img::Ok)
            return fail(status);
    }
    fileImage_.clear();
    fileImage_.shrink_to_fit();
    return Img::Ok;
}

ImageStatus CImageObject::LoadBitmapFileAt(QPainter* dc, QImage& bitmap, Palette& palette,
                                           const AnsiString& path, const RECT& target) {
    bitmap = QImage();
    palette.clear();
    refusal_ = PhotoFault::None;
    FileImage image;
    RECT r{};
    ImageStatus status = ReadBitmapFile(image, r, path);
    if (status == Img::Ok)
        status =
            BitmapFileToBitmap(dc, bitmap, palette, image, static_cast<int16_t>(target.Width()),
                               static_cast<int16_t>(target.Height()));
    if (status != Img::Ok) {
        bitmap = QImage();
        palette.clear();
        if (refusal_ == PhotoFault::None)
            refusal_ = WhyRefused(path);
    }
    return status;
}

// ---- BMP refinement -------------------------------------------------------------
// The file's own pixels, turned by the orientation, stand for the refinement
// resolution. Every strip (rows for 0 and 3, columns for 7 and 4) is a band of
// the file's rows, read from the file when its rows are uncompressed.

ImageStatus CImageObject::BeginBitmapRefineDecode(QPainter* /*dc*/, const RECT& target,
                                                  int32_t stepCount) {
    ResetRefinement();
    stepCount_ = std::max<int32_t>(1, stepCount);
    widenedTarget_ = target;
    refineTarget_ = target;
    auto fail = [&](ImageStatus status) {
        ResetRefinement();
        return status;
    };
    // The full size and the headers up to the pixel rows, checked as a whole.
    FileImage head;
    uint64_t length = 0;
    const ImageStatus status = ReadWholeFile(path_, head, kBmpHeadBytes, &length);
    if (status != Img::Ok)
        return fail(status);
    if (head.size() < 2 || head[0] != 'B' || head[1] != 'M')
        return fail(Img::FileOpenFailed);
    BmpInfo info;
    if (ReadBmpHeaders(head.data(), head.size(), length, info) != BmpError::None)
        return fail(Img::Failed);
    const bool turned = orientation_ == kOrientation90 || orientation_ == kOrientation270;
    const RECT S =
        turned ? RECT{0, 0, info.height, info.width} : RECT{0, 0, info.width, info.height};
    RECT B{};
    if (GetBitmapRect(B) != Img::Ok)
        return fail(Img::Failed);
    widenedTarget_ =
        RECT{std::max(B.left, target.left - 8), std::max(B.top, target.top - 8),
             std::min(B.right, target.right + 8), std::min(B.bottom, target.bottom + 8)};
    refineSource_ = MapToRefinement(widenedTarget_, B, S);
    refineTargetArea_ = MapToRefinement(target, B, S);
    if (MakePlaceholder(refineBitmap_, S.right, S.bottom) != Img::Ok || !StartFolding())
        return fail(Img::Failed);
    if (info.compression == kBiRle4 || info.compression == kBiRle8) {
        // Runs cannot be entered in the middle: the whole picture is decoded
        // now and the strips only reveal it.
        FileImage file;
        if (ReadWholeFile(path_, file) != Img::Ok)
            return fail(Img::FileOpenFailed);
        QImage picture = DecodeBmp(file.data(), file.size());
        if (picture.isNull())
            return fail(Img::Failed);
        for (int i = 0; i < QuarterTurns(orientation_); ++i)
            if (RotateQuarter(nullptr, picture) != Img::Ok)
                return fail(Img::Failed);
        refineBitmap_ = picture;
    }
    bitmapHeaders_ = std::move(head);
    bitmapHeaders_.resize(std::min<size_t>(bitmapHeaders_.size(), info.pixelOffset));
    pixelDataOffset_ = info.pixelOffset;
    bitmapRefinement_ = true;
    return Img::Ok;
}

ImageStatus CImageObject::DecodeBitmapStrip(QPainter* dc, const RECT& strip) {
    BmpInfo info;
    const std::string native = ToNativePath(path_);
    struct stat st {};
    if (native.empty() || ::stat(native.c_str(), &st) != 0)
        return Img::FileOpenFailed;
    // The headers were checked when the refinement began; the file is
    // checked again in case it changed since.
    if (ReadBmpHeaders(bitmapHeaders_.data(), bitmapHeaders_.size(),
                       static_cast<uint64_t>(st.st_size), info) != BmpError::None)
        return Img::Failed;
    if (info.compression == kBiRle4 || info.compression == kBiRle8)
        return Img::Ok; // decoded as a whole at the start
    const int32_t W = info.width;
    const int32_t H = info.height;
    // The band of file rows under the strip.
    int32_t top = 0;
    int32_t bottom = 0;
    switch (orientation_) {
    case kOrientation180:
        top = H - strip.bottom;
        bottom = H - strip.top;
        break;
    case kOrientation90:
        top = H - strip.right;
        bottom = H - strip.left;
        break;
    case kOrientation270:
        top = strip.left;
        bottom = strip.right;
        break;
    default:
        top = strip.top;
        bottom = strip.bottom;
        break;
    }
    (void)W;
    top = std::clamp(top, 0, H);
    bottom = std::clamp(bottom, 0, H);
    if (bottom <= top)
        return Img::Ok;
    uint64_t offset = 0;
    uint64_t length = 0;
    BmpRowSpan(info, top, bottom, offset, length);
    FileImage rows;
    try {
        rows.assign(static_cast<size_t>(length), 0);
    } catch (const std::bad_alloc&) {
        return Img::FileNoMemory;
    }
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return Img::FileOpenFailed;
    const bool read = ReadExactlyAt(fd, offset, rows.data(), rows.size());
    ::close(fd);
    if (!read)
        return Img::FileOpenFailed;
    QImage band = DecodeBmpRows(info, rows.data(), rows.size(), top, bottom);
    if (band.isNull())
        return Img::Failed;
    for (int i = 0; i < QuarterTurns(orientation_); ++i)
        if (RotateQuarter(dc, band) != Img::Ok)
            return Img::Failed;
    const bool rowsStrip = orientation_ == kOrientation0 || orientation_ == kOrientation180;
    const QRect from = rowsStrip ? QRect(strip.left, 0, strip.Width(), strip.Height())
                                 : QRect(0, strip.top, strip.Width(), strip.Height());
    if (!StretchInto(refineBitmap_, ToQRect(strip), band, from))
        return Img::StretchFailed;
    return Img::Ok;
}

ImageStatus CImageObject::BitmapRefineDecodeStep(QPainter* dc) {
    if (!bitmapRefinement_)
        return Img::Failed;
    return RefineDecodeStep(dc);
}

ImageStatus CImageObject::FinishBitmapRefineDecode(QPainter* dc) {
    return FinishRefineDecode(dc);
}
