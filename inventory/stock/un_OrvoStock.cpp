/*
 * Implements the parts of the stock type that go beyond plain field access: copying, the IMEI
 * count, the supplier and office-level lists, and validation. Copy_ hands over to CopyOrvoStock,
 * whose calls end in the list setters below; these copy the contents into the object's own lists,
 * so two stock types do not come to share one.
 */
#include "un_OrvoStock.h"
#include "dm_Stocks.h"
#include "core/domain/un_Exceptions.h"

void CopyOrvoStock(const IOrvoStock& Source, IOrvoStock& Dest)
{
    Dest.SetAllocatable(Source.GetAllocatable());
    Dest.setAutoSerialNo(Source.getAutoSerialNo());
    Dest.SetCommission(Source.GetCommission());
    Dest.SetCostPrice(Source.GetCostPrice());
    Dest.SetDescription(Source.GetDescription());
    Dest.SetGroupID(Source.GetGroupID());
    Dest.SetPrice(Source.GetPrice());
    Dest.SetSerialNoPattern(Source.GetSerialNoPattern());
    Dest.SetSerialNoPatternDescription(Source.GetSerialNoPatternDescription());
    Dest.SetLeadTime(Source.GetLeadTime());
    Dest.SetObsolete(Source.GetObsolete());
    Dest.SetOutServiceID(Source.GetOutServiceID());
    Dest.SetStockOfficeLevels(Source.GetStockOfficeLevels());
    Dest.SetSuppliers(Source.GetSuppliers());
    Dest.SetVAT(Source.GetVAT());
    Dest.SetCommissionable(Source.GetCommissionable());
    Dest.SetSalesPoints(Source.GetSalesPoints());
    Dest.SetProgrammingInformation(Source.GetProgrammingInformation());
    Dest.SetMandatoryIMEI(Source.GetMandatoryIMEI());
    Dest.SetNoOfIMEI(Source.GetNoOfIMEI());
    Dest.SetTrackable(Source.GetTrackable());
    Dest.SetVoicePathSVC(Source.GetVoicePathSVC());
    Dest.SetVoicePathRVC(Source.GetVoicePathRVC());
    Dest.SetProrata(Source.GetProrata());
    Dest.SetIsOnceOffCharge(Source.GetIsOnceOffCharge());
    Dest.SetStockCode(Source.GetStockCode());
}

TOrvoStock::TOrvoStock() : TOrvoID(DataModuleClassOf<TdmStocks>())
{
    SetVAT(true);
}

int TOrvoStock::GetNoOfIMEI() const
{
    const int value = GetFieldInt(QStringLiteral("IMEIcount"));
    return value < 0 ? 0 : value;
}

// With a stored NULL, setting 0 on a saved row (ID above 0) writes nothing, because the getter
// already reads 0. On a new row the same call writes the 0.
void TOrvoStock::SetNoOfIMEI(int Value)
{
    // The count it reads leaves a stored NULL as it is.
    if (Value != GetNoOfIMEI() || GetID() <= 0)
        SetFieldInt(QStringLiteral("IMEIcount"), Value);
}

IListPtr TOrvoStock::GetSuppliers() const
{
    if (!FSuppliers)
        FSuppliers = std::make_shared<TOrvoCustList>();
    return FSuppliers;
}

void TOrvoStock::SetSuppliers(const IListPtr& Value)
{
    const IListPtr own = GetSuppliers();
    // Setting empties the target list before adding, so cloning a list onto itself would lose its
    // entries.
    if (Value != own)
        std::dynamic_pointer_cast<TOrvoCustList>(own)->Clone(Value);
}

void TOrvoStock::SetStockOfficeLevels(const TStockOfficeLevelList& Value)
{
    if (&Value != &FStockOfficeLevels)
        FStockOfficeLevels.Assign(Value);
}

void TOrvoStock::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoID::Copy_(Source);
    // A source that is not a stock type gets the base copy only.
    if (const auto* src = dynamic_cast<const IOrvoStock*>(&Source))
        CopyOrvoStock(*src, *this);
}

void TOrvoStock::Validate()
{
    TOrvoID::Validate();
    // A group ID of -1 means none is chosen; the base class checks come first.
    if (GetGroupID() == -1)
        throw EMustBeSelected(QStringLiteral("Stock Group"));
}
