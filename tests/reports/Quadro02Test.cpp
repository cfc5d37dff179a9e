// Statement 02 on a hand-made municipality: the three lists (inscribed, paid, cancelled) with
// their rules, the total lines, and the prerequisite checks it shares with statement 01.

#include "ReportsSupport.h"

#include "data/BaseDados.h"
#include "platform/report/Report.h"
#include "reports/uDMQuadro01.h"
#include "reports/uDMQuadro02.h"

#include <QFileInfo>

namespace {

// NEMPG, processed, non-processed of every row of a list, in its order.
QList<QList<double>> linhas(db::ClientDataSet& t)
{
    QList<QList<double>> l;
    for (t.First(); !t.Eof(); t.Next())
        l << QList<double>{t.FieldByName("NEMPG")->AsFloat(), t.FieldByName("VALOR_RPROC")->AsFloat(),
                           t.FieldByName("VALOR_RNPROC")->AsFloat()};
    return l;
}

class Quadro02 : public rep::NoMunicipio {};

TEST_F(Quadro02, ListsInscribedPaidAndCancelledCommitmentsOfTheYearsBeforeThePrevious)
{
    Abrir({"quadro02.sql"});
    const QString pdf = Pdf("q02.pdf");
    TDMQuadro02 q;
    q._DT1 = "01/01/2023";
    q._DT2 = "31/12/2023";
    q._CbMes = "12 - Dezembro";
    q.Imprimir();
    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_EQ(q.ANO, "2023");
    EXPECT_EQ(q.DATAI, QDate(2022, 12, 31));
    EXPECT_EQ(q.DATAF, QDate(2023, 12, 31));

    // by unit, classification and date; 102 (of 2022) nowhere; 101 once with both parts
    const QList<QList<double>> inscritos = {{103, 0, 120},   {106, 0, 400}, {107, 0, 200}, {105, 500, 0},
                                            {101, 300, 700}, {108, 260, 0}, {104, 0, 80}};
    EXPECT_EQ(linhas(q.CdsTemp), inscritos);
    EXPECT_EQ(linhas(q.CdsTemp2), (QList<QList<double>>{{105, 500, 0}}));
    EXPECT_EQ(linhas(q.CdsTemp3), (QList<QList<double>>{{106, 0, 400}, {107, 0, 200}}));
    q.CdsTemp.First();
    EXPECT_EQ(q.CdsTemp.FieldByName("UNIDADE")->AsString(), "010101");
    EXPECT_EQ(q.CdsTemp.FieldByName("NOMEFOR")->AsString(), "INSTITUTO DE PREVIDÊNCIA DE VALE VERDE");
    EXPECT_EQ(q.CdsTemp.FieldByName("DATAE")->AsDateTime().date(), QDate(2021, 11, 30));
    EXPECT_EQ(q.CdsTemp.FieldByName("VALOR_RPROC")->DataType(), db::FieldType::Currency);

    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString t = Texto(pdf);
    EXPECT_TRUE(t.contains("QUADRO Nº 02 - RELAÇÃO CONSOLIDADE RESTOS A PAGAR PROCESSADOS E NÃO PROCESSADOS NO "
                           "EXERCÍCIO"));
    EXPECT_TRUE(t.contains("MUNICIPIO: PREFEITURA MUNICIPAL DE VALE VERDE"));
    EXPECT_TRUE(t.contains("EXERCÍCIO: 2023"));
    EXPECT_EQ(rep::Linhas(t, "CONSTRUTORA BOA OBRA LTDA").value(1),
              "020101 1.500.0000 101 10/05/2020 04.122.0002.2.010.000 CONSTRUTORA BOA OBRA LTDA 300,00 700,00");
    EXPECT_EQ(rep::Linhas(t, " 102 ").size(), 0);
    EXPECT_EQ(rep::Linhas(t, "NÃO PROCESSADOS INSCRITOS"),
              QStringList{"TOTAL DOS RECUROS A PAGAR PROCESSADOS E NÃO PROCESSADOS INSCRITOS 1.060,00 1.500,00"});
    EXPECT_EQ(rep::Linhas(t, "NÃO PROCESSADOS PAGOS"),
              QStringList{"TOTAL DOS RECUROS A PAGAR PROCESSADOS E NÃO PROCESSADOS PAGOS 500,00 0,00"});
    EXPECT_EQ(rep::Linhas(t, "NÃO PROCESSADOS CANCELADOS"),
              QStringList{"TOTAL DOS RECUROS A PAGAR PROCESSADOS E NÃO PROCESSADOS CANCELADOS 0,00 600,00"});
    // each list has its heads: the main list and the two sub-reports
    EXPECT_EQ(rep::Linhas(t, "CREDOR").size(), 3);
}

// A commitment dated on a midnight that local time skipped (São Paulo's clocks went from 23:59:59
// to 01:00 on 4 November 2018) is listed and printed with its date.
TEST_F(Quadro02, ACommitmentDatedOnAMidnightLocalTimeSkippedPrintsItsDate)
{
    const test::LocalTimeZone saoPaulo("America/Sao_Paulo");
    Abrir({"quadro02.sql"}, {QStringLiteral(R"SQL(
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, FONTE_STN, CODLO_ANT, CATEC_ANT, CFPRO_ANT)
  VALUES (10, 109, 10, 1, '2018-11-04 00:00:00', 90, '1.500.0000', '020101', '3.3.90.39.00', '04.122.0002.2.010.000');
)SQL")});
    const QString pdf = Pdf("q02.pdf");
    TDMQuadro02 q;
    q._DT1 = "01/01/2023";
    q._DT2 = "31/12/2023";
    q.Imprimir();
    EXPECT_TRUE(messages.messages.isEmpty());
    ASSERT_TRUE(q.CdsTemp.Locate("NEMPG", 109));
    EXPECT_EQ(q.CdsTemp.FieldByName("DATAE")->AsString(), "04/11/2018");
    EXPECT_EQ(rep::Linhas(Texto(pdf), "ANA PEREIRA").value(0),
              "020101 1.500.0000 109 04/11/2018 04.122.0002.2.010.000 ANA PEREIRA 90,00 0,00");
}

// The two checks stop statements 01 and 02 alike, with the same message, before anything prints.
TEST_F(Quadro02, PrerequisiteChecksStopStatements01And02WithTheirMessage)
{
    struct Caso {
        const char* codlo;
        const char* catec;
        const char* linha;
    };
    const Caso casos[] = {
        {"0201", "3.3.90.39.00", "Existem Registros de Restos a Pagar sem Poder e Orgão Definidos,"},
        {"020101", nullptr, "Existem Registros de Restos a Pagar sem definir a Modalidade da Categoria Econômica,"},
    };
    // one database: the first commitment fails the first check, the second only the second
    Abrir({}, {QStringLiteral(R"SQL(
INSERT INTO DESFOR (CODIF, NOMEFOR) VALUES (1, 'ANA PEREIRA');
INSERT INTO DESDIS (FICHA, EMPRESA, BALCO, RPROC, EXTRA) VALUES (10, 1, '32110000', 'S', 'S');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, CODLO_ANT, CATEC_ANT)
  VALUES (1, 1, 10, 1, '2020-01-01', 10, '%1', '%2');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, CODLO_ANT, CATEC_ANT)
  VALUES (2, 2, 10, 1, '2020-01-01', 10, '%3', NULL);
)SQL")
                                  .arg(casos[0].codlo, casos[0].catec, casos[1].codlo)});
    db::SqlQuery corrige(&dm->Conexao);
    for (const Caso& c : casos) {
        for (int quadro : {1, 2}) {
            messages.messages.clear();
            const QString pdf = Pdf(QStringLiteral("q%1.pdf").arg(quadro));
            if (quadro == 1) {
                TdmQuadro01 q;
                q._DT1 = "01/01/2023";
                q._DT2 = "31/12/2023";
                q.Imprimir();
            } else {
                TDMQuadro02 q;
                q._DT1 = "01/01/2023";
                q._DT2 = "31/12/2023";
                q.Imprimir();
            }
            ASSERT_EQ(messages.messages.size(), 1) << quadro;
            EXPECT_EQ(messages.messages[0].text,
                      QStringLiteral("Operação Cancelada!\r") + QString::fromUtf8(c.linha) +
                          QStringLiteral("\rclique no botão restos e altere as informações!!!"));
            EXPECT_FALSE(QFileInfo::exists(pdf)) << quadro;
        }
        // mend the first commitment: only the second check fails from now on
        corrige.SetSQL("UPDATE DESPES SET CODLO_ANT = '020101' WHERE PKEMP = 1");
        corrige.ExecSQL();
    }
}

}  // namespace
