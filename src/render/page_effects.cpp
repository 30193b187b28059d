#include "render/page_effects.h"

#include "album/album_types.h"
#include "render/page_compositor.h"

namespace {

using S = EffectShow;
using Snd = EffectSound;

// Rows: the effect codes 0..5.
const PageEffectPlan kPlans[] = {
    // 0 none: every object is shown as it is built.
    {{S::Update, 0, Snd::Always}, {S::Update, 0, Snd::Never}, {S::Nothing, 0, Snd::Never}, false},
    // 1 redraw from the left: the finished page sweeps in.
    {{S::Nothing, 0, Snd::IfEarly},
     {S::Compose, 0, Snd::Never},
     {S::RevealPage, Reveal::ColumnsFromLeft, Snd::UnlessEarly},
     true},
    // 2 redraw from the right.
    {{S::Nothing, 0, Snd::IfEarly},
     {S::Compose, 0, Snd::Never},
     {S::RevealPage, Reveal::ColumnsFromRight, Snd::UnlessEarly},
     true},
    // 3 erase from the left and float up: the empty page sweeps in, then
    // each object dissolves in.
    {{S::RevealPage, Reveal::ColumnsFromLeft, Snd::Always},
     {S::RevealRect, Reveal::Dissolve, Snd::Never},
     {S::Update, 0, Snd::Never},
     true},
    // 4 erase from the right and float up.
    {{S::RevealPage, Reveal::ColumnsFromRight, Snd::Always},
     {S::RevealRect, Reveal::Dissolve, Snd::Never},
     {S::Update, 0, Snd::Never},
     true},
    // 5 fade-in: the finished page dissolves in.
    {{S::Nothing, 0, Snd::IfEarly},
     {S::Compose, 0, Snd::Never},
     {S::RevealPage, Reveal::Dissolve, Snd::UnlessEarly},
     true},
};

} // namespace

int16_t KnownEffect(int16_t code) {
    return code < kPageEffectNone || code > kPageEffectFadeIn ? int16_t{kPageEffectNone} : code;
}

const PageEffectPlan& EffectPlan(int16_t code) {
    return kPlans[KnownEffect(code)];
}

void CEffectRunner::ShowRectWithEffect(const RECT& r, int16_t /*revealKind*/) {
    const RECT clipped = compositor_.ClipToEdit(r);
    if (clipped.IsEmpty())
        return;
    compositor_.UpdateRect(clipped);
}

bool CEffectRunner::Step() {
    inProgress_ = false;
    return false;
}

void CEffectRunner::End() {
    inProgress_ = false;
}
