// The album view on screen: a scrolling widget that shows CDovuView's
// off-screen page at its actual pixel size, fills the area around it with the
// surround colour, and passes mouse and key input to the view in page pixels.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QTimer>
#include <functional>
#include <memory>

#include "editing/cursor_context.h"
#include "editing/page_window.h"
#include "platform/win_types.h"
#include "render/page_compositor.h"
#include "render/screen_buffer.h"

class CDovuView;
class CViewInput;

// Where the widget's input goes: the view's editing unless set otherwise.
class IPageInput {
public:
    enum class Mouse { LDown, LUp, LDouble, RDown, RUp, RDouble, Move };
    virtual ~IPageInput() = default;
    // `x`, `y` in page pixels (the scroll position added).
    virtual void OnMouse(Mouse /*kind*/, uint32_t /*flags*/, int32_t /*x*/, int32_t /*y*/) {}
    // A key press with Qt's key code and modifiers; true when it was used.
    virtual bool OnKey(int /*key*/, Qt::KeyboardModifiers /*modifiers*/) { return false; }
};

class CAlbumViewWidget : public QAbstractScrollArea, public IScreenTarget, public ICursorTarget {
    Q_OBJECT
public:
    // Becomes the view's screen target and its cursor set's target (not
    // owned; must outlive the widget's use of it).
    explicit CAlbumViewWidget(CDovuView& view, QWidget* parent = nullptr);
    ~CAlbumViewWidget() override;

    CDovuView& View() const { return view_; }

    // ---- IScreenTarget: the widget keeps what it shows (CScreenBuffer) ----
    // BlitToScreen: `r` of the page is shown at the next paint.
    void Present(const QImage& page, const QRect& r) override;
    // An effect's copies, painted together at its Flush.
    bool PresentBlock(const QImage& page, const QRect& r) override;
    bool PresentPixels(const QImage& page, const uint32_t* pixels, size_t count) override;
    void Flush() override;

    // ---- ICursorTarget: the pointer over the page and the capture ----
    void SetPointer(const QCursor& cursor) override;
    // Holds only while a mouse button is down (a grab that outlived the
    // press would shut out every other window, modal dialogs too).
    void CaptureMouse(bool on) override;
    // In page pixels while the mouse is over the viewport.
    std::optional<QPoint> PointerPosition() const override;

    // Edit rectangle := (0, 0, edit width, edit height), each held to the
    // screen's size; then the scroll sizes follow.
    void RecomputeEditRect();
    // Sets the edit rectangle as given and updates the scroll sizes.
    void SetEditRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // Scroll ranges for the edit rectangle's width and height.
    void UpdateScrollSizes();
    // The scroll sizes follow a change the view made to its edit rectangle.
    void SyncEditRect();
    // The screen size RecomputeEditRect holds the page to; the primary
    // screen's unless set (tests).
    void SetScreenSizeOverride(QSize size) { screenOverride_ = size; }
    QSize ScreenSize() const;

    // The page position shown at the viewport's top-left corner.
    QPoint ScrollPosition() const;
    // A viewport point in page pixels.
    QPoint ToPage(const QPoint& viewportPoint) const { return viewportPoint + ScrollPosition(); }

    // Colour of the area around the page: grey, or light grey when the
    // page's mount is that grey.
    COLORREF SurroundColor() const;

    // nullptr: input goes nowhere.
    void SetInput(IPageInput* input) { input_ = input ? input : &defaultInput_; }
    // Whether the logo window shows, and how a click in the view ends it.
    void SetLogoHooks(std::function<bool()> shown, std::function<void()> end);

    // The mouse_flags of a button and key state.
    static uint32_t FlagsOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

    // The out-of-memory state: the first paint shows message 2000 and asks
    // `onOutOfMemory` (the frame's close) to end the program.
    void SetOutOfMemoryHandler(std::function<void()> handler) {
        onOutOfMemory_ = std::move(handler);
    }
    bool OutOfMemoryReported() const { return oomReported_; }
    // Set when a member of the view could not be created.
    void SetOutOfMemory(bool on) { outOfMemory_ = on; }
    bool IsOutOfMemory() const;

    // The viewport's pixels as they would be painted now (tests, screenshots).
    QImage Grab();

    // The selected object's frame is painted over the page where it is now;
    // where it was and is are painted again when it moved (`changed`: its
    // look changed too).
    void RefreshSelection(bool changed = false);

    // On a screen of more device pixels than page pixels the page is shown
    // drawn afresh at the screen's scale once it has settled (nothing being
    // built, refined, zoomed or dragged); until then, and while it changes,
    // the page bitmap is shown enlarged. True when the finer page is the one
    // that a paint at `ratio` shows now.
    bool ShowsSharpPage(qreal ratio) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Files dropped from the desktop become pictures where they land.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Tab and Shift+Tab belong to the page: they choose the selection.
    bool focusNextPrevChild(bool next) override;

private:
    // What the status bar was last told about the picture under the pointer.
    QString hoverText_;
    void PaintTo(QPainter& painter, const QRect& area);
    // Where the selection's frame lies on the page (empty: none shows).
    QRect SelectionArea() const;
    // The surround follows the page's mount colour.
    void CheckSurround();
    // Page pixels in viewport coordinates, within the viewport.
    QRect ToViewport(const QRect& pageRect) const;
    void ReportOutOfMemory();
    void SendMouse(IPageInput::Mouse kind, QMouseEvent* event);
    void ApplyCapture();
    void MakeSharpPage();

    CDovuView& view_;
    IPageInput defaultInput_;
    std::unique_ptr<CViewInput> viewInput_;
    IPageInput* input_ = &defaultInput_;
    std::function<void()> onOutOfMemory_;
    QSize screenOverride_;
    CScreenBuffer shown_;
    RECT appliedEdit_{};
    COLORREF shownSurround_ = 0;
    bool oomReported_ = false;
    bool outOfMemory_ = false;
    bool captureWanted_ = false;
    // The page area of the selection frame last asked to be painted.
    QRect selectionShown_;
    // The page drawn at the screen's scale, and the state of the page bitmap
    // it shows.
    QImage sharpPage_;
    uint64_t sharpGeneration_ = 0;
    qreal sharpRatio_ = 1.0;
    QTimer sharpTimer_;
};
