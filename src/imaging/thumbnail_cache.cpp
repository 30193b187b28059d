/*
 * Keeps small bitmaps in a fixed ring of equal-sized records, each found again by its entry
 * number. Setup sizes the records and must succeed before the other calls do anything useful. Put
 * packs a header and the pixels into the work buffer and appends that to the store. Find copies
 * records back into the same buffer until one matches, and MakeBitmap and Orientation then decode
 * what it left there, so the next Put or Find overwrites it.
 */
#include "imaging/thumbnail_cache.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/byte_buffer.h"
#include "platform/dib.h"

int CThumbnailCache::Setup(int width, int height, int bitsPerPixel) {
    // The store refuses to be created twice, so the old one has to go first.
    Free();
    if (width <= 0 || height <= 0 || bitsPerPixel < 0)
        return -1;
    width_ = width;
    height_ = height;
    bitsPerPixel_ = bitsPerPixel;
    // Whole bytes per pixel: 100 x 80 at 24 bits gives 3 * 100 * 80 = 24000, hence records of
    // 24040 bytes.
    bitsSize_ = static_cast<uint32_t>(bitsPerPixel / 8) * static_cast<uint32_t>(width) *
                static_cast<uint32_t>(height);
    recordSize_ = bitsSize_ + 40;
    if (store_.Create(recordSize_, slotCount_) != 0) {
        Free();
        return -1;
    }
    try {
        work_.assign(recordSize_, 0);
    } catch (const std::bad_alloc&) {
        Free();
        return -1;
    }
    return 0;
}

// Empties the cache but keeps its format. Free leaves the dimensions and depth alone, so this also
// works after Free.
int CThumbnailCache::Reset() {
    const int w = width_;
    const int h = height_;
    const int bpp = bitsPerPixel_;
    Free();
    return Setup(w, h, bpp);
}

void CThumbnailCache::Free() {
    store_.Free();
    work_ = {};
    recordSize_ = bitsSize_ = 0;
}

int CThumbnailCache::Put(int16_t entry, const QImage& bitmap, OrientationCode orientation) {
    if (!IsSetUp())
        return -1;
    // The whole buffer is appended, so bytes of an earlier record would otherwise be stored behind
    // a smaller bitmap.
    std::fill(work_.begin(), work_.end(), 0);
    BitmapDesc desc;
    if (!GetBitmapDesc(bitmap, desc))
        return -1;
    // A bitmap larger than a record would come back cut off; it is not kept.
    const uint64_t bytes =
        static_cast<uint64_t>(desc.height) * static_cast<uint64_t>(desc.widthBytes);
    if (bytes > bitsSize_)
        return -1;
    ByteWriter w(work_.data(), work_.size());
    w.PutU16(static_cast<uint16_t>(entry));
    w.PutI32(orientation);
    w.PutI32(desc.type);
    w.PutI32(desc.width);
    w.PutI32(desc.height);
    w.PutI32(desc.widthBytes);
    w.PutU16(desc.planes);
    w.PutU16(desc.bitsPixel);
    w.PutU32(0); // the bits address of the platform, never used
    if (w.failed())
        return -1;
    const size_t n = static_cast<size_t>(bytes);
    if (GetBitmapBits(bitmap, work_.data() + kRecordHeaderBytes, n) != n)
        return -1;
    return store_.Append(work_.data(), work_.size());
}

bool CThumbnailCache::Find(int16_t entry) {
    if (!IsSetUp())
        return false;
    std::fill(work_.begin(), work_.end(), 0);
    store_.Rewind();
    for (;;) {
        const CRecordStore::NextResult r = store_.Next(work_.data(), work_.size());
        if (r == CRecordStore::NextResult::Empty)
            return false;
        ByteReader in(work_.data(), work_.size());
        // Compared unsigned, as Put stored it: entry -1 is 65535 on both sides.
        if (in.U16() == static_cast<uint16_t>(entry))
            return true;
        // WentRound still delivers a record, the last of the walk, so it is tested only after the
        // comparison.
        if (r == CRecordStore::NextResult::WentRound)
            return false;
    }
}

int CThumbnailCache::MakeBitmap(int16_t entry, QImage& out) {
    out = QImage();
    if (!Find(entry))
        return -1;
    ByteReader in(work_.data(), work_.size());
    // Entry and orientation are skipped; the reads must follow the order of Put's writes.
    in.U16();
    in.I32();
    BitmapDesc desc;
    desc.type = in.I32();
    desc.width = in.I32();
    desc.height = in.I32();
    desc.widthBytes = in.I32();
    desc.planes = in.U16();
    desc.bitsPixel = in.U16();
    if (in.failed())
        return -1;
    // The description is checked against the record before the pixels are used.
    const uint64_t bytes = static_cast<uint64_t>(desc.height > 0 ? desc.height : 0) *
                           static_cast<uint64_t>(desc.widthBytes > 0 ? desc.widthBytes : 0);
    if (bytes > bitsSize_)
        return -1;
    QImage bitmap = MakeBitmapFromDesc(desc);
    if (bitmap.isNull())
        return -1;
    const size_t n = static_cast<size_t>(bytes);
    if (SetBitmapBits(bitmap, work_.data() + kRecordHeaderBytes, n) != n)
        return -1;
    out = bitmap;
    return 0;
}

// Leaves `out` untouched when the entry is not found.
bool CThumbnailCache::Orientation(int16_t entry, OrientationCode& out) {
    if (!Find(entry))
        return false;
    ByteReader in(work_.data(), work_.size());
    in.U16();
    out = in.I32();
    return true;
}
