#pragma once
// Base of the consoles: a toolbar with Refresh (F5; each console gives it its
// handler) and Close.
#include "fm_ControlBar.h"
#include "core/controls/un_ResourceHelper.h"

class QToolBar;
class TSecureAction;

class TfmUtilViewControlBar : public TfmControlBar {
    Q_OBJECT
public:
    explicit TfmUtilViewControlBar(QWidget* AOwner = nullptr);

    QToolBar* tbMain = nullptr;
    QObject* ActionList1 = nullptr;
    TSecureAction* secaRefresh = nullptr;
    TSecureAction* secaClose = nullptr;
    TImageList ImageList;
};
