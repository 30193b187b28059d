// Stands in for any picture kind (2, 4, 6, 7, 8) where its record matters but
// not its image (tests, benchmarks): it keeps everything of its record, so a
// page shown and stored again loses nothing, and draws its frame with a grey
// field inside.
#pragma once

#include "album/album_records.h"
#include "objects/page_object.h"

class CPlaceholderPicture : public CPageObject {
public:
    static constexpr COLORREF kFieldColor = RGB(160, 160, 160);

    // `kind` is one of the picture kinds; the record starts at its defaults.
    explicit CPlaceholderPicture(int kind);

    const CObjectRecord& Record() const { return record_; }

    // Common
    void SetRect(const RECT& r) override;
    void SetShape(int16_t shape) override;
    void Draw(QPainter* dc) override;
    void DrawFrame(QPainter* dc) override;
    RECT GetInnerRect() const override;

    // Frame attributes
    void SetFrameWidth(int16_t width) override;
    int16_t GetFrameWidth() const override;
    void SetFrameColor(COLORREF c) override;
    COLORREF GetFrameColor() const override;
    void SetEffect(int16_t effect) override;
    int16_t GetEffect() const override;
    void SetTrimming(const Trimming& t) override;
    Trimming GetTrimming() const override;

    // Disc and bitmap pictures
    void SetImageNumber(int16_t n) override;
    int16_t GetImageNumber() const override;
    void SetOrientation(int32_t o) override;
    int32_t GetOrientation() const override;
    void SetFileName(const AnsiString& path) override;
    AnsiString GetFileName() const override;
    void SetBitmapExtent(const RECT& r) override;
    RECT GetBitmapExtent() const override;

    // Animation
    void SetAnimationSpeed(int16_t speed) override;
    int16_t GetAnimationSpeed() const override;
    int32_t AddFrame(int16_t imageNumber, int32_t orientation) override;
    int32_t GetFrameCount() const override;
    int32_t GetFrameImageNumbers(int16_t* out) const override;
    int32_t GetFrameOrientations(int32_t* out) const override;

    // Zoom
    void SetNormalRect(const RECT& r) override;
    RECT GetNormalRect() const override;
    void SetZoomSpeed(int16_t speed) override;
    int16_t GetZoomSpeed() const override;
    void SetupZoomCopy(const RECT& r, int16_t effect, const Trimming& t) override;
    RECT GetZoomRect() const override;
    int16_t GetZoomEffect() const override;
    Trimming GetZoomTrimming() const override;

private:
    static CObjectRecord EmptyRecord(int kind);

    CObjectRecord record_;
};
