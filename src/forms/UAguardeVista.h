#pragma once
// The small translucent "Aguarde..." box shown while a statement is computed and printed.

#include <QLabel>
#include <QWidget>

class TEvGauge;

class TfrmAguardeVista : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAguardeVista(QWidget* parent = nullptr);
    QLabel* Img;
    QLabel* lblCaption;
    TEvGauge* PROGRESS;
    QLabel* Lmens1;

    void FormShow();

protected:
    void showEvent(QShowEvent* e) override;
};

extern TfrmAguardeVista* frmAguardeVista;
