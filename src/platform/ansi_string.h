// The model's texts: CP932 bytes exactly as album files hold them. Kept apart
// from UTF-8 so that a file read and written back stays the same byte for byte
// and byte-wise limits and rules apply directly.
#pragma once

#include <compare>
#include <cstddef>
#include <string>
#include <string_view>

class QString; // the conversions live in the Qt layer (ansi_string_qt.cpp)

class AnsiString {
public:
    AnsiString() = default;
    // Bytes taken as CP932 without conversion.
    explicit AnsiString(std::string bytes) : bytes_(std::move(bytes)) {}
    static AnsiString FromBytes(const char* data, size_t size) {
        return AnsiString(std::string(data, size));
    }
    // For literals that are plain ASCII (paths, tags); ASCII is the same in CP932.
    static AnsiString Ascii(std::string_view ascii) { return AnsiString(std::string(ascii)); }
    // For texts the program itself makes (samples, demos): UTF-8 that must
    // have a CP932 form; anything else is a programming error and aborts.
    static AnsiString Literal(std::string_view utf8);

    // Converts text a person entered or chose. Refuses (returns false, `out`
    // untouched) when a character has no CP932 form; `bad` then names it.
    static bool FromQString(const QString& text, AnsiString& out, QString* bad = nullptr);

    // For showing, measuring and native file names. Bytes that are not valid
    // CP932 appear as U+FFFD.
    QString ToQString() const;

    const std::string& bytes() const { return bytes_; }
    const char* data() const { return bytes_.data(); }
    size_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }
    unsigned char at(size_t i) const { return static_cast<unsigned char>(bytes_[i]); }
    void clear() { bytes_.clear(); }

    AnsiString& operator+=(const AnsiString& o) {
        bytes_ += o.bytes_;
        return *this;
    }
    AnsiString& operator+=(char c) {
        bytes_ += c;
        return *this;
    }
    friend AnsiString operator+(AnsiString a, const AnsiString& b) { return a += b; }
    AnsiString Mid(size_t pos, size_t n = std::string::npos) const {
        return pos >= bytes_.size() ? AnsiString() : AnsiString(bytes_.substr(pos, n));
    }
    AnsiString Left(size_t n) const { return Mid(0, n); }

    friend bool operator==(const AnsiString&, const AnsiString&) = default;
    friend auto operator<=>(const AnsiString&, const AnsiString&) = default;

    // Comparison without regard to the case of single-byte Latin letters; the
    // trail byte of a double-byte character is compared exactly.
    bool EqualsNoCase(const AnsiString& other) const;
    // The same text with single-byte Latin letters upper-cased.
    AnsiString ToUpper() const;

private:
    std::string bytes_;
};

// True for a byte that starts a two-byte CP932 character.
constexpr bool IsCp932LeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Byte length of the character that starts at `i` (1 or 2; 1 for a lead byte
// with no trail byte).
size_t Cp932CharLength(const std::string& s, size_t i);
