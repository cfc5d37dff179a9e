// Statement 03 on a small municipality whose bank sub-accounts each show one rule of the balances:
// the rows the report prints, its "SOMA" line and the text of the PDF it writes.

#include "ReportsSupport.h"

#include "data/BaseDados.h"
#include "platform/report/Report.h"
#include "platform/ui/Dialogs.h"
#include "reports/uDMQuadro03.h"

#include <QFile>
#include <gtest/gtest.h>
#include <optional>

namespace {

struct Saldo {
    const char* conta;
    const char* fonte;
    const char* banco;
    const char* agencia;
    std::optional<double> disponivel, aplicacao, saldo;  // none: empty (null)
};

// The balances at 31/12/2023 (see quadro03.sql).
const Saldo kSaldos[] = {
    {"12.345-6", "1.500.0000", "001", "1234", 759.50, 2000.00, 2759.50},  // the 3111 cash and 2024 left out
    {"12.345-6", "1.600.0000", "001", "1234", 300.00, 0.00, 300.00},
    {"C2", "1.500.0000", "104", "00000", 50.25, 0.00, 50.25},
    {"3333-3", "1.550.0000", "237", "0099", 500.00, -500.00, 0.00},
    {"4444-4", "1.700.0000", "341", "0441", 0.00, 800.00, 800.00},
    {"5555-5", "1.800.0000", "033", "0555", std::nullopt, 0.00, std::nullopt},
};

class Quadro03 : public testing::Test {
protected:
    void SetUp() override { mun.start(); }
    void TearDown() override { report::RedirectScreenToFile(QString()); }

    // Prints with the module into `name` and returns the PDF's path.
    QString imprimir(TDMQuadro03& m, const QString& name, const QString& fim, bool soComSaldo, int codEmp = 0)
    {
        const QString pdf = mun.file(name);
        report::RedirectScreenToFile(pdf);
        m.Imprimir(codEmp, fim, soComSaldo);
        return pdf;
    }

    // The rows of CdsRel as "CONTA FONTE".
    static QStringList linhas(db::ClientDataSet& c)
    {
        QStringList out;
        for (c.First(); !c.Eof(); c.Next())
            out << c.FieldByName("CONTA")->AsString() + " " + c.FieldByName("FONTE")->AsString();
        out.sort();
        return out;
    }

    ui::MessageRecorder messages;
    rep::Municipio mun{{"quadro03.sql"}};
};

qint64 cents(const std::optional<double>& v)
{
    return v ? qint64(*v * 100) : 0;
}

TEST_F(Quadro03, BalancesAtThePeriodEndSplitByKindWithTheirSums)
{
    TDMQuadro03 m;
    const QString pdf = imprimir(m, "q03.pdf", "31/12/2023", false);
    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_EQ(dtFim, "31/12/2023");
    EXPECT_EQ(m.CdsRel.CommandText.count("AND B.DTLAN <= '31.12.2023') AS NUMERIC(18,2))"), 2);

    db::ClientDataSet& c = m.CdsRel;
    ASSERT_EQ(c.RecordCount(), int(std::size(kSaldos)));
    const QString page = rep::PdfText(pdf);
    qint64 somaD = 0, somaA = 0, somaS = 0;
    for (const Saldo& s : kSaldos) {
        SCOPED_TRACE(std::string(s.conta) + " " + s.fonte);
        ASSERT_TRUE(c.Locate("CONTA;FONTE", {QString(s.conta), QString(s.fonte)}));
        EXPECT_EQ(c.FieldByName("BANCO")->AsString(), s.banco);
        EXPECT_EQ(c.FieldByName("AGENCIA")->AsString(), s.agencia);
        EXPECT_EQ(c.FieldByName("DISPONIVEL")->IsNull(), !s.disponivel);
        EXPECT_EQ(c.FieldByName("APLICACAO")->IsNull(), !s.aplicacao);
        EXPECT_EQ(c.FieldByName("SALDO")->IsNull(), !s.saldo);
        EXPECT_EQ(c.FieldByName("DISPONIVEL")->AsScaled(2), cents(s.disponivel));
        EXPECT_EQ(c.FieldByName("APLICACAO")->AsScaled(2), cents(s.aplicacao));
        EXPECT_EQ(c.FieldByName("SALDO")->AsScaled(2), cents(s.saldo));
        somaD += cents(s.disponivel);
        somaA += cents(s.aplicacao);
        somaS += cents(s.saldo);
        // an empty balance prints blank
        QStringList impressos;
        for (const auto& v : {s.disponivel, s.aplicacao, s.saldo})
            if (v)
                impressos << rep::Money(*v);
        EXPECT_EQ(rep::AmountsOnLine(page, {s.conta, s.fonte}), impressos);
    }
    // "SOMA": the running sums of the three columns, empty balances skipped
    EXPECT_EQ(qint64(m.Relatorio->Get<report::DBCalc>("ppDBCalc3").Value() * 100), somaD);
    EXPECT_EQ(qint64(m.Relatorio->Get<report::DBCalc>("ppDBCalc4").Value() * 100), somaA);
    EXPECT_EQ(qint64(m.Relatorio->Get<report::DBCalc>("ppDBCalc6").Value() * 100), somaS);
    EXPECT_EQ(rep::AmountsOnLine(page, {"SOMA"}),
              (QStringList{rep::Money(somaD / 100.0), rep::Money(somaA / 100.0), rep::Money(somaS / 100.0)}));
    EXPECT_EQ(rep::AmountsOnLine(page, {"SOMA"}), (QStringList{"1.609,75", "2.300,00", "3.909,75"}));

    const QString words = rep::PdfWords(pdf);
    for (const char* s : {"QUADRO Nº 03 - SALDOS BANCÁRIOS EM 31/12/20XX",
                          "MUNICIPIO: PREFEITURA MUNICIPAL DE VALE VERDE",
                          "EXERCÍCIO: 2023", "Saldo CONTA CORRENTE", "Saldo INVESTIMENTOS", "AJUSTES", "SALDO TOTAL"})
        EXPECT_TRUE(words.contains(QString::fromUtf8(s))) << s;

    // an earlier period end takes the movements up to it
    imprimir(m, "q03-junho.pdf", "30/06/2023", false);
    EXPECT_EQ(dtFim, "30/06/2023");
    ASSERT_TRUE(c.Locate("CONTA;FONTE", {QString("12.345-6"), QString("1.500.0000")}));
    EXPECT_EQ(c.FieldByName("DISPONIVEL")->AsScaled(2), 74950);
    // no movement yet: an account with both kinds of sub-account sums the other branch's zeros,
    // one with movement sub-accounts only stays empty
    ASSERT_TRUE(c.Locate("CONTA", QString("4444-4")));
    EXPECT_FALSE(c.FieldByName("SALDO")->IsNull());
    EXPECT_EQ(c.FieldByName("SALDO")->AsScaled(2), 0);
    ASSERT_TRUE(c.Locate("CONTA", QString("5555-5")));
    EXPECT_TRUE(c.FieldByName("SALDO")->IsNull());
}

// A balance whose sum the report cannot compute exactly (near 10^15, beyond the four decimals of a
// 64-bit amount) stops the print with a message naming its column: never a statement with a wrong
// total.
TEST_F(Quadro03, ASumTooLargeToComputeExactlyStopsThePrint)
{
    mun.exec({"SET TERM ^ ;\n"
              "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN\n"
              "  WHILE (I < 100) DO BEGIN\n"
              "    INSERT INTO ORDCAI (REG, CONTA, CONTAD, DTLAN, CREDI, DEBIT)\n"
              "      VALUES (1000 + :I, 'C2', 1, '01.06.2023', 9999999999999.99, 0);\n"
              "    I = I + 1;\n"
              "  END\n"
              "END^\n"});
    TDMQuadro03 m;
    try {
        imprimir(m, "grande.pdf", "31/12/2023", false);
        ADD_FAILURE() << "printed: " << rep::PdfText(mun.file("grande.pdf")).toStdString();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8("A soma da coluna \"Saldo CONTA CORRENTE\" é grande demais para "
                                                 "ser mostrada com exatidão."));
    }
    // the rows themselves are exact
    ASSERT_TRUE(m.CdsRel.Locate("CONTA", QString("C2")));
    EXPECT_EQ(m.CdsRel.FieldByName("DISPONIVEL")->AsScaled(2), 100000000000004925LL);
}

TEST_F(Quadro03, HidingZeroBalancesLeavesOutExactlyTheAccountsWhoseTotalIsZeroOrEmpty)
{
    TDMQuadro03 m;  // one module serves every print, as from one opening of the dialog
    imprimir(m, "todas.pdf", "31/12/2023", false);
    EXPECT_EQ(m.CdsRel.RecordCount(), 6);
    const QString pdf = imprimir(m, "com-saldo.pdf", "31/12/2023", true);
    EXPECT_TRUE(m.CdsRel.CommandText.endsWith("GROUP BY 1,2,3,4,5 HAVING SUM(DISPONIVEL) + SUM(APLICACAO) <> 0"));
    EXPECT_EQ(linhas(m.CdsRel), (QStringList{"12.345-6 1.500.0000", "12.345-6 1.600.0000", "4444-4 1.700.0000",
                                             "C2 1.500.0000"}));
    const QString page = rep::PdfText(pdf);
    EXPECT_FALSE(page.contains("3333-3"));
    EXPECT_FALSE(page.contains("5555-5"));
    EXPECT_EQ(rep::AmountsOnLine(page, {"SOMA"}), (QStringList{"1.109,75", "2.800,00", "3.909,75"}));

    // back to every account
    imprimir(m, "de-novo.pdf", "31/12/2023", false);
    EXPECT_EQ(m.CdsRel.RecordCount(), 6);
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(Quadro03, AnEntityCodeKeepsThatEntitysAccounts)
{
    TDMQuadro03 m;
    imprimir(m, "um.pdf", "31/12/2023", false, 1);
    EXPECT_TRUE(m.CdsRel.CommandText.contains("NOT IN ('3114', '3111')  AND A.EMPRESA = 1  UNION ALL "));
    EXPECT_EQ(m.CdsRel.RecordCount(), 6);
    const QString pdf = imprimir(m, "dois.pdf", "31/12/2023", false, 2);
    EXPECT_EQ(m.CdsRel.RecordCount(), 0);
    // an empty statement still prints its heads and a zero "SOMA"
    EXPECT_TRUE(rep::PdfWords(pdf).contains(QString::fromUtf8("QUADRO Nº 03")));
    EXPECT_EQ(rep::AmountsOnLine(rep::PdfText(pdf), {"SOMA"}), (QStringList{"0,00", "0,00", "0,00"}));
}

}  // namespace
