#include "platform/native_path.h"

#include <filesystem>
#include <strings.h>
#include <system_error>
#include <unistd.h>

#include "platform/cp932.h"
#include "platform/drive_table.h"

namespace fs = std::filesystem;

namespace {

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// Finds `name` in `dir` without regard to case; empty when none.
std::string FindNoCase(const fs::path& dir, const std::string& name) {
    std::error_code ec;
    fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec);
    if (ec)
        return {};
    for (const fs::directory_entry& e : it) {
        const std::string candidate = e.path().filename().string();
        if (candidate.size() == name.size() && strcasecmp(candidate.c_str(), name.c_str()) == 0)
            return candidate;
    }
    return {};
}

} // namespace

std::string ChildNoCase(const std::string& dir, const std::string& name) {
    const fs::path exact = fs::path(dir) / name;
    if (Exists(exact))
        return exact.string();
    const std::string match = FindNoCase(dir, name);
    return (fs::path(dir) / (match.empty() ? name : match)).string();
}

std::string ToNativePath(std::string_view cp932Path) {
    std::string text(cp932Path);
    std::string root;
    if (text.size() >= 2 && static_cast<unsigned char>(text[0]) >= 'A' &&
        static_cast<unsigned char>(text[0]) <= 'z' && text[1] == ':') {
        const std::optional<std::string> r = DriveTable::Instance().RootOf(text[0]);
        if (!r)
            return {};
        root = *r;
        text = text.substr(2);
    }
    // Convert first: the trail byte of a double-byte character may be 0x5C.
    std::string utf8 = Cp932ToUtf8(text);
    for (char& c : utf8)
        if (c == '\\')
            c = '/';
    if (!root.empty()) {
        // "E:" alone and "E:rel" both mean the drive's root here.
        while (!utf8.empty() && utf8.front() == '/')
            utf8.erase(0, 1);
        utf8 = (root == "/" ? std::string("/") : root + "/") + utf8;
    }
    if (utf8.empty())
        return utf8;

    const bool trailing = utf8.back() == '/';
    fs::path exact(utf8);
    if (Exists(exact))
        return utf8;

    // Walk the components, taking each one as it exists or in another case.
    fs::path built;
    bool lost = false;
    for (const fs::path& part : exact) {
        const std::string name = part.string();
        if (name.empty())
            continue;
        if (lost || part == exact.root_path() || name == "/" || name == "." || name == "..") {
            built /= part;
            continue;
        }
        fs::path next = built / part;
        if (!Exists(next)) {
            const std::string match = FindNoCase(built, name);
            if (!match.empty())
                next = built / match;
            else
                lost = true; // a file not made yet keeps its name as given
        }
        built = next;
    }
    std::string out = built.string();
    if (trailing && (out.empty() || out.back() != '/'))
        out += '/';
    return out;
}

bool NativeToWindowsPath(const std::string& native, AnsiString& out) {
    const DriveTable& drives = DriveTable::Instance();
    const char letter = drives.DriveHolding(native);
    std::string rest = native;
    std::string prefix;
    if (letter != 'C')
        rest = native.substr(drives.RootOf(letter)->size());
    // In the Windows form a backslash separates: the name could not be found
    // again, and a write would go to another file.
    if (rest.find('\\') != std::string::npos)
        return false;
    if (letter != 'C') {
        prefix = std::string(1, letter) + ":";
        for (char& c : rest)
            if (c == '/')
                c = '\\';
        if (rest.empty())
            rest.assign(1, '\\');
    } else if (rest.size() >= 2 && rest[0] >= 'A' && rest[0] <= 'z' && rest[1] == ':') {
        // A relative name like "d:x.alb" would be read as a drive letter.
        rest.insert(0, "./");
    }
    std::string bytes;
    if (!Utf8ToCp932(rest, bytes))
        return false;
    out = AnsiString(prefix + bytes);
    return true;
}

AnsiString GetCurrentFolder() {
    std::error_code ec;
    std::string cwd = fs::current_path(ec).string();
    if (cwd.empty() || cwd.back() != '/')
        cwd += '/';
    AnsiString out;
    if (!NativeToWindowsPath(cwd, out))
        return AnsiString::Ascii("./");
    return out;
}

bool SetCurrentFolder(const AnsiString& folder) {
    const std::string native = ToNativePath(folder);
    return !native.empty() && chdir(native.c_str()) == 0;
}
