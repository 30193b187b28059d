/*
 * Drives page builds one idle pass at a time on an off-screen view and checks what each pass
 * leaves in the object list, on the screen and in the album. A test puts a page record into the
 * album, calls ShowPage to start the build, and then calls IdlePass itself or lets RunUntilBuilt
 * count the passes left. Showing an object takes a pass of its own after the one that builds it,
 * and the pass counts expected below follow from that. Store tests go the other way, from the
 * built objects back to records. Playback mode and a test's own object factory outlast a single
 * statement, so they are put back before the test ends.
 */
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "objects/caption_item.h"
#include "objects/page_mount.h"
#include "objects/placeholder_picture.h"
#include "platform/qt_convert.h"
#include "platform/string_table.h"
#include "render/page_presenter.h"
#include "view/support/view_test_support.h"

namespace {

const RECT kPage{0, 0, 1024, 768};

// The effect is cast without a range check, so a test can put a code such as 9, which no known
// effect has, into a page. The other fields give the store tests something to lose.
MountRecord Mount(int16_t effect) {
    MountRecord m;
    m.rect = kPage;
    m.backgroundColor = RGB(10, 120, 200);
    m.pattern = 3;
    m.soundFile = AnsiString::Ascii("PAGE1");
    m.soundOn = 1;
    m.effect = static_cast<PageEffect>(effect);
    m.soundLoop = 0;
    return m;
}

// The sepia effect and the unequal trimming values make a dropped or mixed-up field show when
// stored records are compared with the originals.
FrameAttributes Frame(RECT r, int16_t shape) {
    FrameAttributes f;
    f.rect = r;
    f.frameColor = RGB(200, 30, 40);
    f.frameWidth = kFrameMedium;
    f.frameShape = static_cast<FrameShape>(shape);
    f.colorEffect = kEffectSepia;
    f.trimming = Trimming{1.0, 0.9, 0.8, 1.0};
    return f;
}

// The box is laid out for size 24, the size the font is made with; the two numbers have to change
// together.
CaptionRecord Caption(int32_t left, int32_t top) {
    CaptionRecord c;
    c.text = CCaptionItem::DefaultText();
    c.font = CCaptionItem::DefaultFont(24);
    c.textColor = RGB(0, 0, 128);
    c.backgroundColor = RGB(255, 255, 0);
    c.backgroundOn = 1;
    // The caption lays itself out; a record it made itself keeps its box.
    c.rect = CCaptionItem::LayoutBox(c.text, c.font, 24, left, top);
    return c;
}

// Three frames come out as {20, 0}, {21, 3} and {22, 0}, so neighbouring frames differ in both
// values and a change of their order is noticed.
AnimationRecord Animation(int frames) {
    AnimationRecord a;
    a.frame = Frame(RECT{300, 300, 460, 410}, kShapeRounded);
    a.imageNumber = 7;
    a.speed = kSpeedSlow;
    a.orientation = kOrientation90;
    for (int i = 0; i < frames; ++i)
        a.frames.push_back(AnimationFrame{static_cast<int16_t>(20 + i), i % 2 ? 3 : 0});
    return a;
}

// A page with one record of every kind.
std::unique_ptr<CAlbumPage> FullPage(uint32_t number) {
    // The order matters to the tests: 0 mount, 1 picture, 2 caption, 3 bitmap, 4 animation, 5 zoom
    // picture, 6 zoom bitmap, 7 caption. One test erases by index, another moves the last caption
    // to the back.
    auto page = std::make_unique<CAlbumPage>(number);
    page->records.emplace_back(Mount(kPageEffectNone));
    PictureRecord pic;
    pic.frame = Frame(RECT{20, 30, 220, 180}, kShapeCircle);
    pic.imageNumber = 12;
    pic.orientation = kOrientation180;
    page->records.emplace_back(pic);
    page->records.emplace_back(Caption(40, 600));
    BitmapPictureRecord bmp;
    bmp.frame = Frame(RECT{500, 40, 700, 190}, kShapeHeart);
    bmp.path = AnsiString::Ascii(".\\Image\\CAT.BMP");
    bmp.orientation = kOrientation270;
    bmp.extent = RECT{0, 0, 640, 480};
    page->records.emplace_back(bmp);
    page->records.emplace_back(Animation(3));
    ZoomPictureRecord zoom;
    zoom.frame = Frame(RECT{700, 400, 800, 470}, kShapeSquare);
    zoom.imageNumber = 3;
    zoom.orientation = kOrientation0;
    zoom.zoomSpeed = kSpeedFast;
    zoom.zoomRect = RECT{100, 100, 900, 660};
    zoom.zoomColorEffect = kEffectMonochrome;
    zoom.zoomTrimming = Trimming{0.95, 1.0, 1.0, 0.9};
    page->records.emplace_back(zoom);
    ZoomBitmapPictureRecord zb;
    zb.frame = Frame(RECT{820, 500, 1000, 620}, kShapeRounded);
    zb.path = AnsiString::Ascii("C:\\PHOTO\\A.BMP");
    zb.orientation = kOrientation90;
    zb.extent = RECT{0, 0, 300, 200};
    zb.zoomSpeed = kSpeedSlow;
    zb.zoomRect = RECT{0, 0, 1024, 768};
    zb.zoomColorEffect = kEffectColor;
    zb.zoomTrimming = Trimming{};
    page->records.emplace_back(zb);
    page->records.emplace_back(Caption(600, 650));
    return page;
}

// Starts page builds on a fresh view for each test, since the framework constructs the fixture
// anew every time.
class PresenterTest : public ::testing::Test {
protected:
    // The number is read before the page is moved away; after the move the pointer is null.
    // ShowPage merely starts the build, so the caller still has to run the idle passes.
    void ShowPageRecord(std::unique_ptr<CAlbumPage> page) {
        tv.view.Document().SetCurrentPage(page->number);
        tv.view.Document().Album().ReplacePage(std::move(page));
        tv.view.ShowPage();
    }
    // The kinds in drawing order, back to front, with the mount first.
    std::vector<int> Kinds() const {
        std::vector<int> k;
        for (const CPageObject* o : tv.view.PageObjects())
            k.push_back(o->GetKind());
        return k;
    }
    // Declared before the view, so it is constructed first and is still there while the view is
    // destroyed.
    CannedUi ui;
    TestView tv;
};

// Any effect other than 0 costs one pass more at the end of the build: a mount alone takes 3
// passes without an effect and 4 with one.
TEST_F(PresenterTest, MountOnlyPageEndsOnePassLaterWithAnEffect) {
    // Effect 0: build, show, then finished at the first call after the show.
    const int expected[] = {3, 4, 4, 4, 4, 4};
    for (int16_t effect = 0; effect <= 5; ++effect) {
        auto page = std::make_unique<CAlbumPage>(1);
        page->records.emplace_back(Mount(effect));
        ShowPageRecord(std::move(page));
        EXPECT_TRUE(tv.view.IsBusy());
        EXPECT_EQ(tv.RunUntilBuilt(), expected[effect]) << "effect " << effect;
        // A fade-in dissolves the finished page in afterwards.
        EXPECT_EQ(tv.view.IsBusy(), effect == kPageEffectFadeIn) << "effect " << effect;
        // This holds for the fade-in too, where the view is still busy: the build has left the
        // idle lists although its dissolve has yet to run.
        EXPECT_FALSE(tv.view.IdleLists().HasIdleWorkers());
    }
}

// The setting makes a fade-in page build like a page without effect, in 3 passes. Playback ignores
// the setting, so the same page then takes the 4 passes of a real effect.
TEST_F(PresenterTest, EffectsOffWhileEditingButNotInPlayback) {
    auto page = std::make_unique<CAlbumPage>(1);
    page->records.emplace_back(Mount(kPageEffectFadeIn));
    tv.view.Document().Album().ReplacePage(std::move(page));
    tv.view.effectsOffInEditing = 1;
    tv.view.ShowPage();
    EXPECT_EQ(tv.RunUntilBuilt(), 3);
    EXPECT_EQ(tv.view.Presenter().PageEffectInUse(), 0);
    // The mount keeps the page's own effect for the next store.
    EXPECT_EQ(tv.view.Mount()->GetPageEffect(), kPageEffectFadeIn);
    Program().playback = 1;
    tv.view.ShowPage();
    EXPECT_EQ(tv.RunUntilBuilt(), 4);
    // The program state is shared beyond this fixture; left at 1, later tests would build their
    // pages as in playback.
    Program().playback = 0;
    tv.view.effectsOffInEditing = 0;
}

// An unknown code is replaced for display alone. The mount object and the stored record keep the
// 9, so opening an album and storing it does not alter it.
TEST_F(PresenterTest, UnknownEffectCodeIsShownAsNone) {
    auto page = std::make_unique<CAlbumPage>(1);
    page->records.emplace_back(Mount(9));
    page->records.emplace_back(Caption(10, 10));
    ShowPageRecord(std::move(page));
    tv.view.IdlePass(); // mount
    // Drops what was presented up to here, so that the next check sees the mount's own show pass.
    tv.screen.rects.clear();
    tv.view.IdlePass(); // mount shown
    EXPECT_FALSE(tv.screen.rects.empty());
    // Build the caption, show it, find the end of the page: with the two passes above that makes
    // five.
    EXPECT_EQ(tv.RunUntilBuilt(), 3);
    EXPECT_EQ(tv.view.Mount()->GetPageEffect(), 9);
    EXPECT_FALSE(tv.view.IsBusy());
    // Nothing of the album changes: the page is stored back as it was read.
    tv.view.ClearModified();
    // The modified flag was cleared just before, so if it is set afterwards this store did it.
    tv.view.StorePage();
    EXPECT_FALSE(tv.view.IsModified());
    // The mount is the first record of a page. get_if gives null for another kind, which the
    // assertion reports before the pointer is used.
    const auto* mount =
        std::get_if<MountRecord>(&tv.view.Document().Album().FindPage(1)->records[0].Sub());
    ASSERT_NE(mount, nullptr);
    EXPECT_EQ(mount->effect, 9);
}

TEST_F(PresenterTest, ObjectsReachTheScreenOneByOneOrAllAtTheEnd) {
    for (int16_t effect : {kPageEffectNone, kPageEffectFadeIn}) {
        auto page = std::make_unique<CAlbumPage>(1);
        page->records.emplace_back(Mount(effect));
        page->records.emplace_back(Caption(100, 100));
        ShowPageRecord(std::move(page));
        // ShowPage may present something itself; the passes below are judged without it.
        tv.screen.rects.clear();
        tv.view.IdlePass(); // build the mount
        tv.view.IdlePass(); // show it
        if (effect == kPageEffectNone) {
            ASSERT_FALSE(tv.screen.rects.empty());
            EXPECT_EQ(tv.screen.rects.back(), ToQRect(kPage));
            tv.screen.rects.clear();
        }
        tv.view.IdlePass(); // build the caption
        tv.view.IdlePass(); // show it
        if (effect == kPageEffectNone) {
            // One copy of the caption's own rectangle: showing an object does not present the
            // whole page again.
            ASSERT_EQ(tv.screen.rects.size(), 1u);
            EXPECT_EQ(tv.screen.rects[0], ToQRect(tv.view.PageObjects()[1]->GetRect()));
        } else {
            EXPECT_TRUE(tv.screen.rects.empty()); // composed off-screen only
        }
        tv.RunUntilBuilt();
        if (effect == kPageEffectFadeIn) {
            EXPECT_TRUE(tv.screen.rects.empty());
            EXPECT_EQ(tv.RunUntilShown(), 10); // the whole page dissolves in
            // A dissolve presents one rectangle per pixel, 786,432 in all. Rounded up, a tenth is
            // 78,644, so nine passes reveal that many and the tenth the remaining 78,636.
            EXPECT_EQ(tv.screen.rects.size(), size_t{1024 * 768});
        }
    }
}

// Frames are loaded after the animation is on screen, one a pass, and the next record waits until
// the list is through. The whole page takes 11 passes: 2 for the mount, 2 for the animation, 3 for
// its frames, 1 to find their end, 2 for the caption and 1 to finish.
TEST_F(PresenterTest, AnimationFramesComeOnePerCallAfterTheShow) {
    auto page = std::make_unique<CAlbumPage>(1);
    page->records.emplace_back(Mount(kPageEffectNone));
    page->records.emplace_back(Animation(3));
    page->records.emplace_back(Caption(10, 10));
    ShowPageRecord(std::move(page));
    tv.view.IdlePass(); // build the mount
    tv.view.IdlePass(); // show it
    tv.view.IdlePass(); // build the animation
    ASSERT_EQ(tv.view.PageObjects().size(), 2u);
    CPageObject* anim = tv.view.PageObjects()[1];
    EXPECT_EQ(anim->GetKind(), kObjectAnimation);
    EXPECT_EQ(anim->GetFrameCount(), 0);
    tv.view.IdlePass(); // show it
    EXPECT_EQ(anim->GetFrameCount(), 0);
    for (int frames = 1; frames <= 3; ++frames) {
        tv.view.IdlePass();
        EXPECT_EQ(anim->GetFrameCount(), frames);
        // A frame goes into the animation and not into the page's object list.
        EXPECT_EQ(tv.view.PageObjects().size(), 2u);
    }
    tv.view.IdlePass(); // the frame list is at its end
    EXPECT_EQ(tv.view.PageObjects().size(), 2u);
    tv.view.IdlePass(); // the caption
    EXPECT_EQ(tv.view.PageObjects().size(), 3u);
    EXPECT_EQ(tv.RunUntilBuilt(), 2);
}

TEST_F(PresenterTest, ZoomCopyIsSetUpOneCallAfterTheShow) {
    auto page = FullPage(1);
    // The end of the range is not erased, so records 1 to 4 go and the zoom picture moves from
    // index 5 to 1, directly behind the mount.
    page->records.erase(page->records.begin() + 1, page->records.begin() + 5);
    ASSERT_EQ(page->records[1].Kind(), kObjectZoomPicture);
    // Copied now, because the page is handed over in the next statement.
    const RECT zoomRect = page->records[1].Get<ZoomPictureRecord>()->zoomRect;
    ShowPageRecord(std::move(page));
    tv.view.IdlePass();
    tv.view.IdlePass();
    tv.view.IdlePass(); // build the zoom picture
    CPageObject* zoom = tv.view.PageObjects()[1];
    tv.view.IdlePass(); // show it
    // The record's zoom rectangle reaches the object with the zoomed copy, not when the picture is
    // built.
    EXPECT_NE(zoom->GetZoomRect(), zoomRect);
    tv.view.IdlePass(); // its zoomed copy
    EXPECT_EQ(zoom->GetZoomRect(), zoomRect);
    EXPECT_EQ(tv.view.PageObjects().size(), 2u);
}

TEST_F(PresenterTest, StoreAfterShowKeepsEveryRecordAndTheOrder) {
    auto page = FullPage(2);
    // A copy to compare with, as the page itself goes to the album.
    const CAlbumPage original = *page;
    tv.view.Document().SetPageCount(2);
    ShowPageRecord(std::move(page));
    EXPECT_EQ(tv.view.StorePage(), 0); // refused while building
    tv.RunUntilBuilt();
    // One object for each record, mount included; the sizes must agree before the loop indexes
    // both lists.
    ASSERT_EQ(tv.view.PageObjects().size(), original.records.size());
    for (size_t i = 0; i < original.records.size(); ++i)
        EXPECT_EQ(tv.view.PageObjects()[i]->GetKind(), original.records[i].Kind()) << i;

    EXPECT_EQ(tv.view.StorePage(), 1);
    const CAlbumPage* stored = tv.view.Document().Album().FindPage(2);
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->records.size(), original.records.size());
    for (size_t i = 0; i < original.records.size(); ++i)
        EXPECT_TRUE(stored->records[i] == original.records[i]) << "record " << i;

    // Byte for byte in the file as well.
    CAlbumFile again;
    // Despite its name, `before` is written second: the stored file is read back, its page 2 is
    // replaced by the original, and the result is written again. Both files thus share one header,
    // and a difference can come from the page alone.
    std::vector<uint8_t> before, after;
    ASSERT_TRUE(tv.view.Document().Album().WriteToBytes(after));
    ASSERT_EQ(again.ReadFromBytes(after), kLoadOk);
    auto copy = std::make_unique<CAlbumPage>(original);
    again.ReplacePage(std::move(copy));
    ASSERT_TRUE(again.WriteToBytes(before));
    EXPECT_EQ(before, after);
    EXPECT_TRUE(ui.boxes.empty());
}

// The object list decides the order of the stored records, and a later build from those records
// gives the same list again.
TEST_F(PresenterTest, StoreFollowsTheDrawingOrderAndShowKeepsIt) {
    ShowPageRecord(FullPage(1));
    tv.RunUntilBuilt();
    // The last caption goes to the back (directly after the mount).
    CPageObject* caption = tv.view.PageObjects().back();
    tv.view.SendToBack(caption);
    ASSERT_EQ(tv.view.StorePage(), 1);
    const std::vector<int> order = Kinds();
    // The mount stays at index 0. A picture stood at 1 before the move, so a caption there proves
    // that the new order took effect.
    EXPECT_EQ(order[1], kObjectCaption);

    tv.view.ShowPage();
    tv.RunUntilBuilt();
    EXPECT_EQ(Kinds(), order);
    const CAlbumPage* stored = tv.view.Document().Album().FindPage(1);
    ASSERT_EQ(stored->records.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(stored->records[i].Kind(), order[i]);
}

// The values are changed after the build and before the store, so the header can have them from
// the store alone. The count of 5 is the document's own, not the number of page records in this
// album, which holds one.
TEST_F(PresenterTest, StoreBuildsTheHeaderFromTheProgramAndTheView) {
    ShowPageRecord(FullPage(1));
    tv.RunUntilBuilt();
    tv.view.Document().SetPageCount(5);
    tv.view.Document().Waits().nextPage = 1234;
    ASSERT_EQ(tv.view.StorePage(), 1);
    const AlbumHeader& h = tv.view.Document().Album().Header();
    EXPECT_EQ(h.pageCount, 5u);
    EXPECT_EQ(h.waitNextPage, 1234u);
    EXPECT_EQ(h.editRect, kPage);
    EXPECT_EQ(h.soundFolder, Program().soundFolder);
}

// Five passes build and show the mount and the picture and build the caption, so the abort falls
// between building an object and showing it.
TEST_F(PresenterTest, LeavingAPageMidBuildAbortsIt) {
    ShowPageRecord(FullPage(1));
    for (int i = 0; i < 5; ++i)
        tv.view.IdlePass();
    const size_t built = tv.view.PageObjects().size();
    ASSERT_GT(built, 1u);
    tv.view.Presenter().AbortPage();
    EXPECT_FALSE(tv.view.IsBusy());
    EXPECT_FALSE(tv.view.IdleLists().HasIdleWorkers());
    EXPECT_FALSE(ui.waitCursor);
    // A pass after the abort must find no work left over.
    tv.view.IdlePass();
    EXPECT_EQ(tv.view.PageObjects().size(), built); // nothing more is built, nothing is lost

    // Showing another page mid-build starts it from the beginning.
    ShowPageRecord(FullPage(1));
    tv.view.IdlePass();
    tv.view.IdlePass();
    auto second = std::make_unique<CAlbumPage>(2);
    second->records.emplace_back(Mount(kPageEffectNone));
    ShowPageRecord(std::move(second));
    // The old page's objects are gone as soon as ShowPage returns, before any pass has run.
    EXPECT_EQ(tv.view.PageObjects().size(), 0u);
    // The same count as for a mount-only page shown afresh, so no step of the interrupted build is
    // carried over.
    EXPECT_EQ(tv.RunUntilBuilt(), 3);
    EXPECT_EQ(tv.view.PageObjects().size(), 1u);
}

TEST_F(PresenterTest, MissingPageStaysEmpty) {
    auto page = std::make_unique<CAlbumPage>(1);
    page->records.emplace_back(Mount(kPageEffectNone));
    ShowPageRecord(std::move(page));
    tv.RunUntilBuilt();
    // A reference to the page image, so later reads see the new contents, while `first` keeps the
    // colour of the old page by value.
    const QImage& shown = tv.view.Compositor().Page();
    const QRgb first = shown.pixel(5, 5);
    tv.screen.rects.clear();

    tv.view.Document().SetCurrentPage(42);
    tv.view.ShowPage();
    EXPECT_FALSE(tv.view.IsBusy());
    EXPECT_TRUE(tv.view.PageObjects().empty());
    // Nothing of the page shown before stays on it, on screen too.
    EXPECT_NE(shown.pixel(5, 5), first);
    // Two points far apart have the same colour, as on a page with nothing drawn on it.
    EXPECT_EQ(shown.pixel(5, 5), shown.pixel(1000, 700));
    ASSERT_FALSE(tv.screen.rects.empty());
    EXPECT_EQ(tv.screen.rects.back(), QRect(0, 0, 1024, 768));
    // There is nothing to store: the album keeps no page without its mount.
    tv.view.ClearModified();
    tv.view.StorePage();
    EXPECT_EQ(tv.view.Document().Album().FindPage(42), nullptr);
    EXPECT_FALSE(tv.view.IsModified());
}

// Counts the display images it is asked for; loaded by fallback when told so.
class CountingPicture : public CPlaceholderPicture {
public:
    explicit CountingPicture(bool fallback)
        : CPlaceholderPicture(kObjectPicture), fallback_(fallback) {}
    // The flag becomes 1 or 0; the test relies on the abort during playback asking for it.
    int32_t WasLoadedByFallback() const override { return fallback_; }
    // Counts the request and makes no image.
    void BuildDisplayImage() override { ++builds; }
    int builds = 0;

private:
    bool fallback_;
};

// The first picture of a page is loaded by fallback, the others are not.
class CountingPictures : public IPageObjectFactory {
public:
    std::unique_ptr<CPageObject> CreateMount() override { return std::make_unique<CPageMount>(); }
    std::unique_ptr<CPageObject> CreateCaption() override {
        return std::make_unique<CCaptionItem>();
    }
    std::unique_ptr<CPageObject> CreatePicture(int) override {
        // `made` is still empty when the first picture is constructed and is filled afterwards, so
        // exactly that one reports a fallback load. The kind asked for is ignored.
        auto picture = std::make_unique<CountingPicture>(made.empty());
        made.push_back(picture.get());
        return picture;
    }
    // Not owned: the view holds the pictures, and these pointers are good for as long as it does.
    std::vector<CountingPicture*> made;
};

// During playback the abort builds the display image of a picture that has none yet and leaves one
// loaded by fallback alone. Before the abort the counts are 1 and 0, afterwards 1 and 1; building
// the first again would make it 2.
TEST_F(PresenterTest, AbortDuringPlaybackLeavesPicturesLoadedByFallbackAsTheyAre) {
    CountingPictures factory;
    tv.view.SetObjectFactory(&factory);
    auto page = std::make_unique<CAlbumPage>(1);
    page->records.emplace_back(Mount(kPageEffectNone));
    for (int i = 0; i < 3; ++i) {
        PictureRecord pic;
        pic.frame = Frame(RECT{20 + 200 * i, 30, 200 + 200 * i, 180}, kShapeSquare);
        page->records.emplace_back(pic);
    }
    Program().playback = 1;
    ShowPageRecord(std::move(page));
    for (int i = 0; i < 6; ++i) // mount and two pictures built and shown
        tv.view.IdlePass();
    // The third picture has not been made yet, so the abort really falls in the middle of the
    // page.
    ASSERT_EQ(factory.made.size(), 2u);
    tv.view.Presenter().AbortPage();
    Program().playback = 0;
    // The factory is local to this test and the view outlives it, so the view must let go of the
    // pointer here. The pictures stay with the view and can still be counted.
    tv.view.SetObjectFactory(nullptr);
    EXPECT_EQ(factory.made[0]->builds, 1); // once, when it was built
    EXPECT_EQ(factory.made[1]->builds, 1); // once, by the abort
}

// Every picture kind as a placeholder.
class PlaceholderPictures : public IPageObjectFactory {
public:
    std::unique_ptr<CPageObject> CreateMount() override { return std::make_unique<CPageMount>(); }
    std::unique_ptr<CPageObject> CreateCaption() override {
        return std::make_unique<CCaptionItem>();
    }
    std::unique_ptr<CPageObject> CreatePicture(int kind) override {
        return std::make_unique<CPlaceholderPicture>(kind);
    }
};

// Refuses to make captions, as when memory runs out.
class NoCaptions : public PlaceholderPictures {
public:
    // A null result stands for the failed creation; the mount and the pictures are still made by
    // the base class.
    std::unique_ptr<CPageObject> CreateCaption() override { return nullptr; }
};

// One failed object costs one message and its place on the page. The build goes on with the
// picture behind it, which leaves two objects, the mount and the picture.
TEST_F(PresenterTest, AnObjectThatCannotBeMadeIsReportedAndSkipped) {
    NoCaptions factory;
    tv.view.SetObjectFactory(&factory);
    auto page = std::make_unique<CAlbumPage>(1);
    page->records.emplace_back(Mount(kPageEffectNone));
    page->records.emplace_back(Caption(0, 0));
    PictureRecord pic;
    pic.frame = Frame(RECT{20, 30, 220, 180}, kShapeSquare);
    page->records.emplace_back(pic);
    ShowPageRecord(std::move(page));
    tv.RunUntilBuilt();
    tv.view.SetObjectFactory(nullptr);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, LoadString(2001));
    EXPECT_EQ(tv.view.PageObjects().size(), 2u);
}

TEST_F(PresenterTest, PlaceholderDrawsItsFrameAndAGreyField) {
    auto page = std::make_unique<CAlbumPage>(1);
    MountRecord m = Mount(kPageEffectNone);
    // A plain white mount, so the pixel just outside the frame has a known colour.
    m.pattern = 0;
    m.backgroundColor = RGB(255, 255, 255);
    page->records.emplace_back(m);
    // It has no frames to load; the frame border and the field are all that is drawn.
    AnimationRecord pic;
    pic.frame = Frame(RECT{100, 100, 200, 200}, kShapeSquare);
    page->records.emplace_back(pic);
    PlaceholderPictures factory;
    tv.view.SetObjectFactory(&factory);
    ShowPageRecord(std::move(page));
    tv.RunUntilBuilt();
    tv.view.SetObjectFactory(nullptr);
    const QImage& img = tv.view.Compositor().Page();
    EXPECT_EQ(img.pixel(101, 150), qRgb(200, 30, 40)); // frame, 4 pixels wide
    EXPECT_EQ(img.pixel(150, 150), ToQRgb(CPlaceholderPicture::kFieldColor));
    EXPECT_EQ(img.pixel(99, 150), qRgb(255, 255, 255));
    // The frame takes 4 pixels from each side: 100 + 4 = 104 and 200 - 4 = 196.
    EXPECT_EQ(tv.view.PageObjects()[1]->GetInnerRect(), (RECT{104, 104, 196, 196}));
}

} // namespace

namespace {

// Records when the page sound starts and which reveals are asked for, and
// whether the page was still being built at that moment (b) or finished (f).
class EffectLogView : public CDovuView {
public:
    // An entry is the kind, then b or f, then p for the whole page or o for a single object, so "
    // E3bo" is a dissolve of one object during the build. It is logged before the base class runs
    // the effect, so the phase is that of the request.
    void ShowRectWithEffect(const RECT& r, int16_t kind) override {
        log += " E" + std::to_string(kind) + Phase() + (r == EditRect() ? "p" : "o");
        CDovuView::ShowRectWithEffect(r, kind);
    }
    void StartPageSound() override { log += std::string(" S") + Phase(); }
    // Asks the presenter and not the view, which also counts as busy while a dissolve runs after
    // the build.
    const char* Phase() const { return Presenter().IsBusy() ? "b" : "f"; }
    std::string log;
};

// Effects 1, 2 and 5 ask for one reveal of the whole page when the build is finished; 3 and 4
// sweep the page in during the build and then dissolve each object. The sound waits for the end
// with 1, 2 and 5 unless it is told to start early, which moves the sound and not the reveal.
TEST(PresenterEffects, EachEffectAtPageStartPerObjectAndPageEnd) {
    struct Case {
        int16_t effect;
        int32_t soundEarly;
        const char* expected;
    };
    const Case cases[] = {
        {0, 0, " Sb"},
        {1, 0, " Sf E1fp"},
        {1, 1, " Sb E1fp"},
        {2, 0, " Sf E0fp"},
        {3, 0, " Sb E1bp E3bo E3bo"}, // the empty page sweeps in, each object dissolves in
        {4, 0, " Sb E0bp E3bo E3bo"},
        {5, 0, " Sf E3fp"},
        {5, 1, " Sb E3fp"},
    };
    for (const Case& c : cases) {
        // A new view for each case, so the log starts empty.
        EffectLogView view;
        view.CreateOffscreenPage(QSize(1024, 768));
        view.startSoundEarly = c.soundEarly;
        auto page = std::make_unique<CAlbumPage>(1);
        page->records.emplace_back(Mount(c.effect));
        page->records.emplace_back(Caption(100, 100));
        PictureRecord pic;
        pic.frame = Frame(RECT{20, 30, 220, 180}, kShapeSquare);
        page->records.emplace_back(pic);
        view.Document().Album().ReplacePage(std::move(page));
        view.ShowPage();
        // The limit keeps a build that never finishes from hanging the test. The loop ends with
        // the build, so a fade-in is logged but its dissolve is not run to the end.
        for (int i = 0; i < 100 && view.Presenter().IsBusy(); ++i)
            view.IdlePass();
        EXPECT_EQ(view.log, c.expected) << "effect " << c.effect << " early " << c.soundEarly;
    }
}

} // namespace
