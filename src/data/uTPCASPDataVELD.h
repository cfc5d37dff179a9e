#pragma once
// The catalogue's data access of this program: runs a query on the rules database or on the
// accounting database and hands back the whole answer. Without connections of its own it uses the
// data module's (dm->ConexaoPCASP and dm->Conexao), which connect on first use.

#include "catalogue/uIPCASP.h"

namespace db {
class SqlConnection;
}

class TPCASPDataVELD : public IPCASPDataAccess {
public:
    // Connections are not owned; either may be null (the data module's is used then).
    explicit TPCASPDataVELD(db::SqlConnection* conexao = nullptr, db::SqlConnection* conexaoPCASP = nullptr)
        : _conexao(conexao), _conexaoPCASP(conexaoPCASP)
    {
    }

    db::SqlConnection* getconexao() const;
    db::SqlConnection* getconexaopcasp() const;

    db::DataPacket getData(const QString& sql) override;
    db::DataPacket getDataVELD(const QString& sql) override;

private:
    static db::DataPacket executa(db::SqlConnection* c, const QString& sql);
    db::SqlConnection* _conexao;
    db::SqlConnection* _conexaoPCASP;
};
