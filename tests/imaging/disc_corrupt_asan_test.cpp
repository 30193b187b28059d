// Damaged discs and bitmaps: every operation reports a failure and none reads
// or writes outside its memory (this program also runs under the sanitizers).
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstring>

#include "imaging/disc_access.h"
#include "imaging/disc_overview.h"
#include "imaging/disc_services.h"
#include "imaging/image_base.h"
#include "imaging/support/disc_fixture.h"
#include "platform/dib.h"
#include "support/temp_dir.h"

namespace {

using disc_fixture::DiscDrives;
using disc_fixture::DiscLayout;

// Stores the value least significant byte first, the order DIB headers use, whatever the byte
// order of the machine: Put32(b, 4, 0x7FFFFFFF) leaves FF FF FF 7F in bytes 4 to 7. The vector is
// not grown, so it must already hold at least at + 4 bytes.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// A damaged overview file is refused or read; whatever it holds, the overview
// operations return a status and the drawing stays inside the page.
TEST(DamagedOverview, EveryOperationReturnsAStatus) {
    TempDir tmp;
    DiscDrive().clear();
    DiscIdentity().clear();
    DiscLayout layout;
    layout.entries = 3;
    layout.orientations = {7, 3, 4};
    disc_fixture::MakeDisc(tmp.path(), layout);
    DiscDrives drives({tmp.path().string()});
    const std::string file = (tmp.path() / "velkon" / "overview.vkd").string();
    const std::vector<uint8_t> good = ReadAllBytes(file);
    ASSERT_GT(good.size(), 200u);
    const AnsiString path = AnsiString::Ascii("D:\\velkon\\overview.vkd");
    const AnsiString drive = AnsiString::Ascii("D:");

    std::vector<std::vector<uint8_t>> damaged;
    // The first cut is at 0, an empty file, and the others are spread evenly below the full
    // length: 2400 bytes give steps of 100 and cuts from 0 to 2300.
    for (size_t cut = 0; cut < good.size(); cut += std::max<size_t>(1, good.size() / 24))
        damaged.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
    const size_t step = std::max<size_t>(1, good.size() / 150);
    // Each of the first 128 bytes is damaged in turn, and about 150 samples stand for the rest:
    // with 15000 bytes the step is 100, so 127 is followed by 128, then 228, 328 and so on.
    for (size_t at = 0; at < good.size(); at += (at < 128 ? 1 : step)) {
        for (uint8_t x : {uint8_t{0xFF}, uint8_t{0x80}}) {
            std::vector<uint8_t> bytes = good;
            bytes[at] ^= x;
            damaged.push_back(std::move(bytes));
        }
    }

    for (const std::vector<uint8_t>& bytes : damaged) {
        WriteAllBytes(file, bytes);
        CDiscOverview overview;
        const int count = overview.CountEntries(path);
        EXPECT_TRUE(count == -1 || count == -3 || count == -4 || (count >= 0 && count <= 32767));
        overview.PrefetchEntry(path, 1);
        QImage page(300, 300, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter p(&page);
        // The undamaged file has three entries, so 1 and 3 exist there, 4 is one past the end, and
        // -1 and 32767 lie far outside. The orientation handed to the drawing is the one this same
        // overview gives for the entry, so a spoilt code is passed on too.
        for (int16_t entry : {int16_t{1}, int16_t{3}, int16_t{4}, int16_t{-1}, int16_t{32767}}) {
            const ImageStatus s = overview.DrawEntry(&p, entry, RECT{0, 0, 128, 192}, Trimming{},
                                                     overview.GetEntryOrientation(entry));
            EXPECT_TRUE(s == 0 || s == -2 || s == -8) << s;
        }
        p.end();
        HasOverview(drive);
        RememberDiscIdentity(drive);
        EXPECT_LE(DiscIdentity().size(), 34u);
    }
}

// With the silent user interface (it cancels the request for a disc), an
// unreadable overview ends in no pictures instead of asking forever.
TEST(DamagedOverview, CountingGivesUp) {
    TempDir tmp;
    DiscDrive().clear();
    DiscIdentity().clear();
    std::filesystem::create_directories(tmp.path() / "velkon");
    WriteAllBytes((tmp.path() / "velkon" / "overview.vkd").string(),
                  std::vector<uint8_t>(4096, 0x5A));
    DiscDrives drives({tmp.path().string()});
    CDiscServices services;
    EXPECT_EQ(services.CountDiscPictures(), 0);
    EXPECT_EQ(services.DrawDiscThumbnail(nullptr, 1, RECT{0, 0, 10, 10}, Trimming{}, 0), -2);
}

// Five pixels of one byte are padded to rows of 8, so the packed DIB is 40 header bytes, 256 * 4 =
// 1024 table bytes and 3 * 8 = 24 pixel bytes, 1088 in all. The damage and the cuts in the tests
// below rely on this layout.
std::vector<uint8_t> GoodDib8() {
    QImage indexed(5, 3, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < 256; ++i)
        table.push_back(qRgb(i, 255 - i, i / 2));
    indexed.setColorTable(table);
    indexed.fill(200);
    return ImageToDib(indexed, 8);
}

// Headers that lie about sizes, counts and offsets are refused before any
// pixel is touched.
TEST(DamagedDib, LyingHeadersAreRefused) {
    // The offsets are those of the BITMAPINFOHEADER: 0 header size, 4 width, 8 height, 12 planes,
    // 14 bit count, 16 compression, 32 colours used. Dropping 3 bytes removes only the padding of
    // the last stored row, and that is refused too; 40 + 100 bytes leave 25 of the 256 table
    // entries.
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    } cases[] = {
        {"huge width", [](auto& b) { Put32(b, 4, 0x7FFFFFFF); }},
        {"negative width", [](auto& b) { Put32(b, 4, static_cast<uint32_t>(-5)); }},
        {"huge height", [](auto& b) { Put32(b, 8, 0x40000000); }},
        {"most negative height", [](auto& b) { Put32(b, 8, 0x80000000u); }},
        {"zero height", [](auto& b) { Put32(b, 8, 0); }},
        {"huge colour count", [](auto& b) { Put32(b, 32, 0xFFFFFFFFu); }},
        {"more colours than bits", [](auto& b) { Put32(b, 32, 257); }},
        {"header size past the end", [](auto& b) { Put32(b, 0, 0x10000000); }},
        {"short header size", [](auto& b) { Put32(b, 0, 12); }},
        {"compressed", [](auto& b) { Put32(b, 16, 1); }},
        {"odd bit count", [](auto& b) { Put16(b, 14, 7); }},
        {"two planes", [](auto& b) { Put16(b, 12, 2); }},
        {"rows cut off", [](auto& b) { b.resize(b.size() - 3); }},
        {"table cut off", [](auto& b) { b.resize(40 + 100); }},
        {"header only", [](auto& b) { b.resize(40); }},
        {"less than a header", [](auto& b) { b.resize(39); }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> dib = GoodDib8();
        c.damage(dib);
        DibInfo info;
        EXPECT_FALSE(ReadDibInfo(dib.data(), dib.size(), info)) << c.what;
        EXPECT_TRUE(DibToImage(dib.data(), dib.size()).isNull()) << c.what;
        QImage bmp;
        Palette pal;
        EXPECT_NE(CImageBase::DibToBitmap(nullptr, bmp, pal, dib.data(), dib.size(), 10, 10), 0)
            << c.what;
        EXPECT_TRUE(bmp.isNull()) << c.what;
    }
    // The undamaged one converts.
    const std::vector<uint8_t> dib = GoodDib8();
    EXPECT_EQ(DibToImage(dib.data(), dib.size()).pixel(4, 2), qRgb(200, 55, 100));
}

TEST(DamagedDib, TopDownAndSmallTablesStayInside) {
    std::vector<uint8_t> dib = GoodDib8();
    // A negative height is legal in a DIB and means that the first stored row is the top one; -3
    // keeps the three rows, unlike the most negative height above, which has no positive
    // counterpart in 32 bits.
    Put32(dib, 8, static_cast<uint32_t>(-3)); // top-down rows
    EXPECT_FALSE(DibToImage(dib.data(), dib.size()).isNull());
    // Two colours only, pixels indexing past them: black, never outside the table.
    std::vector<uint8_t> few = GoodDib8();
    // Declaring two colours moves the pixels forward: the table shrinks from 1024 to 8 bytes, so
    // the header and two entries are kept, the other 254 skipped and the 24 pixel bytes appended.
    // The pixels are still 200, far past index 1.
    Put32(few, 32, 2);
    std::vector<uint8_t> shrunk(few.begin(), few.begin() + 40 + 8);
    shrunk.insert(shrunk.end(), few.begin() + 40 + 1024, few.end());
    const QImage img = DibToImage(shrunk.data(), shrunk.size());
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.pixel(0, 0), qRgb(0, 0, 0));
}

} // namespace
