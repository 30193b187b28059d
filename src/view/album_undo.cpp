/*
 * Puts the album back to the state before or after an edit, for page edits, page list changes and
 * settings. The commands hold full copies of both states and hand them to the document, which
 * tells its observers. They are pushed after the edit was made, so the first redo does nothing.
 */
#include "view/album_undo.h"

#include "view/dovu_doc.h"

CPageEditCommand::CPageEditCommand(CDovuDoc& doc, const QString& text, uint32_t page,
                                   std::optional<CAlbumPage> before, int beforeIndex,
                                   CAlbumPage after, uint64_t row)
    : QUndoCommand(text), doc_(doc), page_(page), row_(row), before_(std::move(before)),
      beforeIndex_(beforeIndex), after_(std::move(after)) {}

bool CPageEditCommand::mergeWith(const QUndoCommand* other) {
    const auto* next = dynamic_cast<const CPageEditCommand*>(other);
    // Qt asks only commands whose ids match, but the id is the same for every row, so row, page
    // and document are compared here.
    if (!next || next->row_ != row_ || next->page_ != page_ || &next->doc_ != &doc_)
        return false;
    after_ = next->after_;
    return true;
}

void CPageEditCommand::undo() {
    CAlbumFile& album = doc_.Album();
    // The present record leaves first. A page edited at index 2 of 5 now stands at index 4; taking
    // it out makes index 2 right again.
    album.TakePage(page_).reset();
    if (before_)
        album.InsertPageAt(static_cast<size_t>(beforeIndex_),
                           std::make_unique<CAlbumPage>(*before_));
    doc_.PageRestored(page_);
}

void CPageEditCommand::redo() {
    // QUndoStack::push calls redo at once, when the album already holds the change.
    if (done_) {
        done_ = false;
        return;
    }
    doc_.Album().ReplacePage(std::make_unique<CAlbumPage>(after_));
    doc_.PageRestored(page_);
}

CAlbumPagesCommand::CAlbumPagesCommand(CDovuDoc& doc, const QString& text, AlbumPagesState before,
                                       AlbumPagesState after)
    : QUndoCommand(text), doc_(doc), before_(std::move(before)), after_(std::move(after)) {}

void CAlbumPagesCommand::undo() {
    doc_.PagesRestored(before_);
}

void CAlbumPagesCommand::redo() {
    if (done_) {
        done_ = false;
        return;
    }
    doc_.PagesRestored(after_);
}

CAlbumSettingsCommand::CAlbumSettingsCommand(CDovuDoc& doc, const QString& text,
                                             AlbumSettingsSnapshot before,
                                             AlbumSettingsSnapshot after)
    : QUndoCommand(text), doc_(doc), before_(std::move(before)), after_(std::move(after)) {}

void CAlbumSettingsCommand::undo() {
    doc_.ApplySettings(before_);
}

void CAlbumSettingsCommand::redo() {
    if (done_) {
        done_ = false;
        return;
    }
    doc_.ApplySettings(after_);
}
