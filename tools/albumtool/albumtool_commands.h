// The commands of albumtool. Each command lives in its own function, usually in
// its own source file, and registers itself with one line:
//
//   ALBUMTOOL_COMMAND(RunDump, "dump", 1, "FILE", "print every field of an album");
//
// main() dispatches on the first argument through the registered table.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CAlbumFile;
class QGuiApplication;

namespace albumtool {

constexpr int kExitOk = 0;
constexpr int kExitUsage = 1;
constexpr int kExitFailure = 2;
// Pictures of the album's disc cannot be read (no disc, another disc, or
// pictures missing or damaged on it), and --allow-missing was not given.
constexpr int kExitDiscMissing = 3;

// The options every command takes, anywhere on the command line.
struct CommonOptions {
    std::vector<std::string> discFolders; // --disc DIR (repeatable): the image disc
    bool allowMissing = false;            // --allow-missing: placeholders, exit 0
};
// The options of this run (main takes them off the command line first).
const CommonOptions& Options();
// Takes the common options out of `args`; false with `error` for one that
// lacks its value.
bool TakeCommonOptions(std::vector<std::string>& args, CommonOptions& options, std::string& error);
// The usage lines of the common options.
const char* CommonOptionsHelp();

// `args` are the arguments after the command name; there are exactly `argCount`
// (a negative one: at least -argCount).
using CommandFunction = int (*)(const std::vector<std::string>& args);

struct Command {
    const char* name;
    int argCount;
    const char* argsHelp; // "FILE PAGE OUT.png"
    const char* summary;
    CommandFunction run;
};

bool RegisterCommand(const Command& command);
const std::vector<Command>& Commands();

// Reads the album at a native path. On failure prints one line on stderr
// naming the file and the reason and returns false.
bool LoadAlbum(const std::string& nativePath, CAlbumFile& album);
// Writes the album to a native path; on failure one line on stderr, false.
bool SaveAlbum(const std::string& nativePath, CAlbumFile& album);
// One line on stderr: "albumtool: FILE: reason".
void ReportError(const std::string& file, const std::string& reason);

// The program's settings from the album's header, as opening it sets them:
// bitmap pictures are looked for in its bitmap folder (a relative one below
// the album's own folder), discs are read no finer than its limit.
void ApplyAlbumSettings(const CAlbumFile& album);
// Before the album's disc pictures are drawn: when some cannot be read, one
// line on stderr names the disc identity and why, and kExitDiscMissing comes
// back (kExitOk with --allow-missing, or when the album has no disc pictures).
// `page`: only that page's pictures; 0: the whole album's.
int CheckDiscPictures(const CAlbumFile& album, const std::string& file, uint32_t page = 0);

// A GUI application for fonts and drawing, on the offscreen platform unless
// another is set; no display is needed. It lives as long as the pointer.
std::unique_ptr<QGuiApplication> StartGuiApplication();

} // namespace albumtool

#define ALBUMTOOL_CONCAT_(a, b) a##b
#define ALBUMTOOL_CONCAT(a, b) ALBUMTOOL_CONCAT_(a, b)
#define ALBUMTOOL_COMMAND(function, name, argCount, argsHelp, summary)                             \
    [[maybe_unused]] static const bool ALBUMTOOL_CONCAT(albumtoolRegistered_, function) =          \
        ::albumtool::RegisterCommand({name, argCount, argsHelp, summary, function})
