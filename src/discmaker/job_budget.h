// How many photos the disc maker works on at once: one per CPU the process
// may run on, no more than the memory available holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace discmaker {

// What one job may take at its peak: a photo of up to 25 megapixels decoded,
// fitted into the largest level, its smaller levels and their JPEG tiles.
constexpr uint64_t kJobMemoryBytes = 160ull << 20;

// The CPUs this process may run on (its affinity mask), at least 1.
int AllowedCpus();

// Bytes the process may still take without pressing the machine: the
// kernel's MemAvailable, less where a memory limit of the process's cgroup
// is nearer. None when neither can be read.
std::optional<uint64_t> AvailableMemory();

// The number of jobs: `requested` when positive; otherwise one per allowed
// CPU, bounded so that all jobs together stay within half the available
// memory. Never more than `work` (at least 1).
int JobCount(int requested, size_t work, int cpus, std::optional<uint64_t> available);

// MemAvailable of a /proc/meminfo text, in bytes.
std::optional<uint64_t> MemAvailableOf(const std::string& meminfo);

} // namespace discmaker
