// The small choice dialogs: one group of radio buttons, OK and Cancel. The
// picture-effect, animation-speed, zoom-speed and page-effect dialogs are
// this one dialog with their own template.
#pragma once

#include <QDialog>
#include <QString>
#include <vector>

class QButtonGroup;
class QRadioButton;

struct ChoiceTemplate {
    int id;            // the dialog template number
    const char* title; // window title
    const char* group; // title of the group box
    int firstButtonId; // control id of the first button
    // Button texts in index order, the mnemonic marked with '&'. All texts
    // are the Japanese keys of their translations.
    std::vector<const char*> buttons;
};

namespace choice {
extern const ChoiceTemplate kPictureEffect;
extern const ChoiceTemplate kAnimationSpeed;
extern const ChoiceTemplate kZoomSpeed;
extern const ChoiceTemplate kPageEffect;
} // namespace choice

class CChoiceDialog : public QDialog {
    Q_OBJECT
public:
    explicit CChoiceDialog(const ChoiceTemplate& choices, QWidget* parent = nullptr);

    // -1 checks no button (the state before the caller presets it).
    void SetChoice(int index);
    // After OK: the checked index, or -1 when none is checked.
    int Choice() const { return choice_; }
    QRadioButton* Button(int index) const;

    void accept() override;

private:
    QButtonGroup* group_ = nullptr;
    std::vector<QRadioButton*> buttons_;
    int choice_ = -1;
};
