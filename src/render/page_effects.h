// The page-turn effects: one table of what each effect does at the three
// moments of a page build (page start, each further object, page end), and
// the runner that brings a composed rectangle to the screen with a reveal.
// The presenter looks its steps up in the table; the view owns the runner
// and forwards ShowRectWithEffect and the idle step of an effect to it.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

class CPageCompositor;

// Reveal kinds of ShowRectWithEffect.
namespace Reveal {
constexpr int16_t ColumnsFromRight = 0;
constexpr int16_t ColumnsFromLeft = 1;
constexpr int16_t Dissolve = 3; // 4 is taken as 3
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

// The plan of effect `code`; an unknown code is shown like "none".
const PageEffectPlan& EffectPlan(int16_t code);
// The code a build uses: "none" for a code the program does not know.
int16_t KnownEffect(int16_t code);

// Brings composed rectangles to the screen with their reveal. Until the
// paced sweeps and the dissolve exist, a reveal shows the rectangle at once
// and nothing stays in progress.
class CEffectRunner {
public:
    explicit CEffectRunner(CPageCompositor& compositor) : compositor_(compositor) {}

    // Composes `r` (held to the edit rectangle; nothing when empty) and
    // reveals it with `revealKind`.
    void ShowRectWithEffect(const RECT& r, int16_t revealKind);
    bool IsInProgress() const { return inProgress_; }
    // One idle step of a running effect; false when it has ended.
    bool Step();
    // Stops a running effect (a page change before it draws).
    void End();

private:
    CPageCompositor& compositor_;
    bool inProgress_ = false;
};
