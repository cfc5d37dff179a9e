/*
 * Answers operations 17 to 19 by choosing a constant field table and asking it to answer for one
 * current-account kind and answer kind. Operation 17 picks the table from the chart's state and
 * falls back to a generic table for every other state; operations 18 and 19 each always use one
 * fixed table.
 */
#include "catalogue/CamposContaCorrente.h"

#include "catalogue/fields/Tabelas.h"

namespace catalogue {

namespace {

using namespace campos;

// Every state without a table of its own.
const Tabela& TabelaGenerica()
{
    // A function-local static, so the generic table is built once, on the first call.
    static const Tabela tabela({BandaUnica({
        TodoCaso().A({"UG", "BALCO", "ISF"}).S(rule1).G(rulePipes),
    })});
    return tabela;
}

// The state of the chart of accounts chooses the table, compared exactly (letter case counts).
const Tabela& TabelaDoPlano(const QString& uf)
{
    struct Entrada {
        const char* uf;
        const Tabela& (*tabela)();
    };
    // GO has no table of its own and answers with SP's table.
    static const Entrada entradas[] = {
        {"AC", TabelaAC}, {"AM", TabelaAM}, {"BA", TabelaBA}, {"MT", TabelaMT}, {"MG", TabelaMG},
        {"PA", TabelaPA}, {"PB", TabelaPB}, {"PR", TabelaPR}, {"PE", TabelaPE}, {"PI", TabelaPI},
        {"RO", TabelaRO}, {"RR", TabelaRR}, {"SE", TabelaSE}, {"SP", TabelaSP}, {"GO", TabelaSP},
    };
    // The entries are searched in order, and the first exact match wins.
    for (const Entrada& e : entradas)
        if (uf == QLatin1String(e.uf))
            return e.tabela();
    return TabelaGenerica();
}

}  // namespace

QVariant GetCampos_ContaCorrente(const CamposContexto& ctx, int contaCorrente, const QString& tipo)
{
    return TabelaDoPlano(ctx.ufPlano).Responder(ctx, contaCorrente, tipo);
}

QVariant GetCampos_Matriz(const CamposContexto& ctx, int contaCorrente, const QString& tipo)
{
    return TabelaMatriz().Responder(ctx, contaCorrente, tipo);
}

QVariant GetCampos_ContaCorrenteAL(const CamposContexto& ctx, int contaCorrente, const QString& tipo)
{
    return TabelaAL().Responder(ctx, contaCorrente, tipo);
}

}  // namespace catalogue
