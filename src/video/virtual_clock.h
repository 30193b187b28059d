// The clock of a playback run for a video: it stands still while the view
// works and moves only when the run lets time pass (the next idle pass is
// due) or when an effect or the sound waits. Every clock of the view (the
// tick count, the effect pacing, the playback waits, the sound's waits) reads
// this one, so a run is the same every time. Whoever follows the run is told
// each stretch of time before it passes, to take the frames and the sound
// that fall in it.
#pragma once

#include <cstdint>
#include <functional>

#include "render/page_effects.h"
#include "render/wave_player.h"
#include "view/playback_controller.h"

class CVirtualClock final : public IEffectClock, public IPlaybackClock {
public:
    // Told of [fromUs, toUs) before the clock moves from `fromUs` to `toUs`.
    using Listener = std::function<void(int64_t fromUs, int64_t toUs)>;

    void SetListener(Listener listener) { listener_ = std::move(listener); }
    int64_t Now() const { return nowUs_; }
    // Lets `us` microseconds pass.
    void Advance(int64_t us);

    // ---- the clocks of the view ----
    int64_t NowUs() override { return nowUs_; }
    void SleepUs(int64_t us) override { Advance(us); }
    uint32_t NowMs() override { return TickMs(); }
    uint32_t TickMs() const { return static_cast<uint32_t>(nowUs_ / 1000); }
    // The sound player's: its waits let a millisecond pass at a time.
    WaveClock SoundClock();

private:
    int64_t nowUs_ = 0;
    Listener listener_;
};
