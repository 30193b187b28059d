// Images from outside the album put into its bitmap folder, so that the
// album stays whole when it is moved with its folder: an image is copied in
// (the folder made when it is missing) under a name that no other file has
// there, and bitmap pictures name it by that name. One place for every way
// an outside image comes in (files dropped from the desktop, pictures pasted).
#pragma once

#include <QString>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/ansi_string.h"
#include "platform/win_types.h"

class CDovuView;

// Message ids of outside images.
namespace outside_msg {
constexpr int kNotImage = 3100;   // the files named, one a line
constexpr int kCannotCopy = 3101; // with the system's reason
} // namespace outside_msg

// The bitmap folder of the album as a native path (without a trailing '/').
std::string BitmapFolderPath();

// `bytes` as a new file of the bitmap folder, named after `wanted` (a file
// name; characters the album's names cannot hold become '_'): the name
// itself when no file has it, else "NAME-2.EXT", "NAME-3.EXT", ...; a file of
// the folder that already holds exactly these bytes under one of those
// names is taken instead. `name` is the file's name in the album's form.
// False (with the system's reason) when the folder cannot be made or the
// file not written; nothing is left behind then.
bool PutImageIntoBitmapFolder(std::span<const uint8_t> bytes, const QString& wanted,
                              AnsiString& name, std::string& error);
// The same for the image file `path` (native): a file of the bitmap folder
// whose name the album can hold is taken as it is, any other is copied in.
bool PutImageFileIntoBitmapFolder(const std::string& path, AnsiString& name, std::string& error);

// Image files dropped on the page at page point `at`: each becomes a bitmap
// picture there (the later ones a little further down and right), all of
// them one undo step. Files that are not images the bitmap folder can show,
// and files that cannot be copied, are named in a message; the others are
// placed. The number of pictures placed.
int DropImageFiles(CDovuView& view, const std::vector<std::string>& files, POINT at);
