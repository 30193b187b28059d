// albumtool demo DISC_DIR OUT.alb: a demo album over a disc made by mkvelkon:
// several pages with mount patterns and page-turn effects, captions in
// Gothic and Mincho faces, and disc pictures in every frame shape and width,
// turned, trimmed and tinted. The album carries the disc's identity, so the
// program opens it without asking for another disc.
#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "album/album_file.h"
#include "albumtool_commands.h"
#include "platform/drive_table.h"
#include "view/dovu_view.h"
#include "vkd/vkdlib.h"

namespace {

// The mounts and the header's edit rectangle use this size, but the rectangles of captions and
// pictures are literals laid out to fit it, so changing it means moving them too.
constexpr int kWidth = 800;
constexpr int kHeight = 600;

// A negative height asks for the height of the characters themselves, a positive one for that of
// the whole cell. The Shift-JIS character set is given to every face, Arial included.
LOGFONT Font(int32_t height, int32_t weight, const char* faceUtf8) {
    LOGFONT f;
    f.lfHeight = height;
    f.lfWeight = weight;
    f.lfCharSet = SHIFTJIS_CHARSET;
    const AnsiString face = AnsiString::Literal(faceUtf8);
    SetFaceName(f, face.data(), face.size());
    return f;
}

MountRecord Mount(COLORREF color, int32_t pattern, PageEffect effect) {
    MountRecord m;
    m.rect = MakeRect(0, 0, kWidth, kHeight);
    m.backgroundColor = color;
    m.pattern = pattern;
    m.effect = effect;
    m.soundOn = 0;
    m.soundLoop = 1;
    return m;
}

// The background colour is stored even without a box; backgroundOn alone tells the two cases
// apart.
CaptionRecord Caption(RECT rect, const char* textUtf8, LOGFONT font, COLORREF text,
                      COLORREF back = 0, bool box = false) {
    CaptionRecord c;
    c.rect = rect;
    c.textColor = text;
    c.backgroundColor = back;
    c.backgroundOn = box ? 1 : 0;
    c.text = AnsiString::Literal(textUtf8);
    c.font = font;
    return c;
}

// The disc's pictures, used in turn (1 to count).
class PictureSource {
public:
    // At least 1, because Next divides by it.
    explicit PictureSource(int count) : count_(std::max(count, 1)) {}
    // With three pictures the numbers run 1, 2, 3, 1 and so on. The cast loses nothing, as
    // ReadDisc takes the count from an int16_t.
    int16_t Next() {
        const int n = next_ % count_ + 1;
        ++next_;
        return static_cast<int16_t>(n);
    }

private:
    int count_;
    int next_ = 0;
};

FrameAttributes Frame(RECT rect, FrameShape shape, FrameWidth width, COLORREF color) {
    FrameAttributes f;
    f.rect = rect;
    f.frameColor = color;
    f.frameWidth = width;
    f.frameShape = shape;
    return f;
}

// Each call uses up one number of the source, so a picture added or moved on one page shifts the
// disc pictures of those built after it. Braced lists are evaluated left to right, which keeps the
// sequence fixed.
PictureRecord Picture(PictureSource& source, RECT rect, FrameShape shape, FrameWidth width,
                      COLORREF frameColor = RGB(255, 255, 255)) {
    PictureRecord p;
    p.frame = Frame(rect, shape, width, frameColor);
    p.imageNumber = source.Next();
    return p;
}

// A landscape 3:2 rectangle of width `w` at (x, y).
RECT Landscape(int x, int y, int w) {
    // The height is cut to a whole number: a width of 300 gives 200, one of 220 gives 146.
    return MakeRect(x, y, x + w, y + w * 2 / 3);
}

// An empty overview counts as failure, so on success count is at least 1. The identity may already
// be filled in when a later step fails.
bool ReadDisc(const std::string& discDir, std::string& identity, int& count) {
    char id[40] = {};
    if (VkdGetDiscId(discDir.c_str(), id) != VKD_OK)
        return false;
    identity = id;
    const std::string overview = discDir + "/velkon/overview.vkd";
    const VKDFILE file = VkdOpenFile(overview.c_str());
    if (file == VKD_NO_FILE)
        return false;
    HVKDOVERVIEW handle = 0;
    int16_t n = 0;
    // The calls are chained so that the count is asked for only once the overview is open. The
    // result is kept instead of returned at once, because the handles below must be closed either
    // way.
    const bool ok =
        VkdOpenOverview(file, &handle) == VKD_OK && VkdOverviewCount(handle, &n) == VKD_OK && n > 0;
    // The overview is closed before the file it was opened from.
    if (handle)
        VkdCloseOverview(handle);
    VkdCloseFile(file);
    count = n;
    return ok;
}

void AddPage(CAlbumFile& album, uint32_t number, std::vector<CObjectRecord> records) {
    auto page = std::make_unique<CAlbumPage>(number);
    page->records = std::move(records);
    album.ReplacePage(std::move(page));
}

// The seven pages take 25 picture numbers in all. A disc with fewer pictures repeats them: with
// 10, the last page shows number 5. Positions and trimmings are only a first layout here;
// StoreAsShown fits them to the real photos afterwards.
void BuildDemoAlbum(CAlbumFile& album, const std::string& identity, int pictures) {
    PictureSource src(pictures);
    const COLORREF white = RGB(255, 255, 255);
    const COLORREF ink = RGB(40, 32, 24);
    const LOGFONT title = Font(-44, FW_BOLD, "Ｐゴシック");
    const LOGFONT heading = Font(-28, FW_BOLD, "ゴシック");
    const LOGFONT label = Font(-18, FW_NORMAL, "Ｐゴシック");
    const LOGFONT mincho = Font(-24, FW_NORMAL, "明朝");

    album.ClearPages();
    uint32_t n = 0;

    // 1: the title page.
    AddPage(
        album, ++n,
        {Mount(RGB(200, 160, 110), 3, kPageEffectNone),
         Caption(MakeRect(40, 28, 760, 92), "モブラ デモアルバム", title, ink),
         Caption(MakeRect(40, 96, 760, 132), "A photo album made with Mobra", label, ink),
         Picture(src, Landscape(60, 160, 420), kShapeRounded, kFrameThick),
         Picture(src, MakeRect(520, 170, 740, 370), kShapeHeart, kFrameMedium, RGB(255, 220, 230)),
         Caption(MakeRect(500, 400, 760, 520), "ページをめくって\r\nご覧ください", mincho, ink,
                 RGB(255, 250, 235), true)});

    // 2: the four frame shapes.
    std::vector<CObjectRecord> shapes{
        Mount(RGB(90, 120, 160), 5, kPageEffectRedrawLeft),
        Caption(MakeRect(40, 24, 760, 68), "四つの枠の形", heading, white)};
    const struct {
        FrameShape shape;
        const char* name;
    } kShapes[] = {{kShapeSquare, "四角"},
                   {kShapeRounded, "角丸"},
                   {kShapeCircle, "丸"},
                   {kShapeHeart, "ハート"}};
    for (int i = 0; i < 4; ++i) {
        // A grid of two by two: i = 3 gives x = 420 and y = 340.
        const int x = 40 + (i % 2) * 380, y = 90 + (i / 2) * 250;
        // Circles and hearts get a square of 200 by 200, the others 300 by 200. Both end at y +
        // 200, so the caption below fits either.
        const RECT r = kShapes[i].shape == kShapeCircle || kShapes[i].shape == kShapeHeart
                           ? MakeRect(x + 60, y, x + 260, y + 200)
                           : Landscape(x, y, 300);
        shapes.emplace_back(Picture(src, r, kShapes[i].shape, kFrameMedium));
        shapes.emplace_back(
            Caption(MakeRect(x, y + 204, x + 320, y + 232), kShapes[i].name, label, white));
    }
    AddPage(album, ++n, std::move(shapes));

    // 3: the four frame widths.
    std::vector<CObjectRecord> widths{Mount(RGB(236, 228, 210), 7, kPageEffectRedrawRight),
                                      Caption(MakeRect(40, 24, 760, 68), "枠の太さ", heading, ink)};
    const struct {
        FrameWidth width;
        const char* name;
    } kWidths[] = {{kFrameNone, "枠なし"},
                   {kFrameThin, "細枠"},
                   {kFrameMedium, "中太枠"},
                   {kFrameThick, "太枠"}};
    for (int i = 0; i < 4; ++i) {
        const int x = 40 + (i % 2) * 380, y = 90 + (i / 2) * 250;
        widths.emplace_back(
            Picture(src, Landscape(x, y, 300), kShapeSquare, kWidths[i].width, RGB(120, 80, 40)));
        widths.emplace_back(
            Caption(MakeRect(x, y + 204, x + 320, y + 232), kWidths[i].name, label, ink));
    }
    AddPage(album, ++n, std::move(widths));

    // 4: turned, trimmed and tinted pictures.
    PictureRecord turned = Picture(src, MakeRect(40, 90, 240, 390), kShapeSquare, kFrameThin);
    turned.orientation = kOrientation90;
    PictureRecord mono = Picture(src, Landscape(280, 90, 240), kShapeRounded, kFrameThin);
    mono.frame.colorEffect = kEffectMonochrome;
    PictureRecord sepia =
        Picture(src, Landscape(540, 90, 220), kShapeSquare, kFrameMedium, RGB(250, 240, 220));
    sepia.frame.colorEffect = kEffectSepia;
    PictureRecord trimmed = Picture(src, MakeRect(300, 300, 500, 500), kShapeCircle, kFrameThin);
    // PlacePhoto reads t0 + t2 - 1 as the share kept along the long side, here 0.6, and t1 + t3 -
    // 1 as that along the short side, here all of it.
    trimmed.frame.trimming = Trimming{0.8, 1.0, 0.8, 1.0};
    PictureRecord upside = Picture(src, Landscape(540, 300, 220), kShapeSquare, kFrameThin);
    upside.orientation = kOrientation180;
    AddPage(
        album, ++n,
        {Mount(RGB(60, 70, 60), 9, kPageEffectFloatLeft),
         Caption(MakeRect(40, 24, 760, 68), "回転・モノクロ・セピア・トリミング", heading, white),
         turned, mono, sepia, trimmed, upside,
         Caption(MakeRect(40, 530, 760, 570), "ピクチャーは回して、色を変えて、切り取れます", label,
                 white)});

    // 5: captions in several faces and boxes.
    AddPage(album, ++n,
            {Mount(RGB(250, 236, 200), 1, kPageEffectFadeIn),
             Caption(MakeRect(40, 24, 760, 68), "キャプション", heading, ink),
             Picture(src, Landscape(40, 90, 360), kShapeRounded, kFrameMedium),
             Caption(MakeRect(430, 100, 760, 150), "夏の想いで", Font(-32, FW_BOLD, "明朝"),
                     RGB(30, 60, 120)),
             Caption(MakeRect(430, 170, 760, 260), "海水浴へ来たよ\r\nしょっぱかった、海の水",
                     mincho, ink, RGB(220, 240, 255), true),
             Caption(MakeRect(430, 290, 760, 330), "By the sea", Font(-26, FW_NORMAL, "Arial"),
                     RGB(160, 40, 40)),
             Picture(src, MakeRect(60, 360, 260, 560), kShapeHeart, kFrameThin),
             Picture(src, MakeRect(300, 360, 500, 560), kShapeCircle, kFrameThin),
             Picture(src, Landscape(540, 400, 220), kShapeSquare, kFrameThin)});

    // 6: an animation and a zoom picture.
    AnimationRecord animation;
    animation.frame = Frame(Landscape(60, 120, 300), kShapeRounded, kFrameMedium, white);
    // The animation takes four numbers: its own image first, then one for each of the three
    // frames.
    animation.imageNumber = src.Next();
    animation.speed = kSpeedNormal;
    for (int i = 0; i < 3; ++i)
        animation.frames.push_back({src.Next(), kOrientation0});
    ZoomPictureRecord zoom;
    zoom.frame = Frame(Landscape(520, 120, 180), kShapeSquare, kFrameThin, white);
    zoom.imageNumber = src.Next();
    zoom.zoomSpeed = kSpeedNormal;
    // The target is 360 by 240, twice the frame's 180 by 120 and of the same 3:2 proportions. It
    // ends at y = 440, just above the caption at 450.
    zoom.zoomRect = Landscape(400, 200, 360);
    AddPage(
        album, ++n,
        {Mount(RGB(40, 40, 64), 11, kPageEffectRedrawLeft),
         Caption(MakeRect(40, 24, 760, 68), "アニメーションとズーム", heading, white), animation,
         zoom,
         Caption(MakeRect(60, 450, 760, 520), "自動再生でページが動きだします", mincho, white)});

    // 7: the last page.
    AddPage(album, ++n,
            {Mount(RGB(210, 190, 220), 6, kPageEffectFloatRight),
             Picture(src, Landscape(140, 80, 520), kShapeRounded, kFrameThick),
             Caption(MakeRect(40, 460, 760, 530), "おわり", title, RGB(80, 40, 90))});

    AlbumSettingsSnapshot settings;
    settings.soundFolder = AnsiString::Ascii(".\\Sound\\");
    settings.bitmapFolder = AnsiString::Ascii(".\\Image\\");
    settings.discIdentity = AnsiString(identity);
    settings.customColors.fill(RGB(255, 255, 255));
    settings.editRect = MakeRect(0, 0, kWidth, kHeight);
    // Comes last because n is the page count only after the final AddPage.
    album.BuildHeader(n, settings);
}

// A disc picture as a drop places it: upright in the orientation the disc
// records (turned further by the quarter turns the demo gives it), trimmed to
// the photo without the padding of its 3:2 picture, and its frame in the
// photo's proportions, centred where the demo put it. A picture the demo
// trims itself keeps its trimming and frame.
void PlacePhoto(CDovuView& view, PictureRecord& p) {
    // This return precedes the orientation step too, so such a picture keeps the orientation it
    // was built with.
    if (!(p.frame.trimming == Trimming{}))
        return;
    view.PrefetchDiscThumbnail(p.imageNumber);
    OrientationCode o = view.GetDiscThumbnailOrientation(p.imageNumber);
    // p.orientation holds the demo's relative turn until it is overwritten below. If the disc
    // records one quarter turn and the demo asks for 180 degrees, the loop runs twice and the
    // result is three quarter turns.
    for (int i = 0; i < QuarterTurns(p.orientation); ++i)
        o = NextOrientation(o);
    p.orientation = o;
    const std::optional<Trimming> t = view.GetOverview().GetEntryPhotoTrimming(p.imageNumber, o);
    // Without a trimming the new orientation stays, but the frame keeps the rectangle the demo
    // gave it.
    if (!t)
        return;
    p.frame.trimming = *t;
    const bool sideways = QuarterTurns(o) % 2 == 1;
    // The 3:2 picture is scaled by the share kept on each side. With t0 = 0.75 and the others 1,
    // an upright photo gives 3 * 0.75 / 2 = 1.125, a sideways one 2 * 0.75 / 3 = 0.5.
    const double aspect = (sideways ? 2.0 : 3.0) * (t->t0 + t->t2 - 1.0) /
                          ((sideways ? 3.0 : 2.0) * (t->t1 + t->t3 - 1.0));
    RECT& r = p.frame.rect;
    const int32_t w = r.Width(), h = r.Height();
    // The frame only shrinks, on one side. For an aspect of 1.125 a frame of 300 by 200 is too
    // wide and becomes 225 by 200; one of 200 by 200 keeps its width and becomes 177 high.
    const int32_t nw = w > h * aspect ? static_cast<int32_t>(h * aspect) : w;
    const int32_t nh = w > h * aspect ? h : static_cast<int32_t>(w / aspect);
    // Both edges use the same rounded offset, so the size stays exactly nw by nh when the space
    // left over is odd: 75 spare moves the left edge by 37.
    r = MakeRect(r.left + (w - nw) / 2, r.top + (h - nh) / 2, r.left + (w - nw) / 2 + nw,
                 r.top + (h - nh) / 2 + nh);
}

// An animation or a zoom picture fills its 3:2 frame (and the zoom its
// target) with its photo, cropped to fill instead of padded.
template <typename Record> void FillWithPhoto(CDovuView& view, Record& p) {
    view.PrefetchDiscThumbnail(p.imageNumber);
    // The disc's orientation replaces the record's; no turns are added as in PlacePhoto. For an
    // animation the record's own image decides, not its frames.
    p.orientation = view.GetDiscThumbnailOrientation(p.imageNumber);
    const std::optional<Trimming> t =
        view.GetOverview().GetEntryPhotoTrimming(p.imageNumber, p.orientation);
    if (!t)
        return;
    const RECT& r = p.frame.rect;
    p.frame.trimming = FillingTrimming(*t, p.orientation, double(r.Width()) / r.Height());
    // Decided at compile time, so an AnimationRecord needs no zoomTrimming or zoomRect. The zoom
    // target gets a trimming of its own because its proportions may differ from the frame's.
    if constexpr (std::is_same_v<Record, ZoomPictureRecord>)
        p.zoomTrimming =
            FillingTrimming(*t, p.orientation, double(p.zoomRect.Width()) / p.zoomRect.Height());
}

// Each page as the program stores it after showing it (captions take the size
// of their text, for instance), so that an album opened and closed again
// unchanged is not taken for a changed one.
bool StoreAsShown(CAlbumFile& album, const std::string& discDir) {
    // A bound on the wait, so that a page that never settles ends in failure instead of a hang.
    constexpr int kMaxIdlePasses = 100000;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "albumtool";
    static char* argv[] = {name, nullptr};
    // Declared before the view, so that it is destroyed after it.
    QGuiApplication app(argc, argv);
    DriveTable::Instance().SetDiscFolders({discDir});

    // A copy, not a reference: the album is moved into the view's document below, and the header
    // is still needed for the loop and for restoring it at the end.
    const AlbumHeader header = album.Header();
    auto view = std::make_unique<CDovuView>();
    if (!view->CreateOffscreenPage(QSize(1024, 768)))
        return false;
    view->Document().SetEditRect(header.editRect);
    // From here until the move back the caller's album is hollow. When this function returns false
    // its contents must not be used, and RunDemo then writes nothing.
    view->Document().Album() = std::move(album);
    view->Document().SetPageCount(header.pageCount);
    for (uint32_t n = 1; n <= header.pageCount; ++n) {
        if (CAlbumPage* page = view->Document().Album().FindPage(n)) {
            // The records are changed in place inside the view's document, before ShowPage builds
            // the page from them.
            for (CObjectRecord& record : page->records) {
                if (PictureRecord* picture = record.Get<PictureRecord>())
                    PlacePhoto(*view, *picture);
                else if (AnimationRecord* animation = record.Get<AnimationRecord>())
                    FillWithPhoto(*view, *animation);
                else if (ZoomPictureRecord* zoom = record.Get<ZoomPictureRecord>())
                    FillWithPhoto(*view, *zoom);
            }
        }
        // The order matters: choose the page, start showing it, run idle passes until the
        // presenter is done, and only then store. Storing earlier would take a page still being
        // built.
        view->Document().SetCurrentPage(n);
        view->ShowPage();
        for (int i = 0; i < kMaxIdlePasses && view->Presenter().IsBusy(); ++i)
            view->IdlePass();
        if (view->Presenter().IsBusy() || view->StorePage() != 1)
            return false;
    }
    // Must happen before the view goes out of scope, since the view's document holds the pages.
    album = std::move(view->Document().Album());
    album.Header() = header; // storing rebuilt it from this tool's settings
    DriveTable::Instance().SetDiscFolders({});
    return true;
}

// OUT.alb is written only after the disc has been read and all pages are stored, so an earlier
// failure leaves an existing file untouched. SaveAlbum reports its own errors.
int RunDemo(const std::vector<std::string>& args) {
    std::string identity;
    int pictures = 0;
    if (!ReadDisc(args[0], identity, pictures)) {
        albumtool::ReportError(args[0], "no readable disc (velkon/overview.vkd) in this folder");
        return albumtool::kExitFailure;
    }
    CAlbumFile album;
    BuildDemoAlbum(album, identity, pictures);
    if (!StoreAsShown(album, args[0])) {
        albumtool::ReportError(args[1], "the pages could not be built");
        return albumtool::kExitFailure;
    }
    return albumtool::SaveAlbum(args[1], album) ? albumtool::kExitOk : albumtool::kExitFailure;
}

} // namespace

// The 2 makes main insist on exactly two arguments, which RunDemo relies on when it indexes args.
ALBUMTOOL_COMMAND(RunDemo, "demo", 2, "DISC_DIR OUT.alb",
                  "write a demo album of several pages over a disc made by mkvelkon");
