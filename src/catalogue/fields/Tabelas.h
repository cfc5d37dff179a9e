#pragma once
// The field tables of every state, built once on first use.

#include "catalogue/fields/CamposTabela.h"

namespace catalogue::campos {

// Current-account fields (operation 17), chosen by the state of the chart of accounts.
const Tabela& TabelaAC();
const Tabela& TabelaAM();
const Tabela& TabelaBA();
const Tabela& TabelaMT();
const Tabela& TabelaMG();
const Tabela& TabelaPA();
const Tabela& TabelaPB();
const Tabela& TabelaPR();
const Tabela& TabelaPE();
const Tabela& TabelaPI();
const Tabela& TabelaRO();
const Tabela& TabelaRR();
const Tabela& TabelaSE();
const Tabela& TabelaSP();

// The MG table's bands up to 2022 and after 2022.
std::vector<Banda> BandasMGAte2022();
Banda BandaMGApos2022();

// The AL table (operation 19).
const Tabela& TabelaAL();

// The balance-matrix field lists (operation 18) and the revenue joins of their case 6.
const Tabela& TabelaMatriz();
enum class BandaMatriz { Ano2018, Ano2019, Anos2020e2021, Outros };
QVariant JuncaoReceita(const CamposContexto& ctx, BandaMatriz banda);

}  // namespace catalogue::campos
