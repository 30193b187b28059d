// CBrowserWindow: the common base of the side windows, a small modeless tool
// window above the main frame with a horizontal strip of items drawn into an
// off-screen image and a horizontal scroll bar below it. The scroll position
// is counted in items; the derived windows fill in the virtual operations.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <cstdint>

#include "platform/win_types.h"

class CDovuView;
class QPainter;
class QScrollBar;

class CBrowserWindow : public QWidget {
public:
    // What a scroll-bar message asks for.
    enum class ScrollCode {
        LineLeft,
        LineRight,
        PageLeft,
        PageRight,
        ThumbPosition,
        ThumbTrack,
        Top,
        Bottom,
        EndScroll
    };
    static constexpr int kScrollBarHeight = 12;

    CBrowserWindow(CDovuView& view, QWidget* parent);
    ~CBrowserWindow() override;

    CDovuView& View() const { return view_; }

    virtual bool Create();
    // Sets up the strip when needed, shows the window and fills the items.
    virtual void Open();
    virtual void HideWindow() { hide(); }
    virtual void OnClickActivate() {}
    virtual void DrawAll(QPainter&) {}
    virtual void Paint(QPainter&) {}
    virtual void PaintNow() { repaint(); }
    virtual void OnMouseDown(uint32_t, int32_t, int32_t) {}
    virtual void OnMouseUp(uint32_t, int32_t, int32_t) {}
    virtual void OnMouseMove(uint32_t, int32_t, int32_t) {}
    virtual int CreateOffscreen() { return 1; }
    // The window grows (shrinks) by the scroll bar's height at the bottom.
    virtual void ShowScrollBar();
    virtual void HideScrollBar();
    virtual void FillItems() {}
    virtual void SetRange(int32_t least, int32_t last);
    virtual void SetPageSize(int32_t n) { pageSize_ = n; }
    virtual void SetFirst(int32_t n) { first_ = n; }
    virtual void OnScrollTop(int32_t) {}
    virtual void OnScrollBottom(int32_t) {}
    virtual void ScrollLineLeft();
    virtual void OnLineLeft(int32_t) {}
    virtual void ScrollLineRight();
    virtual void OnLineRight(int32_t) {}
    virtual void ScrollPageLeft();
    virtual void OnPageLeft(int32_t) {}
    virtual void ScrollPageRight();
    virtual void OnPageRight(int32_t) {}
    virtual void OnThumbPosition(int32_t) {}
    virtual void OnThumbTrack(int32_t) {}
    virtual void OnEndScroll(int32_t) {}
    virtual void EnableScrolling() { scrollingEnabled_ = true; }
    virtual void DisableScrolling() { scrollingEnabled_ = false; }
    virtual void RefreshWindow() {}
    virtual void GetCursorPoint() {}

    // The handling of one scroll-bar message; `thumb` is the thumb's
    // position for ThumbPosition and ThumbTrack.
    void HScroll(ScrollCode code, int32_t thumb = 0);

    // A 12-pixel Gothic label: the box filled black, the text in `colour` on
    // one line, centred when it fits, else from the left edge and clipped.
    static void DrawLabel(QPainter& dc, const RECT& r, const QString& text, COLORREF colour);
    // Width and height exchanged about the centre.
    static void TurnRect(RECT& r);

    int32_t PageSize() const { return pageSize_; }
    int32_t First() const { return first_; }
    int32_t Least() const { return least_; }
    int32_t Last() const { return last_; }
    bool IsScrollingEnabled() const { return scrollingEnabled_; }
    bool IsScrollBarShown() const { return scrollBarShown_; }
    QScrollBar* ScrollBar() const { return bar_; }
    const QImage& Strip() const { return strip_; }

protected:
    // The client size with the scroll bar shown: the strip above, the bar
    // below it across the whole width.
    void SetClientSize(int width, int stripHeight);
    // The off-screen strip; false when it cannot be had.
    bool MakeStrip(int width, int height);
    // The window shows `r` of the strip again.
    void ShowStripRect(const RECT& r);
    // The screen rectangle of `r` in client coordinates.
    RECT ToScreen(const RECT& r) const;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QImage strip_;

private:
    void OnBarAction(int action);

    CDovuView& view_;
    QScrollBar* bar_;
    int32_t pageSize_ = 1;
    int32_t first_ = 0;
    int32_t last_ = 0x7FFFFFFF;
    int32_t least_ = INT32_MIN;
    bool scrollingEnabled_ = true;
    bool scrollBarShown_ = true;
    int stripHeight_ = 0;
};
