#pragma once
// Statement 03: the bank balances at the period end, one row per bank account and resource source,
// split into movement and investment balances.

#include "platform/db/ClientDataSet.h"
#include "platform/db/SqlQuery.h"

#include <QObject>
#include <memory>

namespace report {
class Report;
}

class TDMQuadro03 : public QObject {
    Q_OBJECT
public:
    explicit TDMQuadro03(QObject* parent = nullptr);
    ~TDMQuadro03() override;

    db::SqlQuery QrRel;
    db::ClientDataSet CdsRel;
    bool CkContasZeradas = false;
    std::unique_ptr<report::Report> Relatorio;

    // Computes and previews the balances at DATAFim (dd/mm/yyyy); CodEMP > 0 keeps one entity's
    // accounts; SoContaComSaldo leaves out accounts whose total is zero.
    void Imprimir(int CodEMP, const QString& DATAFim, bool SoContaComSaldo);

    // The query for period end D (dd.mm.yyyy) and entity filter F.
    static QString Sql(const QString& D, const QString& F, bool SoContaComSaldo);
};

extern TDMQuadro03* DMQuadro03;
// The last period end handed to Imprimir.
extern QString dtFim;
