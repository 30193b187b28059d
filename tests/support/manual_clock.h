// An effect clock for tests: time moves only when an effect waits, so
// paced effects run at once and their frames can be counted.
#pragma once

#include <cstdint>
#include <vector>

#include "render/page_effects.h"

class ManualClock : public IEffectClock {
public:
    int64_t NowUs() override { return now; }
    void SleepUs(int64_t us) override {
        now += us;
        slept += us;
    }
    int64_t now = 1'000'000;
    int64_t slept = 0;
};
