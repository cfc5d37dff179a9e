/*
 * Creates Firebird databases through the client API and runs DDL scripts on a SqlConnection.
 * splitScript cuts a script into statements in one pass: it copies quoted text whole, drops
 * comments and cuts at the current terminator, which SET TERM replaces for the statements after
 * it. ExecuteScript then runs those statements in order and skips client-only commands.
 */
#include "platform/db/Firebird.h"

#include "platform/db/ClientLibrary.h"
#include "platform/db/SqlConnection.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <climits>
#include <ibase.h>

// Exported by the client library, though its header leaves it out: the lock folder it uses.
extern "C" void gds__prefix_lock(char* result, const char* name);

namespace db {

namespace {

// Doubles each single quote and wraps the text in quotes: O'Brien becomes 'O''Brien'.
QString quoted(const QString& s)
{
    QString q = s;
    q.replace(u'\'', QStringLiteral("''"));
    return u'\'' + q + u'\'';
}

}  // namespace

void CreateDatabase(const QString& database, const QString& user, const QString& password, const QString& charset,
                    int pageSize)
{
    // The character set goes in unquoted.
    const QString sql = QStringLiteral("CREATE DATABASE %1 USER %2 PASSWORD %3 PAGE_SIZE %4 DEFAULT CHARACTER SET %5")
                            .arg(quoted(database), quoted(user), quoted(password))
                            .arg(pageSize)
                            .arg(charset);
    const QByteArray utf8 = sql.toUtf8();
    ISC_STATUS_ARRAY status;
    isc_db_handle dbh = 0;
    isc_tr_handle trh = 0;
    // Run without an attachment, CREATE DATABASE leaves dbh attached to the new file, so the
    // handle is detached afterwards.
    if (isc_dsql_execute_immediate(status, &dbh, &trh, 0, utf8.constData(), SQL_DIALECT_V6, nullptr))
        RaiseStatus(status);
    isc_detach_database(status, &dbh);
}

namespace {

// Splits a script into statements, honouring quotes, comments and SET TERM.
QStringList splitScript(const QString& script)
{
    QStringList out;
    QString term = QStringLiteral(";");
    QString cur;
    const int n = int(script.size());
    int i = 0;
    auto flush = [&]() {
        const QString st = cur.trimmed();
        cur.clear();
        if (st.isEmpty())
            return;
        // A SET TERM statement, whose own terminator is already cut off, changes the terminator
        // and is not returned. "SET TERM ^ ;" read with ";" gives "SET TERM ^", and "^" ends
        // statements from then on.
        static const QRegularExpression setTerm(QStringLiteral(R"(^SET\s+TERM\s+(\S+)\s*$)"),
                                                QRegularExpression::CaseInsensitiveOption);
        const auto m = setTerm.match(st);
        if (m.hasMatch()) {
            term = m.captured(1);
            return;
        }
        out << st;
    };
    while (i < n) {
        const QChar c = script[i];
        // Quoted text is copied with its closing quote, so terminators and comment markers inside
        // it stay as they are; an unclosed quote runs to the end of the script.
        if (c == u'\'' || c == u'"') {
            const int start = i++;
            while (i < n && script[i] != c)
                ++i;
            ++i;
            cur += QStringView(script).mid(start, std::min(i, n) - start);
            continue;
        }
        if (c == u'-' && i + 1 < n && script[i + 1] == u'-') {
            while (i < n && script[i] != u'\n')
                ++i;
            continue;
        }
        // A block comment becomes one space so the words on either side stay apart; an unclosed
        // one ends the script.
        if (c == u'/' && i + 1 < n && script[i + 1] == u'*') {
            const int end = int(script.indexOf(QStringLiteral("*/"), i + 2));
            i = end < 0 ? n : end + 2;
            cur += u' ';
            continue;
        }
        // The terminator is matched exactly, case included.
        if (QStringView(script).mid(i, term.size()) == term) {
            i += int(term.size());
            flush();
            continue;
        }
        // "SET TERM ^ ;" ends with the current terminator: handled by flush()
        cur += c;
        ++i;
    }
    // Text after the last terminator is a statement too.
    flush();
    return out;
}

}  // namespace

void ExecuteScript(SqlConnection& connection, const QString& script)
{
    connection.Open();
    const QStringList statements = splitScript(script);
    for (const QString& st : statements) {
        const QString upper = st.toUpper();
        // The comparison is made in upper case, so "commit" is skipped as well.
        if (upper == QLatin1String("COMMIT") || upper == QLatin1String("COMMIT WORK") || upper.startsWith(QLatin1String("SET SQL DIALECT")) ||
            upper.startsWith(QLatin1String("SET NAMES")) || upper.startsWith(QLatin1String("SET AUTODDL")))
            continue;
        QSqlQuery q(connection.Database());
        // Executed as it stands: procedure bodies hold ":name" references that are not parameters.
        if (!q.exec(st)) {
            try {
                SqlConnection::RaiseError(q.lastError());
            } catch (const ESqlError& e) {
                // Keeps the SQL code and the lost-connection flag, and adds the first 200
                // characters of the statement.
                throw ESqlError(e.Message() + QStringLiteral("\nStatement: ") + st.left(200), e.SqlCode(),
                                e.LostConnection());
            }
        }
    }
}

QString EngineLockFolder()
{
    // the library's prefix is at most a path long, and the name added to it is empty
    char folder[2 * PATH_MAX + 2] = {};
    gds__prefix_lock(folder, "");
    // The bytes are read in the local file-name encoding.
    QString f = QFile::decodeName(folder);
    if (!f.endsWith(u'/'))
        f += u'/';
    return f;
}

}  // namespace db
