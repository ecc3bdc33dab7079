#include "testing/StateListener.h"
#include "testing/watch/CatalogueState.h"
#include "catalogue/un_CatalogueInit.h"
#include "database/BackOfficeDatabase.h"
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    RegisterBackOfficeDatabase();
    // Every test sees the catalogue's classes and windows registered, as the program does.
    RegisterCatalogueDomainClasses();
    RegisterCatalogueForms();
    ::testing::InitGoogleTest(&argc, argv);
    orvotest::InstallStateListener();
    orvotest::watch::Catalogue();
    return RUN_ALL_TESTS();
}
