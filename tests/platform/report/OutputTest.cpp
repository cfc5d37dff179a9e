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
#include "platform/rtl/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QMap>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>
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

// The title and the author are written twice, in the document information and in the XMP packet
// (XML), and PDF/A wants both alike: whatever characters they hold, the packet stays well-formed
// XML and says what the information says, with either writer.
TEST(ReportOutput, MetadataStaysWellFormedWhateverTheTitleHolds)
{
    report::AllowOpeningFiles(false);
    QTemporaryDir dir;
    for (bool painter : {false, true}) {
        SCOPED_TRACE(painter ? "through the painter's engine" : "written directly");
        Fixture f;
        f.report.Title = QStringLiteral("Quadro\x01 02\t<anexo> & \"notas\"") + QChar(0xfffe) + QChar(0xd800) + u'.';
        f.report.Pdf.Author = QStringLiteral("Tarquend\x1b Ltda.");
        if (painter)
            f.report.Get<report::Label>("CLI1").Caption = QStringLiteral("MUNICIPIO: 市政府");
        const QString path = dir.filePath(painter ? "pintado.pdf" : "direto.pdf");
        f.report.WriteFile(f.report.Paginate(), path, report::FileFormat::Pdf);

        const QString meta = rt::Output("pdfinfo", {"-meta", path});
        QXmlStreamReader xml(meta);
        QStringList open;
        QMap<QString, QString> values;  // dc:title, dc:creator
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement())
                open << xml.name().toString();
            else if (xml.isEndElement())
                open.removeLast();
            else if (xml.isCharacters() && open.size() >= 3 && open.last() == "li")
                values[open[open.size() - 3]] += xml.text();
        }
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString() << "\n" << meta.toStdString();
        EXPECT_TRUE(meta.contains("<pdfaid:part>1</pdfaid:part>"));
        EXPECT_EQ(values.value("title"), "Quadro  02 <anexo> & \"notas\".");
        EXPECT_EQ(values.value("creator"), "Tarquend  Ltda.");
        const QString info = rt::Output("pdfinfo", {path});
        EXPECT_TRUE(info.contains(QRegularExpression("Title: +" + QRegularExpression::escape(values.value("title")) + "\n")))
            << info.toStdString();
        EXPECT_TRUE(info.contains(QRegularExpression("Author: +Tarquend  Ltda.\n"))) << info.toStdString();
    }
}

namespace {

// The pages printed to "impresso.pdf" through Qt's painter and written to "gravado.pdf" in `dir`.
void printAndWrite(const Report& r, const PageList& pages, const QTemporaryDir& dir)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("impresso.pdf"));
    r.PrintToPrinter(pages, printer);
    r.WriteFile(pages, dir.filePath("gravado.pdf"), report::FileFormat::Pdf);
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
    printAndWrite(f.report, pages, dir);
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
    printAndWrite(f.report, f.report.Paginate(), dir);
    const QString text = test::PdfText(dir.filePath("gravado.pdf"));
    EXPECT_TRUE(text.contains("SÃO JOÃO DO OESTE")) << text.toStdString();
    EXPECT_EQ(text, test::PdfText(dir.filePath("impresso.pdf")));
    EXPECT_TRUE(rt::Output("pdfinfo", {"-meta", dir.filePath("gravado.pdf")}).contains("<pdfaid:part>1</pdfaid:part>"));
}

// The painter takes U+009C for the separator of a text's length variants and drew only what came
// before it: printed and written, such a text shows whole.
TEST(ReportOutput, ATextHoldingAStringTerminatorPrintsWhole)
{
    QTemporaryDir dir;
    Fixture f(3, QStringLiteral("Convênio\u009cnº 12/2023 fim"));
    printAndWrite(f.report, f.report.Paginate(), dir);
    for (const char* file : {"impresso.pdf", "gravado.pdf"}) {
        SCOPED_TRACE(file);
        const QString text = test::PdfText(dir.filePath(file));
        EXPECT_TRUE(text.contains("Convênio")) << text.toStdString();
        EXPECT_TRUE(text.contains("12/2023 fim")) << text.toStdString();
    }
}

namespace {

// The words of a PDF as a reader finds them, with where each begins and ends on its page (points).
struct Word {
    QString text;
    double left, right, top;
};

std::vector<Word> wordsOf(const QString& path)
{
    std::vector<Word> out;
    const QString html = rt::Output("pdftotext", {"-bbox", path, "-"});
    const QRegularExpression word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re");
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        out.push_back({m.captured(4), m.captured(1).toDouble(), m.captured(3).toDouble(), m.captured(2).toDouble()});
    }
    return out;
}

}  // namespace

// Characters the painter's engine shapes: a soft hyphen shows only where the line ends, a letter
// followed by its accents is the accented letter, accents with no such letter are placed by the
// painter; an empty line may be in a font of its own. The written file reads as the printed one,
// word for word, each word where the printer puts it (centred and right-aligned lines measured alike).
TEST(ReportOutput, ShapedCharactersAreWrittenAsThePainterDrawsThem)
{
    struct Case {
        const char16_t* text;
        report::Align align;
        const char* reads;
    };
    const Case cases[] = {
        {u"Santa Au\u00ADrora do Sul", report::Align::Center, "Santa Aurora do Sul"},
        {u"Santa Au\u00ADrora", report::Align::Right, "Santa Aurora"},
        {u"Jose\u0301 da Conceic\u0327a\u0303o", report::Align::Center, "José da Conceição"},
        {u"Au\u00AD", report::Align::Right, "Au-"},
        {u"Ox\u0301 Aq\u0323", report::Align::Center, nullptr},  // no such letters
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        Report r;
        r.LoadFromJson(R"json({
          "name": "Texto", "page": {"size": "A4", "margins": {"top": 10, "bottom": 10, "left": 10, "right": 10}},
          "bands": {"detail": {"height": 30, "components": [
            {"type": "label", "name": "linha", "left": 20, "top": 5, "width": 150, "height": 6,
             "font": {"family": "Arial", "size": 12}},
            {"type": "label", "caption": "\n", "left": 20, "top": 15, "width": 50, "height": 8,
             "font": {"family": "Courier New", "size": 9, "italic": true}}]}}})json");
        r.Get<report::Label>("linha").Caption = text;
        r.Get<report::Label>("linha").Alignment = c.align;
        QTemporaryDir dir;
        printAndWrite(r, r.Paginate(), dir);
        const std::vector<Word> printed = wordsOf(dir.filePath("impresso.pdf"));
        const std::vector<Word> written = wordsOf(dir.filePath("gravado.pdf"));
        QStringList reads;
        for (const Word& w : written)
            reads << w.text;
        if (c.reads) {
            EXPECT_EQ(reads.join(u' '), QString::fromUtf8(c.reads));
        }
        ASSERT_EQ(written.size(), printed.size()) << reads.join(u' ').toStdString();
        for (size_t i = 0; i < written.size(); ++i) {
            EXPECT_EQ(written[i].text, printed[i].text);
            EXPECT_NEAR(written[i].left, printed[i].left, 0.05) << written[i].text.toStdString();
            EXPECT_NEAR(written[i].right, printed[i].right, 0.05) << written[i].text.toStdString();
            EXPECT_NEAR(written[i].top, printed[i].top, 0.05) << written[i].text.toStdString();
        }
    }
}

// A line without text (the break ending a caption) in a font no other text uses: nothing to draw,
// no font to embed.
TEST(ReportOutput, PdfOfAnEmptyLineInAFontOfItsOwn)
{
    Report r;
    r.LoadFromJson(R"({"bands": {"detail": {"height": 10, "components": [
        {"type": "label", "caption": "Saldo", "width": 50, "height": 5},
        {"type": "label", "caption": "\n", "top": 5, "width": 50, "height": 5, "font": {"family": "Courier New"}}]}}})");
    QTemporaryDir dir;
    const QString path = dir.filePath("linha.pdf");
    r.WriteFile(r.Paginate(), path, report::FileFormat::Pdf);
    EXPECT_EQ(test::PdfWords(path).trimmed(), "Saldo");
    EXPECT_EQ(rt::Output("pdffonts", {path}).count('\n'), 3) << "one face";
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

// A group kept together is laid out whole before any of it is placed: groups of several pages,
// over batches of pages written while laid out, read as the whole page list does, row for row
// and amount for amount.
TEST(ReportOutput, KeptGroupsOfManyPagesWrittenWhileLaidOutKeepTheirTexts)
{
    report::AllowOpeningFiles(false);
    constexpr int kGroups = 3, kRows = 3000;
    std::vector<QVariantList> rows;
    for (int i = 0; i < kGroups * kRows; ++i)
        rows.push_back({QStringLiteral("Unidade %1").arg(i / kRows + 1), QStringLiteral("Credor número %1").arg(i + 1),
                        (i + 1) * 1.01});
    auto t = rt::Table({{"UNIDADE", db::FieldType::String, 20}, {"NOME", db::FieldType::String, 40},
                        {"VALOR", db::FieldType::Float}},
                       rows);
    Report r;
    r.LoadFromJson(R"json({
      "name": "Grupos", "page": {"size": "A4", "margins": {"top": 10, "bottom": 10, "left": 10, "right": 10}},
      "pipeline": "T",
      "groups": [{"name": "g", "field": "UNIDADE", "keepTogether": true,
                  "header": {"height": 8, "components": [{"type": "dbtext", "field": "UNIDADE", "width": 60, "height": 6}]},
                  "footer": {"height": 8, "components": [
                    {"type": "dbcalc", "field": "VALOR", "reset": "g", "left": 100, "width": 60, "height": 6, "align": "right",
                     "displayFormat": "#,0.00;-#,0.00"}]}}],
      "bands": {"detail": {"height": 8, "components": [
        {"type": "dbtext", "field": "NOME", "width": 80, "height": 6},
        {"type": "dbtext", "field": "VALOR", "left": 100, "width": 60, "height": 6, "align": "right",
         "displayFormat": "#,0.00;-#,0.00"}]}}
    })json");
    r.SetPipeline("T", t.get());
    QTemporaryDir dir;
    const PageList pages = r.Paginate();
    ASSERT_GT(pages.pages.size(), 3 * 64u) << "several batches of pages written while laid out";
    r.WriteFile(pages, dir.filePath("inteiro.pdf"), report::FileFormat::Pdf);
    r.Device = report::Device::File;
    r.FileName = dir.filePath("direto.pdf");
    r.Print();

    const QString whole = test::PdfText(dir.filePath("inteiro.pdf"));
    const QString direct = test::PdfText(dir.filePath("direto.pdf"));
    // each row's name and amount on one line, and each group's sum, as the data make them
    const QRegularExpression row("Credor número (\\d+)\\s+(\\S+)");
    const QRegularExpression sum("^\\s+(\\S+)$", QRegularExpression::MultilineOption);
    for (const QString* text : {&whole, &direct}) {
        SCOPED_TRACE(text == &whole ? "from the page list" : "while laid out");
        const QRegularExpression amount("^\\d{1,3}(\\.\\d{3})*,\\d\\d$");
        const auto cents = [&](const QString& printed) { return amount.match(printed).hasMatch() ? rt::Cents(printed) : -1; };
        int seen = 0;
        QStringList wrong;
        for (auto it = row.globalMatch(*text); it.hasNext(); ++seen) {
            const auto m = it.next();
            if (cents(m.captured(2)) != m.captured(1).toLongLong() * 101)
                wrong << m.captured(0);
        }
        EXPECT_EQ(seen, kGroups * kRows);
        EXPECT_EQ(wrong.mid(0, 3), QStringList()) << wrong.size() << " rows read wrong";
        QList<qint64> sums, expected;
        for (auto it = sum.globalMatch(*text); it.hasNext();)
            sums << cents(it.next().captured(1));
        for (int g = 0; g < kGroups; ++g)  // 1.01 times the row numbers of the group
            expected << qint64(kRows) * (2 * g * kRows + kRows + 1) / 2 * 101;
        EXPECT_EQ(sums, expected);
    }
    const QStringList a = direct.split(u'\n'), b = whole.split(u'\n');
    const auto differ = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    EXPECT_TRUE(differ.first == a.end() && differ.second == b.end())
        << "line " << differ.first - a.begin() + 1 << " while laid out: " << (differ.first == a.end() ? "(end)" : differ.first->toStdString())
        << ", from the page list: " << (differ.second == b.end() ? "(end)" : differ.second->toStdString());
}

// Thousands of pages: the page tree holds them in arrays a PDF/A reader accepts (PDF 1.4 allows
// 8 191 entries), every page reached in its place.
TEST(ReportOutput, ThousandsOfPagesStayWithinTheArrayLimit)
{
    report::AllowOpeningFiles(false);
    constexpr int kPages = 9000;
    std::vector<QVariantList> rows;
    for (int i = 1; i <= kPages; ++i)
        rows.push_back({QStringLiteral("Folha %1").arg(i)});
    auto t = rt::Table({{"NOME", db::FieldType::String, 20}}, rows);
    Report r;
    r.LoadFromJson(R"json({
      "name": "Folhas", "page": {"size": "A4", "margins": {"top": 10, "bottom": 10, "left": 10, "right": 10}},
      "pipeline": "T",
      "bands": {"detail": {"height": 270, "components": [{"type": "dbtext", "field": "NOME", "width": 60, "height": 6}]}}
    })json");
    r.SetPipeline("T", t.get());
    r.Pdf.PdfA = true;
    QTemporaryDir dir;
    const QString path = dir.filePath("folhas.pdf");
    r.Device = report::Device::File;
    r.FileName = path;
    r.Print();

    // a reader walks the tree to every page
    const QString sizes = rt::Output("pdfinfo", {"-f", "1", "-l", QString::number(kPages), path});
    EXPECT_EQ(sizes.count(QRegularExpression("Page +\\d+ size: +595(\\.\\d+)? x 842")), kPages);
    for (int page : {1, 64, 65, 4097, kPages}) {
        const QString n = QString::number(page);
        EXPECT_EQ(rt::Output("pdftotext", {"-f", n, "-l", n, path, "-"}).trimmed(), "Folha " + n);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    int largest = 0, nodes = 0;
    for (auto it = QRegularExpression(R"(/Kids \[([^\]]*)\])").globalMatch(QString::fromLatin1(pdf)); it.hasNext(); ++nodes)
        largest = std::max(largest, int(it.next().captured(1).count(" R")));
    EXPECT_GT(nodes, 1);
    EXPECT_LT(largest, 8191);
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

namespace {

// A JSON string holding `text` exactly: every character beyond ASCII, and every control character,
// as its \u escape (a half surrogate pair included).
QByteArray jsonString(const QString& text)
{
    QByteArray out = "\"";
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x20 || u >= 0x7f || u == '"' || u == '\\')
            out += "\\u" + QByteArray::number(u, 16).rightJustified(4, '0');
        else
            out += char(u);
    }
    return out + '"';
}

}  // namespace

// Texts whatever their characters: a character beyond the first 65 536, half of one at the end of
// a text and its other half at the start of the next, characters XML cannot hold, texts that look
// like the format's own escapes, XML's own characters. Every part of the package stays well-formed
// and every text reads back as it was, in captions and in data.
TEST(ReportOutput, XlsxTextsReadBackAsWrittenWhateverTheirCharacters)
{
    report::AllowOpeningFiles(false);
    const QString texts[] = {
        QString::fromUtf8("Ação nº 1 😀 e €"),
        QStringLiteral("fim ") + QChar(0xD83D),
        QString(QChar(0xDE00)),
        QChar(0xDE00) + QStringLiteral(" início"),
        QStringLiteral("não são caracteres: ") + QChar(0xFFFE) + QChar(0xFFFF),
        QStringLiteral("controle: \x01 \x1f \x7f tab\t."),
        QStringLiteral("_x0041_ _x005F_ _x00e9_ _X0042_ a_b_x12_ _x1_ _x_ __x0041__ _x00041_"),
        QStringLiteral("_x0041\x01 e _x1") + QChar(0xD83D),  // the escape written next completes the form
        QStringLiteral("<&> \"'"),
    };
    const int n = int(std::size(texts));
    QByteArray labels;
    std::vector<QVariantList> rows;
    for (int i = 0; i < n; ++i) {
        labels += (i ? "," : "") + QByteArray(R"({"type": "label", "caption": )") + jsonString(texts[i])
                  + R"(, "top": )" + QByteArray::number(i * 5) + R"(, "width": 200, "height": 5})";
        rows.push_back({texts[i]});
    }
    const QByteArray layout = R"({"title": "Textos", "pipeline": "T", "bands": {
        "title": {"height": )" + QByteArray::number(n * 5) + R"(, "components": [)" + labels + R"(]},
        "detail": {"height": 5, "components": [{"type": "dbtext", "field": "TEXTO", "width": 200, "height": 5}]}}})";
    auto t = rt::Table({{"TEXTO", db::FieldType::String, 100}}, rows);
    Report r;
    r.LoadFromJson(layout);
    r.SetPipeline("T", t.get());
    // a title set in code: what a file cannot hold is left out of the sheet's name and the title
    r.Title = QStringLiteral("Textos\x01 ") + QChar(0xFFFE) + QChar(0xD83D) + QStringLiteral("raros\t");
    QTemporaryDir dir;
    const QString path = dir.filePath("textos.xlsx");
    r.WriteFile(r.Paginate(), path, report::FileFormat::Xlsx);

    EXPECT_EQ(test::MalformedParts(path), QStringList());
    const test::Sheet sheet = test::ReadSheet(path);
    ASSERT_TRUE(sheet.ok);
    EXPECT_EQ(sheet.name, "Textos raros");
    EXPECT_EQ(sheet.title, "Textos raros");
    QStringList expected, read;
    for (int pass = 0; pass < 2; ++pass)  // the captions, then the rows
        for (const QString& text : texts)
            expected << text;
    for (const test::SheetCell& c : sheet.cells)
        read << c.text;
    EXPECT_EQ(read, expected);

    // the lines of one box as the writer gets them: a pair cut between the lines, a carriage return
    PageList pages;
    pages.fonts.push_back(report::FontSpec());
    pages.pages.emplace_back();
    const QString lines[] = {QStringLiteral("quebra ") + QChar(0xD83D), QChar(0xDE00) + QStringLiteral(" fim"),
                             QStringLiteral("linha\rseguinte")};
    for (int i = 0; i < 3; ++i) {
        report::PageItem line;
        line.text = lines[i];
        line.y = 10 + 4 * float(i) + (i == 2 ? 10 : 0);
        line.w = 100;
        line.h = 4;
        pages.pages[0].items.push_back(line);
    }
    report::WriteXlsx(pages, path, report::XlsxSettings(), QStringLiteral("Linhas"));
    EXPECT_EQ(test::MalformedParts(path), QStringList());
    read.clear();
    for (const test::SheetCell& c : test::ReadSheet(path).cells)
        read << c.text;
    EXPECT_EQ(read, (QStringList{lines[0] + u' ' + lines[1], lines[2]}));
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
            test::LimitWrites(16 * 1024, true);
            f.report.WriteFile(pages, root + "/out/grande.xlsx", report::FileFormat::Xlsx);
            std::exit(0);
        },
        testing::KilledBySignal(SIGXFSZ), "");
    EXPECT_EQ(QDir(root + "/temp").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    EXPECT_EQ(QDir(root + "/out").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    qunsetenv(kFolder);
}

// A report meant for the preview and redirected to a file: the check run as its file starts stops
// the print there, before anything is written (the earlier file stays, nothing lies beside it), and
// lets it go on otherwise.
TEST(ReportOutput, RedirectedPreviewStopsBeforeItsFileWhenTheCheckSaysSo)
{
    report::AllowOpeningFiles(false);
    QTemporaryDir dir;
    struct Reset {
        ~Reset() { report::RedirectScreenToFile(QString()); }
    } reset;
    for (const char* name : {"quadro.pdf", "quadro.xlsx"}) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(name);
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("anterior");
        earlier.close();
        Fixture f;
        f.report.Device = report::Device::Screen;
        bool stop = true;
        int checks = 0;
        report::RedirectScreenToFile(path, [&] {
            ++checks;
            if (stop)
                rtl::Abort();
        });
        EXPECT_THROW(f.report.Print(), rtl::EAbort);
        ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
        EXPECT_EQ(earlier.readAll(), "anterior");
        earlier.close();
        EXPECT_EQ(filesIn(dir.path()), QStringList{name});

        stop = false;
        f.report.Print();
        EXPECT_EQ(checks, 2);
        ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
        EXPECT_TRUE(earlier.read(4) == (QByteArray(name).endsWith(".pdf") ? "%PDF" : "PK\x03\x04"));
        earlier.close();
        EXPECT_EQ(filesIn(dir.path()), QStringList{name});
        QFile::remove(path);
    }
}

// ---------------------------------------------------------------------------------------------
// Bad input


TEST(ReportBadInput, LayoutErrorsNameWhatIsWrong)
{
    // a format longer than a spreadsheet keeps (127 bytes), in characters of two bytes
    const QByteArray longFormat = R"({"pipeline": "T", "bands": {"detail": {"components": [
        {"type": "variable", "displayFormat": "#,0.00 )" + QString(61, QChar(0xe9)).toUtf8() + R"("}]}}})";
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
        // what goes into every file as it is: a title, a font's name, a display format
        {R"({"title": "Quadro\u0001"})", "title: o título tem o caractere de controle U+0001"},
        {R"({"name": "Quadro \ufffe"})", "name: o título tem o não-caractere U+FFFE"},
        {R"({"title": "Quadro \ud83d"})", "metade de um caractere (U+D83D)"},
        {R"({"bands": {"detail": {"components": [{"type": "label", "font": {"family": "Arial\t"}}]}}})",
         "family: a fonte tem o caractere de controle U+0009"},
        {R"({"pipeline": "T", "bands": {"detail": {"components": [
             {"type": "dbtext", "name": "valor", "field": "V", "displayFormat": "#,0.00\u0085"}]}}})",
         "(valor).displayFormat: o formato de exibição tem o caractere de controle U+0085"},
        {longFormat.constData(), "o formato de exibição tem mais de 127 bytes"},
    };
    for (const Case& c : cases) {
        Report r;
        const QString message = rt::ErrorOf([&] { r.LoadFromJson(c.json, "teste.json"); });
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.mentions))) << c.json << " -> " << message.toStdString();
        EXPECT_TRUE(message.contains("teste.json")) << message.toStdString();
    }
}

TEST(ReportBadInput, UnknownNamesFieldsAndPipelines)
{
    Fixture f;
    EXPECT_TRUE(rt::ErrorOf([&] { f.report.Get<report::Label>("naoExiste"); }).contains("naoExiste"));
    EXPECT_TRUE(rt::ErrorOf([&] { f.report.Get<report::DBText>("cli1"); }).contains("não é do tipo esperado"));
    EXPECT_TRUE(rt::ErrorOf([&] { f.report.SetPipeline("Outro", f.table.get()); }).contains("Outro"));

    Report r;
    r.LoadFromJson(QByteArray(kLayout).replace("\"field\": \"TITCO\"", "\"field\": \"TITULO\""));
    EXPECT_TRUE(rt::ErrorOf([&] { r.Paginate(); }).contains("pipeline \"CdsTemp\" não foi ligado"));
    r.SetPipeline("CdsTemp", f.table.get());
    const QString message = rt::ErrorOf([&] { r.Paginate(); });
    EXPECT_TRUE(message.contains("\"TITULO\"") && message.contains("CdsTemp")) << message.toStdString();

    auto closed = rt::Table({{"TITCO", db::FieldType::String, 90}, {"INICIAL", db::FieldType::Float}}, {});
    closed->Close();
    f.report.SetPipeline("CdsTemp", closed.get());
    EXPECT_TRUE(rt::ErrorOf([&] { f.report.Paginate(); }).contains("fechado"));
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
        const QString message = rt::ErrorOf([&] { r.Paginate(); });
        EXPECT_TRUE(message.contains(c.error) && message.contains("campo")) << message.toStdString();
    }
    // changed in an event: refused when it is used
    Report r;
    r.LoadFromJson(layout("VALOR", "#,0.00"));
    r.SetPipeline("T", t.get());
    r.Get<report::DBText>("campo").OnPrint = [&] { r.Get<report::DBText>("campo").DisplayFormat = "R$"; };
    EXPECT_TRUE(rt::ErrorOf([&] { r.Paginate(); }).contains("\"R$\""));

    // set in code with a character a spreadsheet cannot hold: refused when the spreadsheet is written
    Report x;
    x.LoadFromJson(layout("VALOR", "#,0.00"));
    x.SetPipeline("T", t.get());
    x.Get<report::DBText>("campo").DisplayFormat = QStringLiteral("#,0.00\x01");
    const PageList pages = x.Paginate();
    QTemporaryDir dir;
    const QString message = rt::ErrorOf([&] { x.WriteFile(pages, dir.filePath("f.xlsx"), report::FileFormat::Xlsx); });
    EXPECT_TRUE(message.contains("f.xlsx") && message.contains("formato de exibição") && message.contains("U+0001"))
        << message.toStdString();
    EXPECT_EQ(filesIn(dir.path()), QStringList());
}

TEST(ReportBadInput, UnwritableFilesRaiseWithThePathAndLeaveNothing)
{
    report::AllowOpeningFiles(false);
    QTemporaryDir dir;
    for (const char* name : {"quadro.pdf", "quadro.xlsx"}) {
        SCOPED_TRACE(name);
        Fixture f;
        const QString missing = dir.filePath(QStringLiteral("nao/existe/%1").arg(name));
        const QString message = rt::ErrorOf([&] { f.writeTo(missing); });
        EXPECT_TRUE(message.contains(missing)) << message.toStdString();
        EXPECT_FALSE(QFile::exists(missing));

        if (geteuid() != 0) {
            QDir(dir.path()).mkdir("somente-leitura");
            const QString locked = dir.filePath(QStringLiteral("somente-leitura/%1").arg(name));
            QFile::setPermissions(dir.filePath("somente-leitura"), QFile::ReadOwner | QFile::ExeOwner);
            EXPECT_TRUE(rt::ErrorOf([&] { f.writeTo(locked); }).contains(locked));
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
        messages << rt::ErrorOf([&] { f.report.WriteFile(pages, dir.filePath(name), report::FileFormat::Pdf); });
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
