// The OK and Cancel buttons that end the program's dialogs.
#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

// OK (the default button) and Cancel, wired to the dialog's accept and
// reject; the caller places the box in its layout.
inline QDialogButtonBox* OkCancelButtons(QDialog* dialog,
                                         Qt::Orientation orientation = Qt::Horizontal) {
    auto* buttons = new QDialogButtonBox(orientation, dialog);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QCoreApplication::translate("Mobra", "ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}
