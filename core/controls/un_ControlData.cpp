/*
 * Turns a widget's updates off and later puts back the earlier setting, so brackets on one widget
 * can nest.
 */
#include "un_ControlData.h"
#include <QWidget>

TWidgetUpdateBracket::TWidgetUpdateBracket(QWidget* Widget)
    : FWidget(Widget), FWasEnabled(Widget ? Widget->updatesEnabled() : false)
{
    if (FWidget)
        FWidget->setUpdatesEnabled(false);
}

TWidgetUpdateBracket::~TWidgetUpdateBracket()
{
    if (FWidget)
        FWidget->setUpdatesEnabled(FWasEnabled);
}
