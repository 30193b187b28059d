// The help pages: HTML files of docs/help, shown in a window of the program
// (no web browser needed) that also offers to open the page in the
// desktop's browser.
#pragma once

#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

enum class HelpCommand {
    Contents,      // the contents page
    KeywordSearch, // the keyword index, with an empty keyword
    UsingHelp,     // how to use the help pages
};

// The folder that holds the help pages, or an empty string when none is
// found. Looked for in $MOBRA_HELP_DIR, next to the program, in the
// installed share folder and in the source tree the program was built from.
QString HelpFolder();

// The page a help command opens, from the English pages (the folder "en"
// below) when the interface speaks English; empty when the help folder is
// missing.
QUrl HelpUrl(HelpCommand command);

// Shows the page of `command` in the help window, one for the program, that
// stays with `parent` (the main frame). When there is no help folder,
// message 2099 is shown and false returned.
bool OpenHelp(HelpCommand command, QWidget* parent = nullptr);

// Replaces the way the help window hands a page to the browser (tests); an
// empty function restores QDesktopServices::openUrl.
void SetHelpOpener(std::function<bool(const QUrl&)> opener);
