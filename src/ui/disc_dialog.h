// The dialog of a disc made from photos, of photos added to the disc in use,
// and of a new album from photos: the photo folder (typed or browsed), its
// subfolders or not, and the disc folder, which follows the photo folder
// until the person changes it (adding photos shows the disc in use).
#pragma once

#include <QDialog>

#include "objects/ui_services.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

// A folder chooser of the program's own look, with or without a desktop
// portal, opening in `start` (or the nearest folder above it that is there):
// the chosen folder, empty on cancel.
QString ChooseFolderWithDialog(QWidget* parent, const QString& title, const QString& start);

class CDiscDialog : public QDialog {
    Q_OBJECT
public:
    explicit CDiscDialog(const DiscDialogValues& values, QWidget* parent = nullptr);

    // The values as the dialog holds them now.
    DiscDialogValues Values() const;

    QLineEdit* PhotosEdit() const { return photos_; }
    QCheckBox* SubfoldersBox() const { return subfolders_; }
    QLineEdit* DiscEdit() const { return disc_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* PhotosBrowse() const { return browsePhotos_; }
    QPushButton* DiscBrowse() const { return browseDisc_; }

private:
    void PhotosChanged();
    void Browse(QLineEdit* edit);

    DiscDialogValues values_;
    QLineEdit* photos_ = nullptr;
    QCheckBox* subfolders_ = nullptr;
    QLineEdit* disc_ = nullptr;
    QPushButton* browsePhotos_ = nullptr;
    QPushButton* browseDisc_ = nullptr;
    QPushButton* ok_ = nullptr;
    // The disc folder was typed or chosen by the person: it stays.
    bool discEdited_ = false;
    bool suggesting_ = false;
};
