// CP932 <-> UTF-8 through iconv, for code without Qt.
#pragma once

#include <string>
#include <string_view>

// Invalid CP932 bytes become U+FFFD; never fails.
std::string Cp932ToUtf8(std::string_view cp932);
// False when a character has no CP932 form (`out` is then unspecified).
bool Utf8ToCp932(std::string_view utf8, std::string& out);
// False on bytes that are not valid CP932.
bool IsValidCp932(std::string_view cp932);
