/*
 * Decides how an album opens and whether a save may overwrite, from the lock file and the file
 * identity noted at the last open or save. AskBeforeOpen comes before reading and Opened after it;
 * AskBeforeSave comes before writing and Saved after it. Opened sets the path, identity, read-only
 * state and lock that the later questions rest on, and Closed clears them.
 */
#include "view/album_guard.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include "objects/ui_services.h"
#include "platform/string_table.h"

namespace {

QString NameOf(const std::string& path) {
    return QFileInfo(QFile::decodeName(QByteArray::fromStdString(path))).fileName();
}

} // namespace

OpenMode CAlbumGuard::AskBeforeOpen(const std::string& path) {
    AlbumLockInfo holder;
    // A state other than Held opens read-write without a question, and holder is used only past
    // this point.
    if (CAlbumLock::Inspect(path, &holder) != AlbumLockState::Held)
        return OpenMode::ReadWrite;
    if (unattended_)
        return OpenMode::ReadOnly;
    const QString since = QDateTime::fromSecsSinceEpoch(holder.sinceSeconds)
                              .toString(QStringLiteral("yyyy/MM/dd HH:mm"));
    const QString text =
        LoadString(guard_msg::kInUse)
            .arg(NameOf(path), QString::fromStdString(holder.user),
                 QString::fromStdString(holder.host), QString::number(holder.pid), since);
    switch (Ui().AskAlbumInUse(text)) {
    case InUseChoice::ReadOnly:
        return OpenMode::ReadOnly;
    case InUseChoice::OpenAnyway:
        return OpenMode::ReadWrite;
    case InUseChoice::Cancel:
        break;
    }
    return OpenMode::Cancelled;
}

void CAlbumGuard::Opened(const std::string& path, OpenMode mode, const FileIdentity& identity) {
    path_ = path;
    identity_ = identity;
    // The path and identity are set first because this may call the observer, which can read
    // Identity().
    SetReadOnly(mode == OpenMode::ReadOnly);
    if (readOnly_)
        lock_.Release();
    else
        lock_.Acquire(path); // not taken while another program holds it
}

SaveCheck CAlbumGuard::AskBeforeSave(const std::string& path) {
    // identity_ describes path_ alone, so a save under another name has nothing to compare with
    // and goes ahead.
    if (path != path_ || !FileChangedSince(path, identity_))
        return SaveCheck::Write;
    switch (Ui().AskOverwriteChanged(LoadString(guard_msg::kChanged).arg(NameOf(path)))) {
    case ChangedFileChoice::Overwrite:
        return SaveCheck::Write;
    case ChangedFileChoice::SaveAs:
        return SaveCheck::SaveAs;
    case ChangedFileChoice::Cancel:
        break;
    }
    return SaveCheck::Cancel;
}

void CAlbumGuard::Saved(const std::string& path, const FileIdentity& identity) {
    // ReadWrite makes a read-only album editable once it is saved under another name, and takes
    // the new file's lock.
    Opened(path, OpenMode::ReadWrite, identity);
}

void CAlbumGuard::Closed() {
    lock_.Release();
    path_.clear();
    identity_ = FileIdentity{};
    SetReadOnly(false);
}

void CAlbumGuard::SetReadOnly(bool readOnly) {
    if (readOnly == readOnly_)
        return;
    readOnly_ = readOnly;
    if (readOnlyChanged_)
        readOnlyChanged_();
}
