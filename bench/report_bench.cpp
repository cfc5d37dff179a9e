// Report engine benchmark: prints a 100 000-row report with two groups to a PDF file as a file
// device does (written while laid out), then lays it out and writes it as PDF/A and as a
// spreadsheet from the page list, printing rows per second, pages per second and the peak memory.
//
//   report_bench [rows] [output folder]     (default 100000 rows, a temporary folder)

#include "BenchReport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

long peakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv)
{
    const auto app = bench::Start(argc, argv);
    const int rows = bench::Rows(argc, argv, 100000);
    QTemporaryDir temp;
    const QString out = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temp.path();
    QDir().mkpath(out);

    auto t = bench::MakeTable(rows);
    report::Report r;
    bench::Load(r, *t);
    const long before = peakKb();

    // first as a file device prints it: the PDF written while the report is laid out, pages let go
    const QString streamed = QDir(out).filePath(QStringLiteral("benchmark-direto.pdf"));
    r.Device = report::Device::File;
    r.FileName = streamed;
    QElapsedTimer clock;
    clock.start();
    r.Print();
    const double streamedSeconds = clock.nsecsElapsed() / 1e9;
    const long afterStreamed = peakKb();

    clock.restart();
    const report::PageList pages = r.Paginate();
    const double layoutSeconds = clock.nsecsElapsed() / 1e9;
    const long afterLayout = peakKb();
    const QString pdf = QDir(out).filePath(QStringLiteral("benchmark.pdf"));
    clock.restart();
    r.WriteFile(pages, pdf, report::FileFormat::Pdf);
    const double pdfSeconds = clock.nsecsElapsed() / 1e9;
    const QString xlsx = QDir(out).filePath(QStringLiteral("benchmark.xlsx"));
    clock.restart();
    r.WriteFile(pages, xlsx, report::FileFormat::Xlsx);
    const double xlsxSeconds = clock.nsecsElapsed() / 1e9;

    const double n = double(pages.pages.size());
    std::printf("report_bench: %d rows, 2 groups, one pass (no page total printed) -> %d pages\n", rows, int(n));
    std::printf("  layout:               %7.2f s  %9.0f rows/s  %7.1f pages/s\n", layoutSeconds, rows / layoutSeconds,
                n / layoutSeconds);
    std::printf("  PDF/A  %8.1f MB:    %7.2f s  %9.0f rows/s  %7.1f pages/s\n", QFileInfo(pdf).size() / 1e6, pdfSeconds,
                rows / pdfSeconds, n / pdfSeconds);
    std::printf("  XLSX   %8.1f MB:    %7.2f s  %9.0f rows/s  %7.1f pages/s\n", QFileInfo(xlsx).size() / 1e6, xlsxSeconds,
                rows / xlsxSeconds, n / xlsxSeconds);
    std::printf("  layout + PDF/A written while laid out: %7.2f s  %9.0f rows/s  %7.1f pages/s\n", streamedSeconds,
                rows / streamedSeconds, n / streamedSeconds);
    std::printf("  peak memory: %.0f MB (data loaded %.0f MB, after the PDF written while laid out %.0f MB, after layout %.0f MB)\n",
                peakKb() / 1024.0, before / 1024.0, afterStreamed / 1024.0, afterLayout / 1024.0);
    return 0;
}
