/*
 * Declares the entity register: a borrowed connection with four datasets, the entity row that
 * refreshConnection loads and the plain getters return, and calls that answer with fresh queries,
 * except TRAVA, TRAVADIARIO and the CONFIG_VELD parameters, which are kept in memory once read.
 * Copying is deleted.
 */
#pragma once
// The entity register: the entity's row of CADCLI, the multi-entity condition, module parameters
// of CONFIG_VELD, single columns of CADCLI, and the upgrades of older CADCLI/TABEMPRESA tables.

#include "platform/db/ClientDataSet.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlQuery.h"

#include <QString>

class TCadCli {
public:
    // Bound to `_Conexao` (not owned); `_db` the entity number, -1 for none.
    TCadCli(db::SqlConnection* _Conexao, int _db);
    ~TCadCli();
    TCadCli(const TCadCli&) = delete;
    TCadCli& operator=(const TCadCli&) = delete;

    void refreshConnection(int _db);
    // " [ WORD ] [ALIAS.]DB = n " for a multi-entity schema, else "".
    QString FiltraDB(const QString& ALIAS, const QString& TPFILTRO);
    void setContextoDB(db::SqlConnection* _Conexao);
    QString GetCampo(const QString& campo);
    void SetCampo(const QString& campo, const QString& valor);
    QString RETORNA_PARAMETRO(const QString& MODULO, const QString& PARAMETRO);
    void FECHA_CDS_PARAMETRO();

    const QString& Exercicio() const { return FExercicio; }
    const QString& Estado() const { return FEstado; }
    const QString& CNPJ() const { return FCNPJ; }
    bool SEMXML() const { return FSEMXML; }
    bool CARREGAXML() const { return FCarregaXML; }
    const QString& CLNT1() const { return FCLNT1; }
    int CICLO_PPA() const { return FCicloPPA; }
    bool CONTROLE_RESERVA() const { return FCONTROLE_RESERVA; }
    const QString& CIDADE() const { return FCidade; }
    const QString& ENDERECO() const { return FENDERECO; }
    bool PCASP() const { return FPCASP; }
    const QString& Cidade_IBGE() const { return FCidade_IBGE; }
    int NROSCRIPT() const { return vNROSCRIPT; }
    bool GeraOrdemCreditoAutomatico() const { return FOrdcre; }

    QString Empresa();
    QString EmpresaTipo();
    bool EstruturaDB();
    int DB();
    bool Implantado();
    QString TRAVA();
    void setTRAVA(const QString& v);
    QString TRAVADIARIO();
    void setTRAVADIARIO(const QString& v);

private:
    void GetParametros();
    QString cachedColumn(QString& cache, const QString& column);
    QString scalar(const QString& sql, const QString& column);

    // -1 until VERSAO has been read; EstruturaDB treats any number of 0 or more as already read,
    // and refreshConnection resets it for a negative entity.
    int vNROSCRIPT = -1;
    db::SqlQuery FQuery;
    db::SqlQuery FQryAux;
    db::SqlQuery FSqlConfig_VELD;
    // Holds the entity's CONFIG_VELD rows between RETORNA_PARAMETRO calls, fed by FSqlConfig_VELD.
    db::ClientDataSet FCdsConfig_VELD;
    db::SqlConnection* FConexao;
    // True once GetParametros has loaded the row for FDB; until then the getters return their
    // defaults.
    bool FAtualizado = false;
    QString FExercicio;
    QString FEstado;
    QString FCNPJ;
    bool FSEMXML = false;
    QString FCLNT1;
    int FCicloPPA = 0;
    bool FCONTROLE_RESERVA = false;
    QString FCidade;
    QString FENDERECO;
    bool FPCASP = false;
    QString FCidade_IBGE;
    bool FEstruturaDB = false;
    int FDB = -1;
    bool FImplantado = false;
    // Filled on first read by TRAVA() and TRAVADIARIO(); blank means not yet read.
    QString FTRAVA;
    QString FTRAVADIARIO;
    bool FCarregaXML = false;
    bool FOrdcre = false;
};
