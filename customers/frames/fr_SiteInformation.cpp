/*
 * Shows four groups of site options as a tree of check boxes and radio buttons, and stores the
 * customer's choices as link rows. One table describes each group's caption, kind and SQL, and
 * both Load and Save walk it, so a group is changed in that table and not in the methods. Load
 * builds the rows and then notes each box's state in FOriginalChecked. Save compares the boxes
 * with those notes and writes the differences alone, in one transaction, so it depends on a Load
 * having gone before.
 */
#include "fr_SiteInformation.h"
#include "core/data/dm_Basic.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_Exceptions.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_Layout.h"
#include "shell/trees/un_ElXTreeHelper.h"

#include <QHeaderView>

namespace {

// One group of the tree: how it is read and how a changed entry is written.
// Every statement is fixed text with the customer and the entry's ID bound;
// the insert adds a link only when it is not there yet.
struct TSiteInfoGroup {
    // A pointer to member lets the shared constant table name a field that each frame holds for
    // itself; Load and Save apply it with this->*.
    TElXTreeItem_OriginalChecked* TfrSiteInformation::*Item;
    const char* Caption;
    bool Radio;   // one entry or "<none>"
    // Has to return id, description and Checked, which Load reads by name. The customer is tested
    // in the join's "on" part, so entries without a link still come back, with Checked as 0; in a
    // "where" they would drop out.
    const char* LoadSQL;
    // This and the insert take the customer first and the entry's ID second, the order in which
    // Save binds them.
    const char* DeleteSQL;
    const char* InsertSQL;
};

// In the order of the tree.
const TSiteInfoGroup SiteInfoGroups[] = {
    {&TfrSiteInformation::FElxiAvailTrunkPorts, "Available trunk ports:", true,
     "select TT.id, TT.description, Checked = cast(case when CATP.custID is null then 0 else 1 end as bit) from dbo.TrunkType TT "
     "left join dbo.CustAvailableTrunkPort CATP on(CATP.TrunkTypeId = TT.id)and(CATP.custID = :CustID)  order by TT.description",
     "set nocount on; delete from [dbo].[CustAvailableTrunkPort] where(custID = :CustID)and([TrunkTypeId] = :KeyID)",
     "set nocount on; insert into [dbo].[CustAvailableTrunkPort] (custID, [TrunkTypeId]) select :CustID, :KeyID "
     "except select custID, [TrunkTypeId] from [dbo].[CustAvailableTrunkPort]"},
    {&TfrSiteInformation::FElxiTrunksToBeScanned, "Trunks to be scanned:", true,
     "select TT.id, TT.description, Checked = cast(case when CST.custID is null then 0 else 1 end as bit) from dbo.TrunkType TT "
     "left join dbo.CustScannedTrunk CST on(CST.TrunkTypeId = TT.id)and(CST.custID = :CustID) order by TT.description",
     "set nocount on; delete from [dbo].[CustScannedTrunk] where(custID = :CustID)and([TrunkTypeId] = :KeyID)",
     "set nocount on; insert into [dbo].[CustScannedTrunk] (custID, [TrunkTypeId]) select :CustID, :KeyID "
     "except select custID, [TrunkTypeId] from [dbo].[CustScannedTrunk]"},
    {&TfrSiteInformation::FElxiCallsToBeRouted, "Calls to be routed:", false,
     "select CRT.id, CRT.description, Checked = cast(case when CCR.custID is null then 0 else 1 end as bit) from dbo.CallRoutingType CRT "
     "left join dbo.CustCallRouting CCR on(CCR.callRoutingId = CRT.id)and(CCR.custID = :CustID) order by CRT.description",
     "set nocount on; delete from [dbo].[CustCallRouting] where(custID = :CustID)and([callRoutingId] = :KeyID)",
     "set nocount on; insert into [dbo].[CustCallRouting] (custID, [callRoutingId]) select :CustID, :KeyID "
     "except select custID, [callRoutingId] from [dbo].[CustCallRouting]"},
    {&TfrSiteInformation::FElxiPbxOptions, "PBX options:", false,
     "select PBXO.id, PBXO.description, Checked = cast(case when CPBXO.custID is null then 0 else 1 end as bit) from dbo.PbxOption PBXO "
     "left join dbo.CustPbxOption CPBXO on(CPBXO.pbxOptionId = PBXO.id)and(CPBXO.custID = :CustID) order by PBXO.description",
     "set nocount on; delete from [dbo].[CustPbxOption] where(custID = :CustID)and([pbxOptionId] = :KeyID)",
     "set nocount on; insert into [dbo].[CustPbxOption] (custID, [pbxOptionId]) select :CustID, :KeyID "
     "except select custID, [pbxOptionId] from [dbo].[CustPbxOption]"},
};

// Groups by index into SiteInfoGroups, in the order they are written.
constexpr int SiteInfoSaveOrder[] = {1, 0, 2, 3};

} // namespace

// The leading :: selects the free function; without it the name would find this member instead.
void TElXTreeItem_OriginalChecked::AddDBfields(const db::DataSet& DataSet, const QStringList& FieldNames)
{
    ::AddDBfields(this, DataSet, FieldNames);
}

// Sets up a single-column tree without header. The rows come with Load, since they depend on the
// customer.
TfrSiteInformation::TfrSiteInformation(QWidget* AOwner) : TfrBasic(AOwner)
{
    setObjectName(QStringLiteral("frSiteInformation"));
    using namespace ui::layout;
    Column{Widget{&ElXTreeSiteInfo, "ElXTreeSiteInfo"}.Setup([this](ui::GridTreeControl& Tree) {
               Tree.AddColumn(QString(), 250, ui::EditorKind::None);
               Tree.SetShowHeader(false);
               Tree.setRootIsDecorated(false);
               Tree.SetShowCheckboxes(true);
               Tree.SetRowSelect(true);
               // Load and Save cast rows to TElXTreeItem_OriginalChecked without a check, so every
               // row must be made by this factory, and it must be set before the first row is
               // added.
               Tree.RowFactory = [] { return std::make_unique<TElXTreeItem_OriginalChecked>(); };
               Tree.OnItemChecked = [this](ui::GridRow* Item) { ElXTreeSiteInfoItemChecked(Item); };
           })}
        .Margins(0)
        .AttachTo(this);
}

// Notes that some box was clicked, even if the click is undone later. Save does not rely on it but
// compares each entry with its original state.
void TfrSiteInformation::ElXTreeSiteInfoItemChecked(ui::GridRow*)
{
    FSomethingChanged = true;
}

void TfrSiteInformation::Load(int CustID)
{
    ui::GridTreeControl& tree = *ElXTreeSiteInfo;
    tree.DoWithinUpdate([&] {
        tree.Clear();
        // The old rows are gone after Clear, so the pointers to them are reset before any query.
        // Should a query raise an exception, the groups not yet built stay null and Save passes
        // over them.
        for (const TSiteInfoGroup& group : SiteInfoGroups)
            this->*group.Item = nullptr;
        for (const TSiteInfoGroup& group : SiteInfoGroups) {
            auto* groupItem = static_cast<TElXTreeItem_OriginalChecked*>(tree.AddRow());
            groupItem->SetCellText(0, QString::fromLatin1(group.Caption));
            // The group row is a heading only; its children carry the boxes.
            groupItem->SetShowCheckBox(false);
            this->*group.Item = groupItem;
            TElXTreeItem_OriginalChecked* none = nullptr;
            if (group.Radio) {
                none = static_cast<TElXTreeItem_OriginalChecked*>(groupItem->AddChild());
                none->SetCellText(0, QStringLiteral("<none>"));
                none->SetCheckBoxType(ui::CheckBoxType::RadioButton);
                none->SetChecked(true);
                // Entry IDs are kept in the tag; -1 marks a row with nothing to store, which Save
                // skips.
                none->SetTag(-1);
            }
            dbproc::QueryDatabase(QString::fromLatin1(group.LoadSQL), {CustID}, [&](db::DataSet& Row) {
                auto* entry = static_cast<TElXTreeItem_OriginalChecked*>(groupItem->AddChild());
                entry->AddDBfields(Row, {QStringLiteral("description")});
                entry->SetTag(Row.FieldByName(QStringLiteral("id")).AsInteger());
                if (group.Radio)
                    entry->SetCheckBoxType(ui::CheckBoxType::RadioButton);
                const bool checked = dbproc::GetDBFieldAsBoolean(Row.FieldByName(QStringLiteral("Checked")));
                entry->SetChecked(checked);
                // In the check box groups none is null, and several entries may be ticked
                // together.
                if (checked && none)
                    none->SetChecked(false);
            });
        }
        tree.FullExpand();
        // Cleared after the rows are filled, so that ticks set while loading do not count as a
        // change by the user.
        FSomethingChanged = false;
    });
    tree.ForEachRow([](ui::GridRow* Row) {
        auto* item = static_cast<TElXTreeItem_OriginalChecked*>(Row);
        item->FOriginalChecked = item->Checked();
    });
}

// Writes the differences from the last Load under the CustID given here. If that Load was for an
// ID without links, every ticked entry is therefore inserted.
void TfrSiteInformation::Save(int CustID)
{
    db::Connection* connection = TdmBasic::SessionConnection();
    // Checked before anything is written, because the transaction needs a connection to run on.
    if (!connection)
        throw EOrvoException(QStringLiteral("TfrSiteInformation: no database connection."));
    // One transaction spans all the groups, so their changes are stored together.
    dbproc::DoInTransaction(*connection, [&] {
        // The second group of the tree is written before the first; the rest follow in tree order.
        for (const int index : SiteInfoSaveOrder) {
            const TSiteInfoGroup& group = SiteInfoGroups[index];
            const TElXTreeItem_OriginalChecked* groupItem = this->*group.Item;
            if (!groupItem)
                continue;
            // Removals first, then additions, so that a radio group never
            // holds two links at once.
            for (const bool adding : {false, true}) {
                for (int i = 0; i < groupItem->ChildCount(); ++i) {
                    const auto* entry = static_cast<const TElXTreeItem_OriginalChecked*>(groupItem->Child(i));
                    if (entry->Tag() <= 0 || entry->Checked() == entry->FOriginalChecked || entry->Checked() != adding)
                        continue;
                    dbproc::ExecSQL(QString::fromLatin1(adding ? group.InsertSQL : group.DeleteSQL), {CustID, entry->Tag()});
                }
            }
        }
    });
}
