/*
 * Shows automatic playback over a whole screen and turns clicks and keys there into commands for
 * the view. CPlaybackScreen creates and destroys the CPlaybackWindow and hands out its page window
 * as the IScreenTarget; page pixels arrive there, are kept in a screen buffer and are painted from
 * it. Panel buttons and the stop keys go through CPlaybackWindow::Run, which drops the look-ahead,
 * runs the view's command and then calls the afterCommand hook. IsActive has to be asked
 * repeatedly, since it times a loss of focus from one call to the next.
 */
#include "ui/playback_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <algorithm>

#include "ui/bitmap_push_button.h"
#include "view/dovu_view.h"

namespace {

// How long the pointer stays after the mouse last moved.
constexpr int kPointerShownMs = 2000;
// How long no window may be active before playback counts as left.
constexpr qint64 kFocusGapMs = 400;

QString PanelBitmap(int id) {
    return QStringLiteral(":/images/bitmap_%1.png").arg(id);
}

} // namespace

// ---- CPlaybackPageWindow ----

CPlaybackPageWindow::CPlaybackPageWindow(const QImage& page, QSize pageSize, QWidget* parent)
    : QWidget(parent), pageSize_(pageSize) {
    // Qt does not clear the background of an opaque widget, so paintEvent has to cover the area it
    // is asked for, even when there is no image yet.
    setAttribute(Qt::WA_OpaquePaintEvent);
    shown_.Fit(page);
}

QRect CPlaybackPageWindow::PlaceOn(QSize pageSize, QSize screen) {
    if (pageSize.isEmpty() || screen.isEmpty())
        return QRect();
    // A page that fits keeps its size and is not enlarged. A page of 1000 by 800 on a screen of
    // 1024 by 768 is too high, so it shrinks to 960 by 768 and is placed at 32, 0.
    const QSize fitted = pageSize.width() <= screen.width() && pageSize.height() <= screen.height()
                             ? pageSize
                             : pageSize.scaled(screen, Qt::KeepAspectRatio);
    return QRect(
        QPoint((screen.width() - fitted.width()) / 2, (screen.height() - fitted.height()) / 2),
        fitted);
}

double CPlaybackPageWindow::Scale() const {
    // The width alone gives the factor for both directions, because PlaceOn keeps the proportions.
    return pageSize_.width() > 0 ? static_cast<double>(width()) / pageSize_.width() : 1.0;
}

QRect CPlaybackPageWindow::ToWindow(const QRect& pageRect) const {
    // Parts outside the page are cut off first; a rectangle wholly outside gives an empty result,
    // which the callers take as nothing to paint.
    const QRect r = pageRect & QRect(QPoint(0, 0), pageSize_);
    if (r.isEmpty())
        return QRect();
    if (size() == pageSize_)
        return r;
    // Rounded outwards to whole pixels before it grows. At a scale of 0.5 the page rectangle 101,
    // 10 of size 21 by 20 covers 50.5 to 61 across, becomes 50, 5 of size 11 by 10, and ends as
    // 49, 4 of size 13 by 12.
    const double s = Scale();
    // Grown by a pixel: the smooth filter reaches across the edges.
    return QRectF(r.left() * s, r.top() * s, r.width() * s, r.height() * s)
        .toAlignedRect()
        .adjusted(-1, -1, 1, 1);
}

void CPlaybackPageWindow::Present(const QImage& page, const QRect& r) {
    if (shown_.Fit(page))
        shown_.Copy(page, r);
    // Only asks for a repaint, which Qt carries out from the event loop and may join with others.
    // Flush is the way that paints at once.
    const QRect area = ToWindow(r);
    if (!area.isEmpty())
        update(area);
}

bool CPlaybackPageWindow::PresentBlock(const QImage& page, const QRect& r) {
    // Goes into the buffer without asking for any painting; the caller has to call Flush for the
    // block to show.
    return shown_.CopyBlock(page, r);
}

bool CPlaybackPageWindow::PresentPixels(const QImage& page, const uint32_t* pixels, size_t count) {
    return shown_.CopyPixelsBlock(page, pixels, count);
}

void CPlaybackPageWindow::Flush() {
    // The pending area is taken from the buffer even when the window is not visible, so it is not
    // offered again at a later Flush.
    const QRect area = ToWindow(shown_.TakePending());
    // Painted now: the effect goes on before the event loop runs again.
    if (!area.isEmpty() && isVisible())
        repaint(area);
}

void CPlaybackPageWindow::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QImage& image = shown_.Image();
    if (image.isNull()) {
        p.fillRect(event->rect(), Qt::black);
        return;
    }
    const QRect source(QPoint(0, 0), pageSize_);
    if (size() == pageSize_) {
        // At full size window and page coordinates are the same, so just the part asked for is
        // copied, without the filter.
        p.drawImage(event->rect().topLeft(), image, event->rect() & source);
        return;
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.setClipRect(event->rect());
    // The whole page is drawn through the clip rather than a scaled piece of it, so every partial
    // repaint maps page to window in the same way and the pieces meet without seams.
    p.drawImage(rect(), image, source);
}

// ---- CPlaybackPanel ----

namespace {

// One button of the panel: its control id, its place in panel pixels and the numbers of its three
// pictures, in the order LoadBitmaps is given them.
struct PanelButton {
    int id;
    QRect place;
    int normal, focus, pushed;
};

// The order here is the order of the handlers and tips arrays in the CPlaybackPanel constructor,
// which pair with it by index: first, last, previous, next, stop. A row added or moved here has to
// be added or moved there too.
const PanelButton kButtons[] = {
    {158, {6, 6, 32, 16}, 406, 404, 405},  {159, {38, 6, 32, 16}, 407, 408, 409},
    {160, {6, 23, 32, 16}, 410, 411, 412}, {161, {38, 23, 32, 16}, 413, 414, 415},
    {163, {6, 40, 64, 16}, 419, 420, 421},
};

} // namespace

CPlaybackPanel::CPlaybackPanel(Actions actions, QWidget* parent)
    : QWidget(parent), face_(PanelBitmap(403)) {
    setFixedSize(kSize);
    // These point into the actions parameter, which ends with the constructor. Each connection
    // below therefore copies its handler into the lambda instead of keeping the pointer.
    const std::function<void()>* handlers[] = {&actions.first, &actions.last, &actions.prev,
                                               &actions.next, &actions.stop};
    const QString tips[] = {QStringLiteral("<<"), QStringLiteral(">>"), QStringLiteral("<"),
                            QStringLiteral(">"), QCoreApplication::translate("Mobra", "ストップ")};
    for (size_t i = 0; i < std::size(kButtons); ++i) {
        const PanelButton& b = kButtons[i];
        auto* button = new CBitmapPushButton(this);
        // The id as object name is what Button() searches for; an id without a button gives null
        // there.
        button->setObjectName(QString::number(b.id));
        button->setAccessibleName(tips[i]);
        button->LoadBitmaps(PanelBitmap(b.normal), PanelBitmap(b.focus), PanelBitmap(b.pushed));
        button->setGeometry(b.place);
        QObject::connect(button, &QAbstractButton::clicked, this,
                         [handler = *handlers[i]] { handler(); });
    }
}

CBitmapPushButton* CPlaybackPanel::Button(int id) const {
    return findChild<CBitmapPushButton*>(QString::number(id));
}

void CPlaybackPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (face_.isNull())
        p.fillRect(rect(), QColor(0x2A, 0x2D, 0x33));
    else
        p.drawPixmap(0, 0, face_);
}

void CPlaybackPanel::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Closes the panel; playback goes on.
        if (auto* window = dynamic_cast<CPlaybackWindow*>(parentWidget()))
            window->TogglePanel();
        // TogglePanel has deleted this panel, so no member may be touched after it. The key counts
        // as handled and does not reach the window, where Escape would stop playback; other keys,
        // Ctrl+Q among them, are passed on.
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// ---- CPlaybackWindow ----

CPlaybackWindow::CPlaybackWindow(CDovuView& view, QRect screen, std::function<void()> afterCommand)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      view_(view), afterCommand_(std::move(afterCommand)) {
    setWindowTitle(QCoreApplication::translate("Mobra", "モブラ"));
    setAutoFillBackground(false);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setGeometry(screen);
    const RECT& edit = view_.EditRect();
    // At least 1 by 1, so that PlaceOn does not get an empty page and Scale has a width to divide
    // by.
    const QSize pageSize(std::max(edit.right - edit.left - 2, 1),
                         std::max(edit.bottom - edit.top - 2, 1));
    page_ = new CPlaybackPageWindow(view_.Compositor().Page(), pageSize, this);
    page_->setGeometry(CPlaybackPageWindow::PlaceOn(pageSize, screen.size()));
    // Presses on the page reach this window: a click anywhere toggles the panel.
    page_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setCursor(Qt::BlankCursor);
    pointerTimer_.setSingleShot(true);
    QObject::connect(&pointerTimer_, &QTimer::timeout, this,
                     [this] { setCursor(Qt::BlankCursor); });
    noticeTimer_.setSingleShot(true);
    QObject::connect(&noticeTimer_, &QTimer::timeout, this, [this] {
        if (notice_)
            notice_->hide();
    });
}

void CPlaybackWindow::ShowNotice(const QString& text) {
    // The label is made at the first message and used again for later ones.
    if (!notice_) {
        notice_ = new QLabel(this);
        notice_->setAttribute(Qt::WA_TransparentForMouseEvents);
        notice_->setAlignment(Qt::AlignCenter);
        notice_->setWordWrap(true);
        notice_->setMargin(12);
        notice_->setStyleSheet(QStringLiteral(
            "QLabel { color: white; background-color: rgba(40, 40, 40, 220); border-radius: 6px; "
            "font-size: 18px; }"));
    }
    notice_->setText(text);
    // The width is fixed before adjustSize, so the height comes out for the wrapped text. A screen
    // 1920 wide gives the limit of 720, one 600 wide gives 560, and the result does not go below
    // 100.
    const int w = std::min(width() - 40, 720);
    notice_->setFixedWidth(std::max(w, 100));
    notice_->adjustSize();
    notice_->move((width() - notice_->width()) / 2, height() - notice_->height() - 40);
    notice_->show();
    notice_->raise();
    // Starting a running timer starts it over, so a new message gets its full time even when it
    // replaces an older one.
    noticeTimer_.start(kNoticeMs);
}

QString CPlaybackWindow::NoticeText() const {
    // isHidden tells whether the label itself was hidden, so the text is still reported while the
    // window around it is not on screen.
    return notice_ && !notice_->isHidden() ? notice_->text() : QString();
}

void CPlaybackWindow::paintEvent(QPaintEvent* event) {
    QPainter(this).fillRect(event->rect(), Qt::black);
}

void CPlaybackWindow::ShowPointer() {
    unsetCursor();
    // Each movement or press starts the two seconds over; the pointer goes only after the mouse
    // has rested that long.
    pointerTimer_.start(kPointerShownMs);
}

void CPlaybackWindow::mousePressEvent(QMouseEvent* event) {
    ShowPointer();
    if (event->button() == Qt::LeftButton)
        pressed_ = true; // the window has the mouse until the release
}

void CPlaybackWindow::mouseReleaseEvent(QMouseEvent* event) {
    // Only a release that follows a left press received by this window toggles the panel; a stray
    // release does nothing.
    if (event->button() == Qt::LeftButton && pressed_) {
        pressed_ = false;
        TogglePanel();
    }
}

void CPlaybackWindow::mouseMoveEvent(QMouseEvent*) {
    ShowPointer();
}

void CPlaybackWindow::TogglePanel() {
    if (panel_) {
        // The QPointer becomes null by itself, so the next call builds a new panel. The focus was
        // inside the deleted panel and has to come back here for the stop keys to work.
        delete panel_.data();
        setFocus();
        return;
    }
    CPlaybackPanel::Actions actions{
        [this] { Run([this] { view_.FirstPage(); }); },
        [this] { Run([this] { view_.LastPage(); }); },
        [this] { Run([this] { view_.PrevPage(); }); },
        [this] { Run([this] { view_.NextPage(); }); },
        [this] { Run([this] { view_.StopPlayback(); }); },
    };
    panel_ = new CPlaybackPanel(std::move(actions), this);
    // Its top-left corner 76 pixels left of and 71 above the screen's corner.
    panel_->move(width() - 76, height() - 71);
    panel_->show();
    panel_->raise();
    // The ">" button gets the focus, so keys now pass through the panel first: one Escape closes
    // it, and the next one stops playback.
    if (CBitmapPushButton* next = panel_->Button(161))
        next->setFocus();
}

void CPlaybackWindow::Run(const std::function<void()>& command) {
    // "<<" and ">>" change the page without the page's clock; what was read
    // ahead for the page that would have come is of no use now.
    view_.Playback().CancelLookAhead();
    // The command may end playback and bring Destroy down on this window. The window is then
    // hidden but not yet deleted, so afterCommand_ can still be read below.
    command();
    if (afterCommand_)
        afterCommand_();
}

void CPlaybackWindow::keyPressEvent(QKeyEvent* event) {
    const bool ctrlQ = event->key() == Qt::Key_Q && (event->modifiers() & Qt::ControlModifier);
    if (event->key() == Qt::Key_Escape || ctrlQ) {
        Run([this] { view_.StopPlayback(); });
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- CPlaybackScreen ----

CPlaybackScreen::CPlaybackScreen(CDovuView& view, std::function<QWidget*()> screenOf)
    : view_(view), screenOf_(std::move(screenOf)) {}

CPlaybackScreen::~CPlaybackScreen() {
    // Destroy also calls screenOf_ when a window is up, so whatever that function uses has to live
    // longer than this object.
    Destroy();
}

IScreenTarget* CPlaybackScreen::Create() {
    // A second call while the window is up gives the same target and creates nothing.
    if (window_)
        return window_->PageWindow();
    QWidget* owner = screenOf_ ? screenOf_() : nullptr;
    QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    // The hook is looked up when a command has run, not copied now, so SetAfterCommand also works
    // on a window that is already up.
    window_ = new CPlaybackWindow(view_, area, [this] {
        if (afterCommand_)
            afterCommand_();
    });
    window_->show();
    window_->raise();
    window_->activateWindow();
    window_->setFocus();
    // A new window starts with a fresh focus record, so a loss measured in an earlier playback
    // cannot end this one.
    seenActive_ = false;
    away_.invalidate();
    return window_->PageWindow();
}

void CPlaybackScreen::Destroy() {
    if (!window_)
        return;
    // Deleted later: Destroy may be reached from one of the window's own
    // handlers (the stop button, Escape).
    window_->hide();
    window_->deleteLater();
    // Cleared at once although the widget still waits for its deletion: IsActive is false from
    // here on, and Create makes a new window.
    window_ = nullptr;
    if (QWidget* owner = screenOf_ ? screenOf_() : nullptr)
        owner->activateWindow();
}

void CPlaybackScreen::ShowNotice(const QString& text) {
    if (window_)
        window_->ShowNotice(text);
}

bool CPlaybackScreen::IsActive() const {
    if (!window_)
        return false;
    const QWidget* active = QApplication::activeWindow();
    // A message shown over playback belongs to it.
    const bool ownDialog =
        active && active->parentWidget() && active->parentWidget()->window() == window_.data();
    if (active == window_.data() || ownDialog) {
        seenActive_ = true;
        away_.invalidate();
        return true;
    }
    // Until the window has been active once it is still coming up (the main
    // window may be the active one for a moment yet).
    if (!seenActive_)
        return true;
    // Another window of the program took the focus.
    if (active)
        return false;
    // None of the program's windows: another program, or a hand-over under
    // way that ends in a moment.
    if (!away_.isValid())
        away_.start();
    // The clock starts at the first call that finds no active window, not at the loss itself. A
    // call at 399 ms still answers true, one at 400 ms false. Becoming active in between
    // invalidates the clock, so short gaps do not add up.
    return away_.elapsed() < kFocusGapMs;
}
