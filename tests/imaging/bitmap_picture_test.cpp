/*
 * Checks CBitmapPicture, first as a bare object whose extent, rectangle and rotation are read back
 * directly, then as an object on a page of a TestView. The page tests write their files into a
 * TempDir and point the shared Program().bitmapFolder at it, so they save the old folder first and
 * put it back at the end. What is drawn is judged from pixels of the compositor's page.
 */
#include <QImage>
#include <QPainter>
#include <filesystem>
#include <gtest/gtest.h>

#include "imaging/bitmap_picture.h"
#include "support/temp_dir.h"
#include "view/support/view_test_support.h"

namespace {

TEST(BitmapPicture, DiscFormatIsTheVkdExtensionInAnyCase) {
    struct Case {
        const char* name;
        bool disc;
    };
    // The last extension alone decides: a.vkd.bmp counts as a bitmap, and a bare vkd without a dot
    // has no extension.
    const Case cases[] = {{"A.VKD", true},        {"img0001.vkd", true}, {"x.Vkd", true},
                          {"photo.bmp", false},   {"vkd", false},        {"a.vkd.bmp", false},
                          {"filename.$$$", false}};
    for (const Case& c : cases) {
        CBitmapPicture p;
        p.SetFileName(AnsiString::Ascii(c.name));
        EXPECT_EQ(p.IsDiscFormatFile() != 0, c.disc) << c.name;
    }
}

TEST(BitmapPicture, CornerDragKeepsTheFilesProportions) {
    CBitmapPicture p;
    EXPECT_EQ(p.GetKind(), kObjectBitmapPicture);
    EXPECT_EQ(p.GetBitmapExtent(), (RECT{0, 0, 500, 500}));
    p.SetBitmapExtent(RECT{0, 0, 640, 480});
    p.SetFrameWidth(2);
    // The frame of 2 on both sides leaves 324 - 4 = 320 for the picture. The extent is 4 to 3, so
    // the height follows from the width as 320 * 480 / 640 = 240, which puts the inner bottom at
    // 340 and the outer one at 342 instead of the 302 set here.
    p.SetRect(RECT{98, 98, 422, 302}); // inner 320 wide
    p.FitToHandle(Hit::BottomRight);
    EXPECT_EQ(p.GetInnerRect(), (RECT{100, 100, 420, 340}));
    EXPECT_EQ(p.GetRect(), (RECT{98, 98, 422, 342}));
}

TEST(BitmapPicture, RotationSwapsTheExtentAndTheFrame) {
    CBitmapPicture p;
    p.SetBitmapExtent(RECT{0, 0, 640, 480});
    p.SetRect(RECT{100, 100, 420, 340});
    p.Rotate();
    EXPECT_EQ(p.GetBitmapExtent(), (RECT{0, 0, 480, 640}));
    EXPECT_EQ(p.GetRect().right - p.GetRect().left, 240);
    EXPECT_EQ(p.GetRect().bottom - p.GetRect().top, 320);
    EXPECT_EQ(p.GetOrientation(), 7);
}

TEST(BitmapPicture, TheEffectDialogIsOnlyForDiscFormatFiles) {
    CannedUi ui;
    CBitmapPicture bmp;
    bmp.SetFileName(AnsiString::Ascii("a.bmp"));
    bmp.Edit(0, 0, 0);
    EXPECT_EQ(ui.pictureEffectDialogs, 0);
    CBitmapPicture vkd;
    vkd.SetFileName(AnsiString::Ascii("a.VKD"));
    vkd.Edit(0, 0, 0);
    EXPECT_EQ(ui.pictureEffectDialogs, 1);
}

// Left half red, right half blue, with a green band along the top.
QImage SourcePicture() {
    QImage img(400, 300, QImage::Format_RGB32);
    QPainter p(&img);
    p.fillRect(0, 0, 200, 300, qRgb(220, 0, 0));
    p.fillRect(200, 0, 200, 300, qRgb(0, 0, 220));
    // Painted last, the band covers the top 60 rows of both halves, so a picture turned or
    // mirrored the wrong way shows in the colours.
    p.fillRect(0, 0, 400, 60, qRgb(0, 200, 0));
    return img;
}

// Scaling may shift the colours a little, so up to 29 steps per channel are let through; the three
// source colours lie much further apart.
bool Near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) < 30 && std::abs(qGreen(a) - qGreen(b)) < 30 &&
           std::abs(qBlue(a) - qBlue(b)) < 30;
}

TEST(BitmapPicture, ABitmapFileIsScaledTurnedAndRefinedOnThePage) {
    TempDir dir;
    ASSERT_TRUE(SourcePicture().save(QString::fromStdString(dir.file("photo.bmp")), "BMP"));
    const AnsiString oldFolder = Program().bitmapFolder;
    Program().bitmapFolder = AnsiString(dir.path().string() + "/");
    CannedUi ui;
    TestView tv;
    CDovuView& view = tv.view;

    auto page = std::make_unique<CAlbumPage>(1);
    MountRecord mount;
    mount.rect = view.EditRect();
    page->records.emplace_back(mount);
    BitmapPictureRecord r;
    r.frame.rect = RECT{96, 96, 404, 304}; // inner (100, 100, 400, 300)
    r.frame.frameWidth = kFrameMedium;
    r.frame.frameColor = RGB(250, 250, 0);
    r.path = AnsiString::Ascii("photo.bmp");
    r.orientation = 3; // a half turn
    r.extent = RECT{0, 0, 400, 300};
    page->records.emplace_back(r);
    view.Document().Album().ReplacePage(std::move(page));
    view.Document().SetCurrentPage(1);
    view.ShowPage();
    tv.RunUntilBuilt();
    ASSERT_EQ(view.PageObjects().size(), 2u);
    auto* picture = dynamic_cast<CBitmapPicture*>(view.PageObjects()[1]);
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->HasImage());
    EXPECT_TRUE(picture->WasLoadedByFallback());
    // Refinement runs in idle passes. The bound of 100 lets a worker that does not finish fail the
    // check below instead of hanging the test.
    for (int i = 0; i < 100 && view.IdleLists().HasIdleWorkers(); ++i)
        view.IdlePass();
    EXPECT_FALSE(picture->IsRefining());

    const QImage& shown = view.Compositor().Page();
    EXPECT_EQ(shown.pixel(98, 200), qRgb(250, 250, 0)); // the frame
    // Turned by half: blue on the left, red on the right, green at the bottom.
    EXPECT_TRUE(Near(shown.pixel(150, 150), qRgb(0, 0, 220)));
    EXPECT_TRUE(Near(shown.pixel(350, 150), qRgb(220, 0, 0)));
    // Inner row 190 of 200 is row 10 after the half turn, which is source row 15 of 300 and so
    // within the green band of 60.
    EXPECT_TRUE(Near(shown.pixel(250, 290), qRgb(0, 200, 0)));
    Program().bitmapFolder = oldFolder;
}

TEST(BitmapPicture, AMissingFileKeepsTheCheckerboard) {
    TempDir dir;
    const AnsiString oldFolder = Program().bitmapFolder;
    Program().bitmapFolder = AnsiString(dir.path().string() + "/");
    CannedUi ui;
    TestView tv;
    auto* p = new CBitmapPicture();
    p->SetFileName(AnsiString::Ascii("none.bmp"));
    p->SetRect(RECT{100, 100, 300, 250});
    tv.view.AddObject(std::unique_ptr<CPageObject>(p));
    p->Redraw();
    EXPECT_FALSE(p->HasImage());
    EXPECT_TRUE(ui.boxes.empty()); // nothing is reported
    EXPECT_EQ(tv.view.Compositor().Page().pixel(104, 104), qRgb(192, 192, 192));
    Program().bitmapFolder = oldFolder;
}

// The file is 16 bytes long: the signature, then a chunk length of 0x7FFFFFFF and its type. A
// reader that believed the length would ask for far more than the file holds.
TEST(BitmapPicture, ARefusedFileIsReadOnceForThePageAndSaysWhy) {
    TempDir dir;
    const AnsiString oldFolder = Program().bitmapFolder;
    Program().bitmapFolder = AnsiString(dir.path().string() + "/");
    // A PNG whose text chunk claims 2 GB.
    WriteAllBytes(dir.file("bad.png"), {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0x7F, 0xFF,
                                        0xFF, 0xFF, 't', 'E', 'X', 't'});
    CannedUi ui;
    TestView tv;
    auto* p = new CBitmapPicture();
    p->SetFileName(AnsiString::Ascii("bad.png"));
    p->SetBitmapExtent(RECT{0, 0, 40, 30});
    p->SetRect(RECT{100, 100, 300, 250});
    tv.view.AddObject(std::unique_ptr<CPageObject>(p));
    p->Redraw();
    EXPECT_FALSE(p->HasImage());
    EXPECT_TRUE(p->Refused());
    EXPECT_EQ(p->GetRefusalText(),
              QStringLiteral("bad.png: ") + PhotoFaultText(PhotoFault::Damaged));
    // Mended meanwhile, the file is not read again at every draw...
    ASSERT_TRUE(SourcePicture().save(QString::fromStdString(dir.file("bad.png")), "PNG"));
    for (int i = 0; i < 5; ++i)
        p->Redraw();
    // The file on disk is good by now, so a missing image shows that the refusal itself is
    // remembered.
    EXPECT_FALSE(p->HasImage());
    // ...but once the picture lets its image go (the folder rebuilt).
    p->ReleaseImage();
    // ReleaseImage drops the remembered refusal as well, so this draw opens the file again and the
    // refusal text goes empty.
    p->Redraw();
    EXPECT_TRUE(p->HasImage());
    EXPECT_TRUE(p->GetRefusalText().isEmpty());
    Program().bitmapFolder = oldFolder;
}

} // namespace
