/*
 * Checks the CP932 string type, the stored forms of LOGFONT and the numbered text table. Most text
 * tests start from known bytes or characters and compare with literals, so an error made alike in
 * both directions would still show. The font test stores a record, looks at single bytes, loads it
 * back, and then builds the legacy form from those same bytes.
 */
#include <QString>
#include <gtest/gtest.h>

#include "platform/ansi_string.h"
#include "platform/string_table.h"
#include "platform/win_types.h"

TEST(AnsiString, JapaneseTextIsStoredAsShiftJisBytes) {
    AnsiString s;
    ASSERT_TRUE(AnsiString::FromQString(QString::fromUtf8("キャプション"), s));
    EXPECT_EQ(s.bytes(), std::string("\x83\x4c\x83\x83\x83\x76\x83\x56\x83\x87\x83\x93"));
    EXPECT_EQ(s.ToQString(), QString::fromUtf8("キャプション"));
}

TEST(AnsiString, CharacterWithoutCp932FormIsRefusedAndNamed) {
    AnsiString s = AnsiString::Ascii("keep");
    QString bad;
    // The refused call must leave s with its old bytes. The emoji takes two UTF-16 units, and bad
    // must hold both.
    EXPECT_FALSE(AnsiString::FromQString(QString::fromUtf8("写真😀です"), s, &bad));
    EXPECT_EQ(bad, QString::fromUtf8("😀"));
    EXPECT_EQ(s.bytes(), "keep");
}

TEST(AnsiString, InvalidBytesAreKeptAndShownWithAMark) {
    // 0x83 0x41 is "ア"; 0xFF is no CP932 byte; a lone lead byte ends the text.
    const AnsiString s(std::string("\x83\x41\xff"
                                   "A\x83",
                                   5));
    // The literals above are split because a hex escape takes in every hex digit after it, so \xff
    // followed by A would be one escape.
    EXPECT_EQ(s.size(), 5u);
    EXPECT_EQ(s.ToQString(), QString::fromUtf8("ア\xEF\xBF\xBD"
                                               "A\xEF\xBF\xBD"));
}

TEST(AnsiString, CaseIsIgnoredOnlyForSingleByteLetters) {
    EXPECT_TRUE(
        AnsiString::Ascii("C:\\Album\\a.alb").EqualsNoCase(AnsiString::Ascii("c:\\ALBUM\\A.ALB")));
    // Trail bytes 0x41 and 0x61 belong to different katakana.
    EXPECT_FALSE(
        AnsiString(std::string("\x83\x41")).EqualsNoCase(AnsiString(std::string("\x83\x61"))));
    EXPECT_FALSE(AnsiString::Ascii("ab").EqualsNoCase(AnsiString::Ascii("abc")));
}

TEST(LogFont, CurrentAndLegacyFormsRoundTrip) {
    LOGFONT f;
    f.lfHeight = -24;
    f.lfWeight = FW_BOLD;
    f.lfItalic = 1;
    f.lfCharSet = SHIFTJIS_CHARSET;
    f.lfPitchAndFamily = 0x31;
    std::memcpy(f.lfFaceName, "\x82\x6c\x82\x72 Gothic", 11);
    uint8_t bytes[kLogFontBytes];
    StoreLogFont(f, bytes);
    // -24 is 0xFFFFFFE8, stored low byte first. Five 32-bit integers fill bytes 0 to 19, which
    // puts the italic flag at 20 and the character set at 23.
    EXPECT_EQ(bytes[0], 0xE8);
    EXPECT_EQ(bytes[3], 0xFF);
    EXPECT_EQ(bytes[20], 1);
    EXPECT_EQ(bytes[23], SHIFTJIS_CHARSET);
    EXPECT_EQ(LoadLogFont(bytes), f);

    // Legacy: five 16-bit integers, sign-extended, then the same 40 bytes.
    uint8_t legacy[kLegacyLogFontBytes] = {0xE8, 0xFF, 0, 0, 0, 0, 0, 0, 0xBC, 0x02};
    // In the ten bytes before this, E8 FF is -24 in 16 bits and BC 02 is 700, FW_BOLD.
    std::memcpy(legacy + 10, bytes + 20, 40);
    EXPECT_EQ(LoadLegacyLogFont(legacy), f);
}

TEST(StringTable, TextsAndMnemonics) {
    EXPECT_EQ(LoadString(2034), QString::fromUtf8("不正なアルバムファイルです。"));
    EXPECT_FALSE(HasString(1));
    EXPECT_EQ(LoadString(1), QString());
    // \x1e turns into the & that marks the mnemonic and \x1f is dropped. A plain & has to be
    // doubled, or Qt would take it for such a mark.
    EXPECT_EQ(MnemonicText(QString::fromUtf8("開く(\x1eO\x1f)...")),
              QString::fromUtf8("開く(&O)..."));
    EXPECT_EQ(MnemonicText("A & B"), QString("A && B"));
}
