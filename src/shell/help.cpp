#include "shell/help.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "objects/ui_services.h"

namespace {
constexpr int kHelpMissingMessage = 2099;
constexpr const char* kContentsPage = "index.html";

std::function<bool(const QUrl&)>& Opener() {
    static std::function<bool(const QUrl&)> opener;
    return opener;
}

QString PageOf(HelpCommand command) {
    switch (command) {
    case HelpCommand::Contents:
        return QString::fromLatin1(kContentsPage);
    case HelpCommand::KeywordSearch:
        return QStringLiteral("keywords.html");
    case HelpCommand::UsingHelp:
        return QStringLiteral("using_help.html");
    }
    return QString::fromLatin1(kContentsPage);
}

bool IsHelpFolder(const QString& dir) {
    return !dir.isEmpty() && QFileInfo(QDir(dir).filePath(kContentsPage)).isFile();
}
} // namespace

QString HelpFolder() {
    QStringList candidates;
    candidates << qEnvironmentVariable("MOBRA_HELP_DIR");
    if (QCoreApplication::instance()) {
        const QString app = QCoreApplication::applicationDirPath();
        candidates << app + "/help" << app + "/docs/help" << app + "/../share/mobra/help"
                   << app + "/../docs/help";
    }
#ifdef MOBRA_SOURCE_HELP_DIR
    candidates << QString::fromUtf8(MOBRA_SOURCE_HELP_DIR);
#endif
    for (const QString& dir : candidates)
        if (IsHelpFolder(dir))
            return QDir(dir).canonicalPath();
    return QString();
}

QUrl HelpUrl(HelpCommand command) {
    const QString dir = HelpFolder();
    if (dir.isEmpty())
        return QUrl();
    return QUrl::fromLocalFile(QDir(dir).filePath(PageOf(command)));
}

bool OpenHelp(HelpCommand command) {
    const QUrl url = HelpUrl(command);
    bool opened = false;
    if (url.isValid() && QFileInfo(url.toLocalFile()).isFile())
        opened = Opener() ? Opener()(url) : QDesktopServices::openUrl(url);
    if (!opened)
        ShowStringMessage(kHelpMissingMessage);
    return opened;
}

void SetHelpOpener(std::function<bool(const QUrl&)> opener) {
    Opener() = std::move(opener);
}
