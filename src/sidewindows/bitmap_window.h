// CBitmapWindow: the picture files of the bitmap folder as a strip of six
// named thumbnails; a file dragged onto the album view becomes a bitmap
// picture there. Geometry, scrolling and the drag are the disc window's.
#pragma once

#include "platform/ansi_string.h"
#include "sidewindows/disc_window.h"

class CBitmapWindow : public CDiscWindow {
public:
    static constexpr int kSizeMessage = 2033;
    // A drag size outside these bounds (either side) is refused.
    static constexpr int32_t kMinDragSide = 66;
    static constexpr int32_t kMaxDragSide = 3000;

    CBitmapWindow(CDovuView& view, QWidget* parent);

    void FillItems() override;
    void RefreshWindow() override;
    void SetTitle() override;
    void DrawItem(QPainter& dc, int32_t item) override;
    void StartDrag(int32_t x, int32_t y) override;

    // The drag window's size for a picture of `natural` size: 192 wide for
    // a portrait shape, else 128 high, the other side in proportion.
    static SIZE DragSize(SIZE natural);
    // The entry's file name without its extension.
    static QString Label(const AnsiString& name);

protected:
    bool MayStartDrag() override;
    void MakeDroppedPicture(const RECT& pageRect, POINT at, uint32_t flags) override;
};
