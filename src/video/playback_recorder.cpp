/*
 * Plays an album through on simulated time and pushes video frames and sound to a sink. The
 * constructor wires a private view, screen, sound device and clock together, then lists the
 * pictures and sounds that cannot be read. Run alternates idle passes of the view with clock
 * steps. Each step reaches Passing through the clock's listener, which first lets the sound device
 * catch up, then emits the frames due and the sound behind them. The listener, the end-of-playback
 * callback and Run communicate through ended_, failed_ and frames_, so all of it belongs on one
 * thread.
 */
#include "video/playback_recorder.h"

#include <QCoreApplication>
#include <QPainter>
#include <algorithm>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

#include "album/album_folders.h"
#include "imaging/bitmap_picture.h"
#include "imaging/disc_access.h"
#include "imaging/image_base.h"
#include "objects/ui_services.h"
#include "platform/native_path.h"
#include "platform/win_path.h"
#include "render/effect_pacing.h"
#include "render/record_mapping.h"
#include "render/sharp_page.h"
#include "render/wav_reader.h"
#include "render/wave_player.h"
#include "video/sound_capture.h"
#include "video/video_screen.h"
#include "video/virtual_clock.h"
#include "view/dovu_view.h"
#include "view/idle_driver.h"
#include "view/page_sound.h"
#include "view/playback_controller.h"

namespace {

// Build passes in a row without the clock moving before the run gives up
// (a page that never finishes building).
constexpr int kMaxBuildPasses = 1000000;
// The sound goes to the sink this far behind the clock: the filters of the
// sounds still playing may add to it until then.
constexpr int64_t kSoundLagFrames = kVideoSampleRate / 10;
// Finer decodes kept between frames.
constexpr size_t kDecodeCacheBytes = size_t(32) << 20;

// The program's answers where no person is asked: messages become warnings,
// a disc that is missing is not waited for, a changed disc is read.
class CCollectingUi final : public CSilentUi {
public:
    // Keeps a reference to the recorder's own list, so the messages land beside the warnings of
    // the album scan.
    explicit CCollectingUi(std::vector<VideoWarning>& warnings) : warnings_(warnings) {}
    MsgResult MessageBox(const QString& text, MsgButtons buttons, MsgIcon icon) override {
        Add(text);
        return CSilentUi::MessageBox(text, buttons, icon);
    }
    void Notice(const QString& text) override { Add(text); }

private:
    void Add(const QString& text) {
        // A repeated message, such as one raised again on every page, is kept once. Messages carry
        // page 0.
        for (const VideoWarning& w : warnings_)
            if (w.kind == VideoWarning::Message && w.what == text)
                return;
        warnings_.push_back({VideoWarning::Message, 0, text});
    }
    std::vector<VideoWarning>& warnings_;
};

bool Readable(const std::string& native) {
    // O_NONBLOCK keeps the open from hanging on a FIFO with no writer; the S_ISREG test below then
    // rejects it, along with directories. An empty path counts as unreadable.
    const int fd = native.empty() ? -1 : ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return ok;
}

bool DiscPictureReadable(int16_t number, const AnsiString& folder) {
    AnsiString path;
    CImageBase::MakeImagePath(path, number, folder);
    HVKDIMAGE image = 0;
    VKDFILE file = VKD_NO_FILE;
    // Opening is the whole test, so the image and file are closed again at once.
    if (CImageBase::OpenImageFile(path, image, file) != Img::Ok)
        return false;
    CImageBase::CloseImageFile(image, file);
    return true;
}

bool SoundReadable(const std::string& native) {
    const int fd = native.empty() ? -1 : ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    WavLayout layout;
    // The order matters: the size from fstat is only meaningful for a regular file, and the header
    // is parsed only after that check passes.
    const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                    ReadWavLayout(fd, static_cast<uint64_t>(st.st_size), layout) == WavError::None;
    ::close(fd);
    return ok;
}

} // namespace

// ---- the album ----

VideoAlbum VideoAlbumOfView(CDovuView& view) {
    view.StorePage();
    const CDovuDoc& doc = view.Document();
    VideoAlbum a;
    a.pages = doc.Album().CopyPages();
    // An album with no pages still plays as one page.
    a.pageCount = std::max<uint32_t>(doc.PageCount(), 1);
    a.waitNextPage = doc.Waits().nextPage;
    a.waitZoom = doc.Waits().zoom;
    a.waitAnimation = doc.Waits().animation;
    a.editRect = doc.EditRect();
    a.program = Program();
    a.discDrive = DiscDrive();
    a.discIdentity = DiscIdentity();
    return a;
}

// Nothing is written to `a` until the file has been read, so on false the caller's album is
// unchanged. discDrive is left as it came, because only the disc's identity is taken from the
// header.
bool VideoAlbumOfFile(const std::string& path, VideoAlbum& a, std::string& error) {
    AnsiString albumPath;
    if (!NativeToWindowsPath(path, albumPath)) {
        error = "the path has characters that an album path cannot hold";
        return false;
    }
    CAlbumFile album;
    album.SetFilePath(albumPath);
    switch (album.Read()) {
    case kLoadOk:
        break;
    case kLoadNotAlbum:
        error = "not an album file (-4)";
        return false;
    default:
        error = "cannot be read: missing, unreadable or damaged (-2)";
        return false;
    }
    const AlbumHeader& h = album.Header();
    a.pages = album.CopyPages();
    a.pageCount = h.pageCount == 0 ? 1 : h.pageCount;
    a.waitNextPage = h.waitNextPage;
    a.waitZoom = h.waitZoom;
    a.waitAnimation = h.waitAnimation;
    // An empty or inverted rectangle is ignored and `a` keeps the one it came with, by default
    // 1024 by 768.
    if (h.editRect.right > h.editRect.left && h.editRect.bottom > h.editRect.top)
        a.editRect = h.editRect;
    // As opening the album sets them.
    ProgramValues& p = a.program;
    p.startFolder = WithTrailingSeparator(GetCurrentFolder());
    p.albumFolder = AlbumFolderOf(albumPath, p.startFolder);
    p.soundFolder = WithAlbumDrive(h.soundFolder, albumPath);
    p.bitmapFolder = WithAlbumDrive(h.bitmapFolder, albumPath);
    // Out-of-range limits are pulled in: 0 becomes 1 and 9 becomes 5.
    p.discResolutionLimit = std::clamp<DiscResolution>(h.discResolutionLimit, 1, 5);
    p.customColors = h.customColors;
    a.discIdentity = h.discIdentity;
    return true;
}

// DiscMissing and Message return early because they concern no single page; the other kinds get a
// page prefix at the end.
QString VideoWarningText(const VideoWarning& w) {
    QString text;
    switch (w.kind) {
    case VideoWarning::DiscMissing:
        return QCoreApplication::translate(
                   "Mobra",
                   "イメージディスク (%1) が見つかりません: そのピクチャーは空の枠で書き出されます")
            .arg(w.what);
    case VideoWarning::PictureMissing:
        text = QCoreApplication::translate(
            "Mobra", "ディスクのピクチャー %1 が読めません: 空の枠で書き出されます");
        break;
    case VideoWarning::BitmapMissing:
        text = QCoreApplication::translate("Mobra",
                                           "ビットマップ %1 が読めません: 空の枠で書き出されます");
        break;
    case VideoWarning::SoundUnreadable:
        text = QCoreApplication::translate("Mobra", "サウンド %1 が読めません: そこは無音です");
        break;
    case VideoWarning::Message:
        return w.what;
    }
    // The page number goes into the prefix before the two strings are joined. A file name that
    // itself contains "%1" is therefore not mistaken for a placeholder.
    return QCoreApplication::translate("Mobra", "ページ %1: ").arg(w.page) + text.arg(w.what);
}

// ---- the run ----

struct CPlaybackRecorder::Parts {
    // Members are built in declaration order, and the order is needed: the values and disc state
    // are scoped before a view exists, and the device takes references to the clock and track
    // declared above it.
    Parts(const VideoAlbum& album, std::vector<VideoWarning>& warnings)
        : program(album.program), disc(album.discDrive, album.discIdentity), ui(warnings),
          threadUi(ui), device(clock, track), player(device, clock.SoundClock()),
          decodes(kDecodeCacheBytes) {}
    ScopedProgramValues program;
    ScopedDiscState disc;
    CCollectingUi ui;
    ScopedThreadUi threadUi;
    CVirtualClock clock;
    CSoundTrack track;
    CCaptureWaveOut device;
    CWavePlayer player;
    CFinerDecodes decodes;
    std::unique_ptr<CDovuView> view;
    std::unique_ptr<CVideoScreen> screen;
    bool ready = false;
};

// warnings_ is declared before parts_, so it exists when the collecting user interface takes its
// reference and is destroyed after it. A rate below 1 becomes 1, since frame times divide by it.
// If the offscreen page fails, the constructor returns early with no screen and `ready` still
// false.
CPlaybackRecorder::CPlaybackRecorder(const VideoAlbum& album, QSize videoSize, int fps)
    : fps_(std::max(fps, 1)), parts_(std::make_unique<Parts>(album, warnings_)) {
    Parts& p = *parts_;
    p.view = std::make_unique<CDovuView>();
    CDovuView& view = *p.view;
    // A new view forgets the disc and takes the folders from where it starts.
    Program() = album.program;
    DiscDrive() = album.discDrive;
    DiscIdentity() = album.discIdentity;
    // A page bitmap that holds any page area of an album.
    if (!view.CreateOffscreenPage(QSize(4096, 4096)))
        return;
    CDovuDoc& doc = view.Document();
    doc.SetEditRect(album.editRect);
    doc.Album().SetPages(album.pages);
    doc.SetPageCount(album.pageCount);
    doc.Waits() = {album.waitNextPage, album.waitZoom, album.waitAnimation};
    view.soundOffInEditing = 1; // no page sound once the run has ended
    view.SetClock([&clock = p.clock] { return clock.TickMs(); });
    view.Effects().SetClock(&p.clock);
    view.Playback().SetClock(&p.clock);
    view.Playback().SetDiscRequired(false);
    // Only marks the end; Run sees ended_ after the idle pass and leaves without moving the clock
    // again.
    view.Playback().SetEndAfterLastPage([this] {
        ended_ = true;
        endUs_ = parts_->clock.Now();
    });
    view.SetWavePlayer(&p.player);
    // Playback stores the shown page before it starts: no page is shown, so
    // none is stored over the album's.
    view.ClearObjects();
    doc.SetCurrentPage(0);

    // The page window shows the page area less 2 pixels each way.
    const RECT edit = view.EditRect();
    const QSize area(std::max(edit.Width() - 2, 1), std::max(edit.Height() - 2, 1));
    p.screen = std::make_unique<CVideoScreen>(
        videoSize, area, view.Compositor(), [this, edit, area](const QSize& size) {
            // Renders the page at whatever size the screen asks for, in place of an enlarged copy
            // of the page bitmap. The decode cache lives in Parts because this page object is made
            // anew for each call.
            CSharpPage page(edit);
            page.SetDecodeCache(&parts_->decodes);
            page.SetDecodeAtDeviceSize(true);
            page.AddShownLooks(parts_->view->PageObjects());
            QImage image(size, QImage::Format_RGB32);
            if (image.isNull())
                return image;
            // Scaling is by the visible area, but the whole page is drawn, so the extra 2 pixels
            // fall outside the image. With a page 1024 wide, an area of 1022 and an image of 2044,
            // the scale is 2: the page is drawn 2048 wide and the last 4 columns are cut off.
            const double sx = static_cast<double>(size.width()) / area.width();
            const double sy = static_cast<double>(size.height()) / area.height();
            QPainter painter(&image);
            page.Draw(painter, QRectF(0, 0, edit.Width() * sx, edit.Height() * sy));
            return image;
        });
    p.screen->SetEffectCopyHook([this] {
        // A copy made before Poll has opened a row belongs to no page and is not timed.
        if (timeline_.empty())
            return;
        PageTimes& row = timeline_.back();
        const int64_t now = parts_->clock.Now();
        if (row.effectFrom < 0)
            row.effectFrom = now;
        row.effectTo = now;
    });
    view.Compositor().SetScreenTarget(p.screen.get());
    // Set only once the screen exists, because Passing takes frames from it. The scan that follows
    // relies on the folders and disc state put in place above.
    p.clock.SetListener([this](int64_t, int64_t to) { Passing(to); });
    ScanAlbum(album);
    p.ready = true;
}

// The listener goes first: it leads to sink_, which points at the caller's object and may no
// longer exist. The view is then stopped and destroyed by hand while the screen, player and clock
// it points to are still alive; member order alone would destroy the screen before the view.
CPlaybackRecorder::~CPlaybackRecorder() {
    if (parts_ && parts_->view) {
        parts_->clock.SetListener({});
        parts_->view->StopPlayback();
        parts_->view->Compositor().SetScreenTarget(nullptr);
        parts_->view.reset();
    }
}

bool CPlaybackRecorder::IsReady() const {
    return parts_->ready;
}

CDovuView& CPlaybackRecorder::View() {
    return *parts_->view;
}

CCaptureWaveOut& CPlaybackRecorder::Device() {
    return parts_->device;
}

// The screen exists only when IsReady is true, so check that before calling.
const QImage& CPlaybackRecorder::Frame() const {
    return parts_->screen->Frame();
}

int64_t CPlaybackRecorder::NowUs() const {
    return parts_->clock.Now();
}

// Tests each file the album names before playback, so that the warnings are known even if the run
// is stopped. It reads the folders from Program(), not from `album`.
void CPlaybackRecorder::ScanAlbum(const VideoAlbum& album) {
    AnsiString drive;
    const bool discThere = FindDiscDrive(drive) == Img::Ok && HasOverview(drive);
    const AnsiString folder = PictureFolderOf(drive);
    bool discNamed = false;
    // Remembers page, kind and name together: a picture used twice on page 3 is reported once, but
    // again if page 5 uses it too.
    std::set<std::tuple<uint32_t, int, QString>> said;
    auto warn = [&](VideoWarning::Kind kind, uint32_t page, const QString& what) {
        if (said.insert({page, kind, what}).second)
            warnings_.push_back({kind, page, what});
    };
    // Without the disc, every picture on it would fail, so one warning for the whole album
    // replaces the separate ones.
    auto disc = [&](uint32_t page, int16_t number) {
        if (!discThere) {
            if (!discNamed)
                warnings_.push_back({VideoWarning::DiscMissing, 0,
                                     album.discIdentity.empty() ? QStringLiteral("?")
                                                                : album.discIdentity.ToQString()});
            discNamed = true;
        } else if (!DiscPictureReadable(number, folder)) {
            warn(VideoWarning::PictureMissing, page, QString::number(number));
        }
    };
    for (uint32_t n = 1; n <= album.pageCount; ++n) {
        const auto it = std::find_if(album.pages.begin(), album.pages.end(),
                                     [n](const CAlbumPage& p) { return p.number == n; });
        // Page numbers without an entry are blank pages, with nothing to check.
        if (it == album.pages.end())
            continue;
        for (const CObjectRecord& r : it->records) {
            if (const auto* m = r.Get<MountRecord>()) {
                if (m->soundOn == 0 || m->soundFile.empty())
                    continue;
                AnsiString name = m->soundFile;
                // A name without an extension is looked up as a .wav file, so "BELL" is tested and
                // reported as "BELL.wav".
                if (SplitPath(name).ext.empty())
                    name += AnsiString::Ascii(".wav");
                if (!SoundReadable(
                        SoundFilePath(name, Program().soundFolder, Program().albumFolder)))
                    warn(VideoWarning::SoundUnreadable, n, name.ToQString());
            } else if (const auto* pic = r.Get<PictureRecord>()) {
                disc(n, pic->imageNumber);
            } else if (const auto* zoom = r.Get<ZoomPictureRecord>()) {
                disc(n, zoom->imageNumber);
            } else if (const auto* a = r.Get<AnimationRecord>()) {
                disc(n, a->imageNumber);
                for (const AnimationFrame& f : a->frames)
                    disc(n, f.imageNumber);
            } else if (r.Kind() == kObjectBitmapPicture || r.Kind() == kObjectZoomBitmapPicture) {
                // The record is turned into a real object because the bitmap's full path is worked
                // out there.
                const std::unique_ptr<CPageObject> object =
                    MakeObjectFromRecord(DefaultObjectFactory(), r, album.editRect);
                const auto* bitmap = dynamic_cast<const CBitmapPicture*>(object.get());
                if (bitmap && !Readable(ToNativePath(bitmap->FullPath())))
                    warn(VideoWarning::BitmapMissing, n, bitmap->FullPath().ToQString());
            }
        }
    }
}

// Adds the waits and typical effect times without building any page. With a next-page wait of
// 20000 ms, a zoom wait of 10000 ms and no page effect, a page with a zoom counts 20 s plus 11 s,
// which makes 31 s.
int64_t CPlaybackRecorder::EstimateUs(const VideoAlbum& album) {
    using namespace effect_pacing;
    const RECT& e = album.editRect;
    const int64_t sweep = int64_t{e.Width()} * 1000 / kSweepColumnsPerMs;
    const int64_t dissolve =
        kDissolveSteps * (std::max<int64_t>(kDissolveMinStepMs * 1000,
                                            int64_t{e.Width()} * e.Height() * kDissolveUsPerPixel) +
                          CIdleDriver::kFrameMs * 1000);
    int64_t total = 0;
    for (uint32_t n = 1; n <= album.pageCount; ++n) {
        total += int64_t{album.waitNextPage} * 1000;
        const auto it = std::find_if(album.pages.begin(), album.pages.end(),
                                     [n](const CAlbumPage& p) { return p.number == n; });
        if (it == album.pages.end())
            continue;
        bool zooms = false, animations = false;
        for (const CObjectRecord& r : it->records) {
            if (const auto* m = r.Get<MountRecord>()) {
                switch (m->effect) {
                case kPageEffectRedrawLeft:
                case kPageEffectRedrawRight:
                    total += sweep;
                    break;
                case kPageEffectFloatLeft:
                case kPageEffectFloatRight:
                    // The dissolve share grows with the records other than the mount: 5 records
                    // give 4/4, one full dissolve. Multiplying before dividing keeps the quarters.
                    total += sweep + dissolve * static_cast<int64_t>(it->records.size() - 1) / 4;
                    break;
                case kPageEffectFadeIn:
                    total += dissolve;
                    break;
                default:
                    break;
                }
            }
            zooms = zooms || r.Kind() == kObjectZoomPicture || r.Kind() == kObjectZoomBitmapPicture;
            animations = animations || r.Kind() == kObjectAnimation;
        }
        int64_t before = 0;
        if (zooms)
            before = int64_t{album.waitZoom} * 1000 + 1000000; // the zoom's own way
        // Zooms and animations count as overlapping, so the longer one is added: 11 s of zoom
        // against 15 s of animation gives 15 s.
        if (animations)
            before = std::max<int64_t>(before, int64_t{album.waitAnimation} * 1000);
        total += before;
    }
    // Even an album with no waits is estimated at one second or more.
    return std::max<int64_t>(total, 1000000);
}

// Opens a timeline row when the current page changes, then fills each time once, guarded by its
// -1. The clock listener calls it with false and Run with true after a whole idle pass.
void CPlaybackRecorder::Poll(bool afterPass) {
    CDovuView& view = *parts_->view;
    if (!view.IsPlayback())
        return;
    const int64_t now = parts_->clock.Now();
    const uint32_t page = view.Document().CurrentPage();
    if (timeline_.empty() || timeline_.back().page != page) {
        PageTimes row;
        row.page = page;
        row.shown = now;
        timeline_.push_back(row);
    }
    // Within a pass (an effect, a fade) the page is not complete yet: only
    // what the pass leaves counts.
    if (!afterPass)
        return;
    PageTimes& row = timeline_.back();
    if (row.complete < 0 && !view.IsBusy() && !view.IsPagePictureRefining())
        row.complete = now;
    if (row.zoom < 0 && view.PageHasZoomPictures() && view.Playback().ZoomStarted())
        row.zoom = now;
    if (row.animation < 0 && view.PageHasAnimations() && view.Playback().AnimationStarted())
        row.animation = now;
}

void CPlaybackRecorder::Passing(int64_t to) {
    Parts& p = *parts_;
    // The device must catch up before sound is taken below; once taken, a stretch of the track
    // accepts no more samples.
    p.device.PlayUntil(to);
    Poll(false);
    while (!failed_) {
        // Computed from the frame index, so rounding does not add up: at 30 frames a second the
        // times are 0, 33333, 66666 and 100000. A frame falling exactly on `to` waits for the next
        // step.
        const int64_t t = frames_ * 1000000 / fps_;
        if (t >= to)
            break;
        if (probe_)
            probe_(frames_, t);
        const bool changed = p.screen->TakeFrame();
        if (!sink_ || !sink_->Frame(p.screen->Frame(), changed))
            failed_ = true;
        ++frames_;
    }
    // At 48 kHz the lag is 4800 frames, so a step to 1 s releases the track up to frame 43200.
    // Early steps give a negative end and send nothing.
    const int64_t soundEnd = TrackFrameAt(to) - kSoundLagFrames;
    if (!failed_ && soundEnd > p.track.Taken()) {
        p.track.Take(soundEnd, sound_);
        // Samples are interleaved stereo, hence half as many frames as floats.
        if (!sink_->Sound(sound_.data(), sound_.size() / 2))
            failed_ = true;
    }
}

// A false return leaves the sink with whatever was already given. A refusal inside Passing only
// sets failed_, so a long effect finishes its pass, with no more output, before the loop ends.
bool CPlaybackRecorder::Run(IRecordSink& sink, const std::atomic<bool>* stop) {
    Parts& p = *parts_;
    if (!p.ready)
        return false;
    sink_ = &sink;
    CDovuView& view = *p.view;
    view.StartPlayback();
    int buildPasses = 0;
    while (!ended_ && !failed_) {
        if (stop && stop->load(std::memory_order_relaxed))
            return false;
        view.IdlePass();
        Poll(true);
        if (ended_ || failed_)
            break;
        // While the page is still building, the pass repeats without advancing the clock, so slow
        // building costs no video time. The count restarts whenever the clock moves.
        if (view.PendingIdleWork() == IdleDemand::Build) {
            if (++buildPasses > kMaxBuildPasses)
                return false;
            continue;
        }
        buildPasses = 0;
        p.clock.Advance(CIdleDriver::kFrameMs * 1000);
    }
    if (failed_)
        return false;
    // The sound stops with the run; the track lasts as long as the frames.
    p.clock.SetListener({});
    view.StopPageSound();
    // The listener is gone, so frames_ is final here. 90 frames at 30 a second give 144000 sound
    // frames; the held-back tenth goes out now, padded with silence where nothing sounded.
    const int64_t end = frames_ * kVideoSampleRate / fps_;
    p.track.Take(end, sound_);
    if (!sound_.empty() && !sink.Sound(sound_.data(), sound_.size() / 2))
        return false;
    return true;
}
