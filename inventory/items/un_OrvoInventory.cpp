/*
 * Keeps one inventory item as a data row plus a few members that are not part of the row: line,
 * supplier, initial branch, pending IMEIs and the remove-line flag. The getters and setters work
 * on the row, Validate checks row and members together, and Save writes everything inside one
 * transaction. For a new item that transaction also holds the opening move, which needs the ID the
 * row gets first. A failed save puts the object back to its unsaved state, so it can be saved
 * again.
 */
#include "un_OrvoInventory.h"
#include "dm_Inventories.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/security/un_SecretBox.h"
#include "core/session/un_Global.h"
#include "core/data/dm_Orvo.h"
#include "core/session/un_Orvo.h"
#include "inventory/transactions/un_IOrvoInventoryTran.h"
#include "platform/data/DataSet.h"

namespace {
// The opening move of a new item from its supplier.
constexpr int NewStockReasonID = 4;
constexpr int ImeiLength = 15;

// Tests length and the digits 0 to 9 only. No check digit is worked out, so fifteen zeros pass. An
// empty string fails, so a caller with an optional IMEI must test for empty first.
bool IsImei(const QString& Value)
{
    if (Value.size() != ImeiLength)
        return false;
    for (const QChar ch : Value)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    return true;
}
} // namespace

// Works through the interface alone, so the two sides may be different implementations. Supplier,
// initial branch, remove-line flag and pending IMEIs are not carried over; a copy saved as a new
// item needs its supplier and branch set again.
void CopyOrvoInventory(const IOrvoInventory& Source, IOrvoInventory& Dest)
{
    Dest.SetCompanyID(Source.GetCompanyID());
    Dest.SetEntityID(Source.GetEntityID());
    Dest.SetIMEI(Source.GetIMEI());
    Dest.SetLineID(Source.GetLineID());
    Dest.setAccount(Source.getAccount());
    Dest.SetSerialNo(Source.GetSerialNo());
    Dest.SetStockID(Source.GetStockID());
    Dest.setFaulty(Source.getFaulty());
    Dest.setInTransit(Source.getInTransit());
    Dest.SetActualCost(Source.getActualCost());
    Dest.SetPurchaseDate(Source.getPurchaseDate());
    Dest.SetInvoiceNo(Source.getInvoiceNo());
    Dest.SetMiscNumber(Source.getMiscNumber());
    Dest.SetHTbarcodeNumber(Source.GetHTbarcodeNumber());
    Dest.SetIMSI(Source.GetIMSI());
    Dest.SetProvisioningGrouping(Source.GetProvisioningGrouping());
    Dest.SetProvisioningPosition(Source.GetProvisioningPosition());
    Dest.SetPin1(Source.GetPin1());
    Dest.SetPuk1(Source.GetPuk1());
    Dest.SetPin2(Source.GetPin2());
    Dest.SetPuk2(Source.GetPuk2());
}

TOrvoInventory::TOrvoInventory() : TOrvoID(DataModuleClassOf<TdmInventories>())
{
    // Both flags start as a written false, not as fields nobody has set.
    setFaulty(false);
    setInTransit(false);
}

// The cast holds because the constructor names TdmInventories as the data module class.
TdmInventories& TOrvoInventory::Dm() const { return *static_cast<TdmInventories*>(GetDataModule()); }

int TOrvoInventory::GetProvisioningPosition() const
{
    const int value = GetFieldInt(QStringLiteral("ProvisioningPosition"));
    // Any negative reads as 0, so the -1 the setter writes for "no position" comes back as 0,
    // while 5 stays 5.
    return value < 0 ? 0 : value;
}

void TOrvoInventory::SetProvisioningPosition(int Value)
{
    SetFieldInt(QStringLiteral("ProvisioningPosition"), Value == 0 ? -1 : Value);
}

rtl::Currency TOrvoInventory::getActualCost() const { return GetFieldCurr(QStringLiteral("ActualCost")); }

void TOrvoInventory::SetActualCost(rtl::Currency Value)
{
    // A zero cost empties the field, so zero and "no cost entered" are the same thing once stored.
    if (Value == rtl::Currency()) {
        // This branch changes the field directly instead of through SetFieldCurr, so it has to
        // enter edit mode itself.
        EnsureEditMode();
        FieldByName(QStringLiteral("ActualCost")).Clear();
        return;
    }
    SetFieldCurr(QStringLiteral("ActualCost"), Value);
}

QString TOrvoInventory::SimCode(const QString& Field) const { return TSecretBox::Open(GetFieldStr(Field)); }

void TOrvoInventory::LoadFromSerialNo(const QString& SerialNo)
{
    // An unknown serial number gives -1: nothing is loaded, no error is raised, and an item
    // already held stays in place.
    const int id = TOrvoInventories().GetInventoryIDfromSerialNo(SerialNo);
    if (id != -1)
        Load(id);
}

void TOrvoInventory::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoID::Copy_(Source);
    // A source that is not an inventory item gives only what the base class copies, without an
    // error.
    if (const auto* src = dynamic_cast<const IOrvoInventory*>(&Source))
        CopyOrvoInventory(*src, *this);
}

void TOrvoInventory::Validate()
{
    // The checks run in order and the first failure throws, so the user sees one message at a
    // time.
    TOrvoID::Validate();
    const bool isNew = !HasID();
    // Trimming is for the test only; the serial number keeps its spaces when stored.
    if (GetSerialNo().trimmed().isEmpty())
        throw EOrvoException(QStringLiteral("Please specify a serial number."));
    if (GetStockID() == -1)
        throw EOrvoException(QStringLiteral("Please specify a stock type."));
    const QString imei = GetIMEI();
    if (!imei.isEmpty() && !IsImei(imei))
        throw EOrvoException(QStringLiteral("IMEI must be 15 digits long."));
    // Supplier and initial branch live in members that loading does not fill, and only the opening
    // move uses them, so existing items are not asked for them.
    if (isNew && FSupplierCustID == -1)
        throw EOrvoException(QStringLiteral("A supplier must be selected"));
    if (isNew && FInitialBranchCustID == -1)
        throw EOrvoException(QStringLiteral("An initial branch must be selected."));
    if (GetCompanyID() == -1)
        throw EOrvoException(QStringLiteral("A company must be selected."));
    if (GetEntityID() == -1)
        throw EOrvoException(QStringLiteral("A grouping must be selected."));
    if (isNew && getInvoiceNo().isEmpty())
        throw EOrvoException(QStringLiteral("An Invoice number must be supplied."));
    // Grouping and position go together: grouping "A" with position 0 is refused, position 3
    // without a grouping is refused, both or neither pass.
    const bool hasGrouping = !GetProvisioningGrouping().isEmpty();
    const bool hasPosition = GetProvisioningPosition() != 0;
    if (hasGrouping && !hasPosition)
        throw EOrvoException(QStringLiteral("If Provisioning Grouping is entered then Provisioning Position MUST be selected."));
    if (hasPosition && !hasGrouping)
        throw EOrvoException(QStringLiteral("If Provisioning Position is selected then Provisioning Grouping MUST be entered."));
}

void TOrvoInventory::Save()
{
    // Must be read before the row is saved, because afterwards the item has an ID and would no
    // longer look new.
    const bool isNew = !HasID();
    try {
        Dm().InTransaction([&] {
            // The row goes first: the move, the line and the IMEI rows below all refer to GetID().
            TOrvoID::Save();
            if (isNew) {
                // Throwing from here on also undoes the row just written, since it is inside the
                // transaction.
                if (FSupplierCustID == -1)
                    throw EOrvoException(QStringLiteral("Please specify a supplier"));
                if (FInitialBranchCustID == -1)
                    throw EOrvoException(QStringLiteral("Please specify a %1 account.").arg(QStringLiteral("destination")));
                auto tran = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoInventoryTran>();
                // The opening move joins this save's transaction.
                if (auto* persistent = dynamic_cast<TOrvoID*>(tran.get()))
                    persistent->GetDataModule()->SetDatabaseConnection(Dm().GetDatabaseConnection());
                tran->SetDestCustID(FInitialBranchCustID);
                tran->SetSrcCustID(FSupplierCustID);
                tran->SetUserID(OrvoGlobals().DBOrvo().DataModule().CurrentUserID());
                IInventoryTranItemEntryPtr entry = tran->AddEntry();
                entry->setReasonID(NewStockReasonID);
                entry->SetInventoryID(GetID());
                entry->setDestGroupingID(GetEntityID());
                // The move sets the item's flags: it must not clear the ones just saved.
                entry->setInTransit(getInTransit());
                entry->setFaulty(getFaulty());
                tran->Save();
            }
            if (FLineID != -1 || (FRemoveLine && !isNew))
                Dm().AssociateLineWithInventoryItem(GetID(), FLineID);
            // No value means the IMEI rows are not touched, whereas a list that is present but
            // empty is still handed to Save.
            if (FPendingIMEIs) {
                TdmInventoryIMEIs imeis;
                imeis.SetDatabaseConnection(Dm().GetDatabaseConnection());
                imeis.Save(GetID(), *FPendingIMEIs);
            }
        });
        // Cleared only after the transaction has succeeded, so a failed save keeps them for the
        // next try.
        FPendingIMEIs.reset();
        FRemoveLine = false;
    } catch (...) {
        // Everything was rolled back: the item is new again.
        if (isNew) {
            // Without this the object would keep the ID of a row that was rolled back, and the
            // next save would treat it as an existing item.
            SetID(-1);
            Dm().SetDataMode(TUpdateKind::ukInsert);
        }
        throw;
    }
}
