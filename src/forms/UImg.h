#pragma once
// The shared image lists. Only the lists and indices that windows bind matter here:
// ImgImpressao[0] print, ImgGeral26x26[2] close and [34] ok, Img16x16[15] link and [8] search.

#include <QIcon>
#include <QObject>
#include <QVector>

struct ImageList {
    int width = 16;
    int height = 16;
    QVector<QIcon> images;
    QIcon at(int index) const { return index >= 0 && index < images.size() ? images[index] : QIcon(); }
};

class TDMImg : public QObject {
    Q_OBJECT
public:
    explicit TDMImg(QObject* parent = nullptr);
    ~TDMImg() override;

    ImageList Img16x16;
    ImageList ImgImpressao;
    ImageList ImgCadastro32x32;
    ImageList Img24x24;
    ImageList ImgCadastro26x26;
    ImageList ImgGeral32x32;
    ImageList ImgGeral26x26;
    ImageList ImgGeral48x48;
};

extern TDMImg* DMImg;
