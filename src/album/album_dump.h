// A text form of the album in memory, one field per line ("key value"), used by
// `albumtool dump` and by tests to compare albums. The format is described in
// docs/albumtool.md.
#pragma once

#include <string>

#include "platform/ansi_string.h"

class CAlbumFile;

std::string DumpAlbum(const CAlbumFile& album);
// A text as a quoted UTF-8 string: \ " and control characters escaped
// (\r \n \t \xHH); bytes that are not CP932 appear as U+FFFD.
std::string QuoteText(const AnsiString& text);
