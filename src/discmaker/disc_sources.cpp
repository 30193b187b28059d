/*
 * Turns the record of a disc's sources into text and back. The text is a header, four fields in a
 * fixed order, one numbered line per picture and an end line; the parser takes the lines strictly
 * in that order, so writer and parser must change together. Folder, label and photo names are
 * escaped on the way out and unescaped on the way in, which keeps a blank or newline in them from
 * splitting a line. Parsing fills a local record and hands it over only after the whole text has
 * passed, so a failure leaves the caller's record untouched.
 */
#include "discmaker/disc_sources.h"

#include <cinttypes>
#include <cstdio>
#include <sstream>

#include "vkd/vkd_format.h"

namespace discmaker {

namespace {

constexpr char kHeader[] = "mobra disc sources 1";

// Blanks, backslashes and control bytes as \ooo (so that a value is one
// word and one line); the rest as it is.
std::string Escape(const std::string& s) {
    // Bytes are read as unsigned so that UTF-8 bytes above 0x7F pass through; as negative chars
    // they would fall under the 0x20 test. "a b" becomes "a\040b".
    std::string out;
    for (unsigned char c : s) {
        if (c <= 0x20 || c == '\\' || c == 0x7F) {
            char oct[5];
            std::snprintf(oct, sizeof oct, "\\%03o", c);
            out += oct;
        } else {
            out += char(c);
        }
    }
    return out;
}

bool Unescape(const std::string& s, std::string* out) {
    out->clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            *out += s[i];
            continue;
        }
        // All three digits must lie within the string, so a backslash near the end is refused.
        if (i + 3 >= s.size())
            return false;
        int v = 0;
        for (size_t k = 1; k <= 3; ++k) {
            const char d = s[i + k];
            if (d < '0' || d > '7')
                return false;
            v = v * 8 + (d - '0');
        }
        // Three octal digits reach 511, but a byte ends at 255 (\377).
        if (v > 255)
            return false;
        *out += char(v);
        i += 3;
    }
    return true;
}

// "key rest": the rest after the first blank.
bool Field(const std::string& line, const char* key, std::string* value) {
    const std::string k = std::string(key) + " ";
    if (line.rfind(k, 0) == 0) {
        *value = line.substr(k.size());
        return true;
    }
    // A bare key counts as an empty value, so an empty label survives the loss of its trailing
    // blank.
    if (line == key) {
        value->clear();
        return true;
    }
    return false;
}

} // namespace

std::string SerializeSources(const DiscSources& s) {
    std::string out = std::string(kHeader) + "\n";
    out += "folder " + Escape(s.folder) + "\n";
    out += std::string("fit ") + (s.fit == vkd::FitMode::Crop ? "crop" : "pad") + "\n";
    out += "label " + Escape(s.label) + "\n";
    out += "identity " + s.identity + "\n";
    for (size_t i = 0; i < s.pictures.size(); ++i) {
        const PictureSource& p = s.pictures[i];
        char head[128];
        // The longest head is 88 characters (two 20-digit numbers, a signed 20-character time, 16
        // hex digits, the word and blanks), so 128 holds it.
        std::snprintf(head, sizeof head, "picture %zu %" PRIu64 " %" PRId64 " %016" PRIX64 " ",
                      i + 1, p.fingerprint.size, p.fingerprint.mtimeNs, p.fingerprint.hash);
        out += head + Escape(p.photo) + "\n";
    }
    out += "end\n";
    return out;
}

bool ParseSources(const std::string& text, DiscSources* out) {
    DiscSources s;
    std::istringstream lines(text);
    std::string line, value;
    if (!std::getline(lines, line) || line != kHeader)
        return false;
    if (!std::getline(lines, line) || !Field(line, "folder", &value) ||
        !Unescape(value, &s.folder) || s.folder.empty() || s.folder[0] != '/')
        return false;
    if (!std::getline(lines, line) || !Field(line, "fit", &value) ||
        (value != "pad" && value != "crop"))
        return false;
    s.fit = value == "crop" ? vkd::FitMode::Crop : vkd::FitMode::Pad;
    if (!std::getline(lines, line) || !Field(line, "label", &value) || !Unescape(value, &s.label))
        return false;
    if (!std::getline(lines, line) || !Field(line, "identity", &s.identity) ||
        !vkd::IsValidIdentity(s.identity))
        return false;
    for (;;) {
        if (!std::getline(lines, line))
            return false; // cut short
        if (line == "end")
            break;
        if (!Field(line, "picture", &value) ||
            s.pictures.size() >= size_t(vkd::kMaxOverviewEntries))
            return false;
        unsigned long long number = 0, size = 0, hash = 0;
        long long mtime = 0;
        int used = 0;
        // %n does not count towards the 4 and stores where the photo name begins; it stays 0 if
        // matching stops earlier. Numbers must run 1, 2, 3 without gaps, because a picture's place
        // in the vector is its number less one.
        if (std::sscanf(value.c_str(), "%llu %llu %lld %16llX %n", &number, &size, &mtime, &hash,
                        &used) != 4 ||
            used <= 0 || number != s.pictures.size() + 1)
            return false;
        PictureSource p;
        if (!Unescape(value.substr(size_t(used)), &p.photo) || p.photo.empty())
            return false;
        p.fingerprint = Fingerprint{size, mtime, hash};
        s.pictures.push_back(std::move(p));
    }
    // The newline after "end" yields no further line, but even one extra blank line fails here.
    if (std::getline(lines, line))
        return false; // something after the end
    *out = std::move(s);
    return true;
}

} // namespace discmaker
