// CDiscWindow: the image disc's pictures as a strip of six numbered
// thumbnails from the overview; a thumbnail dragged onto the album view
// becomes a disc picture there. The bitmap window derives from it.
#pragma once

#include <QPointer>
#include <functional>
#include <string>
#include <vector>

#include "sidewindows/browser_window.h"
#include "ui/drag_window.h"

class CAlbumViewWidget;

class CDiscWindow : public CBrowserWindow, public IDragOwner {
public:
    static constexpr int kWidth = 460;
    static constexpr int kStripHeight = 82;
    static constexpr int kItemsVisible = 6;
    static constexpr int kItemPitch = 76;
    static constexpr int kThumbWidth = 72;
    static constexpr int kThumbHeight = 48;
    static constexpr int kBackground = 201;

    CDiscWindow(CDovuView& view, QWidget* parent);
    ~CDiscWindow() override;

    // The album view's widget, where pictures are dropped (not owned).
    void SetDropTarget(CAlbumViewWidget* target) { target_ = target; }
    CAlbumViewWidget* DropTarget() const { return target_; }

    // Files and folders dropped on the window from the desktop go to
    // `handler` (the disc grows by them); none: the window takes no drops.
    // The bitmap window takes none.
    void SetFileDropHandler(std::function<void(const std::vector<std::string>&)> handler);

    bool Create() override;
    void Open() override;
    void DrawAll(QPainter& dc) override;
    void Paint(QPainter& dc) override;
    void OnMouseDown(uint32_t flags, int32_t x, int32_t y) override;
    int CreateOffscreen() override;
    void FillItems() override;
    void OnScrollTop(int32_t first) override { JumpTo(first); }
    void OnScrollBottom(int32_t first) override { JumpTo(first); }
    void OnThumbPosition(int32_t first) override { JumpTo(first); }
    void OnLineLeft(int32_t first) override;
    void OnLineRight(int32_t first) override;
    void OnPageLeft(int32_t first) override;
    void OnPageRight(int32_t first) override;
    void OnEndScroll(int32_t position) override;
    void RefreshWindow() override;

    virtual void SetTitle();
    virtual void ClearStrip(QPainter& dc);
    virtual void DrawVisible(QPainter& dc);
    virtual void DrawItem(QPainter& dc, int32_t item);
    virtual RECT ThumbnailRect(int32_t k) const;
    virtual RECT LabelRect(int32_t k) const;
    virtual void ShiftLeft();
    virtual void ShiftRight();
    virtual POINT ItemOrigin(int32_t k) const;
    // The visible place whose thumbnail holds the point, else -1.
    virtual int32_t HitTest(int32_t x, int32_t y) const;
    virtual void StartDrag(int32_t x, int32_t y);

    // ---- IDragOwner: the drop ----
    void OnDragReleased(uint32_t flags, QPoint screen) override;

    int32_t DraggedItem() const { return draggedItem_; }
    const RECT& StartRect() const { return startRect_; }
    bool IsBitmapWindow() const { return isBitmapWindow_; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    // The drag of item `item` starts: the drag window over `thumb` (screen
    // coordinates) flies to `big` in `steps` steps and follows the mouse
    // from the press point (x, y).
    void BeginDrag(int32_t item, const RECT& thumb, const RECT& big, int steps, int32_t x,
                   int32_t y);
    // Where a drop at `screen` lands on the page: the drag window's
    // rectangle with the pointer at `screen`, in page pixels, and the drop
    // point; false when the point is outside the view, on the start
    // rectangle, or the view is busy.
    bool DropPlace(QPoint screen, RECT& pageRect, POINT& pagePoint) const;
    // The drag image flies back to its thumbnail and goes.
    void FlyBack();
    // The dropped picture is made (the bitmap window makes its own kind).
    virtual void MakeDroppedPicture(const RECT& pageRect, POINT pagePoint, uint32_t flags);
    // The checks before any drag: true to go on.
    virtual bool MayStartDrag();
    void EndDrag() { draggedItem_ = 0; }
    // The strip's own background over `r` of the strip.
    void DrawBackground(QPainter& dc, const QRect& r);

    bool isBitmapWindow_ = false;

private:
    void JumpTo(int32_t first);
    void Shift(int dir);
    // Items d places in from the side the strip moved away from.
    void DrawNewItems(int32_t d, bool atRight);

    RECT startRect_{};
    int32_t draggedItem_ = 0;
    QPointer<CAlbumViewWidget> target_;
    std::function<void(const std::vector<std::string>&)> fileDrop_;
};
