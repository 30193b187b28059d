// The records of an album page: one CObjectRecord per element of the page,
// each holding exactly one sub-record of its kind. Records are plain values;
// a page owns its records and a record owns everything inside it.
#pragma once

#include <cstdint>
#include <variant>
#include <vector>

#include "album/album_types.h"
#include "platform/ansi_string.h"
#include "platform/win_types.h"

// Booleans of the album are 32-bit; any value read from a file is kept.
using AlbumBool = int32_t;

// The page's backing board and page-wide settings.
struct MountRecord {
    static constexpr PageObjectKind kKind = kObjectMount;
    RECT rect;
    COLORREF backgroundColor = 0;
    int32_t pattern = 0;  // 0 = plain colour
    AnsiString soundFile; // without ".wav"; empty when none
    AlbumBool soundOn = 0;
    PageEffect effect = kPageEffectNone;
    AlbumBool soundLoop = 1;
    friend bool operator==(const MountRecord&, const MountRecord&) = default;
};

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

struct PictureRecord {
    static constexpr PageObjectKind kKind = kObjectPicture;
    FrameAttributes frame;
    int16_t imageNumber = 0;
    OrientationCode orientation = kOrientation0;
    friend bool operator==(const PictureRecord&, const PictureRecord&) = default;
};

struct CaptionRecord {
    static constexpr PageObjectKind kKind = kObjectCaption;
    RECT rect;
    COLORREF textColor = 0;
    COLORREF backgroundColor = 0;
    AlbumBool backgroundOn = 0;
    AnsiString text; // lines separated by CR LF
    LOGFONT font;
    friend bool operator==(const CaptionRecord&, const CaptionRecord&) = default;
};

struct BitmapPictureRecord {
    static constexpr PageObjectKind kKind = kObjectBitmapPicture;
    FrameAttributes frame;
    AnsiString path;
    OrientationCode orientation = kOrientation0;
    RECT extent; // (0, 0, width, height) of the file's picture as turned
    friend bool operator==(const BitmapPictureRecord&, const BitmapPictureRecord&) = default;
};

struct AnimationFrame {
    int16_t imageNumber = 0;
    OrientationCode orientation = kOrientation0;
    friend bool operator==(const AnimationFrame&, const AnimationFrame&) = default;
};

// The frame count of the file is frames.size(); one list keeps the image
// numbers and orientations from ever disagreeing in length.
struct AnimationRecord {
    static constexpr PageObjectKind kKind = kObjectAnimation;
    FrameAttributes frame;
    int16_t imageNumber = 0; // the picture's own (first) image
    SpeedCode speed = kSpeedNormal;
    OrientationCode orientation = kOrientation0;
    std::vector<AnimationFrame> frames; // in playing order
    friend bool operator==(const AnimationRecord&, const AnimationRecord&) = default;
};

struct ZoomPictureRecord {
    static constexpr PageObjectKind kKind = kObjectZoomPicture;
    FrameAttributes frame;
    int16_t imageNumber = 0;
    OrientationCode orientation = kOrientation0;
    SpeedCode zoomSpeed = kSpeedNormal;
    RECT zoomRect; // target rectangle
    ColorEffect zoomColorEffect = kEffectColor;
    Trimming zoomTrimming;
    friend bool operator==(const ZoomPictureRecord&, const ZoomPictureRecord&) = default;
};

struct ZoomBitmapPictureRecord {
    static constexpr PageObjectKind kKind = kObjectZoomBitmapPicture;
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

// A short lower-case name of a kind ("mount", "zoom_picture"; "unknown").
const char* ObjectKindName(int kind);

using ObjectSubRecord = std::variant<MountRecord, PictureRecord, CaptionRecord, BitmapPictureRecord,
                                     AnimationRecord, ZoomPictureRecord, ZoomBitmapPictureRecord>;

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
