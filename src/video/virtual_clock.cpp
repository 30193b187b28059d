/*
 * Moves the run's time forward; while the listener runs, Now() still gives the stretch's start.
 */
#include "video/virtual_clock.h"

void CVirtualClock::Advance(int64_t us) {
    if (us <= 0)
        return;
    const int64_t to = nowUs_ + us;
    if (listener_)
        listener_(nowUs_, to);
    nowUs_ = to;
}

WaveClock CVirtualClock::SoundClock() {
    return WaveClock{[this] { return TickMs(); }, [this] { Advance(1000); }};
}
