// The three side windows of the main frame: made once after start-up,
// shown and hidden by their commands, and kept in step with the album, the
// image disc and the bitmap folder.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include "sidewindows/bitmap_window.h"
#include "sidewindows/contents_window.h"
#include "sidewindows/disc_window.h"
#include "ui/command_table.h"
#include "view/view_observer.h"

class CAlbumViewWidget;
class CDovuView;

class CSideWindows : public QObject, public IViewObserver {
public:
    // The windows are children of `frame`; their commands go into `commands`
    // (the frame's table).
    CSideWindows(CDovuView& view, QWidget& frame, ICommandTable& commands,
                 CAlbumViewWidget& viewWidget);
    ~CSideWindows() override;

    // Makes the windows and registers their commands; false when one could
    // not be made.
    bool Create();
    void HideAll();

    // The window commands: shown when hidden, hidden when shown.
    void ToggleDiscWindow();
    void ToggleBitmapWindow();
    void ToggleContentsWindow();
    // The image-disc window shown (and brought up) with the disc in use.
    void ShowDiscWindow();

    CDiscWindow* Disc() const { return disc_; }
    CBitmapWindow* Bitmap() const { return bitmap_; }
    CContentsWindow* Contents() const { return contents_; }

    // ---- IViewObserver (told by the application) ----
    void ContentsChanged(bool rebuild) override;
    void DiscChanged() override;
    void BitmapFolderChanged() override;
    void BitmapListRebuilt() override;

private:
    void RegisterCommands();
    // The contents window follows the album at the next pass of the event
    // loop, once for any number of changes.
    void ContentsLater();
    // Placed beside the frame the first time it is shown.
    void PlaceFirstTime(QWidget& w, int slot);

    CDovuView& view_;
    QWidget& frame_;
    ICommandTable& commands_;
    CAlbumViewWidget& viewWidget_;
    // Children of the frame, which deletes them with itself; the ones still
    // there go with this object.
    QPointer<CDiscWindow> disc_;
    QPointer<CBitmapWindow> bitmap_;
    QPointer<CContentsWindow> contents_;
    QTimer contentsTimer_;
    bool placed_[3] = {false, false, false};
};
