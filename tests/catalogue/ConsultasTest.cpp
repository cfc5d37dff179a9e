// The lookups of the rule object: every SQL text as it reaches the data access, and the answers.

#include "CatalogoTeste.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

using namespace teste;

namespace {

// Tests for the lookups of the rule object. Each test fills a FakeDados with canned answers keyed
// by a fragment of SQL text and tagged with a one-letter database ('R' or 'V'). It builds the
// object with Cria and calls LimpaLog so the queries sent during construction are not counted. It
// then checks the exact SQL texts recorded in the log, their order and database, and the values
// derived from the answers. The four names below are the columns of a TABCATEC or tabcatec_sub
// row: debit filter, credit filter, debit account and credit account.
const QStringList kColunasCatec = {QStringLiteral("EMPENHO_DEBITO"), QStringLiteral("EMPENHO_CREDITO"),
                                   QStringLiteral("CONTA_VARIACAO"), QStringLiteral("CONTA_COMPETEN")};

// Builds a data access whose 'R' queries on ESTADOS_PCASP return a state row made from the
// revenue, expense and chart flags. Other tests use it to move one of those parts onto the SP
// defaults.
std::shared_ptr<FakeDados> comEstado(const QString& receita, const QString& despesa, const QString& plano)
{
    auto dados = std::make_shared<FakeDados>();
    dados->Responde('R', QStringLiteral("ESTADOS_PCASP"), EstadoPcasp(receita, despesa, plano));
    return dados;
}

// Returns only the SQL sent to one database after the first `criacao` entries. A test records the
// count before calling a method and passes it here, so the queries sent during construction are
// dropped. QStringList::mid returns an empty list when the count is past the end.
QStringList depoisDaCriacao(const FakeDados& dados, char banco, int criacao)
{
    QStringList l = dados.Sqls(banco);
    return l.mid(criacao);
}

}  // namespace

// The exercise is compared with EXERC_INICIAL, and a missing row compares against the empty text.
// With 2015 as the start, 2014 gives false, while 2015 and 2016 give true. With no row, any
// exercise gives true. The second call must not send a second query, so the answer is cached after
// the first call.
TEST(Consultas, EstadoUtilizaPcaspComparesTheFirstExerciseAsTextAndAsksOnce)
{
    const struct {
        const char* estado;
        const char* ano;
        QList<QVariantList> linhas;
        bool esperado;
    } casos[] = {
        {"SC", "2014", {{QStringLiteral("2015")}}, false},
        {"SC", "2015", {{QStringLiteral("2015")}}, true},
        {"SC", "2016", {{QStringLiteral("2015")}}, true},
        {"SC", "2014", {}, true},  // no row reads as the empty text
    };
    for (const auto& c : casos) {
        auto dados = std::make_shared<FakeDados>();
        dados->Responde('R', QStringLiteral("select exerc_inicial"),
                        Pacote({QStringLiteral("EXERC_INICIAL")}, c.linhas));
        // LimpaLog clears the queries sent during construction, so only the lookup's own SQL is
        // left to compare.
        auto p = Cria(QLatin1String(c.estado), QLatin1String(c.ano), dados);
        dados->LimpaLog();
        EXPECT_EQ(p->getEstadoUtilizaPcasp(), c.esperado) << c.ano;
        EXPECT_EQ(p->getEstadoUtilizaPcasp(), c.esperado) << c.ano;
        EXPECT_EQ(dados->Sqls('R'),
                  QStringList{QStringLiteral("select exerc_inicial from ESTADOS_PCASP where uf = 'SC'")});
    }
}

// For PA in 2014, EXERC_INICIAL is not asked at all. The answer comes from the entity register's
// PCASP flag, which was read during construction, so with the register's default answer the object
// is active even though the start is 2015.
TEST(Consultas, EstadoUtilizaPcaspOfParaIn2014FollowsTheEntityRegister)
{
    auto dados = std::make_shared<FakeDados>();
    dados->Responde('R', QStringLiteral("select exerc_inicial"),
                    Pacote({QStringLiteral("EXERC_INICIAL")}, {{QStringLiteral("2015")}}));
    auto ativo = Cria(QStringLiteral("PA"), QStringLiteral("2014"), dados);
    dados->LimpaLog();
    EXPECT_TRUE(ativo->getEstadoUtilizaPcasp());
    EXPECT_TRUE(dados->log.isEmpty());
    EXPECT_TRUE(ativo->getEstadoUtilizaSubdesdobro());

    // The register lives on the 'V' database. Once it answers N, a new PA 2014 object reports
    // neither PCASP nor sub-breakdown use.
    dados->Responde('V', QStringLiteral("select pcasp"), Pacote({QStringLiteral("PCASP")}, {{QStringLiteral("N")}}));
    auto inativo = Cria(QStringLiteral("PA"), QStringLiteral("2014"), dados);
    EXPECT_FALSE(inativo->getEstadoUtilizaPcasp());
    EXPECT_FALSE(inativo->getEstadoUtilizaSubdesdobro());

    // An empty copy answers False without asking.
    std::shared_ptr<IPCASP> copia;
    // The source has already cached its answer for SC 2023 (start 2015). The copy made by Assign
    // then answers true without sending any SQL.
    auto p = Cria(QStringLiteral("SC"), QStringLiteral("2023"), dados);
    p->getEstadoUtilizaPcasp();
    p->Assign(copia);
    dados->LimpaLog();
    EXPECT_TRUE(copia->getEstadoUtilizaPcasp());
    EXPECT_TRUE(dados->log.isEmpty());
}

// Only the seven listed states use the sub-breakdown. QByteArray::contains is case-sensitive, so
// lowercase "pr" is expected to be false, just like SC and SP. The start year 2014 keeps PCASP on
// for every state in the loop.
TEST(Consultas, EstadoUtilizaSubdesdobroOnlyForItsStates)
{
    for (const char* uf : {"PR", "TO", "RO", "MT", "AL", "RS", "PA", "SC", "SP", "pr"}) {
        auto dados = std::make_shared<FakeDados>();
        dados->Responde('R', QStringLiteral("select exerc_inicial"),
                        Pacote({QStringLiteral("EXERC_INICIAL")}, {{QStringLiteral("2014")}}));
        const bool esperado = QByteArray("PR TO RO MT AL RS PA").contains(uf);
        EXPECT_EQ(Cria(QLatin1String(uf), QStringLiteral("2023"), dados)->getEstadoUtilizaSubdesdobro(), esperado)
            << uf;
    }
}

// The event version is read again on each call, because changing the canned answer changes the
// next result. GetValidaVersaoEvento(n) is true when n is at most the version: with 3, the values
// 3 and 2 pass and 4 fails.
TEST(Consultas, VersaoEvento)
{
    auto dados = std::make_shared<FakeDados>();
    dados->Responde('R', QStringLiteral("FROM VERSAO"), Pacote({QStringLiteral("VERSAO")}, {{3}}));
    auto p = Cria(QStringLiteral("SC"), QStringLiteral("2023"), dados);
    dados->LimpaLog();
    EXPECT_EQ(p->GetVersaoEvento(), 3);
    EXPECT_EQ(dados->Sqls('R'),
              QStringList{QStringLiteral("SELECT FIRST 1 COALESCE(NROVERSAOEVENTO,0) VERSAO FROM VERSAO")});
    EXPECT_TRUE(p->GetValidaVersaoEvento(3));
    EXPECT_TRUE(p->GetValidaVersaoEvento(2));
    EXPECT_FALSE(p->GetValidaVersaoEvento(4));

    // With no row, the version is 0. With a failing query, GetVersaoEvento throws, but the
    // validation answers false instead of throwing, even for 0.
    dados->Responde('R', QStringLiteral("FROM VERSAO"), Pacote({QStringLiteral("VERSAO")}));
    EXPECT_EQ(p->GetVersaoEvento(), 0);
    dados->Falha('R', QStringLiteral("FROM VERSAO"), QStringLiteral("Table unknown"));
    EXPECT_THROW(p->GetVersaoEvento(), rtl::Exception);
    EXPECT_FALSE(p->GetValidaVersaoEvento(0));
}

TEST(Consultas, FiltroDespesaReadsTheRuleOfTheNatureAndPutsBalcoInPlace)
{
    auto dados = comEstado(QStringLiteral("N"), QStringLiteral("S"), QStringLiteral("N"));
    dados->Responde('R', QStringLiteral("from TABCATEC"),
                    Pacote(kColunasCatec, {{QStringLiteral("(/*CONTA*/ LIKE '62213%') OR (/*CONTA*/ LIKE '62214%')"),
                                            QStringLiteral("/*CONTA*/ LIKE '62211%'"), QStringLiteral("332110100"),
                                            QStringLiteral("213110100")}}));
    auto p = Cria(QStringLiteral("MT"), QStringLiteral("2023"), dados);
    // Counts the 'R' queries sent during construction so depoisDaCriacao can keep only the
    // lookup's own single query. For MT there is no fallback query after TABCATEC.
    const int antes = int(dados->Sqls('R').size());
    auto r = p->getFiltroDespesa(QStringLiteral("3.3.90.30.01"));
    EXPECT_EQ(depoisDaCriacao(*dados, 'R', antes),
              QStringList{QStringLiteral(
                  "select * from TABCATEC where CATEC = '339030010000' and uf = 'SP' and ano = '2023' ")});
    EXPECT_EQ(r->filtroDebito(), QStringLiteral("(BALCO LIKE '62213%') OR (BALCO LIKE '62214%')"));
    EXPECT_EQ(r->filtroCredito(), QStringLiteral("BALCO LIKE '62211%'"));
    EXPECT_EQ(r->contaDebito(), QStringLiteral("332110100"));
    EXPECT_EQ(r->contaCredito(), QStringLiteral("213110100"));

    // No rule: four empty texts.
    dados->Responde('R', QStringLiteral("from TABCATEC"), Pacote(kColunasCatec));
    // When TABCATEC has no row, the lookup still returns a result object, and all four of its
    // texts are empty.
    auto vazio = p->getFiltroDespesa(QStringLiteral("3.3.90.30.99"));
    EXPECT_TRUE(vazio->filtroDebito().isEmpty() && vazio->filtroCredito().isEmpty() &&
                vazio->contaDebito().isEmpty() && vazio->contaCredito().isEmpty());
}

// For RS, an empty TABCATEC answer makes the lookup try tabcatec_sub on the 'V' database. That
// query uses the nature exactly as typed, with the dots kept, and only rows with valido = 'S' and
// importado = 'N'. The expected log holds both queries in call order. The sub-breakdown row's
// filters get the same BALCO replacement.
TEST(Consultas, FiltroDespesaInRioGrandeDoSulFallsBackToTheEntitysOwnSubBreakdowns)
{
    auto dados = std::make_shared<FakeDados>();
    dados->Responde('R', QStringLiteral("from TABCATEC"), Pacote(kColunasCatec));
    dados->Responde('V', QStringLiteral("from tabcatec_sub"),
                    Pacote(kColunasCatec, {{QStringLiteral("/*CONTA*/ = '1'"), QStringLiteral("/*CONTA*/ = '2'"),
                                            QStringLiteral("C1"), QStringLiteral("C2")}}));
    auto p = Cria(QStringLiteral("RS"), QStringLiteral("2023"), dados);
    dados->LimpaLog();
    auto r = p->getFiltroDespesa(QStringLiteral("3.3.90.30.01"));
    const QList<QPair<char, QString>> esperado = {
        {'R', QStringLiteral("select * from TABCATEC where CATEC = '33903001000000' and uf = 'RS' and ano = '2023' ")},
        {'V', QStringLiteral(
                  "select * from tabcatec_sub where catecsub = '3.3.90.30.01' and valido = 'S' and importado = 'N' ")},
    };
    EXPECT_EQ(dados->log, esperado);
    EXPECT_EQ(r->filtroDebito() + r->filtroCredito() + r->contaDebito() + r->contaCredito(),
              QStringLiteral("BALCO = '1'BALCO = '2'C1C2"));

    dados->Responde('V', QStringLiteral("from tabcatec_sub"), Pacote(kColunasCatec));
    auto vazio = p->getFiltroDespesa(QStringLiteral("3.3.90.30.01"));
    EXPECT_TRUE((vazio->filtroDebito() + vazio->filtroCredito() + vazio->contaDebito() + vazio->contaCredito())
                    .isEmpty());

    // Another state never asks the accounting database.
    auto sc = Cria(QStringLiteral("SC"), QStringLiteral("2023"), dados);
    dados->LimpaLog();
    sc->getFiltroDespesa(QStringLiteral("3.3.90.30.01"));
    EXPECT_TRUE(dados->Sqls('V').isEmpty());
}

// Every value placed inside quotes has each single quote doubled. The log holds both databases in
// call order: index 0 is the TABCATEC query, index 1 the tabcatec_sub fallback (RS with an empty
// TABCATEC) and index 2 the arq_aux query. The arq_aux file name is also uppercased.
TEST(Consultas, QuotesInValuesAreDoubled)
{
    auto dados = std::make_shared<FakeDados>();
    dados->Responde('R', QStringLiteral("from TABCATEC"), Pacote(kColunasCatec));
    dados->Responde('V', QStringLiteral("from tabcatec_sub"), Pacote(kColunasCatec));
    dados->Responde('R', QStringLiteral("from tabreceita"), Pacote({QStringLiteral("FILTRO_VARIACAO")}));
    dados->Responde('R', QStringLiteral("from arq_aux"), Pacote({QStringLiteral("CODIGO"), QStringLiteral("DADOS")}));
    auto p = Cria(QStringLiteral("RS"), QStringLiteral("2023"), dados);
    dados->LimpaLog();
    p->getFiltroDespesa(QStringLiteral("3.3.90.30.01' OR '1'='1"));
    p->getArqAux(QStringLiteral("x' or 'a'='a"));
    EXPECT_EQ(dados->log[1].second, QStringLiteral("select * from tabcatec_sub where catecsub = '3.3.90.30.01'' OR "
                                                   "''1''=''1' and valido = 'S' and importado = 'N' "));
    EXPECT_EQ(dados->log[2].second,
              QStringLiteral("select codigo,dados from arq_aux where nomearq = 'X'' OR ''A''=''A'"));
    // The nature's parts split at blanks too; what is left of the quotes is doubled.
    EXPECT_EQ(dados->log[0].second, QStringLiteral("select * from TABCATEC where CATEC = '33903001''OR''1''=''1' and "
                                                   "uf = 'RS' and ano = '2023' "));
}

TEST(Consultas, FiltroReceita)
{
    auto dados = std::make_shared<FakeDados>();
    dados->Responde('R', QStringLiteral("from tabreceita"),
                    Pacote({QStringLiteral("FILTRO_VARIACAO"), QStringLiteral("FILTRO_COMPETEN"),
                            QStringLiteral("CONTA_VARIACAO"), QStringLiteral("CONTA_COMPETEN")},
                           {{QStringLiteral("/*CONTA*/ LIKE '4112%' OR /*CONTA*/ LIKE '4113%'"),
                             QStringLiteral("/*CONTA*/ LIKE '1121%'"), QStringLiteral("411250101"),
                             QStringLiteral("112110101")}}));
    auto p = Cria(QStringLiteral("SP"), QStringLiteral("2023"), dados);
    dados->LimpaLog();
    auto r = p->getFiltroReceita(QStringLiteral("1.1.1.2.50.0.1.00.00.00"));
    EXPECT_EQ(dados->Sqls('R'), QStringList{QStringLiteral(
                                    "select * from tabreceita where codre = '1112500100' and uf = 'SP' and ano = '2023' ")});
    EXPECT_EQ(r->FILTRO_BALCO_PATRIM_V(), QStringLiteral("BALCO LIKE '4112%' OR BALCO LIKE '4113%'"));
    EXPECT_EQ(r->FILTRO_BALCO_PATRIM_C(), QStringLiteral("BALCO LIKE '1121%'"));
    EXPECT_EQ(r->CONTA_BALCO_PATRIM_V(), QStringLiteral("411250101"));
    EXPECT_EQ(r->CONTA_BALCO_PATRIM_C(), QStringLiteral("112110101"));

    dados->Responde('R', QStringLiteral("from tabreceita"), Pacote({QStringLiteral("FILTRO_VARIACAO"),
                                                                     QStringLiteral("FILTRO_COMPETEN"),
                                                                     QStringLiteral("CONTA_VARIACAO"),
                                                                     QStringLiteral("CONTA_COMPETEN")}));
    // A column-only answer with no row leaves the revenue result's texts empty.
    EXPECT_TRUE(p->getFiltroReceita(QStringLiteral("9.9")) ->CONTA_BALCO_PATRIM_V().isEmpty());
}

// The rows are read in GRUPO order. For a 2024 object the SQL asks for ANO = '2023', so the
// turnover uses the previous exercise's plan. A debited account maps to the next row's account. A
// credited one maps to empty. The last row, which has no next row, keeps its own account. Only a
// whole-account match counts, so a prefix or an unknown account gives empty.
TEST(Consultas, PlanoRP_Virada)
{
    auto dados = std::make_shared<FakeDados>();
    dados->Responde('R', QStringLiteral("from GRUPO"),
                    Pacote({QStringLiteral("GRUPO"), QStringLiteral("CONTA"), QStringLiteral("D_C")},
                           {{1, QStringLiteral("213110100"), QStringLiteral("D")},
                            {2, QStringLiteral("213110400"), QStringLiteral("C")},
                            {3, QStringLiteral("218910100"), QStringLiteral("D")}}));
    auto p = Cria(QStringLiteral("SP"), QStringLiteral("2024"), dados);
    dados->LimpaLog();
    const struct {
        const char* balco;
        const char* esperado;
    } casos[] = {
        {"213110100", "213110400"},  // debited: the next row's account
        {"213110400", ""},           // credited
        {"218910100", "218910100"},  // the last row keeps its own
        {"2131101", ""},             // whole value only
        {"999", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(p->getPlanoRP_Virada(QLatin1String(c.balco)), QLatin1String(c.esperado)) << c.balco;
    EXPECT_EQ(dados->Sqls('R').first(),
              QStringLiteral("select GRUPO,CONTA,D_C from GRUPO where EVENTO='8.13-22' AND CONTA LIKE '2%' AND "
                             "ANO='2023' AND UF = 'SP' ORDER BY GRUPO"));

    // A state containing a quote is doubled inside the UF condition of the turnover query.
    auto aspas = Cria(QStringLiteral("S'P"), QStringLiteral("2024"), dados);
    dados->LimpaLog();
    aspas->getPlanoRP_Virada(QStringLiteral("1"));
    EXPECT_TRUE(dados->Sqls('R').first().endsWith(QStringLiteral("AND UF = 'S''P' ORDER BY GRUPO")));
}

// getArqAux returns the DADOS column untouched as a QVariant, and the file name is uppercased in
// the query. GetTabCatecMatriz reads the UF = 'ZZ' rows for the object's exercise and returns the
// whole packet, fields included. A missing file gives an invalid QVariant.
TEST(Consultas, ArqAuxAndTabCatecMatriz)
{
    auto dados = std::make_shared<FakeDados>();
    // The explicit length of 9 keeps the embedded NUL and the bytes after it, so the test can
    // check that binary content survives the round trip.
    const QByteArray bytes("MSC;\0\n\xE7\xE3\xFF", 9);
    dados->Responde('R', QStringLiteral("from arq_aux"),
                    Pacote({QStringLiteral("CODIGO"), QStringLiteral("DADOS")}, {{1, bytes}}));
    dados->Responde('R', QStringLiteral("FROM TABCATEC WHERE UF = 'ZZ'"),
                    Pacote({QStringLiteral("CATEC"), QStringLiteral("DESCRICAO"), QStringLiteral("TIPO")},
                           {{QStringLiteral("31901100"), QStringLiteral("Vencimentos"), QStringLiteral("S")}}));
    auto p = Cria(QStringLiteral("SC"), QStringLiteral("2023"), dados);
    dados->LimpaLog();
    EXPECT_EQ(p->getArqAux(QStringLiteral("leiaute_msc.txt")), QVariant(bytes));
    const db::DataPacket matriz = p->GetTabCatecMatriz();
    EXPECT_EQ(matriz.RecordCount(), 1);
    ASSERT_EQ(matriz.fields.size(), 3);
    EXPECT_EQ(matriz.fields[1].name, QStringLiteral("DESCRICAO"));
    EXPECT_EQ(dados->Sqls('R'),
              (QStringList{QStringLiteral("select codigo,dados from arq_aux where nomearq = 'LEIAUTE_MSC.TXT'"),
                           QStringLiteral("select CATEC,DESCRICAO,TIPO FROM TABCATEC WHERE UF = 'ZZ' AND ANO = '2023' ")}));

    dados->Responde('R', QStringLiteral("from arq_aux"), Pacote({QStringLiteral("CODIGO"), QStringLiteral("DADOS")}));
    EXPECT_FALSE(p->getArqAux(QStringLiteral("nenhum")).isValid());
}

// Every table asked by GetObrigaMovimentoDiario first answers with no row. The 13th and 14th
// periods answer false without any query.
TEST(Consultas, ObrigaMovimentoDiario)
{
    auto dados = std::make_shared<FakeDados>();
    const db::DataPacket semLinha = Pacote({QStringLiteral("X")});
    const db::DataPacket comLinha = Pacote({QStringLiteral("X")}, {{1}});
    for (const char* t : {"tabempresa", "ordcai", "from despes", "viewliq", "desald", "recalp"})
        dados->Responde('V', QLatin1String(t), semLinha);
    auto p = Cria(QStringLiteral("SC"), QStringLiteral("2023"), dados);

    dados->LimpaLog();
    EXPECT_FALSE(p->GetObrigaMovimentoDiario(Tp13, QStringLiteral("3")));
    EXPECT_FALSE(p->GetObrigaMovimentoDiario(Tp14, QString()));
    EXPECT_TRUE(dados->log.isEmpty());

    // For the opening period, only tabempresa is asked. The query checks whether daily opening is
    // on and whether the entity was active on 01.01 of the exercise, filtered by the entity given.
    EXPECT_FALSE(p->GetObrigaMovimentoDiario(TpAbertura, QStringLiteral("3")));
    EXPECT_EQ(dados->Sqls('V'),
              QStringList{QStringLiteral(
                  "select first 1 a.empresa from tabempresa a where coalesce(a.abertura_diario, 'S') = 'S'  and "
                  "(cast(a.data_ext as date) >= '01.01.2023' or a.data_ext is null) and (cast(a.data_inicio as date) "
                  "<= '01.01.2023' or a.data_inicio is null)and a.empresa  = '3' ")});

    dados->LimpaLog();
    // A month period tries five queries in a fixed order: ordcai, despes, viewliq, desald and
    // recalp. Each is filtered by the two-digit month ('03' for March) and by the entity. When
    // none returns a row, all five are sent and the answer is false.
    EXPECT_FALSE(p->GetObrigaMovimentoDiario(TpMarco, QStringLiteral("3")));
    const QStringList esperado = {
        QStringLiteral("select first 1 a.reg from ordcai a inner join descon_detalhe b on b.conta = a.conta and "
                       "b.contad = a.contad inner join descon c on c.conta = a.conta where a.dtlan > '01.01.2023' and "
                       "c.empresa  = '3' and (cast(a.debit as numeric(14,2)) > 0  or cast(a.credi as numeric(14,2)) > "
                       "0) and extract(month from a.dtlan) = '03'"),
        QStringLiteral("select first 1 a.pkemp from despes a inner join desdis b on b.ficha = a.ficha where b.extra = "
                       "'N' and cast(a.vadem as numeric(14,2)) > 0 and extract(month from a.datae) = '03' and "
                       "b.empresa  = '3' "),
        QStringLiteral("select first 1 v.pkemp from viewliq v inner join despes a on a.pkemp = v.pkemp inner join "
                       "desdis b on b.ficha = a.ficha where b.extra = 'N' and cast(v.vadem as numeric(14,2)) > 0 and "
                       "extract(month from v.datae) = '03' and b.empresa  = '3' "),
        QStringLiteral("select first 1 a.nlanc from desald a inner join desdis b on b.ficha = a.ficha where b.extra = "
                       "'N' and cast(a.valor as numeric(14,2)) > 0 and extract(month from a.dtlan) = '03' and "
                       "b.empresa  = '3' "),
        QStringLiteral("select first 1 a.nlanc from recalp a inner join recdis b on b.ficha = a.ficha where b.extra = "
                       "'N' and cast(a.valor as numeric(14,2)) > 0 and extract(month from a.dtlan) = '03' and "
                       "b.empresa  = '3' "),
    };
    EXPECT_EQ(dados->Sqls('V'), esperado);

    // Without an entity no condition; the first query with a row answers.
    dados->Responde('V', QStringLiteral("from despes"), comLinha);
    dados->LimpaLog();
    EXPECT_TRUE(p->GetObrigaMovimentoDiario(TpDezembro, QStringLiteral("  ")));
    ASSERT_EQ(dados->Sqls('V').size(), 2);
    EXPECT_TRUE(dados->Sqls('V')[0].endsWith(QStringLiteral("and extract(month from a.dtlan) = '12'")));
    EXPECT_EQ(dados->Sqls('V')[1],
              QStringLiteral("select first 1 a.pkemp from despes a inner join desdis b on b.ficha = a.ficha where "
                             "b.extra = 'N' and cast(a.vadem as numeric(14,2)) > 0 and extract(month from a.datae) = "
                             "'12' "));

    dados->Responde('V', QStringLiteral("tabempresa"), comLinha);
    dados->LimpaLog();
    // The entity value also has its quotes doubled inside the tabempresa filter.
    EXPECT_TRUE(p->GetObrigaMovimentoDiario(TpAbertura, QStringLiteral("1' or '1'='1")));
    EXPECT_TRUE(dados->Sqls('V')[0].endsWith(QStringLiteral("and a.empresa  = '1'' or ''1''=''1' ")));
}

// Each state gets its own fixed condition on the alias passed in ("D" here). Several states share
// one condition. The last row lists states without a condition, including lowercase "sp", because
// state codes compare exactly. Cria without a data access is enough, because this answer needs no
// query.
TEST(Consultas, FonteOrdinario)
{
    const struct {
        const char* estados;
        const char* condicao;
    } casos[] = {
        {"BA", " ( CAST(D.FONCODIGO AS INTEGER) IN (0,01) ) "},
        {"CE", " ( CAST(D.FONCODIGO AS INTEGER) IN (1) ) "},
        {"GO", " ((CAST(D.FONCODIGO AS INTEGER) IN (0,5,16,17,89)) OR  (CAST(D.FONCODIGO AS INTEGER) IN "
               "(90,91,92,93) AND D.VINGRUPO IN ('024','028','032'))) "},
        {"MT MS", " ( CAST(D.FONCODIGO AS INTEGER) IN (0,1) ) "},
        {"PA", " ( CAST(D.FONGRUPO AS INTEGER) IN (1,3) ) "},
        {"PI RR", " ( CAST(D.FONGRUPO AS INTEGER) IN (1,901) ) "},
        {"SP", " ( CAST(D.FONGRUPO AS INTEGER) IN (1,4,91,94) ) "},
        {"RS", " ( CAST(D.FONCODIGO AS INTEGER) IN (0001,0020) ) "},
        {"MG", " ( CAST(D.VINGRUPO AS INTEGER) IN (000,001) ) "},
        {"AM", " ( CAST(D.FONCODIGO AS INTEGER) IN (010) ) "},
        {"AP MA RO", " ( CAST(D.FONCODIGO AS INTEGER) IN (00,01) ) "},
        {"RN", " ( CAST(D.FONCODIGO AS INTEGER) IN (00,000) ) "},
        {"PB", " ( CAST(D.FONCODIGO AS INTEGER) IN (00,001,111) ) "},
        {"RJ", " ( CAST(D.FONCODIGO AS INTEGER) IN (0,00,11) ) "},
        {"TO", " ( CAST(D.FONCODIGO AS INTEGER) IN (00) ) "},
        {"AC AL DF ES PE PR SC SE sp", ""},
    };
    for (const auto& c : casos)
        for (const QString& uf : QString::fromLatin1(c.estados).split(u' '))
            EXPECT_EQ(Cria(uf, QStringLiteral("2023"))->getFonteOrdinario(QStringLiteral("D")), QLatin1String(c.condicao))
                << qPrintable(uf);
}

// In SC 2023, stock is controlled only for modality 90 with element 30. Element 32 counts for MT
// from 2020 on, but not in 2019. Modality 71 is never controlled, and neither is element 39. The
// nature may come without dots, as in "339030". An empty nature gives false.
TEST(Consultas, ControlaEstoqueConsumoImediato)
{
    const struct {
        const char* estado;
        const char* ano;
        const char* catec;
        bool esperado;
    } casos[] = {
        {"SC", "2023", "3.3.90.30.01", true},  {"SC", "2023", "3.3.71.30.01", false},
        {"SC", "2023", "3.3.90.32.01", false}, {"MT", "2020", "3.3.90.32.01", true},
        {"MT", "2019", "3.3.90.32.01", false}, {"MT", "2023", "3.3.71.32.01", false},
        {"SC", "2023", "3.3.90.39.01", false}, {"SC", "2023", "339030", true},
        {"SC", "2023", "", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Cria(QLatin1String(c.estado), QLatin1String(c.ano))->GetControlaEstoqueConsumoImediato(
                      QLatin1String(c.catec)),
                  c.esperado)
            << c.estado << c.ano << c.catec;
}

// GO turns the control account on from 2022. SC turns it on only when its plan flag moves the
// chart onto SP, so the answer follows the chart's state rather than the entity's own state. In
// 2025 the two lists split every state tested into on and off.
TEST(Consultas, ContaControleRenunciaFollowsTheChartsState)
{
    EXPECT_FALSE(Cria(QStringLiteral("RN"), QStringLiteral("2023"))->GetContaControleRenuncia());
    EXPECT_FALSE(Cria(QStringLiteral("GO"), QStringLiteral("2021"))->GetContaControleRenuncia());
    EXPECT_TRUE(Cria(QStringLiteral("GO"), QStringLiteral("2022"))->GetContaControleRenuncia());
    EXPECT_FALSE(Cria(QStringLiteral("SC"), QStringLiteral("2023"))->GetContaControleRenuncia());
    auto dados = comEstado(QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("S"));
    EXPECT_TRUE(Cria(QStringLiteral("SC"), QStringLiteral("2023"), dados)->GetContaControleRenuncia());
    for (const char* uf : {"AL", "CE", "ES", "MA", "MG", "MS", "MT", "PA", "PB", "PI", "PR", "RJ", "RO", "RR", "RS",
                           "SP", "TO"})
        EXPECT_TRUE(Cria(QLatin1String(uf), QStringLiteral("2025"))->GetContaControleRenuncia()) << uf;
    for (const char* uf : {"AC", "AM", "AP", "BA", "DF", "PE", "RN", "SC", "SE"})
        EXPECT_FALSE(Cria(QLatin1String(uf), QStringLiteral("2025"))->GetContaControleRenuncia()) << uf;
}

// A state with no rules of its own uses itself as the plan state. Its expense nature is padded to
// 10 digits, its revenue code is cut to 8 digits to match GetNivelReceita, and it has no
// ordinary-source condition.
TEST(Consultas, UnknownStateGetsTheCommonDefaults)
{
    auto dados = std::make_shared<FakeDados>();
    dados->Responde('R', QStringLiteral("from TABCATEC"), Pacote(kColunasCatec));
    dados->Responde('R', QStringLiteral("from tabreceita"), Pacote({QStringLiteral("FILTRO_VARIACAO"),
                                                                     QStringLiteral("FILTRO_COMPETEN"),
                                                                     QStringLiteral("CONTA_VARIACAO"),
                                                                     QStringLiteral("CONTA_COMPETEN")}));
    auto p = Cria(QStringLiteral("XX"), QStringLiteral("2023"), dados);
    EXPECT_EQ(p->getPlanoUFPadrao(), QStringLiteral("XX"));
    dados->LimpaLog();
    p->getFiltroDespesa(QStringLiteral("3.3.90.30.01"));
    p->getFiltroReceita(QStringLiteral("1.1.1.2.50.0.1.00.00.00"));
    EXPECT_EQ(dados->Sqls('R'),
              (QStringList{
                  QStringLiteral("select * from TABCATEC where CATEC = '3390300100' and uf = 'XX' and ano = '2023' "),
                  QStringLiteral("select * from tabreceita where codre = '11125001' and uf = 'XX' and ano = '2023' ")}));
    EXPECT_EQ(p->GetNivelReceita(), 8);
    EXPECT_EQ(p->getFonteOrdinario(QStringLiteral("T")), QString());
}
