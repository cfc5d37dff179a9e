// The standard filters of expenses, current accounts and revenue: exact texts by member, band,
// state and alias, and the lists they fill and read.

#include "CatalogoTeste.h"

#include <QListWidget>
#include <gtest/gtest.h>

using namespace teste;

namespace {

// The three aliases that every filter call below receives. A and B go to the expense filters as
// the first and second alias, and T goes to the current-account and revenue filters.
const QString A = QStringLiteral("ORC"), B = QStringLiteral("EMP"), T = QStringLiteral("DD");

// Expected texts are written with the letters A, B and T where the aliases belong. This passes
// them to Notacao with those letters mapped to the values above, so the expectations and the calls
// always name the same aliases.
QString N(const char* texto)
{
    return Notacao(texto, {{QStringLiteral("A"), A}, {QStringLiteral("B"), B}, {QStringLiteral("T"), T}});
}

// Checks each listed row so the index filters see it as selected. The indexes must be existing
// rows, because QListWidget::item returns null outside the list and the call would then
// dereference it.
void marca(QListWidget& lista, std::initializer_list<int> itens)
{
    for (int i : itens)
        lista.item(i)->setCheckState(Qt::Checked);
}

}  // namespace

// TpLista fills the caption list and returns an empty text instead of a condition.
TEST(FiltrosDespesa, ListFillsTheSixteenCaptions)
{
    QListWidget lista;
    // This row must not survive the fill: the count afterwards is exactly 16, not 17, so the list
    // is emptied before the captions go in.
    lista.addItem(QStringLiteral("antigo"));
    auto p = Cria(QStringLiteral("SC"), QStringLiteral("2023"));
    EXPECT_EQ(p->GetFiltrosPadraoDespesa(A, B, TpLista, &lista), QString());
    // ASSERT stops the test here on a wrong count, since the loop below reads rows 0 to 15.
    ASSERT_EQ(lista.count(), 16);
    EXPECT_EQ(lista.item(0)->text(), QStringLiteral("Ensino Infantil - Creche (R.Próprios-25%)"));
    EXPECT_EQ(lista.item(15)->text(), QStringLiteral("Transf.União Emenda Parlam. bancada"));
    // Every caption starts unchecked but checkable, which marca and the TpIndiceComponente calls
    // rely on.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(lista.item(i)->checkState(), Qt::Unchecked);
        EXPECT_TRUE(lista.item(i)->flags() & Qt::ItemIsUserCheckable);
    }
    // Other objects are left alone.
    QList<int> numeros{1};
    // With TpLista, an object that is not a QListWidget is neither filled nor cleared, and the
    // result is still empty.
    EXPECT_EQ(p->GetFiltrosPadraoDespesa(A, B, TpLista, &numeros), QString());
    EXPECT_EQ(numeros, QList<int>{1});
}

TEST(FiltrosDespesa, CheckedItemsAreJoinedWithOr)
{
    auto p = Cria(QStringLiteral("SC"), QStringLiteral("2021"));
    QListWidget lista;
    p->GetFiltrosPadraoDespesa(A, B, TpLista, &lista);
    // With no row checked, the combined filter is an empty text, not "()".
    EXPECT_EQ(p->GetFiltrosPadraoDespesa(A, B, TpIndiceComponente, &lista), QString());  // nothing checked
    // Row 0 is the Creche 25% caption and row 13 gives the non-linked text below. The result is
    // both members joined by " OR " inside one outer pair of parentheses.
    marca(lista, {0, 13});
    // With both aliases, each member is two parts joined by " OR ". The first part tests A's own
    // columns. The second requires A.BALCO LIKE '3211%' and reads programme, stage and source from
    // B's columns.
    const QString ensino25Creche =
        N(R"~(" ((" A ".CFPRO LIKE '12.365%' OR " A ".CFPRO LIKE '12.367%' or " A ".CFPRO LIKE '12.368%' or " A ".CFPRO LIKE '12.122%') AND " "(" A ".TIPO_VELD IN ('CR')) AND " "((" A ".FONTE_STN LIKE '1.111%') OR (" A ".FONTE_STN LIKE '_.001%' AND " A ".TIPO_MSC = 'ED')))")~") +
        QStringLiteral(" OR ") +
        N(R"~(" ((" A ".BALCO LIKE '3211%') AND " "(" B ".CFPRO_ANT LIKE '12.365%' OR " B ".CFPRO_ANT LIKE '12.367%' or " B ".CFPRO_ANT LIKE '12.368%' or " B ".CFPRO_ANT LIKE '12.122%') AND " "(" B ".TIPO_VELD IN ('CR')) AND " "((" B ".FONTE_STN LIKE '1.111%') OR (" B ".FONTE_STN LIKE '_.001%' AND " B ".TIPO_MSC = 'ED')))")~");
    // In 2021 the non-linked member accepts sources _.001, _.090 and _.910, and treats a null
    // tipo_msc as 'N', in both the A part and the B part.
    const QString naoVinculado =
        N(R"~(" (" A ".FUNCAO IS NOT NULL " "and (" A ".fonte_stn like '_.001%' OR " A ".fonte_stn like '_.090%' OR " A ".fonte_stn like '_.910%') and coalesce(" A ".tipo_msc, 'N') = 'N') ")~") +
        QStringLiteral(" OR ") +
        N(R"~(" (" A ".BALCO LIKE '3211%' " "and (" B ".fonte_stn like '_.001%' OR " B ".fonte_stn like '_.090%' OR " B ".fonte_stn like '_.910%') and coalesce(" B ".tipo_msc, 'N') = 'N') ")~");
    // Worked result for rows {0, 13}: "(" + creche + " OR " + naoVinculado + ")", four parts in
    // all, with each member contributing its A part and then its B part.
    EXPECT_EQ(p->GetFiltrosPadraoDespesa(A, B, TpIndiceComponente, &lista),
              u'(' + ensino25Creche + QStringLiteral(" OR ") + naoVinculado + u')');

    // Any other object: nothing.
    QStringList textos{QStringLiteral("0")};
    // A QStringList is neither a QListWidget nor a list of numbers, so it yields an empty text. A
    // null object on the next line does the same.
    EXPECT_EQ(p->GetFiltrosPadraoDespesa(A, B, TpIndiceComponente, &textos), QString());
    EXPECT_EQ(p->GetFiltrosPadraoDespesa(A, B, TpIndiceComponente, {}), QString());
}

TEST(FiltrosDespesa, ListOfNumbersSkipsTheRequests)
{
    auto p = Cria(QStringLiteral("SC"), QStringLiteral("2019"));
    // Of these numbers, only 3 produces a text, the 2019 Ensino 100% member. 16, 17, 99 and -1
    // contribute nothing, so the result is that one member in parentheses with no dangling " OR ".
    QList<int> numeros{16, 17, 3, 99, -1};
    const QString ensino100 =
        N(R"~(" (" A ".FUNCAO = '12' AND " "(" A ".FONTE_STN LIKE '_.120%' OR " A ".FONTE_STN LIKE '_.121%' OR " A ".FONTE_STN LIKE '_.122%' OR " A ".FONTE_STN LIKE '_.123%' OR " A ".FONTE_STN LIKE '_.124%' OR " A ".FONTE_STN LIKE '_.125%' OR " A ".FONTE_STN LIKE '_.130%' OR " A ".FONTE_STN LIKE '_.140%' OR " A ".FONTE_STN LIKE '_.150%' OR " A ".FONTE_STN LIKE '_.190%')) ")~") +
        QStringLiteral(" OR ") +
        N(R"~(" (" A ".BALCO LIKE '3211%' AND " B ".CFPRO_ANT LIKE '12%' AND " "(" B ".FONTE_STN LIKE '_.120%' OR " B ".FONTE_STN LIKE '_.121%' OR " B ".FONTE_STN LIKE '_.122%' OR " B ".FONTE_STN LIKE '_.123%' OR " B ".FONTE_STN LIKE '_.124%' OR " B ".FONTE_STN LIKE '_.125%' OR " B ".FONTE_STN LIKE '_.130%' OR " B ".FONTE_STN LIKE '_.140%' OR " B ".FONTE_STN LIKE '_.150%' OR " B ".FONTE_STN LIKE '_.190%')) ")~");
    EXPECT_EQ(p->GetFiltrosPadraoDespesa(A, B, TpIndiceComponente, &numeros), u'(' + ensino100 + u')');
}

TEST(FiltrosDespesa, OnePartWhenOnlyOneAliasIsGiven)
{
    auto p2020 = Cria(QStringLiteral("SC"), QStringLiteral("2020"));
    // A two-space first alias counts as absent when choosing parts, so only the commitment part
    // appears. The blank is still written where A belongs, which is why the expectation replaces
    // "ORC." with "  .".
    EXPECT_EQ(p2020->GetFiltrosPadraoDespesa(QStringLiteral("  "), B, TpEnsino25EIPreEscola, {}),
              u'(' +
                  N(R"~(" ((" A ".BALCO LIKE '3211%') AND " "(" B ".CFPRO_ANT LIKE '12.365%' OR " B ".CFPRO_ANT LIKE '12.367%' or " B ".CFPRO_ANT LIKE '12.368%' or " B ".CFPRO_ANT LIKE '12.122%') AND " "(" B ".TIPO_VELD IN ('PE')) AND " "((" B ".FONTE_STN LIKE '1.111%') OR (" B ".FONTE_STN LIKE '_.001%' AND " B ".TIPO_MSC = 'ED')))")~")
                      .replace(A + u'.', QStringLiteral("  .")) +
                  u')');
    // With neither alias there is no part to produce, and the result is empty rather than "()".
    EXPECT_EQ(p2020->GetFiltrosPadraoDespesa(QString(), QString(), TpEnsino25EIPreEscola, {}), QString());

    // The amendment texts do not depend on the exercise: 2015 and 2023 expect the same strings.
    for (const char* ano : {"2015", "2023"}) {
        auto p = Cria(QStringLiteral("SC"), QLatin1String(ano));
        // With only A, the result is the single A part. The individual and bench amendments differ
        // only in the compfr_stn value they test, '3110' against '3120'.
        EXPECT_EQ(p->GetFiltrosPadraoDespesa(A, QString(), TpEmendaIndividual, {}),
                  u'(' + N(R"~(" (" A ".FUNCAO IS NOT NULL " "and " A ".compfr_stn = '3110') ")~") + u')');
        // With both aliases, a B part follows after " OR ". It also tests A.BALCO LIKE '3211%' but
        // reads compfr_stn from B.
        EXPECT_EQ(p->GetFiltrosPadraoDespesa(A, B, TpEmendaBancada, {}),
                  u'(' + N(R"~(" (" A ".FUNCAO IS NOT NULL " "and " A ".compfr_stn = '3120') ")~") +
                      QStringLiteral(" OR ") + N(R"~(" (" A ".BALCO LIKE '3211%' " "and " B ".compfr_stn = '3120') ")~") +
                      u')');
    }
}

TEST(FiltrosDespesa, Covid19PicksOneTextByStateAndAliases)
{
    // Each row gives a state, which aliases are passed and the text expected inside the outer
    // parentheses. An empty text means the whole result must be empty.
    const struct {
        const char* estado;
        bool temA, temB;
        const char* texto;
    } casos[] = {
        {"MT", true, false, R"~("((" A ".FONRO IN (72000,73000,74000,75000,76000)) OR " "(" A ".FONRO IN (77000,80000) and exists (select first 1 xf.fonro from fonro xf where xf.fonro = " A ".FONRO and xf.filtropadrao = 'COVID19')) " ")")~"},
        {"SC", false, true, R"~(" ((exists (select z.vingrupo from vincodigo z where z.vingrupo = " B ".vingrupo " "and z.vincodigo = " B ".vincodigo and upper(filtropadrao) = 'COVID19')) or " "(exists (select z.evgrupo from evcodigo z where z.evgrupo = " B ".evgrupo and z.evcodigo = " B ".evcodigo and upper(z.filtropadrao) = 'COVID19'))) ")~"},
        {"SC", true, true, R"~(" ((exists (select z.vingrupo from vincodigo z where z.vingrupo = " B ".vingrupo " "and z.vincodigo = " B ".vincodigo and upper(filtropadrao) = 'COVID19')) or " "(exists (select z.evgrupo from evcodigo z where z.evgrupo = " B ".evgrupo and z.evcodigo = " B ".evcodigo and upper(z.filtropadrao) = 'COVID19'))) ")~"},
        {"RS", true, true, R"~("((coalesce(" B ".FONRO," A ".FONRO) IN (3140,3150,3160)) or " "(exists(select z.evgrupo from evcodigo z where z.evgrupo = " B ".evgrupo and z.evcodigo = " B ".evcodigo and upper(z.filtropadrao) = 'COVID19' and upper(z.filtropadrao) = 'COVID19')) )")~"},
        {"RN", true, false, R"~(" ((exists (select z.vingrupo from vincodigo z where z.vingrupo = " A ".vingrupo " "and z.vincodigo = " A ".vincodigo and upper(filtropadrao) = 'COVID19')) OR (" A ".FONCODIGO = '919')) ")~"},
        {"RS", false, false, R"~("")~"},
        {"SP", false, false, R"~("")~"},
    };
    // MT with only A tests A.FONRO lists, and two of the values need a lookup in fonro. SC builds
    // its text from B alone, with the same result whether A is passed or not. RS uses
    // coalesce(B.FONRO, A.FONRO) plus an evcodigo lookup. RN ORs A's vingrupo lookup with
    // FONCODIGO '919'. RS and SP with no alias give nothing.
    for (const auto& c : casos) {
        auto p = Cria(QLatin1String(c.estado), QStringLiteral("2021"));
        const QString esperado = N(c.texto);
        // An empty expected text means no parentheses at all. Any other text is wrapped once.
        EXPECT_EQ(p->GetFiltrosPadraoDespesa(c.temA ? A : QString(), c.temB ? B : QString(), TpCovid19, {}),
                  esperado.isEmpty() ? QString() : u'(' + esperado + u')')
            << c.estado;
    }
}

TEST(FiltrosDespesa, BandsAndTheCommitmentAccountTestOfEnsino25EF)
{
    auto p2021 = Cria(QStringLiteral("SC"), QStringLiteral("2021"));
    // In 2021 the Fundeb 60% pre-school text tests stage 'PE' and accepts six source patterns,
    // among them _.118 and _.129.0060.
    EXPECT_EQ(p2021->GetFiltrosPadraoDespesa(A, QString(), TpFundeb60EIPreEscola, {}),
              u'(' +
                  N(R"~(" (((" A ".CFPRO LIKE '12.365%' OR " A ".CFPRO LIKE '12.367%' or " A ".CFPRO LIKE '12.368%' or " A ".CFPRO LIKE '12.122%') AND " "(" A ".TIPO_VELD IN ('PE'))) AND " "((" A ".FONTE_STN LIKE '_.112%') OR (" A ".FONTE_STN LIKE '_.114%') OR " "(" A ".FONTE_STN LIKE '_.116.0060%') OR (" A ".FONTE_STN LIKE '_.117.0060%') OR " "(" A ".FONTE_STN LIKE '_.118%')  OR (" A ".FONTE_STN LIKE '_.129.0060%') " ")) ")~") +
                  u')');
    auto p2022 = Cria(QStringLiteral("SC"), QStringLiteral("2022"));
    // In 2022 the Fundeb 40% text tests sources LIKE '_.54%' together with a COMPFR_STN that is
    // zero or null.
    EXPECT_EQ(p2022->GetFiltrosPadraoDespesa(A, QString(), TpFundeb40EIPreEscola, {}),
              u'(' +
                  N(R"~(" (((" A ".CFPRO LIKE '12.365%' OR " A ".CFPRO LIKE '12.367%' or " A ".CFPRO LIKE '12.368%' or " A ".CFPRO LIKE '12.122%') AND " "(" A ".TIPO_VELD IN ('PE'))) AND " "((" A ".FONTE_STN LIKE '_.54%')  AND COALESCE(" A ".COMPFR_STN,0) = 0" ")) ")~") +
                  u')');
    // The 2022 Saúde 15% text combines sources 1.500 and 1.502 with COALESCE(COMPFR_STN,0) = 1002,
    // so a null complement never matches.
    EXPECT_EQ(p2022->GetFiltrosPadraoDespesa(A, QString(), TpSaude15, {}),
              u'(' +
                  N(R"~(" (" A ".funcao = '10' " "and (((" A ".fonte_stn like '1.500%') or (" A ".fonte_stn like '1.502%')) " "AND COALESCE(" A ".COMPFR_STN,0) = 1002  " ")) ")~") +
                  u')');
    // The account test of the commitment part covers both kinds of programme.
    EXPECT_EQ(p2022->GetFiltrosPadraoDespesa(QString(), B, TpEnsino25EF, {}),
              u'(' +
                  N(R"~("(((" A ".BALCO LIKE '3211%') AND ((" B ".CFPRO_ANT LIKE '12.361%' OR " B ".CFPRO_ANT LIKE '12.366%') OR " "((" B ".CFPRO_ANT LIKE '12.367%' or " B ".CFPRO_ANT LIKE '12.368%' or " B ".CFPRO_ANT LIKE '12.122%') " "and " B ".TIPO_VELD = 'EF')))) AND " "(((" B ".FONTE_STN LIKE '_.500%') OR (" B ".FONTE_STN LIKE '_.502%')) " "AND COALESCE(" B ".COMPFR_STN,0) = 1001 ) ")~")
                      .replace(A + u'.', QStringLiteral(".")) +
                  u')');

    // Where each member's bands change.
    const struct {
        // The member whose text is built.
        TypeFiltrosPadrao f;
        // The exercise the rule object is created for.
        const char* ano;
        // A fragment the text must contain. For example, TpEnsino100 in 2022 must include
        // '_.576%', and TpSaude15 has '_.211%' in 2019 but '1.211%' in 2021.
        const char* marca;
    } bandas[] = {
        {TpEnsino100, "2019", "ORC.FONTE_STN LIKE '_.190%')) "}, {TpEnsino100, "2020", "NOT IN ('361'"},
        {TpEnsino100, "2021", "'_.001%' AND COALESCE(ORC.TIPO_MSC,'N')"}, {TpEnsino100, "2022", "'_.576%'"},
        {TpFundeb60EF, "2020", "'_.117.0060%'))) "}, {TpFundeb60EF, "2021", "'_.129.0060%'"},
        {TpFundeb60EF, "2022", "'_.54%')  "}, {TpSaude15, "2019", "'_.211%'"}, {TpSaude15, "2021", "'1.211%'"},
        {TpSaude100, "2019", "'_.290%'))) "}, {TpSaude100, "2020", "'_.560%'"}, {TpSaude100, "2022", "'_.707%'"},
        {TpNaoVinculado, "2021", "'_.910%'"}, {TpNaoVinculado, "2022", "'_.880%'"},
        {TpEnsino25EICreche, "2019", "'_.111%'"}, {TpEnsino25EICreche, "2020", "'1.111%'"},
    };
    // Each row is built for SC with only alias A, so the fragments name ORC. On failure the
    // message gives the member number and the year.
    for (const auto& b : bandas)
        EXPECT_TRUE(Cria(QStringLiteral("SC"), QLatin1String(b.ano))
                        ->GetFiltrosPadraoDespesa(A, QString(), b.f, {})
                        .contains(QLatin1String(b.marca)))
            << int(b.f) << " " << b.ano;
}

// Every state, every exercise from 2019 to 2023 and every member must give a non-empty text whose
// parentheses pass Balanceado, provided at least one alias is given.
TEST(FiltrosDespesa, EveryConditionIsBalanced)
{
    for (const char* uf : {"MT", "RS", "SP", "RN", "SC"})
        for (const char* ano : {"2019", "2020", "2021", "2022", "2023"}) {
            auto p = Cria(QLatin1String(uf), QLatin1String(ano));
            // Members run by numeric value from 0 up to and including TpEmendaBancada.
            for (int f = 0; f <= TpEmendaBancada; ++f)
                for (const auto& [a, b] : {std::pair{A, B}, std::pair{A, QString()}, std::pair{QString(), B}}) {
                    const QString s = p->GetFiltrosPadraoDespesa(a, b, TypeFiltrosPadrao(f), {});
                    EXPECT_FALSE(s.isEmpty());
                    // The message prints state, year, member number and the text itself, to locate
                    // an unbalanced filter.
                    EXPECT_TRUE(Balanceado(s)) << uf << ano << " " << f << qPrintable(s);
                }
        }
}

TEST(FiltrosCC, ListAndCheckedItems)
{
    auto p = Cria(QStringLiteral("MT"), QStringLiteral("2023"));
    QListWidget lista;
    // TpListaCC fills the list and returns an empty text, like TpLista does for expenses.
    EXPECT_EQ(p->GetFiltrosPadraoCC(T, TpListaCC, &lista), QString());
    QStringList legendas;
    for (int i = 0; i < lista.count(); ++i)
        legendas << lista.item(i)->text();
    // The eight current-account captions in row order. The marca indexes below refer to these
    // positions.
    EXPECT_EQ(legendas, (QStringList{QStringLiteral("Ensino R.Próprios (25%)"), QStringLiteral("Ensino Vinculado (100%)"),
                                     QStringLiteral("Fundeb Magistério"), QStringLiteral("Fundeb Outros"),
                                     QStringLiteral("COVID-19"), QStringLiteral("Saúde R.Próprios (15%)"),
                                     QStringLiteral("Saúde Vínculado (100%)"), QStringLiteral("Recurso não Vinculado")}));
    // Nothing is checked yet, so the text is empty.
    EXPECT_EQ(p->GetFiltrosPadraoCC(T, TpIndiceComponenteCC, &lista), QString());
    // Rows 0 and 4 are Ensino 25% and COVID-19.
    marca(lista, {0, 4});
    // For MT, all seven FONRO values sit in one IN list here, unlike the expense text, which needs
    // a fonro lookup for two of them.
    const QString covidMT = N(R"~("(" T ".FONRO in (72000,73000,74000,75000,76000,77000,80000))")~");
    // In MT 2023, Ensino 25% tests sources _.500 and _.502 with COMPFR_STN '1001'. COVID-19 is the
    // FONRO list ORed with sources _.602 and _.603, inside its own extra parentheses.
    EXPECT_EQ(p->GetFiltrosPadraoCC(T, TpIndiceComponenteCC, &lista),
              u'(' +
                  N(R"~(" (((" T ".FONTE_STN LIKE '_.500%') OR (" T ".FONTE_STN LIKE '_.502%') ) AND " T ".COMPFR_STN = '1001') ")~") +
                  QStringLiteral(" OR ") + QStringLiteral("((") + covidMT + QStringLiteral(") OR ") +
                  N(R"~(T ".FONTE_STN LIKE '_.602%' OR " T ".FONTE_STN LIKE '_.603%' )")~") + u')');
}

TEST(FiltrosCC, TextsByBandAndState)
{
    const struct {
        const char* estado;
        const char* ano;
        // The member whose text is checked.
        TypeFiltrosPadraoCC f;
        const char* texto;
    } casos[] = {
        {"SC", "2021", TpEnsino25CC, R"~(" ((" T ".FONTE_STN LIKE '_.111%') OR (" T ".FONTE_STN LIKE '_.001%' AND " T ".TIPO_MSC = 'ED'))")~"},
        {"SC", "2020", TpFundeb60CC, R"~("((" T ".FONTE_STN LIKE '_.112%') OR (" T ".FONTE_STN LIKE '_.114%') OR " "(" T ".FONTE_STN LIKE '_.116.0060%') OR (" T ".FONTE_STN LIKE '_.117.0060%')) ")~"},
        {"SC", "2021", TpFundeb60CC, R"~("((" T ".FONTE_STN LIKE '_.112%') OR (" T ".FONTE_STN LIKE '_.114%') OR " "(" T ".FONTE_STN LIKE '_.116.0060%') OR (" T ".FONTE_STN LIKE '_.117.0060%') OR " "(" T ".FONTE_STN LIKE '_.118%') OR " "(" T ".FONTE_STN LIKE '_.129.0060%') " ") ")~"},
        {"SC", "2022", TpFundeb60CC, R"~("(" T ".FONTE_STN LIKE '_.54%' AND " T ".COMPFR_STN = '1070')  ")~"},
        {"SC", "2019", TpSaude15CC, R"~(" ((" T ".fonte_stn like '_.211%') " "or (" T ".fonte_stn like '_.001%' and " T ".tipo_msc = 'SD')) ")~"},
        {"SC", "2021", TpSaude15CC, R"~(" ((" T ".fonte_stn like '1.211%') " "or (" T ".fonte_stn like '1.001%' and " T ".tipo_msc = 'SD')) ")~"},
        // Both sources take the complement test.
        {"SC", "2022", TpSaude15CC, R"~("((((" T ".FONTE_STN LIKE '1.500%') OR (" T ".FONTE_STN LIKE '1.502%')) " "AND COALESCE(" T ".COMPFR_STN,0) = 1002)) ")~"},
        {"SP", "2021", TpCovid19CC, R"~("((exists (select z.vingrupo from vincodigo z where z.vingrupo = " T ".vingrupo " "and z.vincodigo = " T ".vincodigo and upper(filtropadrao) = 'COVID19')) OR (" T ".VINGRUPO = '312'))")~"},
        {"RN", "2021", TpCovid19CC, R"~("((exists (select z.vingrupo from vincodigo z where z.vingrupo = " T ".vingrupo " "and z.vincodigo = " T ".vincodigo and upper(filtropadrao) = 'COVID19')) OR (" T ".FONCODIGO = '919'))")~"},
        {"SC", "2021", TpCovid19CC, R"~("(exists (select z.vingrupo from vincodigo z where z.vingrupo = " T ".vingrupo " "and z.vincodigo = " T ".vincodigo and upper(filtropadrao) = 'COVID19'))")~"},
        {"RS", "2022", TpCovid19CC, R"~("((" "(" T ".FONRO in (3140,3150,3160))" ") OR " T ".FONTE_STN LIKE '_.602%' OR " T ".FONTE_STN LIKE '_.603%' )")~"},
    };
    // Each case uses alias T and expects its text inside one outer pair. The message gives state,
    // year and member number.
    for (const auto& c : casos)
        EXPECT_EQ(Cria(QLatin1String(c.estado), QLatin1String(c.ano))->GetFiltrosPadraoCC(T, c.f, {}),
                  u'(' + N(c.texto) + u')')
            << c.estado << c.ano << " " << int(c.f);

    // Parentheses must balance across these states, the years 2019 to 2022 and every member up to
    // TpNaoVinculadoCC, all with alias T.
    for (const char* uf : {"MT", "RS", "SP", "RN", "SC"})
        for (const char* ano : {"2019", "2020", "2021", "2022"})
            for (int f = 0; f <= TpNaoVinculadoCC; ++f)
                EXPECT_TRUE(Balanceado(Cria(QLatin1String(uf), QLatin1String(ano))
                                           ->GetFiltrosPadraoCC(T, TypeFiltrosPadraoCC(f), {})));
}

TEST(FiltrosReceita, ListCovidAndAmendments)
{
    auto p = Cria(QStringLiteral("MT"), QStringLiteral("2021"));
    QListWidget lista;
    // The revenue list has three captions, with COVID-19 first and the bench amendment last.
    EXPECT_EQ(p->GetFiltrosPadraoReceita(T, TpListaRec, &lista), QString());
    ASSERT_EQ(lista.count(), 3);
    EXPECT_EQ(lista.item(0)->text(), QStringLiteral("COVID-19"));
    EXPECT_EQ(lista.item(2)->text(), QStringLiteral("Transf.União Emenda Parlam. bancada"));
    // Rows 1 and 2 give compfr_stn '3110' and '3120', joined by " OR " inside one outer pair.
    marca(lista, {1, 2});
    EXPECT_EQ(p->GetFiltrosPadraoReceita(T, TpIndiceComponenteRec, &lista),
              u'(' + N(R"~(" (" T ".compfr_stn = '3110') ")~") + QStringLiteral(" OR ") +
                  N(R"~(" (" T ".compfr_stn = '3120') ")~") + u')');

    // %1 is filled with the alias. With an empty alias, the column names start with a bare dot.
    const QString generico = QStringLiteral(
        " (exists (select z.vingrupo from vincodigo z where z.vingrupo = %1.vingrupo and z.vincodigo = %1.vincodigo "
        "and upper(filtropadrao) = 'COVID19')) ");
    // MT with an empty alias keeps the generic text.
    EXPECT_EQ(p->GetFiltrosPadraoReceita(QString(), TpCovid19Rec, {}), u'(' + generico.arg(QString()) + u')');
    // For MT, giving an alias replaces the generic text with a FONRO IN list of seven values.
    // Without an alias, as in the previous call, the generic text remains.
    EXPECT_EQ(p->GetFiltrosPadraoReceita(T, TpCovid19Rec, {}),
              u'(' + N(R"~("(" T ".FONRO IN (72000,73000,74000,75000,76000,77000,80000) )")~") + u')');
    // SC takes the generic text with T filled in.
    EXPECT_EQ(Cria(QStringLiteral("SC"), QStringLiteral("2021"))->GetFiltrosPadraoReceita(T, TpCovid19Rec, {}),
              u'(' + generico.arg(T) + u')');
    // RS 2022 wraps the FONRO list and then ORs sources _.602 and _.603, which opens four
    // parentheses in a row.
    EXPECT_EQ(Cria(QStringLiteral("RS"), QStringLiteral("2022"))->GetFiltrosPadraoReceita(T, TpCovid19Rec, {}),
              QStringLiteral("((((DD.FONRO IN (3140,3150,3160) )) OR DD.FONTE_STN LIKE '_.602%' OR DD.FONTE_STN LIKE "
                             "'_.603%' ))"));
    // Unlike the expense filters, an empty alias does not empty the result. SP still builds its
    // vingrupo lookup ORed with vingrupo = '312', with columns prefixed by a bare dot.
    EXPECT_EQ(Cria(QStringLiteral("SP"), QStringLiteral("2021"))->GetFiltrosPadraoReceita(QString(), TpCovid19Rec, {}),
              QStringLiteral("( ((exists (select z.vingrupo from vincodigo z where z.vingrupo = .vingrupo and "
                             "z.vincodigo = .vincodigo and upper(filtropadrao) = 'COVID19')) OR (.vingrupo = '312')) )"));
    // The revenue bench amendment is only compfr_stn = '3120' on T, shown here for RN in 2015.
    EXPECT_EQ(Cria(QStringLiteral("RN"), QStringLiteral("2015"))->GetFiltrosPadraoReceita(T, TpEmendaBancadaRec, {}),
              QStringLiteral("( (DD.compfr_stn = '3120') )"));
}
