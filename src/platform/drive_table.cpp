/*
 * Maps drive letters to native folders. The state is one ordered list whose index gives the
 * letter, 0 for D: and so on, while C: is fixed in the code and not stored. Entries go in through
 * Add, which normalises the path, drops duplicates and stops at Z:. Configure empties the list and
 * refills it, so a folder's letter can change then. Lookups by letter accept either case.
 */
#include "platform/drive_table.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// /proc/self/mounts escapes blanks and backslashes as octal (\040).
std::string UnescapeMountField(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // Needs a backslash and three digits: \040 gives 0 * 64 + 4 * 8 + 0 = 32, a blank.
        // Anything else is copied as it stands.
        if (s[i] == '\\' && i + 3 < s.size() &&
            std::isdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isdigit(static_cast<unsigned char>(s[i + 2])) &&
            std::isdigit(static_cast<unsigned char>(s[i + 3]))) {
            out +=
                static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::string Normalised(const std::string& folder) {
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(folder), ec);
    if (ec)
        p = fs::path(folder);
    // Works on the text alone, so a folder and a link to it count as two. lexically_normal keeps a
    // trailing slash, which is stripped to make /mnt/cd/ equal /mnt/cd.
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

} // namespace

DriveTable& DriveTable::Instance() {
    static DriveTable table;
    return table;
}

DriveTable::DriveTable() {
    Configure({}, true);
}

void DriveTable::Add(const std::string& folder) {
    if (folder.empty() || optical_.size() >= 23) // D: .. Z:
        return;
    const std::string n = Normalised(folder);
    for (const std::string& have : optical_)
        if (have == n)
            return;
    optical_.push_back(n);
}

char DriveTable::AddDiscFolder(const std::string& folder) {
    Add(folder);
    const std::string n = Normalised(folder);
    // Add reports nothing, so the letter is found by searching; a folder it turned away is not in
    // the list.
    for (size_t i = 0; i < optical_.size(); ++i)
        if (optical_[i] == n)
            return static_cast<char>('D' + i);
    return 0;
}

void DriveTable::Configure(const std::vector<std::string>& discFolders, bool scanSystem) {
    optical_.clear();
    auto add = [this](const std::string& folder) { Add(folder); };
    for (const std::string& f : discFolders)
        add(f);
    if (!scanSystem)
        return;
    if (const char* env = std::getenv("MOBRA_DISC")) {
        std::stringstream ss(env);
        std::string item;
        // Empty items, as between two colons, are dropped by Add and use up no letter.
        while (std::getline(ss, item, ':'))
            add(item);
    }
    std::ifstream mounts("/proc/self/mounts");
    if (mounts)
        for (const std::string& m : OpticalMounts(mounts))
            add(m);
}

std::vector<std::string> DriveTable::OpticalMounts(std::istream& in) {
    std::vector<std::string> out;
    std::string line;
    while (std::getline(in, line)) {
        // Blanks inside a field are still escaped here, so the line is split first and unescaped
        // after.
        std::istringstream fields(line);
        std::string device, mountPoint, type;
        if (!(fields >> device >> mountPoint >> type))
            continue;
        if (type == "iso9660" || type == "udf")
            out.push_back(UnescapeMountField(mountPoint));
    }
    return out;
}

DriveType DriveTable::TypeOf(char letter) const {
    const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    if (up == 'C')
        return DriveType::Fixed;
    if (up >= 'D' && up <= 'Z' && static_cast<size_t>(up - 'D') < optical_.size())
        return DriveType::CdRom;
    return DriveType::NoRootDir;
}

std::optional<std::string> DriveTable::RootOf(char letter) const {
    const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    if (up == 'C')
        return std::string("/");
    if (TypeOf(up) == DriveType::CdRom)
        return optical_[static_cast<size_t>(up - 'D')];
    return std::nullopt;
}

char DriveTable::DriveHolding(const std::string& native) const {
    char best = 'C';
    size_t bestLen = 0;
    for (size_t i = 0; i < optical_.size(); ++i) {
        const std::string& root = optical_[i];
        // A slash must follow the root, so /mnt/cd does not hold /mnt/cdrom/a; the root / already
        // ends in one.
        const bool inside = native == root || (native.size() > root.size() &&
                                               native.compare(0, root.size(), root) == 0 &&
                                               (root == "/" || native[root.size()] == '/'));
        // With roots /media and /media/disc, the path /media/disc/a goes to the second, whatever
        // their order.
        if (inside && root.size() > bestLen) {
            best = static_cast<char>('D' + i);
            bestLen = root.size();
        }
    }
    return best;
}
