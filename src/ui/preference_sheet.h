// The preferences sheet: four pages in tabs (the image-disc resolution, the
// folders, the playback waits, the edit size) with OK and Cancel and no Apply.
// The pages show and take values; the rules between them are the
// preferences' own (view/preferences.h).
#pragma once

#include <QDialog>
#include <QSpinBox>

#include "objects/ui_services.h"

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QTabWidget;

// A number edit with its up-down: any text up to its length may be typed, and
// when the edit loses the focus a text that is no number, or a number out of
// range, becomes the nearest limit.
class CNumberSpin : public QSpinBox {
    Q_OBJECT
public:
    CNumberSpin(int lo, int hi, int digits, QWidget* parent = nullptr);

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
};

class CVelkonProperty : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 388;
    static constexpr int kFirstButtonId = 151;
    explicit CVelkonProperty(QWidget* parent = nullptr);
    void SetIndex(int index);
    // 0 to 3, or 4 when no button is checked.
    int Index() const;

private:
    QButtonGroup* group_ = nullptr;
};

class CDirectoryProperty : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 386;
    static constexpr int kSoundEditId = 117;
    static constexpr int kBitmapEditId = 116;
    explicit CDirectoryProperty(QWidget* parent = nullptr);
    QLineEdit* SoundEdit() const { return sound_; }
    QLineEdit* BitmapEdit() const { return bitmap_; }
    QPushButton* SoundBrowse() const { return soundBrowse_; }
    QPushButton* BitmapBrowse() const { return bitmapBrowse_; }
    // Both folders are found as they stand.
    bool FoldersFound() const;
    // The page is left: both folders must be found. A missing one is offered
    // to be made; else the message, the focus on that edit, and false.
    bool Leave();

private:
    // The folder dialog for one edit, which takes the folder chosen.
    void Browse(QLineEdit* edit, bool sound);

    QLineEdit* sound_ = nullptr;
    QLineEdit* bitmap_ = nullptr;
    QPushButton* soundBrowse_ = nullptr;
    QPushButton* bitmapBrowse_ = nullptr;
};

class CAutoplayProperty : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 387;
    static constexpr int kNextPageEditId = 147;
    static constexpr int kAnimationEditId = 148;
    static constexpr int kZoomEditId = 149;
    explicit CAutoplayProperty(QWidget* parent = nullptr);
    void SetWaits(int nextPage, int animation, int zoom);
    CNumberSpin* NextPage() const { return next_; }
    CNumberSpin* Animation() const { return animation_; }
    CNumberSpin* Zoom() const { return zoom_; }

private:
    // The animation and zoom waits follow the next-page wait.
    void Couple();

    CNumberSpin* next_ = nullptr;
    CNumberSpin* animation_ = nullptr;
    CNumberSpin* zoom_ = nullptr;
};

class CScreenSizeProperty : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 389;
    static constexpr int kFirstButtonId = 176;
    static constexpr int kWidthEditId = 180;
    static constexpr int kHeightEditId = 181;
    explicit CScreenSizeProperty(QWidget* parent = nullptr);
    void SetSize(int choice, int width, int height);
    int Choice() const;
    CNumberSpin* Width() const { return width_; }
    CNumberSpin* Height() const { return height_; }
    QButtonGroup* Buttons() const { return group_; }

private:
    void ChoiceChanged(bool byPerson);

    QButtonGroup* group_ = nullptr;
    CNumberSpin* width_ = nullptr;
    CNumberSpin* height_ = nullptr;
};

class CPreferenceSheet : public QDialog {
    Q_OBJECT
public:
    explicit CPreferenceSheet(const PreferenceValues& values, QWidget* parent = nullptr);

    // What the pages hold now.
    PreferenceValues Values() const;
    QTabWidget* Tabs() const { return tabs_; }
    CVelkonProperty* VelkonPage() const { return velkon_; }
    CDirectoryProperty* DirectoryPage() const { return directory_; }
    CAutoplayProperty* AutoplayPage() const { return autoplay_; }
    CScreenSizeProperty* ScreenSizePage() const { return size_; }

    void accept() override;

private:
    void PageChanged(int index);

    QTabWidget* tabs_ = nullptr;
    CVelkonProperty* velkon_ = nullptr;
    CDirectoryProperty* directory_ = nullptr;
    CAutoplayProperty* autoplay_ = nullptr;
    CScreenSizeProperty* size_ = nullptr;
    int shownPage_ = 0;
    bool turningBack_ = false;
};
