#include "album/album_folders.h"

#include "album/program_values.h"
#include "platform/win_path.h"

AnsiString ResolveFolder(const AnsiString& folder, const AnsiString& albumFolder) {
    if (folder.empty() || folder.at(0) != '.')
        return folder;
    if (folder.size() >= 2 && folder.at(1) == '.')
        return folder;
    // A lone "." is the album's folder itself, separator included, so that
    // names can be put after it like after any other folder.
    if (folder.size() == 1)
        return albumFolder;
    AnsiString base = albumFolder;
    if (EndsWithSeparator(base))
        base = base.Left(base.size() - 1);
    return base + folder.Mid(1);
}

AnsiString ResolveFolder(const AnsiString& folder) {
    return ResolveFolder(folder, Program().albumFolder);
}

AnsiString WithAlbumDrive(const AnsiString& folder, const AnsiString& albumPath) {
    if ((!folder.empty() && folder.at(0) == '.') || StartsWithDrive(folder))
        return folder;
    return SplitPath(albumPath).drive + folder;
}

AnsiString AlbumFolderOf(const AnsiString& path, const AnsiString& fallback) {
    const AnsiString folder = FolderOf(path);
    return folder.empty() ? fallback : WithTrailingSeparator(folder);
}
