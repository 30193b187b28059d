// CAnimationPicture (kind 6): a framed disc picture that shows further disc
// pictures in turn in the same frame: its own image, each frame, its own
// image again, each for the time its speed gives. The frames keep the
// animation's look (frame, colour effect), each photo filling the place
// without its padding on the disc; they belong to the animation, never to
// the page's object list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "album/album_records.h"
#include "imaging/picture_item.h"

class CAnimationPicture;

// One further picture of an animation. The page never draws it: the
// animation draws it into its own frame.
class CAnimationFrame : public CPictureItem {
public:
    CAnimationFrame();
    ~CAnimationFrame() override;

    // ---- overrides ----
    // Orientation, trimming, the image in memory and the rectangle turn; the
    // frame is not shown.
    void Rotate() override;
    // Decodes at once when there is no image; nothing is shown.
    void Redraw() override;
    void Draw(QPainter*) override {}
    void LoadImage(QPainter* dc, int32_t resolution) override;
    void LoadImageFast(QPainter* dc, int32_t resolution) override;
    void SetFrameOwner(CPageObject* animation) override;
    int16_t DrawImageDirect(QPainter* dc) override;
    int16_t DrawImagePalette(QPainter* dc) override;
    void LoadFrameImage(QPainter* dc) override;
    // The checkerboard over the whole outer rectangle of the animation.
    void DrawPlaceholder(QPainter* dc) override;

    // ---- the frame's own operation ----
    // Sets those fields and decodes the image file.
    virtual ImageStatus DecodeFrame(QPainter* dc, const RECT& inner, int16_t imageNumber,
                                    DiscResolution resolution, int32_t format,
                                    OrientationCode orientation, const Trimming& trimming,
                                    const AnsiString& folder);

    CAnimationPicture* OwnerAnimation() const { return animation_; }

private:
    CAnimationPicture* animation_ = nullptr;
};

class CAnimationPicture : public CPictureItem {
public:
    // Frames a drop may add up to; frames beyond it that a damaged record
    // lists are kept for the record but never shown.
    static constexpr int kMaxFrames = AnimationFramesMax;

    CAnimationPicture();
    ~CAnimationPicture() override;

    // ---- overrides ----
    void SetOwner(IPageHost* host) override;
    void Rotate() override;
    void Draw(QPainter* dc) override;
    void DrawWhileTracked(QPainter* dc) override;
    void EndResize(const RECT& start, HitCode hit) override;
    void OnRButtonUp(uint32_t, int32_t, int32_t) override {}
    // The effect dialog; only a different effect reloads anything.
    void Edit(uint32_t flags, int32_t x, int32_t y) override;
    void Refresh() override;
    void EditAnimationSpeed(uint32_t flags, int32_t x, int32_t y) override;
    // A disc picture dropped on the animation becomes its last frame and
    // leaves the page.
    void AddFrameFrom(CPageObject* picture) override;
    void DrawStep(QPainter* dc, int32_t step) override;
    void SetAnimationSpeed(int16_t speed) override { speed_ = speed; }
    int16_t GetAnimationSpeed() const override { return speed_; }
    int32_t GetFrameCount() const override;
    int32_t GetFrameImageNumbers(int16_t* out) const override;
    int32_t GetFrameOrientations(int32_t* out) const override;
    void StartAnimation() override;
    // A frame from the record; 0 when none can be made.
    int32_t AddFrame(int16_t imageNumber, int32_t orientation) override;
    void AnimationTick() override;

    // ---- the animation's own operations ----
    // Takes the frame at the end of the list; the frame as it now lives there.
    virtual CAnimationFrame* AppendFrame(std::unique_ptr<CAnimationFrame> frame);
    // Detaches the frame and hands it back; nullptr when it is not listed.
    [[nodiscard]] virtual std::unique_ptr<CAnimationFrame> RemoveFrame(CAnimationFrame* frame);
    virtual void DeleteFrame(CAnimationFrame* frame);
    virtual void DeleteAllFrames();
    virtual void ResizeFrames(const RECT& start, HitCode hit);
    // Every frame takes the animation's place again and decodes anew; each
    // flashes once.
    virtual void ReloadFrames();

    // ---- state, for tests ----
    const std::vector<std::unique_ptr<CAnimationFrame>>& Frames() const { return frames_; }
    // The frame on show; nullptr while the own image is.
    CAnimationFrame* CurrentFrame() const { return current_; }

    // How long each image shows at `speed` (ms); an unknown speed is taken
    // as the nearest known one.
    static uint32_t ShowTime(int16_t speed);
    // The orientation a dropped picture takes in an animation of
    // `animation`: a quarter turn more when its aspect differs.
    static OrientationCode OrientationFor(OrientationCode animation, OrientationCode picture);

private:
    static constexpr size_t kNoFrame = static_cast<size_t>(-1);
    std::unique_ptr<CAnimationFrame> MakeFrame() const;
    // The frame drawn in the animation's place with its trimming.
    void PlaceFrame(CAnimationFrame& frame) const;
    // The trimming a frame is decoded and drawn with.
    Trimming FrameTrimming(const CAnimationFrame& frame) const;
    // The image number is not on the disc (as far as its overview tells).
    bool ImageBeyondDisc() const;

    std::vector<std::unique_ptr<CAnimationFrame>> frames_;
    size_t next_ = kNoFrame; // the frame the next step shows; none: the own image
    CAnimationFrame* current_ = nullptr;
    int16_t speed_ = kSpeedNormal;
    uint32_t lastStep_ = 0;
    // Frames of the record beyond kMaxFrames.
    std::vector<AnimationFrame> unshown_;
};
