/*
 * Keeps a row of numbered thumbnails in the offscreen image strip_, which Paint merely copies to
 * the window. Scrolling first stores the new first item, then moves the strip's pixels and draws
 * the items that came into view, or redraws the visible cells after a jump. A mouse press runs
 * through MayStartDrag, StartDrag and BeginDrag, and OnDragReleased ends the drag with a new
 * picture or a flight back. Items count from 1, so a draggedItem_ of 0 means that no drag is
 * running. Cells, written k, count from 0 at First().
 */
#include "sidewindows/disc_window.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QPainter>
#include <QTimer>

#include "album/album_limits.h"
#include "editing/page_editor.h"
#include "imaging/disc_access.h"
#include "imaging/resource_bitmaps.h"
#include "platform/qt_convert.h"
#include "ui/album_view_widget.h"
#include "ui/dropped_files.h"
#include "view/dovu_view.h"

CDiscWindow::CDiscWindow(CDovuView& view, QWidget* parent) : CBrowserWindow(view, parent) {
    SetFirst(1);
}

// A drag still running would otherwise leave its drag window behind without an owner.
CDiscWindow::~CDiscWindow() {
    if (draggedItem_)
        DestroyDragWindow();
}

bool CDiscWindow::Create() {
    SetClientSize(kWidth, kStripHeight);
    SetFirst(1);
    SetPageSize(kItemsVisible);
    SetTitle();
    return true;
}

void CDiscWindow::SetTitle() {
    // An empty drive string gives a question mark, which also keeps bytes()[0] from being read.
    const AnsiString& drive = DiscDrive();
    const QChar letter = drive.empty() ? QChar('?') : QChar(drive.bytes()[0]);
    setWindowTitle(QStringLiteral("Velkon (%1:)").arg(letter));
}

void CDiscWindow::Open() {
    // The cells are drawn anew before the window shows, as the strip may be out of date.
    if (!strip_.isNull()) {
        QPainter dc(&strip_);
        DrawVisible(dc);
    }
    CBrowserWindow::Open();
}

int CDiscWindow::CreateOffscreen() {
    if (!MakeStrip(kWidth, kStripHeight))
        return 0;
    // The item range has to be known before DrawAll, because DrawVisible stops at Last().
    FillItems();
    QPainter dc(&strip_);
    DrawAll(dc);
    return 1;
}

void CDiscWindow::FillItems() {
    // With no pictures the range keeps its former values, the overview's cache is reset and the
    // window hides itself.
    const int n = View().CountDiscPictures();
    if (n > 0) {
        SetRange(1, n);
        return;
    }
    View().GetOverview().ResetCache();
    hide();
}

void CDiscWindow::DrawAll(QPainter& dc) {
    ClearStrip(dc);
    DrawVisible(dc);
}

void CDiscWindow::Paint(QPainter& dc) {
    dc.drawImage(0, 0, strip_);
}

void CDiscWindow::ClearStrip(QPainter& dc) {
    // A result other than 0 means the bitmap was not drawn, so plain gray takes its place.
    if (DrawResourceBitmap(&dc, kBackground, POINT{0, 0}) != 0)
        dc.fillRect(0, 0, kWidth, kStripHeight, Qt::darkGray);
    ShowStripRect(RECT{0, 0, kWidth, kStripHeight});
}

void CDiscWindow::DrawVisible(QPainter& dc) {
    for (int32_t i = First(); i < First() + kItemsVisible && i <= Last(); ++i)
        DrawItem(dc, i);
}

void CDiscWindow::DrawItem(QPainter& dc, int32_t item) {
    // With First() at 4, item 6 goes to cell 2, whose thumbnail starts at x = 76 * 2 + 4 = 156.
    const int32_t k = item - First();
    const RECT thumb = ThumbnailRect(k);
    // Thumbnails in this window are always upright.
    View().DrawDiscThumbnail(&dc, static_cast<int16_t>(item), thumb, Trimming{}, 0);
    const RECT label = LabelRect(k);
    DrawLabel(dc, label, QString::number(item), RGB(255, 255, 255));
    ShowStripRect(thumb);
    ShowStripRect(label);
}

POINT CDiscWindow::ItemOrigin(int32_t k) const {
    return POINT{kItemPitch * k + 4, 14};
}

RECT CDiscWindow::ThumbnailRect(int32_t k) const {
    const POINT o = ItemOrigin(k);
    return RECT{o.x, o.y, o.x + kThumbWidth, o.y + kThumbHeight};
}

RECT CDiscWindow::LabelRect(int32_t k) const {
    const POINT o = ItemOrigin(k);
    // The label runs from y = 14 + 56 = 70 to 82, exactly the strip's lower edge.
    return RECT{o.x, o.y + 56, o.x + kThumbWidth, o.y + 68};
}

// Returns a cell, to which callers add First() to get the item. Labels, gaps and cells past the
// last item do not count as hits.
int32_t CDiscWindow::HitTest(int32_t x, int32_t y) const {
    for (int32_t k = 0; k < PageSize() && First() + k <= Last(); ++k) {
        const RECT r = ThumbnailRect(k);
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return k;
    }
    return -1;
}

void CDiscWindow::JumpTo(int32_t first) {
    SetFirst(first);
    QPainter dc(&strip_);
    DrawVisible(dc);
}

// dir -1: the image moves one item to the left (ShiftLeft), +1 to the right.
void CDiscWindow::Shift(int dir) {
    View().ServiceSound(1);
    // The strip is drawn onto itself at an offset, so the source has to be a separate copy.
    const QImage before = strip_.copy();
    QPainter dc(&strip_);
    dc.drawImage(dir * kItemPitch, 0, before);
    // The place that became free shows the background again.
    DrawBackground(dc, dir < 0 ? QRect(kWidth - kItemPitch, 0, kItemPitch, kStripHeight)
                               : QRect(0, 0, kItemPitch, kStripHeight));
    update();
}

// Takes the same part of the bitmap that lies under r, so the patch joins the background around it
// without a seam.
void CDiscWindow::DrawBackground(QPainter& dc, const QRect& r) {
    const QImage background = LoadResourceBitmap(kBackground);
    if (background.isNull())
        dc.fillRect(r, Qt::darkGray);
    else
        dc.drawImage(r.topLeft(), background, r);
}

void CDiscWindow::ShiftLeft() {
    Shift(-1);
}
void CDiscWindow::ShiftRight() {
    Shift(1);
}

void CDiscWindow::OnLineLeft(int32_t first) {
    // First() must already be the new value here, since DrawItem derives the cell from it; the new
    // item then lands in cell 0.
    SetFirst(first);
    ShiftRight();
    QPainter dc(&strip_);
    DrawItem(dc, First());
}

void CDiscWindow::OnLineRight(int32_t first) {
    SetFirst(first);
    ShiftLeft();
    const int32_t last = First() + kItemsVisible - 1;
    // Near the end of the range there may be no item for the last cell, which then keeps the
    // background left by Shift.
    if (last <= Last()) {
        QPainter dc(&strip_);
        DrawItem(dc, last);
    }
}

// Here d is the number of cells uncovered. With First() at 5, six cells and d = 2 at the right,
// items 9 and 10 are drawn; a d of six or more redraws the visible cells instead.
void CDiscWindow::DrawNewItems(int32_t d, bool atRight) {
    QPainter dc(&strip_);
    if (d >= PageSize()) {
        DrawVisible(dc);
        return;
    }
    for (int32_t j = 0; j < d; ++j) {
        const int32_t item = atRight ? First() + PageSize() - d + j : First() + j;
        if (item >= Least() && item <= Last())
            DrawItem(dc, item);
    }
}

void CDiscWindow::OnPageLeft(int32_t first) {
    // The distance is taken before SetFirst overwrites the old position. Going from 7 to 4 gives d
    // = 3: three shifts, then items 4, 5 and 6 are drawn.
    const int32_t d = First() - first;
    SetFirst(first);
    if (d < PageSize())
        for (int32_t j = 0; j < d; ++j)
            ShiftRight();
    DrawNewItems(d, false);
}

void CDiscWindow::OnPageRight(int32_t first) {
    const int32_t d = first - First();
    SetFirst(first);
    if (d < PageSize())
        for (int32_t j = 0; j < d; ++j)
            ShiftLeft();
    DrawNewItems(d, true);
}

void CDiscWindow::OnEndScroll(int32_t) {
    DisableScrolling();
    // The disc is checked once scrolling ends: -2 hides the window, -1 has the thumbnails drawn
    // again. The bitmap window does not depend on the disc and skips this.
    if (!isBitmapWindow_) {
        const ImageStatus s = View().EnsureDisc();
        if (s == -2) {
            HideWindow();
        } else if (s == -1) {
            QPainter dc(&strip_);
            DrawVisible(dc);
        }
    }
    EnableScrolling();
}

void CDiscWindow::RefreshWindow() {
    if (strip_.isNull())
        return;
    FillItems();
    QPainter dc(&strip_);
    // Six items or fewer may leave cells empty, and DrawVisible does not erase those. With items 1
    // to 4, 3 < 6 holds and the old cells are cleared first.
    if (Last() - Least() < PageSize())
        ClearStrip(dc);
    DrawVisible(dc);
}

// ---- the drag ----

bool CDiscWindow::MayStartDrag() {
    const ImageStatus s = View().EnsureDisc();
    if (s == -2) {
        HideWindow();
        return false;
    }
    // Only status 0 lets a drag begin; -1 refuses it but leaves the window open.
    return s == 0;
}

void CDiscWindow::OnMouseDown(uint32_t, int32_t x, int32_t y) {
    if (draggedItem_ || !MayStartDrag())
        return;
    // Tested before the picture limit, so that a click beside the thumbnails brings up no message.
    if (HitTest(x, y) < 0)
        return;
    if (View().CountPictures() >= AlbumLimitValue(AlbumLimit::Pictures)) {
        CPageEditor::ShowLimitMessage(AlbumLimit::Pictures);
        return;
    }
    View().Cursors().SetDrag();
    StartDrag(x, y);
}

void CDiscWindow::StartDrag(int32_t x, int32_t y) {
    const int32_t k = HitTest(x, y);
    if (k < 0)
        return;
    const int32_t item = First() + k;
    RECT thumb = ToScreen(ThumbnailRect(k));
    const int32_t cx = (thumb.left + thumb.right) / 2, cy = (thumb.top + thumb.bottom) / 2;
    // The drag image grows to 192 by 128 around the thumbnail's centre, keeping its 3:2 shape.
    RECT big{cx - 96, cy - 64, cx + 96, cy + 64};
    // The strip shows thumbnails upright, but the drag image follows the picture's own
    // orientation, so both rectangles are turned for codes 4 and 7.
    const OrientationCode o = View().GetDiscThumbnailOrientation(static_cast<int16_t>(item));
    if (o == 4 || o == 7) {
        TurnRect(thumb);
        TurnRect(big);
    }
    BeginDrag(item, thumb, big, 4, x, y);
}

void CDiscWindow::BeginDrag(int32_t item, const RECT& thumb, const RECT& big, int steps, int32_t x,
                            int32_t y) {
    // Kept for the whole drag: DropPlace refuses a release on this rectangle, and FlyBack returns
    // to it.
    startRect_ = thumb;
    draggedItem_ = item;
    if (!CreateDragWindow(View(), this, thumb, item, isBitmapWindow_ ? 1 : 0)) {
        draggedItem_ = 0;
        return;
    }
    FlyDragWindow(thumb, big, steps);
    StartDragWindow(mapToGlobal(QPoint(x, y)));
}

bool CDiscWindow::DropPlace(QPoint screen, RECT& pageRect, POINT& pagePoint) const {
    if (!target_)
        return false;
    QWidget* client = target_->viewport();
    const QPoint origin = client->mapToGlobal(QPoint(0, 0));
    const QRect area(origin, client->size());
    const QRect start = ToQRect(startRect_);
    if (!area.contains(screen) || start.contains(screen) || View().IsBusy())
        return false;
    const RECT r = DragWindowRectAt(screen);
    const QPoint scroll = target_->ScrollPosition();
    // Screen to page: subtract the viewport's origin and add the scroll position. With origin 200
    // and scroll 50, screen x 500 becomes 500 + 50 - 200 = 350.
    const int32_t dx = scroll.x() - origin.x(), dy = scroll.y() - origin.y();
    pageRect = RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    pagePoint = POINT{screen.x() + dx, screen.y() + dy};
    return true;
}

void CDiscWindow::FlyBack() {
    FlyDragWindow(GetDragWindowRect(), startRect_, 8);
    EndDrag();
    DestroyDragWindow();
}

void CDiscWindow::MakeDroppedPicture(const RECT& pageRect, POINT at, uint32_t flags) {
    // Reads draggedItem_, so it has to run before EndDrag sets that to 0.
    const int16_t item = static_cast<int16_t>(draggedItem_);
    View().Editor().DropDiscPicture(item, pageRect, at.x, at.y,
                                    View().GetDiscThumbnailOrientation(item), flags);
}

void CDiscWindow::SetFileDropHandler(std::function<void(const std::vector<std::string>&)> handler) {
    fileDrop_ = std::move(handler);
    // An empty handler turns drops off again. isBitmapWindow_ is read at this moment, so it must
    // be set before the call.
    setAcceptDrops(fileDrop_ && !isBitmapWindow_);
}

void CDiscWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (fileDrop_ && !isBitmapWindow_ && event->mimeData()->hasUrls() && !View().IsPlayback())
        event->acceptProposedAction();
}

void CDiscWindow::dropEvent(QDropEvent* event) {
    const std::vector<std::string> files = DroppedFiles(event->mimeData());
    // Checked again at the drop, since playback or the handler may have changed since the drag
    // entered.
    if (!fileDrop_ || isBitmapWindow_ || files.empty() || View().IsPlayback())
        return;
    event->acceptProposedAction();
    activateWindow();
    // The handler may run a long while; the drop ends first.
    QTimer::singleShot(0, this, [this, files] {
        if (fileDrop_)
            fileDrop_(files);
    });
}

void CDiscWindow::OnDragReleased(uint32_t flags, QPoint screen) {
    if (!draggedItem_)
        return;
    RECT pageRect;
    POINT at;
    // pageRect and at are filled only when DropPlace returns true.
    if (!DropPlace(screen, pageRect, at)) {
        FlyBack();
        View().Cursors().SetArrow();
        return;
    }
    MakeDroppedPicture(pageRect, at, flags);
    EndDrag();
    DestroyDragWindow();
    View().Cursors().SetArrow();
    // target_ is a QPointer and turns null if the view was destroyed in the meantime.
    if (target_)
        target_->activateWindow();
}
