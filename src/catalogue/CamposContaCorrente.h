#pragma once
// The current-account field tables of the balance matrix: which CONDIA_ZUQ columns identify one
// current account of a kind, per state and exercise. Constant answers, built from tables.
//
// Answers: an invalid QVariant = no answer; a QString = a text (an empty QString is an answer of
// its own); a QStringList = an array of column names (low bound 0; it may repeat a name or hold an
// empty one).

#include <QString>
#include <QVariant>
#include <functional>

namespace catalogue {

// What the tables read of the rule object.
struct CamposContexto {
    QString ufPlano;                   // F_UF_PLANO, compared exactly (letter case counts)
    QString exercicio;                 // FExercicio, the exercise as four-digit text
    QString filtroFonte;               // FFiltroFonte, the MG source expression
    std::function<int()> nivelReceita; // GetNivelReceita, asked anew at each use
    QString ufReceita;                 // F_UF_RECEITA, for the revenue joins of the balance matrix
    QString estado;                    // FEstado, for the revenue joins of the balance matrix
};

// Operation 17: the current-account fields of the kind `contaCorrente`, answer kind `tipo`.
QVariant GetCampos_ContaCorrente(const CamposContexto& ctx, int contaCorrente, const QString& tipo);
// Operation 18: the balance-matrix field lists (select, join, group fragments).
QVariant GetCampos_Matriz(const CamposContexto& ctx, int contaCorrente, const QString& tipo);
// Operation 19: the AL table.
QVariant GetCampos_ContaCorrenteAL(const CamposContexto& ctx, int contaCorrente, const QString& tipo);

}  // namespace catalogue
