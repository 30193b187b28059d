// The interface's language: which one a locale or --lang gives, the English
// of the menus and messages, Japanese for the album texts and for any text
// without English, and the list of interface texts still without English.
#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTranslator>
#include <gtest/gtest.h>

#include "platform/string_table.h"
#include "shell/app_settings.h"
#include "shell/dovu_app.h"
#include "shell/help.h"
#include "shell/language.h"
#include "shell/main_frame.h"
#include "support/temp_dir.h"

namespace {

// Every test leaves the program in Japanese, as the other tests expect it.
class LanguageTest : public ::testing::Test {
protected:
    void TearDown() override { InstallLanguage(UiLanguage::Japanese); }
};

QStringList MenuTitles(const CMainFrame& f) {
    QStringList titles;
    for (const QAction* a : f.menuBar()->actions())
        titles << a->text();
    return titles;
}

} // namespace

TEST(ChooseLanguage, LocaleAndOption) {
    struct Case {
        const char* option;
        const char* locale;
        UiLanguage expected;
    };
    const Case cases[] = {
        {"", "en_US", UiLanguage::English},   {"", "en_GB", UiLanguage::English},
        {"", "ja_JP", UiLanguage::Japanese},  {"", "de_DE", UiLanguage::Japanese},
        {"", "C", UiLanguage::Japanese},      {"ja", "en_US", UiLanguage::Japanese},
        {"en", "ja_JP", UiLanguage::English},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseLanguage(c.option, QLocale(c.locale)), c.expected)
            << c.option << " " << c.locale;
}

TEST(ChooseLanguage, CommandLine) {
    EXPECT_EQ(ParseCommandLine({"--lang", "en", "a.alb"}).language, "en");
    EXPECT_EQ(ParseCommandLine({"--lang", "en", "a.alb"}).albumPath, "a.alb");
    EXPECT_TRUE(ParseCommandLine({}).language.isEmpty());
    for (const QStringList& bad : {QStringList{"--lang"}, QStringList{"--lang", "fr"}})
        EXPECT_FALSE(ParseCommandLine(bad).error.isEmpty()) << bad.join(' ').toStdString();
}

TEST_F(LanguageTest, EnglishMenusAndMessagesJapaneseAlbumTexts) {
    ASSERT_TRUE(InstallLanguage(UiLanguage::English));
    TempDir dir;
    CAppSettings settings{QString::fromStdString(dir.file("profile.ini"))};
    {
        CMainFrame f(settings);
        EXPECT_EQ(MenuTitles(f),
                  QStringList({"&File", "&Page", "Effe&cts", "&Mode", "&View", "&Tools", "&Help"}));
        EXPECT_EQ(f.windowTitle(), "Mobra");
    }
    EXPECT_EQ(LoadString(2029), "Delete this page?");
    // The caption catalogue is what goes into albums: never translated.
    EXPECT_EQ(LoadString(1001), "誕生");

    InstallLanguage(UiLanguage::Japanese);
    CMainFrame f(settings);
    EXPECT_EQ(MenuTitles(f).front(), "ﾌｧｲﾙ(&Fﾌ)");
    EXPECT_EQ(LoadString(2029), "このページを削除してよろしいですか？");
}

// English menus mark their keyboard letter inside the word, never as the
// Japanese "(&X)" after it, and no two entries of a menu share one.
TEST_F(LanguageTest, EnglishMenuEntriesCarryTheirLetterInTheWordAndEachMenuItsOwn) {
    ASSERT_TRUE(InstallLanguage(UiLanguage::English));
    TempDir dir;
    CAppSettings settings{QString::fromStdString(dir.file("profile.ini"))};
    CMainFrame f(settings);
    const QRegularExpression bracketed(QStringLiteral(R"(\(&.\))"));
    std::vector<const QMenu*> menus;
    for (const QAction* a : f.menuBar()->actions())
        menus.push_back(a->menu());
    for (size_t i = 0; i < menus.size(); ++i) {
        QStringList letters;
        for (const QAction* a : menus[i]->actions()) {
            if (a->menu())
                menus.push_back(a->menu());
            const QString text = a->text();
            EXPECT_FALSE(bracketed.match(text).hasMatch()) << text.toStdString();
            const qsizetype amp = text.indexOf(u'&');
            if (amp < 0 || amp + 1 >= text.size())
                continue;
            const QString letter = text.mid(amp + 1, 1).toLower();
            EXPECT_FALSE(letters.contains(letter)) << text.toStdString();
            letters << letter;
        }
    }
}

TEST_F(LanguageTest, TheHelpPagesSpeakTheLanguageOfTheInterface) {
    auto shown = [] {
        QFile page(HelpUrl(HelpCommand::Contents).toLocalFile());
        return page.open(QIODevice::ReadOnly) ? QString::fromUtf8(page.readAll()) : QString();
    };
    ASSERT_TRUE(InstallLanguage(UiLanguage::English));
    EXPECT_TRUE(shown().contains(R"(<html lang="en">)"));
    InstallLanguage(UiLanguage::Japanese);
    EXPECT_TRUE(shown().contains(R"(<html lang="ja">)"));
}

TEST_F(LanguageTest, TextWithoutEnglishStaysJapanese) {
    ASSERT_TRUE(InstallLanguage(UiLanguage::English));
    EXPECT_EQ(QCoreApplication::translate("Mobra", "まだ訳のない文"), "まだ訳のない文");
}

// Lists the string table's interface texts that have no English (a new
// message added without its translation: run the target update_translations
// and translate it in resources/translations/mobra_en.ts).
TEST(Translations, EveryInterfaceTextOfTheTableHasEnglish) {
    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral(":/i18n/mobra_en.qm")));
    QStringList missing;
    for (int id = kFirstInterfaceText; id <= 0xFFFF; ++id) {
        if (!HasString(id))
            continue;
        const QString en = english.translate("StringTable", LoadStringUtf8(id),
                                             QByteArray::number(id).constData());
        if (en.isEmpty())
            missing << QStringLiteral("%1 %2").arg(id).arg(QString::fromUtf8(LoadStringUtf8(id)));
    }
    EXPECT_TRUE(missing.isEmpty()) << "ids without English:\n" << missing.join('\n').toStdString();
}
