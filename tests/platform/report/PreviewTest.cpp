// The preview window, offscreen: opens at 100 % with the pages one below the other, paints only
// what it shows, navigates and zooms, writes the same PDF as the file device, and stays usable
// when a file cannot be written; it shows the first page while the rest is laid out, waits for a
// page not laid out yet and stops the layout when closed.

#include "ReportTestSupport.h"
#include "support/TestSupport.h"

#include "platform/report/Preview.h"
#include "platform/report/Report.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QSpinBox>
#include <functional>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using report::PreviewDialog;
using report::Report;

namespace {

const char* const kLayout = R"({
  "name": "Relatorio", "page": {"size": "A4"}, "pipeline": "T",
  "preview": {"display": "single", "zoom": 80, "outline": true},
  "file": {"format": "PDF"},
  "bands": {
    "header": {"height": 12, "components": [
      {"type": "label", "caption": "QUADRO Nº 03 - SALDOS BANCÁRIOS", "width": 197, "height": 6, "align": "center",
       "font": {"family": "Draft 10cpi", "size": 12, "bold": true}}]},
    "detail": {"height": 5, "components": [
      {"type": "dbtext", "field": "CONTA", "width": 40, "height": 4, "font": {"family": "Draft 10cpi", "size": 8}},
      {"type": "dbtext", "name": "saldo", "field": "SALDO", "left": 100, "width": 40, "height": 4, "align": "right",
       "displayFormat": "#,0.00;-#,0.00", "font": {"family": "Draft 10cpi", "size": 8}}]}
  }})";

bool enabled(PreviewDialog* p, const char* action)
{
    return p->findChild<QAction*>(action)->isEnabled();
}

}  // namespace

TEST(ReportPreview, OpensAtHundredPercentContinuousAndWritesTheSamePdf)
{
    report::AllowOpeningFiles(false);
    QTemporaryDir dir;
    std::vector<QVariantList> rows;
    for (int i = 0; i < 3000; ++i)
        rows.push_back({QStringLiteral("%1-%2").arg(1000 + i).arg(i % 10), (i % 7 - 3) * 1234.565});
    auto t = rt::Table({{"CONTA", db::FieldType::String, 16}, {"SALDO", db::FieldType::Float}}, rows);
    Report r;
    r.LoadFromJson(kLayout);
    r.SetPipeline("T", t.get());
    r.File.FileName = dir.filePath("Relatorio.pdf");
    // what the shared print routine sets
    r.Preview.Display = report::PageDisplay::Continuous;
    r.Preview.Zoom = 100;
    r.Pdf.Author = QStringLiteral("Tarquend Sociedade Civil Ltda. - Software");
    r.Pdf.PdfA = true;

    bool checked = false;
    rt::WhenLaidOut([&](PreviewDialog* preview) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
        report::PageView* view = preview->View();
        EXPECT_DOUBLE_EQ(view->Zoom(), 100);
        EXPECT_TRUE(view->Continuous());
        EXPECT_TRUE(preview->isMaximized());
        const int pages = view->PageCount();
        EXPECT_EQ(pages, 56);  // 3000 rows of 5 mm under a 12 mm header
        view->viewport()->repaint();
        EXPECT_GE(view->PaintedPages(), 1);
        EXPECT_LE(view->PaintedPages(), 2) << "only the pages in view are painted";
        EXPECT_TRUE(preview->Outline()->isVisibleTo(preview));
        EXPECT_EQ(preview->Outline()->topLevelItemCount(), pages);

        preview->findChild<QAction*>("actNext")->trigger();
        EXPECT_EQ(view->CurrentPage(), 1);
        preview->findChild<QAction*>("actLast")->trigger();
        EXPECT_EQ(view->CurrentPage(), pages - 1);
        view->viewport()->repaint();
        EXPECT_LE(view->PaintedPages(), 2);
        preview->findChild<QAction*>("actZoomIn")->trigger();
        EXPECT_DOUBLE_EQ(view->Zoom(), 125);
        EXPECT_EQ(view->CurrentPage(), pages - 1) << "zoom keeps the page in view";
        preview->findChild<QAction*>("actZoomOut")->trigger();
        preview->findChild<QAction*>("actZoomOut")->trigger();
        EXPECT_DOUBLE_EQ(view->Zoom(), 75);
        preview->findChild<QAction*>("actFitWidth")->trigger();
        EXPECT_GT(view->Zoom(), 10);
        preview->findChild<QAction*>("actZoom100")->trigger();
        EXPECT_DOUBLE_EQ(view->Zoom(), 100);
        preview->findChild<QAction*>("actFirst")->trigger();
        EXPECT_EQ(view->CurrentPage(), 0);

        // "write to file": PDF proposed under the layout's name, written where the user says
        bool asked = false;
        QTimer::singleShot(0, [&] {
            auto* chooser = rt::Modal<QFileDialog>();
            ASSERT_NE(chooser, nullptr);
            asked = true;
            EXPECT_EQ(chooser->selectedNameFilter(), "Documento PDF (*.pdf)");
            EXPECT_EQ(chooser->selectedFiles().value(0), dir.filePath("Relatorio.pdf"));
            EXPECT_TRUE(chooser->nameFilters().contains("Planilha Excel (*.xlsx)"));
            chooser->selectFile(dir.filePath("preview.pdf"));
            static_cast<QDialog*>(chooser)->accept();  // QFileDialog::accept checks the name as the button does
        });
        preview->findChild<QAction*>("actSave")->trigger();
        EXPECT_TRUE(asked);
        EXPECT_TRUE(QFile::exists(dir.filePath("preview.pdf")));

        // a file that cannot be written: a message, and the preview goes on
        EXPECT_FALSE(preview->WriteToFile(dir.filePath("nao/existe.pdf"), report::FileFormat::Pdf));
        auto* box = preview->findChild<QMessageBox*>("previewError");
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->text().contains(dir.filePath("nao/existe.pdf")));
        EXPECT_TRUE(box->isVisible());
        box->close();
        EXPECT_TRUE(preview->isVisible());
        preview->findChild<QAction*>("actNext")->trigger();
        EXPECT_EQ(view->CurrentPage(), 1);
        EXPECT_TRUE(preview->WriteToFile(dir.filePath("depois.xlsx"), report::FileFormat::Pdf));
        checked = true;
        preview->findChild<QAction*>("actClose")->trigger();
    });
    r.Print();  // returns when the preview is closed
    EXPECT_TRUE(checked);
    EXPECT_TRUE(QFile::exists(dir.filePath("depois.xlsx")));

    r.Device = report::Device::File;
    r.FileName = dir.filePath("direto.pdf");
    r.Print();
    const QString fromPreview = test::PdfText(dir.filePath("preview.pdf"));
    EXPECT_FALSE(fromPreview.isEmpty());
    EXPECT_EQ(fromPreview, test::PdfText(dir.filePath("direto.pdf")));
    auto infoWithoutDates = [&](const char* file) {
        QStringList lines = test::PdfInfo(dir.filePath(file)).split('\n');
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [](const QString& l) { return l.contains("Date") || l.startsWith("File size"); }),
                    lines.end());
        return lines;
    };
    EXPECT_EQ(infoWithoutDates("preview.pdf"), infoWithoutDates("direto.pdf"));
    EXPECT_EQ(rt::Output("pdffonts", {dir.filePath("preview.pdf")}).section('\n', 2).remove(QRegularExpression("\\d+\\s+0\\s*$")),
              rt::Output("pdffonts", {dir.filePath("direto.pdf")}).section('\n', 2).remove(QRegularExpression("\\d+\\s+0\\s*$")));
}

TEST(ReportPreview, LongReportShownWhileTheRestIsLaidOutAndClosingStopsTheLayout)
{
    std::vector<QVariantList> rows;
    for (int i = 0; i < 200000; ++i)
        rows.push_back({QStringLiteral("%1-%2").arg(1000 + i).arg(i % 10), (i % 7 - 3) * 1234.565});
    auto t = rt::Table({{"CONTA", db::FieldType::String, 16}, {"SALDO", db::FieldType::Float}}, rows);
    Report r;
    r.LoadFromJson(kLayout);
    r.SetPipeline("T", t.get());
    r.Preview.Display = report::PageDisplay::Continuous;
    r.Preview.Zoom = 100;
    const int total = int(r.Paginate().pages.size());
    ASSERT_GT(total, 3500);
    int laidOut = 0;
    r.Get<report::DBText>("saldo").OnPrint = [&] { ++laidOut; };

    // the window is up and painted after the first page; the user asks for the last one
    bool early = false, late = false;
    rt::When([](PreviewDialog* p) { return p->View()->PaintedPages() > 0; }, [&](PreviewDialog* preview) {
        early = true;
        EXPECT_TRUE(preview->isVisible());
        EXPECT_FALSE(preview->Complete());
        report::PageView* view = preview->View();
        EXPECT_GE(view->PageCount(), 1);
        EXPECT_LT(laidOut, 200000);
        EXPECT_EQ(view->PaintedPages(), 1) << "the first page painted";
        EXPECT_FALSE(enabled(preview, "actFirst")) << "on the first page";
        EXPECT_FALSE(enabled(preview, "actPrior"));
        EXPECT_TRUE(enabled(preview, "actNext"));
        EXPECT_TRUE(enabled(preview, "actLast"));
        EXPECT_TRUE(preview->findChild<QSpinBox*>("pageBox")->suffix().endsWith("..."));
        preview->findChild<QAction*>("actLast")->trigger();
        EXPECT_EQ(view->CurrentPage(), 0) << "the last page is not laid out yet";
        EXPECT_TRUE(preview->findChild<QLabel*>("previewWait")->isVisible());
    });
    rt::WhenLaidOut([&](PreviewDialog* preview) {
        late = true;
        report::PageView* view = preview->View();
        EXPECT_EQ(view->PageCount(), total);
        EXPECT_EQ(preview->Outline()->topLevelItemCount(), total);
        EXPECT_EQ(view->CurrentPage(), total - 1) << "the wait for the last page ended on it";
        EXPECT_FALSE(preview->findChild<QLabel*>("previewWait")->isVisible());
        EXPECT_EQ(preview->findChild<QSpinBox*>("pageBox")->suffix(), QStringLiteral(" de %1").arg(total));
        EXPECT_FALSE(enabled(preview, "actNext")) << "on the last page";
        EXPECT_FALSE(enabled(preview, "actLast"));
        EXPECT_TRUE(enabled(preview, "actFirst"));
        EXPECT_TRUE(enabled(preview, "actPrior"));
        preview->findChild<QAction*>("actPrior")->trigger();
        EXPECT_EQ(view->CurrentPage(), total - 2);
        EXPECT_TRUE(enabled(preview, "actNext"));
        EXPECT_TRUE(enabled(preview, "actLast"));
        preview->GoToPage(total + 10);
        EXPECT_EQ(view->CurrentPage(), total - 1) << "past the end: the last page";
        preview->findChild<QAction*>("actClose")->trigger();
    });
    r.Print();
    EXPECT_TRUE(early);
    EXPECT_TRUE(late);
    EXPECT_EQ(laidOut, 200000);

    // "Gravar em arquivo" while laying out: the file dialog comes once the last page is laid out
    PreviewDialog* shown = nullptr;
    bool asked = false;
    QTimer::singleShot(0, [&] {
        shown = rt::Modal<PreviewDialog>();
        ASSERT_NE(shown, nullptr);
        EXPECT_FALSE(shown->Complete());
        shown->findChild<QAction*>("actSave")->trigger();
        EXPECT_EQ(rt::Modal<QFileDialog>(), nullptr) << "not before the last page";
        EXPECT_TRUE(shown->findChild<QLabel*>("previewWait")->isVisible());
    });
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [&] {
        auto* chooser = rt::Modal<QFileDialog>();
        if (!chooser)
            return;
        poll->stop();
        asked = true;
        EXPECT_TRUE(shown->Complete());
        EXPECT_EQ(shown->View()->PageCount(), total);
        EXPECT_FALSE(shown->findChild<QLabel*>("previewWait")->isVisible());
        chooser->reject();
        QTimer::singleShot(0, shown, [&] { shown->findChild<QAction*>("actClose")->trigger(); });
    });
    poll->start();
    r.Print();
    delete poll;
    EXPECT_TRUE(asked);

    // closed while laying out: the layout stops there and Print returns
    laidOut = 0;
    QTimer::singleShot(0, [&] {
        auto* preview = rt::Modal<PreviewDialog>();
        ASSERT_NE(preview, nullptr);
        EXPECT_FALSE(preview->Complete());
        preview->close();
    });
    r.Print();
    EXPECT_GT(laidOut, 0);
    EXPECT_LT(laidOut, 200000) << "closing the preview stopped the layout";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// A layout whose pages never end stops at the limit of pages in the preview too, while the window
// shows the pages laid out so far: the window goes and the message naming the layout reaches the
// caller (the program shows it), with no page past the limit laid out.
TEST(ReportPreview, ALayoutPastTheLimitOfPagesClosesTheWindowWithTheMessage)
{
    Report r;
    r.LoadFromJson(rt::kRunawayLayout);
    int headers = 0;
    int shownPages = 0;
    r.Get<report::Band>("cabecalho").BeforePrint = [&] {
        if (++headers == 1)
            QThread::msleep(150);  // the window shows the first page before the layout goes on
        if (auto* preview = rt::Modal<PreviewDialog>(); preview && preview->isVisible())
            shownPages = preview->View()->PageCount();
    };
    EXPECT_EQ(rt::ErrorOf([&] { r.Print(); }), rt::RunawayMessage());
    EXPECT_EQ(headers, 100000);
    EXPECT_GT(shownPages, 0) << "the window was up while the layout went on";
    EXPECT_LE(shownPages, 100000);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the window went";
}

// "Gravar em arquivo" of a report of more than 2 000 pages, over an earlier file: while the file is
// written the window paints and the program's wait box says what is written and the pages done; the
// earlier file stays until the new one is whole. The write is held at its commit (as a slow disk
// would hold it) so that the box shows whatever the machine's speed.
TEST(ReportPreview, ALongSaveShowsThePagesDoneAndWritesTheWholeFile)
{
    report::AllowOpeningFiles(false);
    QTemporaryDir dir;
    constexpr int kRows = 120000;
    std::vector<QVariantList> rows;
    for (int i = 0; i < kRows; ++i)
        rows.push_back({QStringLiteral("%1-%2").arg(1000 + i).arg(i % 10), (i % 7 - 3) * 1234.565});
    auto t = rt::Table({{"CONTA", db::FieldType::String, 16}, {"SALDO", db::FieldType::Float}}, rows);
    Report r;
    r.LoadFromJson(kLayout);
    r.SetPipeline("T", t.get());
    const QString last = rows.back().first().toString();

    rt::InPreview(r, [&](PreviewDialog* preview) {
        const int pages = preview->View()->PageCount();
        ASSERT_GT(pages, 2000);
        const QRegularExpression pagesDone(QStringLiteral("^(.*) página (\\d+) de (\\d+)$"));
        const struct {
            report::FileFormat format;
            const char* name;
            const char* what;
            std::function<void(const QString&)> whole;
        } cases[] = {
            {report::FileFormat::Pdf, "longo.pdf", "Gravando o arquivo PDF...",
             [&](const QString& path) {
                 EXPECT_TRUE(test::PdfInfo(path).contains(QStringLiteral("Pages:           %1\n").arg(pages)));
                 const QString lastPage = QString::number(pages);
                 EXPECT_TRUE(rt::Output("pdftotext", {"-f", lastPage, "-l", lastPage, path, "-"}).contains(last));
             }},
            {report::FileFormat::Xlsx, "longo.xlsx", "Gravando a planilha...",
             [&](const QString& path) {
                 EXPECT_EQ(rt::Output("unzip", {"-tq", path}).left(2), "No") << "archive not intact";
                 const QString sheet = rt::Output("unzip", {"-p", path, "xl/worksheets/sheet1.xml"});
                 // the page header once, then every row
                 EXPECT_TRUE(sheet.contains(QStringLiteral("<dimension ref=\"A1:B%1\"/>").arg(kRows + 1)));
                 EXPECT_TRUE(sheet.contains(QStringLiteral("<t>%1</t>").arg(last)));
             }},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            const QString path = dir.filePath(c.name);
            const QString what = QString::fromUtf8(c.what);
            const rt::HeldWrite held = rt::WriteHeld(preview, path, what + QStringLiteral(" página "), [&] {
                EXPECT_TRUE(preview->WriteToFile(path, c.format));
            });
            // the last page where the write is held at its end, an earlier one on a slow machine
            const QRegularExpressionMatch done = pagesDone.match(held.shown);
            ASSERT_TRUE(done.hasMatch()) << held.shown.toStdString();
            EXPECT_EQ(done.captured(1), what);
            EXPECT_GE(done.captured(2).toInt(), 1);
            EXPECT_LE(done.captured(2).toInt(), pages);
            EXPECT_EQ(done.captured(3).toInt(), pages);
            EXPECT_TRUE(held.painted) << "the window did not paint during the write";
            c.whole(path);
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(".longo").size(), 0)
                << "a temporary file stayed";
        }
        EXPECT_EQ(preview->findChild<QMessageBox*>("previewError"), nullptr) << "a message";
    });
}
