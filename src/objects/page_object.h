// The root of every element of an album page and of the image classes: one
// wide virtual interface whose defaults do nothing (or return a fixed value),
// so that callers can ask any object anything and only the kind that gives an
// operation its meaning overrides it. Callers test GetKind() or IsPicture()
// where the meaning matters.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include <QString>

#include "album/album_types.h"
#include "objects/ui_services.h"
#include "platform/ansi_string.h"
#include "platform/win_types.h"

class QPainter;
class IPageHost;

// The picture kinds: 2, 4, 6, 7 and 8 (kinds are PageObjectKind, album_types.h).
constexpr bool IsPictureKind(int kind) {
    return kind == kObjectPicture || kind == kObjectBitmapPicture || kind == kObjectAnimation ||
           kind == kObjectZoomPicture || kind == kObjectZoomBitmapPicture;
}

// The handle under a point, laid out like a numeric keypad over the object.
using HitCode = int16_t;
namespace Hit {
constexpr HitCode None = 0;
constexpr HitCode BottomLeft = 1;
constexpr HitCode Bottom = 2;
constexpr HitCode BottomRight = 3;
constexpr HitCode Left = 4;
constexpr HitCode Body = 5; // inside: move
constexpr HitCode Right = 6;
constexpr HitCode TopLeft = 7;
constexpr HitCode Top = 8;
constexpr HitCode TopRight = 9;

constexpr bool IsEdge(HitCode h) {
    return h == Bottom || h == Left || h == Right || h == Top;
}
constexpr bool IsCorner(HitCode h) {
    return h == BottomLeft || h == BottomRight || h == TopLeft || h == TopRight;
}
} // namespace Hit

// The seven colour-adjustment values handed to the image-disc decoder.
using ColorAdjustment = std::array<int16_t, 7>;

// Message-box styles of ShowMessage, as the system writes them.
namespace MsgStyle {
constexpr uint32_t Ok = 0x0000;
constexpr uint32_t OkCancel = 0x0001;
constexpr uint32_t RetryCancel = 0x0005;
constexpr uint32_t YesNoCancel = 0x0003;
constexpr uint32_t YesNo = 0x0004;
constexpr uint32_t IconStop = 0x0010;
constexpr uint32_t IconQuestion = 0x0020;
constexpr uint32_t IconExclamation = 0x0030;
constexpr uint32_t IconInformation = 0x0040;
} // namespace MsgStyle

class CPageObject {
public:
    CPageObject() = default;
    virtual ~CPageObject();
    CPageObject(const CPageObject&) = delete;
    CPageObject& operator=(const CPageObject&) = delete;

    // ---- Common operations --------------------------------------------
    virtual int16_t GetKind() const { return kind_; }
    virtual void SetOwner(IPageHost* host) { owner_ = host; }
    virtual IPageHost* GetOwner() const { return owner_; }
    virtual void SetRect(const RECT& r) { rect_ = r; }
    virtual RECT GetRect() const { return rect_; }
    // Called by the item tracker after it moved an edge or corner.
    virtual void FitToHandle(HitCode) {}
    virtual void SetShape(int16_t shape) { shape_ = shape; }
    virtual int16_t GetShape() const { return shape_; }
    // Quarter turn of the frame about its centre, held on the page.
    virtual void Rotate();
    // Sizes are written into the caller's buffer, which is also returned.
    virtual SIZE* GetMaxSize(SIZE* size, HitCode hit);
    virtual SIZE* GetMinSize(SIZE* size, HitCode hit);
    // The part of the object that must stay inside the page.
    virtual SIZE* GetMinVisible(SIZE* size);
    virtual void Select();
    virtual int32_t IsSelected() const { return selected_; }
    virtual void Deselect();
    virtual void DrawSelectionMark(QPainter* dc);
    // Only called for a point inside the object's outer shape.
    virtual HitCode HitTest(int32_t x, int32_t y);
    virtual void Redraw();
    virtual void EraseFromScreen();
    virtual void Draw(QPainter* dc);
    virtual void Reserved21(int32_t) {}
    virtual void DrawWhileTracked(QPainter* dc) { Draw(dc); }
    // Called by the item tracker when a drag has ended.
    virtual void EndResize(const RECT& /*start*/, HitCode) {}
    // Mouse notifications; the first six go on to the view's handlers for
    // a click on empty page area.
    virtual void OnLButtonDown(uint32_t flags, int32_t x, int32_t y);
    virtual void OnLButtonUp(uint32_t flags, int32_t x, int32_t y);
    virtual void OnRButtonDown(uint32_t flags, int32_t x, int32_t y);
    virtual void OnRButtonUp(uint32_t flags, int32_t x, int32_t y);
    virtual void OnLButtonDblClk(uint32_t flags, int32_t x, int32_t y);
    virtual void OnRButtonDblClk(uint32_t flags, int32_t x, int32_t y);
    virtual void OnMouseMove(uint32_t, int32_t, int32_t) {}
    // One step of idle work for objects in the view's idle list.
    virtual void OnIdle() {}
    // Opens the object's own settings dialog.
    virtual void Edit(uint32_t, int32_t, int32_t) {}
    virtual void SetColor(COLORREF c) { color_ = c; }
    virtual COLORREF GetColor() const { return color_; }
    virtual void SetBackColor(COLORREF c) { backColor_ = c; }
    virtual COLORREF GetBackColor() const { return backColor_; }
    virtual int32_t IsPicture() const { return IsPictureKind(GetKind()) ? 1 : 0; }

    // ---- Picture and image operations -----------------------------------
    virtual void SetFrameWidth(int16_t) {}
    virtual void SetFrameColor(COLORREF) {}
    // Discard the decoded image and decode again.
    virtual void Refresh() {}
    virtual void DrawFrame(QPainter*) {}
    // True when the picture has transparent parts, where what lies behind it
    // on the page shows through (its frame then lies only around it).
    virtual bool ShowsThrough() const { return false; }
    virtual RECT GetInnerRect() const { return GetRect(); }
    virtual COLORREF GetFrameColor() const { return 0; }
    virtual int16_t GetFrameWidth() const { return 0; }
    virtual int16_t GetImageNumber() const { return 0; }
    virtual int32_t GetOrientation() const { return 0; }
    virtual Trimming GetTrimming() const { return Trimming{}; }
    virtual void SetTrimming(const Trimming&) {}
    virtual void SetEffect(int16_t) {}
    virtual int16_t GetEffect() const { return 0; }
    virtual void SetColorAdjustment(const ColorAdjustment&) {}
    // Gives `target` a copy of the decoded image.
    virtual int16_t CopyImageTo(QPainter*, CPageObject* /*target*/) { return 0; }
    virtual void SetImageNumber(int16_t) {}
    virtual void SetOrientation(int32_t) {}
    virtual void TrimToEdge(HitCode) {}
    virtual int32_t Reserved56() const { return 0; }
    virtual void BuildDisplayImage() {}
    virtual int32_t IsBusy() const { return 0; }
    // Only pictures are asked; the base reports (0, 0).
    virtual SIZE* GetFullSize(SIZE* size);
    virtual int32_t GetLoadResolution() const { return 3; }
    virtual void SetLoadResolution(int32_t) {}
    virtual void LoadImage(QPainter* /*dc*/, int32_t /*resolution*/) {}
    virtual void LoadImageFast(QPainter* /*dc*/, int32_t /*resolution*/) {}
    virtual void LoadImageFallback(QPainter* /*dc*/, int32_t /*resolution*/) {}
    virtual int32_t WasLoadedByFallback() const { return 0; }
    virtual void EditAnimationSpeed(uint32_t, int32_t, int32_t) {}

    // ---- Animation operations -------------------------------------------
    virtual void AddFrameFrom(CPageObject* /*picture*/) {}
    virtual void SetFrameOwner(CPageObject* /*animation*/) {}
    virtual void DrawStep(QPainter*, int32_t /*step*/) {}
    virtual int16_t DrawImageDirect(QPainter*) { return 0; }
    virtual int16_t DrawImagePalette(QPainter*) { return 0; }
    virtual void SetImageRect(int32_t, int32_t, int32_t, int32_t) {}
    virtual void LoadFrameImage(QPainter*) {}
    virtual void SetAnimationSpeed(int16_t) {}
    virtual int16_t GetAnimationSpeed() const { return 0; }
    virtual int32_t GetFrameCount() const { return 0; }
    // Fill the caller's buffer (GetFrameCount() entries); 1 when filled.
    virtual int32_t GetFrameImageNumbers(int16_t*) const { return 0; }
    virtual int32_t GetFrameOrientations(int32_t*) const { return 0; }
    virtual void StartAnimation() {}
    virtual int32_t AddFrame(int16_t /*imageNumber*/, int32_t /*orientation*/) { return 0; }
    virtual void AnimationTick() {}

    // ---- Zoom operations ------------------------------------------------
    virtual void PrepareZoom(const RECT&, QPainter*) {}
    virtual void SetZoomRect(const RECT&) {}
    virtual RECT GetZoomRect() const { return RECT{}; }
    virtual void SetNormalRect(const RECT&) {}
    virtual RECT GetNormalRect() const { return RECT{}; }
    virtual void SetZoomSpeed(int16_t) {}
    virtual int16_t GetZoomSpeed() const { return 0; }
    virtual void EditZoomSpeed(uint32_t, int32_t, int32_t) {}
    virtual int32_t IsZoomAtRest() const { return 1; }
    virtual int16_t GetZoomEffect() const { return 0; }
    virtual Trimming GetZoomTrimming() const { return Trimming{}; }
    virtual void SetupZoomCopy(const RECT&, int16_t /*effect*/, const Trimming&) {}
    virtual void StartZoom() {}
    virtual void ResumeZoom() {}
    virtual void ZoomTick() {}
    virtual void BuildZoomDisplayImage() {}
    virtual int16_t GetZoomPercent() const { return 0; }
    virtual int32_t IsZoomCopyBusy() const { return 0; }

    // ---- Image release and bitmap-file operations ------------------------
    virtual void ReleaseImage() {}
    virtual int16_t DrawImage(QPainter*) { return 0; }
    virtual int16_t DrawImageOverlay(QPainter*) { return 0; }
    virtual int32_t IsDiscFormatFile() const { return 1; }
    virtual AnsiString GetFileName() const { return AnsiString(); }
    virtual void SetFileName(const AnsiString&) {}
    virtual void SetBitmapExtent(const RECT&) {}
    virtual RECT GetBitmapExtent() const { return RECT{}; }
    // Why the picture shows a placeholder instead of its file, for the
    // person pointing at it; empty when nothing was refused.
    virtual QString GetRefusalText() const { return QString(); }

    // ---- Caption operations ---------------------------------------------
    virtual int32_t GetBackgroundOn() const { return 0; }
    virtual void SetBackgroundOn(int32_t) {}
    virtual AnsiString GetText() const { return AnsiString(); }
    virtual void SetText(const AnsiString&) {}
    virtual LOGFONT GetLogFont() const { return LOGFONT{}; }
    virtual void SetLogFont(const LOGFONT&) {}

    // ---- Mount operations -----------------------------------------------
    virtual void SetSoundOn(int32_t) {}
    virtual int32_t GetSoundOn() const { return 0; }
    virtual void SetSoundLoop(int32_t) {}
    virtual int32_t GetSoundLoop() const { return 0; }
    virtual void SetSoundFile(const AnsiString&) {}
    virtual AnsiString GetSoundFile() const { return AnsiString(); }
    virtual int32_t GetMountPattern() const { return 0; }
    virtual void SetMountPattern(int32_t) {}
    virtual void SetPageEffect(int16_t) {}
    virtual int16_t GetPageEffect() const { return 0; }
    virtual void EditPageEffect() {}
    virtual void Reserved125(int32_t) {}
    virtual int32_t Reserved126() const { return 0; }
    virtual void Reserved127() {}

    // ---- Shared operations that no kind overrides -------------------------
    // Swaps width and height about the centre, in 16-bit arithmetic.
    static void RotateRectInPlace(RECT& r);
    // Black 12-pixel text at (x, y) on a transparent background.
    static void DrawLabel(QPainter* dc, int32_t x, int32_t y, const QString& text);
    // String `id` in a message box of the given style (MsgStyle); the help id
    // is for the help viewer, which message boxes here do not offer.
    MsgResult ShowMessage(int id, uint32_t style = MsgStyle::Ok, uint32_t helpId = 0);

    // ---- The record the object was built from -----------------------------
    // Where the record's rectangles had to be held to the coordinate range:
    // the values the object was given and the record's own, in the order of
    // RecordRects (objects/record_geometry.h). Empty when none was held.
    struct RecordGeometry {
        std::vector<RECT> given;
        std::vector<RECT> raw;
    };
    void KeepRecordGeometry(RecordGeometry geometry) { recordGeometry_ = std::move(geometry); }
    const RecordGeometry& GetRecordGeometry() const { return recordGeometry_; }

protected:
    int16_t kind_ = kObjectNone;
    IPageHost* owner_ = nullptr;
    RECT rect_{};
    int16_t shape_ = 0; // FrameShape, square
    int32_t selected_ = 0;
    COLORREF color_ = 0xFFFFFF;
    COLORREF backColor_ = 0;

private:
    RecordGeometry recordGeometry_;
};

// The polygon test of HitTest: the closed list of vertices; a point on an edge
// (vertices included) counts as in the polygon, otherwise even-odd crossing.
enum class PolygonHit { Outside, OnEdge, Inside };
PolygonHit TestPointInPolygon(const POINT* vertices, int count, int32_t x, int32_t y);
