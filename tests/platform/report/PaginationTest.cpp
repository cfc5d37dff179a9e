// The page list: page breaks, repeated headers, title and summary, keep-together groups, growing
// bands, stacked sub-reports, running sums, group sums shown ahead, reports without rows, events.

#include "ReportTestSupport.h"

#include "platform/report/Paginator.h"
#include "platform/report/Report.h"
#include "platform/report/ReportErrors.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cmath>
#include <numeric>

using report::PageItem;
using report::PageList;
using report::Report;

namespace {

// Builds one table row from a braced list of values, given in column order, so the tables below
// can be written inline.
QVariantList row(std::initializer_list<QVariant> v)
{
    return QVariantList(v);
}

// Returns n one-column rows with the texts "Linha 1" to "Linha n". Each row's text gives its
// place, so a check can confirm that every row prints once and in order.
std::vector<QVariantList> numberedRows(int n)
{
    std::vector<QVariantList> rows;
    for (int i = 1; i <= n; ++i)
        rows.push_back(row({QStringLiteral("Linha %1").arg(i)}));
    return rows;
}

}  // namespace

// The heights are whole millimetres: a 20 mm header, a 15 mm title, 10 mm rows and a 10 mm
// summary. Each page break therefore falls at a spot that can be checked exactly.
TEST(ReportPagination, DetailOverflowRepeatsHeaderTitleOnceSummaryAfterLastRow)
{
    auto t = rt::Table({{"NOME", db::FieldType::String, 40}}, numberedRows(60));
    Report r;
    r.LoadFromJson(R"({
      "name": "R", "page": {"size": "A4", "margins": {"top": 10, "bottom": 10, "left": 10, "right": 10}},
      "pipeline": "T",
      "bands": {
        "header":  {"height": 20, "components": [{"type": "label", "caption": "CABEÇALHO", "top": 2, "width": 100, "height": 6}]},
        "title":   {"height": 15, "components": [{"type": "label", "caption": "TÍTULO", "top": 2, "width": 100, "height": 6}]},
        "detail":  {"height": 10, "components": [{"type": "dbtext", "field": "NOME", "top": 1, "width": 100, "height": 6}]},
        "summary": {"height": 10, "components": [{"type": "label", "caption": "FIM", "top": 1, "width": 100, "height": 6}]}
      }})");
    r.SetPipeline("T", t.get());
    const PageList pages = r.Paginate();

    // 277 mm of body: 24 rows under header and title, then 25 a page, then the last 11 and the summary
    ASSERT_EQ(pages.pages.size(), 3u);
    for (const auto& page : pages.pages) {
        const PageItem* header = rt::FindText(page, "CABEÇALHO");
        ASSERT_NE(header, nullptr);
        // The header band starts at the 10 mm top margin, and the label sits 2 mm into it, so it
        // lands at y 12 on every page.
        EXPECT_FLOAT_EQ(header->y, 12.0f);
    }
    EXPECT_EQ(rt::PagesWith(pages, "TÍTULO"), std::vector<int>{0});
    EXPECT_EQ(rt::PagesWith(pages, "FIM"), std::vector<int>{2});

    // expected is the next row number due. Texts are read page by page in print order, so a
    // skipped, doubled or swapped row breaks the equality.
    int expected = 1;
    std::vector<int> perPage;
    float lastRowY = 0;
    for (const auto& page : pages.pages) {
        int count = 0;
        for (const PageItem* it : rt::Texts(page)) {
            if (!it->text.startsWith("Linha"))
                continue;
            EXPECT_EQ(it->text, QStringLiteral("Linha %1").arg(expected++));
            // it->y - 1 is the band's top, since the dbtext sits 1 mm into it. Adding the 10 mm
            // band height gives its bottom, which must not pass 297 − 10 = 287.
            EXPECT_LE(it->y - 1 + 10, 287.0f + 1e-3f) << "row beyond the bottom margin";
            lastRowY = it->y;
            ++count;
        }
        perPage.push_back(count);
    }
    EXPECT_EQ(expected, 61) << "every row printed once, in order";
    // Worked numbers: under the header and title, 242 mm remain and hold 24 rows with 2 mm spare.
    // Under the header alone, 257 mm hold 25 rows. That leaves 60 − 24 − 25 = 11 rows for page 3.
    EXPECT_EQ(perPage, (std::vector<int>{24, 25, 11}));
    // On page 2 the detail band starts at 10 + 20 = 30, under the header. The dbtext's top of 1
    // puts "Linha 25" at 31.
    EXPECT_FLOAT_EQ(rt::FindText(pages.pages[1], "Linha 25")->y, 31.0f) << "body starts under the repeated header";
    // The summary band starts where the last row's band ends (lastRowY − 1 + 10), and its label is
    // 1 mm into it.
    EXPECT_FLOAT_EQ(rt::FindText(pages.pages[2], "FIM")->y, lastRowY - 1 + 10 + 1);
}

// Twenty rows of group A are followed by ten of group B. The same layout is laid out once with
// keepTogether off and once with it on.
TEST(ReportPagination, KeepTogetherGroupMovesWhole)
{
    std::vector<QVariantList> rows;
    for (int i = 1; i <= 20; ++i)
        rows.push_back(row({"A", QStringLiteral("A%1").arg(i)}));
    for (int i = 1; i <= 10; ++i)
        rows.push_back(row({"B", QStringLiteral("B%1").arg(i)}));
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "kept together" : "free");
        auto t = rt::Table({{"G", db::FieldType::String, 2}, {"NOME", db::FieldType::String, 10}}, rows);
        Report r;
        r.LoadFromJson(QStringLiteral(R"({
          "page": {"size": "A4", "margins": {"top": 10, "bottom": 10, "left": 10, "right": 10}},
          "pipeline": "T",
          "groups": [{"name": "g", "field": "G", "keepTogether": %1,
                      "header": {"height": 10, "components": [{"type": "dbtext", "field": "G", "width": 20, "height": 6}]}}],
          "bands": {"detail": {"height": 10, "components": [{"type": "dbtext", "field": "NOME", "width": 20, "height": 6}]}}
        })").arg(keep ? "true" : "false").toUtf8());
        r.SetPipeline("T", t.get());
        const PageList pages = r.Paginate();
        // Both ways need two pages; only the place where group B starts differs.
        ASSERT_EQ(pages.pages.size(), 2u);
        // group B (header and 10 rows, 110 mm) starts at 220 mm: 67 mm are left on page 1
        if (keep) {
            EXPECT_EQ(rt::PagesWith(pages, "B"), std::vector<int>{1});
            // Moved whole, B's header opens page 2 at the 10 mm top margin, since the label has no
            // top offset.
            EXPECT_FLOAT_EQ(rt::FindText(pages.pages[1], "B")->y, 10.0f);
            for (int i = 1; i <= 10; ++i)
                EXPECT_EQ(rt::PagesWith(pages, QStringLiteral("B%1").arg(i)), std::vector<int>{1});
        } else {
            // Left free, B's 10 mm header and five rows (50 mm) use 60 of the 67 mm left. B6 would
            // need 70, so the break falls between B5 and B6.
            EXPECT_EQ(rt::PagesWith(pages, "B"), std::vector<int>{0});
            EXPECT_EQ(rt::PagesWith(pages, "B5"), std::vector<int>{0});
            EXPECT_EQ(rt::PagesWith(pages, "B6"), std::vector<int>{1});
        }
    }
}

// The same two rows are laid out in a band that grows and in one fixed at 6 mm. The long name
// cannot fit on one line of a 40 mm box at Times 8 pt.
TEST(ReportPagination, GrowingBandWrapsTextAndStretchesItsLines)
{
    const QString longText = QStringLiteral(
        "Secretaria Municipal de Educação, Cultura, Esporte e Lazer do Município de São João do Oeste");
    for (bool grows : {true, false}) {
        SCOPED_TRACE(grows ? "growing band" : "fixed band");
        auto t = rt::Table({{"TEXTO", db::FieldType::String, 200}, {"VALOR", db::FieldType::Float}},
                           {row({longText, 1.5}), row({"Curto", 2.5})});
        Report r;
        r.LoadFromJson(QStringLiteral(R"({
          "pipeline": "T",
          "bands": {"detail": {"height": 6, "grows": %1, "components": [
            {"type": "line", "position": "left", "width": 1, "height": 6, "stretchWithBand": true},
            {"type": "dbtext", "field": "TEXTO", "left": 2, "top": 1, "width": 40, "height": 4,
             "wordWrap": true, "grows": true, "font": {"family": "Times New Roman", "size": 8}},
            {"type": "dbtext", "field": "VALOR", "left": 50, "top": 1, "width": 30, "height": 4,
             "align": "right", "displayFormat": "#,0.00;-#,0.00"}]}}
        })").arg(grows ? "true" : "false").toUtf8());
        r.SetPipeline("T", t.get());
        const PageList pages = r.Paginate();
        ASSERT_EQ(pages.pages.size(), 1u);
        const auto& page = pages.pages[0];
        std::vector<const PageItem*> lines;
        // Picks the TEXTO items by x, the spot where a box with left 2 lands on this page. The
        // short row is dropped by its text, so lines keeps only the first row's pieces.
        for (const PageItem* it : rt::Texts(page))
            if (it->x == float(6.35 + 2) && it->text != "Curto")
                lines.push_back(it);
        const PageItem* second = rt::FindText(page, "Curto");
        ASSERT_NE(second, nullptr);
        // The band holds one frame line per printed row: the first belongs to the long row, the
        // second to the short one.
        std::vector<const PageItem*> borders;
        for (const PageItem& it : page.items)
            if (it.kind == PageItem::Kind::Line)
                borders.push_back(&it);
        ASSERT_EQ(borders.size(), 2u);
        if (grows) {
            ASSERT_GE(lines.size(), 3u) << "40 mm of Times 8 pt cannot hold the whole name";
            QStringList joined;
            for (const PageItem* l : lines)
                joined << l->text;
            EXPECT_EQ(joined.join(' '), longText) << "wrapped at blanks, nothing lost";
            // The line spacing is taken from the gap between the first two wrapped lines.
            const float lineHeight = lines[1]->y - lines[0]->y;
            const float grown = 6 + (lines.size() * lineHeight - 4);
            EXPECT_NEAR(second->y - lines[0]->y, grown, 1e-3) << "the next row starts below the grown band";
            EXPECT_NEAR(borders[0]->h, grown, 1e-3) << "the frame line grows with the band";
            // The short row did not grow, so its frame line keeps the band's own 6 mm.
            EXPECT_NEAR(borders[1]->h, 6, 1e-3);
        } else {
            ASSERT_EQ(lines.size(), 1u) << "a fixed band keeps what fits its box";
            EXPECT_EQ(lines[0]->text, longText) << "its last line holds the rest, cut at the box's edge";
            // The whole text stays in one item, marked to be cut at its box when drawn.
            EXPECT_TRUE(lines[0]->clip);
            // The band did not grow, so the next row starts exactly one band height (6 mm) lower.
            EXPECT_NEAR(second->y - lines[0]->y, 6, 1e-3);
        }
    }
}

// Sub-report A has forty rows and B has three, both inside one detail band of a landscape page.
// A's titleEveryPage is tried off and on.
TEST(ReportPagination, StackedSubReportsFollowEachOtherAcrossPages)
{
    std::vector<QVariantList> rowsA = numberedRows(40), rowsB;
    for (int i = 1; i <= 3; ++i)
        rowsB.push_back(row({QStringLiteral("Outra %1").arg(i)}));
    for (bool titleEveryPage : {false, true}) {
        SCOPED_TRACE(titleEveryPage ? "title on every page" : "title once");
        auto a = rt::Table({{"NOME", db::FieldType::String, 40}}, rowsA);
        auto b = rt::Table({{"NOME", db::FieldType::String, 40}}, rowsB);
        Report r;
        r.LoadFromJson(QStringLiteral(R"({
          "page": {"size": "A4", "orientation": "landscape", "margins": {"top": 5, "bottom": 5, "left": 5, "right": 5}},
          "bands": {
            "header": {"height": 15, "components": [{"type": "label", "caption": "CAB", "width": 50, "height": 6}]},
            "detail": {"height": 20, "components": [
              {"type": "subreport", "name": "subA", "top": 0, "height": 5, "width": 280, "pipeline": "A", "titleEveryPage": %1,
               "bands": {"title": {"height": 8, "components": [{"type": "label", "caption": "BLOCO A", "width": 50, "height": 6}]},
                         "detail": {"height": 10, "components": [{"type": "dbtext", "field": "NOME", "width": 50, "height": 6}]},
                         "summary": {"height": 8, "components": [{"type": "label", "caption": "TOTAL A", "width": 50, "height": 6}]}}},
              {"type": "subreport", "name": "subB", "top": 8, "height": 5, "width": 280, "pipeline": "B",
               "bands": {"title": {"height": 8, "components": [{"type": "label", "caption": "BLOCO B", "width": 50, "height": 6}]},
                         "detail": {"height": 10, "components": [{"type": "dbtext", "field": "NOME", "width": 50, "height": 6}]}}}
            ]}}})").arg(titleEveryPage ? "true" : "false").toUtf8());
        // Each sub-report reads the pipeline named in its own layout, so both tables are
        // registered under those names.
        r.SetPipeline("A", a.get());
        r.SetPipeline("B", b.get());
        const PageList pages = r.Paginate();
        // 185 mm of body a page: 17 rows of A on page 1 (under its title), 18 on page 2 (or 17 under the title again)
        ASSERT_EQ(pages.pages.size(), 3u);
        for (int p = 0; p < 3; ++p)
            EXPECT_TRUE(rt::FindText(pages.pages[size_t(p)], "CAB")) << "page " << p;
        EXPECT_EQ(rt::PagesWith(pages, "BLOCO A"), titleEveryPage ? (std::vector<int>{0, 1, 2}) : std::vector<int>{0});
        const std::vector<int> totalPage = rt::PagesWith(pages, "TOTAL A");
        ASSERT_EQ(totalPage.size(), 1u);
        const auto& last = pages.pages[size_t(totalPage[0])];
        // B's title appears only on the page where A's summary printed, so B starts right after A
        // ends there.
        ASSERT_EQ(rt::PagesWith(pages, "BLOCO B"), totalPage) << "B follows A on the page where A ended";
        // A's summary (8 mm) ends the sub-report; B keeps its 3 mm distance from A's end
        EXPECT_NEAR(rt::FindText(last, "BLOCO B")->y, rt::FindText(last, "TOTAL A")->y + 8 + 3, 1e-3);
        // A's summary prints after its last row, on the same page.
        EXPECT_LT(rt::FindText(last, "Linha 40")->y, rt::FindText(last, "TOTAL A")->y);
        // B's first row sits directly under its 8 mm title.
        EXPECT_NEAR(rt::FindText(last, "Outra 1")->y, rt::FindText(last, "BLOCO B")->y + 8, 1e-3);
    }
}

// Eight amounts, including a negative one and one near 100 000, repeat 50 times over 400 rows.
// Every sum below is compared in whole cents.
TEST(ReportPagination, RunningSumsEqualTheSumOfThePrintedValuesOnEveryPage)
{
    const double cycle[] = {0.1, 0.2, 0.7, 1234.56, -0.01, 99999.99, 0.05, 17.3};
    std::vector<QVariantList> rows;
    for (int i = 0; i < 400; ++i)
        rows.push_back(row({cycle[i % 8]}));
    auto t = rt::Table({{"VALOR", db::FieldType::Float}}, rows);
    Report r;
    r.LoadFromJson(R"({
      "page": {"size": "A4", "margins": {"top": 10, "bottom": 10, "left": 10, "right": 10}},
      "pipeline": "T",
      "bands": {
        "detail": {"height": 5, "components": [
          {"type": "dbtext", "name": "valor", "field": "VALOR", "left": 0, "width": 40, "height": 4, "align": "right", "displayFormat": "#,0.00;-#,0.00"},
          {"type": "dbcalc", "name": "acumulado", "field": "VALOR", "left": 50, "width": 40, "height": 4, "align": "right", "displayFormat": "#,0.00;-#,0.00"}]},
        "footer": {"height": 8, "components": [
          {"type": "dbcalc", "name": "transporte", "field": "VALOR", "left": 100, "top": 2, "width": 40, "height": 4, "align": "right", "displayFormat": "#,0.00;-#,0.00"}]},
        "summary": {"height": 8, "components": [
          {"type": "dbcalc", "name": "total", "field": "VALOR", "left": 150, "top": 2, "width": 40, "height": 4, "align": "right", "displayFormat": "#,0.00;-#,0.00"}]}
      }})");
    r.SetPipeline("T", t.get());
    const PageList pages = r.Paginate();
    ASSERT_GT(pages.pages.size(), 5u);
    qint64 printed = 0;
    int rowsSeen = 0;
    // The page's left margin. Each column is told apart by x: the value at 0, the running sum at
    // 50, the page footer at 100 and the summary at 150.
    const float left = 10;
    for (size_t p = 0; p < pages.pages.size(); ++p) {
        for (const PageItem* it : rt::Texts(pages.pages[p])) {
            if (it->x == left) {
                // rt::Cents turns a printed amount into whole cents, so each comparison is an
                // exact integer match.
                printed += rt::Cents(it->text);
                ++rowsSeen;
            } else if (it->x == left + 50) {
                // Texts come in print order, the value before its running sum. The running sum
                // must therefore equal every value printed up to and including this row.
                EXPECT_EQ(rt::Cents(it->text), printed) << "running sum on page " << p + 1;
            } else if (it->x == left + 100) {
                // The page footer shows the total so far, counted across earlier pages too.
                EXPECT_EQ(rt::Cents(it->text), printed) << "page footer on page " << p + 1;
            } else if (it->x == left + 150) {
                EXPECT_EQ(rt::Cents(it->text), printed) << "summary";
                // The summary's total may appear only on the last page.
                EXPECT_EQ(p, pages.pages.size() - 1);
            }
        }
    }
    EXPECT_EQ(rowsSeen, 400);
    // Worked number: one cycle is 10 125 289 cents. Fifty cycles give 506 264 450 cents, which is
    // 5 062 644,50.
    EXPECT_EQ(printed, 50 * (10 + 20 + 70 + 123456 - 1 + 9999999 + 5 + 1730));  // 5.062.644,50
    // Get finds the dbcalc named "total" by the name "TOTAL", and its final Value equals the
    // printed grand total.
    EXPECT_DOUBLE_EQ(r.Get<report::DBCalc>("TOTAL").Value(), 5062644.50);
}

// Six rows fall into the years 2020, 2021 and 2022. The lookAhead sums print before the rows they
// add up: the grand total in the title, each year's total in its header.
TEST(ReportPagination, GroupHeaderShowsItsGroupsSumsAndFooterTheLastRow)
{
    auto t = rt::Table({{"ANO", db::FieldType::Integer}, {"NOME", db::FieldType::String, 20}, {"VALOR", db::FieldType::Currency}},
                       {row({2020, "a", 10.10}), row({2020, "b", 20.20}), row({2020, "c", 0.01}), row({2021, "d", 1000.0}),
                        row({2021, "e", -0.5}), row({2022, "f", 7.77})});
    Report r;
    r.LoadFromJson(R"({
      "pipeline": "T",
      "preview": {"outline": true},
      "bands": {
        "title": {"height": 8, "components": [
          {"type": "dbcalc", "name": "geral", "field": "VALOR", "lookAhead": true, "left": 100, "width": 30, "height": 5, "displayFormat": "#,0.00;-#,0.00"}]},
        "detail": {"height": 5, "components": [
          {"type": "dbtext", "field": "NOME", "left": 0, "width": 30, "height": 5},
          {"type": "dbtext", "field": "VALOR", "left": 100, "width": 30, "height": 5, "displayFormat": "#,0.00;-#,0.00"}]}
      },
      "groups": [{"name": "gAno", "field": "ANO", "keepTogether": true,
        "header": {"height": 6, "components": [
          {"type": "label", "caption": "EXERCÍCIO:", "left": 0, "width": 20, "height": 5},
          {"type": "dbtext", "field": "ANO", "left": 22, "width": 20, "height": 5},
          {"type": "dbcalc", "name": "somaAno", "field": "VALOR", "reset": "gAno", "lookAhead": true, "left": 100, "width": 30, "height": 5, "displayFormat": "#,0.00;-#,0.00"}]},
        "footer": {"height": 6, "components": [
          {"type": "dbtext", "field": "NOME", "left": 0, "width": 30, "height": 5},
          {"type": "dbcalc", "field": "VALOR", "reset": "gAno", "left": 100, "width": 30, "height": 5, "displayFormat": "#,0.00;-#,0.00"}]}
      }]})");
    r.SetPipeline("T", t.get());
    const PageList pages = r.Paginate();
    ASSERT_EQ(pages.pages.size(), 1u);
    const QStringList texts = rt::TextsOf(pages.pages[0]);
    // Worked numbers: 2020 is 10,10 + 20,20 + 0,01 = 30,31; 2021 is 1.000,00 − 0,50 = 999,50; 2022
    // is 7,77. The title shows their sum, 1.037,58. Each footer's dbtext shows the group's last
    // NOME (c, e, f).
    EXPECT_EQ(texts, (QStringList{"1.037,58",                                       // title: the grand total, ahead
                                  "EXERCÍCIO:", "2020", "30,31", "a", "10,10", "b", "20,20", "c", "0,01", "c", "30,31",
                                  "EXERCÍCIO:", "2021", "999,50", "d", "1.000,00", "e", "-0,50", "e", "999,50",
                                  "EXERCÍCIO:", "2022", "7,77", "f", "7,77", "f", "7,77"}));
    std::vector<QString> outline;
    // With preview.outline on, the outline holds one level-0 entry per page and one level-1 entry
    // per group value.
    for (const auto& e : pages.outline)
        outline.push_back(QString::number(e.level) + ':' + e.text);
    EXPECT_EQ(outline, (std::vector<QString>{"0:Página 1", "1:2020", "1:2021", "1:2022"}));
}

// The %1 in the layout takes the noData mode. Each case runs against a table with no rows.
TEST(ReportPagination, EmptyPipelinePrintsBlankPagesWithoutMessage)
{
    const char* layout = R"({
      "pipeline": "T", "noData": "%1",
      "bands": {
        "header": {"height": 10, "components": [{"type": "label", "caption": "CAB", "width": 30, "height": 5}]},
        "title": {"height": 10, "components": [{"type": "label", "caption": "TIT", "width": 30, "height": 5}]},
        "detail": {"height": 5, "components": [{"type": "dbtext", "field": "VALOR", "width": 30, "height": 5}]},
        "summary": {"height": 10, "components": [
          {"type": "label", "caption": "SOMA", "width": 30, "height": 5},
          {"type": "dbcalc", "field": "VALOR", "left": 40, "width": 30, "height": 5, "displayFormat": "#,0.00;-#,0.00"}]}
      }})";
    struct Case {
        const char* noData;
        QStringList texts;
    };
    // "blankReport" still prints the header, title and summary, with the sum of no rows shown as
    // 0,00. "blankPage" gives a page with no text at all.
    for (const Case& c : {Case{"blankReport", {"CAB", "TIT", "SOMA", "0,00"}}, Case{"blankPage", {}}}) {
        SCOPED_TRACE(c.noData);
        auto t = rt::Table({{"VALOR", db::FieldType::Float}}, {});
        Report r;
        r.LoadFromJson(QString::fromLatin1(layout).arg(c.noData).toUtf8());
        r.SetPipeline("T", t.get());
        const PageList pages = r.Paginate();
        // In both modes exactly one page comes out.
        ASSERT_EQ(pages.pages.size(), 1u);
        EXPECT_EQ(rt::TextsOf(pages.pages[0]), c.texts);
    }
}

// Two rows are laid out once with one pass and once with twoPass, to see how the handlers run and
// what they change.
TEST(ReportPagination, EventsRunOnEveryPassAndChangeWhatPrints)
{
    auto t = rt::Table({{"CODIGO", db::FieldType::Integer}, {"VALOR", db::FieldType::Float}},
                       {row({7, 1234.5}), row({12, 99.99})});
    for (bool twoPass : {false, true}) {
        SCOPED_TRACE(twoPass ? "two passes" : "one pass");
        Report r;
        r.LoadFromJson(QStringLiteral(R"({
          "pipeline": "T", "twoPass": %1,
          "bands": {
            "title": {"name": "banda", "height": 10, "components": [
              {"type": "variable", "name": "varItem1", "width": 40, "height": 5, "displayFormat": "#,0.00;-#,0.00"},
              {"type": "variable", "name": "varItem2", "left": 50, "width": 40, "height": 5}]},
            "detail": {"height": 5, "components": [
              {"type": "dbtext", "name": "codigo", "field": "CODIGO", "width": 20, "height": 5, "displayFormat": "000"},
              {"type": "dbtext", "name": "valor", "field": "VALOR", "left": 30, "width": 30, "height": 5}]}
          }})").arg(twoPass ? "true" : "false").toUtf8());
        r.SetPipeline("T", t.get());
        int runs = 0, knownPages = -1;
        // The title band's BeforePrint records the page count it sees and sets both variables just
        // before they print.
        r.Get<report::Band>("BANDA").BeforePrint = [&] {
            ++runs;
            knownPages = r.PageCount();
            // A value of zero still prints, as 0,00 in the variable's display format.
            r.Get<report::Variable>("varItem1").Value = 0.0;  // shown although zero
            // Pass() numbers the running pass, so the printed text shows which pass produced the
            // final page.
            r.Get<report::Variable>("varItem2").Value = QStringLiteral("passo %1").arg(r.Pass());
        };
        // OnPrint swaps the format before the value is formatted, so even the first row prints
        // without decimals: 1234,5 becomes 1.235 and 99,99 becomes 100.
        r.Get<report::DBText>("valor").OnPrint = [&] { r.Get<report::DBText>("valor").DisplayFormat = "#,0;-#,0"; };
        const PageList pages = r.Paginate();
        // The band's handler runs once per pass.
        EXPECT_EQ(runs, twoPass ? 2 : 1);
        // knownPages keeps the last run's value. With one pass it is 0; in the second of two
        // passes it is 1.
        EXPECT_EQ(knownPages, twoPass ? 1 : 0) << "the second pass knows the page count";
        EXPECT_EQ(rt::TextsOf(pages.pages[0]),
                  (QStringList{"0,00", twoPass ? "passo 2" : "passo 1", "007", "1.235", "012", "100"}));
    }
}

// A long name sits in a 20 mm box and a nine-digit amount in a 10 mm box. A short name and a small
// amount on the second row show the normal case.
TEST(ReportPagination, TextsWiderThanTheirBoxAreClippedAmountsNever)
{
    auto t = rt::Table({{"NOME", db::FieldType::String, 100}, {"VALOR", db::FieldType::Float}},
                       {row({"Cooperativa de Transporte Escolar do Vale do Rio Pardo", 123456789.12}), row({"Ana", 1.0})});
    Report r;
    r.LoadFromJson(R"({"pipeline": "T", "bands": {"detail": {"height": 5, "components": [
        {"type": "dbtext", "field": "NOME", "width": 20, "height": 4},
        {"type": "dbtext", "field": "VALOR", "left": 30, "width": 10, "height": 4, "align": "right", "displayFormat": "#,0.00;-#,0.00"}]}}})");
    r.SetPipeline("T", t.get());
    const PageList pages = r.Paginate();
    const auto& page = pages.pages[0];
    // The name stays whole in its item and is only marked to be cut at its box.
    EXPECT_TRUE(rt::FindText(page, "Cooperativa de Transporte Escolar do Vale do Rio Pardo")->clip);
    EXPECT_FALSE(rt::FindText(page, "Ana")->clip);
    const PageItem* amount = rt::FindText(page, "123.456.789,12");
    EXPECT_FALSE(amount->clip) << "an amount shows all its digits";
    // within its box, in a smaller font on the baseline of its row
    const PageItem* name = rt::FindText(page, "Cooperativa de Transporte Escolar do Vale do Rio Pardo");
    report::TextMeasurer measure;
    EXPECT_LT(pages.fonts[amount->font].size, 10);
    EXPECT_LE(measure.Width(pages, amount->font, amount->text), 10 + 1e-6);
    PageList probe = pages;  // a quarter point more would not fit
    report::FontSpec bigger = pages.fonts[amount->font];
    bigger.size += 0.25;
    // pages is const, so the larger font is registered through FontIndex on the copy, probe.
    EXPECT_GT(measure.Width(probe, probe.FontIndex(bigger), amount->text), 10);
    // Each text's y plus its font's ascent is its baseline. The smaller amount font must share the
    // name's baseline on the row.
    EXPECT_NEAR(amount->y + measure.Ascent(pages, amount->font), name->y + measure.Ascent(pages, name->font), 1e-4);
    // 1,00 fits its box, so it keeps the row's normal font, the same one the name uses.
    EXPECT_EQ(rt::FindText(page, "1,00")->font, name->font) << "an amount that fits keeps its font";
}

// The characters of pages written while the layout goes on: a block goes once every text kept in
// it is released, whatever order the pages come in, and not before.
TEST(ReportTextStore, ABlockGoesWhenEveryTextInItIsReleased)
{
    report::TextStore store;
    // texts of 6 000 characters, two to a block: page 0 holds the first, third
    // and fifth, page 1 the others (laid out together, placed apart)
    std::vector<report::Page> pages(2);
    QStringList made;
    for (int i = 0; i < 6; ++i) {
        // Each text is 6000 copies of one letter, a through f, so a text read back from the wrong
        // place shows.
        made << QString(6000, QChar(u'a' + i));
        PageItem item;
        // Keep returns the text as held by the store. Alternating i % 2 puts one text of each
        // block on each page.
        item.text = store.Keep(made.last());
        pages[size_t(i % 2)].items.push_back(item);
    }
    // This text was not made by Keep. It sits on page 0 to show that Release passes over such
    // items.
    PageItem own;
    own.text = QStringLiteral("not kept by the store");
    pages[0].items.push_back(own);
    // Six texts, two to a block, fill three blocks.
    ASSERT_EQ(store.Blocks(), 3u);

    store.Release(pages[0].items);  // every block still holds a text of page 1
    EXPECT_EQ(store.Blocks(), 3u);
    // After page 0's release, page 1's texts still read exactly as made.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(pages[1].items[i].text, made[int(2 * i + 1)]);
    store.Release(pages[1].items);
    // Every text is released now. The two full blocks go, and the third, still being filled,
    // stays.
    EXPECT_EQ(store.Blocks(), 1u) << "the block being filled stays";
    PageItem next;
    // A 12 000-character text begins a new block, and the emptied block goes, so the count stays
    // at one.
    next.text = store.Keep(QString(12000, u'z'));
    EXPECT_EQ(store.Blocks(), 1u) << "an empty block goes once another is begun";
    EXPECT_EQ(next.text, QString(12000, u'z'));
}

// Amounts print with every digit they have, totals too, up to 922.337.203.685.477,5807 (64 bits at
// four decimals); a sum beyond stops the report with an error naming its column as the reader
// knows it. The spreadsheet gets a number only where it shows the same digits as the page.
TEST(ReportPagination, AmountsPrintEveryDigitOrTheReportStopsNamingTheColumn)
{
    const struct {
        const char* first;
        const char* second;
        const char* column;  // the sum's "column"
        const char* prints;  // nullptr: the error
        bool number;         // the spreadsheet gets a number (at most 15 significant digits)
        const char* error;
    } cases[] = {
        {"9000000000000", "0,05", "Saldo", "9.000.000.000.000,05", true, nullptr},
        {"-999999999999", "-0,99", "Saldo", "-999.999.999.999,99", true, nullptr},
        {"70368744177664", "0,01", "Saldo", "70.368.744.177.664,01", false, nullptr},  // 2^46: no cent in a double
        {"10000000000000", "53773,52", "Saldo", "10.000.000.053.773,52", false, nullptr},
        {"922337203685477", "0,5807", "Saldo", "922.337.203.685.477,58", false, nullptr},
        {"922337203685477", "0,5808", "Saldo (a)", nullptr, false,
         "A soma da coluna \"Saldo (a)\" é grande demais para ser mostrada com exatidão."},
        {"-922337203685477", "-0,5808", "", nullptr, false,
         "A soma do campo \"VALOR\" é grande demais para ser mostrada com exatidão."},
    };
    // The limit comes from a signed 64-bit count of ten-thousandths: 922 337 203 685 477,5807 is
    // the largest sum, and 0,5808 is one past it. An error names the "column" when one is given,
    // otherwise the field.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // Currency values are given as text with a comma decimal. Each case sums just two rows.
        auto t = rt::Table({{"VALOR", db::FieldType::Currency}},
                           {row({QString::fromUtf8(c.first)}), row({QString::fromUtf8(c.second)})});
        Report r;
        r.LoadFromJson(QStringLiteral(R"({"pipeline": "T", "bands": {
            "detail": {"height": 5, "components": [{"type": "dbtext", "field": "VALOR", "width": 60, "height": 4,
                                                    "displayFormat": "#,0.00;-#,0.00"}]},
            "summary": {"height": 5, "components": [
              {"type": "dbcalc", "name": "total", "field": "VALOR", "width": 60, "height": 4,
               "displayFormat": "#,0.00;-#,0.00", "column": "%1"}]}}})")
                           .arg(QString::fromUtf8(c.column))
                           .toUtf8());
        r.SetPipeline("T", t.get());
        // A case with nothing to print expects Paginate to stop with exactly this message.
        if (!c.prints) {
            EXPECT_EQ(rt::ErrorOf([&] { r.Paginate(); }), QString::fromUtf8(c.error));
            continue;
        }
        const PageList pages = r.Paginate();
        // The summary's total lands on the last page.
        const PageItem* total = rt::FindText(pages.pages.back(), QString::fromUtf8(c.prints));
        ASSERT_NE(total, nullptr) << qPrintable(rt::TextsOf(pages.pages.back()).join(" | "));
        // Worked numbers: 9.000.000.000.000,05 has 15 significant digits and gets a number.
        // 10.000.000.053.773,52 has 16, so it gets only its text, and value stays NaN.
        EXPECT_TRUE(total->numeric);
        // a cell shows 15 significant digits of its number: beyond, the text printed
        EXPECT_EQ(!std::isnan(total->value), c.number) << total->value;
    }
    // a row's value beyond the range stops the sum the same way
    auto t = rt::Table({{"VALOR", db::FieldType::Float}}, {row({1e16})});
    Report r;
    r.LoadFromJson(R"json({"pipeline": "T", "bands": {"summary": {"height": 5, "components": [
        {"type": "dbcalc", "field": "VALOR", "width": 60, "height": 4, "column": "Saldo Total (a+b)"}]}}})json");
    r.SetPipeline("T", t.get());
    EXPECT_EQ(rt::ErrorOf([&] { r.Paginate(); }),
              QString::fromUtf8("A soma da coluna \"Saldo Total (a+b)\" é grande demais para ser mostrada com exatidão."));
}

// A length no paper could hold (a band a hundred kilometres tall, a text placed beyond it) is
// refused as the layout loads, naming where it is, instead of being paginated until memory runs
// out. The longest length allowed still gives a report of a few dozen pages, and a text far down a
// band taller than a page prints on the page its place falls on.
TEST(ReportPagination, LengthsBeyondAnyPaperAreRefusedAsTheLayoutLoads)
{
    const struct {
        const char* layout;
        const char* message;  // empty: loads
        size_t pages;
    } cases[] = {
        {R"({"bands":{"title":{"height":1e300}}})", "Layout de relatório (texto), bands.title.height: medida além do limite de 10000 mm", 0},
        {R"({"bands":{"title":{"height":-1}}})", "Layout de relatório (texto), bands.title.height: altura negativa", 0},
        {R"({"bands":{"detail":{"height":5,"components":[{"type":"label","caption":"x","top":1e9,"height":4}]}}})",
         "Layout de relatório (texto), bands.detail.components[0].top: medida além do limite de 10000 mm", 0},
        {R"({"page":{"height":200000}})", "Layout de relatório (texto), page.height: medida além do limite de 10000 mm", 0},
        {R"({"page":{"margins":{"left":-1e20}}})", "Layout de relatório (texto), page.margins.left: medida além do limite de 10000 mm", 0},
        {R"({"page":{"size":"A4"},"bands":{"title":{"height":10000}}})", "", 36},
        {R"({"page":{"size":"A4"},"bands":{"title":{"height":1000,"components":[{"type":"label","caption":"fim","top":990,"height":4}]}}})", "", 4},
    };
    // A layout that loads must expect an empty message and the given page count. A refused one
    // reaches the catch, which compares its message.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        Report r;
        try {
            r.LoadFromJson(QByteArray(c.layout));
            // Reaching this line means the layout loaded, so only cases that expect no message may
            // get here.
            EXPECT_STREQ(c.message, "");
            const PageList pages = r.Paginate();
            // A 10 000 mm title on A4 spreads over 36 pages, and a 1000 mm title over 4.
            ASSERT_EQ(pages.pages.size(), c.pages);
            if (QByteArray(c.layout).contains("fim")) {
                // The label at 990 mm down the 1000 mm band prints on the band's last page, and
                // nothing else prints there.
                EXPECT_EQ(rt::TextsOf(pages.pages.back()), QStringList{"fim"});
            }
        } catch (const report::EReportError& e) {
            // The message gives the layout's source and the JSON path of the value. A negative
            // height is refused as negative; a margin of −1e20 is refused as beyond the limit.
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.message));
        }
    }
}

// A layout whose pages never end (a band ten metres tall, a thousandth of a millimetre of room on
// each page) stops at the limit of pages, naming the layout, with no more pages than that in memory:
// laid out once or twice, and while a PDF file is written from the pages laid out (the file that
// was there stays, and nothing is left beside it).
TEST(ReportPagination, ALayoutPastTheLimitOfPagesStopsNamingIt)
{
    // The layout never ends, so both one-pass and two-pass layouts must stop at the page limit.
    for (bool twoPass : {false, true}) {
        SCOPED_TRACE(twoPass ? "two passes" : "one pass");
        Report r;
        r.LoadFromJson(rt::kRunawayLayout);
        r.TwoPass = twoPass;
        int headers = 0;
        r.Get<report::Band>("cabecalho").BeforePrint = [&] {
            ++headers;
            r.PageCount();  // asks for the second pass
        };
        PageList pages;
        // Paginate fills the caller's list, so the pages laid out before it stopped are still
        // there to count.
        EXPECT_EQ(rt::ErrorOf([&] { r.Paginate(pages, nullptr); }), rt::RunawayMessage());
        // The stop comes at exactly 100 000 pages, not beyond.
        EXPECT_EQ(pages.pages.size(), 100000u);
        // The header prints once per page. 100 000 runs means the second pass never began.
        EXPECT_EQ(headers, 100000) << "stopped in the first pass";
    }

    QTemporaryDir dir;
    const QString path = dir.filePath("fuga.pdf");
    {
        // An existing file with known contents, so the check can tell whether the failed print
        // touched it.
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("anterior");
    }
    Report r;
    r.LoadFromJson(rt::kRunawayLayout);
    r.Device = report::Device::File;
    r.FileName = path;
    // Printing to a file stops with the same message as laying out.
    EXPECT_EQ(rt::ErrorOf([&] { r.Print(); }), rt::RunawayMessage());
    // The earlier file still holds exactly what was written before.
    EXPECT_EQ(rt::Contents(path), "anterior");
    // The folder holds only that one file, with no partial or temporary file left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"fuga.pdf"});
}
