#pragma once
// TEvGauge: progress between a minimum and a maximum as a row of boxes, a bar, or a picture revealed
// from the left, optionally with the percentage over it. The wait box's thin bar, for instance:
//
//     auto* PROGRESS = new TEvGauge(waitBox);
//     PROGRESS->SetAutoSize(false);
//     PROGRESS->setGeometry(2, 40, 183, 2);
//     PROGRESS->SetBevelStyle(gauge::bvNone);
//     PROGRESS->SetGaugeStyle(gauge::gsBar);
//     PROGRESS->SetBoxColor(QColor(128, 255, 0));
//     PROGRESS->SetColor(Qt::black);
//     PROGRESS->SetMargin(0);
//     PROGRESS->SetMaxValue(1);
//     PROGRESS->SetProgress(0);

#include "controls/EGaugeRules.h"

#include <QColor>
#include <QImage>
#include <QWidget>

class TEvGauge : public QWidget {
    Q_OBJECT
public:
    enum TBorderStyle { bsNone, bsSingle };

    explicit TEvGauge(QWidget* parent = nullptr);

    bool AutoSize() const { return m_.AutoSize; }
    void SetAutoSize(bool value);
    gauge::TEvGaugeBevel BevelStyle() const { return m_.BevelStyle; }
    void SetBevelStyle(gauge::TEvGaugeBevel value);
    TBorderStyle BorderStyle() const { return m_.BorderSingle ? bsSingle : bsNone; }
    void SetBorderStyle(TBorderStyle value);
    QColor BoxColor() const { return boxColor_; }
    void SetBoxColor(const QColor& value);
    int BoxNumber() const { return m_.BoxNumber; }
    void SetBoxNumber(int value);
    int BoxSpace() const { return m_.BoxSpace; }
    void SetBoxSpace(int value);
    gauge::TEvGaugeStyle GaugeStyle() const { return m_.GaugeStyle; }
    void SetGaugeStyle(gauge::TEvGaugeStyle value);
    const QImage& Image() const { return image_; }
    void SetImage(const QImage& value);
    int Margin() const { return m_.Margin; }
    void SetMargin(int value);
    int MaxValue() const { return m_.MaxValue; }
    void SetMaxValue(int value);
    int MinValue() const { return m_.MinValue; }
    void SetMinValue(int value);
    int Progress() const { return m_.Progress; }
    void SetProgress(int value);
    bool ShowPercent() const { return m_.ShowPercent; }
    void SetShowPercent(bool value);
    // The background (the framework's button face by default).
    QColor Color() const { return color_; }
    void SetColor(const QColor& value);

    // Progress += value (clamped), shown at once.
    void Add(int value);
    // MinValue, MaxValue (each by its own rule) and Progress 0 (raised to the minimum).
    void Initialize(int min, int max);

    const gauge::GaugeModel& Model() const { return m_; }
    // The rectangle inside the borders that the content covers.
    QRect ContentRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void AdjustSizes();
    void DrawBorders(class QPainter& p);
    void PaintProgressBar(class QPainter& p);
    void SyncSize();
    // A setter of the model that may change the size.
    void SetSizing(bool (gauge::GaugeModel::*setter)(int), int value);

    gauge::GaugeModel m_;
    QColor boxColor_{0, 0, 128};
    QColor color_;
    QImage image_;
};
