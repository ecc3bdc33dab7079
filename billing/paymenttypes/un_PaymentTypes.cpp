/*
 * Describes two lookup tables, account payment types and charge interest types, to the shared
 * lookup classes. For each table an entity class names its data module, and the data module names
 * the entity class, the procedures that read one record and search the list, and the key
 * parameter. The list methods pass straight on to the inherited GetEntities. Account types are
 * listed through a data interface that creates its own data module, charge interest types on the
 * data module itself.
 */
#include "un_PaymentTypes.h"
#include "core/lists/un_IDStringList.h"
#include "core/lists/un_ItemList.h"

// This body names TdmAccountTypes, which the header declares only after this class, so it can't
// move inline there.
TOrvoAccountType::TOrvoAccountType()
    : TOrvoLookupID(DataModuleClassOf<TdmAccountTypes>(), {QStringLiteral("description"), false, QString()})
{
}

// The key name given after the read statement has to match that statement's placeholder:
// "AccountTypeID" here, "ID" for the charge interest types.
TdmAccountTypes::TdmAccountTypes()
    : TdmLookup({LookupClassOf<TOrvoAccountType>(), QStringLiteral("AccountType"),
                 QStringLiteral("exec dbo.spGetAccountType @AccountTypeID = :AccountTypeID"), QStringLiteral("AccountTypeID"),
                 QStringLiteral("exec dbo.spViewAccountTypes @SearchColumn = :SearchColumn, @SearchText = :SearchText"),
                 QStringLiteral("TdmAccountTypes")})
{
}

void TOrvoAccountTypes::GetAccountTypes(TOrvoIDStringList& List) { GetEntities(List); }
void TOrvoAccountTypes::GetAccountTypes(TOrvoItemList& List) { GetEntities(List); }

TOrvoChargeInterestType::TOrvoChargeInterestType()
    : TOrvoLookupID(DataModuleClassOf<TdmChargeInterestTypes>(), {QStringLiteral("Description"), false, QString()})
{
}

TdmChargeInterestTypes::TdmChargeInterestTypes()
    : TdmLookup({LookupClassOf<TOrvoChargeInterestType>(), QStringLiteral("ChargeInterestType"),
                 QStringLiteral("exec dbo.spGetChargeInterestType @ID = :ID"), QStringLiteral("ID"),
                 QStringLiteral("exec dbo.spViewChargeInterestTypes @SearchColumn = :SearchColumn, @SearchText = :SearchText"),
                 QStringLiteral("TdmChargeInterestTypes")})
{
}

void TdmChargeInterestTypes::GetChargeInterestTypes(TOrvoIDStringList& List) { GetEntities(List); }
void TdmChargeInterestTypes::GetChargeInterestTypes(TOrvoItemList& List) { GetEntities(List); }
