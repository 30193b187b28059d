// The page-turn effects: one table of what each effect does at the three
// moments of a page build (page start, each further object, page end) and
// what it is called, and the runner that brings a composed rectangle to the
// screen with a reveal. The presenter looks its steps up in the table; the
// view owns the runner and forwards ShowRectWithEffect and the idle step of an
// effect to it.
#pragma once

#include <QRect>
#include <QSize>
#include <cstdint>
#include <span>

#include "platform/win_types.h"
#include "render/dissolve.h"

class CPageCompositor;
class ICompositorHost;
class IPageHost;
class IScreenTarget;
class QImage;

// Reveal kinds of ShowRectWithEffect.
namespace Reveal {
constexpr int16_t ColumnsFromRight = 0;
constexpr int16_t ColumnsFromLeft = 1;
constexpr int16_t Dissolve = 3;
constexpr int16_t DissolveToo = 4; // taken as 3
} // namespace Reveal

// What reaches the screen at one moment of a page build.
enum class EffectShow : int8_t {
    Nothing,    // the pixels stay in the off-screen page
    Update,     // UpdateRect: composed and shown at once
    Compose,    // ComposeRect only
    RevealPage, // ShowRectWithEffect over the edit rectangle with the moment's reveal
    RevealRect, // ShowRectWithEffect over the object's rectangle (not for the mount)
};

// When the page sound starts at a moment.
enum class EffectSound : int8_t {
    Never,
    Always,
    IfEarly,     // only when a page jump asked it to start early
    UnlessEarly, // unless it already started early
};

struct EffectMoment {
    EffectShow show = EffectShow::Nothing;
    int16_t reveal = Reveal::ColumnsFromLeft; // for the two reveal kinds
    EffectSound sound = EffectSound::Never;
};

struct PageEffectPlan {
    EffectMoment pageStart;  // the new mount exists
    EffectMoment eachObject; // every object after it is built (the mount included)
    EffectMoment pageEnd;
    // The build waits one more idle pass before the end (every effect but none).
    bool extraPassBeforeEnd = false;
};

// One row of the effect table: what the effect does and what it is called.
// Dialogs, the status bar and the contents window read their texts here.
struct PageEffectRow {
    int16_t code = -1; // the row's index
    PageEffectPlan plan;
    int nameId = 0;                   // string-table id of its name (the status bar)
    const char* shortName = nullptr;  // its name in a contents cell, a "Mobra" text
    const char* choiceText = nullptr; // its button in the page-effect dialog, a "Mobra"
                                      // text with its mnemonic marked by '&'
};

// Every effect the program knows, row `code` for effect `code`.
std::span<const PageEffectRow> PageEffectRows();
// The row of effect `code`; null for a code the program does not know.
const PageEffectRow* FindPageEffect(int code);

// The plan of effect `code`; an unknown code is shown like "none".
const PageEffectPlan& EffectPlan(int16_t code);
// The code a build uses: "none" for a code the program does not know.
int16_t KnownEffect(int16_t code);

// The clock that paces effects (the tests give their own).
class IEffectClock {
public:
    virtual ~IEffectClock() = default;
    // Microseconds of a monotonic clock.
    virtual int64_t NowUs() = 0;
    virtual void SleepUs(int64_t us) = 0;
};
// The steady clock of the machine.
IEffectClock& SystemEffectClock();

// The effect in progress: the sweeps, and the dissolve with its steps.
class CPageEffect {
public:
    CPageEffect(ICompositorHost& host, IEffectClock& clock) : host_(&host), clock_(&clock) {}
    // The dissolves' shuffles start from the clock's time too, so that a
    // clock that runs the same way (a video's) gives the same dissolves.
    void SetClock(IEffectClock& clock) {
        clock_ = &clock;
        dissolver_.Seed(static_cast<uint32_t>(clock.NowUs() / 1000));
    }

    // Sweeps `r` onto the target column by column, from the right (kind 0) or
    // from the left (any other kind), paced and shown frame by frame; returns
    // when the sweep is done. 0, or -1 when a copy failed.
    int RunSweep(IScreenTarget& target, const QImage& page, const RECT& r, int16_t kind,
                 const QRect& clip);
    // 1 when a dissolve of `r` is prepared (single pixels, every one revealed
    // exactly once), 0 when not.
    int PrepareDissolve(const RECT& r, QSize pageSize);
    // One step of the dissolve, lasting its paced time: 1, or 0 when no step
    // was left.
    int Step(IScreenTarget& target, const QImage& page);
    // False when a block copy of the running dissolve has failed.
    bool AllCopied() const { return allCopied_; }
    void Reset();
    const CDissolver& Dissolver() const { return dissolver_; }

    // The steps of the next dissolve (set before every use).
    void SetSteps(int16_t steps) { steps_ = steps; }

private:
    // Waits until `deadlineUs`, the page sound fed meanwhile.
    void WaitUntil(int64_t deadlineUs);

    ICompositorHost* host_;
    IEffectClock* clock_;
    CDissolver dissolver_;
    int16_t steps_ = 5;
    bool allCopied_ = true;
};

// Brings composed rectangles to the screen with their reveal: the view owns
// one and forwards ShowRectWithEffect, the effect state and the idle step to
// it. Copies go where BlitToScreen sends them, held to the edit rectangle.
class CEffectRunner {
public:
    CEffectRunner(CPageCompositor& compositor, IPageHost& host);
    // nullptr: the system clock.
    void SetClock(IEffectClock* clock);

    // Composes `r` (held to the edit rectangle; nothing when empty) and
    // reveals it with `revealKind`: a sweep (0, 1) is done when this returns;
    // a dissolve (3, 4) is started and the idle steps finish it.
    void ShowRectWithEffect(const RECT& r, int16_t revealKind);
    bool IsInProgress() const { return inProgress_; }
    // One idle step of a running dissolve; false when none runs any more.
    bool Step();
    // Stops a running dissolve where it is (a page change before it draws).
    void End();

private:
    CPageCompositor& compositor_;
    IPageHost& host_;
    CPageEffect effect_;
    bool inProgress_ = false;
};
