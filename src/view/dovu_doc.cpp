#include "view/dovu_doc.h"

void CDovuDoc::SetTitle(const QString& title) {
    if (title_ == title)
        return;
    title_ = title;
    observer_->TitleChanged();
}

CDovuDoc::CDovuDoc() {
    // Steps come and go with every edit, undo and redo: the commands that
    // name them follow, and the modified state with the clean step.
    QObject::connect(&undo_, &QUndoStack::indexChanged, [this] { NotifyModified(); });
}

void CDovuDoc::SetChangedOutsideUndo(bool changed) {
    changedOutsideUndo_ = changed;
    NotifyModified();
}

void CDovuDoc::MarkSaved() {
    changedOutsideUndo_ = false;
    undo_.setClean();
    NotifyModified();
}

void CDovuDoc::ResetUndo() {
    changedOutsideUndo_ = false;
    undo_.clear();
    NotifyModified();
}
