// The dissolve's order and its steps: every block of the rectangle exactly
// once, a fixed share per step, whatever the rectangle's size or place.
#include <gtest/gtest.h>

#include <QImage>
#include <set>
#include <utility>
#include <vector>

#include "platform/qt_convert.h"
#include "render/dissolve.h"
#include "render/page_compositor.h"

namespace {

TEST(BlockOrder, VisitsEveryBlockExactlyOnce) {
    struct Case {
        int32_t width, height, block;
    } cases[] = {{1, 1, 1}, {1, 9, 1}, {9, 1, 1}, {13, 7, 1}, {10, 10, 3}, {300, 200, 1}};
    for (const Case& c : cases) {
        CBlockOrder order;
        ASSERT_EQ(order.Prepare(c.width, c.height, c.block), 1);
        // Rounded up, so a cut block at the edge counts: a width of 10 with blocks of 3 gives 4,
        // starting at 0, 3, 6 and 9.
        const int32_t nx = (c.width + c.block - 1) / c.block;
        const int32_t ny = (c.height + c.block - 1) / c.block;
        ASSERT_EQ(order.TotalBlocks(), nx * ny);
        std::set<std::pair<int32_t, int32_t>> seen;
        for (int32_t i = 0; i < order.TotalBlocks(); ++i) {
            const int32_t x = order.CurrentX(), y = order.CurrentY();
            EXPECT_TRUE(x % c.block == 0 && x < c.width && y % c.block == 0 && y < c.height);
            seen.insert({x, y});
            order.Advance();
        }
        // The loop ran exactly nx * ny times, so a set of that size means no block came twice and
        // none was missed.
        EXPECT_EQ(seen.size(), static_cast<size_t>(nx * ny)) << c.width << "x" << c.height;
    }
    CBlockOrder order;
    EXPECT_EQ(order.Prepare(0, 5, 1), 0);
    EXPECT_FALSE(order.IsPrepared());
}

// Counts the pixels that reach it.
class CountingScreen : public IScreenTarget {
public:
    explicit CountingScreen(QSize size)
        : hits(size.width() * size.height(), 0), width(size.width()) {}
    // Pixels are counted row by row. An index outside the vector makes at() throw instead of
    // writing past its end.
    void Present(const QImage&, const QRect& r) override {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                ++hits.at(static_cast<size_t>(y * width + x));
    }
    std::vector<int> hits;
    int width;
};

// Has no objects to offer: the dissolve copies from a finished image and needs the host only for
// its sound service.
class SilentHost : public ICompositorHost {
public:
    const std::vector<CPageObject*>& PageObjects() const override { return none; }
    void ServiceSound(int) override { ++sounds; }
    std::vector<CPageObject*> none;
    int sounds = 0;
};

TEST(Dissolver, RevealsEachPixelOfThePageOnceInItsSteps) {
    const QSize page(64, 48);
    struct Case {
        RECT rect;
        int32_t block;
        int16_t steps;
    } cases[] = {
        {RECT{0, 0, 64, 48}, 1, 10},   {RECT{5, 5, 6, 40}, 1, 10},
        {RECT{3, 4, 20, 11}, 3, 10},   {RECT{-10, -3, 20, 10}, 1, 7}, // partly off the page
        {RECT{50, 40, 90, 70}, 2, 10}, {RECT{7, 7, 8, 8}, 1, 10},
    };
    const QImage image(page, QImage::Format_RGB32);
    for (const Case& c : cases) {
        CDissolver dissolver;
        ASSERT_EQ(dissolver.Prepare(c.rect, c.block, c.steps, page), 1);
        CountingScreen screen(page);
        SilentHost host;
        const int32_t blocks = dissolver.Remaining();
        // Rounded up: 64x48 single-pixel blocks are 3072, so 308 a step, with 300 left for the
        // tenth.
        const int32_t perStep = (c.steps - 1 + blocks) / c.steps;
        int steps = 0;
        while (dissolver.StepsLeft() > 0) {
            const int32_t before = dissolver.Remaining();
            EXPECT_EQ(dissolver.Step(screen, image, host), 0);
            EXPECT_EQ(before - dissolver.Remaining(), std::min(perStep, before));
            ++steps;
        }
        // Rounding up can use up the blocks early: the 35 blocks of the one-pixel-wide case go 4
        // at a time and are gone after nine steps.
        EXPECT_LE(steps, c.steps);
        // For the case partly off the page this leaves columns 0 to 19 and rows 0 to 9; only those
        // may be hit.
        const QRect onPage = ToQRect(c.rect).intersected(QRect(QPoint(0, 0), page));
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                ASSERT_EQ(screen.hits[y * page.width() + x], onPage.contains(x, y) ? 1 : 0)
                    << x << ", " << y;
        EXPECT_EQ(dissolver.Step(screen, image, host), 0); // nothing left: nothing copied
    }
}

TEST(Dissolver, RefusesWhatItCannotReveal) {
    CDissolver dissolver;
    const QSize page(64, 48);
    // Refused in turn: a rectangle of no width, no steps at all, 300 steps, and 10,000,000,000
    // blocks, more than an int32_t can count.
    EXPECT_EQ(dissolver.Prepare(RECT{10, 10, 10, 20}, 1, 10, page), 0);
    EXPECT_EQ(dissolver.Prepare(RECT{0, 0, 10, 10}, 1, 0, page), 0);
    EXPECT_EQ(dissolver.Prepare(RECT{0, 0, 10, 10}, 1, 300, page), 0);
    EXPECT_EQ(dissolver.Prepare(RECT{0, 0, 100000, 100000}, 1, 10, page), 0);
    CountingScreen screen(page);
    SilentHost host;
    // -1 tells a dissolver that was never prepared from a finished one, which returns 0.
    EXPECT_EQ(dissolver.Step(screen, QImage(page, QImage::Format_RGB32), host), -1);
    EXPECT_EQ(dissolver.StepsLeft(), 0);
}

} // namespace
