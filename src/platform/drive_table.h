// Drive letters of Windows-form paths. C: is the root of the file system;
// optical drives are the folders named by --disc or MOBRA_DISC (a disc copied
// to the hard disk, or a mount point), then every mounted iso9660 or udf file
// system, from D: on.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

enum class DriveType { NoRootDir, Fixed, CdRom };

class DriveTable {
public:
    static DriveTable& Instance();

    // Rebuilds the table: `discFolders` first (the command line), then the
    // folders of MOBRA_DISC (separated by ':'), then the optical mounts.
    void Configure(const std::vector<std::string>& discFolders, bool scanSystem = true);
    // Only the given folders as optical drives; for tests.
    void SetDiscFolders(const std::vector<std::string>& folders) { Configure(folders, false); }

    // Adds `folder` as the next optical drive (a disc folder opened or found
    // by its identity); its letter, the one it had when it is in the table
    // already, or 0 when every letter is taken.
    char AddDiscFolder(const std::string& folder);

    DriveType TypeOf(char letter) const;
    // Native root folder of a drive ("/" for C:), or none.
    std::optional<std::string> RootOf(char letter) const;
    // The drive whose root holds `native` (longest root wins), for showing a
    // native path in Windows form; C: when no other drive holds it.
    char DriveHolding(const std::string& native) const;

    // Mount points of iso9660 and udf file systems in a /proc/self/mounts text.
    static std::vector<std::string> OpticalMounts(std::istream& mounts);

private:
    DriveTable();
    void Add(const std::string& folder);
    std::vector<std::string> optical_; // D:, E:, ...
};
