#include "view/album_clipboard.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <span>
#include <unistd.h>

#include "album/album_file.h"
#include "album/album_folders.h"
#include "album/program_values.h"
#include "photo/photo_reader.h"
#include "platform/file_io.h"
#include "platform/native_path.h"
#include "platform/win_path.h"

namespace {

// Our bytes: the album layout's tag, the disc identity, the bitmap file, then
// one object record as a page block holds it. Each text is a u32 length and
// its bytes.
constexpr size_t kTagLength = CAlbumFile::kTagLength;
constexpr size_t kMaxIdentity = 255;
constexpr size_t kMaxPath = 4096;
// Far beyond any record (an animation of 20 frames is about 300 bytes).
constexpr qsizetype kMaxClipBytes = 1 << 20;
// Image files named on the clipboard are read up to this size.
constexpr qint64 kMaxImageFileBytes = qint64{256} << 20;
constexpr int kMinSide = 66;
constexpr int kMaxNameChars = 64;
constexpr int kMaxNameTries = 10000;

void PutText(QByteArray& out, const std::string& text) {
    const auto n = static_cast<uint32_t>(text.size());
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>(n >> (8 * i)));
    out.append(text.data(), static_cast<qsizetype>(text.size()));
}

// A text of at most `max` bytes from the front of `rest`.
bool TakeText(std::span<const uint8_t>& rest, size_t max, std::string& out) {
    if (rest.size() < 4)
        return false;
    const uint32_t n = uint32_t{rest[0]} | uint32_t{rest[1]} << 8 | uint32_t{rest[2]} << 16 |
                       uint32_t{rest[3]} << 24;
    rest = rest.subspan(4);
    if (n > max || n > rest.size())
        return false;
    out.assign(reinterpret_cast<const char*>(rest.data()), n);
    rest = rest.subspan(n);
    return true;
}

// An image file named on the clipboard, upright, or a null image.
QImage ReadImageFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxImageFileBytes)
        return QImage();
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // A picture larger than the folder takes is made smaller later; one
    // beyond this many megabytes is not even read.
    reader.setAllocationLimit(512);
    return reader.read();
}

// `name` made fit for a file name: no separators or control characters,
// not too long, and in CP932; "image" when nothing of it is left.
QString FileStem(const QString& name) {
    QString stem;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c == u'/' || c == u'\\' || c == u':' || c == u'*' || c == u'?' ||
            c == u'"' || c == u'<' || c == u'>' || c == u'|')
            continue;
        stem.append(c);
    }
    stem = stem.trimmed().left(kMaxNameChars);
    while (stem.startsWith(u'.'))
        stem.remove(0, 1);
    AnsiString cp932;
    if (stem.isEmpty() || !AnsiString::FromQString(stem, cp932))
        return QStringLiteral("image");
    return stem;
}

std::string BitmapFolderNative() {
    return ToNativePath(WithTrailingSeparator(ResolveFolder(Program().bitmapFolder)));
}

// Writes `bytes` into the bitmap folder as `stem` + `suffix`, or the first
// free "stem-N" + `suffix`: the name is taken with O_EXCL before the bytes
// go in, so no file that exists is ever replaced.
AnsiString WriteIntoBitmapFolder(std::span<const uint8_t> bytes, const QString& stem,
                                 const QString& suffix, std::string* reason) {
    const std::string folder = BitmapFolderNative();
    if (folder.empty()) {
        if (reason)
            *reason = "the bitmap folder lies on no known drive";
        return AnsiString();
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        if (reason)
            *reason = ec.message();
        return AnsiString();
    }
    for (int n = 1; n <= kMaxNameTries; ++n) {
        const QString name = (n == 1 ? stem : stem + QStringLiteral("-%1").arg(n)) + suffix;
        AnsiString cp932;
        if (!AnsiString::FromQString(name, cp932))
            return AnsiString();
        const std::string path =
            (std::filesystem::path(folder) / cp932.ToQString().toStdString()).string();
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            if (reason)
                *reason = std::strerror(errno);
            return AnsiString();
        }
        ::close(fd);
        // The name is ours now: the bytes replace the empty file whole.
        if (!WriteFileAtomically(path, bytes, reason)) {
            ::unlink(path.c_str());
            return AnsiString();
        }
        return cp932;
    }
    if (reason)
        *reason = "no free file name";
    return AnsiString();
}

} // namespace

// ---- our clipboard type ----

QByteArray EncodeClipObject(const ClipObject& object) {
    std::vector<uint8_t> record;
    if (!WriteObjectRecordBytes(object.record, record))
        return QByteArray();
    // An identity or a file name too long to travel is not known there.
    const std::string& identity = object.discIdentity.bytes();
    QByteArray out(CAlbumFile::kFormatTag, static_cast<qsizetype>(kTagLength));
    PutText(out, identity.size() <= kMaxIdentity ? identity : std::string());
    PutText(out, object.bitmapFile.size() <= kMaxPath ? object.bitmapFile : std::string());
    out.append(reinterpret_cast<const char*>(record.data()), static_cast<qsizetype>(record.size()));
    return out;
}

std::optional<ClipObject> DecodeClipObject(QByteArrayView bytes) {
    if (bytes.size() < static_cast<qsizetype>(kTagLength) || bytes.size() > kMaxClipBytes ||
        std::memcmp(bytes.data(), CAlbumFile::kFormatTag, kTagLength) != 0)
        return std::nullopt;
    std::span<const uint8_t> rest(reinterpret_cast<const uint8_t*>(bytes.data()),
                                  static_cast<size_t>(bytes.size()));
    rest = rest.subspan(kTagLength);
    std::string identity;
    ClipObject object;
    if (!TakeText(rest, kMaxIdentity, identity) || !TakeText(rest, kMaxPath, object.bitmapFile))
        return std::nullopt;
    object.discIdentity = AnsiString::FromBytes(identity.data(), identity.size());
    std::optional<CObjectRecord> record = ReadObjectRecordBytes(rest);
    // The mount belongs to its page; it never travels.
    if (!record || record->Kind() == kObjectMount)
        return std::nullopt;
    object.record = std::move(*record);
    return object;
}

std::unique_ptr<QMimeData> MakeClipData(const ClipObject& object, const QImage& picture) {
    auto data = std::make_unique<QMimeData>();
    data->setData(QString::fromLatin1(kClipObjectType), EncodeClipObject(object));
    if (!picture.isNull())
        data->setImageData(picture);
    return data;
}

bool HasClipContent(const QMimeData* data) {
    return data && (data->hasFormat(QString::fromLatin1(kClipObjectType)) || data->hasImage() ||
                    data->hasUrls());
}

ClipContent ReadClipContent(const QMimeData* data) {
    ClipContent content;
    if (!data)
        return content;
    // Ours first: the PNG beside it is for other programs.
    if (data->hasFormat(QString::fromLatin1(kClipObjectType))) {
        content.object = DecodeClipObject(data->data(QString::fromLatin1(kClipObjectType)));
        content.unreadable = !content.object;
        return content;
    }
    if (data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        if (!image.isNull()) {
            content.images.push_back(image);
            content.imageNames.push_back(QStringLiteral("image"));
            return content;
        }
    }
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        const QImage image = ReadImageFile(path);
        if (image.isNull())
            continue;
        content.images.push_back(image);
        content.imageNames.push_back(QFileInfo(path).completeBaseName());
    }
    return content;
}

bool UsesDisc(const CObjectRecord& record) {
    const int kind = record.Kind();
    return kind == kObjectPicture || kind == kObjectAnimation || kind == kObjectZoomPicture;
}

// ---- the bitmap folder ----

std::string BitmapFileNativePath(const AnsiString& fileName) {
    return ToNativePath(WithTrailingSeparator(ResolveFolder(Program().bitmapFolder)) + fileName);
}

QImage ForBitmapFolder(QImage image) {
    if (image.isNull())
        return image;
    const int64_t w = image.width(), h = image.height();
    if (w > kMaxPhotoSide || h > kMaxPhotoSide || w * h > kMaxPhotoPixels) {
        // The largest size of the same proportions that the readers take.
        const double fit =
            std::min({std::sqrt(double(kMaxPhotoPixels) / double(w * h)),
                      double(kMaxPhotoSide) / double(w), double(kMaxPhotoSide) / double(h)});
        image = image.scaled(std::max(1, int(w * fit)), std::max(1, int(h * fit)),
                             Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                         : QImage::Format_RGB32);
}

AnsiString SaveImageToBitmapFolder(const QImage& image, const QString& name, std::string* reason) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG")) {
        if (reason)
            *reason = "the image could not be made a PNG file";
        return AnsiString();
    }
    return WriteIntoBitmapFolder(std::span(reinterpret_cast<const uint8_t*>(png.constData()),
                                           static_cast<size_t>(png.size())),
                                 FileStem(name), QStringLiteral(".png"), reason);
}

AnsiString CopyFileToBitmapFolder(const std::string& nativePath, std::string* reason) {
    QFile file(QString::fromStdString(nativePath));
    if (file.size() > kMaxImageFileBytes || !file.open(QIODevice::ReadOnly)) {
        if (reason)
            *reason = file.errorString().toStdString();
        return AnsiString();
    }
    const QByteArray bytes = file.readAll();
    const QFileInfo info(file);
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + FileStem(info.suffix());
    return WriteIntoBitmapFolder(std::span(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                           static_cast<size_t>(bytes.size())),
                                 FileStem(info.completeBaseName()), suffix, reason);
}

std::optional<CObjectRecord> BitmapPictureFor(const AnsiString& fileName, QSize size,
                                              const RECT& page) {
    if (size.isEmpty())
        return std::nullopt;
    const double pageW = page.right - page.left, pageH = page.bottom - page.top;
    double scale = std::min({1.0, pageW / 2 / size.width(), pageH / 2 / size.height()});
    scale = std::max(scale, double(kMinSide) / std::min(size.width(), size.height()));
    const auto w = static_cast<int32_t>(size.width() * scale);
    const auto h = static_cast<int32_t>(size.height() * scale);
    if (w < kMinSide || h < kMinSide || w > pageW || h > pageH)
        return std::nullopt;
    BitmapPictureRecord r;
    const int32_t left = page.left + (page.right - page.left - w) / 2;
    const int32_t top = page.top + (page.bottom - page.top - h) / 2;
    r.frame.rect = RECT{left, top, left + w, top + h};
    r.frame.frameColor = RGB(255, 255, 255);
    r.path = fileName;
    r.extent = RECT{0, 0, size.width(), size.height()};
    return CObjectRecord(r);
}
