/*
 * Exercises atomic writing and the sweep that clears up after writers that ended early. An
 * AtomicFile writes to a dot-named temporary file beside its target and leaves the target alone
 * until it is committed. The temporary name carries the host and process number, which the parser
 * reads back and the sweep needs to tell a gone writer from a living one. The tests make such
 * names by hand, age the files, hold a lock on one, and kill a real child in the middle of a
 * write.
 */
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include "platform/file_io.h"
#include "support/ended_process.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// A positive age moves both file times that many seconds into the past; 0 leaves them at the
// moment of writing.
void Touch(const std::string& path, time_t ageSeconds = 0) {
    WriteAllBytes(path, {1, 2, 3});
    if (ageSeconds > 0) {
        const time_t then = std::time(nullptr) - ageSeconds;
        const utimbuf times{then, then};
        ::utime(path.c_str(), &times);
    }
}

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    // Directory iteration gives no fixed order, so the names are sorted to make them comparable.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(AtomicFile, TheTemporaryFileNamesItsTargetHostAndProcess) {
    TempDir dir;
    const std::string longName(250, 'n');
    for (const std::string& name : {std::string("album.alb"), longName}) {
        AtomicFile file(dir.file(name));
        ASSERT_TRUE(file.Open());
        const std::string temp = fs::path(file.TempPath()).filename().string();
        // Common file systems allow 255 bytes in a name. The 250-character target leaves too
        // little room for the suffix, so its name has to be shortened, and the next check asks for
        // just its first 8 characters.
        EXPECT_LE(temp.size(), 255u);
        EXPECT_EQ(temp.rfind(std::string(".") + name.substr(0, 8), 0), 0u) << temp;
        TemporaryFileName parts;
        ASSERT_TRUE(ParseTemporaryFileName(temp, parts)) << temp;
        EXPECT_EQ(parts.host, TemporaryFileHost());
        EXPECT_EQ(parts.pid, ::getpid());
    }
}

TEST(AtomicFile, OnlyItsOwnNamesAreTakenForTemporaryFiles) {
    TemporaryFileName parts;
    EXPECT_TRUE(ParseTemporaryFileName(".a.alb.tmp-box-7-Ab12cD", parts));
    EXPECT_EQ(parts.host, "box");
    EXPECT_EQ(parts.pid, 7);
    // Both the host and the target may contain the separators: the last .tmp- counts, and the host
    // keeps its own hyphen.
    EXPECT_TRUE(ParseTemporaryFileName(".x.tmp-y.alb.tmp-my-host-12-zzzzzz", parts));
    EXPECT_EQ(parts.host, "my-host");
    // Refused here are a missing leading dot, host or process number, an empty host, a number that
    // is zero or not numeric, a dot in the host, and an ending that is not six letters or digits.
    // A false match could make the sweep delete an ordinary file.
    for (const char* other :
         {"a.alb", ".a.alb", ".a.alb.tmp-Ab12cD", "a.alb.tmp-box-7-Ab12cD",
          ".a.alb.tmp-box-7-Ab12c", ".a.alb.tmp--7-Ab12cD", ".a.alb.tmp-box-x-Ab12cD",
          ".a.alb.tmp-box-0-Ab12cD", ".a.alb.tmp-b.x-7-Ab12cD", ".a.alb.tmp-box-7-Ab12c!"})
        EXPECT_FALSE(ParseTemporaryFileName(other, parts)) << other;
}

TEST(SweepStaleTemporaryFiles, RemovesWhatAGoneWriterLeftAndNothingElse) {
    TempDir dir;
    const std::string host = TemporaryFileHost();
    const std::string gone = std::to_string(EndedProcess());
    const std::string mine = std::to_string(::getpid());
    struct Case {
        std::string name;
        time_t age;
        bool swept;
    };
    // A process number can be judged on its own host, so a gone writer's file goes at once, even
    // at age 0. For another host age decides: 60 seconds is kept, two days is swept.
    const std::vector<Case> cases = {
        {".a.alb.tmp-" + host + "-" + gone + "-aaaaaa", 0, true},
        {".b.pdf.tmp-" + host + "-" + mine + "-bbbbbb", 0, false},     // this program writes it
        {".c.alb.tmp-otherhost-" + gone + "-cccccc", 60, false},       // another host, lately
        {".d.alb.tmp-otherhost-" + gone + "-dddddd", 2 * 86400, true}, // another host, long ago
        {".e.alb.tmp-eeeeee", 2 * 86400, false},                       // not of our making
        {"f.alb", 2 * 86400, false},
        {"g.alb.tmp-" + host + "-" + gone + "-gggggg", 0, false},
    };
    for (const Case& c : cases)
        Touch(dir.file(c.name), c.age);
    // A gone writer's file that a living one holds locked stays too.
    const std::string held = ".h.alb.tmp-" + host + "-" + gone + "-hhhhhh";
    Touch(dir.file(held));
    // A flock lock belongs to the open file description, not to the process, so it also stands
    // against a second open in this same program.
    const int fd = ::open(dir.file(held).c_str(), O_RDONLY);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    // And what an AtomicFile writes now.
    AtomicFile writing(dir.file("i.alb"));
    ASSERT_TRUE(writing.Open());

    // The two are the .a and .d files from the table.
    EXPECT_EQ(SweepStaleTemporaryFiles(dir.path().string()), 2);
    for (const Case& c : cases)
        EXPECT_EQ(fs::exists(dir.file(c.name)), !c.swept) << c.name;
    EXPECT_TRUE(fs::exists(dir.file(held)));
    EXPECT_TRUE(fs::exists(writing.TempPath()));
    ::close(fd);
    EXPECT_TRUE(writing.Commit());
}

// kill -9 in the middle of a write: the old file is whole, and the next
// sweep of its folder takes what the writer left.
TEST(SweepStaleTemporaryFiles, TakesTheFileOfAKilledWriterAndTheOldFileIsWhole) {
    TempDir dir;
    const std::string target = dir.file("album.alb");
    const std::vector<uint8_t> old(5000, 7);
    ASSERT_TRUE(WriteFileAtomically(target, old));
    const pid_t child = ::fork();
    // SIGKILL runs no destructors, so the half-written temporary file stays. Should Open fail, the
    // child still dies by the signal and the count of two names below fails instead.
    if (child == 0) {
        AtomicFile file(target);
        if (file.Open()) {
            const std::vector<uint8_t> half(2500, 9);
            WriteAll(file.Fd(), half.data(), half.size());
        }
        ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    // The wait also reaps the child. Until then its process number still exists, and the writer
    // could pass for a living one.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(Names(dir.path()).size(), 2u); // the album and the litter
    EXPECT_EQ(SweepStaleTemporaryFiles(dir.path().string()), 1);
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"album.alb"});
    EXPECT_EQ(ReadAllBytes(target), old);
}
