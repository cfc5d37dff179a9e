// Files written through the real renderers (PDF/A read back with pdftotext, pdfinfo and pdffonts;
// the spreadsheet's parts read back with unzip), the printer path, and bad input: unknown names,
// formats that cannot apply, files that cannot be written.

#include "ReportTestSupport.h"
#include "support/Spreadsheet.h"
#include "support/TestSupport.h"

#include "platform/report/Fonts.h"
#include "platform/report/Report.h"
#include "platform/report/ReportErrors.h"
#include "platform/report/XlsxWriter.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QMap>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

using report::PageList;
using report::Report;

namespace {

const char* const kAuthor = "Tarquend Sociedade Civil Ltda. - Software";

// A statement-like layout: centred titles in three font families, a money-green box of heads,
// framed detail rows with amounts and a summary with the sums.
const char* const kLayout = R"json({
  "name": "Relatorio", "title": "Quadro de teste",
  "page": {"size": "A4", "orientation": "landscape", "margins": {"top": 6.35, "bottom": 6.35, "left": 4, "right": 4}},
  "pipeline": "CdsTemp",
  "bands": {
    "header": {"height": 40, "components": [
      {"type": "region", "width": 289, "height": 24, "components": [
        {"type": "label", "caption": "ANEXO III", "top": 1, "width": 289, "height": 5, "align": "center",
         "font": {"family": "Times New Roman", "size": 11, "bold": true}},
        {"type": "label", "caption": "QUADRO Nº 04 - DEMONSTRAÇÃO DA ORIGEM E APLICAÇÃO DE RECURSOS NÃO CONSIGNADOS NO ORÇAMENTO",
         "top": 7, "width": 289, "height": 5, "align": "center", "font": {"family": "Arial", "size": 12, "bold": true}},
        {"type": "label", "name": "cli1", "caption": "MUNICIPIO:", "top": 13, "width": 289, "height": 6, "align": "center",
         "font": {"family": "Arial", "size": 12, "bold": true}},
        {"type": "label", "name": "pExercicio", "caption": "EXERCÍCIO:", "top": 19, "width": 289, "height": 5, "align": "center",
         "font": {"family": "Draft 10cpi", "size": 12, "bold": true}}]},
      {"type": "shape", "top": 26, "width": 289, "height": 13, "brush": {"color": "#C0DCC0"}, "pen": {"width": 0.75}},
      {"type": "label", "caption": "Títulos", "left": 2, "top": 30, "width": 100, "height": 5,
       "font": {"family": "Draft 10cpi", "size": 8, "bold": true}},
      {"type": "label", "caption": "SALDO DO EXERCÍCIO ANTERIOR (a)", "left": 150, "top": 27, "width": 40, "height": 11,
       "align": "center", "wordWrap": true, "font": {"family": "Draft 10cpi", "size": 7, "bold": true}},
      {"type": "line", "position": "left", "left": 148, "top": 26, "width": 1, "height": 13}]},
    "detail": {"height": 4.5, "grows": true, "components": [
      {"type": "shape", "width": 289, "height": 4.5, "brush": {"filled": false}, "pen": {"width": 0.5}, "stretchWithBand": true},
      {"type": "dbtext", "field": "TITCO", "left": 2, "top": 0.5, "width": 140, "height": 3.5, "wordWrap": true, "grows": true,
       "font": {"family": "Arial", "size": 8}},
      {"type": "line", "position": "left", "left": 148, "width": 1, "height": 4.5, "stretchWithBand": true},
      {"type": "dbtext", "field": "INICIAL", "left": 150, "top": 0.5, "width": 40, "height": 3.5, "align": "right",
       "displayFormat": "#,0.00;-#,0.00", "font": {"family": "Arial", "size": 7}}]},
    "summary": {"height": 6, "components": [
      {"type": "shape", "width": 289, "height": 6, "brush": {"color": "#C0DCC0"}},
      {"type": "label", "caption": "SOMA", "left": 100, "top": 1, "width": 40, "height": 4, "align": "right",
       "font": {"family": "Times New Roman", "size": 8, "bold": true}},
      {"type": "dbcalc", "field": "INICIAL", "left": 150, "top": 1, "width": 40, "height": 4, "align": "right",
       "displayFormat": "#,0.00;-#,0.00", "font": {"family": "Times New Roman", "size": 8, "bold": true}}]}
  }})json";

struct Fixture {
    std::unique_ptr<db::ClientDataSet> table;
    Report report;
    // `lastTitle`, when given, is the last row's text.
    explicit Fixture(int rows = 3, const QString& lastTitle = QString())
    {
        std::vector<QVariantList> data;
        const char* names[] = {"Adiantamentos a servidores", "Depósitos de diversas origens", "Ação judicial nº 123"};
        const double values[] = {1234.56, -0.5, 1000000};
        for (int i = 0; i < rows; ++i)
            data.push_back({QString::fromUtf8(names[i % 3]), values[i % 3]});
        if (!lastTitle.isNull() && !data.empty())
            data.back()[0] = lastTitle;
        table = rt::Table({{"TITCO", db::FieldType::String, 90}, {"INICIAL", db::FieldType::Float}}, data);
        report.LoadFromJson(kLayout);
        report.SetPipeline("CdsTemp", table.get());
        report.Get<report::Label>("CLI1").Caption = QStringLiteral("MUNICIPIO: SÃO JOÃO DO OESTE");
        report.Get<report::Label>("pExercicio").Caption = QStringLiteral("EXERCÍCIO: 2023");
        report.Pdf.Author = QString::fromUtf8(kAuthor);
        report.Pdf.PdfA = true;
        report.Xlsx.ApplicationName = QStringLiteral("VELD 8.0");
        report.Xlsx.Author = QString::fromUtf8(kAuthor);
        report.Xlsx.ExportedKinds = report::ekText | report::ekImage | report::ekRichText | report::ekBarCode | report::ekOther;
    }
    void writeTo(const QString& path)
    {
        report.Device = report::Device::File;
        report.FileName = path;
        report.Print();
    }
};

QString unzipped(const QString& zip, const QString& part)
{
    return rt::Output(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, part});
}

QStringList filesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden);
}

}  // namespace

TEST(ReportOutput, PdfIsPdfA1bWithAuthorEmbeddedFontsAndReadableText)
{
    report::AllowOpeningFiles(false);
    QTemporaryDir dir;
    const QString path = dir.filePath("quadro.pdf");
    Fixture f;
    f.writeTo(path);
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(filesIn(dir.path()), QStringList{"quadro.pdf"}) << "no temporary file left behind";

    const QString text = test::PdfText(path);
    for (const char* expected : {"QUADRO Nº 04 - DEMONSTRAÇÃO DA ORIGEM E APLICAÇÃO DE RECURSOS NÃO CONSIGNADOS NO ORÇAMENTO",
                                 "MUNICIPIO: SÃO JOÃO DO OESTE", "EXERCÍCIO: 2023", "Depósitos de diversas origens",
                                 "Ação judicial nº 123", "1.234,56", "-0,50", "1.000.000,00", "1.001.234,06", "SOMA"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();

    const QString meta = rt::Output("pdfinfo", {"-meta", path});
    EXPECT_TRUE(meta.contains("<pdfaid:part>1</pdfaid:part>")) << meta.toStdString();
    EXPECT_TRUE(meta.contains("<pdfaid:conformance>B</pdfaid:conformance>"));
    EXPECT_TRUE(meta.contains(QStringLiteral("<rdf:li>%1</rdf:li>").arg(kAuthor)));

    // the document information says the same as the XMP packet, date for date
    const QString info = rt::Output("pdfinfo", {"-isodates", path});
    auto field = [&](const char* name) {
        return QRegularExpression(QStringLiteral("%1:\\s+([^\n]+)").arg(name)).match(info).captured(1);
    };
    EXPECT_EQ(field("Author"), kAuthor) << info.toStdString();
    EXPECT_EQ(field("Title"), "Quadro de teste");
    EXPECT_EQ(field("Pages"), "1");
    EXPECT_EQ(field("Page size"), "842 x 595 pts (A4)") << "A4 landscape";
    const auto created = QRegularExpression("CreationDate:\\s+(\\S+)").match(info);
    ASSERT_TRUE(created.hasMatch());
    EXPECT_TRUE(meta.contains("<xmp:CreateDate>" + created.captured(1) + "</xmp:CreateDate>"))
        << created.captured(1).toStdString();

    // each face embedded once, as a subset of the glyphs used, with its characters for copying text
    const QStringList fonts = rt::Output("pdffonts", {path}).split('\n', Qt::SkipEmptyParts).mid(2);
    QStringList families;
    for (const QString& line : fonts) {
        const QStringList cols = line.simplified().split(' ');
        families << QString(cols.first()).remove(QRegularExpression("^[A-Z]{6}\\+"));
        EXPECT_TRUE(line.contains(QRegularExpression("\\byes\\s+yes\\s+yes\\s+\\d+\\s+\\d+\\s*$")))
            << "not an embedded subset: " << line.toStdString();
    }
    families.sort();
    EXPECT_EQ(families, (QStringList{"LiberationMono-Bold", "LiberationSans", "LiberationSans-Bold",
                                     "LiberationSerif-Bold"}));
}

namespace {

// The pages printed to "impresso.pdf" through Qt's painter and written to "gravado.pdf" in `dir`.
void printAndWrite(Fixture& f, const PageList& pages, const QTemporaryDir& dir)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("impresso.pdf"));
    f.report.PrintToPrinter(pages, printer);
    f.report.WriteFile(pages, dir.filePath("gravado.pdf"), report::FileFormat::Pdf);
}

}  // namespace

// The printer paints through Qt's painter; the PDF is written from the page list directly. Both
// place every text alike: the printed PDF (Qt's own engine) and the written one read the same,
// column for column, over pages of centred, wrapped and right-aligned texts in four faces.
TEST(ReportOutput, PrinterGetsTheSamePagesAsTheWrittenPdf)
{
    QTemporaryDir dir;
    Fixture f(150);
    const PageList pages = f.report.Paginate();
    ASSERT_GE(pages.pages.size(), 3u);
    printAndWrite(f, pages, dir);
    const QString text = test::PdfText(dir.filePath("impresso.pdf"));
    EXPECT_TRUE(text.contains("MUNICIPIO: SÃO JOÃO DO OESTE")) << text.toStdString();
    EXPECT_TRUE(text.contains("50.061.703,00"));  // 50 times the three amounts
    EXPECT_TRUE(test::PdfInfo(dir.filePath("impresso.pdf")).contains("(A4)"));
    EXPECT_EQ(test::PdfText(dir.filePath("gravado.pdf")), text);
}

// A character the report's font lacks is painted from another font: such a document goes through
// the painter's engine, and reads as the printed one does.
TEST(ReportOutput, CharactersTheFontLacksAreWrittenAsThePainterDrawsThem)
{
    QTemporaryDir dir;
    Fixture f;
    f.report.Get<report::Label>("CLI1").Caption = QStringLiteral("MUNICIPIO: SÃO JOÃO DO OESTE 市政府 \U0001D49C");
    printAndWrite(f, f.report.Paginate(), dir);
    const QString text = test::PdfText(dir.filePath("gravado.pdf"));
    EXPECT_TRUE(text.contains("SÃO JOÃO DO OESTE")) << text.toStdString();
    EXPECT_EQ(text, test::PdfText(dir.filePath("impresso.pdf")));
    EXPECT_TRUE(rt::Output("pdfinfo", {"-meta", dir.filePath("gravado.pdf")}).contains("<pdfaid:part>1</pdfaid:part>"));
}

// The same through a file device, which writes the PDF while it lays the report out: the character
// on the last page, where the batches of pages before it were already written.
TEST(ReportOutput, ACharacterTheFontLacksOnTheLastPageOfAFileDevice)
{
    report::AllowOpeningFiles(false);
    QTemporaryDir dir;
    Fixture f(3000, QString::fromUtf8("Convênio 中 \U0001F600 fim"));
    const PageList pages = f.report.Paginate();
    ASSERT_GT(pages.pages.size(), 70u);
    ASSERT_EQ(rt::PagesWith(pages, QString::fromUtf8("Convênio 中 \U0001F600 fim")),
              std::vector<int>{int(pages.pages.size()) - 1});
    f.writeTo(dir.filePath("direto.pdf"));
    EXPECT_EQ(filesIn(dir.path()), QStringList{"direto.pdf"});
    EXPECT_TRUE(test::PdfInfo(dir.filePath("direto.pdf")).contains(QRegularExpression(QStringLiteral("Pages: +%1\n").arg(pages.pages.size()))));
    f.report.WriteFile(pages, dir.filePath("inteiro.pdf"), report::FileFormat::Pdf);
    const QString text = test::PdfText(dir.filePath("direto.pdf"));
    EXPECT_TRUE(text.contains(QString::fromUtf8("Convênio"))) << text.right(2000).toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("1.001.234.060,00"))) << "the sum of 3000 rows";
    EXPECT_EQ(text, test::PdfText(dir.filePath("inteiro.pdf")));
}

// A file device writes the PDF while it lays the report out, letting written pages go; a second
// pass (the page count asked for) starts the file over. The file is the one written from the
// whole page list.
TEST(ReportOutput, FileWrittenWhileLaidOutIsTheSameAsFromThePages)
{
    report::AllowOpeningFiles(false);
    QTemporaryDir dir;
    for (bool total : {false, true}) {
        SCOPED_TRACE(total ? "page total printed" : "no page total");
        Fixture f(3000);
        f.report.TwoPass = true;
        if (total)
            f.report.Get<report::Label>("pExercicio").OnPrint = [&] {
                f.report.Get<report::Label>("pExercicio").Caption = QStringLiteral("EXERCÍCIO: 2023 (%1 páginas)").arg(f.report.PageCount());
            };
        const PageList pages = f.report.Paginate();
        ASSERT_GT(pages.pages.size(), 80u);  // more than one batch of pages written while laid out
        f.report.WriteFile(pages, dir.filePath("inteiro.pdf"), report::FileFormat::Pdf);
        f.writeTo(dir.filePath("direto.pdf"));
        const QString whole = test::PdfText(dir.filePath("inteiro.pdf"));
        EXPECT_EQ(test::PdfText(dir.filePath("direto.pdf")), whole);
        EXPECT_EQ(whole.count(QStringLiteral("(%1 páginas)").arg(pages.pages.size())), total ? int(pages.pages.size()) : 0);
        EXPECT_EQ(rt::Output("pdffonts", {dir.filePath("direto.pdf")}).count('\n'), 6) << "four faces, each once";
        EXPECT_EQ(filesIn(dir.path()), (QStringList{"direto.pdf", "inteiro.pdf"}));
    }
}

TEST(ReportOutput, XlsxHoldsTextsAndAmountsAsNumbers)
{
    report::AllowOpeningFiles(false);
    QTemporaryDir dir;
    const QString path = dir.filePath("quadro.xlsx");
    Fixture f;
    f.report.Xlsx.OpenAfterWriting = true;  // the process forbids it: nothing opens during the test
    f.writeTo(path);
    EXPECT_EQ(filesIn(dir.path()), QStringList{"quadro.xlsx"});
    EXPECT_EQ(rt::Output("unzip", {"-tq", path}).left(2), "No") << "archive intact after the rewrite";

    const QString sheet = unzipped(path, "xl/worksheets/sheet1.xml");
    for (const char* text : {"MUNICIPIO: SÃO JOÃO DO OESTE", "EXERCÍCIO: 2023", "Ação judicial nº 123", "SOMA", "Títulos"})
        EXPECT_TRUE(sheet.contains(QStringLiteral("<t>%1</t>").arg(QString::fromUtf8(text)))) << text;
    // amounts are numbers (<v>), not texts, in the same column
    QStringList numbers;
    const QRegularExpression cell("<c r=\"([A-Z]+)(\\d+)\" s=\"\\d+\"><v>([^<]+)</v></c>");
    QString column;
    for (auto it = cell.globalMatch(sheet); it.hasNext();) {
        const auto m = it.next();
        numbers << m.captured(3);
        if (column.isEmpty())
            column = m.captured(1);
        EXPECT_EQ(m.captured(1), column);
    }
    EXPECT_EQ(numbers, (QStringList{"1234.56", "-0.5", "1000000", "1001234.06"}));
    EXPECT_FALSE(sheet.contains("<t>1.234,56</t>"));
    EXPECT_TRUE(unzipped(path, "xl/styles.xml").contains("formatCode=\"#,0.00;-#,0.00\""));
    EXPECT_TRUE(unzipped(path, "docProps/app.xml").contains("<Application>VELD 8.0</Application>"));
    EXPECT_TRUE(unzipped(path, "docProps/core.xml").contains(QStringLiteral("<dc:creator>%1</dc:creator>").arg(kAuthor)));
}

// A report of several pages as the statements make them: a page header with the title and the
// column heads (one wrapped), dates, names wider than their box, amounts, a list whose title repeats
// on every page it continues on, and a page footer.
const char* const kPagesLayout = R"json({
  "name": "Relatorio", "title": "Pagamentos: 31/12/2023",
  "page": {"size": "A4", "orientation": "landscape", "margins": {"top": 6.35, "bottom": 6.35, "left": 4, "right": 4}},
  "pipeline": "T",
  "bands": {
    "header": {"height": 22, "components": [
      {"type": "label", "caption": "DEMONSTRATIVO DE PAGAMENTOS", "width": 289, "height": 6, "align": "center",
       "font": {"family": "Arial", "size": 12, "bold": true}},
      {"type": "label", "caption": "DATA", "left": 2, "top": 12, "width": 20, "height": 4, "align": "center",
       "font": {"family": "Times New Roman", "size": 7, "bold": true}},
      {"type": "label", "caption": "CREDOR", "left": 25, "top": 12, "width": 20, "height": 4,
       "font": {"family": "Times New Roman", "size": 7, "bold": true}},
      {"type": "label", "caption": "VALOR PROCESSADO R$", "left": 170, "top": 10, "width": 20, "height": 9, "align": "center",
       "wordWrap": true, "font": {"family": "Times New Roman", "size": 7, "bold": true}}]},
    "detail": {"height": 4, "components": [
      {"type": "dbtext", "field": "DATA", "left": 2, "top": 0.5, "width": 20, "height": 3, "align": "center",
       "font": {"family": "Times New Roman", "size": 7}},
      {"type": "dbtext", "field": "NOME", "left": 25, "top": 0.5, "width": 20, "height": 3,
       "font": {"family": "Times New Roman", "size": 7}},
      {"type": "dbtext", "field": "VALOR", "left": 170, "top": 0.5, "width": 20, "height": 3, "align": "right",
       "displayFormat": "#,0.00;-#,0.00", "font": {"family": "Times New Roman", "size": 7}}]},
    "summary": {"height": 5, "components": [
      {"type": "subreport", "name": "lista", "width": 289, "height": 5, "pipeline": "L", "titleEveryPage": true,
       "bands": {"title": {"height": 6, "components": [
                   {"type": "label", "caption": "ANULAÇÕES DO EXERCÍCIO", "left": 2, "width": 100, "height": 5,
                    "font": {"family": "Arial", "size": 8, "bold": true}}]},
                 "detail": {"height": 4, "components": [
                   {"type": "dbtext", "field": "VALOR", "left": 170, "top": 0.5, "width": 20, "height": 3, "align": "right",
                    "displayFormat": "#,0.00;-#,0.00", "font": {"family": "Times New Roman", "size": 7}}]}}}]},
    "footer": {"height": 6, "components": [
      {"type": "label", "caption": "Emitido pelo VELD", "left": 2, "width": 60, "height": 4,
       "font": {"family": "Arial", "size": 7}}]}
  }})json";

TEST(ReportOutput, XlsxKeepsEveryTextWholeAndPageHeadsOnce)
{
    report::AllowOpeningFiles(false);
    std::vector<QVariantList> rows, list;
    for (int i = 0; i < 120; ++i)
        rows.push_back({QDate(2023, 1, 1).addDays(i), i % 3 ? QStringLiteral("Ana") : QStringLiteral("Construtora Alvorada do Vale Ltda."),
                        1000.25 * i});
    for (int i = 0; i < 60; ++i)
        list.push_back({-10.5 * i});
    auto t = rt::Table({{"DATA", db::FieldType::Date}, {"NOME", db::FieldType::String, 60}, {"VALOR", db::FieldType::Float}}, rows);
    auto l = rt::Table({{"VALOR", db::FieldType::Float}}, list);
    Report r;
    r.LoadFromJson(kPagesLayout);
    r.SetPipeline("T", t.get());
    r.SetPipeline("L", l.get());
    r.Xlsx.ExportedKinds = report::ekText;
    const PageList pages = r.Paginate();
    ASSERT_GE(pages.pages.size(), 4u);
    QTemporaryDir dir;
    const QString path = dir.filePath("pagamentos.xlsx");
    r.WriteFile(pages, path, report::FileFormat::Xlsx);

    const test::Sheet sheet = test::ReadSheet(path);
    ASSERT_TRUE(sheet.ok);
    EXPECT_EQ(sheet.name, "Pagamentos- 31-12-2023");
    EXPECT_EQ(test::CutCells(sheet), QStringList());
    QMap<QString, int> texts;
    QList<double> dates, amounts;
    for (const test::SheetCell& c : sheet.cells) {
        if (!c.number)
            ++texts[c.text];
        else if (c.IsDate())
            dates << c.value;
        else
            amounts << c.value;
    }
    // what every page prints is in the sheet once: the title, the heads (the wrapped one in one
    // cell), the list's title, the footer
    for (const char* once : {"DEMONSTRATIVO DE PAGAMENTOS", "DATA", "CREDOR", "VALOR PROCESSADO R$", "ANULAÇÕES DO EXERCÍCIO",
                             "Emitido pelo VELD"})
        EXPECT_EQ(texts.value(QString::fromUtf8(once)), 1) << once;
    // every row once, its date a date cell (the day's serial, shown dd/mm/yyyy) and its amount a number
    ASSERT_EQ(dates.size(), 120);
    EXPECT_EQ(dates.first(), 44927);  // 1 January 2023
    EXPECT_EQ(dates.last(), 44927 + 119);
    EXPECT_EQ(amounts.size(), 180);
    for (const test::SheetCell& c : sheet.cells) {
        if (c.IsDate()) {
            EXPECT_EQ(c.format, "dd/mm/yyyy");
        }
    }
    // the heads stand above the first row, the names (wider than their box in the pages) whole
    const test::SheetCell* head = nullptr;
    for (const test::SheetCell& c : sheet.cells)
        if (c.text == "VALOR PROCESSADO R$")
            head = &c;
    ASSERT_TRUE(head);
    EXPECT_TRUE(head->wrap);
    EXPECT_EQ(texts.value("Construtora Alvorada do Vale Ltda."), 40);
}

TEST(ReportOutput, XlsxOfAReportWithoutRowsIsAnEmptySheet)
{
    report::AllowOpeningFiles(false);
    QTemporaryDir dir;
    Fixture f(0);
    f.writeTo(dir.filePath("vazio.xlsx"));
    EXPECT_EQ(rt::Output("unzip", {"-tq", dir.filePath("vazio.xlsx")}).left(2), "No");
    const test::Sheet sheet = test::ReadSheet(dir.filePath("vazio.xlsx"));
    EXPECT_TRUE(sheet.ok);
    EXPECT_EQ(sheet.name, "Quadro de teste");
    EXPECT_TRUE(sheet.cells.empty());
}

TEST(ReportOutput, SheetNamesFollowTheSpreadsheetRules)
{
    struct Case {
        const char* title;
        const char* sheet;
    };
    const Case cases[] = {
        {"Quadro 02", "Quadro 02"},
        {"Saldos em 31/12/2023", "Saldos em 31-12-2023"},
        {"[Anexo]: a*b?c\\d", "-Anexo-- a-b-c-d"},
        {"Demonstração da origem e aplicação de recursos", "Demonstração da origem e aplica"},
        {"'Quadro'", "Quadro"},
        {"", "Relatório"},
        {"  ''  ", "Relatório"},
        {"Demonstração dos créditos em a😀 abertos", "Demonstração dos créditos em a"},  // not half a character
    };
    for (const Case& c : cases)
        EXPECT_EQ(report::SheetName(QString::fromUtf8(c.title)), QString::fromUtf8(c.sheet)) << c.title;
}

TEST(ReportOutput, XlsxWriteKilledHalfwayLeavesNothingBehind)
{
    // a write that exceeds the file size limit is ended by the system (SIGXFSZ) as a full disk
    // or a kill would end it: no temporary folder or file may stay, in the temporary folder
    // or beside the file
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // the death test runs this test again in a new process, which uses the first one's folder
    const char* const kFolder = "VELD_TEST_KILLED_WRITE_DIR";
    std::unique_ptr<QTemporaryDir> dir;
    if (!qEnvironmentVariableIsSet(kFolder)) {
        dir = std::make_unique<QTemporaryDir>();
        QDir(dir->path()).mkdir("temp");
        QDir(dir->path()).mkdir("out");
        qputenv(kFolder, dir->path().toUtf8());
    }
    const QString root = qEnvironmentVariable(kFolder);
    EXPECT_EXIT(
        {
            qputenv("TMPDIR", (root + "/temp").toUtf8());
            report::AllowOpeningFiles(false);
            Fixture f(20000);
            const PageList pages = f.report.Paginate();
            std::signal(SIGXFSZ, SIG_DFL);
            rlimit small{};
            getrlimit(RLIMIT_FSIZE, &small);
            small.rlim_cur = 16 * 1024;
            setrlimit(RLIMIT_FSIZE, &small);
            f.report.WriteFile(pages, root + "/out/grande.xlsx", report::FileFormat::Xlsx);
            std::exit(0);
        },
        testing::KilledBySignal(SIGXFSZ), "");
    EXPECT_EQ(QDir(root + "/temp").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    EXPECT_EQ(QDir(root + "/out").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    qunsetenv(kFolder);
}

// ---------------------------------------------------------------------------------------------
// Bad input

namespace {

QString errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const report::EReportError& e) {
        return e.Message();
    }
    return QStringLiteral("(no error)");
}

}  // namespace

TEST(ReportBadInput, LayoutErrorsNameWhatIsWrong)
{
    struct Case {
        const char* json;
        const char* mentions;
    };
    const Case cases[] = {
        {R"({"bands": {"detail": {"height": 5, "components": [{"type": "label", "name": "x", "captoin": "a"}]}}})", "captoin"},
        {R"({"bands": {"detail": {"components": [{"type": "chart", "name": "grafico"}]}}})", "chart"},
        {R"({"bands": {"detail": {"components": [{"type": "label", "name": "dup"}, {"type": "line", "name": "DUP"}]}}})", "DUP"},
        {R"({"bands": {"detail": {"components": [{"type": "dbtext", "name": "semPipe", "field": "VALOR"}]}}})", "VALOR"},
        {R"({"pipeline": "T", "groups": [{"name": "g"}]})", "field"},
        {R"({"page": {"size": "A5"}})", "A5"},
        {R"({"device": "fax"})", "fax"},
        {R"({"bands": {"detail": {"height": "alto"}}})", "height"},
        {R"({"bands": )", "JSON"},
        {R"({"preview": {"zoom": 1e29}})", "zoom fora de 10 a 800"},  // beyond an int
        {R"({"preview": {"zoom": -3e9}})", "zoom fora de 10 a 800"},
        {R"({"preview": {"zoom": 801}})", "zoom fora de 10 a 800"},
    };
    for (const Case& c : cases) {
        Report r;
        const QString message = errorOf([&] { r.LoadFromJson(c.json, "teste.json"); });
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.mentions))) << c.json << " -> " << message.toStdString();
        EXPECT_TRUE(message.contains("teste.json")) << message.toStdString();
    }
}

TEST(ReportBadInput, UnknownNamesFieldsAndPipelines)
{
    Fixture f;
    EXPECT_TRUE(errorOf([&] { f.report.Get<report::Label>("naoExiste"); }).contains("naoExiste"));
    EXPECT_TRUE(errorOf([&] { f.report.Get<report::DBText>("cli1"); }).contains("não é do tipo esperado"));
    EXPECT_TRUE(errorOf([&] { f.report.SetPipeline("Outro", f.table.get()); }).contains("Outro"));

    Report r;
    r.LoadFromJson(QByteArray(kLayout).replace("\"field\": \"TITCO\"", "\"field\": \"TITULO\""));
    EXPECT_TRUE(errorOf([&] { r.Paginate(); }).contains("pipeline \"CdsTemp\" não foi ligado"));
    r.SetPipeline("CdsTemp", f.table.get());
    const QString message = errorOf([&] { r.Paginate(); });
    EXPECT_TRUE(message.contains("\"TITULO\"") && message.contains("CdsTemp")) << message.toStdString();

    auto closed = rt::Table({{"TITCO", db::FieldType::String, 90}, {"INICIAL", db::FieldType::Float}}, {});
    closed->Close();
    f.report.SetPipeline("CdsTemp", closed.get());
    EXPECT_TRUE(errorOf([&] { f.report.Paginate(); }).contains("fechado"));
}

TEST(ReportBadInput, DisplayFormatsThatCannotApply)
{
    auto t = rt::Table({{"DATA", db::FieldType::Date}, {"VALOR", db::FieldType::Float}, {"BANCO", db::FieldType::String, 3}},
                       {{QDate(2023, 12, 31), 10.0, "1"}, {QDate(2023, 1, 2), 20.0, "CEF"}});
    auto layout = [](const char* field, const char* format) {
        return QStringLiteral(R"({"pipeline": "T", "bands": {"detail": {"height": 5, "components": [
                 {"type": "dbtext", "name": "campo", "field": "%1", "width": 30, "height": 5, "displayFormat": "%2"}]}}})")
            .arg(field, format)
            .toUtf8();
    };
    struct Case {
        const char* field;
        const char* format;
        const char* error;  // null: prints
    };
    const Case cases[] = {
        {"DATA", "#,0.00", "\"DATA\" (Date)"},
        {"VALOR", "abc", "\"abc\""},
        {"VALOR", "'#,0.00", "\"'#,0.00\""},
        {"BANCO", "000", nullptr},  // a code kept as text: "001", and "CEF" as it is
    };
    for (const Case& c : cases) {
        Report r;
        r.LoadFromJson(layout(c.field, c.format));
        r.SetPipeline("T", t.get());
        if (!c.error) {
            EXPECT_EQ(rt::TextsOf(r.Paginate().pages[0]), (QStringList{"001", "CEF"}));
            continue;
        }
        const QString message = errorOf([&] { r.Paginate(); });
        EXPECT_TRUE(message.contains(c.error) && message.contains("campo")) << message.toStdString();
    }
    // changed in an event: refused when it is used
    Report r;
    r.LoadFromJson(layout("VALOR", "#,0.00"));
    r.SetPipeline("T", t.get());
    r.Get<report::DBText>("campo").OnPrint = [&] { r.Get<report::DBText>("campo").DisplayFormat = "R$"; };
    EXPECT_TRUE(errorOf([&] { r.Paginate(); }).contains("\"R$\""));
}

TEST(ReportBadInput, UnwritableFilesRaiseWithThePathAndLeaveNothing)
{
    report::AllowOpeningFiles(false);
    QTemporaryDir dir;
    for (const char* name : {"quadro.pdf", "quadro.xlsx"}) {
        SCOPED_TRACE(name);
        Fixture f;
        const QString missing = dir.filePath(QStringLiteral("nao/existe/%1").arg(name));
        const QString message = errorOf([&] { f.writeTo(missing); });
        EXPECT_TRUE(message.contains(missing)) << message.toStdString();
        EXPECT_FALSE(QFile::exists(missing));

        if (geteuid() != 0) {
            QDir(dir.path()).mkdir("somente-leitura");
            const QString locked = dir.filePath(QStringLiteral("somente-leitura/%1").arg(name));
            QFile::setPermissions(dir.filePath("somente-leitura"), QFile::ReadOwner | QFile::ExeOwner);
            EXPECT_TRUE(errorOf([&] { f.writeTo(locked); }).contains(locked));
            EXPECT_FALSE(QFile::exists(locked));
        }
    }
}

TEST(ReportBadInput, DiskFullLeavesNoPartialFile)
{
    // the file size limit stands for a full disk: writes beyond it fail as they would
    report::AllowOpeningFiles(false);
    QTemporaryDir dir;
    Fixture f(3000);
    const PageList pages = f.report.Paginate();
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 4 * 1024;  // both outputs are larger
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QStringList messages;
    for (const char* name : {"grande.pdf", "grande.xlsx"})
        messages << errorOf([&] { f.report.WriteFile(pages, dir.filePath(name), report::FileFormat::Pdf); });
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_TRUE(messages[0].contains(dir.filePath("grande.pdf"))) << messages[0].toStdString();
    EXPECT_TRUE(messages[1].contains(dir.filePath("grande.xlsx"))) << messages[1].toStdString();
    EXPECT_EQ(filesIn(dir.path()), QStringList()) << "neither the file nor its temporary stays";
}

TEST(ReportFonts, LayoutFamiliesResolveToInstalledMetricTwins)
{
    report::InstallFontSubstitutions();
    struct Case {
        const char* family;
        const char* installed;
    };
    for (const Case& c : {Case{"Arial", "Liberation Sans"}, Case{"Times New Roman", "Liberation Serif"},
                          Case{"Courier New", "Liberation Mono"}, Case{"Draft 10cpi", "Liberation Mono"},
                          Case{"Tahoma", "Liberation Sans"}, Case{"MS Sans Serif", "Liberation Sans"}}) {
        report::FontSpec fontSpec;
        fontSpec.family = c.family;
        EXPECT_EQ(QFontInfo(report::MakeFont(fontSpec)).family(), c.installed) << c.family;
        EXPECT_EQ(QFontInfo(QFont(c.family)).family(), c.installed) << c.family << " through Qt's substitutions";
    }
    // the printer font keeps its pitch: ten characters to the inch at 12 pt
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(47244);
    device.setDotsPerMeterY(47244);
    report::FontSpec draft;
    draft.family = "Draft 10cpi";
    draft.size = 12;
    EXPECT_NEAR(QFontMetricsF(report::MakeFont(draft), &device).horizontalAdvance("0123456789"), 1200, 1);
}
