// Statement 05 on a hand-made municipality: blocks A and B by decree and source, block C's seven
// items filled on each pass, and the block A title that ends with the budget law.

#include "ReportsSupport.h"

#include "data/BaseDados.h"
#include "platform/db/SqlQuery.h"
#include "platform/report/Report.h"
#include "platform/rtl/Exceptions.h"
#include "reports/uDMQuadro05.h"

#include <QFileInfo>

namespace {

class Quadro05 : public rep::NoMunicipio {
protected:
    static double item(TDMQuadro05& q, int n)
    {
        return q.Relatorio->Get<report::Variable>(QStringLiteral("varItem%1").arg(n)).AsFloat();
    }
};

const QString kTituloA =
    QStringLiteral("BLOCO A – DECRETOS DE ABERTURA DE CRÉDITOS ADICIONAIS SUPLEMENTARES – LEI ORÇAMENTÁRIA ANUAL Nº");

TEST_F(Quadro05, BlocksByDecreeAndSourceAndTheMovementOfTheAllocation)
{
    Abrir({"quadro05.sql"}, {"INSERT INTO PARAMORC (LEI) VALUES ('3.503/2022');"});
    const QString pdf = Pdf("q05.pdf");
    TDMQuadro05 q;
    q.Imprimir();
    EXPECT_TRUE(messages.messages.isEmpty());

    // block A: decree 10 with its three sources on one row (the IE 5 movement is not a source here)
    ASSERT_EQ(q.cdsQuadro5A.RecordCount(), 1);
    q.cdsQuadro5A.First();
    EXPECT_EQ(q.cdsQuadro5A.FieldByName("DECRETO")->AsInteger(), 10);
    EXPECT_EQ(q.cdsQuadro5A.FieldByName("DATAPUB")->AsDate(), QDate(2023, 2, 10));
    EXPECT_EQ(q.cdsQuadro5A.FieldByName("EXCESSO")->AsFloat(), 100);
    EXPECT_EQ(q.cdsQuadro5A.FieldByName("SUPERAVIT")->AsFloat(), 50);
    EXPECT_EQ(q.cdsQuadro5A.FieldByName("ANULACAO")->AsFloat(), 70);
    EXPECT_EQ(q.cdsQuadro5A.FieldByName("OPERACAO")->AsFloat(), 0);
    // block B: the special and the extraordinary credit with their laws
    ASSERT_EQ(q.cdsQuadro5B.RecordCount(), 2);
    QStringList b;
    for (q.cdsQuadro5B.First(); !q.cdsQuadro5B.Eof(); q.cdsQuadro5B.Next())
        b << q.cdsQuadro5B.FieldByName("LEI")->AsString() + " " +
                 q.cdsQuadro5B.FieldByName("TIPOCREDITO")->AsString().trimmed() + " " +
                 q.cdsQuadro5B.FieldByName("EXCESSO")->AsString() + " " +
                 q.cdsQuadro5B.FieldByName("OPERACAO")->AsString();
    b.sort();
    EXPECT_EQ(b, (QStringList{"3600/2023 ESPECIAL 200 0", "3601/2023 EXTRAORDINÁRIO 0 30"}));

    // block C, as the last pass left it: (4) = (1) + (2) + (3), the annulments being negative
    const double esperado[] = {3000, 490, 260, 200, 30, -70, 3420};
    for (int n = 1; n <= 7; ++n)
        EXPECT_EQ(item(q, n), esperado[n - 1]) << "item " << n;
    EXPECT_EQ(q.Relatorio->Get<report::Label>("tituloA").Caption, kTituloA + " 3.503/2022");

    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString t = Texto(pdf);
    EXPECT_TRUE(t.contains("QUADRO Nº 05 - DEMONSTRATIVO DE CRÉDITOS ADICIONAIS"));
    EXPECT_TRUE(t.contains("MUNICIPIO: PREFEITURA MUNICIPAL DE VALE VERDE"));
    EXPECT_EQ(rep::Linhas(t, "ANUAL Nº"), QStringList{kTituloA + " 3.503/2022"});
    EXPECT_EQ(rep::Linhas(t, "10/02/2023"), QStringList{"10 10/02/2023 50,00 100,00 70,00 0,00"});
    EXPECT_EQ(rep::Linhas(t, "TOTAL - R$"), QStringList{"TOTAL - R$ 50,00 100,00 70,00 0,00"});
    EXPECT_EQ(rep::Linhas(t, "3601/2023"), QStringList{"3601/2023 12 20/04/2023 0,00 0,00 0,00 30,00 EXTRAORDINÁRIO"});
    EXPECT_EQ(rep::Linhas(t, "(1) Orçamento Inicial - LOA"), QStringList{"(1) Orçamento Inicial - LOA 3.000,00"});
    EXPECT_EQ(rep::Linhas(t, "2.1 - Créditos Suplementares"), QStringList{"2.1 - Créditos Suplementares 260,00"});
    EXPECT_EQ(rep::Linhas(t, "(3) Anulações"), QStringList{"(3) Anulações de Dotações(deduzir) -70,00"});
    EXPECT_EQ(rep::Linhas(t, "(4) ORÇAMENTO FINAL"), QStringList{"(4) ORÇAMENTO FINAL APURADO (1+2-3) 3.420,00"});
    EXPECT_TRUE(t.contains("Total Contabilizado (Anexo 11 Consolidado)"));
}

// Without a budget law the title ends in "Nº "; without annulments item 6 is zero and item 7 is
// (1) + (2); every print starts from the stored title.
TEST_F(Quadro05, WithoutBudgetLawOrAnnulments)
{
    Abrir({"quadro05.sql"}, {"DELETE FROM DESALD WHERE IE = 1;"});
    for (int vez = 0; vez < 2; ++vez) {
        Pdf(QStringLiteral("q05-%1.pdf").arg(vez));
        TDMQuadro05 q;
        q.Imprimir();
        EXPECT_EQ(q.Relatorio->Get<report::Label>("tituloA").Caption, kTituloA + " ");
        EXPECT_EQ(item(q, 6), 0);
        EXPECT_EQ(item(q, 2), 420);
        EXPECT_EQ(item(q, 7), 3420);
        EXPECT_EQ(q.cdsQuadro5A.FieldByName("ANULACAO")->AsFloat(), 0);
    }
}

// The matching of block C's rows to its items: upper case of a to z only, blanks trimmed; a row
// that matches no item changes nothing.
TEST_F(Quadro05, BlockCRowsMatchTheirItemsByCaption)
{
    Abrir({"quadro05.sql"});
    TDMQuadro05 q;
    q.cdsQuadro5C.Close();
    q.cdsQuadro5C.SetData([] {
        db::DataPacket p;
        p.fields = {db::FieldDef{"ORDEM", db::FieldType::Integer}, db::FieldDef{"DESCRICAO", db::FieldType::String, 40},
                    db::FieldDef{"VALOR", db::FieldType::Float}};
        auto rows = std::make_shared<std::vector<db::Row>>();
        auto row = [&](const char* d, double v) { rows->push_back(db::Row{1, QString::fromUtf8(d), v}); };
        row("  (1) orçamento inicial - loa ", 10);         // case of a-z and blanks do not matter
        row("(2) CRéDITOS ADICIONAIS (2.1+2.2+2.3)", 5);   // accented letters keep their case
        row("(2) CRÉDITOS ADICIONAIS (2.1+2.2+2.3)", 99);  // an upper-case É does not match é
        row("2.2 - Créditos Especiais", 4);
        row("(4) ORÇAMENTO FINAL APURADO (1+2-3)", 1000);  // item 7 takes the value, then sums go on
        row("(3) Anulações de Dotações(deduzir)", -2);
        p.rows = rows;
        return p;
    }());
    q.ppTitleBand3BeforePrint();
    EXPECT_EQ(item(q, 1), 10);
    EXPECT_EQ(item(q, 2), 5);
    EXPECT_EQ(item(q, 4), 4);
    EXPECT_EQ(item(q, 6), -2);
    EXPECT_EQ(item(q, 7), 998);
    EXPECT_EQ(item(q, 3), 0);
}

// Figures of more digits than a double holds to the cent print exactly: on the decree's row, in the
// block's total and in block C's items.
TEST_F(Quadro05, FiguresBeyondWhatADoubleHoldsPrintToTheCent)
{
    Abrir({"quadro05.sql"}, {"INSERT INTO DESALD (NLANC, FICHA, DECRETO, IE, VALOR, DTLAN) "
                             "VALUES (8, 50, 10, 2, 12345678901234.56, '2023-02-10');"});
    const QString pdf = Pdf("q05.pdf");
    TDMQuadro05 q;
    q.Imprimir();
    EXPECT_TRUE(messages.messages.isEmpty());
    const QString t = Texto(pdf);
    EXPECT_EQ(rep::Linhas(t, "10/02/2023"), QStringList{"10 10/02/2023 50,00 12.345.678.901.334,56 70,00 0,00"});
    EXPECT_EQ(rep::Linhas(t, "TOTAL - R$"), QStringList{"TOTAL - R$ 50,00 12.345.678.901.334,56 70,00 0,00"});
    EXPECT_EQ(rep::Linhas(t, "(2) Créditos"), QStringList{"(2) Créditos Adicionais (2.1+2.2+2.3) 12.345.678.901.724,56"});
    EXPECT_EQ(rep::Linhas(t, "(4) ORÇAMENTO FINAL"),
              QStringList{"(4) ORÇAMENTO FINAL APURADO (1+2-3) 12.345.678.904.654,56"});
}

// A figure beyond 922.337.203.685.477,5807 stops the print with a message naming the column of a
// block's total or the line of block C, never the name of a component or a field.
TEST_F(Quadro05, AFigureBeyondTheExactRangeStopsThePrintNamingItsColumnOrLine)
{
    const QString decretos =
        "INSERT INTO CADDECRETO (DECRETO, DECRETONUM, DTDECRETO, DATAPUB, VEICPUB) "
        "VALUES (13, 13, '2023-05-09', '2023-05-10', 'DIÁRIO OFICIAL DO MUNICÍPIO');";
    const struct {
        const char* what;
        QStringList sql;
        const char* message;
    } casos[] = {
        {"block A's total of two decrees that fit",
         {decretos, "INSERT INTO DESALD (NLANC, FICHA, DECRETO, IE, VALOR, DTLAN) VALUES (8, 50, 10, 3, 500000000000000, '2023-02-10');",
          "INSERT INTO DESALD (NLANC, FICHA, DECRETO, IE, VALOR, DTLAN) VALUES (9, 50, 13, 3, 500000000000000, '2023-05-10');"},
         "A soma da coluna \"SUPERÁVIT\" é grande demais para ser mostrada com exatidão."},
        {"an item of block C",
         {"INSERT INTO DESORC (FICHA, EMPRESA, CODLO, DOTAC) VALUES (56, 1, '020101', 500000000000000);",
          "INSERT INTO DESORC (FICHA, EMPRESA, CODLO, DOTAC) VALUES (57, 1, '020101', 500000000000000);"},
         "A soma da linha \"(1) Orçamento Inicial - LOA\" é grande demais para ser mostrada com exatidão."},
        {"the final budget of two items that fit",
         {"INSERT INTO DESORC (FICHA, EMPRESA, CODLO, DOTAC) VALUES (56, 1, '020101', 500000000000000);",
          "INSERT INTO DESALD (NLANC, FICHA, DECRETO, IE, VALOR, DTLAN) VALUES (8, 50, 10, 2, 500000000000000, '2023-02-10');"},
         "A soma da linha \"(4) ORÇAMENTO FINAL APURADO (1+2-3)\" é grande demais para ser mostrada com exatidão."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.what);
        Abrir({"quadro05.sql"}, c.sql);
        const QString pdf = Pdf("q05.pdf");
        TDMQuadro05 q;
        try {
            q.Imprimir();
            ADD_FAILURE() << "printed";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.message));
        }
        EXPECT_FALSE(QFileInfo::exists(pdf));
    }
}

}  // namespace
