// The album document: the state the framework's document kept (title,
// modified flag) and the album's name. The album itself and all the work on
// it belong to the album view; the document only carries these values and
// tells the view's observer when they change.
#pragma once

#include <QString>

#include "platform/ansi_string.h"
#include "view/view_observer.h"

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

    // Told of title and modified changes (not owned; never null).
    void SetObserver(IViewObserver* observer) { observer_ = observer; }

private:
    IViewObserver silent_;
    IViewObserver* observer_ = &silent_;
    QString title_ = NewTitle();
    AnsiString albumPath_ = NewAlbumPath();
    bool modified_ = false;
    bool hasFileName_ = false;
};
