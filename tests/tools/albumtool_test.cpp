/*
 * Runs albumtool's dump, upgrade and sample commands as child processes and compares what they
 * print or write with exact expectations. Input albums come from the byte Builder of the test
 * support, in a chosen layout and version, so the tool's reading is checked against bytes laid out
 * independently of the run. KnownPage and KnownHeader describe one album whose dump is kKnownDump,
 * and the three must be changed together. The last two tests fix the exit codes: 2 with a single
 * line of error for a bad file, 1 with the usage text for a bad command line.
 */
#include <QProcess>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>

#include "album/album_file.h"
#include "album/support/album_bytes.h"
#include "album/support/album_fixture.h"
#include "support/temp_dir.h"

using album_bytes::Builder;
using album_bytes::Layout;

namespace {

struct ToolRun {
    // Stays -1 when the tool does not end in time, so such a run cannot pass for one of the tool's
    // own exit codes.
    int exitCode = -1;
    std::string out;
    std::string err;
};

ToolRun Albumtool(const QStringList& args) {
    QProcess p;
    p.start(QString::fromUtf8(MOBRA_ALBUMTOOL_PATH), args);
    ToolRun r;
    if (!p.waitForFinished(30000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput().toStdString();
    r.err = p.readAllStandardError().toStdString();
    return r;
}

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// One page 3 with a mount, a Japanese two-line caption and an animation.
CAlbumPage KnownPage() {
    // The page is number 3 although it is the only one, so the dump has to keep the index in
    // page[0] apart from the page's own number.
    CAlbumPage page(3);
    MountRecord m;
    m.rect = MakeRect(0, 0, 640, 480);
    // Three different bytes, so a dump that swapped the colour's channels would not match.
    m.backgroundColor = 0x00112233;
    m.pattern = 2;
    m.soundFile = AnsiString::Ascii("C:\\WAV\\UMI");
    m.soundOn = 1;
    m.effect = kPageEffectFadeIn;
    page.records.emplace_back(m);
    CaptionRecord c;
    // The negative left edge shows that coordinates are read and printed as signed numbers.
    c.rect = MakeRect(-8, 10, 200, 60);
    c.textColor = 0x000000FF;
    c.backgroundColor = 0x00FFFFFF;
    c.backgroundOn = 1;
    // Six two-byte Shift_JIS characters, a CR LF and a quoted letter, 17 bytes in all. The dump
    // must turn the characters into UTF-8 and write the rest as \r\n and \".
    c.text = album_fixture::Sjis({0x83, 0x4C, 0x83, 0x83, 0x83, 0x76, 0x83, 0x56, 0x83, 0x87, 0x83,
                                  0x93, 0x0D, 0x0A, '"', 'A', '"'});
    c.font.lfHeight = -16;
    c.font.lfWeight = 400;
    c.font.lfCharSet = 128;
    c.font.lfFaceName[0] = 'G';
    page.records.emplace_back(c);
    AnimationRecord a;
    a.frame.rect = MakeRect(10, 20, 170, 130);
    a.frame.frameColor = 0x00FFFFFF;
    a.frame.frameWidth = kFrameThin;
    a.frame.frameShape = kShapeCircle;
    // Halves and quarters have exact binary values, so their decimal text in the dump does not
    // depend on rounding.
    a.frame.trimming = Trimming{0.5, 1.0, 1.0, 0.25};
    a.imageNumber = 4;
    a.speed = kSpeedSlow;
    a.orientation = kOrientation90;
    // Each frame pairs an image number with an orientation. The dump prints the stored codes, not
    // degrees: kOrientation90 above appears as 7 and kOrientation270 here as 4.
    a.frames = {{5, kOrientation0}, {6, kOrientation270}};
    page.records.emplace_back(a);
    return page;
}

// The bitmap folder, disc identity and animation wait are left unset on purpose of the dump, which
// must still print them, as "" and 0.
AlbumHeader KnownHeader() {
    AlbumHeader h;
    h.soundFolder = AnsiString::Ascii(".\\Sound\\");
    h.customColors[0] = 0x00FFFFFF;
    h.pageCount = 1;
    h.waitNextPage = 20000;
    h.waitZoom = 10000;
    h.editRect = MakeRect(0, 0, 640, 480);
    h.discResolutionLimit = 3;
    return h;
}

// The raw string holds the output character for character: the doubled backslashes are the tool's
// own escaping, not C++'s. Line order and the final newline count too. KnownPage does not set the
// sound loop, yet the dump has to show it as 1.
const char* const kKnownDump = R"(layout legacy
header.sound_folder ".\\Sound\\"
header.bitmap_folder ""
header.disc_identity ""
header.custom_colors 0x00FFFFFF 0x00000000 0x00000000 0x00000000 0x00000000 0x00000000 0x00000000 0x00000000 0x00000000 0x00000000 0x00000000 0x00000000 0x00000000 0x00000000 0x00000000 0x00000000
header.page_count 1
header.wait_next_page 20000
header.wait_zoom 10000
header.wait_animation 0
header.edit_rect 0 0 640 480
header.disc_resolution_limit 3
pages 1
page[0].number 3
page[0].records 3
page[0].record[0].kind 1 mount
page[0].record[0].rect 0 0 640 480
page[0].record[0].background_color 0x00112233
page[0].record[0].pattern 2
page[0].record[0].sound_file "C:\\WAV\\UMI"
page[0].record[0].sound_on 1
page[0].record[0].effect 5
page[0].record[0].sound_loop 1
page[0].record[1].kind 3 caption
page[0].record[1].rect -8 10 200 60
page[0].record[1].text_color 0x000000FF
page[0].record[1].background_color 0x00FFFFFF
page[0].record[1].background_on 1
page[0].record[1].text "キャプション\r\n\"A\""
page[0].record[1].font.height -16
page[0].record[1].font.width 0
page[0].record[1].font.escapement 0
page[0].record[1].font.orientation 0
page[0].record[1].font.weight 400
page[0].record[1].font.italic 0
page[0].record[1].font.underline 0
page[0].record[1].font.strike_out 0
page[0].record[1].font.char_set 128
page[0].record[1].font.out_precision 0
page[0].record[1].font.clip_precision 0
page[0].record[1].font.quality 0
page[0].record[1].font.pitch_and_family 0
page[0].record[1].font.face_name "G"
page[0].record[2].kind 6 animation
page[0].record[2].rect 10 20 170 130
page[0].record[2].frame_color 0x00FFFFFF
page[0].record[2].frame_width 2
page[0].record[2].frame_shape 1
page[0].record[2].color_effect 0
page[0].record[2].trimming 0.5 1 1 0.25
page[0].record[2].image_number 4
page[0].record[2].speed 2
page[0].record[2].orientation 7
page[0].record[2].frame_count 2
page[0].record[2].frame[0] 5 0
page[0].record[2].frame[1] 6 4
)";

TEST(Albumtool, DumpPrintsTheDocumentedLines) {
    TempDir dir;
    const CAlbumPage page = KnownPage();
    WriteAllBytes(dir.file("k.alb"),
                  Builder(Layout::Legacy).File("MOBRA-V1.95", KnownHeader(), {&page}).data);
    const ToolRun r = Albumtool({"dump", Q(dir.file("k.alb"))});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, kKnownDump);
    EXPECT_EQ(r.err, "");
}

TEST(Albumtool, UpgradeWritesTheCurrentLayout) {
    TempDir dir;
    const auto pages = album_fixture::Pages();
    const AlbumHeader header = album_fixture::Header(2);
    WriteAllBytes(
        dir.file("old.alb"),
        Builder(Layout::Legacy).File("MOBRA-V1.96", header, album_fixture::View(pages)).data);
    // The upgraded file must equal, byte for byte, what the Builder lays out for the same header
    // and pages in the current layout, so a lost field, a changed order or a wrong version text
    // all fail here.
    const ToolRun r = Albumtool({"upgrade", Q(dir.file("old.alb")), Q(dir.file("new.alb"))});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(
        ReadAllBytes(dir.file("new.alb")),
        Builder(Layout::Current).File("MOBRA-V2.00", header, album_fixture::View(pages)).data);
}

TEST(Albumtool, SampleHoldsEveryKind) {
    TempDir dir;
    ASSERT_EQ(Albumtool({"sample", Q(dir.file("s.alb"))}).exitCode, 0);
    CAlbumFile album;
    album.SetFilePath(AnsiString::Ascii(dir.file("s.alb")));
    ASSERT_EQ(album.Read(), kLoadOk);
    std::set<int> kinds;
    bool japanese = false;
    for (const auto& page : album.Pages())
        for (const CObjectRecord& rec : page->records) {
            kinds.insert(rec.Kind());
            // Other kinds of record give null here. A first byte of 0x80 or above cannot be ASCII,
            // which is taken as the sign of Japanese text.
            if (const auto* c = rec.Get<CaptionRecord>())
                japanese = japanese || (!c->text.empty() && c->text.at(0) >= 0x80);
        }
    // Comparing whole sets fails on a missing kind and also on one not listed, such as 5.
    EXPECT_EQ(kinds, (std::set<int>{1, 2, 3, 4, 6, 7, 8}));
    EXPECT_TRUE(japanese);
    EXPECT_EQ(album.Header().pageCount, album.Pages().size());
}

TEST(Albumtool, BadFilesExitTwoWithOneLine) {
    TempDir dir;
    std::vector<uint8_t> notAlbum = {'X', 'O', 'B', 'R', 'A', '-', 'V', '2', '.', '0', '0'};
    WriteAllBytes(dir.file("x.alb"), notAlbum);
    // The signature is right this time, but the file ends one byte after it, so the failure comes
    // from reading on, not from recognising the format.
    WriteAllBytes(dir.file("cut.alb"),
                  {'M', 'O', 'B', 'R', 'A', '-', 'V', '2', '.', '0', '0', 200});
    struct Case {
        QStringList args;
        std::string file;
        // Only the beginning of the reason; the tool may add more on the same line.
        std::string reason;
    };
    const Case cases[] = {
        {{"dump", Q(dir.file("x.alb"))}, dir.file("x.alb"), "not an album file (-4)"},
        {{"dump", Q(dir.file("cut.alb"))}, dir.file("cut.alb"), "cannot be read"},
        {{"dump", Q(dir.file("none.alb"))}, dir.file("none.alb"), "cannot be read"},
        {{"upgrade", Q(dir.file("x.alb")), Q(dir.file("y.alb"))},
         dir.file("x.alb"),
         "not an album"},
        {{"sample", Q(dir.file("no/dir/s.alb"))}, dir.file("no/dir/s.alb"), "cannot be written"},
    };
    for (const Case& c : cases) {
        const ToolRun r = Albumtool(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.file;
        EXPECT_EQ(r.out, "");
        // Searching backwards from position 0 makes this a test of how the text starts, so nothing
        // may be printed before the message.
        EXPECT_EQ(r.err.rfind("albumtool: " + c.file + ": " + c.reason, 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    // The failed upgrade must not leave a target file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.file("y.alb")));
}

TEST(Albumtool, UsageErrorsExitOne) {
    // Covers no command, too few arguments, too many and an unknown command. The names need not
    // exist, since the tool has to refuse before it looks at files.
    const QStringList cases[] = {
        {}, {"dump"}, {"dump", "a", "b"}, {"upgrade", "a"}, {"frobnicate", "a"}};
    for (const QStringList& args : cases) {
        const ToolRun r = Albumtool(args);
        EXPECT_EQ(r.exitCode, 1) << args.join(' ').toStdString();
        EXPECT_NE(r.err.find("usage"), std::string::npos);
    }
}

} // namespace
