// How many photos are worked on at once.
#include <gtest/gtest.h>
#include <sched.h>

#include "discmaker/job_budget.h"

using namespace discmaker;

// With 0 requested, the count is the least of the CPUs, the photos and half the memory over 160
// MiB, but at least one: half of 100 MiB fits no job, yet one runs. A nonzero request is cut only
// by the number of photos.
TEST(JobBudget, OnePerAllowedCpuWithinHalfTheMemory) {
    const uint64_t gib = 1ull << 30;
    struct Case {
        int requested;
        size_t work;
        int cpus;
        std::optional<uint64_t> memory;
        int expected;
    } cases[] = {
        {0, 100, 2, 24 * gib, 2},      // the CPUs the process may use
        {0, 100, 15, 1 * gib, 3},      // 512 MiB for jobs of 160 MiB
        {0, 100, 15, 100ull << 20, 1}, // always one
        {0, 100, 8, std::nullopt, 8},  // memory unknown
        {0, 3, 8, 24 * gib, 3},        // no more than the photos
        {5, 100, 2, 100ull << 20, 5},  // asked for
        {5, 2, 2, 24 * gib, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JobCount(c.requested, c.work, c.cpus, c.memory), c.expected)
            << c.requested << " " << c.work << " " << c.cpus;
}

TEST(JobBudget, CountsTheCpusOfTheAffinityMask) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &all)) {
            CPU_SET(c, &one);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    // EXPECT and not ASSERT, so that a wrong count still reaches the call below that restores the
    // full mask; otherwise later tests on this thread would stay on one CPU.
    EXPECT_EQ(AllowedCpus(), 1);
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(AllowedCpus(), CPU_COUNT(&all));
}

TEST(JobBudget, ReadsMemAvailable) {
    // The kB figure comes back in bytes, 2048 * 1024 = 2097152.
    EXPECT_EQ(MemAvailableOf("MemTotal: 100 kB\nMemAvailable:    2048 kB\n"), 2048u * 1024);
    EXPECT_EQ(MemAvailableOf("MemTotal: 100 kB\n"), std::nullopt);
    EXPECT_TRUE(AvailableMemory().has_value());
}
