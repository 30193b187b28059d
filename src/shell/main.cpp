// mobra: the album editor and player.
#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <cstdio>

#include <QSessionManager>

#include "shell/dovu_app.h"
#include "shell/end_signals.h"
#include "shell/help.h"
#include "shell/language.h"

int main(int argc, char** argv) {
    {
        // --help and --version answer on a terminal without a display.
        QStringList args;
        for (int i = 1; i < argc; ++i)
            args << QString::fromLocal8Bit(argv[i]);
        const AppOptions early = ParseCommandLine(args);
        if (early.showHelp || early.showVersion) {
            QCoreApplication core(argc, argv); // the program's folder, for the help pages
            QString text = VersionText();
            if (early.showHelp) {
                const QString help = HelpFolder();
                text = CommandLineUsage() + QStringLiteral("Help pages: ") +
                       (help.isEmpty() ? QStringLiteral("not found") : help) + u'\n';
            }
            std::fputs(text.toLocal8Bit().constData(), stdout);
            return 0;
        }
    }

    QApplication app(argc, argv);
    // It names the folders of the settings and the state.
    QApplication::setApplicationName(QStringLiteral("モブラ")); // not translated
    QApplication::setOrganizationName(QStringLiteral("Mobra"));
    // The desktop matches the windows to the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.mobra.Mobra"));
    QIcon icon;
    for (int size : {16, 32, 48, 256})
        icon.addFile(QStringLiteral(":/icons/mobra_%1.png").arg(size));
    QApplication::setWindowIcon(icon);
    AppOptions options = ParseCommandLine(QApplication::arguments().mid(1));
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "mobra: %s\n%s", options.error.toLocal8Bit().constData(),
                     CommandLineUsage().toLocal8Bit().constData());
        return 2;
    }
    InstallLanguage(ChooseLanguage(options.language, QLocale::system()));

    CDovuApp mobra(std::move(options));
    // A kill, Ctrl+C or the end of the session: the work is kept and the
    // program ends without asking, from wherever it is (the start included).
    CEndSignals endSignals;
    QObject::connect(&endSignals, &CEndSignals::Received, &mobra,
                     [&mobra] { mobra.EndWithoutQuestions(); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &mobra,
                     [&mobra](QSessionManager&) { mobra.EndWithoutQuestions(); });
    mobra.InitInstance();
    if (mobra.IsEnding())
        return 0;
    return QApplication::exec();
}
