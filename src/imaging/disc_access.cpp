/*
 * Keeps the drive and identity of the image disc in use, finds the disc again by either, and
 * chooses the decoding resolution for a picture. The searches go through the drive table and
 * compare identities read by the disc library; a successful one stores its drive in DiscDrive,
 * where FindDiscDrive looks first. Drive and identity are program-wide unless the calling thread
 * has a ScopedDiscState, whose own pair then takes their place.
 */
#include "imaging/disc_access.h"

#include <cstring>

#include "album/program_values.h"
#include "imaging/image_base.h"
#include "imaging/known_discs.h"
#include "objects/page_host.h"
#include "platform/drive_table.h"
#include "vkd/vkdlib.h"

// The innermost scope of this thread; null means the program-wide values apply.
thread_local ScopedDiscState::State* ScopedDiscState::current_ = nullptr;

// previous_ takes the outer scope before the body replaces current_, so scopes nest. They must end
// in reverse order on the thread that made them, as the destructor simply puts previous_ back.
ScopedDiscState::ScopedDiscState(AnsiString drive, AnsiString identity)
    : state_{std::move(drive), std::move(identity)}, previous_(current_) {
    current_ = &state_;
}

ScopedDiscState::~ScopedDiscState() {
    current_ = previous_;
}

// The reference points into the scope when there is one, so it must not be kept beyond that
// scope's life.
AnsiString& DiscDrive() {
    static AnsiString drive;
    return ScopedDiscState::current_ ? ScopedDiscState::current_->drive : drive;
}

AnsiString& DiscIdentity() {
    static AnsiString identity;
    return ScopedDiscState::current_ ? ScopedDiscState::current_->identity : identity;
}

ImageStatus FindDiscDrive(AnsiString& drive) {
    AnsiString& kept = DiscDrive();
    if (!kept.empty()) {
        drive = kept.Left(2);
        return Img::Ok;
    }
    // The identity is tried before the plain search, so the known disc wins over a CD-ROM drive
    // with an earlier letter. FindDiscOf stores the drive itself.
    if (!DiscIdentity().empty() && FindDiscOf(DiscIdentity(), drive) == Img::Ok)
        return Img::Ok;
    const DriveTable& drives = DriveTable::Instance();
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (drives.TypeOf(letter) == DriveType::CdRom) {
            kept = AnsiString(std::string{letter, ':'});
            drive = kept;
            return Img::Ok;
        }
    }
    // Once "Q:" is kept, later calls take the first branch and return Ok with it until DiscDrive
    // is emptied or changed.
    kept = AnsiString::Ascii("Q:");
    drive = kept;
    return Img::Failed;
}

AnsiString OverviewPathOf(const AnsiString& drive) {
    return drive + AnsiString::Ascii("\\velkon\\overview.vkd");
}

AnsiString PictureFolderOf(const AnsiString& drive) {
    // Only the letter is replaced: "E:" gives "E:\velkon\IMAGES\", and an empty drive leaves d:.
    std::string folder = "d:\\velkon\\IMAGES\\";
    if (!drive.empty())
        folder[0] = drive.bytes()[0];
    return AnsiString(folder);
}

namespace {

// The identity of the disc in `drive`; false when the library cannot read it.
bool ReadDiscId(const AnsiString& drive, std::string& id) {
    // One byte more than the longest identity, with the last byte forced to zero, so that the
    // conversion to a string always finds an end. On failure id is left as it was.
    char buffer[kDiscIdentityMax + 1];
    std::memset(buffer, 0, sizeof buffer);
    if (VkdGetDiscId(drive.bytes().c_str(), buffer) != VKD_OK)
        return false;
    buffer[kDiscIdentityMax] = '\0';
    id = buffer;
    return true;
}

} // namespace

ImageStatus FindDiscOf(const AnsiString& identity, AnsiString& drive) {
    if (identity.empty())
        return Img::Failed;
    DriveTable& drives = DriveTable::Instance();
    std::string id;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const AnsiString candidate(std::string{letter, ':'});
        // The type is tested first, so the library is not asked about other kinds of drive.
        if (drives.TypeOf(letter) == DriveType::CdRom && ReadDiscId(candidate, id) &&
            id == identity.bytes()) {
            DiscDrive() = drive = candidate;
            return Img::Ok;
        }
    }
    const std::optional<std::string> folder = FindKnownDisc(identity.bytes());
    const char letter = folder ? drives.AddDiscFolder(*folder) : 0;
    if (!letter)
        return Img::Failed;
    DiscDrive() = drive = AnsiString(std::string{letter, ':'});
    return Img::Ok;
}

ImageStatus OpenDiscFolder(const std::string& folder, AnsiString& drive, std::string* error) {
    // This comes first because it rejects an unsuitable folder before a drive letter is used up.
    // If no letter is free afterwards, DiscDrive and drive keep their values.
    if (!RememberDiscFolder(folder, nullptr, error))
        return Img::Failed;
    const char letter = DriveTable::Instance().AddDiscFolder(folder);
    if (!letter) {
        if (error)
            *error = "no drive letter is free for " + folder;
        return Img::Failed;
    }
    DiscDrive() = drive = AnsiString(std::string{letter, ':'});
    return Img::Ok;
}

ImageStatus RememberDiscIdentity(const AnsiString& drive) {
    // Cleared before the read, so a failure cannot leave the previous disc's identity in place.
    DiscIdentity().clear();
    std::string id;
    if (!ReadDiscId(drive, id))
        return Img::LibraryFailed;
    DiscIdentity() = AnsiString(id);
    // Remembering is an extra: its result is ignored and does not change the status. A drive
    // rooted at "/" is left out, and the size test guards the access to the letter.
    if (drive.size() >= 2)
        if (const std::optional<std::string> root = DriveTable::Instance().RootOf(drive.bytes()[0]))
            if (*root != "/")
                RememberDiscFolder(*root);
    return Img::Ok;
}

int IsSameDisc(const AnsiString& drive) {
    std::string id;
    return ReadDiscId(drive, id) && id == DiscIdentity().bytes() ? 1 : 0;
}

int HasOverview(const AnsiString& drive) {
    HVKDOVERVIEW overview = 0;
    VKDFILE file = VKD_NO_FILE;
    if (CImageBase::OpenOverviewFile(OverviewPathOf(drive), overview, file) != Img::Ok)
        return 0;
    // A file that opens but fails to close counts as no overview.
    return CImageBase::CloseOverviewFile(overview, file) == Img::Ok ? 1 : 0;
}

DiscResolution ResolutionForLongSide(double needed, bool playbackRunning, DiscResolution limit) {
    DiscResolution code = kResolution16Base;
    if (needed <= 192.0)
        code = kResolutionBase16;
    else if (needed <= 460.8)
        code = kResolutionBase4;
    else if (needed <= 921.6)
        code = kResolutionBase;
    else if (needed <= 1843.2)
        code = kResolution4Base;
    // The comparison relies on the codes rising with the resolution. For 1000 the code is
    // kResolution4Base; a limit of kResolutionBase lowers it to that outside playback, while
    // during playback it stays.
    if (!playbackRunning && code > limit)
        code = limit;
    return code;
}

DiscResolution ResolutionFor(const RECT& rect, const Trimming& trimming, bool playbackRunning,
                             DiscResolution limit) {
    int16_t w = 0;
    int16_t h = 0;
    CImageBase::FullSize(w, h, rect, trimming);
    return ResolutionForLongSide(w > h ? w : h, playbackRunning, limit);
}

DiscResolution ResolutionFor(const RECT& rect, const Trimming& trimming) {
    const ProgramValues& program = Program();
    return ResolutionFor(rect, trimming, program.playback != 0, program.discResolutionLimit);
}
