// Statement 01's earlier computation (restos): block I by power and organ with the power
// subtotals, block II of the intra-budget commitments by power, and the closing total.

#include "ReportsSupport.h"

#include "reports/uDMQuadro01.h"

namespace {

class Quadro01Restos : public rep::NoMunicipio {};

TEST_F(Quadro01Restos, PowersOrgansIntraBudgetBlockAndTotal)
{
    Abrir({"quadro01-restos.sql"});
    TdmQuadro01 q;
    q.restos("31.12.2022", "31.12.2023");

    const QStringList campos = {"RP_ANT",   "RP_EXER",  "RP_CANC",  "RP_PAGO",    "RP_APAGAR",
                                "RPN_EXER", "RPN_CANC", "RPN_PAGO", "RPN_APAGAR", "SALDO_TOTAL"};
    struct Linha {
        int grupo;
        const char* orgao;
        const char* nome;
        QList<double> valores;  // in the order of `campos`
    };
    const QList<Linha> esperado = {
        // the power takes the sums of its organs
        {1, "01", "PODER LEGISLATIVO(exceto Intra-Orçam.)-(I)", {100, 0, 0, 100, 0, 80, 0, 50, 30, 30}},
        // processed payments of 150 on a processed balance of 100: the excess of 50 is shown as a
        // payment of the non-processed balance
        {2, "0101", "  CÂMARA MUNICIPAL", {100, 0, 0, 100, 0, 80, 0, 50, 30, 30}},
        // an intra-budget commitment only: nothing in block I
        {2, "0102", "  ESCOLA DO LEGISLATIVO", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // a power without organs keeps zeros
        {1, "03", "AUTARQUIAS(exceto Intra-Orçam.)-(I)", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // block II: with nothing paid nor inscribed last year, its processed balance is set to 0
        {1, "01", "PODER LEGISLATIVO(Intra-Orçam.)-(II)", {40, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {1, "03", "AUTARQUIAS(Intra-Orçam.)-(II)", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // the power rows of both blocks; the organ rows are not counted again
        {3, "", "TOTAL (III) = (I+II)", {140, 0, 0, 100, 0, 80, 0, 50, 30, 30}},
    };
    ASSERT_EQ(q.CdsTemp.RecordCount(), esperado.size());
    q.CdsTemp.First();
    for (const Linha& l : esperado) {
        SCOPED_TRACE(l.nome);
        EXPECT_EQ(q.CdsTemp.FieldByName("GRUPO")->AsInteger(), l.grupo);
        EXPECT_EQ(q.CdsTemp.FieldByName("ORGAO")->AsString(), QString::fromLatin1(l.orgao));
        EXPECT_EQ(q.CdsTemp.FieldByName("NOME")->AsString(), QString::fromUtf8(l.nome));
        EXPECT_EQ(q.CdsTemp.FieldByName("LINHAMA")->AsInteger(), 0);
        QList<double> v;
        for (const QString& c : campos)
            v << q.CdsTemp.FieldByName(c)->AsFloat();
        EXPECT_EQ(v, l.valores);
        // what restos does not write stays empty
        EXPECT_TRUE(q.CdsTemp.FieldByName("RPN_ANT")->IsNull());
        EXPECT_TRUE(q.CdsTemp.FieldByName("FONTE_STN")->IsNull());
        q.CdsTemp.Next();
    }
    // a second call rebuilds the table from nothing
    q.restos("31.12.2022", "31.12.2023");
    EXPECT_EQ(q.CdsTemp.RecordCount(), esperado.size());
}

// In thousands every amount read is divided by 1000.
TEST_F(Quadro01Restos, ThousandsUnitDividesEveryAmount)
{
    Abrir({"quadro01-restos.sql"});
    TdmQuadro01 q;
    q._gUnidade = 1;
    q.restos("31.12.2022", "31.12.2023");
    ASSERT_TRUE(q.CdsTemp.Locate("NOME", "TOTAL (III) = (I+II)"));
    EXPECT_DOUBLE_EQ(q.CdsTemp.FieldByName("RP_ANT")->AsFloat(), 0.14);
    EXPECT_DOUBLE_EQ(q.CdsTemp.FieldByName("SALDO_TOTAL")->AsFloat(), 0.03);
}

}  // namespace
