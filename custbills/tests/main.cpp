/*
 * Builds the QApplication that the widget tests need, then registers the database, the domain
 * classes and the bill forms before running them, because the tests ask for bills by interface ID
 * and for forms by class name.
 */
#include "testing/StateListener.h"
#include "testing/watch/CustbillsState.h"
#include "custbills/un_CustBillsInit.h"
#include "billing/un_BillingInit.h"
#include "customers/un_CustomersInit.h"
#include "database/BackOfficeDatabase.h"
#include "inventory/un_InventoryInit.h"
#include "parties/un_PartiesInit.h"
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    RegisterBackOfficeDatabase();
    RegisterPartiesDomainClasses();
    RegisterBillingDomainClasses();
    RegisterInventoryDomainClasses();
    RegisterCustomersDomainClasses();
    RegisterCustBillsDomainClasses();
    RegisterCustBillsForms();
    ::testing::InitGoogleTest(&argc, argv);
    orvotest::InstallStateListener();
    orvotest::watch::Custbills();
    return RUN_ALL_TESTS();
}
