// Zoom pictures: a picture with two places on the page, its normal rectangle
// and a larger zoom rectangle. While the program's zoom switch is on, every
// zoom picture grows step by step to its zoom rectangle, drawn as the outline
// of its frame shape on the way, and then shows a second copy of the picture
// decoded for the large size; when the switch goes off it shrinks back the
// same way. CZoomPicture (kind 7) is a disc picture with a disc picture as its
// copy, CZoomBitmapPicture (kind 8) a bitmap picture with a bitmap picture.
#pragma once

#include <cstdint>

#include "imaging/bitmap_picture.h"
#include "imaging/picture_item.h"

// What both kinds share; `Picture` is the kind of the picture and of its copy.
// Most operations depend on the zoom percent z: at 0 the object is its base
// picture, at 100 it hands the operation to the copy, in between it moves.
template <typename Picture> class CZoomingPicture : public Picture {
public:
    CZoomingPicture();
    ~CZoomingPicture() override;

    // ---- overrides of the picture ----
    void SetOwner(IPageHost* host) override;
    // Moving or resizing a resting zoom picture moves the rectangle of the
    // state it rests in.
    void SetRect(const RECT& r) override;
    RECT GetRect() const override;
    RECT GetInnerRect() const override;
    void FitToHandle(HitCode hit) override;
    void EndResize(const RECT& start, HitCode hit) override;
    SIZE* GetMaxSize(SIZE* size, HitCode hit) override;
    SIZE* GetMinSize(SIZE* size, HitCode hit) override;
    void Edit(uint32_t flags, int32_t x, int32_t y) override;
    void Draw(QPainter* dc) override;
    void DrawWhileTracked(QPainter* dc) override;
    void DrawFrame(QPainter* dc) override;
    bool ShowsThrough() const override;
    void Rotate() override;
    void SetFrameWidth(int16_t width) override;
    void SetFrameColor(COLORREF c) override;
    void SetEffect(int16_t effect) override;
    void SetImageNumber(int16_t n) override;
    void SetOrientation(int32_t o) override;
    void SetTrimming(const Trimming& t) override;

    // ---- the zoom operations ----
    void PrepareZoom(const RECT& rect, QPainter* dc) override;
    void SetZoomRect(const RECT& r) override;
    RECT GetZoomRect() const override { return zoom_; }
    void SetNormalRect(const RECT& r) override { normal_ = r; }
    RECT GetNormalRect() const override { return normal_; }
    void SetZoomSpeed(int16_t speed) override { zoomSpeed_ = speed; }
    int16_t GetZoomSpeed() const override { return zoomSpeed_; }
    void EditZoomSpeed(uint32_t flags, int32_t x, int32_t y) override;
    int32_t IsZoomAtRest() const override;
    int16_t GetZoomEffect() const override { return copy_.GetEffect(); }
    // The copy's trimming; while the copy shows what it was set up with, the
    // trimming it was given (a record's stays as it was read).
    Trimming GetZoomTrimming() const override;
    void SetupZoomCopy(const RECT& rect, int16_t effect, const Trimming& trimming) override;
    void StartZoom() override;
    void ResumeZoom() override;
    void ZoomTick() override;
    void BuildZoomDisplayImage() override { copy_.BuildDisplayImage(); }
    int16_t GetZoomPercent() const override { return static_cast<int16_t>(percent_); }
    int32_t IsZoomCopyBusy() const override { return copy_.IsBusy(); }

    // ---- the zoom picture's own operations ----
    virtual void ReservedZoom() {}
    // The outline of the frame shape over the outer rectangle, black pen.
    virtual void DrawShapeOutline(QPainter* dc);
    virtual void DrawZoomedCopy(QPainter* dc) { copy_.Draw(dc); }

    const Picture& ZoomedCopy() const { return copy_; }

    // One zoom step from `percent` towards the end the switch asks for; an
    // unknown speed is taken as the nearest known one.
    static int32_t NextPercent(int32_t percent, int16_t speed, bool zoomIn);

protected:
    using Picture::displayRect_;
    using Picture::effect_;
    using Picture::frameColor_;
    using Picture::frameWidth_;
    using Picture::imageNumber_;
    using Picture::orientation_;
    using Picture::owner_;
    using Picture::rect_;
    using Picture::shape_;
    using Picture::trimming_;

    // The copy takes what only one kind has: its image number, or its file.
    virtual void GiveCopyItsPicture() = 0;
    // PrepareZoom's quick decode of the copy.
    virtual void LoadCopyQuickly(QPainter* dc) = 0;
    // PrepareZoom's fitting of the copy before it has an image.
    virtual void FitCopyBeforeDecode() {}
    // The trimming the copy is decoded and drawn with when it is given
    // `given`: `given` itself unless the kind knows better.
    virtual Trimming ShownCopyTrimming(const Trimming& given) const { return given; }
    // Gives the copy the trimming it shows for `given`.
    void TrimCopy(const Trimming& given);

    bool AtFull() const { return percent_ == 100; }
    bool Moving() const { return percent_ > 0 && percent_ < 100; }
    // At 100 % the picture stands where its copy does.
    void FollowCopy();
    // Runs one of the base picture's own operations: the trimming it sets
    // on the way is its own, whatever the zoom percent.
    template <typename Operation> void OnBase(Operation operation) {
        baseCall_ = true;
        operation();
        baseCall_ = false;
    }

    Picture copy_;
    RECT normal_{};
    RECT zoom_{};
    RECT previous_{};
    int16_t zoomSpeed_ = kSpeedFast;
    int32_t reservedZoom_ = 0;
    int32_t percent_ = 0;
    uint32_t lastStep_ = 0;
    bool baseCall_ = false;
    // The trimming the copy was given and the one it shows for it.
    Trimming givenCopyTrimming_{};
    Trimming shownCopyTrimming_{};
};

extern template class CZoomingPicture<CPictureItem>;
extern template class CZoomingPicture<CBitmapPicture>;

class CZoomPicture final : public CZoomingPicture<CPictureItem> {
public:
    CZoomPicture();
    void Refresh() override;

protected:
    void GiveCopyItsPicture() override;
    void LoadCopyQuickly(QPainter* dc) override;
    void FitCopyBeforeDecode() override;
    // The photo without the padding of its 3:2 picture on the disc, as much
    // of what `given` shows as fills the copy's place, centred.
    Trimming ShownCopyTrimming(const Trimming& given) const override;
};

class CZoomBitmapPicture final : public CZoomingPicture<CBitmapPicture> {
public:
    CZoomBitmapPicture();
    void Refresh() override;
    void SetBitmapExtent(const RECT& extent) override;

protected:
    void GiveCopyItsPicture() override;
    void LoadCopyQuickly(QPainter* dc) override;
};
