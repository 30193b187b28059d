// Undo and redo of the album: every edit is one command on the document's
// undo stack. A page edit holds the page's record before and after (records
// are values); a change of the set of pages holds the whole page list before
// and after. Undo and redo put the album back exactly as it was, byte for
// byte when saved; the document's observers show the page the step changed.
#pragma once

#include <QString>
#include <QUndoCommand>
#include <memory>
#include <optional>
#include <vector>

#include "album/album_file.h"
#include "album/album_records.h"

class CDovuDoc;

// One page's record replaced: `before` (or no record) at its list position,
// `after` at the end of the list, where storing a page puts it. Edits of one
// row (`row` not 0: the arrow keys pressed one after another) that follow each
// other on the same page are one step, from the first one's before to the
// last one's after.
class CPageEditCommand : public QUndoCommand {
public:
    CPageEditCommand(CDovuDoc& doc, const QString& text, uint32_t page,
                     std::optional<CAlbumPage> before, int beforeIndex, CAlbumPage after,
                     uint64_t row = 0);
    void undo() override;
    void redo() override;
    int id() const override { return row_ ? kRowId : -1; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    static constexpr int kRowId = 1;
    CDovuDoc& doc_;
    uint32_t page_;
    uint64_t row_;
    std::optional<CAlbumPage> before_;
    int beforeIndex_;
    CAlbumPage after_;
    bool done_ = true; // pushed after the change was made
};

// What a change of the set of pages changes.
struct AlbumPagesState {
    std::vector<CAlbumPage> pages; // in list order
    uint32_t pageCount = 1;
    uint32_t currentPage = 1;
};

class CAlbumPagesCommand : public QUndoCommand {
public:
    CAlbumPagesCommand(CDovuDoc& doc, const QString& text, AlbumPagesState before,
                       AlbumPagesState after);
    void undo() override;
    void redo() override;

private:
    CDovuDoc& doc_;
    AlbumPagesState before_;
    AlbumPagesState after_;
    bool done_ = true;
};

// The album's own settings that its header keeps besides the pages (the
// folders, the waits, the disc resolution limit, the custom colours, the edit
// rectangle) changed at once: the settings before and after. The disc
// identity belongs to the disc in the drive and is not put back.
class CAlbumSettingsCommand : public QUndoCommand {
public:
    CAlbumSettingsCommand(CDovuDoc& doc, const QString& text, AlbumSettingsSnapshot before,
                          AlbumSettingsSnapshot after);
    void undo() override;
    void redo() override;

private:
    CDovuDoc& doc_;
    AlbumSettingsSnapshot before_;
    AlbumSettingsSnapshot after_;
    bool done_ = true;
};
