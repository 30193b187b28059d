// The start that the drawing tools share: they draw off screen unless a
// platform is asked for, and take one argument, the folder they write into.
#pragma once

#include <QDir>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <optional>

namespace drawing_tool {

// Before the QGuiApplication is made.
inline void DrawOffScreen() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The folder named on `tool`'s command line, made when it is missing (a
// folder that cannot be made shows as the files that cannot be written);
// nullopt once the usage line is printed.
inline std::optional<QDir> OutputFolder(const char* tool, int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", tool);
        return std::nullopt;
    }
    QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());
    return out;
}

} // namespace drawing_tool
