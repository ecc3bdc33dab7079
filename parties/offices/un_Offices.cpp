/*
 * Copies offices property by property and passes the office list calls on to the data module.
 * CopyOrvoOffice works through IOrvoOffice alone, so source and destination may each be a database
 * record or an office held in memory. TOrvoOffice names TdmOffices as its data module class, while
 * TOrvoOffices creates an instance of its own and reaches it through Dm().
 */
#include "un_Offices.h"
#include "dm_Offices.h"
#include "core/domain/un_Exceptions.h"
#include "parties/companyoffice/un_CompanyOfficeLists.h"

// The ID is not copied here; a caller that needs it must bring it across itself, as Copy_ does
// beforehand. A property added to the interface has to be added here too, or copies will lack it.
void CopyOrvoOffice(const IOrvoOffice& Source, IOrvoOffice& Destination)
{
    Destination.SetBankAcctName(Source.GetBankAcctName());
    Destination.SetBankAcctNo(Source.GetBankAcctNo());
    Destination.SetBankAcctType(Source.GetBankAcctType());
    Destination.SetBankBranchName(Source.GetBankBranchName());
    Destination.SetBankBranchNo(Source.GetBankBranchNo());
    Destination.SetBankName(Source.GetBankName());
    Destination.SetCompanies(Source.GetCompanies());
    Destination.SetDescription(Source.GetDescription());
    Destination.SetEmailAddr(Source.GetEmailAddr());
    Destination.SetFaxNo(Source.GetFaxNo());
    Destination.SetPostalAddress(Source.GetPostalAddress());
    Destination.SetStatementMessage(Source.GetStatementMessage());
    Destination.SetTelNo(Source.GetTelNo());
    Destination.setUpdateURL(Source.getUpdateURL());
    Destination.setSMTPURL(Source.getSMTPURL());
    Destination.SetBlueChipThreshold(Source.GetBlueChipThreshold());
    Destination.SetRegionalStockAccountCustID(Source.GetRegionalStockAccountCustID());
}

TOrvoOffice::TOrvoOffice() : TOrvoID(DataModuleClassOf<TdmOffices>()) {}

// Defined here because the header only forward-declares TOrvoCompanyList, and unique_ptr needs the
// complete type to delete it.
TOrvoOffice::~TOrvoOffice() = default;

TOrvoCompanyList& TOrvoOffice::GetCompanies() const
{
    // Even a const read may create the list, which is why the member is mutable. Once made it is
    // not replaced, so the reference stays valid as long as the office.
    if (!FCompanies)
        FCompanies = std::make_unique<TOrvoCompanyList>();
    return *FCompanies;
}

void TOrvoOffice::SetCompanies(const TOrvoCompanyList& Value)
{
    // Copying an office onto itself passes in its own list; the address check keeps Assign from
    // reading and writing the same list.
    if (&Value != FCompanies.get())
        GetCompanies().Assign(Value);
}

void TOrvoOffice::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoID::Copy_(Source);
    const auto* office = dynamic_cast<const IOrvoOffice*>(&Source);
    // The dereference below relies on this call not returning.
    if (!office)
        RaiseIntfCastError();
    CopyOrvoOffice(*office, *this);
}

TOrvoOffices::TOrvoOffices() : TDataInterface(std::make_unique<TdmOffices>()) {}

TdmOffices& TOrvoOffices::Dm() const { return Module<TdmOffices>(); }

int TOrvoOffices::GetOfficeBranch(int OfficeID) { return Dm().GetOfficeBranch(OfficeID); }
void TOrvoOffices::GetOffices(TOrvoIDStringList& List) { Dm().GetOffices(List); }
void TOrvoOffices::GetOffices(IOwnedItemList& List) { Dm().GetOffices(List); }
void TOrvoOffices::GetOffices(int CompanyID, TOrvoIDStringList& List) { Dm().GetOffices(CompanyID, List); }
void TOrvoOffices::GetOffices(TOrvoOfficeList& List) { Dm().GetOffices(List); }
void TOrvoOffices::GetOffices(int CompanyID, TOrvoOfficeList& List) { Dm().GetOffices(CompanyID, List); }
