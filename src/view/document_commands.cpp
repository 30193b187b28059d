#include "view/document_commands.h"

#include <algorithm>

#include <QStringList>

#include "album/album_folders.h"
#include "album/album_records.h"
#include "album/program_values.h"
#include "imaging/disc_access.h"
#include "objects/ui_services.h"
#include "platform/native_path.h"
#include "platform/string_table.h"
#include "platform/win_path.h"
#include "view/document_view.h"
#include "view/dovu_doc.h"
#include "view/dovu_view.h"

namespace {

const AnsiString kDefaultSoundFolder = AnsiString::Ascii(".\\Sound\\");
const AnsiString kDefaultBitmapFolder = AnsiString::Ascii(".\\Image\\");

// "アルバム (*.alb)|*.alb||" (pairs of description and pattern) in Qt's
// form "アルバム (*.alb)".
QString QtFilter(const QString& pairs) {
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        const QString& pattern = parts[i + 1];
        if (description.isEmpty())
            continue;
        filters << (description.contains(QLatin1Char('('))
                        ? description
                        : description + QStringLiteral(" (") + pattern + QLatin1Char(')'));
    }
    return filters.join(QStringLiteral(";;"));
}

QString NativeOf(const AnsiString& path) {
    return QString::fromStdString(ToNativePath(path));
}

// The file dialog of Open and Save As, in the album folder.
FileDialogOptions AlbumFileDialog(int title, const QString& initialName, bool save) {
    FileDialogOptions options;
    options.title = LoadString(title);
    options.filter = QtFilter(LoadString(doc_msg::kAlbumFilter));
    options.folder = NativeOf(Program().albumFolder);
    options.initialName = initialName;
    options.defaultSuffix = QStringLiteral("alb");
    options.save = save;
    return options;
}

} // namespace

// ---- the commands ----

CDocumentCommands::CDocumentCommands(CDovuDoc& doc, IDocumentView& view)
    : doc_(doc), view_(view), pages_(doc, view) {
    // The title says when the album is read-only.
    guard_.SetReadOnlyChanged([this] { view_.Observer().TitleChanged(); });
    ProgramValues& p = Program();
    p.startFolder = WithTrailingSeparator(GetCurrentFolder());
    p.albumFolder = p.startFolder;
    SetCurrentFolder(p.startFolder);
    // The sound and bitmap folders and the disc resolution limit start at
    // their defaults with the program, the disc identity empty with the view
    // (its disc host); a view made later (a test, a tool) leaves them alone.
    doc_.SetAlbumPath(CDovuDoc::NewAlbumPath());
    doc_.SetHasFileName(false);
    doc_.ResetUndo();
}

bool CDocumentCommands::CanCloseAlbum() {
    // Edits not yet stored mark the album modified when the page is stored.
    view_.StorePage();
    if (!doc_.IsModified())
        return true;
    switch (Ui().AskSaveChanges(LoadString(doc_msg::kAskSaveChanges))) {
    case SaveChoice::Save:
        return SaveAlbum();
    case SaveChoice::Discard:
        return true;
    case SaveChoice::Cancel:
        break;
    }
    return false;
}

bool CDocumentCommands::NewAlbum() {
    if (!CanCloseAlbum())
        return false;
    ResetToNewAlbum();
    return true;
}

void CDocumentCommands::ResetToNewAlbum() {
    view_.StopPlayback();
    view_.StorePage();
    view_.StopBuilding();
    view_.RecomputeEditRect();

    ProgramValues& p = Program();
    p.albumFolder = p.startFolder;
    p.soundFolder = kDefaultSoundFolder;
    p.bitmapFolder = kDefaultBitmapFolder;
    p.discResolutionLimit = kResolutionBase;
    doc_.Waits() = CDovuDoc::PlaybackWaits{};
    doc_.SetHasFileName(false);
    guard_.Closed();

    doc_.Album().ResetHeader();
    doc_.Album().ClearPages();
    doc_.SetCurrentPage(1);
    doc_.SetPageCount(0);
    // The live objects belong to the album just cleared: they are not stored
    // into the new one.
    pages_.NewPageAt(1, false);

    view_.Observer().BitmapFolderChanged();
    view_.Observer().PageDisplayChanged();
    doc_.ResetUndo();
    view_.Observer().PageChanged();
    doc_.SetTitle(CDovuDoc::NewTitle());
    view_.Observer().ContentsChanged(true);
}

void CDocumentCommands::OpenAlbum() {
    view_.StopPageSound();
    view_.StopPlayback();
    view_.StorePage();

    CurrentFolderKeeper keeper;
    SetCurrentFolder(Program().albumFolder);

    QString chosen;
    const bool ok = Ui().GetOpenFileName(
        AlbumFileDialog(doc_msg::kOpenTitle, QStringLiteral("*.alb"), false), chosen);
    AnsiString path;
    if (ok && !NativeToWindowsPath(chosen.toStdString(), path)) {
        ShowStringMessage(doc_msg::kBadFileName);
        view_.StartPageSound();
        return;
    }
    if (!ok) {
        view_.StartPageSound();
        return;
    }
    if (!SplitPath(path).ext.EqualsNoCase(AnsiString::Ascii(".ALB"))) {
        ShowStringMessage(doc_msg::kNotAlbumName);
        view_.StartPageSound();
        return;
    }
    if (!ReadAndApply(path))
        view_.StartPageSound();
}

void CDocumentCommands::OpenAlbumFile(const AnsiString& path) {
    ReadAndApply(path);
}

void CDocumentCommands::SetTitleFromPath() {
    doc_.SetTitle(FileNameOf(doc_.AlbumPath()).ToQString());
}

bool CDocumentCommands::ReadAndApply(const AnsiString& path) {
    const std::string native = ToNativePath(path);
    const OpenMode mode = guard_.AskBeforeOpen(native);
    if (mode == OpenMode::Cancelled)
        return false;
    CAlbumFile read;
    LoadResult result;
    std::string reason;
    FileIdentity identity;
    {
        WaitCursor wait;
        read.SetFilePath(path);
        result = read.Read(&reason, &identity);
    }
    if (result == kLoadNotAlbum) {
        ShowStringMessage(doc_msg::kNotAlbumFile, MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    if (result != kLoadOk) {
        ShowFileMessage(doc_msg::kCannotRead, reason);
        return false;
    }
    // Only a file that could be read is worth giving up the current album for.
    if (!CanCloseAlbum())
        return false;
    if (TakeAlbum(std::move(read), path))
        guard_.Opened(native, mode, identity);
    return true;
}

bool CDocumentCommands::RestoreAlbum(std::span<const uint8_t> bytes, const AnsiString& path,
                                     bool hasFileName, uint32_t page,
                                     const FileIdentity& identity) {
    CAlbumFile kept;
    if (kept.ReadFromBytes(bytes) != kLoadOk) {
        ShowStringMessage(doc_msg::kCannotRead);
        return false;
    }
    // On the page that was shown: its record is the last stored, and Save
    // stores it again.
    if (!CanCloseAlbum() || !TakeAlbum(std::move(kept), path, page))
        return false;
    doc_.SetHasFileName(hasFileName);
    if (hasFileName) {
        guard_.Opened(ToNativePath(path), OpenMode::ReadWrite, identity);
    } else {
        guard_.Closed();
        doc_.SetTitle(CDovuDoc::NewTitle());
    }
    doc_.SetModified();
    return true;
}

bool CDocumentCommands::TakeAlbum(CAlbumFile&& read, const AnsiString& path, uint32_t page) {
    doc_.Album() = std::move(read);
    Program().albumFolder = AlbumFolderOf(path, Program().startFolder);
    doc_.SetAlbumPath(path);
    SetTitleFromPath();
    doc_.SetCurrentPage(1);
    if (ApplyAlbumHeader() == 0)
        return false;

    ProgramValues& p = Program();
    p.soundFolder = WithAlbumDrive(p.soundFolder, doc_.AlbumPath());
    p.bitmapFolder = WithAlbumDrive(p.bitmapFolder, doc_.AlbumPath());
    // A file that holds no first page still opens on one with its mount, so
    // that what is stored from it is a whole page.
    if (!doc_.Album().FindPage(1)) {
        auto first = std::make_unique<CAlbumPage>(1);
        first->records.emplace_back(NewMountRecord(doc_.EditRect()));
        doc_.Album().ReplacePage(std::move(first));
    }

    doc_.SetCurrentPage(std::clamp<uint32_t>(page, 1, doc_.PageCount()));
    view_.Observer().PageDisplayChanged();
    view_.ShowPage();
    doc_.SetHasFileName(true);
    doc_.ResetUndo();
    view_.Observer().DiscChanged();
    view_.Observer().PageChanged();
    view_.Observer().ContentsChanged(true);
    return true;
}

int CDocumentCommands::ApplyAlbumHeader() {
    const AlbumHeader header = doc_.Album().Header();
    ProgramValues& p = Program();
    p.soundFolder = header.soundFolder;
    p.bitmapFolder = header.bitmapFolder;
    DiscIdentity() = header.discIdentity;
    p.customColors = header.customColors;
    // A damaged file may hold any number; only 1..5 name a resolution.
    p.discResolutionLimit = std::clamp<DiscResolution>(header.discResolutionLimit, 1, 5);
    // An album always has a page; a header that counts none would let the
    // page count run below zero on the first delete.
    doc_.SetPageCount(header.pageCount == 0 ? 1 : header.pageCount);
    doc_.Waits() = {header.waitNextPage, header.waitZoom, header.waitAnimation};

    view_.Observer().BitmapFolderChanged();
    view_.Observer().PageDisplayChanged();

    const AnsiString& made = header.discIdentity;
    if (!made.empty()) {
        // The album's own disc, in whichever drive or remembered folder it is.
        const AnsiString before = DiscDrive();
        AnsiString found;
        if (FindDiscOf(made, found) == Img::Ok && found != before)
            view_.ForgetDiscOverview();
        if (guard_.IsUnattended()) {
            // Nobody to insert the disc: the album stays, and playback shows
            // what is missing.
            DiscIdentity() = made;
        } else {
            DiscIdentity().clear();
            if (view_.EnsureDisc() == Img::Failed) {
                ReplaceByEmptyAlbum();
                return 0;
            }
            if (DiscIdentity() != made)
                ShowStringMessage(doc_msg::kOtherDisc);
            // Read again, so that a disc swapped in after the message counts.
            DiscIdentity().clear();
            if (view_.EnsureDisc() == Img::Failed) {
                ReplaceByEmptyAlbum();
                return 0;
            }
        }
    }

    // A header without a page area (never written by this program) keeps the
    // page area of the edit size rather than an empty page.
    if (header.editRect.right > header.editRect.left &&
        header.editRect.bottom > header.editRect.top) {
        doc_.SetEditRect(header.editRect);
    } else {
        view_.RecomputeEditRect();
    }
    return 1;
}

void CDocumentCommands::ReplaceByEmptyAlbum() {
    doc_.Album().ResetHeader();
    doc_.Album().ClearPages();
    doc_.SetCurrentPage(1);
    doc_.SetPageCount(0);
    pages_.NewPageAt(1, false);
    doc_.ResetUndo();
    doc_.SetTitle(CDovuDoc::NewTitle());
    doc_.SetHasFileName(false);
    guard_.Closed();
    view_.Observer().PageChanged();
    view_.Observer().ContentsChanged(true);
}

bool CDocumentCommands::SavedBytes(std::vector<uint8_t>& out) {
    // The header from the settings of now, even when the page could not be
    // stored (a page still being built keeps its record as it was).
    doc_.BuildHeader();
    return doc_.Album().WriteToBytes(out);
}

bool CDocumentCommands::WriteAlbum(std::string& reason) {
    CAlbumFile& album = doc_.Album();
    doc_.BuildHeader();
    album.SetFilePath(doc_.AlbumPath());
    WaitCursor wait;
    FileIdentity identity;
    if (album.Write(&reason, &identity) != 0)
        return false;
    guard_.Saved(ToNativePath(doc_.AlbumPath()), identity);
    return true;
}

bool CDocumentCommands::SaveAlbum() {
    view_.StopPlayback();
    view_.StorePage();
    // A read-only album is saved under another name only.
    if (!doc_.HasFileName() || guard_.IsReadOnly())
        return SaveAlbumAs(doc_.HasFileName());
    // Another program wrote the file since: the person decides.
    if (const SaveCheck check = guard_.AskBeforeSave(ToNativePath(doc_.AlbumPath()));
        check != SaveCheck::Write)
        return check == SaveCheck::SaveAs && SaveAlbumAs(true);
    std::string reason;
    if (WriteAlbum(reason)) {
        doc_.ClearModified();
        return true;
    }
    ShowFileMessage(doc_msg::kSaveFailed, reason, MsgButtons::Ok, MsgIcon::Exclamation);
    return SaveAlbumAs(true);
}

bool CDocumentCommands::SaveAlbumAs(bool offerName) {
    // Like Save: the shown page's edits go into the album before it is written.
    view_.StopPlayback();
    view_.StorePage();
    CurrentFolderKeeper keeper;
    SetCurrentFolder(Program().albumFolder);

    const QString offered =
        offerName && doc_.HasFileName() ? NativeOf(doc_.AlbumPath()) : QStringLiteral("*.alb");
    QString chosen;
    if (!Ui().GetSaveFileName(AlbumFileDialog(doc_msg::kSaveTitle, offered, true), chosen))
        return false;
    AnsiString path;
    if (!NativeToWindowsPath(chosen.toStdString(), path)) {
        ShowStringMessage(doc_msg::kBadFileName);
        return false;
    }
    if (const SaveCheck check = guard_.AskBeforeSave(ToNativePath(path)); check != SaveCheck::Write)
        return check == SaveCheck::SaveAs && SaveAlbumAs(true);
    // The album keeps its name until a write under the new one succeeded, so
    // that its title and its next Save still agree.
    const AnsiString previous = doc_.AlbumPath();
    doc_.SetAlbumPath(path);
    std::string reason;
    if (!WriteAlbum(reason)) {
        doc_.SetAlbumPath(previous);
        ShowFileMessage(doc_msg::kSaveAsFailed, reason, MsgButtons::Ok, MsgIcon::Exclamation);
        keeper.Keep(); // the current folder stays the AlbumFolder
        return false;
    }
    doc_.SetHasFileName(true);
    SetTitleFromPath();
    keeper.Restore();
    view_.StartPageSound();
    doc_.ClearModified();
    return true;
}

// ---- the view's names ----

bool CDovuView::NewAlbum() {
    return docCommands_->NewAlbum();
}
void CDovuView::OpenAlbum() {
    docCommands_->OpenAlbum();
}
void CDovuView::OpenAlbumFile(const AnsiString& path) {
    docCommands_->OpenAlbumFile(path);
}
bool CDovuView::SaveAlbum() {
    return docCommands_->SaveAlbum();
}
bool CDovuView::SaveAlbumAs(bool offerName) {
    return docCommands_->SaveAlbumAs(offerName);
}
int CDovuView::ApplyAlbumHeader() {
    return docCommands_->ApplyAlbumHeader();
}
bool CDovuView::CanCloseAlbum() {
    return docCommands_->CanCloseAlbum();
}
