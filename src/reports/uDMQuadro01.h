#pragma once
// Statement 01: outstanding commitments (restos a pagar) by power, organ and resource source,
// computed into an in-memory work table and printed through the shared print routine.

#include "platform/db/ClientDataSet.h"
#include "platform/db/SqlQuery.h"

#include <QDate>
#include <QObject>
#include <memory>

namespace report {
class Report;
}

class TdmQuadro01 : public QObject {
    Q_OBJECT
public:
    explicit TdmQuadro01(QObject* parent = nullptr);
    ~TdmQuadro01() override;

    QString ANO;
    QDate DATAI, DATAF;
    bool Segunda = false;
    QString _DT1, _DT2;      // period start and end, dd/mm/yyyy
    QString _CbMes;          // "12 - Dezembro"
    int _gUnidade = 0;       // 1 = thousands, otherwise units
    int _gPeriodo = 0;

    db::SqlQuery sqlaux, sqlaux3, sqlRP_ANT, sqlRP_EXER, sqlRP_CANC, sqlRP_PAGO, sqlRP_LIQ, sqlRP_APAGAR;
    db::ClientDataSet Cdsaux, cdsaux3, cdsRP_ANT, cdsRP_EXER, cdsRP_CANC, cdsRP_PAGO, cdsRP_LIQ, cdsRP_APAGAR;
    db::SqlQuery qrSQL;
    db::ClientDataSet CdsTemp;
    std::unique_ptr<report::Report> Relatorio;

    // Checks, computes and previews; returns when the preview closes. Nothing is printed when a
    // check fails (its message has been shown).
    void Imprimir();
    void gera_receita_Despesa();
    void RESTOS_NRP_RP(const QString& DATA, const QString& DTP);
    void ppDBText4Print();
    // The earlier computation, kept beside the current one; nothing calls it.
    void restos();

    // The SQL of the six aggregate queries for the previous year Yp and period end DTP.
    static QString SqlAgregado(const QString& nome, const QString& Yp, const QString& DTP);

private:
    bool prerequisitoFalha(const QString& ultimaCondicao, const QString& linhaDoMeio);
    void SetCabecalhoAno(const QString& texto);
    void criarTabelaTrabalho();
};

extern TdmQuadro01* dmQuadro01;
