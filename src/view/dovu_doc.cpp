#include "view/dovu_doc.h"

#include <QCoreApplication>
#include <algorithm>
#include <new>

#include "album/album_folders.h"
#include "album/program_values.h"
#include "imaging/disc_access.h"
#include "objects/page_mount.h"
#include "platform/win_path.h"
#include "render/page_compositor.h"
#include "render/record_mapping.h"

MountRecord NewMountRecord(const RECT& page) {
    CPageMount fresh;
    fresh.SetRect(page);
    return *MakeObjectRecord(fresh)->Get<MountRecord>();
}

bool IsPageChange(const CAlbumPage* before, const CAlbumPage& after) {
    if (before)
        return !(*before == after);
    if (after.records.size() != 1)
        return true;
    const MountRecord* mount = after.records[0].Get<MountRecord>();
    if (!mount)
        return true;
    // Only the mount's settings count: its rectangle follows the page area,
    // which may have been set again since the mount was made.
    return !(*mount == NewMountRecord(mount->rect));
}

CDovuDoc::CDovuDoc() {
    // Steps come and go with every edit, undo and redo: the commands that
    // name them follow, and the modified state with the clean step.
    QObject::connect(&undo_, &QUndoStack::indexChanged, [this] { NotifyModified(); });
}

CDovuDoc::~CDovuDoc() {
    // The stack's steps go with it; nobody is told of that.
    QObject::disconnect(&undo_, nullptr, nullptr, nullptr);
}

void CDovuDoc::AddObserver(IDocumentObserver* observer) {
    if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void CDovuDoc::RemoveObserver(IDocumentObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void CDovuDoc::NotifyModified() {
    ++revision_;
    Notify([](IDocumentObserver& o) { o.ModifiedChanged(); });
}

void CDovuDoc::SetTitle(const QString& title) {
    if (title_ == title)
        return;
    title_ = title;
    Notify([](IDocumentObserver& o) { o.TitleChanged(); });
}

// ---- settings ----

void CDovuDoc::SetLargestEditSize(int width, int height) {
    largestWidth_ = width;
    largestHeight_ = height;
}

void CDovuDoc::SetEditRect(const RECT& r) {
    editRect_ = CPageCompositor::HeldEditRect(r, largestWidth_, largestHeight_);
    Notify([](IDocumentObserver& o) { o.EditRectChanged(); });
}

AlbumSettingsSnapshot CDovuDoc::SettingsSnapshot() const {
    const ProgramValues& p = Program();
    AlbumSettingsSnapshot s;
    s.soundFolder = p.soundFolder;
    s.bitmapFolder = p.bitmapFolder;
    s.discIdentity = DiscIdentity();
    s.customColors = p.customColors;
    s.waitNextPage = waits_.nextPage;
    s.waitZoom = waits_.zoom;
    s.waitAnimation = waits_.animation;
    s.editRect = editRect_;
    s.discResolutionLimit = p.discResolutionLimit;
    return s;
}

void CDovuDoc::ApplySettings(const AlbumSettingsSnapshot& s) {
    ProgramValues& p = Program();
    SettingsChange change;
    change.soundFolder = !PathEqualsNoCase(p.soundFolder, s.soundFolder);
    change.bitmapFolder = !PathEqualsNoCase(p.bitmapFolder, s.bitmapFolder);
    change.editRect = !(editRect_ == s.editRect);
    p.soundFolder = s.soundFolder;
    p.bitmapFolder = s.bitmapFolder;
    p.customColors = s.customColors;
    p.discResolutionLimit = s.discResolutionLimit;
    waits_.nextPage = s.waitNextPage;
    waits_.animation = s.waitAnimation;
    waits_.zoom = s.waitZoom;
    if (change.editRect)
        editRect_ = CPageCompositor::HeldEditRect(s.editRect, largestWidth_, largestHeight_);
    Notify([&change](IDocumentObserver& o) { o.HeaderChanged(change); });
}

void CDovuDoc::BuildHeader() {
    album_.BuildHeader(pageCount_, SettingsSnapshot());
}

// ---- the shown page ----

bool CDovuDoc::StorePage(CAlbumPage page, const QString& editText, uint64_t row) {
    std::unique_ptr<CAlbumPage> stored;
    std::unique_ptr<CPageEditCommand> edit;
    try {
        BuildHeader();
        stored = std::make_unique<CAlbumPage>(std::move(page));
        const CAlbumPage* old = album_.FindPage(currentPage_);
        // What is put on a page the file held no record for gets a mount
        // before it, as every page made here has (a page read without one is
        // kept as it was).
        const auto startsWithMount = [](const CAlbumPage& p) {
            return !p.records.empty() && p.records[0].Get<MountRecord>();
        };
        if (!startsWithMount(*stored) && (!old || startsWithMount(*old)))
            stored->records.insert(stored->records.begin(),
                                   CObjectRecord(NewMountRecord(editRect_)));
        // A store that changes the page is an edit, whichever command made
        // it: one undo step from the record as the album holds it.
        const CAlbumPage* shown = shownPage_ ? &*shownPage_ : old;
        if (IsPageChange(shown, *stored)) {
            std::optional<CAlbumPage> before;
            if (old)
                before = *old;
            edit =
                std::make_unique<CPageEditCommand>(*this, editText, currentPage_, std::move(before),
                                                   album_.PageIndex(currentPage_), *stored, row);
        }
        shownPage_ = *stored;
    } catch (const std::bad_alloc&) {
        // Nothing was replaced: the page's old record stays as it was.
        return false;
    }
    album_.ReplacePage(std::move(stored));
    if (edit)
        undo_.push(edit.release());
    return true;
}

// ---- undo and redo ----

AlbumPagesState CDovuDoc::PagesState() const {
    return AlbumPagesState{album_.CopyPages(), pageCount_, currentPage_};
}

void CDovuDoc::PushPagesChange(const QString& text, AlbumPagesState before) {
    undo_.push(new CAlbumPagesCommand(*this, text, std::move(before), PagesState()));
}

uint32_t CDovuDoc::HeldToPages(uint32_t n) const {
    return std::clamp<uint32_t>(n, 1, std::max<uint32_t>(pageCount_, 1));
}

void CDovuDoc::PageRestored(uint32_t n) {
    currentPage_ = HeldToPages(n);
    Notify([n = currentPage_](IDocumentObserver& o) { o.PageContentChanged(n); });
}

void CDovuDoc::PagesRestored(const AlbumPagesState& state) {
    album_.SetPages(state.pages);
    pageCount_ = state.pageCount;
    currentPage_ = HeldToPages(state.currentPage);
    Notify([](IDocumentObserver& o) { o.PageListChanged(); });
}

// ---- modified ----

void CDovuDoc::SetModified() {
    undo_.resetClean();
    NotifyModified();
}

void CDovuDoc::ClearModified() {
    undo_.setClean();
    NotifyModified();
}

void CDovuDoc::ResetUndo() {
    undo_.clear();
    NotifyModified();
}
