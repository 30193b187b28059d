// Album file reader, over the file's whole content in memory. Every block is
// checked against the bytes left in the file, every field against the end of
// its block, and every count against what the rest of its block can hold before
// anything is reserved for it, so no count or length can make the reader take
// memory out of proportion to the file. Fields are taken
// strictly in order: sub-record length fields are never used to skip (the
// mount's one is four short of the record).
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <span>

#include "album/album_format.h"

namespace album_format {
namespace {

static_assert(offsetof(LOGFONT, lfPitchAndFamily) == offsetof(LOGFONT, lfItalic) + 7,
              "the font's byte fields are contiguous");

// Smallest possible encodings, for bounding counts before reserving.
constexpr size_t kMinPageBlock = 12;      // length, number, count
constexpr size_t kLegacyMinPageBlock = 8; // length, u16 number, u16 count
constexpr size_t kMinObject = 4 + 42;     // kind + a mount with no sound name
constexpr size_t kLegacyMinObject = 2 + 28;
constexpr size_t kFrameBytes = 2 + 4; // image number + orientation
constexpr size_t kLegacyFrameBytes = 2 + 2;

constexpr char kLegacyTag195[] = "MOBRA-V1.95";
constexpr char kLegacyTag196[] = "MOBRA-V1.96";

// Field access in one of the two layouts over one block. A read past the end
// of the block fails the whole block and yields zero; callers check failed()
// once a record is read. Legacy integers, rectangles and the font's integers
// are 16-bit: signed fields are sign-extended, counts, numbers, kinds and
// booleans zero-extended.
class Fields {
public:
    Fields(const uint8_t* data, size_t size, bool legacy)
        : p_(data), end_(data + size), legacy_(legacy) {}

    bool failed() const { return failed_; }
    size_t remaining() const { return static_cast<size_t>(end_ - p_); }
    void Fail() {
        failed_ = true;
        p_ = end_;
    }
    bool legacy() const { return legacy_; }

    uint8_t U8() { return Load<uint8_t>(); }
    uint16_t U16() { return Load<uint16_t>(); }
    uint32_t U32() { return Load<uint32_t>(); }
    int16_t I16() { return static_cast<int16_t>(U16()); }
    double F64() { return std::bit_cast<double>(Load<uint64_t>()); }
    // i32, legacy i16
    int32_t Int() { return legacy_ ? I16() : static_cast<int32_t>(U32()); }
    // u32, legacy u16
    uint32_t UInt() { return legacy_ ? U16() : U32(); }
    RECT Rect() {
        RECT rc;
        rc.left = Int();
        rc.top = Int();
        rc.right = Int();
        rc.bottom = Int();
        return rc;
    }
    void Text(AnsiString& out) {
        const uint32_t n = U32();
        if (n > remaining()) {
            Fail();
            return;
        }
        out = AnsiString::FromBytes(reinterpret_cast<const char*>(p_), n);
        p_ += n;
    }
    Trimming Trim() {
        Trimming t;
        t.t0 = F64();
        t.t1 = F64();
        t.t2 = F64();
        t.t3 = F64();
        return t;
    }
    // The font record: 60 bytes (legacy 50), checked once.
    void Font(LOGFONT& f) {
        const size_t ints = legacy_ ? 2 : 4;
        if (remaining() < 5 * ints + 8 + LF_FACESIZE) {
            Fail();
            return;
        }
        int32_t* fields[] = {&f.lfHeight, &f.lfWidth, &f.lfEscapement, &f.lfOrientation,
                             &f.lfWeight};
        for (int32_t* field : fields)
            *field = Int();
        std::memcpy(&f.lfItalic, p_, 8); // the eight byte fields, in order
        p_ += 8;
        std::memcpy(f.lfFaceName, p_, LF_FACESIZE);
        p_ += LF_FACESIZE;
    }

private:
    template <typename T> T Load() {
        if (remaining() < sizeof(T)) {
            Fail();
            return 0;
        }
        T v;
        std::memcpy(&v, p_, sizeof(T));
        p_ += sizeof(T);
        if constexpr (std::endian::native == std::endian::big && sizeof(T) > 1) {
            T le = 0;
            for (size_t i = 0; i < sizeof(T); ++i)
                le |= static_cast<T>((v >> (8 * (sizeof(T) - 1 - i))) & 0xFF) << (8 * i);
            v = le;
        }
        return v;
    }

    const uint8_t* p_;
    const uint8_t* end_;
    bool legacy_;
    bool failed_ = false;
};

// Reads the fields of a record into it, in the order VisitFields lists them.
class FieldReader {
public:
    explicit FieldReader(Fields& f) : f_(f) {}

    template <typename T> void Short(const char*, T& v) {
        static_assert(sizeof(T) == 2, "a 16-bit field");
        v = static_cast<T>(f_.I16());
    }
    void Int(const char*, int32_t& v) { v = f_.Int(); }
    template <typename T> void UInt(const char*, T& v) {
        static_assert(sizeof(T) == 4, "a 32-bit field");
        v = static_cast<T>(f_.UInt());
    }
    void Color(const char*, COLORREF& v) { v = f_.U32(); }
    void U32(const char*, uint32_t& v) { v = f_.U32(); }
    void Colors(const char*, std::array<COLORREF, 16>& v) {
        for (COLORREF& c : v)
            c = f_.U32();
    }
    void Rect(const char*, RECT& v) { v = f_.Rect(); }
    void Text(const char*, AnsiString& v) { f_.Text(v); }
    void Trim(const char*, Trimming& v) { v = f_.Trim(); }
    void Font(const char*, LOGFONT& v) { f_.Font(v); }
    // The count is checked once the orientation after it is read too, against
    // what is left for the frames.
    void FrameCount(std::vector<AnimationFrame>&) { frameCount_ = f_.Int(); }
    void Frames(std::vector<AnimationFrame>& frames) {
        const size_t perFrame = f_.legacy() ? kLegacyFrameBytes : kFrameBytes;
        if (f_.failed() || frameCount_ < 0 ||
            static_cast<size_t>(frameCount_) > f_.remaining() / perFrame) {
            f_.Fail();
            return;
        }
        frames.resize(static_cast<size_t>(frameCount_));
        for (AnimationFrame& fr : frames)
            fr.imageNumber = f_.I16();
        for (AnimationFrame& fr : frames)
            fr.orientation = f_.Int();
    }

private:
    Fields& f_;
    int32_t frameCount_ = 0;
};

// Appends the object of `kind` with its fields read; false for a kind that
// has no record.
bool ReadObject(Fields& f, uint32_t kind, std::vector<CObjectRecord>& out) {
    return ForRecordKind(kind, [&]<typename Sub>(std::type_identity<Sub>) {
        Sub& sub = *out.emplace_back(std::in_place_type<Sub>).template Get<Sub>();
        f.U32(); // length field: never used to skip (the mount's is four short)
        VisitFields(sub, FieldReader(f));
    });
}

// Takes one block (u32 length including itself): the bytes after its length
// field, checked against what is left of the file.
bool TakeBlock(std::span<const uint8_t>& rest, std::span<const uint8_t>& block) {
    if (rest.size() < 4)
        return false;
    const uint32_t length = static_cast<uint32_t>(rest[0]) | (static_cast<uint32_t>(rest[1]) << 8) |
                            (static_cast<uint32_t>(rest[2]) << 16) |
                            (static_cast<uint32_t>(rest[3]) << 24);
    if (length < 4 || length > rest.size())
        return false;
    block = rest.subspan(4, length - 4);
    rest = rest.subspan(length);
    return true;
}

bool ReadHeader(std::span<const uint8_t> block, bool legacy, AlbumHeader& h) {
    Fields f(block.data(), block.size(), legacy);
    VisitFields(h, FieldReader(f));
    return !f.failed();
}

bool ReadPage(std::span<const uint8_t> block, bool legacy, CAlbumPage& page) {
    Fields f(block.data(), block.size(), legacy);
    page.number = f.UInt();
    const uint32_t count = f.UInt();
    if (f.failed() || count > f.remaining() / (legacy ? kLegacyMinObject : kMinObject))
        return false;
    page.records.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t kind = f.UInt();
        if (f.failed() || !ReadObject(f, kind, page.records) || f.failed())
            return false;
    }
    return true;
}

} // namespace

bool ReadObjectRecord(std::span<const uint8_t> bytes, CObjectRecord& out) {
    Fields f(bytes.data(), bytes.size(), false);
    std::vector<CObjectRecord> read;
    const uint32_t kind = f.U32();
    if (f.failed() || !ReadObject(f, kind, read) || f.failed() || f.remaining() != 0)
        return false;
    out = std::move(read.front());
    return true;
}

LoadResult ReadAlbum(std::span<const uint8_t> file, ParsedAlbum& out) {
    // A file shorter than the tag compares with the rest as zero.
    char tag[CAlbumFile::kTagLength] = {};
    const size_t tagBytes = std::min(file.size(), CAlbumFile::kTagLength);
    if (tagBytes)
        std::memcpy(tag, file.data(), tagBytes);
    if (std::memcmp(tag, "MOBRA", 5) != 0)
        return kLoadNotAlbum;
    if (tagBytes < CAlbumFile::kTagLength)
        return kLoadCannotRead;
    const bool legacy = std::memcmp(tag, kLegacyTag195, CAlbumFile::kTagLength) == 0 ||
                        std::memcmp(tag, kLegacyTag196, CAlbumFile::kTagLength) == 0;
    out.legacy = legacy;

    std::span<const uint8_t> rest = file.subspan(CAlbumFile::kTagLength);
    std::span<const uint8_t> block;
    if (!TakeBlock(rest, block) || !ReadHeader(block, legacy, out.header))
        return kLoadCannotRead;

    Fields count(rest.data(), rest.size(), legacy);
    const uint32_t pageCount = count.UInt();
    if (count.failed())
        return kLoadCannotRead;
    rest = rest.subspan(legacy ? 2 : 4);
    if (pageCount > rest.size() / (legacy ? kLegacyMinPageBlock : kMinPageBlock))
        return kLoadCannotRead;
    out.pages.reserve(pageCount);
    for (uint32_t i = 0; i < pageCount; ++i) {
        auto page = std::make_unique<CAlbumPage>();
        if (!TakeBlock(rest, block) || !ReadPage(block, legacy, *page))
            return kLoadCannotRead;
        out.pages.push_back(std::move(page));
    }
    return kLoadOk;
}

} // namespace album_format
