#include "album/album_dump.h"

#include <cinttypes>
#include <cstdio>

#include "album/album_file.h"
#include "platform/cp932.h"

namespace {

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
    void Int(const std::string& key, int64_t v) { Line(key, std::to_string(v)); }
    void Color(const std::string& key, uint32_t c) { Line(key, Hex(c)); }
    void Text(const std::string& key, const AnsiString& s) { Line(key, QuoteText(s)); }
    void Rect(const std::string& key, const RECT& r) {
        Line(key, std::to_string(r.left) + " " + std::to_string(r.top) + " " +
                      std::to_string(r.right) + " " + std::to_string(r.bottom));
    }
    void Trim(const std::string& key, const Trimming& t) {
        Line(key, Double(t.t0) + " " + Double(t.t1) + " " + Double(t.t2) + " " + Double(t.t3));
    }
    void SetPrefix(std::string p) { prefix_ = std::move(p); }

    static std::string Hex(uint32_t v) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "0x%08" PRIX32, v);
        return buf;
    }
    static std::string Double(double d) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.17g", d);
        return buf;
    }

    void Frame(const FrameAttributes& f) {
        Rect("rect", f.rect);
        Color("frame_color", f.frameColor);
        Int("frame_width", f.frameWidth);
        Int("frame_shape", f.frameShape);
        Int("color_effect", f.colorEffect);
        Trim("trimming", f.trimming);
    }

    void Sub(const MountRecord& m) {
        Rect("rect", m.rect);
        Color("background_color", m.backgroundColor);
        Int("pattern", m.pattern);
        Text("sound_file", m.soundFile);
        Int("sound_on", m.soundOn);
        Int("effect", m.effect);
        Int("sound_loop", m.soundLoop);
    }
    void Sub(const PictureRecord& p) {
        Frame(p.frame);
        Int("image_number", p.imageNumber);
        Int("orientation", p.orientation);
    }
    void Sub(const CaptionRecord& c) {
        Rect("rect", c.rect);
        Color("text_color", c.textColor);
        Color("background_color", c.backgroundColor);
        Int("background_on", c.backgroundOn);
        Text("text", c.text);
        const LOGFONT& f = c.font;
        Int("font.height", f.lfHeight);
        Int("font.width", f.lfWidth);
        Int("font.escapement", f.lfEscapement);
        Int("font.orientation", f.lfOrientation);
        Int("font.weight", f.lfWeight);
        Int("font.italic", f.lfItalic);
        Int("font.underline", f.lfUnderline);
        Int("font.strike_out", f.lfStrikeOut);
        Int("font.char_set", f.lfCharSet);
        Int("font.out_precision", f.lfOutPrecision);
        Int("font.clip_precision", f.lfClipPrecision);
        Int("font.quality", f.lfQuality);
        Int("font.pitch_and_family", f.lfPitchAndFamily);
        Text("font.face_name", AnsiString::FromBytes(f.lfFaceName, FaceNameLength(f)));
    }
    void Sub(const BitmapPictureRecord& b) {
        Frame(b.frame);
        Text("path", b.path);
        Int("orientation", b.orientation);
        Rect("extent", b.extent);
    }
    void Sub(const AnimationRecord& a) {
        Frame(a.frame);
        Int("image_number", a.imageNumber);
        Int("speed", a.speed);
        Int("orientation", a.orientation);
        Int("frame_count", static_cast<int64_t>(a.frames.size()));
        for (size_t i = 0; i < a.frames.size(); ++i)
            Line("frame[" + std::to_string(i) + "]", std::to_string(a.frames[i].imageNumber) + " " +
                                                         std::to_string(a.frames[i].orientation));
    }
    void Sub(const ZoomPictureRecord& z) {
        Frame(z.frame);
        Int("image_number", z.imageNumber);
        Int("orientation", z.orientation);
        Int("zoom_speed", z.zoomSpeed);
        Rect("zoom_rect", z.zoomRect);
        Int("zoom_color_effect", z.zoomColorEffect);
        Trim("zoom_trimming", z.zoomTrimming);
    }
    void Sub(const ZoomBitmapPictureRecord& z) {
        Frame(z.frame);
        Text("path", z.path);
        Int("orientation", z.orientation);
        Rect("extent", z.extent);
        Int("zoom_speed", z.zoomSpeed);
        Rect("zoom_rect", z.zoomRect);
        Int("zoom_color_effect", z.zoomColorEffect);
        Trim("zoom_trimming", z.zoomTrimming);
    }

private:
    std::string prefix_;
};

} // namespace

std::string QuoteText(const AnsiString& text) {
    const std::string utf8 = Cp932ToUtf8(text.bytes());
    std::string out = "\"";
    for (char ch : utf8) {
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
    const AlbumHeader& h = album.Header();
    d.Line("layout", album.IsLegacyLayout() ? "legacy" : "current");
    d.Text("header.sound_folder", h.soundFolder);
    d.Text("header.bitmap_folder", h.bitmapFolder);
    d.Text("header.disc_identity", h.discIdentity);
    std::string colors;
    for (COLORREF c : h.customColors) {
        if (!colors.empty())
            colors += ' ';
        colors += Dumper::Hex(c);
    }
    d.Line("header.custom_colors", colors);
    d.Int("header.page_count", h.pageCount);
    d.Int("header.wait_next_page", h.waitNextPage);
    d.Int("header.wait_zoom", h.waitZoom);
    d.Int("header.wait_animation", h.waitAnimation);
    d.Rect("header.edit_rect", h.editRect);
    d.Int("header.disc_resolution_limit", h.discResolutionLimit);
    d.Int("pages", static_cast<int64_t>(album.Pages().size()));
    for (size_t i = 0; i < album.Pages().size(); ++i) {
        const CAlbumPage& page = *album.Pages()[i];
        const std::string pageKey = "page[" + std::to_string(i) + "]";
        d.Int(pageKey + ".number", page.number);
        d.Int(pageKey + ".records", static_cast<int64_t>(page.records.size()));
        for (size_t j = 0; j < page.records.size(); ++j) {
            const CObjectRecord& rec = page.records[j];
            d.SetPrefix(pageKey + ".record[" + std::to_string(j) + "].");
            d.Line("kind", std::to_string(rec.Kind()) + " " + ObjectKindName(rec.Kind()));
            std::visit([&d](const auto& sub) { d.Sub(sub); }, rec.Sub());
            d.SetPrefix("");
        }
    }
    return d.out;
}
