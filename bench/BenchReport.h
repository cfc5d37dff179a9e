#pragma once
// The report the engine benchmarks lay out: restos a pagar by exercise and budget unit, two groups
// (the inner one kept together), framed detail rows with a wrapping creditor and two amounts, sums
// in the group headers (looked ahead), footers and summary; about 46 rows a page.

#include "platform/db/ClientDataSet.h"
#include "platform/report/Report.h"

#include <memory>

class QApplication;

namespace bench {

// The application of a benchmark: offscreen unless QT_QPA_PLATFORM names a display, Brazilian
// regional settings, no file opened after writing.
std::unique_ptr<QApplication> Start(int& argc, char** argv);
// The first argument as a row count, or `fallback`.
int Rows(int argc, char** argv, int fallback);

// `rows` rows in ten exercises of ten units each, amounts in cents, the same on every run.
std::unique_ptr<db::ClientDataSet> MakeTable(int rows);

// The layout bound to `table`, with the PDF and spreadsheet settings the statements use.
void Load(report::Report& report, db::ClientDataSet& table);

}  // namespace bench
