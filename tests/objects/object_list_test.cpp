/*
 * Exercises the page's object list and the view's idle scheduling with small objects that write
 * what happens to them into a string. Objects enter the list as unique_ptrs while the tests keep
 * raw pointers to act on and compare; list order, owner changes, deletions and idle steps are then
 * read back as short texts such as "MPAB" or "ia2a1z1". Idle workers, animations and zooms are
 * registered apart from the list and without ownership, so objects on the stack can be enrolled
 * there. The last tests store a page and count the records that come out.
 */
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "objects/object_list.h"
#include "objects/page_object.h"
#include "platform/string_table.h"
#include "view/support/view_test_support.h"

namespace {

// A named object that reports its owner changes and its deletion.
class Probe : public CPageObject {
public:
    // The log is borrowed and written to as late as the destructor, so it must outlive the probe.
    // The rectangle is not empty, which gives an erase something to cover.
    Probe(char name, int kind, std::string* log = nullptr) : name(name), log(log) {
        kind_ = static_cast<int16_t>(kind);
        rect_ = RECT{10, 10, 50, 50};
    }
    ~Probe() override {
        if (log)
            *log += std::string("~") + name;
    }
    // Logged before the base call: "+A" for attaching to a host, "-A" for a null host, which means
    // detaching.
    void SetOwner(IPageHost* host) override {
        if (log)
            *log += std::string(host ? "+" : "-") + name;
        CPageObject::SetOwner(host);
    }
    void OnIdle() override { ++idleSteps; }
    char name;
    std::string* log;
    int idleSteps = 0;
};

std::string Order(const CObjectList& list) {
    std::string s;
    // The cast is unchecked: it holds only while every object in the list is a Probe.
    for (const CPageObject* o : list.Objects())
        s += static_cast<const Probe*>(o)->name;
    return s;
}

class ObjectListTest : public ::testing::Test {
protected:
    ObjectListTest() : list(&tv.view) {}
    // This body runs before any member is destroyed, so the objects are detached while their host,
    // tv.view, still exists.
    ~ObjectListTest() override { list.ClearObjects(); }
    // The list owns the new probe; the returned pointer is borrowed and dangles once the object is
    // removed and deleted.
    Probe* Add(char name, int kind) {
        auto* p = new Probe(name, kind);
        list.AddObject(std::unique_ptr<CPageObject>(p));
        return p;
    }
    // Must stay declared before the list, which is constructed with the address of tv.view and has
    // to be destroyed first.
    TestView tv;
    CObjectList list;
};

TEST_F(ObjectListTest, SendToBackGoesDirectlyAfterTheMount) {
    Add('M', kObjectMount);
    Add('A', kObjectCaption);
    Add('B', kObjectPicture);
    Probe* p = Add('P', kObjectPicture);
    // From M A B P, the object is taken out and put in again at index 1, which gives M P A B.
    list.SendToBack(p);
    EXPECT_EQ(Order(list), "MPAB");
    EXPECT_EQ(p->GetOwner(), &tv.view);
}

TEST_F(ObjectListTest, SendToBackWithOnlyTheMountOrNoMountAppends) {
    Probe* m = Add('M', kObjectMount);
    Probe* p = Add('P', kObjectPicture);
    list.SendToBack(p);
    EXPECT_EQ(Order(list), "MP");
    // Removal hands ownership back, and reset() deletes the mount at once, so m must not be used
    // from here on.
    list.RemoveObject(m).reset();
    Add('A', kObjectCaption);
    // The list is now P A with no mount to stand behind, so P goes to the tail and ends up last.
    list.SendToBack(p);
    EXPECT_EQ(Order(list), "AP");
}

TEST_F(ObjectListTest, BringToFrontDoesNotRefuseTheMount) {
    Probe* m = Add('M', kObjectMount);
    Add('A', kObjectPicture);
    // The front is the tail of the list, so moving the mount there turns M A into A M.
    list.BringToFront(m);
    EXPECT_EQ(Order(list), "AM");
    EXPECT_EQ(m->GetOwner(), &tv.view);
}

TEST_F(ObjectListTest, ObjectsNotInTheListAreRefused) {
    Add('M', kObjectMount);
    // On the stack, so the list must never take it over: its deletion would then run on memory
    // that was not allocated with new.
    Probe stranger('S', kObjectPicture);
    EXPECT_EQ(list.RemoveObject(&stranger), nullptr);
    auto other = std::make_unique<Probe>('O', kObjectPicture);
    EXPECT_EQ(list.ReplaceObject(&stranger, std::move(other)), nullptr);
    list.SendToBack(&stranger);
    list.BringToFront(&stranger);
    EXPECT_EQ(Order(list), "M");
    EXPECT_EQ(stranger.GetOwner(), nullptr);
}

TEST_F(ObjectListTest, ReplaceKeepsThePositionAndSwapsOwners) {
    std::string log;
    list.AddObject(std::unique_ptr<CPageObject>(new Probe('M', kObjectMount, &log)));
    auto* a = new Probe('A', kObjectPicture, &log);
    list.AddObject(std::unique_ptr<CPageObject>(a));
    list.AddObject(std::unique_ptr<CPageObject>(new Probe('B', kObjectCaption, &log)));
    // Drops the entries written while the three were added, so that the replacement alone is
    // compared.
    log.clear();
    std::unique_ptr<CPageObject> old =
        list.ReplaceObject(a, std::make_unique<Probe>('Z', kObjectAnimation, &log));
    EXPECT_EQ(old.get(), a);
    EXPECT_EQ(Order(list), "MZB");
    EXPECT_EQ(log, "+Z-A"); // new attached, then old detached and handed back
    old.reset();
    EXPECT_EQ(log, "+Z-A~A");
    list.ClearObjects(); // before `log` goes
}

TEST_F(ObjectListTest, ClearDetachesAndDeletesHeadToTail) {
    std::string log;
    list.AddObject(std::unique_ptr<CPageObject>(new Probe('M', kObjectMount, &log)));
    list.AddObject(std::unique_ptr<CPageObject>(new Probe('A', kObjectPicture, &log)));
    log.clear();
    list.ClearObjects();
    // Each object is detached and deleted before the next is touched; detaching all first would
    // give "-M-A~M~A".
    EXPECT_EQ(log, "-M~M-A~A");
    EXPECT_TRUE(list.Objects().empty());
}

TEST_F(ObjectListTest, CountsByKind) {
    // Kinds 2, 2, 4, 6, 7 and 8 make the six pictures; the single 1 and the three 3s do not count.
    // Kind 5 is absent, so its count is 0.
    const int kinds[] = {1, 2, 2, 3, 4, 6, 7, 8, 3, 3};
    char name = 'a';
    for (int k : kinds)
        Add(name++, k);
    EXPECT_EQ(list.CountPictures(), 6);
    EXPECT_EQ(list.CountKind(kObjectPicture), 2);
    EXPECT_EQ(list.CountKind(kObjectCaption), 3);
    EXPECT_EQ(list.CountKind(kObjectZoomBitmapPicture), 1);
    EXPECT_EQ(list.CountKind(5), 0);
}

TEST(ViewObjectList, PictureLimitIsTheCallersTest) {
    // 19 pictures accept one more; the list itself never refuses.
    TestView tv;
    for (int i = 0; i < 19; ++i)
        tv.view.AddObject(std::unique_ptr<CPageObject>(new Probe('p', kObjectPicture)));
    // 19 is below the limit and 20 no longer is, which pins PicturesPerPageMax to exactly 20.
    EXPECT_LT(tv.view.CountPictures(), PicturesPerPageMax);
    tv.view.AddObject(std::unique_ptr<CPageObject>(new Probe('p', kObjectBitmapPicture)));
    EXPECT_EQ(tv.view.CountPictures(), 20);
    EXPECT_FALSE(tv.view.CountPictures() < PicturesPerPageMax);
}

TEST(ViewObjectList, DeleteObjectErasesItAndForgetsItEverywhere) {
    TestView tv;
    auto* p = new Probe('P', kObjectAnimation);
    tv.view.AddObject(std::unique_ptr<CPageObject>(p));
    // The same raw pointer now sits in the worker list and in both tables besides the object list.
    // Deleting the object has to clear all of them, or a later idle pass would call into freed
    // memory.
    tv.view.AddIdleWorker(p);
    EXPECT_EQ(tv.view.EnrolAnimation(p), 1);
    EXPECT_EQ(tv.view.EnrolZoom(p), 1);
    // Adding may already have shown something; after this, any rectangle comes from the deletion.
    tv.screen.rects.clear();
    tv.view.DeleteObject(p);
    EXPECT_FALSE(tv.screen.rects.empty()); // erased from the screen
    EXPECT_FALSE(tv.view.IdleLists().HasIdleWorkers());
    EXPECT_FALSE(tv.view.IdleLists().HasAnimations());
    EXPECT_FALSE(tv.view.IdleLists().HasZooms());
    // A null object must be accepted and do nothing.
    tv.view.DeleteObject(nullptr);
}

TEST(IdleLists, TablesHold256AndRefuseDuplicates) {
    CIdleLists lists;
    std::vector<std::unique_ptr<Probe>> owned;
    std::vector<Probe*> probes;
    // One probe more than a table holds, so probes[256] is the one that meets a full table.
    for (int i = 0; i < 257; ++i) {
        owned.push_back(std::make_unique<Probe>('x', kObjectAnimation));
        probes.push_back(owned.back().get());
    }
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(lists.EnrolAnimation(probes[i]), 1);
    EXPECT_EQ(lists.EnrolAnimation(probes[256]), 0); // full
    EXPECT_EQ(lists.EnrolAnimation(probes[3]), 0);   // already there
    EXPECT_EQ(lists.EnrolAnimation(nullptr), 0);
    // The first withdrawal empties entry 3 and the second finds nothing, hence 1 and then 0. The
    // probe refused above now fits, and lands in entry 3 rather than at the end.
    EXPECT_EQ(lists.WithdrawAnimation(probes[3]), 1);
    EXPECT_EQ(lists.WithdrawAnimation(probes[3]), 0);
    // The first empty entry is taken.
    EXPECT_EQ(lists.EnrolAnimation(probes[256]), 1);
    EXPECT_EQ(lists.Animations()[3], probes[256]);
    // The zoom table is separate.
    EXPECT_EQ(lists.EnrolZoom(probes[0]), 1);
    EXPECT_EQ(lists.WithdrawZoom(nullptr), 0);
}

TEST(ViewIdle, TheWorkerAddedLastIsServedFirst) {
    TestView tv;
    Probe a('A', kObjectPicture), b('B', kObjectPicture);
    tv.view.AddIdleWorker(&a);
    tv.view.AddIdleWorker(&b);
    // Null is ignored: the next two passes still go to b.
    tv.view.AddIdleWorker(nullptr);
    tv.view.IdlePass();
    tv.view.IdlePass();
    // There is no taking turns: b gets both steps and a waits until b is removed.
    EXPECT_EQ(b.idleSteps, 2);
    EXPECT_EQ(a.idleSteps, 0);
    tv.view.RemoveIdleWorker(&b);
    tv.view.IdlePass();
    EXPECT_EQ(a.idleSteps, 1);
    tv.view.RemoveIdleWorker(&a);
    // Removing a worker that is no longer registered has no effect.
    tv.view.RemoveIdleWorker(&a);
    EXPECT_EQ(tv.view.PendingIdleWork(), IdleDemand::None);
}

// Animation and zoom steps run in table order, after the idle worker, and not
// while the page is being built or animations are held.
class Ticker : public CPageObject {
public:
    // Worker, animation and zoom steps append to one string, so their order within a pass can be
    // read from it.
    Ticker(std::string* log, char name) : log(log), name(name) { kind_ = kObjectAnimation; }
    void AnimationTick() override { *log += std::string("a") + name; }
    void ZoomTick() override { *log += std::string("z") + name; }
    void OnIdle() override { *log += "i"; }
    std::string* log;
    char name;
};

TEST(ViewIdle, IdleOrderOfOnePass) {
    TestView tv;
    std::string log;
    Ticker one(&log, '1'), two(&log, '2');
    // Enrolled against the order of the names, so "a2a1" proves that the table order decides.
    tv.view.EnrolAnimation(&two);
    tv.view.EnrolAnimation(&one);
    tv.view.EnrolZoom(&one);
    tv.view.AddIdleWorker(&one);
    tv.view.IdlePass();
    EXPECT_EQ(log, "ia2a1z1");
    // The worker is still registered, and it outranks the animations and the zoom, which alone
    // would ask for Timed.
    EXPECT_EQ(tv.view.PendingIdleWork(), IdleDemand::Build);

    log.clear();
    // The hold is program-wide state and must go back to 0, or later tests would run without
    // animations. It stops the animation ticks; the worker and the zoom still get their steps.
    Program().animationHold = 1;
    tv.view.IdlePass();
    Program().animationHold = 0;
    EXPECT_EQ(log, "iz1");

    log.clear();
    tv.view.SetProgramInFront(false);
    tv.view.IdlePass();
    tv.view.SetProgramInFront(true);
    EXPECT_EQ(log, "ia2a1z1"); // another program active: the page build goes on
    tv.view.RemoveIdleWorker(&one);
    EXPECT_EQ(tv.view.PendingIdleWork(), IdleDemand::Timed);
    // The tickers are destroyed before tv, so the tables must let go of them here.
    tv.view.ClearIdleTables();
    EXPECT_EQ(tv.view.PendingIdleWork(), IdleDemand::None);
}

// A zoom picture between rest and full zoom holds back the idle workers.
class MovingZoom : public CPageObject {
public:
    MovingZoom() { kind_ = kObjectZoomPicture; }
    int16_t GetZoomPercent() const override { return percent; }
    int16_t percent = 50;
};

TEST(ViewIdle, ZoomInMotionHoldsTheIdleWorker) {
    TestView tv;
    auto* zoom = new MovingZoom;
    // Added to the list but not enrolled for zooming: the view has to find the motion through its
    // objects, and still asks for timed passes.
    tv.view.AddObject(std::unique_ptr<CPageObject>(zoom));
    Probe worker('W', kObjectPicture);
    tv.view.AddIdleWorker(&worker);
    tv.view.IdlePass();
    EXPECT_EQ(worker.idleSteps, 0);
    EXPECT_EQ(tv.view.PendingIdleWork(), IdleDemand::Timed);
    // Full zoom counts as at rest, so the waiting worker gets its step in the next pass.
    zoom->percent = 100;
    tv.view.IdlePass();
    EXPECT_EQ(worker.idleSteps, 1);
    tv.view.RemoveIdleWorker(&worker);
}

// A live animation whose frame lists cannot be had is left out of the page.
class BrokenAnimation : public CPageObject {
public:
    BrokenAnimation() {
        kind_ = kObjectAnimation;
        rect_ = RECT{0, 0, 100, 100};
    }
    // Two frames are promised but no image numbers are delivered, so the record cannot be made.
    int32_t GetFrameCount() const override { return 2; }
    int32_t GetFrameImageNumbers(int16_t*) const override { return 0; }
};

TEST(ViewStore, AnObjectWithoutItsRecordIsLeftOutAndReported) {
    CannedUi ui;
    TestView tv;
    tv.view.AddObject(std::unique_ptr<CPageObject>(new BrokenAnimation));
    // The failed object makes the result -1, yet the page is still stored with its mount and one
    // message is shown.
    EXPECT_EQ(tv.view.StorePage(), -1);
    const CAlbumPage* page = tv.view.Document().Album().FindPage(1);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->records.size(), 1u); // the first mount only
    EXPECT_EQ(page->records[0].Kind(), kObjectMount);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, LoadString(2001));
}

TEST(ViewStore, ObjectsOfNoRecordKindGetNoRecord) {
    TestView tv;
    tv.view.AddObject(std::unique_ptr<CPageObject>(new Probe('n', kObjectNone)));
    tv.view.AddObject(std::unique_ptr<CPageObject>(new Probe('5', 5)));
    // Unlike a record that fails, a kind without a record is no error: the result is 1 and the
    // mount's record stands alone.
    EXPECT_EQ(tv.view.StorePage(), 1);
    EXPECT_EQ(tv.view.Document().Album().FindPage(1)->records.size(), 1u);
}

} // namespace
