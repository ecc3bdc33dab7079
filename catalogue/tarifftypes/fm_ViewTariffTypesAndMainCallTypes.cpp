/*
 * Reuses the tariff type list to maintain one value per row, the preferred call type. Edit opens a
 * small dialog in place of the tariff type form, and an accepted choice is written through the
 * data module before the list is refreshed.
 */
#include "fm_ViewTariffTypesAndMainCallTypes.h"
#include "fm_EditTariffTypePreferredCallType.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"
#include "shell/base/un_SecureAction.h"

TfmViewTariffTypesAndMainCallTypes::TfmViewTariffTypesAndMainCallTypes(QWidget* AOwner) : TfmViewTariffTypes(AOwner)
{
    setObjectName(QStringLiteral("fmViewTariffTypesAndMainCallTypes"));
    setWindowTitle(QStringLiteral("View Tariff Types / Main call types"));
    // Replaces the security ID set by the base constructor, so these actions no longer share the
    // plain list's ID.
    actEditRec->SetSecurityID(296);
    actInsertRec->SetSecurityID(296);
    actInsertRec->SetVisible(false);
    actEditRec->OnExecute = [this](TSecureAction&) { EditPreferredCallType(); };
}

std::vector<TDBGridColumn> TfmViewTariffTypesAndMainCallTypes::GetGridColumns() const
{
    return {{QStringLiteral("Description"), QStringLiteral("Description"), 300},
            {QStringLiteral("PreferredCallType"), QStringLiteral("Main Call Type"), 200}};
}

void TfmViewTariffTypesAndMainCallTypes::EditPreferredCallType()
{
    // Both IDs are read before the dialog opens, so the update goes to the row that was current
    // then.
    int tariffTypeID = -1;
    int callTypeID = -1;
    if (HasCurrentRow()) {
        tariffTypeID = dbproc::GetDBIntFieldValue(DataSource()->FieldByName(QStringLiteral("tariffTypeID")));
        // A tariff type without a main call type opens on "<unspecified>".
        callTypeID = dbproc::GetDBIntFieldValue(DataSource()->FieldByName(QStringLiteral("PreferredCallTypeID")));
    }
    std::unique_ptr<TfmEditTariffTypePreferredCallType> dialog(TfmBasic::Create<TfmEditTariffTypePreferredCallType>());
    dialog->SetTariffTypeID(tariffTypeID);
    dialog->SetCallTypeID(callTypeID);
    if (dialog->ShowModal() != ui::ModalResult::mrOk)
        return;
    TariffTypes().UpdateTariffTypePreferredCallType(tariffTypeID, dialog->GetCallTypeID());
    // The main call type column is part of the grid's data, so a refresh is needed to show the new
    // value.
    RefreshData();
}
