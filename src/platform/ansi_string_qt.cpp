/*
 * Converts between QString and AnsiString by way of UTF-8 and the CP932 functions, naming on
 * request the first character without a CP932 form.
 */
#include <QString>

#include "platform/ansi_string.h"
#include "platform/cp932.h"

QString AnsiString::ToQString() const {
    return QString::fromStdString(Cp932ToUtf8(bytes()));
}

bool AnsiString::FromQString(const QString& text, AnsiString& out, QString* bad) {
    std::string result;
    if (Utf8ToCp932(text.toStdString(), result)) {
        out = AnsiString(std::move(result));
        return true;
    }
    if (bad) {
        // Utf8ToCp932 gives no position, so each character is tried alone, a surrogate pair as
        // one.
        for (qsizetype i = 0; i < text.size();) {
            const qsizetype n = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
            std::string ignored;
            if (!Utf8ToCp932(text.mid(i, n).toStdString(), ignored)) {
                *bad = text.mid(i, n);
                break;
            }
            i += n;
        }
    }
    return false;
}
