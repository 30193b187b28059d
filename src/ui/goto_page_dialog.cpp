/*
 * Asks for a page number in a small edit with up and down arrows and keeps the number within the
 * album. SetPage and SetPageCount are meant to run before the dialog is shown; after that a change
 * of text, a change of focus and OK go through CheckEdit, which reads the edit with EditValue and
 * ParseSigned and writes back a corrected text. The checking_ flag holds that check off while the
 * preset or a correction is written, because setText fires textChanged again. Until accept reads
 * the edit, Page() gives the preset.
 */
#include "ui/goto_page_dialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/dialog_buttons.h"

namespace {

// A signed whole number as the dialog reads one: leading blanks, an optional
// minus, digits and nothing after them.
bool ParseSigned(const QString& text, int& value) {
    int i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && text[i] == u'-') {
        negative = true;
        ++i;
    }
    if (i >= text.size())
        return false;
    // Wider than int, so the digit that passes the limit is still computed without overflow and
    // can be refused inside the loop. On any failure value keeps what the caller put in it.
    long long v = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c.unicode() - u'0');
        if (v > 0x7FFFFFFFLL)
            return false;
    }
    value = static_cast<int>(negative ? -v : v);
    return true;
}

} // namespace

CGoToPageDialog::CGoToPageDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QCoreApplication::translate("Mobra", "指定ページ"));
    setObjectName(QStringLiteral("dialog-%1").arg(kTemplateId));

    auto* label = new QLabel(QCoreApplication::translate("Mobra", "ページ番号(&Pﾍ):"), this);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("control-%1").arg(kNumberEditId));
    edit_->setMaxLength(kMaxChars);
    edit_->setAlignment(Qt::AlignRight);
    edit_->setFixedWidth(edit_->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12);
    label->setBuddy(edit_);

    up_ = new QToolButton(this);
    up_->setArrowType(Qt::UpArrow);
    down_ = new QToolButton(this);
    down_->setArrowType(Qt::DownArrow);
    up_->setObjectName(QStringLiteral("control-%1-up").arg(kUpDownId));
    down_->setObjectName(QStringLiteral("control-%1-down").arg(kUpDownId));
    for (QToolButton* b : {up_, down_}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(16, 11);
    }
    connect(up_, &QToolButton::clicked, this, [this] { StepBy(1); });
    connect(down_, &QToolButton::clicked, this, [this] { StepBy(-1); });

    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    arrows->addWidget(up_);
    arrows->addWidget(down_);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(edit_);
    row->setSpacing(4);
    row->addLayout(arrows);
    row->addStretch();

    QDialogButtonBox* buttons = OkCancelButtons(this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    edit_->installEventFilter(this);
    connect(edit_, &QLineEdit::textChanged, this, [this] { CheckEdit(); });
}

void CGoToPageDialog::SetPage(int page) {
    page_ = page;
    fallback_ = page;
    // The preset is shown as it is; the corrections apply to what is typed.
    checking_ = true;
    edit_->setText(QString::number(page));
    checking_ = false;
}

void CGoToPageDialog::SetPageCount(int count) {
    // At least 1, because StepBy clamps to the range 1 to pageCount_ and std::clamp needs its
    // lower bound not above the upper one. The edit is not read again here.
    pageCount_ = std::max(count, 1);
}

int CGoToPageDialog::EditValue(bool* isNumber) const {
    int v = 0;
    const bool ok = ParseSigned(edit_->text(), v);
    if (isNumber)
        *isNumber = ok;
    return ok ? v : fallback_;
}

void CGoToPageDialog::CheckEdit() {
    if (checking_)
        return;
    bool isNumber = false;
    int v = EditValue(&isNumber);
    // With 12 pages a typed "15" becomes "12", and an emptied edit goes back to the preset. Only
    // the upper bound is applied: 0 passes as typed. A text that needs no correction is left
    // alone, so the cursor does not move while typing.
    bool corrected = !isNumber;
    if (v > pageCount_) {
        v = pageCount_;
        corrected = true;
    }
    if (!corrected)
        return;
    checking_ = true;
    edit_->setText(QString::number(v));
    edit_->selectAll();
    checking_ = false;
}

void CGoToPageDialog::StepBy(int delta) {
    bool isNumber = false;
    int v = EditValue(&isNumber);
    // The clamp gives the arrows the lower bound that typing lacks: up from 0 gives 1, and down
    // from 1 stays at 1.
    v = std::clamp(v + delta, 1, pageCount_);
    edit_->setText(QString::number(v));
    edit_->selectAll();
}

void CGoToPageDialog::accept() {
    CheckEdit();
    page_ = EditValue(nullptr);
    QDialog::accept();
}

void CGoToPageDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    edit_->setFocus();
    edit_->selectAll();
}

bool CGoToPageDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            // Returns to the switch and on to the base class, so the edit still handles the focus
            // change itself.
            CheckEdit();
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                StepBy(key == Qt::Key_Up ? 1 : -1);
                // The key is used up here and the line edit does not see it.
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
