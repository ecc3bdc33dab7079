/*
 * Sets up the edit window and the list window for the reasons by passing captions, data interface
 * and columns to the shared lookup forms. The list names the edit form's class as its editor.
 */
#include "fm_InventoryTranEntryDescs.h"

#include <QLineEdit>

namespace {
// Matches the size of the @Description parameter in the lookup procedures.
constexpr int InventoryTranEntryDescMaxLen = 50;
} // namespace

TfmInventoryTranEntryDesc::TfmInventoryTranEntryDesc(QWidget* AOwner)
    : TfmLookupEdit({QStringLiteral("Inventory Transaction Entry Description"), QStringLiteral("&Description:"),
                     DataInterfaceClassOf<TOrvoInventoryTranEntryDescs>(), IOrvoInventoryTranEntryDesc::IID},
                    AOwner)
{
    setObjectName(QStringLiteral("fmInventoryTranEntryDesc"));
    edtDescription->setMaxLength(InventoryTranEntryDescMaxLen);
}

void TfmInventoryTranEntryDesc::LoadFromDescription(const QString& Description)
{
    const int id = TOrvoInventoryTranEntryDescs().GetDescIdFromDesc(Description);
    if (id != -1) {
        // The mode is set before loading, so the reason found is edited as an existing record;
        // when none is found, mode and record stay untouched.
        DataModule()->SetDataMode(TUpdateKind::ukModify);
        Load(id);
    }
}

TfmViewInventoryTranEntryDescs::TfmViewInventoryTranEntryDescs(QWidget* AOwner)
    : TfmViewLookup({QStringLiteral("View Inventory Transaction Entry Descriptions"), DataInterfaceClassOf<TOrvoInventoryTranEntryDescs>(),
                     FormDBEditClassOf<TfmInventoryTranEntryDesc>(), QStringLiteral("DescID"),
                     {{QStringLiteral("Description"), QStringLiteral("Description"), 300}}, QStringLiteral("Description")},
                    AOwner)
{
    setObjectName(QStringLiteral("fmViewInventoryTranEntryDescs"));
}
