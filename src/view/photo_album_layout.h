// The pages of a first album made from a folder of photos on an image disc:
// one to four photos a page, chosen and arranged by their proportions so
// that they fill the page, each upright and cropped to fill its frame from
// the photo's own area (no bands), a title caption on the first page with
// the folder's name and the days the photos were taken, and the mounts in
// turn from a small palette. At most the album's page limit; the photos
// beyond it are counted. It knows no view: the caller hands in what the
// disc's overview says of each picture.
#pragma once

#include <QRectF>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "album/album_records.h"
#include "photo/photo_date.h"
#include "platform/win_types.h"

// One photo of the disc as the layout takes it.
struct AlbumPhoto {
    int16_t imageNumber = 0;
    // Upright as the disc records it.
    OrientationCode orientation = kOrientation0;
    // The photo's part of its stored 3:2 picture, shown in `orientation`
    // (the whole picture when the disc records none).
    Trimming photoArea;
    std::optional<PhotoDate> taken;
};

struct PhotoAlbumPlan {
    std::vector<CAlbumPage> pages; // numbered from 1, each beginning with its mount
    size_t placed = 0;             // photos on the pages
    size_t leftOut = 0;            // photos beyond the page limit
};

class CPhotoAlbumLayout {
public:
    static constexpr int kMaxPerPage = 4;

    // Pages of the page area `page`, at most `maxPages` of them.
    explicit CPhotoAlbumLayout(const RECT& page, uint32_t maxPages = PagesMax);

    // The album's pages for the photos in their order, titled `title`.
    PhotoAlbumPlan Lay(const QString& title, const std::vector<AlbumPhoto>& photos) const;

    // The photo's proportions (width / height) as it is shown.
    static double Aspect(const AlbumPhoto& photo);
    // "2023/07/01 - 2023/07/08", or one day; empty when no photo has a date.
    static QString DateRange(const std::vector<AlbumPhoto>& photos);

    // The rectangles of photos of proportions `aspects` arranged in `area`
    // in rows or in columns, `gap` apart, keeping each photo's proportions:
    // the one that covers most of the area with photos of sizes alike.
    struct Arrangement {
        std::vector<QRectF> rects;
        double coverage = 0; // the photos' share of the area (0 to 1)
        double smallest = 0; // the smallest photo's share of the area
        double score = 0;    // the coverage less what unequal sizes cost
    };
    static Arrangement Arrange(const std::vector<double>& aspects, const QRectF& area, double gap);

    // The mount colours, used in turn from the first page.
    static const std::vector<COLORREF>& Palette();

private:
    // What a page of the `n` photos from `first` in `area` is worth.
    double PageScore(const std::vector<double>& aspects, size_t first, int n,
                     const QRectF& area) const;
    // How many photos each page takes, for the first `count` photos: the
    // first page over `first`, the others over `other`.
    std::vector<int> PageCounts(const std::vector<double>& aspects, size_t count,
                                const QRectF& first, const QRectF& other) const;

    RECT page_;
    uint32_t maxPages_;
    double margin_;
    double gap_;
};
