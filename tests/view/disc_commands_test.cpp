// The disc commands of the File menu over a real disc maker: a disc made
// from a folder of photos and opened, the summary of what could not be
// used, cancel and failures that leave nothing, photos added to the disc in
// use, any disc folder opened, and a first album laid out in one step.
#include <QColor>
#include <QImage>
#include <filesystem>
#include <gtest/gtest.h>

#include "discmaker/disc_folder.h"
#include "imaging/disc_access.h"
#include "imaging/known_discs.h"
#include "photo/photo_reader.h"
#include "platform/drive_table.h"
#include "support/temp_dir.h"
#include "view/disc_commands.h"
#include "view/page_navigation.h"
#include "view/support/view_test_support.h"

namespace fs = std::filesystem;

namespace {

void SavePhoto(const fs::path& path, QColor colour, int w = 240, int h = 160) {
    fs::create_directories(path.parent_path());
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    for (int x = 0; x < w; x += 5)
        img.setPixelColor(x, x * h / w, Qt::white);
    ASSERT_TRUE(img.save(QString::fromStdString(path.string())));
}

struct Observer : IViewObserver {
    void ShowDiscWindow() override { ++discWindows; }
    int discWindows = 0;
};

class DiscCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The user's data of this test alone: its discs and the list of them.
        const char* data = std::getenv("XDG_DATA_HOME");
        oldData_ = data ? data : "";
        setenv("XDG_DATA_HOME", (tmp.path() / "data").c_str(), 1);
        DriveTable::Instance().SetDiscFolders({});
        DiscDrive().clear();
        DiscIdentity().clear();
        SavePhoto(photos / "a.jpg", Qt::red);
        SavePhoto(photos / "b.png", Qt::green, 120, 200);
        SavePhoto(photos / "trip" / "c.jpg", Qt::blue);
        WriteAllBytes((photos / "broken.jpg").string(), std::vector<uint8_t>(100, 0x42));
        WriteAllBytes((photos / "notes.txt").string(), {'x'});
        tv.view.SetObserver(&observer);
        tv.MakeMountAlbum(1, 1, [](uint32_t) { return RGB(255, 255, 255); });
    }
    void TearDown() override {
        setenv("XDG_DATA_HOME", oldData_.c_str(), 1);
        tv.view.SetObserver(nullptr);
        DriveTable::Instance().SetDiscFolders({});
        DiscDrive().clear();
        DiscIdentity().clear();
    }
    // The disc dialog answered with the photo folder and the suggested disc.
    void AnswerDialog(const fs::path& folder, bool recursive = true, std::string disc = {}) {
        ui.discAnswer = [=](DiscDialogValues& v) {
            v.photos = QString::fromStdString(folder.string());
            v.recursive = recursive;
            v.disc = disc.empty() ? v.suggestDisc(v.photos) : QString::fromStdString(disc);
            return true;
        };
    }
    TempDir tmp;
    std::string oldData_;
    fs::path photos = tmp.path() / "Holiday";
    CannedUi ui;
    TestView tv;
    Observer observer;
    CDiscCommands commands{tv.view};
};

} // namespace

TEST_F(DiscCommandsTest, ADiscIsMadeIntoTheUsersDataOpenedAndEveryUnusablePhotoNamed) {
    AnswerDialog(photos);
    commands.MakeDiscFromPhotos();
    const std::string disc = CDiscCommands::DiscsHome() + "/Holiday";
    ASSERT_TRUE(DiscIdentityOfFolder(disc)) << "no disc in " << disc;
    ASSERT_EQ(ui.reports.size(), 1u);
    const CannedUi::Report& report = ui.reports[0];
    EXPECT_TRUE(report.text.startsWith(
        LoadString(disc_msg::kMade).arg(3).arg(QString::fromStdString(disc))))
        << report.text.toStdString();
    EXPECT_TRUE(report.text.contains(LoadString(disc_msg::kNotPhotos).arg(1)));
    // Why, in the interface's language.
    EXPECT_EQ(report.details, QStringLiteral("broken.jpg: ") + PhotoFaultText(PhotoFault::NotPhoto))
        << report.details.toStdString();
    EXPECT_EQ(report.icon, MsgIcon::Exclamation);
    // Opened: the disc in use, remembered, its window shown.
    EXPECT_EQ(CDiscCommands::CurrentDiscFolder(), disc);
    EXPECT_EQ(tv.view.CountDiscPicturesNow(), 3);
    EXPECT_EQ(observer.discWindows, 1);
    ASSERT_FALSE(CDiscCommands::RecentDiscFolders().empty());
    EXPECT_EQ(CDiscCommands::RecentDiscFolders().front().folder, disc);
    // The progress dialog told the photos done of all.
    EXPECT_FALSE(ui.progressDetails.empty());
    EXPECT_TRUE(ui.progressDetails.front().startsWith(QStringLiteral("写真 ")));

    // The same folder again: the same disc folder is offered, and it grows.
    SavePhoto(photos / "d.jpg", Qt::yellow);
    commands.MakeDiscFromPhotos();
    ASSERT_EQ(ui.offeredDiscDialogs.size(), 2u);
    ASSERT_EQ(ui.reports.size(), 2u);
    EXPECT_TRUE(ui.reports[1].text.startsWith(LoadString(disc_msg::kGrown).arg(1).arg(4)))
        << ui.reports[1].text.toStdString();
}

TEST_F(DiscCommandsTest, CancelAndFailuresLeaveNoDiscOrTheOldOneAsItWas) {
    const std::string disc = (tmp.path() / "disc").string();
    struct Case {
        const char* what;
        fs::path folder;
        std::string disc;
        int message; // 0: none
    };
    const fs::path empty = tmp.path() / "empty";
    fs::create_directories(empty);
    WriteAllBytes((tmp.path() / "file").string(), {'x'});
    for (const Case& c :
         {Case{"cancelled", photos, disc, 0}, Case{"no photos", empty, disc, disc_msg::kNoPhotos},
          Case{"unwritable", photos, (tmp.path() / "file" / "disc").string(),
               disc_msg::kMakeFailed}}) {
        SCOPED_TRACE(c.what);
        ui.boxes.clear();
        ui.cancelWhen = [&](int) { return std::string(c.what) == "cancelled"; };
        AnswerDialog(c.folder, true, c.disc);
        commands.MakeDiscFromPhotos();
        EXPECT_FALSE(fs::exists(c.disc));
        EXPECT_TRUE(ui.reports.empty());
        EXPECT_EQ(observer.discWindows, 0);
        if (c.message == disc_msg::kNoPhotos) {
            ASSERT_EQ(ui.boxes.size(), 1u);
            EXPECT_EQ(ui.boxes[0].text,
                      LoadString(c.message).arg(QString::fromStdString(c.folder.string())));
        } else if (c.message) {
            EXPECT_EQ(ui.boxes.size(), 1u);
            EXPECT_EQ(ui.Count(c.message), 1);
        } else {
            EXPECT_TRUE(ui.boxes.empty());
        }
    }
    // A disc of other photos in the folder chosen stays unless replacing it
    // is confirmed.
    ui.cancelWhen = nullptr;
    const fs::path other = tmp.path() / "other";
    SavePhoto(other / "x.jpg", Qt::cyan);
    AnswerDialog(other, true, disc);
    commands.MakeDiscFromPhotos();
    const std::optional<std::string> first = DiscIdentityOfFolder(disc);
    ASSERT_TRUE(first);
    ui.boxes.clear();
    ui.answers = {MsgResult::No};
    AnswerDialog(photos, true, disc);
    commands.MakeDiscFromPhotos();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text,
              LoadString(disc_msg::kReplaceDisc).arg(QString::fromStdString(disc)));
    EXPECT_EQ(DiscIdentityOfFolder(disc), first);
}

TEST_F(DiscCommandsTest, PhotosAreAddedToTheDiscInUseKeepingItsIdentity) {
    EXPECT_FALSE(commands.CanAddPhotos());
    AnswerDialog(photos);
    commands.MakeDiscFromPhotos();
    ASSERT_TRUE(commands.CanAddPhotos());
    const std::string identity = DiscIdentity().bytes();
    const fs::path more = tmp.path() / "more";
    SavePhoto(more / "e.jpg", Qt::magenta);
    SavePhoto(more / "f.jpg", Qt::darkYellow);
    ui.discAnswer = [&](DiscDialogValues& v) {
        EXPECT_EQ(v.purpose, DiscDialogValues::Purpose::AddPhotos);
        EXPECT_FALSE(v.suggestDisc);
        EXPECT_EQ(v.disc.toStdString(), CDiscCommands::CurrentDiscFolder());
        v.photos = QString::fromStdString(more.string());
        return true;
    };
    commands.AddPhotosToDisc();
    ASSERT_EQ(ui.reports.size(), 2u);
    EXPECT_TRUE(ui.reports[1].text.startsWith(LoadString(disc_msg::kGrown).arg(2).arg(5)))
        << ui.reports[1].text.toStdString();
    EXPECT_EQ(DiscIdentity().bytes(), identity);
    EXPECT_EQ(tv.view.CountDiscPicturesNow(), 5);

    // Nothing else starts while the disc is being made: a second run on the
    // same disc would drop the first one's photos.
    SavePhoto(more / "h.jpg", Qt::gray);
    bool nested = true;
    ui.cancelWhen = [&](int) {
        nested =
            commands.AddToDisc({(tmp.path() / "g.png").string()}) || commands.IsRunning() == false;
        return false;
    };
    commands.AddPhotosToDisc();
    ui.cancelWhen = nullptr;
    EXPECT_FALSE(nested);
    EXPECT_EQ(tv.view.CountDiscPicturesNow(), 6);

    // Dropped on the disc window: files go the same way.
    SavePhoto(tmp.path() / "g.png", Qt::darkGreen);
    EXPECT_TRUE(commands.AddToDisc({(tmp.path() / "g.png").string()}));
    EXPECT_EQ(tv.view.CountDiscPicturesNow(), 7);
    EXPECT_EQ(DiscIdentity().bytes(), identity);
}

TEST_F(DiscCommandsTest, AnyDiscFolderOpensAndAFolderWithoutADiscIsNamed) {
    AnswerDialog(photos);
    commands.MakeDiscFromPhotos();
    const std::string made = CDiscCommands::CurrentDiscFolder();
    DiscDrive().clear();
    DriveTable::Instance().SetDiscFolders({});
    ui.folders = {QString::fromStdString(photos.string()), QString::fromStdString(made)};
    commands.OpenDiscFolder(); // the photos: no disc
    EXPECT_EQ(ui.Count(disc_msg::kNoDisc), 1);
    commands.OpenDiscFolder();
    EXPECT_EQ(CDiscCommands::CurrentDiscFolder(), made);
    EXPECT_EQ(observer.discWindows, 2);
}

TEST_F(DiscCommandsTest, ANewAlbumIsLaidOutFromTheFolderInOneUndoStepNotYetSaved) {
    AnswerDialog(photos);
    commands.NewAlbumFromPhotos();
    CDovuDoc& doc = tv.view.Document();
    tv.RunUntilBuilt();
    // Three photos (one in a subfolder), none saved yet, the disc in use.
    size_t pictures = 0;
    const CaptionRecord* title = nullptr;
    for (uint32_t n = 1; n <= doc.PageCount(); ++n)
        for (const CObjectRecord& r : doc.Album().FindPage(n)->records) {
            pictures += r.Get<PictureRecord>() != nullptr;
            if (const CaptionRecord* c = r.Get<CaptionRecord>())
                title = c;
        }
    EXPECT_EQ(pictures, 3u);
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->text.ToQString().startsWith(QStringLiteral("Holiday")));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(doc.HasFileName());
    EXPECT_EQ(CDiscCommands::CurrentDiscFolder(), CDiscCommands::DiscsHome() + "/Holiday");
    // Only what went amiss is reported: the broken photo and the text file.
    ASSERT_EQ(ui.reports.size(), 1u);
    // One step takes the pages back to the new album's one empty page.
    tv.view.Undo();
    tv.RunUntilBuilt();
    EXPECT_EQ(doc.PageCount(), 1u);
    EXPECT_FALSE(doc.IsModified());
}
