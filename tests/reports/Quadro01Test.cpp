// Statement 01 on a small municipality whose every commitment shows one rule: the work table the
// report prints and the text of the PDF it writes.

#include "ReportsSupport.h"

#include "data/BaseDados.h"
#include "platform/report/Report.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Dialogs.h"
#include "reports/uDMQuadro01.h"
#include "support/Spreadsheet.h"

#include <QApplication>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The printed amounts, in the order of the page's columns.
const char* const kPrinted[] = {"RP_ANT",   "RP_EXER",  "RP_PAGO",  "RP_CANC",    "RP_APAGAR",  "RPN_ANT",
                                "RPN_EXER", "RPN_PAGO", "RPN_CANC", "RPN_APAGAR", "SALDO_TOTAL"};

// One expected row. Organ and source locate it in the work table and mark its line in the PDF.
// valores are checked as scaled fields and as printed amounts, and liquidado only against
// RPN_LIQUIDADO.
struct Linha {
    const char* orgao;  // null: the TOTAL row
    const char* fonte;
    double valores[11];  // kPrinted order
    double liquidado;
};

// What the fixture must give for the exercise 2023 (see quadro01.sql).
const Linha kEsperado[] = {
    {"0101", "1500", {1000, 500, 300, -50, 1150, 0, 0, 0, 0, 0, 1150}, 0},
    {"0201", "1500", {0, 0, 0, 0, 0, 0, 2000, 500, 0, 1500, 1500}, 800},
    {"0202", "1500", {100, 70, 0, 0, 170, 0, 0, 0, 0, 0, 170}, 0},
    {"0202", "1600", {0, 0, 0, 0, 0, 0, 200, 0, 0, 200, 200}, 0},
    {"0203", "1500", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
    {nullptr, nullptr, {1100, 570, 300, -50, 1320, 0, 2200, 500, 0, 1700, 3020}, 800},
};

// The lines are broken with \r, and the text must equal the recorded message box text exactly.
const QString kFaltaOrgao = QString::fromUtf8(
    "Operação Cancelada!\rExistem Registros de Restos a Pagar sem Poder e Orgão Definidos,\r"
    "clique no botão restos e altere as informações!!!");
const QString kFaltaModalidade = QString::fromUtf8(
    "Operação Cancelada!\rExistem Registros de Restos a Pagar sem definir a Modalidade da Categoria Econômica,\r"
    "clique no botão restos e altere as informações!!!");

// Each test builds its own rep::Municipio, so one test can make several installations. The fixture
// only records messages and ends the screen redirection.
class Quadro01 : public testing::Test {
protected:
    void TearDown() override { report::RedirectScreenToFile(QString()); }

    // Computes and "previews" (into `pdf`) the statement of the exercise 2023.
    std::unique_ptr<TdmQuadro01> imprimir(const QString& pdf)
    {
        // The redirection is set before the module is made, so the preview of Imprimir writes to
        // this path. A path ending in .xlsx is used below to get a spreadsheet instead.
        report::RedirectScreenToFile(pdf);
        auto m = std::make_unique<TdmQuadro01>();
        // The checks below expect ANO 2023, DATAI 31.12.2022 and DATAF 31.12.2023 from these
        // settings.
        m->_DT1 = "01/01/2023";
        m->_DT2 = "31/12/2023";
        m->_CbMes = "12 - Dezembro";
        m->_gUnidade = 0;
        m->Imprimir();
        return m;
    }
    ui::MessageRecorder messages;
};

TEST_F(Quadro01, WorkTableAndPageFollowEveryRule)
{
    // mun is declared before m, so the module returned by imprimir is destroyed before the
    // installation.
    rep::Municipio mun({"quadro01.sql"});
    mun.start();
    const QString pdf = mun.file("q01.pdf");
    auto m = imprimir(pdf);
    EXPECT_TRUE(messages.messages.isEmpty());
    // No override cursor may be left once printing ends.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    db::ClientDataSet& t = m->CdsTemp;
    ASSERT_EQ(t.RecordCount(), 6);  // five organ rows (0202 twice), no row for the organ without commitments
    t.Last();
    EXPECT_EQ(t.FieldByName("NOME")->AsString(), "TOTAL");
    EXPECT_EQ(t.FieldByName("PODER")->AsString(), "00");
    EXPECT_EQ(t.FieldByName("GRUPO")->AsInteger(), 0);
    EXPECT_EQ(t.FieldByName("EXPORTAR")->AsString(), "ORCAM");
    EXPECT_EQ(t.FieldByName("SIGAPLRF_RO")->AsString(), "0109010101000000");

    QStringList ordem;
    for (t.First(); !t.Eof(); t.Next())
        ordem << t.FieldByName("ORGAO")->AsString();
    // Only the ends of the order are fixed. The two 0202 rows in the middle are not checked for
    // order.
    EXPECT_EQ(ordem.mid(0, 2), (QStringList{"0101", "0201"}));
    EXPECT_EQ(ordem.mid(4), (QStringList{"0203", ""}));

    const QString page = rep::PdfText(pdf);
    for (const Linha& e : kEsperado) {
        // The trace names the row being checked, for example "0202/1600", so a failure tells which
        // row it came from.
        const QString quem = e.orgao ? QString("%1/%2").arg(e.orgao, e.fonte) : QString("TOTAL");
        SCOPED_TRACE(quem.toStdString());
        if (e.orgao) {
            ASSERT_TRUE(t.Locate("ORGAO;FONTE_STN", {QString(e.orgao), QString(e.fonte)}));
            EXPECT_EQ(t.FieldByName("GRUPO")->AsInteger(), 2);
            EXPECT_TRUE(t.FieldByName("NOME")->AsString().startsWith("  "));
        } else {
            t.Last();
        }
        QStringList impressos;
        for (int i = 0; i < 11; ++i) {
            // Comparing AsScaled(2) with value*100 keeps cents exact: 1150 becomes 115000 and -50
            // becomes -5000.
            EXPECT_EQ(t.FieldByName(kPrinted[i])->AsScaled(2), qint64(e.valores[i] * 100)) << kPrinted[i];
            impressos << rep::Money(e.valores[i]);
        }
        EXPECT_EQ(t.FieldByName("RPN_LIQUIDADO")->AsScaled(2), qint64(e.liquidado * 100));
        const QStringList marks = e.orgao ? QStringList{e.orgao, QString::fromLatin1(e.fonte)} : QStringList{"TOTAL"};
        // The amounts read from the page line that carries the marks must match the formatted
        // values column by column, all 11 of them.
        EXPECT_EQ(rep::AmountsOnLine(page, marks), impressos);
    }

    // the TOTAL row is the sum of the organ rows
    for (const char* f : kPrinted) {
        qint64 soma = 0;
        // The loop stops on the TOTAL row and leaves the cursor there for the comparison. It
        // relies on a TOTAL row existing. For RP_ANT: 1000 + 0 + 100 + 0 + 0 = 1100.
        for (t.First(); t.FieldByName("NOME")->AsString() != "TOTAL"; t.Next())
            soma += t.FieldByName(f)->AsScaled(2);
        EXPECT_EQ(t.FieldByName(f)->AsScaled(2), soma) << f;
    }

    // names, kinds of line and export codes
    ASSERT_TRUE(t.Locate("ORGAO", QString("0101")));
    EXPECT_EQ(t.FieldByName("NOME")->AsString(), QString::fromUtf8("  CÂMARA MUNICIPAL - PODER LEGISLATIVO"));
    EXPECT_EQ(t.FieldByName("LINHAMA")->AsInteger(), 20);
    EXPECT_EQ(t.FieldByName("SIGAPLRF_RO")->AsString(), "0109010101020101");  // the legislative entity: 02
    EXPECT_EQ(t.FieldByName("SIGAPLRF_RO_NPROC")->AsString(), "0109010201020101");
    EXPECT_EQ(t.FieldByName("TIPOENTIDADE")->AsString(), "L");
    EXPECT_EQ(t.FieldByName("BIM")->AsString(), "1");
    EXPECT_EQ(t.FieldByName("UNIDADE")->AsInteger(), 1);
    ASSERT_TRUE(t.Locate("ORGAO", QString("0201")));
    EXPECT_EQ(t.FieldByName("LINHAMA")->AsInteger(), 18);
    EXPECT_EQ(t.FieldByName("SIGAPLRF_RO")->AsString(), "0109010101010201");
    ASSERT_TRUE(t.Locate("ORGAO", QString("0202")));
    EXPECT_EQ(t.FieldByName("LINHAMA")->AsInteger(), 0);
    EXPECT_EQ(t.FieldByName("TIPOENTIDADE")->AsString(), "E");

    // the heads of the page
    EXPECT_EQ(m->Relatorio->Get<report::Label>("ppLabel2").Caption, "Em 31 de Dezembro 2022");
    EXPECT_EQ(m->Relatorio->Get<report::Label>("ppLabel23").Caption, "Em 31 de Dezembro 2022");
    const QString words = rep::PdfWords(pdf);
    for (const char* s : {"ANEXO III", "QUADRO Nº 01 - DEMONSTRATIVO DE RESTOS A PAGAR - CONSOLIDADO",
                          "MUNICIPIO: PREFEITURA MUNICIPAL DE VALE VERDE", "EXERCÍCIO: 2023",
                          "RESTOS A PAGAR PROCESSADOS", "RESTOS A PAGAR NÃO PROCESSADOS", "Saldo Total (a+b)"})
        EXPECT_TRUE(words.contains(QString::fromUtf8(s))) << s;
    EXPECT_EQ(words.count("Em 31 de Dezembro 2022"), 2) << words.toStdString();
    EXPECT_FALSE(words.contains("SEM RESTOS"));
    EXPECT_EQ(m->ANO, "2023");
    EXPECT_EQ(m->DATAI, QDate(2022, 12, 31));
    EXPECT_EQ(m->DATAF, QDate(2023, 12, 31));
}

TEST_F(Quadro01, PrerequisiteChecksStopThePrintWithTheirMessage)
{
    struct Caso {
        const char* what;
        const char* sql;
        const QString* message;  // null: the statement prints
    };
    // Each case changes one commitment of quadro01.sql. When both fields are missing only the
    // organ message appears, which shows the organ check runs first.
    const Caso casos[] = {
        {"no organ in the previous classification", "UPDATE DESPES SET CODLO_ANT = '0101' WHERE PKEMP = 1",
         &kFaltaOrgao},
        {"no previous classification at all", "UPDATE DESPES SET CODLO_ANT = NULL WHERE PKEMP = 5", &kFaltaOrgao},
        {"both missing: the first check speaks",
         "UPDATE DESPES SET CODLO_ANT = NULL, CATEC_ANT = NULL WHERE PKEMP = 2", &kFaltaOrgao},
        {"no modality", "UPDATE DESPES SET CATEC_ANT = NULL WHERE PKEMP = 2", &kFaltaModalidade},
        {"an empty modality under 3211", "UPDATE DESPES SET FICHA = 3 WHERE PKEMP = 9", &kFaltaModalidade},
        {"cancellations are not checked",
         "UPDATE DESPES SET CODLO_ANT = NULL, CATEC_ANT = NULL WHERE PKEMP = 3", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.what);
        messages.messages.clear();
        // Each case gets a fresh installation, so one case's UPDATE never reaches the next.
        rep::Municipio mun({"quadro01.sql"}, {QString::fromLatin1(c.sql)});
        mun.start();
        const QString pdf = mun.file("q01.pdf");
        auto m = imprimir(pdf);
        // Only the last case prints: a cancellation that has neither field.
        if (!c.message) {
            EXPECT_TRUE(messages.messages.isEmpty());
            EXPECT_TRUE(QFile::exists(pdf));
            continue;
        }
        // A stopped print shows exactly one information box with OK, writes no PDF and leaves
        // CdsTemp closed.
        ASSERT_EQ(messages.messages.size(), 1);
        EXPECT_EQ(messages.messages[0].text, *c.message);
        EXPECT_EQ(messages.messages[0].icon, ui::MsgIcon::Information);
        EXPECT_EQ(messages.messages[0].buttons, ui::mbOK);
        EXPECT_FALSE(QFile::exists(pdf));
        EXPECT_FALSE(m->CdsTemp.Active());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(Quadro01, WithoutOutstandingCommitmentsOnlyTheZeroTotalIsPrinted)
{
    // With no commitments the work table keeps only TOTAL, and the page prints 11 zeros on its
    // line.
    rep::Municipio mun({"quadro01.sql"}, {"DELETE FROM DESPES"});
    mun.start();
    const QString pdf = mun.file("q01.pdf");
    auto m = imprimir(pdf);
    EXPECT_TRUE(messages.messages.isEmpty());
    ASSERT_EQ(m->CdsTemp.RecordCount(), 1);
    m->CdsTemp.First();
    EXPECT_EQ(m->CdsTemp.FieldByName("NOME")->AsString(), "TOTAL");
    EXPECT_EQ(rep::AmountsOnLine(rep::PdfText(pdf), {"TOTAL"}), QStringList(11, "0,00"));
    EXPECT_TRUE(rep::PdfWords(pdf).contains("Em 31 de Dezembro 2022"));
}

}  // namespace

namespace {

// Two commitments of more digits than a double holds to the cent: 9.999.999.999.999,99 processed
// in 0101 (inscribed 2021) and 12.345.678.901.234,56 not processed in 0201 (inscribed 2022).
QString compromisso(int pkemp, int ficha, const char* data, const char* valor, const char* codlo)
{
    // PKEMP and NEMPG both take %1. The amount goes into the SQL text as a decimal literal, not
    // through a double. Organ code "010101" lands on row 0101.
    return QStringLiteral("INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, CODIF, DATAE, VADEM, FONTE_STN, "
                          "CODLO_ANT, CATEC_ANT) VALUES (%1, NULL, %1, %2, 1, '%3', %4, '1500', '%5', '3.3.90.39.00')")
        .arg(pkemp)
        .arg(ficha)
        .arg(QString::fromLatin1(data), QString::fromLatin1(valor), QString::fromLatin1(codlo));
}

}  // namespace

// Figures of 16 and 17 digits print to the cent in the PDF and in the spreadsheet, and the total is
// the exact sum of the rows.
TEST_F(Quadro01, FiguresBeyondWhatADoubleHoldsPrintToTheCent)
{
    rep::Municipio mun({"quadro01.sql"}, {compromisso(100, 1, "10.05.2021", "9999999999999.99", "010101"),
                                          compromisso(101, 2, "01.06.2022", "12345678901234.56", "020101")});
    mun.start();
    const QString pdf = mun.file("q01.pdf");
    const QString xlsx = mun.file("q01.xlsx");
    auto m = imprimir(pdf);
    // The statement is printed again to the .xlsx path, and the module returned for it is
    // discarded at once.
    imprimir(xlsx);
    EXPECT_TRUE(messages.messages.isEmpty());

    struct Linha {
        QStringList marks;
        QStringList amounts;  // the page's columns
    };
    // 0101's RP_ANT is 9.999.999.999.999,99 plus the 1000 the row has in kEsperado. The TOTAL
    // saldo 22.345.678.904.254,55 also counts the 170 + 200 of the two 0202 rows.
    const Linha linhas[] = {
        {{"0101", "1500"},
         {"10.000.000.000.999,99", "500,00", "300,00", "-50,00", "10.000.000.001.149,99", "0,00", "0,00", "0,00", "0,00",
          "0,00", "10.000.000.001.149,99"}},
        {{"0201", "1500"},
         {"0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "12.345.678.903.234,56", "500,00", "0,00",
          "12.345.678.902.734,56", "12.345.678.902.734,56"}},
        {{"TOTAL"},
         {"10.000.000.001.099,99", "570,00", "300,00", "-50,00", "10.000.000.001.319,99", "0,00", "12.345.678.903.434,56",
          "500,00", "0,00", "12.345.678.902.934,56", "22.345.678.904.254,55"}},
    };
    const QString page = rep::PdfText(pdf);
    const test::Sheet sheet = test::ReadSheet(xlsx);
    ASSERT_TRUE(sheet.ok);
    QStringList shown;
    // The cells are compared as shown, so the check is on formatted text. Each amount must appear
    // in some cell, not in a given one.
    for (const test::SheetCell& c : sheet.cells)
        shown << test::Shown(c);
    for (const Linha& l : linhas) {
        SCOPED_TRACE(l.marks.join(' ').toStdString());
        EXPECT_EQ(rep::AmountsOnLine(page, l.marks), l.amounts);
        for (const QString& a : l.amounts)
            EXPECT_TRUE(shown.contains(a)) << qPrintable(a);
    }
    // the work table holds the exact sums
    m->CdsTemp.Last();
    // 2234567890425455 is 22.345.678.904.254,55 in cents, the sum of all the rows to the cent.
    EXPECT_EQ(m->CdsTemp.FieldByName("SALDO_TOTAL")->AsScaled(2), 2234567890425455LL);
    // the wider figures stay within their cells
    EXPECT_EQ(test::CutCells(sheet), QStringList());
}

// A column whose figure goes beyond 922.337.203.685.477,5807 stops the print with a message naming
// the column as the page heads it: on one organ's row, or only in the TOTAL of rows that fit.
TEST_F(Quadro01, AFigureBeyondTheExactRangeStopsThePrintNamingItsColumn)
{
    const QString rpAnt = QString::fromUtf8("A soma da coluna \"RESTOS A PAGAR PROCESSADOS - Inscritos - Exercicios "
                                            "Anteriores\" é grande demais para ser mostrada com exatidão.");
    // 500.000.000.000.000 twice goes beyond the limit. In the first case both go into one row, and
    // in the second into two organs whose rows fit but whose total does not. In the third the two
    // go into different columns of one row, so only Saldo Total goes over.
    const struct {
        const char* what;
        QStringList sql;
        QString message;
    } casos[] = {
        {"one organ's row",
         {compromisso(100, 1, "10.05.2021", "500000000000000.00", "010101"),
          compromisso(101, 1, "10.06.2021", "500000000000000.00", "010101")},
         rpAnt},
        {"the total of two rows that fit",
         {compromisso(100, 1, "10.05.2021", "500000000000000.00", "010101"),
          compromisso(101, 3, "10.06.2021", "500000000000000.00", "020201")},
         rpAnt},
        {"a balance of two columns that fit",
         {compromisso(100, 1, "10.05.2021", "500000000000000.00", "010101"),
          compromisso(101, 2, "10.06.2021", "500000000000000.00", "010101")},
         QString::fromUtf8("A soma da coluna \"Saldo Total (a+b)\" é grande demais para ser mostrada com exatidão.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.what);
        rep::Municipio mun({"quadro01.sql"}, c.sql);
        mun.start();
        const QString pdf = mun.file("q01.pdf");
        // The exception must leave imprimir. Reaching the next line means the statement printed.
        try {
            imprimir(pdf);
            ADD_FAILURE() << "printed";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        // After the exception no PDF and no override cursor may be left.
        EXPECT_FALSE(QFile::exists(pdf));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}
