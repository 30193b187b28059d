/*
 * Walks an album from header to pages to records and appends text lines to one string. Dumper is
 * the visitor handed to VisitFields, which calls the method matching each field's type; nearly all
 * of them end in Line. The prefix in force is put before every key, so DumpAlbum sets it before a
 * visit and clears it afterwards.
 */
#include "album/album_dump.h"

#include <cinttypes>
#include <cstdio>

#include "album/album_file.h"
#include "platform/cp932.h"

namespace {

// The method names and parameters must fit what the VisitFields templates call; a new field type
// needs a method here as well.
class Dumper {
public:
    std::string out;

    void Line(const std::string& key, const std::string& value) {
        out += prefix_;
        out += key;
        out += ' ';
        out += value;
        out += '\n';
    }
    void SetPrefix(std::string p) { prefix_ = std::move(p); }

    static std::string Hex(uint32_t v) {
        char buf[16];
        // Ten characters and the terminator at most; PRIX32 matches the argument's width on every
        // platform.
        std::snprintf(buf, sizeof buf, "0x%08" PRIX32, v);
        return buf;
    }
    static std::string Double(double d) {
        char buf[40];
        // Seventeen significant digits tell any two different doubles apart, so a comparison of
        // dumps misses no change: 0.1 is written as 0.10000000000000001.
        std::snprintf(buf, sizeof buf, "%.17g", d);
        return buf;
    }

    // The fields of a record, one line each, as VisitFields lists them.
    void Short(const std::string& name, int16_t v) { Int(name, v); }
    // The 64-bit parameter keeps large unsigned values positive: 0xFFFFFFFF is listed as
    // 4294967295, not -1.
    void Int(const std::string& name, int64_t v) { Line(name, std::to_string(v)); }
    void UInt(const std::string& name, int64_t v) { Int(name, v); }
    void Color(const std::string& name, COLORREF c) { Line(name, Hex(c)); }
    void U32(const std::string& name, uint32_t v) { Int(name, v); }
    void Colors(const std::string& name, const std::array<COLORREF, 16>& colors) {
        std::string line;
        for (COLORREF c : colors) {
            if (!line.empty())
                line += ' ';
            line += Hex(c);
        }
        Line(name, line);
    }
    void Rect(const std::string& name, const RECT& r) {
        Line(name, std::to_string(r.left) + " " + std::to_string(r.top) + " " +
                       std::to_string(r.right) + " " + std::to_string(r.bottom));
    }
    void Text(const std::string& name, const AnsiString& s) { Line(name, QuoteText(s)); }
    void Trim(const std::string& name, const Trimming& t) {
        Line(name, Double(t.t0) + " " + Double(t.t1) + " " + Double(t.t2) + " " + Double(t.t3));
    }
    void Font(const std::string& name, const LOGFONT& f) {
        const std::string n = name + ".";
        Int(n + "height", f.lfHeight);
        Int(n + "width", f.lfWidth);
        Int(n + "escapement", f.lfEscapement);
        Int(n + "orientation", f.lfOrientation);
        Int(n + "weight", f.lfWeight);
        Int(n + "italic", f.lfItalic);
        Int(n + "underline", f.lfUnderline);
        Int(n + "strike_out", f.lfStrikeOut);
        Int(n + "char_set", f.lfCharSet);
        Int(n + "out_precision", f.lfOutPrecision);
        Int(n + "clip_precision", f.lfClipPrecision);
        Int(n + "quality", f.lfQuality);
        Int(n + "pitch_and_family", f.lfPitchAndFamily);
        // The length is worked out first, because the name sits in a fixed array and is passed on
        // as counted bytes.
        Text(n + "face_name", AnsiString::FromBytes(f.lfFaceName, FaceNameLength(f)));
    }
    // The count is listed with the frames, after the orientation.
    void FrameCount(const std::vector<AnimationFrame>&) {}
    void Frames(const std::vector<AnimationFrame>& frames) {
        Int("frame_count", static_cast<int64_t>(frames.size()));
        for (size_t i = 0; i < frames.size(); ++i)
            Line("frame[" + std::to_string(i) + "]", std::to_string(frames[i].imageNumber) + " " +
                                                         std::to_string(frames[i].orientation));
    }

private:
    std::string prefix_;
};

} // namespace

// The bytes become UTF-8 before they are escaped. A CP932 double-byte character can have 0x5C, the
// backslash, as its second byte, and escaping the raw bytes would split it.
std::string QuoteText(const AnsiString& text) {
    const std::string utf8 = Cp932ToUtf8(text.bytes());
    std::string out = "\"";
    for (char ch : utf8) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass the test for
        // control characters below.
        const unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            // A raw control character could break the rule of one line per field; 0x1B becomes
            // \x1B.
            if (c < 0x20 || c == 0x7F) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\x%02X", c);
                out += buf;
            } else {
                out += ch;
            }
        }
    }
    out += '"';
    return out;
}

std::string DumpAlbum(const CAlbumFile& album) {
    Dumper d;
    d.Line("layout", album.IsLegacyLayout() ? "legacy" : "current");
    d.SetPrefix("header.");
    VisitFields(album.Header(), d);
    // Without this the page lines would also begin with "header.".
    d.SetPrefix("");
    d.Int("pages", static_cast<int64_t>(album.Pages().size()));
    for (size_t i = 0; i < album.Pages().size(); ++i) {
        const CAlbumPage& page = *album.Pages()[i];
        // The index is the position in the list; the page's own number goes on a separate line, so
        // both order and numbering show up in a comparison.
        const std::string pageKey = "page[" + std::to_string(i) + "]";
        d.Int(pageKey + ".number", page.number);
        d.Int(pageKey + ".records", static_cast<int64_t>(page.records.size()));
        for (size_t j = 0; j < page.records.size(); ++j) {
            const CObjectRecord& rec = page.records[j];
            d.SetPrefix(pageKey + ".record[" + std::to_string(j) + "].");
            d.Line("kind", std::to_string(rec.Kind()) + " " + ObjectKindName(rec.Kind()));
            // The generic lambda is instantiated for each sub-record type, which picks that type's
            // VisitFields; the keys come out like page[0].record[2].kind.
            std::visit([&d](const auto& sub) { VisitFields(sub, d); }, rec.Sub());
            d.SetPrefix("");
        }
    }
    return d.out;
}
