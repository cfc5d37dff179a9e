/*
 * Creates the shared image lists, registers itself as DMImg (cleared again only if it is still
 * that instance when destroyed), and fills every list with blank icons. Only the few slots bound
 * to pictures from the compiled-in "forms" resource hold an icon.
 */
#include "forms/UImg.h"

static void initResources() { Q_INIT_RESOURCE(forms); }

TDMImg* DMImg = nullptr;

namespace {

// Sizes the list to `count` empty icons, then overwrites the slot at each bound index. So each
// bound index must be below `count`.
ImageList makeList(int w, int h, int count, std::initializer_list<std::pair<int, const char*>> bound)
{
    ImageList l;
    l.width = w;
    l.height = h;
    l.images.resize(count);
    for (const auto& b : bound)
        l.images[b.first] = QIcon(QString::fromLatin1(b.second));
    return l;
}

}  // namespace

TDMImg::TDMImg(QObject* parent) : QObject(parent)
{
    // The resource must be registered before the ":/img/" paths below can load.
    initResources();
    setObjectName(QStringLiteral("DMImg"));
    DMImg = this;
    Img16x16 = makeList(16, 16, 78, {{8, ":/img/procurar.xpm"}, {15, ":/img/ligar.xpm"}});
    ImgImpressao = makeList(24, 24, 6, {{0, ":/img/imprimir.xpm"}});
    ImgCadastro32x32 = makeList(32, 32, 39, {});
    Img24x24 = makeList(24, 24, 18, {});
    ImgCadastro26x26 = makeList(24, 24, 20, {});
    ImgGeral32x32 = makeList(32, 32, 118, {});
    ImgGeral26x26 = makeList(24, 24, 145, {{2, ":/img/fechar.xpm"}, {34, ":/img/ok.xpm"}});
    ImgGeral48x48 = makeList(48, 48, 2, {});
}

TDMImg::~TDMImg()
{
    if (DMImg == this)
        DMImg = nullptr;
}
