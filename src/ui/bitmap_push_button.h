// An owner-drawn push button with three images: pushed while pressed, else
// focused while it has the focus, else normal.
#pragma once

#include <QAbstractButton>
#include <QPixmap>

class CBitmapPushButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CBitmapPushButton(QWidget* parent = nullptr);
    // Resource paths (or file names) of the three images; false when one is
    // missing.
    bool LoadBitmaps(const QString& normal, const QString& focused, const QString& pushed);
    void SetBitmaps(const QPixmap& normal, const QPixmap& focused, const QPixmap& pushed);
    // The image that the button shows in its present state.
    const QPixmap& CurrentBitmap() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap normal_, focused_, pushed_;
};
