// The album's side of the clipboard: a record travels in our type and comes
// back only whole and checked (another program may put anything there), and
// an outside image becomes a PNG in the bitmap folder without ever taking
// the name of a file that is there.
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <filesystem>
#include <gtest/gtest.h>

#include "album/program_values.h"
#include "album/support/album_fixture.h"
#include "photo/photo_reader.h"
#include "support/temp_dir.h"
#include "view/album_clipboard.h"

namespace {

// These tests follow a clipboard object from encoding to decoding, then the choice among the kinds
// of data a clipboard may hold, and last the way an outside image takes into the bitmap folder and
// onto a page. Damaged bytes are made from a good encoding by cutting, lengthening or flipping it.
// The import tests write real files, so each first points the program's shared bitmap folder into
// its own temporary directory. Expected names and rectangles are written out in full, which fixes
// the numbering and the rounding as well.
ClipObject Clip(const CObjectRecord& record) {
    ClipObject clip;
    clip.record = record;
    clip.discIdentity = AnsiString::Ascii("DISC-0042");
    clip.bitmapFile = "/home/a/Image/A.BMP";
    return clip;
}

// The bitmap folder in a folder of the test's own, restored afterwards.
struct BitmapFolder {
    // The old value is saved in the initialiser list, before the body replaces it. The folder
    // itself is not created here; the tests rely on its being absent at first.
    explicit BitmapFolder(const std::filesystem::path& folder)
        : old_(Program().bitmapFolder), path(folder) {
        Program().bitmapFolder = AnsiString::Ascii(folder.string() + "/");
    }
    // A destructor restores the setting even when an ASSERT leaves the test early, so later tests
    // do not inherit a deleted folder.
    ~BitmapFolder() { Program().bitmapFolder = old_; }
    AnsiString old_;
    std::filesystem::path path;
};

QImage Filled(int w, int h, QRgb color) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

} // namespace

TEST(ClipObject, EveryKindButTheMountComesBackWithItsDiscAndFile) {
    const auto page = album_fixture::FullPage(1);
    for (const CObjectRecord& record : page->records) {
        // Encoding succeeds for the mount as well; it is the decoder that turns it down.
        const QByteArray bytes = EncodeClipObject(Clip(record));
        ASSERT_FALSE(bytes.isEmpty());
        const std::optional<ClipObject> back = DecodeClipObject(bytes);
        if (record.Kind() == kObjectMount) {
            EXPECT_FALSE(back);
            continue;
        }
        ASSERT_TRUE(back) << ObjectKindName(record.Kind());
        EXPECT_EQ(back->record, record);
        EXPECT_EQ(back->discIdentity, AnsiString::Ascii("DISC-0042"));
        EXPECT_EQ(back->bitmapFile, "/home/a/Image/A.BMP");
    }
}

TEST(ClipObject, OnlyTheWholeBytesOfOurLayoutAreRead) {
    const auto page = album_fixture::FullPage(1);
    const QByteArray bytes = EncodeClipObject(Clip(page->records[4])); // the animation
    // Every length from 0 to one byte short of the whole is tried.
    for (qsizetype n = 0; n < bytes.size(); ++n)
        ASSERT_FALSE(DecodeClipObject(bytes.first(n))) << "cut at " << n;
    // One byte too many is refused as well, so the length has to match exactly.
    EXPECT_FALSE(DecodeClipObject(bytes + '\0'));
    QByteArray otherLayout = bytes;
    otherLayout[10] = '1'; // "MOBRA-V2.01"
    EXPECT_FALSE(DecodeClipObject(otherLayout));
    // A flipped byte may still leave a valid record, so the answer is not checked. What matters is
    // that decoding returns without touching memory it should not, which an address sanitizer
    // build would report.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        QByteArray flipped = bytes;
        flipped[i] = static_cast<char>(flipped[i] ^ 0xFF);
        (void)DecodeClipObject(flipped);
    }
    // 2 << 20 is 2097152 bytes, far longer than a record's encoding and without its opening text.
    EXPECT_FALSE(DecodeClipObject(QByteArray(2 << 20, 'M')));
}

TEST(ClipContent, OursComesFirstThenImageDataThenImageFiles) {
    TempDir dir;
    const auto page = album_fixture::FullPage(1);
    std::unique_ptr<QMimeData> ours = MakeClipData(Clip(page->records[1]), Filled(30, 20, 0));
    EXPECT_TRUE(ours->hasImage()); // the PNG for other programs
    // The data holds both our object and an image; taking the object leaves the image list empty,
    // so one paste cannot yield both.
    ClipContent content = ReadClipContent(ours.get());
    ASSERT_TRUE(content.object);
    EXPECT_TRUE(content.images.empty());

    QMimeData damaged;
    // The opening text is right but no record follows. This is reported as unreadable, and the
    // image beside it is not used as a substitute.
    damaged.setData(QString::fromLatin1(kClipObjectType), "MOBRA-V2.00 and no record");
    damaged.setImageData(Filled(30, 20, 0));
    content = ReadClipContent(&damaged);
    EXPECT_TRUE(content.unreadable);
    EXPECT_TRUE(content.images.empty());

    ASSERT_TRUE(Filled(40, 30, qRgb(9, 8, 7)).save(QString::fromStdString(dir.file("beach.png"))));
    // A directory with an image's name: it exists and is a local path, yet cannot be loaded.
    std::filesystem::create_directories(dir.file("not-an-image.png"));
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QString::fromStdString(dir.file("beach.png"))),
                   QUrl::fromLocalFile(QString::fromStdString(dir.file("not-an-image.png"))),
                   QUrl(QStringLiteral("https://example.org/x.png"))});
    content = ReadClipContent(&files);
    // Of the three addresses only beach.png counts; the directory and the web address are passed
    // over without spoiling the rest.
    ASSERT_EQ(content.images.size(), 1u);
    EXPECT_EQ(content.images[0].size(), QSize(40, 30));
    // The name comes without its ending, the form SaveImageToBitmapFolder is given in the tests
    // below.
    EXPECT_EQ(content.imageNames[0], QStringLiteral("beach"));
    EXPECT_TRUE(HasClipContent(&files));
    EXPECT_FALSE(HasClipContent(nullptr));
    QMimeData text;
    text.setText(QStringLiteral("hello"));
    EXPECT_FALSE(HasClipContent(&text));
}

TEST(BitmapFolderImport, ImagesAreSavedAsPngUnderFreeNamesInAFolderMadeForThem) {
    TempDir dir;
    BitmapFolder folder(dir.path() / "Image");
    ASSERT_FALSE(std::filesystem::exists(folder.path));
    std::string reason;
    EXPECT_EQ(
        SaveImageToBitmapFolder(Filled(10, 10, qRgb(255, 0, 0)), QStringLiteral("beach"), &reason),
        AnsiString::Ascii("beach.png"))
        << reason;
    // A file of that name stays as it was.
    EXPECT_EQ(
        SaveImageToBitmapFolder(Filled(10, 10, qRgb(0, 255, 0)), QStringLiteral("beach"), nullptr),
        AnsiString::Ascii("beach-2.png"));
    // Red is the first image's colour; green here would mean the second save had overwritten it.
    EXPECT_EQ(QImage(QString::fromStdString((folder.path / "beach.png").string())).pixel(0, 0),
              qRgb(255, 0, 0));
    // Names that are no file names, or have no CP932 form.
    EXPECT_EQ(SaveImageToBitmapFolder(Filled(4, 4, 0), QStringLiteral("../../etc/x"), nullptr),
              AnsiString::Ascii("etcx.png"));
    EXPECT_EQ(SaveImageToBitmapFolder(Filled(4, 4, 0), QStringLiteral("\U0001F600"), nullptr),
              AnsiString::Ascii("image.png"));
    EXPECT_EQ(SaveImageToBitmapFolder(Filled(4, 4, 0), QStringLiteral("運動会"), nullptr),
              AnsiString::Literal("運動会.png"));
    // The returned name is in the album's own encoding, so the file on disk is looked up
    // separately under its native name.
    EXPECT_TRUE(std::filesystem::exists(folder.path / "運動会.png"));

    // A file of another folder is copied as it is.
    ASSERT_TRUE(Filled(6, 6, 0).save(QString::fromStdString(dir.file("beach.png"))));
    // beach.png and beach-2.png are taken by now, so copying goes on with the same numbering as
    // saving.
    EXPECT_EQ(CopyFileToBitmapFolder(dir.file("beach.png"), nullptr),
              AnsiString::Ascii("beach-3.png"));
    // Equal sizes speak for a plain copy rather than an image decoded and written again.
    EXPECT_EQ(std::filesystem::file_size(folder.path / "beach-3.png"),
              std::filesystem::file_size(dir.file("beach.png")));
    EXPECT_TRUE(CopyFileToBitmapFolder(dir.file("missing.png"), &reason).empty());
}

TEST(BitmapFolderImport, AFolderThatCannotBeMadeSaysWhy) {
    TempDir dir;
    // A regular file stands where a parent folder would be needed, so "file/Image" cannot be
    // created, whatever rights the user has.
    std::ofstream(dir.file("file")) << "x";
    BitmapFolder folder(dir.path() / "file" / "Image");
    std::string reason;
    EXPECT_TRUE(SaveImageToBitmapFolder(Filled(4, 4, 0), QStringLiteral("a"), &reason).empty());
    EXPECT_FALSE(reason.empty());
}

TEST(BitmapFolderImport, ThePictureOfAnImageIsCentredAndSizedForThePage) {
    const RECT page{0, 0, 1024, 768};
    struct Case {
        QSize image;
        // No value means that no picture can be placed. For 20 x 10 the shorter side grows to 66,
        // a factor of 6.6, giving 132 x 66; centred on 1024 x 768 that starts at (1024 - 132) / 2
        // = 446 and (768 - 66) / 2 = 351. For 3000 x 10, fitting 512 across leaves under 2 pixels
        // of height, while a height of 66 would need a width of 19800.
        std::optional<RECT> rect;
    } cases[] = {
        {{300, 200}, RECT{362, 284, 662, 484}},   // as it is
        {{4000, 3000}, RECT{256, 192, 768, 576}}, // at most half the page
        {{20, 10}, RECT{446, 351, 578, 417}},     // at least 66 on its shorter side
        {{3000, 10}, std::nullopt},               // too thin either way
    };
    for (const Case& c : cases) {
        const std::optional<CObjectRecord> r =
            BitmapPictureFor(AnsiString::Ascii("a.png"), c.image, page);
        ASSERT_EQ(r.has_value(), c.rect.has_value()) << c.image.width();
        if (!r)
            continue;
        EXPECT_EQ(r->Rect(), *c.rect) << c.image.width();
        // The extent keeps the image's own pixel size, even where the rectangle on the page was
        // scaled.
        EXPECT_EQ(r->Get<BitmapPictureRecord>()->extent,
                  (RECT{0, 0, c.image.width(), c.image.height()}));
    }
    // Beyond what the folder's readers take, an image is made smaller.
    const QImage huge = ForBitmapFolder(Filled(9000, 9000, 0));
    EXPECT_LE(int64_t{huge.width()} * huge.height(), kMaxPhotoPixels);
    // Together with the check above this bounds the shrinking from both sides: 81000000 pixels
    // must come down to the limit, but not to half of it or less.
    EXPECT_GT(int64_t{huge.width()} * huge.height(), kMaxPhotoPixels / 2);
    EXPECT_EQ(huge.width(), huge.height());
}
