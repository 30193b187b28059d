// The language of the interface: Japanese as the program was written, or
// English from the translation built into it. Album texts (captions, the
// caption catalogue) are never translated.
#pragma once

#include <QLocale>
#include <QString>

enum class UiLanguage { Japanese, English };

// `option` is the value of --lang ("ja" or "en") or empty; without it the
// desktop's language decides: English for English, Japanese for the rest.
UiLanguage ChooseLanguage(const QString& option, const QLocale& desktop);

// Makes `language` the one QCoreApplication::translate answers in, Qt's own
// dialogs included; a second call replaces the first. False when the English
// texts could not be loaded (the interface then stays Japanese).
bool InstallLanguage(UiLanguage language);

// The language the interface speaks now (Japanese until English is installed).
UiLanguage CurrentLanguage();
