// The recently decoded overview thumbnails: a ring of six records, each the
// entry number, its recorded orientation, the bitmap's description and its
// pixel rows. Putting a seventh thumbnail overwrites the oldest.
#pragma once

#include <QImage>
#include <cstdint>
#include <vector>

#include "imaging/record_store.h"
#include "objects/image_types.h"

class CThumbnailCache {
public:
    static constexpr uint32_t kSlots = 6;
    // Entry, orientation, description (four 32-bit, two 16-bit values and an
    // unused 32-bit address): the bytes in front of the pixels.
    static constexpr uint32_t kRecordHeaderBytes = 30;

    CThumbnailCache() = default;
    CThumbnailCache(const CThumbnailCache&) = delete;
    CThumbnailCache& operator=(const CThumbnailCache&) = delete;

    // Sets up for thumbnails of width x height on a screen of `bitsPerPixel`.
    // 0, or -1 with nothing left allocated.
    int Setup(int width = kThumbnailWidth, int height = kThumbnailHeight, int bitsPerPixel = 32);
    // Frees everything and sets up again with the same sizes.
    int Reset();
    void Free();
    bool IsSetUp() const { return store_.IsCreated() && !work_.empty(); }

    // Stores a thumbnail. -1 without a set-up cache, for a bitmap whose pixels
    // do not fit a record, or on any platform failure.
    int Put(int16_t entry, const QImage& bitmap, OrientationCode orientation);
    // True when a record of the entry is present.
    bool Find(int16_t entry);
    // A bitmap of the entry's record: 0, or -1 when absent or unusable.
    int MakeBitmap(int16_t entry, QImage& out);
    // The orientation stored with the entry; false when absent.
    bool Orientation(int16_t entry, OrientationCode& out);

    uint32_t recordSize() const { return recordSize_; }
    uint32_t bitsSize() const { return bitsSize_; }

private:
    int width_ = kThumbnailWidth;
    int height_ = kThumbnailHeight;
    int bitsPerPixel_ = 32;
    uint32_t slotCount_ = kSlots;
    uint32_t recordSize_ = 0;
    uint32_t bitsSize_ = 0;
    CRecordStore store_;
    std::vector<uint8_t> work_; // one record; after a successful Find it holds the match
};
