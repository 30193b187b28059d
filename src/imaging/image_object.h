// CImageObject: one picture made ready for the screen. The display bitmap is
// already decoded (and stretched once) to the size the picture is shown at, so
// drawing an untrimmed picture is a plain copy. It reads a disc picture by image
// number, an image file of the disc's format by path, or a BMP file; it shows a
// placeholder when decoding fails; and after a quick first decode it refines a
// target rectangle at a higher resolution, strip by strip, in idle time.
//
// A device context is a QPainter (null means the screen); a device bitmap is a
// QImage in the screen's format (null: no bitmap). Paths are Windows-form texts.
#pragma once

#include <QImage>
#include <cstdint>
#include <vector>

#include "imaging/image_base.h"
#include "objects/image_types.h"
#include "photo/photo_reader.h"
#include "platform/ansi_string.h"
#include "platform/dib.h"
#include "platform/win_types.h"

class QPainter;

// The one palette every picture is drawn with on a display of 8 bits per pixel
// or fewer. It belongs to no object; empty means none. The display here always
// has 32 bits per pixel, so it stays empty in the program.
Palette& ScreenPalette();

// A whole BMP file held in memory (the "file image").
using FileImage = std::vector<uint8_t>;

class CImageObject : public CImageBase {
public:
    CImageObject();
    ~CImageObject() override;

    // ---- overrides of CPageObject ----
    COLORREF GetFrameColor() const override { return frameColor_; }
    int16_t GetFrameWidth() const override { return frameWidth_; }
    int16_t GetImageNumber() const override { return imageNumber_; }
    int32_t GetOrientation() const override { return orientation_; }
    Trimming GetTrimming() const override { return trimming_; }
    void SetTrimming(const Trimming& t) override { trimming_ = t; }
    void SetColorAdjustment(const ColorAdjustment& a) override { adjustment_ = a; }
    // The target (an image object) gets a copy of the display bitmap and this
    // image rectangle; -2 when the copy fails (or the target is no image object).
    int16_t CopyImageTo(QPainter* dc, CPageObject* target) override;
    void SetImageNumber(int16_t n) override { imageNumber_ = n; }
    void SetOrientation(int32_t o) override { orientation_ = o; }
    int32_t GetLoadResolution() const override { return resolution_; }
    void SetLoadResolution(int32_t r) override { resolution_ = r; }
    // Always stretches the trimmed source into the display rectangle.
    int16_t DrawImageDirect(QPainter* dc) override;
    // A plain copy when untrimmed, else a stretch of the trimmed part.
    int16_t DrawImagePalette(QPainter* dc) override;
    void SetImageRect(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    // Deletes the display bitmap and the palette; the settings stay.
    void ReleaseImage() override;
    int16_t DrawImage(QPainter* dc) override { return DrawImagePalette(dc); }
    // Draws the refined part over the picture while a refinement runs.
    int16_t DrawImageOverlay(QPainter* dc) override;
    // The display bitmap keeps an alpha channel (kDeviceAlphaFormat).
    bool ShowsThrough() const override { return displayBitmap_.hasAlphaChannel(); }

    // ---- disc pictures ----
    ImageStatus LoadAndDraw(QPainter* dc, const RECT& display, int16_t imageNumber,
                            DiscResolution resolution, int32_t format, OrientationCode orientation,
                            const Trimming& trimming, const AnsiString& folder);
    ImageStatus Load(QPainter* dc, const RECT& display, int16_t imageNumber,
                     DiscResolution resolution, int32_t format, OrientationCode orientation,
                     const Trimming& trimming, const AnsiString& folder);
    // A white rectangle with a light grey border of the picture's full size.
    ImageStatus LoadPlaceholder(QPainter* dc, const RECT& display, int16_t imageNumber,
                                DiscResolution resolution, int32_t format,
                                OrientationCode orientation, const Trimming& trimming,
                                const AnsiString& folder);

    // ---- image files of the disc's format, by path ----
    ImageStatus LoadFileAndDraw(QPainter* dc, const RECT& display, const AnsiString& path,
                                DiscResolution resolution, int32_t format,
                                OrientationCode orientation, const Trimming& trimming);
    ImageStatus LoadFile(QPainter* dc, const RECT& display, const AnsiString& path,
                         DiscResolution resolution, int32_t format, OrientationCode orientation,
                         const Trimming& trimming);
    ImageStatus LoadFilePlaceholder(QPainter* dc, const RECT& display, const AnsiString& path,
                                    DiscResolution resolution, int32_t format,
                                    OrientationCode orientation, const Trimming& trimming);

    // ---- BMP files ----
    ImageStatus LoadBitmapFile(QPainter* dc, const RECT& display, OrientationCode orientation,
                               const Trimming& trimming, const AnsiString& path);
    // The file scaled to the size of `target` into the out bitmap and palette.
    ImageStatus LoadBitmapFileAt(QPainter* dc, QImage& bitmap, Palette& palette,
                                 const AnsiString& path, const RECT& target);
    ImageStatus LoadBitmapPlaceholder(QPainter* dc, const RECT& display, const Trimming& trimming,
                                      OrientationCode orientation);

    // ---- decoding ----
    // The picture of the folder and image number with the object's settings.
    ImageStatus DecodeImage(QPainter* dc);
    // An image file decoded to the width and height of `size`.
    ImageStatus DecodeFile(QPainter* dc, QImage& bitmap, Palette& palette, const AnsiString& path,
                           int32_t format, DiscResolution resolution, OrientationCode orientation,
                           const RECT& size);
    // The picture's rectangle at a resolution, with the object's format and
    // orientation; the picture is not decoded.
    ImageStatus GetSizeAt(RECT& rect, DiscResolution resolution);
    // One rectangle at the object's resolution into the refinement bitmap.
    ImageStatus DecodeRect(QPainter* dc, const RECT& r);
    // (0, 0, width, height) of the display bitmap; -2 without one.
    ImageStatus GetBitmapRect(RECT& rect) const;
    // RotateQuarter, then the image rectangle follows the new size.
    ImageStatus RotateImage(QPainter* dc, QImage& bitmap);
    // Stretches the present display bitmap to the full size for the display
    // rectangle, without decoding again.
    ImageStatus RescaleImage(QPainter* dc);

    // ---- progressive refinement ----
    // `target` is in display-bitmap coordinates.
    ImageStatus BeginRefineDecode(QPainter* dc, DiscResolution resolution, const RECT& target,
                                  int32_t stepCount);
    // 1 when the last strip is done, else 0 or a negative status.
    ImageStatus RefineDecodeStep(QPainter* dc);
    ImageStatus FinishRefineDecode(QPainter* dc);
    // The same for the BMP file of the path: the file's own pixels (turned by
    // the orientation) stand for the refinement resolution.
    ImageStatus BeginBitmapRefineDecode(QPainter* dc, const RECT& target, int32_t stepCount);
    ImageStatus BitmapRefineDecodeStep(QPainter* dc);
    ImageStatus FinishBitmapRefineDecode(QPainter* dc);

    // ---- the screen palette and BMP file helpers ----
    // (Re)loads the ScreenPalette; 0 or -1. Inactive on a display of more
    // than 8 bits per pixel (nothing to load, 0).
    static ImageStatus LoadScreenPalette();
    // The whole file into `image`; rect.right/bottom := left/top + the width and
    // height stored at bytes 18 and 22. Not checked here. -13 or -12.
    static ImageStatus ReadBitmapFile(FileImage& image, RECT& rect, const AnsiString& path);
    // The size stored in a BMP file; any failure -6.
    static ImageStatus GetBitmapFileSize(int32_t& width, int32_t& height, const AnsiString& path);
    // A device bitmap of width x height from a BMP file image.
    ImageStatus BitmapFileToBitmap(QPainter* dc, QImage& bitmap, Palette& palette,
                                   const FileImage& image, int16_t width, int16_t height);

    // ---- drawing finer than the page ----
    // Takes `bitmap`, the whole picture of `fullSize` page pixels at more
    // pixels than that, as the display bitmap: it draws into the same display
    // rectangle, resampled to the device's own pixels (a sheet of paper, a
    // screen of two device pixels per page pixel).
    void SetFinerImage(QImage bitmap, const QSize& fullSize);

    // ---- state, for the picture kinds and tests ----
    const QImage& DisplayBitmap() const { return displayBitmap_; }
    bool HasImage() const { return !displayBitmap_.isNull(); }
    const Palette& ImagePalette() const { return palette_; }
    const RECT& ImageRect() const { return imageRect_; }
    const RECT& DisplayRect() const { return displayRect_; }
    const AnsiString& Path() const { return path_; }
    void SetPath(const AnsiString& path) { path_ = path; }
    const AnsiString& Folder() const { return folder_; }
    void SetFolder(const AnsiString& folder) { folder_ = folder; }
    int32_t Format() const { return format_; }
    void SetFormat(int32_t format) { format_ = format; }
    const ColorAdjustment& GetColorAdjustment() const { return adjustment_; }
    void SetFrameColorValue(COLORREF c) { frameColor_ = c; }
    void SetFrameWidthValue(int16_t w) { frameWidth_ = w; }

    // Why the last read of a bitmap-folder file gave no picture (None after
    // one that did).
    PhotoFault Refusal() const { return refusal_; }

    bool IsRefining() const { return !refineBitmap_.isNull(); }
    const QImage& RefinementBitmap() const { return refineBitmap_; }
    const RECT& RefineSourceArea() const { return refineSource_; }
    const RECT& RefineTargetArea() const { return refineTargetArea_; }
    const RECT& DecodedArea() const { return decoded_; }
    const RECT& CoveredTarget() const { return covered_; }
    const RECT& WidenedTarget() const { return widenedTarget_; }
    const RECT& RefinementTarget() const { return refineTarget_; }
    const RECT& LastStrip() const { return lastStrip_; }
    int32_t RefineStepCount() const { return stepCount_; }
    int32_t RefineStep() const { return step_; }

    // The strip rule of the refinement: the next strip of `area` after `done`
    // at step k of n, aligned to 4 pixels; rows when `rows`, else columns.
    // `done` is updated as the step leaves it.
    static RECT NextStrip(const RECT& area, RECT& done, int32_t k, int32_t n, bool rows);

protected:
    // Replaces `bitmap` by a w x h placeholder; -2 when it cannot be made.
    static ImageStatus MakePlaceholder(QImage& bitmap, int w, int h);
    ImageStatus PlaceholderAtFullSize();
    // Stores the settings shared by the load operations.
    void StoreSettings(const RECT& display, int16_t imageNumber, DiscResolution resolution,
                       int32_t format, OrientationCode orientation, const Trimming& trimming,
                       const AnsiString& folder);
    // Empties the refinement state.
    void ResetRefinement();
    // Keeps the page sound fed through the owning view, when there is one.
    void KeepSoundFed(int ms) const;
    // One strip of a BMP refinement into the refinement bitmap.
    ImageStatus DecodeBitmapStrip(QPainter* dc, const RECT& strip);
    // Draws `bitmap` (the display bitmap or one of its size) as
    // DrawImagePalette draws the display bitmap, only the part `part` of the
    // display rectangle (all of it when null).
    bool DrawBitmap(QPainter* dc, const QImage& bitmap, const QRect& part = QRect()) const;
    // The refined picture starts as the display bitmap; false without memory.
    bool StartFolding();
    // Resamples what the strips decoded so far into the refined picture.
    void FoldDecodedStrips();

    QImage displayBitmap_;
    Palette palette_;
    AnsiString path_;
    AnsiString folder_;
    int16_t imageNumber_ = 1;
    int32_t format_ = kFormatTrueColour;
    DiscResolution resolution_ = kResolutionBase;
    OrientationCode orientation_ = kOrientation0;
    ColorAdjustment adjustment_{};
    RECT imageRect_{};
    RECT displayRect_{};
    Trimming trimming_{};
    COLORREF frameColor_ = 0xFFFFFF;
    int16_t frameWidth_ = 1;
    FileImage fileImage_;
    QImage refineBitmap_;
    RECT refineSource_{};
    RECT refineTargetArea_{};
    RECT decoded_{};
    RECT covered_{};
    RECT widenedTarget_{};
    RECT refineTarget_{};
    RECT lastStrip_{};
    int32_t stepCount_ = 10;
    int32_t step_ = 0;
    uint32_t pixelDataOffset_ = 0;
    // During a BMP refinement: the file's headers (up to the pixel rows).
    FileImage bitmapHeaders_;
    bool bitmapRefinement_ = false;
    // The last strip has been decoded: only then is the refinement folded in.
    bool refineComplete_ = false;
    // The display bitmap with the decoded strips resampled into it (what the
    // overlay shows, and the display bitmap once the refinement is done); the
    // part of it written; along the strips, the first row (or column) that
    // the next strip may still change.
    QImage refinedImage_;
    QRect folded_;
    int32_t refinedFrom_ = 0;
    PhotoFault refusal_ = PhotoFault::None;
};
