// What the editing asks of the view that shows the page it edits: the shown
// page's objects and their order, composing and copying to the screen, the
// pointers, storing the page as one undo step, and telling of the selection.
// The album view owns the editor and implements this for it, as it implements
// IPageHost for the page objects; the editing never includes the view.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <cstdint>
#include <memory>

#include "objects/page_host.h"
#include "platform/win_types.h"

class CCursorSet;
class CDiscOverview;
class CObjectList;
class CPageCompositor;
class CPagePresenter;

class IEditHost : public IPageHost {
public:
    // ---- the shown page's objects ----
    // The object under a page point, by shape (nullptr: none), and the same
    // passing over `except`.
    virtual CPageObject* ObjectAt(int32_t x, int32_t y) const = 0;
    virtual CPageObject* ObjectAtExcept(int32_t x, int32_t y, const CPageObject* except) const = 0;
    virtual CObjectList& ObjectList() = 0;
    virtual void BringToFront(CPageObject* object) = 0;
    virtual void SendToBack(CPageObject* object) = 0;
    virtual int16_t CountCaptions() const = 0;
    // `replacement` takes the old object's place; the old one is handed back.
    [[nodiscard]] virtual std::unique_ptr<CPageObject>
    ReplaceObject(CPageObject* old, std::unique_ptr<CPageObject> replacement) = 0;

    // ---- the screen ----
    virtual CPageCompositor& Compositor() = 0;
    virtual void ComposeRectExcept(CPageObject* object, const RECT& r) = 0;
    virtual void BlitToScreen(const RECT& r) = 0;
    virtual void RepaintPage() = 0;
    virtual CCursorSet& Cursors() = 0;
    // The builder of the shown page (it shows the messages of a build).
    virtual CPagePresenter& Presenter() = 0;
    // The image disc's overview (the thumbnails' photo areas).
    virtual CDiscOverview& GetOverview() = 0;

    // ---- the undo step ----
    // Writes the live objects back into the current page's record; a store
    // that changes the page is one undo step named `editText`, and stores of
    // one `row` (not 0) that follow each other are one step together (see
    // CDovuView::StorePage).
    virtual int StorePage(const QString& editText, uint64_t row = 0) = 0;
    virtual int StorePage() = 0;
    // Counts every change of the album (a step done, undone or redone, a
    // save, a new album): the editor tells by it whether anything happened
    // between two arrow-key moves.
    virtual uint64_t AlbumRevision() const = 0;

    // ---- the selection ----
    // The selected object, its place or its handles changed: whoever follows
    // the view (the main frame's commands) learns it.
    virtual void SelectionChanged() = 0;

    // The name of an undo step that no tool names.
    static QString DefaultEditText() {
        return QCoreApplication::translate("Mobra", "ページの編集");
    }
};
