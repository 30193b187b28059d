/*
 * Works out how many jobs run side by side from the CPU affinity mask and the memory figures Linux
 * gives under /proc and the cgroup tree. Reading is kept apart from reckoning: JobCount takes CPUs
 * and memory as plain arguments. A file that cannot be opened reads as empty text and so as no
 * figure; without any figure, memory sets no bound.
 */
#include "discmaker/job_budget.h"

#include <algorithm>
#include <fstream>
#include <sched.h>
#include <sstream>

namespace discmaker {

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The cgroup (v2) of this process: its folder under /sys/fs/cgroup.
std::string OwnCgroup() {
    std::istringstream lines(ReadText("/proc/self/cgroup"));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("0::", 0) == 0)
            return "/sys/fs/cgroup" + line.substr(3);
    return {};
}

// The first-character test keeps stoull from throwing on "max"; stoull itself stops at the newline
// after the digits.
std::optional<uint64_t> Number(const std::string& text) {
    if (text.empty() || text[0] < '0' || text[0] > '9')
        return std::nullopt; // "max" or nothing
    return std::stoull(text);
}

} // namespace

int AllowedCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return 1;
    return std::max(1, CPU_COUNT(&set));
}

std::optional<uint64_t> MemAvailableOf(const std::string& meminfo) {
    std::istringstream lines(meminfo);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("MemAvailable:", 0) != 0)
            continue;
        std::istringstream fields(line.substr(13));
        // The field is in KiB, hence the factor 1024.
        uint64_t kib = 0;
        if (fields >> kib)
            return kib * 1024;
    }
    return std::nullopt;
}

std::optional<uint64_t> AvailableMemory() {
    std::optional<uint64_t> available = MemAvailableOf(ReadText("/proc/meminfo"));
    // A limit on the cgroup, or on any cgroup above it, ends the process
    // however much the machine has free.
    for (std::string group = OwnCgroup(); group.size() > std::string("/sys/fs/cgroup").size();
         group = group.substr(0, group.rfind('/'))) {
        const std::optional<uint64_t> limit = Number(ReadText(group + "/memory.max"));
        if (!limit)
            continue;
        const uint64_t used = Number(ReadText(group + "/memory.current")).value_or(0);
        // Usage can stand above the limit, and the unsigned subtraction would then wrap to a huge
        // value.
        const uint64_t left = *limit > used ? *limit - used : 0;
        available = available ? std::min(*available, left) : left;
    }
    return available;
}

int JobCount(int requested, size_t work, int cpus, std::optional<uint64_t> available) {
    const size_t most = std::max<size_t>(1, work);
    if (requested > 0)
        return int(std::min<size_t>(size_t(requested), most));
    size_t jobs = size_t(std::max(1, cpus));
    // With 4 GiB available, half is 2048 MiB, and 2048 / 160 gives 12 jobs even on 16 CPUs. Below
    // 320 MiB the quotient is 0 and is raised to 1.
    if (available)
        jobs = std::min<size_t>(jobs, std::max<uint64_t>(1, *available / 2 / kJobMemoryBytes));
    return int(std::min(jobs, most));
}

} // namespace discmaker
