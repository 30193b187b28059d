// The caption's font chooser: font name, style, size in points, strike-out
// and underline, a sample and the script, over a LOGFONT. Its own dialog
// rather than the toolkit's: that one offers only the styles a font file
// holds (no bold or italic for most Japanese faces) and rounds sizes to
// whole points, so merely confirming it would change a caption's font.
#pragma once

#include <QDialog>
#include <QFont>

#include "platform/win_types.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;

class CFontChooseDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 1543;
    // A caption taller than the largest page is of no use.
    static constexpr int kMaxPoints = 400;
    // Style rows: bit 0 italic, bit 1 bold.
    enum Style { Regular = 0, Italic = 1, Bold = 2, BoldItalic = 3 };

    explicit CFontChooseDialog(QWidget* parent = nullptr);

    // The font the chooser opens on.
    void SetLogFont(const LOGFONT& font);
    // The chosen font, over the one the chooser opened on: what was left as
    // it was keeps its bytes (LogFontFromFont).
    LOGFONT GetLogFont() const;
    // The font as chosen so far (also the sample's).
    const QFont& CurrentFont() const { return font_; }

    QListWidget* FamilyList() const { return families_; }
    QListWidget* StyleList() const { return styles_; }
    QComboBox* SizeBox() const { return sizes_; }
    QCheckBox* StrikeOutBox() const { return strikeOut_; }
    QCheckBox* UnderlineBox() const { return underline_; }
    QLabel* Sample() const { return sample_; }

    // Sizes are shown in points at kFontChooserDpi, rounded to the nearest.
    static int PixelsFromPoints(int points);
    static int PointsFromPixels(int pixels);

private:
    void ChooseFamily();
    void ChooseStyle();
    void ChooseSize(const QString& text);
    void ShowFont();

    QListWidget* families_ = nullptr;
    QListWidget* styles_ = nullptr;
    QComboBox* sizes_ = nullptr;
    QCheckBox* strikeOut_ = nullptr;
    QCheckBox* underline_ = nullptr;
    QLabel* sample_ = nullptr;
    QComboBox* scripts_ = nullptr;
    LOGFONT base_{};
    QFont font_;
    bool showing_ = false; // controls are being set, not chosen
};
