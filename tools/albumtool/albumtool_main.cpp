// albumtool: looks into and converts album files without the program.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <cstdlib>
#include <memory>

#include "album/album_file.h"
#include "album/album_folders.h"
#include "album/program_values.h"
#include "albumtool_commands.h"
#include "imaging/disc_access.h"
#include "platform/drive_table.h"
#include "platform/native_path.h"

namespace albumtool {
namespace {

// RegisterCommand may be called from another source file during static initialisation, so the
// table is a function-local static: it is constructed on first use, whatever the link order.
std::vector<Command>& Table() {
    static std::vector<Command> table;
    return table;
}

// The album's file path is in Windows form; a native path of this machine is
// carried in it as it stands (it becomes native again at the file boundary).
bool ToAlbumPath(const std::string& nativePath, AnsiString& out) {
    if (NativeToWindowsPath(nativePath, out))
        return true;
    ReportError(nativePath, "the path has characters that an album path cannot hold");
    return false;
}

// The one writable way to the options. main fills them before a command runs; everyone else reads
// the same object through Options().
CommonOptions& MutableOptions() {
    static CommonOptions options;
    return options;
}

void PrintUsage(std::FILE* to) {
    // Sorts a copy, since registration order can vary with link order and the table itself stays
    // as registered.
    std::vector<Command> sorted = Table();
    std::sort(sorted.begin(), sorted.end(),
              [](const Command& a, const Command& b) { return std::strcmp(a.name, b.name) < 0; });
    std::fprintf(to, "usage: albumtool [OPTIONS] COMMAND ARGS...\n");
    for (const Command& c : sorted)
        std::fprintf(to, "  albumtool %s %s\n      %s\n", c.name, c.argsHelp, c.summary);
    std::fprintf(to, "options:\n%s  --help, -h        show this text and end\n",
                 CommonOptionsHelp());
    std::fprintf(to, "exit status: 0 success, 1 usage error, 2 a file cannot be read or written,\n"
                     "  3 pictures of the album's disc cannot be read\n");
}

} // namespace

const CommonOptions& Options() {
    return MutableOptions();
}

const char* CommonOptionsHelp() {
    return "  --disc DIR        a folder that holds the album's image disc (repeatable;\n"
           "                    MOBRA_DISC too)\n"
           "  --allow-missing   draw placeholders for disc pictures that cannot be read\n"
           "                    instead of ending with exit status 3\n";
}

// Options may stand before or after the command name: "pdf --disc /d a.alb o.pdf" leaves "pdf
// a.alb o.pdf" in args and "/d" in discFolders. On failure args is unchanged, but options met
// earlier are already stored.
bool TakeCommonOptions(std::vector<std::string>& args, CommonOptions& options, std::string& error) {
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        // The "--" itself is dropped and the rest is copied unread, so a file named "--disc" can
        // still be passed.
        if (args[i] == "--") {
            rest.insert(rest.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
            break;
        }
        if (args[i] == "--disc") {
            if (i + 1 >= args.size()) {
                error = "--disc needs a folder";
                return false;
            }
            options.discFolders.push_back(args[++i]);
        } else if (args[i] == "--allow-missing") {
            options.allowMissing = true;
        } else {
            // An unknown option is no error here; it stays in args and is judged as a command name
            // or an argument.
            rest.push_back(args[i]);
        }
    }
    args = std::move(rest);
    return true;
}

// The constant result lets a call initialise a namespace-scope variable. Names are not checked for
// duplicates: main runs the first match.
bool RegisterCommand(const Command& command) {
    Table().push_back(command);
    return true;
}

const std::vector<Command>& Commands() {
    return Table();
}

void ReportError(const std::string& file, const std::string& reason) {
    std::fprintf(stderr, "albumtool: %s: %s\n", file.c_str(), reason.c_str());
}

// Failures are reported here, so callers only return a status. The path stays set in the album,
// and ApplyAlbumSettings derives the album folder from it.
bool LoadAlbum(const std::string& nativePath, CAlbumFile& album) {
    AnsiString path;
    if (!ToAlbumPath(nativePath, path))
        return false;
    album.SetFilePath(path);
    switch (album.Read()) {
    case kLoadOk:
        return true;
    case kLoadNotAlbum:
        ReportError(nativePath, "not an album file (-4)");
        return false;
    default:
        ReportError(nativePath, "cannot be read: missing, unreadable or damaged (-2)");
        return false;
    }
}

// Changes process-wide settings, so it must follow a successful load and come before anything is
// drawn.
void ApplyAlbumSettings(const CAlbumFile& album) {
    const AlbumHeader& header = album.Header();
    if (!header.bitmapFolder.empty())
        Program().bitmapFolder = header.bitmapFolder;
    // The album path in its Windows form; without a folder it lies in the
    // current one (an empty album folder would put ".\Image\" at the root).
    Program().albumFolder = AlbumFolderOf(album.FilePath(), AnsiString::Ascii(".\\"));
    // The album's disc is looked for by its identity, as the program does.
    DiscIdentity() = header.discIdentity;
    // A limit outside this range leaves the program's own value in force.
    if (header.discResolutionLimit >= kResolutionBase16 &&
        header.discResolutionLimit <= kResolution4Base)
        Program().discResolutionLimit = header.discResolutionLimit;
}

std::unique_ptr<QGuiApplication> StartGuiApplication() {
    // The final 0 keeps a platform the user has already set.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // QGuiApplication keeps references to argc and argv for its whole life, so they must outlive
    // this call.
    static int argc = 1;
    static char name[] = "albumtool";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

// The album takes the new path even when the write then fails.
bool SaveAlbum(const std::string& nativePath, CAlbumFile& album) {
    AnsiString path;
    if (!ToAlbumPath(nativePath, path))
        return false;
    album.SetFilePath(path);
    if (album.Write() == 0)
        return true;
    ReportError(nativePath, "cannot be written (-2)");
    return false;
}

} // namespace albumtool

int main(int argc, char** argv) {
    using namespace albumtool;
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    if (!TakeCommonOptions(args, MutableOptions(), error)) {
        std::fprintf(stderr, "albumtool: %s\n", error.c_str());
        PrintUsage(stderr);
        return kExitUsage;
    }
    if (args.empty()) {
        PrintUsage(stderr);
        return kExitUsage;
    }
    const std::string name = args.front();
    args.erase(args.begin());
    // Help counts only as the first remaining word; "pdf --help" is one argument to pdf and gets
    // that command's usage line.
    if (name == "--help" || name == "-h" || name == "help") {
        PrintUsage(stdout);
        return kExitOk;
    }
    // The disc folders first, then MOBRA_DISC and the mounted discs, as the
    // program has them.
    DriveTable::Instance().Configure(Options().discFolders);
    for (const Command& c : Commands()) {
        if (name != c.name)
            continue;
        // A negative count: at least that many, options after them.
        const int n = static_cast<int>(args.size());
        // 2 demands exactly two arguments; -1 refuses none and accepts one or more. Commands index
        // args without checking again.
        if (c.argCount >= 0 ? n != c.argCount : n < -c.argCount) {
            std::fprintf(stderr, "usage: albumtool [OPTIONS] %s %s\n", c.name, c.argsHelp);
            return kExitUsage;
        }
        return c.run(args);
    }
    std::fprintf(stderr, "albumtool: unknown command \"%s\"\n", name.c_str());
    PrintUsage(stderr);
    return kExitUsage;
}
