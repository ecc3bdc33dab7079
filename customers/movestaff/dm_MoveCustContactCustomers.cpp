/*
 * Runs one stored procedure that hands a person's customer roles to other staff. The constructor
 * declares the procedure with its parameters, and the method fills them by name and runs it.
 */
#include "dm_MoveCustContactCustomers.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"

using db::FieldType;

TdmMoveCustContactCustomers::TdmMoveCustContactCustomers()
{
    using namespace MoveCustContactCustomersParam;
    // The names come from the constants in the header, which the method below uses too, so
    // declaration and lookup cannot drift apart.
    spMoveCustContactCustomers =
        AddStoredProc(QStringLiteral("spMoveCustContactCustomers"), QStringLiteral("dbo.spMoveCustContactCustomers"),
                      {db::ReturnValue,
                       {contactID, FieldType::Integer},
                       {newOwnerID, FieldType::Integer},
                       {newServicerID, FieldType::Integer},
                       {newOpsPersonID, FieldType::Integer},
                       {newDebtCollectorID, FieldType::Integer}});
}

void TdmMoveCustContactCustomers::MoveCustContactCustomers(int contactID, int newOwnerID, int newServicerID, int newOpsPersonID,
                                                           int newDebtCollectorID)
{
    // -1 is sent as -1 (leave the role), not as null.
    db::StoredProc& sp = *spMoveCustContactCustomers;
    // All five are set on each call, so nothing is left over from an earlier one. The call (17,
    // 42, -1, -1, 8) gives person 17's owner role to 42 and the debt collector role to 8, and
    // leaves the other two.
    sp.ParamByName(MoveCustContactCustomersParam::contactID).SetAsInteger(contactID);
    sp.ParamByName(MoveCustContactCustomersParam::newOwnerID).SetAsInteger(newOwnerID);
    sp.ParamByName(MoveCustContactCustomersParam::newServicerID).SetAsInteger(newServicerID);
    sp.ParamByName(MoveCustContactCustomersParam::newOpsPersonID).SetAsInteger(newOpsPersonID);
    sp.ParamByName(MoveCustContactCustomersParam::newDebtCollectorID).SetAsInteger(newDebtCollectorID);
    dbproc::RefreshIt(sp, false);
}
