// A view over a small image disc with a clock that the test moves, for the
// pictures that move: animations and zooms.
#pragma once

#include <QImage>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "imaging/disc_access.h"
#include "imaging/support/disc_fixture.h"
#include "support/temp_dir.h"
#include "view/support/view_test_support.h"

class MotionTest : public ::testing::Test {
protected:
    // Pictures 1 to 3 have files; the overview lists 4 entries.
    void SetUp() override {
        disc_fixture::DiscLayout layout;
        layout.entries = 4;
        layout.pictures = 3;
        disc_fixture::MakeDisc(dir.path(), layout);
        drives.Set({dir.path().string()});
        DiscDrive().clear();
        Program().discResolutionLimit = kResolutionBase;
        Program().zoomSwitch = 0;
        Program().animationHold = 0;
        view.SetClock([this] { return now; });
    }
    void TearDown() override {
        Program().zoomSwitch = 0;
        drives.Set({});
        DiscDrive().clear();
    }

    static FrameAttributes Frame(RECT r, FrameWidth width = kFrameNone) {
        FrameAttributes f;
        f.rect = r;
        f.frameColor = RGB(250, 250, 250);
        f.frameWidth = width;
        return f;
    }

    // Page 1 of a white mount and `records`, built and refined to the end.
    void ShowPage(const std::vector<CObjectRecord>& records) {
        auto page = std::make_unique<CAlbumPage>(1);
        MountRecord m;
        m.rect = view.EditRect();
        m.backgroundColor = RGB(255, 255, 255);
        page->records.emplace_back(m);
        for (const CObjectRecord& r : records)
            page->records.push_back(r);
        view.Document().Album().ReplacePage(std::move(page));
        view.Document().SetPageCount(1);
        view.Document().SetCurrentPage(1);
        view.ShowPage();
        tv.RunUntilBuilt();
        Settle();
        view.ClearModified();
    }
    // Idle passes until no picture refines any more (the clock stands).
    void Settle() {
        for (int i = 0; i < 5000 && view.IdleLists().HasIdleWorkers(); ++i)
            view.IdlePass();
    }
    // The clock moves on by `ms`, then one idle pass.
    void Pass(uint32_t ms) {
        now += ms;
        view.IdlePass();
    }
    QRgb PixelAt(int x, int y) const { return view.Compositor().Page().pixel(x, y); }
    // The colour of the top-left quarter of disc picture `entry`.
    static QRgb TopLeftOf(int entry) { return disc_fixture::QuartersOf(entry).tl; }

    TempDir dir;
    disc_fixture::DiscDrives drives{{}};
    CannedUi ui;
    TestView tv;
    CDovuView& view = tv.view;
    uint32_t now = 5000;
};
