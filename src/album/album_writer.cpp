// Album file writer: always the current layout. Block lengths are the actual
// sizes; sub-record length fields are the actual sizes too, except the mount's,
// which files have always held four short (38 + L for 42 + L bytes).
#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "album/album_format.h"

namespace album_format {
namespace {

// Appends little-endian fields to a byte vector. The vector is grown in large
// steps and cut to the written length by Finish.
class Out {
public:
    explicit Out(std::vector<uint8_t>& bytes) : b_(bytes), len_(bytes.size()) {}

    bool failed() const { return failed_; }
    void Finish() { b_.resize(len_); }

    void U32(uint32_t v) { Le(v, 4); }
    void I32(int32_t v) { Le(static_cast<uint32_t>(v), 4); }
    void I16(int16_t v) { Le(static_cast<uint16_t>(v), 2); }
    void F64(double d) { Le(std::bit_cast<uint64_t>(d), 8); }
    void Bytes(const void* p, size_t n) {
        if (n)
            std::memcpy(Room(n), p, n);
    }
    void Text(const AnsiString& s) {
        if (s.size() > std::numeric_limits<uint32_t>::max())
            failed_ = true;
        U32(static_cast<uint32_t>(s.size()));
        Bytes(s.data(), s.size());
    }
    void Rect(const RECT& r) {
        I32(r.left);
        I32(r.top);
        I32(r.right);
        I32(r.bottom);
    }
    void Trim(const Trimming& t) {
        F64(t.t0);
        F64(t.t1);
        F64(t.t2);
        F64(t.t3);
    }
    // A u32 length field to be filled in by Close.
    size_t Open() {
        const size_t at = len_;
        U32(0);
        return at;
    }
    // Sets the length field at `at` to the bytes from there to here, less `shortBy`.
    void Close(size_t at, uint32_t shortBy = 0) {
        const size_t n = len_ - at;
        if (n > std::numeric_limits<uint32_t>::max()) {
            failed_ = true;
            return;
        }
        const uint32_t v = static_cast<uint32_t>(n) - shortBy;
        for (int i = 0; i < 4; ++i)
            b_[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }

private:
    uint8_t* Room(size_t n) {
        if (b_.size() - len_ < n)
            b_.resize(std::max(2 * b_.size(), len_ + n + 4096));
        uint8_t* p = b_.data() + len_;
        len_ += n;
        return p;
    }
    void Le(uint64_t v, size_t n) {
        uint8_t* p = Room(n);
        for (size_t i = 0; i < n; ++i)
            p[i] = static_cast<uint8_t>(v >> (8 * i));
    }

    std::vector<uint8_t>& b_;
    size_t len_;
    bool failed_ = false;
};

// Opens the sub-record and writes the frame attributes.
size_t WriteFrame(Out& o, const FrameAttributes& f) {
    const size_t at = o.Open();
    o.Rect(f.rect);
    o.U32(f.frameColor);
    o.I16(f.frameWidth);
    o.I16(f.frameShape);
    o.I16(f.colorEffect);
    o.Trim(f.trimming);
    return at;
}

void WriteSub(Out& o, const MountRecord& m) {
    const size_t at = o.Open();
    o.Rect(m.rect);
    o.U32(m.backgroundColor);
    o.I32(m.pattern);
    o.Text(m.soundFile);
    o.I32(m.soundOn);
    o.I16(m.effect);
    o.I32(m.soundLoop);
    o.Close(at, 4);
}

void WriteSub(Out& o, const PictureRecord& p) {
    const size_t at = WriteFrame(o, p.frame);
    o.I16(p.imageNumber);
    o.I32(p.orientation);
    o.Close(at);
}

void WriteSub(Out& o, const CaptionRecord& c) {
    const size_t at = o.Open();
    o.Rect(c.rect);
    o.U32(c.textColor);
    o.U32(c.backgroundColor);
    o.I32(c.backgroundOn);
    o.Text(c.text);
    uint8_t font[kLogFontBytes];
    StoreLogFont(c.font, font);
    o.Bytes(font, sizeof font);
    o.Close(at);
}

void WriteSub(Out& o, const BitmapPictureRecord& b) {
    const size_t at = WriteFrame(o, b.frame);
    o.Text(b.path);
    o.I32(b.orientation);
    o.Rect(b.extent);
    o.Close(at);
}

void WriteSub(Out& o, const AnimationRecord& a) {
    const size_t at = WriteFrame(o, a.frame);
    o.I16(a.imageNumber);
    o.I16(a.speed);
    o.I32(static_cast<int32_t>(a.frames.size()));
    o.I32(a.orientation);
    for (const AnimationFrame& f : a.frames)
        o.I16(f.imageNumber);
    for (const AnimationFrame& f : a.frames)
        o.I32(f.orientation);
    o.Close(at);
}

void WriteSub(Out& o, const ZoomPictureRecord& z) {
    const size_t at = WriteFrame(o, z.frame);
    o.I16(z.imageNumber);
    o.I32(z.orientation);
    o.I16(z.zoomSpeed);
    o.Rect(z.zoomRect);
    o.I16(z.zoomColorEffect);
    o.Trim(z.zoomTrimming);
    o.Close(at);
}

void WriteSub(Out& o, const ZoomBitmapPictureRecord& z) {
    const size_t at = WriteFrame(o, z.frame);
    o.Text(z.path);
    o.I32(z.orientation);
    o.Rect(z.extent);
    o.I16(z.zoomSpeed);
    o.Rect(z.zoomRect);
    o.I16(z.zoomColorEffect);
    o.Trim(z.zoomTrimming);
    o.Close(at);
}

void WriteHeader(Out& o, const AlbumHeader& h) {
    const size_t at = o.Open();
    o.Text(h.soundFolder);
    o.Text(h.bitmapFolder);
    o.Text(h.discIdentity);
    for (COLORREF c : h.customColors)
        o.U32(c);
    o.U32(h.pageCount);
    o.U32(h.waitNextPage);
    o.U32(h.waitZoom);
    o.U32(h.waitAnimation);
    o.Rect(h.editRect);
    o.I32(h.discResolutionLimit);
    o.Close(at);
}

} // namespace

bool WriteAlbum(const AlbumHeader& header, const std::vector<std::unique_ptr<CAlbumPage>>& pages,
                std::vector<uint8_t>& bytes) {
    constexpr uint32_t kMax = std::numeric_limits<uint32_t>::max();
    if (pages.size() > kMax)
        return false;
    Out o(bytes);
    o.Bytes(CAlbumFile::kFormatTag, CAlbumFile::kTagLength);
    WriteHeader(o, header);
    o.U32(static_cast<uint32_t>(pages.size()));
    for (const std::unique_ptr<CAlbumPage>& page : pages) {
        if (page->records.size() > kMax) {
            o.Finish();
            return false;
        }
        const size_t at = o.Open();
        o.U32(page->number);
        o.U32(static_cast<uint32_t>(page->records.size()));
        for (const CObjectRecord& rec : page->records) {
            o.U32(static_cast<uint32_t>(rec.Kind()));
            std::visit([&o](const auto& sub) { WriteSub(o, sub); }, rec.Sub());
        }
        o.Close(at);
    }
    o.Finish();
    return !o.failed();
}

} // namespace album_format
