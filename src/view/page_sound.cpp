/*
 * Ties one playing sound to the page on show. StartPageSound compares the mount's file with
 * `currentName_` and keeps, replaces or ends the sound, while the timer, ServiceSound and the idle
 * passes feed it through TimerService, which stops it once the player has nothing left. `handle_`
 * says whether a sound plays; `currentName_` can outlast it, to remember a file that failed to
 * open, or be cleared before it, when a sound is only playing out. The free functions turn stored
 * names into paths and chosen paths into stored names.
 */
#include "view/page_sound.h"

#include <QCoreApplication>
#include <algorithm>
#include <filesystem>

#include "album/album_folders.h"
#include "album/program_values.h"
#include "objects/page_object.h"
#include "objects/ui_services.h"
#include "platform/native_path.h"
#include "platform/win_path.h"
#include "view/dovu_view.h"

namespace {

// A drive alone is enough, and so is a leading separator without one.
bool IsAbsolute(const PathParts& parts) {
    return !parts.drive.empty() || (!parts.dir.empty() && IsPathSeparator(parts.dir.data()[0]));
}

// A folder as one absolute native path, for comparing two spellings of it.
std::string NormalNative(const AnsiString& folder) {
    const std::string native = ToNativePath(folder);
    if (native.empty())
        return native;
    std::error_code ec;
    // The error_code form does not throw for a file system error. lexically_normal folds "." and
    // "..", and the loop drops the final slash but keeps a bare root: "/a/./b/" becomes "/a/b".
    std::string s = std::filesystem::absolute(native, ec).lexically_normal().string();
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

// Folds A to Z only; other bytes, such as those of Japanese names, must match exactly.
bool EqualsAsciiNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

} // namespace

// For an album in C:\Albums, "Sound" gives C:\Albums\Sound, "\Sound" gives C:\Sound, and "D:\Wav"
// stays as it is.
AnsiString SoundFolderPath(const AnsiString& folder, const AnsiString& albumFolder) {
    if (!folder.empty() && folder.at(0) == '.')
        return ResolveFolder(folder, albumFolder);
    if (StartsWithDrive(folder))
        return folder;
    if (!folder.empty() && IsPathSeparator(folder.data()[0]))
        return SplitPath(albumFolder).drive + folder;
    return WithTrailingSeparator(albumFolder) + folder;
}

// `name` is used as given; StartPageSound has already put the extension on it.
std::string SoundFilePath(const AnsiString& name, const AnsiString& folder,
                          const AnsiString& albumFolder) {
    if (IsAbsolute(SplitPath(name)))
        return ToNativePath(name);
    return ToNativePath(WithTrailingSeparator(SoundFolderPath(folder, albumFolder)) + name);
}

AnsiString StoredSoundName(const AnsiString& chosen, const AnsiString& soundFolder) {
    const PathParts parts = SplitPath(chosen);
    const AnsiString where = parts.drive + parts.dir;
    const AnsiString a = WithoutTrailingSeparator(where);
    const AnsiString b = WithoutTrailingSeparator(soundFolder);
    const std::string na = NormalNative(a);
    // The spellings are compared first, then the normalised native paths, which also match a
    // relative form of the same folder. An empty native path counts as no match.
    if (PathEqualsNoCase(a, b) || (!na.empty() && EqualsAsciiNoCase(na, NormalNative(b))))
        return parts.fname;
    return where + parts.fname;
}

CPageSound::CPageSound(CDovuView& view) : view_(view) {
    timer_.setInterval(kTimerMs);
    // Only connected here; StartPageSound starts the timer once a file has opened.
    timer_.callOnTimeout([this] { TimerService(); });
}

CPageSound::~CPageSound() {
    // The player is not owned, so it is stopped and its host pointer cleared before this object
    // goes.
    SetPlayer(nullptr);
}

void CPageSound::SetPlayer(CWavePlayer* player) {
    if (player == player_)
        return;
    // Must run before `player_` changes, since `handle_` belongs to the old player.
    StopSound();
    if (player_)
        player_->SetHost(nullptr);
    player_ = player;
    if (player_)
        player_->SetHost(this);
}

bool CPageSound::IsEditing() const {
    return !view_.IsPlayback();
}

bool CPageSound::IsSoundOnInEditing() const {
    return view_.soundOffInEditing == 0;
}

void CPageSound::Forget() {
    handle_ = kNoWave;
    currentName_.clear();
}

void CPageSound::StartPageSound() {
    if (!player_)
        return;
    const CPageObject* mount = view_.Mount();
    if (!mount) {
        if (HasSound())
            StopSound();
        return;
    }
    // Kept as members because the idle passes read them during playback.
    soundOn_ = mount->GetSoundOn();
    soundLoop_ = mount->GetSoundLoop();
    const bool editing = IsEditing();
    // The editing switch has no effect during playback, which fades a sound out where editing cuts
    // it off.
    if (soundOn_ == 0 || (editing && !IsSoundOnInEditing())) {
        if (HasSound())
            editing ? StopSound() : FadeOutSound();
        return;
    }
    AnsiString name = mount->GetSoundFile();
    // Completed before the comparison, so that "bell" and "bell.wav" count as the same sound.
    if (SplitPath(name).ext.empty())
        name += AnsiString::Ascii(".wav");
    if (name.EqualsNoCase(currentName_)) {
        // The same file plays on into this page (or failed to open before).
        if (!HasSound())
            return;
        if (soundLoop_ == 0) {
            // The sound may finish its pass, but with the name gone a later page with the same
            // file opens it afresh.
            currentName_.clear();
            player_->RequestStopAtEnd();
        }
        return;
    }
    if (HasSound())
        editing ? StopSound() : FadeOutSound();
    // Set before opening, so that a failed file is remembered too.
    currentName_ = name;
    handle_ = player_->Open(SoundFilePath(name, Program().soundFolder, Program().albumFolder));
    if (handle_ == kNoWave) {
        // A device that cannot be opened is said once, with its reason; until
        // a sound opens again the program goes on silent, every page, without
        // a word. During playback the words go to the screen, not to a box.
        const std::string& device = player_->DeviceError();
        if (!device.empty()) {
            if (!deviceFailureShown_)
                ShowFileMessage(sound_msg::kCannotPlay, device, MsgButtons::Ok,
                                MsgIcon::Exclamation);
            deviceFailureShown_ = true;
        } else if (editing) {
            // The file's fault is said with the message.
            ShowFileMessage(sound_msg::kCannotPlay,
                            WavErrorText(player_->LastError()).toLocal8Bit().toStdString(),
                            MsgButtons::Ok, MsgIcon::Exclamation);
        }
        // While editing the name stays: the same file is not tried again on
        // this page.
        if (!editing) {
            currentName_.clear();
            // Without this, SoundLoopStep would try the file again on each idle pass of playback.
            soundLoop_ = 0;
        }
        return;
    }
    deviceFailureShown_ = false;
    // 0 passes stands for looping, 1 for playing once.
    player_->SetPasses(handle_, soundLoop_ ? 0 : 1);
    timer_.start();
}

// Works without a sound as well: it then still closes the player and clears a remembered failed
// name, so the next start tries that file again.
void CPageSound::StopSound() {
    if (HasSound()) {
        timer_.stop();
        player_->Reset();
    }
    if (player_)
        player_->Close();
    Forget();
}

void CPageSound::FadeOutSound() {
    if (!HasSound())
        return;
    timer_.stop();
    // FadeOut needs the handle, so Forget comes last.
    player_->FadeOut(handle_);
    player_->Close();
    Forget();
}

int CPageSound::TimerService() {
    if (!HasSound())
        return 0;
    if (player_->Service(handle_) == 0) {
        StopSound();
        return 0;
    }
    return 1;
}

void CPageSound::ServiceSound(int ms) {
    // A result of 1 also means that `player_` is set, as a handle comes only from a player.
    if (TimerService() == 0)
        return;
    const uint32_t half = player_->MsOfBuffer() / 2;
    // The lead is capped at 10 ms less than half the buffer: with a 1000 ms buffer, a request for
    // 2000 gives 490. Negative requests count as 0, and a half of 10 ms or less gives 0 instead of
    // wrapping round.
    const uint32_t lead =
        std::min<uint32_t>(static_cast<uint32_t>(std::max(ms, 0)), half > 10 ? half - 10 : 0);
    if (player_->MsToEndOfPlayingHalf() <= lead)
        player_->Prefetch(handle_);
    TimerService();
}

void CPageSound::SoundFinished() {
    // The timer goes on; it finds no sound until the next one starts it.
    if (player_)
        player_->Close();
    Forget();
    // Told after Forget, so that IsPlaying already answers false.
    if (view_.IsPlayback())
        view_.PlaybackSoundFinished();
}

void CPageSound::StopAtEnd() {
    if (player_)
        player_->RequestStopAtEnd();
}

void CPageSound::SoundLoopStep() {
    if (!player_)
        return;
    if (!IsEditing()) {
        if (soundOn_ == 1 && soundLoop_ == 1 && TimerService() == 0) {
            // Clears a leftover name; otherwise StartPageSound would take the file for one that
            // had failed and return.
            StopSound();
            StartPageSound();
        }
        return;
    }
    if (view_.Presenter().IsBusy())
        return;
    if (!view_.IsProgramInFront() || view_.IsMainWindowMinimized()) {
        TimerService();
        // This forgets the name too, so the sound starts from its beginning when the program is in
        // front again.
        if (HasSound())
            StopSound();
        return;
    }
    const CPageObject* mount = view_.Mount();
    if (!mount)
        return;
    TimerService();
    // After a failed open this call does nothing, because the remembered name makes StartPageSound
    // return early.
    if (!HasSound() && mount->GetSoundOn() == 1)
        StartPageSound();
}

// Follows the conditions of SoundLoopStep, so that idle passes are asked for only while they have
// something to do.
bool CPageSound::WantsIdlePasses() const {
    if (!player_)
        return false;
    if (HasSound())
        return true;
    const CPageObject* mount = view_.Mount();
    if (!mount || mount->GetSoundOn() != 1)
        return false;
    if (!IsEditing())
        return soundLoop_ == 1;
    // A file that failed to open is not tried again on this page.
    return IsSoundOnInEditing() && currentName_.empty();
}

bool CPageSound::CanSoundSettings() const {
    return !view_.IsPlayback() && !view_.IsBusy();
}

void CPageSound::SoundSettings() {
    if (!CanSoundSettings())
        return;
    CPageObject* mount = view_.Mount();
    if (!mount)
        return;
    SoundDialogValues values{mount->GetSoundFile(), mount->GetSoundOn(), mount->GetSoundLoop()};
    // The dialog may change the process's current folder, on which relative sound folders depend;
    // it is put back below.
    const AnsiString folder = GetCurrentFolder();
    const bool ok = Ui().SoundDialog(values);
    if (!folder.empty())
        SetCurrentFolder(folder);
    if (ok) {
        mount->SetSoundFile(values.file);
        // Reduced to 0 or 1, since the idle passes compare the flags with 1.
        mount->SetSoundOn(values.soundOn != 0 ? 1 : 0);
        mount->SetSoundLoop(values.loop != 0 ? 1 : 0);
        view_.StorePage(QCoreApplication::translate("Mobra", "サウンド設定"));
    }
    // Also after Cancel: the dialog may have stopped the sound.
    StartPageSound();
}

// ---- the view's names ----

void CDovuView::SetWavePlayer(CWavePlayer* player) {
    sound_->SetPlayer(player);
}
void CDovuView::ServiceSound(int ms) {
    sound_->ServiceSound(ms);
}
void CDovuView::StartPageSound() {
    sound_->StartPageSound();
}
void CDovuView::StopPageSound() {
    sound_->StopSound();
}
void CDovuView::SoundSettings() {
    sound_->SoundSettings();
}
void CDovuView::SoundLoopStep() {
    sound_->SoundLoopStep();
}

bool ChooseSoundFile(AnsiString& stored) {
    const AnsiString saved = GetCurrentFolder();
    // Resolved before the current folder changes, because a relative setting depends on it.
    const AnsiString folder = SoundFolderPath(Program().soundFolder, Program().albumFolder);
    SetCurrentFolder(WithoutTrailingSeparator(folder));
    FileDialogOptions o;
    o.title = QCoreApplication::translate("Mobra", "サウンドファイルの選択");
    o.filter = QCoreApplication::translate("Mobra", "サウンド (*.wav)");
    o.folder = QString::fromStdString(ToNativePath(WithoutTrailingSeparator(folder)));
    o.initialName = QStringLiteral("*.wav");
    o.defaultSuffix = QStringLiteral("wav");
    QString chosen;
    const bool ok = Ui().GetOpenFileName(o, chosen);
    // Back in the folder the sound folder was resolved from before the name
    // is compared with it: a relative album folder is relative to that one.
    if (!saved.empty())
        SetCurrentFolder(saved);
    if (!ok)
        return false;
    AnsiString path;
    // `stored` is left untouched here, as it is after Cancel.
    if (!NativeToWindowsPath(chosen.toStdString(), path)) {
        ShowStringMessage(kBadSoundFileNameMessage, MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    stored = StoredSoundName(path, folder);
    return true;
}
