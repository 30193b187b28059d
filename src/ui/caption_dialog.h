// The caption dialog: the caption's text (with a catalogue of ready-made
// texts by event), its font, text and background colours and whether the
// background box is filled.
#pragma once

#include <QDialog>
#include <array>

#include "objects/ui_services.h" // CaptionDialogValues

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QWidget;

class CCaptionDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 165;
    static constexpr int kEventListId = 139;
    static constexpr int kCaptionListId = 166;
    static constexpr int kTextId = 106;
    static constexpr int kFontButtonId = 105;
    static constexpr int kTextColorButtonId = 109;
    static constexpr int kBackColorButtonId = 110;
    static constexpr int kBackgroundOnId = 113;
    static constexpr int kTextSwatchId = 507;
    static constexpr int kBackSwatchId = 508;

    // The catalogue in the string table: the event names from
    // kEventNameFirstId, the captions of all events from kCaptionFirstId on.
    static constexpr int kEvents = 18;
    static constexpr int kEventNameFirstId = 1000;
    static constexpr int kCaptionFirstId = 1024;
    static constexpr int kCaptions = 225;
    // "「%1」はキャプションに使えない文字です。"
    static constexpr int kUnwritableCharMessage = 3012;

    explicit CCaptionDialog(QWidget* parent);

    void SetValues(const CaptionDialogValues& values);
    // Font and colours as chosen so far; text and background on as of OK.
    CaptionDialogValues Values() const { return values_; }

    // The program-wide custom colours of the colour chooser (not owned; they
    // must outlive the dialog). A confirmed chooser writes them back.
    void SetCustomColors(std::array<COLORREF, 16>& colors) { customColors_ = &colors; }

    QComboBox* EventList() const { return events_; }
    QComboBox* CaptionList() const { return captions_; }
    QPlainTextEdit* TextEdit() const { return text_; }
    QWidget* TextSwatch() const { return textSwatch_; }
    QWidget* BackSwatch() const { return backSwatch_; }
    QCheckBox* BackgroundOnBox() const { return backgroundOn_; }

    // The list choices and the buttons, as a click on them runs them.
    void ChooseEvent(int index);
    void ChooseCaption(int index);
    void ChooseFont();
    void ChooseTextColor();
    void ChooseBackColor();

    // Refuses OK while the text holds a character with no CP932 form.
    void accept() override;

private:
    void FillCaptions(int event);
    void SetText(const QString& text);
    bool RunColorChooser(COLORREF& color);
    void ShowColors();

    QComboBox* events_ = nullptr;
    QComboBox* captions_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
    QWidget* textSwatch_ = nullptr;
    QWidget* backSwatch_ = nullptr;
    QCheckBox* backgroundOn_ = nullptr;
    CaptionDialogValues values_;
    // The preset text as the box shows it: handed back as its own bytes while
    // the box still shows it, so that bytes with no Unicode form survive.
    QString presetShown_;
    int filledEvent_ = 0;
    std::array<COLORREF, 16> ownColors_;
    std::array<COLORREF, 16>* customColors_ = &ownColors_;
};
