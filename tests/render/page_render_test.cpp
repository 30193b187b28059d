// A page composed from its album records through the real view: a patterned
// mount and three captions, checked pixel by pixel.
#include <QFontMetrics>
#include <QImage>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

#include "album/album_records.h"
#include "objects/caption_item.h"
#include "objects/mount_pattern.h"
#include "objects/page_mount.h"
#include "platform/font_map.h"
#include "platform/qt_convert.h"
#include "render/page_compositor.h"
#include "view/dovu_view.h"

namespace {

// Builds one page of a mount and three captions, sends it through the view and compares the
// composed image with pixels and sizes worked out in the tests. SetUp runs before each test and
// leaves the page composed, so a test starts from the finished image and the objects made from the
// records. Two images are held against each other: the compositor's own page, and the copy that
// Screen gathers from the rectangles presented to it. Objects keep the order of the records, so
// index 0 is the mount and 1 to 3 are the captions.
constexpr COLORREF kMountColor = RGB(60, 110, 170);

AnsiString Sjis(const QString& text) {
    AnsiString out;
    // EXPECT and not ASSERT, because ASSERT returns without a value and can't be used in a
    // function that returns one.
    EXPECT_TRUE(AnsiString::FromQString(text, out));
    return out;
}

class Screen : public IScreenTarget {
public:
    // Copies just the presented rectangle, so a part of the page that was changed but never
    // presented stays old, or black, in shown and the comparison with the page fails. The offsets
    // count 4 bytes a pixel, so the page has to be a 32-bit image. QRect::bottom() is the last row
    // itself, hence the <= in the loop.
    void Present(const QImage& page, const QRect& r) override {
        if (shown.isNull()) {
            shown = QImage(page.size(), QImage::Format_RGB32);
            shown.fill(Qt::black);
        }
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::memcpy(shown.scanLine(y) + 4 * r.left(), page.constScanLine(y) + 4 * r.left(),
                        4 * r.width());
    }
    QImage shown;
};

// Callers give 0 for right and bottom: only the corner is chosen here, and the size is expected to
// come from laying out the text.
CaptionRecord Caption(RECT at, const QString& text, COLORREF color, int32_t box, COLORREF back,
                      int16_t size) {
    CaptionRecord r;
    r.rect = at;
    r.text = Sjis(text);
    r.textColor = color;
    r.backgroundOn = box;
    r.backgroundColor = back;
    r.font = CCaptionItem::DefaultFont(size);
    return r;
}

class PageRender : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(view.CreateOffscreenPage(QSize(1024, 768)));
        // The target is set before the page is shown, so that the first presentation is already
        // recorded.
        view.Compositor().SetScreenTarget(&screen);

        auto page = std::make_unique<CAlbumPage>(1);
        MountRecord mount;
        mount.rect = RECT{0, 0, 1024, 768};
        mount.backgroundColor = kMountColor;
        mount.pattern = 5;
        page->records.emplace_back(mount);
        page->records.emplace_back(Caption(RECT{50, 50, 0, 0}, QStringLiteral("キャプション"),
                                           RGB(255, 0, 0), 0, 0xFFFFFF, 36));
        page->records.emplace_back(Caption(RECT{400, 60, 0, 0}, QStringLiteral("箱の中"),
                                           RGB(0, 0, 0), 1, RGB(255, 255, 0), 28));
        page->records.emplace_back(Caption(RECT{60, 400, 0, 0},
                                           QStringLiteral("一行目\r\n二\r\n三行目です"),
                                           RGB(0, 255, 0), 0, 0xFFFFFF, 24));
        view.Document().Album().ReplacePage(std::move(page));
        view.Document().SetCurrentPage(1);
        view.ShowPage();
        // Composition goes on in idle passes, which the test has to drive itself. The limit of 100
        // turns a presenter that never finishes into a failed assertion instead of a hang.
        for (int i = 0; i < 100 && view.Presenter().IsBusy(); ++i)
            view.IdlePass();
        ASSERT_FALSE(view.Presenter().IsBusy());
        ASSERT_EQ(view.PageObjects().size(), 4u);
    }
    const QImage& Page() { return view.Compositor().Page(); }
    // The cast is unchecked: i must be 1 to 3, since object 0 is the mount.
    CCaptionItem* CaptionAt(size_t i) {
        return static_cast<CCaptionItem*>(view.PageObjects().at(i));
    }
    // Counts exact matches only, so a pixel blended at the edge of a glyph is not counted. Right
    // and bottom are exclusive, as in RECT.
    int CountColour(const RECT& r, QRgb colour) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += Page().pixel(x, y) == colour;
        return n;
    }

    CDovuView view;
    Screen screen;
};

TEST_F(PageRender, MountShowsItsPatternTintedToItsColour) {
    const QImage tile = CMountPattern::Tint(
        CMountPattern::LoadResource(CMountPattern::ResourceNumber(5)), kMountColor);
    // A null image has width and height 0, and the remainders below would divide by zero.
    ASSERT_FALSE(tile.isNull());
    // Away from the captions, every pixel is the tinted tile repeated.
    for (int y = 600; y < 768; y += 3)
        for (int x = 500; x < 1024; x += 7)
            ASSERT_EQ(Page().pixel(x, y), tile.pixel(x % tile.width(), y % tile.height()))
                << x << "," << y;
    // Level 0 is the mount colour itself.
    EXPECT_GT(CountColour(RECT{600, 600, 1024, 768}, ToQRgb(kMountColor)), 0);
    // What reached the screen is the page.
    EXPECT_EQ(screen.shown, Page());
}

TEST_F(PageRender, CaptionBoxesHaveTheirLaidOutSizes) {
    for (size_t i = 1; i <= 3; ++i) {
        CCaptionItem* c = CaptionAt(i);
        const RECT r = c->GetRect();
        EXPECT_EQ(r, CCaptionItem::LayoutBox(c->GetText(), c->GetLogFont(), c->GetFontSize(),
                                             r.left, r.top));
    }
    // Three lines: three times the line height plus size / 2.
    const int h = QFontMetrics(FontFromLogFont(CaptionAt(3)->GetLogFont())).height();
    // The caption's size is 24, so size / 2 gives the 12.
    EXPECT_EQ(CaptionAt(3)->GetRect().Height(), 3 * h + 12);
    EXPECT_EQ(CaptionAt(1)->GetRect().left, 50);
}

TEST_F(PageRender, TextInItsColourAndTheBackgroundBox) {
    const RECT boxed = CaptionAt(2)->GetRect();
    const QRgb yellow = qRgb(255, 255, 0);
    EXPECT_EQ(Page().pixel(boxed.left, boxed.top), yellow);
    // The last pixel inside is one before right and bottom; the two checks after it look just
    // outside the box.
    EXPECT_EQ(Page().pixel(boxed.right - 1, boxed.bottom - 1), yellow);
    EXPECT_NE(Page().pixel(boxed.right, boxed.bottom), yellow);
    EXPECT_NE(Page().pixel(boxed.left - 1, boxed.top), yellow);
    EXPECT_GT(CountColour(boxed, qRgb(0, 0, 0)), 30);
    EXPECT_GT(CountColour(boxed, yellow), boxed.Width() * boxed.Height() / 2);

    EXPECT_GT(CountColour(CaptionAt(1)->GetRect(), qRgb(255, 0, 0)), 50);
    const RECT three = CaptionAt(3)->GetRect();
    // The height includes the 12 pixels of padding, so each band is the line height plus 4 and
    // doesn't match its text line exactly. The low count of 10 leaves room for that.
    const int h = three.Height() / 3;
    // Green text on each of the three lines.
    for (int line = 0; line < 3; ++line)
        EXPECT_GT(CountColour(RECT{three.left, three.top + line * h, three.right,
                                   three.top + (line + 1) * h},
                              qRgb(0, 255, 0)),
                  10)
            << "line " << line;
}

TEST_F(PageRender, SelectedCaptionIsVeiled) {
    CCaptionItem* boxed = CaptionAt(2);
    boxed->Select();
    const RECT r = boxed->GetRect();
    const int y = r.top + 1; // the margin row: only box colour and veil
    // Along this row the veil whitens every second pixel, counted from the box's left edge: with
    // left at 400, 400 stays yellow and 401 turns white.
    for (int x = r.left; x < r.right; ++x)
        ASSERT_EQ(Page().pixel(x, y),
                  ((x - r.left) % 2 == 1) ? qRgb(255, 255, 255) : qRgb(255, 255, 0))
            << x;
    // No idle pass was run since Select, so selecting must itself have brought the change to the
    // screen.
    EXPECT_EQ(screen.shown, Page());
    boxed->Deselect();
    // This pixel is in an odd column, which was white under the veil, so yellow shows that the
    // veil is gone.
    EXPECT_EQ(Page().pixel(r.left + 1, y), qRgb(255, 255, 0));
}

} // namespace
