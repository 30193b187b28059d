// CBitmapPicture (kind 4): a picture from a file of the bitmap folder instead
// of the image disc. The file is a BMP file, or an image file of the disc's
// format (".VKD") copied into the folder. Everything else is the disc
// picture's, except that the proportions are the file's own and a BMP file is
// scaled instead of decoded, so it has no colour effect.
#pragma once

#include "imaging/picture_item.h"

class CBitmapPicture : public CPictureItem {
public:
    CBitmapPicture();
    ~CBitmapPicture() override;

    // ---- overrides ----
    void FitToHandle(HitCode hit) override;
    void Rotate() override;
    void Draw(QPainter* dc) override;
    // The file is read first, so that its frame knows whether the picture
    // lets the page behind it show.
    void DrawFrame(QPainter* dc) override;
    void OnIdle() override;
    void Edit(uint32_t flags, int32_t x, int32_t y) override;
    void Refresh() override;
    void BuildDisplayImage() override;
    void LoadImage(QPainter* dc, int32_t resolution) override;
    void LoadImageFast(QPainter* dc, int32_t resolution) override;
    // By the file's path: a placeholder of the picture's size for a file of
    // the disc's format, which the fine decode then reads; a BMP file scaled.
    void LoadImageFallback(QPainter* dc, int32_t resolution) override;
    int32_t IsDiscFormatFile() const override;
    AnsiString GetFileName() const override { return fileName_; }
    void SetFileName(const AnsiString& name) override { fileName_ = name; }
    void SetBitmapExtent(const RECT& extent) override { extent_ = extent; }
    RECT GetBitmapExtent() const override { return extent_; }
    void DrawPlaceholderWithPreview(QPainter* dc) override;
    // A new look at the file is allowed again.
    void ReleaseImage() override;
    QString GetRefusalText() const override;

    // ---- the bitmap picture's own operations ----
    virtual void DrawAsDiscFormat(QPainter* dc) { CPictureItem::Draw(dc); }
    virtual void LoadBitmapScaled(QPainter* dc);
    virtual void BuildDiscFormatDisplayImage() { StartDiscRefinement(true); }
    virtual void EndDiscFormatRefinement();
    virtual void DiscFormatIdleStep() { DiscIdleStep(true); }
    virtual int32_t UseScaledLoad() const { return 1; }

    // The file was read and refused: the page is not decoded again for it
    // until the picture lets its image go (a rebuild, a refresh, a resize).
    bool Refused() const { return refused_ != PhotoFault::None; }

    // The file's full path: the bitmap folder, resolved against the album's
    // folder, followed by the file name.
    AnsiString FullPath() const;
    // True when `name` ends in ".VKD", compared without regard to case.
    static bool IsDiscFormatName(const AnsiString& name);

    // Asks for the bitmap window's thumbnail of a file: draws it into `r` and
    // returns true when the window has one. Installed by the bitmap window.
    using ThumbnailDrawer =
        std::function<bool(QPainter* dc, const AnsiString& name, const RECT& r)>;
    static void SetThumbnailDrawer(ThumbnailDrawer drawer);

private:
    // A bitmap file not read yet (and not refused) is read now.
    void ReadUnlessRead(QPainter* dc);
    // After a load: a file that cannot be read at all shows the preview.
    void ShowUnreadable(QPainter* dc, bool preview);

    AnsiString fileName_ = AnsiString::Ascii("filename.$$$");
    RECT extent_{0, 0, 500, 500};
    PhotoFault refused_ = PhotoFault::None;
};
