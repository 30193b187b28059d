// Album file writer: always the current layout. Block lengths are the actual
// sizes; sub-record length fields are the actual sizes too, except the mount's,
// which files have always held four short (38 + L for 42 + L bytes).
#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <type_traits>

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
    // Small enough to be inlined into every field; growing is the rare case.
    uint8_t* Room(size_t n) {
        if (b_.size() - len_ < n) [[unlikely]]
            Grow(n);
        uint8_t* p = b_.data() + len_;
        len_ += n;
        return p;
    }
    [[gnu::noinline]] void Grow(size_t n) { b_.resize(std::max(2 * b_.size(), len_ + n + 4096)); }
    void Le(uint64_t v, size_t n) {
        uint8_t* p = Room(n);
        for (size_t i = 0; i < n; ++i)
            p[i] = static_cast<uint8_t>(v >> (8 * i));
    }

    std::vector<uint8_t>& b_;
    size_t len_;
    bool failed_ = false;
};

// Writes the fields of a record in the order VisitFields lists them.
class FieldWriter {
public:
    explicit FieldWriter(Out& o) : o_(o) {}

    void Short(const char*, int16_t v) { o_.I16(v); }
    void Int(const char*, int32_t v) { o_.I32(v); }
    void UInt(const char*, uint32_t v) { o_.U32(v); }
    void Color(const char*, COLORREF v) { o_.U32(v); }
    void U32(const char*, uint32_t v) { o_.U32(v); }
    void Colors(const char*, const std::array<COLORREF, 16>& v) {
        for (COLORREF c : v)
            o_.U32(c);
    }
    void Rect(const char*, const RECT& v) { o_.Rect(v); }
    void Text(const char*, const AnsiString& v) { o_.Text(v); }
    void Trim(const char*, const Trimming& v) { o_.Trim(v); }
    void Font(const char*, const LOGFONT& v) {
        uint8_t font[kLogFontBytes];
        StoreLogFont(v, font);
        o_.Bytes(font, sizeof font);
    }
    void FrameCount(const std::vector<AnimationFrame>& frames) {
        o_.I32(static_cast<int32_t>(frames.size()));
    }
    void Frames(const std::vector<AnimationFrame>& frames) {
        for (const AnimationFrame& f : frames)
            o_.I16(f.imageNumber);
        for (const AnimationFrame& f : frames)
            o_.I32(f.orientation);
    }

private:
    Out& o_;
};

// The block or sub-record with its length field in front.
template <typename Record> void WriteBlock(Out& o, const Record& record) {
    const size_t at = o.Open();
    VisitFields(record, FieldWriter(o));
    o.Close(at, std::is_same_v<Record, MountRecord> ? 4 : 0); // the mount's, four short
}

void WriteRecord(Out& o, const CObjectRecord& record) {
    o.U32(static_cast<uint32_t>(record.Kind()));
    std::visit([&o](const auto& sub) { WriteBlock(o, sub); }, record.Sub());
}

} // namespace

bool WriteObjectRecord(const CObjectRecord& record, std::vector<uint8_t>& bytes) {
    Out o(bytes);
    WriteRecord(o, record);
    o.Finish();
    return !o.failed();
}

bool WriteAlbum(const AlbumHeader& header, const std::vector<std::unique_ptr<CAlbumPage>>& pages,
                std::vector<uint8_t>& bytes) {
    constexpr uint32_t kMax = std::numeric_limits<uint32_t>::max();
    if (pages.size() > kMax)
        return false;
    Out o(bytes);
    o.Bytes(CAlbumFile::kFormatTag, CAlbumFile::kTagLength);
    WriteBlock(o, header);
    o.U32(static_cast<uint32_t>(pages.size()));
    for (const std::unique_ptr<CAlbumPage>& page : pages) {
        if (page->records.size() > kMax) {
            o.Finish();
            return false;
        }
        const size_t at = o.Open();
        o.U32(page->number);
        o.U32(static_cast<uint32_t>(page->records.size()));
        for (const CObjectRecord& rec : page->records)
            WriteRecord(o, rec);
        o.Close(at);
    }
    o.Finish();
    return !o.failed();
}

} // namespace album_format
