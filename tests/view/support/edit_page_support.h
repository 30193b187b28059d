// A page to edit: an image disc with one picture for the whole test program,
// records of pictures and captions, and a view that shows them fully built
// (every picture decoded and refined).
#pragma once

#include <memory>
#include <vector>

#include "editing/page_editor.h"
#include "imaging/support/disc_fixture.h"
#include "objects/caption_item.h"
#include "support/temp_dir.h"
#include "view/dovu_view.h"

namespace edit_page {

// The disc lives as long as the program (its folder goes at the exit); its
// folder is the only disc drive.
inline void UseDisc() {
    static const TempDir dir;
    [[maybe_unused]] static const bool made = [] {
        disc_fixture::DiscLayout layout;
        layout.entries = 1;
        layout.pictures = 1;
        disc_fixture::MakeDisc(dir.path(), layout);
        return true;
    }();
    DriveTable::Instance().SetDiscFolders({dir.path().string()});
}

inline CObjectRecord Mount(const RECT& page, COLORREF color = RGB(200, 210, 220)) {
    MountRecord m;
    m.rect = page;
    m.backgroundColor = color;
    m.pattern = 0;
    return CObjectRecord(m);
}

inline CObjectRecord Picture(const RECT& r, FrameShape shape = kShapeSquare,
                             FrameWidth width = kFrameNone) {
    PictureRecord p;
    p.frame.rect = r;
    p.frame.frameShape = shape;
    p.frame.frameWidth = width;
    p.frame.frameColor = RGB(255, 255, 255);
    p.imageNumber = 1;
    return CObjectRecord(p);
}

inline CObjectRecord Caption(int32_t x, int32_t y, const char* text = "Caption") {
    CaptionRecord c;
    c.rect = RECT{x, y, x, y};
    c.text = AnsiString::Ascii(text);
    c.font = CCaptionItem::DefaultFont(CCaptionItem::kDefaultSize);
    c.backgroundColor = RGB(255, 255, 255);
    return CObjectRecord(c);
}

// Idle passes until the page is built and every picture refined.
inline void Settle(CDovuView& view, int limit = 5000) {
    for (int i = 0; i < limit; ++i) {
        if (!view.Presenter().IsBusy() && !view.IdleLists().HasIdleWorkers())
            return;
        view.IdlePass();
    }
}

// The view's current page becomes the mount and `records`, shown and
// settled; the album unmodified and without undo steps.
inline void ShowRecords(CDovuView& view, std::vector<CObjectRecord> records) {
    auto page = std::make_unique<CAlbumPage>(view.Document().CurrentPage());
    page->records.push_back(Mount(view.EditRect()));
    for (CObjectRecord& r : records)
        page->records.push_back(std::move(r));
    view.Document().Album().ReplacePage(std::move(page));
    view.ShowPage();
    Settle(view);
    view.ClearModified();
    view.Document().ResetUndo();
}

// The record of the object on the page now.
inline CObjectRecord RecordOf(const CPageObject& o) {
    return *MakeObjectRecord(o);
}

} // namespace edit_page
