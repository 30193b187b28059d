// The album document: the state the framework's document kept (title,
// modified flag) and the album's name. The album itself and all the work on
// it belong to the album view; the document only carries these values and
// tells the windows around it when they change.
#pragma once

#include <QString>
#include <functional>

#include "platform/ansi_string.h"

// What the document commands tell the windows next to the view. Each hook may
// stay empty (tools and tests have no such windows).
struct DocumentPeers {
    std::function<void()> titleChanged;       // the frame shows the new title
    std::function<void()> modifiedChanged;    // the frame's Save entry, for instance
    std::function<void()> updateStatusBar;    // the page and effect panes
    std::function<void()> contentsRedraw;     // the contents window redraws its entries
    std::function<void()> contentsRebuild;    // the contents window rebuilds itself
    std::function<void()> refreshDiscWindow;  // the image-disc window reads the disc again
    std::function<void()> resetThumbnails;    // the bitmap thumbnail list starts afresh
    std::function<void()> refreshPageDisplay; // the view's window is repainted
    std::function<void()> recomputeEditRect;  // edit size held to the screen
    std::function<void()> editRectChanged;    // scroll sizes, contents window layout
    std::function<void()> stopPlayback;       // automatic playback ends
    std::function<void()> stopPageSound;      // the page sound stops
};

class CDovuDoc {
public:
    // Title of an album that has never been saved or opened.
    static QString NewTitle() { return QStringLiteral("Mobra"); }
    // Album path of an album that has never been saved or opened.
    static AnsiString NewAlbumPath() { return AnsiString::Ascii("NEWALBUM.ALB"); }

    const QString& Title() const { return title_; }
    void SetTitle(const QString& title);

    bool IsModified() const { return modified_; }
    void SetModifiedFlag(bool modified);

    // The album path names a file that was opened or saved.
    bool HasFileName() const { return hasFileName_; }
    void SetHasFileName(bool has) { hasFileName_ = has; }

    // Windows-form path ("E:\ALBUM\A.ALB" or "/home/a/a.alb"); "NEWALBUM.ALB"
    // until a file was opened or saved.
    const AnsiString& AlbumPath() const { return albumPath_; }
    void SetAlbumPath(const AnsiString& path) { albumPath_ = path; }

    DocumentPeers peers;

private:
    QString title_ = NewTitle();
    AnsiString albumPath_ = NewAlbumPath();
    bool modified_ = false;
    bool hasFileName_ = false;
};
