#include "ui/caption_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <algorithm>

#include "objects/caption_item.h"
#include "platform/ansi_string.h"
#include "platform/qt_convert.h"
#include "platform/string_table.h"
#include "ui/font_choose_dialog.h"

namespace {

struct CatalogueEvent {
    int firstId;
    int count;
};

constexpr std::array<CatalogueEvent, CCaptionDialog::kEvents> kCatalogue = {{
    {1024, 9},
    {1033, 10},
    {1043, 6},
    {1049, 11},
    {1060, 10},
    {1070, 13},
    {1083, 5},
    {1088, 12},
    {1100, 17},
    {1117, 15},
    {1132, 10},
    {1142, 16},
    {1158, 9},
    {1167, 11},
    {1178, 11},
    {1189, 21},
    {1210, 20},
    {1230, 19},
}};

constexpr bool CatalogueIsOneRun() {
    int next = CCaptionDialog::kCaptionFirstId;
    for (const CatalogueEvent& e : kCatalogue) {
        if (e.firstId != next)
            return false;
        next += e.count;
    }
    return next == CCaptionDialog::kCaptionFirstId + CCaptionDialog::kCaptions;
}
static_assert(CatalogueIsOneRun(), "the events' captions follow each other without a gap");

QString ControlName(int id) {
    return QStringLiteral("control-%1").arg(id);
}

qsizetype CharLength(const QString& s, qsizetype i) {
    return (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) ? 2 : 1;
}

// Bytes of one character of the box in the caption's text: a line break is
// CR LF; a character with no CP932 form (only a preset's replacement mark
// gets this far) is counted as a double-byte one.
size_t CharBytes(QStringView c) {
    if (c == u'\n')
        return 2;
    AnsiString bytes;
    return AnsiString::FromQString(c.toString(), bytes) ? bytes.size() : 2;
}

size_t TextBytes(const QString& text) {
    AnsiString bytes;
    if (AnsiString::FromQString(text, bytes))
        return bytes.size() + static_cast<size_t>(text.count(u'\n'));
    size_t n = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len = CharLength(text, i);
        n += CharBytes(QStringView(text).mid(i, len));
        i += len;
    }
    return n;
}

// The box's line breaks are LF; the caption's are CR LF.
QString ShownForm(const AnsiString& text) {
    QString shown = text.ToQString();
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

void RefuseChar(const QString& bad) {
    Ui().MessageBox(LoadString(CCaptionDialog::kUnwritableCharMessage).arg(bad), MsgButtons::Ok,
                    MsgIcon::Exclamation);
}

// The caption's text box. Whatever enters it (typed, pasted, dropped or
// committed by the input method) is checked before it goes in: a character
// with no CP932 form is refused with a message, and the text never grows
// past the byte limit. A typed character that does not fit is refused; a
// longer insertion is cut after the last character that fits. The input
// method's preedit is not part of the text and is left alone.
class CCaptionTextEdit final : public QPlainTextEdit {
public:
    CCaptionTextEdit(size_t maxBytes, QWidget* parent)
        : QPlainTextEdit(parent), maxBytes_(maxBytes) {}

protected:
    void keyPressEvent(QKeyEvent* e) override {
        QString typed;
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            typed = QStringLiteral("\n");
        else if (IsTyping(e))
            typed = e->text();
        QString bad;
        if (!typed.isEmpty() && !isReadOnly() && !Admit(typed, Selected(), true, bad)) {
            e->accept();
            if (!bad.isEmpty())
                RefuseChar(bad);
            return;
        }
        QPlainTextEdit::keyPressEvent(e);
    }

    void inputMethodEvent(QInputMethodEvent* e) override {
        QString commit = e->commitString();
        if (commit.isEmpty() || isReadOnly()) {
            QPlainTextEdit::inputMethodEvent(e);
            return;
        }
        QString bad;
        const bool admitted = Admit(commit, Replaced(*e), false, bad);
        if (admitted && commit == e->commitString()) {
            QPlainTextEdit::inputMethodEvent(e);
            return;
        }
        // The same event with what may go in, so that the preedit still ends
        // as the input method means it to.
        QInputMethodEvent cut(e->preeditString(), e->attributes());
        cut.setCommitString(admitted ? commit : QString(), e->replacementStart(),
                            e->replacementLength());
        QPlainTextEdit::inputMethodEvent(&cut);
        e->accept();
        if (!bad.isEmpty())
            RefuseChar(bad);
    }

    void insertFromMimeData(const QMimeData* source) override {
        if (!source || !source->hasText() || isReadOnly())
            return;
        QString text = source->text();
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        for (QChar& c : text)
            if (c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
                c = u'\n';
        text.removeIf([](QChar c) { return c.unicode() < 0x20 && c != u'\n' && c != u'\t'; });
        QString bad;
        if (!Admit(text, Selected(), false, bad)) {
            if (!bad.isEmpty())
                RefuseChar(bad);
            return;
        }
        QMimeData admitted;
        admitted.setText(text);
        QPlainTextEdit::insertFromMimeData(&admitted);
    }

private:
    // As the text control decides that a key types its text.
    static bool IsTyping(const QKeyEvent* e) {
        const QString text = e->text();
        if (text.isEmpty())
            return false;
        const Qt::KeyboardModifiers m = e->modifiers() & ~Qt::KeypadModifier;
        if (m == Qt::ControlModifier || m == (Qt::ControlModifier | Qt::ShiftModifier))
            return false;
        const QChar c = text[0];
        return c.isPrint() || c.isHighSurrogate() || c.category() == QChar::Other_PrivateUse;
    }

    QString Selected() const { return textCursor().selection().toPlainText(); }

    // What a commit of the input method replaces: the selection, else the
    // range it names around the cursor.
    QString Replaced(const QInputMethodEvent& e) const {
        QTextCursor c = textCursor();
        if (c.hasSelection() || e.replacementLength() <= 0)
            return c.selection().toPlainText();
        const int at = c.position() + e.replacementStart();
        c.setPosition(std::clamp(at, 0, document()->characterCount() - 1));
        c.setPosition(std::clamp(at + e.replacementLength(), 0, document()->characterCount() - 1),
                      QTextCursor::KeepAnchor);
        return c.selection().toPlainText();
    }

    // Whether `text` may replace `removed`: false with `bad` naming the first
    // character that has no CP932 form, false (after a beep) when nothing of
    // it fits or `whole` is asked and not all of it fits; otherwise true with
    // `text` cut to what fits.
    bool Admit(QString& text, const QString& removed, bool whole, QString& bad) const {
        AnsiString ignored;
        if (!AnsiString::FromQString(text, ignored, &bad))
            return false;
        const size_t now = TextBytes(toPlainText());
        const size_t kept = now - std::min(now, TextBytes(removed));
        const size_t room = maxBytes_ > kept ? maxBytes_ - kept : 0;
        size_t used = 0;
        qsizetype end = 0;
        while (end < text.size()) {
            const qsizetype len = CharLength(text, end);
            const size_t n = CharBytes(QStringView(text).mid(end, len));
            if (used + n > room)
                break;
            used += n;
            end += len;
        }
        if (end == text.size())
            return true;
        QApplication::beep();
        if (whole || end == 0)
            return false;
        text.truncate(end);
        return true;
    }

    size_t maxBytes_;
};

QWidget* Swatch(int id, QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setObjectName(ControlName(id));
    w->setAutoFillBackground(true);
    w->setFixedSize(40, 20);
    return w;
}

} // namespace

CCaptionDialog::CCaptionDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QCoreApplication::translate("Mobra", "キャプション設定"));
    setObjectName(QStringLiteral("dialog-%1").arg(kTemplateId));
    ownColors_.fill(0xFFFFFF);

    events_ = new QComboBox(this);
    events_->setObjectName(ControlName(kEventListId));
    for (int i = 0; i < kEvents; ++i)
        events_->addItem(LoadString(kEventNameFirstId + i));
    captions_ = new QComboBox(this);
    captions_->setObjectName(ControlName(kCaptionListId));
    // As wide as the widest catalogue text, whichever event is shown.
    captions_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (int id = kCaptionFirstId; id < kCaptionFirstId + kCaptions; ++id)
        captions_->addItem(LoadString(id));
    captions_->setMinimumWidth(captions_->sizeHint().width());
    captions_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto* eventLabel = new QLabel(QCoreApplication::translate("Mobra", "イベント"), this);
    eventLabel->setBuddy(events_);
    auto* captionLabel = new QLabel(QCoreApplication::translate("Mobra", "キャプション"), this);
    captionLabel->setBuddy(captions_);

    text_ = new CCaptionTextEdit(CCaptionItem::kTextMaxBytes, this);
    text_->setObjectName(ControlName(kTextId));
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_->setTabChangesFocus(true);
    text_->setMinimumHeight(text_->fontMetrics().lineSpacing() * 4 + 12);
    // What is typed at once goes into the text (see SetValues).
    text_->setFocus();

    auto button = [this](int id, const QString& label) {
        auto* b = new QPushButton(label, this);
        b->setObjectName(ControlName(id));
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* font = button(kFontButtonId, QCoreApplication::translate("Mobra", "ﾌｫﾝﾄ選択..."));
    QPushButton* textColor =
        button(kTextColorButtonId, QCoreApplication::translate("Mobra", "文字色"));
    QPushButton* backColor =
        button(kBackColorButtonId, QCoreApplication::translate("Mobra", "背景色"));
    textSwatch_ = Swatch(kTextSwatchId, this);
    backSwatch_ = Swatch(kBackSwatchId, this);
    backgroundOn_ = new QCheckBox(QCoreApplication::translate("Mobra", "背景色をつける"), this);
    backgroundOn_->setObjectName(ControlName(kBackgroundOnId));

    auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    ok->setObjectName(ControlName(1));
    QPushButton* cancel = buttons->addButton(QCoreApplication::translate("Mobra", "ｷｬﾝｾﾙ"),
                                             QDialogButtonBox::RejectRole);
    cancel->setObjectName(ControlName(2));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* lists = new QGridLayout;
    lists->addWidget(eventLabel, 0, 0);
    lists->addWidget(events_, 0, 1);
    lists->addWidget(captionLabel, 1, 0);
    lists->addWidget(captions_, 1, 1);
    lists->setColumnStretch(1, 1);

    auto* colors = new QGridLayout;
    colors->addWidget(font, 0, 0, 1, 2);
    colors->addWidget(textColor, 1, 0);
    colors->addWidget(textSwatch_, 1, 1);
    colors->addWidget(backColor, 2, 0);
    colors->addWidget(backSwatch_, 2, 1);
    colors->addWidget(backgroundOn_, 3, 0, 1, 2);
    colors->setRowStretch(4, 1);

    auto* grid = new QGridLayout(this);
    grid->addLayout(lists, 0, 0);
    grid->addWidget(buttons, 0, 1, Qt::AlignTop);
    grid->addWidget(text_, 1, 0);
    grid->addLayout(colors, 1, 1);
    grid->setColumnStretch(0, 1);

    connect(events_, &QComboBox::activated, this, &CCaptionDialog::ChooseEvent);
    connect(captions_, &QComboBox::activated, this, &CCaptionDialog::ChooseCaption);
    connect(font, &QPushButton::clicked, this, &CCaptionDialog::ChooseFont);
    connect(textColor, &QPushButton::clicked, this, &CCaptionDialog::ChooseTextColor);
    connect(backColor, &QPushButton::clicked, this, &CCaptionDialog::ChooseBackColor);

    // The first event and its first caption are offered; the text box keeps
    // what it is preset with.
    events_->setCurrentIndex(0);
    FillCaptions(0);
    ShowColors();
}

void CCaptionDialog::SetValues(const CaptionDialogValues& values) {
    values_ = values;
    SetText(ShownForm(values.text));
    // Compared with what the box gives back, which has its own line breaks.
    presetShown_ = text_->toPlainText();
    // All of it selected: typing replaces the preset text.
    text_->selectAll();
    backgroundOn_->setChecked(values.backgroundOn != 0);
    ShowColors();
}

void CCaptionDialog::FillCaptions(int event) {
    filledEvent_ = event;
    captions_->clear();
    const CatalogueEvent& e = kCatalogue[static_cast<size_t>(event)];
    for (int id = e.firstId; id < e.firstId + e.count; ++id)
        captions_->addItem(LoadString(id));
    captions_->setCurrentIndex(0);
}

void CCaptionDialog::SetText(const QString& text) {
    text_->setPlainText(text);
    text_->moveCursor(QTextCursor::End);
}

void CCaptionDialog::ChooseEvent(int index) {
    if (index < 0 || index >= kEvents || index == filledEvent_)
        return;
    events_->setCurrentIndex(index);
    FillCaptions(index);
    SetText(captions_->itemText(0));
}

void CCaptionDialog::ChooseCaption(int index) {
    if (index < 0 || index >= captions_->count())
        return;
    captions_->setCurrentIndex(index);
    SetText(captions_->itemText(index));
}

void CCaptionDialog::ChooseFont() {
    CFontChooseDialog chooser(this);
    chooser.SetLogFont(values_.font);
    if (chooser.exec() != QDialog::Accepted)
        return;
    values_.font = chooser.GetLogFont();
}

bool CCaptionDialog::RunColorChooser(COLORREF& color) {
    std::array<COLORREF, 16>& custom = *customColors_;
    const int n = std::min<int>(QColorDialog::customCount(), static_cast<int>(custom.size()));
    for (int i = 0; i < n; ++i)
        QColorDialog::setCustomColor(i, ToQColor(custom[static_cast<size_t>(i)]));
    // Our own chooser: a desktop's native one may not keep the custom colours.
    QColorDialog chooser(ToQColor(color), this);
    chooser.setOption(QColorDialog::DontUseNativeDialog);
    if (chooser.exec() != QDialog::Accepted)
        return false;
    color = ToCOLORREF(chooser.selectedColor());
    for (int i = 0; i < n; ++i)
        custom[static_cast<size_t>(i)] = ToCOLORREF(QColorDialog::customColor(i));
    ShowColors();
    return true;
}

void CCaptionDialog::ChooseTextColor() {
    RunColorChooser(values_.textColor);
}

void CCaptionDialog::ChooseBackColor() {
    RunColorChooser(values_.backColor);
}

void CCaptionDialog::ShowColors() {
    // The background swatch shows its colour whether or not the box is on.
    for (auto [swatch, color] :
         {std::pair{textSwatch_, values_.textColor}, std::pair{backSwatch_, values_.backColor}}) {
        QPalette palette = swatch->palette();
        palette.setColor(QPalette::Window, ToQColor(color));
        swatch->setPalette(palette);
    }
}

void CCaptionDialog::accept() {
    const QString shown = text_->toPlainText();
    if (shown != presetShown_) {
        QString withBreaks = shown;
        withBreaks.replace(u'\n', QStringLiteral("\r\n"));
        AnsiString text;
        QString bad;
        if (!AnsiString::FromQString(withBreaks, text, &bad)) {
            RefuseChar(bad);
            return;
        }
        values_.text = text;
    }
    values_.backgroundOn = backgroundOn_->isChecked() ? 1 : 0;
    QDialog::accept();
}
