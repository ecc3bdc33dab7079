/*
 * Connects the customer bills with the rest of the program through two start-up calls: one pairs
 * the bill interfaces with their classes, the other makes the forms and the Bills tab available by
 * name.
 */
#include "un_CustBillsInit.h"
#include "custbills/billforms/fm_CustAdjustment.h"
#include "custbills/billforms/fm_CustPayment.h"
#include "custbills/billpicker/fm_ViewBillTransactionTypes.h"
#include "custbills/bills/dm_Bills.h"
#include "custbills/billstab/fr_CustBills.h"
#include "custbills/invoices/dm_Invoices.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "customers/frames/un_CustWorkbenchFrames.h"
#include "customers/workbench/tabs/un_CustomerTabs.h"
#include "shell/startup/fm_Main.h"

void RegisterCustBillsDomainClasses()
{
    // Code that asks the factory for one of these interfaces depends on its pair being registered
    // first.
    TOrvoDomainObjectFactory::RegisterClass<IOrvoBill, TOrvoBill>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoCustInvoice, TOrvoCustInvoice>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoCustCreditNote, TOrvoCustCreditNote>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoCustPayment, TOrvoCustPayment>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoCustAdjustment, TOrvoCustAdjustment>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoInvoice, TOrvoInvoice>();
}

void RegisterCustBillsForms()
{
    RegisterCustBillsBenchClasses();
    // The CustTabNames constants are the lookup keys, so whoever opens the form must use the same
    // constant.
    TfmMain::RegisterFormClass(CustTabNames::BillPayment, [] { return TfmBasic::Create<TfmCustPayment>(); });
    TfmMain::RegisterFormClass(CustTabNames::BillAdjustment, [] { return TfmBasic::Create<TfmCustAdjustment>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewBillTransactionTypes"), [] { return TfmBasic::Create<TfmViewBillTransactionTypes>(); });
    // The return type is spelled out so that the lambda yields the base frame pointer.
    TCustWorkbenchFrames::Register(CustTabNames::Bills, [](QWidget* Parent) -> TfrCustInfo* {
        return TfrBasic::Create<TfrCustBills>(Parent);
    });
}
