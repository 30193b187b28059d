#include "view/dovu_doc.h"

void CDovuDoc::SetTitle(const QString& title) {
    if (title_ == title)
        return;
    title_ = title;
    observer_->TitleChanged();
}

void CDovuDoc::SetModifiedFlag(bool modified) {
    if (modified_ == modified)
        return;
    modified_ = modified;
    observer_->ModifiedChanged();
}
