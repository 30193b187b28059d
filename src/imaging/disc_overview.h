// CDiscOverview: the image disc's overview file (one small thumbnail per
// picture), the cache of recently decoded thumbnails and the last drawn
// thumbnail, held already turned so that repeated paints neither decode nor
// turn. The album view owns one for its whole life.
#pragma once

#include <QImage>
#include <cstdint>
#include <map>
#include <optional>

#include "imaging/image_base.h"
#include "imaging/thumbnail_cache.h"

// The trimming that fills a rectangle of `aspect` (width / height) with the
// photo of `photoArea` (a trimming that shows exactly the photo of a picture
// shown upright in `orientation`): cropped on its longer side, centred.
Trimming FillingTrimming(const Trimming& photoArea, OrientationCode orientation, double aspect);

class CDiscOverview : public CImageBase {
public:
    // The cache state when the cache is set up.
    static constexpr int16_t kCacheReady = 32767;

    CDiscOverview();
    ~CDiscOverview() override;

    // Sets the cache up again: 0, or -2 (the cache state becomes -1).
    ImageStatus ResetCache();
    // Number of entries of the overview file, or -1, -3 (open), -4 (close).
    int CountEntries(const AnsiString& path);
    // Decodes one entry, upright, and puts it into the cache. -3 open, -4
    // close, -2 other failures; when only the cache refuses it the bitmap is
    // still handed out (with -2).
    ImageStatus DecodeEntry(const AnsiString& path, int16_t entry, QImage& bitmap,
                            OrientationCode& orientation);
    // Decodes an entry into the cache only; the first path given is kept as
    // the overview path. 0 or -2.
    ImageStatus PrefetchEntry(const AnsiString& path, int16_t entry);
    int IsEntryCached(int16_t entry);
    // The entry's recorded orientation (0 when it cannot be read).
    OrientationCode GetEntryOrientation(int16_t entry);
    // The trimming that shows exactly the photo of `entry` (without the
    // padding of its stored 3:2 picture), upright in `orientation`; none when
    // the overview does not record where the photo lies.
    std::optional<Trimming> GetEntryPhotoTrimming(int16_t entry, OrientationCode orientation);
    // Draws the trimmed thumbnail of `entry`, turned by `orientation`, into
    // `dest` of `dc`. 0, -2 or -8.
    ImageStatus DrawEntry(QPainter* dc, int16_t entry, const RECT& dest, const Trimming& trimming,
                          OrientationCode orientation);

    ImageStatus RememberDiscIdentity(const AnsiString& drive);
    int IsSameDisc(const AnsiString& drive);
    int HasOverview(const AnsiString& drive);

    int16_t CacheState() const { return cacheState_; }
    const AnsiString& OverviewPath() const { return overviewPath_; }
    // Gives the overview path when none is kept yet (the first prefetch
    // otherwise sets it); a kept path stays.
    void AdoptOverviewPath(const AnsiString& path) {
        if (overviewPath_.empty())
            overviewPath_ = path;
    }
    // For a disc in another drive: the next prefetch gives the path again.
    void ForgetOverviewPath() { overviewPath_.clear(); }
    int32_t Format() const { return format_; }
    // The held (last drawn, already turned) thumbnail and what it shows.
    const QImage& HeldBitmap() const { return held_; }
    int16_t HeldEntry() const { return heldEntry_; }
    OrientationCode HeldOrientation() const { return heldOrientation_; }
    CThumbnailCache& Cache() { return cache_; }

private:
    // The overview is open: format, switch, select, orientation, option,
    // read, conversion.
    ImageStatus ReadEntry(HVKDOVERVIEW overview, int16_t entry, QImage& bitmap,
                          OrientationCode& orientation);

    OrientationCode heldOrientation_ = 2; // matches no code, so the first draw decodes
    int16_t heldEntry_ = -1;
    AnsiString overviewPath_;
    int32_t format_ = kFormatTrueColour;
    CThumbnailCache cache_;
    // What the overview records of the entries read so far: the trimming of
    // the stored picture, or none.
    std::map<int16_t, std::optional<Trimming>> photoAreas_;
    QImage held_;
    int16_t cacheState_ = kCacheReady;
};
