// CPageMiniatures: small pictures of the album's pages for the contents
// window. Each is the page built by the real presenter and composed by the
// real compositor (a page of its own, without screen, sound, effects or
// idle refinement) and scaled down. A
// miniature is kept with the records it shows, so after an edit only the
// page whose records changed is composed again, and a moved page keeps its
// picture.
#pragma once

#include <QImage>
#include <QSize>
#include <cstdint>
#include <memory>
#include <vector>

#include "album/album_records.h"
#include "platform/win_types.h"

class CDovuView;
class CMiniaturePage;

class CPageMiniatures {
public:
    // Miniatures kept at most: two albums' worth of pages.
    static constexpr size_t kMaxKept = 160;

    explicit CPageMiniatures(CDovuView& source);
    ~CPageMiniatures();
    CPageMiniatures(const CPageMiniatures&) = delete;
    CPageMiniatures& operator=(const CPageMiniatures&) = delete;

    // The miniature of `page` as the album holds it now, at most `box` in
    // size with the edit area's proportions; a null image for a page the
    // album has no record of.
    QImage Miniature(const CAlbumPage& page, QSize box);
    // Forgets every miniature (a disc or bitmap folder changed).
    void Clear() { kept_.clear(); }
    // Pages composed since construction (tests, the benchmark).
    int ComposedCount() const { return composed_; }

private:
    struct Kept {
        std::vector<CObjectRecord> records;
        QSize box;
        RECT edit; // the page area it was composed in
        QImage image;
        uint64_t used = 0;
    };
    QImage Compose(const CAlbumPage& page, QSize box);

    CDovuView& source_;
    std::unique_ptr<CMiniaturePage> page_;
    std::vector<Kept> kept_;
    uint64_t clock_ = 0;
    int composed_ = 0;
};
