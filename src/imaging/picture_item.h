// CPictureItem (kind 2): a photograph of the image disc placed on a page in a
// frame. It is an image object, so it owns its decoded picture; it adds the
// frame, trimming by edges, the corner rule, size limits, quarter turns, the
// colour effects, the choice of the decoding resolution from the size on the
// page, and a two-stage display: a quick coarse decode at the first draw, then
// a finer decode at the resolution its size needs, one strip per idle step.
#pragma once

#include <cstdint>
#include <functional>

#include "imaging/image_object.h"

class CPictureItem : public CImageObject {
public:
    // "None" of the last drawn rectangle.
    static constexpr int32_t kNoRect = -32768;

    // Tells whether the view reports the image disc as unavailable; without
    // one the disc counts as available (a missing file then fails the decode).
    using DiscUnavailableTest = std::function<bool()>;
    static void SetDiscUnavailableTest(DiscUnavailableTest test);

    CPictureItem();
    ~CPictureItem() override;

    // ---- overrides of CPageObject ----
    void SetOwner(IPageHost* host) override;
    void SetRect(const RECT& r) override;
    void FitToHandle(HitCode hit) override;
    void Rotate() override;
    SIZE* GetMaxSize(SIZE* size, HitCode hit) override;
    SIZE* GetMinSize(SIZE* size, HitCode hit) override;
    void Draw(QPainter* dc) override;
    void DrawWhileTracked(QPainter* dc) override;
    void EndResize(const RECT& start, HitCode hit) override;
    void OnIdle() override;
    void Edit(uint32_t flags, int32_t x, int32_t y) override;
    void SetFrameWidth(int16_t width) override;
    void SetFrameColor(COLORREF c) override;
    void Refresh() override;
    void DrawFrame(QPainter* dc) override;
    RECT GetInnerRect() const override { return displayRect_; }
    void SetEffect(int16_t effect) override { effect_ = effect; }
    int16_t GetEffect() const override { return effect_; }
    void TrimToEdge(HitCode hit) override;
    int32_t Reserved56() const override { return reserved_; }
    void BuildDisplayImage() override;
    int32_t IsBusy() const override { return refining_; }
    SIZE* GetFullSize(SIZE* size) override;
    void LoadImage(QPainter* dc, int32_t resolution) override;
    void LoadImageFast(QPainter* dc, int32_t resolution) override;
    void LoadImageFallback(QPainter* dc, int32_t resolution) override;
    int32_t WasLoadedByFallback() const override { return loadedByFallback_; }
    void EditAnimationSpeed(uint32_t flags, int32_t x, int32_t y) override;
    void ReleaseImage() override;

    // ---- the picture's own operations ----
    virtual void DrawPlaceholderWithPreview(QPainter* dc);
    virtual void Reserved2() {}
    virtual void DrawImageFast(QPainter* dc);
    virtual DiscResolution ChooseResolution(const RECT& r);
    virtual DiscResolution ResolutionForRect(const RECT& r) const;
    virtual int32_t GetDecodeFormat(QPainter* dc) const;
    virtual void SetAdjustmentValues(int16_t a1, int16_t a2, int16_t a3, int16_t a4, int16_t a5,
                                     int16_t a6, int16_t a7);
    virtual void SetAdjustment1(int16_t v) { adjustment_[0] = v; }
    virtual void SetAdjustment2(int16_t v) { adjustment_[1] = v; }
    virtual void SetAdjustment3(int16_t v) { adjustment_[2] = v; }
    virtual void SetAdjustment4(int16_t v) { adjustment_[3] = v; }
    virtual void SetAdjustment5(int16_t v) { adjustment_[4] = v; }
    virtual void SetAdjustment6(int16_t v) { adjustment_[5] = v; }
    virtual void SetAdjustment7(int16_t v) { adjustment_[6] = v; }
    virtual void RememberDrawnRect() { lastDrawnRect_ = rect_; }
    virtual void ForgetDrawnRect() { lastDrawnRect_ = RECT{kNoRect, kNoRect, kNoRect, kNoRect}; }
    virtual int32_t IsDrawnRectCurrent() const { return lastDrawnRect_ == rect_ ? 1 : 0; }
    // A checkerboard of 16-pixel cells over the outer rectangle inset by 3.
    virtual void DrawPlaceholder(QPainter* dc);
    // The placeholder's checkerboard over `r` inset by `inset` on every side.
    static void DrawCheckerboard(QPainter* dc, const RECT& r, int32_t inset);
    virtual void ApplyEffectAdjustment();
    virtual SIZE* GetFullSizeAgain(SIZE* size) { return GetFullSize(size); }
    virtual void KeepSoundFed();
    virtual DiscResolution GetTargetResolution() const { return targetResolution_; }
    // The rectangle the whole image covers, placed so that its visible part
    // lies on the inner rectangle.
    virtual RECT* GetFullImageRect(RECT* rect);
    virtual int32_t Reserved24() { return 1; }
    virtual int16_t DecodeStepCount(int32_t left, int32_t top, int32_t right, int32_t bottom) const;
    virtual void EndRefinement();
    virtual void EndRefinementQuietly();

    // ---- state, for the kinds that derive and for tests ----
    int32_t IsRefining() const { return refining_; }
    DiscResolution RefinementResolution() const { return refinementResolution_; }
    const RECT& LastDrawnRect() const { return lastDrawnRect_; }
    const RECT& FullImageRect() const { return fullImageRect_; }

    // The seven adjustment values of a colour effect; false for an unknown code.
    static bool EffectAdjustment(int16_t effect, ColorAdjustment& values);
    // Visible shares of a trimming; a share of exactly 0 counts as 1.
    static double WidthShare(const Trimming& t);
    static double HeightShare(const Trimming& t);
    // The corner rule's two-thirds: trunc(x * 0.3333333333333333 * 2.0).
    static int16_t TwoThirds(int32_t x);
    // True while automatic playback runs.
    static bool PlaybackRunning();

protected:
    // The folder of the disc's pictures ("E:\velkon\IMAGES\").
    static AnsiString DiscPictureFolder();
    bool DiscUnavailable() const;
    // The view's clock (the system's tick count while detached).
    uint32_t TickNow() const;
    bool ViewBusy() const;
    void RedrawUnlessBusy();
    // The visible part of the display bitmap, in bitmap coordinates.
    RECT VisibleTarget() const;
    // Sets the outer rectangle from a new inner rectangle, keeping the corner
    // opposite the dragged one.
    void PlaceInner(int32_t width, int32_t height, HitCode hit);
    // One step of the fine decode of a disc picture; `messageOnlyAtEnd` makes
    // message 2001 wait until no lower resolution is left.
    void DiscIdleStep(bool messageOnlyAtEnd);
    // The fine decode of a disc picture; `skipLowTargetsInPlayback` starts
    // none for targets 1 and 2 during automatic playback.
    void StartDiscRefinement(bool skipLowTargetsInPlayback);
    // The decoded image turned a quarter turn in memory, or released.
    bool TurnImageInMemory();

    // Fields in the order the picture declares them.
    DiscResolution targetResolution_ = 0;
    RECT lastDrawnRect_{kNoRect, kNoRect, kNoRect, kNoRect};
    int16_t effect_ = kEffectColor;
    int32_t reserved_ = 0;
    RECT fullImageRect_{};
    int32_t refining_ = 0;
    DiscResolution refinementResolution_ = 0;
    int32_t loadedByFallback_ = 0;
    // The last load drew the preview because the image cannot be read.
    bool previewShown_ = false;
};
