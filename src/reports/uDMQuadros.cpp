/*
 * Shared helpers for the statement data modules: joining SQL fragments, checking the exercise
 * year, building error texts for sums too large to show, filling the common header labels, and the
 * outstanding-commitments prerequisite check with the print sequence that uses it. They read and
 * reopen the global header dataset dm->cdsCabRel.
 */
#include "reports/uDMQuadros.h"

#include "data/BaseDados.h"
#include "data/Funcoes.h"
#include "platform/db/SqlConnection.h"
#include "platform/report/Report.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/Exceptions.h"

#include <QApplication>
#include <QRegularExpression>

QString Pecas(const QStringList& pecas)
{
    return pecas.join(QString());
}

QString Linhas(const QStringList& linhas)
{
    // Lines are joined with carriage return plus line feed.
    return linhas.join(QStringLiteral("\r\n"));
}

QString ConfereExercicio(const QString& exercicio)
{
    // The whole value must be four ASCII digits; a blank or padded year is rejected.
    static const QRegularExpression ano(QStringLiteral("^[0-9]{4}$"));
    if (!ano.match(exercicio).hasMatch())
        throw rtl::Exception(QStringLiteral("O exercício da entidade (\"") + exercicio +
                             QStringLiteral("\") não é um ano de quatro dígitos.\rCorrija o exercício no "
                                            "cadastro da entidade antes de emitir o quadro."));
    return exercicio;
}

QString ExercicioCabecalho()
{
    if (!dm->cdsCabRel.Active())
        dm->cdsCabRel.Open();
    return ConfereExercicio(dm->cdsCabRel.FieldByName(QStringLiteral("MEXER"))->AsString());
}

void SomaGrandeDemais(const QString& qual)
{
    // Called with DaColuna or DaLinha text, for example "A soma da coluna \"X\" é grande
    // demais...".
    throw db::EAmountOutOfRange(QStringLiteral("A soma ") + qual +
                                QStringLiteral(" é grande demais para ser mostrada com exatidão."));
}

QString DaColuna(const QString& titulo)
{
    return QStringLiteral("da coluna \"%1\"").arg(titulo);
}

QString DaLinha(const QString& texto)
{
    return QStringLiteral("da linha \"%1\"").arg(texto.trimmed());
}

void CabecalhoQuadro(report::Report& r)
{
    const QString exercicio = ExercicioCabecalho();
    r.Get<report::Label>(QStringLiteral("CLI1")).Caption =
        QStringLiteral("MUNICIPIO: ") + dm->cdsCabRel.FieldByName(QStringLiteral("CLNT1"))->AsString();
    r.Get<report::Label>(QStringLiteral("pExercicio")).Caption = QStringLiteral("EXERCÍCIO: ") + exercicio;
}

// n 1 finds commitment rows whose previous unit code is null or blank at positions 5 and 6; any
// other n checks the previous economic category instead.
QString SqlRestosPrerequisito(int n)
{
    return Pecas(
        {QStringLiteral("SELECT DESPES.* FROM DESPES INNER JOIN DESDIS ON DESDIS.FICHA=DESPES.FICHA INNER "
                        "JOIN DESFOR ON DESFOR.CODIF=DESPES.CODIF WHERE DESDIS.BALCO LIKE '3211%' AND "
                        "VADEM>=0 AND "),
         n == 1 ? QStringLiteral("(DESPES.CODLO_ANT IS NULL OR SUBSTRING(DESPES.CODLO_ANT FROM 5 FOR 2) = '') ")
                : QStringLiteral("(DESPES.CATEC_ANT IS NULL OR SUBSTRING(DESPES.CATEC_ANT FROM 5 FOR 2) = '') ")});
}

QString RestosPrerequisitoFalha(db::ClientDataSet& aux)
{
    const QString linhaDoMeio[] = {
        QStringLiteral("Existem Registros de Restos a Pagar sem Poder e Orgão Definidos,"),
        QStringLiteral("Existem Registros de Restos a Pagar sem definir a Modalidade da Categoria Econômica,")};
    // Runs both checks in turn and returns the message of the first that finds rows; ImprimeRestos
    // treats an empty result as passing.
    for (int n = 1; n <= 2; ++n) {
        aux.Close();
        aux.CommandText = SqlRestosPrerequisito(n);
        aux.Open();
        if (!aux.IsEmpty())
            return QStringLiteral("Operação Cancelada!") + u'\r' + linhaDoMeio[n - 1] + u'\r' +
                   QStringLiteral("clique no botão restos e altere as informações!!!");
    }
    return QString();
}

DatasRestos PreparaDatasRestos(const QString& dt1, const QString& dt2)
{
    DatasRestos d;
    dm->cdsCabRel.Close();
    dm->cdsCabRel.Open();
    d.ANO = ExercicioCabecalho();
    dm->cdsCabRel.Close();
    d.fim = rtl::StrToDate(dt2);
    rtl::StrToDate(dt1);
    // For exercise N, anterior is N - 1 and fimAnterior is the last day of N - 1.
    d.anterior = rtl::StrToInt(d.ANO) - 1;
    d.fimAnterior = QDate(d.anterior, 12, 31);
    d.DATA = rtl::DotDate(d.fimAnterior);
    d.DTP = rtl::DotDate(d.fim);
    return d;
}

void ImprimeRestos(db::ClientDataSet& aux, report::Report& r, const std::function<void()>& calcula)
{
    {
        db::ReadSnapshot leitura(dm->Conexao);
        const QString falha = RestosPrerequisitoFalha(aux);
        if (!falha.isEmpty()) {
            leitura.Commit();
            uniMENSAGEM(falha, ui::MsgDlgType::Information, ui::mbOK);
            return;
        }
        // The hourglass while computing; the preview that follows has its own cursor.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        struct Restore {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } restore;
        dm->cdsCabRel.Close();
        dm->cdsCabRel.Open();
        CabecalhoQuadro(r);
        calcula();
        // Reopens the header in case calcula closed it.
        if (!dm->cdsCabRel.Active())
            dm->cdsCabRel.Open();
        leitura.Commit();
    }
    dm->RBPrint(r);
}
