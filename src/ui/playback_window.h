// The windows of automatic playback: a black window over the whole screen
// the main window is on, the page window in its middle that shows the copies
// of the off-screen page, and the small control panel a click toggles. The
// view owns the playback through CPlaybackController; CPlaybackScreen is the
// widget side it asks to create and destroy the windows.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "render/page_compositor.h"
#include "render/screen_buffer.h"
#include "view/playback_controller.h"

class CDovuView;
class CBitmapPushButton;
class QLabel;

// The page: as large as the edit rectangle less 2 pixels each way, scaled
// down smoothly (keeping its proportions) when the screen is smaller.
class CPlaybackPageWindow : public QWidget, public IScreenTarget {
public:
    CPlaybackPageWindow(const QImage& page, QSize pageSize, QWidget* parent);

    // Where the page goes on a screen of `screen`: centred, scaled down to fit.
    static QRect PlaceOn(QSize pageSize, QSize screen);
    double Scale() const;

    void Present(const QImage& page, const QRect& r) override;
    bool PresentBlock(const QImage& page, const QRect& r) override;
    bool PresentPixels(const QImage& page, const uint32_t* pixels, size_t count) override;
    void Flush() override;

    // The pixels as they would be painted now (tests).
    const QImage& Shown() const { return shown_.Image(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Page pixels in window coordinates.
    QRect ToWindow(const QRect& pageRect) const;

    QSize pageSize_;
    CScreenBuffer shown_;
};

// The control panel: "<<", ">>", "<", ">" and "ストップ" on picture #403.
class CPlaybackPanel : public QWidget {
public:
    struct Actions {
        std::function<void()> first, last, prev, next, stop;
    };
    CPlaybackPanel(Actions actions, QWidget* parent);
    CBitmapPushButton* Button(int id) const;
    static constexpr QSize kSize{75, 71};

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPixmap face_;
};

// The black screen under the page; a click anywhere toggles the panel.
class CPlaybackWindow : public QWidget {
public:
    // `afterCommand` is told after each command of the panel or the keys.
    CPlaybackWindow(CDovuView& view, QRect screen, std::function<void()> afterCommand);

    CPlaybackPageWindow* PageWindow() const { return page_; }
    CPlaybackPanel* Panel() const { return panel_; }
    void TogglePanel();
    // A message over the bottom of the screen for kNoticeMs; playback goes on.
    void ShowNotice(const QString& text);
    // The message shown now; empty when none.
    QString NoticeText() const;
    static constexpr int kNoticeMs = 5000;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Stop, or a page command that the idle driver then carries on.
    void Run(const std::function<void()>& command);
    void ShowPointer();

    CDovuView& view_;
    std::function<void()> afterCommand_;
    CPlaybackPageWindow* page_ = nullptr;
    QPointer<CPlaybackPanel> panel_;
    QLabel* notice_ = nullptr;
    QTimer noticeTimer_;
    QTimer pointerTimer_;
    bool pressed_ = false;
};

class CPlaybackScreen : public IPlaybackScreen {
public:
    // `screenOf`: the window whose screen playback covers (the main window).
    CPlaybackScreen(CDovuView& view, std::function<QWidget*()> screenOf);
    ~CPlaybackScreen() override;

    IScreenTarget* Create() override;
    void Destroy() override;
    bool IsActive() const override;

    CPlaybackWindow* Window() const { return window_; }
    // A message on the playback screen, when it is up.
    void ShowNotice(const QString& text);
    // Told after each command of the panel or the keys (the idle passes
    // carry a new page on).
    void SetAfterCommand(std::function<void()> hook) { afterCommand_ = std::move(hook); }

private:
    CDovuView& view_;
    std::function<QWidget*()> screenOf_;
    std::function<void()> afterCommand_;
    QPointer<CPlaybackWindow> window_;
    // Focus moves through no window for a moment now and then (a window
    // manager hands it over); only a loss that lasts stops playback.
    mutable QElapsedTimer away_;
    mutable bool seenActive_ = false;
};
