/*
 * Builds hand-made answers and the fake data access used by the catalogue tests. Pacote turns
 * column names and rows into a DataPacket. FakeDados keeps an ordered rule list and a log of every
 * SQL text; it answers from the newest matching rule and throws when none matches. Cria builds a
 * PCASPTeste over such a fake, using a fresh one with the creation answers when none is given.
 * Notacao assembles a condition from quoted pieces and aliases, and Balanceado checks parentheses
 * outside single quotes.
 */
#include "CatalogoTeste.h"

#include "platform/db/ClientDataSet.h"
#include "platform/rtl/Exceptions.h"

#include <stdexcept>

namespace teste {

db::DataPacket Pacote(const QStringList& colunas, const QList<QVariantList>& linhas)
{
    db::DataPacket p;
    // Each column's type comes from the first row whose cell is valid; a column with no valid
    // cell, or one whose value is neither int nor QByteArray, stays a String of size 200.
    for (int c = 0; c < colunas.size(); ++c) {
        db::FieldDef d;
        d.name = colunas[c];
        d.type = db::FieldType::String;
        d.size = 200;
        for (const QVariantList& l : linhas) {
            // QList::value gives an invalid QVariant past the end of a short row, so missing cells
            // count as null.
            const QVariant& v = l.value(c);
            if (!v.isValid())
                continue;
            if (v.typeId() == QMetaType::Int)
                d.type = db::FieldType::Integer, d.size = 0;
            else if (v.typeId() == QMetaType::QByteArray)
                d.type = db::FieldType::Blob, d.size = 0;
            // Stops at the first valid value, so later rows cannot change the column's type.
            break;
        }
        p.fields << d;
    }
    auto rows = std::make_shared<std::vector<db::Row>>();
    for (const QVariantList& l : linhas) {
        db::Row r;
        for (int c = 0; c < colunas.size(); ++c)
            r.push_back(l.value(c));
        rows->push_back(r);
    }
    p.rows = rows;
    return p;
}

FakeDados::FakeDados()
{
    // Registered first, so any rule a test adds later for overlapping text takes precedence over
    // these.
    Responde('V', QStringLiteral("select count(CGC) from cadcli"), Pacote({QStringLiteral("COUNT")}, {{1}}));
    Responde('V', QStringLiteral("select pcasp from cadcli"), Pacote({QStringLiteral("PCASP")}, {{QStringLiteral("S")}}));
    // A null QString, so the tax number column holds no text.
    Responde('V', QStringLiteral("select cgc from cadcli"), Pacote({QStringLiteral("CGC")}, {{QString()}}));
    // A packet with no rows: the state has no entry in ESTADOS_PCASP.
    Responde('R', QStringLiteral("from ESTADOS_PCASP"),
             Pacote({QStringLiteral("UTILIZA_RECEITA_PADRAO"), QStringLiteral("UTILIZA_DESPESA_PADRAO"),
                     QStringLiteral("UTILIZA_PLANO_PADRAO")}));
}

void FakeDados::Responde(char banco, const QString& trecho, const db::DataPacket& resposta)
{
    // An empty falha marks an answering rule, so a Falha with an empty message answers with an
    // empty packet instead of raising.
    regras_.append({banco, trecho, resposta, QString()});
}

void FakeDados::Falha(char banco, const QString& trecho, const QString& mensagem)
{
    regras_.append({banco, trecho, db::DataPacket(), mensagem});
}

QStringList FakeDados::Sqls(char banco) const
{
    QStringList l;
    for (const auto& e : log)
        if (e.first == banco)
            l << e.second;
    return l;
}

db::DataPacket FakeDados::responde(char banco, const QString& sql)
{
    // Logged before matching, so a query that raises still appears in log and Sqls.
    log.append({banco, sql});
    // Walks from the newest rule back; a test's Responde('V', "select pcasp from cadcli", ...)
    // therefore overrides the constructor's answer for that text.
    for (int i = int(regras_.size()) - 1; i >= 0; --i) {
        const Regra& r = regras_[i];
        // Matching is case-sensitive substring containment on the whole SQL text.
        if (r.banco != banco || !sql.contains(r.trecho))
            continue;
        if (!r.falha.isEmpty())
            throw rtl::Exception(r.falha);
        return r.resposta;
    }
    throw rtl::Exception(QStringLiteral("consulta inesperada: ") + sql);
}

bool PCASPTeste::cacheCarregado(const TPCASP& o)
{
    // A pointer to a member named through the derived class, applied to a base object, reads the
    // protected field of any TPCASP, including copies that are not PCASPTeste.
    const auto& cache = o.*(&PCASPTeste::_CdsNMSC);
    // False both when no cache object exists and when it exists but is not active.
    return cache && cache->Active();
}

std::shared_ptr<PCASPTeste> Cria(const QString& estado, const QString& exercicio, std::shared_ptr<FakeDados> dados,
                                 int db)
{
    if (!dados)
        dados = std::make_shared<FakeDados>();
    return std::make_shared<PCASPTeste>(estado, exercicio, dados, db);
}

db::DataPacket EstadoPcasp(const QString& receita, const QString& despesa, const QString& plano)
{
    return Pacote({QStringLiteral("UTILIZA_RECEITA_PADRAO"), QStringLiteral("UTILIZA_DESPESA_PADRAO"),
                   QStringLiteral("UTILIZA_PLANO_PADRAO")},
                  {{receita, despesa, plano}});
}

}  // namespace teste

namespace teste {

QString Notacao(const char* texto, const QList<QPair<QString, QString>>& aliases)
{
    const QString t = QString::fromUtf8(texto);
    QString out;
    int i = 0;
    while (i < t.size()) {
        const QChar c = t[i];
        // Whitespace outside quotes is dropped, so the pieces join with nothing in between.
        if (c.isSpace()) {
            ++i;
        } else if (c == u'"') {
            // There is no escape, so a quoted piece can never contain a double quote.
            const int fim = int(t.indexOf(u'"', i + 1));
            if (fim < 0)
                throw std::runtime_error("aspas sem fim");
            // Example: "\"(\" A \".FONRO\"" with A mapped to X gives "(X.FONRO".
            out += t.mid(i + 1, fim - i - 1);
            i = fim + 1;
        } else {
            int fim = i;
            while (fim < t.size() && (t[fim].isLetterOrNumber() || t[fim] == u'_'))
                ++fim;
            const QString nome = t.mid(i, fim - i);
            bool achou = false;
            // Every alias with that name is appended, so a duplicated alias appends its text
            // twice.
            for (const auto& a : aliases)
                if (a.first == nome) {
                    out += a.second;
                    achou = true;
                }
            // fim == i means a character that is neither space, quote nor name character, such as
            // a bare "(", which throws even when an alias has an empty name.
            if (!achou || fim == i)
                throw std::runtime_error(("nome desconhecido: " + nome).toStdString());
            i = fim;
        }
    }
    return out;
}

bool Balanceado(const QString& sql)
{
    int nivel = 0;
    bool aspas = false;
    for (QChar c : sql) {
        // Each single quote toggles the state, so a doubled '' inside a literal leaves it
        // unchanged.
        if (c == u'\'')
            aspas = !aspas;
        else if (!aspas && c == u'(')
            ++nivel;
        else if (!aspas && c == u')' && --nivel < 0)
            return false;
    }
    // An unclosed quote also counts as unbalanced.
    return nivel == 0 && !aspas;
}

}  // namespace teste
