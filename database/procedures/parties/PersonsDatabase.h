#pragma once
// The persons of the parties subsystem: the person table, the customer roles,
// the log-in procedures and the person queries. Registered from RegisterPartiesDatabase().
#include <QString>
#include <QVariantList>

void RegisterPersonsDatabasePart();

// Parts of it.
void RegisterPersonsSchema();
void RegisterPersonsProcedures();

namespace dbengine { class ProcContext; }
// The communications console's recipient rows of the persons `condition` (on
// alias p, its values bound) selects: ContactID, CellNo, ContactFaxNo,
// FullName, EmailAddr, IsMain, IsAccounting, IsBilling, Active, salutation,
// and CustID when asked. The procedure's @OptInFilter and
// @ActiveRecipientsOnly narrow them; without the opt-in filter a whole list
// (`wholeList`) is refused unless the acting user may send to contacts who
// have not opted in.
void SelectCommsConsoleContacts(dbengine::ProcContext& c, const QString& condition, const QVariantList& values, bool wholeList,
                                const QString& orderBy, bool withCustID = false);
