// mobra: the album editor and player.
#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>

#include "shell/dovu_app.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("モブラ"));
    QApplication::setOrganizationName(QStringLiteral("Mobra"));
    // The program speaks Japanese; so do Qt's own dialogs (file, colour,
    // font) when their translation is installed.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_ja"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    AppOptions options = ParseCommandLine(QApplication::arguments().mid(1));
    if (options.showHelp) {
        std::fputs(CommandLineUsage().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "mobra: %s\n%s", options.error.toLocal8Bit().constData(),
                     CommandLineUsage().toLocal8Bit().constData());
        return 2;
    }

    CDovuApp mobra(std::move(options));
    mobra.InitInstance();
    return QApplication::exec();
}
