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
    db::SqlQuery sqlaux2;
    db::ClientDataSet Cdsaux2;  // one query at a time of restos
    db::SqlQuery qrSQL;
    db::ClientDataSet CdsTemp;
    std::unique_ptr<report::Report> Relatorio;

    // Checks, computes and previews; returns when the preview closes. Nothing is printed when a
    // check fails (its message has been shown).
    void Imprimir();
    void gera_receita_Despesa();
    void RESTOS_NRP_RP(const QString& DATA, const QString& DTP);
    void ppDBText4Print();
    // The earlier computation, kept beside the current one; nothing calls it. Same arguments as
    // RESTOS_NRP_RP; fills CdsTemp with the powers and organs of block I, the powers of block II
    // (intra-budget) and the closing total.
    void restos(const QString& data, const QString& dtp);
    // The lists and the fourteen one-value queries of restos (n = 1..14) for organ or power O.
    static QString SqlRestosLista(bool comOrgaos);
    static QString SqlRestos(int n, const QString& O, const QString& Yp, const QString& Y, const QString& DTP);

    // The SQL texts of the computation: the organ list, the organ types, the entity type of a power
    // (its code as digits) and the six aggregate queries (named after their client datasets) for the
    // previous year Yp and the period end DTP.
    static QString SqlOrgaos();
    static QString SqlTiposOrgao();
    static QString SqlTipoEntidade(const QString& poder);
    static QString SqlAgregado(const QString& nome, const QString& Yp, const QString& DTP);

private:
    void SetCabecalhoAno(const QString& texto);
    // How the messages name the column of a work-table amount (DaColuna of its caption).
    QString coluna(const char* campo) const;
    void criarTabelaTrabalho();
};

extern TdmQuadro01* dmQuadro01;
