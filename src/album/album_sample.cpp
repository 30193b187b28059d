/*
 * Fills an album with three fixed pages that between them use all seven kinds of record. Small
 * helpers build the common records, and fields they leave at their defaults are set afterwards
 * where a page needs them. Earlier pages are cleared first, then the header is built, and each
 * finished page is handed over to the album.
 */
#include "album/album_sample.h"

#include <cstring>

#include "album/album_file.h"

namespace {

// A negative height asks Windows for that character height rather than a cell height. The face
// name is converted to an AnsiString first, in keeping with the Shift-JIS character set.
LOGFONT Font(int32_t height, int32_t weight, const char* faceUtf8) {
    LOGFONT f;
    f.lfHeight = height;
    f.lfWeight = weight;
    f.lfCharSet = SHIFTJIS_CHARSET;
    const AnsiString face = AnsiString::Literal(faceUtf8);
    SetFaceName(f, face.data(), face.size());
    return f;
}

// `sound` must not be null, since its first character decides soundOn: "" gives 0, "SAMPLE" gives
// 1.
MountRecord Mount(COLORREF color, int32_t pattern, PageEffect effect, const char* sound) {
    MountRecord m;
    m.rect = MakeRect(0, 0, 640, 480);
    m.backgroundColor = color;
    m.pattern = pattern;
    m.soundFile = AnsiString::Ascii(sound);
    m.soundOn = sound[0] ? 1 : 0;
    m.effect = effect;
    m.soundLoop = 1;
    return m;
}

// Colour effect and trimming keep their defaults; a caller wanting others sets them on the result.
FrameAttributes Frame(RECT rect, FrameShape shape, FrameWidth width, COLORREF color) {
    FrameAttributes f;
    f.rect = rect;
    f.frameColor = color;
    f.frameWidth = width;
    f.frameShape = shape;
    return f;
}

PictureRecord Picture(int16_t image, RECT rect, FrameShape shape, FrameWidth width) {
    PictureRecord p;
    p.frame = Frame(rect, shape, width, RGB(255, 255, 255));
    p.imageNumber = image;
    return p;
}

// The background colour is stored even when `box` is false; only backgroundOn differs.
CaptionRecord Caption(RECT rect, const char* textUtf8, LOGFONT font, bool box) {
    CaptionRecord c;
    c.rect = rect;
    c.textColor = RGB(32, 32, 96);
    c.backgroundColor = RGB(255, 255, 224);
    c.backgroundOn = box ? 1 : 0;
    c.text = AnsiString::Literal(textUtf8);
    c.font = font;
    return c;
}

} // namespace

void BuildSampleAlbum(CAlbumFile& album) {
    album.ClearPages();
    AlbumSettingsSnapshot settings;
    settings.soundFolder = AnsiString::Ascii(".\\Sound\\");
    settings.bitmapFolder = AnsiString::Ascii(".\\Image\\");
    // Runs from RGB(0, 128, 255) at i = 0 to RGB(240, 128, 15) at i = 15, so neither cast loses
    // bits.
    for (int i = 0; i < 16; ++i)
        settings.customColors[i] =
            RGB(static_cast<uint8_t>(i * 16), 128, static_cast<uint8_t>(255 - i * 16));
    settings.editRect = MakeRect(0, 0, 640, 480);
    // The 3 matches the pages added below; change both together.
    album.BuildHeader(3, settings);

    auto page1 = std::make_unique<CAlbumPage>(1);
    // The mount goes in first because records are drawn in order, and it spans the whole 640 by
    // 480 page.
    page1->records.emplace_back(Mount(RGB(240, 232, 208), 0, kPageEffectNone, ""));
    page1->records.emplace_back(
        Caption(MakeRect(40, 24, 600, 72), "Sample album", Font(-32, FW_BOLD, "ゴシック"), false));
    page1->records.emplace_back(
        Caption(MakeRect(40, 400, 360, 448), "夏の思い出", Font(-28, FW_NORMAL, "明朝"), true));
    page1->records.emplace_back(Picture(1, MakeRect(40, 96, 280, 256), kShapeSquare, kFrameThin));
    page1->records.emplace_back(
        Picture(2, MakeRect(340, 96, 580, 256), kShapeRounded, kFrameMedium));
    // The page is given away here, so page1 must not be used afterwards.
    album.ReplacePage(std::move(page1));

    auto page2 = std::make_unique<CAlbumPage>(2);
    page2->records.emplace_back(Mount(RGB(200, 220, 240), 3, kPageEffectRedrawLeft, "SAMPLE"));
    page2->records.emplace_back(Picture(3, MakeRect(32, 32, 272, 192), kShapeCircle, kFrameThick));
    page2->records.emplace_back(Picture(4, MakeRect(320, 32, 560, 192), kShapeHeart, kFrameMedium));
    // An upright rectangle, 160 by 240, for the quarter-turned picture; the unturned ones are 240
    // by 160.
    PictureRecord turned = Picture(5, MakeRect(32, 240, 192, 480), kShapeSquare, kFrameNone);
    turned.orientation = kOrientation90;
    turned.frame.colorEffect = kEffectSepia;
    turned.frame.trimming = Trimming{0.875, 1.0, 1.0, 0.75};
    page2->records.emplace_back(turned);
    BitmapPictureRecord bitmap;
    bitmap.frame = Frame(MakeRect(320, 240, 520, 390), kShapeSquare, kFrameThin, RGB(0, 0, 0));
    bitmap.path = AnsiString::Ascii("SAMPLE.BMP");
    // The extent is the picture's own size, not its place on the page: 400 by 300 is shown here at
    // half size, 200 by 150.
    bitmap.extent = MakeRect(0, 0, 400, 300);
    page2->records.emplace_back(bitmap);
    album.ReplacePage(std::move(page2));

    auto page3 = std::make_unique<CAlbumPage>(3);
    page3->records.emplace_back(Mount(RGB(64, 64, 80), 7, kPageEffectFadeIn, ""));
    AnimationRecord animation;
    animation.frame =
        Frame(MakeRect(24, 24, 264, 184), kShapeRounded, kFrameThin, RGB(255, 224, 0));
    animation.imageNumber = 6;
    animation.speed = kSpeedNormal;
    // The list's length is the frame count, here 3. Image 6 above is the record's own picture and
    // is not repeated in the list.
    animation.frames = {{7, kOrientation0}, {8, kOrientation0}, {9, kOrientation180}};
    page3->records.emplace_back(animation);
    ZoomPictureRecord zoom;
    zoom.frame = Frame(MakeRect(360, 24, 480, 104), kShapeSquare, kFrameThin, RGB(255, 255, 255));
    zoom.imageNumber = 1;
    zoom.zoomSpeed = kSpeedSlow;
    // Three times the unzoomed 120 by 80, giving 360 by 240 in the same proportions.
    zoom.zoomRect = MakeRect(160, 60, 520, 300);
    zoom.zoomColorEffect = kEffectMonochrome;
    page3->records.emplace_back(zoom);
    ZoomBitmapPictureRecord zoomBitmap;
    zoomBitmap.frame =
        Frame(MakeRect(480, 320, 600, 410), kShapeCircle, kFrameMedium, RGB(255, 255, 255));
    zoomBitmap.path = AnsiString::Ascii("SAMPLE.BMP");
    zoomBitmap.extent = MakeRect(0, 0, 400, 300);
    zoomBitmap.zoomSpeed = kSpeedFast;
    // Grows from 120 by 90 to 400 by 300, which equals the extent.
    zoomBitmap.zoomRect = MakeRect(200, 160, 600, 460);
    page3->records.emplace_back(zoomBitmap);
    // CR LF separates the caption's two lines.
    page3->records.emplace_back(Caption(MakeRect(24, 360, 440, 456), "1行目\r\n2行目",
                                        Font(-20, FW_NORMAL, "ゴシック"), true));
    album.ReplacePage(std::move(page3));
}
