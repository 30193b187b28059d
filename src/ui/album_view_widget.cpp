/*
 * Shows the compositor's page through a scrolling viewport and turns Qt's events into input for
 * the view. Page changes arrive through Present, or through the block copies and Flush, and land
 * in shown_; PaintTo draws from there and adds the surround and the selection frame. Input runs
 * the other way: mouse points gain the scroll position in ToPage before they reach input_, and
 * keys go there directly. On a dense screen a timer later replaces the enlarged page with a finer
 * copy.
 */
#include "ui/album_view_widget.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStatusTipEvent>
#include <QTimer>

#include "editing/page_editor.h"
#include "editing/selection_frame.h"
#include "objects/ui_services.h"
#include "platform/qt_convert.h"
#include "ui/dropped_files.h"
#include "ui/view_input.h"
#include "view/dovu_view.h"
#include "view/outside_images.h"

namespace {
constexpr int kOutOfMemoryMessage = 2000;
// How long the page must stay unchanged before it is drawn at the screen's scale.
constexpr int kSharpSettleMs = 150;
} // namespace

// Registers the widget with the compositor, the cursors and the editor, which the destructor
// undoes. The viewport is marked opaque, so Qt does not clear it first and PaintTo has to cover
// the whole area it is given. Mouse tracking brings moves with no button held, which the hover
// text needs.
CAlbumViewWidget::CAlbumViewWidget(CDovuView& view, QWidget* parent)
    : QAbstractScrollArea(parent), view_(view) {
    setObjectName(QStringLiteral("album-view"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    view_.Compositor().SetScreenTarget(this);
    view_.Cursors().SetTarget(this);
    // Clicks and drags go to the view's editing, which sees the window.
    viewInput_ = std::make_unique<CViewInput>(*this, view_);
    input_ = viewInput_.get();
    view_.Editor().SetWindow(viewInput_.get());
    appliedEdit_ = view_.EditRect();
    shownSurround_ = SurroundColor();
    UpdateScrollSizes();
    sharpTimer_.setSingleShot(true);
    sharpTimer_.setInterval(kSharpSettleMs);
    connect(&sharpTimer_, &QTimer::timeout, this, &CAlbumViewWidget::MakeSharpPage);
}

// Takes back a registration only while it still points here, so that a target set later by someone
// else stays in place. The body runs before viewInput_ is destroyed, so the editor is not left
// holding a dead window.
CAlbumViewWidget::~CAlbumViewWidget() {
    if (view_.Compositor().ScreenTarget() == this)
        view_.Compositor().SetScreenTarget(nullptr);
    if (view_.Cursors().Target() == this)
        view_.Cursors().SetTarget(nullptr);
    if (&view_.Editor().Window() == viewInput_.get())
        view_.Editor().SetWindow(nullptr);
}

void CAlbumViewWidget::SetLogoHooks(std::function<bool()> shown, std::function<void()> end) {
    viewInput_->SetLogoHooks(std::move(shown), std::move(end));
}

// ---- pointer and capture ----

void CAlbumViewWidget::SetPointer(const QCursor& cursor) {
    viewport()->setCursor(cursor);
}

void CAlbumViewWidget::CaptureMouse(bool on) {
    captureWanted_ = on;
    ApplyCapture();
}

// Brings the grab in line with captureWanted_ and the conditions below. Comparing with the present
// holder keeps repeated calls from grabbing or releasing twice.
void CAlbumViewWidget::ApplyCapture() {
    // Qt already sends the moves of a press to the pressed widget; the
    // explicit grab adds presses that began elsewhere (a thumbnail dragged
    // in from a side window).
    const bool grab = captureWanted_ && QGuiApplication::mouseButtons() != Qt::NoButton &&
                      viewport()->isVisible() && !QApplication::activeModalWidget() &&
                      !QApplication::activePopupWidget();
    const bool held = QWidget::mouseGrabber() == viewport();
    if (grab && !held)
        viewport()->grabMouse();
    else if (!grab && held)
        viewport()->releaseMouse();
}

std::optional<QPoint> CAlbumViewWidget::PointerPosition() const {
    // Elsewhere the page's pointer does not show.
    const QPoint p = viewport()->mapFromGlobal(QCursor::pos());
    if (!viewport()->rect().contains(p))
        return std::nullopt;
    return ToPage(p);
}

QSize CAlbumViewWidget::sizeHint() const {
    const RECT& e = view_.EditRect();
    return QSize(e.right, e.bottom);
}

QSize CAlbumViewWidget::ScreenSize() const {
    if (screenOverride_.isValid())
        return screenOverride_;
    if (QScreen* s = QGuiApplication::primaryScreen())
        return s->geometry().size();
    return QSize(view_.Compositor().EditWidth(), view_.Compositor().EditHeight());
}

QPoint CAlbumViewWidget::ScrollPosition() const {
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

COLORREF CAlbumViewWidget::SurroundColor() const {
    const CPageObject* mount = view_.Mount();
    return CPageCompositor::OutsideColor(mount ? mount->GetColor()
                                               : CPageCompositor::kFirstMountColor);
}

void CAlbumViewWidget::CheckSurround() {
    // A page of another mount colour may need the other surround; copies of
    // the page alone would leave the old one around it.
    const COLORREF surround = SurroundColor();
    if (surround != shownSurround_) {
        shownSurround_ = surround;
        viewport()->update();
    }
}

// Example: scrolled to (100, 50), a page rectangle at (120, 60) of 40 x 30 lands at (20, 10). One
// that is scrolled out of sight comes back empty, and the callers skip its paint.
QRect CAlbumViewWidget::ToViewport(const QRect& pageRect) const {
    return pageRect.translated(-ScrollPosition()).intersected(viewport()->rect());
}

// The pixels are copied at once but painted only when Qt next paints. The copy is made only when
// shown_.Fit returns true for the page. The selection is checked too, as the selected object may
// have moved with the change.
void CAlbumViewWidget::Present(const QImage& page, const QRect& r) {
    CheckSurround();
    if (shown_.Fit(page))
        shown_.Copy(page, r);
    const QRect area = ToViewport(r);
    if (!area.isEmpty())
        viewport()->update(area);
    RefreshSelection();
}

QRect CAlbumViewWidget::SelectionArea() const {
    const CPageObject* selected = view_.Editor().Selected();
    return selected ? selection_frame::Bounds(selected->GetRect()) : QRect();
}

// Asks for a paint at both the old and the new place: PaintTo draws the frame only where it is
// now, so without the first one the old frame would stay on screen.
void CAlbumViewWidget::RefreshSelection(bool changed) {
    const QRect now = SelectionArea();
    if (now == selectionShown_ && !changed)
        return;
    for (const QRect& r : {selectionShown_, now}) {
        const QRect area = ToViewport(r);
        if (!area.isEmpty())
            viewport()->update(area);
    }
    selectionShown_ = now;
}

bool CAlbumViewWidget::PresentBlock(const QImage& page, const QRect& r) {
    return shown_.CopyBlock(page, r);
}

bool CAlbumViewWidget::PresentPixels(const QImage& page, const uint32_t* pixels, size_t count) {
    return shown_.CopyPixelsBlock(page, pixels, count);
}

void CAlbumViewWidget::Flush() {
    CheckSurround();
    const QRect area = ToViewport(shown_.TakePending());
    // Painted now: the effect goes on before the event loop runs again.
    if (!area.isEmpty() && viewport()->isVisible())
        viewport()->repaint(area);
}

void CAlbumViewWidget::RecomputeEditRect() {
    view_.SetScreenSize(ScreenSize());
    view_.RecomputeEditRect();
    SyncEditRect();
}

void CAlbumViewWidget::SetEditRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    view_.Document().SetEditRect(MakeRect(left, top, right, bottom));
    SyncEditRect();
}

void CAlbumViewWidget::SyncEditRect() {
    if (view_.EditRect() == appliedEdit_)
        return;
    appliedEdit_ = view_.EditRect();
    UpdateScrollSizes();
    viewport()->update();
}

// Example: an edit width of 1000 in a viewport 800 wide gives a range of 0 to 200, a page step of
// 800 and a line step of 80. A page that fits gets the range 0 to 0, which puts the scroll
// position back at 0. The minimum of 1 keeps the steps above zero in a tiny viewport.
void CAlbumViewWidget::UpdateScrollSizes() {
    const RECT& e = view_.EditRect();
    const QSize v = viewport()->size();
    QScrollBar* hs = horizontalScrollBar();
    QScrollBar* vs = verticalScrollBar();
    hs->setRange(0, std::max(0, e.Width() - v.width()));
    vs->setRange(0, std::max(0, e.Height() - v.height()));
    // Default steps: a page is the window, a line a tenth of it.
    hs->setPageStep(std::max(1, v.width()));
    vs->setPageStep(std::max(1, v.height()));
    hs->setSingleStep(std::max(1, v.width() / 10));
    vs->setSingleStep(std::max(1, v.height() / 10));
}

void CAlbumViewWidget::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollSizes();
}

void CAlbumViewWidget::scrollContentsBy(int, int) {
    viewport()->update();
}

// The finer page counts only for the ratio and compositor generation it was made with. When either
// changes it drops out of use by itself, without sharpPage_ being cleared.
bool CAlbumViewWidget::ShowsSharpPage(qreal ratio) const {
    return ratio > 1.0 && !sharpPage_.isNull() && sharpRatio_ == ratio &&
           sharpGeneration_ == view_.Compositor().Generation();
}

void CAlbumViewWidget::MakeSharpPage() {
    const qreal ratio = viewport()->devicePixelRatioF();
    if (ratio <= 1.0 || ShowsSharpPage(ratio) || IsOutOfMemory())
        return;
    // Only a page that has settled is worth drawing again.
    if (view_.IsBusy() || !view_.CanPrint() || view_.IsPlayback() ||
        QGuiApplication::mouseButtons() != Qt::NoButton) {
        // The timer is single-shot, so it has to be started again for another try 150 ms later.
        sharpTimer_.start();
        return;
    }
    sharpPage_ = view_.SharpPage(ratio);
    sharpRatio_ = ratio;
    sharpGeneration_ = view_.Compositor().Generation();
    viewport()->update();
}

void CAlbumViewWidget::PaintTo(QPainter& painter, const QRect& area) {
    const QPoint origin = -ScrollPosition();
    const QImage& offscreen = view_.Compositor().Page();
    // The buffer holds what has been presented, which during an effect can differ from the
    // off-screen page. The off-screen page itself is drawn when Fit returns false.
    const QImage& page = shown_.Fit(offscreen) ? shown_.Image() : offscreen;
    const RECT& e = view_.EditRect();
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    if (!page.isNull()) {
        // Cut to the edit rectangle, the area being painted and the bitmap itself, so the source
        // rectangle never reaches past the page's pixels.
        const QRect pageArea = QRect(origin, QSize(e.right, e.bottom))
                                   .intersected(area)
                                   .intersected(page.rect().translated(origin));
        if (ShowsSharpPage(ratio) && !pageArea.isEmpty()) {
            const QRectF from = pageArea.translated(-origin);
            // The source is scaled by the ratio. At ratio 2 and scrolled to (30, 10), a 100 x 50
            // area at the viewport's corner is read from (60, 20) with a size of 200 x 100.
            painter.drawImage(QRectF(pageArea), sharpPage_,
                              QRectF(from.topLeft() * ratio, from.size() * ratio));
        } else if (!pageArea.isEmpty()) {
            painter.drawImage(pageArea.topLeft(), page, pageArea.translated(-origin));
            // A running timer is left alone, so frequent paints cannot keep putting it off.
            if (ratio > 1.0 && !sharpTimer_.isActive())
                sharpTimer_.start();
        }
    }
    const CPageObject* mount = view_.Mount();
    view_.Compositor().FillOutside(painter, area, origin,
                                   mount ? mount->GetColor() : CPageCompositor::kFirstMountColor);
    // The selection over the page and its surround, never into the page.
    if (const CPageObject* selected = view_.Editor().Selected()) {
        painter.save();
        painter.translate(origin);
        selection_frame::Draw(painter, selected->GetRect(), view_.Editor().SelectionHandlesShown());
        painter.restore();
    }
}

void CAlbumViewWidget::paintEvent(QPaintEvent* event) {
    if (IsOutOfMemory()) {
        QPainter painter(viewport());
        painter.fillRect(event->rect(), ToQColor(CPageCompositor::kOutsideColor));
        ReportOutOfMemory();
        return;
    }
    QPainter painter(viewport());
    PaintTo(painter, event->rect());
}

bool CAlbumViewWidget::IsOutOfMemory() const {
    return outOfMemory_ || view_.IsOutOfMemory();
}

// The flag is set before anything is queued, since more paints can come before the message shows.
// The handler is queued in its turn, so it runs after this callback has returned, and not at all
// if the widget is gone by then.
void CAlbumViewWidget::ReportOutOfMemory() {
    if (oomReported_)
        return;
    oomReported_ = true;
    // Not from inside the paint: the message box runs its own loop.
    QTimer::singleShot(0, this, [this] {
        ShowStringMessage(kOutOfMemoryMessage);
        if (onOutOfMemory_)
            QMetaObject::invokeMethod(this, onOutOfMemory_, Qt::QueuedConnection);
    });
}

// The image has a device pixel ratio of 1, so ShowsSharpPage is false here and the page bitmap is
// drawn pixel for pixel, even on a dense screen.
QImage CAlbumViewWidget::Grab() {
    QImage out(viewport()->size(), QImage::Format_RGB32);
    out.fill(Qt::black);
    QPainter painter(&out);
    PaintTo(painter, out.rect());
    return out;
}

uint32_t CAlbumViewWidget::FlagsOf(Qt::MouseButtons b, Qt::KeyboardModifiers modifiers) {
    uint32_t flags = 0;
    if (b & Qt::LeftButton)
        flags |= mouse_flags::kLButton;
    if (b & Qt::RightButton)
        flags |= mouse_flags::kRButton;
    if (b & Qt::MiddleButton)
        flags |= mouse_flags::kMButton;
    if (modifiers & Qt::ShiftModifier)
        flags |= mouse_flags::kShift;
    if (modifiers & Qt::ControlModifier)
        flags |= mouse_flags::kControl;
    return flags;
}

// With the view scrolled to (0, 300), a press at (10, 20) is sent as (10, 320). The flags come
// from the buttons still down, so those of a release leave out the button just let go.
void CAlbumViewWidget::SendMouse(IPageInput::Mouse kind, QMouseEvent* event) {
    const QPoint p = ToPage(event->position().toPoint());
    input_->OnMouse(kind, FlagsOf(event->buttons(), event->modifiers()), p.x(), p.y());
}

// Accepted even while the page is busy: Qt sends no moves after a refused enter, and dragMoveEvent
// decides again at each move.
void CAlbumViewWidget::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls() && !view_.IsPlayback())
        event->acceptProposedAction();
}

void CAlbumViewWidget::dragMoveEvent(QDragMoveEvent* event) {
    // A page still being built takes nothing until it stands.
    if (event->mimeData()->hasUrls() && !view_.IsPlayback() && !view_.IsBusy())
        event->acceptProposedAction();
    else
        event->ignore();
}

void CAlbumViewWidget::dropEvent(QDropEvent* event) {
    const std::vector<std::string> files = DroppedFiles(event->mimeData());
    if (files.empty() || view_.IsPlayback() || view_.IsBusy())
        return;
    event->acceptProposedAction();
    // Turned into page pixels now, since the view may scroll before the queued part runs. Files
    // and point are captured by value because the event ends with this call.
    const QPoint at = ToPage(event->position().toPoint());
    // The drop ends first (the file manager waits for it); the pictures, or
    // a message about the files, follow with the program in front.
    QTimer::singleShot(0, this, [this, files, at] {
        window()->activateWindow();
        DropImageFiles(view_, files, POINT{at.x(), at.y()});
        viewport()->update();
    });
}

void CAlbumViewWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        SendMouse(IPageInput::Mouse::LDown, event);
    else if (event->button() == Qt::RightButton)
        SendMouse(IPageInput::Mouse::RDown, event);
    event->accept();
}

void CAlbumViewWidget::mouseReleaseEvent(QMouseEvent* event) {
    // The last button up ends any grab before the view acts on the release
    // (which may open a dialog).
    if (event->buttons() == Qt::NoButton && QWidget::mouseGrabber() == viewport())
        viewport()->releaseMouse();
    if (event->button() == Qt::LeftButton)
        SendMouse(IPageInput::Mouse::LUp, event);
    else if (event->button() == Qt::RightButton)
        SendMouse(IPageInput::Mouse::RUp, event);
    event->accept();
}

// Qt delivers the second press of a double click only through this event, so input_ gets LDouble
// or RDouble for it and no second LDown or RDown.
void CAlbumViewWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        SendMouse(IPageInput::Mouse::LDouble, event);
    else if (event->button() == Qt::RightButton)
        SendMouse(IPageInput::Mouse::RDouble, event);
    event->accept();
}

void CAlbumViewWidget::mouseMoveEvent(QMouseEvent* event) {
    SendMouse(IPageInput::Mouse::Move, event);
    event->accept();
    // A picture whose file was refused says why in the status bar.
    const QPoint p = ToPage(event->position().toPoint());
    const CPageObject* under = view_.ObjectAt(p.x(), p.y());
    const QString text = under ? under->GetRefusalText() : QString();
    // Only a change is sent. Moving off such a picture sends an empty text, which replaces the old
    // message.
    if (text != hoverText_) {
        hoverText_ = text;
        QStatusTipEvent tip(text);
        QCoreApplication::sendEvent(this, &tip);
    }
}

// With the focus move refused, Qt hands Tab to keyPressEvent like other keys.
bool CAlbumViewWidget::focusNextPrevChild(bool) {
    return false;
}

// Keys that input_ does not use go to the base class, which scrolls with the arrow and page keys.
void CAlbumViewWidget::keyPressEvent(QKeyEvent* event) {
    if (input_->OnKey(event->key(), event->modifiers())) {
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}
