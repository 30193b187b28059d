/*
 * Looks up texts by number in a constant table compiled in from an include list. The lookups share
 * one binary search, whose sorted order is checked at compile time. Album captions come back as
 * stored, while interface texts pass through Qt's translator. A separate helper turns mnemonic
 * marks into Qt's ampersands.
 */
#include "platform/string_table.h"

#include <QByteArray>
#include <QCoreApplication>
#include <algorithm>
#include <iterator>

namespace {
struct Entry {
    int id;
    const char* text;
};

// Sorted by id; kept in one place so that every message has one spelling.
constexpr Entry kStrings[] = {
#include "resources/strings.inc"
};

const Entry* Find(int id) {
    const Entry* end = std::end(kStrings);
    const Entry* it = std::lower_bound(std::begin(kStrings), end, id,
                                       [](const Entry& e, int v) { return e.id < v; });
    // The search stops at the first id not below the wanted one: with ids 10 and 20, asking for 15
    // lands on 20, so equality must be checked too.
    return (it != end && it->id == id) ? it : nullptr;
}

constexpr bool Sorted() {
    for (size_t i = 1; i < std::size(kStrings); ++i)
        if (kStrings[i - 1].id >= kStrings[i].id)
            return false;
    return true;
}
// A misplaced or duplicate id stops the build, since the binary search could miss entries.
static_assert(Sorted(), "string table ids must be ascending and unique");
} // namespace

const char* LoadStringUtf8(int id) {
    const Entry* e = Find(id);
    return e ? e->text : "";
}

QString LoadString(int id) {
    const Entry* e = Find(id);
    if (!e)
        return QString();
    if (id < kFirstInterfaceText)
        return QString::fromUtf8(e->text);
    // Keyed by id, as the list lupdate reads is; without a translation the
    // Japanese text comes back.
    return QCoreApplication::translate("StringTable", e->text, QByteArray::number(id).constData());
}

bool HasString(int id) {
    return Find(id) != nullptr;
}

// For example, 0x1E, "F", 0x1F, "ile & Go" becomes "&File && Go".
QString MnemonicText(const QString& text) {
    QString out;
    out.reserve(text.size() + 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QChar(0x1E)) {
            out += '&';
        } else if (c == QChar(0x1F)) {
            continue;
        } else if (c == '&') {
            out += "&&";
        } else {
            out += c;
        }
    }
    return out;
}
