#pragma once
// The spreadsheet output: every page's texts in cells of one sheet, rows by vertical position and
// columns by horizontal position, amounts as numbers with their display format.

#include "platform/report/PageList.h"
#include "platform/report/Report.h"

namespace report {

// Writes `pages` to `path` (temporary file, then rename): raises EReportError naming the path.
// The package's properties carry `settings.Author` and `settings.ApplicationName`; only the kinds
// in `settings.ExportedKinds` are written (texts, here: the engine draws no images or bar codes).
void WriteXlsx(const PageList& pages, const QString& path, const XlsxSettings& settings, const QString& title);

}  // namespace report
