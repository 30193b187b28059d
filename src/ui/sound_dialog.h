// The page-sound dialog: the sound file's name (at most 255 bytes), whether
// the page has a sound and whether it repeats, and a browse button that
// chooses a WAV file in the album's sound folder.
#pragma once

#include <QDialog>
#include <QString>

#include "objects/ui_services.h" // SoundDialogValues

class QCheckBox;
class QLineEdit;
class QPushButton;

class CSoundDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 198;
    static constexpr int kFileEditId = 156;
    static constexpr int kSoundOnId = 130;
    static constexpr int kLoopId = 155;
    static constexpr int kBrowseId = 131;
    static constexpr size_t kFileMaxBytes = 255;

    explicit CSoundDialog(QWidget* parent = nullptr);

    void SetValues(const SoundDialogValues& values);
    // As of OK.
    SoundDialogValues Values() const { return values_; }

    QLineEdit* FileEdit() const { return file_; }
    QCheckBox* SoundOnBox() const { return soundOn_; }
    QCheckBox* LoopBox() const { return loop_; }
    QPushButton* BrowseButton() const { return browse_; }

    // "参照...": the file chooser over the sound folder; the current folder
    // is the same afterwards.
    void Browse();
    // Refuses OK while the name holds a character with no CP932 form.
    void accept() override;

private:
    void ShowFile(const AnsiString& file);

    QLineEdit* file_ = nullptr;
    QCheckBox* soundOn_ = nullptr;
    QCheckBox* loop_ = nullptr;
    QPushButton* browse_ = nullptr;
    SoundDialogValues values_;
    // The name as the box shows it: handed back as its own bytes while the
    // box still shows it, so that bytes with no Unicode form survive.
    QString shown_;
};
