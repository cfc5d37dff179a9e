// The balance-matrix natures: the national table cached once, the existence check and the
// condition that reports a nature to its nearest national ancestor.

#include "CatalogoTeste.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

using namespace teste;

namespace {

// The exact read that loading the national table must produce. ValidaNaturezaMSC compares the
// fake's log against it to prove a single load, so any change to the load's SQL text has to be
// mirrored here.
const QString kSqlNaturezas = QStringLiteral(
    "select categoria c, grupo g, modalidade m, elemento e, desdobro d, tipo from tabcatec where uf = 'ZZ' and ano = "
    "'2023' ");

// National natures "c.g.mm.ee.dd" with their kind.
db::DataPacket naturezas(const QList<QPair<const char*, const char*>>& itens)
{
    // Each item becomes one row. The nature is split on its dots, and p[0] to p[4] assume exactly
    // four dots: "3.1.90.11.00" with "A" gives the row "3","1","90","11","00","A".
    QList<QVariantList> linhas;
    for (const auto& i : itens) {
        const QStringList p = QString::fromLatin1(i.first).split(u'.');
        linhas << QVariantList{p[0], p[1], p[2], p[3], p[4], QString::fromLatin1(i.second)};
    }
    // The column names match the upper-cased aliases c, g, m, e, d and tipo of kSqlNaturezas.
    return Pacote({QStringLiteral("C"), QStringLiteral("G"), QStringLiteral("M"), QStringLiteral("E"),
                   QStringLiteral("D"), QStringLiteral("TIPO")},
                  linhas);
}

std::shared_ptr<PCASPTeste> comNaturezas(const char* estado, const char* ano,
                                         const QList<QPair<const char*, const char*>>& itens,
                                         std::shared_ptr<FakeDados> dados = nullptr)
{
    // A caller passes its own FakeDados to inspect the log afterwards or to register further
    // answers, as ESTADOS_PCASP is registered below.
    if (!dados)
        dados = std::make_shared<FakeDados>();
    dados->Responde('R', QStringLiteral("from tabcatec where uf = 'ZZ'"), naturezas(itens));
    return Cria(QLatin1String(estado), QLatin1String(ano), dados);
}

}  // namespace

TEST(Naturezas, ValidaNaturezaMSC)
{
    auto dados = std::make_shared<FakeDados>();
    auto p = comNaturezas("SC", "2023", {{"3.1.90.11.00", "A"}, {"3.3.90.30.00", "S"}}, dados);
    // The log is cleared after Cria, yet the table read still shows up at the end. So the table is
    // read by the first validation, not at creation.
    dados->LimpaLog();
    const struct {
        const char* natureza;
        bool analitica;
        bool esperado;
    } casos[] = {
        {"3.1.90.11.00", true, true},  {"3.1.90.11.00", false, true}, {"3.1.90.12.00", true, false},
        {"3.1.90.12.00", false, false}, {"3.3.90.30.00", true, false}, {"3.3.90.30.00", false, true},
        {"3.1.90.11", false, false},  // no breakdown: no item
    };
    // An "A" nature passes with either flag, an "S" nature passes only when analitica is false,
    // and an absent nature never passes.
    for (const auto& c : casos)
        EXPECT_EQ(p->ValidaNaturezaMSC(QLatin1String(c.natureza), c.analitica), c.esperado) << c.natureza;
    EXPECT_EQ(dados->Sqls('R'), QStringList{kSqlNaturezas});  // loaded once for all calls
}

TEST(Naturezas, FiltroFallsBackLevelByLevel)
{
    auto p = comNaturezas("SC", "2020",
                          {{"3.1.90.11.00", "A"}, {"3.3.90.30.00", "S"}, {"3.3.50.00.00", "S"}, {"4.4.00.00.00", "S"},
                           {"9.9.99.99.99", "A"}});
    const struct {
        const char* natureza;
        const char* demp;
        const char* esperado;
    } casos[] = {
        {"3.1.90.11.01", "", " TABCATEC.CATEC LIKE '319011%' "},
        {"3.1.90.12.00", "", " TABCATEC.CATEC LIKE '3190%' "},  // element missing, modality there
        {"3.3.50.41.00", "", " TABCATEC.CATEC LIKE '3350%' "},
        {"3.3.71.41.00", "", " TABCATEC.CATEC LIKE '33%' "},
        {"4.4.90.52.00", "", " TABCATEC.CATEC LIKE '44%' "},
        {"4.6.90.71.00", "", " TABCATEC.CATEC LIKE '4%' "},
        {"7.1.90.11.00", "", " TABCATEC.CATEC LIKE '99999999%' "},  // the national placeholder
        {"5.1.90.11.00", "", " TABCATEC.CATEC LIKE '-1%' "},
        {"3.1.90.11.01", "07", " TABCATEC.CATEC LIKE '319011%' "},
    };
    // The prefix keeps the deepest level that exists nationally: category.group.modality.element,
    // then category.group.modality, then category.group, then category. Example: 3.3.71.41.00 has
    // no 3.3.71 row but 3.3.50.00.00 gives group 3.3, hence '33%'. A category with no row at all
    // gives '-1'. Category 7 instead takes the 9.9.99.99.99 row when the table has one. A demp of
    // "07" leaves a six-digit element prefix unchanged.
    for (const auto& c : casos)
        EXPECT_EQ(p->FiltroNaturezaMSC(QLatin1String(c.natureza), QLatin1String(c.demp)), QLatin1String(c.esperado))
            << c.natureza;

    // Without the 9.9.99.99.99 row, category 7 also ends in '-1'.
    auto semMarcador = comNaturezas("SC", "2020", {{"3.1.90.11.00", "A"}});
    EXPECT_EQ(semMarcador->FiltroNaturezaMSC(QStringLiteral("7.1.90.11.00"), QString()),
              QStringLiteral(" TABCATEC.CATEC LIKE '-1%' "));
}

TEST(Naturezas, GoiasReportsSomeNaturesToAnotherGroup)
{
    auto go = comNaturezas("GO", "2020", {{"3.1.90.94.00", "S"}, {"3.3.90.94.00", "S"}, {"3.3.90.34.00", "S"}});
    EXPECT_EQ(go->FiltroNaturezaMSC(QStringLiteral("3.3.90.94.01"), QString()),
              QStringLiteral(" TABCATEC.CATEC LIKE '319094%' "));
    EXPECT_EQ(go->FiltroNaturezaMSC(QStringLiteral("3.1.90.34.01"), QString()),
              QStringLiteral(" TABCATEC.CATEC LIKE '339034%' "));
    auto sc = comNaturezas("SC", "2020", {{"3.1.90.94.00", "S"}, {"3.3.90.94.00", "S"}});
    EXPECT_EQ(sc->FiltroNaturezaMSC(QStringLiteral("3.3.90.94.01"), QString()),
              QStringLiteral(" TABCATEC.CATEC LIKE '339094%' "));
}

TEST(Naturezas, ExtraAlternativesFrom2021ByTheExpenseTablesState)
{
    const QString base = QStringLiteral(" TABCATEC.CATEC LIKE '332001%' ");
    // The alternatives 339098 and 339198 are fixed; only the base prefix varies with the case.
    const QString duas = QStringLiteral(" ((") + base +
                         QStringLiteral(") OR (TABCATEC.CATEC LIKE '339098%') OR (TABCATEC.CATEC LIKE '339198%')) ");
    const struct {
        const char* estado;
        const char* ano;
        const char* natureza;
        const char* demp;
        bool comAlternativas;
    } casos[] = {
        {"RO", "2021", "3.3.20.01.01", "", true},
        {"RO", "2020", "3.3.20.01.01", "", false},
        {"AC", "2023", "3.3.20.01.01", "", true},
        {"RS", "2023", "3.3.20.01.99", "01", true},  // the commitment's breakdown wins
        {"RS", "2023", "3.3.20.01.01", "99", false},
        {"AL", "2023", "3.3.20.01.77", "", true},  // six digits for AL
        {"RR", "2023", "3.3.20.01.01", "", true},
        {"RR", "2023", "3.3.20.03.01", "", false},
        {"SC", "2023", "3.3.20.01.01", "", false},
    };
    for (const auto& c : casos) {
        // A fresh object per case, because the state and year are fixed at creation.
        auto p = comNaturezas(c.estado, c.ano, {{"3.3.20.01.00", "S"}, {"3.3.20.03.00", "S"}});
        const QString r = p->FiltroNaturezaMSC(QLatin1String(c.natureza), QLatin1String(c.demp));
        // The expected text takes the nature's first six digits as its base. For example,
        // "3.3.20.03.01" becomes 332003.
        const QString esperado = QString(c.comAlternativas ? duas : base)
                                     .replace(QLatin1String("332001"), QString::fromLatin1(c.natureza).remove(u'.').left(6));
        EXPECT_EQ(r, esperado) << c.estado << c.ano << c.natureza;
    }

    // SP gets only the 339098 alternative, not 339198.
    auto sp = comNaturezas("SP", "2021", {{"3.3.90.93.00", "S"}});
    EXPECT_EQ(sp->FiltroNaturezaMSC(QStringLiteral("3.3.90.93.98"), QString()),
              QStringLiteral(" (( TABCATEC.CATEC LIKE '339093%' ) OR (TABCATEC.CATEC LIKE '339098%')) "));
    // The state of the expense table decides: SC following SP's expense table.
    auto dados = std::make_shared<FakeDados>();
    dados->Responde('R', QStringLiteral("ESTADOS_PCASP"),
                    EstadoPcasp(QStringLiteral("N"), QStringLiteral("S"), QStringLiteral("N")));
    // SC here is answered with the same filter as SP, because the registered EstadoPcasp answer is
    // what decides, not the code passed to Cria.
    auto scComoSp = comNaturezas("SC", "2021", {{"3.3.90.93.00", "S"}}, dados);
    EXPECT_EQ(scComoSp->FiltroNaturezaMSC(QStringLiteral("3.3.90.93.98"), QString()),
              QStringLiteral(" (( TABCATEC.CATEC LIKE '339093%' ) OR (TABCATEC.CATEC LIKE '339098%')) "));
}

TEST(Naturezas, EmptyTableLoadErrorsAndBadNatures)
{
    auto vazia = comNaturezas("SC", "2023", {});
    EXPECT_FALSE(vazia->ValidaNaturezaMSC(QStringLiteral("3.1.90.11.00"), false));
    // With an empty table the filter is an empty string, not the '-1' prefix.
    EXPECT_EQ(vazia->FiltroNaturezaMSC(QStringLiteral("3.1.90.11.00"), QString()), QString());

    // A failed load leaves the cache unloaded; the next call tries again.
    auto dados = std::make_shared<FakeDados>();
    dados->Falha('R', QStringLiteral("from tabcatec"), QStringLiteral("connection lost"));
    auto p = Cria(QStringLiteral("SC"), QStringLiteral("2023"), dados);
    // The load error reaches the caller as rtl::Exception rather than a false answer.
    EXPECT_THROW(p->ValidaNaturezaMSC(QStringLiteral("3.1.90.11.00"), true), rtl::Exception);
    EXPECT_FALSE(p->cacheCarregado());
    // A new answer for the same fragment is enough for the next call to load the table.
    dados->Responde('R', QStringLiteral("from tabcatec"), naturezas({{"3.1.90.11.00", "A"}}));
    EXPECT_TRUE(p->ValidaNaturezaMSC(QStringLiteral("3.1.90.11.00"), true));

    // A quote breaks the cache's filter: the error comes out and the filter is off again.
    EXPECT_ANY_THROW(p->FiltroNaturezaMSC(QStringLiteral("3.'.90.11.00"), QString()));
    EXPECT_EQ(p->FiltroNaturezaMSC(QStringLiteral("3.1.90.11.00"), QString()),
              QStringLiteral(" TABCATEC.CATEC LIKE '319011%' "));
    // Validation still answers from the loaded table after the failed filter.
    EXPECT_TRUE(p->ValidaNaturezaMSC(QStringLiteral("3.1.90.11.00"), false));
}
