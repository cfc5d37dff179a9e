/*
 * Maps each standard-filter kind to the caption shown for it.
 */
#include "catalogue/VELD.Types.h"

QString TypeFiltrosPadraoHelper::ToString(TypeFiltrosPadrao value)
{
    switch (value) {
    case TpEnsino25EICreche: return QStringLiteral("Ensino Infantil - Creche (R.Próprios-25%)");
    case TpEnsino25EIPreEscola: return QStringLiteral("Ensino Infantil - Pré-Escola (R.Próprios-25%)");
    case TpEnsino25EF: return QStringLiteral("Ensino Fundamental (R.Próprios-25%)");
    case TpEnsino100: return QStringLiteral("Ensino Vinculado (100%)");
    case TpFundeb60EICreche: return QStringLiteral("Fundeb Prof. Educação Básica - Infantil - Creche");
    case TpFundeb60EIPreEscola: return QStringLiteral("Fundeb Prof. Educação Básica - Infantil - Pré-Escola");
    case TpFundeb60EF: return QStringLiteral("Fundeb Prof .Educação Básica - Fundamental");
    case TpFundeb40EICreche: return QStringLiteral("Fundeb Outros - Infantil - Creche");
    case TpFundeb40EIPreEscola: return QStringLiteral("Fundeb Outros - Infantil - Pré-Escola");
    case TpFundeb40EF: return QStringLiteral("Fundeb Outros - Fundamental");
    case TpCovid19: return QStringLiteral("COVID-19");
    case TpSaude15: return QStringLiteral("Saúde (R.Próprios-15%)");
    case TpSaude100: return QStringLiteral("Saúde Vínculado(100%)");
    case TpNaoVinculado: return QStringLiteral("Recurso não Vinculado");
    case TpEmendaIndividual: return QStringLiteral("Transf.União Emenda Parlam. individual");
    case TpEmendaBancada: return QStringLiteral("Transf.União Emenda Parlam. bancada");
    // TpIndiceComponente and TpLista have no caption and fall through to the empty result.
    case TpIndiceComponente:
    case TpLista: break;
    }
    // Reached by those two kinds and by any value that matches no case.
    return QString();
}
