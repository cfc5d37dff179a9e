#pragma once
// The spreadsheet output: the report's texts in one sheet named after the report, laid out as the
// pages show them. Columns come from the edges of the texts' boxes and a text's cell is merged over
// every column (and row) its box spans, so nothing is cut; columns are widened where a text needs more
// than its box. Page headers and footers and titles repeated on later pages are written once. Amounts
// are numbers with their display format, dates are date cells shown dd/mm/yyyy.

#include "platform/report/PageList.h"
#include "platform/report/Renderer.h"
#include "platform/report/Report.h"

namespace report {

// Writes `pages` to `path` (under a temporary name, renamed at the end; a write that fails or is cut
// short leaves nothing behind, here or in the temporary folder): raises EReportError naming the path. The package's properties carry `settings.Author`,
// `settings.ApplicationName` and `title`; only the kinds in `settings.ExportedKinds` are written
// (texts, here: the engine draws no images or bar codes). `pagesDone`, when given, hears of the
// pages as they go. From any thread, the pages staying as they are meanwhile.
void WriteXlsx(const PageList& pages, const QString& path, const XlsxSettings& settings, const QString& title,
               const PagesDone& pagesDone = {});

// Why `text` cannot be the title, a font name or a display format of a written file, in Portuguese
// ("tem o caractere de controle U+0001"); empty when it can. They hold no control character (XML
// holds most of them in no form), no U+FFFE or U+FFFF and no half of a surrogate pair; with
// `limited`, no more than the 127 bytes a spreadsheet keeps of a font name or a display format.
QString WrittenTextFault(QStringView text, bool limited);

// The sheet name a spreadsheet program accepts for `title`: at most 31 characters, none of []:*?/\,
// none a title may not hold, no apostrophe at either end; "Relatório" when nothing is left.
QString SheetName(const QString& title);

}  // namespace report
