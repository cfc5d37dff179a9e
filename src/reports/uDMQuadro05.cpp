/*
 * Builds statement 05, the additional credits of the exercise, from three queries. Blocks A and B
 * come from one query builder that unions one branch per funding source and then sums per decree;
 * they feed the report as pipelines. Block C is not a pipeline: the before-print handler of its
 * title band reads its rows and fills seven report variables by matching each row's description
 * against the item labels, computing the final budget as an exact sum. Imprimir reopens everything
 * in one read snapshot, adds the municipality, exercise and budget-law texts to the layout, then
 * previews.
 */
#include "reports/uDMQuadro05.h"

#include "data/BaseDados.h"
#include "platform/db/SqlConnection.h"
#include "platform/report/Report.h"
#include "reports/uDMQuadros.h"

TDMQuadro05* DMQuadro05 = nullptr;

static void initLayouts() { Q_INIT_RESOURCE(reports); }

namespace {

// Column names in source order; position k is the source whose IE code is k + 1.
const char* const kFontes[] = {"ANULACAO", "EXCESSO", "SUPERAVIT", "OPERACAO"};

// Blocks A and B: one branch per source (IE 1 annulment, 2 excess revenue, 3 surplus, 4 credit
// operation), each summing the positive movements of its source into its own column, then summed
// per decree (and law and credit type).
QString blocoFontes(const QStringList& cabeca, const QString& credito, const QString& agrupa, const QStringList& saida)
{
    // The cabeca list must have at least one line, since its first line gets the opening prefix.
    // The saida lines must start with the ")" that closes the CTE opened by the first branch.
    QStringList l;
    l << QStringLiteral("WITH RECURSIVE TABELA AS");
    // Each pass emits one branch. For k = 1 the columns are "0 AS ANULACAO, SUM(Z.VALOR) AS
    // EXCESSO, 0 AS SUPERAVIT, 0 AS OPERACAO" and the filter is "Z.IE = 2". Branches are joined
    // with UNION ALL, so rows from different sources are all kept before the final sum.
    for (int k = 0; k < 4; ++k) {
        if (k > 0)
            l << QStringLiteral("    ") << QStringLiteral("    UNION ALL") << QStringLiteral("    ");
        QStringList colunas;
        for (int c = 0; c < 4; ++c)
            colunas << (c == k ? QStringLiteral("SUM(Z.VALOR) AS ") : QStringLiteral("0 AS ")) +
                           QString::fromLatin1(kFontes[c]);
        QStringList h = cabeca;
        // Only the first branch carries "(   ", which opens the parenthesis of "WITH RECURSIVE
        // TABELA AS"; the rest are indented to match.
        h[0] = (k == 0 ? QStringLiteral("(   ") : QStringLiteral("    ")) + h[0];
        l << h;
        l << QStringLiteral("            ") + colunas.join(QStringLiteral(", "));
        l << QStringLiteral("    FROM DESALD Z")
          << QStringLiteral("    INNER JOIN CADDECRETO A ON A.DECRETO = Z.DECRETO")
          << QStringLiteral("    INNER JOIN DESDIS X ON X.ficha = Z.ficha ") << QStringLiteral("    WHERE")
          << QStringLiteral("    Z.IE = %1").arg(k + 1) << credito << QStringLiteral("    AND Z.VALOR > 0") << agrupa;
    }
    l << saida;
    return Linhas(l);
}

// Delphi's UpperCase and Trim: only a to z change case, so accented letters compare as they are.
QString chave(const QString& s)
{
    // Example: "  Créditos " becomes "CRéDITOS", since the accented letter keeps its case and the
    // spaces at both ends are trimmed.
    QString r = s;
    for (QChar& c : r)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return r.trimmed();
}

}  // namespace

TDMQuadro05::TDMQuadro05(QObject* parent)
    : QObject(parent),
      sqlQuadro5A(&dm->Conexao, QStringLiteral("sqlQuadro5A")),
      sqlQuadro5B(&dm->Conexao, QStringLiteral("sqlQuadro5B")),
      sqlQuadro5C(&dm->Conexao, QStringLiteral("sqlQuadro5C")),
      cdsQuadro5A(QStringLiteral("cdsQuadro5A")),
      cdsQuadro5B(QStringLiteral("cdsQuadro5B")),
      cdsQuadro5C(QStringLiteral("cdsQuadro5C"))
{
    setObjectName(QStringLiteral("DMQuadro05"));
    // As in the other statements, each new instance replaces the global pointer.
    DMQuadro05 = this;
    using db::FieldType;
    // amounts exact to the cent as the database keeps them (any figure it holds; a sum the report
    // cannot show exactly stops it with a message naming the column or the line)
    const QList<db::FieldDef> fontes = {db::FieldDef{QStringLiteral("ANULACAO"), FieldType::BCD, 2},
                                        db::FieldDef{QStringLiteral("EXCESSO"), FieldType::BCD, 2},
                                        db::FieldDef{QStringLiteral("SUPERAVIT"), FieldType::BCD, 2},
                                        db::FieldDef{QStringLiteral("OPERACAO"), FieldType::BCD, 2}};
    // All three queries are fixed text, so they are set once here; Imprimir only reopens the
    // datasets.
    sqlQuadro5A.SetSQL(SqlQuadro5A());
    sqlQuadro5B.SetSQL(SqlQuadro5B());
    sqlQuadro5C.SetSQL(SqlQuadro5C());
    cdsQuadro5A.SetProviderDataSet(&sqlQuadro5A);
    cdsQuadro5B.SetProviderDataSet(&sqlQuadro5B);
    cdsQuadro5C.SetProviderDataSet(&sqlQuadro5C);
    cdsQuadro5A.SetStoredFields(QList<db::FieldDef>{db::FieldDef{QStringLiteral("DECRETO"), FieldType::Integer},
                                                    db::FieldDef{QStringLiteral("DATAPUB"), FieldType::Date}} +
                                fontes +
                                QList<db::FieldDef>{db::FieldDef{QStringLiteral("VEICPUB"), FieldType::String, 80}});
    cdsQuadro5B.SetStoredFields(
        QList<db::FieldDef>{db::FieldDef{QStringLiteral("LEI"), FieldType::String, 17},
                            db::FieldDef{QStringLiteral("DECRETO"), FieldType::Integer},
                            db::FieldDef{QStringLiteral("DATAPUB"), FieldType::Date},
                            db::FieldDef{QStringLiteral("TIPOCREDITO"), FieldType::String, 14}} +
        fontes + QList<db::FieldDef>{db::FieldDef{QStringLiteral("VEICPUB"), FieldType::String, 80}});
    // Block C keeps an order number, a description of up to 37 characters and one amount.
    cdsQuadro5C.SetStoredFields({db::FieldDef{QStringLiteral("ORDEM"), FieldType::Integer},
                                 db::FieldDef{QStringLiteral("DESCRICAO"), FieldType::String, 37},
                                 db::FieldDef{QStringLiteral("VALOR"), FieldType::BCD, 2}});
    initLayouts();
    Relatorio = std::make_unique<report::Report>();
    Relatorio->LoadFromFile(QStringLiteral(":/layouts/TDMQUADRO05.json"));
    // Only blocks A and B are report pipelines; block C's dataset is read only by
    // ppTitleBand3BeforePrint.
    Relatorio->SetPipeline(QStringLiteral("cdsQuadro5A"), &cdsQuadro5A);
    Relatorio->SetPipeline(QStringLiteral("cdsQuadro5B"), &cdsQuadro5B);
    // The handler is attached by band name, so the layout must contain a band called
    // "ppTitleBand3".
    Relatorio->Get<report::Band>(QStringLiteral("ppTitleBand3")).BeforePrint = [this] { ppTitleBand3BeforePrint(); };
}

TDMQuadro05::~TDMQuadro05()
{
    if (DMQuadro05 == this)
        DMQuadro05 = nullptr;
}

QString TDMQuadro05::SqlQuadro5A()
{
    // Block A: supplementary credits, those with a positive allocation or a zero one whose credit
    // type is neither 'ES' nor 'EX', grouped by decree number, publication date and vehicle.
    return blocoFontes(
        {QStringLiteral("SELECT A.DECRETONUM AS DECRETO, A.DATAPUB, A.VEICPUB,")},
        QStringLiteral("    AND ((X.dotac > 0) OR (X.dotac = 0 AND X.credito NOT IN ('ES','EX')))"),
        QStringLiteral("    GROUP BY 1,2,3"),
        {QStringLiteral(") SELECT DECRETO, DATAPUB, VEICPUB,"), QStringLiteral("        SUM(ANULACAO) AS ANULACAO,"),
         QStringLiteral("        SUM(EXCESSO) AS EXCESSO,"), QStringLiteral("        SUM(SUPERAVIT) AS SUPERAVIT,"),
         QStringLiteral("        SUM(OPERACAO) AS OPERACAO"), QStringLiteral("    FROM TABELA GROUP BY 1,2,3")});
}

QString TDMQuadro05::SqlQuadro5B()
{
    // Block B: special ('ES') and extraordinary ('EX') credits on zero allocations, labelled by
    // law number and year, for example law 12 of its year gives "12/" followed by the year.
    return blocoFontes(
        {QStringLiteral("SELECT CAST(A.LEI AS VARCHAR(10))||'/'||EXTRACT(YEAR FROM A.DTLEI) AS LEI, "
                        "A.DECRETO, A.DATAPUB, A.VEICPUB,"),
         QStringLiteral("            CASE WHEN X.credito = 'ES' THEN 'ESPECIAL' ELSE 'EXTRAORDINÁRIO' "
                        "END AS TIPOCREDITO,")},
        QStringLiteral("    AND (X.dotac = 0 AND X.credito IN ('ES','EX'))"), QStringLiteral("    GROUP BY 1,2,3,4,5"),
        {QStringLiteral(") SELECT LEI, DECRETO, DATAPUB, VEICPUB, TIPOCREDITO,"),
         QStringLiteral("        SUM(ANULACAO) AS ANULACAO,"), QStringLiteral("        SUM(EXCESSO) AS EXCESSO,"),
         QStringLiteral("        SUM(SUPERAVIT) AS SUPERAVIT,"), QStringLiteral("        SUM(OPERACAO) AS OPERACAO"),
         QStringLiteral("    FROM TABELA GROUP BY 1,2,3,4,5")});
}

QString TDMQuadro05::SqlQuadro5C()
{
    // The supplementary condition is kept in one string, so the ORDEM and DESCRICAO cases classify
    // a row by the same test.
    const QString suplementar = QStringLiteral("((X.dotac > 0) OR (X.dotac = 0 AND X.credito NOT IN ('ES','EX')))");
    // Rows: 1 the initial budget from DESORC, 2 all positive credits of IE 1 to 5, 3 to 5 those
    // credits split into supplementary, special and extraordinary, and 6 the negative annulments
    // of IE 1. The description texts must match the descItem labels once passed through chave, or
    // ppTitleBand3BeforePrint leaves that item at zero.
    return Linhas({
        QStringLiteral("SELECT 1 AS ORDEM, '(1) Orçamento Inicial - LOA' AS DESCRICAO,"),
        QStringLiteral("     SUM(A.DOTAC) AS VALOR"),
        QStringLiteral("FROM DESORC A GROUP BY 1,2"),
        QString(),
        QStringLiteral("UNION ALL"),
        QString(),
        QStringLiteral("SELECT 2 AS ORDEM, '(2) Créditos Adicionais (2.1+2.2+2.3)' AS DESCRICAO,"),
        QStringLiteral("     SUM(Z.VALOR) AS VALOR"),
        QStringLiteral("FROM DESALD Z"),
        QStringLiteral("WHERE"),
        QStringLiteral("    (Z.IE >= 1 AND Z.IE <= 5)"),
        QStringLiteral("    AND Z.VALOR > 0"),
        QStringLiteral("GROUP BY 1,2"),
        QString(),
        QStringLiteral("UNION ALL"),
        QString(),
        QStringLiteral("SELECT"),
        QStringLiteral("    CASE WHEN ") + suplementar + QStringLiteral(" THEN 3"),
        QStringLiteral("        WHEN (X.dotac = 0 AND X.credito IN ('ES')) THEN 4"),
        QStringLiteral("        WHEN (X.dotac = 0 AND X.credito IN ('EX')) THEN 5"),
        QStringLiteral("        ELSE 3"),
        QStringLiteral("    END AS ORDEM,"),
        QStringLiteral("    CASE WHEN ") + suplementar + QStringLiteral(" THEN '2.1 - Créditos Suplementares'"),
        QStringLiteral("        WHEN (X.dotac = 0 AND X.credito IN ('ES')) THEN '2.2 - Créditos Especiais'"),
        QStringLiteral("        WHEN (X.dotac = 0 AND X.credito IN ('EX')) THEN '2.3 -Créditos Extraordinários'"),
        QStringLiteral("        ELSE '2.1 - Créditos Suplementares'"),
        QStringLiteral("    END AS DESCRICAO,"),
        QStringLiteral("    SUM(Z.VALOR) AS VALOR FROM DESALD Z"),
        QStringLiteral("INNER JOIN CADDECRETO A ON A.DECRETO = Z.DECRETO"),
        QStringLiteral("INNER JOIN DESDIS X ON X.ficha = Z.ficha "),
        QStringLiteral("WHERE"),
        QStringLiteral("    (Z.IE >= 1 AND Z.IE <= 5)"),
        QStringLiteral("    AND Z.VALOR > 0"),
        QStringLiteral("GROUP BY 1,2"),
        QString(),
        QStringLiteral("UNION ALL"),
        QString(),
        QStringLiteral("SELECT 6 AS ORDEM, '(3) Anulações de Dotações(deduzir)' AS DESCRICAO,"),
        QStringLiteral("     SUM(Z.VALOR) AS VALOR"),
        QStringLiteral("FROM DESALD Z"),
        QStringLiteral("WHERE"),
        QStringLiteral("    Z.IE = 1 AND Z.VALOR < 0"),
        QStringLiteral("GROUP BY 1,2"),
    });
}

QString TDMQuadro05::SqlLei()
{
    // The first row's LEI is appended to block A's title in Imprimir.
    return QStringLiteral("SELECT LEI FROM PARAMORC");
}

void TDMQuadro05::Imprimir()
{
    db::ReadSnapshot leitura(dm->Conexao);
    dm->cdsCabRel.Close();
    dm->cdsCabRel.Open();
    // All three are closed before any is reopened.
    for (db::ClientDataSet* c : {&cdsQuadro5A, &cdsQuadro5B, &cdsQuadro5C})
        c->Close();
    for (db::ClientDataSet* c : {&cdsQuadro5A, &cdsQuadro5B, &cdsQuadro5C})
        c->Open();
    if (!dm->qrCliente.Active())
        dm->qrCliente.Open();
    Relatorio->Get<report::Label>(QStringLiteral("nomeEnt")).Caption =
        QStringLiteral("MUNICIPIO: ") + dm->qrCliente.FieldByName(QStringLiteral("CLNT1"))->AsString();
    Relatorio->Get<report::Label>(QStringLiteral("pExercicio")).Caption =
        QStringLiteral("EXERCÍCIO: ") + dm->cdsCabRel.FieldByName(QStringLiteral("Mexer"))->AsString();
    dm->cdsAUX.Close();
    // The shared auxiliary dataset is reused; its earlier query text is replaced.
    dm->cdsAUX.CommandText = SqlLei();
    dm->cdsAUX.Open();
    dm->cdsAUX.First();
    auto& titulo = Relatorio->Get<report::Label>(QStringLiteral("tituloA"));
    // When PARAMORC has no row, only the separating space is appended to the title.
    titulo.Caption = titulo.Caption + u' ' +
                     (dm->cdsAUX.Eof() ? QString() : dm->cdsAUX.FieldByName(QStringLiteral("LEI"))->AsString());
    // Committed before the preview, so printing does not run inside the snapshot.
    leitura.Commit();
    dm->RBPrint(*Relatorio);
}

void TDMQuadro05::ppTitleBand3BeforePrint()
{
    // the amounts go to the variables exactly (four decimals), to be printed with every digit
    const auto exato = [](qint64 v) { return QVariant::fromValue(report::Amount{v, 4}); };
    // Index 0 is unused so item n sits at index n, from 1 to 7.
    report::Variable* var[8] = {};
    QString desc[8];
    // Every variable is reset to zero first, so an item with no matching row prints zero instead
    // of the previous pass's value.
    for (int n = 1; n <= 7; ++n) {
        var[n] = &Relatorio->Get<report::Variable>(QStringLiteral("varItem%1").arg(n));
        var[n]->Value = exato(0);
        desc[n] = chave(Relatorio->Get<report::Label>(QStringLiteral("descItem%1").arg(n)).Caption);
    }
    // Block C's rows were fetched once when printing started; each pass reads them again here.
    if (!cdsQuadro5C.Active() || cdsQuadro5C.IsEmpty())
        return;
    db::Field* descricao = cdsQuadro5C.FieldByName(QStringLiteral("DESCRICAO"));
    db::Field* valor = cdsQuadro5C.FieldByName(QStringLiteral("VALOR"));
    const QString linhaFinal = DaLinha(Relatorio->Get<report::Label>(QStringLiteral("descItem7")).Caption);
    qint64 final = 0;  // item 7: an exact sum
    // A row is compared with all seven labels, so it fills every item whose label has the same
    // key.
    for (cdsQuadro5C.First(); !cdsQuadro5C.Eof(); cdsQuadro5C.Next()) {
        const QString d = chave(descricao->AsString());
        for (int n = 1; n <= 7; ++n) {
            if (d != desc[n])
                continue;
            // The value is read at scale 4 through Exato, which carries the matched item's label
            // text as the line to name.
            const qint64 v = Exato(DaLinha(Relatorio->Get<report::Label>(QStringLiteral("descItem%1").arg(n)).Caption),
                                   [&] { return valor->AsScaled(4); });
            // Items 1, 2 and 6 are shown and added into the final budget; items 3 to 5 are only
            // shown; a row matching item 7 replaces the running total with its own value, after
            // which later rows of items 1, 2 and 6 still add to it. Example: 1000 + 200 + (-50)
            // gives 1150.
            switch (n) {
            case 1:
            case 2:
            case 6:
                // the annulments (item 6) are negative: the final budget is (1) + (2) - |(3)|
                var[n]->Value = exato(v);
                final = Exato(linhaFinal, [&] { return db::AddScaled(final, v); });
                break;
            case 7: final = v; break;
            default: var[n]->Value = exato(v);
            }
        }
    }
    // Item 7 gets the running total even when no row matched item 7.
    var[7]->Value = exato(final);
}
