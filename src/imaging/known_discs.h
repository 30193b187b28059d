// The discs the user has: every disc made here or used once, by folder and
// identity, latest first, kept in $XDG_DATA_HOME/mobra/discs.txt
// (~/.local/share/mobra). An album's disc is looked for among them by its
// identity when no drive holds it; a disc that is gone is dropped from the
// list when it is seen to be missing.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

struct KnownDisc {
    std::string folder; // the folder that holds velkon/ (native path)
    std::string identity;
    friend bool operator==(const KnownDisc&, const KnownDisc&) = default;
};

// How many discs the list keeps (the oldest go).
constexpr size_t kKnownDiscsKept = 100;

// The list file.
std::string KnownDiscsFile();

// The identity of the disc in the native folder `folder` (its
// velkon/overview.vkd, names in any case); none when it holds no disc.
std::optional<std::string> DiscIdentityOfFolder(const std::string& folder);

// Puts the disc of `folder` first in the list, with the identity read from
// it; false (with `error`) when the folder holds no readable disc or the list
// cannot be written.
bool RememberDiscFolder(const std::string& folder, std::string* identity = nullptr,
                        std::string* error = nullptr);

// The remembered discs that are still there, latest first, at most `most`;
// the ones that are gone are dropped from the list.
std::vector<KnownDisc> RecentDiscs(size_t most = kKnownDiscsKept);

// The folder of a remembered disc that still holds `identity`; a remembered
// disc that is gone is dropped on the way.
std::optional<std::string> FindKnownDisc(const std::string& identity);
