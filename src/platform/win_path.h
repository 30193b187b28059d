// Windows-form path texts as album files hold them ("E:\ALBUM\SOUND\",
// ".\Sound\", "C:\PHOTO\A.BMP"). Both '\' and '/' separate. The logic works on
// CP932 bytes: the trail byte of a double-byte character is never a separator.
#pragma once

#include "platform/ansi_string.h"

struct PathParts {
    AnsiString drive; // "E:" or empty
    AnsiString dir;   // "\ALBUM\SOUND\" (with its trailing separator) or empty
    AnsiString fname; // name without extension
    AnsiString ext;   // ".wav" (with its dot) or empty
};

bool IsPathSeparator(char c);
// A first byte from 'A' to 'z' followed by ':'.
bool StartsWithDrive(const AnsiString& path);
PathParts SplitPath(const AnsiString& path);
AnsiString MakePath(const PathParts& parts);
// Drive and folder with its trailing separator: "E:\ALBUM\" of "E:\ALBUM\A.ALB".
AnsiString FolderOf(const AnsiString& path);
// Name and extension: "A.ALB".
AnsiString FileNameOf(const AnsiString& path);
bool EndsWithSeparator(const AnsiString& path);
AnsiString WithTrailingSeparator(const AnsiString& path);
// Drops one trailing separator, but keeps a bare root ("\" or "E:\").
AnsiString WithoutTrailingSeparator(const AnsiString& path);
// Equal without regard to the case of Latin letters, '\' and '/' alike.
bool PathEqualsNoCase(const AnsiString& a, const AnsiString& b);
