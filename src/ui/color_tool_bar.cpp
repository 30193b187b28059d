/*
 * Builds toolbar icons by cutting square cells out of horizontal image strips and tints one button
 * with the program's paint colour. A resource id leads to both a strip path and a list of command
 * ids, and a button's position in the bar picks its cell. The setters record a strip, overlay or
 * index and then rebuild the icons from all that is recorded. Paint and custom colours live in
 * Program(), shared by all bars, and the colour dialog reads and writes them there without
 * redrawing a bar.
 */
#include "ui/color_tool_bar.h"

#include <QColorDialog>
#include <QEvent>
#include <QHash>
#include <QPainter>
#include <algorithm>

#include "album/program_values.h"
#include "platform/qt_convert.h"
#include "ui/command_ids.h"

// Stays outside any namespace because Q_INIT_RESOURCE does not work inside one. The static makes
// later calls do nothing.
void InitUiResources() {
    static const bool done = [] {
        Q_INIT_RESOURCE(ui);
        return true;
    }();
    (void)done;
}

namespace {

// Button list resources 2 and 364 (standard) and 363 and 365 (editing).
const std::vector<int> kStandardButtons = {
    cmd::FileNew,       cmd::FileOpen,           cmd::FileSave,          cmd::Print,
    cmd::PrintPreview,  cmd::PrevPage,           cmd::NextPage,          cmd::NewPage,
    cmd::SoundSettings, cmd::PageEffectSettings, cmd::AnimationSwitch,   cmd::ZoomSwitch,
    cmd::StartPlayback, cmd::SoundSwitch,        cmd::PageEffectsSwitch, cmd::HelpContents,
};
// The order must match the cells of the editing strips. cmd::Color is at position 16, counted from
// 0, which is the index that marks it as the colour button.
const std::vector<int> kEditingButtons = {
    cmd::ToolSelect,      cmd::ToolCaption,       cmd::ToolSquare,    cmd::ToolRounded,
    cmd::ToolCircle,      cmd::ToolHeart,         cmd::ToolNoFrame,   cmd::ToolThinFrame,
    cmd::ToolMediumFrame, cmd::ToolThickFrame,    cmd::ToolAnimation, cmd::ToolZoom,
    cmd::ToolRotate,      cmd::ToolPictureEffect, cmd::ToolToFront,   cmd::ToolToBack,
    cmd::Color,           cmd::ToolPaint,         cmd::MountSettings, cmd::ToolDelete,
};

// One flag for the whole program: exec() keeps handling events, so a second request can arrive
// while the dialog is up.
bool g_colorDialogOpen = false;

} // namespace

// ---------------------------------------------------------------------------
// Toolbar resources

QString ToolBarBitmapPath(int resourceId) {
    switch (resourceId) {
    case res::StandardSmallButtons:
        return ":/toolbar/standard_16.png";
    case res::StandardLargeButtons:
        return ":/toolbar/standard_24.png";
    case res::EditingSmallButtons:
        return ":/toolbar/editing_16.png";
    case res::EditingLargeButtons:
        return ":/toolbar/editing_24.png";
    case res::StandardSmallChecked:
        return ":/toolbar/standard_checked_16.png";
    case res::StandardLargeChecked:
        return ":/toolbar/standard_checked_24.png";
    case res::EditingSmallChecked:
        return ":/toolbar/editing_checked_16.png";
    case res::EditingLargeChecked:
        return ":/toolbar/editing_checked_24.png";
    case res::EditingSmallColorOverlay:
        return ":/toolbar/color_overlay_16.png";
    case res::EditingLargeColorOverlay:
        return ":/toolbar/color_overlay_24.png";
    default:
        return QString();
    }
}

std::vector<int> ToolBarButtons(int buttonListResource) {
    // The small and large resources share a list, so a command has the same position at both
    // sizes.
    switch (buttonListResource) {
    case res::StandardSmallButtons:
    case res::StandardLargeButtons:
        return kStandardButtons;
    case res::EditingSmallButtons:
    case res::EditingLargeButtons:
        return kEditingButtons;
    default:
        return {};
    }
}

// ---------------------------------------------------------------------------
// CColorToolBar

CColorToolBar::CColorToolBar(const QString& title, int barId, QWidget* parent)
    : QToolBar(title, parent), barId_(barId) {
    InitUiResources();
    // toUpper covers the whole name, prefix included: 0xEA61 gives BAR-EA61. QMainWindow finds
    // toolbars in a saved state by this name, so changing it loses their stored places.
    setObjectName(QStringLiteral("bar-%1").arg(barId, 4, 16, QChar('0')).toUpper());
    setAllowedAreas(Qt::AllToolBarAreas);
    setMovable(true);
    setFloatable(true);
}

// Also sets the width of the cells cut from the strips, but redraws nothing; call it before
// LoadToolBar.
void CColorToolBar::SetButtonImageSize(int pixels) {
    imageSize_ = pixels;
    setIconSize(QSize(pixels, pixels));
}

// Actions are appended, so buttons already on the bar would shift the new ones away from their
// cells. The bar does not take ownership of the actions, and makeAction should store the command
// id in each one's data, where ButtonIds reads it.
void CColorToolBar::LoadToolBar(int buttonListResource,
                                const std::function<QAction*(int id)>& makeAction) {
    buttonList_ = buttonListResource;
    for (int id : ToolBarButtons(buttonListResource))
        addAction(makeAction(id));
    RedrawButtons();
}

void CColorToolBar::SetCheckedImages(int resourceId) {
    checkedImages_ = resourceId;
    RedrawButtons();
}

void CColorToolBar::SetColorOverlay(int resourceId) {
    colorOverlay_ = resourceId;
    RedrawColorButton();
}

// Redraws the whole bar so that the former colour button loses its tint.
void CColorToolBar::SetColorButton(int index) {
    colorIndex_ = index;
    RedrawButtons();
}

QPixmap CColorToolBar::StripImage(int resourceId, int position) const {
    const QString path = ToolBarBitmapPath(resourceId);
    if (path.isEmpty())
        return QPixmap();
    // Each strip is decoded once: every button of every bar cuts its image
    // from it, and decoding dominated the start of the program.
    static QHash<QString, QImage> strips;
    // An image that fails to load is cached too, as a null image, and is not tried again.
    auto cached = strips.find(path);
    if (cached == strips.end())
        cached = strips.insert(path, QImage(path));
    const QImage& strip = cached.value();
    // At size 16, position 3 covers x 48 to 63, so the strip must be at least 64 pixels wide;
    // otherwise the button gets no image.
    const QRect cell(position * imageSize_, 0, imageSize_, imageSize_);
    if (strip.isNull() || !strip.rect().contains(cell))
        return QPixmap();
    return QPixmap::fromImage(strip.copy(cell));
}

QPixmap CColorToolBar::ColorButtonImage(const QPixmap& face) const {
    const QPixmap overlay = QPixmap(ToolBarBitmapPath(colorOverlay_));
    // A null face stays null, so a bar without checked images gets none for its colour button
    // either.
    if (face.isNull() || overlay.isNull())
        return face;
    // The overlay's opaque pixels take the paint colour.
    QImage tint = overlay.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&tint);
        // SourceIn keeps the overlay's alpha and replaces its colour, so transparent pixels stay
        // transparent and soft edges stay soft.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(tint.rect(), ToQColor(PaintColor()));
    }
    QPixmap out = face;
    QPainter p(&out);
    p.drawImage(0, 0, tint);
    return out;
}

// Every action counts as a position, a separator too, so the bar must hold just the listed buttons
// in list order.
void CColorToolBar::RedrawButtons() {
    const QList<QAction*> list = actions();
    for (int i = 0; i < list.size(); ++i) {
        QPixmap normal = StripImage(buttonList_, i);
        QPixmap checked = checkedImages_ ? StripImage(checkedImages_, i) : QPixmap();
        if (i == colorIndex_) {
            normal = ColorButtonImage(normal);
            checked = ColorButtonImage(checked);
        }
        QIcon icon;
        if (!normal.isNull())
            icon.addPixmap(normal, QIcon::Normal, QIcon::Off);
        // With no On image added, QIcon falls back to the Off image for a checked button.
        if (!checked.isNull())
            icon.addPixmap(checked, QIcon::Normal, QIcon::On);
        list[i]->setIcon(icon);
    }
}

// SetPaintColor and RunColorDialog leave the icons alone, so call this after the paint colour
// changes.
void CColorToolBar::RedrawColorButton() {
    // Only the colour button changes, but its images are made like the rest.
    if (colorIndex_ >= 0)
        RedrawButtons();
}

// isVisibleTo ignores whether the parent itself is shown, so the answer is right even before the
// main window appears.
bool CColorToolBar::IsBarVisible() const {
    return parentWidget() ? isVisibleTo(parentWidget()) : !isHidden();
}

std::vector<int> CColorToolBar::ButtonIds() const {
    std::vector<int> ids;
    for (const QAction* a : actions())
        ids.push_back(a->data().toInt());
    return ids;
}

void CColorToolBar::changeEvent(QEvent* event) {
    QToolBar::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        RedrawButtons();
}

// The paint colour and the custom colours are program-wide values.
COLORREF CColorToolBar::PaintColor() {
    return Program().paintColor;
}

// Clears the top byte, leaving only blue, green and red: 0xFF0000FF is stored as 0x000000FF, pure
// red.
void CColorToolBar::SetPaintColor(COLORREF color) {
    Program().paintColor = color & 0x00FFFFFF;
}

std::array<COLORREF, 16> CColorToolBar::CustomColors() {
    return Program().customColors;
}

void CColorToolBar::SetCustomColors(const std::array<COLORREF, 16>& colors) {
    Program().customColors = colors;
}

bool CColorToolBar::ColorDialogOpen() {
    return g_colorDialogOpen;
}

int CColorToolBar::RunColorDialog(QWidget* parent) {
    if (g_colorDialogOpen)
        return -1;
    g_colorDialogOpen = true;
    const int n = std::min<int>(QColorDialog::customCount(), 16);
    // Qt keeps one set of custom colours for the application, so the program's own are loaded
    // afresh before each run.
    for (int i = 0; i < n; ++i)
        QColorDialog::setCustomColor(i, ToQColor(Program().customColors[i]));
    // Our own dialog: a desktop's native one may not keep the custom colours.
    QColorDialog dialog(ToQColor(Program().paintColor), parent);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    const bool ok = dialog.exec() == QDialog::Accepted;
    for (int i = 0; i < n; ++i)
        Program().customColors[i] = ToCOLORREF(QColorDialog::customColor(i));
    if (ok)
        Program().paintColor = ToCOLORREF(dialog.selectedColor());
    g_colorDialogOpen = false;
    return ok ? 1 : 0;
}
