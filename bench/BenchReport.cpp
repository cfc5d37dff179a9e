/*
 * Builds the fixed report and data the engine benchmarks share. MakeTable fills an in-memory table
 * whose field names match the dbtext and dbcalc fields of kLayout, and Load binds that table to
 * the layout under the pipeline name "T", which must match the layout's "pipeline" entry. Start
 * must run first, because it creates the application and sets the regional defaults before any
 * report is built. The table comes back with its cursor on the first row.
 */
#include "BenchReport.h"

#include <QApplication>
#include <QLocale>

namespace bench {

namespace {

// Two nested groups, gAno on ANO and gUnidade on UNIDADE, break on value changes. They depend on
// MakeTable appending rows already ordered by year and then by unit. Every "field" here must name
// a field defined in MakeTable.
const char* const kLayout = R"json({
  "name": "Benchmark", "title": "Restos a pagar por exercício e unidade",
  "page": {"size": "A4", "orientation": "landscape", "margins": {"top": 6.35, "bottom": 6.35, "left": 4, "right": 4}},
  "twoPass": true, "pipeline": "T",
  "bands": {
    "header": {"height": 26, "components": [
      {"type": "label", "caption": "DEMONSTRATIVO DE RESTOS A PAGAR POR EXERCÍCIO E UNIDADE", "width": 289, "height": 6,
       "align": "center", "font": {"family": "Arial", "size": 12, "bold": true}},
      {"type": "label", "name": "cli1", "caption": "MUNICIPIO: SÃO JOÃO DO OESTE", "top": 6, "width": 289, "height": 6,
       "align": "center", "font": {"family": "Arial", "size": 12, "bold": true}},
      {"type": "shape", "top": 14, "width": 289, "height": 11, "brush": {"color": "#C0DCC0"}},
      {"type": "label", "caption": "EMPENHO", "left": 2, "top": 17, "width": 20, "height": 4, "font": {"family": "Times New Roman", "size": 7, "bold": true}},
      {"type": "label", "caption": "CREDOR", "left": 25, "top": 17, "width": 120, "height": 4, "font": {"family": "Times New Roman", "size": 7, "bold": true}},
      {"type": "label", "caption": "VALOR PROCESSADO R$", "left": 170, "top": 15, "width": 50, "height": 9, "align": "center", "wordWrap": true, "font": {"family": "Times New Roman", "size": 7, "bold": true}},
      {"type": "label", "caption": "VALOR NÃO PROCESSADO R$", "left": 230, "top": 15, "width": 50, "height": 9, "align": "center", "wordWrap": true, "font": {"family": "Times New Roman", "size": 7, "bold": true}}]},
    "detail": {"height": 3.704, "grows": true, "components": [
      {"type": "shape", "width": 289, "height": 3.704, "brush": {"filled": false}, "pen": {"width": 0.5}, "stretchWithBand": true},
      {"type": "dbtext", "field": "NEMPG", "left": 2, "top": 0.3, "width": 20, "height": 3, "font": {"family": "Times New Roman", "size": 7}},
      {"type": "dbtext", "field": "NOMEFOR", "left": 25, "top": 0.3, "width": 140, "height": 3, "wordWrap": true, "grows": true, "font": {"family": "Times New Roman", "size": 7}},
      {"type": "line", "position": "left", "left": 168, "width": 1, "height": 3.704, "stretchWithBand": true},
      {"type": "dbtext", "field": "VALOR_RPROC", "left": 170, "top": 0.3, "width": 50, "height": 3, "align": "right", "displayFormat": "#,0.00;-#,0.00", "font": {"family": "Times New Roman", "size": 7}},
      {"type": "dbtext", "field": "VALOR_RNPROC", "left": 230, "top": 0.3, "width": 50, "height": 3, "align": "right", "displayFormat": "#,0.00;-#,0.00", "font": {"family": "Times New Roman", "size": 7}}]},
    "summary": {"height": 6, "components": [
      {"type": "shape", "width": 289, "height": 6, "brush": {"color": "#C0DCC0"}},
      {"type": "label", "caption": "TOTAL GERAL", "left": 25, "top": 1, "width": 100, "height": 4, "font": {"family": "Times New Roman", "size": 8, "bold": true}},
      {"type": "dbcalc", "field": "VALOR_RPROC", "left": 170, "top": 1, "width": 50, "height": 4, "align": "right", "displayFormat": "#,0.00;-#,0.00", "font": {"family": "Times New Roman", "size": 8, "bold": true}},
      {"type": "dbcalc", "field": "VALOR_RNPROC", "left": 230, "top": 1, "width": 50, "height": 4, "align": "right", "displayFormat": "#,0.00;-#,0.00", "font": {"family": "Times New Roman", "size": 8, "bold": true}}]}
  },
  "groups": [
    {"name": "gAno", "field": "ANO",
     "header": {"height": 6, "components": [
       {"type": "label", "caption": "EXERCÍCIO:", "left": 2, "top": 1, "width": 20, "height": 4, "font": {"family": "Arial", "size": 8, "bold": true}},
       {"type": "dbtext", "field": "ANO", "left": 25, "top": 1, "width": 20, "height": 4, "font": {"family": "Arial", "size": 8, "bold": true}},
       {"type": "dbcalc", "field": "VALOR_RPROC", "reset": "gAno", "lookAhead": true, "left": 170, "top": 1, "width": 50, "height": 4, "align": "right", "displayFormat": "#,0.00;-#,0.00", "font": {"family": "Arial", "size": 8, "bold": true}},
       {"type": "dbcalc", "field": "VALOR_RNPROC", "reset": "gAno", "lookAhead": true, "left": 230, "top": 1, "width": 50, "height": 4, "align": "right", "displayFormat": "#,0.00;-#,0.00", "font": {"family": "Arial", "size": 8, "bold": true}}]}},
    {"name": "gUnidade", "field": "UNIDADE", "keepTogether": true,
     "header": {"height": 5, "components": [
       {"type": "dbtext", "field": "UNIDADE", "left": 2, "top": 0.5, "width": 60, "height": 4, "font": {"family": "Arial", "size": 8, "italic": true}}]},
     "footer": {"height": 5, "components": [
       {"type": "label", "caption": "Total da unidade", "left": 25, "top": 0.5, "width": 60, "height": 4, "font": {"family": "Arial", "size": 7}},
       {"type": "dbcalc", "field": "VALOR_RPROC", "reset": "gUnidade", "left": 170, "top": 0.5, "width": 50, "height": 4, "align": "right", "displayFormat": "#,0.00;-#,0.00", "font": {"family": "Arial", "size": 7}},
       {"type": "dbcalc", "field": "VALOR_RNPROC", "reset": "gUnidade", "left": 230, "top": 0.5, "width": 50, "height": 4, "align": "right", "displayFormat": "#,0.00;-#,0.00", "font": {"family": "Arial", "size": 7}}]}}
  ]})json";

// Picked by next() % 6, so the list must keep exactly six entries. The long names overflow the 140
// mm NOMEFOR box, so wrapped, taller detail rows get exercised.
const char* const kCreditors[] = {
    "Construtora Alvorada Ltda.", "Posto Santa Luzia Combustíveis e Lubrificantes Eireli",
    "Maria José da Conceição", "Cooperativa de Transporte Escolar do Vale do Rio Pardo e Região Serrana Ltda.",
    "Distribuidora de Medicamentos São João", "Companhia Estadual de Energia Elétrica"};

}  // namespace

std::unique_ptr<QApplication> Start(int& argc, char** argv)
{
    // The platform plugin is chosen when QApplication is constructed, so this has to be set before
    // the next line.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps a reference to argc, which is why argc is taken by reference and must
    // outlive the returned application.
    auto app = std::make_unique<QApplication>(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    report::AllowOpeningFiles(false);
    return app;
}

int Rows(int argc, char** argv, int fallback)
{
    // toInt yields 0 for a non-numeric argument, so such an argument gives 0 rows rather than
    // `fallback`.
    return argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : fallback;
}

std::unique_ptr<db::ClientDataSet> MakeTable(int rows)
{
    // The name "T" is the same name Load passes to SetPipeline.
    auto t = std::make_unique<db::ClientDataSet>(QStringLiteral("T"));
    t->AddFieldDef(QStringLiteral("ANO"), db::FieldType::Integer);
    t->AddFieldDef(QStringLiteral("UNIDADE"), db::FieldType::String, 6);
    t->AddFieldDef(QStringLiteral("NEMPG"), db::FieldType::Integer);
    t->AddFieldDef(QStringLiteral("NOMEFOR"), db::FieldType::String, 255);
    t->AddFieldDef(QStringLiteral("VALOR_RPROC"), db::FieldType::Float);
    t->AddFieldDef(QStringLiteral("VALOR_RNPROC"), db::FieldType::Currency);
    // The field definitions become fixed here, and Fields(n) below indexes them in the order they
    // were added.
    t->CreateDataSet();
    // A fixed seed for a linear congruential step; unsigned arithmetic wraps modulo 2^32. Every
    // run therefore yields the same rows, provided next() is still called three times per row in
    // the same order.
    quint32 seed = 12345;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    // Rows per unit. For 100 000 rows this is 1 000, so the unit changes every 1 000 rows and the
    // year every 10 000 rows. Below 100 rows it is clamped to 1.
    const int perUnit = std::max(1, rows / 100);
    for (int i = 0; i < rows; ++i) {
        t->Append();
        // Years 2014 to 2023. The min caps the year at 2023, so rows past ten year blocks all fall
        // in the last year.
        t->Fields(0)->SetValue(2014 + std::min(9, i / (perUnit * 10)));
        // Builds "02" plus a two-digit unit from 01 to 10 plus "01". For example, i = 3 500 with
        // perUnit 1 000 gives "020401", six characters to fit the field size of 6.
        t->Fields(1)->SetValue(QStringLiteral("02%1").arg((i / perUnit) % 10 + 1, 2, 10, QLatin1Char('0')) + QStringLiteral("01"));
        t->Fields(2)->SetValue(i + 1);
        t->Fields(3)->SetValue(QString::fromUtf8(kCreditors[next() % 6]));
        // A value from 0 to 9 999 999 minus 1 000 000, in cents. That gives -10 000.00 to 89
        // 999.99, so the negative section of the display format is also used.
        t->Fields(4)->SetValue(double(qint64(next() % 10000000) - 1000000) / 100.0);
        // Gives 0.00 to 4 999.99.
        t->Fields(5)->SetValue(double(next() % 500000) / 100.0);
        t->Post();
    }
    // Appending leaves the cursor on the last row, so this rewinds it to the first.
    t->First();
    return t;
}

void Load(report::Report& r, db::ClientDataSet& table)
{
    // The layout is loaded before the table is bound, so the pipeline name "T" from the layout is
    // already known.
    r.LoadFromJson(kLayout);
    r.SetPipeline(QStringLiteral("T"), &table);
    r.Pdf.Author = QStringLiteral("Tarquend Sociedade Civil Ltda. - Software");
    r.Pdf.PdfA = true;
    r.Xlsx.ApplicationName = QStringLiteral("VELD 8.0");
    // Copies the PDF author, so it must stay after the line that sets that author.
    r.Xlsx.Author = r.Pdf.Author;
    r.Xlsx.ExportedKinds = report::ekText;
}

}  // namespace bench
