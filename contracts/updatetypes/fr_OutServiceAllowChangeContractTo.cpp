/*
 * Shows the services a contract may be changed to and saves the ticks that were altered.
 * LoadForFromService remembers the source service and each row's loaded tick; ShowModified and
 * Save both compare the current tick with that value. Ticking a row and unticking it again
 * therefore leaves nothing to save.
 */
#include "fr_OutServiceAllowChangeContractTo.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"
#include "shell/base/un_SecureAction.h"

TfrOutServiceAllowChangeContractTo::TfrOutServiceAllowChangeContractTo(QWidget* AOwner) : TfrOrvoBaseElXTree(AOwner)
{
    setObjectName(QStringLiteral("frOutServiceAllowChangeContractTo"));
    AnElXTree->AddColumn(QStringLiteral("Service"), 250);
    AnElXTree->AddColumn(QStringLiteral("Group"), 150);
    AnElXTree->AddColumn(QStringLiteral("Modified"), 70);
    AnElXTree->SetShowHeader(true);
    AnElXTree->SetShowCheckboxes(true);
    secaEdit->SetVisible(false);
    AnElXTree->OnItemChecked = [this](ui::GridRow* Row) { ShowModified(Row); };
}

// Rows have to be TElxiToUseHere, because loading casts them to it without a check and the
// comparison needs their FOriginalChecked.
TfrOrvoBaseElXTree::TRowClass TfrOutServiceAllowChangeContractTo::GetDefaultElXTreeItemClass() const
{
    return [] { return std::unique_ptr<ui::GridRow>(new TElxiToUseHere); };
}

void TfrOutServiceAllowChangeContractTo::ShowModified(ui::GridRow* Row)
{
    auto* row = dynamic_cast<TElxiToUseHere*>(Row);
    if (row)
        row->SetCellText(ColModified, row->Checked() != row->FOriginalChecked ? QStringLiteral("Yes") : QString());
}

// The tree is cleared for any ID, but the query runs only for a positive one, so a service that is
// not stored yet shows an empty tree.
void TfrOutServiceAllowChangeContractTo::LoadForFromService(int FromServiceID)
{
    FFromServiceID = FromServiceID;
    BeginUpdate();
    try {
        ClearAllItems();
        if (FromServiceID > 0)
            dbproc::QueryDatabase(
                QStringLiteral("EXEC [dbo].[spViewOutServicesForContractServiceChange] @FromOutServiceID = :FromOutServiceID"),
                {FromServiceID}, [this](db::DataSet& Data) {
                    auto* row = static_cast<TElxiToUseHere*>(AnElXTree->AddRow());
                    row->SetCellText(ColService, Data.FieldByName(QStringLiteral("OutService")).AsString());
                    // The tag holds the target service ID, which Save sends as ServiceIdTo.
                    row->SetTag(dbproc::GetDBIntFieldValue(Data.FieldByName(QStringLiteral("ServiceId"))));
                    row->SetCellText(ColGroup, Data.FieldByName(QStringLiteral("Group")).AsString());
                    row->SetShowCheckBox(true);
                    row->SetCheckBoxEnabled(true);
                    // The remembered tick is set before the visible one, so a comparison made
                    // while SetChecked runs finds no difference.
                    row->FOriginalChecked = dbproc::GetDBFieldAsBoolean(Data.FieldByName(QStringLiteral("Checked")));
                    row->SetChecked(row->FOriginalChecked);
                    row->SetCellText(ColModified, QString());
                });
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    AutoSizeAllColumns();
}

// For a row loaded as ticked and now unticked, Allowed is sent as false; an unchanged row is
// skipped. The statements run one by one, so if one fails, the later rows are not sent.
void TfrOutServiceAllowChangeContractTo::Save()
{
    for (ui::GridRow* r : AnElXTree->AllRows()) {
        auto* row = dynamic_cast<TElxiToUseHere*>(r);
        if (!row || row->Checked() == row->FOriginalChecked || row->Tag() == FFromServiceID)
            continue;
        dbproc::ExecSQL(QStringLiteral("EXEC dbo.spSaveContractServiceValidChangeFromTo @ServiceIdFrom = :ServiceIdFrom, \r\n"
                                       "@ServiceIdTo = :ServiceIdTo, @Allowed = :Allowed, @ViewPermissionId = null"),
                        {FFromServiceID, row->Tag(), row->Checked()});
    }
}
