/*
 * Lets the user pick one of twelve mount patterns, by radio button or by the picture beside it.
 * The choice number ties everything together: it is the button's index in buttons_, its id in
 * group_ and the "choice" property of its picture. SetPattern sets the buttons from a number, and
 * accept reads the number back from the group, so clicks show in Pattern() only after OK.
 * PatternPicture draws the pictures from the mount's own textures.
 */
#include "ui/mount_dialog.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QVBoxLayout>

#include "objects/mount_pattern.h"
#include "platform/qt_convert.h"
#include "ui/dialog_buttons.h"

CMountDialog::CMountDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QCoreApplication::translate("Mobra", "台紙の設定"));
    setObjectName(QStringLiteral("dialog-%1").arg(kTemplateId));

    group_ = new QButtonGroup(this);
    group_->setExclusive(true);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    for (int i = 0; i < kChoices; ++i) {
        auto* b = new QRadioButton(this);
        b->setObjectName(QStringLiteral("control-%1").arg(kFirstButtonId + i));
        buttons_[static_cast<size_t>(i)] = b;
        group_->addButton(b, i);
        auto* picture = new QLabel(this);
        picture->setObjectName(
            QStringLiteral("picture-%1").arg(kPictureResources[static_cast<size_t>(i)]));
        picture->setPixmap(QPixmap::fromImage(PatternPicture(i)));
        picture->setFrameShape(QFrame::Box);
        picture->setLineWidth(1);
        // A click on the picture chooses it too.
        picture->installEventFilter(this);
        picture->setProperty("choice", i);
        // Each choice takes two grid columns, button then picture: choice 5 goes to row 1, with
        // its button in column 2 and its picture in column 3.
        const int row = i / 4;
        const int column = (i % 4) * 2;
        grid->addWidget(b, row, column);
        grid->addWidget(picture, row, column + 1);
    }

    QDialogButtonBox* buttons = OkCancelButtons(this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QRadioButton* CMountDialog::ChoiceButton(int choice) const {
    if (choice < 0 || choice >= kChoices)
        return nullptr;
    return buttons_[static_cast<size_t>(choice)];
}

void CMountDialog::SetPattern(int choice) {
    pattern_ = choice;
    // An exclusive group cannot uncheck its last button by itself.
    group_->setExclusive(false);
    for (int i = 0; i < kChoices; ++i)
        buttons_[static_cast<size_t>(i)]->setChecked(i == choice);
    // Exclusive again, so that from here on a click on one button unchecks the others.
    group_->setExclusive(true);
}

void CMountDialog::accept() {
    pattern_ = group_->checkedId(); // -1 when none is checked
    QDialog::accept();
}

bool CMountDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        const QVariant choice = watched->property("choice");
        // Only the pictures carry the property; for anything else the variant is invalid and the
        // event goes on to the base class.
        if (QRadioButton* b = choice.isValid() ? ChoiceButton(choice.toInt()) : nullptr) {
            b->setChecked(true);
            b->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QImage CMountDialog::PatternPicture(int choice, QSize size, COLORREF color) {
    QImage out(size, QImage::Format_RGB32);
    out.fill(ToQColor(color));
    // Choice 0 and numbers outside the table stay plain colour, as do textures that cannot be
    // loaded or tinted.
    if (choice <= 0 || choice >= kChoices)
        return out;
    const QImage texture = CMountPattern::LoadResource(CMountPattern::ResourceNumber(choice));
    if (texture.isNull())
        return out;
    const QImage tinted = CMountPattern::Tint(texture, color);
    // A null image has no width or height, so the loops below would never advance.
    if (tinted.isNull())
        return out;
    // Tiled from the top-left corner, as the mount covers the page.
    QPainter p(&out);
    // The last tile in a row or column may run over the edge and is cut by the image: tiles 32
    // wide on a picture 72 wide start at 0, 32 and 64.
    for (int y = 0; y < size.height(); y += tinted.height())
        for (int x = 0; x < size.width(); x += tinted.width())
            p.drawImage(x, y, tinted);
    return out;
}
