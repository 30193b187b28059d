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
#include "platform/native_path.h"

namespace albumtool {
namespace {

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

void PrintUsage(std::FILE* to) {
    std::vector<Command> sorted = Table();
    std::sort(sorted.begin(), sorted.end(),
              [](const Command& a, const Command& b) { return std::strcmp(a.name, b.name) < 0; });
    std::fprintf(to, "usage: albumtool COMMAND ARGS...\n");
    for (const Command& c : sorted)
        std::fprintf(to, "  albumtool %s %s\n      %s\n", c.name, c.argsHelp, c.summary);
}

} // namespace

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

void ApplyAlbumSettings(const CAlbumFile& album) {
    const AlbumHeader& header = album.Header();
    if (!header.bitmapFolder.empty())
        Program().bitmapFolder = header.bitmapFolder;
    // The album path in its Windows form; without a folder it lies in the
    // current one (an empty album folder would put ".\Image\" at the root).
    Program().albumFolder = AlbumFolderOf(album.FilePath(), AnsiString::Ascii(".\\"));
    // The album's disc is looked for by its identity, as the program does.
    DiscIdentity() = header.discIdentity;
    if (header.discResolutionLimit >= kResolutionBase16 &&
        header.discResolutionLimit <= kResolution4Base)
        Program().discResolutionLimit = header.discResolutionLimit;
}

std::unique_ptr<QGuiApplication> StartGuiApplication() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "albumtool";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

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
    if (argc < 2) {
        PrintUsage(stderr);
        return kExitUsage;
    }
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "help") == 0) {
        PrintUsage(stdout);
        return kExitOk;
    }
    for (const Command& c : Commands()) {
        if (std::strcmp(c.name, argv[1]) != 0)
            continue;
        const std::vector<std::string> args(argv + 2, argv + argc);
        // A negative count: at least that many, options after them.
        const int n = static_cast<int>(args.size());
        if (c.argCount >= 0 ? n != c.argCount : n < -c.argCount) {
            std::fprintf(stderr, "usage: albumtool %s %s\n", c.name, c.argsHelp);
            return kExitUsage;
        }
        return c.run(args);
    }
    std::fprintf(stderr, "albumtool: unknown command \"%s\"\n", argv[1]);
    PrintUsage(stderr);
    return kExitUsage;
}
