// The standard expense filters: one SQL condition per legally tied purpose of spending, by
// exercise, over the caller's budget table (alias A) and commitment table (alias B).

#include "catalogue/FiltrosTabela.h"
#include "catalogue/uTPCASP.h"

using namespace catalogue::filtros;

namespace {

// The texts keep the lines of their quoted pieces.
// clang-format off
// Parts that the nursery and the pre-school members share in a band where their other part differs
// (FILTRO_VALOR is the member's kind of item).
constexpr const char* kEnsino25EIOrcamento2022 =
    " ((" FILTRO_A ".CFPRO LIKE '12.365%' OR " FILTRO_A ".CFPRO LIKE '12.367%' or " FILTRO_A ".CFPRO LIKE '12.368%' or " FILTRO_A ".CFPRO LIKE '12.122%') AND "
    "(" FILTRO_A ".TIPO_VELD IN (" FILTRO_VALOR ")) AND "
    "( (((" FILTRO_A ".FONTE_STN LIKE '_.500%') OR (" FILTRO_A ".FONTE_STN LIKE '_.502%')) "
    "AND COALESCE(" FILTRO_A ".COMPFR_STN,0) = 1001)))";

// The budget part shared by the Fundeb 40 nursery and pre-school rows from 2021. FILTRO_VALOR
// becomes 'CR' or 'PE' through valorDe. The two rows' commitment parts spell out 'CR' and 'PE'
// literally, which is why they stay separate rows.
constexpr const char* kFundeb40EIOrcamento2021 =
    " (((" FILTRO_A ".CFPRO LIKE '12.365%' OR " FILTRO_A ".CFPRO LIKE '12.367%' or " FILTRO_A ".CFPRO LIKE '12.368%' or " FILTRO_A ".CFPRO LIKE '12.122%') AND "
    "(" FILTRO_A ".TIPO_VELD IN (" FILTRO_VALOR "))) AND "
    "((" FILTRO_A ".FONTE_STN LIKE '_.113%') OR (" FILTRO_A ".FONTE_STN LIKE '_.115%') OR "
    "(" FILTRO_A ".FONTE_STN LIKE '_.116.0040%') OR (" FILTRO_A ".FONTE_STN LIKE '_.117.0040%') or "
    "(" FILTRO_A ".FONTE_STN LIKE '_.119%') OR (" FILTRO_A ".FONTE_STN LIKE '_.129.0040%') "
    ")) ";

// The commitment part shared by the Fundeb 40 nursery and pre-school rows from 2022. It takes
// BALCO 3211 accounts, the nursery and pre-school programmes, the member's kind of item, and
// sources starting '_.54' whose complement is 0 or null.
constexpr const char* kFundeb40EIEmpenho2022 =
    " (((" FILTRO_A ".BALCO LIKE '3211%') AND "
    "(" FILTRO_B ".CFPRO_ANT LIKE '12.365%' OR " FILTRO_B ".CFPRO_ANT LIKE '12.367%' or " FILTRO_B ".CFPRO_ANT LIKE '12.368%' or " FILTRO_B ".CFPRO_ANT LIKE '12.122%') AND "
    "(" FILTRO_B ".TIPO_VELD IN (" FILTRO_VALOR "))) AND "
    "((" FILTRO_B ".FONTE_STN LIKE '_.54%') AND COALESCE(" FILTRO_B ".COMPFR_STN,0) = 0 "
    ")) ";

// Each member's budget part and commitment part from an exercise on. Where the nursery and the
// pre-school members (or the two amendments) read alike, one row serves both and takes the member's
// value (valorDe) in place of FILTRO_VALOR.
const Linha<2> kDespesa[] = {
    {{TpEnsino25EICreche, TpEnsino25EIPreEscola}, kDesdeSempre,
     " ((" FILTRO_A ".CFPRO LIKE '12.365%' OR " FILTRO_A ".CFPRO LIKE '12.367%' or " FILTRO_A ".CFPRO LIKE '12.368%' or " FILTRO_A ".CFPRO LIKE '12.122%') AND "
     "(" FILTRO_A ".TIPO_VELD IN (" FILTRO_VALOR ")) AND "
     "((" FILTRO_A ".FONTE_STN LIKE '_.111%') OR (" FILTRO_A ".FONTE_STN LIKE '_.001%' AND " FILTRO_A ".TIPO_MSC = 'ED')))",
     " ((" FILTRO_A ".BALCO LIKE '3211%') AND "
     "(" FILTRO_B ".CFPRO_ANT LIKE '12.365%' OR " FILTRO_B ".CFPRO_ANT LIKE '12.367%' or " FILTRO_B ".CFPRO_ANT LIKE '12.368%' or " FILTRO_B ".CFPRO_ANT LIKE '12.122%') AND "
     "(" FILTRO_B ".TIPO_VELD IN (" FILTRO_VALOR ")) AND "
     "((" FILTRO_B ".FONTE_STN LIKE '_.111%') OR (" FILTRO_B ".FONTE_STN LIKE '_.001%' AND " FILTRO_B ".TIPO_MSC = 'ED')))"},
    {{TpEnsino25EICreche, TpEnsino25EIPreEscola}, 2020,
     " ((" FILTRO_A ".CFPRO LIKE '12.365%' OR " FILTRO_A ".CFPRO LIKE '12.367%' or " FILTRO_A ".CFPRO LIKE '12.368%' or " FILTRO_A ".CFPRO LIKE '12.122%') AND "
     "(" FILTRO_A ".TIPO_VELD IN (" FILTRO_VALOR ")) AND "
     "((" FILTRO_A ".FONTE_STN LIKE '1.111%') OR (" FILTRO_A ".FONTE_STN LIKE '_.001%' AND " FILTRO_A ".TIPO_MSC = 'ED')))",
     " ((" FILTRO_A ".BALCO LIKE '3211%') AND "
     "(" FILTRO_B ".CFPRO_ANT LIKE '12.365%' OR " FILTRO_B ".CFPRO_ANT LIKE '12.367%' or " FILTRO_B ".CFPRO_ANT LIKE '12.368%' or " FILTRO_B ".CFPRO_ANT LIKE '12.122%') AND "
     "(" FILTRO_B ".TIPO_VELD IN (" FILTRO_VALOR ")) AND "
     "((" FILTRO_B ".FONTE_STN LIKE '1.111%') OR (" FILTRO_B ".FONTE_STN LIKE '_.001%' AND " FILTRO_B ".TIPO_MSC = 'ED')))"},
    {TpEnsino25EICreche, 2022, kEnsino25EIOrcamento2022,
     " ((" FILTRO_A ".BALCO LIKE '3211%') AND "
     "(" FILTRO_B ".CFPRO_ANT LIKE '12.365%' OR " FILTRO_B ".CFPRO_ANT LIKE '12.367%' or " FILTRO_B ".CFPRO_ANT LIKE '12.368%' or " FILTRO_B ".CFPRO_ANT LIKE '12.122%') AND "
     "(" FILTRO_B ".TIPO_VELD IN ('CR')) AND "
     "(((" FILTRO_B ".FONTE_STN LIKE '_.500%') OR (" FILTRO_B ".FONTE_STN LIKE '_.502%')) "
     "AND COALESCE(" FILTRO_B ".COMPFR_STN,0) = 1001))"},
    {TpEnsino25EIPreEscola, 2022, kEnsino25EIOrcamento2022,
     " ((" FILTRO_A ".BALCO LIKE '3211%') AND "
     "(" FILTRO_B ".CFPRO_ANT LIKE '12.365%' OR " FILTRO_B ".CFPRO_ANT LIKE '12.367%' or " FILTRO_B ".CFPRO_ANT LIKE '12.368%' or " FILTRO_B ".CFPRO_ANT LIKE '12.122%') AND "
     "(" FILTRO_B ".TIPO_VELD IN ('PE')) AND "
     "((((" FILTRO_B ".FONTE_STN LIKE '_.500%') OR (" FILTRO_B ".FONTE_STN LIKE '_.502%')) "
     "AND COALESCE(" FILTRO_B ".COMPFR_STN,0) = 1001)))"},

    {TpEnsino25EF, kDesdeSempre,
     "(((" FILTRO_A ".CFPRO LIKE '12.361%') OR (" FILTRO_A ".CFPRO LIKE '12.366%') OR ((" FILTRO_A ".CFPRO LIKE '12.367%' or " FILTRO_A ".CFPRO LIKE '12.368%' or " FILTRO_A ".CFPRO LIKE '12.122%') "
     "AND (" FILTRO_A ".TIPO_VELD = 'EF'))) AND "
     "((" FILTRO_A ".FONTE_STN LIKE '_.111%') OR (" FILTRO_A ".FONTE_STN LIKE '_.001%' AND " FILTRO_A ".TIPO_MSC = 'ED'))) ",
     " ((" FILTRO_A ".BALCO LIKE '3211%') AND "
     "((" FILTRO_B ".CFPRO_ANT LIKE '12.361%') OR (" FILTRO_B ".CFPRO_ANT LIKE '12.366%') OR ((" FILTRO_B ".CFPRO_ANT LIKE '12.367%' or " FILTRO_B ".CFPRO_ANT LIKE '12.368%' or " FILTRO_B ".CFPRO_ANT LIKE '12.122%') AND (" FILTRO_B ".TIPO_VELD = 'EF'))) AND "
     "((" FILTRO_B ".FONTE_STN LIKE '_.111%') OR (" FILTRO_B ".FONTE_STN LIKE '_.001%' AND " FILTRO_B ".TIPO_MSC = 'ED'))) "},
    {TpEnsino25EF, 2020,
     "(((" FILTRO_A ".CFPRO LIKE '12.361%') OR (" FILTRO_A ".CFPRO LIKE '12.366%') OR ((" FILTRO_A ".CFPRO LIKE '12.367%' or " FILTRO_A ".CFPRO LIKE '12.368%' or " FILTRO_A ".CFPRO LIKE '12.122%') "
     "AND (" FILTRO_A ".TIPO_VELD = 'EF'))) AND "
     "((" FILTRO_A ".FONTE_STN LIKE '1.111%') OR (" FILTRO_A ".FONTE_STN LIKE '_.001%' AND " FILTRO_A ".TIPO_MSC = 'ED'))) ",
     " ((" FILTRO_A ".BALCO LIKE '3211%') AND "
     "((" FILTRO_B ".CFPRO_ANT LIKE '12.361%') OR (" FILTRO_B ".CFPRO_ANT LIKE '12.366%') OR ((" FILTRO_B ".CFPRO_ANT LIKE '12.367%' or " FILTRO_B ".CFPRO_ANT LIKE '12.368%' or " FILTRO_B ".CFPRO_ANT LIKE '12.122%') AND (" FILTRO_B ".TIPO_VELD = 'EF'))) AND "
     "((" FILTRO_B ".FONTE_STN LIKE '1.111%') OR (" FILTRO_B ".FONTE_STN LIKE '_.001%' AND " FILTRO_B ".TIPO_MSC = 'ED'))) "},
    {TpEnsino25EF, 2022,
     "(((" FILTRO_A ".CFPRO LIKE '12.361%' OR " FILTRO_A ".CFPRO LIKE '12.366%') OR "
     "((" FILTRO_A ".CFPRO LIKE '12.367%' or " FILTRO_A ".CFPRO LIKE '12.368%' or " FILTRO_A ".CFPRO LIKE '12.122%') "
     "and " FILTRO_A ".TIPO_VELD = 'EF'))) AND "
     "(((" FILTRO_A ".FONTE_STN LIKE '_.500%') OR (" FILTRO_A ".FONTE_STN LIKE '_.502%')) "
     "AND COALESCE(" FILTRO_A ".COMPFR_STN,0) = 1001 ) ",
     // The account test covers both kinds of programme, as in the other bands.
     "(((" FILTRO_A ".BALCO LIKE '3211%') AND ((" FILTRO_B ".CFPRO_ANT LIKE '12.361%' OR " FILTRO_B ".CFPRO_ANT LIKE '12.366%') OR "
     "((" FILTRO_B ".CFPRO_ANT LIKE '12.367%' or " FILTRO_B ".CFPRO_ANT LIKE '12.368%' or " FILTRO_B ".CFPRO_ANT LIKE '12.122%') "
     "and " FILTRO_B ".TIPO_VELD = 'EF')))) AND "
     "(((" FILTRO_B ".FONTE_STN LIKE '_.500%') OR (" FILTRO_B ".FONTE_STN LIKE '_.502%')) "
     "AND COALESCE(" FILTRO_B ".COMPFR_STN,0) = 1001 ) "},

    {TpEnsino100, kDesdeSempre,
     " (" FILTRO_A ".FUNCAO = '12' AND "
     "(" FILTRO_A ".FONTE_STN LIKE '_.120%' OR " FILTRO_A ".FONTE_STN LIKE '_.121%' OR " FILTRO_A ".FONTE_STN LIKE '_.122%' OR " FILTRO_A ".FONTE_STN LIKE '_.123%' OR " FILTRO_A ".FONTE_STN LIKE '_.124%' OR " FILTRO_A ".FONTE_STN LIKE '_.125%' OR " FILTRO_A ".FONTE_STN LIKE '_.130%' OR " FILTRO_A ".FONTE_STN LIKE '_.140%' OR " FILTRO_A ".FONTE_STN LIKE '_.150%' OR " FILTRO_A ".FONTE_STN LIKE '_.190%')) ",
     " (" FILTRO_A ".BALCO LIKE '3211%' AND " FILTRO_B ".CFPRO_ANT LIKE '12%' AND "
     "(" FILTRO_B ".FONTE_STN LIKE '_.120%' OR " FILTRO_B ".FONTE_STN LIKE '_.121%' OR " FILTRO_B ".FONTE_STN LIKE '_.122%' OR " FILTRO_B ".FONTE_STN LIKE '_.123%' OR " FILTRO_B ".FONTE_STN LIKE '_.124%' OR " FILTRO_B ".FONTE_STN LIKE '_.125%' OR " FILTRO_B ".FONTE_STN LIKE '_.130%' OR " FILTRO_B ".FONTE_STN LIKE '_.140%' OR " FILTRO_B ".FONTE_STN LIKE '_.150%' OR " FILTRO_B ".FONTE_STN LIKE '_.190%')) "},
    {TpEnsino100, 2020,
     " (" FILTRO_A ".FUNCAO = '12' AND "
     "(" FILTRO_A ".FONTE_STN LIKE '_.120%' OR " FILTRO_A ".FONTE_STN LIKE '_.121%' OR " FILTRO_A ".FONTE_STN LIKE '_.122%' OR " FILTRO_A ".FONTE_STN LIKE '_.123%' OR " FILTRO_A ".FONTE_STN LIKE '_.124%' OR " FILTRO_A ".FONTE_STN LIKE '_.125%' OR " FILTRO_A ".FONTE_STN LIKE '_.130%' OR " FILTRO_A ".FONTE_STN LIKE '_.140%' OR " FILTRO_A ".FONTE_STN LIKE '_.150%' OR " FILTRO_A ".FONTE_STN LIKE '_.190%') OR "
     "(" FILTRO_A ".FUNCAO = '12' AND " FILTRO_A ".SUBFUNCAO NOT IN ('361','365','366','367','368','122') "
     "AND (" FILTRO_A ".FONTE_STN LIKE '1.111%') OR "
     "(" FILTRO_A ".FONTE_STN LIKE '1.001%' AND " FILTRO_A ".TIPO_MSC = 'ED')) "
     ") ",
     " (" FILTRO_A ".BALCO LIKE '3211%' AND " FILTRO_B ".CFPRO_ANT LIKE '12%' AND "
     "(" FILTRO_B ".FONTE_STN LIKE '_.120%' OR " FILTRO_B ".FONTE_STN LIKE '_.121%' OR " FILTRO_B ".FONTE_STN LIKE '_.122%' OR " FILTRO_B ".FONTE_STN LIKE '_.123%' OR " FILTRO_B ".FONTE_STN LIKE '_.124%' OR " FILTRO_B ".FONTE_STN LIKE '_.125%' OR " FILTRO_B ".FONTE_STN LIKE '_.130%' OR " FILTRO_B ".FONTE_STN LIKE '_.140%' OR " FILTRO_B ".FONTE_STN LIKE '_.150%' OR " FILTRO_B ".FONTE_STN LIKE '_.190%') OR "
     "(" FILTRO_B ".CFPRO_ANT LIKE '12%' AND "
     "SUBSTRING(" FILTRO_B ".CFPRO_ANT FROM 4 FOR 3) NOT IN ('361','365','366','367','368','122') "
     "AND (" FILTRO_B ".FONTE_STN LIKE '1.111%') OR "
     "(" FILTRO_B ".FONTE_STN LIKE '1.001%' AND " FILTRO_B ".TIPO_MSC = 'ED')) "
     ") "},
    {TpEnsino100, 2021,
     " (" FILTRO_A ".FUNCAO = '12' AND " FILTRO_A ".SUBFUNCAO IN ('365','367','368','122','306') AND " FILTRO_A ".TIPO_VELD IN ('CR', 'PE', 'EF') AND "
     "(" FILTRO_A ".FONTE_STN LIKE '_.120%' OR " FILTRO_A ".FONTE_STN LIKE '_.121%' OR " FILTRO_A ".FONTE_STN LIKE '_.122%' OR " FILTRO_A ".FONTE_STN LIKE '_.123%' OR " FILTRO_A ".FONTE_STN LIKE '_.124%' OR " FILTRO_A ".FONTE_STN LIKE '_.125%' OR " FILTRO_A ".FONTE_STN LIKE '_.130%' OR " FILTRO_A ".FONTE_STN LIKE '_.140%' OR " FILTRO_A ".FONTE_STN LIKE '_.150%' OR " FILTRO_A ".FONTE_STN LIKE '_.190%' OR "
     "(" FILTRO_A ".FONTE_STN LIKE '_.001%' AND COALESCE(" FILTRO_A ".TIPO_MSC,'N') = 'N')) OR "
     "(" FILTRO_A ".FUNCAO = '12' AND " FILTRO_A ".SUBFUNCAO IN ('362','363','364')) OR "
     "(" FILTRO_A ".FUNCAO = '12' AND " FILTRO_A ".SUBFUNCAO IN ('122','306') AND " FILTRO_A ".TIPO_VELD IN ('EM', 'ES', 'EP'))) ",
     " (" FILTRO_B ".CFPRO_ANT LIKE '12%' AND "
     "SUBSTRING(" FILTRO_B ".CFPRO_ANT FROM 4 FOR 3) IN ('365','367','368','122','306') AND " FILTRO_B ".TIPO_VELD IN ('CR', 'PE', 'EF') AND "
     "(" FILTRO_B ".FONTE_STN LIKE '_.120%' OR " FILTRO_B ".FONTE_STN LIKE '_.121%' OR " FILTRO_B ".FONTE_STN LIKE '_.122%' OR " FILTRO_B ".FONTE_STN LIKE '_.123%' OR " FILTRO_B ".FONTE_STN LIKE '_.124%' OR " FILTRO_B ".FONTE_STN LIKE '_.125%' OR " FILTRO_B ".FONTE_STN LIKE '_.130%' OR " FILTRO_B ".FONTE_STN LIKE '_.140%' OR " FILTRO_B ".FONTE_STN LIKE '_.150%' OR " FILTRO_B ".FONTE_STN LIKE '_.190%' OR "
     "(" FILTRO_B ".FONTE_STN LIKE '_.001%' AND COALESCE(" FILTRO_B ".TIPO_MSC,'N') = 'N')) OR "
     "(" FILTRO_B ".CFPRO_ANT LIKE '12%' AND "
     "SUBSTRING(" FILTRO_B ".CFPRO_ANT FROM 4 FOR 3) IN ('362','363','364')) OR "
     "(" FILTRO_B ".CFPRO_ANT LIKE '12%' AND SUBSTRING(" FILTRO_B ".CFPRO_ANT FROM 4 FOR 3) IN ('122','306') AND " FILTRO_B ".TIPO_VELD IN ('EM', 'ES', 'EP'))) "},
    {TpEnsino100, 2022,
     " (" FILTRO_A ".FUNCAO = '12' AND " FILTRO_A ".SUBFUNCAO IN ('365','367','368','122','306') AND " FILTRO_A ".TIPO_VELD IN ('CR', 'PE', 'EF') AND "
     "(" FILTRO_A ".FONTE_STN LIKE '_.550%' OR " FILTRO_A ".FONTE_STN LIKE '_.551%' OR " FILTRO_A ".FONTE_STN LIKE '_.552%' OR " FILTRO_A ".FONTE_STN LIKE '_.553%' OR " FILTRO_A ".FONTE_STN LIKE '_.569%' OR " FILTRO_A ".FONTE_STN LIKE '_.570%' OR " FILTRO_A ".FONTE_STN LIKE '_.571%' OR " FILTRO_A ".FONTE_STN LIKE '_.572%' OR " FILTRO_A ".FONTE_STN LIKE '_.573%' OR " FILTRO_A ".FONTE_STN LIKE '_.574%' OR " FILTRO_A ".FONTE_STN LIKE '_.575%' OR " FILTRO_A ".FONTE_STN LIKE '_.576%' OR " FILTRO_A ".FONTE_STN LIKE '_.599%' OR "
     "(((" FILTRO_A ".FONTE_STN LIKE '_.500%') OR (" FILTRO_A ".FONTE_STN LIKE '_.502%')) "
     "AND COALESCE(" FILTRO_A ".COMPFR_STN,0) = 0)) OR "
     "(" FILTRO_A ".FUNCAO = '12' AND " FILTRO_A ".SUBFUNCAO IN ('362','363','364')) OR "
     "(" FILTRO_A ".FUNCAO = '12' AND " FILTRO_A ".SUBFUNCAO IN ('122','306') AND " FILTRO_A ".TIPO_VELD IN ('EM', 'ES', 'EP'))) ",
     " (" FILTRO_B ".CFPRO_ANT LIKE '12%' AND "
     "SUBSTRING(" FILTRO_B ".CFPRO_ANT FROM 4 FOR 3) IN ('365','367','368','122','306') AND " FILTRO_B ".TIPO_VELD IN ('CR', 'PE', 'EF') AND "
     "(" FILTRO_B ".FONTE_STN LIKE '_.550%' OR " FILTRO_B ".FONTE_STN LIKE '_.551%' OR " FILTRO_B ".FONTE_STN LIKE '_.552%' OR " FILTRO_B ".FONTE_STN LIKE '_.553%' OR " FILTRO_B ".FONTE_STN LIKE '_.569%' OR " FILTRO_B ".FONTE_STN LIKE '_.570%' OR " FILTRO_B ".FONTE_STN LIKE '_.571%' OR " FILTRO_B ".FONTE_STN LIKE '_.572%' OR " FILTRO_B ".FONTE_STN LIKE '_.573%' OR " FILTRO_B ".FONTE_STN LIKE '_.574%' OR " FILTRO_B ".FONTE_STN LIKE '_.575%' OR " FILTRO_B ".FONTE_STN LIKE '_.576%' OR " FILTRO_B ".FONTE_STN LIKE '_.599%' OR "
     "(((" FILTRO_B ".FONTE_STN LIKE '_.500%') OR (" FILTRO_B ".FONTE_STN LIKE '_.502%')) "
     "AND COALESCE(" FILTRO_B ".COMPFR_STN,0) = 0)) OR "
     "(" FILTRO_B ".CFPRO_ANT LIKE '12%' AND "
     "SUBSTRING(" FILTRO_B ".CFPRO_ANT FROM 4 FOR 3) IN ('362','363','364')) OR "
     "(" FILTRO_B ".CFPRO_ANT LIKE '12%' AND SUBSTRING(" FILTRO_B ".CFPRO_ANT FROM 4 FOR 3) IN ('122','306') AND " FILTRO_B ".TIPO_VELD IN ('EM', 'ES', 'EP'))) "},

    {{TpFundeb60EICreche, TpFundeb60EIPreEscola}, kDesdeSempre,
     " (((" FILTRO_A ".CFPRO LIKE '12.365%' OR " FILTRO_A ".CFPRO LIKE '12.367%' or " FILTRO_A ".CFPRO LIKE '12.368%' or " FILTRO_A ".CFPRO LIKE '12.122%') AND "
     "(" FILTRO_A ".TIPO_VELD IN (" FILTRO_VALOR "))) AND "
     "((" FILTRO_A ".FONTE_STN LIKE '_.112%') OR (" FILTRO_A ".FONTE_STN LIKE '_.114%') OR "
     "(" FILTRO_A ".FONTE_STN LIKE '_.116.0060%') OR (" FILTRO_A ".FONTE_STN LIKE '_.117.0060%'))) ",
     " (((" FILTRO_A ".BALCO LIKE '3211%') AND "
     "(" FILTRO_B ".CFPRO_ANT LIKE '12.365%' OR " FILTRO_B ".CFPRO_ANT LIKE '12.367%' or " FILTRO_B ".CFPRO_ANT LIKE '12.368%' or " FILTRO_B ".CFPRO_ANT LIKE '12.122%') AND "
     "(" FILTRO_B ".TIPO_VELD IN (" FILTRO_VALOR "))) AND "
     "((" FILTRO_B ".FONTE_STN LIKE '_.112%') OR (" FILTRO_B ".FONTE_STN LIKE '_.114%') OR "
     "(" FILTRO_B ".FONTE_STN LIKE '_.116.0060%') OR (" FILTRO_B ".FONTE_STN LIKE '_.117.0060%'))) "},
    {{TpFundeb60EICreche, TpFundeb60EIPreEscola}, 2021,
     " (((" FILTRO_A ".CFPRO LIKE '12.365%' OR " FILTRO_A ".CFPRO LIKE '12.367%' or " FILTRO_A ".CFPRO LIKE '12.368%' or " FILTRO_A ".CFPRO LIKE '12.122%') AND "
     "(" FILTRO_A ".TIPO_VELD IN (" FILTRO_VALOR "))) AND "
     "((" FILTRO_A ".FONTE_STN LIKE '_.112%') OR (" FILTRO_A ".FONTE_STN LIKE '_.114%') OR "
     "(" FILTRO_A ".FONTE_STN LIKE '_.116.0060%') OR (" FILTRO_A ".FONTE_STN LIKE '_.117.0060%') OR "
     "(" FILTRO_A ".FONTE_STN LIKE '_.118%')  OR (" FILTRO_A ".FONTE_STN LIKE '_.129.0060%') "
     ")) ",
     " (((" FILTRO_A ".BALCO LIKE '3211%') AND "
     "(" FILTRO_B ".CFPRO_ANT LIKE '12.365%' OR " FILTRO_B ".CFPRO_ANT LIKE '12.367%' or " FILTRO_B ".CFPRO_ANT LIKE '12.368%' or " FILTRO_B ".CFPRO_ANT LIKE '12.122%') AND "
     "(" FILTRO_B ".TIPO_VELD IN (" FILTRO_VALOR "))) AND "
     "((" FILTRO_B ".FONTE_STN LIKE '_.112%') OR (" FILTRO_B ".FONTE_STN LIKE '_.114%') OR "
     "(" FILTRO_B ".FONTE_STN LIKE '_.116.0060%') OR (" FILTRO_B ".FONTE_STN LIKE '_.117.0060%') OR "
     "(" FILTRO_B ".FONTE_STN LIKE '_.118%')  OR (" FILTRO_B ".FONTE_STN LIKE '_.129.0060%') "
     ")) "},
    {{TpFundeb60EICreche, TpFundeb60EIPreEscola}, 2022,
     " (((" FILTRO_A ".CFPRO LIKE '12.365%' OR " FILTRO_A ".CFPRO LIKE '12.367%' or " FILTRO_A ".CFPRO LIKE '12.368%' or " FILTRO_A ".CFPRO LIKE '12.122%') AND "
     "(" FILTRO_A ".TIPO_VELD IN (" FILTRO_VALOR "))) AND "
     "((" FILTRO_A ".FONTE_STN LIKE '_.54%') AND COALESCE(" FILTRO_A ".COMPFR_STN,0) = 1070 )) ",
     " (((" FILTRO_A ".BALCO LIKE '3211%') AND "
     "(" FILTRO_B ".CFPRO_ANT LIKE '12.365%' OR " FILTRO_B ".CFPRO_ANT LIKE '12.367%' or " FILTRO_B ".CFPRO_ANT LIKE '12.368%' or " FILTRO_B ".CFPRO_ANT LIKE '12.122%') AND "
     "(" FILTRO_B ".TIPO_VELD IN (" FILTRO_VALOR "))) AND "
     "((" FILTRO_B ".FONTE_STN LIKE '_.54%') AND COALESCE(" FILTRO_B ".COMPFR_STN,0) = 1070)) "},

    {TpFundeb60EF, kDesdeSempre,
     "(((" FILTRO_A ".CFPRO LIKE '12.361%') OR (" FILTRO_A ".CFPRO LIKE '12.366%') OR ((" FILTRO_A ".CFPRO LIKE '12.367%' or " FILTRO_A ".CFPRO LIKE '12.368%' or " FILTRO_A ".CFPRO LIKE '12.122%') "
     "AND (" FILTRO_A ".TIPO_VELD = 'EF'))) "
     "AND ((" FILTRO_A ".FONTE_STN LIKE '_.112%') or (" FILTRO_A ".FONTE_STN LIKE '_.114%') or (" FILTRO_A ".FONTE_STN LIKE '_.116.0060%') or (" FILTRO_A ".FONTE_STN LIKE '_.117.0060%'))) ",
     " ((" FILTRO_A ".BALCO LIKE '3211%') AND ((" FILTRO_B ".CFPRO_ANT LIKE '12.361%') OR (" FILTRO_B ".CFPRO_ANT LIKE '12.366%') OR ((" FILTRO_B ".CFPRO_ANT LIKE '12.367%' or " FILTRO_B ".CFPRO_ANT LIKE '12.368%' or " FILTRO_B ".CFPRO_ANT LIKE '12.122%') "
     "AND (" FILTRO_B ".TIPO_VELD = 'EF'))) "
     "AND ((" FILTRO_B ".FONTE_STN LIKE '_.112%') or (" FILTRO_B ".FONTE_STN LIKE '_.114%') or (" FILTRO_B ".FONTE_STN LIKE '_.116.0060%') or (" FILTRO_B ".FONTE_STN LIKE '_.117.0060%'))) "},
    {TpFundeb60EF, 2021,
     "(((" FILTRO_A ".CFPRO LIKE '12.361%') OR (" FILTRO_A ".CFPRO LIKE '12.366%') OR ((" FILTRO_A ".CFPRO LIKE '12.367%' or " FILTRO_A ".CFPRO LIKE '12.368%' or " FILTRO_A ".CFPRO LIKE '12.122%') "
     "AND (" FILTRO_A ".TIPO_VELD = 'EF'))) "
     "AND ((" FILTRO_A ".FONTE_STN LIKE '_.112%') or (" FILTRO_A ".FONTE_STN LIKE '_.114%') or (" FILTRO_A ".FONTE_STN LIKE '_.116.0060%') or (" FILTRO_A ".FONTE_STN LIKE '_.117.0060%') or "
     "(" FILTRO_A ".FONTE_STN LIKE '_.118%') or (" FILTRO_A ".FONTE_STN LIKE '_.129.0060%') "
     ")) ",
     " ((" FILTRO_A ".BALCO LIKE '3211%') AND ((" FILTRO_B ".CFPRO_ANT LIKE '12.361%') OR (" FILTRO_B ".CFPRO_ANT LIKE '12.366%') OR ((" FILTRO_B ".CFPRO_ANT LIKE '12.367%' or " FILTRO_B ".CFPRO_ANT LIKE '12.368%' or " FILTRO_B ".CFPRO_ANT LIKE '12.122%') "
     "AND (" FILTRO_B ".TIPO_VELD = 'EF'))) "
     "AND ((" FILTRO_B ".FONTE_STN LIKE '_.112%') or (" FILTRO_B ".FONTE_STN LIKE '_.114%') or (" FILTRO_B ".FONTE_STN LIKE '_.116.0060%') or (" FILTRO_B ".FONTE_STN LIKE '_.117.0060%') or "
     "(" FILTRO_B ".FONTE_STN LIKE '_.118%') or (" FILTRO_B ".FONTE_STN LIKE '_.129.0060%') "
     ")) "},
    {TpFundeb60EF, 2022,
     "(((" FILTRO_A ".CFPRO LIKE '12.361%') OR (" FILTRO_A ".CFPRO LIKE '12.366%') OR ((" FILTRO_A ".CFPRO LIKE '12.367%' or " FILTRO_A ".CFPRO LIKE '12.368%' or " FILTRO_A ".CFPRO LIKE '12.122%') "
     "AND (" FILTRO_A ".TIPO_VELD = 'EF'))) "
     "AND ((" FILTRO_A ".FONTE_STN LIKE '_.54%')  "
     "AND COALESCE(" FILTRO_A ".COMPFR_STN,0) = 1070  "
     ")) ",
     " ((" FILTRO_A ".BALCO LIKE '3211%') AND ((" FILTRO_B ".CFPRO_ANT LIKE '12.361%') OR (" FILTRO_B ".CFPRO_ANT LIKE '12.366%') OR ((" FILTRO_B ".CFPRO_ANT LIKE '12.367%' or " FILTRO_B ".CFPRO_ANT LIKE '12.368%' or " FILTRO_B ".CFPRO_ANT LIKE '12.122%') "
     "AND (" FILTRO_B ".TIPO_VELD = 'EF'))) "
     "AND ((" FILTRO_B ".FONTE_STN LIKE '_.54%') AND COALESCE(" FILTRO_B ".COMPFR_STN,0) = 1070 "
     ")) "},

    {{TpFundeb40EICreche, TpFundeb40EIPreEscola}, kDesdeSempre,
     " (((" FILTRO_A ".CFPRO LIKE '12.365%' OR " FILTRO_A ".CFPRO LIKE '12.367%' or " FILTRO_A ".CFPRO LIKE '12.368%' or " FILTRO_A ".CFPRO LIKE '12.122%') AND "
     "(" FILTRO_A ".TIPO_VELD IN (" FILTRO_VALOR "))) AND "
     "((" FILTRO_A ".FONTE_STN LIKE '_.113%') OR (" FILTRO_A ".FONTE_STN LIKE '_.115%') OR "
     "(" FILTRO_A ".FONTE_STN LIKE '_.116.0040%') OR (" FILTRO_A ".FONTE_STN LIKE '_.117.0040%'))) ",
     " (((" FILTRO_A ".BALCO LIKE '3211%') AND "
     "(" FILTRO_B ".CFPRO_ANT LIKE '12.365%' OR " FILTRO_B ".CFPRO_ANT LIKE '12.367%' or " FILTRO_B ".CFPRO_ANT LIKE '12.368%' or " FILTRO_B ".CFPRO_ANT LIKE '12.122%') AND "
     "(" FILTRO_B ".TIPO_VELD IN (" FILTRO_VALOR "))) AND "
     "((" FILTRO_B ".FONTE_STN LIKE '_.113%') OR (" FILTRO_B ".FONTE_STN LIKE '_.115%') OR "
     "(" FILTRO_B ".FONTE_STN LIKE '_.116.0040%') OR (" FILTRO_B ".FONTE_STN LIKE '_.117.0040%'))) "},
    {TpFundeb40EICreche, 2021, kFundeb40EIOrcamento2021,
     " (((" FILTRO_A ".BALCO LIKE '3211%') AND "
     "(" FILTRO_B ".CFPRO_ANT LIKE '12.365%' OR " FILTRO_B ".CFPRO_ANT LIKE '12.367%' or " FILTRO_B ".CFPRO_ANT LIKE '12.368%' or " FILTRO_B ".CFPRO_ANT LIKE '12.122%') AND "
     "(" FILTRO_B ".TIPO_VELD IN ('CR'))) AND "
     "((" FILTRO_B ".FONTE_STN LIKE '_.113%') OR (" FILTRO_B ".FONTE_STN LIKE '_.115%') OR "
     "(" FILTRO_B ".FONTE_STN LIKE '_.116.0040%') OR (" FILTRO_B ".FONTE_STN LIKE '_.117.0040%') OR "
     "(" FILTRO_B ".FONTE_STN LIKE '_.119%') OR (" FILTRO_B ".FONTE_STN LIKE '_.129.0040%') "
     ")) "},
    {TpFundeb40EIPreEscola, 2021, kFundeb40EIOrcamento2021,
     " (((" FILTRO_A ".BALCO LIKE '3211%') AND "
     "(" FILTRO_B ".CFPRO_ANT LIKE '12.365%' OR " FILTRO_B ".CFPRO_ANT LIKE '12.367%' or " FILTRO_B ".CFPRO_ANT LIKE '12.368%' or " FILTRO_B ".CFPRO_ANT LIKE '12.122%') AND "
     "(" FILTRO_B ".TIPO_VELD IN ('PE'))) AND "
     "((" FILTRO_B ".FONTE_STN LIKE '_.113%') OR (" FILTRO_B ".FONTE_STN LIKE '_.115%') OR "
     "(" FILTRO_B ".FONTE_STN LIKE '_.116.0040%') OR (" FILTRO_B ".FONTE_STN LIKE '_.117.0040%') or "
     "(" FILTRO_B ".FONTE_STN LIKE '_.119%') OR (" FILTRO_B ".FONTE_STN LIKE '_.129.0040%') "
     ")) "},
    {TpFundeb40EICreche, 2022,
     " (((" FILTRO_A ".CFPRO LIKE '12.365%' OR " FILTRO_A ".CFPRO LIKE '12.367%' or " FILTRO_A ".CFPRO LIKE '12.368%' or " FILTRO_A ".CFPRO LIKE '12.122%') AND "
     "(" FILTRO_A ".TIPO_VELD IN ('CR'))) AND "
     "((" FILTRO_A ".FONTE_STN LIKE '_.54%') AND COALESCE(" FILTRO_A ".COMPFR_STN,0) = 0"
     ")) ",
     kFundeb40EIEmpenho2022},
    {TpFundeb40EIPreEscola, 2022,
     " (((" FILTRO_A ".CFPRO LIKE '12.365%' OR " FILTRO_A ".CFPRO LIKE '12.367%' or " FILTRO_A ".CFPRO LIKE '12.368%' or " FILTRO_A ".CFPRO LIKE '12.122%') AND "
     "(" FILTRO_A ".TIPO_VELD IN ('PE'))) AND "
     "((" FILTRO_A ".FONTE_STN LIKE '_.54%')  AND COALESCE(" FILTRO_A ".COMPFR_STN,0) = 0"
     ")) ",
     kFundeb40EIEmpenho2022},

    {TpFundeb40EF, kDesdeSempre,
     "(((" FILTRO_A ".CFPRO LIKE '12.361%') OR (" FILTRO_A ".CFPRO LIKE '12.366%') OR ((" FILTRO_A ".CFPRO LIKE '12.367%' or " FILTRO_A ".CFPRO LIKE '12.368%' or " FILTRO_A ".CFPRO LIKE '12.122%') "
     "AND (" FILTRO_A ".TIPO_VELD = 'EF'))) "
     "AND ((" FILTRO_A ".FONTE_STN LIKE '_.113%') or (" FILTRO_A ".FONTE_STN LIKE '_.115%') or (" FILTRO_A ".FONTE_STN LIKE '_.116.0040%') or (" FILTRO_A ".FONTE_STN LIKE '_.117.0040%'))) ",
     " ((" FILTRO_A ".BALCO LIKE '3211%') AND ((" FILTRO_B ".CFPRO_ANT LIKE '12.361%') OR (" FILTRO_B ".CFPRO_ANT LIKE '12.366%') OR ((" FILTRO_B ".CFPRO_ANT LIKE '12.367%' or " FILTRO_B ".CFPRO_ANT LIKE '12.368%' or " FILTRO_B ".CFPRO_ANT LIKE '12.122%') "
     "AND (" FILTRO_B ".TIPO_VELD = 'EF'))) "
     "AND ((" FILTRO_B ".FONTE_STN LIKE '_.113%') or (" FILTRO_B ".FONTE_STN LIKE '_.115%') or (" FILTRO_B ".FONTE_STN LIKE '_.116.0040%') or (" FILTRO_B ".FONTE_STN LIKE '_.117.0040%'))) "},
    {TpFundeb40EF, 2021,
     "(((" FILTRO_A ".CFPRO LIKE '12.361%') OR (" FILTRO_A ".CFPRO LIKE '12.366%') OR ((" FILTRO_A ".CFPRO LIKE '12.367%' or " FILTRO_A ".CFPRO LIKE '12.368%' or " FILTRO_A ".CFPRO LIKE '12.122%') "
     "AND (" FILTRO_A ".TIPO_VELD = 'EF'))) "
     "AND ((" FILTRO_A ".FONTE_STN LIKE '_.113%') or (" FILTRO_A ".FONTE_STN LIKE '_.115%') or (" FILTRO_A ".FONTE_STN LIKE '_.116.0040%') or (" FILTRO_A ".FONTE_STN LIKE '_.117.0040%') or "
     "(" FILTRO_A ".FONTE_STN LIKE '_.119%') or (" FILTRO_A ".FONTE_STN LIKE '_.129.0040%')  "
     ")) ",
     " ((" FILTRO_A ".BALCO LIKE '3211%') AND ((" FILTRO_B ".CFPRO_ANT LIKE '12.361%') OR (" FILTRO_B ".CFPRO_ANT LIKE '12.366%') OR ((" FILTRO_B ".CFPRO_ANT LIKE '12.367%' or " FILTRO_B ".CFPRO_ANT LIKE '12.368%' or " FILTRO_B ".CFPRO_ANT LIKE '12.122%') "
     "AND (" FILTRO_B ".TIPO_VELD = 'EF'))) "
     "AND ((" FILTRO_B ".FONTE_STN LIKE '_.113%') or (" FILTRO_B ".FONTE_STN LIKE '_.115%') or (" FILTRO_B ".FONTE_STN LIKE '_.116.0040%') or (" FILTRO_B ".FONTE_STN LIKE '_.117.0040%') or "
     "(" FILTRO_B ".FONTE_STN LIKE '_.119%') or (" FILTRO_B ".FONTE_STN LIKE '_.129.0040%') "
     ")) "},
    {TpFundeb40EF, 2022,
     "(((" FILTRO_A ".CFPRO LIKE '12.361%' or " FILTRO_A ".CFPRO LIKE '12.366%') "
     "OR ((" FILTRO_A ".CFPRO LIKE '12.367%' or " FILTRO_A ".CFPRO LIKE '12.368%' or " FILTRO_A ".CFPRO LIKE '12.122%') "
     "and " FILTRO_A ".TIPO_VELD = 'EF')) AND " FILTRO_A ".FONTE_STN LIKE '_.54%' AND "
     "COALESCE(" FILTRO_A ".COMPFR_STN,0) <> 1070) ",
     " (((" FILTRO_A ".BALCO LIKE '3211%') AND "
     "((" FILTRO_B ".CFPRO_ANT LIKE '12.361%' or " FILTRO_B ".CFPRO_ANT LIKE '12.366%') OR ((" FILTRO_B ".CFPRO_ANT LIKE '12.367%' or " FILTRO_B ".CFPRO_ANT LIKE '12.368%' or " FILTRO_B ".CFPRO_ANT LIKE '12.122%') AND " FILTRO_B ".TIPO_VELD = 'EF')) AND " FILTRO_B ".FONTE_STN LIKE '_.54%' "
     "AND COALESCE(" FILTRO_B ".COMPFR_STN,0) <> 1070)) "},

    {TpSaude15, kDesdeSempre,
     " (" FILTRO_A ".funcao = '10' "
     "and (" FILTRO_A ".fonte_stn like '_.211%' "
     "or (" FILTRO_A ".fonte_stn like '_.001%' and " FILTRO_A ".tipo_msc = 'SD'))) ",
     " (" FILTRO_A ".BALCO LIKE '3211%' AND " FILTRO_B ".CFPRO_ANT LIKE '10%' "
     "and (" FILTRO_B ".fonte_stn like '_.211%' "
     "or (" FILTRO_B ".fonte_stn like '_.001%' and " FILTRO_B ".tipo_msc = 'SD'))) "},
    {TpSaude15, 2020,
     " (" FILTRO_A ".funcao = '10' "
     "and (" FILTRO_A ".fonte_stn like '1.211%' "
     "or (" FILTRO_A ".fonte_stn like '1.001%' and " FILTRO_A ".tipo_msc = 'SD') "
     ")) ",
     " (" FILTRO_A ".BALCO LIKE '3211%' AND " FILTRO_B ".CFPRO_ANT LIKE '10%' "
     "and (" FILTRO_B ".fonte_stn like '1.211%' "
     "or (" FILTRO_B ".fonte_stn like '1.001%' and " FILTRO_B ".tipo_msc = 'SD') "
     ")) "},
    {TpSaude15, 2022,
     " (" FILTRO_A ".funcao = '10' "
     "and (((" FILTRO_A ".fonte_stn like '1.500%') or (" FILTRO_A ".fonte_stn like '1.502%')) "
     "AND COALESCE(" FILTRO_A ".COMPFR_STN,0) = 1002  "
     ")) ",
     " (" FILTRO_A ".BALCO LIKE '3211%' AND " FILTRO_B ".CFPRO_ANT LIKE '10%' "
     "and (((" FILTRO_B ".fonte_stn like '1.500%') or (" FILTRO_B ".fonte_stn like '1.502%')) "
     "AND COALESCE(" FILTRO_B ".COMPFR_STN,0) = 1002 )) "},

    {TpSaude100, kDesdeSempre,
     " (" FILTRO_A ".funcao = '10' "
     "and ((" FILTRO_A ".fonte_stn like '_.212%') or (" FILTRO_A ".fonte_stn like '_.213%') or (" FILTRO_A ".fonte_stn like '_.214%') or "
     "     (" FILTRO_A ".fonte_stn like '_.215%') or (" FILTRO_A ".fonte_stn like '_.220%') or (" FILTRO_A ".fonte_stn like '_.230%') or "
     "     (" FILTRO_A ".fonte_stn like '_.240%') or (" FILTRO_A ".fonte_stn like '_.250%') or (" FILTRO_A ".fonte_stn like '_.290%'))) ",
     " (" FILTRO_A ".BALCO LIKE '3211%' AND " FILTRO_B ".cfpro_ant like '10%' "
     "and ((" FILTRO_B ".fonte_stn like '_.212%') or (" FILTRO_B ".fonte_stn like '_.213%') or (" FILTRO_B ".fonte_stn like '_.214%') or "
     "     (" FILTRO_B ".fonte_stn like '_.215%') or (" FILTRO_B ".fonte_stn like '_.220%') or (" FILTRO_B ".fonte_stn like '_.230%') or "
     "     (" FILTRO_B ".fonte_stn like '_.240%') or (" FILTRO_B ".fonte_stn like '_.250%') or (" FILTRO_B ".fonte_stn like '_.290%') "
     ")) "},
    {TpSaude100, 2020,
     " (" FILTRO_A ".funcao = '10' "
     "and ((" FILTRO_A ".fonte_stn like '_.212%') or (" FILTRO_A ".fonte_stn like '_.213%') or (" FILTRO_A ".fonte_stn like '_.214%') or "
     "     (" FILTRO_A ".fonte_stn like '_.215%') or (" FILTRO_A ".fonte_stn like '_.220%') or (" FILTRO_A ".fonte_stn like '_.230%') or "
     "     (" FILTRO_A ".fonte_stn like '_.240%') or (" FILTRO_A ".fonte_stn like '_.250%') or (" FILTRO_A ".fonte_stn like '_.290%') or "
     "     (" FILTRO_A ".fonte_stn like '_.001%' and coalesce(" FILTRO_A ".tipo_msc, 'N') = 'N') or "
     "     (" FILTRO_A ".fonte_stn like '2.211%') or "
     "     (" FILTRO_A ".fonte_stn like '_.560%') or "
     "     (" FILTRO_A ".fonte_stn like '2.001%' and coalesce(" FILTRO_A ".tipo_msc, 'N') = 'SD') "
     ")) ",
     " (" FILTRO_A ".BALCO LIKE '3211%' AND " FILTRO_B ".cfpro_ant like '10%' "
     "and ((" FILTRO_B ".fonte_stn like '_.212%') or (" FILTRO_B ".fonte_stn like '_.213%') or (" FILTRO_B ".fonte_stn like '_.214%') or "
     "     (" FILTRO_B ".fonte_stn like '_.215%') or (" FILTRO_B ".fonte_stn like '_.220%') or (" FILTRO_B ".fonte_stn like '_.230%') or "
     "     (" FILTRO_B ".fonte_stn like '_.240%') or (" FILTRO_B ".fonte_stn like '_.250%') or (" FILTRO_B ".fonte_stn like '_.290%') OR "
     "     (" FILTRO_B ".fonte_stn like '_.001%' and coalesce(" FILTRO_B ".tipo_msc, 'N') = 'N') or "
     "     (" FILTRO_B ".fonte_stn like '2.211%') or "
     "     (" FILTRO_B ".fonte_stn like '2.001%' and coalesce(" FILTRO_B ".tipo_msc, 'N') = 'SD') "
     ")) "},
    {TpSaude100, 2022,
     " (" FILTRO_A ".funcao = '10' "
     "and ((" FILTRO_A ".fonte_stn like '_.600%') or (" FILTRO_A ".fonte_stn like '_.601%') or (" FILTRO_A ".fonte_stn like '_.602%') or "
     "     (" FILTRO_A ".fonte_stn like '_.603%') or (" FILTRO_A ".fonte_stn like '_.621%') or (" FILTRO_A ".fonte_stn like '_.622%') or "
     "     (" FILTRO_A ".fonte_stn like '_.631%') or (" FILTRO_A ".fonte_stn like '_.632%') or (" FILTRO_A ".fonte_stn like '_.633%') or "
     "     (" FILTRO_A ".fonte_stn like '_.634%') or (" FILTRO_A ".fonte_stn like '_.635%') or (" FILTRO_A ".fonte_stn like '_.636%') or "
     "     (" FILTRO_A ".fonte_stn like '_.659%') or (" FILTRO_A ".fonte_stn like '_.707%') or "
     "     (" FILTRO_A ".fonte_stn like '_.604%') "
     "     or (((" FILTRO_A ".fonte_stn like '_.500%') OR (" FILTRO_A ".fonte_stn like '_.502%')) and coalesce(" FILTRO_A ".COMPFR_STN, 0) = 0 )"
     "     or (((" FILTRO_A ".fonte_stn like '2.500%') OR (" FILTRO_A ".fonte_stn like '2.502%')) and coalesce(" FILTRO_A ".COMPFR_STN, 0) = 1002 )"
     "    ) "
     ") ",
     " (" FILTRO_A ".BALCO LIKE '3211%' AND " FILTRO_B ".cfpro_ant like '10%' "
     "and ((" FILTRO_B ".fonte_stn like '_.600%') or (" FILTRO_B ".fonte_stn like '_.601%') or (" FILTRO_B ".fonte_stn like '_.602%') or "
     "     (" FILTRO_B ".fonte_stn like '_.603%') or (" FILTRO_B ".fonte_stn like '_.621%') or (" FILTRO_B ".fonte_stn like '_.622%') or "
     "     (" FILTRO_B ".fonte_stn like '_.631%') or (" FILTRO_B ".fonte_stn like '_.632%') or (" FILTRO_B ".fonte_stn like '_.633%') OR "
     "     (" FILTRO_B ".fonte_stn like '_.634%') or (" FILTRO_B ".fonte_stn like '_.635%') or (" FILTRO_B ".fonte_stn like '_.636%') OR "
     "     (" FILTRO_B ".fonte_stn like '_.659%') or (" FILTRO_B ".fonte_stn like '_.707%') or "
     "     (" FILTRO_B ".fonte_stn like '_.604%') "
     "     or (((" FILTRO_B ".fonte_stn like '_.500%') OR (" FILTRO_B ".fonte_stn like '_.502%')) and coalesce(" FILTRO_B ".COMPFR_STN, 0) = 0 )"
     "     or (((" FILTRO_B ".fonte_stn like '2.500%') OR (" FILTRO_B ".fonte_stn like '2.502%')) and coalesce(" FILTRO_B ".COMPFR_STN, 0) = 1002 )"
     ")) "},

    {TpNaoVinculado, kDesdeSempre,
     " (" FILTRO_A ".FUNCAO IS NOT NULL "
     "and (" FILTRO_A ".fonte_stn like '_.001%' OR " FILTRO_A ".fonte_stn like '_.090%' OR " FILTRO_A ".fonte_stn like '_.910%') and coalesce(" FILTRO_A ".tipo_msc, 'N') = 'N') ",
     " (" FILTRO_A ".BALCO LIKE '3211%' "
     "and (" FILTRO_B ".fonte_stn like '_.001%' OR " FILTRO_B ".fonte_stn like '_.090%' OR " FILTRO_B ".fonte_stn like '_.910%') and coalesce(" FILTRO_B ".tipo_msc, 'N') = 'N') "},
    {TpNaoVinculado, 2022,
     " (" FILTRO_A ".FUNCAO IS NOT NULL "
     "and (" FILTRO_A ".fonte_stn like '_.50_%' OR " FILTRO_A ".fonte_stn like '_.880%') and coalesce(" FILTRO_A ".compfr_stn, '0') =  '0') ",
     " (" FILTRO_A ".BALCO LIKE '3211%' "
     "and (" FILTRO_B ".fonte_stn like '_.50_%' OR " FILTRO_B ".fonte_stn like '_.880%') and coalesce(" FILTRO_B ".compfr_stn, '0') = '0') "},

    {{TpEmendaIndividual, TpEmendaBancada}, kDesdeSempre,
     " (" FILTRO_A ".FUNCAO IS NOT NULL "
     "and " FILTRO_A ".compfr_stn = " FILTRO_VALOR ") ",
     " (" FILTRO_A ".BALCO LIKE '3211%' "
     "and " FILTRO_B ".compfr_stn = " FILTRO_VALOR ") "},
};
// clang-format on

// The value each member puts in a row it shares: the kind of item of the nursery and pre-school
// members, the source complement of the amendments.
const char* valorDe(TypeFiltrosPadrao f)
{
    // Every member's value goes to Preenche. Members whose rows hold no FILTRO_VALOR, such as
    // TpEnsino25EF or TpSaude15, get nullptr.
    switch (f) {
    case TpEnsino25EICreche:
    case TpFundeb60EICreche:
    // Quoted, so the value drops into "TIPO_VELD IN (...)" as a SQL string: "TIPO_VELD IN ('CR')".
    case TpFundeb40EICreche: return "'CR'";
    case TpEnsino25EIPreEscola:
    case TpFundeb60EIPreEscola:
    case TpFundeb40EIPreEscola: return "'PE'";
    // Also quoted, so "compfr_stn = '3110'" compares the complement as text.
    case TpEmendaIndividual: return "'3110'";
    case TpEmendaBancada: return "'3120'";
    default: return nullptr;
    }
}

// COVID-19 resources: one text, by the state and the aliases given, in every exercise.
// clang-format off
const DoEstado kCovid19[] = {
    {"MT", kAB,
     "((coalesce(" FILTRO_B ".FONRO," FILTRO_A ".FONRO) IN (72000,73000,74000,75000,76000)) "
     "or (coalesce(" FILTRO_B ".FONRO," FILTRO_A ".FONRO) IN (77000,80000) and exists(select first 1 xf.fonro from fonro xf where xf.fonro = coalesce(" FILTRO_B ".FONRO," FILTRO_A ".FONRO) "
     "and xf.filtropadrao = 'COVID19')))"},
    {"MT", kSoB,
     "((" FILTRO_B ".FONRO IN (72000,73000,74000,75000,76000))  or "
     "(" FILTRO_B ".FONRO IN (77000,80000) and exists(select first 1 xf.fonro from fonro xf where xf.fonro = " FILTRO_B ".FONRO and xf.filtropadrao = 'COVID19')) OR "
     "(exists(select zX.evgrupo from evcodigo zX where zX.evgrupo = " FILTRO_B ".evgrupo and zX.evcodigo = " FILTRO_B ".evcodigo and upper(zX.filtropadrao) = 'COVID19'))) "},
    {"MT", kSoA,
     "((" FILTRO_A ".FONRO IN (72000,73000,74000,75000,76000)) OR "
     "(" FILTRO_A ".FONRO IN (77000,80000) and exists (select first 1 xf.fonro from fonro xf where xf.fonro = " FILTRO_A ".FONRO and xf.filtropadrao = 'COVID19')) "
     ")"},
    {"RS", kAB,
     "((coalesce(" FILTRO_B ".FONRO," FILTRO_A ".FONRO) IN (3140,3150,3160)) or "
     "(exists(select z.evgrupo from evcodigo z where z.evgrupo = " FILTRO_B ".evgrupo and z.evcodigo = " FILTRO_B ".evcodigo and upper(z.filtropadrao) = 'COVID19' and upper(z.filtropadrao) = 'COVID19')) )"},
    {"RS", kSoB, "(" FILTRO_B ".FONRO IN (3140,3150,3160) )"},
    {"RS", kSoA, "(" FILTRO_A ".FONRO IN (3140,3150,3160) )"},
    {"SP", kAB | kSoB,
     " ((exists (select z.vingrupo from vincodigo z where z.vingrupo = " FILTRO_B ".vingrupo "
     "and z.vincodigo = " FILTRO_B ".vincodigo and upper(filtropadrao) = 'COVID19')) OR (" FILTRO_B ".vingrupo = '312') "
     "OR (exists (select z.evgrupo from evcodigo z where z.evgrupo = " FILTRO_B ".evgrupo and z.evcodigo = " FILTRO_B ".evcodigo and upper(z.filtropadrao) = 'COVID19'))) "},
    {"RN", kAB | kSoB,
     " ((exists (select z.vingrupo from vincodigo z where z.vingrupo = " FILTRO_B ".vingrupo "
     "and z.vincodigo = " FILTRO_B ".vincodigo and upper(filtropadrao) = 'COVID19')) OR (" FILTRO_B ".foncodigo = '919') or "
     "(exists (select z.evgrupo from evcodigo z where z.evgrupo = " FILTRO_B ".evgrupo and z.evcodigo = " FILTRO_B ".evcodigo and upper(z.filtropadrao) = 'COVID19'))) "},
    {"", kAB | kSoB,
     " ((exists (select z.vingrupo from vincodigo z where z.vingrupo = " FILTRO_B ".vingrupo "
     "and z.vincodigo = " FILTRO_B ".vincodigo and upper(filtropadrao) = 'COVID19')) or "
     "(exists (select z.evgrupo from evcodigo z where z.evgrupo = " FILTRO_B ".evgrupo and z.evcodigo = " FILTRO_B ".evcodigo and upper(z.filtropadrao) = 'COVID19'))) "},
    {"SP", kSoA,
     " ((exists (select z.vingrupo from vincodigo z where z.vingrupo = " FILTRO_A ".vingrupo "
     "and z.vincodigo = " FILTRO_A ".vincodigo and upper(filtropadrao) = 'COVID19')) OR (" FILTRO_A ".vingrupo = '312')) "},
    {"RN", kSoA,
     " ((exists (select z.vingrupo from vincodigo z where z.vingrupo = " FILTRO_A ".vingrupo "
     "and z.vincodigo = " FILTRO_A ".vincodigo and upper(filtropadrao) = 'COVID19')) OR (" FILTRO_A ".FONCODIGO = '919')) "},
    {"", kSoA,
     " (exists (select z.vingrupo from vincodigo z where z.vingrupo = " FILTRO_A ".vingrupo "
     "and z.vincodigo = " FILTRO_A ".vincodigo and upper(filtropadrao) = 'COVID19')) "},
};
// clang-format on

}  // namespace

// One expense member's condition. COVID-19 comes from kCovid19, chosen by state and by which
// aliases are given, with no exercise involved. Every other member takes its kDespesa row for the
// year: the budget part over A when A is given, and the commitment part when B is given. When both
// are given, the two parts are joined by " OR ".
QString TPCASP::condicaoDespesa(TypeFiltrosPadrao f, const QString& A, const QString& B) const
{
    // An alias that is blank after trimming counts as not given.
    const bool temA = !A.trimmed().isEmpty();
    const bool temB = !B.trimmed().isEmpty();
    // kCovid19 rows are keyed by alias combination (kAB, kSoB, kSoA) instead of by exercise. For
    // SP, RN and the rows with an empty state, the both-aliases case uses the same text as B
    // alone, which tests only B's columns.
    if (f == TpCovid19) {
        const char* texto = TextoDoEstado(kCovid19, FEstado, AliasesDados(temA, temB));
        // When no kCovid19 row fits the state and aliases, the condition is empty. The COVID-19
        // texts hold no FILTRO_VALOR, so no value is passed.
        return texto ? Preenche(texto, A, B) : QString();
    }
    // A member with no row for the year gets the empty condition, whatever the aliases are.
    const Linha<2>* linha = LinhaDe(kDespesa, f, [this] { return Ano(); });
    if (!linha)
        return QString();
    // The separator stays empty until a budget part is written, so a lone commitment part has no
    // leading " OR ". With both aliases blank, the result is empty.
    QString texto, separador;
    if (temA) {
        texto = Preenche(linha->textos[0], A, B, valorDe(f));
        separador = QStringLiteral(" OR ");
    }
    // The commitment parts also test FILTRO_A's BALCO, so A is passed here as well. With A "D", B
    // "E" and TpSaude15 in 2023, the text is "(D.funcao = '10' …) OR (D.BALCO LIKE '3211%' AND
    // E.CFPRO_ANT LIKE '10%' …)".
    if (temB)
        texto += separador + Preenche(linha->textos[1], A, B, valorDe(f));
    return texto;
}

// The expense standard filters over the budget table and the commitment table. The captions come
// from the member names rather than from a literal list.
QString TPCASP::GetFiltrosPadraoDespesa(const QString& TabelaDespesaOrc, const QString& TabelaDespesaEmpenho,
                                        TypeFiltrosPadrao Retorno, TComponente Componente)
{
    QStringList legendas;
    // Takes the members as the values 0 through TpEmendaBancada. Caption i is therefore the name
    // of TypeFiltrosPadrao(i), which is the member the callback builds for position i.
    for (int i = 0; i <= TpEmendaBancada; ++i)
        legendas << TypeFiltrosPadraoHelper::ToString(TypeFiltrosPadrao(i));
    // Both table aliases go to every member's condition. Whether each part appears depends on
    // condicaoDespesa's test for blank aliases.
    return FiltroPadrao(Retorno, TpIndiceComponente, TpLista, legendas, Componente, true, [&](int i) {
        return condicaoDespesa(TypeFiltrosPadrao(i), TabelaDespesaOrc, TabelaDespesaEmpenho);
    });
}
