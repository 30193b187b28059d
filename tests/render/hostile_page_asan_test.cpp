// Pages whose records hold geometry far beyond any page, as a damaged or
// hostile album file may: the page is built and drawn with well-defined
// arithmetic, and stored unchanged it gives back its records as they were.
#include <climits>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

#include "objects/caption_item.h"
#include "view/support/view_test_support.h"

namespace {

constexpr int32_t kFar = 2147483000;

FrameAttributes Frame(RECT r, FrameShape shape) {
    FrameAttributes f;
    f.rect = r;
    f.frameColor = RGB(200, 30, 40);
    f.frameWidth = kFrameThick;
    f.frameShape = shape;
    return f;
}

CObjectRecord Picture(RECT r, FrameShape shape) {
    PictureRecord p;
    p.frame = Frame(r, shape);
    p.imageNumber = 3;
    return CObjectRecord(p);
}

CObjectRecord Bitmap(RECT r, RECT extent) {
    BitmapPictureRecord b;
    b.frame = Frame(r, kShapeCircle);
    b.path = AnsiString::Ascii("C:\\NO\\SUCH.BMP");
    b.extent = extent;
    return CObjectRecord(b);
}

CObjectRecord Zoom(RECT r, RECT target) {
    ZoomPictureRecord z;
    z.frame = Frame(r, kShapeHeart);
    z.imageNumber = 2;
    z.zoomRect = target;
    return CObjectRecord(z);
}

CObjectRecord Animation(RECT r) {
    AnimationRecord a;
    a.frame = Frame(r, kShapeRounded);
    a.imageNumber = 1;
    a.frames = {{4, 0}, {5, 7}};
    return CObjectRecord(a);
}

std::vector<CObjectRecord> HostileRecords() {
    return {
        Picture(RECT{10, -kFar, 300, kFar}, kShapeRounded),
        Picture(RECT{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, kShapeHeart),
        Picture(RECT{60, -16777249, 480, 440}, kShapeRounded),
        Picture(RECT{kFar, kFar, -kFar, -kFar}, kShapeCircle),
        Bitmap(RECT{-kFar, 100, kFar, 300}, RECT{0, 0, INT_MAX, INT_MAX}),
        Zoom(RECT{100, 100, 200, 170}, RECT{-kFar, -kFar, kFar, kFar}),
        Animation(RECT{-kFar, -kFar, 500, 500}),
    };
}

struct HostilePage : testing::Test {
    // Shows a page of the mount and `records`, builds it and lets every
    // picture refine to its end.
    void Show(const std::vector<CObjectRecord>& records) {
        auto page = std::make_unique<CAlbumPage>(1);
        MountRecord m;
        m.rect = tv.view.EditRect();
        page->records.emplace_back(m);
        for (const CObjectRecord& r : records)
            page->records.push_back(r);
        shown = *page;
        tv.view.Document().Album().ReplacePage(std::move(page));
        tv.view.Document().SetPageCount(1);
        tv.view.Document().SetCurrentPage(1);
        tv.view.ShowPage();
        tv.RunUntilBuilt();
        ASSERT_FALSE(tv.view.IsBusy());
        for (int i = 0; i < 1000 && tv.view.IdleLists().HasIdleWorkers(); ++i)
            tv.view.IdlePass();
        tv.view.UpdateRect(tv.view.EditRect());
    }
    CannedUi ui;
    TestView tv;
    CAlbumPage shown{1};
};

TEST_F(HostilePage, FarGeometryIsBuiltDrawnAndStoredAsItWas) {
    Show(HostileRecords());
    ASSERT_EQ(tv.view.PageObjects().size(), shown.records.size());
    ASSERT_EQ(tv.view.StorePage(), 1);
    const CAlbumPage* stored = tv.view.Document().Album().FindPage(1);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(*stored, shown);
}

// Geometry that the user changes is stored as it now is.
TEST_F(HostilePage, ChangedGeometryIsStoredAsItNowIs) {
    Show({Picture(RECT{10, -kFar, 300, kFar}, kShapeSquare)});
    CPageObject* picture = tv.view.PageObjects().back();
    picture->SetRect(RECT{20, 30, 320, 230});
    ASSERT_EQ(tv.view.StorePage(), 1);
    const CAlbumPage* stored = tv.view.Document().Album().FindPage(1);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->records.back().Rect(), (RECT{20, 30, 320, 230}));
}

// A trimming that is not a number is the same trimming when stored again: a
// page shown and stored unchanged does not make the album modified.
TEST_F(HostilePage, PageWithNanTrimmingStoredUnchangedIsNoChange) {
    PictureRecord p;
    p.frame = Frame(RECT{100, 100, 400, 300}, kShapeSquare);
    p.frame.trimming.t2 = std::numeric_limits<double>::quiet_NaN();
    Show({CObjectRecord(p)});
    tv.view.ClearModified();
    ASSERT_EQ(tv.view.StorePage(), 1);
    EXPECT_FALSE(tv.view.IsModified());
}

// A caption far off the page lays itself out without overflow; its box is
// what the layout gives, as for any caption.
TEST_F(HostilePage, FarCaptionsLayOutWithinTheRange) {
    const LOGFONT font = CCaptionItem::DefaultFont(36);
    std::vector<CObjectRecord> captions;
    for (const RECT& r : {RECT{INT_MAX, INT_MAX, 0, 0}, RECT{INT_MIN, INT_MIN, INT_MIN, INT_MIN},
                          RECT{-kFar, 100, 0, 0}}) {
        CaptionRecord c;
        c.rect = r;
        c.text = CCaptionItem::DefaultText();
        c.font = font;
        c.backgroundOn = 1;
        captions.emplace_back(c);
    }
    CaptionRecord tall;
    tall.rect = RECT{10, 10, 0, 0};
    tall.text = AnsiString(std::string(200000, '\r'));
    tall.font = CCaptionItem::DefaultFont(10000);
    captions.emplace_back(tall);
    Show(captions);
    for (size_t i = 1; i < tv.view.PageObjects().size(); ++i) {
        const RECT box = tv.view.PageObjects()[i]->GetRect();
        EXPECT_LT(box.left, box.right) << i;
        EXPECT_LT(box.top, box.bottom) << i;
    }
}

} // namespace
