// The five statements printed from the small generated municipality, compared with what they
// printed when these files were stored: the text of each PDF page as pdftotext lays it out, and
// every spreadsheet cell with its value. Any change in pagination, formatting, measuring or the
// writers that moves a text, a page break or a digit shows here.
//
// After a change meant to alter the output, rewrite the stored files by running this test with
// VELD_WRITE_EXPECTED=1 and review their difference before committing it.

#include "ReportTestSupport.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every cell of the first sheet, one a line: its reference and its value as stored.
QString cellsOf(const QString& xlsx)
{
    const QString sheet = rt::Output(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/worksheets/sheet1.xml")});
    static const QRegularExpression cell(QStringLiteral("<c r=\"([A-Z]+[0-9]+)\"([^>]*?)(?:/>|>(.*?)</c>)"));
    static const QRegularExpression value(QStringLiteral("<(?:v|t)(?: [^>]*)?>(.*?)</(?:v|t)>"));
    QString out;
    for (auto it = cell.globalMatch(sheet); it.hasNext();) {
        const auto m = it.next();
        const bool text = m.captured(2).contains(QStringLiteral("t=\""));
        out += m.captured(1) + (text ? QStringLiteral("\ttext\t") : QStringLiteral("\tnumber\t"))
               + value.match(m.captured(3)).captured(1) + u'\n';
    }
    return out;
}

QString expectedPath(const QString& name)
{
    return QStringLiteral(VELD_SOURCE_DIR "/tests/platform/report/expected/") + name;
}

// Compares `actual` with the stored file, or stores it when asked to.
void compareWithStored(const QString& name, const QString& actual)
{
    const QString path = expectedPath(name);
    if (qEnvironmentVariableIntValue("VELD_WRITE_EXPECTED") == 1) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        f.write(actual.toUtf8());
        return;
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "missing " << path.toStdString();
    const QStringList want = QString::fromUtf8(f.readAll()).split(u'\n');
    const QStringList got = actual.split(u'\n');
    for (int i = 0; i < std::max(want.size(), got.size()); ++i)
        if (want.value(i) != got.value(i)) {
            ADD_FAILURE() << name.toStdString() << ", line " << i + 1 << ":\n  stored: " << want.value(i).toStdString()
                          << "\n  now:    " << got.value(i).toStdString();
            return;
        }
}

class StatementOutput : public testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite()
    {
        dir_ = new QTemporaryDir;
        QString log;
        const int code = test::Run(QStringLiteral(SAMPLE_DB_PROGRAM),
                                   {QStringLiteral("--out"), dir_->path(), QStringLiteral("--scale"), QStringLiteral("small")},
                                   &log, {}, 300000);
        ASSERT_EQ(code, 0) << log.toStdString();
    }
    static void TearDownTestSuite()
    {
        delete dir_;
        dir_ = nullptr;
    }
    static QTemporaryDir* dir_;
};

QTemporaryDir* StatementOutput::dir_ = nullptr;

}  // namespace

TEST_P(StatementOutput, PdfTextAndSpreadsheetCellsAsStored)
{
    const int quadro = GetParam();
    for (const char* ext : {"pdf", "xlsx"}) {
        SCOPED_TRACE(ext);
        const QString file = dir_->filePath(QStringLiteral("q%1.%2").arg(quadro).arg(QLatin1String(ext)));
        QString log;
        const int code = test::Run(QStringLiteral(STATEMENT_RENDER_PROGRAM),
                                   {QStringLiteral("--ini-dir"), dir_->path(), QStringLiteral("--quadro"),
                                    QString::number(quadro), QStringLiteral("--out"), file},
                                   &log, {}, 300000);
        ASSERT_EQ(code, 0) << log.toStdString();
        const QString name = QStringLiteral("quadro%1.%2.txt").arg(quadro, 2, 10, QLatin1Char('0')).arg(QLatin1String(ext));
        if (QLatin1String(ext) == QLatin1String("pdf"))
            compareWithStored(name, test::PdfText(file));
        else
            compareWithStored(name, cellsOf(file));
    }
}

INSTANTIATE_TEST_SUITE_P(Statements, StatementOutput, testing::Values(1, 2, 3, 4, 5),
                         [](const testing::TestParamInfo<int>& i) { return QStringLiteral("Quadro%1").arg(i.param, 2, 10, QLatin1Char('0')).toStdString(); });
