// Duplicate Page on the real view widget: the shown page a second time right
// after it as one undo step, the view staying on the first, up to 80 pages.
#include "album/album_limits.h"
#include "ui/support/page_widget.h"
#include "view/page_operations.h"

namespace {

using edit_page::Picture;

class DuplicatePageTest : public PageWidgetTest {
protected:
    // `pages` pages, each a mount and one picture further right than the last.
    void MakeAlbum(uint32_t pages) {
        CAlbumFile& album = view.Document().Album();
        album.ClearPages();
        for (uint32_t n = 1; n <= pages; ++n) {
            auto page = std::make_unique<CAlbumPage>(n);
            page->records.push_back(edit_page::Mount(view.EditRect()));
            page->records.push_back(Picture(PictureRect(n)));
            album.ReplacePage(std::move(page));
        }
        view.Document().SetPageCount(pages);
        view.Document().SetCurrentPage(1);
        view.ShowPage();
        edit_page::Settle(view);
        view.Document().ResetUndo();
    }
    static RECT PictureRect(uint32_t n) {
        const int32_t x = 10 + static_cast<int32_t>(n) * 10;
        return RECT{x, 100, x + 200, 250};
    }
    std::vector<CAlbumPage> Pages() const { return view.Document().Album().CopyPages(); }
};

} // namespace

TEST_F(DuplicatePageTest, TheShownPageComesAgainAfterItAsOneStepUpToEightyPages) {
    MakeAlbum(CPageOperations::kPagesMax - 1);
    view.GoToPage(3);
    edit_page::Settle(view);
    Click({PictureRect(3).left + 100, 175});
    Key(Qt::Key_Right); // an edit of the page not yet stored elsewhere
    ASSERT_TRUE(view.PageOperations().CanDuplicatePage());
    view.DuplicatePage();
    const CAlbumFile& album = view.Document().Album();
    ASSERT_EQ(view.Document().PageCount(), CPageOperations::kPagesMax);
    EXPECT_EQ(album.PageRecordCount(), CPageOperations::kPagesMax);
    EXPECT_EQ(album.FindPage(4)->records, album.FindPage(3)->records);
    EXPECT_EQ(album.FindPage(4)->records[1].Rect().left, PictureRect(3).left + 1);
    EXPECT_EQ(album.FindPage(5)->records[1].Rect(), PictureRect(4));
    // The view stays on the first of the two, its selection with it.
    EXPECT_EQ(view.Document().CurrentPage(), 3u);
    EXPECT_EQ(Selected(), At(1));
    EXPECT_EQ(view.Document().Undo().undoText(), QStringLiteral("ページ複製"));
    EXPECT_EQ(Steps(), 2);

    // At 80 pages: refused with its message.
    EXPECT_FALSE(view.PageOperations().CanDuplicatePage());
    view.DuplicatePage();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, AlbumLimitMessage(AlbumLimit::Pages));
    EXPECT_EQ(view.Document().PageCount(), CPageOperations::kPagesMax);
    EXPECT_EQ(Steps(), 2);

    view.Undo();
    edit_page::Settle(view);
    EXPECT_EQ(view.Document().PageCount(), CPageOperations::kPagesMax - 1);
    EXPECT_EQ(album.FindPage(4)->records[1].Rect(), PictureRect(4));
    EXPECT_EQ(Selected(), nullptr);
}
