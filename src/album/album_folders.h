// The folders that belong to an album: the sound and bitmap folders are kept
// relative to the album's own folder (".\Sound\") or on its drive.
#pragma once

#include "platform/ansi_string.h"

// The folder to use for a sound or bitmap folder: one beginning with ".."
// stands as it is (relative to the current folder); one beginning with a
// single "." is taken below `albumFolder` (".\Sound\" under "C:\ALBUMS\" is
// "C:\ALBUMS\Sound\", a lone "." is `albumFolder` with its separator); any
// other stands as it is.
AnsiString ResolveFolder(const AnsiString& folder, const AnsiString& albumFolder);
// The same under the program's AlbumFolder.
AnsiString ResolveFolder(const AnsiString& folder);
// `folder` with the drive of `albumPath` in front when it begins neither with
// "." nor with a drive ("\ALBUM\SOUND\" of "E:\A.ALB" is "E:\ALBUM\SOUND\").
AnsiString WithAlbumDrive(const AnsiString& folder, const AnsiString& albumPath);
// Drive and folder of `path` with a trailing separator; `fallback` when the
// path has none.
AnsiString AlbumFolderOf(const AnsiString& path, const AnsiString& fallback);
