/*
 * Paints one of three pixmaps, chosen afresh at each paint from the button's pressed and focus
 * state, at its own size in the top left corner.
 */
#include "ui/bitmap_push_button.h"

#include <QPainter>

CBitmapPushButton::CBitmapPushButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

// All three are installed even when one fails to load; that state then paints nothing.
bool CBitmapPushButton::LoadBitmaps(const QString& normal, const QString& focused,
                                    const QString& pushed) {
    const QPixmap n(normal), f(focused), p(pushed);
    SetBitmaps(n, f, p);
    return !n.isNull() && !f.isNull() && !p.isNull();
}

void CBitmapPushButton::SetBitmaps(const QPixmap& normal, const QPixmap& focused,
                                   const QPixmap& pushed) {
    normal_ = normal;
    focused_ = focused;
    pushed_ = pushed;
    updateGeometry();
    update();
}

const QPixmap& CBitmapPushButton::CurrentBitmap() const {
    if (isDown())
        return pushed_;
    if (hasFocus())
        return focused_;
    return normal_;
}

// Only the normal image sets the size, so larger ones may be clipped.
QSize CBitmapPushButton::sizeHint() const {
    return normal_.isNull() ? QSize(16, 16) : normal_.size();
}

void CBitmapPushButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, CurrentBitmap());
}
