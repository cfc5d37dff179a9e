#pragma once
// Shared pieces of the catalogue's tests: answers built by hand, a data access that records every
// SQL text it is handed, and a rule object whose inner state the tests may read.

#include "catalogue/uTPCASP.h"
#include "platform/db/DataPacket.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <ostream>

// Texts in failure messages as text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace teste {

// A whole answer: column names, and rows of values (QString -> text, int -> integer, QByteArray
// -> blob; the type comes from the first value that is not null).
db::DataPacket Pacote(const QStringList& colunas, const QList<QVariantList>& linhas = {});

// Records each SQL text ('R' rules database, 'V' accounting database) and answers from rules:
// the last rule whose database matches and whose text occurs in the SQL wins. An SQL no rule
// answers raises, so a test sees every query it did not expect.
class FakeDados : public IPCASPDataAccess {
public:
    // With the answers a creation needs: one entity, PCASP in use, no tax number, no row in
    // ESTADOS_PCASP.
    FakeDados();
    void Responde(char banco, const QString& trecho, const db::DataPacket& resposta);
    void Falha(char banco, const QString& trecho, const QString& mensagem);
    void LimpaLog() { log.clear(); }
    QStringList Sqls(char banco) const;

    db::DataPacket getData(const QString& sql) override { return responde('R', sql); }
    db::DataPacket getDataVELD(const QString& sql) override { return responde('V', sql); }

    QList<QPair<char, QString>> log;

private:
    struct Regra {
        char banco;
        QString trecho;
        db::DataPacket resposta;
        QString falha;
    };
    db::DataPacket responde(char banco, const QString& sql);
    QList<Regra> regras_;
};

// Gives the tests the rule object's inner state and helpers.
class PCASPTeste : public TPCASP {
public:
    using TPCASP::TPCASP;
    using TPCASP::FiltraDB;
    using TPCASP::Peganumero;
    const QString& ufReceita() const { return F_UF_RECEITA; }
    const QString& ufDespesa() const { return F_UF_DESPESA; }
    const QString& ufPlano() const { return F_UF_PLANO; }
    bool planoPadrao() const { return FUtilizaPlanoPadrao; }
    bool pcaspAtivo() const { return FPCASPAtivo; }
    const QString& filtroFonte() const { return FFiltroFonte; }
    bool consultaPendente() const { return consultaPendente(*this); }
    bool cacheCarregado() const { return cacheCarregado(*this); }
    std::shared_ptr<IPCASPDataAccess> dados() const { return dados(*this); }
    // The same of any rule object (a copy made by Assign is a TPCASP, not one of these).
    static bool consultaPendente(const TPCASP& o) { return o.*(&PCASPTeste::FCunsultaUtilizaPcasp); }
    static bool cacheCarregado(const TPCASP& o);
    static std::shared_ptr<IPCASPDataAccess> dados(const TPCASP& o) { return o.*(&PCASPTeste::FDataAccess); }
};

// A rule object for a state and exercise on a fake data access (a new one when none is given).
std::shared_ptr<PCASPTeste> Cria(const QString& estado, const QString& exercicio,
                                 std::shared_ptr<FakeDados> dados = nullptr, int db = -1);

// The ESTADOS_PCASP row of a state with its three flags.
db::DataPacket EstadoPcasp(const QString& receita, const QString& despesa, const QString& plano);

}  // namespace teste

namespace teste {

// Reads a condition written as quoted pieces and alias names, the way the accounting texts are
// documented: "(" A ".FONRO IN (1,2) )" with A standing for an alias. Pieces join with nothing
// in between.
QString Notacao(const char* texto, const QList<QPair<QString, QString>>& aliases);

// Whether every parenthesis outside quotes closes one opened before.
bool Balanceado(const QString& sql);

}  // namespace teste
