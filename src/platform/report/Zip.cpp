/*
 * Reads and rewrites a zip archive held in memory, just enough to take out one entry's content or
 * to replace some entries' contents while copying every other entry byte for byte. Both public
 * functions start from `directory`, which finds the end record and walks the central directory
 * into Entry records. ZipEntry then finds the data after the entry's local header and inflates it
 * if needed. ZipReplace rebuilds the archive in entry order: it writes new local headers for
 * replaced parts, copies the others, and points each central record at the new offset. It then
 * appends the rebuilt directory and an end record with the directory's new size and offset.
 */
#include "platform/report/Zip.h"

#include <QtEndian>
#include <algorithm>
#include <vector>
#include <zlib.h>

namespace report {

namespace {

// Each record's signature is checked before any of its fields are read.
constexpr quint32 kLocalSig = 0x04034b50;
constexpr quint32 kCentralSig = 0x02014b50;
constexpr quint32 kEndSig = 0x06054b50;

// These little-endian readers and writers do no bounds checking of their own.
quint16 u16(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

quint32 u32(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

void put16(QByteArray& b, qsizetype at, quint16 v)
{
    qToLittleEndian<quint16>(v, b.data() + at);
}

void put32(QByteArray& b, qsizetype at, quint32 v)
{
    qToLittleEndian<quint32>(v, b.data() + at);
}

// `centralSize` is the whole central record: the 46 fixed bytes plus its name, extra field and
// comment.
struct Entry {
    qsizetype central = 0;  // offset of its central directory record
    qsizetype centralSize = 0;
    qsizetype local = 0;    // offset of its local header
    QString name;
    quint16 method = 0;
    quint32 compressed = 0, size = 0;
};

// The central directory; false when the archive is not one this code can read (ZIP64, split).
bool directory(const QByteArray& zip, std::vector<Entry>& entries, qsizetype& cdStart, qsizetype& endAt)
{
    endAt = -1;
    // The end record is 22 bytes and may be followed by a comment of up to 65535 bytes, so the
    // scan runs back from size − 22 for at most that far. For a 1000-byte archive with no comment
    // it stops at 978.
    for (qsizetype i = zip.size() - 22; i >= 0 && i >= zip.size() - 22 - 65535; --i)
        if (u32(zip, i) == kEndSig) {
            endAt = i;
            break;
        }
    if (endAt < 0)
        return false;
    // Offset 10 holds the entry count and offset 16 the directory's start.
    const int count = u16(zip, endAt + 10);
    cdStart = u32(zip, endAt + 16);
    qsizetype at = cdStart;
    for (int k = 0; k < count; ++k) {
        if (at + 46 > zip.size() || u32(zip, at) != kCentralSig)
            return false;
        Entry e;
        e.central = at;
        e.method = u16(zip, at + 10);
        e.compressed = u32(zip, at + 20);
        e.size = u32(zip, at + 24);
        const int nameLen = u16(zip, at + 28), extraLen = u16(zip, at + 30), commentLen = u16(zip, at + 32);
        e.local = u32(zip, at + 42);
        e.name = QString::fromUtf8(zip.mid(at + 46, nameLen));
        e.centralSize = 46 + nameLen + extraLen + commentLen;
        // All ones in the compressed size marks a ZIP64 entry. A local header at or past the
        // directory cannot belong to this archive.
        if (e.compressed == 0xffffffffu || e.local >= cdStart)
            return false;
        entries.push_back(e);
        at += e.centralSize;
    }
    return true;
}

// The local header's own name and extra lengths are used, since they may differ from the central
// record's. Returns −1 when the header lies outside the archive or lacks its signature.
qsizetype dataStart(const QByteArray& zip, const Entry& e)
{
    if (e.local + 30 > zip.size() || u32(zip, e.local) != kLocalSig)
        return -1;
    return e.local + 30 + u16(zip, e.local + 26) + u16(zip, e.local + 28);
}

// Negative window bits select raw deflate with no zlib header. A single Z_FINISH pass must end the
// stream with exactly `size` bytes, or the result is null.
QByteArray inflateRaw(const QByteArray& in, quint32 size)
{
    QByteArray out(qsizetype(size), '\0');
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return QByteArray();
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    z.avail_in = uInt(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int rc = inflate(&z, Z_FINISH);
    inflateEnd(&z);
    return rc == Z_STREAM_END && z.total_out == size ? out : QByteArray();
}

}  // namespace

// The first entry with the name is used. Method 0 (stored) is returned as it is, 8 is inflated,
// and any other method gives null.
QByteArray ZipEntry(const QByteArray& zip, const QString& name)
{
    std::vector<Entry> entries;
    qsizetype cdStart = 0, endAt = 0;
    if (!directory(zip, entries, cdStart, endAt))
        return QByteArray();
    for (const Entry& e : entries) {
        if (e.name != name)
            continue;
        const qsizetype at = dataStart(zip, e);
        if (at < 0 || at + e.compressed > zip.size())
            return QByteArray();
        const QByteArray data = zip.mid(at, e.compressed);
        if (e.method == 0)
            return data;
        return e.method == 8 ? inflateRaw(data, e.size) : QByteArray();
    }
    return QByteArray();
}

ZipPart StoredPart(const QString& name, const QByteArray& content)
{
    ZipPart p;
    p.name = name;
    p.data = content;
    // crc32 with a null buffer yields zlib's initial checksum value.
    p.crc = quint32(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(content.constData()), uInt(content.size())));
    p.size = quint32(content.size());
    return p;
}

QByteArray ZipReplace(const QByteArray& zip, const std::vector<ZipPart>& parts)
{
    std::vector<Entry> entries;
    qsizetype cdStart = 0, endAt = 0;
    if (!directory(zip, entries, cdStart, endAt))
        return QByteArray();
    // an entry's stored bytes (header, data, descriptor) run up to the next entry's header
    std::vector<qsizetype> starts;
    for (const Entry& e : entries)
        starts.push_back(e.local);
    std::sort(starts.begin(), starts.end());
    // A copied entry runs up to the next higher local offset, or to the directory if it is last,
    // so any data descriptor goes along with it.
    auto spanEnd = [&](qsizetype local) {
        const auto it = std::upper_bound(starts.begin(), starts.end(), local);
        return it == starts.end() ? cdStart : *it;
    };
    size_t found = 0;
    qsizetype extra = 0;
    for (const ZipPart& p : parts)
        extra += p.data.size();
    QByteArray out;
    out.reserve(zip.size() + extra);
    QByteArray central;
    for (const Entry& e : entries) {
        QByteArray rec = zip.mid(e.central, e.centralSize);
        // Offset 42 is the local header's offset, moved because earlier replaced entries may have
        // changed size.
        put32(rec, 42, quint32(out.size()));
        const auto part = std::find_if(parts.begin(), parts.end(), [&](const ZipPart& p) { return p.name == e.name; });
        if (part != parts.end()) {
            ++found;
            const QByteArray nameBytes = part->name.toUtf8();
            const quint16 method = part->deflated ? 8 : 0;
            QByteArray local(30, '\0');
            put32(local, 0, kLocalSig);
            // Version 20 is written as needed, the modification time and date are copied, and the
            // extra field is dropped.
            put16(local, 4, 20);
            put16(local, 6, u16(zip, e.local + 6) & ~quint16(0x0008));  // sizes in the header, no descriptor
            put16(local, 8, method);
            put16(local, 10, u16(zip, e.local + 10));
            put16(local, 12, u16(zip, e.local + 12));
            put32(local, 14, part->crc);
            put32(local, 18, quint32(part->data.size()));
            put32(local, 22, part->size);
            put16(local, 26, quint16(nameBytes.size()));
            put16(local, 28, 0);
            out += local;
            out += nameBytes;
            out += part->data;
            // The central record gets the same flag, method, checksum and sizes. Its name, extra
            // field and comment stay as they were.
            put16(rec, 8, u16(rec, 8) & ~quint16(0x0008));
            put16(rec, 10, method);
            put32(rec, 16, part->crc);
            put32(rec, 20, quint32(part->data.size()));
            put32(rec, 24, part->size);
        } else {
            out += QByteArrayView(zip).sliced(e.local, spanEnd(e.local) - e.local);
        }
        central += rec;
    }
    // A part that matched no entry makes the whole result null.
    if (found != parts.size())
        return QByteArray();
    // The old end record and its comment are kept with the same entry count. Offset 12 gets the
    // directory's size and offset 16 its new start.
    QByteArray end = zip.mid(endAt);
    put32(end, 12, quint32(central.size()));
    put32(end, 16, quint32(out.size()));
    out += central;
    out += end;
    return out;
}

}  // namespace report
