#include "view/dovu_doc.h"

void CDovuDoc::SetTitle(const QString& title) {
    if (title_ == title)
        return;
    title_ = title;
    if (peers.titleChanged)
        peers.titleChanged();
}

void CDovuDoc::SetModifiedFlag(bool modified) {
    if (modified_ == modified)
        return;
    modified_ = modified;
    if (peers.modifiedChanged)
        peers.modifiedChanged();
}
