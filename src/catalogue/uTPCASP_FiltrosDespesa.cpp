// The standard expense filters: one SQL condition per legally tied purpose of spending, by
// exercise, over the caller's budget table (alias A) and commitment table (alias B).

#include "catalogue/uTPCASP.h"
#include "catalogue/uTPCASP_Componentes.h"

#include <QListWidget>

namespace {

// A member's two parts: over the budget table and over the commitment table.
struct Partes {
    QString orcamento;
    QString empenho;
};

// The parts of the filters that change with the exercise (ano() converts it when asked).
template <typename Ano>
Partes partesDespesa(TypeFiltrosPadrao f, const QString& A, const QString& B, Ano ano)
{
    switch (f) {
    case TpEnsino25EICreche: {
        const int y = ano();
        if (y >= 2022)
            return {// from 2022
                    " ((" + A + ".CFPRO LIKE '12.365%' OR " + A + ".CFPRO LIKE '12.367%' or " + A + ".CFPRO LIKE '12.368%' or " + A + ".CFPRO LIKE '12.122%') AND "
                    "(" + A + ".TIPO_VELD IN ('CR')) AND "
                    "( (((" + A + ".FONTE_STN LIKE '_.500%') OR (" + A + ".FONTE_STN LIKE '_.502%')) "
                    "AND COALESCE(" + A + ".COMPFR_STN,0) = 1001)))",
                    " ((" + A + ".BALCO LIKE '3211%') AND "
                    "(" + B + ".CFPRO_ANT LIKE '12.365%' OR " + B + ".CFPRO_ANT LIKE '12.367%' or " + B + ".CFPRO_ANT LIKE '12.368%' or " + B + ".CFPRO_ANT LIKE '12.122%') AND "
                    "(" + B + ".TIPO_VELD IN ('CR')) AND "
                    "(((" + B + ".FONTE_STN LIKE '_.500%') OR (" + B + ".FONTE_STN LIKE '_.502%')) "
                    "AND COALESCE(" + B + ".COMPFR_STN,0) = 1001))"};
        if (y >= 2020)
            return {// 2020 and 2021
                    " ((" + A + ".CFPRO LIKE '12.365%' OR " + A + ".CFPRO LIKE '12.367%' or " + A + ".CFPRO LIKE '12.368%' or " + A + ".CFPRO LIKE '12.122%') AND "
                    "(" + A + ".TIPO_VELD IN ('CR')) AND "
                    "((" + A + ".FONTE_STN LIKE '1.111%') OR (" + A + ".FONTE_STN LIKE '_.001%' AND " + A + ".TIPO_MSC = 'ED')))",
                    " ((" + A + ".BALCO LIKE '3211%') AND "
                    "(" + B + ".CFPRO_ANT LIKE '12.365%' OR " + B + ".CFPRO_ANT LIKE '12.367%' or " + B + ".CFPRO_ANT LIKE '12.368%' or " + B + ".CFPRO_ANT LIKE '12.122%') AND "
                    "(" + B + ".TIPO_VELD IN ('CR')) AND "
                    "((" + B + ".FONTE_STN LIKE '1.111%') OR (" + B + ".FONTE_STN LIKE '_.001%' AND " + B + ".TIPO_MSC = 'ED')))"};
        return {// up to 2019
                " ((" + A + ".CFPRO LIKE '12.365%' OR " + A + ".CFPRO LIKE '12.367%' or " + A + ".CFPRO LIKE '12.368%' or " + A + ".CFPRO LIKE '12.122%') AND "
                "(" + A + ".TIPO_VELD IN ('CR')) AND "
                "((" + A + ".FONTE_STN LIKE '_.111%') OR (" + A + ".FONTE_STN LIKE '_.001%' AND " + A + ".TIPO_MSC = 'ED')))",
                " ((" + A + ".BALCO LIKE '3211%') AND "
                "(" + B + ".CFPRO_ANT LIKE '12.365%' OR " + B + ".CFPRO_ANT LIKE '12.367%' or " + B + ".CFPRO_ANT LIKE '12.368%' or " + B + ".CFPRO_ANT LIKE '12.122%') AND "
                "(" + B + ".TIPO_VELD IN ('CR')) AND "
                "((" + B + ".FONTE_STN LIKE '_.111%') OR (" + B + ".FONTE_STN LIKE '_.001%' AND " + B + ".TIPO_MSC = 'ED')))"};
    }
    case TpEnsino25EIPreEscola: {
        const int y = ano();
        if (y >= 2022)
            return {// from 2022
                    " ((" + A + ".CFPRO LIKE '12.365%' OR " + A + ".CFPRO LIKE '12.367%' or " + A + ".CFPRO LIKE '12.368%' or " + A + ".CFPRO LIKE '12.122%') AND "
                    "(" + A + ".TIPO_VELD IN ('PE')) AND "
                    "( (((" + A + ".FONTE_STN LIKE '_.500%') OR (" + A + ".FONTE_STN LIKE '_.502%')) "
                    "AND COALESCE(" + A + ".COMPFR_STN,0) = 1001)))",
                    " ((" + A + ".BALCO LIKE '3211%') AND "
                    "(" + B + ".CFPRO_ANT LIKE '12.365%' OR " + B + ".CFPRO_ANT LIKE '12.367%' or " + B + ".CFPRO_ANT LIKE '12.368%' or " + B + ".CFPRO_ANT LIKE '12.122%') AND "
                    "(" + B + ".TIPO_VELD IN ('PE')) AND "
                    "((((" + B + ".FONTE_STN LIKE '_.500%') OR (" + B + ".FONTE_STN LIKE '_.502%')) "
                    "AND COALESCE(" + B + ".COMPFR_STN,0) = 1001)))"};
        if (y >= 2020)
            return {// 2020 and 2021
                    " ((" + A + ".CFPRO LIKE '12.365%' OR " + A + ".CFPRO LIKE '12.367%' or " + A + ".CFPRO LIKE '12.368%' or " + A + ".CFPRO LIKE '12.122%') AND "
                    "(" + A + ".TIPO_VELD IN ('PE')) AND "
                    "((" + A + ".FONTE_STN LIKE '1.111%') OR (" + A + ".FONTE_STN LIKE '_.001%' AND " + A + ".TIPO_MSC = 'ED')))",
                    " ((" + A + ".BALCO LIKE '3211%') AND "
                    "(" + B + ".CFPRO_ANT LIKE '12.365%' OR " + B + ".CFPRO_ANT LIKE '12.367%' or " + B + ".CFPRO_ANT LIKE '12.368%' or " + B + ".CFPRO_ANT LIKE '12.122%') AND "
                    "(" + B + ".TIPO_VELD IN ('PE')) AND "
                    "((" + B + ".FONTE_STN LIKE '1.111%') OR (" + B + ".FONTE_STN LIKE '_.001%' AND " + B + ".TIPO_MSC = 'ED')))"};
        return {// up to 2019
                " ((" + A + ".CFPRO LIKE '12.365%' OR " + A + ".CFPRO LIKE '12.367%' or " + A + ".CFPRO LIKE '12.368%' or " + A + ".CFPRO LIKE '12.122%') AND "
                "(" + A + ".TIPO_VELD IN ('PE')) AND "
                "((" + A + ".FONTE_STN LIKE '_.111%') OR (" + A + ".FONTE_STN LIKE '_.001%' AND " + A + ".TIPO_MSC = 'ED')))",
                " ((" + A + ".BALCO LIKE '3211%') AND "
                "(" + B + ".CFPRO_ANT LIKE '12.365%' OR " + B + ".CFPRO_ANT LIKE '12.367%' or " + B + ".CFPRO_ANT LIKE '12.368%' or " + B + ".CFPRO_ANT LIKE '12.122%') AND "
                "(" + B + ".TIPO_VELD IN ('PE')) AND "
                "((" + B + ".FONTE_STN LIKE '_.111%') OR (" + B + ".FONTE_STN LIKE '_.001%' AND " + B + ".TIPO_MSC = 'ED')))"};
    }
    case TpEnsino25EF: {
        const int y = ano();
        if (y >= 2022)
            return {// from 2022
                    "(((" + A + ".CFPRO LIKE '12.361%' OR " + A + ".CFPRO LIKE '12.366%') OR "
                    "((" + A + ".CFPRO LIKE '12.367%' or " + A + ".CFPRO LIKE '12.368%' or " + A + ".CFPRO LIKE '12.122%') "
                    "and " + A + ".TIPO_VELD = 'EF'))) AND "
                    "(((" + A + ".FONTE_STN LIKE '_.500%') OR (" + A + ".FONTE_STN LIKE '_.502%')) "
                    "AND COALESCE(" + A + ".COMPFR_STN,0) = 1001 ) ",
                    // The account test covers both kinds of programme, as in the other bands.
                    "(((" + A + ".BALCO LIKE '3211%') AND ((" + B + ".CFPRO_ANT LIKE '12.361%' OR " + B + ".CFPRO_ANT LIKE '12.366%') OR "
                    "((" + B + ".CFPRO_ANT LIKE '12.367%' or " + B + ".CFPRO_ANT LIKE '12.368%' or " + B + ".CFPRO_ANT LIKE '12.122%') "
                    "and " + B + ".TIPO_VELD = 'EF')))) AND "
                    "(((" + B + ".FONTE_STN LIKE '_.500%') OR (" + B + ".FONTE_STN LIKE '_.502%')) "
                    "AND COALESCE(" + B + ".COMPFR_STN,0) = 1001 ) "};
        if (y >= 2020)
            return {// 2020 and 2021
                    "(((" + A + ".CFPRO LIKE '12.361%') OR (" + A + ".CFPRO LIKE '12.366%') OR ((" + A + ".CFPRO LIKE '12.367%' or " + A + ".CFPRO LIKE '12.368%' or " + A + ".CFPRO LIKE '12.122%') "
                    "AND (" + A + ".TIPO_VELD = 'EF'))) AND "
                    "((" + A + ".FONTE_STN LIKE '1.111%') OR (" + A + ".FONTE_STN LIKE '_.001%' AND " + A + ".TIPO_MSC = 'ED'))) ",
                    " ((" + A + ".BALCO LIKE '3211%') AND "
                    "((" + B + ".CFPRO_ANT LIKE '12.361%') OR (" + B + ".CFPRO_ANT LIKE '12.366%') OR ((" + B + ".CFPRO_ANT LIKE '12.367%' or " + B + ".CFPRO_ANT LIKE '12.368%' or " + B + ".CFPRO_ANT LIKE '12.122%') AND (" + B + ".TIPO_VELD = 'EF'))) AND "
                    "((" + B + ".FONTE_STN LIKE '1.111%') OR (" + B + ".FONTE_STN LIKE '_.001%' AND " + B + ".TIPO_MSC = 'ED'))) "};
        return {// up to 2019
                "(((" + A + ".CFPRO LIKE '12.361%') OR (" + A + ".CFPRO LIKE '12.366%') OR ((" + A + ".CFPRO LIKE '12.367%' or " + A + ".CFPRO LIKE '12.368%' or " + A + ".CFPRO LIKE '12.122%') "
                "AND (" + A + ".TIPO_VELD = 'EF'))) AND "
                "((" + A + ".FONTE_STN LIKE '_.111%') OR (" + A + ".FONTE_STN LIKE '_.001%' AND " + A + ".TIPO_MSC = 'ED'))) ",
                " ((" + A + ".BALCO LIKE '3211%') AND "
                "((" + B + ".CFPRO_ANT LIKE '12.361%') OR (" + B + ".CFPRO_ANT LIKE '12.366%') OR ((" + B + ".CFPRO_ANT LIKE '12.367%' or " + B + ".CFPRO_ANT LIKE '12.368%' or " + B + ".CFPRO_ANT LIKE '12.122%') AND (" + B + ".TIPO_VELD = 'EF'))) AND "
                "((" + B + ".FONTE_STN LIKE '_.111%') OR (" + B + ".FONTE_STN LIKE '_.001%' AND " + B + ".TIPO_MSC = 'ED'))) "};
    }
    case TpEnsino100: {
        const int y = ano();
        if (y >= 2022)
            return {// from 2022
                    " (" + A + ".FUNCAO = '12' AND " + A + ".SUBFUNCAO IN ('365','367','368','122','306') AND " + A + ".TIPO_VELD IN ('CR', 'PE', 'EF') AND "
                    "(" + A + ".FONTE_STN LIKE '_.550%' OR " + A + ".FONTE_STN LIKE '_.551%' OR " + A + ".FONTE_STN LIKE '_.552%' OR " + A + ".FONTE_STN LIKE '_.553%' OR " + A + ".FONTE_STN LIKE '_.569%' OR " + A + ".FONTE_STN LIKE '_.570%' OR " + A + ".FONTE_STN LIKE '_.571%' OR " + A + ".FONTE_STN LIKE '_.572%' OR " + A + ".FONTE_STN LIKE '_.573%' OR " + A + ".FONTE_STN LIKE '_.574%' OR " + A + ".FONTE_STN LIKE '_.575%' OR " + A + ".FONTE_STN LIKE '_.576%' OR " + A + ".FONTE_STN LIKE '_.599%' OR "
                    "(((" + A + ".FONTE_STN LIKE '_.500%') OR (" + A + ".FONTE_STN LIKE '_.502%')) "
                    "AND COALESCE(" + A + ".COMPFR_STN,0) = 0)) OR "
                    "(" + A + ".FUNCAO = '12' AND " + A + ".SUBFUNCAO IN ('362','363','364')) OR "
                    "(" + A + ".FUNCAO = '12' AND " + A + ".SUBFUNCAO IN ('122','306') AND " + A + ".TIPO_VELD IN ('EM', 'ES', 'EP'))) ",
                    " (" + B + ".CFPRO_ANT LIKE '12%' AND "
                    "SUBSTRING(" + B + ".CFPRO_ANT FROM 4 FOR 3) IN ('365','367','368','122','306') AND " + B + ".TIPO_VELD IN ('CR', 'PE', 'EF') AND "
                    "(" + B + ".FONTE_STN LIKE '_.550%' OR " + B + ".FONTE_STN LIKE '_.551%' OR " + B + ".FONTE_STN LIKE '_.552%' OR " + B + ".FONTE_STN LIKE '_.553%' OR " + B + ".FONTE_STN LIKE '_.569%' OR " + B + ".FONTE_STN LIKE '_.570%' OR " + B + ".FONTE_STN LIKE '_.571%' OR " + B + ".FONTE_STN LIKE '_.572%' OR " + B + ".FONTE_STN LIKE '_.573%' OR " + B + ".FONTE_STN LIKE '_.574%' OR " + B + ".FONTE_STN LIKE '_.575%' OR " + B + ".FONTE_STN LIKE '_.576%' OR " + B + ".FONTE_STN LIKE '_.599%' OR "
                    "(((" + B + ".FONTE_STN LIKE '_.500%') OR (" + B + ".FONTE_STN LIKE '_.502%')) "
                    "AND COALESCE(" + B + ".COMPFR_STN,0) = 0)) OR "
                    "(" + B + ".CFPRO_ANT LIKE '12%' AND "
                    "SUBSTRING(" + B + ".CFPRO_ANT FROM 4 FOR 3) IN ('362','363','364')) OR "
                    "(" + B + ".CFPRO_ANT LIKE '12%' AND SUBSTRING(" + B + ".CFPRO_ANT FROM 4 FOR 3) IN ('122','306') AND " + B + ".TIPO_VELD IN ('EM', 'ES', 'EP'))) "};
        if (y >= 2021)
            return {// 2021
                    " (" + A + ".FUNCAO = '12' AND " + A + ".SUBFUNCAO IN ('365','367','368','122','306') AND " + A + ".TIPO_VELD IN ('CR', 'PE', 'EF') AND "
                    "(" + A + ".FONTE_STN LIKE '_.120%' OR " + A + ".FONTE_STN LIKE '_.121%' OR " + A + ".FONTE_STN LIKE '_.122%' OR " + A + ".FONTE_STN LIKE '_.123%' OR " + A + ".FONTE_STN LIKE '_.124%' OR " + A + ".FONTE_STN LIKE '_.125%' OR " + A + ".FONTE_STN LIKE '_.130%' OR " + A + ".FONTE_STN LIKE '_.140%' OR " + A + ".FONTE_STN LIKE '_.150%' OR " + A + ".FONTE_STN LIKE '_.190%' OR "
                    "(" + A + ".FONTE_STN LIKE '_.001%' AND COALESCE(" + A + ".TIPO_MSC,'N') = 'N')) OR "
                    "(" + A + ".FUNCAO = '12' AND " + A + ".SUBFUNCAO IN ('362','363','364')) OR "
                    "(" + A + ".FUNCAO = '12' AND " + A + ".SUBFUNCAO IN ('122','306') AND " + A + ".TIPO_VELD IN ('EM', 'ES', 'EP'))) ",
                    " (" + B + ".CFPRO_ANT LIKE '12%' AND "
                    "SUBSTRING(" + B + ".CFPRO_ANT FROM 4 FOR 3) IN ('365','367','368','122','306') AND " + B + ".TIPO_VELD IN ('CR', 'PE', 'EF') AND "
                    "(" + B + ".FONTE_STN LIKE '_.120%' OR " + B + ".FONTE_STN LIKE '_.121%' OR " + B + ".FONTE_STN LIKE '_.122%' OR " + B + ".FONTE_STN LIKE '_.123%' OR " + B + ".FONTE_STN LIKE '_.124%' OR " + B + ".FONTE_STN LIKE '_.125%' OR " + B + ".FONTE_STN LIKE '_.130%' OR " + B + ".FONTE_STN LIKE '_.140%' OR " + B + ".FONTE_STN LIKE '_.150%' OR " + B + ".FONTE_STN LIKE '_.190%' OR "
                    "(" + B + ".FONTE_STN LIKE '_.001%' AND COALESCE(" + B + ".TIPO_MSC,'N') = 'N')) OR "
                    "(" + B + ".CFPRO_ANT LIKE '12%' AND "
                    "SUBSTRING(" + B + ".CFPRO_ANT FROM 4 FOR 3) IN ('362','363','364')) OR "
                    "(" + B + ".CFPRO_ANT LIKE '12%' AND SUBSTRING(" + B + ".CFPRO_ANT FROM 4 FOR 3) IN ('122','306') AND " + B + ".TIPO_VELD IN ('EM', 'ES', 'EP'))) "};
        if (y >= 2020)
            return {// 2020
                    " (" + A + ".FUNCAO = '12' AND "
                    "(" + A + ".FONTE_STN LIKE '_.120%' OR " + A + ".FONTE_STN LIKE '_.121%' OR " + A + ".FONTE_STN LIKE '_.122%' OR " + A + ".FONTE_STN LIKE '_.123%' OR " + A + ".FONTE_STN LIKE '_.124%' OR " + A + ".FONTE_STN LIKE '_.125%' OR " + A + ".FONTE_STN LIKE '_.130%' OR " + A + ".FONTE_STN LIKE '_.140%' OR " + A + ".FONTE_STN LIKE '_.150%' OR " + A + ".FONTE_STN LIKE '_.190%') OR "
                    "(" + A + ".FUNCAO = '12' AND " + A + ".SUBFUNCAO NOT IN ('361','365','366','367','368','122') "
                    "AND (" + A + ".FONTE_STN LIKE '1.111%') OR "
                    "(" + A + ".FONTE_STN LIKE '1.001%' AND " + A + ".TIPO_MSC = 'ED')) "
                    ") ",
                    " (" + A + ".BALCO LIKE '3211%' AND " + B + ".CFPRO_ANT LIKE '12%' AND "
                    "(" + B + ".FONTE_STN LIKE '_.120%' OR " + B + ".FONTE_STN LIKE '_.121%' OR " + B + ".FONTE_STN LIKE '_.122%' OR " + B + ".FONTE_STN LIKE '_.123%' OR " + B + ".FONTE_STN LIKE '_.124%' OR " + B + ".FONTE_STN LIKE '_.125%' OR " + B + ".FONTE_STN LIKE '_.130%' OR " + B + ".FONTE_STN LIKE '_.140%' OR " + B + ".FONTE_STN LIKE '_.150%' OR " + B + ".FONTE_STN LIKE '_.190%') OR "
                    "(" + B + ".CFPRO_ANT LIKE '12%' AND "
                    "SUBSTRING(" + B + ".CFPRO_ANT FROM 4 FOR 3) NOT IN ('361','365','366','367','368','122') "
                    "AND (" + B + ".FONTE_STN LIKE '1.111%') OR "
                    "(" + B + ".FONTE_STN LIKE '1.001%' AND " + B + ".TIPO_MSC = 'ED')) "
                    ") "};
        return {// up to 2019
                " (" + A + ".FUNCAO = '12' AND "
                "(" + A + ".FONTE_STN LIKE '_.120%' OR " + A + ".FONTE_STN LIKE '_.121%' OR " + A + ".FONTE_STN LIKE '_.122%' OR " + A + ".FONTE_STN LIKE '_.123%' OR " + A + ".FONTE_STN LIKE '_.124%' OR " + A + ".FONTE_STN LIKE '_.125%' OR " + A + ".FONTE_STN LIKE '_.130%' OR " + A + ".FONTE_STN LIKE '_.140%' OR " + A + ".FONTE_STN LIKE '_.150%' OR " + A + ".FONTE_STN LIKE '_.190%')) ",
                " (" + A + ".BALCO LIKE '3211%' AND " + B + ".CFPRO_ANT LIKE '12%' AND "
                "(" + B + ".FONTE_STN LIKE '_.120%' OR " + B + ".FONTE_STN LIKE '_.121%' OR " + B + ".FONTE_STN LIKE '_.122%' OR " + B + ".FONTE_STN LIKE '_.123%' OR " + B + ".FONTE_STN LIKE '_.124%' OR " + B + ".FONTE_STN LIKE '_.125%' OR " + B + ".FONTE_STN LIKE '_.130%' OR " + B + ".FONTE_STN LIKE '_.140%' OR " + B + ".FONTE_STN LIKE '_.150%' OR " + B + ".FONTE_STN LIKE '_.190%')) "};
    }
    case TpFundeb60EICreche:
    case TpFundeb60EIPreEscola: {
        // Nurseries and pre-schools differ only in the kind of item.
        const QString tv = f == TpFundeb60EICreche ? QStringLiteral("'CR'") : QStringLiteral("'PE'");
        const int y = ano();
        if (y >= 2022)
            return {// from 2022
                    " (((" + A + ".CFPRO LIKE '12.365%' OR " + A + ".CFPRO LIKE '12.367%' or " + A + ".CFPRO LIKE '12.368%' or " + A + ".CFPRO LIKE '12.122%') AND "
                    "(" + A + ".TIPO_VELD IN (" + tv + "))) AND "
                    "((" + A + ".FONTE_STN LIKE '_.54%') AND COALESCE(" + A + ".COMPFR_STN,0) = 1070 )) ",
                    " (((" + A + ".BALCO LIKE '3211%') AND "
                    "(" + B + ".CFPRO_ANT LIKE '12.365%' OR " + B + ".CFPRO_ANT LIKE '12.367%' or " + B + ".CFPRO_ANT LIKE '12.368%' or " + B + ".CFPRO_ANT LIKE '12.122%') AND "
                    "(" + B + ".TIPO_VELD IN (" + tv + "))) AND "
                    "((" + B + ".FONTE_STN LIKE '_.54%') AND COALESCE(" + B + ".COMPFR_STN,0) = 1070)) "};
        if (y >= 2021)
            return {// 2021
                    " (((" + A + ".CFPRO LIKE '12.365%' OR " + A + ".CFPRO LIKE '12.367%' or " + A + ".CFPRO LIKE '12.368%' or " + A + ".CFPRO LIKE '12.122%') AND "
                    "(" + A + ".TIPO_VELD IN (" + tv + "))) AND "
                    "((" + A + ".FONTE_STN LIKE '_.112%') OR (" + A + ".FONTE_STN LIKE '_.114%') OR "
                    "(" + A + ".FONTE_STN LIKE '_.116.0060%') OR (" + A + ".FONTE_STN LIKE '_.117.0060%') OR "
                    "(" + A + ".FONTE_STN LIKE '_.118%')  OR (" + A + ".FONTE_STN LIKE '_.129.0060%') "
                    ")) ",
                    " (((" + A + ".BALCO LIKE '3211%') AND "
                    "(" + B + ".CFPRO_ANT LIKE '12.365%' OR " + B + ".CFPRO_ANT LIKE '12.367%' or " + B + ".CFPRO_ANT LIKE '12.368%' or " + B + ".CFPRO_ANT LIKE '12.122%') AND "
                    "(" + B + ".TIPO_VELD IN (" + tv + "))) AND "
                    "((" + B + ".FONTE_STN LIKE '_.112%') OR (" + B + ".FONTE_STN LIKE '_.114%') OR "
                    "(" + B + ".FONTE_STN LIKE '_.116.0060%') OR (" + B + ".FONTE_STN LIKE '_.117.0060%') OR "
                    "(" + B + ".FONTE_STN LIKE '_.118%')  OR (" + B + ".FONTE_STN LIKE '_.129.0060%') "
                    ")) "};
        return {// up to 2020
                " (((" + A + ".CFPRO LIKE '12.365%' OR " + A + ".CFPRO LIKE '12.367%' or " + A + ".CFPRO LIKE '12.368%' or " + A + ".CFPRO LIKE '12.122%') AND "
                "(" + A + ".TIPO_VELD IN (" + tv + "))) AND "
                "((" + A + ".FONTE_STN LIKE '_.112%') OR (" + A + ".FONTE_STN LIKE '_.114%') OR "
                "(" + A + ".FONTE_STN LIKE '_.116.0060%') OR (" + A + ".FONTE_STN LIKE '_.117.0060%'))) ",
                " (((" + A + ".BALCO LIKE '3211%') AND "
                "(" + B + ".CFPRO_ANT LIKE '12.365%' OR " + B + ".CFPRO_ANT LIKE '12.367%' or " + B + ".CFPRO_ANT LIKE '12.368%' or " + B + ".CFPRO_ANT LIKE '12.122%') AND "
                "(" + B + ".TIPO_VELD IN (" + tv + "))) AND "
                "((" + B + ".FONTE_STN LIKE '_.112%') OR (" + B + ".FONTE_STN LIKE '_.114%') OR "
                "(" + B + ".FONTE_STN LIKE '_.116.0060%') OR (" + B + ".FONTE_STN LIKE '_.117.0060%'))) "};
    }
    case TpFundeb60EF: {
        const int y = ano();
        if (y >= 2022)
            return {// from 2022
                    "(((" + A + ".CFPRO LIKE '12.361%') OR (" + A + ".CFPRO LIKE '12.366%') OR ((" + A + ".CFPRO LIKE '12.367%' or " + A + ".CFPRO LIKE '12.368%' or " + A + ".CFPRO LIKE '12.122%') "
                    "AND (" + A + ".TIPO_VELD = 'EF'))) "
                    "AND ((" + A + ".FONTE_STN LIKE '_.54%')  "
                    "AND COALESCE(" + A + ".COMPFR_STN,0) = 1070  "
                    ")) ",
                    " ((" + A + ".BALCO LIKE '3211%') AND ((" + B + ".CFPRO_ANT LIKE '12.361%') OR (" + B + ".CFPRO_ANT LIKE '12.366%') OR ((" + B + ".CFPRO_ANT LIKE '12.367%' or " + B + ".CFPRO_ANT LIKE '12.368%' or " + B + ".CFPRO_ANT LIKE '12.122%') "
                    "AND (" + B + ".TIPO_VELD = 'EF'))) "
                    "AND ((" + B + ".FONTE_STN LIKE '_.54%') AND COALESCE(" + B + ".COMPFR_STN,0) = 1070 "
                    ")) "};
        if (y >= 2021)
            return {// 2021
                    "(((" + A + ".CFPRO LIKE '12.361%') OR (" + A + ".CFPRO LIKE '12.366%') OR ((" + A + ".CFPRO LIKE '12.367%' or " + A + ".CFPRO LIKE '12.368%' or " + A + ".CFPRO LIKE '12.122%') "
                    "AND (" + A + ".TIPO_VELD = 'EF'))) "
                    "AND ((" + A + ".FONTE_STN LIKE '_.112%') or (" + A + ".FONTE_STN LIKE '_.114%') or (" + A + ".FONTE_STN LIKE '_.116.0060%') or (" + A + ".FONTE_STN LIKE '_.117.0060%') or "
                    "(" + A + ".FONTE_STN LIKE '_.118%') or (" + A + ".FONTE_STN LIKE '_.129.0060%') "
                    ")) ",
                    " ((" + A + ".BALCO LIKE '3211%') AND ((" + B + ".CFPRO_ANT LIKE '12.361%') OR (" + B + ".CFPRO_ANT LIKE '12.366%') OR ((" + B + ".CFPRO_ANT LIKE '12.367%' or " + B + ".CFPRO_ANT LIKE '12.368%' or " + B + ".CFPRO_ANT LIKE '12.122%') "
                    "AND (" + B + ".TIPO_VELD = 'EF'))) "
                    "AND ((" + B + ".FONTE_STN LIKE '_.112%') or (" + B + ".FONTE_STN LIKE '_.114%') or (" + B + ".FONTE_STN LIKE '_.116.0060%') or (" + B + ".FONTE_STN LIKE '_.117.0060%') or "
                    "(" + B + ".FONTE_STN LIKE '_.118%') or (" + B + ".FONTE_STN LIKE '_.129.0060%') "
                    ")) "};
        return {// up to 2020
                "(((" + A + ".CFPRO LIKE '12.361%') OR (" + A + ".CFPRO LIKE '12.366%') OR ((" + A + ".CFPRO LIKE '12.367%' or " + A + ".CFPRO LIKE '12.368%' or " + A + ".CFPRO LIKE '12.122%') "
                "AND (" + A + ".TIPO_VELD = 'EF'))) "
                "AND ((" + A + ".FONTE_STN LIKE '_.112%') or (" + A + ".FONTE_STN LIKE '_.114%') or (" + A + ".FONTE_STN LIKE '_.116.0060%') or (" + A + ".FONTE_STN LIKE '_.117.0060%'))) ",
                " ((" + A + ".BALCO LIKE '3211%') AND ((" + B + ".CFPRO_ANT LIKE '12.361%') OR (" + B + ".CFPRO_ANT LIKE '12.366%') OR ((" + B + ".CFPRO_ANT LIKE '12.367%' or " + B + ".CFPRO_ANT LIKE '12.368%' or " + B + ".CFPRO_ANT LIKE '12.122%') "
                "AND (" + B + ".TIPO_VELD = 'EF'))) "
                "AND ((" + B + ".FONTE_STN LIKE '_.112%') or (" + B + ".FONTE_STN LIKE '_.114%') or (" + B + ".FONTE_STN LIKE '_.116.0060%') or (" + B + ".FONTE_STN LIKE '_.117.0060%'))) "};
    }
    case TpFundeb40EICreche: {
        const int y = ano();
        if (y >= 2022)
            return {// from 2022
                    " (((" + A + ".CFPRO LIKE '12.365%' OR " + A + ".CFPRO LIKE '12.367%' or " + A + ".CFPRO LIKE '12.368%' or " + A + ".CFPRO LIKE '12.122%') AND "
                    "(" + A + ".TIPO_VELD IN ('CR'))) AND "
                    "((" + A + ".FONTE_STN LIKE '_.54%') AND COALESCE(" + A + ".COMPFR_STN,0) = 0"
                    ")) ",
                    " (((" + A + ".BALCO LIKE '3211%') AND "
                    "(" + B + ".CFPRO_ANT LIKE '12.365%' OR " + B + ".CFPRO_ANT LIKE '12.367%' or " + B + ".CFPRO_ANT LIKE '12.368%' or " + B + ".CFPRO_ANT LIKE '12.122%') AND "
                    "(" + B + ".TIPO_VELD IN ('CR'))) AND "
                    "((" + B + ".FONTE_STN LIKE '_.54%') AND COALESCE(" + B + ".COMPFR_STN,0) = 0 "
                    ")) "};
        if (y >= 2021)
            return {// 2021
                    " (((" + A + ".CFPRO LIKE '12.365%' OR " + A + ".CFPRO LIKE '12.367%' or " + A + ".CFPRO LIKE '12.368%' or " + A + ".CFPRO LIKE '12.122%') AND "
                    "(" + A + ".TIPO_VELD IN ('CR'))) AND "
                    "((" + A + ".FONTE_STN LIKE '_.113%') OR (" + A + ".FONTE_STN LIKE '_.115%') OR "
                    "(" + A + ".FONTE_STN LIKE '_.116.0040%') OR (" + A + ".FONTE_STN LIKE '_.117.0040%') or "
                    "(" + A + ".FONTE_STN LIKE '_.119%') OR (" + A + ".FONTE_STN LIKE '_.129.0040%') "
                    ")) ",
                    " (((" + A + ".BALCO LIKE '3211%') AND "
                    "(" + B + ".CFPRO_ANT LIKE '12.365%' OR " + B + ".CFPRO_ANT LIKE '12.367%' or " + B + ".CFPRO_ANT LIKE '12.368%' or " + B + ".CFPRO_ANT LIKE '12.122%') AND "
                    "(" + B + ".TIPO_VELD IN ('CR'))) AND "
                    "((" + B + ".FONTE_STN LIKE '_.113%') OR (" + B + ".FONTE_STN LIKE '_.115%') OR "
                    "(" + B + ".FONTE_STN LIKE '_.116.0040%') OR (" + B + ".FONTE_STN LIKE '_.117.0040%') OR "
                    "(" + B + ".FONTE_STN LIKE '_.119%') OR (" + B + ".FONTE_STN LIKE '_.129.0040%') "
                    ")) "};
        return {// up to 2020
                " (((" + A + ".CFPRO LIKE '12.365%' OR " + A + ".CFPRO LIKE '12.367%' or " + A + ".CFPRO LIKE '12.368%' or " + A + ".CFPRO LIKE '12.122%') AND "
                "(" + A + ".TIPO_VELD IN ('CR'))) AND "
                "((" + A + ".FONTE_STN LIKE '_.113%') OR (" + A + ".FONTE_STN LIKE '_.115%') OR "
                "(" + A + ".FONTE_STN LIKE '_.116.0040%') OR (" + A + ".FONTE_STN LIKE '_.117.0040%'))) ",
                " (((" + A + ".BALCO LIKE '3211%') AND "
                "(" + B + ".CFPRO_ANT LIKE '12.365%' OR " + B + ".CFPRO_ANT LIKE '12.367%' or " + B + ".CFPRO_ANT LIKE '12.368%' or " + B + ".CFPRO_ANT LIKE '12.122%') AND "
                "(" + B + ".TIPO_VELD IN ('CR'))) AND "
                "((" + B + ".FONTE_STN LIKE '_.113%') OR (" + B + ".FONTE_STN LIKE '_.115%') OR "
                "(" + B + ".FONTE_STN LIKE '_.116.0040%') OR (" + B + ".FONTE_STN LIKE '_.117.0040%'))) "};
    }
    case TpFundeb40EIPreEscola: {
        const int y = ano();
        if (y >= 2022)
            return {// from 2022
                    " (((" + A + ".CFPRO LIKE '12.365%' OR " + A + ".CFPRO LIKE '12.367%' or " + A + ".CFPRO LIKE '12.368%' or " + A + ".CFPRO LIKE '12.122%') AND "
                    "(" + A + ".TIPO_VELD IN ('PE'))) AND "
                    "((" + A + ".FONTE_STN LIKE '_.54%')  AND COALESCE(" + A + ".COMPFR_STN,0) = 0"
                    ")) ",
                    " (((" + A + ".BALCO LIKE '3211%') AND "
                    "(" + B + ".CFPRO_ANT LIKE '12.365%' OR " + B + ".CFPRO_ANT LIKE '12.367%' or " + B + ".CFPRO_ANT LIKE '12.368%' or " + B + ".CFPRO_ANT LIKE '12.122%') AND "
                    "(" + B + ".TIPO_VELD IN ('PE'))) AND "
                    "((" + B + ".FONTE_STN LIKE '_.54%') AND COALESCE(" + B + ".COMPFR_STN,0) = 0 "
                    ")) "};
        if (y >= 2021)
            return {// 2021
                    " (((" + A + ".CFPRO LIKE '12.365%' OR " + A + ".CFPRO LIKE '12.367%' or " + A + ".CFPRO LIKE '12.368%' or " + A + ".CFPRO LIKE '12.122%') AND "
                    "(" + A + ".TIPO_VELD IN ('PE'))) AND "
                    "((" + A + ".FONTE_STN LIKE '_.113%') OR (" + A + ".FONTE_STN LIKE '_.115%') OR "
                    "(" + A + ".FONTE_STN LIKE '_.116.0040%') OR (" + A + ".FONTE_STN LIKE '_.117.0040%') or "
                    "(" + A + ".FONTE_STN LIKE '_.119%') OR (" + A + ".FONTE_STN LIKE '_.129.0040%') "
                    ")) ",
                    " (((" + A + ".BALCO LIKE '3211%') AND "
                    "(" + B + ".CFPRO_ANT LIKE '12.365%' OR " + B + ".CFPRO_ANT LIKE '12.367%' or " + B + ".CFPRO_ANT LIKE '12.368%' or " + B + ".CFPRO_ANT LIKE '12.122%') AND "
                    "(" + B + ".TIPO_VELD IN ('PE'))) AND "
                    "((" + B + ".FONTE_STN LIKE '_.113%') OR (" + B + ".FONTE_STN LIKE '_.115%') OR "
                    "(" + B + ".FONTE_STN LIKE '_.116.0040%') OR (" + B + ".FONTE_STN LIKE '_.117.0040%') or "
                    "(" + B + ".FONTE_STN LIKE '_.119%') OR (" + B + ".FONTE_STN LIKE '_.129.0040%') "
                    ")) "};
        return {// up to 2020
                " (((" + A + ".CFPRO LIKE '12.365%' OR " + A + ".CFPRO LIKE '12.367%' or " + A + ".CFPRO LIKE '12.368%' or " + A + ".CFPRO LIKE '12.122%') AND "
                "(" + A + ".TIPO_VELD IN ('PE'))) AND "
                "((" + A + ".FONTE_STN LIKE '_.113%') OR (" + A + ".FONTE_STN LIKE '_.115%') OR "
                "(" + A + ".FONTE_STN LIKE '_.116.0040%') OR (" + A + ".FONTE_STN LIKE '_.117.0040%'))) ",
                " (((" + A + ".BALCO LIKE '3211%') AND "
                "(" + B + ".CFPRO_ANT LIKE '12.365%' OR " + B + ".CFPRO_ANT LIKE '12.367%' or " + B + ".CFPRO_ANT LIKE '12.368%' or " + B + ".CFPRO_ANT LIKE '12.122%') AND "
                "(" + B + ".TIPO_VELD IN ('PE'))) AND "
                "((" + B + ".FONTE_STN LIKE '_.113%') OR (" + B + ".FONTE_STN LIKE '_.115%') OR "
                "(" + B + ".FONTE_STN LIKE '_.116.0040%') OR (" + B + ".FONTE_STN LIKE '_.117.0040%'))) "};
    }
    case TpFundeb40EF: {
        const int y = ano();
        if (y >= 2022)
            return {// from 2022
                    "(((" + A + ".CFPRO LIKE '12.361%' or " + A + ".CFPRO LIKE '12.366%') "
                    "OR ((" + A + ".CFPRO LIKE '12.367%' or " + A + ".CFPRO LIKE '12.368%' or " + A + ".CFPRO LIKE '12.122%') "
                    "and " + A + ".TIPO_VELD = 'EF')) AND " + A + ".FONTE_STN LIKE '_.54%' AND "
                    "COALESCE(" + A + ".COMPFR_STN,0) <> 1070) ",
                    " (((" + A + ".BALCO LIKE '3211%') AND "
                    "((" + B + ".CFPRO_ANT LIKE '12.361%' or " + B + ".CFPRO_ANT LIKE '12.366%') OR ((" + B + ".CFPRO_ANT LIKE '12.367%' or " + B + ".CFPRO_ANT LIKE '12.368%' or " + B + ".CFPRO_ANT LIKE '12.122%') AND " + B + ".TIPO_VELD = 'EF')) AND " + B + ".FONTE_STN LIKE '_.54%' "
                    "AND COALESCE(" + B + ".COMPFR_STN,0) <> 1070)) "};
        if (y >= 2021)
            return {// 2021
                    "(((" + A + ".CFPRO LIKE '12.361%') OR (" + A + ".CFPRO LIKE '12.366%') OR ((" + A + ".CFPRO LIKE '12.367%' or " + A + ".CFPRO LIKE '12.368%' or " + A + ".CFPRO LIKE '12.122%') "
                    "AND (" + A + ".TIPO_VELD = 'EF'))) "
                    "AND ((" + A + ".FONTE_STN LIKE '_.113%') or (" + A + ".FONTE_STN LIKE '_.115%') or (" + A + ".FONTE_STN LIKE '_.116.0040%') or (" + A + ".FONTE_STN LIKE '_.117.0040%') or "
                    "(" + A + ".FONTE_STN LIKE '_.119%') or (" + A + ".FONTE_STN LIKE '_.129.0040%')  "
                    ")) ",
                    " ((" + A + ".BALCO LIKE '3211%') AND ((" + B + ".CFPRO_ANT LIKE '12.361%') OR (" + B + ".CFPRO_ANT LIKE '12.366%') OR ((" + B + ".CFPRO_ANT LIKE '12.367%' or " + B + ".CFPRO_ANT LIKE '12.368%' or " + B + ".CFPRO_ANT LIKE '12.122%') "
                    "AND (" + B + ".TIPO_VELD = 'EF'))) "
                    "AND ((" + B + ".FONTE_STN LIKE '_.113%') or (" + B + ".FONTE_STN LIKE '_.115%') or (" + B + ".FONTE_STN LIKE '_.116.0040%') or (" + B + ".FONTE_STN LIKE '_.117.0040%') or "
                    "(" + B + ".FONTE_STN LIKE '_.119%') or (" + B + ".FONTE_STN LIKE '_.129.0040%') "
                    ")) "};
        return {// up to 2020
                "(((" + A + ".CFPRO LIKE '12.361%') OR (" + A + ".CFPRO LIKE '12.366%') OR ((" + A + ".CFPRO LIKE '12.367%' or " + A + ".CFPRO LIKE '12.368%' or " + A + ".CFPRO LIKE '12.122%') "
                "AND (" + A + ".TIPO_VELD = 'EF'))) "
                "AND ((" + A + ".FONTE_STN LIKE '_.113%') or (" + A + ".FONTE_STN LIKE '_.115%') or (" + A + ".FONTE_STN LIKE '_.116.0040%') or (" + A + ".FONTE_STN LIKE '_.117.0040%'))) ",
                " ((" + A + ".BALCO LIKE '3211%') AND ((" + B + ".CFPRO_ANT LIKE '12.361%') OR (" + B + ".CFPRO_ANT LIKE '12.366%') OR ((" + B + ".CFPRO_ANT LIKE '12.367%' or " + B + ".CFPRO_ANT LIKE '12.368%' or " + B + ".CFPRO_ANT LIKE '12.122%') "
                "AND (" + B + ".TIPO_VELD = 'EF'))) "
                "AND ((" + B + ".FONTE_STN LIKE '_.113%') or (" + B + ".FONTE_STN LIKE '_.115%') or (" + B + ".FONTE_STN LIKE '_.116.0040%') or (" + B + ".FONTE_STN LIKE '_.117.0040%'))) "};
    }
    case TpSaude15: {
        const int y = ano();
        if (y >= 2022)
            return {// from 2022
                    " (" + A + ".funcao = '10' "
                    "and (((" + A + ".fonte_stn like '1.500%') or (" + A + ".fonte_stn like '1.502%')) "
                    "AND COALESCE(" + A + ".COMPFR_STN,0) = 1002  "
                    ")) ",
                    " (" + A + ".BALCO LIKE '3211%' AND " + B + ".CFPRO_ANT LIKE '10%' "
                    "and (((" + B + ".fonte_stn like '1.500%') or (" + B + ".fonte_stn like '1.502%')) "
                    "AND COALESCE(" + B + ".COMPFR_STN,0) = 1002 )) "};
        if (y >= 2020)
            return {// 2020 and 2021
                    " (" + A + ".funcao = '10' "
                    "and (" + A + ".fonte_stn like '1.211%' "
                    "or (" + A + ".fonte_stn like '1.001%' and " + A + ".tipo_msc = 'SD') "
                    ")) ",
                    " (" + A + ".BALCO LIKE '3211%' AND " + B + ".CFPRO_ANT LIKE '10%' "
                    "and (" + B + ".fonte_stn like '1.211%' "
                    "or (" + B + ".fonte_stn like '1.001%' and " + B + ".tipo_msc = 'SD') "
                    ")) "};
        return {// up to 2019
                " (" + A + ".funcao = '10' "
                "and (" + A + ".fonte_stn like '_.211%' "
                "or (" + A + ".fonte_stn like '_.001%' and " + A + ".tipo_msc = 'SD'))) ",
                " (" + A + ".BALCO LIKE '3211%' AND " + B + ".CFPRO_ANT LIKE '10%' "
                "and (" + B + ".fonte_stn like '_.211%' "
                "or (" + B + ".fonte_stn like '_.001%' and " + B + ".tipo_msc = 'SD'))) "};
    }
    case TpSaude100: {
        const int y = ano();
        if (y >= 2022)
            return {// from 2022
                    " (" + A + ".funcao = '10' "
                    "and ((" + A + ".fonte_stn like '_.600%') or (" + A + ".fonte_stn like '_.601%') or (" + A + ".fonte_stn like '_.602%') or "
                    "     (" + A + ".fonte_stn like '_.603%') or (" + A + ".fonte_stn like '_.621%') or (" + A + ".fonte_stn like '_.622%') or "
                    "     (" + A + ".fonte_stn like '_.631%') or (" + A + ".fonte_stn like '_.632%') or (" + A + ".fonte_stn like '_.633%') or "
                    "     (" + A + ".fonte_stn like '_.634%') or (" + A + ".fonte_stn like '_.635%') or (" + A + ".fonte_stn like '_.636%') or "
                    "     (" + A + ".fonte_stn like '_.659%') or (" + A + ".fonte_stn like '_.707%') or "
                    "     (" + A + ".fonte_stn like '_.604%') "
                    "     or (((" + A + ".fonte_stn like '_.500%') OR (" + A + ".fonte_stn like '_.502%')) and coalesce(" + A + ".COMPFR_STN, 0) = 0 )"
                    "     or (((" + A + ".fonte_stn like '2.500%') OR (" + A + ".fonte_stn like '2.502%')) and coalesce(" + A + ".COMPFR_STN, 0) = 1002 )"
                    "    ) "
                    ") ",
                    " (" + A + ".BALCO LIKE '3211%' AND " + B + ".cfpro_ant like '10%' "
                    "and ((" + B + ".fonte_stn like '_.600%') or (" + B + ".fonte_stn like '_.601%') or (" + B + ".fonte_stn like '_.602%') or "
                    "     (" + B + ".fonte_stn like '_.603%') or (" + B + ".fonte_stn like '_.621%') or (" + B + ".fonte_stn like '_.622%') or "
                    "     (" + B + ".fonte_stn like '_.631%') or (" + B + ".fonte_stn like '_.632%') or (" + B + ".fonte_stn like '_.633%') OR "
                    "     (" + B + ".fonte_stn like '_.634%') or (" + B + ".fonte_stn like '_.635%') or (" + B + ".fonte_stn like '_.636%') OR "
                    "     (" + B + ".fonte_stn like '_.659%') or (" + B + ".fonte_stn like '_.707%') or "
                    "     (" + B + ".fonte_stn like '_.604%') "
                    "     or (((" + B + ".fonte_stn like '_.500%') OR (" + B + ".fonte_stn like '_.502%')) and coalesce(" + B + ".COMPFR_STN, 0) = 0 )"
                    "     or (((" + B + ".fonte_stn like '2.500%') OR (" + B + ".fonte_stn like '2.502%')) and coalesce(" + B + ".COMPFR_STN, 0) = 1002 )"
                    ")) "};
        if (y >= 2020)
            return {// 2020 and 2021
                    " (" + A + ".funcao = '10' "
                    "and ((" + A + ".fonte_stn like '_.212%') or (" + A + ".fonte_stn like '_.213%') or (" + A + ".fonte_stn like '_.214%') or "
                    "     (" + A + ".fonte_stn like '_.215%') or (" + A + ".fonte_stn like '_.220%') or (" + A + ".fonte_stn like '_.230%') or "
                    "     (" + A + ".fonte_stn like '_.240%') or (" + A + ".fonte_stn like '_.250%') or (" + A + ".fonte_stn like '_.290%') or "
                    "     (" + A + ".fonte_stn like '_.001%' and coalesce(" + A + ".tipo_msc, 'N') = 'N') or "
                    "     (" + A + ".fonte_stn like '2.211%') or "
                    "     (" + A + ".fonte_stn like '_.560%') or "
                    "     (" + A + ".fonte_stn like '2.001%' and coalesce(" + A + ".tipo_msc, 'N') = 'SD') "
                    ")) ",
                    " (" + A + ".BALCO LIKE '3211%' AND " + B + ".cfpro_ant like '10%' "
                    "and ((" + B + ".fonte_stn like '_.212%') or (" + B + ".fonte_stn like '_.213%') or (" + B + ".fonte_stn like '_.214%') or "
                    "     (" + B + ".fonte_stn like '_.215%') or (" + B + ".fonte_stn like '_.220%') or (" + B + ".fonte_stn like '_.230%') or "
                    "     (" + B + ".fonte_stn like '_.240%') or (" + B + ".fonte_stn like '_.250%') or (" + B + ".fonte_stn like '_.290%') OR "
                    "     (" + B + ".fonte_stn like '_.001%' and coalesce(" + B + ".tipo_msc, 'N') = 'N') or "
                    "     (" + B + ".fonte_stn like '2.211%') or "
                    "     (" + B + ".fonte_stn like '2.001%' and coalesce(" + B + ".tipo_msc, 'N') = 'SD') "
                    ")) "};
        return {// up to 2019
                " (" + A + ".funcao = '10' "
                "and ((" + A + ".fonte_stn like '_.212%') or (" + A + ".fonte_stn like '_.213%') or (" + A + ".fonte_stn like '_.214%') or "
                "     (" + A + ".fonte_stn like '_.215%') or (" + A + ".fonte_stn like '_.220%') or (" + A + ".fonte_stn like '_.230%') or "
                "     (" + A + ".fonte_stn like '_.240%') or (" + A + ".fonte_stn like '_.250%') or (" + A + ".fonte_stn like '_.290%'))) ",
                " (" + A + ".BALCO LIKE '3211%' AND " + B + ".cfpro_ant like '10%' "
                "and ((" + B + ".fonte_stn like '_.212%') or (" + B + ".fonte_stn like '_.213%') or (" + B + ".fonte_stn like '_.214%') or "
                "     (" + B + ".fonte_stn like '_.215%') or (" + B + ".fonte_stn like '_.220%') or (" + B + ".fonte_stn like '_.230%') or "
                "     (" + B + ".fonte_stn like '_.240%') or (" + B + ".fonte_stn like '_.250%') or (" + B + ".fonte_stn like '_.290%') "
                ")) "};
    }
    case TpNaoVinculado: {
        const int y = ano();
        if (y >= 2022)
            return {// from 2022
                    " (" + A + ".FUNCAO IS NOT NULL "
                    "and (" + A + ".fonte_stn like '_.50_%' OR " + A + ".fonte_stn like '_.880%') and coalesce(" + A + ".compfr_stn, '0') =  '0') ",
                    " (" + A + ".BALCO LIKE '3211%' "
                    "and (" + B + ".fonte_stn like '_.50_%' OR " + B + ".fonte_stn like '_.880%') and coalesce(" + B + ".compfr_stn, '0') = '0') "};
        return {// up to 2021
                " (" + A + ".FUNCAO IS NOT NULL "
                "and (" + A + ".fonte_stn like '_.001%' OR " + A + ".fonte_stn like '_.090%' OR " + A + ".fonte_stn like '_.910%') and coalesce(" + A + ".tipo_msc, 'N') = 'N') ",
                " (" + A + ".BALCO LIKE '3211%' "
                "and (" + B + ".fonte_stn like '_.001%' OR " + B + ".fonte_stn like '_.090%' OR " + B + ".fonte_stn like '_.910%') and coalesce(" + B + ".tipo_msc, 'N') = 'N') "};
    }
    case TpEmendaIndividual:
    case TpEmendaBancada: {
        const QString codigo = f == TpEmendaIndividual ? QStringLiteral("'3110'") : QStringLiteral("'3120'");
        return {" (" + A + ".FUNCAO IS NOT NULL "
                "and " + A + ".compfr_stn = " + codigo + ") ",
                " (" + A + ".BALCO LIKE '3211%' "
                "and " + B + ".compfr_stn = " + codigo + ") "};
    }
    default:
        return {};
    }
}

// COVID-19 resources: one text, by state and by the aliases given.
QString covid19(const QString& estado, const QString& A, const QString& B, bool temA, bool temB)
{
    if (estado == QLatin1String("MT")) {
        if (temA && temB)
            return "((coalesce(" + B + ".FONRO," + A + ".FONRO) IN (72000,73000,74000,75000,76000)) "
                   "or (coalesce(" + B + ".FONRO," + A + ".FONRO) IN (77000,80000) and exists(select first 1 xf.fonro from fonro xf where xf.fonro = coalesce(" + B + ".FONRO," + A + ".FONRO) "
                   "and xf.filtropadrao = 'COVID19')))";
        if (temB)
            return "((" + B + ".FONRO IN (72000,73000,74000,75000,76000))  or "
                   "(" + B + ".FONRO IN (77000,80000) and exists(select first 1 xf.fonro from fonro xf where xf.fonro = " + B + ".FONRO and xf.filtropadrao = 'COVID19')) OR "
                   "(exists(select zX.evgrupo from evcodigo zX where zX.evgrupo = " + B + ".evgrupo and zX.evcodigo = " + B + ".evcodigo and upper(zX.filtropadrao) = 'COVID19'))) ";
        if (temA)
            return "((" + A + ".FONRO IN (72000,73000,74000,75000,76000)) OR "
                   "(" + A + ".FONRO IN (77000,80000) and exists (select first 1 xf.fonro from fonro xf where xf.fonro = " + A + ".FONRO and xf.filtropadrao = 'COVID19')) "
                   ")";
        return QString();
    }
    if (estado == QLatin1String("RS")) {
        if (temA && temB)
            return "((coalesce(" + B + ".FONRO," + A + ".FONRO) IN (3140,3150,3160)) or "
                   "(exists(select z.evgrupo from evcodigo z where z.evgrupo = " + B + ".evgrupo and z.evcodigo = " + B + ".evcodigo and upper(z.filtropadrao) = 'COVID19' and upper(z.filtropadrao) = 'COVID19')) )";
        if (temB)
            return "(" + B + ".FONRO IN (3140,3150,3160) )";
        if (temA)
            return "(" + A + ".FONRO IN (3140,3150,3160) )";
        return QString();
    }
    if (temB) {
        if (estado == QLatin1String("SP"))
            return " ((exists (select z.vingrupo from vincodigo z where z.vingrupo = " + B + ".vingrupo "
                   "and z.vincodigo = " + B + ".vincodigo and upper(filtropadrao) = 'COVID19')) OR (" + B + ".vingrupo = '312') "
                   "OR (exists (select z.evgrupo from evcodigo z where z.evgrupo = " + B + ".evgrupo and z.evcodigo = " + B + ".evcodigo and upper(z.filtropadrao) = 'COVID19'))) ";
        if (estado == QLatin1String("RN"))
            return " ((exists (select z.vingrupo from vincodigo z where z.vingrupo = " + B + ".vingrupo "
                   "and z.vincodigo = " + B + ".vincodigo and upper(filtropadrao) = 'COVID19')) OR (" + B + ".foncodigo = '919') or "
                   "(exists (select z.evgrupo from evcodigo z where z.evgrupo = " + B + ".evgrupo and z.evcodigo = " + B + ".evcodigo and upper(z.filtropadrao) = 'COVID19'))) ";
        return " ((exists (select z.vingrupo from vincodigo z where z.vingrupo = " + B + ".vingrupo "
                   "and z.vincodigo = " + B + ".vincodigo and upper(filtropadrao) = 'COVID19')) or "
                   "(exists (select z.evgrupo from evcodigo z where z.evgrupo = " + B + ".evgrupo and z.evcodigo = " + B + ".evcodigo and upper(z.filtropadrao) = 'COVID19'))) ";
    }
    if (temA) {
        if (estado == QLatin1String("SP"))
            return " ((exists (select z.vingrupo from vincodigo z where z.vingrupo = " + A + ".vingrupo "
                   "and z.vincodigo = " + A + ".vincodigo and upper(filtropadrao) = 'COVID19')) OR (" + A + ".vingrupo = '312')) ";
        if (estado == QLatin1String("RN"))
            return " ((exists (select z.vingrupo from vincodigo z where z.vingrupo = " + A + ".vingrupo "
                   "and z.vincodigo = " + A + ".vincodigo and upper(filtropadrao) = 'COVID19')) OR (" + A + ".FONCODIGO = '919')) ";
        return " (exists (select z.vingrupo from vincodigo z where z.vingrupo = " + A + ".vingrupo "
                   "and z.vincodigo = " + A + ".vincodigo and upper(filtropadrao) = 'COVID19')) ";
    }
    return QString();
}

}  // namespace

QString TPCASP::condicaoDespesa(TypeFiltrosPadrao f, const QString& A, const QString& B) const
{
    const bool temA = !A.trimmed().isEmpty();
    const bool temB = !B.trimmed().isEmpty();
    if (f == TpCovid19)
        return covid19(FEstado, A, B, temA, temB);
    if (f > TpEmendaBancada)
        return QString();
    const Partes p = partesDespesa(f, A, B, [this] { return Ano(); });
    QString texto, separador;
    if (temA) {
        texto = p.orcamento;
        separador = QStringLiteral(" OR ");
    }
    if (temB)
        texto += separador + p.empenho;
    return texto;
}

QString TPCASP::GetFiltrosPadraoDespesa(const QString& TabelaDespesaOrc, const QString& TabelaDespesaEmpenho,
                                        TypeFiltrosPadrao Retorno, TComponente Componente)
{
    using namespace catalogue::componentes;
    QString texto;
    if (Retorno == TpLista) {
        if (QListWidget* lista = listaMarcavel(Componente)) {
            QStringList legendas;
            for (int i = 0; i <= TpEmendaBancada; ++i)
                legendas << TypeFiltrosPadraoHelper::ToString(TypeFiltrosPadrao(i));
            preencheLista(lista, legendas);
        }
        return QString();
    }
    if (Retorno == TpIndiceComponente) {
        if (QListWidget* lista = listaMarcavel(Componente)) {
            for (int i : itensMarcados(lista))
                juntaComOu(texto, i <= TpEmendaBancada ? condicaoDespesa(TypeFiltrosPadrao(i), TabelaDespesaOrc,
                                                                        TabelaDespesaEmpenho)
                                                       : QString());
        } else if (const QList<int>* numeros = listaNumeros(Componente)) {
            for (int v : *numeros) {
                if (v < 0 || v > TpEmendaBancada)
                    continue;
                juntaComOu(texto, condicaoDespesa(TypeFiltrosPadrao(v), TabelaDespesaOrc, TabelaDespesaEmpenho));
            }
        }
    } else {
        texto = condicaoDespesa(Retorno, TabelaDespesaOrc, TabelaDespesaEmpenho);
    }
    return entreParenteses(texto);
}
