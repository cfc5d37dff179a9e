#pragma once
// TPCASP, the rule object of one entity (state, exercise and, in a database holding several
// entities, its number), and the value types and per-state tables it works with.

#include "catalogue/CamposContaCorrente.h"
#include "catalogue/uIPCASP.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace db {
class ClientDataSet;
}

// The 27 federation units in alphabetical order.
enum TPCASPUF : uint8_t {
    UfAC, UfAL, UfAM, UfAP, UfBA, UfCE, UfDF, UfES, UfGO, UfMA, UfMG, UfMS, UfMT, UfPA,
    UfPB, UfPE, UfPI, UfPR, UfRJ, UfRN, UfRO, UfRR, UfRS, UfSC, UfSE, UfSP, UfTO,
};
constexpr int kNumUF = UfTO + 1;

// The two-letter codes in the order of TPCASPUF.
const QStringList& UFStrings();
// The unit of a code, letter case of the ASCII letters ignored ("mg" is UfMG, "ſp" is none); no
// value for a code that is none of the 27. Per-state tables answer such a code with the value most
// states have.
std::optional<TPCASPUF> StringToUF(const QString& code);

template <typename T>
using TPorUF = std::array<T, kNumUF>;

// Digits kept of a dotless revenue code, by the exercise the table is in force for.
extern const TPorUF<int> TPCASPCodre;      // 2017 and earlier
extern const TPorUF<int> TPCASPCodre2018;  // 2018
extern const TPorUF<int> TPCASPCodre2019;  // 2019 and 2020
extern const TPorUF<int> TPCASPCodre2021;  // 2021 and later
// The sub-breakdown appended to an expense nature that has none.
extern const TPorUF<const char*> TPCASPSubdesdobroDespesa;

// An expense nature: category, group, modality, element, breakdown and sub-breakdown.
class TCatec {
public:
    explicit TCatec(const QString& Value);
    QString Categoria, Grupo, Modalidade, Elemento, Desdobro, Subdesdobro;
    // Display form, "3.3.90.30" with the breakdowns that are present.
    QString ToString() const;
    // Key form of the rules database: the digits, with the state's default sub-breakdown when the
    // nature has none. _Exerc is not used.
    QString ToString(std::optional<TPCASPUF> Uf, const QString& _Exerc) const;
};

// A revenue code.
class TCodre {
public:
    explicit TCodre(const QString& Value) : Codre(Value) {}
    QString Codre;
    // Key form: the dotless code cut to the state's length for the exercise (a number).
    QString ToString(std::optional<TPCASPUF> Uf, const QString& _Exerc) const;
};

class TPCASPDespesaResult : public IPCASPDespesaResult {
public:
    QString contaDebito() const override { return FContaDebito; }
    QString filtroDebito() const override { return FFiltroDebito; }
    QString contaCredito() const override { return FContaCredito; }
    QString filtroCredito() const override { return FFiltroCredito; }
    void setContaDebito(const QString& Value) override { FContaDebito = Value; }
    void setContaCredito(const QString& Value) override { FContaCredito = Value; }
    void setFiltroDebito(const QString& Value) override { FFiltroDebito = Value; }
    void setFiltroCredito(const QString& Value) override { FFiltroCredito = Value; }

private:
    QString FFiltroCredito, FFiltroDebito, FContaCredito, FContaDebito;
};

class TPCASPReceitaResult : public IPCASPReceitaResult {
public:
    QString CONTA_BALCO_PATRIM_V() const override { return FCONTA_BALCO_PATRIM_V; }
    QString CONTA_BALCO_PATRIM_C() const override { return FCONTA_BALCO_PATRIM_C; }
    QString FILTRO_BALCO_PATRIM_V() const override { return FFILTRO_BALCO_PATRIM_V; }
    QString FILTRO_BALCO_PATRIM_C() const override { return FFILTRO_BALCO_PATRIM_C; }
    void setContaBALCO_PATRIM_V(const QString& Value) override { FCONTA_BALCO_PATRIM_V = Value; }
    void setContaBALCO_PATRIM_C(const QString& Value) override { FCONTA_BALCO_PATRIM_C = Value; }
    void setFiltroBALCO_PATRIM_V(const QString& Value) override { FFILTRO_BALCO_PATRIM_V = Value; }
    void setFiltroBALCO_PATRIM_C(const QString& Value) override { FFILTRO_BALCO_PATRIM_C = Value; }

private:
    QString FCONTA_BALCO_PATRIM_V, FFILTRO_BALCO_PATRIM_V, FCONTA_BALCO_PATRIM_C, FFILTRO_BALCO_PATRIM_C;
};

// The tax number ("NNNNNNNN/NNNN-NN") of the one entity in Minas Gerais whose current-account
// tables, up to 2017, join the source group and code; empty (the default): no entity has it.
extern QString CGCFonteAgrupadaMG;

class TPCASP : public IPCASP {
public:
    // Reads the entity's register and the state's defaults. Raises when the accounting database
    // holds several entities and _DB is negative, on a database error, or when Exercicio is not a
    // number; nothing of the object is left behind then.
    TPCASP(const QString& Estado, const QString& Exercicio, std::shared_ptr<IPCASPDataAccess> DataAccess, int _DB);
    ~TPCASP() override;
    TPCASP(const TPCASP&) = delete;
    TPCASP& operator=(const TPCASP&) = delete;

    int GetVersaoEvento() override;
    bool GetValidaVersaoEvento(int FVersao) override;
    std::shared_ptr<IPCASPDespesaResult> getFiltroDespesa(const QString& Catec) override;
    std::shared_ptr<IPCASPReceitaResult> getFiltroReceita(const QString& Codre) override;
    bool getEstadoUtilizaPcasp() override;
    bool getEstadoUtilizaSubdesdobro() override;
    bool getEstadoUtilizaPlanoPadrao() override { return FUtilizaPlanoPadrao; }
    QString getReceitaUFPadrao() override { return F_UF_RECEITA; }
    QString getDespesaUFPadrao() override { return F_UF_DESPESA; }
    QString getPlanoUFPadrao() override { return F_UF_PLANO; }
    bool getNovoEmentarioReceita() override;
    int GetNivelReceita() override;
    QString GetMascaraReceita() override;
    QString GetMascaraFonteSTN() override;
    uint32_t getSubdesdobroLength(const QString& Uf) override;
    QString getPlanoRP_Virada(const QString& Balco) override;
    QVariant getCampos_ContaCorrente(int ContaCorrente, const QString& Tipo) override;
    QVariant getCampos_Matriz(int ContaCorrente, const QString& Tipo) override;
    QVariant GetCampos_ContaCorrenteAL(int ContaCorrente, const QString& Tipo) override;
    QVariant getArqAux(const QString& Arquivo) override;
    QString getFonteOrdinario(const QString& Tabela) override;
    bool ValidaNaturezaMSC(const QString& N, bool Analitica) override;
    QString FiltroNaturezaMSC(const QString& N, const QString& DEMP) override;
    QString GetFiltrosPadraoReceita(const QString& TabelaReceitaOrc, TypeFiltrosPadraoRec Retorno,
                                    TComponente Componente) override;
    QString GetFiltrosPadraoCC(const QString& TabelaDesconDetalhe, TypeFiltrosPadraoCC Retorno,
                               TComponente Componente) override;
    QString GetFiltrosPadraoDespesa(const QString& TabelaDespesaOrc, const QString& TabelaDespesaEmpenho,
                                    TypeFiltrosPadrao Retorno, TComponente Componente) override;
    bool GetObrigaMovimentoDiario(TypeMeses _Ref, const QString& _UG) override;
    bool GetComplementoFonteSTN(TComponente AComponente, const QString& AFonteSTN, const QString& ADespesaReceita,
                                const QString& AFUNCAOSUBFUNCAO, const QString& ACODRE, int aTipoEntidade) override;
    bool GetComplementoFonteSTNCC(TComponente AComponente, const QString& AFonteSTN, int aTipoEntidade) override;
    db::DataPacket GetTabCatecMatriz() override;
    bool GetControlaEstoqueConsumoImediato(const QString& ACatec) override;
    bool GetContaControleRenuncia() override;
    void Assign(std::shared_ptr<IPCASP>& pObj) override;

protected:
    // The empty object Assign fills: empty texts, flags off, FDB 0, no data access, no cache.
    TPCASP();

    // The entity-number condition of a query (" WHERE DB = 3 "), empty when no number was given.
    QString FiltraDB(const QString& ALIAS, const QString& TPFILTRO) const;
    // The decimal digits of X in order.
    static QString Peganumero(const QString& X);
    // The exercise as a number; a text that is not one raises EConvertError.
    int Ano() const;

    // Pieces of the standard filters (one member's condition).
    QString condicaoDespesa(TypeFiltrosPadrao f, const QString& A, const QString& B) const;
    QString condicaoCC(TypeFiltrosPadraoCC f, const QString& T) const;
    QString condicaoReceita(TypeFiltrosPadraoRec f, const QString& T) const;

    std::shared_ptr<IPCASPDataAccess> FDataAccess;
    bool FPCASPAtivo = false;
    QString FExercicio;
    int32_t FDB = 0;
    std::unique_ptr<db::ClientDataSet> _CdsNMSC;
    QString FEstado;
    QString FFiltroFonte;
    bool FUtilizaPcasp = false;
    bool FUtilizaPlanoPadrao = false;
    bool FCunsultaUtilizaPcasp = false;
    QString F_UF_RECEITA;
    QString F_UF_DESPESA;
    QString F_UF_PLANO;

private:
    // What the current-account field tables read of this object.
    catalogue::CamposContexto camposContexto();
    void _getEstadoPadrao();
    void carregaNaturezas();
};
