/*
 * Finds character boundaries in CP932 bytes and builds case folding, comparison and literals on
 * them.
 */
#include "platform/ansi_string.h"

#include <cstdio>
#include <cstdlib>

#include "platform/cp932.h"

size_t Cp932CharLength(const std::string& s, size_t i) {
    // The bound keeps a lone lead byte at the end from counting a byte that is not there.
    if (IsCp932LeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size())
        return 2;
    return 1;
}

bool AnsiString::EqualsNoCase(const AnsiString& other) const {
    // Upper-casing never changes the length, so different sizes settle it without copying.
    return size() == other.size() && ToUpper() == other.ToUpper();
}

AnsiString AnsiString::ToUpper() const {
    std::string s = bytes_;
    for (size_t i = 0; i < s.size();) {
        const size_t n = Cp932CharLength(s, i);
        // A trail byte can equal a letter: in 0x83 0x61 the 0x61 is no 'a' and must stay.
        if (n == 1 && s[i] >= 'a' && s[i] <= 'z')
            s[i] = static_cast<char>(s[i] - 'a' + 'A');
        i += n;
    }
    return AnsiString(std::move(s));
}

AnsiString AnsiString::Literal(std::string_view utf8) {
    std::string bytes;
    if (!Utf8ToCp932(utf8, bytes)) {
        std::fprintf(stderr, "text without a CP932 form: %.*s\n", static_cast<int>(utf8.size()),
                     utf8.data());
        std::abort();
    }
    return AnsiString(std::move(bytes));
}
