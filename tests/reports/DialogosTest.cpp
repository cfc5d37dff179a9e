// The print buttons of the dialogs of statements 02, 04 and 05: each prints its statement through
// its data module; statement 02's module goes with the print, those of 04 and 05 stay with the
// application. The database is read-only: printing writes nothing to it.

#include "ReportsSupport.h"

#include "controls/EDateEd.h"
#include "data/BaseDados.h"
#include "platform/ui/Application.h"
#include "reports/uDMQuadro01.h"
#include "reports/uDMQuadro02.h"
#include "reports/uDMQuadro04.h"
#include "reports/uDMQuadro05.h"
#include "reports/uQuadro.h"

#include <QFileInfo>

namespace {

class Dialogos : public rep::NoMunicipio {};

template <class T> int modulos()
{
    return int(
        ui::Application::Instance()->Components()->findChildren<T*>(QString(), Qt::FindDirectChildrenOnly).size());
}

TEST_F(Dialogos, PrintButtonsPrintOnAReadOnlyDatabase)
{
    Abrir({"quadro02.sql", "quadro04.sql", "quadro05.sql", "quadro01-restos.sql"}, {}, true);
    struct Caso {
        int quadro;
        const char* titulo;
    };
    const Caso casos[] = {
        {2, "QUADRO Nº 02 - RELAÇÃO CONSOLIDADE RESTOS A PAGAR"},
        {4, "QUADRO Nº 04 - DEMONSTRAÇÃO DA ORIGEM E APLICAÇÃO DE RECURSOS"},
        {5, "QUADRO Nº 05 - DEMONSTRATIVO DE CRÉDITOS ADICIONAIS"},
    };
    for (int vez = 1; vez <= 2; ++vez) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.quadro);
            const QString pdf = Pdf(QStringLiteral("q%1-%2.pdf").arg(c.quadro).arg(vez));
            std::unique_ptr<TFrmQuadroBase> dialogo(CriarDialogoQuadro(c.quadro - 1));
            dialogo->SetPeriodo("01.01.2023", "31.12.2023");
            dialogo->show();
            dialogo->BtnImprimirClick();
            EXPECT_EQ(dialogo->DtIni->text(), "01/01/2023");
            EXPECT_EQ(dialogo->DtFim->text(), "31/12/2023");
            dialogo->close();
            EXPECT_TRUE(messages.messages.isEmpty());
            ASSERT_TRUE(QFileInfo::exists(pdf));
            EXPECT_TRUE(Texto(pdf).contains(QString::fromUtf8(c.titulo)));
        }
        EXPECT_EQ(modulos<TDMQuadro02>(), 0);
        EXPECT_EQ(dmQuadro02, nullptr);
        // one module for each print, kept until the end
        EXPECT_EQ(modulos<TDMQuadro04>(), vez);
        EXPECT_EQ(modulos<TDMQuadro05>(), vez);
    }
    // the period of the dialog reaches statement 04's module, which does not read it
    EXPECT_EQ(DMQuadro04->_DT1, "01/01/2023");
    EXPECT_EQ(DMQuadro04->_CbMes, "12 - Dezembro");

    // the earlier computation of statement 01 reads only, too
    TdmQuadro01 q;
    q.restos("31.12.2022", "31.12.2023");
    EXPECT_EQ(q.CdsTemp.RecordCount(), 7);
}

}  // namespace
