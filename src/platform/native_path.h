// The one place where a Windows-form path text becomes a real file-system path.
#pragma once

#include <string>
#include <string_view>

#include "platform/ansi_string.h"

// `cp932Path`: "E:\velkon\IMAGES\img0001.vkd", ".\Sound\", "/home/a/x.alb".
// Separators become '/', a drive letter becomes that drive's root (an unknown
// drive gives an empty result), the text becomes UTF-8, and when the exact name
// does not exist each component is looked up without regard to case. A path
// without a drive letter is an ordinary POSIX path (relative to the current
// folder when it does not begin with a separator).
std::string ToNativePath(std::string_view cp932Path);
inline std::string ToNativePath(const AnsiString& path) {
    return ToNativePath(path.bytes());
}

// The reverse, for paths that the file dialogs and the current folder give:
// a path inside an optical drive's folder becomes "E:\...", any other stays a
// POSIX path with '/'. False when a character has no CP932 form.
bool NativeToWindowsPath(const std::string& native, AnsiString& out);

// `name` inside the native folder `dir`, matched without regard to case when
// the exact name is missing (discs copied from case-insensitive media);
// `dir/name` when neither exists.
std::string ChildNoCase(const std::string& dir, const std::string& name);

// The current folder in Windows form with a trailing separator, and setting it
// (the per-process working folder).
AnsiString GetCurrentFolder();
bool SetCurrentFolder(const AnsiString& folder);

// Restores the current folder it found when it goes, unless released.
class CurrentFolderKeeper {
public:
    CurrentFolderKeeper() : folder_(GetCurrentFolder()) {}
    ~CurrentFolderKeeper() {
        if (restore_)
            SetCurrentFolder(folder_);
    }
    void Restore() {
        SetCurrentFolder(folder_);
        restore_ = false;
    }
    void Keep() { restore_ = false; }
    CurrentFolderKeeper(const CurrentFolderKeeper&) = delete;
    CurrentFolderKeeper& operator=(const CurrentFolderKeeper&) = delete;

private:
    AnsiString folder_;
    bool restore_ = true;
};
