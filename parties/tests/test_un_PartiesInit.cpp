// The maintenance windows of the reference data open from their main-menu
// rows, each row under its security ID.
#include "testing/ui/MenuRowTest.h"
#include "parties/un_PartiesInit.h"

namespace {

// Opening a row's window needs the registered forms, and the forms need the domain classes, so
// both are registered once for the suite.
class ReferenceDataMenuTest : public orvotest::MenuRowTest {
protected:
    static void SetUpTestSuite()
    {
        RegisterPartiesDomainClasses();
        RegisterPartiesForms();
    }
};

TEST_F(ReferenceDataMenuTest, EachMenuRowOpensItsWindowAsAChildUnderItsSecurityID)
{
    // Each row gives the action's name, its security ID, the window's class and its caption. These
    // are plain literals, so renaming an action, a class or a caption, or changing an ID, means
    // changing its row here too.
    ExpectRowsOpenTheirWindows({
        {"actMaintCustCategoryStatus", 109, "TfmViewCustCategoryStatuses", "View Customer Category Status"},
        {"actMaintStatusCust", 110, "TfmViewStatusCusts", "View Status"},
        {"secaCustTypes", 489, "TfmViewCustTypes", "View Account Types"},
        {"actMaintTelephoneTypes", 106, "TfmViewTelephoneTypes", "View Telephone Types"},
        {"secaIndustries", 359, "TfmIndustriesEdit", "Industries and Sub-industries"},
        {"secaCustOrigiin", 470, "TfmViewCustOrigins", "Customer Origins"},
        {"actMaintViewPABXManufacturers", 139, "TfmViewPABXManufacturers", "View PABX Manufacturers"},
        {"actMaintPABXModels", 140, "TfmViewPABXModels", "View Pabx Models"},
        {"actMaintViewCustGroups", 192, "TfmViewCustGroups", "View Customer Groups"},
    });
}

} // namespace
