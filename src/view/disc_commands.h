// The image-disc commands of the File menu: a disc made from a folder of
// photos (or grown by them), any disc folder opened, photos added to the disc
// in use, and a first album laid out from a folder of photos in one step.
// The disc maker works on its own threads while a progress dialog shows the
// photos done, the one being read and the time left, and the window keeps
// painting; a cancel or a failure leaves no disc, or the old one as it was.
// Every dialog goes through IUiServices.
#pragma once

#include <QString>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "discmaker/disc_maker.h"
#include "imaging/known_discs.h"
#include "objects/ui_services.h"

class CDovuView;

// Message ids of the disc commands.
namespace disc_msg {
constexpr int kMade = 3102;          // photos, disc folder
constexpr int kGrown = 3103;         // added, on the disc now
constexpr int kUnchanged = 3104;     // on the disc
constexpr int kSkipped = 3105;       // how many; the photos and why below
constexpr int kNotPhotos = 3106;     // how many
constexpr int kAlreadyOnDisc = 3107; // how many
constexpr int kNoPhotos = 3108;      // the folder
constexpr int kMakeFailed = 3109;    // with the reason
constexpr int kNoDisc = 3110;        // with the reason
constexpr int kReplaceDisc = 3111;   // the disc folder
constexpr int kAddFailed = 3112;     // with the reason
constexpr int kOtherDisc = 3113;     // the album's disc identity
constexpr int kLeftOut = 3114;       // photos, pages
} // namespace disc_msg

class CDiscCommands {
public:
    // How many remembered discs the File menu offers.
    static constexpr size_t kRecentShown = 6;

    explicit CDiscCommands(CDovuView& view);

    // ---- the commands ----
    // The disc dialog, the disc made (or grown) with the progress dialog, a
    // summary that names every photo that could not be used, and the disc
    // opened with its window shown.
    void MakeDiscFromPhotos();
    // A disc folder chosen and opened.
    void OpenDiscFolder();
    // The disc of `folder` (native) opened: it becomes the image disc, its
    // window shows it. False (with a message) when it holds no disc, or the
    // person kept the album's own disc.
    bool OpenDisc(const std::string& folder);
    // A photo folder chosen and its photos added to the disc in use.
    void AddPhotosToDisc();
    // Files and folders added to the disc in use (dropped on its window).
    bool AddToDisc(const std::vector<std::string>& paths, bool recursive = true);
    // A new album from a folder of photos: the disc made or grown, then the
    // pages laid out as one undo step, the album not yet saved.
    void NewAlbumFromPhotos();
    bool CanAddPhotos() const;

    // ---- where discs go ----
    // $XDG_DATA_HOME/mobra/discs (~/.local/share/mobra/discs).
    static std::string DiscsHome();
    // The disc folder for the photo folder `photos`: a remembered disc made
    // from that folder, else DiscsHome()/NAME after the folder's name (NAME-2,
    // ... where another disc or file has that name).
    static std::string SuggestDiscFolder(const std::string& photos);
    // The folder of the disc in use (native), empty when none is open.
    static std::string CurrentDiscFolder();
    // The remembered discs the File menu offers, latest first.
    static std::vector<KnownDisc> RecentDiscFolders();

    // Runs the disc maker with the progress dialog titled `text`; the
    // window keeps painting meanwhile and Cancel stops the work.
    discmaker::MakeResult RunWithProgress(discmaker::MakeOptions options, const QString& text);
    // A disc is being made: every command waits for it (a file dropped on the
    // disc window meanwhile is refused, not a second run on the same disc).
    bool IsRunning() const { return running_; }
    // "about 1 min 20 s" for the progress dialog.
    static QString TimeLeftText(double seconds);

private:
    struct MadeDisc {
        QString photos;   // the photo folder as chosen
        std::string disc; // the disc folder
        discmaker::MakeResult result;
    };
    // The disc dialog for `purpose`, the question before another disc is
    // replaced, the run with its progress and its summary; none when the
    // person gave up or no disc came of it (its message shown).
    std::optional<MadeDisc> AskAndMake(DiscDialogValues::Purpose purpose, bool quietWhenWhole);
    // The summary of a run that changed or checked a disc (only of what went
    // amiss when `quietWhenWhole`); false after a failure, a cancel or a
    // folder without photos (their message shown).
    bool Report(const discmaker::MakeResult& result, const QString& photos, int failedMessage,
                bool quietWhenWhole = false);
    // The disc of `folder` in use, read again and its window shown.
    bool Open(const std::string& folder, bool askOtherDisc);
    // Lays out the album's pages for the photos of a run.
    void LayOutAlbum(const discmaker::MakeResult& result, const QString& title);

    // Nothing starts while a disc is being made or playback runs.
    bool Busy() const;

    CDovuView& view_;
    bool running_ = false;
};
