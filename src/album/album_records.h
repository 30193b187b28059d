// The records of an album page: one CObjectRecord per element of the page,
// each holding exactly one sub-record of its kind. Records are plain values;
// a page owns its records and a record owns everything inside it.
#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "album/album_types.h"
#include "platform/ansi_string.h"
#include "platform/win_types.h"

// Booleans of the album are 32-bit; any value read from a file is kept.
using AlbumBool = int32_t;

// The fields of every record are listed once, in file order, by its
// VisitFields(record, f): the reader, the writer and the dump of the album
// file and whatever needs every field of a kind are visitors `f`, called once
// a field by the field's encoding:
//   f.Short(name, v)  a 16-bit integer or code
//   f.Int(name, v)    a signed 32-bit integer (16-bit in the legacy layout)
//   f.UInt(name, v)   unsigned 32-bit, booleans too (16-bit in the legacy layout)
//   f.Color(name, v)  a COLORREF (32-bit in both layouts)
//   f.U32(name, v)    unsigned 32-bit in both layouts
//   f.Colors(name, v) the header's sixteen COLORREFs
//   f.Rect(name, v)   four Ints
//   f.Text(name, v)   a u32 byte count and the bytes
//   f.Trim(name, v)   four doubles
//   f.Font(name, v)   the font record
//   f.FrameCount(v), f.Frames(v)  an animation's frame count, and its frames
//                     (all image numbers, then all orientations)
// Every sub-record begins with a u32 length field, which is not listed.
// `record` may be const; the names are the dump's.
template <typename R, typename Record>
concept MaybeConst = std::same_as<std::remove_const_t<R>, Record>;

// A visitor that passes over every field: derive from it and declare the
// encodings to be seen.
struct SkipFields {
    void Short(const char*, const auto&) {}
    void Int(const char*, const auto&) {}
    void UInt(const char*, const auto&) {}
    void Color(const char*, const auto&) {}
    void U32(const char*, const auto&) {}
    void Colors(const char*, const auto&) {}
    void Rect(const char*, const auto&) {}
    void Text(const char*, const auto&) {}
    void Trim(const char*, const auto&) {}
    void Font(const char*, const auto&) {}
    void FrameCount(const auto&) {}
    void Frames(const auto&) {}
};

// The page's backing board and page-wide settings.
struct MountRecord {
    static constexpr PageObjectKind kKind = kObjectMount;
    static constexpr const char* kName = "mount";
    RECT rect;
    COLORREF backgroundColor = 0;
    int32_t pattern = 0;  // 0 = plain colour
    AnsiString soundFile; // without ".wav"; empty when none
    AlbumBool soundOn = 0;
    PageEffect effect = kPageEffectNone;
    AlbumBool soundLoop = 1;
    friend bool operator==(const MountRecord&, const MountRecord&) = default;
};

void VisitFields(MaybeConst<MountRecord> auto& m, auto&& f) {
    f.Rect("rect", m.rect);
    f.Color("background_color", m.backgroundColor);
    f.Int("pattern", m.pattern);
    f.Text("sound_file", m.soundFile);
    f.UInt("sound_on", m.soundOn);
    f.Short("effect", m.effect);
    f.UInt("sound_loop", m.soundLoop);
}

// The fields that every framed picture record begins with.
struct FrameAttributes {
    RECT rect; // outer rectangle, frame included (zooms: the unzoomed one)
    COLORREF frameColor = 0;
    FrameWidth frameWidth = kFrameNone;
    FrameShape frameShape = kShapeSquare;
    ColorEffect colorEffect = kEffectColor;
    Trimming trimming;
    friend bool operator==(const FrameAttributes&, const FrameAttributes&) = default;
};

void VisitFields(MaybeConst<FrameAttributes> auto& a, auto&& f) {
    f.Rect("rect", a.rect);
    f.Color("frame_color", a.frameColor);
    f.Short("frame_width", a.frameWidth);
    f.Short("frame_shape", a.frameShape);
    f.Short("color_effect", a.colorEffect);
    f.Trim("trimming", a.trimming);
}

struct PictureRecord {
    static constexpr PageObjectKind kKind = kObjectPicture;
    static constexpr const char* kName = "picture";
    FrameAttributes frame;
    int16_t imageNumber = 0;
    OrientationCode orientation = kOrientation0;
    friend bool operator==(const PictureRecord&, const PictureRecord&) = default;
};

void VisitFields(MaybeConst<PictureRecord> auto& p, auto&& f) {
    VisitFields(p.frame, f);
    f.Short("image_number", p.imageNumber);
    f.Int("orientation", p.orientation);
}

struct CaptionRecord {
    static constexpr PageObjectKind kKind = kObjectCaption;
    static constexpr const char* kName = "caption";
    RECT rect;
    COLORREF textColor = 0;
    COLORREF backgroundColor = 0;
    AlbumBool backgroundOn = 0;
    AnsiString text; // lines separated by CR LF
    LOGFONT font;
    friend bool operator==(const CaptionRecord&, const CaptionRecord&) = default;
};

void VisitFields(MaybeConst<CaptionRecord> auto& c, auto&& f) {
    f.Rect("rect", c.rect);
    f.Color("text_color", c.textColor);
    f.Color("background_color", c.backgroundColor);
    f.UInt("background_on", c.backgroundOn);
    f.Text("text", c.text);
    f.Font("font", c.font);
}

struct BitmapPictureRecord {
    static constexpr PageObjectKind kKind = kObjectBitmapPicture;
    static constexpr const char* kName = "bitmap_picture";
    FrameAttributes frame;
    AnsiString path;
    OrientationCode orientation = kOrientation0;
    RECT extent; // (0, 0, width, height) of the file's picture as turned
    friend bool operator==(const BitmapPictureRecord&, const BitmapPictureRecord&) = default;
};

void VisitFields(MaybeConst<BitmapPictureRecord> auto& b, auto&& f) {
    VisitFields(b.frame, f);
    f.Text("path", b.path);
    f.Int("orientation", b.orientation);
    f.Rect("extent", b.extent);
}

struct AnimationFrame {
    int16_t imageNumber = 0;
    OrientationCode orientation = kOrientation0;
    friend bool operator==(const AnimationFrame&, const AnimationFrame&) = default;
};

// The frame count of the file is frames.size(); one list keeps the image
// numbers and orientations from ever disagreeing in length.
struct AnimationRecord {
    static constexpr PageObjectKind kKind = kObjectAnimation;
    static constexpr const char* kName = "animation";
    FrameAttributes frame;
    int16_t imageNumber = 0; // the picture's own (first) image
    SpeedCode speed = kSpeedNormal;
    OrientationCode orientation = kOrientation0;
    std::vector<AnimationFrame> frames; // in playing order
    friend bool operator==(const AnimationRecord&, const AnimationRecord&) = default;
};

void VisitFields(MaybeConst<AnimationRecord> auto& a, auto&& f) {
    VisitFields(a.frame, f);
    f.Short("image_number", a.imageNumber);
    f.Short("speed", a.speed);
    f.FrameCount(a.frames);
    f.Int("orientation", a.orientation);
    f.Frames(a.frames);
}

struct ZoomPictureRecord {
    static constexpr PageObjectKind kKind = kObjectZoomPicture;
    static constexpr const char* kName = "zoom_picture";
    FrameAttributes frame;
    int16_t imageNumber = 0;
    OrientationCode orientation = kOrientation0;
    SpeedCode zoomSpeed = kSpeedNormal;
    RECT zoomRect; // target rectangle
    ColorEffect zoomColorEffect = kEffectColor;
    Trimming zoomTrimming;
    friend bool operator==(const ZoomPictureRecord&, const ZoomPictureRecord&) = default;
};

void VisitFields(MaybeConst<ZoomPictureRecord> auto& z, auto&& f) {
    VisitFields(z.frame, f);
    f.Short("image_number", z.imageNumber);
    f.Int("orientation", z.orientation);
    f.Short("zoom_speed", z.zoomSpeed);
    f.Rect("zoom_rect", z.zoomRect);
    f.Short("zoom_color_effect", z.zoomColorEffect);
    f.Trim("zoom_trimming", z.zoomTrimming);
}

struct ZoomBitmapPictureRecord {
    static constexpr PageObjectKind kKind = kObjectZoomBitmapPicture;
    static constexpr const char* kName = "zoom_bitmap_picture";
    FrameAttributes frame;
    AnsiString path;
    OrientationCode orientation = kOrientation0;
    RECT extent;
    SpeedCode zoomSpeed = kSpeedNormal;
    RECT zoomRect;
    ColorEffect zoomColorEffect = kEffectColor;
    Trimming zoomTrimming;
    friend bool operator==(const ZoomBitmapPictureRecord&,
                           const ZoomBitmapPictureRecord&) = default;
};

void VisitFields(MaybeConst<ZoomBitmapPictureRecord> auto& z, auto&& f) {
    VisitFields(z.frame, f);
    f.Text("path", z.path);
    f.Int("orientation", z.orientation);
    f.Rect("extent", z.extent);
    f.Short("zoom_speed", z.zoomSpeed);
    f.Rect("zoom_rect", z.zoomRect);
    f.Short("zoom_color_effect", z.zoomColorEffect);
    f.Trim("zoom_trimming", z.zoomTrimming);
}

// Every kind of record; each has its code kKind, its name kName and its
// fields (VisitFields).
using ObjectSubRecord = std::variant<MountRecord, PictureRecord, CaptionRecord, BitmapPictureRecord,
                                     AnimationRecord, ZoomPictureRecord, ZoomBitmapPictureRecord>;

// Calls fn(std::type_identity<Sub>()) for the sub-record type whose kKind is
// `kind`; false when no kind of record has that code.
template <typename Fn> bool ForRecordKind(int64_t kind, Fn&& fn) {
    return [&]<size_t... I>(std::index_sequence<I...>) {
        return ([&]<typename Sub>(std::type_identity<Sub> type) {
            if (Sub::kKind != kind)
                return false;
            fn(type);
            return true;
        }(std::type_identity<std::variant_alternative_t<I, ObjectSubRecord>>()) ||
                ...);
    }
    (std::make_index_sequence<std::variant_size_v<ObjectSubRecord>>());
}

// The short lower-case name of a kind ("mount", "zoom_picture"; "unknown").
const char* ObjectKindName(int kind);

// One element of a page: its kind and the sub-record of that kind. The kind
// always follows the sub-record held, so the two cannot disagree.
class CObjectRecord {
public:
    template <typename Sub>
    requires requires { Sub::kKind; }
    CObjectRecord(Sub sub) : sub_(std::move(sub)) {}
    // A default sub-record of type Sub, made in place.
    template <typename Sub> explicit CObjectRecord(std::in_place_type_t<Sub> type) : sub_(type) {}

    PageObjectKind Kind() const;

    // The sub-record when it is of type Sub, else null.
    template <typename Sub> Sub* Get() { return std::get_if<Sub>(&sub_); }
    template <typename Sub> const Sub* Get() const { return std::get_if<Sub>(&sub_); }

    ObjectSubRecord& Sub() { return sub_; }
    const ObjectSubRecord& Sub() const { return sub_; }

    // Every sub-record starts with the object's rectangle.
    const RECT& Rect() const;
    RECT& Rect();
    // The frame attributes of kinds 2, 4, 6, 7 and 8; null for mounts and captions.
    const FrameAttributes* Frame() const;
    FrameAttributes* Frame();

    friend bool operator==(const CObjectRecord&, const CObjectRecord&) = default;

private:
    ObjectSubRecord sub_;
};

// One page: its 1-based number and its records in drawing order (the first is
// drawn first; a page made by the program begins with its mount).
class CAlbumPage {
public:
    CAlbumPage() = default;
    explicit CAlbumPage(uint32_t number) : number(number) {}

    uint32_t number = 0;
    std::vector<CObjectRecord> records;

    friend bool operator==(const CAlbumPage&, const CAlbumPage&) = default;
};
