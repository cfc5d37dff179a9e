#pragma once
// Enumerations shared by the suite's modules: the standard filters of expenses, current accounts and
// revenue, the reference periods, and a few kinds the suite declares for its other screens.

#include <QString>
#include <bitset>
#include <cstdint>

enum TypeSimNao : uint8_t { tpSim, tpNao };

enum TypeCRUD : uint8_t { TpInserir, TpAlterar, TpExcluir, TpConfirmar, TpCancelar, TpNulo };

enum TypeCodigosReceita : uint8_t { tpReceitaConsorcio, tpReceitaImpostos };

enum TypeTipoReceita : uint8_t {
    TpNaoValorizavel,
    TpPrincipal,
    TpMultas_e_Juros,
    TpDividaAtiva,
    TpDividaAtiva_Multas_e_Juros,
    TpMultas,
    TpJuros,
    TpDividaAtiva_Multas,
    TpDividaAtiva_Juros,
    TpAtualizaoMonetaria,
    TpTodos,
};
using TypeTipoReceitaSet = std::bitset<TpTodos + 1>;

enum TypeTipoADM : uint8_t { tpDireta, tpIndireta };

// Standard expense filters. The last two are requests, not filters: combine the items the user
// checked in a list, and fill a list with the captions.
enum TypeFiltrosPadrao : uint8_t {
    TpEnsino25EICreche,
    TpEnsino25EIPreEscola,
    TpEnsino25EF,
    TpEnsino100,
    TpFundeb60EICreche,
    TpFundeb60EIPreEscola,
    TpFundeb60EF,
    TpFundeb40EICreche,
    TpFundeb40EIPreEscola,
    TpFundeb40EF,
    TpCovid19,
    TpSaude15,
    TpSaude100,
    TpNaoVinculado,
    TpEmendaIndividual,
    TpEmendaBancada,
    TpIndiceComponente,
    TpLista,
};
using TypeFiltrosPadraoSet = std::bitset<TpLista + 1>;

// Standard current-account filters (the same two requests at the end).
enum TypeFiltrosPadraoCC : uint8_t {
    TpEnsino25CC,
    TpEnsino100CC,
    TpFundeb60CC,
    TpFundeb40CC,
    TpCovid19CC,
    TpSaude15CC,
    TpSaude100CC,
    TpNaoVinculadoCC,
    TpIndiceComponenteCC,
    TpListaCC,
};

// Standard revenue filters (the same two requests at the end).
enum TypeFiltrosPadraoRec : uint8_t {
    TpCovid19Rec,
    TpEmendaIndividualRec,
    TpEmendaBancadaRec,
    TpIndiceComponenteRec,
    TpListaRec,
};

// Reference periods: the opening, the twelve months, and the two closing periods.
enum TypeMeses : uint8_t {
    TpAbertura,
    TpJaneiro,
    TpFevereiro,
    TpMarco,
    TpAbril,
    TpMaio,
    TpJunho,
    TpJulho,
    TpAgosto,
    TpSetembro,
    TpOutubro,
    TpNovembro,
    TpDezembro,
    Tp13,
    Tp14,
};

// Captions of the standard expense filters; the two requests have none.
struct TypeFiltrosPadraoHelper {
    static QString ToString(TypeFiltrosPadrao value);
};

// The suite names this caption type for the revenue kinds; it has no operations.
struct TypeTipoReceitaHelper {};
