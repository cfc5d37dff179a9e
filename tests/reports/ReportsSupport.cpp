/*
 * Helpers that the statement tests call directly. They take a row-by-row text fingerprint of a
 * database over a separate connection, format amounts the way the statements print them, and pick
 * lines or amounts out of a PDF's extracted text. They also check whether either wait box is still
 * alive.
 */
#include "ReportsSupport.h"

#include "forms/UAguardeVista.h"
#include "forms/aguarde.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlQuery.h"
#include "platform/rtl/Convert.h"

#include <QApplication>
#include <QRegularExpression>
#include <QWidget>

namespace rep {

QString Fingerprint(const QString& database)
{
    db::SqlConnection conn;
    test::Connect(conn, database);
    db::SqlQuery tables(&conn);
    // Only user tables: system relations and views are left out, and ordering by name keeps the
    // fingerprint's table order stable.
    tables.SetSQL(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                 "WHERE RDB$SYSTEM_FLAG = 0 AND RDB$VIEW_BLR IS NULL ORDER BY 1"));
    QStringList names;
    for (tables.Open(); !tables.Eof(); tables.Next())
        names << tables.RawValue(0).toString();
    tables.Close();
    QString out;
    for (const QString& t : names) {
        db::SqlQuery q(&conn);
        q.SetSQL(QStringLiteral("SELECT * FROM ") + t);
        const db::DataPacket p = q.FetchAll();
        QStringList rows;
        if (p.rows)
            for (const db::Row& r : *p.rows) {
                QStringList cells;
                for (const QVariant& v : r)
                    cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
                rows << cells.join(u'|');
            }
        // Rows are sorted so the fingerprint does not depend on the order the server returns them
        // in.
        rows.sort();
        // Each table gives "NAME: count", then its rows; an empty table shows "0" and a blank
        // line.
        out += t + QStringLiteral(": ") + QString::number(rows.size()) + u'\n' + rows.join(u'\n') + u'\n';
    }
    conn.Close();
    return out;
}

QString Money(double v)
{
    return rtl::FormatFloat(QStringLiteral("#,0.00;-#,0.00"), v);
}

QStringList AmountsOnLine(const QString& pageText, const QStringList& marks)
{
    // Matches amounts such as "50,00", "-70,00" or "3.420,00", where dots group thousands and a
    // comma precedes two digits.
    static const QRegularExpression amount(QStringLiteral("-?\\d{1,3}(?:\\.\\d{3})*,\\d\\d"));
    for (const QString& line : pageText.split(u'\n')) {
        bool all = true;
        for (const QString& m : marks)
            all = all && line.contains(m);
        if (!all)
            continue;
        QStringList out;
        for (auto it = amount.globalMatch(line); it.hasNext();)
            out << it.next().captured();
        // Only the first line holding every mark counts; with no marks, the first line matches.
        return out;
    }
    return {};
}

QStringList Linhas(const QString& texto, const QString& parte)
{
    QStringList l;
    for (const QString& linha : texto.split(u'\n'))
        if (linha.simplified().contains(parte))
            l << linha.simplified();
    return l;
}

bool WaitBoxAlive()
{
    // The globals are checked first, then the top-level widgets, which catches a box that still
    // exists after its global was cleared.
    if (frmAguardeVista || frmaguarde)
        return true;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TfrmAguardeVista*>(w) || qobject_cast<Tfrmaguarde*>(w))
            return true;
    return false;
}

}  // namespace rep
