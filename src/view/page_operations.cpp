/*
 * Changes the album's set of pages as undoable steps: Begin stores the shown page and takes the
 * state before, the operation alters records, page count and current number, and Commit stores
 * again and pushes the old state under a translated name. The order inside each operation matters,
 * because StorePage writes the live objects to whatever number is current at that moment.
 * CPageCommands instead edits the shown page's mount or flips the view's editing switches.
 */
#include "view/page_operations.h"

#include <QCoreApplication>
#include <algorithm>

#include "album/album_limits.h"
#include "objects/ui_services.h"
#include "view/document_view.h"
#include "view/dovu_doc.h"
#include "view/dovu_view.h"

namespace {
// Only marked for translation here; Commit looks the text up when the step is made.
const char* const kNewPageText = QT_TRANSLATE_NOOP("Mobra", "新規ページ");
} // namespace

CPageOperations::CPageOperations(CDovuDoc& doc, IDocumentView& view) : doc_(doc), view_(view) {}

bool CPageOperations::RefuseAtLimit() const {
    if (doc_.PageCount() < kPagesMax)
        return false;
    ShowMessageText(AlbumLimitMessage(AlbumLimit::Pages));
    return true;
}

bool CPageOperations::NewPageAt(uint32_t n, bool storeFirst) {
    if (storeFirst)
        view_.StorePage();
    // The count and the current number change before the view is asked, so a false result does not
    // undo them.
    doc_.SetPageCount(doc_.PageCount() + 1);
    doc_.SetCurrentPage(n);
    return view_.ShowNewPage();
}

AlbumPagesState CPageOperations::Begin() {
    // Stored before the state is taken, so that undo also brings back the latest edits of the
    // shown page.
    view_.StorePage();
    return doc_.PagesState();
}

void CPageOperations::Commit(const char* text, AlbumPagesState before) {
    // The new page's record is in the album, so that redo brings it back.
    view_.StorePage();
    doc_.PushPagesChange(QCoreApplication::translate("Mobra", text), std::move(before));
}

void CPageOperations::AppendPage() {
    if (view_.IsPlayback())
        return;
    if (view_.IsEffectInProgress())
        view_.EndEffect();
    if (RefuseAtLimit())
        return;
    view_.BeginWaitCursor();
    AlbumPagesState before = Begin();
    // The argument is worked out before NewPageAt raises the count: with 5 pages the new one is
    // number 6 and the count becomes 6.
    NewPageAt(doc_.PageCount() + 1, false);
    Commit(kNewPageText, std::move(before));
    view_.RestoreCursor();
}

void CPageOperations::InsertPage() {
    if (view_.IsPlayback() || RefuseAtLimit())
        return;
    AlbumPagesState before = Begin();
    // With 5 pages and page 3 current, pages 3 to 5 become 4 to 6 and number 3 is free for the new
    // page.
    doc_.Album().OpenGap(doc_.CurrentPage());
    // Stored just now: storing again would put the shown page into the gap.
    NewPageAt(doc_.CurrentPage(), false);
    Commit(QT_TRANSLATE_NOOP("Mobra", "ページ挿入"), std::move(before));
}

void CPageOperations::DuplicatePage() {
    // A page still being built cannot be stored, and its copy would be missing.
    if (view_.IsPlayback() || view_.IsBusy() || RefuseAtLimit())
        return;
    AlbumPagesState before = Begin();
    doc_.Album().OpenGap(doc_.CurrentPage());
    // The stored original has moved up by one, and the live objects now fill the gap under the
    // current number: duplicating page 3 leaves equal pages 3 and 4, with 3 still shown.
    view_.StorePage();
    doc_.SetPageCount(doc_.PageCount() + 1);
    view_.RedrawPage();
    Commit(QT_TRANSLATE_NOOP("Mobra", "ページ複製"), std::move(before));
}

void CPageOperations::DeletePageCommand() {
    if (view_.IsPlayback())
        return;
    if (ShowStringMessage(page_msg::kAskDeletePage, MsgButtons::OkCancel) != MsgResult::Ok)
        return;
    AlbumPagesState before = Begin();
    // Lowers the page count as well, so the tests below see the count after the deletion.
    DeletePageAt(doc_.CurrentPage());
    if (doc_.PageCount() == 0) {
        // The shown objects were the deleted page's: they are not stored.
        NewPageAt(1, false);
    } else {
        // Only after deleting the last page: page 5 of 5 leaves a count of 4, so page 4 is shown.
        // Otherwise the number stays and the following page has moved into it.
        if (doc_.CurrentPage() > doc_.PageCount())
            doc_.SetCurrentPage(doc_.PageCount());
        view_.ShowPage();
    }
    Commit(QT_TRANSLATE_NOOP("Mobra", "ページ削除"), std::move(before));
}

void CPageOperations::DeletePageAt(uint32_t n) {
    view_.StopBuilding();
    doc_.Album().DeletePage(n);
    // The count is unsigned and would wrap round below 0.
    if (doc_.PageCount() > 0)
        doc_.SetPageCount(doc_.PageCount() - 1);
}

void CPageOperations::MovePageTo(uint32_t from, uint32_t to) {
    const uint32_t count = doc_.PageCount();
    // A number outside the album would leave a hole in the page numbers.
    if (from == to || from < 1 || to < 1 || from > count || to > count)
        return;
    AlbumPagesState before = Begin();
    doc_.Album().MovePage(from, to);
    const uint32_t current = doc_.CurrentPage();
    // Only numbers from the lower to the higher of the two get another page: moving 2 to 5 changes
    // 2, 3, 4 and 5, while a view on 1 or 6 needs no redraw.
    if (current >= std::min(from, to) && current <= std::max(from, to))
        view_.ShowPage();
    // Pushed without Commit: Begin has stored the shown page already, and the move makes no new
    // page whose record is still to come.
    doc_.PushPagesChange(QCoreApplication::translate("Mobra", "ページの移動"), std::move(before));
}

bool CPageOperations::CanAppendPage() const {
    return !view_.IsPlayback() && doc_.PageCount() < kPagesMax;
}

bool CPageOperations::CanInsertPage() const {
    return CanAppendPage();
}

bool CPageOperations::CanDuplicatePage() const {
    return CanAppendPage() && !view_.IsBusy();
}

bool CPageOperations::CanDeletePage() const {
    return !view_.IsPlayback();
}

// ---- the page commands ----

void CPageCommands::MountSettings() {
    if (!CanMountSettings())
        return;
    CPageObject* mount = view_.Mount();
    if (!mount)
        return;
    mount->Edit(0, 0, 0);
    view_.UpdateRect(mount->GetRect());
    // The text given to StorePage names the undo step.
    view_.StorePage(QCoreApplication::translate("Mobra", "台紙設定"));
}

void CPageCommands::PageEffectSettings() {
    if (!CanPageEffectSettings())
        return;
    CPageObject* mount = view_.Mount();
    if (!mount)
        return;
    mount->EditPageEffect();
    view_.StorePage(QCoreApplication::translate("Mobra", "改ページ効果設定"));
    view_.Observer().PageChanged();
}

void CPageCommands::ToggleSound() {
    if (view_.soundOffInEditing) {
        // Cleared before the start, because StartPageSound reads this switch and stays silent
        // while it is set.
        view_.soundOffInEditing = 0;
        view_.StartPageSound();
    } else {
        view_.soundOffInEditing = 1;
        view_.StopPageSound();
    }
}

void CPageCommands::TogglePageEffects() {
    view_.effectsOffInEditing = view_.effectsOffInEditing ? 0 : 1;
}

bool CPageCommands::CanMountSettings() const {
    return !view_.IsPlayback() && !view_.IsBusy();
}

bool CPageCommands::IsSoundChecked() const {
    // The view keeps the switch inverted: 0 means that sounds are on.
    return view_.soundOffInEditing == 0;
}

bool CPageCommands::CanTogglePageEffects() const {
    return !view_.IsBusy();
}

bool CPageCommands::IsPageEffectsChecked() const {
    return view_.effectsOffInEditing == 0;
}

// ---- the view's names ----

bool CDovuView::NewPageAt(uint32_t n) {
    return pageOps_->NewPageAt(n);
}
void CDovuView::AppendPage() {
    pageOps_->AppendPage();
}
void CDovuView::InsertPage() {
    pageOps_->InsertPage();
}
void CDovuView::DuplicatePage() {
    pageOps_->DuplicatePage();
}
void CDovuView::DeletePageCommand() {
    pageOps_->DeletePageCommand();
}
void CDovuView::MovePageTo(uint32_t from, uint32_t to) {
    pageOps_->MovePageTo(from, to);
}
void CDovuView::DeletePageAt(uint32_t n) {
    pageOps_->DeletePageAt(n);
}
