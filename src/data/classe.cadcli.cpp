/*
 * Keeps the current entity's settings from CADCLI and reads or writes single CADCLI columns and
 * CONFIG_VELD parameters, all on one borrowed connection. refreshConnection is the entry point: it
 * opens the connection, sets the server-side entity context and, once per entity, adds any missing
 * upgrade columns before loading the entity row into the fields behind the getters. Every query is
 * narrowed by FiltraDB, which adds a "DB = n" condition only when EstruturaDB finds the schema
 * number in VERSAO above the multi-entity threshold; that number is read once and kept in
 * vNROSCRIPT. FQuery is shared by the loading, the scalar lookups and the schema check, so each
 * use closes it before and after.
 */
#include "data/classe.cadcli.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// Turns a value into an SQL string literal by doubling each single quote: O'Brien becomes
// 'O''Brien', and an empty value becomes ''.
QString quoteSql(const QString& v)
{
    QString q = v;
    q.replace(u'\'', QStringLiteral("''"));
    return u'\'' + q + u'\'';
}

// One column that older databases may lack, with the ALTER statement that adds it.
struct Upgrade {
    const char* table;
    const char* column;
    const char* statement;
};

// Columns that GetParametros adds when absent, run in this order; each pair must also appear in
// the RDB$RELATION_FIELDS query there, or it would always look absent and its ALTER would be run
// on every load.
const Upgrade kUpgrades[] = {
    {"CADCLI", "EST", "ALTER TABLE CADCLI ADD EST VARCHAR(2)"},
    {"CADCLI", "MEXER", "ALTER TABLE CADCLI ADD MEXER VARCHAR(4)"},
    {"CADCLI", "CGC", "ALTER TABLE CADCLI ADD CGC VARCHAR(18)"},
    {"CADCLI", "CLNT1", "ALTER TABLE CADCLI ADD CLNT1 VARCHAR(80)"},
    {"CADCLI", "CONTROLE_RESERVA", "ALTER TABLE CADCLI ADD CONTROLE_RESERVA VARCHAR(1)"},
    {"CADCLI", "CID", "ALTER TABLE CADCLI ADD CID VARCHAR(30)"},
    {"CADCLI", "SEMXML", "ALTER TABLE CADCLI ADD SEMXML VARCHAR(1)"},
    {"CADCLI", "CICLO_PPA", "ALTER TABLE CADCLI ADD CICLO_PPA INTEGER"},
    {"CADCLI", "PCASP", "ALTER TABLE CADCLI ADD PCASP VARCHAR(1)"},
    {"CADCLI", "CIDADE_IBGE", "ALTER TABLE CADCLI ADD CIDADE_IBGE VARCHAR(7)"},
    {"CADCLI", "CARREGA_XML", "ALTER TABLE CADCLI ADD CARREGA_XML VARCHAR(1)"},
    {"CADCLI", "EMPRESA", "ALTER TABLE CADCLI ADD EMPRESA INTEGER"},
    {"TABEMPRESA", "TIPO", "ALTER TABLE TABEMPRESA ADD TIPO INTEGER"},
};

}  // namespace

TCadCli::TCadCli(db::SqlConnection* _Conexao, int _db)
    : FQuery(_Conexao, QStringLiteral("FQuery")),
      FQryAux(_Conexao, QStringLiteral("FQryAux")),
      FSqlConfig_VELD(_Conexao, QStringLiteral("FSqlConfig_VELD")),
      FCdsConfig_VELD(QStringLiteral("FCdsConfig_VELD")),
      FConexao(_Conexao),
      FDB(_db)
{
    // FDB already equals _db, so this call does not clear FAtualizado; it opens the connection for
    // an entity of 0 or more and loads the parameters.
    refreshConnection(_db);
}

TCadCli::~TCadCli()
{
    FQuery.Close();
    FQryAux.Close();
    FCdsConfig_VELD.Close();
    FSqlConfig_VELD.Close();
}

void TCadCli::refreshConnection(int _db)
{
    // A different entity invalidates the loaded row, so GetParametros reads it again below.
    if (_db != FDB) {
        FAtualizado = false;
        FDB = _db;
    }
    // A negative entity leaves the connection as it is and clears the schema number, so the next
    // EstruturaDB reads VERSAO again.
    if (_db < 0)
        vNROSCRIPT = -1;
    else if (!FConexao->Connected())
        FConexao->Open();
    // Context and parameters need an open connection; when it stays closed the getters keep their
    // previous values.
    if (FConexao->Connected()) {
        setContextoDB(FConexao);
        GetParametros();
    }
}

bool TCadCli::EstruturaDB()
{
    // The cached answer is returned while disconnected or once vNROSCRIPT holds a number of 0 or
    // more; only a negative one triggers the VERSAO read.
    if (!FConexao->Connected() || vNROSCRIPT >= 0)
        return FEstruturaDB;
    FEstruturaDB = false;
    FQuery.Close();
    FQuery.SetSQL(QStringLiteral("SELECT NROSCRIPT FROM VERSAO"));
    FQuery.Open();
    if (!FQuery.Eof()) {
        vNROSCRIPT = FQuery.FieldByName(QStringLiteral("NROSCRIPT"))->AsInteger();
        // A schema number of 15344 gives true, 15343 false. An empty VERSAO leaves vNROSCRIPT at
        // -1, so the read is repeated on the next call.
        FEstruturaDB = vNROSCRIPT > 15343;
    }
    FQuery.Close();
    return FEstruturaDB;
}

int TCadCli::DB()
{
    // -1 means no entity filter. DB() and so FiltraDB may run the VERSAO query on FQuery, so they
    // must not be called while FQuery holds a result still to be read.
    return EstruturaDB() ? FDB : -1;
}

QString TCadCli::FiltraDB(const QString& ALIAS, const QString& TPFILTRO)
{
    const int n = DB();
    // Not multi-entity: the whole condition disappears, including its WHERE or AND word.
    if (n < 0)
        return QString();
    // Example: ALIAS "CC", TPFILTRO "WHERE", entity 3 gives "  WHERE CC.DB = 3 "; the leading
    // blank lets it follow a table name directly, the trailing one lets more SQL follow.
    QString s = QStringLiteral(" ");
    if (!TPFILTRO.trimmed().isEmpty())
        s += u' ' + TPFILTRO.trimmed() + u' ';
    if (!ALIAS.trimmed().isEmpty())
        s += ALIAS.trimmed() + u'.';
    return s + QStringLiteral("DB = ") + QString::number(n) + u' ';
}

void TCadCli::setContextoDB(db::SqlConnection* _Conexao)
{
    if (!_Conexao || !_Conexao->Connected())
        return;
    // A separate query, so FQuery is untouched; the context value is FDB as text, -1 included.
    try {
        db::SqlQuery q(_Conexao);
        // Firebird takes the statement without the terminator that scripts put after it.
        q.SetSQL(QStringLiteral("EXECUTE PROCEDURE SET_CONTEXTO('_DB', '") + QString::number(FDB) +
                 QStringLiteral("')"));
        q.ExecSQL();
    } catch (...) {
        // a database without the context procedure works on its single entity
    }
}

void TCadCli::GetParametros()
{
    // Runs once per entity: FAtualizado is cleared only by refreshConnection when the entity
    // changes.
    if (!FConexao->Connected() || FAtualizado)
        return;
    // Closing the parameter dataset makes RETORNA_PARAMETRO reopen it with the current entity's
    // filter.
    FCdsConfig_VELD.Close();
    FSqlConfig_VELD.Close();
    // An error from the catalogue read or from any ALTER ends the whole upgrade step, leaving the
    // later ALTERs unrun; the row is loaded below anyway.
    try {
        FQuery.Close();
        FQuery.SetSQL(QStringLiteral(
            "SELECT TRIM(RDB$RELATION_NAME) AS TBL, TRIM(RDB$FIELD_NAME) AS CLMN FROM RDB$RELATION_FIELDS "
            "WHERE (RDB$RELATION_NAME = 'CADCLI' AND RDB$FIELD_NAME IN ('EST', 'MEXER', 'CGC', 'CLNT1', "
            "'CONTROLE_RESERVA', 'CID', 'SEMXML', 'CICLO_PPA', 'PCASP', 'CIDADE_IBGE', 'CARREGA_XML', 'EMPRESA')) "
            "OR (RDB$RELATION_NAME = 'TABEMPRESA' AND RDB$FIELD_NAME = 'TIPO')"));
        FQuery.Open();
        // Keys such as "CADCLI.EST", upper case so they compare with the kUpgrades names.
        QSet<QString> present;
        while (!FQuery.Eof()) {
            present.insert(FQuery.FieldByName(QStringLiteral("TBL"))->AsString().toUpper() + u'.' +
                           FQuery.FieldByName(QStringLiteral("CLMN"))->AsString().toUpper());
            FQuery.Next();
        }
        FQuery.Close();
        for (const Upgrade& u : kUpgrades) {
            if (present.contains(QString::fromLatin1(u.table) + u'.' + QString::fromLatin1(u.column)))
                continue;
            FQryAux.SetSQL(QString::fromLatin1(u.statement));
            FQryAux.ExecSQL();
        }
    } catch (...) {
        // an older database the user may not alter: load what is there
        FQuery.Close();
    }
    FQuery.Close();
    // Only the first row returned is read; without the entity filter that is whichever row the
    // server returns first.
    FQuery.SetSQL(QStringLiteral("SELECT\nEST,\nMEXER,\nCGC,\nSEMXML,\nCLNT1,\nCICLO_PPA,\nCONTROLE_RESERVA,\nCID,\n"
                                 "CGC,\nENDERE,\nPCASP,\nCIDADE_IBGE,\nCARREGA_XML,\nEMPRESA,\nORDCRE\nFROM CADCLI CC") +
                  FiltraDB(QStringLiteral("CC"), QStringLiteral("WHERE")));
    FQuery.Open();
    FAtualizado = true;
    auto text = [this](const char* c) { return FQuery.FieldByName(QString::fromLatin1(c))->AsString(); };
    // A flag is true only for exactly "S"; any other text gives false.
    auto flag = [&](const char* c) { return text(c) == QLatin1String("S"); };
    FEstado = text("EST");
    FExercicio = text("MEXER");
    FCNPJ = text("CGC");
    FSEMXML = flag("SEMXML");
    FCLNT1 = text("CLNT1");
    FCicloPPA = FQuery.FieldByName(QStringLiteral("CICLO_PPA"))->AsInteger();
    FCONTROLE_RESERVA = flag("CONTROLE_RESERVA");
    FCidade = text("CID");
    FENDERECO = text("ENDERE");
    FPCASP = flag("PCASP");
    FCidade_IBGE = text("CIDADE_IBGE");
    FCarregaXML = flag("CARREGA_XML");
    FOrdcre = flag("ORDCRE");
    FQuery.Close();
}

QString TCadCli::RETORNA_PARAMETRO(const QString& MODULO, const QString& PARAMETRO)
{
    if (!FConexao->Connected())
        return QString();
    // The entity's CONFIG_VELD rows are fetched once and indexed on MODULO;PARAMETRO, so later
    // lookups search memory; later changes to the table are not seen until FECHA_CDS_PARAMETRO or
    // GetParametros closes the dataset.
    if (!FCdsConfig_VELD.Active()) {
        FSqlConfig_VELD.SetConnection(FConexao);
        FCdsConfig_VELD.SetProviderDataSet(&FSqlConfig_VELD);
        FCdsConfig_VELD.CommandText = QStringLiteral("SELECT A.MODULO, A.PARAMETRO, A.VALOR FROM CONFIG_VELD A ") +
                                      FiltraDB(QStringLiteral("A"), QStringLiteral("WHERE"));
        FCdsConfig_VELD.Open();
        FCdsConfig_VELD.SetIndexFieldNames(QStringLiteral("MODULO;PARAMETRO"));
    }
    // Both key parts must match exactly; an unknown pair gives an empty text, as does a closed
    // connection.
    if (FCdsConfig_VELD.FindKey({MODULO, PARAMETRO}))
        return FCdsConfig_VELD.FieldByName(QStringLiteral("VALOR"))->AsString().trimmed();
    return QString();
}

void TCadCli::FECHA_CDS_PARAMETRO()
{
    FCdsConfig_VELD.Close();
}

// The named column of the first row of `sql`, on the shared FQuery.
QString TCadCli::scalar(const QString& sql, const QString& column)
{
    FQuery.Close();
    FQuery.SetSQL(sql);
    FQuery.Open();
    const QString v = FQuery.FieldByName(column)->AsString();
    FQuery.Close();
    return v;
}

QString TCadCli::Empresa()
{
    if (!FConexao->Connected())
        return QString();
    return scalar(QStringLiteral("select empresa from cadcli ") + FiltraDB(QStringLiteral("CADCLI"), QStringLiteral("WHERE")),
                  QStringLiteral("empresa"));
}

bool TCadCli::Implantado()
{
    if (!FConexao->Connected())
        return false;
    // A NULL ORCAMENTO counts as implanted through COALESCE; any other stored value gives false.
    return scalar(QStringLiteral("select coalesce(orcamento, 'IMPLANTADO') as orcamento from cadcli ") +
                      FiltraDB(QStringLiteral("CADCLI"), QStringLiteral("WHERE")),
                  QStringLiteral("orcamento")) == QLatin1String("IMPLANTADO");
}

QString TCadCli::EmpresaTipo()
{
    if (!FConexao->Connected())
        return QString();
    // The filter is attached to the join's ON clause with AND on alias B (cadcli): "... =
    // a.empresa  AND B.DB = n ".
    return scalar(QStringLiteral("select a.tipo from tabempresa a inner join cadcli b on b.empresa = a.empresa ") +
                      FiltraDB(QStringLiteral("B"), QStringLiteral("AND")),
                  QStringLiteral("Tipo"));
}

QString TCadCli::cachedColumn(QString& cache, const QString& column)
{
    // Reads the column only while the cache is blank or only spaces, so a blank stored value is
    // read again on each call; nothing here refreshes a filled cache, so setTRAVA and
    // setTRAVADIARIO do not change what the getters return afterwards.
    if (FConexao->Connected() && cache.trimmed().isEmpty())
        cache = scalar(QStringLiteral("select ") + column + QStringLiteral(" FROM CADCLI ") +
                           FiltraDB(QString(), QStringLiteral("WHERE")),
                       column);
    return cache;
}

QString TCadCli::TRAVA() { return cachedColumn(FTRAVA, QStringLiteral("TRAVA")); }
QString TCadCli::TRAVADIARIO() { return cachedColumn(FTRAVADIARIO, QStringLiteral("TRAVADIARIO")); }

void TCadCli::setTRAVA(const QString& v)
{
    if (FConexao->Connected())
        SetCampo(QStringLiteral("TRAVA"), v);
}

void TCadCli::setTRAVADIARIO(const QString& v)
{
    if (FConexao->Connected())
        SetCampo(QStringLiteral("TRAVADIARIO"), v);
}

QString TCadCli::GetCampo(const QString& campo)
{
    if (!FConexao->Connected())
        return QString();
    FQuery.Close();
    // The whole entity row is read so any column can be looked up by name; a name the table lacks
    // raises rtl::Exception instead of returning empty.
    FQuery.SetSQL(QStringLiteral("select * from cadcli ") + FiltraDB(QString(), QStringLiteral("WHERE")));
    FQuery.Open();
    db::Field* f = FQuery.FindField(campo);
    if (!f) {
        FQuery.Close();
        throw rtl::Exception(QStringLiteral("Campo: ") + campo + QStringLiteral(" não encontrado na tabela cadcli.") +
                             QStringLiteral("\r\n") +
                             QStringLiteral("Por favor atualizar o sistema ou entra em contato com o nosso suporte"));
    }
    const QString v = f->AsString();
    FQuery.Close();
    return v;
}

void TCadCli::SetCampo(const QString& campo, const QString& valor)
{
    if (!FConexao->Connected())
        return;
    // Only a column name may stand here: it cannot be quoted like a value.
    static const QRegularExpression ident(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    // The name must be a letter or underscore followed by letters, digits, _ or $; anything else
    // raises the same "not found" exception.
    if (!ident.match(campo).hasMatch())
        throw rtl::Exception(QStringLiteral("Campo: ") + campo + QStringLiteral(" não encontrado na tabela cadcli."));
    // Without the entity filter cond is empty and the UPDATE changes every CADCLI row.
    const QString cond = FiltraDB(QString(), QStringLiteral("WHERE"));
    db::SqlQuery q(FConexao);
    // An empty value stores NULL; any other is written as a quoted literal, so A'B becomes 'A''B'.
    if (valor.isEmpty())
        q.SetSQL(QStringLiteral("UPDATE CADCLI SET ") + campo + QStringLiteral(" = NULL ") + cond);
    else
        q.SetSQL(QStringLiteral("UPDATE CADCLI SET ") + campo + QStringLiteral(" = ") + quoteSql(valor) + cond);
    q.ExecSQL();
}
