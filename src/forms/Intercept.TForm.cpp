/*
 * Holds the one page-view hook and the exclusion list that TForm's show handler consults.
 * TFormPageView passes a shown window's class name to the hook, unless no hook has been set or the
 * name is excluded.
 */
#include "forms/Intercept.TForm.h"

namespace {
PageViewHook pageViewHook = nullptr;
}

const QStringList& ExcludeNames()
{
    // The suite's wait and background windows, and windows of its sibling programs.
    static const QStringList names = {
        "TfrmAguardeVista", "TFrmAguarde", "TFrmFundo", "TFrmFundo2", "TFrmFundo3", "TFrmFundo4", "TFrmFundo5",
        "TFrmSplashVeld", "TFrmLoginVeld", "TFrmAtualizadorVeld", "TFrmBackupVeld", "TFrmRestauraVeld",
        "TFrmSobreVeld", "TFrmAvisoVeld", "TFrmAgendaVeld", "TFrmMensagemVeld", "TFrmProgressoVeld",
        "TFrmFundoContab", "TFrmFundoFolha", "TFrmFundoTributos", "TFrmFundoCompras", "TFrmFundoPatrimonio",
        "TFrmFundoProtocolo",
    };
    return names;
}

void TFormPageView(const QString& className)
{
    // Before SetPageViewHook is called, or for a name such as "TFrmAguarde", nothing is recorded.
    // The match is exact and case-sensitive.
    if (!pageViewHook || ExcludeNames().contains(className))
        return;
    pageViewHook(className);
}

void SetPageViewHook(PageViewHook hook)
{
    pageViewHook = hook;
}
