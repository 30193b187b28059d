// The off-screen page: every page is composed here, object by object inside
// its frame shape, and only rectangles of it are copied to the screen.
#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>
#include <cstdint>
#include <functional>
#include <vector>

#include "objects/compositor_host.h"
#include "objects/frame_shapes.h"
#include "platform/win_types.h"

class CPageObject;
class QPainter;
class QTransform;

// Where copies of the page go (the view's window, the playback window, a test).
// `r` is in page coordinates and lies inside the page image.
class IScreenTarget {
public:
    virtual ~IScreenTarget() = default;
    virtual void Present(const QImage& page, const QRect& r) = 0;
    // One copy of a page-turn effect: it needs to be seen only at the next
    // Flush. False when the copy failed (the effect then shows its rectangle
    // at once with Present).
    virtual bool PresentBlock(const QImage& page, const QRect& r) {
        Present(page, r);
        return true;
    }
    // A dissolve's copies: the page pixels at `pixels` (each y * page width
    // + x, in ascending order). False when a copy failed.
    virtual bool PresentPixels(const QImage& page, const uint32_t* pixels, size_t count);
    // An effect's frame ends: its copies must be on the screen now.
    virtual void Flush() {}
};

class CPageCompositor {
public:
    // Page sizes tried in turn when the page bitmap cannot be had.
    static constexpr int kPageSizes[3][2] = {{1024, 768}, {800, 600}, {640, 480}};
    // Grey around the page, and the lighter grey used when the mount is that grey.
    static constexpr COLORREF kOutsideColor = RGB(128, 128, 128);
    static constexpr COLORREF kOutsideColorAlt = RGB(192, 192, 192);
    static constexpr COLORREF kFirstMountColor = RGB(192, 192, 192);
    // A page number without a page record shows a blank page of this colour.
    static constexpr COLORREF kEmptyPageColor = RGB(255, 255, 255);
    static constexpr uint16_t kPaletteFailed = 0xFFFE;

    // Makes the page image; returns a null image when it cannot be had.
    using PageAllocator = std::function<QImage(int width, int height)>;

    explicit CPageCompositor(ICompositorHost& host);

    // --- the off-screen page ---
    // Creates the page bitmap at 1024x768, falling back to 800x600 and 640x480;
    // when all fail the compositor is out of memory and has no page. The edit
    // rectangle becomes (0, 0, min(page w, screen w), min(page h, screen h)).
    // Returns true when a page exists. (The view then adds the first mount.)
    bool CreateOffscreenPage(QSize screenSize);
    void SetPageAllocator(PageAllocator allocator) { allocator_ = std::move(allocator); }
    bool IsOutOfMemory() const { return outOfMemory_; }
    QImage& Page() { return page_; }
    const QImage& Page() const { return page_; }
    int EditWidth() const { return editWidth_; }
    int EditHeight() const { return editHeight_; }
    const RECT& EditRect() const { return editRect_; }
    // The preferences and the album may narrow it; kept within the page bitmap.
    void SetEditRect(const RECT& r);
    // `r` as an edit rectangle of a page bitmap of `width` x `height`.
    static RECT HeldEditRect(const RECT& r, int width, int height);
    // `r` with right and bottom held to the edit rectangle (left/top kept).
    RECT ClipToEdit(const RECT& r) const;

    // --- copy targets ---
    void SetScreenTarget(IScreenTarget* target) { screen_ = target; }
    void SetPlaybackTarget(IScreenTarget* target) { playback_ = target; }
    IScreenTarget* ScreenTarget() const { return screen_; }
    IScreenTarget* PlaybackTarget() const { return playback_; }
    // Where BlitToScreen copies to now: the playback target while playback
    // runs, else the screen target.
    IScreenTarget* CurrentTarget() const { return host_.IsPlayback() ? playback_ : screen_; }

    // --- shapes (see frame_shapes.h) ---
    static bool MakeShapeRegion(QRegion& region, const RECT& r, int16_t shape,
                                const QRect* within = nullptr) {
        return ::MakeShapeRegion(region, r, shape, within);
    }
    static bool MakeHeartRegion(QRegion& region, const RECT& r, const QRect* within = nullptr) {
        return ::MakeHeartRegion(region, r, within);
    }
    // The object's outer rectangle in its shape; false and an empty region
    // for a missing object.
    static bool MakeOuterRegion(QRegion& region, const CPageObject* object,
                                const QRect* within = nullptr);
    static void DrawHeartOutline(QPainter& painter, const RECT& r) {
        ::DrawHeartOutline(painter, r);
    }
    static POINT PointAlongLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int16_t percent) {
        return ::PointAlongLine(x0, y0, x1, y1, percent);
    }

    // --- composing and copying ---
    // Redraws every object that meets `r` into the page, head to tail.
    void ComposeRect(const RECT& r);
    // As ComposeRect, with `stepObject` drawn by DrawStep(stepValue), then copied.
    void ComposeRectWithStep(const RECT& r, CPageObject* stepObject, int stepValue);
    // Composes `r` without `object` (and without the tracker band), then copies.
    void ComposeRectExcept(CPageObject* object, const RECT& r);
    // ComposeRectExcept(object, outer rectangle of object).
    void UpdateObject(CPageObject* object);
    // Copies `r` (held to the edit rectangle; nothing when empty) to the screen
    // target, or to the playback target while playback runs.
    void BlitToScreen(const RECT& r);
    // ComposeRect then BlitToScreen.
    void UpdateRect(const RECT& r);
    // Copies the whole edit rectangle to the screen target.
    void RepaintPage();
    // Fills the edit rectangle with the empty page's colour and copies it out.
    void ShowEmptyPage();
    // Fills the edit rectangle of the page with `color`; nothing is copied.
    void FillEditRect(COLORREF color);
    // Palette hand-over before a copy: displays here are 32-bit, so nothing
    // is selected and the result is always 0.
    uint16_t SelectScreenPalette() const { return 0; }

    // --- hit testing by shape, tail to head ---
    CPageObject* ObjectAt(int32_t x, int32_t y) const;
    CPageObject* ObjectAtExcept(int32_t x, int32_t y, const CPageObject* except) const;

    // Colour of the client area around the page for a mount of `mountColor`.
    static COLORREF OutsideColor(COLORREF mountColor) {
        return mountColor == kOutsideColor ? kOutsideColorAlt : kOutsideColor;
    }
    // Fills `client` minus the page's edit rectangle placed at `pageOrigin`.
    void FillOutside(QPainter& painter, const QRect& client, QPoint pageOrigin,
                     COLORREF mountColor) const;

    // Draws one object into `painter` clipped to `baseClip`: frame (pictures),
    // then content in the shape of the inner rectangle. Used by composing and
    // by printing, which draws the same way into another device: there the
    // painter's world transform (a scale and a move) takes page pixels to the
    // device, `baseClip` is in device pixels and the shapes are built at the
    // device's scale.
    void DrawObject(QPainter& painter, const QRegion& baseClip, CPageObject* object,
                    CPageObject* stepObject, int stepValue) const;
    // `object` alone at its size, on a transparent ground outside its shape
    // (a picture of it for other programs); null when it has no area or
    // memory is short.
    QImage RenderObject(CPageObject* object) const;
    // A page rectangle as it lands on the device, edge by edge.
    static RECT OnDevice(const QTransform& toDevice, const RECT& r);

    // Counts every change of the page's pixels (a composition, an empty page,
    // a new page area), so that a copy made of the page can tell it is stale.
    uint64_t Generation() const { return generation_; }

private:
    void Compose(const RECT& r, const CPageObject* except, CPageObject* stepObject, int stepValue,
                 bool serviceSound, bool trackerBand);

    ICompositorHost& host_;
    PageAllocator allocator_;
    QImage page_;
    int editWidth_ = 1024;
    int editHeight_ = 768;
    RECT editRect_{};
    bool outOfMemory_ = false;
    uint64_t generation_ = 0;
    IScreenTarget* screen_ = nullptr;
    IScreenTarget* playback_ = nullptr;
};
