/*
 * Shows the picture files of a folder as strip items, keeps the strip in step with that folder
 * while the window is open, and turns a dragged file into a bitmap picture on a page. Strip items
 * count from 1 but entries of the view's thumbnail list from 0, so the list is given `item - 1`.
 * Opening refreshes, shows, then watches; a change on disk restarts a short timer, and when it
 * runs out the list is cleared, refilled and watched again. A drag carries a picture-sized
 * rectangle, and the drop passes the final one to the page editor.
 */
#include "sidewindows/bitmap_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPainter>

#include "album/album_folders.h"
#include "album/program_values.h"
#include "editing/page_editor.h"
#include "imaging/thumbnail_list.h"
#include "objects/ui_services.h"
#include "platform/native_path.h"
#include "platform/qt_convert.h"
#include "ui/album_view_widget.h"
#include "view/dovu_view.h"

CBitmapWindow::CBitmapWindow(CDovuView& view, QWidget* parent) : CDiscWindow(view, parent) {
    isBitmapWindow_ = true;
    settle_.setSingleShot(true);
    settle_.setInterval(150);
    // Each watcher signal restarts the single-shot timer, so FolderChanged runs once, 150 ms after
    // the last signal of a burst.
    connect(&settle_, &QTimer::timeout, this, [this] { FolderChanged(); });
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { settle_.start(); });
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] { settle_.start(); });
}

void CBitmapWindow::Open() {
    // The strip shows the folder as it is now, not as it was last shown.
    RefreshWindow();
    CDiscWindow::Open();
    // Comes last because Watch takes the file names from the thumbnail list.
    Watch();
}

void CBitmapWindow::HideWindow() {
    // A refresh still waiting in the timer is dropped along with the watched paths.
    settle_.stop();
    // The emptiness tests are needed because removePaths prints a warning when given an empty
    // list.
    if (!watcher_.files().isEmpty())
        watcher_.removePaths(watcher_.files());
    if (!watcher_.directories().isEmpty())
        watcher_.removePaths(watcher_.directories());
    CDiscWindow::HideWindow();
}

void CBitmapWindow::Watch() {
    if (!watcher_.files().isEmpty())
        watcher_.removePaths(watcher_.files());
    if (!watcher_.directories().isEmpty())
        watcher_.removePaths(watcher_.directories());
    // With no folder to watch, the method ends here with the old paths already removed.
    const std::string folder = ToNativePath(CThumbnailList::ListFolder());
    if (folder.empty() || !QDir(QFile::decodeName(folder.c_str())).exists())
        return;
    // The folder itself reports files added or removed; the single files are listed too because a
    // change of content alone need not touch the folder.
    QStringList paths{QFile::decodeName(folder.c_str())};
    CThumbnailList& list = View().Thumbnails();
    for (int32_t i = 0; i < list.EntryCount(); ++i) {
        AnsiString name;
        if (list.GetName(name, i) == 1)
            paths << QFile::decodeName(ToNativePath(CThumbnailList::ListFolder() + name).c_str());
    }
    watcher_.addPaths(paths);
}

void CBitmapWindow::FolderChanged() {
    if (!isVisible())
        return;
    // Changed files need new thumbnails: the list starts afresh.
    View().Thumbnails().ClearList();
    RefreshWindow();
    update();
    // The paths are set again after each refresh: the watcher stops following a file that was
    // removed or renamed, and new files are not in it yet.
    Watch();
}

QString CBitmapWindow::FolderText() {
    const AnsiString folder = ResolveFolder(Program().bitmapFolder, Program().albumFolder);
    const std::string native = ToNativePath(folder);
    // A folder without a native form is shown as its resolved text instead.
    return native.empty() ? folder.ToQString()
                          : QDir::toNativeSeparators(QFile::decodeName(native.c_str()));
}

bool CBitmapWindow::FolderExists() {
    const std::string native = ToNativePath(CThumbnailList::ListFolder());
    return !native.empty() && QDir(QFile::decodeName(native.c_str())).exists();
}

void CBitmapWindow::FillItems() {
    CThumbnailList& list = View().Thumbnails();
    list.BuildList();
    // An empty list gives the range 0 to 0, so no real item number is in it; n files give 1 to n.
    const int32_t n = list.EntryCount();
    if (n != 0)
        SetRange(1, n);
    else
        SetRange(0, 0);
}

void CBitmapWindow::RefreshWindow() {
    CDiscWindow::RefreshWindow();
    SetTitle();
}

void CBitmapWindow::SetTitle() {
    setWindowTitle(QCoreApplication::translate("Mobra", "ビットマップ (%1)").arg(FolderText()));
}

QString CBitmapWindow::Label(const AnsiString& name) {
    // Everything before the last dot, however long the extension is.
    const std::string& bytes = name.bytes();
    // "a.b.bmp" gives "a.b", a name without a dot stays whole, and ".bmp" gives an empty label.
    const size_t dot = bytes.rfind('.');
    return AnsiString::FromBytes(bytes.data(), dot == std::string::npos ? bytes.size() : dot)
        .ToQString();
}

void CBitmapWindow::DrawItem(QPainter& dc, int32_t item) {
    const int32_t k = item - First();
    const RECT thumb = ThumbnailRect(k);
    CThumbnailList& list = View().Thumbnails();
    // A thumbnail that cannot be made leaves its place as it is; one with
    // transparent parts shows the strip's own background through them.
    if (list.SelectThumbnail(&dc, item - 1) == 0 && list.CurrentBitmap().hasAlphaChannel())
        DrawBackground(dc, ToQRect(thumb));
    list.DrawThumbnail(&dc, item - 1, thumb);
    AnsiString name;
    list.GetName(name, item - 1);
    const RECT label = LabelRect(k);
    DrawLabel(dc, label, Label(name), RGB(255, 255, 255));
    ShowStripRect(thumb);
    ShowStripRect(label);
}

bool CBitmapWindow::MayStartDrag() {
    // A list that no longer matches is rebuilt and this drag refused, since the item under the
    // mouse may have become another file.
    if (View().Thumbnails().HasChanged()) {
        View().RebuildBitmapList();
        return false;
    }
    return true;
}

SIZE CBitmapWindow::DragSize(SIZE natural) {
    // 64-bit arithmetic keeps the products from overflowing. 600 x 800 gives 192 x 256, 800 x 600
    // gives 170 x 128, and a square gives 128 x 128. An empty size gives 0 x 0, which StartDrag
    // refuses.
    const int64_t w = natural.cx, h = natural.cy;
    if (w <= 0 || h <= 0)
        return SIZE{0, 0};
    if (w < h)
        return SIZE{192, static_cast<int32_t>(std::min<int64_t>(192 * h / w, INT32_MAX))};
    return SIZE{static_cast<int32_t>(std::min<int64_t>(128 * w / h, INT32_MAX)), 128};
}

void CBitmapWindow::StartDrag(int32_t x, int32_t y) {
    const int32_t k = HitTest(x, y);
    if (k < 0)
        return;
    const int32_t item = First() + k;
    const RECT thumb = ToScreen(ThumbnailRect(k));
    const int32_t cx = (thumb.left + thumb.right) / 2, cy = (thumb.top + thumb.bottom) / 2;
    RECT natural;
    const SIZE size = View().Thumbnails().GetNaturalSize(natural, item - 1) == 0
                          ? DragSize(SIZE{natural.Width(), natural.Height()})
                          : SIZE{0, 0};
    // DragSize makes no side of a non-empty picture shorter than 128, so the lower bound catches
    // the 0 x 0 of an unreadable or empty one. The upper bound catches extreme shapes: 100 x 2000
    // would become 192 x 3840.
    auto fits = [](int32_t v) { return v >= kMinDragSide && v <= kMaxDragSide; };
    if (!fits(size.cx) || !fits(size.cy)) {
        if (DropTarget())
            DropTarget()->window()->activateWindow();
        ShowStringMessage(kSizeMessage);
        activateWindow();
        View().Cursors().SetArrow();
        return;
    }
    // Centred on the thumbnail; right and bottom are counted from left and top, so an odd side
    // loses no pixel to the halving.
    const RECT big{cx - size.cx / 2, cy - size.cy / 2, cx - size.cx / 2 + size.cx,
                   cy - size.cy / 2 + size.cy};
    BeginDrag(item, thumb, big, 8, x, y);
}

void CBitmapWindow::MakeDroppedPicture(const RECT& pageRect, POINT, uint32_t) {
    CThumbnailList& list = View().Thumbnails();
    AnsiString name;
    RECT natural;
    // The two calls report success differently: GetName by 1, GetNaturalSize by 0. If either
    // fails, no picture is made.
    if (list.GetName(name, DraggedItem() - 1) != 1 ||
        list.GetNaturalSize(natural, DraggedItem() - 1) != 0)
        return;
    View().Editor().CreateBitmapPicture(name, pageRect, natural, 0);
}
