/*
 * Runs jobs on a few worker threads and keeps the decoded tiles that are stored with it. Submit
 * queues a job and wakes a worker, which runs it in Work with no lock held. Two mutexes divide the
 * state: mutex_ guards the queue, the running count and the stop flag, storeMutex_ the entries and
 * their byte total; no method holds both at once. Cancel and the destructor raise the generation,
 * by which running jobs learn that they are no longer wanted.
 */
#include "vkd/look_ahead.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <sched.h>

namespace vkd {

namespace {

// The cores this process may run on (its affinity, as a container or
// taskset limits it), else all the machine has.
unsigned UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
    // hardware_concurrency may return 0 when the number is unknown, hence the floor of 1.
    return std::max(std::thread::hardware_concurrency(), 1u);
}

} // namespace

LookAhead& LookAhead::Instance() {
    static LookAhead instance([] {
        const unsigned cores = UsableCores();
        // Eight cores give 4 workers, three give 2, and a single core still gives 1.
        return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 4u);
    }());
    return instance;
}

LookAhead::LookAhead(unsigned workers) {
    threads_.reserve(workers);
    for (unsigned i = 0; i < workers; ++i)
        threads_.emplace_back([this] { Work(); });
}

LookAhead::~LookAhead() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        queue_.clear();
        // The joins below wait for running jobs, so the new generation is what lets them end
        // early.
        ++generation_;
    }
    wake_.notify_all();
    for (std::thread& t : threads_)
        t.join();
}

void LookAhead::Submit(Job job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void LookAhead::Cancel() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.clear();
        ++generation_;
    }
    std::lock_guard<std::mutex> lock(storeMutex_);
    entries_.clear();
    bytes_ = 0;
}

bool LookAhead::WaitIdle(int timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    return idle_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                          [this] { return queue_.empty() && running_ == 0; });
}

void LookAhead::Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_)
            return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        ++running_;
        // Read under the same lock that took the job off the queue: a Cancel either still finds
        // the job queued or changes the generation after this copy, so it cannot be missed.
        const uint64_t generation = generation_;
        lock.unlock();
        job([this, generation] { return generation_ == generation; });
        lock.lock();
        --running_;
        if (queue_.empty() && running_ == 0)
            idle_.notify_all();
    }
}

LookAhead::Pixels LookAhead::Find(const uint8_t* jpeg, size_t size, int width, int height,
                                  uint32_t crc) {
    std::lock_guard<std::mutex> lock(storeMutex_);
    // Different tiles can share a key, so the size and all the compressed bytes are compared as
    // well.
    auto [first, last] = entries_.equal_range(Key(crc, size));
    for (auto it = first; it != last; ++it) {
        const Entry& e = it->second;
        if (e.width == width && e.height == height && e.jpeg.size() == size &&
            std::memcmp(e.jpeg.data(), jpeg, size) == 0) {
            ++hits_;
            // The shared pointer keeps the pixels alive for the caller even if Cancel empties the
            // store.
            return e.pixels;
        }
    }
    return nullptr;
}

bool LookAhead::Store(const uint8_t* jpeg, size_t size, int width, int height, Pixels pixels,
                      uint32_t crc) {
    // The compressed copy counts too: a 256 x 256 tile of 20000 bytes costs 196608 + 20000 =
    // 216608.
    const size_t cost = size_t(width) * size_t(height) * 3 + size;
    std::lock_guard<std::mutex> lock(storeMutex_);
    if (bytes_ + cost > kBudgetBytes)
        return false;
    entries_.emplace(Key(crc, size), Entry{std::vector<uint8_t>(jpeg, jpeg + size), width, height,
                                           std::move(pixels)});
    bytes_ += cost;
    ++stored_;
    return true;
}

} // namespace vkd
