// The album document: the state the framework's document kept (title,
// modified flag) and the album's name. The album itself and all the work on
// it belong to the album view; the document only carries these values and
// tells the view's observer when they change.
#pragma once

#include <QString>
#include <QUndoStack>
#include <cstdint>

#include "platform/ansi_string.h"
#include "view/view_observer.h"

class CDovuDoc {
public:
    CDovuDoc();
    CDovuDoc(const CDovuDoc&) = delete;
    CDovuDoc& operator=(const CDovuDoc&) = delete;

    // Title of an album that has never been saved or opened.
    static QString NewTitle() { return QStringLiteral("Mobra"); }
    // Album path of an album that has never been saved or opened.
    static AnsiString NewAlbumPath() { return AnsiString::Ascii("NEWALBUM.ALB"); }

    const QString& Title() const { return title_; }
    void SetTitle(const QString& title);

    // Modified: the undo stack is away from its clean (saved) step, or a
    // change was made that no undo step holds.
    bool IsModified() const { return changedOutsideUndo_ || !undo_.isClean(); }
    // Marks a change no undo step holds (false: none).
    void SetChangedOutsideUndo(bool changed);
    // The album as saved: the current step becomes the clean one.
    void MarkSaved();
    // A new or opened album: no step to undo, nothing modified.
    void ResetUndo();
    // Counts every change of the album's state (a step done, undone or
    // redone, a change outside the steps, a save, a new album), so that a
    // watcher can tell whether anything happened since it last looked.
    uint64_t Revision() const { return revision_; }

    // Every edit of the album is one step here.
    QUndoStack& Undo() { return undo_; }
    const QUndoStack& Undo() const { return undo_; }

    // The album path names a file that was opened or saved.
    bool HasFileName() const { return hasFileName_; }
    void SetHasFileName(bool has) { hasFileName_ = has; }

    // Windows-form path ("E:\ALBUM\A.ALB" or "/home/a/a.alb"); "NEWALBUM.ALB"
    // until a file was opened or saved.
    const AnsiString& AlbumPath() const { return albumPath_; }
    void SetAlbumPath(const AnsiString& path) { albumPath_ = path; }

    // Told of title and modified changes (not owned; nullptr: nobody).
    void SetObserver(IViewObserver* observer) { observer_ = observer ? observer : &silent_; }

private:
    IViewObserver silent_;
    IViewObserver* observer_ = &silent_;
    QString title_ = NewTitle();
    AnsiString albumPath_ = NewAlbumPath();
    QUndoStack undo_;
    bool changedOutsideUndo_ = false;
    uint64_t revision_ = 0;
    void NotifyModified() {
        ++revision_;
        observer_->ModifiedChanged();
    }
    bool hasFileName_ = false;
};
