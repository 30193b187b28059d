// How fast the page-turn effects reach the screen.
//
// The effects were made for machines on which copying pixels to the screen
// was slow, so that a sweep of one-pixel columns or a dissolve of single
// pixels took a visible time by itself. Here such copies are nearly free and
// an effect left to run at copy speed would not be seen at all. The
// algorithms stay as they are (the order of the columns, the shuffled
// blocks, the steps of a dissolve, one step per idle pass); what is paced is
// the moment the copies are shown. Every pacing figure is here.
#pragma once

#include <cstdint>

namespace effect_pacing {

// ---- column sweeps (reveal kinds 0 and 1) ----

// A sweep shows this many one-pixel columns per millisecond: a page 1024
// pixels wide sweeps in about half a second.
constexpr int kSweepColumnsPerMs = 2;

// A sweep is shown in frames of this length (one display frame): the
// columns due by a frame's end are copied, the frame is shown, and the sweep
// waits until the next column is due. A slow frame is caught up by the next.
constexpr int64_t kSweepFrameUs = 16000;

// ---- the dissolve (reveal kind 3) ----

// A dissolve reveals its rectangle in this many steps, one per idle pass.
constexpr int16_t kDissolveSteps = 10;

// It reveals single pixels (the block size of its shuffled order).
constexpr int32_t kDissolveBlockSize = 1;

// A step lasts at least this many milliseconds of the tick count...
constexpr int64_t kDissolveMinStepMs = 2;

// ...and at least this many microseconds for every pixel it reveals: a whole
// page of 1024 x 768 takes about 79 ms a step, a small picture the 2 ms.
constexpr int64_t kDissolveUsPerPixel = 1;

// A step is shown in frames of this length while it lasts: its pixels are
// copied as they fall due, so a whole-page step (about 79 ms) reaches the
// screen in five frames rather than at once and then nothing.
constexpr int64_t kDissolveFrameUs = 16000;

// ---- the page sound during effects ----

// Within a dissolve step the page sound is serviced after every this many
// blocks (and a sweep after every column).
constexpr int32_t kSoundEveryBlocks = 1000;

// Waits of an effect are slept in slices no longer than this, the page sound
// serviced between slices.
constexpr int64_t kWaitSliceUs = 1000;

} // namespace effect_pacing
