// Cut, copy and paste on the real view widget: within a page, onto another
// page, into another album's view, with the limits of a page, and images of
// other programs made bitmap pictures.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <filesystem>

#include "album/album_limits.h"
#include "imaging/disc_access.h"
#include "ui/support/page_widget.h"
#include "view/album_clipboard.h"
#include "view/clipboard_commands.h"

namespace {

using edit_page::Caption;
using edit_page::Picture;

// The colour the bare mount is expected to show, compared with a grabbed pixel after a cut.
constexpr QRgb kMount = qRgb(200, 210, 220);

class ClipboardTest : public PageWidgetTest {
protected:
    // The bitmap folder is program-wide, so the old one is noted before the test's own replaces
    // it. The system clipboard outlives a test too and is emptied here, or a paste could find what
    // an earlier test left.
    void SetUp() override {
        PageWidgetTest::SetUp();
        oldFolder_ = Program().bitmapFolder;
        UseBitmapFolder(dir.path() / "Image");
        QGuiApplication::clipboard()->clear();
    }
    // Undoes the program-wide changes: the folder from SetUp, and the disc identity that the test
    // with two albums sets.
    void TearDown() override {
        Program().bitmapFolder = oldFolder_;
        DiscIdentity().clear();
    }
    // Only names the folder, with a closing slash, and creates nothing on disc. A test that saves
    // a file there itself has to make the folder first.
    void UseBitmapFolder(const std::filesystem::path& folder) {
        Program().bitmapFolder = AnsiString::Ascii(folder.string() + "/");
    }
    CClipboardCommands& Clip() { return view.Clipboard(); }
    // The clipboard takes ownership of `data`, so the tests create it with new and do not delete
    // it.
    void PutOnClipboard(QMimeData* data) { QGuiApplication::clipboard()->setMimeData(data); }
    // Shifts all four edges by the same `d`, so the size stays: {300, 200, 500, 350} by 16 is
    // {316, 216, 516, 366}.
    static RECT Moved(const RECT& r, int32_t d) {
        return RECT{r.left + d, r.top + d, r.right + d, r.bottom + d};
    }

    TempDir dir;

private:
    AnsiString oldFolder_;
};

// RGB32 pixels read back fully opaque, as qRgb values are, so pixel() can be compared with the
// fill colour directly.
QImage Filled(int w, int h, QRgb color) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

} // namespace

TEST_F(ClipboardTest, APasteOnItsOwnPageLandsFurtherOnAndOnAnotherPageInItsPlace) {
    const RECT r{300, 200, 500, 350};
    Show({Picture(r, kShapeCircle), Caption(700, 600)});
    // Nothing is selected yet, so there is nothing to copy.
    EXPECT_FALSE(Clip().CanCopy());
    Click(Centre(r));
    ASSERT_TRUE(Clip().CanCopy());
    Clip().Copy();
    // Other programs get a picture of it.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data->hasImage());
    // The size of the picture's rectangle: 500 - 300 by 350 - 200.
    EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).size(), QSize(200, 150));
    // Copying leaves the page as it was and makes no undo step.
    EXPECT_EQ(Steps(), 0);

    Clip().Paste();
    Clip().Paste();
    // The mount at index 0, the picture, the caption and the two pastes on top.
    ASSERT_EQ(view.PageObjects().size(), 5u);
    EXPECT_EQ(At(3)->GetRect(), Moved(r, 16));
    // The offset grows with each paste onto the page of the original: 16 the first time, 32 the
    // second. Otherwise the second copy would hide the first.
    EXPECT_EQ(At(4)->GetRect(), Moved(r, 32));
    EXPECT_EQ(Selected(), At(4));
    // With the rectangle put back, the whole records must be equal, so the circle shape and
    // everything else has to survive the copy.
    CObjectRecord pasted = edit_page::RecordOf(*At(3));
    pasted.Rect() = r;
    EXPECT_EQ(pasted, edit_page::RecordOf(*At(1)));
    EXPECT_EQ(Steps(), 2);
    EXPECT_EQ(view.Document().Undo().undoText(), QStringLiteral("貼り付け"));

    view.AppendPage();
    ASSERT_EQ(view.Document().CurrentPage(), 2u);
    // Page 2 does not hold the original, so the same clipboard content lands at its own
    // coordinates, without the offset the earlier pastes had reached.
    Clip().Paste();
    edit_page::Settle(view);
    ASSERT_EQ(view.PageObjects().size(), 2u);
    EXPECT_EQ(At(1)->GetRect(), r);
    EXPECT_EQ(view.Document().Album().FindPage(2)->records[1].Rect(), r);
    // The centre of the picture must differ from a point of bare mount near the corner, which
    // shows that the paste was drawn and not just recorded.
    EXPECT_NE(Shown().pixel(Centre(r)), view.Compositor().Page().pixel(10, 10));
    view.Undo();
    edit_page::Settle(view);
    EXPECT_EQ(view.PageObjects().size(), 1u);
}

TEST_F(ClipboardTest, CutTakesTheSelectionAndAPasteBringsItBackInItsPlace) {
    const RECT r{300, 200, 500, 350};
    Show({Picture(r)});
    Click(Centre(r));
    Clip().Cut();
    ASSERT_EQ(view.PageObjects().size(), 1u);
    EXPECT_EQ(Selected(), nullptr);
    EXPECT_EQ(view.Document().Undo().undoText(), QStringLiteral("切り取り"));
    EXPECT_EQ(Shown().pixel(Centre(r)), kMount);
    Clip().Paste();
    ASSERT_EQ(view.PageObjects().size(), 2u);
    // The cut removed the original, so no offset is needed even though this is the same page.
    EXPECT_EQ(At(1)->GetRect(), r);
    EXPECT_EQ(Steps(), 2);
}

// Both limits run through the same steps: fill the page to one below the limit, paste once
// successfully, then once more in vain.
TEST_F(ClipboardTest, APageFullOfCaptionsOrPicturesRefusesThePasteWithItsMessage) {
    struct Case {
        AlbumLimit limit;
        CObjectRecord (*make)(int i);
    } cases[] = {
        {AlbumLimit::Captions, [](int i) { return Caption(20 + i * 20, 20 + i * 15); }},
        {AlbumLimit::Pictures,
         [](int i) {
             return Picture({10 + i * 40, 10 + i * 30, 110 + i * 40, 85 + i * 30});
         }},
    };
    for (const Case& c : cases) {
        std::vector<CObjectRecord> records;
        const int full = AlbumLimitValue(c.limit);
        // One short of the limit, so the first paste fits. With 40 captions allowed, 39 are laid
        // out here.
        for (int i = 0; i < full - 1; ++i)
            records.push_back(c.make(i));
        Show(std::move(records));
        // Tab selects an object from the keyboard, which spares the test from finding a free spot
        // to click among overlapping ones.
        Key(Qt::Key_Tab);
        Clip().Copy();
        Clip().Paste(); // the last one there is room for
        // One more than the limit because the mount is among the page objects.
        ASSERT_EQ(view.PageObjects().size(), static_cast<size_t>(full + 1));
        ui.boxes.clear();
        Clip().Paste();
        EXPECT_EQ(view.PageObjects().size(), static_cast<size_t>(full + 1));
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, AlbumLimitMessage(c.limit));
        // The successful paste is the one step; the refused one adds none.
        EXPECT_EQ(Steps(), 1);
    }
}

TEST_F(ClipboardTest, AnotherAlbumsViewTakesThePasteWithACopyOfItsBitmapFile) {
    // A bitmap picture of this album's folder.
    std::filesystem::create_directories(dir.path() / "Image");
    ASSERT_TRUE(Filled(300, 200, qRgb(250, 40, 30))
                    .save(QString::fromStdString(dir.file("Image/sunset.png"))));
    // The record holds the bare file name, and the folder comes from the program's setting. Frame
    // and extent are both 300 by 200, so the image fills the frame unscaled.
    BitmapPictureRecord b;
    b.frame.rect = RECT{100, 100, 400, 300};
    b.path = AnsiString::Ascii("sunset.png");
    b.extent = RECT{0, 0, 300, 200};
    Show({CObjectRecord(b), Picture({500, 100, 700, 250})});
    Click({250, 200});
    Clip().Copy();

    // The other program's album keeps its bitmaps elsewhere.
    CDovuView other;
    ASSERT_TRUE(other.CreateOffscreenPage(QSize(1024, 768)));
    CAlbumViewWidget otherWidget(other);
    otherWidget.resize(1024, 768);
    otherWidget.show();
    edit_page::ShowRecords(other, {});
    // Both views read the same program-wide folder. It changes between copy and paste, so the
    // paste has to bring sunset.png over from the first folder.
    UseBitmapFolder(dir.path() / "Other");
    other.Clipboard().Paste();
    edit_page::Settle(other);
    ASSERT_EQ(other.PageObjects().size(), 2u);
    EXPECT_EQ(other.PageObjects()[1]->GetRect(), (RECT{100, 100, 400, 300}));
    EXPECT_EQ(other.PageObjects()[1]->GetFileName(), AnsiString::Ascii("sunset.png"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "Other" / "sunset.png"));
    // Lets the second widget handle its pending events before its viewport is grabbed.
    QApplication::processEvents();
    EXPECT_EQ(otherWidget.viewport()->grab().toImage().pixel(250, 200), qRgb(250, 40, 30));

    // A disc picture of another disc would show another photo: refused.
    DiscIdentity() = AnsiString::Ascii("DISC-A");
    // The centre of the second picture, which comes from the disc and has no file of its own to
    // take along.
    Click({600, 175});
    Clip().Copy();
    // The disc changes between copy and paste, so the identity at the time of the copy no longer
    // matches.
    DiscIdentity() = AnsiString::Ascii("DISC-B");
    ui.boxes.clear();
    other.Clipboard().Paste();
    EXPECT_EQ(other.PageObjects().size(), 2u);
    EXPECT_EQ(ui.Count(clip_msg::kOtherDisc), 1);
}

TEST_F(ClipboardTest, AnImageOfAnotherProgramBecomesABitmapPictureInTheBitmapFolder) {
    Show({});
    auto* image = new QMimeData;
    image->setImageData(Filled(300, 200, qRgb(30, 200, 60)));
    PutOnClipboard(image);
    ASSERT_TRUE(Clip().CanPaste());
    Clip().Paste();
    // The same image again: it must get a file name of its own, as image.png is taken by the first
    // paste.
    Clip().Paste();
    edit_page::Settle(view);
    ASSERT_EQ(view.PageObjects().size(), 3u);
    EXPECT_EQ(At(1)->GetKind(), kObjectBitmapPicture);
    // Centred on the 1024 by 768 page: (1024 - 300) / 2 = 362 and (768 - 200) / 2 = 284.
    EXPECT_EQ(At(1)->GetRect(), (RECT{362, 284, 662, 484}));
    EXPECT_EQ(At(1)->GetFileName(), AnsiString::Ascii("image.png"));
    EXPECT_EQ(At(2)->GetFileName(), AnsiString::Ascii("image-2.png"));
    EXPECT_EQ(At(2)->GetRect(), Moved(At(1)->GetRect(), 16));
    // This point lies in the first picture but left of and above the second, which starts at 378,
    // 300.
    EXPECT_EQ(Shown().pixel(370, 290), qRgb(30, 200, 60));

    // Image files named by another program, as a file manager copies them.
    ASSERT_TRUE(Filled(120, 90, qRgb(0, 0, 255)).save(QString::fromStdString(dir.file("sea.jpg"))));
    auto* files = new QMimeData;
    files->setUrls({QUrl::fromLocalFile(QString::fromStdString(dir.file("sea.jpg")))});
    PutOnClipboard(files);
    Clip().Paste();
    ASSERT_EQ(view.PageObjects().size(), 4u);
    // The file keeps its base name but is stored as PNG, whatever its format was.
    EXPECT_EQ(At(3)->GetFileName(), AnsiString::Ascii("sea.png"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "Image" / "sea.png"));
    EXPECT_EQ(Steps(), 3);
}

TEST_F(ClipboardTest, ADamagedObjectOnTheClipboardIsRefused) {
    Show({});
    auto* damaged = new QMimeData;
    // The data is offered under the program's own object type, yet its content cannot be read as
    // an object. The paste must report that and leave the mount alone on the page.
    damaged->setData(QString::fromLatin1(kClipObjectType),
                     QByteArray("MOBRA-V2.00\xff\xff\xff\xff"));
    PutOnClipboard(damaged);
    Clip().Paste();
    EXPECT_EQ(view.PageObjects().size(), 1u);
    EXPECT_EQ(ui.Count(clip_msg::kUnreadable), 1);
    EXPECT_EQ(Steps(), 0);
}
