// The program's string table: id -> UTF-8 text. In menu and dialog texts the
// Latin letter between 0x1E and 0x1F is the keyboard mnemonic.
#pragma once

#include <QString>

// Ids below this are the caption catalogue: album text, never translated.
constexpr int kFirstInterfaceText = 2000;

// The text of string `id`, or an empty string when the table has no such id:
// as the table has it, and in the interface's language (LoadString).
const char* LoadStringUtf8(int id);
QString LoadString(int id);
bool HasString(int id);

// A menu or dialog text for Qt: the letter between 0x1E and 0x1F gets a '&'
// in front of it and the two control characters are dropped; a literal '&'
// is doubled.
QString MnemonicText(const QString& text);
