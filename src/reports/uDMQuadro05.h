#pragma once
// Statement 05: the additional credits opened in the exercise. Block A the supplementary credits
// by decree, block B the special and extraordinary credits by law and decree, each with the source
// of its funds, and block C the movement of the budget allocation from the initial budget to the
// final one.

#include "platform/db/ClientDataSet.h"
#include "platform/db/SqlQuery.h"

#include <QObject>
#include <memory>

namespace report {
class Report;
}

class TDMQuadro05 : public QObject {
    Q_OBJECT
public:
    explicit TDMQuadro05(QObject* parent = nullptr);
    ~TDMQuadro05() override;

    db::SqlQuery sqlQuadro5A, sqlQuadro5B, sqlQuadro5C;
    db::ClientDataSet cdsQuadro5A, cdsQuadro5B, cdsQuadro5C;
    std::unique_ptr<report::Report> Relatorio;

    // Opens the three blocks (the whole year's database, no period) and previews; returns when the
    // preview closes.
    void Imprimir();
    // Before-print handler of block C's title band: fills its seven items from block C's rows.
    void ppTitleBand3BeforePrint();

    static QString SqlQuadro5A();
    static QString SqlQuadro5B();
    static QString SqlQuadro5C();
    // The budget law's number, for block A's title.
    static QString SqlLei();
};

extern TDMQuadro05* DMQuadro05;
