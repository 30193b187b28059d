// Plain value types that album files and drawing code share with the original
// platform: exact field widths, no behaviour beyond small helpers.
#pragma once

#include <cstdint>
#include <cstring>

struct RECT {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;  // exclusive
    int32_t bottom = 0; // exclusive

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    friend bool operator==(const RECT&, const RECT&) = default;
};

inline RECT MakeRect(int32_t l, int32_t t, int32_t r, int32_t b) {
    return RECT{l, t, r, b};
}

struct POINT {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const POINT&, const POINT&) = default;
};

struct SIZE {
    int32_t cx = 0;
    int32_t cy = 0;
    friend bool operator==(const SIZE&, const SIZE&) = default;
};

// 0x00BBGGRR
using COLORREF = uint32_t;

constexpr COLORREF RGB(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
           (static_cast<COLORREF>(b) << 16);
}
constexpr uint8_t GetRValue(COLORREF c) {
    return static_cast<uint8_t>(c & 0xFF);
}
constexpr uint8_t GetGValue(COLORREF c) {
    return static_cast<uint8_t>((c >> 8) & 0xFF);
}
constexpr uint8_t GetBValue(COLORREF c) {
    return static_cast<uint8_t>((c >> 16) & 0xFF);
}

constexpr int LF_FACESIZE = 32;

// The 60-byte font record of album files. The face name is CP932 bytes,
// NUL-padded (a name of 32 bytes has no terminator).
struct LOGFONT {
    int32_t lfHeight = 0;
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;
    int32_t lfOrientation = 0;
    int32_t lfWeight = 0;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 0;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    char lfFaceName[LF_FACESIZE] = {};

    friend bool operator==(const LOGFONT& a, const LOGFONT& b) {
        return std::memcmp(&a, &b, sizeof(LOGFONT)) == 0;
    }
};
static_assert(sizeof(LOGFONT) == 60, "LOGFONT must keep the file layout");

constexpr int kLogFontBytes = 60;
constexpr int kLegacyLogFontBytes = 50; // five 16-bit integers instead of 32-bit

// Serialise to / from the file forms (little-endian). `out` must hold 60 (or 50) bytes.
void StoreLogFont(const LOGFONT& font, uint8_t* out);
LOGFONT LoadLogFont(const uint8_t* in);
// The legacy form's integers are sign-extended.
LOGFONT LoadLegacyLogFont(const uint8_t* in);

// Face name bytes up to the first NUL (at most 32).
inline size_t FaceNameLength(const LOGFONT& f) {
    size_t n = 0;
    while (n < LF_FACESIZE && f.lfFaceName[n] != '\0')
        ++n;
    return n;
}

// Sets the face name from CP932 bytes (at most 32 are kept), NUL-padded.
inline void SetFaceName(LOGFONT& f, const char* bytes, size_t size) {
    std::memset(f.lfFaceName, 0, LF_FACESIZE);
    std::memcpy(f.lfFaceName, bytes, size < LF_FACESIZE ? size : LF_FACESIZE);
}

constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr uint8_t SHIFTJIS_CHARSET = 128;
constexpr uint8_t DEFAULT_CHARSET = 1;
