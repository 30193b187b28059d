// A small album with one record of every kind, whose values fit the legacy
// layout's 16-bit fields (negative coordinates included), and whose page list
// is not in page-number order.
#pragma once

#include <cstring>
#include <memory>
#include <vector>

#include "album/album_file.h"

namespace album_fixture {

// Supplies a ready album for tests: a header, pages of records and a view of those pages. Pages
// joins a FullPage and a MountOnlyPage and owns them, and View turns that list into the plain
// pointers a byte builder takes. Values are fixed, so two calls give equal albums that can be
// compared byte for byte. Header takes its page count from the caller, who must match it to the
// list.
inline AnsiString Sjis(std::initializer_list<unsigned char> bytes) {
    return AnsiString(std::string(bytes.begin(), bytes.end()));
}

inline AlbumHeader Header(uint32_t pageCount) {
    AlbumHeader h;
    h.soundFolder = AnsiString::Ascii(".\\Sound\\");
    h.bitmapFolder = AnsiString::Ascii("E:\\ALBUM\\IMAGE\\");
    h.discIdentity = AnsiString::Ascii("VK0001");
    // Sixteen different colours, from 0x00010203 up to 0x00102030, so that a swapped or skipped
    // entry shows in a comparison.
    for (int i = 0; i < 16; ++i)
        h.customColors[i] = 0x00010203u * static_cast<uint32_t>(i + 1);
    h.pageCount = pageCount;
    h.waitNextPage = 20000;
    h.waitZoom = 70000; // wider than 16 bits: times are 32-bit in both layouts
    h.waitAnimation = 1500;
    h.editRect = MakeRect(0, 0, 640, 480);
    h.discResolutionLimit = 3;
    return h;
}

// Just the rectangle and shape vary between records. The four trimming values differ from one
// another and are exact in binary, so a mixed-up order shows and no rounding disturbs a
// comparison.
inline FrameAttributes Frame(RECT r, int16_t shape) {
    FrameAttributes f;
    f.rect = r;
    f.frameColor = 0x00C0FFEE;
    f.frameWidth = kFrameMedium;
    f.frameShape = static_cast<FrameShape>(shape);
    f.colorEffect = kEffectSepia;
    f.trimming = Trimming{0.5, 0.75, 1.0, 0.125};
    return f;
}

// Page `number` with one record of every kind after its mount.
inline std::unique_ptr<CAlbumPage> FullPage(uint32_t number) {
    auto page = std::make_unique<CAlbumPage>(number);
    MountRecord m;
    m.rect = MakeRect(0, 0, 640, 480);
    m.backgroundColor = 0x00102030;
    // Negative on purpose for the width change: FD FF in 16 bits, FD FF FF FF in 32.
    m.pattern = -3;
    m.soundFile = AnsiString::Ascii("C:\\SOUND\\WAVE1");
    m.soundOn = 1;
    m.effect = kPageEffectFloatRight;
    m.soundLoop = 0;
    page->records.emplace_back(m);

    PictureRecord p;
    p.frame = Frame(MakeRect(-20, -10, 300, 200), kShapeHeart);
    p.imageNumber = 12;
    p.orientation = kOrientation90;
    page->records.emplace_back(p);

    CaptionRecord c;
    // The bottom lies above the top and is negative, so the rectangle must be stored as given,
    // without being put in order.
    c.rect = MakeRect(10, 400, 630, -470);
    c.textColor = 0x000000FF;
    c.backgroundColor = 0x00FFFFFF;
    c.backgroundOn = 1;
    // "キャプション" CR LF "2"
    c.text = Sjis(
        {0x83, 0x4C, 0x83, 0x83, 0x83, 0x76, 0x83, 0x56, 0x83, 0x87, 0x83, 0x93, 0x0D, 0x0A, '2'});
    c.font.lfHeight = -24;
    c.font.lfWidth = 0;
    c.font.lfEscapement = 0;
    c.font.lfOrientation = -900;
    c.font.lfWeight = FW_BOLD;
    c.font.lfItalic = 1;
    c.font.lfCharSet = SHIFTJIS_CHARSET;
    c.font.lfPitchAndFamily = 0x31;
    // Six letters without the terminator; the rest of the array keeps what the record started
    // with.
    std::memcpy(c.font.lfFaceName, "Gothic", 6);
    page->records.emplace_back(c);

    BitmapPictureRecord b;
    b.frame = Frame(MakeRect(100, 100, 260, 220), kShapeRounded);
    b.path = AnsiString::Ascii("C:\\PHOTO\\A.BMP");
    b.orientation = kOrientation270;
    b.extent = MakeRect(0, 0, 400, 300);
    page->records.emplace_back(b);

    AnimationRecord a;
    a.frame = Frame(MakeRect(300, 20, 460, 130), kShapeCircle);
    a.imageNumber = 5;
    a.speed = kSpeedSlow;
    a.orientation = kOrientation180;
    // Three frames, the last with image number -1, which a 16-bit field holds as FF FF.
    a.frames = {{6, kOrientation0}, {7, kOrientation90}, {-1, kOrientation270}};
    page->records.emplace_back(a);

    ZoomPictureRecord z;
    z.frame = Frame(MakeRect(500, 300, 600, 370), kShapeSquare);
    z.imageNumber = 9;
    z.orientation = kOrientation0;
    z.zoomSpeed = kSpeedFast;
    z.zoomRect = MakeRect(-100, 0, 640, 480);
    z.zoomColorEffect = kEffectMonochrome;
    z.zoomTrimming = Trimming{1.0, 0.25, 0.5, 1.0};
    page->records.emplace_back(z);

    ZoomBitmapPictureRecord zb;
    zb.frame = Frame(MakeRect(20, 300, 120, 380), kShapeRounded);
    zb.path = AnsiString::Ascii("B.BMP");
    zb.orientation = kOrientation90;
    zb.extent = MakeRect(0, 0, 300, 400);
    zb.zoomSpeed = kSpeedNormal;
    zb.zoomRect = MakeRect(0, 0, 320, 240);
    zb.zoomColorEffect = kEffectColor;
    zb.zoomTrimming = Trimming{};
    page->records.emplace_back(zb);
    return page;
}

// A page whose only record is its mount, with an empty sound name.
inline std::unique_ptr<CAlbumPage> MountOnlyPage(uint32_t number) {
    auto page = std::make_unique<CAlbumPage>(number);
    // Fields not set here keep the record's defaults, the sound name among them.
    MountRecord m;
    m.rect = MakeRect(0, 0, 640, 480);
    m.backgroundColor = 0x00FFFFFF;
    page->records.emplace_back(m);
    return page;
}

// Pages in list order 2, 1 (as after storing page 1 last).
inline std::vector<std::unique_ptr<CAlbumPage>> Pages() {
    std::vector<std::unique_ptr<CAlbumPage>> pages;
    // List position and page number differ here, so code that takes one for the other fails.
    pages.push_back(FullPage(2));
    pages.push_back(MountOnlyPage(1));
    return pages;
}

// The pointers are borrowed: the list passed in must outlive the result, so pass a named vector,
// not the temporary of Pages(). Order is kept.
inline std::vector<const CAlbumPage*> View(const std::vector<std::unique_ptr<CAlbumPage>>& pages) {
    std::vector<const CAlbumPage*> out;
    for (const auto& p : pages)
        out.push_back(p.get());
    return out;
}

} // namespace album_fixture
