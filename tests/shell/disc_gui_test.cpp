// From a folder of photos to an album in the real window: the disc dialog,
// the progress dialog and its Cancel, the summary, the recent discs, the
// folder chooser, and files dropped from the desktop (file URLs) on the page
// and on the image-disc window. Every dialog is the program's own widget,
// answered as a person would.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <set>

#include "imaging/disc_access.h"
#include "imaging/known_discs.h"
#include "objects/page_object.h"
#include "platform/drive_table.h"
#include "platform/string_table.h"
#include "ui/command_ids.h"
#include "shell/dovu_app.h"
#include "shell/main_frame.h"
#include "sidewindows/disc_window.h"
#include "sidewindows/side_windows.h"
#include "support/temp_dir.h"
#include "ui/album_view_widget.h"
#include "ui/disc_dialog.h"
#include "view/disc_commands.h"
#include "view/dovu_view.h"

namespace fs = std::filesystem;

namespace {

void SavePhoto(const fs::path& path, int i, int w = 900, int h = 600) {
    fs::create_directories(path.parent_path());
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor::fromHsv(i * 37 % 360, 160, 200));
    for (int x = 0; x < w; x += 3)
        img.setPixelColor(x, (x * 7 + i * 13) % h, Qt::white);
    ASSERT_TRUE(img.save(QString::fromStdString(path.string()), nullptr, 90));
}

// Answers every modal window that comes up, each once, by its kind.
class Modals {
public:
    explicit Modals(std::function<void(QWidget*)> answer) : answer_(std::move(answer)) {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (w && w->isVisible() && seen_.insert(w).second)
                answer_(w);
        });
        timer_.start();
    }

private:
    std::function<void(QWidget*)> answer_;
    std::set<QWidget*> seen_;
    QTimer timer_;
};

QMimeData* FileUrls(const std::vector<fs::path>& paths) {
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const fs::path& p : paths)
        urls << QUrl::fromLocalFile(QString::fromStdString(p.string()));
    data->setUrls(urls);
    return data;
}

// A drop from the file manager: enter, move and drop at `at` of `target`.
bool Drop(QWidget* target, QPoint at, QMimeData* data) {
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    const bool taken = move.isAccepted();
    QDropEvent drop(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    delete data;
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    return taken;
}

class DiscGuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* data = std::getenv("XDG_DATA_HOME");
        oldData_ = data ? data : "";
        setenv("XDG_DATA_HOME", (dir.path() / "data").c_str(), 1);
        DriveTable::Instance().SetDiscFolders({});
        DiscDrive().clear();
        DiscIdentity().clear();
        for (int i = 0; i < 16; ++i)
            SavePhoto(photos / QString("%1.jpg").arg(i, 2, 10, QChar('0')).toStdString(), i);
        SavePhoto(photos / "DCIM" / "100" / "sub.jpg", 99, 600, 900);
        WriteAllBytes((photos / "broken.jpg").string(), std::vector<uint8_t>(64, 1));
    }
    void TearDown() override {
        app.reset();
        inFolder.reset();
        setenv("XDG_DATA_HOME", oldData_.c_str(), 1);
        DriveTable::Instance().SetDiscFolders({});
        DiscDrive().clear();
        DiscIdentity().clear();
    }
    void Start() {
        // The new album's folders (its bitmap folder among them) lie in the
        // test's own folder.
        inFolder = std::make_unique<InFolder>(dir.path());
        AppOptions o;
        o.skipSplashWaits = true;
        o.settingsPath = QString::fromStdString(dir.file("profile.ini"));
        o.autosaveFolder = QString::fromStdString(dir.file("state"));
        o.assumeInFront = true;
        app = std::make_unique<CDovuApp>(o);
        ASSERT_TRUE(app->InitInstance());
        app->RunUntilIdle();
        ASSERT_NE(app->SideWindows(), nullptr);
    }
    // The standard answers: the disc dialog takes `photoFolder` (its disc
    // folder as offered), message boxes are read and closed.
    std::function<void(QWidget*)> Answers(const fs::path& photoFolder) {
        return [this, photoFolder](QWidget* w) {
            if (auto* d = qobject_cast<CDiscDialog*>(w)) {
                QTest::keyClicks(d->PhotosEdit(), QString::fromStdString(photoFolder.string()));
                offeredDisc = d->DiscEdit()->text();
                d->OkButton()->click();
            } else if (auto* p = qobject_cast<QProgressDialog*>(w)) {
                progressShown = true;
                if (cancel)
                    p->cancel();
            } else if (auto* box = qobject_cast<QMessageBox*>(w)) {
                messages << box->text();
                details << box->detailedText();
                box->accept();
            }
        };
    }
    int Pictures() {
        int n = 0;
        for (const CPageObject* o : app->View()->PageObjects())
            n += o->GetKind() == kObjectPicture || o->GetKind() == kObjectBitmapPicture;
        return n;
    }

    TempDir dir;
    std::string oldData_;
    fs::path photos = dir.path() / "Trip";
    std::unique_ptr<InFolder> inFolder;
    std::unique_ptr<CDovuApp> app;
    QString offeredDisc;
    bool progressShown = false;
    bool cancel = false;
    QStringList messages, details;
};

} // namespace

TEST(DiscDialog, TheDiscFolderFollowsThePhotosUntilItIsChanged) {
    DiscDialogValues v;
    v.suggestDisc = [](const QString& photos) { return QStringLiteral("/discs/") + photos.back(); };
    CDiscDialog d(v);
    EXPECT_FALSE(d.OkButton()->isEnabled());
    QTest::keyClicks(d.PhotosEdit(), QStringLiteral("/p/A"));
    EXPECT_EQ(d.DiscEdit()->text(), QStringLiteral("/discs/A"));
    EXPECT_TRUE(d.OkButton()->isEnabled());
    d.DiscEdit()->selectAll();
    QTest::keyClicks(d.DiscEdit(), QStringLiteral("/mine"));
    QTest::keyClicks(d.PhotosEdit(), QStringLiteral("B"));
    EXPECT_EQ(d.DiscEdit()->text(), QStringLiteral("/mine"));
    d.SubfoldersBox()->setChecked(false);
    const DiscDialogValues out = d.Values();
    EXPECT_EQ(out.photos, QStringLiteral("/p/AB"));
    EXPECT_EQ(out.disc, QStringLiteral("/mine"));
    EXPECT_FALSE(out.recursive);

    // Adding photos shows the disc in use and offers no other.
    DiscDialogValues add;
    add.purpose = DiscDialogValues::Purpose::AddPhotos;
    add.disc = QStringLiteral("/discs/in-use");
    CDiscDialog a(add);
    EXPECT_TRUE(a.DiscEdit()->isReadOnly());
    EXPECT_FALSE(a.DiscBrowse()->isVisibleTo(&a));
    EXPECT_EQ(a.windowTitle(), QStringLiteral("ディスクに写真を追加"));
}

TEST_F(DiscGuiTest, AFolderWithASubfolderBecomesAnAlbumInOneStep) {
    Start();
    Modals modals(Answers(photos));
    app->Frame()->DispatchCommand(cmd::NewAlbumFromPhotos);
    app->RunUntilIdle();
    EXPECT_TRUE(progressShown);
    EXPECT_EQ(offeredDisc.toStdString(), CDiscCommands::DiscsHome() + "/Trip");
    // The summary names the photo that could not be used.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(details[0].startsWith(QStringLiteral("broken.jpg: "))) << details[0].toStdString();
    // Seventeen photos on pages of the new album, not yet saved; the disc
    // in use and its window shown.
    CDovuView& v = *app->View();
    int pictures = 0;
    for (uint32_t n = 1; n <= v.Document().PageCount(); ++n)
        for (const CObjectRecord& r : v.Document().Album().FindPage(n)->records)
            pictures += r.Get<PictureRecord>() != nullptr;
    EXPECT_EQ(pictures, 17);
    EXPECT_TRUE(v.IsModified());
    EXPECT_TRUE(app->Frame()->QueryCommand(cmd::FileSave).enabled);
    EXPECT_TRUE(app->SideWindows()->Disc()->isVisible());
    EXPECT_EQ(CDiscCommands::CurrentDiscFolder(), offeredDisc.toStdString());
    EXPECT_TRUE(app->Frame()->QueryCommand(cmd::AddPhotosToDisc).enabled);
    // The page shows its pictures.
    EXPECT_GE(Pictures(), 1);
    // Undo gives the empty new album back.
    app->Frame()->DispatchCommand(cmd::Undo);
    app->RunUntilIdle();
    EXPECT_EQ(v.Document().PageCount(), 1u);
}

TEST_F(DiscGuiTest, CancelInTheProgressDialogLeavesNoDisc) {
    Start();
    cancel = true;
    Modals modals(Answers(photos));
    app->Frame()->DispatchCommand(cmd::MakeDisc);
    app->RunUntilIdle();
    EXPECT_TRUE(progressShown);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_FALSE(fs::exists(offeredDisc.toStdString()));
    EXPECT_FALSE(app->SideWindows()->Disc()->isVisible());
    EXPECT_FALSE(app->Frame()->QueryCommand(cmd::AddPhotosToDisc).enabled);
}

TEST_F(DiscGuiTest, RecentDiscsAndTheFolderChooserOpenADisc) {
    Start();
    {
        Modals modals(Answers(photos));
        app->Frame()->DispatchCommand(cmd::MakeDisc);
        app->RunUntilIdle();
    }
    const std::string made = CDiscCommands::CurrentDiscFolder();
    ASSERT_FALSE(made.empty());
    // Another run: no disc in use yet.
    DiscDrive().clear();
    DiscIdentity().clear();
    DriveTable::Instance().SetDiscFolders({});
    ASSERT_TRUE(CDiscCommands::CurrentDiscFolder().empty());

    // The File menu's submenu names the disc; its entry opens it.
    QMenu* recent = app->Frame()->Submenu(kRecentDiscsMenu);
    ASSERT_NE(recent, nullptr);
    emit recent->aboutToShow();
    ASSERT_FALSE(recent->actions().isEmpty());
    EXPECT_TRUE(recent->actions()[0]->text().contains(QString::fromStdString(made)));
    recent->actions()[0]->trigger();
    EXPECT_EQ(CDiscCommands::CurrentDiscFolder(), made);

    // Open Disc Folder: the chooser's folder.
    DiscDrive().clear();
    DiscIdentity().clear();
    DriveTable::Instance().SetDiscFolders({});
    Modals chooser([&](QWidget* w) {
        if (auto* f = qobject_cast<QFileDialog*>(w)) {
            f->selectFile(QString::fromStdString(made));
            static_cast<QDialog*>(f)->accept();
        }
    });
    app->Frame()->DispatchCommand(cmd::OpenDisc);
    EXPECT_EQ(CDiscCommands::CurrentDiscFolder(), made);
}

TEST_F(DiscGuiTest, FilesDroppedOnThePageBecomePicturesAndOnTheDiscWindowGrowTheDisc) {
    Start();
    Modals modals(Answers(photos));
    app->Frame()->DispatchCommand(cmd::MakeDisc);
    app->RunUntilIdle();
    ASSERT_TRUE(app->SideWindows()->Disc()->isVisible());
    const std::string identity = DiscIdentity().bytes();
    ASSERT_EQ(app->View()->CountDiscPicturesNow(), 17);
    messages.clear();

    // On the page: an image is copied into the album's bitmap folder and
    // placed where it was dropped, one undo step; a text file is named.
    const fs::path outside = dir.path() / "outside";
    SavePhoto(outside / "dropped.png", 5, 300, 200);
    WriteAllBytes((outside / "letter.txt").string(), {'x'});
    CAlbumViewWidget* page = app->ViewWidget();
    EXPECT_TRUE(Drop(page->viewport(), QPoint(200, 150),
                     FileUrls({outside / "dropped.png", outside / "letter.txt"})));
    app->RunUntilIdle();
    EXPECT_EQ(Pictures(), 1);
    EXPECT_TRUE(fs::exists(dir.path() / "Image" / "dropped.png"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("letter.txt")));
    EXPECT_TRUE(app->View()->IsModified());
    app->Frame()->DispatchCommand(cmd::Undo);
    app->RunUntilIdle();
    EXPECT_EQ(Pictures(), 0);

    // On the disc window: a folder of new photos grows the disc in use.
    messages.clear();
    const fs::path more = dir.path() / "more";
    SavePhoto(more / "m1.jpg", 40);
    SavePhoto(more / "m2.jpg", 41);
    Drop(app->SideWindows()->Disc(), QPoint(40, 30), FileUrls({more}));
    app->RunUntilIdle();
    EXPECT_EQ(app->View()->CountDiscPicturesNow(), 19);
    EXPECT_EQ(DiscIdentity().bytes(), identity);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], LoadString(disc_msg::kGrown).arg(2).arg(19));
}
