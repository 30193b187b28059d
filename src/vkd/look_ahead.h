// Tiles decoded ahead of need on worker threads: while a slide show waits on
// a page, the pictures of the next page are decoded here, so that the page's
// build finds its tiles ready instead of decoding them on the user-interface
// thread. A tile is found by its own compressed bytes (which the reader has
// just read and checked), so a stale or foreign entry can never be used for
// another picture. Bounded in threads and in memory, and cancellable.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace vkd {

class LookAhead {
public:
    using Pixels = std::shared_ptr<const uint8_t[]>;
    // A job asks between tiles whether it is still wanted.
    using StillWanted = std::function<bool()>;
    using Job = std::function<void(const StillWanted&)>;

    // Decoded pixels kept at most (a page of 20 pictures at 768 x 512 takes
    // about 23 MiB; larger levels of a full page may not all fit).
    static constexpr size_t kBudgetBytes = size_t(96) << 20;

    // The program's one look-ahead, with at most the number of cores less
    // one worker (at least one, at most four).
    static LookAhead& Instance();
    explicit LookAhead(unsigned workers);
    ~LookAhead();
    LookAhead(const LookAhead&) = delete;
    LookAhead& operator=(const LookAhead&) = delete;

    // Runs `job` on a worker when one is free.
    void Submit(Job job);
    // Drops the queued jobs and what was decoded; running jobs stop at
    // their next tile.
    void Cancel();
    // Waits until no job is queued or running; false on the timeout.
    bool WaitIdle(int timeoutMs);

    // The decoded pixels of `jpeg` (width x height, top-down BGR) whose
    // stored checksum is `crc`, or null.
    Pixels Find(const uint8_t* jpeg, size_t size, int width, int height, uint32_t crc);
    // Keeps a decoded tile; false when it does not fit in the budget (the
    // job may stop: the rest would not fit either).
    bool Store(const uint8_t* jpeg, size_t size, int width, int height, Pixels pixels,
               uint32_t crc);

    // Tiles found and tiles kept since the start (tests and benchmarks).
    uint64_t Hits() const { return hits_; }
    uint64_t Stored() const { return stored_; }
    unsigned Workers() const { return static_cast<unsigned>(threads_.size()); }

private:
    struct Entry {
        std::vector<uint8_t> jpeg;
        int width, height;
        Pixels pixels;
    };
    void Work();
    // The entries' key: the stored checksum and length of the tile.
    static uint64_t Key(uint32_t crc, size_t size) { return (uint64_t(crc) << 32) ^ size; }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> queue_;
    std::vector<std::thread> threads_;
    unsigned running_ = 0;
    bool stopping_ = false;
    std::atomic<uint64_t> generation_{0};

    std::mutex storeMutex_;
    std::unordered_multimap<uint64_t, Entry> entries_;
    size_t bytes_ = 0;
    std::atomic<uint64_t> hits_{0};
    std::atomic<uint64_t> stored_{0};
};

} // namespace vkd
