#pragma once
// Just enough of the zip format to change one part of a spreadsheet package after the library
// that wrote it has closed it.

#include <QByteArray>
#include <QString>
#include <vector>

namespace report {

// The uncompressed content of entry `name` (stored or deflated); null when the archive has no such
// entry or cannot be read.
QByteArray ZipEntry(const QByteArray& zip, const QString& name);

// A new content for an entry: stored as it is, or already compressed (raw deflate) with the checksum
// and size of what it holds.
struct ZipPart {
    QString name;
    QByteArray data;
    bool deflated = false;
    quint32 crc = 0;   // of the uncompressed content
    quint32 size = 0;  // uncompressed
};
ZipPart StoredPart(const QString& name, const QByteArray& content);

// The archive with the named entries' contents replaced, every other entry copied as it was; null
// when the archive cannot be read or lacks one of the entries.
QByteArray ZipReplace(const QByteArray& zip, const std::vector<ZipPart>& parts);

}  // namespace report
