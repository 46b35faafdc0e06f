/*
 * Reads and writes the fixed-size records of macro files. Each text is stored as a length byte
 * followed by Windows-1252 bytes, and with a password those bytes are shifted by an amount that
 * depends on their position, then shifted back on reading. TMacroFileData loads a whole file,
 * takes its digest and drops any partial last record, so that at() can index records by multiples
 * of kSize. password() and sourceOnly() find their records with decodesTo, which tests the stored
 * bytes directly without building strings.
 */
#include "core/MacroFileRecord.h"

#include "platform/Cp1252.h"
#include "platform/RegularFile.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace {
// The tests run in the order 5, 3, 2, so a position that matches several takes the first: 15 gets
// 19, 6 gets 14, 4 gets 22 and 7 gets 29.
int shiftAt(qsizetype i) {  // i counts from 1
    if (i % 5 == 0) return 19;
    if (i % 3 == 0) return 14;
    if (i % 2 == 0) return 22;
    return 29;
}

// Direction is +1 to encode and -1 to decode. The sum is cut back to one byte, so 250 + 29 = 279
// is stored as 23.
QByteArray shifted(QByteArray bytes, int direction) {
    for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = char(quint8(bytes[i]) + direction * shiftAt(i + 1));
    return bytes;
}

// The text is cut to room characters before conversion, and the shift keeps the length, so the
// length byte gives the stored size. out must hold room + 1 bytes.
void putShortString(char* out, const QString& text, int room, bool encode) {
    QByteArray b = platform::toCp1252(text.left(room));
    if (encode) b = CrypteBytes(b);
    out[0] = char(quint8(b.size()));
    std::copy(b.begin(), b.end(), out + 1);
}

// The length byte is clamped to room, so a damaged length never reads into the next field.
// Decoding happens before the charset conversion, in the reverse order of putShortString.
QString getShortString(const char* in, int room, bool decode) {
    const QByteArray b(in + 1, qMin(int(quint8(in[0])), room));
    return platform::fromCp1252(decode ? DecrypteBytes(b) : b);
}

// The keyword's length byte plus its 20 bytes, so the parameters' length byte is at offset 21.
constexpr int kParamsOffset = 1 + TMacroFileRecord::kKeywordSize;
}  // namespace

QByteArray FileDigest(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }

QByteArray CrypteBytes(QByteArray bytes) { return shifted(std::move(bytes), 1); }
QByteArray DecrypteBytes(QByteArray bytes) { return shifted(std::move(bytes), -1); }

QByteArray TMacroFileRecord::toBytes(bool encode) const {
    QByteArray out(kSize, '\0');
    putShortString(out.data(), keyword, kKeywordSize, encode);
    putShortString(out.data() + kParamsOffset, params, kParamsSize, encode);
    return out;
}

TMacroFileRecord TMacroFileRecord::fromBytes(const char* bytes, bool decode) {
    return {getShortString(bytes, kKeywordSize, decode), getShortString(bytes + kParamsOffset, kParamsSize, decode)};
}

QString TMacroFileRecord::storedKeyword(const char* bytes) { return getShortString(bytes, kKeywordSize, false); }

bool TMacroFileData::load(const QString& fileName, QString* error) {
    // A FIFO or a device would hold the opening or the reading for good.
    QString why;
    std::optional<QByteArray> bytes = platform::ReadRegularFile(fileName, &why);
    bytes_ = bytes ? std::move(*bytes) : QByteArray();
    // The digest is taken before the chop, so it covers the trailing bytes. On a failed read it is
    // the digest of an empty array.
    digest_ = FileDigest(bytes_);
    if (!bytes) {
        if (error) *error = QStringLiteral("Impossible de lire le fichier %1 : %2.").arg(fileName, why);
        return false;
    }
    // Whole records only: a partial last one is left out (and said by the reader).
    trailing_ = int(bytes_.size() % TMacroFileRecord::kSize);
    // For example, 600 bytes hold 2 records (554 bytes), and the other 46 are dropped.
    bytes_.chop(trailing_);
    return true;
}

QString TMacroFileData::warning(const QString& fileName, bool openedAsMacro) const {
    const QString name = QFileInfo(fileName).fileName();
    // A file shorter than one record gets the trailing-bytes warning, not the empty one.
    if (openedAsMacro && bytes_.isEmpty() && trailing_ == 0)
        return QStringLiteral("Le fichier %1 est vide : la macro ne contient aucune commande.").arg(name);
    if (trailing_ == 0) return {};
    return QStringLiteral("Le fichier %1 se termine par %2 octet(s) qui ne forment pas une commande entière : "
                          "ils ont été ignorés.")
        .arg(name)
        .arg(trailing_);
}

// The length byte is compared first, so "Info" never matches an "Infos" record. Subtracting
// shiftAt(j + 1) mirrors DecrypteBytes on the prefix.
bool TMacroFileRecord::decodesTo(const char* bytes, QLatin1StringView word) {
    if (quint8(bytes[0]) != word.size()) return false;
    for (qsizetype j = 0; j < word.size(); ++j)
        if (char(quint8(bytes[1 + j]) - shiftAt(j + 1)) != word[j].toLatin1()) return false;
    return true;
}

QString TMacroFileData::password() const {
    for (int i = 0; i < count(); ++i)
        if (TMacroFileRecord::decodesTo(at(i), QLatin1StringView("Info"))) return record(i, true).params;
    return {};
}

bool TMacroFileData::sourceOnly() const {
    for (int i = 0; i < count(); ++i)
        if (TMacroFileRecord::decodesTo(at(i), QLatin1StringView("Infos")) &&
            record(i, true).params == QLatin1String("True"))
            return true;
    return false;
}
