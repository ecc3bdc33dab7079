// The catalogue's windows open from their main-menu rows, each row under
// its security ID.
#include "testing/ui/MenuRowTest.h"
#include "catalogue/un_CatalogueInit.h"

namespace {

class CatalogueMenuTest : public orvotest::MenuRowTest {
protected:
};

TEST_F(CatalogueMenuTest, EachMenuRowOpensItsWindowAsAChildUnderItsSecurityID)
{
    ExpectRowsOpenTheirWindows({
        {"actMaintCallTypes", 48, "TfmViewCallTypes", "View Call Types"},
        {"secaLinkInOutTariffs", 252, "TfmLinkTariffTypes", "Link Tariff Types"},
        {"secViewTariffTypeCallTypes", 295, "TfmViewTariffTypesAndMainCallTypes", "View Tariff Types / Main call types"},
        {"actMaintServices", 33, "TfmViewServices", "View Services"},
        {"actMaintViewServiceTariffType", -1, "TfmViewServiceTariffType", "View Services/Tariff Types"},
    });
}

} // namespace
