/*
 * Picks the language of the interface, loads the matching translators and installs them in
 * QCoreApplication. ChooseLanguage only decides; InstallLanguage does the work through Load and
 * Replace and records in g_current what took effect, which CurrentLanguage reports. Both
 * translators are owned here, one per slot, so a later call swaps them instead of stacking more.
 * QCoreApplication::translate answers in the new language only for texts looked up after the swap.
 */
#include "shell/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace {
// The program's texts and Qt's own (file, colour and font dialogs).
std::unique_ptr<QTranslator> g_program;
std::unique_ptr<QTranslator> g_qt;
UiLanguage g_current = UiLanguage::Japanese;

void Replace(std::unique_ptr<QTranslator>& slot, std::unique_ptr<QTranslator> next) {
    if (slot)
        QCoreApplication::removeTranslator(slot.get());
    // Assigning destroys the old translator, which is why it is taken out of the application
    // first.
    slot = std::move(next);
    if (slot)
        QCoreApplication::installTranslator(slot.get());
}

std::unique_ptr<QTranslator> Load(const QString& name, const QString& folder) {
    auto t = std::make_unique<QTranslator>();
    return t->load(name, folder) ? std::move(t) : nullptr;
}
} // namespace

UiLanguage ChooseLanguage(const QString& option, const QLocale& desktop) {
    if (option == QLatin1String("en"))
        return UiLanguage::English;
    if (option == QLatin1String("ja"))
        return UiLanguage::Japanese;
    // An unknown option such as "fr" also ends here.
    return desktop.language() == QLocale::English ? UiLanguage::English : UiLanguage::Japanese;
}

bool InstallLanguage(UiLanguage language) {
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (language == UiLanguage::English) {
        std::unique_ptr<QTranslator> program =
            Load(QStringLiteral("mobra_en"), QStringLiteral(":/i18n"));
        const bool loaded = program != nullptr;
        Replace(g_program, std::move(program));
        // Qt's own texts are English without a translation.
        Replace(g_qt, loaded ? nullptr : Load(QStringLiteral("qtbase_ja"), qtFolder));
        g_current = loaded ? UiLanguage::English : UiLanguage::Japanese;
        return loaded;
    }
    Replace(g_program, nullptr);
    Replace(g_qt, Load(QStringLiteral("qtbase_ja"), qtFolder));
    g_current = UiLanguage::Japanese;
    return true;
}

UiLanguage CurrentLanguage() {
    return g_current;
}
