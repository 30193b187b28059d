/*
 * Creates the disc, bitmap and contents windows, ties each to a menu command and passes changes of
 * the album, disc and bitmap folder on to them. Create has to succeed before the toggle methods
 * run, because these use the window pointers unchecked. The picture strips are refreshed at once,
 * whereas redraws of the contents window go through ContentsLater and a timer. Each toggle ends
 * with UpdateCommandUi, so that the commands match what is visible.
 */
#include "sidewindows/side_windows.h"

#include <QUndoStack>

#include "objects/ui_services.h"
#include "sidewindows/bitmap_window.h"
#include "sidewindows/contents_window.h"
#include "sidewindows/disc_window.h"
#include "ui/album_view_widget.h"
#include "ui/command_ids.h"
#include "view/dovu_view.h"
#include "view/page_miniatures.h"

CSideWindows::CSideWindows(CDovuView& view, QWidget& frame, ICommandTable& commands,
                           CAlbumViewWidget& viewWidget)
    : view_(view), frame_(frame), commands_(commands), viewWidget_(viewWidget) {
    // A single shot of 0 ms fires once control is back in the event loop, so many changes in a row
    // cost one redraw. Visibility is tested when it fires, not when it is started.
    contentsTimer_.setSingleShot(true);
    contentsTimer_.setInterval(0);
    connect(&contentsTimer_, &QTimer::timeout, this, [this] {
        if (contents_ && contents_->isVisible())
            contents_->Redraw();
    });
}

CSideWindows::~CSideWindows() {
    // If the frame has already deleted a window as its child, data() is null and delete does
    // nothing.
    delete disc_.data();
    delete bitmap_.data();
    delete contents_.data();
}

bool CSideWindows::Create() {
    try {
        disc_ = new CDiscWindow(view_, &frame_);
        bitmap_ = new CBitmapWindow(view_, &frame_);
        contents_ = new CContentsWindow(view_, view_.Document(), &frame_);
    } catch (const std::bad_alloc&) {
        // Leaves before any command or signal is connected, so neither can reach a window that was
        // not made.
        return false;
    }
    disc_->SetDropTarget(&viewWidget_);
    bitmap_->SetDropTarget(&viewWidget_);
    disc_->Create();
    bitmap_->Create();
    contents_->Create();
    // Every change of the album reaches the contents window: stores, page
    // moves, undo and redo are all steps of the undo stack.
    connect(&view_.Document().Undo(), &QUndoStack::indexChanged, this, [this] { ContentsLater(); });
    RegisterCommands();
    return true;
}

void CSideWindows::RegisterCommands() {
    // The rule runs at each query, so playback and visibility are current. It holds a plain
    // pointer, and the window must outlive the queries.
    auto rule = [this](QWidget* w) {
        return [this, w] { return CommandState{!view_.IsPlayback(), w->isVisible()}; };
    };
    commands_.RegisterCommand(
        cmd::DiscWindow, [this] { ToggleDiscWindow(); }, rule(disc_));
    commands_.RegisterCommand(
        cmd::BitmapWindow, [this] { ToggleBitmapWindow(); }, rule(bitmap_));
    commands_.RegisterCommand(
        cmd::ContentsWindow, [this] { ToggleContentsWindow(); }, rule(contents_));
}

void CSideWindows::PlaceFirstTime(QWidget& w, int slot) {
    // Each slot is placed once, so a window the user has moved stays there when reopened.
    if (placed_[slot])
        return;
    placed_[slot] = true;
    // The two picture strips down the frame's right side, the contents
    // strip along its bottom, where the page leaves room on a large screen.
    // The strips start below the toolbars, however many rows they take.
    const QRect f = frame_.geometry();
    const int viewTop = viewWidget_.mapToGlobal(QPoint(0, 0)).y();
    // Slot 0 is the disc and slot 1 the bitmap window. With viewTop at 120 they start at y = 136
    // and 286; max keeps the left edge from going below 0 on a narrow frame.
    if (slot < 2)
        w.move(std::max(0, f.right() - w.width() - 16), viewTop + 16 + 150 * slot);
    else
        w.move(f.left() + 16, std::max(0, f.bottom() - w.height() - 60));
}

void CSideWindows::ToggleDiscWindow() {
    if (disc_->isVisible()) {
        disc_->HideWindow();
    } else if (view_.EnsureDisc() != -2) {
        disc_->SetTitle();
        PlaceFirstTime(*disc_, 0);
        disc_->Open();
    }
    commands_.UpdateCommandUi();
}

// Unlike the toggle, this never hides the window: one already open gets a new title and fresh
// contents.
void CSideWindows::ShowDiscWindow() {
    if (!disc_)
        return;
    if (!disc_->isVisible()) {
        ToggleDiscWindow();
    } else {
        disc_->SetTitle();
        disc_->RefreshWindow();
    }
    disc_->raise();
}

void CSideWindows::ToggleBitmapWindow() {
    if (bitmap_->isVisible()) {
        // Without its folder the window stays closed and a message says so.
        bitmap_->HideWindow();
    } else if (!CBitmapWindow::FolderExists()) {
        ShowStringMessage(CBitmapWindow::kBadFolderMessage, MsgButtons::Ok, MsgIcon::Exclamation);
    } else {
        bitmap_->SetTitle();
        PlaceFirstTime(*bitmap_, 1);
        bitmap_->Open();
    }
    commands_.UpdateCommandUi();
}

void CSideWindows::ToggleContentsWindow() {
    if (contents_->isVisible()) {
        contents_->HideWindow();
    } else {
        PlaceFirstTime(*contents_, 2);
        contents_->Open();
    }
    commands_.UpdateCommandUi();
}

void CSideWindows::HideAll() {
    // The casts give the list one common element type. Windows that do not exist are skipped.
    for (CBrowserWindow* w :
         {static_cast<CBrowserWindow*>(disc_.data()), static_cast<CBrowserWindow*>(bitmap_.data()),
          static_cast<CBrowserWindow*>(contents_.data())})
        if (w)
            w->HideWindow();
    commands_.UpdateCommandUi();
}

void CSideWindows::ContentsLater() {
    contentsTimer_.start();
}

void CSideWindows::ContentsChanged(bool) {
    ContentsLater();
}

void CSideWindows::DiscChanged() {
    // The strip takes up the new picture count at once. The miniatures are emptied before the
    // delayed redraw, so it cannot show pages with the former disc's pictures.
    if (disc_)
        disc_->RefreshWindow();
    if (contents_)
        contents_->Miniatures().Clear();
    ContentsLater();
}

void CSideWindows::BitmapFolderChanged() {
    // The list is emptied before the window refreshes, so old thumbnails are not taken from it.
    view_.Thumbnails().ClearList();
    if (bitmap_) {
        bitmap_->RefreshWindow();
        bitmap_->SetTitle();
    }
    if (contents_)
        contents_->Miniatures().Clear();
    ContentsLater();
}

// The folder is still the same here, so the title and the miniatures are kept.
void CSideWindows::BitmapListRebuilt() {
    if (bitmap_)
        bitmap_->RefreshWindow();
    ContentsLater();
}
