/*
 * Runs text through two iconv converters, one for each direction, opened on first use and kept for
 * the life of the process. Both go through one routine that stops at the first bad sequence.
 * Decoding then falls back to single characters, while encoding and validation hand the failure to
 * the caller.
 */
#include "platform/cp932.h"

#include <cerrno>
#include <iconv.h>
#include <mutex>

namespace {

struct Converter {
    explicit Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {}
    iconv_t cd;
    std::mutex lock;

    bool Run(std::string_view in, std::string& out) {
        // The descriptor carries conversion state and is shared by all callers, so a whole run
        // holds the lock.
        std::lock_guard guard(lock);
        if (cd == reinterpret_cast<iconv_t>(-1))
            return false;
        // Clears state that an earlier failed run may have left.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char buf[256];
        char* src = const_cast<char*>(in.data());
        size_t left = in.size();
        while (left > 0) {
            char* dst = buf;
            size_t room = sizeof buf;
            size_t r = iconv(cd, &src, &left, &dst, &room);
            out.append(buf, static_cast<size_t>(dst - buf));
            // E2BIG only means that buf is full; iconv has advanced src and left, so the loop goes
            // on.
            if (r == static_cast<size_t>(-1) && errno != E2BIG)
                return false;
        }
        char* dst = buf;
        size_t room = sizeof buf;
        iconv(cd, nullptr, nullptr, &dst, &room);
        out.append(buf, static_cast<size_t>(dst - buf));
        return true;
    }
};

Converter& ToUtf8() {
    static Converter c("UTF-8", "CP932");
    return c;
}
Converter& FromUtf8() {
    static Converter c("CP932", "UTF-8");
    return c;
}

bool IsLead(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

} // namespace

std::string Cp932ToUtf8(std::string_view in) {
    std::string out;
    out.reserve(in.size() * 3 / 2);
    if (ToUtf8().Run(in, out))
        return out;
    // Character by character, so that only the bad bytes become marks.
    out.clear();
    for (size_t i = 0; i < in.size();) {
        // A lead byte at the very end stands alone: 41 82 gives A and one mark.
        size_t n = (IsLead(static_cast<unsigned char>(in[i])) && i + 1 < in.size()) ? 2 : 1;
        std::string one;
        if (ToUtf8().Run(in.substr(i, n), one))
            out += one;
        else
            out += "\xEF\xBF\xBD";
        i += n;
    }
    return out;
}

bool Utf8ToCp932(std::string_view utf8, std::string& out) {
    out.clear();
    return FromUtf8().Run(utf8, out);
}

bool IsValidCp932(std::string_view cp932) {
    std::string ignored;
    return ToUtf8().Run(cp932, ignored);
}
