// The album document: the album in memory, its page numbering, the settings
// its header keeps, the record of the shown page that stores compare with,
// the undo stack every change goes through, and the album's name and title.
// It knows no view: a view shows its current page, hands it back with
// StorePage, and learns through IDocumentObserver what changed under it (an
// undo, a redo, the settings put in place). "Modified" is the undo stack
// away from its clean step; Save makes the current step the clean one.
#pragma once

#include <QString>
#include <QUndoStack>
#include <cstdint>
#include <optional>
#include <vector>

#include "album/album_file.h"
#include "platform/ansi_string.h"
#include "platform/win_types.h"
#include "view/album_undo.h"

// What a change of the album's settings changed.
struct SettingsChange {
    bool soundFolder = false;
    bool bitmapFolder = false;
    bool editRect = false;
};

// What the document tells the windows that show it. Every notification has an
// empty default.
class IDocumentObserver {
public:
    virtual ~IDocumentObserver() = default;
    virtual void TitleChanged() {}
    // The modified state, or the step the undo stack stands at.
    virtual void ModifiedChanged() {}
    // An undo or redo changed the records of `page`, which is the current
    // page now.
    virtual void PageContentChanged(uint32_t /*page*/) {}
    // An undo or redo changed the set of pages; the current page is set.
    virtual void PageListChanged() {}
    // The album's settings were put in place (the preferences, an undo or a
    // redo of them).
    virtual void HeaderChanged(const SettingsChange& /*change*/) {}
    // The page area was set (a read album, the screen, the page bitmap).
    virtual void EditRectChanged() {}
};

// The record of a new page's untouched mount over the page area `page`.
MountRecord NewMountRecord(const RECT& page);

// Whether storing `after` over `before` (null: the page had no record yet)
// changes the album. A page without a record that is still the untouched
// empty page (one mount with the default settings) is no change.
bool IsPageChange(const CAlbumPage* before, const CAlbumPage& after);

class CDovuDoc {
public:
    CDovuDoc();
    ~CDovuDoc();
    CDovuDoc(const CDovuDoc&) = delete;
    CDovuDoc& operator=(const CDovuDoc&) = delete;

    // Title of an album that has never been saved or opened.
    static QString NewTitle() { return QStringLiteral("Mobra"); }
    // Album path of an album that has never been saved or opened.
    static AnsiString NewAlbumPath() { return AnsiString::Ascii("NEWALBUM.ALB"); }

    // Told of every change below (not owned); an observer removes itself
    // before it goes.
    void AddObserver(IDocumentObserver* observer);
    void RemoveObserver(IDocumentObserver* observer);

    // ---- the album and its pages ----
    CAlbumFile& Album() { return album_; }
    const CAlbumFile& Album() const { return album_; }
    uint32_t CurrentPage() const { return currentPage_; }
    void SetCurrentPage(uint32_t page) { currentPage_ = page; }
    uint32_t PageCount() const { return pageCount_; }
    void SetPageCount(uint32_t count) { pageCount_ = count; }

    // ---- the settings the header keeps besides the program-wide ones ----
    // What playback waits for (ms).
    struct PlaybackWaits {
        uint32_t nextPage = 20000;
        uint32_t zoom = 10000;
        uint32_t animation = 0;
    };
    PlaybackWaits& Waits() { return waits_; }
    const PlaybackWaits& Waits() const { return waits_; }
    // The page area in page pixels, held to the largest the shown page can
    // have; observers are told.
    const RECT& EditRect() const { return editRect_; }
    void SetEditRect(const RECT& r);
    // The page bitmap's size, which the page area never exceeds.
    void SetLargestEditSize(int width, int height);
    // The settings BuildHeader takes, from the program and the document.
    AlbumSettingsSnapshot SettingsSnapshot() const;
    // Puts `settings` in place: the program's folders, colours and limit, the
    // waits and the page area; observers learn what changed.
    void ApplySettings(const AlbumSettingsSnapshot& settings);
    // The header from the settings of now.
    void BuildHeader();

    // ---- the shown page ----
    // `page` (the current page's records as the shown objects give them
    // back) replaces the current page's record. A page the file held no
    // record for gets a new mount first unless it has one; a store that
    // changes the page against the shown page's record is one undo step
    // named `editText`; stores of one `row` (not 0) that follow each other
    // make one step together. False when memory ran out: nothing was stored.
    bool StorePage(CAlbumPage page, const QString& editText, uint64_t row = 0);
    // The shown page as its objects give it back now (built, or cleared):
    // later stores compare with it rather than with the album's record.
    void SetShownPage(std::optional<CAlbumPage> page) { shownPage_ = std::move(page); }

    // ---- undo and redo ----
    // Every edit of the album is one step here.
    QUndoStack& Undo() { return undo_; }
    const QUndoStack& Undo() const { return undo_; }
    // The page list, the page count and the current page.
    AlbumPagesState PagesState() const;
    // A change of the set of pages made since `before`: one undo step.
    void PushPagesChange(const QString& text, AlbumPagesState before);
    // An undo or redo put page `n` or the page list back: the current page
    // becomes n (held to the page count) and observers are told.
    void PageRestored(uint32_t n);
    void PagesRestored(const AlbumPagesState& state);

    // ---- modified ----
    // The undo stack is away from its clean (saved) step.
    bool IsModified() const { return !undo_.isClean(); }
    // No step is the saved one any more: modified until the next save
    // (work restored from an earlier run).
    void SetModified();
    // The album as saved: the current step becomes the clean one.
    void ClearModified();
    // A new or opened album: no step to undo, nothing modified.
    void ResetUndo();
    // Counts every change of the album's state (a step done, undone or
    // redone, a save, a new album), so that a watcher can tell whether
    // anything happened since it last looked.
    uint64_t Revision() const { return revision_; }

    // ---- name and title ----
    const QString& Title() const { return title_; }
    void SetTitle(const QString& title);
    // The album path names a file that was opened or saved.
    bool HasFileName() const { return hasFileName_; }
    void SetHasFileName(bool has) { hasFileName_ = has; }
    // Windows-form path ("E:\ALBUM\A.ALB" or "/home/a/a.alb"); "NEWALBUM.ALB"
    // until a file was opened or saved.
    const AnsiString& AlbumPath() const { return albumPath_; }
    void SetAlbumPath(const AnsiString& path) { albumPath_ = path; }

private:
    template <typename F> void Notify(F f) {
        // An observer may go while it is told; the list is copied.
        const std::vector<IDocumentObserver*> observers = observers_;
        for (IDocumentObserver* o : observers)
            f(*o);
    }
    void NotifyModified();
    uint32_t HeldToPages(uint32_t n) const;

    std::vector<IDocumentObserver*> observers_;
    CAlbumFile album_;
    uint32_t currentPage_ = 1;
    uint32_t pageCount_ = 1;
    PlaybackWaits waits_;
    RECT editRect_{0, 0, 1024, 768};
    int largestWidth_ = 1024;
    int largestHeight_ = 768;
    std::optional<CAlbumPage> shownPage_;
    QUndoStack undo_;
    uint64_t revision_ = 0;
    QString title_ = NewTitle();
    AnsiString albumPath_ = NewAlbumPath();
    bool hasFileName_ = false;
};
