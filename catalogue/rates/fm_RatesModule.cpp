/*
 * Wraps the rates frame in a window of its own. Execute creates the viewer, loads it and shows it
 * modally; Load passes both IDs to the frame, and the window's refresh and close actions are wired
 * to the frame's refresh and to a cancel result.
 */
#include "fm_RatesModule.h"
#include "fr_RatesModule.h"
#include "platform/rtl/Format.h"
#include "shell/base/un_SecureAction.h"

#include <QStatusBar>
#include <QVBoxLayout>

#include <memory>

TfmRatesModule::TfmRatesModule(QWidget* AOwner) : TfmUtilViewControlBar(AOwner)
{
    setObjectName(QStringLiteral("fmRatesModule"));
    setWindowTitle(QStringLiteral("Tariff rates details"));
    frRatesModule = TfrBasic::Create<TfrRatesModule>(this);
    MainLayout()->addWidget(frRatesModule, 1);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    MainLayout()->addWidget(StatusBar1);
    secaRefresh->OnExecute = [this](TSecureAction&) { frRatesModule->actRefresh->Execute(); };
    secaClose->OnExecute = [this](TSecureAction&) { CloseWithResult(ui::ModalResult::mrCancel); };
    resize(1000, 700);
}

void TfmRatesModule::Load(int TariffTypeID, int ContractOutTariffTypeID)
{
    frRatesModule->Load(TariffTypeID, ContractOutTariffTypeID);
    // Has to follow the frame's Load, which fetches the tariff type's name.
    setWindowTitle(rtl::Format(QStringLiteral("Tariff rates details: %s"), {frRatesModule->TariffType()}));
}

void TfmRatesModule::Execute(int TariffTypeID, int ContractOutTariffTypeID)
{
    // The unique_ptr frees the viewer on return, and also when loading throws before it is shown.
    std::unique_ptr<TfmRatesModule> viewer(TfmBasic::Create<TfmRatesModule>());
    viewer->Load(TariffTypeID, ContractOutTariffTypeID);
    viewer->ShowModal();
}
