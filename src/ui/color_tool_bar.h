// The toolbar strips and the toolbar that shows them (CColorToolBar).
#pragma once

#include <QPixmap>
#include <QToolBar>
#include <array>
#include <functional>
#include <vector>

#include "platform/win_types.h"

// The widgets' compiled-in resources (toolbar strips, images, icons), pulled in once:
// a static library's resources are pulled in by name.
void InitUiResources();

// Path of a toolbar bitmap resource in the compiled-in resources, or an empty
// string for an unknown id.
QString ToolBarBitmapPath(int resourceId);
// The command ids of a toolbar button list resource, in button order.
std::vector<int> ToolBarButtons(int buttonListResource);

// A toolbar that shows checked buttons with their own images and can have one
// paint-colour button. The paint colour and the 16 custom colours it reads and
// sets are the program-wide ones (Program()).
class CColorToolBar : public QToolBar {
    Q_OBJECT
public:
    CColorToolBar(const QString& title, int barId, QWidget* parent = nullptr);

    int BarId() const { return barId_; }

    void SetButtonImageSize(int pixels);
    int ButtonImageSize() const { return imageSize_; }
    // Adds one action per button of `buttonListResource` (made by `makeAction`)
    // with the images of that resource's strip.
    void LoadToolBar(int buttonListResource, const std::function<QAction*(int id)>& makeAction);
    void SetCheckedImages(int resourceId);
    void SetColorOverlay(int resourceId);
    // Marks button `index` as the colour button; -1 for none.
    void SetColorButton(int index);
    int ColorButton() const { return colorIndex_; }
    // The button images of the bar, redrawn from the strips and the colour.
    void RedrawButtons();
    void RedrawColorButton();
    bool IsBarVisible() const;
    std::vector<int> ButtonIds() const;

    static COLORREF PaintColor();
    static void SetPaintColor(COLORREF color);
    static std::array<COLORREF, 16> CustomColors();
    static void SetCustomColors(const std::array<COLORREF, 16>& colors);
    // The colour dialog with the paint colour selected and the custom colours
    // loaded; the custom colours come back whether OK or Cancel is chosen.
    // 1 when a colour was chosen, 0 on cancel, -1 when a colour dialog is
    // already open.
    static int RunColorDialog(QWidget* parent);
    static bool ColorDialogOpen();

protected:
    void changeEvent(QEvent* event) override;

private:
    QPixmap StripImage(int resourceId, int position) const;
    QPixmap ColorButtonImage(const QPixmap& face) const;

    int barId_;
    int imageSize_ = 16;
    int buttonList_ = 0;
    int checkedImages_ = 0;
    int colorOverlay_ = 0;
    int colorIndex_ = -1;
};
