// The mount dialog: twelve pattern choices in four columns and three rows,
// each radio button with a picture of its pattern beside it.
#pragma once

#include <QDialog>
#include <QImage>
#include <array>

#include "platform/win_types.h"

class QButtonGroup;
class QRadioButton;

class CMountDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 176;
    static constexpr int kChoices = 12;
    static constexpr int kFirstButtonId = 118;
    // The dialog's own pattern pictures, in choice order.
    static constexpr std::array<int, kChoices> kPictureResources = {424, 425, 428, 429, 430, 431,
                                                                    432, 433, 434, 435, 426, 427};
    static constexpr QSize kPictureSize{72, 48};
    // The colour the pictures are tinted in, dark enough for every level of a
    // texture to show.
    static constexpr COLORREF kPictureColor = RGB(104, 120, 152);

    explicit CMountDialog(QWidget* parent = nullptr);

    // -1 checks no button; 0 to 11 checks that choice.
    void SetPattern(int choice);
    // After OK: the checked choice, or -1 when none is checked.
    int Pattern() const { return pattern_; }

    QRadioButton* ChoiceButton(int choice) const;
    // The picture shown beside choice `choice`: the plain colour for 0, the
    // mount's texture of that pattern, tinted, for the others.
    static QImage PatternPicture(int choice, QSize size = kPictureSize,
                                 COLORREF color = kPictureColor);

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QButtonGroup* group_ = nullptr;
    std::array<QRadioButton*, kChoices> buttons_{};
    int pattern_ = -1;
};
