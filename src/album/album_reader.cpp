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
    AlbumBool Bool() { return static_cast<AlbumBool>(UInt()); }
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
    void Frame(FrameAttributes& f) {
        U32(); // length field
        f.rect = Rect();
        f.frameColor = U32();
        f.frameWidth = static_cast<FrameWidth>(I16());
        f.frameShape = static_cast<FrameShape>(I16());
        f.colorEffect = static_cast<ColorEffect>(I16());
        f.trimming = Trim();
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

// The new record at the end of `out`, filled in place.
template <typename Sub> Sub& Append(std::vector<CObjectRecord>& out) {
    return *out.emplace_back(std::in_place_type<Sub>).template Get<Sub>();
}

void ReadSub(Fields& f, MountRecord& m) {
    f.U32(); // length field: 38 + L (legacy 28 + L)
    m.rect = f.Rect();
    m.backgroundColor = f.U32();
    m.pattern = f.Int();
    f.Text(m.soundFile);
    m.soundOn = f.Bool();
    m.effect = static_cast<PageEffect>(f.I16());
    m.soundLoop = f.Bool();
}

void ReadSub(Fields& f, PictureRecord& p) {
    f.Frame(p.frame);
    p.imageNumber = f.I16();
    p.orientation = f.Int();
}

void ReadSub(Fields& f, CaptionRecord& c) {
    f.U32(); // length field
    c.rect = f.Rect();
    c.textColor = f.U32();
    c.backgroundColor = f.U32();
    c.backgroundOn = f.Bool();
    f.Text(c.text);
    f.Font(c.font);
}

void ReadSub(Fields& f, BitmapPictureRecord& b) {
    f.Frame(b.frame);
    f.Text(b.path);
    b.orientation = f.Int();
    b.extent = f.Rect();
}

void ReadSub(Fields& f, AnimationRecord& a) {
    f.Frame(a.frame);
    a.imageNumber = f.I16();
    a.speed = static_cast<SpeedCode>(f.I16());
    const int32_t count = f.Int();
    a.orientation = f.Int();
    const size_t perFrame = f.legacy() ? kLegacyFrameBytes : kFrameBytes;
    if (f.failed() || count < 0 || static_cast<size_t>(count) > f.remaining() / perFrame) {
        f.Fail();
        return;
    }
    a.frames.resize(static_cast<size_t>(count));
    for (AnimationFrame& fr : a.frames)
        fr.imageNumber = f.I16();
    for (AnimationFrame& fr : a.frames)
        fr.orientation = f.Int();
}

void ReadSub(Fields& f, ZoomPictureRecord& z) {
    f.Frame(z.frame);
    z.imageNumber = f.I16();
    z.orientation = f.Int();
    z.zoomSpeed = static_cast<SpeedCode>(f.I16());
    z.zoomRect = f.Rect();
    z.zoomColorEffect = static_cast<ColorEffect>(f.I16());
    z.zoomTrimming = f.Trim();
}

void ReadSub(Fields& f, ZoomBitmapPictureRecord& z) {
    f.Frame(z.frame);
    f.Text(z.path);
    z.orientation = f.Int();
    z.extent = f.Rect();
    z.zoomSpeed = static_cast<SpeedCode>(f.I16());
    z.zoomRect = f.Rect();
    z.zoomColorEffect = static_cast<ColorEffect>(f.I16());
    z.zoomTrimming = f.Trim();
}

// Appends the object of `kind`; false for a kind that has no record.
bool ReadObject(Fields& f, uint32_t kind, std::vector<CObjectRecord>& out) {
    switch (kind) {
    case kObjectMount:
        ReadSub(f, Append<MountRecord>(out));
        return true;
    case kObjectPicture:
        ReadSub(f, Append<PictureRecord>(out));
        return true;
    case kObjectCaption:
        ReadSub(f, Append<CaptionRecord>(out));
        return true;
    case kObjectBitmapPicture:
        ReadSub(f, Append<BitmapPictureRecord>(out));
        return true;
    case kObjectAnimation:
        ReadSub(f, Append<AnimationRecord>(out));
        return true;
    case kObjectZoomPicture:
        ReadSub(f, Append<ZoomPictureRecord>(out));
        return true;
    case kObjectZoomBitmapPicture:
        ReadSub(f, Append<ZoomBitmapPictureRecord>(out));
        return true;
    default:
        return false;
    }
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
    f.Text(h.soundFolder);
    f.Text(h.bitmapFolder);
    f.Text(h.discIdentity);
    for (COLORREF& c : h.customColors)
        c = f.U32();
    h.pageCount = f.UInt();
    h.waitNextPage = f.U32();
    h.waitZoom = f.U32();
    h.waitAnimation = f.U32();
    h.editRect = f.Rect();
    h.discResolutionLimit = f.Int();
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
