/*
 * Holds the activation and renewal items and the data module that reads and updates them. One
 * stored procedure serves both lists: GetActiveLines and GetRenewalLines open it through OpenLines
 * with a flag, append one item per row and close the query. UpdateRenewals goes the other way and
 * writes the items whose Renewed flag is set, inside one unit of work. Dates are nullable objects
 * that an item creates on first use and its callers change in place.
 */
#include "un_RenewalActivationReport.h"
#include "core/data/un_UnitOfWork.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"

namespace RenewalActivationParam {
const QString IsRenewal = QStringLiteral("IsRenewal");
const QString InServiceID = QStringLiteral("InServiceID");
const QString LineID = QStringLiteral("LineID");
const QString RenewalDate = QStringLiteral("RenewalDate");
const QString StartDate = QStringLiteral("StartDate");
const QString EndDate = QStringLiteral("EndDate");
} // namespace RenewalActivationParam

namespace {

// Creates the date object on first request, so the getters built on it do not return a null
// pointer. They hand out the item's own shared object, which is why
// GetRenewalDate()->SetDateTime(...) changes the item itself.
INullDateTimePtr& Made(INullDateTimePtr& Holder)
{
    if (!Holder)
        Holder = std::make_shared<TNullDateTime>();
    return Holder;
}

// A date column: null when null or when it reads as the zero date.
void ReadDate(const db::DataSet& Ds, const char* Column, const INullDateTimePtr& Into)
{
    const db::Field& f = Ds.FieldByName(QString::fromLatin1(Column));
    if (f.IsNull() || f.AsDateTime() == rtl::TDateTime(0))
        Into->SetIsNull(true);
    else
        Into->SetDateTime(false, f.AsDateTime());
}

QString Text(const db::DataSet& Ds, const char* Column) { return Ds.FieldByName(QString::fromLatin1(Column)).AsString(); }

} // namespace

INullDateTimePtr TOrvoActivationItem::GetActivationDate() const { return Made(FActivationDate); }
INullDateTimePtr TOrvoActivationItem::GetContractDisconDate() const { return Made(FContractDisconDate); }

// A source of another type passes on only what the base class copies. Dates are assigned into this
// item's own objects; copying the pointers instead would tie the two items together.
void TOrvoActivationItem::Assign(const TOrvoItem& Source)
{
    TOrvoItem::Assign(Source);
    if (auto* s = dynamic_cast<const TOrvoActivationItem*>(&Source)) {
        GetActivationDate()->Assign(s->GetActivationDate());
        GetContractDisconDate()->Assign(s->GetContractDisconDate());
        AccountNo = s->AccountNo;
        AccountName = s->AccountName;
        Owner = s->Owner;
        Region = s->Region;
        ContractTariffType = s->ContractTariffType;
    }
}

INullDateTimePtr TOrvoRenewalActivationItem::GetExpiryDate() const { return Made(FExpiryDate); }
INullDateTimePtr TOrvoRenewalActivationItem::GetRenewalDate() const { return Made(FRenewalDate); }

void TOrvoRenewalActivationItem::Assign(const TOrvoItem& Source)
{
    TOrvoItem::Assign(Source);
    if (auto* s = dynamic_cast<const TOrvoRenewalActivationItem*>(&Source)) {
        GetExpiryDate()->Assign(s->GetExpiryDate());
        GetRenewalDate()->Assign(s->GetRenewalDate());
        AccountNo = s->AccountNo;
        AccountName = s->AccountName;
        Owner = s->Owner;
    }
    // A copy begins unmarked even if its source was renewed, so UpdateRenewals skips it until it
    // is marked itself.
    Renewed = false;
}

// Matches Source in place, reusing the items already here. Assigning three items to a list of five
// deletes two from the end and overwrites the other three; the reverse adds two first.
void TOrvoRenewalActivationItemList::Assign(const TOrvoItemList& Source)
{
    // Assigning the list to itself would otherwise run each item's Assign and clear its Renewed
    // flag.
    if (&Source == this)
        return;
    if (!dynamic_cast<const TOrvoRenewalActivationItemList*>(&Source)) {
        TOrvoItemList::Assign(Source);
        return;
    }
    while (Count() > Source.Count())
        Delete(Count() - 1);
    while (Count() < Source.Count())
        Add();
    for (int i = 0; i < Source.Count(); ++i)
        GetItem(i)->Assign(*Source.GetItem(i));
}

TdmRenewalActivationReport::TdmRenewalActivationReport()
{
    qryViewRenewalActivation = AddQuery(QStringLiteral("qryViewRenewalActivation"),
                                        QStringLiteral("exec dbo.spViewLineRenewalandActivations @IsRenewal = :IsRenewal, "
                                                       "@StartDate = :StartDate, @EndDate = :EndDate, @InServiceID = :InServiceID"),
                                        {{RenewalActivationParam::IsRenewal, db::FieldType::Boolean},
                                         {RenewalActivationParam::StartDate, db::FieldType::DateTime},
                                         {RenewalActivationParam::EndDate, db::FieldType::DateTime},
                                         {RenewalActivationParam::InServiceID, db::FieldType::Integer}});
    spAlterRenewals = AddStoredProc(QStringLiteral("spAlterRenewals"), QStringLiteral("dbo.spUpdateRenewals"),
                                    {db::ReturnValue,
                                     {RenewalActivationParam::LineID, db::FieldType::Integer},
                                     {RenewalActivationParam::RenewalDate, db::FieldType::DateTime}});
}

void TdmRenewalActivationReport::OpenLines(bool IsRenewal, int InServiceID, const INullDateTimePtr& EndDate,
                                          const INullDateTimePtr& StartDate)
{
    db::Query& q = *qryViewRenewalActivation;
    // Both lists share this query, so a result left open by an earlier call is closed before the
    // parameters change.
    q.Close();
    q.ParamByName(RenewalActivationParam::IsRenewal).SetAsBoolean(IsRenewal);
    q.ParamByName(RenewalActivationParam::InServiceID).SetAsInteger(InServiceID);
    for (const auto& [name, value] : {std::pair{"StartDate", StartDate}, std::pair{"EndDate", EndDate}}) {
        db::Param& p = q.ParamByName(QString::fromLatin1(name));
        // A missing pointer counts as a null date. Clearing the parameter also stops the previous
        // call's value from being used again.
        if (!value || value->GetIsNull())
            p.Clear();
        else
            p.SetAsDateTime(value->GetDateTime());
    }
    q.Open();
}

// Appends to List without emptying it, so a caller that wants only the new rows clears it first.
void TdmRenewalActivationReport::GetActiveLines(TOrvoActivationItemList& List, int InServiceID, const INullDateTimePtr& EndDate,
                                               const INullDateTimePtr& StartDate)
{
    OpenLines(false, InServiceID, EndDate, StartDate);
    db::Query& q = *qryViewRenewalActivation;
    for (q.First(); !q.Eof(); q.Next()) {
        auto& item = static_cast<TOrvoActivationItem&>(*List.Add());
        item.SetID(q.FieldByName(QStringLiteral("LineID")).AsInteger());
        item.SetDescription(Text(q, "LineNo"));
        // A null activation reads as the zero date, as the column is read.
        item.GetActivationDate()->SetDateTime(false, q.FieldByName(QStringLiteral("ActiveDate")).AsDateTime());
        item.AccountNo = Text(q, "AcctNo");
        item.AccountName = Text(q, "AcctName");
        item.Owner = Text(q, "Owner");
        item.Region = Text(q, "Region");
        item.ContractTariffType = Text(q, "TariffType");
        ReadDate(q, "ContractDisconDate", item.GetContractDisconDate());
    }
    q.Close();
}

void TdmRenewalActivationReport::GetRenewalLines(TOrvoRenewalActivationItemList& List, int InServiceID, const INullDateTimePtr& EndDate,
                                                const INullDateTimePtr& StartDate)
{
    OpenLines(true, InServiceID, EndDate, StartDate);
    db::Query& q = *qryViewRenewalActivation;
    for (q.First(); !q.Eof(); q.Next()) {
        auto& item = static_cast<TOrvoRenewalActivationItem&>(*List.Add());
        item.SetID(q.FieldByName(QStringLiteral("LineID")).AsInteger());
        item.SetDescription(Text(q, "LineNo"));
        ReadDate(q, "ExpiryDate", item.GetExpiryDate());
        // A line may arrive with a renewal date already set; loading it does not set Renewed, so
        // it is not written back.
        ReadDate(q, "RenewalDate", item.GetRenewalDate());
        item.AccountNo = Text(q, "AcctNo");
        item.AccountName = Text(q, "AcctName");
        item.Owner = Text(q, "Owner");
    }
    q.Close();
}

void TdmRenewalActivationReport::UpdateRenewals(const TOrvoRenewalActivationItemList& List)
{
    // One renewal failing leaves every line as it was.
    const IUnitOfWorkPtr unit = CreateUnitOfWork(SessionConnection());
    db::StoredProc& sp = *spAlterRenewals;
    for (auto* entry : List) {
        auto* item = static_cast<const TOrvoRenewalActivationItem*>(entry);
        // With ten lines of which three are marked, the procedure runs three times; with none
        // marked, the unit completes without a call.
        if (!item->Renewed)
            continue;
        sp.ParamByName(RenewalActivationParam::LineID).SetAsInteger(item->GetID());
        // A marked item needs a renewal date that is not null; MarkRenewals sees to that by
        // setting the date before the flag.
        sp.ParamByName(RenewalActivationParam::RenewalDate).SetAsDateTime(item->GetRenewalDate()->GetDateTime());
        sp.ExecProc();
    }
    // Reached only when no call has thrown; an exception leaves the function first and drops the
    // unit without completing it.
    unit->Complete();
}
