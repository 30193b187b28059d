#include <gtest/gtest.h>

#include <QImage>
#include <vector>

#include "imaging/zoom_picture.h"
#include "platform/qt_convert.h"
#include "view/support/motion_support.h"

namespace {

const RECT kNormal{100, 100, 250, 200};
const RECT kZoom{300, 150, 750, 450};

class ZoomTest : public MotionTest {
protected:
    static ZoomPictureRecord Record(int16_t speed = kSpeedFast, RECT zoom = kZoom) {
        ZoomPictureRecord z;
        z.frame = Frame(kNormal);
        z.imageNumber = 1;
        z.zoomSpeed = static_cast<SpeedCode>(speed);
        z.zoomRect = zoom;
        z.zoomColorEffect = kEffectMonochrome;
        return z;
    }
    CPageObject* ShowZoom(const ZoomPictureRecord& z) {
        ShowPage({CObjectRecord(z)});
        return view.PageObjects()[1];
    }
    // The zoom percent after each step until the picture is at rest.
    std::vector<int> Steps(CPageObject* zoom) {
        std::vector<int> percents{zoom->GetZoomPercent()};
        for (int i = 0; i < 200 && !zoom->IsZoomAtRest(); ++i) {
            Pass(1);
            percents.push_back(zoom->GetZoomPercent());
        }
        return percents;
    }
};

TEST_F(ZoomTest, ZoomingInAndOutTakesTheStepsOfItsSpeed) {
    CPageObject* zoom = ShowZoom(Record(kSpeedFast));
    Program().zoomSwitch = 1;
    EXPECT_EQ(Steps(zoom), (std::vector<int>{0, 9, 18, 27, 39, 51, 66, 84, 100}));
    Program().zoomSwitch = 0;
    EXPECT_EQ(Steps(zoom),
              (std::vector<int>{100, 82, 67, 55, 46, 37, 31, 25, 19, 16, 13, 10, 7, 4, 1, 0}));

    zoom->SetZoomSpeed(kSpeedNormal);
    Program().zoomSwitch = 1;
    EXPECT_EQ(Steps(zoom), (std::vector<int>{0, 6, 12, 18, 24, 32, 40, 50, 60, 72, 84, 98, 100}));

    zoom->SetZoomSpeed(kSpeedSlow);
    Program().zoomSwitch = 0;
    const std::vector<int> down = Steps(zoom);
    ASSERT_EQ(down.size(), 45u); // forty-four steps
    EXPECT_EQ(std::vector<int>(down.begin(), down.begin() + 7),
              (std::vector<int>{100, 94, 89, 84, 79, 75, 71}));
    EXPECT_EQ(std::vector<int>(down.end() - 3, down.end()), (std::vector<int>{2, 1, 0}));
}

TEST_F(ZoomTest, AStepWaitsForTheClock) {
    CPageObject* zoom = ShowZoom(Record());
    Program().zoomSwitch = 1;
    view.IdlePass(); // no time has passed since the zoom started
    EXPECT_EQ(zoom->GetZoomPercent(), 0);
    Pass(1);
    EXPECT_EQ(zoom->GetZoomPercent(), 9);
    view.IdlePass();
    EXPECT_EQ(zoom->GetZoomPercent(), 9);
}

// On the way the picture is an outline over what lies behind it; each step
// reaches the screen as one copy of the old and the new place together.
TEST_F(ZoomTest, OnTheWayTheOutlineMovesInOneCopyPerStep) {
    CPageObject* zoom = ShowZoom(Record());
    Program().zoomSwitch = 1;
    tv.screen.rects.clear();
    const RECT before = zoom->GetRect();
    Pass(1);
    const RECT r = zoom->GetRect();
    EXPECT_EQ(r, (RECT{118, 105, 295, 223})); // 9 % along both corners' lines
    ASSERT_EQ(tv.screen.rects.size(), 1u);
    EXPECT_EQ(tv.screen.rects[0], ToQRect(RECT{before.left, before.top, r.right, r.bottom}));
    EXPECT_EQ(PixelAt(r.left, r.top + 50), qRgb(0, 0, 0));
    EXPECT_EQ(PixelAt(r.left + 60, r.top + 60), qRgb(255, 255, 255)); // the mount
    for (int i = 0; i < 10; ++i)
        Pass(1);
    // At full zoom the copy stands in the zoom rectangle, in its own effect.
    EXPECT_EQ(zoom->GetRect(), kZoom);
    Settle();
    view.UpdateRect(view.EditRect());
    const QRgb grey = PixelAt(kZoom.left + 20, kZoom.top + 20);
    EXPECT_FALSE(disc_fixture::Near(grey, TopLeftOf(1))) << std::hex << grey;
    EXPECT_NEAR(qRed(grey), qGreen(grey), 3);
    EXPECT_NEAR(qGreen(grey), qBlue(grey), 3);
    EXPECT_GT(qRed(grey), 10);
}

TEST_F(ZoomTest, MovingARestingPictureMovesTheRectangleOfItsRest) {
    CPageObject* zoom = ShowZoom(Record());
    const RECT moved{120, 130, 270, 230};
    zoom->SetRect(moved);
    EXPECT_EQ(zoom->GetNormalRect(), moved);
    EXPECT_EQ(zoom->GetZoomRect(), kZoom);

    Program().zoomSwitch = 1;
    Steps(zoom);
    const RECT far{200, 200, 650, 500};
    zoom->SetRect(far);
    EXPECT_EQ(zoom->GetZoomRect(), far);
    EXPECT_EQ(zoom->GetRect(), far);
    EXPECT_EQ(zoom->GetNormalRect(), moved);
    Program().zoomSwitch = 0;
    Steps(zoom);
    EXPECT_EQ(zoom->GetRect(), moved);
}

TEST_F(ZoomTest, OnlyAZoomOnItsWayKeepsTheIdlePassesComing) {
    CPageObject* zoom = ShowZoom(Record());
    EXPECT_EQ(view.PendingIdleWork(), IdleDemand::None);
    Program().zoomSwitch = 1;
    EXPECT_EQ(view.PendingIdleWork(), IdleDemand::Timed);
    Steps(zoom);
    Settle();
    EXPECT_EQ(view.PendingIdleWork(), IdleDemand::None);
}

// Zoomed in and out again, the page gives back its record as it was read,
// with the copy's own effect and a speed the program does not know.
TEST_F(ZoomTest, AZoomThereAndBackStoresItsRecordUnchanged) {
    const ZoomPictureRecord record = Record(7);
    CPageObject* zoom = ShowZoom(record);
    Program().zoomSwitch = 1;
    Steps(zoom);
    Program().zoomSwitch = 0;
    Steps(zoom);
    ASSERT_EQ(view.StorePage(), 1);
    EXPECT_FALSE(view.IsModified());
    const CAlbumPage* page = view.Document().Album().FindPage(1);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->records[1], CObjectRecord(record));
}

TEST_F(ZoomTest, TheSpeedDialogSetsTheSpeedOnOkOnly) {
    CPageObject* zoom = ShowZoom(Record(kSpeedSlow));
    zoom->EditZoomSpeed(0, 0, 0);
    EXPECT_EQ(ui.zoomSpeedOffered, kSpeedSlow);
    EXPECT_EQ(zoom->GetZoomSpeed(), kSpeedSlow);
    ui.zoomSpeedAnswer = kSpeedNormal;
    zoom->EditZoomSpeed(0, 0, 0);
    EXPECT_EQ(zoom->GetZoomSpeed(), kSpeedNormal);
}

// The copy of a zoom bitmap picture whose file has the disc's format comes
// up from a placeholder and refines from that file.
TEST_F(ZoomTest, ADiscFormatBitmapsCopyRefinesFromItsFile) {
    const std::filesystem::path folder = dir.path() / "Image";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(dir.path() / "velkon" / "IMAGES" / "img0002.vkd",
                               folder / "PHOTO.VKD");
    const AnsiString oldFolder = Program().bitmapFolder;
    Program().bitmapFolder = AnsiString(folder.string() + "/");
    ZoomBitmapPictureRecord z;
    z.frame = Frame(kNormal);
    z.path = AnsiString::Ascii("PHOTO.VKD");
    z.extent = RECT{0, 0, 1536, 1024};
    z.zoomSpeed = kSpeedFast;
    z.zoomRect = kZoom;
    ShowPage({CObjectRecord(z)});
    auto* zoom = dynamic_cast<CZoomBitmapPicture*>(view.PageObjects()[1]);
    ASSERT_NE(zoom, nullptr);
    const QImage& copy = zoom->ZoomedCopy().DisplayBitmap();
    ASSERT_FALSE(copy.isNull());
    EXPECT_TRUE(disc_fixture::Near(copy.pixel(20, 20), TopLeftOf(2)))
        << std::hex << copy.pixel(20, 20);
    Program().bitmapFolder = oldFolder;
}

} // namespace
