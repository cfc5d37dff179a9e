// The standard filters of the extra-budget current-account detail and of the budget revenue:
// one SQL condition per purpose over one table alias (T), by exercise and state.

#include "catalogue/FiltrosTabela.h"
#include "catalogue/uTPCASP.h"

using namespace catalogue::filtros;

namespace {

// The captions and the texts keep their lines (the texts, those of their quoted pieces).
// clang-format off
const char* const kLegendasCC[] = {
    "Ensino R.Próprios (25%)", "Ensino Vinculado (100%)", "Fundeb Magistério", "Fundeb Outros", "COVID-19",
    "Saúde R.Próprios (15%)", "Saúde Vínculado (100%)", "Recurso não Vinculado",
};

// The captions of the revenue members, in the order kReceita lists them.
const char* const kLegendasReceita[] = {
    "COVID-19", "Transf.União Emenda Parlam. individual", "Transf.União Emenda Parlam. bancada",
};

// Turns a fixed array of UTF-8 literals into a QStringList, in order. N is deduced from the array,
// so adding a caption needs no count. Decoding as UTF-8 keeps the accented captions intact.
template <size_t N>
QStringList legendas(const char* const (&textos)[N])
{
    QStringList l;
    for (const char* t : textos)
        l << QString::fromUtf8(t);
    return l;
}

// From 2022 the COVID-19 filters of both operations take the sources 602 and 603 besides the
// state's text.
constexpr const char* kCovid19Desde2022 =
    "((" FILTRO_ESTADO ") OR " FILTRO_T ".FONTE_STN LIKE '_.602%' OR " FILTRO_T ".FONTE_STN LIKE '_.603%' )";

// Each current-account member's text from an exercise on.
const Linha<1> kCC[] = {
    {TpEnsino25CC, kDesdeSempre,
     " ((" FILTRO_T ".FONTE_STN LIKE '_.111%') OR (" FILTRO_T ".FONTE_STN LIKE '_.001%' AND " FILTRO_T ".TIPO_MSC = 'ED'))"},
    {TpEnsino25CC, 2022,
     " (((" FILTRO_T ".FONTE_STN LIKE '_.500%') OR (" FILTRO_T ".FONTE_STN LIKE '_.502%') ) AND " FILTRO_T ".COMPFR_STN = '1001') "},

    {TpEnsino100CC, kDesdeSempre,
     "(" FILTRO_T ".FONTE_STN LIKE '_.120%' OR " FILTRO_T ".FONTE_STN LIKE '_.121%' OR " FILTRO_T ".FONTE_STN LIKE '_.122%' OR " FILTRO_T ".FONTE_STN LIKE '_.123%' OR " FILTRO_T ".FONTE_STN LIKE '_.124%' OR " FILTRO_T ".FONTE_STN LIKE '_.125%' OR " FILTRO_T ".FONTE_STN LIKE '_.130%' OR " FILTRO_T ".FONTE_STN LIKE '_.140%' OR " FILTRO_T ".FONTE_STN LIKE '_.150%' OR " FILTRO_T ".FONTE_STN LIKE '_.190%') "},
    {TpEnsino100CC, 2022,
     "(" FILTRO_T ".FONTE_STN LIKE '_.550%' OR " FILTRO_T ".FONTE_STN LIKE '_.551%' OR " FILTRO_T ".FONTE_STN LIKE '_.552%' OR " FILTRO_T ".FONTE_STN LIKE '_.553%' OR " FILTRO_T ".FONTE_STN LIKE '_.569%' OR " FILTRO_T ".FONTE_STN LIKE '_.570%' OR " FILTRO_T ".FONTE_STN LIKE '_.571%' OR " FILTRO_T ".FONTE_STN LIKE '_.572%' OR " FILTRO_T ".FONTE_STN LIKE '_.574%' OR " FILTRO_T ".FONTE_STN LIKE '_.573%' OR " FILTRO_T ".FONTE_STN LIKE '_.599%') "},

    {TpFundeb60CC, kDesdeSempre,
     "((" FILTRO_T ".FONTE_STN LIKE '_.112%') OR (" FILTRO_T ".FONTE_STN LIKE '_.114%') OR "
     "(" FILTRO_T ".FONTE_STN LIKE '_.116.0060%') OR (" FILTRO_T ".FONTE_STN LIKE '_.117.0060%')) "},
    {TpFundeb60CC, 2021,
     "((" FILTRO_T ".FONTE_STN LIKE '_.112%') OR (" FILTRO_T ".FONTE_STN LIKE '_.114%') OR "
     "(" FILTRO_T ".FONTE_STN LIKE '_.116.0060%') OR (" FILTRO_T ".FONTE_STN LIKE '_.117.0060%') OR "
     "(" FILTRO_T ".FONTE_STN LIKE '_.118%') OR "
     "(" FILTRO_T ".FONTE_STN LIKE '_.129.0060%') "
     ") "},
    {TpFundeb60CC, 2022, "(" FILTRO_T ".FONTE_STN LIKE '_.54%' AND " FILTRO_T ".COMPFR_STN = '1070')  "},

    {TpFundeb40CC, kDesdeSempre,
     " ((" FILTRO_T ".FONTE_STN LIKE '_.113%') OR (" FILTRO_T ".FONTE_STN LIKE '_.115%') OR "
     "(" FILTRO_T ".FONTE_STN LIKE '_.116.0040%') OR (" FILTRO_T ".FONTE_STN LIKE '_.117.0040%')) "},
    {TpFundeb40CC, 2021,
     " ((" FILTRO_T ".FONTE_STN LIKE '_.113%') OR (" FILTRO_T ".FONTE_STN LIKE '_.115%') OR "
     "(" FILTRO_T ".FONTE_STN LIKE '_.116.0040%') OR (" FILTRO_T ".FONTE_STN LIKE '_.117.0040%') "
     " OR "
     "(" FILTRO_T ".FONTE_STN LIKE '_.119%') OR (" FILTRO_T ".FONTE_STN LIKE '_.129.0040%') "
     ") "},
    {TpFundeb40CC, 2022, "(" FILTRO_T ".FONTE_STN LIKE '_.54%' AND COALESCE(" FILTRO_T ".COMPFR_STN,0) <> 1070) "},

    // COVID-19: the state's text (kCovid19CC).
    {TpCovid19CC, kDesdeSempre, FILTRO_ESTADO},
    {TpCovid19CC, 2022, kCovid19Desde2022},

    {TpSaude15CC, kDesdeSempre,
     " ((" FILTRO_T ".fonte_stn like '_.211%') "
     "or (" FILTRO_T ".fonte_stn like '_.001%' and " FILTRO_T ".tipo_msc = 'SD')) "},
    {TpSaude15CC, 2020,
     " ((" FILTRO_T ".fonte_stn like '1.211%') "
     "or (" FILTRO_T ".fonte_stn like '1.001%' and " FILTRO_T ".tipo_msc = 'SD')) "},
    // Both sources take the complement test (AND binds tighter than OR), as for expenses.
    {TpSaude15CC, 2022,
     "((((" FILTRO_T ".FONTE_STN LIKE '1.500%') OR (" FILTRO_T ".FONTE_STN LIKE '1.502%')) "
     "AND COALESCE(" FILTRO_T ".COMPFR_STN,0) = 1002)) "},

    {TpSaude100CC, kDesdeSempre,
     " ((" FILTRO_T ".fonte_stn like '_.212%') or (" FILTRO_T ".fonte_stn like '_.213%') or (" FILTRO_T ".fonte_stn like '_.214%') or "
     "     (" FILTRO_T ".fonte_stn like '_.215%') or (" FILTRO_T ".fonte_stn like '_.220%') or (" FILTRO_T ".fonte_stn like '_.230%') or "
     "     (" FILTRO_T ".fonte_stn like '_.240%') or (" FILTRO_T ".fonte_stn like '_.250%') or (" FILTRO_T ".fonte_stn like '_.290%') "
     ") "},
    {TpSaude100CC, 2020,
     " ((" FILTRO_T ".fonte_stn like '_.212%') or (" FILTRO_T ".fonte_stn like '_.213%') or (" FILTRO_T ".fonte_stn like '_.214%') or "
     "     (" FILTRO_T ".fonte_stn like '_.215%') or (" FILTRO_T ".fonte_stn like '_.220%') or (" FILTRO_T ".fonte_stn like '_.230%') or "
     "     (" FILTRO_T ".fonte_stn like '_.240%') or (" FILTRO_T ".fonte_stn like '_.250%') or (" FILTRO_T ".fonte_stn like '_.290%') OR "
     "     (" FILTRO_T ".fonte_stn like '2.211%') or "
     "     (" FILTRO_T ".fonte_stn like '_.560%') or "
     "     (" FILTRO_T ".fonte_stn like '2.001%' and coalesce(" FILTRO_T ".tipo_msc, 'N') = 'SD') "
     ") "},
    {TpSaude100CC, 2022,
     " ((" FILTRO_T ".fonte_stn like '_.622%') or "
     "  (" FILTRO_T ".fonte_stn like '_.621%') or "
     "  (" FILTRO_T ".fonte_stn like '_.600%') or "
     "  (" FILTRO_T ".fonte_stn like '_.601%') or "
     "  (" FILTRO_T ".fonte_stn like '_.631%') or "
     "  (" FILTRO_T ".fonte_stn like '_.632%') or "
     "  (" FILTRO_T ".fonte_stn like '_.633%') or "
     "  (" FILTRO_T ".fonte_stn like '_.634%') or "
     "  (" FILTRO_T ".fonte_stn like '_.635%') or "
     "  (" FILTRO_T ".fonte_stn like '_.659%') or "
     "  (" FILTRO_T ".fonte_stn like '_.707%') or "
     "  (((" FILTRO_T ".fonte_stn like '2.500%') OR (" FILTRO_T ".fonte_stn like '2.502%')) "
     "and coalesce(" FILTRO_T ".COMPFR_STN, '0') = '1002') "
     ") "},

    {TpNaoVinculadoCC, kDesdeSempre,
     " (" FILTRO_T ".CONTA IS NOT NULL "
     "and (" FILTRO_T ".fonte_stn like '_.001%' OR " FILTRO_T ".fonte_stn like '_.090%' OR " FILTRO_T ".fonte_stn like '_.910%') and coalesce(" FILTRO_T ".tipo_msc, 'N') = 'N') "},
    {TpNaoVinculadoCC, 2022,
     " (" FILTRO_T ".CONTA IS NOT NULL "
     "and (" FILTRO_T ".fonte_stn like '_.50_%' OR " FILTRO_T ".fonte_stn like '_.880%')  and coalesce(" FILTRO_T ".compfr_stn, '0') = '0') "},
};

// The state's COVID-19 text of the current-account filter.
const DoEstado kCovid19CC[] = {
    {"MT", kQualquer, "(" FILTRO_T ".FONRO in (72000,73000,74000,75000,76000,77000,80000))"},
    {"RS", kQualquer, "(" FILTRO_T ".FONRO in (3140,3150,3160))"},
    {"SP", kQualquer,
     "((exists (select z.vingrupo from vincodigo z where z.vingrupo = " FILTRO_T ".vingrupo "
     "and z.vincodigo = " FILTRO_T ".vincodigo and upper(filtropadrao) = 'COVID19')) OR (" FILTRO_T ".VINGRUPO = '312'))"},
    {"RN", kQualquer,
     "((exists (select z.vingrupo from vincodigo z where z.vingrupo = " FILTRO_T ".vingrupo "
     "and z.vincodigo = " FILTRO_T ".vincodigo and upper(filtropadrao) = 'COVID19')) OR (" FILTRO_T ".FONCODIGO = '919'))"},
    {"", kQualquer,
     "(exists (select z.vingrupo from vincodigo z where z.vingrupo = " FILTRO_T ".vingrupo "
     "and z.vincodigo = " FILTRO_T ".vincodigo and upper(filtropadrao) = 'COVID19'))"},
};

// Each revenue member's text from an exercise on.
const Linha<1> kReceita[] = {
    // COVID-19: the state's text (kCovid19Receita).
    {TpCovid19Rec, kDesdeSempre, FILTRO_ESTADO},
    {TpCovid19Rec, 2022, kCovid19Desde2022},
    {TpEmendaIndividualRec, kDesdeSempre, " (" FILTRO_T ".compfr_stn = '3110') "},
    {TpEmendaBancadaRec, kDesdeSempre, " (" FILTRO_T ".compfr_stn = '3120') "},
};

// The state's COVID-19 text of the revenue filter; MT and RS have theirs only when the alias is
// given.
const DoEstado kCovid19Receita[] = {
    {"MT", kSoA, "(" FILTRO_T ".FONRO IN (72000,73000,74000,75000,76000,77000,80000) )"},
    {"RS", kSoA, "(" FILTRO_T ".FONRO IN (3140,3150,3160) )"},
    {"SP", kQualquer,
     " ((exists (select z.vingrupo from vincodigo z where z.vingrupo = " FILTRO_T ".vingrupo "
     "and z.vincodigo = " FILTRO_T ".vincodigo and upper(filtropadrao) = 'COVID19')) OR (" FILTRO_T ".vingrupo = '312')) "},
    {"RN", kQualquer,
     " ((exists (select z.vingrupo from vincodigo z where z.vingrupo = " FILTRO_T ".vingrupo "
     "and z.vincodigo = " FILTRO_T ".vincodigo and upper(filtropadrao) = 'COVID19')) OR (" FILTRO_T ".FONCODIGO = '919')) "},
    {"", kQualquer,
     " (exists (select z.vingrupo from vincodigo z where z.vingrupo = " FILTRO_T ".vingrupo "
     "and z.vincodigo = " FILTRO_T ".vincodigo and upper(filtropadrao) = 'COVID19')) "},
};
// clang-format on

}  // namespace

// One current-account member's condition over alias T. The kCC texts use only FILTRO_T and
// FILTRO_ESTADO, so no second alias and no value are passed.
QString TPCASP::condicaoCC(TypeFiltrosPadraoCC f, const QString& T) const
{
    // The year reaches LinhaDe as a callable returning Ano().
    const Linha<1>* linha = LinhaDe(kCC, f, [this] { return Ano(); });
    // A member with no row for the year gets the empty condition.
    if (!linha)
        return QString();
    // The state's text is looked up for every member, with kQualquer whatever T is. Only the
    // COVID-19 rows contain FILTRO_ESTADO to receive it.
    return Preenche(linha->textos[0], T, QString(), nullptr, TextoDoEstado(kCovid19CC, FEstado, kQualquer));
}

// One revenue member's condition over alias T, built the same way as condicaoCC.
QString TPCASP::condicaoReceita(TypeFiltrosPadraoRec f, const QString& T) const
{
    const Linha<1>* linha = LinhaDe(kReceita, f, [this] { return Ano(); });
    // A member with no row for the year gets the empty condition.
    if (!linha)
        return QString();
    // Here the aliases depend on whether T is given. A blank or whitespace-only T counts as
    // absent, so the kSoA texts of MT and RS are not chosen for it. condicaoCC always passes
    // kQualquer instead.
    const Aliases aliases = AliasesDados(!T.trimmed().isEmpty(), false);
    return Preenche(linha->textos[0], T, QString(), nullptr, TextoDoEstado(kCovid19Receita, FEstado, aliases));
}

// The current-account standard filters. FiltroPadrao receives the captions and a callback that
// yields member i's condition over TabelaDesconDetalhe.
QString TPCASP::GetFiltrosPadraoCC(const QString& TabelaDesconDetalhe, TypeFiltrosPadraoCC Retorno,
                                   TComponente Componente)
{
    // The callback turns position i straight into TypeFiltrosPadraoCC(i). This keeps a caption's
    // position in kLegendasCC tied to the member of the same value.
    return FiltroPadrao(Retorno, TpIndiceComponenteCC, TpListaCC, legendas(kLegendasCC), Componente, false,
                        [&](int i) { return condicaoCC(TypeFiltrosPadraoCC(i), TabelaDesconDetalhe); });
}

// The revenue standard filters over TabelaReceitaOrc, built like GetFiltrosPadraoCC.
QString TPCASP::GetFiltrosPadraoReceita(const QString& TabelaReceitaOrc, TypeFiltrosPadraoRec Retorno,
                                        TComponente Componente)
{
    // Position i in kLegendasReceita is mapped to TypeFiltrosPadraoRec(i) by the callback.
    return FiltroPadrao(Retorno, TpIndiceComponenteRec, TpListaRec, legendas(kLegendasReceita), Componente, false,
                        [&](int i) { return condicaoReceita(TypeFiltrosPadraoRec(i), TabelaReceitaOrc); });
}
