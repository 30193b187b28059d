/*
 * Exports the album as an MP4 or WebM video while the window stays usable.
 * CVideoExportCommand::Run gathers size, frame rate, quality and path from two dialogs and passes
 * them to Start, which checks them and creates a CVideoExportRun. That object runs the job on its
 * own thread and owns the progress dialog on the window's thread; progress and the end of the job
 * come back as queued calls. Destroying the run cancels the job and waits for it, which is how
 * Stop works.
 */
#include "ui/video_export_dialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QProgressDialog>
#include <QThread>
#include <atomic>

#include "album/program_values.h"
#include "objects/ui_services.h"
#include "platform/native_path.h"
#include "platform/win_path.h"
#include "video/video_export.h"
#include "view/dovu_doc.h"
#include "view/dovu_view.h"

namespace {

// Rounds to the nearest second and has no hours: 59.6 gives 1:00, 65.4 gives 1:05 and 3600 gives
// 60:00.
QString Clock(double seconds) {
    const int s = static_cast<int>(seconds + 0.5);
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

// ---- the dialog ----

CVideoExportDialog::CVideoExportDialog(QSize pageSize, QWidget* parent)
    : QDialog(parent), pageSize_(pageSize) {
    setWindowTitle(QCoreApplication::translate("Mobra", "ビデオとして書き出す"));
    auto* form = new QFormLayout;
    size_ = new QComboBox(this);
    // Each entry carries its value as item data, which is what the getters read, so texts and
    // order can change freely. The preset indexes below (1080p, 30 frames, standard quality) do
    // depend on the order.
    size_->addItem(QCoreApplication::translate("Mobra", "720p (1280×720)"), QSize(1280, 720));
    size_->addItem(QCoreApplication::translate("Mobra", "1080p (1920×1080)"), QSize(1920, 1080));
    size_->addItem(QCoreApplication::translate("Mobra", "4K (3840×2160)"), QSize(3840, 2160));
    // The page's own size, made even for the encoder.
    const QSize own(pageSize.width() / 2 * 2, pageSize.height() / 2 * 2);
    size_->addItem(QCoreApplication::translate("Mobra", "ページの大きさ (%1×%2)")
                       .arg(own.width())
                       .arg(own.height()),
                   own);
    size_->setCurrentIndex(1);
    fps_ = new QComboBox(this);
    for (int f : {24, 25, 30, 50, 60})
        fps_->addItem(QString::number(f), f);
    fps_->setCurrentIndex(2);
    quality_ = new QComboBox(this);
    quality_->addItem(QCoreApplication::translate("Mobra", "高画質 (ファイルが大きい)"), 0);
    quality_->addItem(QCoreApplication::translate("Mobra", "標準"), 1);
    quality_->addItem(QCoreApplication::translate("Mobra", "小さいファイル"), 2);
    quality_->setCurrentIndex(1);
    form->addRow(QCoreApplication::translate("Mobra", "大きさ:"), size_);
    form->addRow(QCoreApplication::translate("Mobra", "コマ数 (毎秒):"), fps_);
    form->addRow(QCoreApplication::translate("Mobra", "画質:"), quality_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    setLayout(form);
}

QSize CVideoExportDialog::VideoSize() const {
    return size_->currentData().toSize();
}

int CVideoExportDialog::Fps() const {
    return fps_->currentData().toInt();
}

int CVideoExportDialog::Quality() const {
    return quality_->currentData().toInt();
}

// ---- one export ----

// The export on its thread, and the progress dialog on the window's.
class CVideoExportRun {
public:
    CVideoExportRun(VideoAlbum album, VideoExportSettings settings, QWidget* parent)
        : album_(std::move(album)), settings_(std::move(settings)),
          progress_(new QProgressDialog(
              QCoreApplication::translate("Mobra", "ビデオを書き出しています..."),
              QCoreApplication::translate("Mobra", "キャンセル"), 0, 1000, parent)) {
        progress_->setWindowTitle(QCoreApplication::translate("Mobra", "ビデオとして書き出す"));
        progress_->setWindowModality(Qt::NonModal);
        progress_->setMinimumDuration(0);
        // Without these two the dialog would hide or reset itself on reaching its maximum; closing
        // it is left to Finished.
        progress_->setAutoClose(false);
        progress_->setAutoReset(false);
        progress_->setValue(0);
        QObject::connect(progress_.data(), &QProgressDialog::canceled, [this] {
            cancel_ = true;
            progress_->setLabelText(QCoreApplication::translate("Mobra", "取り消しています..."));
        });
        // From here until the thread ends, album_, settings_, job_ and result_ belong to the
        // export's thread. The window's thread may touch only cancel_ and the progress dialog.
        thread_.reset(QThread::create([this] {
            result_ = job_.Run(
                album_, settings_,
                [this](const VideoExportProgress& p) {
                    // Widgets may be used only on the window's thread, so the report is copied and
                    // queued there. With the dialog as the context object, queued reports vanish
                    // when it is deleted.
                    QMetaObject::invokeMethod(
                        progress_.data(), [this, p] { Show(p); }, Qt::QueuedConnection);
                },
                &cancel_);
        }));
        // The dialog is the context here too, so Finished runs on the window's thread. It is
        // connected before start, or a very short export could end unheard.
        QObject::connect(thread_.get(), &QThread::finished, progress_.data(),
                         [this] { Finished(); });
        thread_->start();
    }
    // The order matters. The thread must have ended before the members it uses go away, and
    // deleting the dialog drops calls still queued for it, which would otherwise reach a destroyed
    // run. The wait blocks the caller until the job notices the flag.
    ~CVideoExportRun() {
        cancel_ = true;
        thread_->wait();
        delete progress_.data(); // unless the main window took it with it
    }
    bool IsRunning() const { return !done_; }
    QProgressDialog* Progress() { return progress_; }

private:
    void Show(const VideoExportProgress& p) {
        // A report may still be queued when the user cancels; it must not replace the cancelling
        // text.
        if (done_ || cancel_ || !progress_)
            return;
        // The bar stops at 999 of 1000 until the job has really ended, even if doneUs passes the
        // estimated total. 30 s of 120 s gives 250, and a total of 0 is divided as 1.
        progress_->setValue(static_cast<int>(
            std::min<int64_t>(999, 1000 * p.doneUs / std::max<int64_t>(p.totalUs, 1))));
        QString text =
            QCoreApplication::translate("Mobra", "ビデオを書き出しています... %1 / 約 %2")
                .arg(Clock(p.doneUs / 1e6), Clock(p.totalUs / 1e6));
        // A negative leftSeconds means no estimate, and the line is left out.
        if (p.leftSeconds >= 0)
            text +=
                QLatin1Char('\n') +
                QCoreApplication::translate("Mobra", "残り時間: 約 %1").arg(Clock(p.leftSeconds));
        progress_->setLabelText(text);
    }
    // The export's thread has ended by now, so result_, the warnings and the error text can be
    // read without a lock.
    void Finished() {
        done_ = true;
        if (progress_)
            progress_->hide();
        QStringList warnings;
        for (const VideoWarning& w : job_.Warnings())
            warnings << VideoWarningText(w);
        const QString list =
            warnings.isEmpty() ? QString() : QStringLiteral("\n\n") + warnings.join(u'\n');
        switch (result_) {
        case VideoExportResult::Written:
            Ui().MessageBox(QCoreApplication::translate("Mobra", "ビデオを書き出しました: %1")
                                    .arg(QFile::decodeName(settings_.path.c_str())) +
                                list,
                            MsgButtons::Ok, MsgIcon::Information);
            break;
        // A cancelled export ends without a message, and its warnings are not shown either.
        case VideoExportResult::Cancelled:
            break;
        case VideoExportResult::Failed:
            Ui().MessageBox(
                QCoreApplication::translate(
                    "Mobra", "ビデオを書き出せませんでした。ファイルは作られていません。") +
                    QStringLiteral("\n\n(") + QString::fromStdString(job_.Error()) +
                    QLatin1Char(')') + list,
                MsgButtons::Ok, MsgIcon::Exclamation);
            break;
        }
    }

    VideoAlbum album_;
    VideoExportSettings settings_;
    CVideoExport job_;
    // Atomic because the window's thread sets it while the job reads it through the pointer given
    // to Run.
    std::atomic<bool> cancel_{false};
    VideoExportResult result_ = VideoExportResult::Failed;
    bool done_ = false;
    // The dialog is a child of the main window and may be destroyed with it; the pointer then
    // becomes null, hence the checks before its use.
    QPointer<QProgressDialog> progress_;
    std::unique_ptr<QThread> thread_;
};

// ---- the command ----

CVideoExportCommand::CVideoExportCommand(CDovuView& view, QWidget* parent)
    : view_(view), parent_(parent) {}

// Defined here because deleting run_ needs the complete CVideoExportRun, which only this file has.
CVideoExportCommand::~CVideoExportCommand() = default;

// Only asks. A yes does not end the export; the caller still has to call Stop.
bool CVideoExportCommand::MayClose() const {
    return !IsRunning() ||
           Ui().MessageBox(
               QCoreApplication::translate(
                   "Mobra", "ビデオを書き出しています。\n書き出しをやめて終了しますか？"),
               MsgButtons::YesNo, MsgIcon::Question) == MsgResult::Yes;
}

void CVideoExportCommand::Stop() {
    run_.reset();
}

bool CVideoExportCommand::IsRunning() const {
    return run_ && run_->IsRunning();
}

void CVideoExportCommand::Run() {
    if (IsRunning()) {
        if (run_->Progress())
            run_->Progress()->raise();
        return;
    }
    view_.StopPlayback();
    const RECT edit = view_.EditRect();
    // The page is the edit rectangle less 2 pixels each way: 802 x 602 gives 800 x 600.
    CVideoExportDialog dialog(QSize(edit.Width() - 2, edit.Height() - 2), parent_);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const AnsiString name = SplitPath(view_.Document().AlbumPath()).fname;
    const QString folder = QString::fromStdString(ToNativePath(Program().albumFolder));
    const QString offered = folder + QLatin1Char('/') +
                            (name.empty() ? QStringLiteral("album") : name.ToQString()) +
                            QStringLiteral(".mp4");
    QString selected;
    QString path = QFileDialog::getSaveFileName(
        parent_, QCoreApplication::translate("Mobra", "ビデオとして書き出す"), offered,
        QCoreApplication::translate("Mobra", "MP4 ビデオ (*.mp4)") + QStringLiteral(";;") +
            QCoreApplication::translate("Mobra", "WebM ビデオ (*.webm)"),
        &selected);
    if (path.isEmpty())
        return;
    // An extension typed by the user decides the format, whatever filter is selected. Otherwise
    // the filter adds one: "trip" under the WebM filter becomes "trip.webm", and "trip.avi" under
    // the MP4 filter becomes "trip.avi.mp4".
    if (!path.endsWith(QLatin1String(".mp4"), Qt::CaseInsensitive) &&
        !path.endsWith(QLatin1String(".webm"), Qt::CaseInsensitive))
        path += selected.contains(QLatin1String("webm")) ? QStringLiteral(".webm")
                                                         : QStringLiteral(".mp4");
    // The three qualities of the dialog, per codec.
    const bool webm = path.endsWith(QLatin1String(".webm"), Qt::CaseInsensitive);
    // The column is the number carried by the quality entry, so those must stay 0 to 2. A small
    // WebM file takes kCrf[1][2], which is 38.
    static constexpr int kCrf[2][3] = {{16, -1, 26}, {24, -1, 38}};
    Start(dialog.VideoSize(), dialog.Fps(), kCrf[webm ? 1 : 0][dialog.Quality()], path);
}

void CVideoExportCommand::Start(QSize size, int fps, int crf, const QString& path) {
    if (IsRunning())
        return;
    VideoExportSettings settings;
    settings.path = QFile::encodeName(path).toStdString();
    settings.size = size;
    settings.fps = fps;
    settings.crf = crf;
    // Checked before any thread or dialog exists, so refused settings cost only a message.
    const std::string refused = CVideoExport::Check(settings);
    if (!refused.empty()) {
        Ui().MessageBox(QCoreApplication::translate("Mobra", "この設定では書き出せません。") +
                            QStringLiteral("\n\n(") + QString::fromStdString(refused) +
                            QLatin1Char(')'),
                        MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    // An earlier, finished run is kept until now. It goes first, so that its dialog is gone before
    // the new one is made.
    run_.reset();
    // The album is taken from the view here, on the caller's thread, and moved into the run, so
    // the job is never handed the view itself.
    run_ = std::make_unique<CVideoExportRun>(VideoAlbumOfView(view_), std::move(settings), parent_);
}
