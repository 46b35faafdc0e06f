/*
 * Builds and edits a resource container. A container is an existing file, which may be a program,
 * followed by entries of a header and zlib data each, then a trailer holding the password and the
 * offset where entries start. The constructor checks the password and opens the file, appending a
 * trailer when the file is not a container yet. entries_ mirrors the headers on disk and is reread
 * after any rewrite. AddResource compresses into a temporary file, then writes header, data and
 * trailer over the old trailer. DeleteResource and MakeExe write a new file atomically from byte
 * ranges of the old one. Failures throw, except in MakeExe, which returns false and sets
 * lastError_.
 */
#include "tools/ResourcesMaker.h"

#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "platform/RegularFile.h"
#include "tools/rm_Utils.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProgressBar>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

using container::kHeaderSize;
using container::kTrailerSize;

constexpr qint64 kMaxStoredSize = 0x7FFFFFFF;  // sizes and offsets are signed 32-bit
// Buffer size for copying and compressing: 64 KiB.
constexpr qsizetype kChunk = 1 << 16;

// The name as its field holds it; EResourcesMaker when it does not fit.
std::string storedName(const QString& name) {
    // The name must survive the round trip through cp1252, so a character cp1252 can't hold is
    // refused. An empty name, one longer than the field, or one with a NUL byte is refused as
    // well.
    const QByteArray bytes = platform::toCp1252(name);
    if (name.isEmpty() || bytes.size() > container::kMaxNameLength || bytes.contains('\0') ||
        platform::fromCp1252(bytes) != name)
        throw EResourcesMaker(QStringLiteral("Nom de ressource impossible : ") + name);
    return bytes.toStdString();
}

int zlibLevel(int compressionLevel) {
    // The levels run opposite to zlib's: 0 gives the smallest output, 2 the fastest, and any other
    // value stores without compressing.
    switch (compressionLevel) {
    case 0: return Z_BEST_COMPRESSION;
    case 1: return Z_DEFAULT_COMPRESSION;
    case 2: return Z_BEST_SPEED;
    default: return Z_NO_COMPRESSION;
    }
}

// An errno of 0 reports as EIO, so a failure that set no errno still has a reason.
QString systemReason() { return QString::fromLocal8Bit(std::strerror(errno ? errno : EIO)); }

bool writeAll(int fd, const char* data, qint64 size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        // An interrupted write is retried and a partial one continues from where it stopped. A
        // write of zero bytes fails, so the loop can't spin.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= n;
    }
    return true;
}

// Copies length bytes of from (at position) to the end of to.
bool copyRange(int from, qint64 position, qint64 length, int to) {
    QByteArray buffer(kChunk, Qt::Uninitialized);
    while (length > 0) {
        // pread reads at an explicit position and leaves from's offset alone. The writes go to
        // to's current offset, so to must already stand where the bytes belong.
        const ssize_t n = ::pread(from, buffer.data(), size_t(std::min<qint64>(length, kChunk)), off_t(position));
        if (n <= 0) {
            // A read returning 0 leaves errno untouched, so an early end of file is given EIO
            // here.
            if (n == 0) errno = EIO;
            return false;
        }
        if (!writeAll(to, buffer.constData(), n)) return false;
        position += n;
        length -= n;
    }
    return true;
}

}  // namespace

TResourcesMaker::TResourcesMaker(const QString& fileName, const QString& password) : fileName_(fileName) {
    // Upper-casing before the length check and scrambling makes passwords compare without case.
    const QByteArray upper = platform::toCp1252(password).toUpper();
    if (upper.size() > container::kMaxPasswordLength)
        throw EResourcesMaker(QStringLiteral("Mot de passe trop long (7 caractères au plus)"));
    password_ = ScrambleContainerPassword(upper, 2);
    // The temporary folder holds each compressed resource before it is copied in.
    if (!tempDir_.isValid()) throw EResourcesMaker(QStringLiteral("Dossier temporaire impossible : ") + tempDir_.errorString());
    open();
}

TResourcesMaker::~TResourcesMaker() = default;

void TResourcesMaker::open() {
    file_.setFileName(fileName_);
    const bool ownProgram =
        QFileInfo(fileName_).canonicalFilePath() == QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    // The running program itself is opened only for reading.
    if (!file_.open(ownProgram ? QIODevice::ReadOnly : QIODevice::ReadWrite))
        throw EResourcesMaker(QStringLiteral("Ouverture impossible de ") + fileName_ + QStringLiteral(" : ") +
                              file_.errorString());
    const container::Contents contents = container::ReadContents(file_.handle(), file_.size());
    if (!contents.isContainer) {
        // The file becomes a container: its bytes stay in front.
        if (file_.size() > kMaxStoredSize) throw EResourcesMaker(QStringLiteral("Fichier trop grand : ") + fileName_);
        // The trailer goes after the existing bytes and records their count as the start of
        // resources. A 1000-byte file gets its trailer at 1000, with offset 1000.
        trailer_ = {int32_t(file_.size()), password_.toStdString()};
        const container::TrailerBytes bytes = container::EncodeTrailer(trailer_);
        writeAt(file_.size(), bytes.data(), kTrailerSize);
        return;
    }
    trailer_ = contents.trailer;
    // The password is checked before damage is reported, so a wrong password wins even on a
    // damaged container.
    if (QByteArray::fromStdString(trailer_.password).toUpper() != password_.toUpper())
        throw ErmInvalidPassWord(QStringLiteral("Mot de passe invalide"));
    if (!contents.error.empty())
        throw EResourcesMaker(QStringLiteral("Conteneur endommagé (") + fileName_ + QStringLiteral(") : ") +
                              QString::fromStdString(contents.error));
    entries_ = contents.entries;
}

void TResourcesMaker::loadEntries() {
    // Called after DeleteResource replaced the file, because every entry after the removed one has
    // moved.
    const container::Contents contents = container::ReadContents(file_.handle(), file_.size());
    if (!contents.error.empty())
        throw EResourcesMaker(QStringLiteral("Conteneur endommagé : ") + QString::fromStdString(contents.error));
    entries_ = contents.entries;
}

void TResourcesMaker::writeAt(qint64 position, const char* bytes, qint64 size) {
    // The flush pushes QFile's buffer out, so later reads and writes through the raw handle see
    // these bytes.
    if (!file_.seek(position) || file_.write(bytes, size) != size || !file_.flush())
        throw EResourcesMaker(QStringLiteral("Écriture impossible dans ") + fileName_ + QStringLiteral(" : ") +
                              file_.errorString());
}

// Names compare as the file system compares the files they unpack to:
// "A.TXT" and "a.txt" are two entries.
const container::Entry* TResourcesMaker::find(const QString& resName) const {
    // Byte-exact comparison of cp1252 names, searched in entry order.
    const std::string wanted = platform::toCp1252(resName).toStdString();
    for (const container::Entry& e : entries_)
        if (e.header.name == wanted) return &e;
    return nullptr;
}

bool TResourcesMaker::ResourceExists(const QString& resName) const { return find(resName) != nullptr; }

qint64 TResourcesMaker::GetResourceHeader(const QString& resName, container::ResourceEntryHeader& header) const {
    // Cleared first, so a caller catching ErmResNotFound sees an empty header. The returned
    // position is the start of the data, just after the header.
    header = {};
    const container::Entry* e = find(resName);
    if (!e) throw ErmResNotFound(QStringLiteral("La ressource n'existe pas (") + resName + u')');
    header = e->header;
    return e->dataPosition;
}

qint64 TResourcesMaker::compressToTemp(QFile& source) {
    // The same "~tmp" file is truncated on every call. It stays open afterwards, because
    // AddResource copies from its handle.
    compressed_.close();
    compressed_.setFileName(tempDir_.filePath(QStringLiteral("~tmp")));
    if (!compressed_.open(QIODevice::ReadWrite | QIODevice::Truncate))
        throw EResourcesMaker(QStringLiteral("Fichier temporaire impossible : ") + compressed_.errorString());
    const qint64 total = source.size();
    // An empty source gets no zlib stream at all, so its compressed size is 0.
    if (total == 0) return 0;
    z_stream z{};
    if (deflateInit(&z, zlibLevel(CompressionLevel)) != Z_OK) throw EResourcesMaker(QStringLiteral("zlib indisponible"));
    QByteArray in(kChunk, Qt::Uninitialized), out(kChunk, Qt::Uninitialized);
    qint64 consumed = 0;
    int status = Z_OK;
    QString fault;
    while (status != Z_STREAM_END && fault.isEmpty()) {
        const qint64 n = source.read(in.data(), kChunk);
        if (n < 0) {
            fault = source.errorString();
            break;
        }
        consumed += n;
        z.next_in = reinterpret_cast<Bytef*>(in.data());
        z.avail_in = uInt(n);
        // The last chunk, or a read of nothing, makes zlib finish the stream. The inner loop keeps
        // draining while deflate fills the whole output buffer, since a full buffer may leave
        // output waiting.
        const int flush = n == 0 || consumed >= total ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = uInt(out.size());
            status = deflate(&z, flush);
            const qint64 produced = out.size() - z.avail_out;
            if (compressed_.write(out.constData(), produced) != produced) fault = compressed_.errorString();
        } while (z.avail_out == 0 && fault.isEmpty());
        if (ProgressBar) {
            ProgressBar->setMaximum(1000);
            // In thousandths of the source read: 32768 of 131072 bytes shows 250.
            ProgressBar->setValue(int(consumed * 1000 / total));
            ProgressBar->repaint();
        }
    }
    deflateEnd(&z);
    if (ProgressBar) ProgressBar->setValue(0);
    if (!fault.isEmpty()) throw EResourcesMaker(QStringLiteral("Compression impossible : ") + fault);
    // AddResource reads this file through its raw handle, past QFile's buffer, so everything must
    // be flushed first.
    if (!compressed_.flush() || compressed_.size() > kMaxStoredSize)
        throw EResourcesMaker(QStringLiteral("Compression impossible : ") + compressed_.errorString());
    return compressed_.size();
}

void TResourcesMaker::AddResource(const QString& fileName, const QString& resName, bool overwrite) {
    // Without a resource name, the file name as given, path included, is the entry's name.
    const QString name = resName.isEmpty() ? fileName : resName;
    container::ResourceEntryHeader header;
    // The name is validated before anything changes, so a refused name leaves the container
    // untouched.
    header.name = storedName(name);
    if (ResourceExists(name)) {
        if (!overwrite) throw ErmResAlreadyExists(QStringLiteral("La ressource existe déjà"));
        // Removing the old entry rewrites the file, and the new entry is then appended at its end.
        DeleteResource(name);
    }
    QFile source(fileName);
    if (QString why; !platform::OpenRegularFile(source, QIODevice::ReadOnly, &why))
        throw EResourcesMaker(QStringLiteral("Ouverture impossible de ") + fileName + QStringLiteral(" : ") + why);
    if (source.size() > kMaxStoredSize) throw EResourcesMaker(QStringLiteral("Fichier trop grand : ") + fileName);
    struct stat st {};
    if (fstat(source.handle(), &st) != 0)
        throw EResourcesMaker(QStringLiteral("Ouverture impossible de ") + fileName + QStringLiteral(" : ") + systemReason());
    header.attributes = container::WithMode(FileAttributes(fileName), st.st_mode);
    header.uncompressedSize = int32_t(source.size());
    header.compressedSize = int32_t(compressToTemp(source));
    // The new header goes where the trailer starts, over it; the same trailer is written again
    // after the data.
    const qint64 at = file_.size() - kTrailerSize;
    // Everything before the trailer must fit signed 32-bit offsets: at plus header plus compressed
    // size may not pass 0x7FFFFFFF.
    if (at + kHeaderSize + header.compressedSize + kTrailerSize > kMaxStoredSize + qint64(kTrailerSize))
        throw EResourcesMaker(QStringLiteral("Conteneur trop grand : ") + fileName_);
    // Header, data and trailer in one go; a failure puts the old end back.
    const container::HeaderBytes head = container::EncodeHeader(header);
    const container::TrailerBytes tail = container::EncodeTrailer(trailer_);
    // Cleared so that a QFile failure setting no errno reports EIO, not an older error.
    errno = 0;
    // The header is flushed through QFile so the raw-handle writes of data and trailer follow it
    // at the file's offset.
    if (!file_.seek(at) || file_.write(head.data(), kHeaderSize) != kHeaderSize || !file_.flush() ||
        !copyRange(compressed_.handle(), 0, header.compressedSize, file_.handle()) ||
        !writeAll(file_.handle(), tail.data(), kTrailerSize)) {
        // Taken before resize and writeAt, which may change errno.
        const QString reason = systemReason();
        // Truncating to at and rewriting the trailer restore the container as it was before the
        // call.
        file_.resize(at);
        writeAt(at, tail.data(), kTrailerSize);
        throw EResourcesMaker(QStringLiteral("Écriture impossible dans ") + fileName_ + QStringLiteral(" : ") + reason);
    }
    entries_.push_back({at + kHeaderSize, header});
}

void TResourcesMaker::DeleteResource(const QString& resName) {
    container::ResourceEntryHeader header;
    const qint64 data = GetResourceHeader(resName, header);
    // Take a header at 500 and a compressed size of 80. start is 500 and rest is
    // 500+kHeaderSize+80, so the new file is bytes 0 to 500 followed by everything from rest. The
    // trailer is in that tail, and its start offset stays valid because nothing before the entries
    // moves.
    const qint64 start = data - kHeaderSize, rest = data + header.compressedSize;
    const int old = file_.handle();
    const qint64 size = file_.size();
    QString reason;
    const bool written = platform::WriteFileAtomically(
        fileName_,
        [&](int fd) { return copyRange(old, 0, start, fd) && copyRange(old, rest, size - rest, fd); }, &reason);
    if (!written) throw EResourcesMaker(QStringLiteral("Écriture impossible dans ") + fileName_ + QStringLiteral(" : ") + reason);
    // The old handle still refers to the replaced file, so the file is reopened by name. Its
    // entries are reread because the offsets after the removed entry changed.
    file_.close();
    if (!file_.open(QIODevice::ReadWrite))
        throw EResourcesMaker(QStringLiteral("Ouverture impossible de ") + fileName_ + QStringLiteral(" : ") +
                              file_.errorString());
    loadEntries();
}

bool TResourcesMaker::MakeExe(const QString& stubFileName) {
    // Written next to the container, with its extension replaced by ".exe".
    const QString target = RemoveExtension(fileName_) + QStringLiteral(".exe");
    QFile stub(stubFileName);
    if (QString why; !platform::OpenRegularFile(stub, QIODevice::ReadOnly, &why)) {
        lastError_ = stubFileName + QStringLiteral(" : ") + why;
        return false;
    }
    const qint64 stubSize = stub.size(), size = file_.size();
    if (stubSize + size > kMaxStoredSize) {
        lastError_ = QStringLiteral("Programme trop grand : ") + target;
        return false;
    }
    container::ResourceContainerTrailer moved = trailer_;
    // The stub goes in front, so the start of resources moves by its size: a 40000-byte stub and
    // an offset of 1000 give 41000.
    moved.dataOffset = int32_t(stubSize + trailer_.dataOffset);
    const container::TrailerBytes tail = container::EncodeTrailer(moved);
    const bool written = platform::WriteFileAtomically(
        target,
        [&](int fd) {
            // The container's own trailer is left out, and the moved one is written in its place.
            return copyRange(stub.handle(), 0, stubSize, fd) &&
                   copyRange(file_.handle(), 0, size - kTrailerSize, fd) && writeAll(fd, tail.data(), kTrailerSize);
        },
        &lastError_);
    if (!written) {
        lastError_ = target + QStringLiteral(" : ") + lastError_;
        return false;
    }
    // Owner may read, write and execute; group and others may read and execute.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                      QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                      QFileDevice::ExeOther);
    lastError_.clear();
    return true;
}

QString TResourcesMaker::ResourceName(int i) const {
    // Out of range gives an empty name; the size and attribute accessors give -1 instead.
    return i >= 0 && size_t(i) < entries_.size() ? platform::fromCp1252(QByteArray::fromStdString(entries_[i].header.name))
                                                 : QString();
}

int TResourcesMaker::CompressedSize(int i) const {
    return i >= 0 && size_t(i) < entries_.size() ? entries_[i].header.compressedSize : -1;
}

int TResourcesMaker::UncompressedSize(int i) const {
    return i >= 0 && size_t(i) < entries_.size() ? entries_[i].header.uncompressedSize : -1;
}

int TResourcesMaker::Attributes(int i) const {
    return i >= 0 && size_t(i) < entries_.size() ? entries_[i].header.attributes : -1;
}

THeadExtraInfos TResourcesMaker::GetExtraInfos(int i) const {
    THeadExtraInfos x;
    if (i < 0 || size_t(i) >= entries_.size()) return x;
    const QString name = ResourceName(i);
    // Split at the last backslash: "img\logo.png" gives folder "img\" and name "logo.png". A name
    // without one gives slash -1, so the folder is empty.
    const qsizetype slash = name.lastIndexOf(u'\\');
    x.Folder = name.left(slash + 1);
    x.Name = name.mid(slash + 1);
    x.TypeName = FileTypeName(x.Name);
    const qint64 size = UncompressedSize(i), packed = CompressedSize(i);
    x.Size = FormatByteSize(size);
    x.CompressedSize = FormatByteSize(packed);
    // Integer percent saved: 1000 bytes packed to 250 shows 75%. An empty resource shows 0% rather
    // than dividing by zero.
    x.Ratio = QString::number(size == 0 ? 0 : 100 - packed * 100 / size) + u'%';
    x.Attributes = AttributesToText(Attributes(i), true);
    return x;
}
