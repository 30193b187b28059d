// The small codes and value types that the album shares with the page objects,
// rendering and editing layers. Codes are plain integers of a fixed width: a
// file may hold any value, and values the program does not know are kept as
// they are so that a file read and written back stays the same.
#pragma once

#include <bit>
#include <cstdint>

// Kind of a page object and of its record (16-bit in objects, 32-bit in files).
enum PageObjectKind : int16_t {
    kObjectNone = 0, // objects that are not page elements; they get no record
    kObjectMount = 1,
    kObjectPicture = 2, // disc picture
    kObjectCaption = 3,
    kObjectBitmapPicture = 4,
    // 5 is never used.
    kObjectAnimation = 6,
    kObjectZoomPicture = 7,
    kObjectZoomBitmapPicture = 8,
};

// True for the kinds that have a record (1 to 4 and 6 to 8).
constexpr bool IsRecordKind(int kind) {
    return (kind >= 1 && kind <= 4) || (kind >= 6 && kind <= 8);
}

enum FrameShape : int16_t {
    kShapeSquare = 0,
    kShapeCircle = 1,
    kShapeRounded = 2,
    kShapeHeart = 3,
};

// Frame width in pixels.
enum FrameWidth : int16_t {
    kFrameNone = 0,
    kFrameThin = 2,
    kFrameMedium = 4,
    kFrameThick = 6,
};

enum ColorEffect : int16_t {
    kEffectColor = 0,
    kEffectMonochrome = 1,
    kEffectSepia = 2,
};

// Speed of an animation or a zoom.
enum SpeedCode : int16_t {
    kSpeedFast = 0,
    kSpeedNormal = 1,
    kSpeedSlow = 2,
};

enum PageEffect : int16_t {
    kPageEffectNone = 0,
    kPageEffectRedrawLeft = 1,
    kPageEffectRedrawRight = 2,
    kPageEffectFloatLeft = 3,  // erase from the left and float up
    kPageEffectFloatRight = 4, // erase from the right and float up
    kPageEffectFadeIn = 5,
    kPageEffectCount // the number of effects (one row each in the effect table); keep it last
};

// The four quarter-turn states, in the order the rotate command steps through
// them: 0, 7, 3, 4.
using OrientationCode = int32_t;
constexpr OrientationCode kOrientation0 = 0;
constexpr OrientationCode kOrientation90 = 7;
constexpr OrientationCode kOrientation180 = 3;
constexpr OrientationCode kOrientation270 = 4;

// Clockwise quarter turns from upright (0 to 3); an unknown code is upright.
constexpr int QuarterTurns(OrientationCode o) {
    switch (o) {
    case kOrientation90:
        return 1;
    case kOrientation180:
        return 2;
    case kOrientation270:
        return 3;
    default:
        return 0;
    }
}

// Next state of a clockwise quarter turn (0 -> 7 -> 3 -> 4 -> 0); an unknown
// code is returned unchanged.
constexpr OrientationCode NextOrientation(OrientationCode o) {
    switch (o) {
    case kOrientation0:
        return kOrientation90;
    case kOrientation90:
        return kOrientation180;
    case kOrientation180:
        return kOrientation270;
    case kOrientation270:
        return kOrientation0;
    default:
        return o;
    }
}

// Disc resolution: 1 = 1/16 BASE (128x192) ... 5 = the step above 4BASE.
using DiscResolution = int32_t;
constexpr DiscResolution kResolutionBase16 = 1;
constexpr DiscResolution kResolutionBase4 = 2;
constexpr DiscResolution kResolutionBase = 3;
constexpr DiscResolution kResolution4Base = 4;
constexpr DiscResolution kResolution16Base = 5;

// Shares of the image kept from the left, top, right and bottom; 1.0 each when
// untrimmed. Two trimmings are the same when they hold the same bits, as the
// file does: a value that is not a number equals itself, so a record read and
// stored unchanged is no change.
struct Trimming {
    double t0 = 1.0;
    double t1 = 1.0;
    double t2 = 1.0;
    double t3 = 1.0;
    friend bool operator==(const Trimming& a, const Trimming& b) {
        auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
        return bits(a.t0) == bits(b.t0) && bits(a.t1) == bits(b.t1) && bits(a.t2) == bits(b.t2) &&
               bits(a.t3) == bits(b.t3);
    }
};

// Result of reading an album file.
using LoadResult = int;
constexpr LoadResult kLoadOk = 0;
constexpr LoadResult kLoadCannotRead = -2; // also any damaged or truncated file
constexpr LoadResult kLoadNotAlbum = -4;   // the first five bytes are not "MOBRA"

// Limits of an album; the commands that would exceed them refuse with the
// message from AlbumLimitMessage (album_limits.h).
constexpr uint32_t PagesMax = 80;
constexpr int PicturesPerPageMax = 20;
constexpr int CaptionsPerPageMax = 40;
constexpr int AnimationFramesMax = 20;
