// Image files dropped on the page from the desktop's file manager: each
// becomes a bitmap picture where it lands, its file put into the album's
// bitmap folder the one way every outside image goes in (view/album_clipboard.h),
// so that the album stays whole when it is moved with its folder.
#pragma once

#include <string>
#include <vector>

#include "platform/win_types.h"

class CDovuView;

// Message ids of dropped files.
namespace outside_msg {
constexpr int kNotImage = 3100; // the files named, one a line
} // namespace outside_msg

// Image files dropped on the page at page point `at`: each becomes a bitmap
// picture there (the later ones a little further down and right), all of
// them one undo step. A file of the bitmap folder is taken as it is; any
// other is copied in under a name that overwrites nothing. Files that are
// not images the bitmap folder can show are named in a message, a file that
// cannot be copied says why; the others are placed. The number placed.
int DropImageFiles(CDovuView& view, const std::vector<std::string>& files, POINT at);
