/*
 * Lets the user name a page's sound file and switch sound and repeat on or off. SetValues fills
 * the boxes from a SoundDialogValues, Browse can replace the name, and accept writes the boxes
 * back into values_, from which the caller takes the result. The name travels both as stored bytes
 * and as the text shown, and the bytes are converted anew only when that text was edited.
 */
#include "ui/sound_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

#include "album/program_values.h"
#include "platform/native_path.h"
#include "platform/win_path.h"
#include "ui/dialog_buttons.h"
#include "view/page_sound.h"

namespace {

QString ControlName(int id) {
    return QStringLiteral("control-%1").arg(id);
}

// Keeps the name within its bytes of CP932; a character with no CP932 form
// counts as two here and is refused at OK with a message.
class CByteLimit final : public QValidator {
public:
    CByteLimit(size_t maxBytes, QObject* parent) : QValidator(parent), maxBytes_(maxBytes) {}
    // There is no intermediate state: typing that would pass the limit is refused at once with a
    // beep. With a limit of 255, a name of 127 two-byte characters (254 bytes) still takes one
    // single-byte letter but no further two-byte one.
    State validate(QString& input, int&) const override {
        size_t n = 0;
        for (const QChar c : input) {
            AnsiString bytes;
            n += AnsiString::FromQString(QString(c), bytes) ? bytes.size() : 2;
        }
        if (n <= maxBytes_)
            return Acceptable;
        QApplication::beep();
        return Invalid;
    }

private:
    size_t maxBytes_;
};

} // namespace

CSoundDialog::CSoundDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QCoreApplication::translate("Mobra", "サウンドの設定"));
    setObjectName(QStringLiteral("dialog-%1").arg(kTemplateId));

    auto* label = new QLabel(QCoreApplication::translate("Mobra", "サウンドファイル名(&Nｹ)"), this);
    file_ = new QLineEdit(this);
    file_->setObjectName(ControlName(kFileEditId));
    file_->setValidator(new CByteLimit(kFileMaxBytes, file_));
    file_->setMinimumWidth(file_->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 32);
    label->setBuddy(file_);
    soundOn_ = new QCheckBox(QCoreApplication::translate("Mobra", "サウンドをつける(&Sｻ)"), this);
    soundOn_->setObjectName(ControlName(kSoundOnId));
    loop_ = new QCheckBox(QCoreApplication::translate("Mobra", "くり返し再生をする(&Lｸ)"), this);
    loop_->setObjectName(ControlName(kLoopId));
    browse_ = new QPushButton(QCoreApplication::translate("Mobra", "参照(&Bｾ)..."), this);
    browse_->setObjectName(ControlName(kBrowseId));
    // Buttons in a dialog are auto-default, so this one could otherwise take the Enter key meant
    // for OK.
    browse_->setAutoDefault(false);
    connect(browse_, &QPushButton::clicked, this, &CSoundDialog::Browse);

    QDialogButtonBox* buttons = OkCancelButtons(this, Qt::Vertical);

    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0, 1, 2);
    grid->addWidget(file_, 1, 0);
    grid->addWidget(browse_, 1, 1);
    grid->addWidget(soundOn_, 2, 0, 1, 2);
    grid->addWidget(loop_, 3, 0, 1, 2);
    grid->addWidget(buttons, 0, 2, 4, 1, Qt::AlignTop);
    grid->setColumnStretch(0, 1);
}

void CSoundDialog::ShowFile(const AnsiString& file) {
    values_.file = file;
    file_->setText(file.ToQString());
    // Read back from the box rather than from the bytes, so that accept compares the box with its
    // own text.
    shown_ = file_->text();
}

void CSoundDialog::SetValues(const SoundDialogValues& values) {
    values_ = values;
    ShowFile(values.file);
    soundOn_->setChecked(values.soundOn != 0);
    loop_->setChecked(values.loop != 0);
}

void CSoundDialog::Browse() {
    AnsiString stored;
    if (ChooseSoundFile(stored))
        ShowFile(stored);
}

// A name that cannot be converted returns before values_ is touched and before QDialog::accept, so
// the dialog stays open with the focus on the name.
void CSoundDialog::accept() {
    const QString text = file_->text();
    if (text != shown_) {
        AnsiString file;
        if (!AnsiString::FromQString(text, file)) {
            ShowStringMessage(kBadSoundFileNameMessage, MsgButtons::Ok, MsgIcon::Exclamation);
            file_->setFocus();
            return;
        }
        values_.file = file;
    }
    values_.soundOn = soundOn_->isChecked() ? 1 : 0;
    values_.loop = loop_->isChecked() ? 1 : 0;
    QDialog::accept();
}
