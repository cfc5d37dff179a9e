#pragma once
// The data module: the three database connections, the entity datasets that windows and
// statements read, the entity register, the rule object and the shared print routine.

#include "platform/db/ClientDataSet.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlQuery.h"

#include <QObject>
#include <QString>
#include <memory>

class TCadCli;
class IPCASP;

namespace report {
class Report;
}

class Tdm : public QObject {
    Q_OBJECT
public:
    // Creates the components and runs DataModuleCreate; an error there goes to the application's
    // exception event and the creation completes without the later steps.
    explicit Tdm(QObject* parent = nullptr);
    ~Tdm() override;

    db::SqlQuery qrAux;
    db::SqlQuery sqlAUX;
    db::ClientDataSet cdsAUX;
    db::SqlConnection Conexao;
    db::SqlQuery sqlCabRel;
    db::ClientDataSet cdsCabRel;
    db::SqlConnection ConexaoPCASP;
    db::SqlQuery sqlCliente;
    db::ClientDataSet qrCliente;
    db::SqlConnection ConexaoAnt;
    db::SqlQuery sqlEntidade;
    db::ClientDataSet cdsEntidade;
    TCadCli* CadCli = nullptr;
    std::shared_ptr<IPCASP> PCASP_OBJ;
    QString DmINICIO;
    QString DmFIM;

    void DataModuleCreate();
    void ConexaoBeforeConnect(db::SqlConnection& Sender);
    void ConexaoAntBeforeConnect(db::SqlConnection& Sender);
    void ConexaoPCASPBeforeConnect(db::SqlConnection& Sender);

    // The shared print routine: applies the settings every statement shares and prints the report
    // to its device (the preview for the statements).
    void RBPrint(report::Report& R);

    // The SQL text of cdsCabRel, exactly as stored.
    static const QString CabRelSql;

private:
    // Steps of DataModuleCreate that belong to the rule catalogue: create the rule object for the
    // entity's state and exercise and ask it for the state of the chart of accounts.
    void CreateRuleObject(const QString& estado, const QString& exercicio);
    static void setCommonParams(db::SqlConnection& c);
};

extern Tdm* dm;

// Globals of the data module's unit.
extern QString ResolucaoPI;
extern QString mexer;        // the exercise, four digits
extern QString ANO;
extern QString ANOSCHEMA;
extern QString VELD_LOGIN;   // the signed-in user's login; nothing in this program assigns it
extern QString VERSAO_DIARIO;
extern QString VERSAO_EVENTOS;
extern QString Exercicio;
extern QString UfPlano;
extern QString ArquivoWeb;
// Clears the ten texts (end of the program).
void ClearDataModuleGlobals();
