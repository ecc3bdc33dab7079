/*
 * Sets up the edit form and the list for stock groups by handing captions, data interface, key
 * field and columns to the generic lookup windows. The form itself serves as an IOrvoStockGroup,
 * so CopyOrvoStockGroup can fill its controls from a record.
 */
#include "fm_StockGroups.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {
// One ID guards saving in the form and editing and inserting in the list.
constexpr int StockGroupSecurityID = 34;
constexpr int StockGroupDescriptionMaxLen = 50;
} // namespace

TfmStockGroup::TfmStockGroup(QWidget* AOwner)
    : TfmLookupEdit({QStringLiteral("Stock Group"), QStringLiteral("&Description:"), DataInterfaceClassOf<TOrvoStockGroups>(),
                     IOrvoStockGroup::IID},
                    AOwner)
{
    setObjectName(QStringLiteral("fmStockGroup"));
    edtDescription->setMaxLength(StockGroupDescriptionMaxLen);
    actSave->SetSecurityID(StockGroupSecurityID);
    using namespace ui::layout;
    Form{{Check{&chkTagged, "chkTagged", "Tagged? "}}}.AddTo(MainLayout());
}

void TfmStockGroup::Copy_(const IOrvoPersistentObject& Src)
{
    TfmBasicDBEdit::Copy_(Src);
    // A source that is no stock group gives null here and gets the base copy alone.
    if (const auto* src = dynamic_cast<const IOrvoStockGroup*>(&Src))
        CopyOrvoStockGroup(*src, *this);
}

// The check box is the only place the form keeps this value, so there is no second copy to keep in
// step.
bool TfmStockGroup::GetTagged() const { return chkTagged->isChecked(); }
void TfmStockGroup::SetTagged(bool Value) { chkTagged->setChecked(Value); }

TfmViewStockGroups::TfmViewStockGroups(QWidget* AOwner)
    : TfmViewLookup({QStringLiteral("View Stock Groups"), DataInterfaceClassOf<TOrvoStockGroups>(), FormDBEditClassOf<TfmStockGroup>(),
                     QStringLiteral("GroupID"),
                     {{QStringLiteral("Description"), QStringLiteral("Description"), 300},
                      {QStringLiteral("Tagged"), QStringLiteral("Tagged"), 80}},
                     QStringLiteral("Description")},
                    AOwner)
{
    setObjectName(QStringLiteral("fmViewStockGroups"));
    actEditRec->SetSecurityID(StockGroupSecurityID);
    actInsertRec->SetSecurityID(StockGroupSecurityID);
}
