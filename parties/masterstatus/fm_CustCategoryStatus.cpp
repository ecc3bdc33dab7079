/*
 * Edits a status directly in its controls: the window implements the same interface as the data
 * object, so one copy function moves the values in either direction. The groups are the exception
 * to plain getters and setters. SetGroups fills the tree, takes the ticks as the baseline for
 * "Modified?" and applies the filter, while GetGroups rebuilds a list from the tree. For an insert
 * the window fetches the groups itself.
 */
#include "fm_CustCategoryStatus.h"
#include "platform/ui/ui_ColorBox.h"
#include "platform/ui/ui_Layout.h"

namespace {
constexpr int CustCatStatDescriptionMaxLen = 50;
// Index of the second column added in the constructor; inserting a column before it means changing
// this number.
constexpr int CustCatStatModifiedColumn = 1;
} // namespace

TfmCustCategoryStatus::TfmCustCategoryStatus(QWidget* AOwner) : TfmBasicDBEdit(AOwner)
{
    setObjectName(QStringLiteral("fmCustCategoryStatus"));
    setWindowTitle(QStringLiteral("Customer Category Status"));
    resize(560, 520);
    using namespace ui::layout;
    Column{Form{{"Description:", Edit{&edtDescription, "edtDescription"}.MaxLength(CustCatStatDescriptionMaxLen).MinWidth(300)},
                // The lowest value stands for no stage (a null column).
                {"Stage:", Spin{&speStage, "speStage"}.Range(-1, 9999).Setup([](QSpinBox& Spin) { Spin.setSpecialValueText(" "); })},
                {Check{&chkCheckCustData, "chkCheckCustData", "Check Cust Data:"}.TextLeft()},
                {Check{&chkAllowForActiveContracts, "chkAllowForActiveContracts", "Allow For Active Contracts?"}.TextLeft()},
                {"Colour:", Widget{&cbxColour, "cbxColour"}},
                {Check{&chkShowCheckedOnly, "chkShowCheckedOnly", "Show Checked Only?", [this] { ApplyShowCheckedOnly(); }}
                     .Checked()
                     .TextLeft()}},
           Widget{&elxGroups, "elxGroups"}
               .Setup([this](ui::GridTreeControl& Tree) {
                   Tree.AddColumn(QStringLiteral("User Groups with Permission to change status to this (none means no restrictions)"), 420);
                   Tree.AddColumn(QStringLiteral("Modified?"), 80);
                   Tree.SetShowCheckboxes(true);
                   Tree.SetRowSelect(true);
                   // SetGroups and UpdateModified cast rows to TCustCatStatElxi without a check,
                   // so the factory must be in place before the tree gets rows.
                   Tree.RowFactory = [] { return std::make_unique<TCustCatStatElxi>(); };
                   // A tick updates the row's mark but not the filter, so a row just unticked
                   // stays in view until the filter is applied again.
                   Tree.OnItemChecked = [this](ui::GridRow* Row) { UpdateModified(Row); };
               })
               .Grow(1)}
        .AddTo(MainLayout());
}

TfmBasicDBEditDef TfmCustCategoryStatus::GetDefinition() const
{
    return {DataInterfaceClassOf<TOrvoCustCategoryStatuses>(), IOrvoCustCategoryStatus::IID};
}

// The shared function works through the setters, so copied groups arrive by SetGroups and become
// the new baseline. A source of another type gets the base copy alone.
void TfmCustCategoryStatus::Copy_(const IOrvoPersistentObject& Src)
{
    TfmBasicDBEdit::Copy_(Src);
    if (const auto* src = dynamic_cast<const IOrvoCustCategoryStatus*>(&Src))
        CopyOrvoCustCategoryStatus(*src, *this);
}

void TfmCustCategoryStatus::DoDataModeAction()
{
    TfmBasicDBEdit::DoDataModeAction();
    // Outside an insert the groups already in the tree are left alone.
    if (DataModule()->GetDataMode() != TUpdateKind::ukInsert)
        return;
    TOrvoItemList groups;
    static_cast<TOrvoCustCategoryStatuses*>(DataModule())->GetCustCatStatGroups(-1, groups);
    SetGroups(groups);
}

bool TfmCustCategoryStatus::GetCheckCustData() const { return chkCheckCustData->isChecked(); }
void TfmCustCategoryStatus::SetCheckCustData(bool Value) { chkCheckCustData->setChecked(Value); }
QString TfmCustCategoryStatus::GetDescription() const { return edtDescription->text(); }
void TfmCustCategoryStatus::SetDescription(const QString& Value) { edtDescription->setText(Value); }
void TfmCustCategoryStatus::SetColour(rtl::TColor Value) { cbxColour->SetSelected(Value); }
rtl::TColor TfmCustCategoryStatus::GetColour() const { return cbxColour->Selected(); }
// The spin box holds values to its range: 12000 would read back as 9999, while -1 is kept and
// displayed as a blank.
void TfmCustCategoryStatus::SetStage(int Value) { speStage->setValue(Value); }
int TfmCustCategoryStatus::GetStage() const { return speStage->value(); }
bool TfmCustCategoryStatus::GetAllowForActiveContracts() const { return chkAllowForActiveContracts->isChecked(); }
void TfmCustCategoryStatus::SetAllowForActiveContracts(bool Value) { chkAllowForActiveContracts->setChecked(Value); }

// Changes made to the returned list do not reach the tree; SetGroups is the way back. FGroups is
// mutable because this getter is const.
TOrvoItemList& TfmCustCategoryStatus::GetGroups() const
{
    FGroups.Assign(*elxGroups);
    return FGroups;
}

void TfmCustCategoryStatus::SetGroups(const TOrvoItemList& Value)
{
    Value.AssignTo(*elxGroups);
    elxGroups->ForEachRow([this](ui::GridRow* Row) {
        // The baseline is stored before the comparison, so a fresh row reads "False". If it was
        // loaded ticked, unticking gives "True" and ticking it again gives "False".
        static_cast<TCustCatStatElxi*>(Row)->OriginalChecked = Row->Checked();
        UpdateModified(Row);
    });
    ApplyShowCheckedOnly();
}

void TfmCustCategoryStatus::UpdateModified(ui::GridRow* Row)
{
    const bool modified = Row->Checked() != static_cast<TCustCatStatElxi*>(Row)->OriginalChecked;
    Row->SetCellText(CustCatStatModifiedColumn, modified ? QStringLiteral("True") : QStringLiteral("False"));
}

// Rows are hidden, not removed. With the box ticked, a list without ticks shows no rows until the
// box is cleared.
void TfmCustCategoryStatus::ApplyShowCheckedOnly()
{
    const bool checkedOnly = chkShowCheckedOnly->isChecked();
    for (int i = 0; i < elxGroups->TopCount(); ++i) {
        ui::GridRow* row = elxGroups->TopRow(i);
        row->SetHidden(checkedOnly && !row->Checked());
    }
}
