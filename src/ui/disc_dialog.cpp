/*
 * Runs a modal folder form and hands its entries back as a value. The constructor copies the given
 * values, fills the fields from them and wires each change to PhotosChanged, which proposes a disc
 * folder and decides whether OK may be pressed. Browse feeds a chosen folder through the same
 * path. Once the person has set the disc folder, discEdited_ stays on and no later photo folder
 * replaces it. Values reads the fields back over the stored copy.
 */
#include "ui/disc_dialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/dialog_buttons.h"

namespace {

// MakeDisc leaves the switch to reach the last return, so a value outside the enumeration gets
// that title too instead of running off the end.
QString Title(DiscDialogValues::Purpose purpose) {
    switch (purpose) {
    case DiscDialogValues::Purpose::AddPhotos:
        return QCoreApplication::translate("Mobra", "ディスクに写真を追加");
    case DiscDialogValues::Purpose::NewAlbum:
        return QCoreApplication::translate("Mobra", "写真から新しいアルバム");
    case DiscDialogValues::Purpose::MakeDisc:
        break;
    }
    return QCoreApplication::translate("Mobra", "写真からディスクを作る");
}

} // namespace

QString ChooseFolderWithDialog(QWidget* parent, const QString& title, const QString& start) {
    QFileDialog dialog(parent, title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // The nearest folder that is there.
    QString from = start;
    // Climbs one level at a time: with only /a present, /a/b/c goes to /a/b and then /a. The root
    // is its own parent, so if even that is no folder the path becomes empty, the loop ends and
    // the home folder is used.
    while (!from.isEmpty() && !QFileInfo(from).isDir()) {
        const QString up = QFileInfo(from).absolutePath();
        from = up == from ? QString() : up;
    }
    dialog.setDirectory(from.isEmpty() ? QDir::homePath() : from);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return QDir::cleanPath(QFileInfo(dialog.selectedFiles().front()).absoluteFilePath());
}

CDiscDialog::CDiscDialog(const DiscDialogValues& values, QWidget* parent)
    : QDialog(parent), values_(values) {
    setWindowTitle(Title(values.purpose));
    setObjectName(QStringLiteral("disc-dialog"));

    auto* photosLabel =
        new QLabel(QCoreApplication::translate("Mobra", "写真のフォルダ(&Pｼ):"), this);
    photos_ = new QLineEdit(values.photos, this);
    photos_->setMinimumWidth(photos_->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 36);
    photosLabel->setBuddy(photos_);
    browsePhotos_ = new QPushButton(QCoreApplication::translate("Mobra", "参照(&Bｻ)..."), this);
    subfolders_ = new QCheckBox(
        QCoreApplication::translate("Mobra", "サブフォルダの写真も含める(&Sｻ)"), this);
    subfolders_->setChecked(values.recursive);
    auto* discLabel =
        new QLabel(QCoreApplication::translate("Mobra", "ディスクのフォルダ(&Dﾃ):"), this);
    disc_ = new QLineEdit(values.disc, this);
    discLabel->setBuddy(disc_);
    browseDisc_ = new QPushButton(QCoreApplication::translate("Mobra", "参照(&Rｻ)..."), this);
    // Adding photos goes to the disc in use: shown, not chosen.
    const bool fixedDisc = !values.suggestDisc;
    disc_->setReadOnly(fixedDisc);
    browseDisc_->setVisible(!fixedDisc);

    auto* grid = new QGridLayout;
    grid->addWidget(photosLabel, 0, 0);
    grid->addWidget(photos_, 0, 1);
    grid->addWidget(browsePhotos_, 0, 2);
    grid->addWidget(subfolders_, 1, 1, 1, 2);
    grid->addWidget(discLabel, 2, 0);
    grid->addWidget(disc_, 2, 1);
    grid->addWidget(browseDisc_, 2, 2);
    QDialogButtonBox* buttons = OkCancelButtons(this);
    // The helper returns only the box, so OK is found by its role. It must be set before
    // PhotosChanged first runs, which uses ok_ unchecked.
    for (QAbstractButton* b : buttons->buttons())
        if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole)
            ok_ = qobject_cast<QPushButton*>(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    connect(photos_, &QLineEdit::textChanged, this, [this] { PhotosChanged(); });
    // textEdited comes from typing only, not from setText, so a suggestion written by
    // PhotosChanged does not count as the person's own choice.
    connect(disc_, &QLineEdit::textEdited, this, [this] {
        discEdited_ = true;
        PhotosChanged();
    });
    connect(browsePhotos_, &QPushButton::clicked, this, [this] { Browse(photos_); });
    connect(browseDisc_, &QPushButton::clicked, this, [this] { Browse(disc_); });
    // Sets OK's first state. With suggestDisc present it also replaces values.disc by the
    // suggestion at once.
    PhotosChanged();
}

void CDiscDialog::PhotosChanged() {
    const QString photos = photos_->text().trimmed();
    // suggesting_ is up while the suggestion is fetched and written, so a nested call would only
    // refresh OK.
    if (values_.suggestDisc && !discEdited_ && !suggesting_) {
        suggesting_ = true;
        disc_->setText(photos.isEmpty() ? QString() : values_.suggestDisc(photos));
        suggesting_ = false;
    }
    ok_->setEnabled(!photos.isEmpty() && !disc_->text().trimmed().isEmpty());
}

void CDiscDialog::Browse(QLineEdit* edit) {
    const QString start = edit->text().trimmed().isEmpty() ? QDir::homePath() : edit->text();
    const QString chosen = ChooseFolderWithDialog(
        this,
        edit == photos_ ? QCoreApplication::translate("Mobra", "写真のフォルダ")
                        : QCoreApplication::translate("Mobra", "ディスクのフォルダ"),
        start);
    if (chosen.isEmpty())
        return;
    // setText does not raise textEdited, so the choice is marked here, and before PhotosChanged,
    // which would otherwise write the suggestion over it.
    if (edit == disc_)
        discEdited_ = true;
    edit->setText(chosen);
    PhotosChanged();
}

DiscDialogValues CDiscDialog::Values() const {
    // Starts from the copy so that fields without a control, such as the purpose, pass through
    // unchanged.
    DiscDialogValues v = values_;
    v.photos = QDir::cleanPath(photos_->text().trimmed());
    v.recursive = subfolders_->isChecked();
    v.disc = QDir::cleanPath(disc_->text().trimmed());
    return v;
}
