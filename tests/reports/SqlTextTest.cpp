// The statements run the very SQL texts that the fixture checks (tests/tools) run on the schema and
// the generated data: the two are written apart, so a slip in either shows here.

#include "StatementSql.h"

#include "reports/uDMQuadro01.h"
#include "reports/uDMQuadro02.h"
#include "reports/uDMQuadro04.h"
#include "reports/uDMQuadro05.h"

#include <QHash>
#include <gtest/gtest.h>

namespace {

// Blanks and line breaks between words do not change a statement's meaning.
std::string palavras(const QString& s) { return s.simplified().toStdString(); }

// Maps each statement's name to its text with blanks collapsed; a repeated name keeps the later
// text. Looking up an absent name in the const hash gives an empty string, so a misnamed entry
// fails its expectation instead of stopping the test.
QHash<QString, std::string> porNome(const QList<sqltext::Sql>& l)
{
    QHash<QString, std::string> h;
    for (const sqltext::Sql& s : l)
        h.insert(s.name, palavras(s.text));
    return h;
}

TEST(StatementSql, ModulesRunTheCheckedTexts)
{
    const auto q02 = porNome(sqltext::Statement02("2022"));
    EXPECT_EQ(palavras(TDMQuadro02::SqlLista(TDMQuadro02::Inscritos, "2022")), q02["02 inscritos"]);
    EXPECT_EQ(palavras(TDMQuadro02::SqlLista(TDMQuadro02::Pagos, "2022")), q02["02 pagos"]);
    EXPECT_EQ(palavras(TDMQuadro02::SqlLista(TDMQuadro02::Cancelados, "2022")), q02["02 cancelados"]);

    const auto q04 = porNome(sqltext::Statement04("2023"));
    // This one is compared without collapsing blanks, against the first entry of a fresh list, so
    // account 1131's text must match character for character and stay first.
    EXPECT_EQ(TDMQuadro04::SqlContas("1131").toStdString(), sqltext::Statement04("2023")[0].text.toStdString());
    EXPECT_EQ(palavras(TDMQuadro04::SqlContas("1138")), q04["04 outros valores"]);
    EXPECT_EQ(palavras(TDMQuadro04::SqlContas("2188")), q04["04 depósitos"]);
    EXPECT_EQ(palavras(TDMQuadro04::SqlContas("2189")), q04["04 outras obrigações"]);
    EXPECT_EQ(palavras(TDMQuadro04::SqlDTesouraria()), q04["04 débitos de tesouraria"]);
    // The restos-a-pagar text has the placeholder @filtroDD filled with FiltroEntidade(0) before
    // the words are compared.
    EXPECT_EQ(palavras(TDMQuadro04::SqlRPagar().replace("@filtroDD", TDMQuadro04::FiltroEntidade(0))),
              q04["04 restos a pagar"]);

    const auto q05 = porNome(sqltext::Statement05());
    EXPECT_EQ(palavras(TDMQuadro05::SqlQuadro5A()), q05["05 bloco A"]);
    EXPECT_EQ(palavras(TDMQuadro05::SqlQuadro5B()), q05["05 bloco B"]);
    EXPECT_EQ(palavras(TDMQuadro05::SqlQuadro5C()), q05["05 bloco C"]);

    for (const QString o : {"01", "0101"}) {
        const auto q01 = porNome(sqltext::Statement01Earlier(o, "31.12.2023", "2022", "2023"));
        EXPECT_EQ(palavras(TdmQuadro01::SqlRestosLista(true)), q01["01a bloco I"]);
        EXPECT_EQ(palavras(TdmQuadro01::SqlRestosLista(false)), q01["01a bloco II"]);
        // The names carry the query number and the organ, e.g. "01a consulta 3 (0101)". The
        // streamed number tells which of the 14 failed.
        for (int n = 1; n <= 14; ++n)
            EXPECT_EQ(palavras(TdmQuadro01::SqlRestos(n, o, "2022", "2023", "31.12.2023")),
                      q01[QStringLiteral("01a consulta %1 (%2)").arg(n).arg(o)])
                << "query " << n;
    }
}

}  // namespace
