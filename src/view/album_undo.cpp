#include "view/album_undo.h"

#include "view/dovu_view.h"

CPageEditCommand::CPageEditCommand(CDovuView& view, const QString& text, uint32_t page,
                                   std::optional<CAlbumPage> before, int beforeIndex,
                                   CAlbumPage after)
    : QUndoCommand(text), view_(view), page_(page), before_(std::move(before)),
      beforeIndex_(beforeIndex), after_(std::move(after)) {}

void CPageEditCommand::undo() {
    CAlbumFile& album = view_.Album();
    album.TakePage(page_).reset();
    if (before_)
        album.InsertPageAt(static_cast<size_t>(beforeIndex_),
                           std::make_unique<CAlbumPage>(*before_));
    view_.ShowUndonePage(page_);
}

void CPageEditCommand::redo() {
    if (done_) {
        done_ = false;
        return;
    }
    view_.Album().ReplacePage(std::make_unique<CAlbumPage>(after_));
    view_.ShowUndonePage(page_);
}

CAlbumPagesCommand::CAlbumPagesCommand(CDovuView& view, const QString& text, AlbumPagesState before,
                                       AlbumPagesState after)
    : QUndoCommand(text), view_(view), before_(std::move(before)), after_(std::move(after)) {}

void CAlbumPagesCommand::Apply(const AlbumPagesState& state) {
    view_.Album().SetPages(state.pages);
    view_.SetPageCount(state.pageCount);
    view_.ShowUndonePage(state.currentPage);
}

void CAlbumPagesCommand::undo() {
    Apply(before_);
}

void CAlbumPagesCommand::redo() {
    if (done_) {
        done_ = false;
        return;
    }
    Apply(after_);
}

CAlbumSettingsCommand::CAlbumSettingsCommand(CDovuView& view, const QString& text,
                                             AlbumSettingsSnapshot before,
                                             AlbumSettingsSnapshot after)
    : QUndoCommand(text), view_(view), before_(std::move(before)), after_(std::move(after)) {}

void CAlbumSettingsCommand::undo() {
    view_.ApplyAlbumSettings(before_);
}

void CAlbumSettingsCommand::redo() {
    if (done_) {
        done_ = false;
        return;
    }
    view_.ApplyAlbumSettings(after_);
}
