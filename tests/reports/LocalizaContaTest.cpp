// The account search on a real accounting database: the SELECT it builds from its fields and
// filters, the rows it lists and their order, the sort by a title click, the choice of an account
// with Ok, Enter or a double click, Esc, the last account found again on the next opening, and
// the colours of the title row and the cells.

#include "app/Shutdown.h"
#include "forms/UImg.h"
#include "data/BaseDados.h"
#include "data/TrataErros.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlQuery.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Tag.h"
#include "reports/LocalizaConta.h"
#include "support/TestSupport.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <ostream>

// Readable texts in failure messages.
void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Inserted out of the RECUR order, so that the server's order is not the list's.
const char* const kContas[] = {
    "INSERT INTO CADCLI (EMPRESA, CLNT1, MEXER, EST) VALUES (1, 'PREFEITURA MUNICIPAL DE SANTA AURORA', '2023', 'SP')",
    "INSERT INTO DESCON (BANCO, CONTA, BALCO, RECUR, TIPO, VINGRUPO, VINCODIGO, DEBIT, CREDI, SALDO, EMPRESA, CONTAC)"
    " VALUES ('001', '12890-1', '111112', 'ICMS', 'FU', '001', '100', 0, 500, 500, 1, '0001128901')",
    "INSERT INTO DESCON (BANCO, CONTA, BALCO, RECUR, TIPO, VINGRUPO, VINCODIGO, DEBIT, CREDI, SALDO, EMPRESA, CONTAC)"
    " VALUES ('104', '45123-0', '111113', 'CAMARA', 'SD', '001', '100', 10, 0, -10, 7, '0104451230')",
    "INSERT INTO DESCON (BANCO, CONTA, BALCO, RECUR, TIPO, VINGRUPO, VINCODIGO, DEBIT, CREDI, SALDO, EMPRESA, CONTAC)"
    " VALUES ('001', '12345-6', '111111', 'FPM', 'ED', '002', '200', 100.5, 1234.5, 1134, 1, '0001123456')",
    "INSERT INTO DESCON (BANCO, CONTA, BALCO, RECUR, TIPO, VINGRUPO, VINCODIGO, DEBIT, CREDI, SALDO, EMPRESA, CONTAC)"
    " VALUES ('237', '7788-9', '111114', 'SAUDE', 'SA', '003', '300', 0, 2500000.75, 2500000.75, 1, '0237077889')",
    "INSERT INTO DESCON (BANCO, CONTA, BALCO, RECUR, TIPO, VINGRUPO, VINCODIGO, DEBIT, CREDI, SALDO, EMPRESA, CONTAC)"
    " VALUES ('104', '99001-2', '111115', 'PREVIDENCIA', 'OR', '001', '100', 0, 20, 20, 123, '0104990012')",
    "INSERT INTO DESCON (BANCO, CONTA, BALCO, RECUR, TIPO, VINGRUPO, VINCODIGO, DEBIT, CREDI, SALDO, EMPRESA)"
    " VALUES ('001', '1068a-0', '111116', NULL, NULL, '001', '100', NULL, NULL, NULL, 1)",
    // sub-accounts: education and health sources
    "INSERT INTO DESCON_DETALHE (CONTA, CONTAD, BALCO_VELD, FONTE_STN) VALUES ('12345-6', 1, '1111', '00573000')",
    "INSERT INTO DESCON_DETALHE (CONTA, CONTAD, BALCO_VELD, FONTE_STN) VALUES ('7788-9', 1, '1111', '00635000')",
    "INSERT INTO DESCON_DETALHE (CONTA, CONTAD, BALCO_VELD, FONTE_STN) VALUES ('99001-2', 1, '1111', '00500000')",
};

// Every account, ordered by resource (the one without resource first).
const QStringList kTodas = {"1068a-0", "45123-0", "12345-6", "12890-1", "99001-2", "7788-9"};

// Each test gets a fresh installation built from accounting.sql, because the fixture and its inst
// member are constructed anew per test. SetUp inserts the kContas rows, opens the data modules and
// clears ULTIMACONTA, so every dialog starts on the same six accounts and on no account remembered
// from earlier.
class ContaSearch : public testing::Test {
protected:
    void SetUp() override
    {
        {
            // The inner block closes this connection and its query before the program folder is
            // set and the modules open the same database.
            db::SqlConnection c;
            test::Connect(c, inst.accountingDatabase());
            db::SqlQuery q(&c);
            for (const char* sql : kContas) {
                q.SetSQL(QString::fromLatin1(sql));
                q.ExecSQL();
            }
        }
        SetProgramFolder(inst.programFolder());
        new TDMImg();
        new Tdm();
        // The streamed text is only evaluated when the assertion fails, that is, when the list is
        // not empty, so first() always has an element to read.
        ASSERT_TRUE(messages.messages.isEmpty()) << messages.messages.first().text.toStdString();
        ASSERT_TRUE(dm->Conexao.Connected());
        // A value left here would make the first opening of the dialog stand on that account
        // rather than on the first row.
        ULTIMACONTA.clear();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order: the remembered account, then Finalize, then the program
        // folder reset to an empty path.
        ULTIMACONTA.clear();
        Finalize(nullptr);
        SetProgramFolder(QString());
    }

    // Column 1 is CONTA. The list follows the model's row order, so comparing it with kTodas
    // checks both which accounts match and in what order.
    static QStringList contasDaGrade(const TFrmpesqconta& f)
    {
        QStringList out;
        const QAbstractItemModel* m = f.gridpesquisa->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, 1).data().toString();
        return out;
    }
    // Reads the dataset's current record, not the grid, so the tests check that the cursor follows
    // the grid's current row.
    static QString contaAtual(TFrmpesqconta& f) { return f.cdsLocDescon.FieldByName("CONTA")->AsString(); }
    // Every title and every text of the grid is wholly visible in its column.
    static void expectNothingCut(const TFrmpesqconta& f)
    {
        const QTableView* g = f.gridpesquisa;
        const QFontMetrics titulo(g->horizontalHeader()->font()), celula(g->font());
        // The horizontal focus-frame margin plus one pixel, on both sides. With a metric of 2, a
        // cell needs 6 pixels beyond its text.
        const int margens = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1);
        const QAbstractItemModel* m = g->model();
        for (int c = 0; c < m->columnCount(); ++c) {
            const QString t = m->headerData(c, Qt::Horizontal).toString();
            // Titles must be strictly wider than their text plus 2 pixels. Cells only need to be
            // at least their text plus the margins.
            EXPECT_GT(g->columnWidth(c), titulo.horizontalAdvance(t) + 2) << t.toStdString();
            for (int r = 0; r < m->rowCount(); ++r) {
                const QString texto = m->index(r, c).data().toString();
                EXPECT_GE(g->columnWidth(c), celula.horizontalAdvance(texto) + margens) << t.toStdString() << ": " << texto.toStdString();
            }
        }
    }

    test::Installation inst{QStringList{"accounting.sql"}};
    ui::MessageRecorder messages;
};

// One search case: the three edit texts, the CodEmp and report-type members, the expected SQL tail
// after the base SELECT, and the accounts expected in grid order. A null sql means the test builds
// the tail itself from the EXISTS clause.
struct Caso {
    const char* nome;
    const char* conta;
    const char* contaCompleta;
    const char* banco;
    const char* codEmp;
    const char* tipo;
    const char* sql;
    QStringList contas;
};

TEST_F(ContaSearch, SearchBuildsTheSelectFromItsFieldsAndListsTheMatchingAccountsByResource)
{
    // Every expected query starts with this text, including the two blanks before WHERE.
    const QString base = "SELECT * FROM DESCON  WHERE (DESCON.CONTA IS NOT NULL)";
    // The source test takes characters 3 to 5 of FONTE_STN. '00573000' gives '573' and '00635000'
    // gives '635', while '00500000' gives '500', so 99001-2 matches no 12858 filter.
    const QString comFonte = "    EXISTS (SELECT 'X' FROM DESCON_DETALHE DD             WHERE             DD.DB = "
                             "DESCON.DB             AND DD.CONTA = DESCON.CONTA             AND SUBSTRING(DD.FONTE_STN "
                             "FROM 3 FOR 3) ";
    // The first term of an account field is a prefix and later terms are contained anywhere. For
    // "12; a" the second term keeps its blank and is upper-cased to '% A%'. Blank fields, an
    // entity of " 0 " and the unknown type ONEROSA add no condition. Clauses appear in the order
    // entity, account, full account, bank, type, and quotes are doubled.
    const Caso casos[] = {
        {"empty fields", "", "", "", "", "", "", kTodas},
        {"blanks only", "  ", " ", " ", " 0 ", "ONEROSA", "", kTodas},
        {"two account terms", "12;5", "", "", "", "", " AND  (Upper(DESCON.CONTA) like '12%') AND  (Upper(DESCON.CONTA) like '%5%')",
         {"12345-6"}},
        {"last term keeps its blanks", "12; a", "", "", "", "", " AND  (Upper(DESCON.CONTA) like '12%') AND  (Upper(DESCON.CONTA) like '% A%')",
         {}},
        {"column compared in upper case", "1068A;a", "", "", "", "", " AND  (Upper(DESCON.CONTA) like '1068A%') AND  (Upper(DESCON.CONTA) like '%A%')",
         {"1068a-0"}},
        {"two full-account terms", "", "0104;0012", "", "", "",
         " AND  (Upper(DESCON.CONTAC) like '0104%') AND  (Upper(DESCON.CONTAC) like '%0012%')", {"99001-2"}},
        {"bank", "", "", "001", "", "", " AND DESCON.BANCO='001'", {"1068a-0", "12345-6", "12890-1"}},
        {"entity", "", "", "", "7", "", " AND DESCON.EMPRESA = '7' ", {"45123-0"}},
        {"MDE", "", "", "", "", "MDE", " AND DESCON.TIPO IN ('ED','EA','CE') ", {"12345-6"}},
        {"FUNDEB", "", "", "", "", "FUNDEB", " AND DESCON.TIPO IN ('FU','FA') ", {"12890-1"}},
        {"SAUDE", "", "", "", "", "SAUDE", " AND DESCON.TIPO IN ('SD','SA','CS') ", {"45123-0", "7788-9"}},
        {"12858EDUC", "", "", "", "", "12858EDUC", nullptr, {"12345-6"}},
        {"12858SAUDE", "", "", "", "", "12858SAUDE", nullptr, {"7788-9"}},
        {"12858", "", "", "", "", "12858", nullptr, {"12345-6", "7788-9"}},
        {"report type is case-sensitive", "", "", "", "", "mde", "", kTodas},
        {"everything at once", "1", "0001", "001", "1", "FUNDEB",
         " AND DESCON.EMPRESA = '1'  AND  (Upper(DESCON.CONTA) like '1%') AND  (Upper(DESCON.CONTAC) like '0001%')"
         " AND DESCON.BANCO='001' AND DESCON.TIPO IN ('FU','FA') ",
         {"12890-1"}},
        // a quote typed in a field stays inside its literal
        {"quote in the bank", "", "", "0'1", "", "", " AND DESCON.BANCO='0''1'", {}},
        {"quote in a term", "1' OR ''='", "", "", "", "", " AND  (Upper(DESCON.CONTA) like '1'' OR ''''=''%')", {}},
    };
    // One form serves every case. Each case sets all five inputs, so nothing carries over from the
    // previous case.
    TFrmpesqconta f;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        f.EDITCONTA->setText(QString::fromUtf8(c.conta));
        f.EDITCONTACOMPLETA->setText(QString::fromUtf8(c.contaCompleta));
        f.editbanco->setText(QString::fromUtf8(c.banco));
        f.CodEmp = QString::fromUtf8(c.codEmp);
        f.FiltroTipoRelatorio = QString::fromUtf8(c.tipo);
        // For the 12858 filters the tail is the EXISTS clause closed by its comparison. Plain
        // 12858 uses IN both codes, so it lists 12345-6 (573) and 7788-9 (635).
        QString esperado = base;
        if (c.sql)
            esperado += QString::fromUtf8(c.sql);
        else if (f.FiltroTipoRelatorio == "12858EDUC")
            esperado += " AND " + comFonte + "= '573') ";
        else if (f.FiltroTipoRelatorio == "12858SAUDE")
            esperado += " AND " + comFonte + "= '635') ";
        else
            esperado += " AND " + comFonte + "IN ('635', '573')) ";
        // The text is checked both before and after the click, so the button runs exactly the
        // SELECT that SqlPesquisa returns.
        EXPECT_EQ(f.SqlPesquisa(), esperado);
        f.btnprocura->click();
        EXPECT_EQ(f.cdsLocDescon.CommandText, esperado);
        EXPECT_EQ(contasDaGrade(f), c.contas);
        // Each search resets the ordering to RECUR, whatever column a title click chose before.
        EXPECT_EQ(f.cdsLocDescon.IndexFieldNames(), "RECUR");
        // Only when rows are listed is there a current record. Both the dataset and the grid must
        // then stand on the first row.
        if (!c.contas.isEmpty()) {
            EXPECT_EQ(contaAtual(f), c.contas.first());
            EXPECT_EQ(f.gridpesquisa->currentIndex().row(), 0);
        }
    }
    // No message across all cases, including the two with quotes, so each built SELECT ran.
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(ContaSearch, GridShowsTheStoredColumnsWithAmountsInTheDisplayFormat)
{
    TFrmpesqconta f;
    f.show();
    const QAbstractItemModel* m = f.gridpesquisa->model();
    // Twelve titles. Column 2, CONTA COMPLETA, shows CONTAC.
    const QStringList titulos = {"BANCO", "CONTA", "CONTA COMPLETA", "EMPRESA", "RECUR", "DEBIT",
                                 "CREDI", "SALDO", "BALCO", "TIPO", "VINGRUPO", "VINCODIGO"};
    ASSERT_EQ(m->columnCount(), titulos.size());
    for (int c = 0; c < titulos.size(); ++c)
        EXPECT_EQ(m->headerData(c, Qt::Horizontal).toString(), titulos[c]);
    // the stored widths are the least ones
    const std::pair<int, int> larguras[] = {{3, 55}, {8, 78}, {9, 36}, {10, 63}, {11, 70}};
    // Each listed column (EMPRESA, BALCO, TIPO, VINGRUPO, VINCODIGO) may grow past its stored
    // width but never shrink below it.
    for (const auto& [coluna, largura] : larguras)
        EXPECT_GE(f.gridpesquisa->columnWidth(coluna), largura) << titulos[coluna].toStdString();
    expectNothingCut(f);
    // the row of 12345-6: banco, conta, completa, empresa, recur, debit, credi, saldo, balco, tipo, grupo, código
    const int r = int(kTodas.indexOf("12345-6"));
    QStringList linha;
    for (int c = 0; c < m->columnCount(); ++c)
        linha << m->index(r, c).data().toString();
    // Amounts use '.' between thousands and ',' before two decimals, so 1234.5 becomes "1.234,50".
    // EMPRESA shows as plain "1".
    EXPECT_EQ(linha, QStringList({"001", "12345-6", "0001123456", "1", "FPM", "100,50", "1.234,50", "1.134,00",
                                  "111111", "ED", "002", "200"}));
    EXPECT_EQ(m->index(kTodas.indexOf("45123-0"), 7).data().toString(), "-10,00");
    EXPECT_EQ(m->index(kTodas.indexOf("7788-9"), 7).data().toString(), "2.500.000,75");
    // Row 0 is 1068a-0: its RECUR is NULL, which sorts first, and its NULL SALDO shows as an empty
    // text.
    EXPECT_EQ(m->index(0, 7).data().toString(), "");  // no balance at all
    // The role's value may also carry vertical flags, so only the horizontal one is masked out.
    EXPECT_EQ(m->index(r, 7).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, Qt::AlignRight);
    EXPECT_EQ(m->index(r, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignLeft, Qt::AlignLeft);
    EXPECT_EQ(ui::Tag(f.gridpesquisa), 99);
    EXPECT_EQ(f.gridpesquisa->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(f.gridpesquisa->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(f.windowTitle(), "Pesquisa de contas");
    EXPECT_EQ(f.EDITCONTA->maxLength(), 16);
    EXPECT_EQ(f.EDITCONTACOMPLETA->maxLength(), 16);
    EXPECT_EQ(f.editbanco->maxLength(), 3);
}

TEST_F(ContaSearch, TitleClickOrdersByThatColumnAndReturnsToTheFirstRow)
{
    TFrmpesqconta f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QHeaderView* titulos = f.gridpesquisa->horizontalHeader();
    // Clicks the middle of a section, in the header viewport's coordinates.
    auto clicaTitulo = [&](int coluna) {
        const QPoint p(titulos->sectionViewportPosition(coluna) + titulos->sectionSize(coluna) / 2,
                       titulos->height() / 2);
        QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {}, p);
    };
    // stand on the last row first
    f.gridpesquisa->setCurrentIndex(f.gridpesquisa->model()->index(5, 0));
    ASSERT_EQ(contaAtual(f), "7788-9");

    clicaTitulo(7);  // SALDO
    EXPECT_EQ(f.cdsLocDescon.IndexFieldNames(), "SALDO");
    // By SALDO: NULL, -10, 20, 500, 1134, 2500000.75. After the click, the cursor goes back to
    // record 1.
    EXPECT_EQ(contasDaGrade(f), QStringList({"1068a-0", "45123-0", "99001-2", "12890-1", "12345-6", "7788-9"}));
    EXPECT_EQ(f.cdsLocDescon.RecNo(), 1);
    EXPECT_EQ(contaAtual(f), "1068a-0");
    EXPECT_EQ(f.gridpesquisa->currentIndex().row(), 0);

    clicaTitulo(2);  // CONTA COMPLETA orders by CONTAC
    EXPECT_EQ(f.cdsLocDescon.IndexFieldNames(), "CONTAC");
    // The CONTAC values ascend as 0001123456, 0001128901, 0104451230, 0104990012, 0237077889, with
    // 1068a-0 first because it has none.
    EXPECT_EQ(contasDaGrade(f), QStringList({"1068a-0", "12345-6", "12890-1", "45123-0", "99001-2", "7788-9"}));

    clicaTitulo(3);  // EMPRESA, a number: 1 < 7 < 123
    // Four accounts have EMPRESA 1, so only the last two rows are compared. A text sort would have
    // put 123 before 7.
    EXPECT_EQ(contasDaGrade(f).mid(4), QStringList({"45123-0", "99001-2"}));

    // a new search orders by resource again
    f.btnprocura->click();
    // A new search returns to the RECUR order.
    EXPECT_EQ(contasDaGrade(f), kTodas);
    EXPECT_TRUE(messages.messages.isEmpty());
}

// Resource names with accents and wide letters, as a municipality writes them.
class ContaSearchNomes : public ContaSearch {
protected:
    // Five accounts with accented, wide and lower-case resource names are inserted before the base
    // SetUp adds kContas. In the format string, %1 is the account, %2 is RECUR and %3 is CONTAC.
    void SetUp() override
    {
        {
            db::SqlConnection c;
            test::Connect(c, inst.accountingDatabase());
            db::SqlQuery q(&c);
            const char* const nomes[][3] = {{"CONVÊNIO SAÚDE", "501-1", "0001050111"},
                                            {"CÂMARA", "502-2", "0001050222"},
                                            {"ÁGUA E ESGOTO", "503-3", "0001050333"},
                                            {"MMMMMMMMMMMMMMMM", "504-4", "0001050444"},
                                            {"câmara", "505-5", "0001050555"}};
            for (const auto& n : nomes) {
                q.SetSQL(QString::fromUtf8("INSERT INTO DESCON (BANCO, CONTA, BALCO, RECUR, VINGRUPO, VINCODIGO, SALDO, EMPRESA, CONTAC)"
                                           " VALUES ('001', '%1', '111117', '%2', '001', '100', 1, 1, '%3')")
                             .arg(QString::fromUtf8(n[1]), QString::fromUtf8(n[0]), QString::fromUtf8(n[2])));
                q.ExecSQL();
            }
        }
        ContaSearch::SetUp();
    }
    // Column 4 is RECUR.
    static QStringList recursos(const TFrmpesqconta& f)
    {
        QStringList out;
        for (int r = 0; r < f.gridpesquisa->model()->rowCount(); ++r)
            out << f.gridpesquisa->model()->index(r, 4).data().toString();
        return out;
    }
};

TEST_F(ContaSearchNomes, NamesAreInTheOrderOfThePortugueseAlphabetAndNeverCut)
{
    TFrmpesqconta f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // accents and letter case beside the plain letter, not after Z
    const QStringList ordem = {"", QString::fromUtf8("ÁGUA E ESGOTO"), "CAMARA", QString::fromUtf8("câmara"),
                               QString::fromUtf8("CÂMARA"), QString::fromUtf8("CONVÊNIO SAÚDE"), "FPM", "ICMS",
                               "MMMMMMMMMMMMMMMM", "PREVIDENCIA", "SAUDE"};
    EXPECT_EQ(recursos(f), ordem);
    expectNothingCut(f);

    // the same order after a title click on RECUR, away and back
    QHeaderView* titulos = f.gridpesquisa->horizontalHeader();
    // Clicks 5 pixels into CONTA and then into RECUR. The second click must give back the RECUR
    // order.
    for (int coluna : {1, 4})
        QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                          QPoint(titulos->sectionViewportPosition(coluna) + 5, titulos->height() / 2));
    EXPECT_EQ(f.cdsLocDescon.IndexFieldNames(), "RECUR");
    EXPECT_EQ(recursos(f), ordem);

    // a search for one bank keeps the columns wide enough
    f.editbanco->setText("104");
    f.btnprocura->click();
    EXPECT_EQ(recursos(f), QStringList({"CAMARA", "PREVIDENCIA"}));
    expectNothingCut(f);
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(ContaSearch, OkTakesTheCurrentRowAndTheNextOpeningStandsOnIt)
{
    {
        TFrmpesqconta f;
        // A zero timer fires once exec's event loop runs, so the keys reach the shown modal
        // dialog.
        QTimer::singleShot(0, &f, [&] {
            f.gridpesquisa->setFocus();
            // Two Downs from row 0 reach row 2, which is 12345-6.
            QTest::keyClick(f.gridpesquisa, Qt::Key_Down);
            QTest::keyClick(f.gridpesquisa, Qt::Key_Down);
            QTest::keyClick(f.gridpesquisa, Qt::Key_Return);  // Enter in the grid clicks "&Ok"
        });
        EXPECT_EQ(f.exec(), QDialog::Accepted);
        EXPECT_EQ(ULTIMACONTA, "12345-6");
        // what the caller reads after the modal call
        EXPECT_EQ(f.cdsLocDescon.FieldByName("empresa")->AsInteger(), 1);
        EXPECT_EQ(contaAtual(f), "12345-6");
    }
    {
        TFrmpesqconta f;
        QString naAbertura;
        QTimer::singleShot(0, &f, [&] {
            naAbertura = contaAtual(f);
            // The second opening stands on the account chosen before, at row 2, with its row
            // selected.
            EXPECT_EQ(f.gridpesquisa->currentIndex().row(), kTodas.indexOf("12345-6"));
            EXPECT_TRUE(f.gridpesquisa->selectionModel()->isRowSelected(kTodas.indexOf("12345-6"), QModelIndex()));
            // 99001-2 is row 4 in RECUR order. Its EMPRESA is 123.
            const QModelIndex c = f.gridpesquisa->model()->index(kTodas.indexOf("99001-2"), 1);
            const QRect r = f.gridpesquisa->visualRect(c);
            QTest::mouseClick(f.gridpesquisa->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseDClick(f.gridpesquisa->viewport(), Qt::LeftButton, {}, r.center());
        });
        EXPECT_EQ(f.exec(), QDialog::Accepted);
        EXPECT_EQ(naAbertura, "12345-6");
        EXPECT_EQ(ULTIMACONTA, "99001-2");
        EXPECT_EQ(f.cdsLocDescon.FieldByName("empresa")->AsInteger(), 123);
    }
    {
        // Esc cancels and keeps the account chosen before; Enter in a search field searches
        TFrmpesqconta f;
        QStringList depoisDoEnter;
        QTimer::singleShot(0, &f, [&] {
            f.editbanco->setFocus();
            QTest::keyClicks(f.editbanco, "104");
            QTest::keyClick(f.editbanco, Qt::Key_Return);
            depoisDoEnter = contasDaGrade(f);
            QTest::keyClick(f.gridpesquisa, Qt::Key_Down);
            QTest::keyClick(f.gridpesquisa, Qt::Key_Escape);
        });
        EXPECT_EQ(f.exec(), QDialog::Rejected);
        // Enter in the bank field ran the search for 104 without closing the dialog.
        EXPECT_EQ(depoisDoEnter, QStringList({"45123-0", "99001-2"}));
        // Esc rejects the dialog and leaves the account chosen in the previous opening, even
        // though the grid moved.
        EXPECT_EQ(ULTIMACONTA, "99001-2");
    }
    {
        // "&Ok" itself, on the account found again; "&Cancela" closes without choosing
        TFrmpesqconta f;
        QTimer::singleShot(0, &f, [&] { f.btnOk->click(); });
        EXPECT_EQ(f.exec(), QDialog::Accepted);
        EXPECT_EQ(ULTIMACONTA, "99001-2");
        // Up and then BitBtn1 rejects the dialog and keeps 99001-2.
        TFrmpesqconta g;
        QTimer::singleShot(0, &g, [&] {
            QTest::keyClick(g.gridpesquisa, Qt::Key_Up);
            g.BitBtn1->click();
        });
        EXPECT_EQ(g.exec(), QDialog::Rejected);
        EXPECT_EQ(ULTIMACONTA, "99001-2");
    }
    EXPECT_TRUE(messages.messages.isEmpty());
}

// Compares red, green and blue channel by channel and ignores alpha. (60,60,60) is not near black
// with a tolerance of 40.
bool perto(QColor a, QColor b, int tolerancia = 6)
{
    return std::abs(a.red() - b.red()) <= tolerancia && std::abs(a.green() - b.green()) <= tolerancia &&
           std::abs(a.blue() - b.blue()) <= tolerancia;
}

TEST_F(ContaSearch, TitleRowHasTheGradientWithWhiteTitlesAndCellsTheirColours)
{
    TFrmpesqconta f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // Row 2 is made current, so it shows the selection colour between the alternating rows.
    f.gridpesquisa->setCurrentIndex(f.gridpesquisa->model()->index(2, 0));  // the third row is current

    const QImage cells = f.gridpesquisa->viewport()->grab().toImage();
    // grab() gives an image at the device pixel ratio, so logical points are scaled before reading
    // pixels.
    const qreal dpr = cells.devicePixelRatio();
    auto fundo = [&](int row) {
        // TIPO holds two letters, so a point 3 pixels inside the right edge falls on background,
        // not on text.
        const QRect r = f.gridpesquisa->visualRect(f.gridpesquisa->model()->index(row, 9));  // TIPO, short texts
        return cells.pixelColor(QPoint(r.right() - 3, r.center().y()) * dpr);
    };
    // Rows 0 and 4 take the odd-row colour and rows 1 and 3 the even-row colour. The colours must
    // match exactly.
    EXPECT_EQ(fundo(0), TFrmpesqconta::CorLinhaImpar);
    EXPECT_EQ(fundo(1), TFrmpesqconta::CorLinhaPar);
    EXPECT_EQ(fundo(2), TFrmpesqconta::CorSelecao);
    EXPECT_EQ(fundo(3), TFrmpesqconta::CorLinhaPar);
    EXPECT_EQ(fundo(4), TFrmpesqconta::CorLinhaImpar);
    // the cell text is black, also on the current row
    auto temTextoPreto = [&](int row, int col) {
        const QRect r = f.gridpesquisa->visualRect(f.gridpesquisa->model()->index(row, col));
        for (int x = r.left(); x < r.right(); ++x)
            for (int y = r.top(); y < r.bottom(); ++y)
                if (perto(cells.pixelColor(QPoint(x, y) * dpr), Qt::black, 40))
                    return true;
        return false;
    };
    EXPECT_TRUE(temTextoPreto(2, 1));
    EXPECT_TRUE(temTextoPreto(1, 1));

    QHeaderView* h = f.gridpesquisa->horizontalHeader();
    const QImage titulo = h->grab().toImage();
    // 6 pixels inside the right edge of the RECUR section, past its title text.
    const int x = h->sectionViewportPosition(4) + h->sectionSize(4) - 6;  // right of "RECUR"
    // The top of the title row must be near (83,166,167) and its bottom near (64,128,128), each
    // within 10 per channel.
    EXPECT_TRUE(perto(titulo.pixelColor(QPoint(x, 2) * dpr), QColor(83, 166, 167), 10))
        << titulo.pixelColor(QPoint(x, 2) * dpr).name().toStdString();
    EXPECT_TRUE(perto(titulo.pixelColor(QPoint(x, h->height() - 3) * dpr), QColor(64, 128, 128), 10))
        << titulo.pixelColor(QPoint(x, h->height() - 3) * dpr).name().toStdString();
    // Counts pixels near white in the RECUR section left of x. More than 10 means white title text
    // is drawn.
    int brancos = 0;
    for (int px = h->sectionViewportPosition(4); px < x; ++px)
        for (int py = 0; py < h->height(); ++py)
            brancos += perto(titulo.pixelColor(QPoint(px, py) * dpr), Qt::white, 30);
    EXPECT_GT(brancos, 10);
    EXPECT_EQ(h->font().family(), "Arial");
}

}  // namespace

namespace {

// Sets up and tears down by hand on an installation without DESCON. The search's error must reach
// the recorder as exactly one message, and the dialog must still open and close.
TEST(ContaSearchBadDatabase, MissingAccountTableShowsTheServerErrorAndLeavesAnEmptyList)
{
    test::Installation inst;  // the entity tables only: no DESCON
    SetProgramFolder(inst.programFolder());
    ui::MessageRecorder messages;
    new Tdm();
    ASSERT_TRUE(messages.messages.isEmpty());
    {
        TFrmpesqconta f;
        int linhas = -1;
        // The row count is read while the dialog is shown, after its opening search, and then Esc
        // closes it.
        QTimer::singleShot(0, &f, [&] {
            linhas = f.gridpesquisa->model()->rowCount();
            QTest::keyClick(f.gridpesquisa, Qt::Key_Escape);
        });
        EXPECT_EQ(f.exec(), QDialog::Rejected);
        EXPECT_EQ(linhas, 0);
        EXPECT_FALSE(f.cdsLocDescon.Active());
        ASSERT_EQ(messages.messages.size(), 1);
        EXPECT_TRUE(messages.messages[0].text.contains("DESCON")) << messages.messages[0].text.toStdString();
    }
    // No account is remembered when nothing was accepted.
    EXPECT_TRUE(ULTIMACONTA.isEmpty());
    Finalize(nullptr);
    SetProgramFolder(QString());
}

}  // namespace
