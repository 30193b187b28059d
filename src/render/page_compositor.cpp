/*
 * Keeps the page as an off-screen image and brings it to the screen in two stages. Compose redraws
 * the objects that meet a rectangle into page_, in list order, each clipped to its shape by
 * DrawObject; BlitToScreen then copies a rectangle to the current target without drawing anything.
 * The public compose and update calls are combinations of these two. CreateOffscreenPage must
 * succeed first, since without a page both stages do nothing. Changes to the page or its edit
 * rectangle made here raise generation_, while hit testing walks the same object list backwards.
 */
#include "render/page_compositor.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>

#include "objects/page_object.h"
#include "platform/qt_convert.h"

namespace {

// Right and bottom are exclusive, so rectangles that only touch do not meet, and an empty one
// meets nothing.
bool Intersects(const RECT& a, const RECT& b) {
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

} // namespace

// The plain way for targets without a faster one: each index is split back into a position, so
// 2050 on a page 1024 wide is x 2, y 2. It stops at the first failure, and pixels already
// presented stay.
bool IScreenTarget::PresentPixels(const QImage& page, const uint32_t* pixels, size_t count) {
    const uint32_t width = static_cast<uint32_t>(page.width());
    for (size_t i = 0; i < count; ++i) {
        const QRect pixel(static_cast<int>(pixels[i] % width), static_cast<int>(pixels[i] / width),
                          1, 1);
        if (!PresentBlock(page, pixel))
            return false;
    }
    return true;
}

CPageCompositor::CPageCompositor(ICompositorHost& host) : host_(host) {
    editRect_ = RECT{0, 0, editWidth_, editHeight_};
}

bool CPageCompositor::CreateOffscreenPage(QSize screenSize) {
    ++generation_;
    // The old image is let go before a new one is requested, so this object does not hold both at
    // once.
    page_ = QImage();
    outOfMemory_ = false;
    auto make = [this](int w, int h) {
        if (allocator_)
            return allocator_(w, h);
        return QImage(w, h, QImage::Format_RGB32);
    };
    // The current edit size first, then each smaller standard size in turn.
    std::vector<QSize> sizes{QSize(editWidth_, editHeight_)};
    // Only sizes of smaller area than the current one are added. After a fall back to 800 x 600, a
    // later call therefore starts from 800 x 600 and does not try 1024 x 768 again.
    for (const auto& s : kPageSizes)
        if (s[0] * s[1] < editWidth_ * editHeight_)
            sizes.emplace_back(s[0], s[1]);
    for (const QSize& s : sizes) {
        QImage image = make(s.width(), s.height());
        if (!image.isNull()) {
            page_ = std::move(image);
            // An allocator set from outside may deliver another pixel format; the page is held as
            // RGB32 in either case.
            if (page_.format() != QImage::Format_RGB32)
                page_ = page_.convertToFormat(QImage::Format_RGB32);
            page_.fill(Qt::black); // a new compatible bitmap holds nothing yet
            editWidth_ = s.width();
            editHeight_ = s.height();
            break;
        }
    }
    if (page_.isNull()) {
        outOfMemory_ = true;
        return false;
    }
    // A screen size of zero or less sets no limit in that direction; a screen 800 wide narrows a
    // 1024 page to 800.
    const int sw = screenSize.width() > 0 ? screenSize.width() : editWidth_;
    const int sh = screenSize.height() > 0 ? screenSize.height() : editHeight_;
    editRect_ = RECT{0, 0, std::min(editWidth_, sw), std::min(editHeight_, sh)};
    return true;
}

RECT CPageCompositor::HeldEditRect(const RECT& r, int width, int height) {
    // Left and top are dropped, so an edit rectangle starts at the page's corner; a negative right
    // or bottom becomes 0.
    return RECT{0, 0, std::clamp(r.right, 0, width), std::clamp(r.bottom, 0, height)};
}

void CPageCompositor::SetEditRect(const RECT& r) {
    ++generation_;
    editRect_ = HeldEditRect(r, editWidth_, editHeight_);
}

RECT CPageCompositor::ClipToEdit(const RECT& r) const {
    RECT c = r;
    c.right = std::min(c.right, editRect_.right);
    c.bottom = std::min(c.bottom, editRect_.bottom);
    return c;
}

bool CPageCompositor::MakeOuterRegion(QRegion& region, const CPageObject* object,
                                      const QRect* within) {
    if (!object) {
        region = QRegion();
        return false;
    }
    return ::MakeShapeRegion(region, object->GetRect(), object->GetShape(), within);
}

// Draws in two layers: a picture's frame clipped to the shape of its outer rectangle, then the
// content clipped to the shape of the inner one. The painter is left clipped to baseClip, ready
// for the next object.
void CPageCompositor::DrawObject(QPainter& painter, const QRegion& baseClip, CPageObject* object,
                                 CPageObject* stepObject, int stepValue) const {
    CPageObject* tracked = host_.TrackedObject();
    // While an object is tracked as an outline its frame is left out, and DrawWhileTracked alone
    // draws it.
    const bool outlineOnly = tracked == object && host_.TrackedAsOutline();
    // Shapes need building only over the rows that can show.
    const QRect rows = baseClip.boundingRect();
    // Drawn finer than the page (a sheet, a screen of more device pixels than
    // page pixels), the shapes are built over the rectangles as they land on
    // the device, so that their edges are as fine as the device's pixels.
    const QTransform toDevice = painter.worldTransform();
    const bool finer = !toDevice.isIdentity();
    auto clipTo = [&](const RECT& r, int16_t shape) {
        QRegion region;
        ::MakeShapeRegion(region, finer ? OnDevice(toDevice, r) : r, shape, &rows);
        // The region is already in device pixels, but QPainter would put it through the world
        // transform. The transform is therefore taken off while the clip is set and put back for
        // drawing.
        if (finer)
            painter.setWorldTransform(QTransform());
        painter.setClipRegion(region & baseClip);
        if (finer)
            painter.setWorldTransform(toDevice);
    };
    painter.save();
    if (object->IsPicture() && !outlineOnly) {
        clipTo(object->GetRect(), object->GetShape());
        object->DrawFrame(&painter);
    }
    clipTo(object->GetInnerRect(), object->GetShape());
    // Tracking wins over stepping when one object is both.
    if (object == tracked)
        object->DrawWhileTracked(&painter);
    else if (object == stepObject)
        object->DrawStep(&painter, stepValue);
    else
        object->Draw(&painter);
    painter.restore();
    if (finer)
        painter.setWorldTransform(QTransform());
    painter.setClipRegion(baseClip);
    if (finer)
        painter.setWorldTransform(toDevice);
}

QImage CPageCompositor::RenderObject(CPageObject* object) const {
    if (!object)
        return QImage();
    const RECT r = object->GetRect();
    // Taken in 64 bits so that far-apart edges cannot overflow. Sizes beyond four times the edit
    // size, 4096 x 3072 for a 1024 x 768 page, give a null image.
    const int64_t w = int64_t{r.right} - r.left, h = int64_t{r.bottom} - r.top;
    if (w <= 0 || h <= 0 || w > editWidth_ * 4 || h > editHeight_ * 4)
        return QImage();
    QImage image(static_cast<int>(w), static_cast<int>(h), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    // A new QImage holds undefined pixels, and those outside the shape are not painted later.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Brings the object's top left corner to 0, 0. Unless it was there already, the transform is
    // no longer the identity and DrawObject builds the shapes in image pixels.
    painter.translate(-r.left, -r.top);
    DrawObject(painter, QRegion(image.rect()), object, nullptr, 0);
    return image;
}

RECT CPageCompositor::OnDevice(const QTransform& toDevice, const RECT& r) {
    return RectOnDevice(toDevice, r);
}

void CPageCompositor::Compose(const RECT& rect, const CPageObject* except, CPageObject* stepObject,
                              int stepValue, bool serviceSound, bool trackerBand) {
    if (page_.isNull())
        return;
    ++generation_;
    // Only the page's own pixels are composed, so shapes are built over its
    // rows alone however far an object reaches beyond them.
    const QRect area = ToQRect(ClipToEdit(rect)).intersected(page_.rect());
    if (area.isEmpty())
        return;
    const RECT r = ToRECT(area);
    const QRegion base(area);
    QPainter painter(&page_);
    painter.setClipRegion(base);
    for (CPageObject* object : host_.PageObjects()) {
        if (!object || object == except)
            continue;
        // Tested before the sound is serviced and a shape is built, so objects elsewhere on the
        // page cost little.
        if (!Intersects(object->GetRect(), r))
            continue;
        if (serviceSound)
            host_.ServiceSound(10);
        DrawObject(painter, base, object, stepObject, stepValue);
    }
    CPageObject* tracked = host_.TrackedObject();
    // Drawn after all objects so that none covers it, yet still clipped to the composed area.
    if (trackerBand && tracked && tracked != except && host_.TrackedAsOutline())
        host_.DrawTrackerBand(painter, tracked->GetRect());
    painter.setClipping(false);
}

void CPageCompositor::ComposeRect(const RECT& r) {
    Compose(r, nullptr, nullptr, 0, true, true);
}

void CPageCompositor::ComposeRectWithStep(const RECT& r, CPageObject* stepObject, int stepValue) {
    // Unlike ComposeRect, this does not service the sound between objects.
    Compose(r, nullptr, stepObject, stepValue, false, true);
    BlitToScreen(r);
}

void CPageCompositor::ComposeRectExcept(CPageObject* object, const RECT& r) {
    Compose(r, object, nullptr, 0, true, false);
    BlitToScreen(r);
}

// Leaves the object itself out, so its rectangle shows what the other objects draw there.
void CPageCompositor::UpdateObject(CPageObject* object) {
    if (!object)
        return;
    ComposeRectExcept(object, object->GetRect());
}

void CPageCompositor::BlitToScreen(const RECT& rect) {
    if (page_.isNull())
        return;
    const QRect r = ToQRect(ClipToEdit(rect)).intersected(page_.rect());
    if (r.isEmpty())
        return;
    IScreenTarget* target = CurrentTarget();
    // The current target may be unset; the page then keeps its pixels and nothing is shown.
    if (!target)
        return;
    SelectScreenPalette();
    target->Present(page_, r);
}

void CPageCompositor::UpdateRect(const RECT& r) {
    ComposeRect(r);
    BlitToScreen(r);
}

// Goes to the screen target even during playback, where BlitToScreen would choose the playback
// target.
void CPageCompositor::RepaintPage() {
    if (page_.isNull() || !screen_)
        return;
    const QRect r = ToQRect(editRect_).intersected(page_.rect());
    if (!r.isEmpty())
        screen_->Present(page_, r);
}

void CPageCompositor::ShowEmptyPage() {
    if (page_.isNull())
        return;
    FillEditRect(kEmptyPageColor);
    BlitToScreen(editRect_);
}

void CPageCompositor::FillEditRect(COLORREF color) {
    if (page_.isNull())
        return;
    ++generation_;
    // The temporary painter ends with this statement, so page_ is free again before it is copied
    // out.
    QPainter(&page_).fillRect(ToQRect(editRect_), ToQColor(color));
}

CPageObject* CPageCompositor::ObjectAt(int32_t x, int32_t y) const {
    return ObjectAtExcept(x, y, nullptr);
}

CPageObject* CPageCompositor::ObjectAtExcept(int32_t x, int32_t y,
                                             const CPageObject* except) const {
    const auto& objects = host_.PageObjects();
    const QPoint point(x, y);
    // Later objects are drawn over earlier ones, so the first hit from the tail is the one on top.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        CPageObject* object = *it;
        if (!object)
            continue;
        // A point outside the outer rectangle cannot lie in its shape.
        const RECT outer = object->GetRect();
        if (x < outer.left || x >= outer.right || y < outer.top || y >= outer.bottom)
            continue;
        // One pixel is enough to test the point, which avoids building the whole shape for each
        // candidate.
        const QRect row(x, y, 1, 1);
        QRegion region;
        MakeOuterRegion(region, object, &row);
        if (region.contains(point)) {
            // The search goes on below the excepted object, so one that it covers can still be
            // found.
            if (object == except)
                continue;
            return object;
        }
    }
    return nullptr;
}

void CPageCompositor::FillOutside(QPainter& painter, const QRect& client, QPoint pageOrigin,
                                  COLORREF mountColor) const {
    // Right and bottom serve as the size because the edit rectangle starts at 0, 0.
    const QRect pageRect(pageOrigin, QSize(editRect_.right, editRect_.bottom));
    // Only the area around the page is painted, so the page is not overdrawn; when it covers the
    // client area, nothing is filled.
    const QRegion outside = QRegion(client) - QRegion(pageRect);
    const QColor color = ToQColor(OutsideColor(mountColor));
    for (const QRect& r : outside)
        painter.fillRect(r, color);
}
