/*
 * Shows the album's pages as a row of cells, each with a miniature, a sound row and an effect row,
 * and lets the user go to, move or edit pages there. Cells are drawn into the off-screen strip and
 * copied to the window, while the outline of a dragged cell is drawn over the copy. Scrolling by
 * one cell shifts the strip and draws the freed cell; scrolling by a page draws the visible cells
 * again. A press records page and part, and the release decides between a click and a move.
 * Changes to sound and effect pass through ChangeMount, which records them in the document.
 */
#include "sidewindows/contents_window.h"

#include <QCoreApplication>
#include <QCursor>
#include <QPainter>

#include "editing/page_editor.h"
#include "objects/ui_services.h"
#include "platform/font_map.h"
#include "platform/qt_convert.h"
#include "platform/win_path.h"
#include "render/page_effects.h"
#include "view/page_miniatures.h"
#include "view/page_sound.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// Right and bottom are outside the rectangle, so a point on a shared edge belongs to one of two
// neighbours.
bool Inside(const RECT& r, int32_t x, int32_t y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

RECT Moved(const RECT& r, int32_t dx, int32_t dy) {
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

} // namespace

CContentsWindow::CContentsWindow(CDovuView& view, CDovuDoc& doc, QWidget* parent)
    : CBrowserWindow(view, parent), doc_(doc),
      miniatures_(std::make_unique<CPageMiniatures>(view)) {
    // Pages are numbered from 1, so the base's initial 0 would not be a page.
    SetFirst(1);
}

CContentsWindow::~CContentsWindow() {
    // The view holds a plain pointer to this window while it scrolls automatically; left in place,
    // it would outlive the window.
    if (View().AutoScrollSlot() == this)
        View().SetAutoScrollSlot(nullptr);
}

bool CContentsWindow::Create() {
    SetClientSize(kWidth, kStripHeight);
    SetFirst(1);
    SetPageSize(kItemsVisible);
    SetTitle();
    return true;
}

void CContentsWindow::SetTitle() {
    setWindowTitle(QCoreApplication::translate("Mobra", "目次 (全%1ページ)").arg(doc_.PageCount()));
}

void CContentsWindow::Open() {
    // The base makes and draws the strip only when there is none, so an existing one is brought up
    // to date here before it shows.
    if (!strip_.isNull())
        Redraw();
    CBrowserWindow::Open();
}

int CContentsWindow::CreateOffscreen() {
    if (!MakeStrip(kWidth, kStripHeight))
        return 0;
    Redraw();
    return 1;
}

void CContentsWindow::FillItems() {
    const uint32_t n = doc_.PageCount();
    // An album without pages has nothing to list. The base's Open shows the window before it calls
    // this, so the window is hidden again at once.
    if (n != 0)
        SetRange(1, static_cast<int32_t>(n));
    else
        hide();
}

void CContentsWindow::Redraw() {
    // Must precede the drawing: when pages have gone, SetRange pulls the first item back, and
    // DrawVisible relies on both First() and Last().
    FillItems();
    SetTitle();
    if (strip_.isNull())
        return;
    QPainter dc(&strip_);
    ClearStrip(dc);
    DrawVisible(dc);
    update();
}

void CContentsWindow::DrawAll(QPainter& dc) {
    ClearStrip(dc);
    DrawVisible(dc);
}

void CContentsWindow::Paint(QPainter& dc) {
    dc.drawImage(0, 0, strip_);
    // The outline goes on the window and not into the strip, so a repaint is enough to remove it.
    if (!feedback_.IsEmpty()) {
        QPen pen(Qt::white, 1, Qt::DashLine);
        dc.setPen(pen);
        dc.setBrush(Qt::NoBrush);
        // drawRect with a 1-pixel pen covers one pixel more than the rectangle's width and height,
        // hence the -1.
        dc.drawRect(ToQRect(feedback_).adjusted(0, 0, -1, -1));
    }
}

void CContentsWindow::ClearStrip(QPainter& dc) {
    dc.fillRect(0, 0, kWidth, kStripHeight, Qt::black);
}

void CContentsWindow::DrawVisible(QPainter& dc) {
    for (int32_t p = First(); p < First() + kItemsVisible && p <= Last(); ++p)
        DrawItem(dc, p);
}

RECT CContentsWindow::CellRect(int32_t k) {
    // The cell is 98 x 126 with its border. Inside it lie the 96 x 96 picture box and two rows 12
    // high; the dividing lines that DrawItem draws at y 102 and 116 fall just above the rows,
    // which start at 103 and 117.
    return RECT{kCellPitch * k + 4, 4, kCellPitch * k + 102, 130};
}
RECT CContentsWindow::PictureBox(int32_t k) {
    return RECT{kCellPitch * k + 5, 5, kCellPitch * k + 101, 101};
}
RECT CContentsWindow::SoundRow(int32_t k) {
    return RECT{kCellPitch * k + 5, 103, kCellPitch * k + 101, 115};
}
RECT CContentsWindow::EffectRow(int32_t k) {
    return RECT{kCellPitch * k + 5, 117, kCellPitch * k + 101, 129};
}

QString CContentsWindow::EffectName(int16_t effect) {
    const PageEffectRow* row = FindPageEffect(effect);
    // An effect code without a table row gives an empty label.
    return row ? QCoreApplication::translate("Mobra", row->shortName) : QString();
}

QString CContentsWindow::SoundName(const AnsiString& soundFile) {
    return SplitPath(soundFile).fname.ToQString();
}

CContentsWindow::PageInfo CContentsWindow::GetPageInfo(uint32_t page) {
    // A page without a mount record keeps the defaults of PageInfo.
    PageInfo info;
    if (const MountRecord* mount = PageMount(page)) {
        info.soundName = mount->soundFile;
        info.effect = mount->effect;
    }
    return info;
}

MountRecord* CContentsWindow::PageMount(uint32_t page) {
    CAlbumPage* p = doc_.Album().FindPage(page);
    if (!p)
        return nullptr;
    // Returns the first mount record, as a pointer into the page's own records. It must not be
    // held across anything that may replace them, such as StorePage.
    for (CObjectRecord& r : p->records)
        if (MountRecord* m = r.Get<MountRecord>())
            return m;
    return nullptr;
}

void CContentsWindow::DrawItem(QPainter& dc, int32_t page) {
    // The cell follows from First(), so the first item has to be set before an item is drawn, and
    // the page must be among the visible ones.
    const int32_t k = page - First();
    // What the strip shows is what the album holds, the shown page's edits
    // included.
    // A drag on the page is stored when it ends, as one step.
    if (static_cast<uint32_t>(page) == doc_.CurrentPage() && !View().Editor().IsTracking())
        View().StorePage();
    // Read after StorePage, so that the labels match the edits just stored.
    const PageInfo info = GetPageInfo(static_cast<uint32_t>(page));
    const RECT cell = CellRect(k);
    // The frame: the cell's outline and the two rows' upper edges.
    dc.save();
    dc.setPen(Qt::white);
    dc.setBrush(Qt::NoBrush);
    dc.drawRect(ToQRect(cell).adjusted(0, 0, -1, -1));
    // This and the next outline share the cell's sides and bottom; what they add is the upper edge
    // of each row.
    dc.drawRect(
        ToQRect(RECT{cell.left, cell.top + 98, cell.right, cell.bottom}).adjusted(0, 0, -1, -1));
    dc.drawRect(
        ToQRect(RECT{cell.left, cell.top + 112, cell.right, cell.bottom}).adjusted(0, 0, -1, -1));
    dc.restore();
    // The miniature of the whole page, centred in the black box.
    const RECT box = PictureBox(k);
    const QRect qbox = ToQRect(box);
    // Cleared first because a miniature need not fill the box, and may be missing altogether.
    dc.fillRect(qbox, Qt::black);
    if (const CAlbumPage* p = doc_.Album().FindPage(static_cast<uint32_t>(page))) {
        const QImage mini = miniatures_->Miniature(*p, qbox.size());
        if (!mini.isNull())
            dc.drawImage(qbox.left() + (qbox.width() - mini.width()) / 2,
                         qbox.top() + (qbox.height() - mini.height()) / 2, mini);
    }
    DrawLabel(dc, SoundRow(k), SoundName(info.soundName), kWhite);
    DrawLabel(dc, EffectRow(k), EffectName(info.effect), kWhite);
    // The page number, in white over a black shadow.
    static const QFont numberFont = [] {
        QFont f(MapFaceName(QStringLiteral("ＭＳ ゴシック"))); // not translated: a face name
        f.setPixelSize(18);
        f.setWeight(QFont::Normal);
        f.setStyleStrategy(QFont::NoAntialias);
        return f;
    }();
    dc.save();
    dc.setFont(numberFont);
    const QString number = QString::number(page);
    const int flags = Qt::TextSingleLine | Qt::AlignLeft | Qt::AlignTop;
    dc.setPen(Qt::black);
    // The shadow is the same text one pixel to the right and down, drawn first so that the white
    // number lies over it.
    dc.drawText(qbox.translated(1, 1), flags, number);
    dc.setPen(Qt::white);
    dc.drawText(qbox, flags, number);
    dc.restore();
    ShowStripRect(cell);
}

int32_t CContentsWindow::HitTest(int32_t x, int32_t y, int32_t& part) const {
    // Gives the cell's index, or -1 between cells, past the last page or outside the strip; `part`
    // is 1 for the sound row, 2 for the effect row and 0 elsewhere in the cell. On a miss `part`
    // is left as it was.
    for (int32_t k = 0; k < PageSize() && First() + k <= Last(); ++k) {
        if (!Inside(CellRect(k), x, y))
            continue;
        part = Inside(SoundRow(k), x, y) ? 1 : Inside(EffectRow(k), x, y) ? 2 : 0;
        return k;
    }
    return -1;
}

// ---- scrolling ----

void CContentsWindow::JumpTo(int32_t first) {
    // DrawItem paints over the old cells in place and asks for the repaint itself, so the strip is
    // not cleared here.
    SetFirst(first);
    QPainter dc(&strip_);
    DrawVisible(dc);
}

// Moves the strip's picture by one cell: 1 to the right, which frees the first cell, and -1 to the
// left, which frees the last. The caller then draws the freed cell.
void CContentsWindow::Shift(int dir) {
    View().ServiceSound(1);
    // A copy, because the strip is both source and target of the drawing.
    const QImage before = strip_.copy();
    QPainter dc(&strip_);
    dc.fillRect(0, 0, kWidth, kStripHeight, Qt::black);
    dc.drawImage(dir * kCellPitch, 0, before);
    const QRect freed = dir < 0 ? QRect(kCellPitch * (kItemsVisible - 1), 0,
                                        kWidth - kCellPitch * (kItemsVisible - 1), kStripHeight)
                                : QRect(0, 0, kCellPitch + 2, kStripHeight);
    dc.fillRect(freed, Qt::black);
    update();
}

void CContentsWindow::OnLineLeft(int32_t first) {
    // Set before DrawItem, which would otherwise work out the wrong cell for the page.
    SetFirst(first);
    Shift(1);
    QPainter dc(&strip_);
    DrawItem(dc, First());
}

void CContentsWindow::OnLineRight(int32_t first) {
    SetFirst(first);
    Shift(-1);
    const int32_t last = First() + kItemsVisible - 1;
    // When there is no page for the last place, it stays black as Shift left it.
    if (last <= Last()) {
        QPainter dc(&strip_);
        DrawItem(dc, last);
    }
}

void CContentsWindow::OnPageLeft(int32_t first) {
    // A page step can replace each visible cell, so shifting the picture would save nothing.
    JumpTo(first);
}

void CContentsWindow::OnPageRight(int32_t first) {
    JumpTo(first);
}

// ---- the mouse ----

bool CContentsWindow::Dragged(int32_t x, int32_t y) const {
    // Moving up to kDragSlop pixels on both axes still counts as a click; more on either axis
    // makes it a drag.
    return std::abs(x - press_.x) > kDragSlop || std::abs(y - press_.y) > kDragSlop;
}

void CContentsWindow::DrawFeedback(const RECT& r) {
    // Drawing the same rectangle again takes it away.
    const RECT old = feedback_;
    feedback_ = feedback_ == r ? RECT{} : r;
    // Old and new places are both repainted, with a pixel to spare around the outline.
    update(ToQRect(old).adjusted(-1, -1, 1, 1));
    update(ToQRect(feedback_).adjusted(-1, -1, 1, 1));
}

void CContentsWindow::MoveFeedback(int32_t x, int32_t y) {
    // The pressed cell's outline, moved as far as the mouse: cell 0 pressed at (50, 50) with the
    // mouse now at (70, 45) gives {24, -1, 122, 125}. A second call with the same point removes it
    // again.
    DrawFeedback(Moved(CellRect(pressedCell_), x - press_.x, y - press_.y));
}

void CContentsWindow::OnMouseDown(uint32_t, int32_t x, int32_t y) {
    int32_t part = 0;
    const int32_t k = HitTest(x, y, part);
    if (k < 0)
        return;
    // With the mouse grabbed, moves and the release arrive from outside the window too, which
    // scrolling during a drag depends on.
    grabMouse();
    captured_ = true;
    pressedCell_ = k;
    press_ = lastPoint_ = POINT{x, y};
    pressedPart_ = part;
    // The page is kept besides the cell, because scrolling during the drag puts other pages into
    // the cells.
    pressedPage_ = First() + k;
}

void CContentsWindow::OnMouseMove(uint32_t, int32_t x, int32_t y) {
    if (!captured_)
        return;
    // The outline is on screen exactly when lastPoint_ counts as dragged. It is taken away before
    // any scrolling and drawn anew at the end, when lastPoint_ is updated to match.
    if (Dragged(lastPoint_.x, lastPoint_.y))
        MoveFeedback(lastPoint_.x, lastPoint_.y);
    bool scrolled = true;
    // Left or right of the window scrolls by one page of the album; above or below the strip
    // scrolls by a whole screenful.
    if (x < 0)
        ScrollLineLeft();
    else if (x >= kWidth + 1)
        ScrollLineRight();
    else if (y < 0)
        ScrollPageLeft();
    else if (y >= kStripHeight + 1)
        ScrollPageRight();
    else
        scrolled = false;
    if (scrolled) {
        // The slot is taken only if it is free, and given back below only if it is this window's.
        if (!View().AutoScrollSlot())
            View().SetAutoScrollSlot(this);
    } else if (View().AutoScrollSlot() == this) {
        View().SetAutoScrollSlot(nullptr);
    }
    if (Dragged(x, y))
        MoveFeedback(x, y);
    lastPoint_ = POINT{x, y};
}

// Repeats the move at the cursor's present place, so that scrolling goes on while the mouse rests
// outside the strip.
void CContentsWindow::GetCursorPoint() {
    const QPoint at = mapFromGlobal(QCursor::pos());
    OnMouseMove(0, at.x(), at.y());
}

void CContentsWindow::OnMouseUp(uint32_t, int32_t x, int32_t y) {
    if (!captured_)
        return;
    releaseMouse();
    captured_ = false;
    if (View().AutoScrollSlot() == this)
        View().SetAutoScrollSlot(nullptr);
    if (pressedCell_ < 0)
        return;
    int32_t part = 0;
    // Tested against the cells as they are now. If page 2 was pressed and the strip has since
    // scrolled to first page 4, a release on cell 1 means page 5, and page 2 is moved there.
    const int32_t j = HitTest(x, y, part);
    const uint32_t pressed = static_cast<uint32_t>(pressedPage_);
    pressedCell_ = -1;
    // Judged by the last move, not by the release point. A drop outside the cells or on the page's
    // own cell changes nothing.
    if (Dragged(lastPoint_.x, lastPoint_.y)) {
        feedback_ = RECT{};
        update();
        if (j >= 0 && First() + j != pressedPage_)
            View().MovePageTo(pressed, static_cast<uint32_t>(First() + j));
        return;
    }
    // A click counts when press and release agree in both page and part.
    if (j < 0 || First() + j != pressedPage_ || part != pressedPart_)
        return;
    switch (part) {
    case 0:
        View().GoToPage(pressed);
        break;
    case 1:
        EditSound(pressed);
        break;
    case 2:
        EditEffect(pressed);
        break;
    }
}

// ---- the page's sound and effect ----

void CContentsWindow::ChangeMount(uint32_t page, const QString& text,
                                  const std::function<bool(MountRecord&)>& change) {
    // The order matters: the shown page's edits are stored first, so that the state taken next
    // includes them, and the mount is looked up after that because storing may replace the
    // records.
    View().StorePage();
    AlbumPagesState before = doc_.PagesState();
    MountRecord* mount = PageMount(page);
    // `change` returns false when there is nothing to alter, and must then leave the record
    // untouched, as no step is recorded.
    if (!mount || !change(*mount))
        return;
    doc_.PushPagesChange(text, std::move(before));
    // Any other page is not on view, so there is nothing to show again.
    if (page == doc_.CurrentPage())
        View().ShowPage();
}

void CContentsWindow::EditSound(uint32_t page) {
    // The current page uses the view's own sound settings; for other pages just the file is chosen
    // here.
    if (page == doc_.CurrentPage()) {
        View().SoundSettings();
        return;
    }
    // Tested before the dialog, so that the user is not asked for a file that could not be stored.
    if (!PageMount(page))
        return;
    AnsiString name;
    if (!ChooseSoundFile(name))
        return;
    ChangeMount(page, QCoreApplication::translate("Mobra", "サウンド設定"),
                [&name](MountRecord& m) {
                    // Choosing the same file again still counts as a change if the sound was off.
                    if (m.soundFile == name && m.soundOn == 1)
                        return false;
                    // A sound chosen is one to hear; whether it loops stays.
                    m.soundFile = name;
                    m.soundOn = 1;
                    return true;
                });
}

void CContentsWindow::EditEffect(uint32_t page) {
    const MountRecord* mount = PageMount(page);
    if (!mount)
        return;
    // The dialog works on a copy, and the mount pointer is not used after it; ChangeMount finds
    // the record again.
    int16_t effect = mount->effect;
    if (!Ui().PageEffectDialog(effect))
        return;
    ChangeMount(page, QCoreApplication::translate("Mobra", "ページ効果設定"),
                [effect](MountRecord& m) {
                    // Confirming the dialog with the old effect records no step.
                    if (m.effect == effect)
                        return false;
                    m.effect = static_cast<PageEffect>(effect);
                    return true;
                });
}
