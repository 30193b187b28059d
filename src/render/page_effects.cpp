#include "render/page_effects.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <thread>

#include "album/album_types.h"
#include "objects/page_host.h"
#include "platform/qt_convert.h"
#include "platform/string_table.h"
#include "render/effect_pacing.h"
#include "render/page_compositor.h"

namespace {

using S = EffectShow;
using Snd = EffectSound;

// Row n is effect n; the names are the string table's 58000 + n.
constexpr PageEffectRow kEffects[] = {
    // none: every object is shown as it is built.
    {kPageEffectNone,
     {{S::Update, 0, Snd::Always}, {S::Update, 0, Snd::Never}, {S::Nothing, 0, Snd::Never}, false},
     58000,
     QT_TRANSLATE_NOOP("Mobra", "効果なし"),
     QT_TRANSLATE_NOOP("Mobra", "効果なし(&Nﾅ)")},
    // redraw from the left: the finished page sweeps in.
    {kPageEffectRedrawLeft,
     {{S::Nothing, 0, Snd::IfEarly},
      {S::Compose, 0, Snd::Never},
      {S::RevealPage, Reveal::ColumnsFromLeft, Snd::UnlessEarly},
      true},
     58001,
     QT_TRANSLATE_NOOP("Mobra", "左から描き直す"),
     QT_TRANSLATE_NOOP("Mobra", "左から描き直す(&Lﾋ)")},
    // redraw from the right.
    {kPageEffectRedrawRight,
     {{S::Nothing, 0, Snd::IfEarly},
      {S::Compose, 0, Snd::Never},
      {S::RevealPage, Reveal::ColumnsFromRight, Snd::UnlessEarly},
      true},
     58002,
     QT_TRANSLATE_NOOP("Mobra", "右から描き直す"),
     QT_TRANSLATE_NOOP("Mobra", "右から描き直す(&Rﾐ)")},
    // erase from the left and float up: the empty page sweeps in, then each
    // object dissolves in.
    {kPageEffectFloatLeft,
     {{S::RevealPage, Reveal::ColumnsFromLeft, Snd::Always},
      {S::RevealRect, Reveal::Dissolve, Snd::Never},
      {S::Update, 0, Snd::Never},
      true},
     58003,
     QT_TRANSLATE_NOOP("Mobra", "左から消して浮上"),
     QT_TRANSLATE_NOOP("Mobra", "左から消して浮かび上がる(&Eﾀ)")},
    // erase from the right and float up.
    {kPageEffectFloatRight,
     {{S::RevealPage, Reveal::ColumnsFromRight, Snd::Always},
      {S::RevealRect, Reveal::Dissolve, Snd::Never},
      {S::Update, 0, Snd::Never},
      true},
     58004,
     QT_TRANSLATE_NOOP("Mobra", "右から消して浮上"),
     QT_TRANSLATE_NOOP("Mobra", "右から消して浮かび上がる(&Iｷ)")},
    // fade-in: the finished page dissolves in.
    {kPageEffectFadeIn,
     {{S::Nothing, 0, Snd::IfEarly},
      {S::Compose, 0, Snd::Never},
      {S::RevealPage, Reveal::Dissolve, Snd::UnlessEarly},
      true},
     58005,
     QT_TRANSLATE_NOOP("Mobra", "フェイドイン"),
     QT_TRANSLATE_NOOP("Mobra", "フェイドイン(&Fﾌ)")},
};

// A new effect is a row here: one for every code, in code order, each with
// its name and its dialog text.
static_assert(std::size(kEffects) == kPageEffectCount, "one row for every effect code");
constexpr bool EveryRowComplete() {
    for (size_t i = 0; i < std::size(kEffects); ++i) {
        const PageEffectRow& row = kEffects[i];
        if (row.code != static_cast<int16_t>(i) || row.nameId < kFirstInterfaceText ||
            !row.shortName || !row.choiceText)
            return false;
    }
    return true;
}
static_assert(EveryRowComplete(), "every row in code order, with its name id and texts");

} // namespace

std::span<const PageEffectRow> PageEffectRows() {
    return kEffects;
}

const PageEffectRow* FindPageEffect(int code) {
    return code >= 0 && code < kPageEffectCount ? &kEffects[code] : nullptr;
}

int16_t KnownEffect(int16_t code) {
    return FindPageEffect(code) ? code : int16_t{kPageEffectNone};
}

const PageEffectPlan& EffectPlan(int16_t code) {
    return kEffects[KnownEffect(code)].plan;
}

namespace {

class SteadyClock final : public IEffectClock {
public:
    int64_t NowUs() override {
        using namespace std::chrono;
        return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
    }
    void SleepUs(int64_t us) override {
        std::this_thread::sleep_for(std::chrono::microseconds(us));
    }
};

} // namespace

IEffectClock& SystemEffectClock() {
    static SteadyClock clock;
    return clock;
}

// ---- CPageEffect ----

void CPageEffect::WaitUntil(int64_t deadlineUs) {
    for (int64_t now = clock_->NowUs(); now < deadlineUs; now = clock_->NowUs()) {
        host_->ServiceSound(1);
        clock_->SleepUs(std::min(deadlineUs - now, effect_pacing::kWaitSliceUs));
    }
}

int CPageEffect::RunSweep(IScreenTarget& target, const QImage& page, const RECT& r, int16_t kind,
                          const QRect& clip) {
    using namespace effect_pacing;
    const int32_t columns = r.right - r.left;
    const int32_t height = r.bottom - r.top;
    const int64_t start = clock_->NowUs();
    int32_t i = 0;
    while (i < columns) {
        // This frame shows the columns due by its end, at least one.
        const int64_t frameEnd = clock_->NowUs() - start + kSweepFrameUs;
        const int64_t due =
            std::clamp<int64_t>(frameEnd * kSweepColumnsPerMs / 1000, i + 1, columns);
        // The frame's columns lie side by side: they are copied as one band,
        // which is shown at the same moment as column after column would be.
        const int32_t first = i;
        for (; i < due; ++i)
            host_->ServiceSound(1);
        const int32_t left = kind == Reveal::ColumnsFromRight ? r.right - i : r.left + first;
        const QRect band = QRect(left, r.top, i - first, height).intersected(clip);
        if (!band.isEmpty() && !target.PresentBlock(page, band)) {
            target.Flush();
            return -1;
        }
        target.Flush();
        if (i < columns)
            WaitUntil(start + int64_t{i} * 1000 / kSweepColumnsPerMs);
    }
    return 0;
}

int CPageEffect::PrepareDissolve(const RECT& r, QSize pageSize) {
    allCopied_ = true;
    return dissolver_.Prepare(r, effect_pacing::kDissolveBlockSize, steps_, pageSize);
}

int CPageEffect::Step(IScreenTarget& target, const QImage& page) {
    using namespace effect_pacing;
    if (dissolver_.StepsLeft() == 0)
        return 0;
    const int64_t start = clock_->NowUs();
    const int64_t pixels = dissolver_.NextStepPixels();
    const int64_t duration = std::max(kDissolveMinStepMs * 1000, pixels * kDissolveUsPerPixel);
    // The step's pixels are shown as they fall due over its time, a frame at
    // a time: the first run at once, then whenever a frame has passed.
    int64_t shown = start;
    bool first = true;
    auto between = [&](size_t copied, size_t total) {
        const int64_t now = clock_->NowUs();
        if (first || now - shown >= kDissolveFrameUs) {
            target.Flush();
            shown = now;
            first = false;
        }
        WaitUntil(start + duration * static_cast<int64_t>(copied) / static_cast<int64_t>(total));
    };
    if (dissolver_.Step(target, page, *host_, between) != 0)
        allCopied_ = false;
    target.Flush();
    WaitUntil(start + duration);
    return 1;
}

void CPageEffect::Reset() {
    dissolver_.Reset();
    allCopied_ = true;
}

// ---- CEffectRunner ----

CEffectRunner::CEffectRunner(CPageCompositor& compositor, IPageHost& host)
    : compositor_(compositor), host_(host), effect_(host, SystemEffectClock()) {}

void CEffectRunner::SetClock(IEffectClock* clock) {
    effect_.SetClock(clock ? *clock : SystemEffectClock());
}

void CEffectRunner::ShowRectWithEffect(const RECT& rect, int16_t revealKind) {
    // Held to the whole page: what lies outside it never reaches the screen.
    const QRect edit = ToQRect(compositor_.EditRect());
    const QRect shown = ToQRect(rect).intersected(edit);
    if (shown.isEmpty())
        return;
    const RECT r = ToRECT(shown);
    compositor_.ComposeRect(r);
    IScreenTarget* target = compositor_.CurrentTarget();
    const QImage& page = compositor_.Page();
    if (!target || page.isNull())
        return;
    compositor_.SelectScreenPalette();
    effect_.SetSteps(effect_pacing::kDissolveSteps);
    if (revealKind == Reveal::Dissolve || revealKind == Reveal::DissolveToo) {
        // A dissolve still running is shown whole first: its rest would
        // otherwise never reach the screen.
        if (inProgress_)
            compositor_.BlitToScreen(effect_.Dissolver().Rect());
        if (!effect_.PrepareDissolve(r, page.size())) {
            compositor_.BlitToScreen(r);
            End();
            return;
        }
        if (!inProgress_) {
            inProgress_ = true;
            host_.BeginWaitCursor();
        }
        return;
    }
    host_.BeginWaitCursor();
    if (effect_.RunSweep(*target, page, r, revealKind, edit) != 0)
        compositor_.BlitToScreen(r);
    host_.RestoreCursor();
}

bool CEffectRunner::Step() {
    if (!inProgress_)
        return false;
    IScreenTarget* target = compositor_.CurrentTarget();
    const QImage& page = compositor_.Page();
    if (target && !page.isNull() && effect_.Step(*target, page) &&
        effect_.Dissolver().StepsLeft() > 0)
        return true;
    // A block that could not be copied is not left missing.
    if (!effect_.AllCopied())
        compositor_.BlitToScreen(effect_.Dissolver().Rect());
    End();
    return false;
}

void CEffectRunner::End() {
    effect_.Reset();
    if (inProgress_) {
        inProgress_ = false;
        host_.RestoreCursor();
    }
}
