#pragma once
// Helpers the parts of TPCASP share.

#include "platform/db/ClientDataSet.h"

#include <QString>

namespace catalogue::detail {

// A value written into SQL between single quotes, embedded quotes doubled.
inline QString QuotedStr(const QString& s)
{
    QString q = s;
    q.replace(u'\'', QLatin1String("''"));
    return u'\'' + q + u'\'';
}

// The inside of QuotedStr, for texts the SQL already puts between quotes.
inline QString SemAspas(const QString& s)
{
    QString q = s;
    return q.replace(u'\'', QLatin1String("''"));
}

// A scratch in-memory table holding one answer.
class Resposta {
public:
    explicit Resposta(const db::DataPacket& p) { cds_.SetData(p); }
    db::ClientDataSet& cds() { return cds_; }
    bool vazia() const { return cds_.IsEmpty(); }
    // The first row's value of a column as text ("" without rows).
    QString texto(const QString& coluna) const { return cds_.FieldByName(coluna)->AsString(); }
    QString texto(int coluna) const { return cds_.Fields(coluna)->AsString(); }

private:
    db::ClientDataSet cds_;
};

}  // namespace catalogue::detail
