// Objects deleted while their page is still being built.
#include <gtest/gtest.h>
#include <memory>

#include "objects/caption_item.h"
#include "render/page_presenter.h"
#include "view/support/view_test_support.h"

namespace {

const RECT kPage{0, 0, 1024, 768};

FrameAttributes Frame(RECT r) {
    FrameAttributes f;
    f.rect = r;
    f.frameColor = RGB(200, 30, 40);
    f.frameWidth = kFrameMedium;
    f.frameShape = kShapeSquare;
    f.colorEffect = kEffectColor;
    f.trimming = Trimming{};
    return f;
}

std::unique_ptr<CAlbumPage> Page(const CObjectRecord& object) {
    auto page = std::make_unique<CAlbumPage>(1);
    MountRecord m;
    m.rect = kPage;
    page->records.emplace_back(m);
    page->records.push_back(object);
    CaptionRecord c;
    c.text = CCaptionItem::DefaultText();
    c.font = CCaptionItem::DefaultFont(24);
    c.rect = CCaptionItem::LayoutBox(c.text, c.font, 24, 10, 10);
    page->records.emplace_back(c);
    return page;
}

CObjectRecord Animation() {
    AnimationRecord a;
    a.frame = Frame(RECT{300, 300, 460, 410});
    a.imageNumber = 7;
    for (int16_t i = 0; i < 3; ++i)
        a.frames.push_back(AnimationFrame{static_cast<int16_t>(20 + i), 0});
    return CObjectRecord(a);
}

CObjectRecord Zoom() {
    ZoomPictureRecord z;
    z.frame = Frame(RECT{700, 400, 800, 470});
    z.imageNumber = 3;
    z.zoomRect = RECT{100, 100, 900, 660};
    return CObjectRecord(z);
}

// The build goes on past an object the user deleted before it was shown, or
// while its frames or zoomed copy were still to come.
TEST(PresenterDeletedObject, BuildGoesOnWithoutTheDeletedObject) {
    CannedUi ui;
    for (bool animation : {true, false}) {
        for (int shownSteps : {0, 1, 2}) {
            TestView tv;
            const CObjectRecord record = animation ? Animation() : Zoom();
            tv.view.Document().SetCurrentPage(1);
            tv.view.Document().Album().ReplacePage(Page(record));
            tv.view.ShowPage();
            tv.view.IdlePass(); // the mount
            tv.view.IdlePass(); // shown
            tv.view.IdlePass(); // the picture
            ASSERT_EQ(tv.view.PageObjects().size(), 2u);
            for (int i = 0; i < shownSteps; ++i)
                tv.view.IdlePass(); // shown, then a frame or the zoomed copy
            tv.view.DeleteObject(tv.view.PageObjects()[1]);
            tv.RunUntilBuilt();
            EXPECT_FALSE(tv.view.IsBusy());
            ASSERT_EQ(tv.view.PageObjects().size(), 2u);
            EXPECT_EQ(tv.view.PageObjects()[1]->GetKind(), kObjectCaption);
        }
    }
}

// A presenter with no view to take its objects (a tool, a test) builds
// nothing it would have to let go of: the leak check of the sanitizer run
// finds every object that was made and never owned.
TEST(PresenterWithoutView, BuildsNoObjectItCannotHandOver) {
    CannedUi ui;
    CPagePresenter presenter;
    presenter.StartPage(*Page(Animation()));
    for (int i = 0; i < 20 && presenter.IsBusy(); ++i)
        presenter.OnIdle();
    EXPECT_GE(ui.Count(2001), 1); // reported, not built
}

} // namespace
