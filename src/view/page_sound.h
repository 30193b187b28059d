// The page sound: what the album view does with the sound of the page it
// shows. It starts the mount's WAV file when the page starts, lets the same
// file play on into the next page, stops it (or fades it out during
// automatic playback) when the page has another sound or none, feeds the
// player from the view's 200 ms timer, from every idle pass and from long
// work, and plays while editing only while the program is in front. The
// view owns one CPageSound and keeps its operations' names as its own.
#pragma once

#include <QTimer>
#include <cstdint>
#include <string>

#include "platform/ansi_string.h"
#include "render/wave_player.h"
#include "view/playback_controller.h"

class CDovuView;

namespace sound_msg {
constexpr int kCannotPlay = 2005; // "サウンドファイルが再生できません"
} // namespace sound_msg

class CPageSound final : public IWavePlayerHost, public IPlaybackSound {
public:
    static constexpr int kTimerId = 1;
    static constexpr int kTimerMs = 200;

    explicit CPageSound(CDovuView& view);
    ~CPageSound() override;
    CPageSound(const CPageSound&) = delete;
    CPageSound& operator=(const CPageSound&) = delete;

    // The player the sounds go through (not owned); nullptr: no sound at all.
    void SetPlayer(CWavePlayer* player);
    CWavePlayer* Player() const { return player_; }

    // Starts, keeps or stops the sound for the shown page's mount.
    void StartPageSound();
    // Stops at once and forgets the sound.
    void StopSound();
    // Fades out over about 3 s, then forgets the sound.
    void FadeOutSound();
    // The view's timer: services the sound; 1 while it plays.
    int TimerService();
    // Keeps at least `ms` milliseconds of sound queued ahead.
    void ServiceSound(int ms);
    // The player's end of a sound (also the command 32841).
    void SoundFinished() override;
    // Every idle pass: restarts a looping sound during playback; while
    // editing stops the sound when the program is not in front and starts
    // the page's sound again when it is.
    void SoundLoopStep();
    bool IsSoundOnInEditing() const;

    // The sound-settings command: the sound dialog on the page's mount.
    void SoundSettings();
    bool CanSoundSettings() const;

    bool HasSound() const { return handle_ != kNoWave; }

    // ---- IPlaybackSound: what automatic playback asks of the sound ----
    bool IsPlaying() const override { return HasSound(); }
    // The last page's sound ends after its current pass.
    void StopAtEnd() override;
    void ForgetCurrentFile() override { currentName_.clear(); }
    // The file name of the sound playing (or that failed to open while
    // editing); empty when none.
    const AnsiString& CurrentName() const { return currentName_; }
    bool IsTimerRunning() const { return timer_.isActive(); }
    // Idle passes have sound work: a sound plays, or the page's sound may start.
    bool WantsIdlePasses() const;

private:
    bool IsEditing() const;
    void Forget();

    CDovuView& view_;
    CWavePlayer* player_ = nullptr;
    // In the view's order: the handle, the current name, the mount's flags.
    WaveHandle handle_ = kNoWave;
    AnsiString currentName_;
    int32_t soundOn_ = 0;
    int32_t soundLoop_ = 0;
    // The device's failure has been said; cleared when a sound opens again.
    bool deviceFailureShown_ = false;
    QTimer timer_;
};

// The folder in which the sound folder setting `folder` lies for an album in
// `albumFolder`: one beginning with "." below the album's folder (".."
// relative to the current folder); a drive-less one beginning with a
// separator on the album's drive; any other drive-less one under the album's
// folder; one with a drive as it stands.
AnsiString SoundFolderPath(const AnsiString& folder, const AnsiString& albumFolder);
// The native path of a page's sound file `name` (".wav" added when it has no
// extension): a name without a folder of its own lies in the sound folder.
std::string SoundFilePath(const AnsiString& name, const AnsiString& folder,
                          const AnsiString& albumFolder);
// What the sound dialog stores for the chosen file `chosen`: its bare name
// when it lies in `soundFolder` (compared without regard to case), else its
// folder and name; never the extension.
AnsiString StoredSoundName(const AnsiString& chosen, const AnsiString& soundFolder);
// The file dialog over the album's sound folder: true with the stored name of
// the chosen file; false on cancel, or (message 3011 shown) for a file whose
// name has no CP932 form. The current folder is kept.
bool ChooseSoundFile(AnsiString& stored);
constexpr int kBadSoundFileNameMessage = 3011;
