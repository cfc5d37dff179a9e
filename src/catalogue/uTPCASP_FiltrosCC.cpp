// The standard filters of the extra-budget current-account detail and of the budget revenue:
// one SQL condition per purpose over one table alias, by exercise and state.

#include "catalogue/uTPCASP.h"
#include "catalogue/uTPCASP_Componentes.h"

#include <QListWidget>

using namespace catalogue::componentes;

namespace {

const char* const kLegendasCC[] = {
    "Ensino R.Próprios (25%)", "Ensino Vinculado (100%)", "Fundeb Magistério", "Fundeb Outros", "COVID-19",
    "Saúde R.Próprios (15%)", "Saúde Vínculado (100%)", "Recurso não Vinculado",
};

const char* const kLegendasReceita[] = {
    "COVID-19", "Transf.União Emenda Parlam. individual", "Transf.União Emenda Parlam. bancada",
};

template <size_t N>
QStringList legendas(const char* const (&textos)[N])
{
    QStringList l;
    for (const char* t : textos)
        l << QString::fromUtf8(t);
    return l;
}

// The driver both operations share: fill the check list, combine the checked members, or take one.
template <typename Condicao>
QString filtroPadrao(int retorno, int pedidoCombinar, int pedidoLista, const QStringList& legendasLista,
                     const TComponente& componente, Condicao condicao)
{
    QString texto;
    if (retorno == pedidoLista) {
        if (QListWidget* lista = listaMarcavel(componente))
            preencheLista(lista, legendasLista);
        return QString();
    }
    if (retorno == pedidoCombinar) {
        if (QListWidget* lista = listaMarcavel(componente))
            for (int i : itensMarcados(lista))
                juntaComOu(texto, i < pedidoCombinar ? condicao(i) : QString());
    } else {
        texto = condicao(retorno);
    }
    return entreParenteses(texto);
}

}  // namespace

QString TPCASP::condicaoCC(TypeFiltrosPadraoCC f, const QString& T) const
{
    switch (f) {
    case TpEnsino25CC: {
        const int y = Ano();
        if (y >= 2022)  // from 2022
            return " (((" + T + ".FONTE_STN LIKE '_.500%') OR (" + T + ".FONTE_STN LIKE '_.502%') ) AND " + T + ".COMPFR_STN = '1001') ";
        return " ((" + T + ".FONTE_STN LIKE '_.111%') OR (" + T + ".FONTE_STN LIKE '_.001%' AND " + T + ".TIPO_MSC = 'ED'))";  // up to 2021
    }
    case TpEnsino100CC: {
        const int y = Ano();
        if (y >= 2022)  // from 2022
            return "(" + T + ".FONTE_STN LIKE '_.550%' OR " + T + ".FONTE_STN LIKE '_.551%' OR " + T + ".FONTE_STN LIKE '_.552%' OR " + T + ".FONTE_STN LIKE '_.553%' OR " + T + ".FONTE_STN LIKE '_.569%' OR " + T + ".FONTE_STN LIKE '_.570%' OR " + T + ".FONTE_STN LIKE '_.571%' OR " + T + ".FONTE_STN LIKE '_.572%' OR " + T + ".FONTE_STN LIKE '_.574%' OR " + T + ".FONTE_STN LIKE '_.573%' OR " + T + ".FONTE_STN LIKE '_.599%') ";
        return "(" + T + ".FONTE_STN LIKE '_.120%' OR " + T + ".FONTE_STN LIKE '_.121%' OR " + T + ".FONTE_STN LIKE '_.122%' OR " + T + ".FONTE_STN LIKE '_.123%' OR " + T + ".FONTE_STN LIKE '_.124%' OR " + T + ".FONTE_STN LIKE '_.125%' OR " + T + ".FONTE_STN LIKE '_.130%' OR " + T + ".FONTE_STN LIKE '_.140%' OR " + T + ".FONTE_STN LIKE '_.150%' OR " + T + ".FONTE_STN LIKE '_.190%') ";  // up to 2021
    }
    case TpFundeb60CC: {
        const int y = Ano();
        if (y >= 2022)  // from 2022
            return "(" + T + ".FONTE_STN LIKE '_.54%' AND " + T + ".COMPFR_STN = '1070')  ";
        if (y >= 2021)  // 2021
            return "((" + T + ".FONTE_STN LIKE '_.112%') OR (" + T + ".FONTE_STN LIKE '_.114%') OR "
                   "(" + T + ".FONTE_STN LIKE '_.116.0060%') OR (" + T + ".FONTE_STN LIKE '_.117.0060%') OR "
                   "(" + T + ".FONTE_STN LIKE '_.118%') OR "
                   "(" + T + ".FONTE_STN LIKE '_.129.0060%') "
                   ") ";
        return "((" + T + ".FONTE_STN LIKE '_.112%') OR (" + T + ".FONTE_STN LIKE '_.114%') OR "
               "(" + T + ".FONTE_STN LIKE '_.116.0060%') OR (" + T + ".FONTE_STN LIKE '_.117.0060%')) ";  // up to 2020
    }
    case TpFundeb40CC: {
        const int y = Ano();
        if (y >= 2022)  // from 2022
            return "(" + T + ".FONTE_STN LIKE '_.54%' AND COALESCE(" + T + ".COMPFR_STN,0) <> 1070) ";
        if (y >= 2021)  // 2021
            return " ((" + T + ".FONTE_STN LIKE '_.113%') OR (" + T + ".FONTE_STN LIKE '_.115%') OR "
                   "(" + T + ".FONTE_STN LIKE '_.116.0040%') OR (" + T + ".FONTE_STN LIKE '_.117.0040%') "
                   " OR "
                   "(" + T + ".FONTE_STN LIKE '_.119%') OR (" + T + ".FONTE_STN LIKE '_.129.0040%') "
                   ") ";
        return " ((" + T + ".FONTE_STN LIKE '_.113%') OR (" + T + ".FONTE_STN LIKE '_.115%') OR "
               "(" + T + ".FONTE_STN LIKE '_.116.0040%') OR (" + T + ".FONTE_STN LIKE '_.117.0040%')) ";  // up to 2020
    }
    case TpCovid19CC: {
        QString s;
        if (FEstado == QLatin1String("MT"))
            s = "(" + T + ".FONRO in (72000,73000,74000,75000,76000,77000,80000))";
        else if (FEstado == QLatin1String("RS"))
            s = "(" + T + ".FONRO in (3140,3150,3160))";
        else if (FEstado == QLatin1String("SP"))
            s = "((exists (select z.vingrupo from vincodigo z where z.vingrupo = " + T + ".vingrupo "
                "and z.vincodigo = " + T + ".vincodigo and upper(filtropadrao) = 'COVID19')) OR (" + T + ".VINGRUPO = '312'))";
        else if (FEstado == QLatin1String("RN"))
            s = "((exists (select z.vingrupo from vincodigo z where z.vingrupo = " + T + ".vingrupo "
                "and z.vincodigo = " + T + ".vincodigo and upper(filtropadrao) = 'COVID19')) OR (" + T + ".FONCODIGO = '919'))";
        else
            s = "(exists (select z.vingrupo from vincodigo z where z.vingrupo = " + T + ".vingrupo "
                "and z.vincodigo = " + T + ".vincodigo and upper(filtropadrao) = 'COVID19'))";
        if (Ano() >= 2022)
            s = "((" + s + ") OR " + T + ".FONTE_STN LIKE '_.602%' OR " + T + ".FONTE_STN LIKE '_.603%' )";
        return s;
    }
    case TpSaude15CC: {
        const int y = Ano();
        if (y >= 2022)  // from 2022
            // Both sources take the complement test (AND binds tighter than OR), as for expenses.
            return "((((" + T + ".FONTE_STN LIKE '1.500%') OR (" + T + ".FONTE_STN LIKE '1.502%')) "
                   "AND COALESCE(" + T + ".COMPFR_STN,0) = 1002)) ";
        if (y >= 2020)  // 2020 and 2021
            return " ((" + T + ".fonte_stn like '1.211%') "
                   "or (" + T + ".fonte_stn like '1.001%' and " + T + ".tipo_msc = 'SD')) ";
        return " ((" + T + ".fonte_stn like '_.211%') "
               "or (" + T + ".fonte_stn like '_.001%' and " + T + ".tipo_msc = 'SD')) ";  // up to 2019
    }
    case TpSaude100CC: {
        const int y = Ano();
        if (y >= 2022)  // from 2022
            return " ((" + T + ".fonte_stn like '_.622%') or "
                   "  (" + T + ".fonte_stn like '_.621%') or "
                   "  (" + T + ".fonte_stn like '_.600%') or "
                   "  (" + T + ".fonte_stn like '_.601%') or "
                   "  (" + T + ".fonte_stn like '_.631%') or "
                   "  (" + T + ".fonte_stn like '_.632%') or "
                   "  (" + T + ".fonte_stn like '_.633%') or "
                   "  (" + T + ".fonte_stn like '_.634%') or "
                   "  (" + T + ".fonte_stn like '_.635%') or "
                   "  (" + T + ".fonte_stn like '_.659%') or "
                   "  (" + T + ".fonte_stn like '_.707%') or "
                   "  (((" + T + ".fonte_stn like '2.500%') OR (" + T + ".fonte_stn like '2.502%')) "
                   "and coalesce(" + T + ".COMPFR_STN, '0') = '1002') "
                   ") ";
        if (y >= 2020)  // 2020 and 2021
            return " ((" + T + ".fonte_stn like '_.212%') or (" + T + ".fonte_stn like '_.213%') or (" + T + ".fonte_stn like '_.214%') or "
                   "     (" + T + ".fonte_stn like '_.215%') or (" + T + ".fonte_stn like '_.220%') or (" + T + ".fonte_stn like '_.230%') or "
                   "     (" + T + ".fonte_stn like '_.240%') or (" + T + ".fonte_stn like '_.250%') or (" + T + ".fonte_stn like '_.290%') OR "
                   "     (" + T + ".fonte_stn like '2.211%') or "
                   "     (" + T + ".fonte_stn like '_.560%') or "
                   "     (" + T + ".fonte_stn like '2.001%' and coalesce(" + T + ".tipo_msc, 'N') = 'SD') "
                   ") ";
        return " ((" + T + ".fonte_stn like '_.212%') or (" + T + ".fonte_stn like '_.213%') or (" + T + ".fonte_stn like '_.214%') or "
               "     (" + T + ".fonte_stn like '_.215%') or (" + T + ".fonte_stn like '_.220%') or (" + T + ".fonte_stn like '_.230%') or "
               "     (" + T + ".fonte_stn like '_.240%') or (" + T + ".fonte_stn like '_.250%') or (" + T + ".fonte_stn like '_.290%') "
               ") ";  // up to 2019
    }
    case TpNaoVinculadoCC: {
        const int y = Ano();
        if (y >= 2022)  // from 2022
            return " (" + T + ".CONTA IS NOT NULL "
                   "and (" + T + ".fonte_stn like '_.50_%' OR " + T + ".fonte_stn like '_.880%')  and coalesce(" + T + ".compfr_stn, '0') = '0') ";
        return " (" + T + ".CONTA IS NOT NULL "
               "and (" + T + ".fonte_stn like '_.001%' OR " + T + ".fonte_stn like '_.090%' OR " + T + ".fonte_stn like '_.910%') and coalesce(" + T + ".tipo_msc, 'N') = 'N') ";  // up to 2021
    }
    default:
        return QString();
    }
}

QString TPCASP::condicaoReceita(TypeFiltrosPadraoRec f, const QString& T) const
{
    const bool temT = !T.trimmed().isEmpty();
    switch (f) {
    case TpCovid19Rec: {
        QString s = " (exists (select z.vingrupo from vincodigo z where z.vingrupo = " + T + ".vingrupo "
                    "and z.vincodigo = " + T + ".vincodigo and upper(filtropadrao) = 'COVID19')) ";
        if (FEstado == QLatin1String("MT") && temT)
            s = "(" + T + ".FONRO IN (72000,73000,74000,75000,76000,77000,80000) )";
        if (FEstado == QLatin1String("RS") && temT)
            s = "(" + T + ".FONRO IN (3140,3150,3160) )";
        if (FEstado == QLatin1String("SP"))
            s = " ((exists (select z.vingrupo from vincodigo z where z.vingrupo = " + T + ".vingrupo "
                "and z.vincodigo = " + T + ".vincodigo and upper(filtropadrao) = 'COVID19')) OR (" + T + ".vingrupo = '312')) ";
        if (FEstado == QLatin1String("RN"))
            s = " ((exists (select z.vingrupo from vincodigo z where z.vingrupo = " + T + ".vingrupo "
                "and z.vincodigo = " + T + ".vincodigo and upper(filtropadrao) = 'COVID19')) OR (" + T + ".FONCODIGO = '919')) ";
        if (Ano() >= 2022)
            s = "((" + s + ") OR " + T + ".FONTE_STN LIKE '_.602%' OR " + T + ".FONTE_STN LIKE '_.603%' )";
        return s;
    }
    case TpEmendaIndividualRec:
        return " (" + T + ".compfr_stn = '3110') ";
    case TpEmendaBancadaRec:
        return " (" + T + ".compfr_stn = '3120') ";
    default:
        return QString();
    }
}

QString TPCASP::GetFiltrosPadraoCC(const QString& TabelaDesconDetalhe, TypeFiltrosPadraoCC Retorno,
                                   TComponente Componente)
{
    return filtroPadrao(Retorno, TpIndiceComponenteCC, TpListaCC, legendas(kLegendasCC), Componente,
                        [&](int i) { return condicaoCC(TypeFiltrosPadraoCC(i), TabelaDesconDetalhe); });
}

QString TPCASP::GetFiltrosPadraoReceita(const QString& TabelaReceitaOrc, TypeFiltrosPadraoRec Retorno,
                                        TComponente Componente)
{
    return filtroPadrao(Retorno, TpIndiceComponenteRec, TpListaRec, legendas(kLegendasReceita), Componente,
                        [&](int i) { return condicaoReceita(TypeFiltrosPadraoRec(i), TabelaReceitaOrc); });
}
