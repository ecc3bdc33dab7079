#include "un_CustBillingCollections.h"

// A new customer is asked for as customer -1: the server offers its default
// charges, marked changed so that the first save stores them.
void TCustBillingCollections::LoadNew(db::Connection& Connection)
{
    LoadCustCharges(Connection, -1, -1, -1, Charges);
    Prepayments.Clear();
    AdditionalAcctNos.Clear();
}

void TCustBillingCollections::Load(db::Connection& Connection, int CustID, int CompanyID, int MasterStatusID)
{
    LoadCustCharges(Connection, CustID, CompanyID, MasterStatusID, Charges);
    LoadCustPrepayments(Connection, CustID, Prepayments);
    LoadCustAdditionalAcctNos(Connection, CustID, AdditionalAcctNos);
}

// Prepayments are never saved from the customer.
void TCustBillingCollections::Save(db::Connection& Connection, int CustID)
{
    SaveCustCharges(Connection, CustID, Charges);
    SaveCustAdditionalAcctNos(Connection, CustID, AdditionalAcctNos);
}

void TCustBillingCollections::Assign(const ICustBillingCollections& Source)
{
    const auto& src = dynamic_cast<const TCustBillingCollections&>(Source);
    Charges.Assign(src.Charges);
    Prepayments.Assign(src.Prepayments);
    AdditionalAcctNos.Assign(src.AdditionalAcctNos);
}
