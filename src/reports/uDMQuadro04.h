#pragma once
// Statement 04: the resources that pass outside the budget. Assets (advances, other values) and
// liabilities (outstanding commitments by year and budget unit, deposits, treasury debts, other
// obligations), each with the balance of the previous exercise, the inscriptions and write-offs of
// the exercise and the balance carried to the next one.

#include "platform/db/ClientDataSet.h"
#include "platform/db/SqlQuery.h"

#include <QObject>
#include <memory>

namespace report {
class Report;
}

class TDMQuadro04 : public QObject {
    Q_OBJECT
public:
    explicit TDMQuadro04(QObject* parent = nullptr);
    ~TDMQuadro04() override;

    // Set by the dialog as for the whole family; this statement reads none of them.
    QString _DT1, _DT2, _CbMes;
    int _gUnidade = 0;
    int _gPeriodo = 0;

    // One section each: the SQL dataset and the client dataset the report reads.
    db::SqlQuery sqlAdiantamento, sqlOValores, sqlRPagar, sqlDepositos, sqlDTesouraria, sqlOObrigacoes;
    db::ClientDataSet cdsAdiantamento, cdsOValores, cdsRPagar, cdsDepositos, cdsDTesouraria, cdsOObrigacoes;
    std::unique_ptr<report::Report> Relatorio;

    // Opens the six sections for the exercise and previews; returns when the preview closes.
    // CodEMP 0 or less: every entity; a positive code keeps the allocations of that entity in the
    // outstanding commitments.
    void Imprimir(int CodEMP);

    // The stored SQL of an account section: advances "1131", other values "1138", deposits "2188",
    // other obligations "2189".
    static QString SqlContas(const QString& prefixo);
    static QString SqlDTesouraria();
    // The outstanding-commitments query with "@filtroDD" still in it; parameters :inicio, :termino.
    static QString SqlRPagar();
    // The text that takes the place of "@filtroDD" for an entity code.
    static QString FiltroEntidade(int CodEMP);
};

extern TDMQuadro04* DMQuadro04;
