#pragma once
// Statement 01: outstanding commitments (restos a pagar) by power, organ and resource source,
// computed into an in-memory work table and printed through the shared print routine.

#include "platform/db/ClientDataSet.h"
#include "platform/db/SqlQuery.h"

#include <QDate>
#include <QObject>
#include <functional>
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

    // The SQL of the six aggregate queries for the previous year Yp and period end DTP.
    static QString SqlAgregado(const QString& nome, const QString& Yp, const QString& DTP);

private:
    void SetCabecalhoAno(const QString& texto);
    void criarTabelaTrabalho();
};

extern TdmQuadro01* dmQuadro01;

// What the statements share.

// The two checks made before computing outstanding commitments: every commitment on an allocation
// "3211" must name its power and organ, and the modality of its economic category. When one fails
// its message is shown and true is returned: nothing is to be printed. `aux` runs the checks.
bool RestosPrerequisitoFalha(db::ClientDataSet& aux);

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
// hourglass the header and `calcula`, then the preview.
void ImprimeRestos(db::ClientDataSet& aux, report::Report& r, const std::function<void()>& calcula);

// The statement header: "MUNICIPIO: " and "EXERCÍCIO: " of the open header record (dm.cdsCabRel)
// into the report's labels CLI1 and pExercicio.
void CabecalhoQuadro(report::Report& r);
