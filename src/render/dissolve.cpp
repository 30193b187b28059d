/*
 * Plans a dissolve in full before it is shown, then plays it back step by step.
 * CDissolver::Prepare walks the shuffled CBlockOrder once, notes the step of every pixel and sorts
 * the on-page pixels by step into pixels_, with stepStart_ marking the borders. Step then only
 * hands the next range to the target in runs, servicing the sound between them. A seed takes
 * effect only if it is given before Prepare.
 */
#include "render/dissolve.h"

#include <algorithm>
#include <new>

#include "platform/qt_convert.h"
#include "platform/tick_count.h"
#include "render/effect_pacing.h"
#include "render/page_compositor.h"

CBlockOrder::CBlockOrder() : random_(GetTickCount()) {}

// Swapping only reorders the elements, so each value stays present exactly once, which the
// once-per-block walk relies on. With no elements the loop does not run and the modulo is not
// reached.
void CBlockOrder::Shuffle(Sequence& s) {
    const size_t n = s.elements.size();
    for (size_t i = 0; i < 3 * n; ++i) {
        const size_t a = random_() % n;
        const size_t b = random_() % n;
        std::swap(s.elements[a], s.elements[b]);
    }
}

int CBlockOrder::Prepare(int32_t width, int32_t height, int32_t blockSize) {
    Release();
    if (width <= 0 || height <= 0 || blockSize <= 0)
        return 0;
    // Rounded up so that a partial block covers the remainder: width 1024 with blocks of 100 gives
    // 11.
    const int32_t nx = (width + blockSize - 1) / blockSize;
    const int32_t ny = (height + blockSize - 1) / blockSize;
    try {
        auto fill = [blockSize](Sequence& s, int32_t count) {
            s.elements.resize(static_cast<size_t>(count));
            for (int32_t i = 0; i < count; ++i)
                s.elements[i] = i * blockSize;
            s.step = blockSize;
        };
        fill(x_, nx);
        Shuffle(x_);
        fill(y_, ny);
        Shuffle(y_);
        // Unlike x_ and y_, which hold pixel positions, this holds row indexes from 0 to ny - 1,
        // because PlaceY uses them as the cursor of y_.
        permutation_.elements.resize(static_cast<size_t>(ny));
        for (int32_t i = 0; i < ny; ++i)
            permutation_.elements[i] = ny - 1 - i;
        Shuffle(permutation_);
    } catch (const std::bad_alloc&) {
        Release();
        return 0;
    }
    PlaceY();
    return 1;
}

int32_t CBlockOrder::TotalBlocks() const {
    return static_cast<int32_t>(x_.elements.size() * y_.elements.size());
}

void CBlockOrder::Release() {
    for (Sequence* s : {&x_, &y_, &permutation_}) {
        // Swapping with an empty vector gives the memory back, which clear() would not.
        std::vector<int32_t>().swap(s->elements);
        s->cursor = 0;
        s->step = 0;
    }
}

int CDissolver::Prepare(const RECT& r, int32_t blockSize, int16_t steps, QSize pageSize) {
    Reset();
    const int32_t w = r.right - r.left, h = r.bottom - r.top;
    // The step of every pixel is kept in a byte while the order is walked.
    if (steps <= 0 || steps > 255 || int64_t{w} * h > INT32_MAX || !order_.Prepare(w, h, blockSize))
        return 0;
    const int32_t total = order_.TotalBlocks();
    // Rounded up, so the last step may be smaller: 786432 blocks in 10 steps give 78644 each and
    // 78636 at the end. With fewer blocks than steps each step takes one block, and the dissolve
    // ends early.
    const int32_t perStep = (steps - 1 + total) / steps;
    try {
        std::vector<uint8_t> stepOf(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (int32_t g = 0; g < total; ++g) {
            const auto step = static_cast<uint8_t>(g / perStep);
            const int32_t x0 = order_.CurrentX(), y0 = order_.CurrentY();
            // Blocks at the right and bottom edges may reach past the rectangle, so the larger
            // sizes are cut to w and h.
            if (blockSize == 1)
                stepOf[y0 * w + x0] = step;
            else
                for (int32_t y = y0; y < std::min(y0 + blockSize, h); ++y)
                    std::fill_n(stepOf.begin() + y * w + x0, std::min(blockSize, w - x0), step);
            order_.Advance();
        }
        // Counted by step, then laid out step after step in memory order.
        const QRect onPage = ToQRect(r).intersected(QRect(QPoint(0, 0), pageSize));
        // Counts go one slot late so that the running sum turns them into starts: 3 and 2 pixels
        // give 0, 3, 2 and then 0, 3, 5.
        stepStart_.assign(static_cast<size_t>(steps) + 1, 0);
        for (int32_t y = onPage.top(); y <= onPage.bottom(); ++y)
            for (int32_t x = onPage.left(); x <= onPage.right(); ++x)
                ++stepStart_[stepOf[(y - r.top) * w + (x - r.left)] + 1];
        for (size_t i = 1; i < stepStart_.size(); ++i)
            stepStart_[i] += stepStart_[i - 1];
        pixels_.resize(stepStart_.back());
        // Write positions are a copy, since stepStart_ itself must survive for Step.
        std::vector<size_t> next(stepStart_.begin(), stepStart_.end() - 1);
        // Scanning row by row leaves each step's pixels in ascending order, as PresentPixels
        // expects.
        for (int32_t y = onPage.top(); y <= onPage.bottom(); ++y)
            for (int32_t x = onPage.left(); x <= onPage.right(); ++x)
                pixels_[next[stepOf[(y - r.top) * w + (x - r.left)]]++] =
                    static_cast<uint32_t>(y * pageSize.width() + x);
    } catch (const std::bad_alloc&) {
        Reset();
        return 0;
    }
    order_.Release(); // walked: the pixels of each step are known now
    rect_ = r;
    remaining_ = total;
    blocksPerStep_ = perStep;
    blockSize_ = blockSize;
    return 1;
}

// The random generator is not touched, so a seed outlasts the Reset at the start of Prepare.
void CDissolver::Reset() {
    order_.Release();
    std::vector<uint32_t>().swap(pixels_);
    std::vector<size_t>().swap(stepStart_);
    rect_ = RECT{};
    remaining_ = 0;
    blocksPerStep_ = 0;
    blockSize_ = 0;
    step_ = 0;
}

int64_t CDissolver::NextStepPixels() const {
    if (StepsLeft() == 0)
        return 0;
    return static_cast<int64_t>(stepStart_[step_ + 1] - stepStart_[step_]);
}

int CDissolver::Step(IScreenTarget& target, const QImage& page, ICompositorHost& sound,
                     const Progress& between) {
    // Stays positive after the last step, so a further call copies nothing and returns 0.
    if (blocksPerStep_ <= 0)
        return -1;
    const int32_t n = std::min(blocksPerStep_, remaining_);
    bool failed = false;
    if (n > 0) {
        const size_t begin = stepStart_[step_], end = stepStart_[step_ + 1];
        // The run length is in pixels: blocks of 1 give 1000, blocks of 8 give 64000. A step of
        // 2500 single pixels goes out as 1000, 1000 and 500, with the sound serviced twice.
        const size_t chunk = static_cast<size_t>(effect_pacing::kSoundEveryBlocks) *
                             static_cast<size_t>(blockSize_ * blockSize_);
        for (size_t i = begin; i < end && !failed; i += chunk) {
            if (i != begin) {
                sound.ServiceSound(4);
                if (between)
                    between(i - begin, end - begin);
            }
            failed = !target.PresentPixels(page, pixels_.data() + i, std::min(chunk, end - i));
        }
        // Moves together with remaining_: one picks the pixel range, the other tells how many
        // steps are left.
        ++step_;
    }
    remaining_ -= n;
    return failed ? -1 : 0;
}

int32_t CDissolver::StepsLeft() const {
    // Rounded up to count a short last step; the test also avoids dividing by zero before Prepare.
    return blocksPerStep_ > 0 ? (remaining_ + blocksPerStep_ - 1) / blocksPerStep_ : 0;
}
