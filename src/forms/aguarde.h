#pragma once
// The larger translucent "Aguarde..." box shown from a click on a statement until its dialog closes.

#include <QLabel>
#include <QWidget>

class Tfrmaguarde : public QWidget {
    Q_OBJECT
public:
    explicit Tfrmaguarde(QWidget* parent = nullptr);
    QLabel* Img;
    QLabel* pST;
    QLabel* Image1;

protected:
    void paintEvent(QPaintEvent* e) override;
};

extern Tfrmaguarde* frmaguarde;
