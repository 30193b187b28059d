// Finding the image disc, naming its files and knowing which disc it is: the
// program-wide disc drive and disc identity, and the resolution rule of disc
// pictures.
#pragma once

#include <cstdint>

#include "objects/image_types.h"
#include "platform/ansi_string.h"
#include "platform/win_types.h"

// The drive of the image disc ("E:"): empty until the first search, kept
// afterwards; the album view empties it when it is created.
AnsiString& DiscDrive();
// The identity of the disc in use, as the library reports it (at most 34
// characters); empty when none is known. Album headers store it.
AnsiString& DiscIdentity();

// The disc drive and identity of one thread for as long as it lives (see
// ScopedProgramValues), starting from `drive` and `identity`.
class ScopedDiscState {
public:
    ScopedDiscState(AnsiString drive, AnsiString identity);
    ~ScopedDiscState();
    ScopedDiscState(const ScopedDiscState&) = delete;
    ScopedDiscState& operator=(const ScopedDiscState&) = delete;

private:
    struct State {
        AnsiString drive;
        AnsiString identity;
    };
    State state_;
    State* previous_;
    friend AnsiString& DiscDrive();
    friend AnsiString& DiscIdentity();
    static thread_local State* current_;
};

constexpr int kDiscIdentityMax = 34;

// The drive of the image disc into `drive`: the kept DiscDrive, else the
// drive of the disc whose identity is the DiscIdentity (FindDiscOf), else
// the first CD-ROM drive from A: to Z: (kept). With none the drive is "Q:"
// (kept like a found one) and the status -2.
ImageStatus FindDiscDrive(AnsiString& drive);

// Makes the drive of the disc with `identity` the DiscDrive: the first drive
// of the table that holds it (the folders of --disc and MOBRA_DISC, then
// mounted media), else a remembered disc that still holds it (its folder
// becomes a drive). 0, or -2 when none holds it (DiscDrive then stays).
ImageStatus FindDiscOf(const AnsiString& identity, AnsiString& drive);

// Makes the disc folder `folder` (native) a drive and the DiscDrive, and
// remembers it among the known discs: 0, or -2 (with `error`) when it holds
// no disc. The caller reads the disc again (RereadDisc).
ImageStatus OpenDiscFolder(const std::string& folder, AnsiString& drive,
                           std::string* error = nullptr);

// "E:\velkon\overview.vkd" and "E:\velkon\IMAGES\" of the drive "E:".
AnsiString OverviewPathOf(const AnsiString& drive);
AnsiString PictureFolderOf(const AnsiString& drive);

// Reads the identity of the disc in `drive` into DiscIdentity: 0, or -1 (the
// identity then stays empty). A disc read so is remembered among the known
// discs.
ImageStatus RememberDiscIdentity(const AnsiString& drive);
// 1 when the disc in `drive` has the DiscIdentity (byte for byte), else 0.
int IsSameDisc(const AnsiString& drive);
// 1 when the drive's overview file opens and closes, else 0.
int HasOverview(const AnsiString& drive);

// The decoding resolution for a picture whose needed long side is `needed`:
// 1 up to 192, 2 up to 460.8, 3 up to 921.6, 4 up to 1843.2, else 5. While
// automatic playback is not running, a code above `limit` becomes `limit`.
DiscResolution ResolutionForLongSide(double needed, bool playbackRunning, DiscResolution limit);
// The same for a picture shown in `rect` under `trimming`: the needed long
// side is the larger of the two FullSize values.
DiscResolution ResolutionFor(const RECT& rect, const Trimming& trimming, bool playbackRunning,
                             DiscResolution limit);
// The same with the program's playback flag and disc resolution limit.
DiscResolution ResolutionFor(const RECT& rect, const Trimming& trimming);
