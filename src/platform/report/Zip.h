#pragma once
// Just enough of the zip format to change one part of a spreadsheet package after the library
// that wrote it has closed it.

#include <QByteArray>
#include <QString>

namespace report {

// The uncompressed content of entry `name` (stored or deflated); null when the archive has no such
// entry or cannot be read.
QByteArray ZipEntry(const QByteArray& zip, const QString& name);

// The archive with entry `name`'s content replaced by `content` (stored), every other entry copied
// as it was; null when the archive cannot be read or has no such entry.
QByteArray ZipReplace(const QByteArray& zip, const QString& name, const QByteArray& content);

}  // namespace report
