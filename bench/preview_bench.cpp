// Preview benchmark: the report of report_bench grown to about 5 000 pages, printed to the screen
// as the statements print it. Prints the time from Imprimir (the data ready in memory) to the first
// page painted in the preview and to the last page laid out, beside the layout alone.
//
//   preview_bench [rows]     (default 230000 rows, about 5 000 pages; offscreen unless
//                             QT_QPA_PLATFORM names a display)

#include "BenchReport.h"

#include "platform/report/Preview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QTimer>
#include <cstdio>

namespace {

// Finds the preview's page view when it first paints and follows its signals.
class Watch : public QObject {
public:
    explicit Watch(QElapsedTimer& clock) : clock_(clock) {}
    double firstPaint = -1, laidOut = -1;
    int pagesAtFirstPaint = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !hooked_) {
            for (QObject* o = watched; o; o = o->parent()) {
                auto* preview = qobject_cast<report::PreviewDialog*>(o);
                if (!preview)
                    continue;
                hooked_ = true;
                report::PageView* view = preview->View();
                connect(view, &report::PageView::PagePainted, this, [this, view] {
                    if (firstPaint < 0) {
                        firstPaint = clock_.nsecsElapsed() / 1e9;
                        pagesAtFirstPaint = view->PageCount();
                    }
                });
                connect(preview, &report::PreviewDialog::LayoutFinished, this, [this, preview] {
                    laidOut = clock_.nsecsElapsed() / 1e9;
                    QTimer::singleShot(0, preview, [preview] { preview->accept(); });
                });
                break;
            }
        }
        return false;
    }

private:
    QElapsedTimer& clock_;
    bool hooked_ = false;
};

}  // namespace

int main(int argc, char** argv)
{
    const auto app = bench::Start(argc, argv);
    const int rows = bench::Rows(argc, argv, 230000);
    auto t = bench::MakeTable(rows);
    report::Report r;
    bench::Load(r, *t);
    r.Device = report::Device::Screen;
    r.Preview.Display = report::PageDisplay::Continuous;
    r.Preview.Zoom = 100;

    QElapsedTimer clock;
    clock.start();
    const int pages = int(r.Paginate().pages.size());
    const double layoutAlone = clock.nsecsElapsed() / 1e9;

    Watch watch(clock);
    app->installEventFilter(&watch);
    clock.restart();
    r.Print();  // returns when the preview closes, right after the last page
    std::printf("preview_bench: %d rows -> %d pages\n", rows, pages);
    std::printf("  first page painted:  %7.3f s after Imprimir (%d pages laid out then)\n", watch.firstPaint,
                watch.pagesAtFirstPaint);
    std::printf("  last page laid out:  %7.3f s after Imprimir (the layout alone: %.3f s)\n", watch.laidOut, layoutAlone);
    return watch.firstPaint < 0 || watch.laidOut < 0 ? 1 : 0;
}
