/*
 * Keeps a text file of disc folders, each with the identity last read from it, latest first.
 * Remembering a folder reads its identity, takes out an older entry for that folder and writes the
 * new one at the front. The lookups read the file afresh, open the overview in each listed folder,
 * and write the list back when a disc is gone or has changed. No list stays in memory between
 * calls.
 */
#include "imaging/known_discs.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <sstream>
#include <unistd.h>

#include "platform/file_io.h"
#include "platform/native_path.h"
#include "vkd/vkd_format.h"
#include "vkd/vkdlib.h"

namespace fs = std::filesystem;

namespace {

constexpr char kHeader[] = "mobra discs 1";

std::string DataHome() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/')
        return data;
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* pw = ::getpwuid(::getuid());
        home = pw ? pw->pw_dir : "/";
    }
    return std::string(home) + "/.local/share";
}

std::string Absolute(const std::string& folder) {
    std::error_code ec;
    const fs::path p = fs::absolute(folder, ec);
    // Brings the spellings of one folder to one form, because entries are compared as text:
    // /a/x/../disc/ becomes /a/disc. The size test below keeps the root as a single slash.
    std::string s = (ec ? fs::path(folder) : p).lexically_normal().string();
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

// One line a disc: the identity (printable ASCII, no tab), a tab, the folder.
std::vector<KnownDisc> ReadList() {
    std::vector<KnownDisc> list;
    std::ifstream in(KnownDiscsFile());
    std::string line;
    if (!std::getline(in, line) || line != kHeader)
        return list;
    while (std::getline(in, line) && list.size() < kKnownDiscsKept) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        // The first tab divides the line, so a folder name may itself hold tabs. The identity
        // comes first in the file but second in the struct.
        KnownDisc d{line.substr(tab + 1), line.substr(0, tab)};
        if (vkd::IsValidIdentity(d.identity) && !d.folder.empty() && d.folder[0] == '/')
            list.push_back(std::move(d));
    }
    return list;
}

bool WriteList(const std::vector<KnownDisc>& list, std::string* error) {
    std::string text = std::string(kHeader) + "\n";
    for (size_t i = 0; i < list.size() && i < kKnownDiscsKept; ++i)
        text += list[i].identity + "\t" + list[i].folder + "\n";
    const std::string file = KnownDiscsFile();
    std::error_code ec;
    fs::create_directories(fs::path(file).parent_path(), ec);
    return WriteFileAtomically(
        file, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
        error);
}

// Keeps the entries that still hold a disc (updating the identity of one
// made again in the same place); writes the list back when that changed it.
std::vector<KnownDisc> Checked(std::vector<KnownDisc> list) {
    std::vector<KnownDisc> kept;
    bool changed = false;
    for (KnownDisc& d : list) {
        const std::optional<std::string> id = DiscIdentityOfFolder(d.folder);
        if (!id) {
            changed = true;
            continue;
        }
        if (*id != d.identity) {
            d.identity = *id;
            changed = true;
        }
        kept.push_back(std::move(d));
    }
    // The result of this write is ignored: the caller still gets the checked list, and the next
    // lookup checks the file again.
    if (changed)
        WriteList(kept, nullptr);
    return kept;
}

} // namespace

std::string KnownDiscsFile() {
    return DataHome() + "/mobra/discs.txt";
}

std::optional<std::string> DiscIdentityOfFolder(const std::string& folder) {
    const std::string path = ChildNoCase(ChildNoCase(folder, "velkon"), "overview.vkd");
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    HVKDOVERVIEW overview = 0;
    char id[vkd::kIdentityField] = {};
    const bool ok =
        VkdOpenOverview(fd, &overview) == VKD_OK && VkdOverviewGetIdentity(overview, id) == VKD_OK;
    // The handle may be set even when the identity could not be read, so closing depends on the
    // handle and not on `ok`.
    if (overview)
        VkdCloseOverview(overview);
    ::close(fd);
    if (!ok)
        return std::nullopt;
    id[vkd::kIdentityField - 1] = '\0';
    return std::string(id);
}

bool RememberDiscFolder(const std::string& folder, std::string* identity, std::string* error) {
    const std::string absolute = Absolute(folder);
    const std::optional<std::string> id = DiscIdentityOfFolder(absolute);
    if (!id) {
        if (error)
            *error = "no image disc (velkon/overview.vkd) in " + folder;
        return false;
    }
    if (identity)
        *identity = *id;
    // The file holds one line a disc, so a line break in the name would split the entry. The
    // caller has the identity by now, although the result is false.
    if (absolute.find('\n') != std::string::npos) {
        if (error)
            *error = "a folder whose name has a line break is not remembered";
        return false;
    }
    std::vector<KnownDisc> list = ReadList();
    const KnownDisc entry{absolute, *id};
    if (!list.empty() && list.front() == entry)
        return true; // nothing to write
    // A folder is listed once, but copies of one disc in several folders each keep an entry.
    std::erase_if(list, [&](const KnownDisc& d) { return d.folder == absolute; });
    list.insert(list.begin(), entry);
    return WriteList(list, error);
}

std::vector<KnownDisc> RecentDiscs(size_t most) {
    std::vector<KnownDisc> list = Checked(ReadList());
    // Cut after the check, so that folders that are gone take no place among the `most`.
    if (list.size() > most)
        list.resize(most);
    return list;
}

std::optional<std::string> FindKnownDisc(const std::string& identity) {
    // The whole list is checked first, so the comparison uses identities just read; of several
    // copies the latest remembered wins.
    for (const KnownDisc& d : Checked(ReadList()))
        if (d.identity == identity)
            return d.folder;
    return std::nullopt;
}
