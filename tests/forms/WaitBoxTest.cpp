// The wait boxes as the statements show them.

#include "controls/EGauge.h"
#include "forms/UAguardeVista.h"
#include "forms/aguarde.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

TEST(WaitBoxes, TheSmallBoxShowsItsGaugeOnlyWhenItCountsSomething)
{
    for (int maximum : {1, 100}) {
        TfrmAguardeVista box;
        box.PROGRESS->SetMaxValue(maximum);
        box.show();
        EXPECT_EQ(box.PROGRESS->isVisible(), maximum != 1) << maximum;
        EXPECT_EQ(box.lblCaption->text(), "Aguarde...");
        EXPECT_EQ(box.size(), QSize(187, 45));
    }
    Tfrmaguarde big;
    EXPECT_EQ(big.size(), QSize(402, 103));
    EXPECT_EQ(big.pST->text(), "Aguarde...");
}

}  // namespace
