// The view of an album document as the commands on the document see it (the
// file commands, the page operations, the preferences): before they change
// the album they have the shown page's edits stored and what plays stopped,
// and after it they have the page shown again. The album view implements it;
// the defaults stand for no view at all (the document alone, in tests):
// nothing is shown, nothing plays and nothing is ever busy.
#pragma once

#include <cstdint>

#include "objects/image_types.h"
#include "view/view_observer.h"

class IDocumentView {
public:
    virtual ~IDocumentView() = default;

    // ---- before a change ----
    // The shown page's edits go into the album (1 stored, 0 nothing to
    // store, -1 stored in part).
    virtual int StorePage() { return 0; }
    virtual bool IsPlayback() const { return false; }
    virtual void StopPlayback() {}
    // A page-turn effect runs, or the page is still being built.
    virtual bool IsBusy() const { return false; }
    virtual bool IsEffectInProgress() const { return false; }
    virtual void EndEffect() {}
    // The page being built is given up.
    virtual void StopBuilding() {}
    virtual void StopPageSound() {}
    virtual void StartPageSound() {}
    virtual void BeginWaitCursor() {}
    virtual void RestoreCursor() {}
    // 0 once an image disc is in the drive and identified; -2 when the user
    // gave up inserting one.
    virtual ImageStatus EnsureDisc() { return Img::Ok; }
    // The album's disc is found in another drive: what was read of the disc
    // overview in the old one is forgotten.
    virtual void ForgetDiscOverview() {}

    // ---- after it ----
    // The current page built again from its record.
    virtual void ShowPage() {}
    // The current page shown as a new empty page: a fresh mount over the page
    // area. False when the mount could not be made (message 2001 shown).
    virtual bool ShowNewPage() { return true; }
    // The page area drawn again as it stands.
    virtual void RedrawPage() {}
    // The page area from the edit size, held to the screen.
    virtual void RecomputeEditRect() {}
    // The windows around the view.
    virtual IViewObserver& Observer() const {
        static IViewObserver silent;
        return silent;
    }
};
