// Texts longer than their box or their page, through the written files: a growing band taller than
// a page goes on over the next pages, one that cannot be split is refused, a box that does not grow
// shows what it holds, and a word wider than its box is cut between characters.

#include "ReportTestSupport.h"
#include "support/Spreadsheet.h"
#include "support/TestSupport.h"

#include "platform/report/Report.h"
#include "platform/report/ReportErrors.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using report::PageItem;
using report::PageList;
using report::Report;

namespace {

// Rows of one code and one text, under a page header and over a page footer; the detail band grows
// with its text, framed by a box and a left line that stretch with it and a bottom line.
const char* const kLongRows = R"json({
  "name": "Lista", "page": {"size": "A4", "margins": {"top": 10, "bottom": 10, "left": 10, "right": 10}},
  "pipeline": "T",
  "bands": {
    "header": {"height": 10, "components": [{"type": "label", "caption": "CABEÇALHO", "width": 100, "height": 5}]},
    "detail": {"height": 6, "grows": true, "components": [
      {"type": "shape", "width": 190, "height": 6, "pen": {"width": 0.5}, "stretchWithBand": true},
      {"type": "line", "position": "left", "left": 20, "width": 1, "height": 6, "stretchWithBand": true},
      {"type": "line", "position": "bottom", "width": 190, "height": 6, "stretchWithBand": true},
      {"type": "dbtext", "field": "CODIGO", "left": 1, "top": 1, "width": 18, "height": 4},
      {"type": "dbtext", "field": "TEXTO", "left": 22, "top": 1, "width": 160, "height": 4, "wordWrap": true, "grows": true,
       "font": {"family": "Arial", "size": %1}}]},
    "summary": {"height": 8, "components": [{"type": "label", "caption": "FIM", "top": 2, "width": 50, "height": 5}]},
    "footer": {"height": 10, "components": [{"type": "label", "caption": "RODAPÉ", "top": 2, "width": 50, "height": 5}]}
  }})json";

QString numberedLines(int n)
{
    QStringList lines;
    for (int i = 1; i <= n; ++i)
        lines << QStringLiteral("Linha %1").arg(i, n < 1000 ? 3 : 4, 10, QChar(u'0'));
    return lines.join(u'\n');
}

// Three rows, the second one's text of `lines` numbered lines, laid out by kLongRows.
struct LongRows {
    std::unique_ptr<db::ClientDataSet> table;
    Report report;
    explicit LongRows(int lines, int fontSize = 10, double headerHeight = 10)
        : table(rt::Table({{"CODIGO", db::FieldType::String, 10}, {"TEXTO", db::FieldType::Memo}},
                          {{"A-1", "Primeira"}, {"B-2", numberedLines(lines)}, {"C-3", "Última"}}))
    {
        report::AllowOpeningFiles(false);
        QString layout = QString::fromUtf8(kLongRows).arg(fontSize);
        layout.replace("\"header\": {\"height\": 10", QStringLiteral("\"header\": {\"height\": %1").arg(headerHeight));
        report.LoadFromJson(layout.toUtf8());
        report.SetPipeline("T", table.get());
    }
};

}  // namespace

TEST(ReportLongText, GrowingBandTallerThanAPageGoesOnOverTheNextPages)
{
    LongRows rows(150);
    Report& r = rows.report;
    const PageList pages = r.Paginate();
    // 150 lines of about 4 mm start under the first row, fill the next page's 257 mm and end on a third
    ASSERT_EQ(pages.pages.size(), 3u);
    const float bodyBottom = 297 - 10 - 10;
    for (size_t p = 0; p < pages.pages.size(); ++p) {
        for (const PageItem& it : pages.pages[p].items) {
            if (it.band == report::BandTag::PageFooter)
                continue;
            EXPECT_GE(it.y, 10 - 0.01f) << "page " << p + 1;
            EXPECT_LE(it.y + it.h, bodyBottom + 0.01f) << "page " << p + 1 << ": " << it.text.toStdString();
        }
    }
    EXPECT_EQ(rt::PagesWith(pages, "B-2"), std::vector<int>{0}) << "the band's fixed text stays on its first piece";
    EXPECT_EQ(rt::PagesWith(pages, "Linha 001"), std::vector<int>{0}) << "started where the first row ended";
    EXPECT_EQ(rt::PagesWith(pages, "FIM"), std::vector<int>{2});
    // the frame is cut at each page end: a piece of it on every page; the bottom line goes with the
    // last piece (rows A and C have their own frames and bottom lines)
    const PageItem* lastLine = rt::FindText(pages.pages[2], "Linha 150");
    ASSERT_NE(lastLine, nullptr);
    for (size_t p = 0; p < 3; ++p) {
        int frames = 0;
        std::vector<float> bottoms;
        for (const PageItem& it : pages.pages[p].items) {
            frames += it.kind == PageItem::Kind::Rect && it.x == 10 && it.w == 190;
            if (it.kind == PageItem::Kind::Line && it.w == 190)
                bottoms.push_back(it.y);
        }
        EXPECT_EQ(frames, p == 1 ? 1 : 2) << "page " << p + 1;
        EXPECT_EQ(bottoms.size(), p == 1 ? 0u : p == 0 ? 1u : 2u) << "page " << p + 1;
        if (p == 2) {
            ASSERT_FALSE(bottoms.empty());
            EXPECT_GT(bottoms[0], lastLine->y) << "under the band's last line";
        }
    }

    // the file device writes while it lays out; every line is read back once, in order, 3 pages
    QTemporaryDir dir;
    r.Device = report::Device::File;
    r.FileName = dir.filePath("lista.pdf");
    r.Print();
    ASSERT_TRUE(test::PdfInfo(r.FileName).contains(QRegularExpression("Pages: +3\n")));
    const QStringList printed = test::PdfText(r.FileName).split(u'\f');
    QStringList lines;
    for (int p = 0; p < 3; ++p) {
        EXPECT_TRUE(printed[p].contains("CABEÇALHO") && printed[p].contains("RODAPÉ")) << "page " << p + 1;
        for (const QString& l : printed[p].split(u'\n'))
            if (l.contains("Linha "))
                lines << l.mid(l.indexOf("Linha ")).trimmed();
    }
    EXPECT_EQ(lines.join(u'\n'), numberedLines(150));
    EXPECT_TRUE(printed[2].contains("Última") && printed[2].contains("FIM"));
}

// Two growing texts side by side, their lines of different heights: each page takes the lines
// that end above its bottom, the next one goes on with each text where it stopped.
TEST(ReportLongText, TextsSideBySideGoOnEachWhereItStopped)
{
    QStringList left, right;
    for (int i = 1; i <= 190; ++i)
        left << QStringLiteral("Esquerda %1").arg(i);
    for (int i = 1; i <= 100; ++i)
        right << QStringLiteral("Direita %1").arg(i);
    auto t = rt::Table({{"A", db::FieldType::Memo}, {"B", db::FieldType::Memo}}, {{left.join(u'\n'), right.join(u'\n')}});
    Report r;
    r.LoadFromJson(R"({"page": {"size": "A4", "margins": {"top": 10, "bottom": 10, "left": 10, "right": 10}},
      "pipeline": "T", "bands": {"detail": {"height": 6, "grows": true, "components": [
        {"type": "dbtext", "field": "A", "top": 1, "width": 60, "height": 4, "grows": true, "font": {"size": 9}},
        {"type": "dbtext", "field": "B", "left": 80, "top": 2.5, "width": 60, "height": 4, "grows": true, "font": {"size": 17}}]}}})");
    r.SetPipeline("T", t.get());
    const PageList pages = r.Paginate();
    ASSERT_EQ(pages.pages.size(), 3u);
    for (const auto& [x, lines] : {std::pair{10.0f, left}, std::pair{90.0f, right}}) {
        QStringList printed;
        for (size_t p = 0; p < pages.pages.size(); ++p) {
            float bottom = 0;
            for (const PageItem* it : rt::Texts(pages.pages[p])) {
                if (it->x != x)
                    continue;
                printed << it->text;
                EXPECT_GE(it->y, std::max(bottom, 10.0f) - 0.01f) << "page " << p + 1 << ": " << it->text.toStdString();
                EXPECT_LE(it->y + it->h, 287.01f) << "page " << p + 1 << ": " << it->text.toStdString();
                bottom = it->y + it->h;
            }
        }
        EXPECT_EQ(printed, lines);
    }
}

// A PDF written while laid out lets pages go as it writes them, and the characters only they show:
// a band going on over more pages than are kept reads the same as the file written from the whole
// page list (a use of freed characters shows under AddressSanitizer).
TEST(ReportLongText, BandOverManyPagesWrittenWhileLaidOutIsTheSameAsFromThePages)
{
    LongRows rows(9000);
    Report& r = rows.report;
    const PageList pages = r.Paginate();
    ASSERT_GT(pages.pages.size(), 140u);  // more than two batches of pages written while laid out
    QTemporaryDir dir;
    r.WriteFile(pages, dir.filePath("inteiro.pdf"), report::FileFormat::Pdf);
    r.Device = report::Device::File;
    r.FileName = dir.filePath("direto.pdf");
    r.Print();
    const QString whole = test::PdfText(dir.filePath("inteiro.pdf"));
    EXPECT_TRUE(whole.contains("Linha 9000"));
    EXPECT_TRUE(test::PdfText(r.FileName) == whole);
}

// A line of text taller than the room a page has below its header, or no room at all, cannot be
// split: the report fails, naming the band and the text, and no file is written.
TEST(ReportLongText, BandThatCannotBeSplitIsRefused)
{
    struct Case {
        const char* what;
        int fontSize;
        double headerHeight;
        const char* expected;
    };
    for (const Case& c : {Case{"a line taller than the page under its header", 200, 200,
                               "a banda \"detalhe\" não cabe numa página e não pode ser dividida: a linha \"Prim\" ocupa 81,"},
                          Case{"no room under the header", 10, 280,
                               "a banda \"detalhe\" não cabe numa página e não pode ser dividida: a linha \"A-1\" ocupa 4,1 mm e a página tem 0,0 mm livres"}}) {
        SCOPED_TRACE(c.what);
        LongRows rows(3, c.fontSize, c.headerHeight);
        Report& r = rows.report;
        QTemporaryDir dir;
        r.Device = report::Device::File;
        r.FileName = dir.filePath("lista.pdf");
        const QString message = rt::ErrorOf([&] { r.Print(); });
        EXPECT_TRUE(message.startsWith("Relatório \"Lista\": ")) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.expected))) << message.toStdString();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
}

// A box that does not grow shows the lines it holds; the last one takes the rest of the text, line
// breaks as blanks, cut at the box's edge: nothing is lost in the PDF's text nor in the spreadsheet.
TEST(ReportLongText, BoxThatDoesNotGrowShowsTheRestOfItsTextOnItsLastLine)
{
    report::AllowOpeningFiles(false);
    struct Case {
        const char* text;
        double height;  // mm; a line of Arial 10 pt takes about 4
        bool wrap;
        QStringList lines;
    };
    const QString name = QStringLiteral("Prefeitura Municipal da Estância Turística de Santa Aurora do Sul");
    const Case cases[] = {
        {"Santa Aurora\ndo Sul", 4.5, false, {"Santa Aurora do Sul"}},
        {"Santa Aurora\r\ndo Sul\rSP\n", 8.5, false, {"Santa Aurora", "do Sul SP"}},
        {"Santa Aurora\ndo Sul", 8.5, false, {"Santa Aurora", "do Sul"}},
        {"", 4.5, true, {name}},
    };
    for (const Case& c : cases) {
        const QString text = *c.text ? QString::fromUtf8(c.text) : name;
        SCOPED_TRACE(text.toStdString());
        Report r;
        r.LoadFromJson(QStringLiteral(R"({"title": "Nome", "bands": {"title": {"height": 20, "components": [
            {"type": "label", "name": "nome", "left": 0, "top": 2, "width": %1, "height": %2, "wordWrap": %3}]}}})")
                           .arg(c.wrap ? 60 : 150)
                           .arg(c.height)
                           .arg(c.wrap ? "true" : "false")
                           .toUtf8());
        r.Get<report::Label>("nome").Caption = text;
        const PageList pages = r.Paginate();
        ASSERT_EQ(pages.pages.size(), 1u);
        EXPECT_EQ(rt::TextsOf(pages.pages[0]), c.lines);
        QTemporaryDir dir;
        r.WriteFile(pages, dir.filePath("nome.pdf"), report::FileFormat::Pdf);
        EXPECT_EQ(test::PdfWords(dir.filePath("nome.pdf")), c.lines.join(u' '));
        r.WriteFile(pages, dir.filePath("nome.xlsx"), report::FileFormat::Xlsx);
        const test::Sheet sheet = test::ReadSheet(dir.filePath("nome.xlsx"));
        ASSERT_TRUE(sheet.ok);
        ASSERT_EQ(sheet.cells.size(), 1u);
        EXPECT_EQ(sheet.cells[0].text, c.lines.join(u' '));
    }
}

// A word wider than its box is cut between characters: never inside a surrogate pair, never between
// a letter and its accent, even where a box is narrower than one character. The lines put together
// give the word back, and the spreadsheet reads.
TEST(ReportLongText, WordWiderThanItsBoxIsCutBetweenCharacters)
{
    report::AllowOpeningFiles(false);
    const QString word = QStringLiteral("Jose\u0301\U0001F600Mu\u0303\U0001D49C").repeated(12);
    for (double width : {1.0, 9.0}) {
        SCOPED_TRACE(width);
        Report r;
        r.LoadFromJson(QStringLiteral(R"({"title": "Palavra", "bands": {"title": {"height": 5, "grows": true, "components": [
            {"type": "label", "name": "palavra", "width": %1, "height": 4, "wordWrap": true, "grows": true}]}}})")
                           .arg(width)
                           .toUtf8());
        r.Get<report::Label>("palavra").Caption = word;
        const PageList pages = r.Paginate();
        QStringList lines;  // one character a line goes on over two pages
        for (const auto& page : pages.pages)
            lines += rt::TextsOf(page);
        ASSERT_GT(lines.size(), 6);
        for (const QString& line : lines) {
            EXPECT_TRUE(line.isValidUtf16()) << line.toStdString();
            EXPECT_NE(line.front().category(), QChar::Mark_NonSpacing) << line.toStdString();
        }
        EXPECT_EQ(lines.join(QString()), word);

        QTemporaryDir dir;
        r.WriteFile(pages, dir.filePath("palavra.xlsx"), report::FileFormat::Xlsx);
        const test::Sheet sheet = test::ReadSheet(dir.filePath("palavra.xlsx"));
        ASSERT_TRUE(sheet.ok);
        QString cells;
        for (const test::SheetCell& cell : sheet.cells)
            cells += cell.text;
        EXPECT_EQ(cells.remove(u' '), word);
    }
}
