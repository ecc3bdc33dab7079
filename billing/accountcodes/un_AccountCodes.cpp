/*
 * Holds the account code and group objects with their checks, and the data modules that run the
 * stored procedures behind them. TdmAccountCodes creates its queries once in the constructor; the
 * TOrvoAccountCodes methods reach them through Codes(), set the parameters, open the query and
 * copy the rows into the caller's list. As the queries are kept between calls, a method that opens
 * one itself closes it first, so that the new parameter values take effect. The group for the list
 * query travels through the module's GroupID, which SetSearchParams writes into the parameter.
 */
#include "un_AccountCodes.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_Exceptions.h"
#include "core/lists/un_IDStringList.h"
#include "core/lists/un_ItemList.h"
#include "platform/data/DataSet.h"
#include "platform/data/Fields.h"

#include <vector>

namespace AccountCodesParam {
// Parameters are looked up by these names, so each must match the ":name" marker in the SQL texts
// below.
const QString AccID = QStringLiteral("AccID");
const QString GroupID = QStringLiteral("GroupID");
const QString FirstAccID = QStringLiteral("FirstAccID");
const QString MaxCount = QStringLiteral("MaxCount");
const QString CustID = QStringLiteral("CustID");
const QString CustGroupID = QStringLiteral("CustGroupID");
const QString OUTServiceID = QStringLiteral("OUTServiceID");
const QString IncludeNonGenerated = QStringLiteral("IncludeNonGenerated");
const QString StartDate = QStringLiteral("StartDate");
const QString EndDate = QStringLiteral("EndDate");
} // namespace AccountCodesParam

// Works on the interface alone, so the edit form and TOrvoAccountCode both use it, in either
// direction. A new field of the interface has to be added here or it is lost between form and
// object. The ID is not copied here.
void CopyOrvoAccountCode(const IOrvoAccountCode& Source, IOrvoAccountCode& Destination)
{
    Destination.SetDescription(Source.GetDescription());
    Destination.SetGroupID(Source.GetGroupID());
    Destination.SetShortDescription(Source.GetShortDescription());
    Destination.SetBillingDate(Source.GetBillingDate());
}

TOrvoAccountCode::TOrvoAccountCode() : TOrvoID(DataModuleClassOf<TdmAccountCodes>()) {}

void TOrvoAccountCode::Validate()
{
    TOrvoID::Validate();
    // The edit form reports -1 when no group is selected, which ends here. The group is checked
    // before the description, so with both missing the user is told about the group first.
    if (GetGroupID() < 1)
        throw EMustBeSelected(QStringLiteral("Group"));
    if (GetDescription().isEmpty())
        throw EMustBeSelected(QStringLiteral("Description"));
}

void TOrvoAccountCode::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoID::Copy_(Source);
    // Source may be any persistent object, the edit form included; one that is not an account code
    // gets the base copy only.
    if (const auto* src = dynamic_cast<const IOrvoAccountCode*>(&Source))
        CopyOrvoAccountCode(*src, *this);
}

TdmAccountCodes::TdmAccountCodes()
{
    using namespace AccountCodesParam;
    using db::FieldType;
    qryGetAccountCode = AddQuery(QStringLiteral("qryGetAccountCode"), QStringLiteral("exec dbo.spGetAccountCode @AccID = :AccID"),
                                 {{AccID, FieldType::Integer, -1}});
    // The rows come from a procedure, so the table that edits are written to has to be named.
    // Deleting through this query is switched off.
    qryGetAccountCode->GetUpdateOptions().UpdateTableName = QStringLiteral("dbo.AccountCode");
    qryGetAccountCode->GetUpdateOptions().EnableDelete = false;
    // The parameter's name is qualified because the module's own member GroupID hides the constant
    // of the same name here.
    qryViewAccountCodesForGroup = AddQuery(
        QStringLiteral("qryViewAccountCodesForGroup"),
        QStringLiteral("exec dbo.spViewAccountCodesForGroup @GroupID = :GroupID, @SearchColumn = :SearchColumn, @SearchText = :SearchText"),
        {{AccountCodesParam::GroupID, FieldType::Integer}, SearchColumnParam, SearchTextParam});
    qryViewAllAccountCodes = AddQuery(QStringLiteral("qryViewAllAccountCodes"),
                                      QStringLiteral("exec dbo.spViewAccountCodes @SearchColumn = :SearchColumn, @SearchText = :SearchText"),
                                      {SearchColumnParam, SearchTextParam});
    qryGetAccIds = AddQuery(QStringLiteral("qryGetAccIds"), QStringLiteral("exec dbo.spGetAccIds @FirstAccID = :FirstAccID, @MaxCount = :MaxCount"),
                            {{FirstAccID, FieldType::Integer}, {MaxCount, FieldType::Integer}});
    qryContractUsage = AddQuery(QStringLiteral("qryContractUsage"),
                                QStringLiteral("exec dbo.spViewAccountCodesForContractUsage @CustID = :CustID, @CustGroupID = :CustGroupID, "
                                               "@OUTServiceID = :OUTServiceID, @IncludeNonGenerated = :IncludeNonGenerated"),
                                {{CustID, FieldType::Integer},
                                 {CustGroupID, FieldType::Integer},
                                 {OUTServiceID, FieldType::Integer},
                                 {IncludeNonGenerated, FieldType::Boolean}});
    qryBillingDates = AddQuery(QStringLiteral("qryBillingDates"),
                               QStringLiteral("exec dbo.spViewBillingDates @StartDate = :StartDate, @enddate = :EndDate"),
                               {{StartDate, FieldType::DateTime}, {EndDate, FieldType::DateTime}});
    qryLast3MonthBatches =
        AddQuery(QStringLiteral("qryLast3MonthBatches"), QStringLiteral("exec dbo.spGetLast3MonthBatchAccCodes"));
    qryCustAdjustTypes = AddQuery(QStringLiteral("qryCustAdjustTypes"), QStringLiteral("EXEC dbo.spGetCustAdjustTypes"));
    qryCustPaymentTypes = AddQuery(QStringLiteral("qryCustPaymentTypes"), QStringLiteral("EXEC dbo.spGetCustPaymentTypes"));
}

TdmDataDef TdmAccountCodes::GetDataDef() const
{
    return {[] { return IOrvoPersistentObjectPtr(std::make_shared<TOrvoAccountCode>()); }, QStringLiteral("AccountCode")};
}

void TdmAccountCodes::SetSearchParams()
{
    TdmData::SetSearchParams();
    // The base class has set the search values by now; this adds the group. GroupID must therefore
    // be assigned before SetSearchParams runs, as both group loaders do.
    dbproc::SetDBIntParamValue(qryViewAccountCodesForGroup->ParamByName(AccountCodesParam::GroupID), GroupID);
}

void TOrvoAccountCodes::LoadAccountCodesForGroup(int GroupID)
{
    TdmAccountCodes& dm = Codes();
    dm.qryViewAccountCodesForGroup->Close();
    dm.GroupID = GroupID;
    dm.SetSearchParams();
    if (!dm.qryViewAccountCodesForGroup->Prepared())
        dm.qryViewAccountCodesForGroup->Prepare();
    // Left open on purpose for the caller to read its rows, unlike GetAccountCodesForGroup, which
    // copies them out and closes the query.
    dm.qryViewAccountCodesForGroup->Open();
}

void TOrvoAccountCodes::GetAccountCodesForGroup(int GroupID, TOrvoIDStringList& List)
{
    TdmAccountCodes& dm = Codes();
    // Set before GetEntities, so that the list is read for this group. Search column and text are
    // not touched here: the caller sets them beforehand, as TfrSelectAccountCode does.
    dm.GroupID = GroupID;
    dm.GetEntities(List);
    dm.qryViewAccountCodesForGroup->Close();
}

void TOrvoAccountCodes::GetAccIds(int FirstAccID, int MaxCount, TOrvoIDStringList& List)
{
    TdmAccountCodes& dm = Codes();
    dm.qryGetAccIds->ParamByName(AccountCodesParam::FirstAccID).SetAsInteger(FirstAccID);
    dm.qryGetAccIds->ParamByName(AccountCodesParam::MaxCount).SetAsInteger(MaxCount);
    dbproc::GetIDListFromDB(List, *dm.qryGetAccIds, 1, 0);
}

void TOrvoAccountCodes::GetAccountCodesForContractUsage(int CustID, int CustGroupID, TOrvoItemList& List, bool IncludeNonGenerated,
                                                        int OUTServiceID)
{
    namespace P = AccountCodesParam;
    db::Query& q = *Codes().qryContractUsage;
    q.Close();
    dbproc::SetDBIntParamValue(q.ParamByName(P::CustID), CustID);
    dbproc::SetDBIntParamValue(q.ParamByName(P::CustGroupID), CustGroupID);
    dbproc::SetDBIntParamValue(q.ParamByName(P::OUTServiceID), OUTServiceID);
    q.ParamByName(P::IncludeNonGenerated).SetAsBoolean(IncludeNonGenerated);
    q.Open();
    // Cleared only once the query is open, so an exception from Open leaves the caller's list as
    // it was.
    List.Clear();
    for (q.First(); !q.Eof(); q.Next()) {
        TOrvoItem* item = List.Add();
        item->SetID(q.FieldByName(QStringLiteral("accID")).AsInteger());
        item->SetDescription(q.FieldByName(QStringLiteral("description")).AsString());
        // The selected mark carries the Generated column, so a run not generated yet arrives
        // unselected.
        item->SetSelected(q.FieldByName(QStringLiteral("Generated")).AsBoolean());
    }
    q.Close();
}

void TOrvoAccountCodes::GetAllBillingDates(TOrvoIDStringList& List, rtl::TDateTime StartDate, rtl::TDateTime EndDate)
{
    db::Query& q = *Codes().qryBillingDates;
    q.Close();
    q.ParamByName(AccountCodesParam::StartDate).SetAsDateTime(StartDate);
    q.ParamByName(AccountCodesParam::EndDate).SetAsDateTime(EndDate);
    q.Open();
    List.Clear();
    int row = 0;
    // Billing dates have no ID of their own, so each gets its row number from 0: three dates get
    // 0, 1 and 2. The number is a position in this result and must not be used as an account ID.
    for (q.First(); !q.Eof(); q.Next())
        List.Add(q.FieldByName(QStringLiteral("billingDate")).AsString(), row++);
    q.Close();
}

void TOrvoAccountCodes::GetLast3MonthBatches(TOrvoItemList& List)
{
    db::Query& q = *Codes().qryLast3MonthBatches;
    q.Close();
    q.Open();
    // The rows are gathered first because the list wants them in the opposite order to the
    // query's.
    std::vector<std::pair<int, QString>> rows;
    for (q.First(); !q.Eof(); q.Next())
        rows.emplace_back(q.FieldByName(QStringLiteral("AccID")).AsInteger(), q.FieldByName(QStringLiteral("description")).AsString());
    q.Close();
    List.Clear();
    // Walks backwards: rows read as 7, 8, 9 are listed as 9, 8, 7.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        TOrvoItem* item = List.Add();
        item->SetID(row->first);
        item->SetDescription(row->second);
    }
}

void TOrvoAccountCodes::GetCustAdjustmentTypes(TOrvoIDStringList& List)
{
    dbproc::GetIDListFromDB(List, *Codes().qryCustAdjustTypes, 1, 0);
}

void TOrvoAccountCodes::GetCustPaymentTypes(TOrvoIDStringList& List)
{
    dbproc::GetIDListFromDB(List, *Codes().qryCustPaymentTypes, 1, 0);
}

TOrvoAccountCodeGroup::TOrvoAccountCodeGroup()
    : TOrvoLookupID(DataModuleClassOf<TdmAccountCodeGroups>(), {QStringLiteral("Description"), true, QString()})
{
}

void TOrvoAccountCodeGroup::Validate()
{
    TOrvoLookupID::Validate();
    // The base class's checks run first, so their error is the one shown when both fail. A
    // description of spaces alone is not empty and passes this test.
    if (GetDescription().isEmpty())
        throw EMustBeSelected(QStringLiteral("Description"));
}

// The groups live in dbo.AccountCodeGroup, the table the lookup registry reads.
TdmAccountCodeGroups::TdmAccountCodeGroups()
    : TdmLookup({LookupClassOf<TOrvoAccountCodeGroup>(), QStringLiteral("AccountCodeGroup"),
                 QStringLiteral("exec dbo.spGetAccountCodeGroup @GroupID = :GroupID"), QStringLiteral("GroupID"),
                 QStringLiteral("exec dbo.spViewAccountCodeGroups @SearchColumn = :SearchColumn, @SearchText = :SearchText"),
                 QStringLiteral("TdmAccountCodeGroups")})
{
}
