// The pages of a first album from a folder of photos, laid out without a
// view: how many photos a page takes by their proportions, frames that keep
// the photos' proportions and are filled without bands, upright portraits,
// the title with the dates, the mounts' palette and the page limit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "view/photo_album_layout.h"

namespace {

constexpr RECT kPage{0, 0, 1024, 768};

// A photo of the given proportions as the disc stores it: landscape photos
// padded top and bottom into 3:2, portraits lying on their side and turned
// upright by their orientation.
AlbumPhoto Photo(int16_t number, double aspect) {
    AlbumPhoto p;
    p.imageNumber = number;
    const bool portrait = aspect < 1.0;
    p.orientation = portrait ? kOrientation90 : kOrientation0;
    const double stored = portrait ? 1.0 / aspect : aspect; // lying landscape
    Trimming t;
    if (stored < 1.5) { // bands at the sides of the stored picture
        const double keep = stored / 1.5;
        t.t0 = t.t2 = 0.5 + keep / 2;
    } else { // bands above and below
        const double keep = 1.5 / stored;
        t.t1 = t.t3 = 0.5 + keep / 2;
    }
    // Shown turned a quarter: the left comes from the bottom.
    p.photoArea = portrait ? Trimming{t.t3, t.t0, t.t1, t.t2} : t;
    return p;
}

std::vector<AlbumPhoto> Photos(const std::vector<double>& aspects) {
    std::vector<AlbumPhoto> out;
    for (size_t i = 0; i < aspects.size(); ++i)
        out.push_back(Photo(int16_t(i + 1), aspects[i]));
    return out;
}

std::vector<const PictureRecord*> Pictures(const CAlbumPage& page) {
    std::vector<const PictureRecord*> out;
    for (const CObjectRecord& r : page.records)
        if (const PictureRecord* p = r.Get<PictureRecord>())
            out.push_back(p);
    return out;
}

bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

TEST(PhotoAlbumLayout, APageTakesOneToFourPhotosByTheirProportions) {
    struct Case {
        const char* what;
        std::vector<double> aspects;
        std::vector<size_t> perPage;
    };
    const double L = 1.5, P = 2.0 / 3.0, pano = 3.5;
    for (const Case& c : {
             Case{"two portraits share a page", {P, P, P, P}, {2, 2}},
             Case{"landscapes by four", {L, L, L, L, L, L, L, L}, {4, 4}},
             Case{"panoramas one above the other", {pano, pano}, {2}},
             Case{"one photo", {L}, {1}},
         }) {
        SCOPED_TRACE(c.what);
        const PhotoAlbumPlan plan = CPhotoAlbumLayout(kPage).Lay("Trip", Photos(c.aspects));
        std::vector<size_t> perPage;
        for (const CAlbumPage& page : plan.pages)
            perPage.push_back(Pictures(page).size());
        EXPECT_EQ(perPage, c.perPage);
        EXPECT_EQ(plan.placed, c.aspects.size());
        EXPECT_EQ(plan.leftOut, 0u);
    }
}

TEST(PhotoAlbumLayout, FramesKeepThePhotosProportionsAndAreFilledWithoutBands) {
    const std::vector<double> aspects = {1.5, 0.75, 4.0 / 3.0, 1.0, 16.0 / 9.0, 0.5625, 2.5, 0.8};
    const std::vector<AlbumPhoto> photos = Photos(aspects);
    const PhotoAlbumPlan plan = CPhotoAlbumLayout(kPage).Lay("Trip", photos);
    ASSERT_EQ(plan.placed, photos.size());
    for (const CAlbumPage& page : plan.pages) {
        const std::vector<const PictureRecord*> pictures = Pictures(page);
        for (size_t i = 0; i < pictures.size(); ++i) {
            const PictureRecord& p = *pictures[i];
            const AlbumPhoto& photo = photos[size_t(p.imageNumber - 1)];
            SCOPED_TRACE(p.imageNumber);
            // Upright as the disc records it.
            EXPECT_EQ(p.orientation, photo.orientation);
            // On the page, inside its margins, apart from the others.
            EXPECT_GE(p.frame.rect.left, 38);
            EXPECT_GE(p.frame.rect.top, 38);
            EXPECT_LE(p.frame.rect.right, 1024 - 38);
            EXPECT_LE(p.frame.rect.bottom, 768 - 38);
            for (size_t k = 0; k < i; ++k)
                EXPECT_FALSE(Overlap(p.frame.rect, pictures[k]->frame.rect));
            // The frame's proportions are the photo's, within a pixel.
            const RECT& r = p.frame.rect;
            const double outer = double(r.Width()) / r.Height();
            EXPECT_NEAR(outer, aspects[size_t(p.imageNumber - 1)],
                        outer * (1.0 / r.Width() + 1.0 / r.Height()));
            // What shows is the photo's own area, cropped (never padded) to
            // fill the frame exactly.
            const Trimming& t = p.frame.trimming;
            const Trimming& a = photo.photoArea;
            for (auto [shown, area] : {std::pair{t.t0, a.t0}, std::pair{t.t1, a.t1},
                                       std::pair{t.t2, a.t2}, std::pair{t.t3, a.t3}})
                EXPECT_LE(shown, area + 1e-9);
            const bool sideways = QuarterTurns(p.orientation) % 2 == 1;
            const double shown =
                (sideways ? 2.0 / 3.0 : 1.5) * (t.t0 + t.t2 - 1) / (t.t1 + t.t3 - 1);
            EXPECT_NEAR(shown, double(r.Width() - 4) / (r.Height() - 4), 1e-9);
        }
    }
}

TEST(PhotoAlbumLayout, TheFirstPageIsTitledWithTheFolderAndTheDaysTheyWereTaken) {
    std::vector<AlbumPhoto> photos = Photos({1.5, 1.5, 1.5});
    photos[0].taken = PhotoDate{2023, 7, 8, 10};
    photos[2].taken = PhotoDate{2023, 7, 1, 9};
    const PhotoAlbumPlan plan = CPhotoAlbumLayout(kPage).Lay(QStringLiteral("夏休み"), photos);
    ASSERT_FALSE(plan.pages.empty());
    const CaptionRecord* title = nullptr;
    for (const CObjectRecord& r : plan.pages[0].records)
        if (const CaptionRecord* c = r.Get<CaptionRecord>())
            title = c;
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text.ToQString(), QStringLiteral("夏休み\r\n2023/07/01 - 2023/07/08"));
    // Above the photos, within the page.
    for (const PictureRecord* p : Pictures(plan.pages[0]))
        EXPECT_LE(title->rect.bottom, p->frame.rect.top);
    EXPECT_GE(title->rect.left, 0);
    EXPECT_LE(title->rect.right, 1024);

    struct Case {
        std::vector<std::optional<PhotoDate>> dates;
        const char* range;
    };
    for (const Case& c :
         {Case{{std::nullopt, std::nullopt}, ""},
          Case{{PhotoDate{2020, 1, 2, 3}, std::nullopt}, "2020/01/02"},
          Case{{PhotoDate{2020, 1, 2, 3}, PhotoDate{2020, 1, 2, 23}}, "2020/01/02"}}) {
        std::vector<AlbumPhoto> dated = Photos(std::vector<double>(c.dates.size(), 1.5));
        for (size_t i = 0; i < dated.size(); ++i)
            dated[i].taken = c.dates[i];
        EXPECT_EQ(CPhotoAlbumLayout::DateRange(dated), QString::fromLatin1(c.range));
    }
    // A name that the album's texts cannot hold shows what they can.
    const PhotoAlbumPlan odd = CPhotoAlbumLayout(kPage).Lay(QStringLiteral("A\U0001F600B"), {});
    ASSERT_EQ(odd.pages.size(), 1u);
    EXPECT_EQ(odd.pages[0].records[1].Get<CaptionRecord>()->text.ToQString(),
              QStringLiteral("A?B"));
}

TEST(PhotoAlbumLayout, MountsTakeThePaletteInTurnAndThePageLimitIsKept) {
    const PhotoAlbumPlan plan =
        CPhotoAlbumLayout(kPage, 3).Lay("Many", Photos(std::vector<double>(20, 2.0 / 3.0)));
    ASSERT_EQ(plan.pages.size(), 3u);
    // As many as fit: four a page once the pages would run out.
    EXPECT_EQ(plan.placed, 12u);
    EXPECT_EQ(plan.leftOut, 8u);
    const std::vector<COLORREF>& palette = CPhotoAlbumLayout::Palette();
    for (uint32_t n = 0; n < 3; ++n) {
        EXPECT_EQ(plan.pages[n].number, n + 1);
        const MountRecord* mount = plan.pages[n].records.front().Get<MountRecord>();
        ASSERT_NE(mount, nullptr);
        EXPECT_EQ(mount->backgroundColor, palette[n]);
        EXPECT_EQ(mount->pattern, 0);
        EXPECT_EQ(mount->rect.right, 1024);
    }
    // The whole album's limit: 80 pages of at most four.
    const PhotoAlbumPlan full =
        CPhotoAlbumLayout(kPage).Lay("All", Photos(std::vector<double>(330, 1.5)));
    EXPECT_EQ(full.pages.size(), size_t(PagesMax));
    EXPECT_EQ(full.placed, 320u);
    EXPECT_EQ(full.leftOut, 10u);
}
