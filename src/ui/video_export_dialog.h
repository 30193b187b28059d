// Export as Video: the dialog of the video's size, frame rate and quality,
// then the file's name, then the export on a thread of its own with a
// progress dialog that tells the time left and can cancel. The program stays
// usable meanwhile: the video is made from the album as it was when the
// export began.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QSize>
#include <memory>

class CDovuView;
class QComboBox;
class QSpinBox;
class QWidget;
class CVideoExportRun;

class CVideoExportDialog : public QDialog {
    Q_OBJECT
public:
    // `pageSize`: the album's page area (the size choice "the page's own").
    CVideoExportDialog(QSize pageSize, QWidget* parent = nullptr);

    QSize VideoSize() const;
    int Fps() const;
    // -1: the codec's default quality.
    int Quality() const;

    QComboBox* SizeBox() const { return size_; }
    QComboBox* FpsBox() const { return fps_; }
    QComboBox* QualityBox() const { return quality_; }

private:
    QSize pageSize_;
    QComboBox* size_ = nullptr;
    QComboBox* fps_ = nullptr;
    QComboBox* quality_ = nullptr;
};

// The command; one export at a time.
class CVideoExportCommand {
public:
    CVideoExportCommand(CDovuView& view, QWidget* parent);
    ~CVideoExportCommand();
    // Asks for the settings and the name, then starts the export.
    void Run();
    // Starts an export of the view's album now (no dialogs before it).
    void Start(QSize size, int fps, int crf, const QString& path);
    bool IsRunning() const;
    // Before the program closes: true when no export runs or the person
    // chooses to stop it (asked).
    bool MayClose() const;
    // Stops the export running now and waits for its thread: it leaves no file.
    void Stop();

private:
    CDovuView& view_;
    QPointer<QWidget> parent_;
    std::unique_ptr<CVideoExportRun> run_;
};
