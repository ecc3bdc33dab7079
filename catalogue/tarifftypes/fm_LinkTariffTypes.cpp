/*
 * Hosts the link frame and passes it the "Active only?" tick; the frame does the reading and
 * linking. Ticking the box alone reloads nothing: the new state counts from the next refresh.
 */
#include "fm_LinkTariffTypes.h"
#include "fr_LinkTariffTypes.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"

#include <QCheckBox>
#include <QLabel>
#include <QToolBar>

TfmLinkTariffTypes::TfmLinkTariffTypes(QWidget* AOwner) : TfmUtilViewControlBar(AOwner)
{
    setObjectName(QStringLiteral("fmLinkTariffTypes"));
    setWindowTitle(QStringLiteral("Link Tariff Types"));
    resize(800, 560);
    chkActiveOnly = new QCheckBox(QStringLiteral("Active only?"));
    chkActiveOnly->setObjectName(QStringLiteral("chkActiveOnly"));
    chkActiveOnly->setChecked(true);
    tbMain->addWidget(chkActiveOnly);
    using namespace ui::layout;
    Column{Label{&lblInfo, "lblInfo",
                 "When you add / remove an outbound tariff to / from an inbound tariff, it will immediately be saved . "},
           Widget{&frLinkTariffTypes, "frLinkTariffTypes"}.Grow(1)}
        .AddTo(MainLayout());
    secaRefresh->OnExecute = [this](TSecureAction&) { RefreshTrees(); };
}

void TfmLinkTariffTypes::AfterConstruction()
{
    TfmUtilViewControlBar::AfterConstruction();
    RefreshTrees();
}

void TfmLinkTariffTypes::RefreshTrees()
{
    // The flag goes in before InitTree, so the trees are built with the current tick and not the
    // previous one.
    frLinkTariffTypes->SetActiveOnly(chkActiveOnly->isChecked());
    frLinkTariffTypes->InitTree();
}
