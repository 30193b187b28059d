// The go-to-page dialog: a two-character number edit with an up-down control
// that keeps what is typed within the album's pages as the user types.
#pragma once

#include <QDialog>

class QLineEdit;
class QToolButton;

class CGoToPageDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 214;
    static constexpr int kNumberEditId = 150;
    static constexpr int kUpDownId = 530;
    static constexpr int kMaxChars = 2;

    explicit CGoToPageDialog(QWidget* parent = nullptr);

    // Preset before exec: the page shown (also the fallback for text that is
    // no number) and the page count (the upper bound).
    void SetPage(int page);
    void SetPageCount(int count);
    // After OK: the number the edit held (0 and below as typed).
    int Page() const { return page_; }
    int PageCount() const { return pageCount_; }

    QLineEdit* NumberEdit() const { return edit_; }
    // One step of the up-down control (+1 or -1), within 1 to the page count.
    void StepBy(int delta);

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Reads the edit; a text that is no number becomes the fallback, a number
    // above the page count the page count, and the corrected text is selected.
    void CheckEdit();
    int EditValue(bool* isNumber) const;

    QLineEdit* edit_ = nullptr;
    QToolButton* up_ = nullptr;
    QToolButton* down_ = nullptr;
    int page_ = 1;
    int fallback_ = 1;
    int pageCount_ = 1;
    bool checking_ = false;
};
