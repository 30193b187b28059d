/*
 * Makes disc folders from photos, adds photos to them, opens them as the disc in use and lays out
 * a new album from their pictures. A command asks through a dialog, runs the disc maker on a
 * worker thread while the calling thread serves the progress dialog, reports the result and then
 * opens the folder. Because events are handled meanwhile, running_ makes Busy refuse a second
 * command. The page's sound stops before the maker runs and must be started again on every way
 * out, by AskAndMake on failure and by its callers on success.
 */
#include "view/disc_commands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "discmaker/disc_sources.h"
#include "imaging/disc_access.h"
#include "photo/photo_date.h"
#include "photo/photo_reader.h"
#include "platform/drive_table.h"
#include "platform/native_path.h"
#include "platform/string_table.h"
#include "view/dovu_view.h"
#include "view/photo_album_layout.h"

namespace fs = std::filesystem;
using discmaker::MakeResult;
using discmaker::MakeStatus;

namespace {

// Why a photo was not used, in the interface's language where it is the
// photo's own fault (the disc maker says it in English).
QString SkipReason(const discmaker::SkippedPhoto& s) {
    // Without a fault of the photo's own, the maker's text is shown as it is.
    if (s.fault == PhotoFault::None)
        return QString::fromStdString(s.reason);
    // The English wording is taken to be the start of the reason and is replaced by the translated
    // one, while the rest is kept: with a wording of 9 characters and a reason of 20, the last 11
    // stay. The minimum keeps substr from throwing when the reason is shorter.
    const size_t english = std::min(std::strlen(PhotoFaultEnglish(s.fault)), s.reason.size());
    return PhotoFaultText(s.fault) + QString::fromStdString(s.reason.substr(english));
}

// How often the progress dialog is brought up to date while the maker works.
constexpr auto kProgressInterval = std::chrono::milliseconds(30);

// Resolves links and relative parts, so that two spellings of one folder compare equal. A path
// that does not exist gives an empty string, which callers have to take as unknown.
std::string Canonical(const std::string& folder) {
    std::error_code ec;
    const fs::path p = fs::canonical(folder, ec);
    return ec ? std::string() : p.string();
}

// The photo folder the disc in `disc` was made from; empty when it records
// none (or holds no disc).
std::string SourceFolderOf(const std::string& disc) {
    // Both names are looked up without regard to letter case.
    std::ifstream in(ChildNoCase(ChildNoCase(disc, "velkon"), discmaker::kSourcesFileName));
    if (!in)
        return {};
    std::stringstream text;
    text << in.rdbuf();
    discmaker::DiscSources sources;
    return discmaker::ParseSources(text.str(), &sources) ? sources.folder : std::string();
}

QString Native(const std::string& path) {
    return QString::fromStdString(path);
}

} // namespace

CDiscCommands::CDiscCommands(CDovuView& view) : view_(view) {}

// ---- where discs go ----

std::string CDiscCommands::DiscsHome() {
    // Beside the list of remembered discs.
    return (fs::path(KnownDiscsFile()).parent_path() / "discs").string();
}

// A remembered disc made from the same photos comes first, so that choosing a photo folder again
// leads back to its disc. Otherwise a name is formed from the photo folder's own.
std::string CDiscCommands::SuggestDiscFolder(const std::string& photos) {
    const std::string folder = Canonical(photos);
    if (!folder.empty())
        for (const KnownDisc& d : RecentDiscs())
            if (SourceFolderOf(d.folder) == folder)
                return d.folder;
    std::string name = fs::path(folder.empty() ? photos : folder).filename().string();
    // The root folder has no name of its own, and a leading dot would make the disc folder hidden.
    if (name.empty() || name[0] == '.')
        name = "photos";
    const std::string home = DiscsHome();
    // For photos in "Trip" this tries Trip, Trip-2, Trip-3 and so on. A folder that exists is
    // passed over unless its disc came from these same photos. If the existence test itself fails,
    // the name counts as free.
    for (int n = 1;; ++n) {
        std::string candidate = home + "/" + name;
        if (n > 1) {
            candidate += '-';
            candidate += std::to_string(n);
        }
        std::error_code ec;
        if (!fs::exists(candidate, ec) || (!folder.empty() && SourceFolderOf(candidate) == folder))
            return candidate;
    }
}

// Returns a folder only when it really holds a disc: the drive's letter is mapped to its root and
// the disc's identity is read there. Empty in all other cases.
std::string CDiscCommands::CurrentDiscFolder() {
    AnsiString drive;
    if (FindDiscDrive(drive) != Img::Ok || drive.empty())
        return {};
    const std::optional<std::string> root = DriveTable::Instance().RootOf(drive.bytes()[0]);
    if (!root || !DiscIdentityOfFolder(*root))
        return {};
    return *root;
}

std::vector<KnownDisc> CDiscCommands::RecentDiscFolders() {
    return RecentDiscs(kRecentShown);
}

// ---- running the maker ----

QString CDiscCommands::TimeLeftText(double seconds) {
    // Rounded before the unit is chosen, so 59.6 seconds become 60 and show as 1 minute 0 seconds.
    // Negative values count as 0, and under a minute at least 1 second is shown.
    const long s = std::lround(std::max(0.0, seconds));
    if (s < 60)
        return QCoreApplication::translate("Mobra", "約 %1 秒").arg(std::max(1L, s));
    if (s < 3600)
        return QCoreApplication::translate("Mobra", "約 %1 分 %2 秒").arg(s / 60).arg(s % 60);
    // For 3725 seconds this gives 1 hour and 3725 / 60 % 60 = 2 minutes; the seconds are dropped.
    return QCoreApplication::translate("Mobra", "約 %1 時間 %2 分").arg(s / 3600).arg(s / 60 % 60);
}

bool CDiscCommands::Busy() const {
    return running_ || view_.IsPlayback();
}

MakeResult CDiscCommands::RunWithProgress(discmaker::MakeOptions options, const QString& text) {
    running_ = true;
    // Clears running_ however the function is left, by an exception too; otherwise Busy would
    // refuse the commands from then on.
    struct Done {
        bool& running;
        ~Done() { running = false; }
    } done_{running_};
    discmaker::CDiscMaker maker(std::move(options));
    // Guards latest, result and done, which both threads use while the maker runs.
    std::mutex mutex;
    std::condition_variable finished;
    discmaker::MakeProgress latest;
    bool done = false;
    // Only stores the newest state; the dialog is touched by the calling thread alone. States that
    // arrive between two looks are overwritten, which loses nothing that is still of interest.
    maker.SetProgressHandler([&](const discmaker::MakeProgress& p) {
        std::lock_guard<std::mutex> lock(mutex);
        latest = p;
    });
    MakeResult result;
    std::thread worker([&] {
        // Runs without the lock, so the progress can be read meanwhile. Only handing over the
        // result takes it.
        MakeResult r = maker.Run();
        std::lock_guard<std::mutex> lock(mutex);
        result = std::move(r);
        done = true;
        finished.notify_all();
    });
    {
        const std::unique_ptr<IProgress> progress = Ui().BeginProgress(text, 0);
        size_t total = 0;
        discmaker::MakeProgress now;
        for (;;) {
            // The total is not known at the start, so the dialog begins with 0 and is told
            // whenever the number changes.
            if (now.total != total) {
                total = now.total;
                progress->SetTotal(int(total));
            }
            QString detail =
                QCoreApplication::translate("Mobra", "写真 %1 / %2").arg(now.done).arg(now.total);
            if (!now.current.empty())
                detail += QLatin1Char('\n') + QString::fromStdString(now.current);
            if (now.secondsLeft >= 0)
                detail += QLatin1Char('\n') + QCoreApplication::translate("Mobra", "残り時間: %1")
                                                  .arg(TimeLeftText(now.secondsLeft));
            // Cancel only asks the maker to stop. The loop goes on until the worker has set done,
            // and the result's status then says how it ended.
            progress->SetDetail(detail);
            // The dialog's own events (Cancel, painting) are handled here.
            if (!progress->Step(int(now.done)))
                maker.Cancel();
            std::unique_lock<std::mutex> lock(mutex);
            // Sleeps for at most 30 ms with the mutex released, and wakes early when the worker
            // finishes. The predicate also covers a worker that finished before the wait began.
            finished.wait_for(lock, kProgressInterval, [&] { return done; });
            if (done)
                break;
            // Copied under the lock, so that the next round can build its text without holding it.
            now = latest;
        }
    }
    // The worker uses this function's locals by reference, so it must have ended before they go.
    // After the join, result can be read without the lock.
    worker.join();
    return result;
}

// True means there is a disc to open, even if some photos were skipped or nothing new was found;
// callers go on only then.
bool CDiscCommands::Report(const MakeResult& r, const QString& photos, int failedMessage,
                           bool quietWhenWhole) {
    switch (r.status) {
    case MakeStatus::Cancelled:
        return false;
    case MakeStatus::NoPhotos:
        Ui().MessageBox(LoadString(disc_msg::kNoPhotos).arg(photos), MsgButtons::Ok,
                        MsgIcon::Exclamation);
        return false;
    case MakeStatus::Failed:
        ShowFileMessage(failedMessage, r.error, MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    case MakeStatus::Made:
        break;
    case MakeStatus::Grown:
    case MakeStatus::Unchanged:
        break;
    }
    QStringList lines;
    if (r.status == MakeStatus::Made)
        lines << LoadString(disc_msg::kMade).arg(r.pictures).arg(Native(r.disc));
    else if (r.status == MakeStatus::Grown)
        lines << LoadString(disc_msg::kGrown).arg(r.added + r.changed).arg(r.pictures);
    else
        lines << LoadString(disc_msg::kUnchanged).arg(r.pictures);
    if (r.alreadyOnDisc > 0)
        lines << LoadString(disc_msg::kAlreadyOnDisc).arg(r.alreadyOnDisc);
    if (r.notPhotos > 0)
        lines << LoadString(disc_msg::kNotPhotos).arg(r.notPhotos);
    QStringList details;
    for (const discmaker::SkippedPhoto& s : r.skipped)
        details << QString::fromStdString(s.photo) + QStringLiteral(": ") + SkipReason(s);
    if (!details.isEmpty())
        lines << LoadString(disc_msg::kSkipped).arg(details.size());
    // Photos that were already on the disc do not break the silence; skipped ones and files that
    // are not photos do.
    if (quietWhenWhole && details.isEmpty() && r.notPhotos == 0)
        return true;
    Ui().ReportBox(lines.join(QLatin1Char('\n')), details.join(QLatin1Char('\n')),
                   details.isEmpty() ? MsgIcon::Information : MsgIcon::Exclamation);
    return true;
}

bool CDiscCommands::Open(const std::string& folder, bool askOtherDisc) {
    // Checked before any question, so nobody is asked about a folder that has no disc. The
    // question in turn comes before the folder is opened, so a No leaves the disc in use as it
    // was.
    const std::optional<std::string> identity = DiscIdentityOfFolder(folder);
    if (!identity) {
        ShowFileMessage(disc_msg::kNoDisc, "no velkon/overview.vkd in " + folder, MsgButtons::Ok,
                        MsgIcon::Exclamation);
        return false;
    }
    // Pictures of the album would show the other disc's photos.
    if (askOtherDisc && view_.AlbumUsesDisc() && !DiscIdentity().empty() &&
        DiscIdentity().bytes() != *identity &&
        Ui().MessageBox(LoadString(disc_msg::kOtherDisc).arg(DiscIdentity().ToQString()),
                        MsgButtons::YesNo, MsgIcon::Question) != MsgResult::Yes)
        return false;
    AnsiString drive;
    std::string error;
    // The leading :: picks the global function; the member of the same name is the menu command.
    if (::OpenDiscFolder(folder, drive, &error) != Img::Ok) {
        ShowFileMessage(disc_msg::kNoDisc, error, MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    // What the view remembers belongs to the disc used before, so it is dropped before the disc is
    // read again and its window shown.
    view_.ForgetDiscOverview();
    view_.DiscServices().RereadDisc();
    view_.Observer().ShowDiscWindow();
    return true;
}

// ---- the commands ----

std::optional<CDiscCommands::MadeDisc> CDiscCommands::AskAndMake(DiscDialogValues::Purpose purpose,
                                                                 bool quietWhenWhole) {
    if (Busy())
        return std::nullopt;
    DiscDialogValues v;
    v.purpose = purpose;
    // The dialog calls this for the photo folder entered, to propose a disc folder that goes with
    // it.
    v.suggestDisc = [](const QString& photos) {
        return Native(SuggestDiscFolder(QDir::cleanPath(photos).toStdString()));
    };
    if (!Ui().DiscDialog(v) || v.photos.isEmpty() || v.disc.isEmpty())
        return std::nullopt;
    MadeDisc made;
    made.photos = v.photos;
    made.disc = QDir::cleanPath(v.disc).toStdString();
    // The test below lets a disc made from these same photos pass without a question. A disc that
    // records a different source, or none, is asked about.
    const std::string photos = QDir::cleanPath(v.photos).toStdString();
    // Another disc there goes only when the person says so: albums use it.
    if (DiscIdentityOfFolder(made.disc) && SourceFolderOf(made.disc) != Canonical(photos) &&
        Ui().MessageBox(LoadString(disc_msg::kReplaceDisc).arg(Native(made.disc)),
                        MsgButtons::YesNo, MsgIcon::Question) != MsgResult::Yes)
        return std::nullopt;
    view_.StopPageSound();
    discmaker::MakeOptions o;
    o.photos = photos;
    o.disc = made.disc;
    o.recursive = v.recursive;
    made.result = RunWithProgress(
        o, QCoreApplication::translate("Mobra", "写真からディスクを作っています..."));
    // On failure the sound starts here. On success it is left to the caller, which still has to
    // open the disc first.
    if (!Report(made.result, v.photos, disc_msg::kMakeFailed, quietWhenWhole)) {
        view_.StartPageSound();
        return std::nullopt;
    }
    return made;
}

void CDiscCommands::MakeDiscFromPhotos() {
    if (const std::optional<MadeDisc> made =
            AskAndMake(DiscDialogValues::Purpose::MakeDisc, false)) {
        Open(made->disc, true);
        view_.StartPageSound();
    }
}

void CDiscCommands::OpenDiscFolder() {
    if (Busy())
        return;
    const std::string current = CurrentDiscFolder();
    QString folder;
    if (!Ui().ChooseFolder(QCoreApplication::translate("Mobra", "ディスクを開く"),
                           Native(current.empty() ? DiscsHome() : current), folder))
        return;
    OpenDisc(QDir::cleanPath(folder).toStdString());
}

bool CDiscCommands::OpenDisc(const std::string& folder) {
    return !Busy() && Open(folder, true);
}

bool CDiscCommands::CanAddPhotos() const {
    // Asked at every refresh of the menus: no file is read here.
    const AnsiString& drive = DiscDrive();
    if (Busy() || drive.empty())
        return false;
    // This only looks up the drive's root, and a drive that stands for the whole file system is
    // not taken as a disc folder. AddPhotosToDisc makes the full check through CurrentDiscFolder.
    const std::optional<std::string> root = DriveTable::Instance().RootOf(drive.bytes()[0]);
    return root && *root != "/";
}

void CDiscCommands::AddPhotosToDisc() {
    if (Busy())
        return;
    const std::string disc = CurrentDiscFolder();
    if (disc.empty())
        return;
    DiscDialogValues v;
    v.purpose = DiscDialogValues::Purpose::AddPhotos;
    v.disc = Native(disc);
    if (!Ui().DiscDialog(v) || v.photos.isEmpty())
        return;
    AddToDisc({QDir::cleanPath(v.photos).toStdString()}, v.recursive);
}

bool CDiscCommands::AddToDisc(const std::vector<std::string>& paths, bool recursive) {
    if (Busy())
        return false;
    const std::string disc = CurrentDiscFolder();
    if (disc.empty() || paths.empty())
        return false;
    view_.StopPageSound();
    discmaker::MakeOptions o;
    o.disc = disc;
    // The photos go in as additions and o.photos stays empty, unlike when a disc is made.
    o.add = paths;
    o.recursive = recursive;
    const MakeResult r =
        RunWithProgress(o, QCoreApplication::translate("Mobra", "ディスクに写真を加えています..."));
    // The message names the one path that was given, or the disc when there were several.
    const bool ok =
        Report(r, paths.size() == 1 ? Native(paths[0]) : Native(disc), disc_msg::kAddFailed);
    // Opened again to show the new pictures, without the question about another disc, since it is
    // the one already in use.
    if (ok)
        Open(disc, false);
    view_.StartPageSound();
    return ok;
}

void CDiscCommands::NewAlbumFromPhotos() {
    const std::optional<MadeDisc> made = AskAndMake(DiscDialogValues::Purpose::NewAlbum, true);
    if (!made)
        return;
    // The disc stays made (and is opened) even when the album in use stays.
    if (!view_.NewAlbum()) {
        // The album that stays may use another disc, so here the question is asked. Further down
        // the album is new and needs none.
        Open(made->disc, true);
        view_.StartPageSound();
        return;
    }
    if (Open(made->disc, false))
        LayOutAlbum(made->result, QFileInfo(made->photos).fileName());
    view_.StartPageSound();
}

void CDiscCommands::LayOutAlbum(const MakeResult& result, const QString& title) {
    std::vector<AlbumPhoto> photos;
    {
        // The block ends the wait cursor before a message can appear.
        WaitCursor wait;
        for (const discmaker::PlacedPhoto& p : result.placed) {
            AlbumPhoto photo;
            photo.imageNumber = int16_t(p.number);
            // The thumbnail is fetched before its orientation is asked for, and the trimming
            // depends on that orientation in turn. A photo without a trimming keeps the default
            // area.
            view_.PrefetchDiscThumbnail(photo.imageNumber);
            photo.orientation = view_.GetDiscThumbnailOrientation(photo.imageNumber);
            if (const std::optional<Trimming> t =
                    view_.GetOverview().GetEntryPhotoTrimming(photo.imageNumber, photo.orientation))
                photo.photoArea = *t;
            photo.taken = PhotoDateTaken(p.path);
            photos.push_back(photo);
        }
    }
    CDovuDoc& doc = view_.Document();
    const PhotoAlbumPlan plan = CPhotoAlbumLayout(doc.EditRect()).Lay(title, photos);
    // The shown page's edits go into the document and building stops before the state is taken, so
    // that undo brings back the old album with those edits.
    view_.StorePage();
    view_.StopBuilding();
    AlbumPagesState before = doc.PagesState();
    doc.Album().ClearPages();
    for (const CAlbumPage& page : plan.pages)
        doc.Album().ReplacePage(std::make_unique<CAlbumPage>(page));
    doc.SetPageCount(uint32_t(plan.pages.size()));
    doc.SetCurrentPage(1);
    // Pushed once the new pages, their count and the current page are set; the old state moves
    // into the undo step. The view and its observers are told only after that.
    doc.PushPagesChange(QCoreApplication::translate("Mobra", "写真から新しいアルバム"),
                        std::move(before));
    view_.ShowPage();
    view_.Observer().PageChanged();
    view_.Observer().ContentsChanged(true);
    // Photos that did not fit within PagesMax pages are on the disc but not in the album.
    if (plan.leftOut > 0)
        Ui().MessageBox(LoadString(disc_msg::kLeftOut).arg(plan.leftOut).arg(PagesMax),
                        MsgButtons::Ok, MsgIcon::Information);
}
