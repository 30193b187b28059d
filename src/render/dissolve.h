// The dissolve of a page-turn effect: a rectangle revealed block by block in
// a shuffled order, a fixed share of its blocks per step, so that every block
// is revealed exactly once and the whole takes a known number of steps.
#pragma once

#include <QRect>
#include <QSize>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "platform/win_types.h"

class ICompositorHost;
class IScreenTarget;
class QImage;

// The order in which a dissolve visits its blocks. Each pass over the
// shuffled x positions walks the shuffled y positions diagonally from a row
// that a shuffled permutation chooses, so nx * ny advances visit every block
// exactly once.
class CBlockOrder {
public:
    CBlockOrder();

    // Blocks of `blockSize` over width x height. 1 when prepared; 0 for an
    // empty area or when the sequences cannot be had (nothing is kept then).
    int Prepare(int32_t width, int32_t height, int32_t blockSize);
    // Starts the shuffles' generator afresh (it starts from the tick count).
    void Seed(uint32_t seed) { random_.seed(seed); }
    bool IsPrepared() const { return !x_.elements.empty(); }
    int32_t CurrentX() const { return x_.elements[x_.cursor]; }
    int32_t CurrentY() const { return y_.elements[y_.cursor]; }
    int32_t BlockWidth() const { return x_.step; }
    int32_t BlockHeight() const { return y_.step; }
    int32_t TotalBlocks() const;
    void Advance() {
        const bool wrapped = x_.AdvanceWrapped();
        y_.AdvanceWrapped();
        if (wrapped) {
            permutation_.AdvanceWrapped();
            PlaceY();
        }
    }
    void Release();

private:
    // A counted array with a cursor that wraps after the last element.
    struct Sequence {
        std::vector<int32_t> elements;
        size_t cursor = 0;
        int32_t step = 0;
        // True when the cursor came back to the first element.
        bool AdvanceWrapped() {
            if (++cursor < elements.size())
                return false;
            cursor = 0;
            return true;
        }
    };
    void Shuffle(Sequence& s);
    void PlaceY() { y_.cursor = static_cast<size_t>(permutation_.elements[permutation_.cursor]); }

    Sequence x_, y_, permutation_;
    std::minstd_rand random_;
};

class CDissolver {
public:
    // Over `r` with blocks of `blockSize`, in `steps` steps (at most 255),
    // revealing the pixels of `r` that lie on a page of `pageSize`. 1 or 0
    // (nothing could be prepared).
    int Prepare(const RECT& r, int32_t blockSize, int16_t steps, QSize pageSize);
    void Seed(uint32_t seed) { order_.Seed(seed); }
    void Reset();
    // Reveals one step's share of blocks, copying their pixels from the page
    // to the target at the same place; the page sound is serviced after every
    // so many blocks. 0, or -1 when a copy failed or nothing is prepared. A
    // failed copy ends the step, and its blocks count as revealed.
    // `between` (when given) is told, between two runs of copies, how many
    // of the step's pixels have been copied so far and how many it has.
    using Progress = std::function<void(size_t copied, size_t total)>;
    int Step(IScreenTarget& target, const QImage& page, ICompositorHost& sound,
             const Progress& between = {});
    int32_t StepsLeft() const;
    int32_t Remaining() const { return remaining_; }
    // The pixels the next step reveals.
    int64_t NextStepPixels() const;
    const RECT& Rect() const { return rect_; }

private:
    RECT rect_{};
    int32_t remaining_ = 0;
    CBlockOrder order_;
    int32_t blocksPerStep_ = 0;
    int32_t blockSize_ = 0;
    // The page pixels (y * page width + x) that each step reveals, one step
    // after the other and each step's in memory order. The order is walked
    // once when the dissolve is prepared; a step then copies exactly the
    // pixels of its blocks without jumping about the page, which is what
    // keeps a step of single pixels cheaper than one copy of the whole page.
    std::vector<uint32_t> pixels_;
    std::vector<size_t> stepStart_; // where each step's pixels begin; one more at the end
    int32_t step_ = 0;
};
