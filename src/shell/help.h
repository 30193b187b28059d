// The help pages: HTML files of docs/help shown in the desktop's browser.
#pragma once

#include <QString>
#include <QUrl>
#include <functional>

enum class HelpCommand {
    Contents,      // the contents page
    KeywordSearch, // the keyword index, with an empty keyword
    UsingHelp,     // how to use the help pages
};

// The folder that holds the help pages, or an empty string when none is
// found. Looked for in $MOBRA_HELP_DIR, next to the program, in the
// installed share folder and in the source tree the program was built from.
QString HelpFolder();

// The page a help command opens; empty when the help folder is missing.
QUrl HelpUrl(HelpCommand command);

// Opens the page of `command`. When there is no help folder or the desktop
// cannot open it, message 2099 is shown and false returned.
bool OpenHelp(HelpCommand command);

// Replaces the way pages reach the browser (tests); an empty function
// restores QDesktopServices::openUrl.
void SetHelpOpener(std::function<bool(const QUrl&)> opener);
