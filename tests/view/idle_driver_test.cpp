#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include "view/idle_driver.h"
#include "view/support/view_test_support.h"

namespace {

// Runs the event loop for `ms` milliseconds.
void Spin(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST(IdleDriver, RunsPassesWhileBuildWorkIsQueuedThenStops) {
    int queued = 5;
    CIdleDriver driver([&] { --queued; },
                       [&] { return queued > 0 ? IdleDemand::Build : IdleDemand::None; });
    driver.Start();
    Spin(100);
    EXPECT_EQ(queued, 0);
    EXPECT_EQ(driver.PassCount(), 5u);
    // Nothing pending: no further passes, however long the loop waits.
    Spin(100);
    EXPECT_EQ(driver.PassCount(), 5u);
}

TEST(IdleDriver, NewWorkWakesItAgain) {
    int queued = 0;
    CIdleDriver driver([&] { --queued; },
                       [&] { return queued > 0 ? IdleDemand::Build : IdleDemand::None; });
    driver.Start();
    Spin(30);
    EXPECT_EQ(driver.PassCount(), 0u);
    QTimer::singleShot(10, [&] { queued = 3; });
    Spin(80);
    EXPECT_EQ(driver.PassCount(), 3u);
}

TEST(IdleDriver, TimeDrivenWorkRunsAboutOncePerFrame) {
    CIdleDriver driver([] {}, [] { return IdleDemand::Timed; });
    driver.Start();
    QElapsedTimer clock;
    clock.start();
    Spin(320);
    const double frames = static_cast<double>(clock.elapsed()) / CIdleDriver::kFrameMs;
    // Paced, not spinning: at most one pass per frame (with slack for a late
    // timer), and the passes keep coming.
    EXPECT_LE(static_cast<double>(driver.PassCount()), frames + 2);
    EXPECT_GE(driver.PassCount(), 5u);
    driver.Stop();
    const quint64 stopped = driver.PassCount();
    Spin(50);
    EXPECT_EQ(driver.PassCount(), stopped);
}

TEST(IdleDriver, BuildsAPageFromTheViewAndThenRests) {
    TestView tv;
    auto page = std::make_unique<CAlbumPage>(1);
    MountRecord mount;
    mount.rect = tv.view.EditRect();
    page->records.emplace_back(mount);
    for (int i = 0; i < 3; ++i) {
        PictureRecord pic;
        pic.frame.rect = RECT{10 + 100 * i, 10, 90 + 100 * i, 90};
        page->records.emplace_back(pic);
    }
    tv.view.Document().Album().ReplacePage(std::move(page));
    CIdleDriver driver(tv.view);
    driver.Start();
    tv.view.ShowPage();
    driver.Wake();
    for (int i = 0; i < 200 && tv.view.IsBusy(); ++i)
        Spin(20);
    Spin(50); // and then it rests
    EXPECT_FALSE(tv.view.IsBusy());
    EXPECT_EQ(tv.view.PageObjects().size(), 4u);
    // Four objects built and shown, then the end of the page.
    EXPECT_EQ(driver.PassCount(), 9u);
    EXPECT_EQ(tv.view.PendingIdleWork(), IdleDemand::None);
}

} // namespace
