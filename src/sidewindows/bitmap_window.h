// CBitmapWindow: the picture files of the bitmap folder as a strip of six
// named thumbnails; a file dragged onto the album view becomes a bitmap
// picture there. Geometry, scrolling and the drag are the disc window's.
#pragma once

#include <QFileSystemWatcher>
#include <QTimer>

#include "platform/ansi_string.h"
#include "sidewindows/disc_window.h"

class CBitmapWindow : public CDiscWindow {
public:
    static constexpr int kSizeMessage = 2033;
    // "環境設定のビットマップファイルディレクトリが不正です。"
    static constexpr int kBadFolderMessage = 2035;
    // A drag size outside these bounds (either side) is refused.
    static constexpr int32_t kMinDragSide = 66;
    static constexpr int32_t kMaxDragSide = 3000;

    CBitmapWindow(CDovuView& view, QWidget* parent);

    // The list is made afresh and drawn before the window shows; while it
    // is open the folder is watched, so that files added, changed or
    // removed meanwhile show.
    void Open() override;
    void HideWindow() override;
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
    // The bitmap folder, resolved against the album's folder, as the
    // platform writes it.
    static QString FolderText();
    // The bitmap folder exists (the window may open).
    static bool FolderExists();
    // The watched folder changed: the list and the strip are made afresh.
    void FolderChanged();
    const QFileSystemWatcher& Watcher() const { return watcher_; }

protected:
    bool MayStartDrag() override;
    void MakeDroppedPicture(const RECT& pageRect, POINT at, uint32_t flags) override;

private:
    // The folder and the listed files, watched while the window is open.
    void Watch();

    QFileSystemWatcher watcher_;
    // A copy or a save touches a folder many times in a row: one refresh.
    QTimer settle_;
};
