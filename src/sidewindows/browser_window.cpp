/*
 * Keeps a scroll position counted in items, and the bar that shows it, for windows that draw a
 * strip of items. Input arrives by two paths: actions on the bar go through OnBarAction to
 * HScroll, while the Scroll... methods go through ScrollBy. Both bring the new position into range
 * and then call a virtual On... method, in which the derived window moves its picture and its
 * first item. SetRange has to run before scrolling, as it sets the limits that both paths clamp
 * to. Painting and mouse events are passed on to virtual methods in client coordinates.
 */
#include "sidewindows/browser_window.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

#include "platform/font_map.h"
#include "platform/qt_convert.h"
#include "ui/album_view_widget.h"

CBrowserWindow::CBrowserWindow(CDovuView& view, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      view_(view), bar_(new QScrollBar(Qt::Horizontal, this)) {
    // Qt no longer erases the background, so Paint has to cover the whole strip area.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Showing the window leaves the keyboard focus with the window that had it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QString());
    // The bar's value changes only through HScroll.
    bar_->setTracking(false);
    bar_->setFocusPolicy(Qt::NoFocus);
    // The filter is there to see the mouse release, from which the end of scrolling is derived.
    bar_->installEventFilter(this);
    // Qt emits actionTriggered after it has proposed a new slider position but before it takes
    // that as the value, which gives HScroll the chance to decide.
    connect(bar_, &QAbstractSlider::actionTriggered, this, [this](int a) { OnBarAction(a); });
    connect(bar_, &QAbstractSlider::sliderReleased, this,
            [this] { HScroll(ScrollCode::ThumbPosition, bar_->sliderPosition()); });
}

CBrowserWindow::~CBrowserWindow() = default;

bool CBrowserWindow::Create() {
    return true;
}

void CBrowserWindow::Open() {
    // The strip is made at the first opening and kept; a derived window that wants later openings
    // redrawn does that itself.
    if (strip_.isNull())
        CreateOffscreen();
    show();
    FillItems();
}

void CBrowserWindow::SetClientSize(int width, int stripHeight) {
    stripHeight_ = stripHeight;
    // A strip 100 high makes a window 112 high with the bar shown and 100 without it. The strip
    // height is remembered so that showing or hiding the bar can repeat this.
    const int h = stripHeight + (scrollBarShown_ ? kScrollBarHeight : 0);
    setFixedSize(width, h);
    bar_->setGeometry(0, stripHeight, width, kScrollBarHeight);
    bar_->setVisible(scrollBarShown_);
}

bool CBrowserWindow::MakeStrip(int width, int height) {
    strip_ = QImage(width, height, QImage::Format_RGB32);
    // QImage is null when the size is invalid or the memory cannot be had.
    if (strip_.isNull())
        return false;
    strip_.fill(Qt::black);
    return true;
}

void CBrowserWindow::ShowStripRect(const RECT& r) {
    update(ToQRect(r));
}

RECT CBrowserWindow::ToScreen(const RECT& r) const {
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    return RECT{r.left + origin.x(), r.top + origin.y(), r.right + origin.x(),
                r.bottom + origin.y()};
}

void CBrowserWindow::ShowScrollBar() {
    if (scrollBarShown_)
        return;
    scrollBarShown_ = true;
    SetClientSize(width(), stripHeight_);
}

void CBrowserWindow::HideScrollBar() {
    if (!scrollBarShown_)
        return;
    scrollBarShown_ = false;
    SetClientSize(width(), stripHeight_);
}

void CBrowserWindow::SetRange(int32_t least, int32_t last) {
    // The highest first item that still fills the page: 20 items at 6 a page give 15.
    const int32_t top = last - pageSize_ + 1;
    {
        // Signals are blocked while the bar is set, so that a change made by the program is not
        // taken for one made by the user.
        const QSignalBlocker quiet(bar_);
        bar_->setRange(least, std::max(least, top));
        bar_->setPageStep(std::max(pageSize_, 1));
    }
    // The lower limit is tested last so that it wins when the items do not fill a page: 4 items
    // from 1 at 6 a page give a top of -1, and the first item still becomes 1.
    if (first_ > top)
        first_ = top;
    if (first_ < least)
        first_ = least;
    // True when the items fit on one page. At 6 a page, items 1 to 6 give 5 < 6 and hide the bar;
    // items 1 to 7 give 6 and show it.
    if (last - least < pageSize_) {
        first_ = least;
        HideScrollBar();
    } else {
        ShowScrollBar();
    }
    const QSignalBlocker quiet(bar_);
    bar_->setSliderPosition(first_);
    bar_->setValue(first_);
    least_ = least;
    last_ = last;
}

void CBrowserWindow::HScroll(ScrollCode code, int32_t thumb) {
    const int32_t p = bar_->value();
    auto setPosition = [this](int32_t q) {
        const QSignalBlocker quiet(bar_);
        bar_->setSliderPosition(q);
        bar_->setValue(q);
    };
    // While scrolling is disabled the slider is put back on the unchanged value.
    if (!scrollingEnabled_) {
        setPosition(p);
        return;
    }
    const int32_t lo = bar_->minimum(), hi = bar_->maximum();
    int32_t q = p;
    switch (code) {
    case ScrollCode::LineLeft:
        q = p - 1;
        break;
    case ScrollCode::LineRight:
        q = p + 1;
        break;
    case ScrollCode::PageLeft:
        q = p - pageSize_;
        break;
    case ScrollCode::PageRight:
        q = p + pageSize_;
        break;
    case ScrollCode::ThumbPosition:
    case ScrollCode::ThumbTrack:
        q = thumb;
        break;
    case ScrollCode::Top:
        q = lo;
        break;
    case ScrollCode::Bottom:
        q = hi;
        break;
    case ScrollCode::EndScroll:
        OnEndScroll(p);
        break;
    }
    // Clamping before the comparison means that a step at either end notifies nobody.
    q = std::clamp(q, lo, hi);
    if (q != p) {
        // The handler runs while the bar still holds the old value; the bar follows afterwards.
        switch (code) {
        case ScrollCode::LineLeft:
            OnLineLeft(q);
            break;
        case ScrollCode::LineRight:
            OnLineRight(q);
            break;
        case ScrollCode::PageLeft:
            OnPageLeft(q);
            break;
        case ScrollCode::PageRight:
            OnPageRight(q);
            break;
        case ScrollCode::ThumbPosition:
            OnThumbPosition(q);
            break;
        case ScrollCode::Top:
            OnScrollTop(q);
            break;
        case ScrollCode::Bottom:
            OnScrollBottom(q);
            break;
        case ScrollCode::ThumbTrack:
            OnThumbTrack(q);
            // Leaves without setPosition: the value stays the old one and the slider stays where
            // it was dragged.
            return;
        case ScrollCode::EndScroll:
            break;
        }
    }
    setPosition(q);
}

void CBrowserWindow::OnBarAction(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        HScroll(ScrollCode::LineLeft);
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        HScroll(ScrollCode::LineRight);
        break;
    case QAbstractSlider::SliderPageStepSub:
        HScroll(ScrollCode::PageLeft);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        HScroll(ScrollCode::PageRight);
        break;
    case QAbstractSlider::SliderToMinimum:
        HScroll(ScrollCode::Top);
        break;
    case QAbstractSlider::SliderToMaximum:
        HScroll(ScrollCode::Bottom);
        break;
    case QAbstractSlider::SliderMove:
        HScroll(ScrollCode::ThumbTrack, bar_->sliderPosition());
        // The slider's own position is kept here, unlike after the other actions, or it would jump
        // back from under the mouse.
        return;
    default:
        return;
    }
    // The slider applies its proposed position after this signal: it is to
    // be the one HScroll left.
    bar_->setSliderPosition(bar_->value());
}

bool CBrowserWindow::eventFilter(QObject* watched, QEvent* event) {
    // The end of scrolling follows the bar's own handling of the release.
    if (watched == bar_ && event->type() == QEvent::MouseButtonRelease)
        QTimer::singleShot(0, this, [this] { HScroll(ScrollCode::EndScroll); });
    return QWidget::eventFilter(watched, event);
}

namespace {

// Scrolls without the bar's help. SetRange, called with the unchanged limits, clamps the new first
// item and moves the bar to it. With 10 items at 4 a page and the first at 6, a page to the right
// asks for 10 and gets 7. At the end of the range nothing has moved and no handler is called. Line
// handlers find First() already new; page handlers find the old one and must set it themselves.
void ScrollBy(CBrowserWindow& w, int32_t delta, bool page) {
    const int32_t old = w.First();
    w.SetFirst(old + delta);
    w.SetRange(w.Least(), w.Last());
    const int32_t now = w.First();
    if (now == old)
        return;
    if (page) {
        // The notification moves the strip from the old place.
        w.SetFirst(old);
        delta < 0 ? w.OnPageLeft(now) : w.OnPageRight(now);
    } else {
        delta < 0 ? w.OnLineLeft(now) : w.OnLineRight(now);
    }
}

} // namespace

void CBrowserWindow::ScrollLineLeft() {
    ScrollBy(*this, -1, false);
}
void CBrowserWindow::ScrollLineRight() {
    ScrollBy(*this, 1, false);
}
void CBrowserWindow::ScrollPageLeft() {
    ScrollBy(*this, -pageSize_, true);
}
void CBrowserWindow::ScrollPageRight() {
    ScrollBy(*this, pageSize_, true);
}

void CBrowserWindow::DrawLabel(QPainter& dc, const RECT& r, const QString& text, COLORREF colour) {
    // Built once, at the first label, and shared by the later ones.
    static const QFont font = [] {
        QFont f(MapFaceName(QStringLiteral("ＭＳ ゴシック"))); // not translated: a face name
        f.setPixelSize(12);
        f.setWeight(QFont::Normal);
        f.setStyleStrategy(QFont::NoAntialias);
        return f;
    }();
    dc.save();
    // The fill erases the previous text, so a label can be drawn again in place.
    const QRect box = ToQRect(r);
    dc.fillRect(box, Qt::black);
    dc.setFont(font);
    dc.setPen(ToQColor(colour));
    dc.setClipRect(box);
    const int textWidth = QFontMetrics(font).horizontalAdvance(text);
    const int flags =
        Qt::TextSingleLine | Qt::AlignTop | (textWidth <= box.width() ? Qt::AlignHCenter : 0);
    // A text wider than the box starts at its left edge and runs out at the
    // right; a wide rectangle keeps it from being centred by the painter.
    QRect area = box;
    if (textWidth > box.width())
        area.setWidth(textWidth);
    dc.drawText(area, flags, text);
    dc.restore();
}

void CBrowserWindow::TurnRect(RECT& r) {
    // The sides pass through 16 bits and so must stay below 32768. {10, 20, 50, 40} is 40 x 20; dx
    // is 10 and dy is -10, which gives {20, 10, 40, 50}, 20 x 40 about the same centre (30, 30).
    const int16_t w = static_cast<int16_t>(r.right - r.left);
    const int16_t h = static_cast<int16_t>(r.bottom - r.top);
    const int32_t dx = (-h) / 2 + w / 2;
    const int32_t dy = (-w) / 2 + h / 2;
    r = RECT{r.left + dx, r.top + dy, r.left + h + dx, r.top + w + dy};
}

void CBrowserWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Paint(p);
}

void CBrowserWindow::mousePressEvent(QMouseEvent* event) {
    // Other buttons are ignored here and on release, so that a derived window sees matching pairs
    // of the left button.
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    OnMouseDown(CAlbumViewWidget::FlagsOf(event->buttons(), event->modifiers()), at.x(), at.y());
}

void CBrowserWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    OnMouseUp(CAlbumViewWidget::FlagsOf(event->buttons(), event->modifiers()), at.x(), at.y());
}

// Moves are not filtered by button; the derived window has to know whether a press is in progress.
void CBrowserWindow::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    OnMouseMove(CAlbumViewWidget::FlagsOf(event->buttons(), event->modifiers()), at.x(), at.y());
}
