/*
 * Reads the thumbnails of an image disc's overview file and paints them. A decode opens the file,
 * reads one entry, closes the file again and puts the bitmap into the cache. Painting takes the
 * bitmap from the cache, or decodes it when it is missing there, then turns it and holds the
 * turned copy for the next paint. Reading an entry also records where its photo lies, which the
 * trimming query relies on. The queries by entry number decode from the kept overview path, so a
 * prefetch or the owner has to set that path first.
 */
#include "imaging/disc_overview.h"

#include <QPainter>

#include "imaging/disc_access.h"
#include "platform/qt_convert.h"

namespace {} // namespace

CDiscOverview::CDiscOverview() {
    format_ = ContextBitsPerPixel(nullptr) == 8 ? kFormatPalette : kFormatTrueColour;
    // A failed set-up shows only in the cache state. CDiscServices caps its picture counts with
    // that state, so -1 then comes out in place of a count.
    if (cache_.Setup(kThumbnailWidth, kThumbnailHeight, ContextBitsPerPixel(nullptr)) != 0)
        cacheState_ = -1;
}

CDiscOverview::~CDiscOverview() = default;

ImageStatus CDiscOverview::ResetCache() {
    // The photo areas and the held bitmap are keyed by entry number, and after a change of disc
    // the same number means another picture. They are dropped before the cache is reset, so they
    // are gone even when that fails. The overview path stays.
    photoAreas_.clear();
    held_ = QImage();
    heldEntry_ = -1;
    heldOrientation_ = 2;
    if (cache_.Reset() != 0) {
        cacheState_ = -1;
        return Img::Failed;
    }
    cacheState_ = kCacheReady;
    return Img::Ok;
}

int CDiscOverview::CountEntries(const AnsiString& path) {
    HVKDOVERVIEW overview = 0;
    VKDFILE file = VKD_NO_FILE;
    if (OpenOverviewFile(path, overview, file) != Img::Ok)
        return Img::OpenFailed;
    int16_t count = 0;
    const VKDSTATUS counted = VkdOverviewCount(overview, &count);
    // Closing comes before the count is judged, so a failed count does not leave the file open.
    // When both fail, the close failure is the one reported.
    if (CloseOverviewFile(overview, file) != Img::Ok)
        return Img::CloseFailed;
    // Callers take a negative result as an error code, so a negative count must not get through as
    // a number.
    if (counted != VKD_OK || count < 0)
        return Img::LibraryFailed;
    return count;
}

// Works on an overview that the caller opened and closes nothing itself: a failing step simply
// returns, and DecodeEntry does the closing.
ImageStatus CDiscOverview::ReadEntry(HVKDOVERVIEW overview, int16_t entry, QImage& bitmap,
                                     OrientationCode& orientation) {
    if (VkdOverviewSetFormat(overview, format_) != VKD_OK)
        return Img::LibraryFailed;
    if (VkdOverviewSetSwitch(overview, format_ == kFormatPalette ? 0 : 1) != VKD_OK)
        return Img::ResolutionRefused;
    if (VkdOverviewSelect(overview, entry) != VKD_OK)
        return Img::LibraryFailed;
    int32_t recorded = 0;
    if (VkdOverviewGetOrientation(overview, &recorded) != VKD_OK)
        return Img::LibraryFailed;
    orientation = recorded;
    uint16_t area[4];
    // The values are the left, top, right and bottom edges in units of 1/65535. A Trimming holds
    // left and top as one minus the edge: 0, 8192, 65535, 57343 gives about 1, 0.875, 1, 0.875. An
    // entry without an area is no failure; storing none spares GetEntryPhotoTrimming another
    // decode.
    if (VkdOverviewGetPhotoArea(overview, area) == VKD_OK)
        photoAreas_[entry] = Trimming{1.0 - area[0] / 65535.0, 1.0 - area[1] / 65535.0,
                                      area[2] / 65535.0, area[3] / 65535.0};
    else
        photoAreas_[entry] = std::nullopt;
    if (VkdOverviewSetOption(overview, 0) != VKD_OK)
        return Img::LibraryFailed;
    HVKDDIB dib = nullptr;
    if (VkdOverviewRead(overview, &dib) != VKD_OK) {
        VkdFreeDib(dib);
        return Img::LibraryFailed;
    }
    // The view's context matters only for palettes on 8-bit displays, which
    // this platform does not have; the screen's is used.
    ImageStatus status = Img::Ok;
    if (format_ == kFormatTrueColour) {
        if (LibraryDibToBitmap(dib, nullptr, bitmap) != Img::Ok)
            status = Img::Failed;
    } else {
        Palette temporary;
        // This path scales to the thumbnail size, while the true-colour path keeps the size the
        // library delivers. The palette is needed only for the call.
        if (DibToBitmap(nullptr, bitmap, temporary, dib, kThumbnailWidth, kThumbnailHeight) !=
            Img::Ok)
            status = Img::Failed;
    }
    VkdFreeDib(dib);
    if (status != Img::Ok)
        bitmap = QImage();
    return status;
}

ImageStatus CDiscOverview::DecodeEntry(const AnsiString& path, int16_t entry, QImage& bitmap,
                                       OrientationCode& orientation) {
    bitmap = QImage();
    HVKDOVERVIEW overview = 0;
    VKDFILE file = VKD_NO_FILE;
    if (OpenOverviewFile(path, overview, file) != Img::Ok)
        return Img::OpenFailed;
    const ImageStatus read = ReadEntry(overview, entry, bitmap, orientation);
    const ImageStatus closed = CloseOverviewFile(overview, file);
    // A bitmap from a failed read or close is not handed out, and it does not reach the cache
    // either.
    if (read != Img::Ok || closed != Img::Ok) {
        bitmap = QImage();
        return closed != Img::Ok ? Img::CloseFailed : Img::Failed;
    }
    if (cache_.Put(entry, bitmap, orientation) != 0)
        return Img::Failed;
    return Img::Ok;
}

ImageStatus CDiscOverview::PrefetchEntry(const AnsiString& path, int16_t entry) {
    if (overviewPath_.empty())
        overviewPath_ = path;
    // The held thumbnail is dropped even when the decode fails; the next DrawEntry builds it
    // again.
    held_ = QImage();
    heldEntry_ = -1;
    QImage decoded;
    OrientationCode orientation = 0;
    const ImageStatus status = DecodeEntry(overviewPath_, entry, decoded, orientation);
    return status == Img::Ok ? Img::Ok : Img::Failed;
}

int CDiscOverview::IsEntryCached(int16_t entry) {
    return cache_.Find(entry) ? 1 : 0;
}

OrientationCode CDiscOverview::GetEntryOrientation(int16_t entry) {
    OrientationCode orientation = 0;
    if (cache_.Orientation(entry, orientation))
        return orientation;
    QImage scratch;
    if (DecodeEntry(overviewPath_, entry, scratch, orientation) != Img::Ok)
        return 0;
    return orientation;
}

std::optional<Trimming> CDiscOverview::GetEntryPhotoTrimming(int16_t entry,
                                                             OrientationCode orientation) {
    auto known = photoAreas_.find(entry);
    if (known == photoAreas_.end()) {
        QImage scratch;
        OrientationCode recorded = 0;
        if (DecodeEntry(overviewPath_, entry, scratch, recorded) != Img::Ok)
            return std::nullopt;
        // A successful decode has filled in the map through ReadEntry, so the second search finds
        // the entry, possibly with no area.
        known = photoAreas_.find(entry);
        if (known == photoAreas_.end())
            return std::nullopt;
    }
    // Turning works on a copy, so the map keeps the upright values for other orientations. One
    // turn makes 1, 0.875, 1, 0.75 into 0.75, 1, 0.875, 1.
    std::optional<Trimming> t = known->second;
    // The trimming turns with the picture: a quarter clockwise brings the
    // bottom to the left.
    for (int i = 0; t && i < QuarterTurns(orientation); ++i)
        t = Trimming{t->t3, t->t0, t->t1, t->t2};
    return t;
}

Trimming FillingTrimming(const Trimming& area, OrientationCode orientation, double aspect) {
    // The stored picture is 3:2, lying on its side when turned a quarter.
    const bool sideways = QuarterTurns(orientation) % 2 == 1;
    const double picture = sideways ? 2.0 / 3.0 : 3.0 / 2.0;
    // Width and height of the photo as fractions of the picture. An empty photo, or an aspect that
    // is not positive (NaN included), returns the area unchanged and avoids a division by zero.
    const double w = area.t0 + area.t2 - 1.0, h = area.t1 + area.t3 - 1.0;
    if (w <= 0 || h <= 0 || !(aspect > 0))
        return area;
    Trimming t = area;
    const double photo = picture * w / h;
    if (photo > aspect) { // wider than the rectangle: its sides go
        // For a whole upright picture (all 1) and aspect 1, photo is 1.5, keep is 2/3 and centre
        // 0.5, so t0 and t2 become 5/6. Of 300 x 200 pixels that shows columns 50 to 250, a
        // square.
        const double keep = h * aspect / picture, centre = (1.0 - area.t0 + area.t2) / 2;
        t.t0 = 1.0 - (centre - keep / 2);
        t.t2 = centre + keep / 2;
    } else { // taller: its top and bottom go
        const double keep = w * picture / aspect, centre = (1.0 - area.t1 + area.t3) / 2;
        t.t1 = 1.0 - (centre - keep / 2);
        t.t3 = centre + keep / 2;
    }
    return t;
}

ImageStatus CDiscOverview::DrawEntry(QPainter* dc, int16_t entry, const RECT& dest,
                                     const Trimming& trimming, OrientationCode orientation) {
    // The trimming and the rectangle are not part of this test, because they are applied at
    // drawing time to the whole turned thumbnail.
    if (entry != heldEntry_ || orientation != heldOrientation_) {
        held_ = QImage();
        heldEntry_ = -1;
        if (cache_.MakeBitmap(entry, held_) != 0) {
            OrientationCode recorded = 0;
            if (DecodeEntry(overviewPath_, entry, held_, recorded) != Img::Ok) {
                held_ = QImage();
                return Img::Failed;
            }
        }
        for (int i = QuarterTurns(orientation); i > 0; --i) {
            if (RotateQuarter(dc, held_) != Img::Ok) {
                held_ = QImage();
                return Img::Failed;
            }
        }
    }
    // An empty rectangle or an entry below 1 draws nothing and still succeeds.
    if (dest.right - dest.left >= 1 && dest.bottom - dest.top >= 1 && entry >= 1) {
        if (held_.isNull())
            return Img::Failed;
        if (!dc || !dc->isActive()) {
            held_ = QImage();
            heldEntry_ = -1;
            return Img::Failed;
        }
        RECT source{0, 0, held_.width(), held_.height()};
        TrimRect(trimming, source);
        if (source.right > source.left && source.bottom > source.top) {
            dc->save();
            // Source mode replaces the pixels of the rectangle instead of blending with what was
            // painted there before.
            dc->setCompositionMode(QPainter::CompositionMode_Source);
            dc->setRenderHint(QPainter::SmoothPixmapTransform, true);
            dc->drawImage(ToQRect(dest), held_, ToQRect(source));
            dc->restore();
        }
    }
    heldEntry_ = entry;
    heldOrientation_ = orientation;
    return Img::Ok;
}

ImageStatus CDiscOverview::RememberDiscIdentity(const AnsiString& drive) {
    // The leading :: is needed here and in the two methods below: without it the name would find
    // the method itself and recurse without end.
    return ::RememberDiscIdentity(drive);
}

int CDiscOverview::IsSameDisc(const AnsiString& drive) {
    return ::IsSameDisc(drive);
}

int CDiscOverview::HasOverview(const AnsiString& drive) {
    return ::HasOverview(drive);
}
