/*
 * Takes Windows path texts apart, joins them again and compares them, without touching the file
 * system. SplitPath is the base: FolderOf and FileNameOf rejoin its parts, and MakePath is its
 * near inverse. Scans for separators and dots go through ForEachChar, because byte 0x5C can also
 * be the second half of a double-byte CP932 character.
 */
#include "platform/win_path.h"

namespace {

// Index of each character start; separators are only single-byte characters.
template <typename F> void ForEachChar(const std::string& s, F f) {
    for (size_t i = 0; i < s.size();) {
        const size_t n = Cp932CharLength(s, i);
        f(i, n);
        i += n;
    }
}

} // namespace

bool IsPathSeparator(char c) {
    return c == '\\' || c == '/';
}

bool StartsWithDrive(const AnsiString& path) {
    return path.size() >= 2 && path.at(0) >= 'A' && path.at(0) <= 'z' && path.at(1) == ':';
}

// "C:\PHOTO\A.BMP" leaves "\PHOTO\A.BMP" after the drive; lastSep ends at 7 and lastDot at 8,
// giving "\PHOTO\", "A" and ".BMP".
PathParts SplitPath(const AnsiString& path) {
    PathParts parts;
    const std::string& s = path.bytes();
    size_t start = 0;
    if (StartsWithDrive(path)) {
        parts.drive = path.Left(2);
        start = 2;
    }
    const std::string rest = s.substr(start);
    size_t lastSep = std::string::npos; // one past the last separator
    size_t lastDot = std::string::npos;
    ForEachChar(rest, [&](size_t i, size_t n) {
        if (n != 1)
            return;
        if (IsPathSeparator(rest[i])) {
            lastSep = i + 1;
            // A dot in a folder name must not start an extension: "\A.B\C" has none.
            lastDot = std::string::npos;
        } else if (rest[i] == '.') {
            lastDot = i;
        }
    });
    const size_t nameStart = lastSep == std::string::npos ? 0 : lastSep;
    parts.dir = AnsiString(rest.substr(0, nameStart));
    const std::string name = rest.substr(nameStart);
    if (lastDot != std::string::npos && lastDot >= nameStart) {
        parts.fname = AnsiString(rest.substr(nameStart, lastDot - nameStart));
        parts.ext = AnsiString(rest.substr(lastDot));
    } else {
        parts.fname = AnsiString(name);
    }
    return parts;
}

AnsiString MakePath(const PathParts& p) {
    AnsiString out = p.drive;
    out += p.dir;
    // A folder without a name after it gets no separator added.
    if (!p.dir.empty() && !EndsWithSeparator(p.dir) && !(p.fname.empty() && p.ext.empty()))
        out += '\\';
    out += p.fname;
    if (!p.ext.empty() && p.ext.at(0) != '.')
        out += '.';
    out += p.ext;
    return out;
}

AnsiString FolderOf(const AnsiString& path) {
    const PathParts p = SplitPath(path);
    return p.drive + p.dir;
}

AnsiString FileNameOf(const AnsiString& path) {
    const PathParts p = SplitPath(path);
    return p.fname + p.ext;
}

bool EndsWithSeparator(const AnsiString& path) {
    // Overwritten at each character, so the last one decides; an empty path gives false.
    bool last = false;
    ForEachChar(path.bytes(),
                [&](size_t i, size_t n) { last = n == 1 && IsPathSeparator(path.bytes()[i]); });
    return last;
}

AnsiString WithTrailingSeparator(const AnsiString& path) {
    if (EndsWithSeparator(path))
        return path;
    return path + AnsiString::Ascii("\\");
}

AnsiString WithoutTrailingSeparator(const AnsiString& path) {
    if (!EndsWithSeparator(path))
        return path;
    // "E:\" has 3 bytes and stays whole, while "E:\ALBUM\" loses its last byte.
    const size_t rootLen = StartsWithDrive(path) ? 3 : 1;
    if (path.size() <= rootLen)
        return path;
    return path.Left(path.size() - 1);
}

// Compares upper-cased copies; a trailing separator still counts, so "A\" and "A" differ.
bool PathEqualsNoCase(const AnsiString& a, const AnsiString& b) {
    auto norm = [](const AnsiString& s) {
        std::string t = s.ToUpper().bytes();
        ForEachChar(t, [&](size_t i, size_t n) {
            if (n == 1 && t[i] == '/')
                t[i] = '\\';
        });
        return t;
    };
    return norm(a) == norm(b);
}
