/*
 * Exercises the album model in memory: moving, deleting, replacing and inserting pages, building
 * the header, the common view of page records, and the limit messages. The page tests give every
 * page a mark that travels with it while its number changes, so comparing marks by number shows
 * where each page went. Two orders matter throughout: the page numbers, which the operations
 * shift, and the list, which keeps the order in which pages were stored.
 */
#include <QString>
#include <gtest/gtest.h>

#include "album/album_file.h"
#include "album/album_limits.h"
#include "album/support/album_fixture.h"

namespace {

// An album whose pages 1..n carry a mark (their first number) in the mount pattern.
CAlbumFile Numbered(uint32_t n) {
    CAlbumFile album;
    for (uint32_t i = 1; i <= n; ++i) {
        auto page = album_fixture::MountOnlyPage(i);
        page->records[0].Get<MountRecord>()->pattern = static_cast<int32_t>(i);
        album.ReplacePage(std::move(page));
    }
    return album;
}

// The mark of the page numbered 1, 2, ... (0 where a number is missing).
std::vector<int32_t> MarksByNumber(const CAlbumFile& album) {
    std::vector<int32_t> marks;
    // Runs up to the number of pages, not the highest number. With pages 1 and 3 it asks for 1 and
    // 2 and gives a 0 for the second, so a gap in the numbering shows in the result.
    for (uint32_t n = 1; n <= album.Pages().size(); ++n) {
        const CAlbumPage* p = album.FindPage(n);
        marks.push_back(p ? p->records[0].Get<MountRecord>()->pattern : 0);
    }
    return marks;
}

// The moved page takes the target number and those in between shift by one to fill its old place.
// For 3 -> 1 the old page 3 comes first and pages 1 and 2 become 2 and 3, which gives the marks 3,
// 1, 2.
TEST(AlbumPages, MovePage) {
    struct Case {
        uint32_t from, to;
        std::vector<int32_t> marks;
    };
    const Case cases[] = {
        {3, 1, {3, 1, 2}},
        {1, 3, {2, 3, 1}},
        {2, 2, {1, 2, 3}},
        {1, 2, {2, 1, 3}},
    };
    for (const Case& c : cases) {
        // A new album for every case, since each move renumbers the pages.
        CAlbumFile album = Numbered(3);
        album.MovePage(c.from, c.to);
        EXPECT_EQ(MarksByNumber(album), c.marks) << c.from << " -> " << c.to;
    }
}

TEST(AlbumPages, DeletePageOfAMissingNumberStillClosesUp) {
    CAlbumFile album = Numbered(3);
    album.DeletePage(2);
    EXPECT_EQ(MarksByNumber(album), (std::vector<int32_t>{1, 3}));

    CAlbumFile gap;
    gap.ReplacePage(album_fixture::MountOnlyPage(1));
    gap.ReplacePage(album_fixture::MountOnlyPage(3));
    // There is no page 2 to remove, but the higher numbers still move down: page 3 becomes page 2
    // and both pages remain.
    gap.DeletePage(2);
    ASSERT_EQ(gap.Pages().size(), 2u);
    EXPECT_NE(gap.FindPage(2), nullptr);
    EXPECT_EQ(gap.FindPage(3), nullptr);
}

TEST(AlbumPages, DeletingTheLastPageLeavesNone) {
    CAlbumFile album = Numbered(1);
    album.DeletePage(1);
    EXPECT_TRUE(album.Pages().empty());
}

TEST(AlbumPages, ReplacePageAppendsAndReplacesByNumber) {
    CAlbumFile album = Numbered(2);
    album.ReplacePage(album_fixture::MountOnlyPage(5)); // new: nothing removed
    ASSERT_EQ(album.Pages().size(), 3u);
    EXPECT_EQ(album.Pages()[2]->number, 5u);

    auto again = album_fixture::MountOnlyPage(1);
    again->records[0].Get<MountRecord>()->pattern = 77;
    // Storing a number that exists removes the old page and appends the new one, so the list goes
    // from 1, 2, 5 to 2, 5, 1 and does not grow. Code that needs pages in number order must use
    // FindPage and not the list index.
    album.ReplacePage(std::move(again));
    ASSERT_EQ(album.Pages().size(), 3u);
    EXPECT_EQ(album.Pages()[0]->number, 2u); // list order is the order of storing
    EXPECT_EQ(album.Pages()[1]->number, 5u);
    EXPECT_EQ(album.Pages()[2]->number, 1u);
    EXPECT_EQ(album.FindPage(1)->records[0].Get<MountRecord>()->pattern, 77);
}

TEST(AlbumPages, OpenGapThenStoreInsertsAPage) {
    CAlbumFile album = Numbered(3);
    // Moves pages 2 and 3 up to 3 and 4 and leaves number 2 free. Without this step, storing a
    // page 2 would replace the existing one instead of inserting.
    album.OpenGap(2);
    auto inserted = album_fixture::MountOnlyPage(2);
    inserted->records[0].Get<MountRecord>()->pattern = 9;
    album.ReplacePage(std::move(inserted));
    EXPECT_EQ(MarksByNumber(album), (std::vector<int32_t>{1, 9, 2, 3}));
}

TEST(AlbumHeader, BuildHeaderTakesEverySetting) {
    AlbumSettingsSnapshot s;
    s.soundFolder = AnsiString::Ascii(".\\Sound\\");
    s.bitmapFolder = AnsiString::Ascii(".\\Image\\");
    s.discIdentity = AnsiString::Ascii("ID");
    // The last of the colours is set, so a copy that stopped short would be noticed. The waiting
    // times below all differ for a similar reason: two swapped fields would not compare equal.
    s.customColors[15] = 0x00ABCDEF;
    s.waitNextPage = 1;
    s.waitZoom = 2;
    s.waitAnimation = 3;
    s.editRect = MakeRect(0, 0, 800, 600);
    s.discResolutionLimit = 4;
    CAlbumFile album;
    // A value left from before, which BuildHeader must overwrite with 2.
    album.Header().waitZoom = 99;
    album.BuildHeader(7, s);
    const AlbumHeader& h = album.Header();
    EXPECT_EQ(h.soundFolder, s.soundFolder);
    EXPECT_EQ(h.bitmapFolder, s.bitmapFolder);
    EXPECT_EQ(h.discIdentity, s.discIdentity);
    EXPECT_EQ(h.customColors, s.customColors);
    // The page count comes from the argument and not from the pages held: the album has none here,
    // yet the header says 7.
    EXPECT_EQ(h.pageCount, 7u);
    EXPECT_EQ(h.waitNextPage, 1u);
    EXPECT_EQ(h.waitZoom, 2u);
    EXPECT_EQ(h.waitAnimation, 3u);
    EXPECT_EQ(h.editRect, s.editRect);
    EXPECT_EQ(h.discResolutionLimit, 4);
}

TEST(AlbumHeader, DefaultsOfANewHeader) {
    CAlbumFile album;
    EXPECT_EQ(album.Header(), AlbumHeader());
    // A new header is not all zeros; this limit starts at 3.
    EXPECT_EQ(album.Header().discResolutionLimit, 3);
    EXPECT_EQ(album.Header().pageCount, 0u);
    EXPECT_TRUE(album.Header().soundFolder.empty());
    EXPECT_EQ(album.FormatTag(), AnsiString::Ascii("MOBRA-V2.00"));
}

TEST(AlbumRecords, KindRectAndFrameFollowTheSubRecord) {
    const auto page = album_fixture::FullPage(1);
    // The order in which the fixture stores one record of each kind; the loop relies on it to
    // compare by index.
    const PageObjectKind kinds[] = {
        kObjectMount,     kObjectPicture,     kObjectCaption,          kObjectBitmapPicture,
        kObjectAnimation, kObjectZoomPicture, kObjectZoomBitmapPicture};
    ASSERT_EQ(page->records.size(), std::size(kinds));
    for (size_t i = 0; i < page->records.size(); ++i) {
        const CObjectRecord& r = page->records[i];
        EXPECT_EQ(r.Kind(), kinds[i]);
        const bool framed = kinds[i] != kObjectMount && kinds[i] != kObjectCaption;
        EXPECT_EQ(r.Frame() != nullptr, framed);
        if (framed) {
            // Compares addresses, not values. A record with a frame has no second rectangle, so a
            // change made through one accessor is seen through the other.
            EXPECT_EQ(&r.Rect(), &r.Frame()->rect);
        }
    }
    // The caption has no frame and supplies its own rectangle. The negative bottom shows that
    // coordinates are passed on as they are, without being put in order.
    EXPECT_EQ(page->records[2].Rect(), MakeRect(10, 400, 630, -470));
    // The valid kinds are not one unbroken range: 5 is refused while 8 is accepted, so a simple
    // comparison with the bounds is not enough.
    EXPECT_FALSE(IsRecordKind(5));
    EXPECT_FALSE(IsRecordKind(0));
    EXPECT_TRUE(IsRecordKind(8));
    MountRecord fresh;
    // Looping is on in a new mount record, and trimming starts at 1.0 for all four values, so
    // neither default is zero.
    EXPECT_EQ(fresh.soundLoop, 1);
    EXPECT_EQ(Trimming(), (Trimming{1.0, 1.0, 1.0, 1.0}));
}

TEST(AlbumLimits, MessagesJoinTheStringsAroundTheNumber) {
    // Compares the whole sentence, so the number has to stand between the two text parts without a
    // space. The limits are 80 pages in an album, and 20 pictures and 40 captions on one page.
    EXPECT_EQ(AlbumLimitMessage(AlbumLimit::Pages),
              QString::fromUtf8("作成できるページは80ページです。"));
    EXPECT_EQ(AlbumLimitMessage(AlbumLimit::Pictures),
              QString::fromUtf8("１ページ内に配置できるピクチャーは20枚です。"));
    EXPECT_EQ(AlbumLimitMessage(AlbumLimit::Captions),
              QString::fromUtf8("１ページ内に配置できるキャプションは40個です。"));
}

} // namespace
