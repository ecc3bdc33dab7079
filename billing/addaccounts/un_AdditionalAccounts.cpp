/*
 * Keeps one additional account as a database row and supplies the queries that fetch a single
 * record or a searched list. The password is sealed in the row and opened on reading, so callers
 * of the record's getter and setter deal in plain text. Copying goes through the interface, which
 * lets the record and the entry dialog exchange values without knowing each other's storage.
 */
#include "un_AdditionalAccounts.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/security/un_SecretBox.h"
#include "platform/data/DataSet.h"

namespace AdditionalAccountsParam {
const QString CustID = QStringLiteral("CustID");
} // namespace AdditionalAccountsParam

void CopyOrvoAdditionalAccount(const IOrvoAdditionalAccount& Source, IOrvoAdditionalAccount& Destination)
{
    // The ID is not among the copied fields. The password crosses in plain text, and a destination
    // that stores it sealed does so in its own setter.
    Destination.SetAcctNo(Source.GetAcctNo());
    Destination.SetCustID(Source.GetCustID());
    Destination.SetServiceID(Source.GetServiceID());
    Destination.SetUserName(Source.GetUserName());
    Destination.SetPassword(Source.GetPassword());
}

TOrvoAdditionalAccount::TOrvoAdditionalAccount() : TOrvoID(DataModuleClassOf<TdmAdditionalAccounts>()) {}

QString TOrvoAdditionalAccount::GetPassword() const { return TSecretBox::Open(GetFieldStr(QStringLiteral("Password"))); }

void TOrvoAdditionalAccount::SetPassword(const QString& Value)
{
    // Sealing twice gives two texts: an unchanged password leaves the row unchanged.
    if (Value == GetPassword()) return;
    SetFieldStrAsIs(QStringLiteral("Password"), TSecretBox::Seal(Value));
}

void TOrvoAdditionalAccount::Copy_(const IOrvoPersistentObject& Source)
{
    // The base part is copied for a source of any type; the account fields follow only if the
    // source has the account interface.
    TOrvoID::Copy_(Source);
    if (const auto* src = dynamic_cast<const IOrvoAdditionalAccount*>(&Source))
        CopyOrvoAdditionalAccount(*src, *this);
}

TdmAdditionalAccounts::TdmAdditionalAccounts()
{
    qryGet = AddQuery(QStringLiteral("qryGetAdditionalAccount"), QStringLiteral("exec dbo.spGetAdditionalAccount @ID = :ID"),
                      {{QStringLiteral("ID"), db::FieldType::Integer}});
    // The record is read through a procedure call, which names no table, so the table for updates
    // is stated here.
    qryGet->GetUpdateOptions().UpdateTableName = QStringLiteral("dbo.Import_Cust");
    qryView = AddQuery(QStringLiteral("qryViewAdditionalAccounts"),
                       QStringLiteral("exec dbo.spViewAdditionalAccounts @SearchColumn = :SearchColumn, "
                                      "@SearchText = :SearchText, @CustID = :CustID"),
                       {SearchColumnParam, SearchTextParam, {AdditionalAccountsParam::CustID, db::FieldType::Integer}});
}

TdmDataDef TdmAdditionalAccounts::GetDataDef() const
{
    return {OrvoClassOf<TOrvoAdditionalAccount>(), QStringLiteral("Import_Cust")};
}

db::DataSet* TdmAdditionalAccounts::GetDataSet() { return qryGet; }
db::DataSet* TdmAdditionalAccounts::GetViewDataset() { return qryView; }

void TdmAdditionalAccounts::SetSearchParams()
{
    // The base sets its search parameters first; the customer is the one this list adds.
    TdmData::SetSearchParams();
    db::Param& cust = qryView->ParamByName(AdditionalAccountsParam::CustID);
    // -1 stands for no customer filter and is sent as null: CustID 12 sends 12, while -1 must not
    // reach the procedure as a number.
    if (CustID == -1)
        cust.Clear();
    else
        cust.SetAsInteger(CustID);
}
