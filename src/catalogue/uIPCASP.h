#pragma once
// The rule catalogue's contract: IPCASP answers questions about the public-sector chart of accounts
// and the balance matrix for one entity (state and exercise). Its data reaches it through
// IPCASPDataAccess. Holders share the objects through std::shared_ptr: an object lives while any
// holder keeps it. The order of the operations is the order the suite's modules call them by.

#include "catalogue/VELD.Types.h"
#include "platform/db/DataPacket.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <variant>

class QObject;

// The caller's list control handed to the filters and complements. Widgets go in as QObject*
// (QListWidget with checkable items, QTableView, QComboBox); the two plain lists by pointer
// (a list of whole numbers, a string list). Empty: no control.
using TComponente = std::variant<std::monostate, QObject*, QList<int>*, QStringList*>;

// The answer of an expense nature's accounting rule: the accounts and conditions of the debit and
// the credit of a commitment.
class IPCASPDespesaResult {
public:
    virtual ~IPCASPDespesaResult() = default;
    virtual QString contaDebito() const = 0;
    virtual QString filtroDebito() const = 0;
    virtual QString contaCredito() const = 0;
    virtual QString filtroCredito() const = 0;
    virtual void setContaDebito(const QString& Value) = 0;
    virtual void setContaCredito(const QString& Value) = 0;
    virtual void setFiltroDebito(const QString& Value) = 0;
    virtual void setFiltroCredito(const QString& Value) = 0;
};

// The answer of a revenue code's accounting rule.
class IPCASPReceitaResult {
public:
    virtual ~IPCASPReceitaResult() = default;
    virtual QString CONTA_BALCO_PATRIM_V() const = 0;
    virtual QString CONTA_BALCO_PATRIM_C() const = 0;
    virtual QString FILTRO_BALCO_PATRIM_V() const = 0;
    virtual QString FILTRO_BALCO_PATRIM_C() const = 0;
    virtual void setContaBALCO_PATRIM_V(const QString& Value) = 0;
    virtual void setContaBALCO_PATRIM_C(const QString& Value) = 0;
    virtual void setFiltroBALCO_PATRIM_V(const QString& Value) = 0;
    virtual void setFiltroBALCO_PATRIM_C(const QString& Value) = 0;
};

// How the catalogue reads its two databases: each call returns the whole answer, detached, with
// its columns also when it has no rows. Errors of the database propagate.
class IPCASPDataAccess {
public:
    virtual ~IPCASPDataAccess() = default;
    // The rules database.
    virtual db::DataPacket getData(const QString& sql) = 0;
    // The accounting database of the year.
    virtual db::DataPacket getDataVELD(const QString& sql) = 0;
};

class IPCASP {
public:
    virtual ~IPCASP() = default;

    /* 1 */ virtual int GetVersaoEvento() = 0;
    /* 2 */ virtual bool GetValidaVersaoEvento(int FVersao) = 0;
    /* 3 */ virtual std::shared_ptr<IPCASPDespesaResult> getFiltroDespesa(const QString& Catec) = 0;
    /* 4 */ virtual std::shared_ptr<IPCASPReceitaResult> getFiltroReceita(const QString& Codre) = 0;
    /* 5 */ virtual bool getEstadoUtilizaPcasp() = 0;
    /* 6 */ virtual bool getEstadoUtilizaSubdesdobro() = 0;
    /* 7 */ virtual bool getEstadoUtilizaPlanoPadrao() = 0;
    /* 8 */ virtual QString getReceitaUFPadrao() = 0;
    /* 9 */ virtual QString getDespesaUFPadrao() = 0;
    /* 10 */ virtual QString getPlanoUFPadrao() = 0;
    /* 11 */ virtual bool getNovoEmentarioReceita() = 0;
    /* 12 */ virtual int GetNivelReceita() = 0;
    /* 13 */ virtual QString GetMascaraReceita() = 0;
    /* 14 */ virtual QString GetMascaraFonteSTN() = 0;
    /* 15 */ virtual uint32_t getSubdesdobroLength(const QString& Uf) = 0;
    /* 16 */ virtual QString getPlanoRP_Virada(const QString& Balco) = 0;
    // 17 to 19: an invalid QVariant (no answer), a QString or a QStringList.
    /* 17 */ virtual QVariant getCampos_ContaCorrente(int ContaCorrente, const QString& Tipo) = 0;
    /* 18 */ virtual QVariant getCampos_Matriz(int ContaCorrente, const QString& Tipo) = 0;
    /* 19 */ virtual QVariant GetCampos_ContaCorrenteAL(int ContaCorrente, const QString& Tipo) = 0;
    // The file's contents (a QByteArray for a blob, a QString for a text), or an invalid QVariant.
    /* 20 */ virtual QVariant getArqAux(const QString& Arquivo) = 0;
    /* 21 */ virtual QString getFonteOrdinario(const QString& Tabela) = 0;
    /* 22 */ virtual bool ValidaNaturezaMSC(const QString& N, bool Analitica) = 0;
    /* 23 */ virtual QString FiltroNaturezaMSC(const QString& N, const QString& DEMP) = 0;
    /* 24 */ virtual QString GetFiltrosPadraoReceita(const QString& TabelaReceitaOrc, TypeFiltrosPadraoRec Retorno,
                                                     TComponente Componente) = 0;
    /* 25 */ virtual QString GetFiltrosPadraoCC(const QString& TabelaDesconDetalhe, TypeFiltrosPadraoCC Retorno,
                                                TComponente Componente) = 0;
    /* 26 */ virtual QString GetFiltrosPadraoDespesa(const QString& TabelaDespesaOrc,
                                                     const QString& TabelaDespesaEmpenho, TypeFiltrosPadrao Retorno,
                                                     TComponente Componente) = 0;
    /* 27 */ virtual bool GetObrigaMovimentoDiario(TypeMeses _Ref, const QString& _UG) = 0;
    /* 28 */ virtual bool GetComplementoFonteSTN(TComponente AComponente, const QString& AFonteSTN,
                                                 const QString& ADespesaReceita, const QString& AFUNCAOSUBFUNCAO,
                                                 const QString& ACODRE, int aTipoEntidade) = 0;
    /* 29 */ virtual bool GetComplementoFonteSTNCC(TComponente AComponente, const QString& AFonteSTN,
                                                   int aTipoEntidade) = 0;
    // The national natures of the exercise (CATEC, DESCRICAO, TIPO).
    /* 30 */ virtual db::DataPacket GetTabCatecMatriz() = 0;
    /* 31 */ virtual bool GetControlaEstoqueConsumoImediato(const QString& ACatec) = 0;
    /* 32 */ virtual bool GetContaControleRenuncia() = 0;
    // Copies this object's state into pObj, making a new object when pObj is empty.
    /* 33 */ virtual void Assign(std::shared_ptr<IPCASP>& pObj) = 0;
};
