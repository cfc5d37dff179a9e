#pragma once
// What the statement data modules share: how their SQL texts are written, the exercise they write
// into them, the report header, and the checks, dates and print of the outstanding-commitment
// statements (01 and 02).

#include "platform/db/Field.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class ClientDataSet;
}
namespace report {
class Report;
}

// Every statement's SQL is written as the list of its pieces in the order they are sent: Pecas joins
// them as they are, Linhas as lines (a carriage return and a line feed between two), as the stored
// texts have them.
QString Pecas(const QStringList& pecas);
QString Linhas(const QStringList& linhas);

// The exercise goes into the statements' SQL as text: it must be a year of four digits. Returns it,
// or raises with a message the user can act on (the entity's register holds something else).
QString ConfereExercicio(const QString& exercicio);
// The exercise of the header record (dm->cdsCabRel, opened when closed), checked.
QString ExercicioCabecalho();

// A figure a statement computes exactly (a sum, a balance) cannot be shown exactly: the print stops
// with a message naming it as the reader knows it, `qual` (DaColuna or DaLinha).
[[noreturn]] void SomaGrandeDemais(const QString& qual);
// `da coluna "<titulo>"`, `da linha "<texto>"`.
QString DaColuna(const QString& titulo);
QString DaLinha(const QString& texto);
// Runs `calcula`, the exact computation of the figure `qual` names; a value or sum too large for it
// stops the print with SomaGrandeDemais instead of the message naming the database field.
template <class F>
auto Exato(const QString& qual, F&& calcula) -> decltype(calcula())
{
    try {
        return calcula();
    } catch (const db::EAmountOutOfRange&) {
        SomaGrandeDemais(qual);
    }
}

// The statement header: "MUNICIPIO: " and "EXERCÍCIO: " of the header record (dm->cdsCabRel, open)
// into the report's labels CLI1 and pExercicio. Raises when the exercise is not a year.
void CabecalhoQuadro(report::Report& r);

// The two checks made before computing outstanding commitments (n = 1: every commitment on an
// allocation "3211" names its power and organ; n = 2: the modality of its economic category).
QString SqlRestosPrerequisito(int n);
// Runs the checks on `aux`; when one finds a commitment, the message to show (nothing is to be
// printed), otherwise an empty text.
QString RestosPrerequisitoFalha(db::ClientDataSet& aux);

// The dates of the computation: the exercise of the header record, the year before it, 31 December
// of that year and the period end, both also as dd.mm.yyyy. Raises on an exercise that is not a
// year or a period end the regional settings cannot read (dt1 is read too, and must be a date).
struct DatasRestos {
    QString ANO;
    int anterior = 0;
    QDate fimAnterior, fim;
    QString DATA, DTP;
};
DatasRestos PreparaDatasRestos(const QString& dt1, const QString& dt2);

// The print of statements 01 and 02: the checks (nothing more when one fails), then under the
// hourglass the header and `calcula`, all reading the database as it was at one moment; then the
// preview.
void ImprimeRestos(db::ClientDataSet& aux, report::Report& r, const std::function<void()>& calcula);
