// The logo window shown while the program starts and by the about command:
// a frameless window whose client area is 454 x 319 pixels, centred on the
// screen, showing the program's logo.
#pragma once

#include <QImage>
#include <QWidget>

class CSplashWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 365;
    static constexpr int kWidth = 454;
    static constexpr int kHeight = 319;

    explicit CSplashWindow(QWidget* parent = nullptr);

    // Shows the window centred on the primary screen.
    void ShowCentred();

    // What the window shows: the program's logo picture at the window's size.
    static const QImage& Picture();
    // The logo drawn here, for a program built without the logo resource.
    static QImage Logo();

signals:
    // A mouse press on the logo (the about window goes away on a click).
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};
