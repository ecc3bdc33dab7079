// View procedures of the parties subsystem that the lookup registry reads.
#include "PartiesDatabase.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

void RegisterPartiesProcedures()
{
    // Company-office links grouped by company.
    RegisterProcedure(QStringLiteral("dbo.spGetCompaniesOffices"), {}, [](ProcContext& c) {
        // Sorting by company first puts the offices of one company on consecutive rows, so a
        // reader can group them in one pass.
        c.Select(QStringLiteral("select companyID as CompanyID, officeID as OfficeID from dbo.CompanyOffice "
                                "order by companyID, officeID"));
    });

    // Departments and their members (the departments grouping of the users).
    RegisterProcedure(QStringLiteral("dbo.spViewDepartments"), {}, [](ProcContext& c) {
        c.Select(QStringLiteral("select DeptID, Description as Department from dbo.Department order by Description"), {},
                 {TextColumn("Department")});
    });
    RegisterProcedure(QStringLiteral("dbo.spViewDeptContacts"), {Int("@DeptID")},
                      [](ProcContext& c) {
                          // Joining text with a null gives null, so coalesce turns a missing name
                          // into empty text and trim drops the space left over: null and "Smith"
                          // become " Smith" and then "Smith". The inner join leaves out department
                          // links whose person has no row.
                          c.Select(QStringLiteral("select cc.contactID, trim(coalesce(cc.FirstName, '') || ' ' || "
                                                  "coalesce(cc.LastName, '')) as ContactName "
                                                  "from dbo.DeptContact dc join dbo.CustContact cc on cc.contactID = dc.ContactID "
                                                  "where dc.DeptID = ? order by cc.FirstName, cc.LastName"),
                                   {c.Arg(QStringLiteral("@DeptID"))}, {TextColumn("ContactName")});
                      });
}
