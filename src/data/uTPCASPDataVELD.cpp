#include "data/uTPCASPDataVELD.h"

#include "data/BaseDados.h"
#include "platform/db/ClientDataSet.h"

db::SqlConnection* TPCASPDataVELD::getconexao() const
{
    if (_conexao)
        return _conexao;
    return dm ? &dm->Conexao : nullptr;
}

db::SqlConnection* TPCASPDataVELD::getconexaopcasp() const
{
    if (_conexaoPCASP)
        return _conexaoPCASP;
    return dm ? &dm->ConexaoPCASP : nullptr;
}

db::DataPacket TPCASPDataVELD::executa(db::SqlConnection* c, const QString& sql)
{
    // No connection at all: the empty answer, as for a connection of an unknown kind.
    if (!c)
        return db::DataPacket();
    // The client dataset runs the text on the connection (connecting it when closed) and keeps
    // every row; its packet stays valid after it is freed.
    db::ClientDataSet cds;
    cds.SetConnection(c);
    cds.CommandText = sql;
    cds.Open();
    db::DataPacket p = cds.Data();
    cds.Close();
    return p;
}

db::DataPacket TPCASPDataVELD::getData(const QString& sql)
{
    return executa(getconexaopcasp(), sql);
}

db::DataPacket TPCASPDataVELD::getDataVELD(const QString& sql)
{
    return executa(getconexao(), sql);
}
