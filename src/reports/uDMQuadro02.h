#pragma once
// Statement 02: the outstanding commitments carried over from the years before the previous one,
// listed one by one: all of them, those fully paid and those cancelled, each list with its processed
// and non-processed amounts and a total line.

#include "platform/db/ClientDataSet.h"
#include "platform/db/SqlQuery.h"

#include <QDate>
#include <QObject>
#include <memory>

namespace report {
class Report;
}

class TDMQuadro02 : public QObject {
    Q_OBJECT
public:
    explicit TDMQuadro02(QObject* parent = nullptr);
    ~TDMQuadro02() override;

    QString ANO;
    QDate DATAI, DATAF;
    QString _DT1, _DT2;  // period start and end, dd/mm/yyyy
    QString _CbMes;      // "12 - Dezembro"
    int _gUnidade = 0;
    int _gPeriodo = 0;

    db::SqlQuery sqlaux, sqlRP_ANT, sqlRP_PAGO, sqlRP_CANC;
    db::ClientDataSet Cdsaux, cdsRP_ANT, cdsRP_PAGO, cdsRP_CANC;
    // The three lists the report prints: inscribed, paid, cancelled.
    db::ClientDataSet CdsTemp, CdsTemp2, CdsTemp3;
    std::unique_ptr<report::Report> Relatorio;

    // Checks, computes and previews; returns when the preview closes. Nothing is printed when a
    // check fails (its message has been shown).
    void Imprimir();
    void gera_receita_Despesa();
    // Fills the three work tables; DATA is 31 December of the previous year (dd.mm.yyyy). DTP, the
    // period end, is not read: the lists take the commitments' current paid and cancelled values.
    void RESTOS_NRP_RP(const QString& DATA, const QString& DTP);
    void ppDBText4Print() {}
    void RelatorioPreviewFormCreate() {}

    enum Lista { Inscritos, Pagos, Cancelados };
    // The SQL of one list for the previous year Yp.
    static QString SqlLista(Lista lista, const QString& Yp);
};

extern TDMQuadro02* dmQuadro02;
