#include "sidewindows/bitmap_window.h"

#include <QCoreApplication>
#include <QPainter>

#include "album/album_folders.h"
#include "album/program_values.h"
#include "editing/page_editor.h"
#include "imaging/thumbnail_list.h"
#include "objects/ui_services.h"
#include "ui/album_view_widget.h"
#include "view/dovu_view.h"

CBitmapWindow::CBitmapWindow(CDovuView& view, QWidget* parent) : CDiscWindow(view, parent) {
    isBitmapWindow_ = true;
}

void CBitmapWindow::FillItems() {
    CThumbnailList& list = View().Thumbnails();
    list.BuildList();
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
    const AnsiString folder = ResolveFolder(Program().bitmapFolder, Program().albumFolder);
    setWindowTitle(
        QCoreApplication::translate("Mobra", "ビットマップ (%1)").arg(folder.ToQString()));
}

QString CBitmapWindow::Label(const AnsiString& name) {
    const std::string& bytes = name.bytes();
    const size_t keep = bytes.size() > 4 ? bytes.size() - 4 : 0;
    return AnsiString::FromBytes(bytes.data(), keep).ToQString();
}

void CBitmapWindow::DrawItem(QPainter& dc, int32_t item) {
    const int32_t k = item - First();
    const RECT thumb = ThumbnailRect(k);
    CThumbnailList& list = View().Thumbnails();
    // A thumbnail that cannot be made leaves its place as it is.
    list.DrawThumbnail(&dc, item - 1, thumb);
    AnsiString name;
    list.GetName(name, item - 1);
    const RECT label = LabelRect(k);
    DrawLabel(dc, label, Label(name), RGB(255, 255, 255));
    ShowStripRect(thumb);
    ShowStripRect(label);
}

bool CBitmapWindow::MayStartDrag() {
    if (View().Thumbnails().HasChanged()) {
        View().RebuildBitmapList();
        return false;
    }
    return true;
}

SIZE CBitmapWindow::DragSize(SIZE natural) {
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
    auto fits = [](int32_t v) { return v >= kMinDragSide && v <= kMaxDragSide; };
    if (!fits(size.cx) || !fits(size.cy)) {
        if (DropTarget())
            DropTarget()->window()->activateWindow();
        ShowStringMessage(kSizeMessage);
        activateWindow();
        View().Cursors().SetArrow();
        return;
    }
    const RECT big{cx - size.cx / 2, cy - size.cy / 2, cx - size.cx / 2 + size.cx,
                   cy - size.cy / 2 + size.cy};
    BeginDrag(item, thumb, big, 8, x, y);
}

void CBitmapWindow::MakeDroppedPicture(const RECT& pageRect, POINT, uint32_t) {
    CThumbnailList& list = View().Thumbnails();
    AnsiString name;
    RECT natural;
    if (list.GetName(name, DraggedItem() - 1) != 1 ||
        list.GetNaturalSize(natural, DraggedItem() - 1) != 0)
        return;
    View().Editor().CreateBitmapPicture(name, pageRect, natural, 0);
}
