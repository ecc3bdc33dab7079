#pragma once
// A report database with two billing months: 4 "November 2026" (closed off)
// and 5 "December 2026" (current), and the domain classes the parameter
// forms and reports load.
#include "report_test.h"
#include "billing/un_BillingInit.h"
#include "catalogue/un_CatalogueInit.h"

namespace rpttest {

inline INullDateTimePtr TestDay(int y, int m, int d)
{
    auto n = std::make_shared<TNullDateTime>();
    n->SetDateTime(false, rtl::EncodeDate(y, m, d));
    return n;
}

class ParamFamilyTest : public ReportTest {
protected:
    static void SetUpTestSuite()
    {
        ReportTest::SetUpTestSuite();
        RegisterCatalogueDomainClasses();
        RegisterBillingDomainClasses();
    }
    void SetUp() override
    {
        ReportTest::SetUp();
        Db().ExecSQL(QStringLiteral("insert into dbo.AccountCodeGroup (groupID, Description) values (1, 'Months')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.AccountCode (accID, groupId, description, isCurrent, closedOff) "
                                    "values (5, 1, 'December 2026', 1, 0), (4, 1, 'November 2026', 0, 1)"));
    }
    template <class T> std::unique_ptr<T> New() { return std::unique_ptr<T>(TfmBasic::Create<T>()); }
};

} // namespace rpttest
