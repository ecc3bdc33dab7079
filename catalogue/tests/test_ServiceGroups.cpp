// Service groups over a fresh database: the record's null rules and generic
// save, the list of one direction, the editor's outbound-only controls and
// permission rule, and the list window's direction choice.
#include "testing/FreshDatabase.h"
#include "testing/ScopedHook.h"
#include "catalogue/servicegroups/dm_ServiceGroups.h"
#include "catalogue/servicegroups/fm_ServiceGroup.h"
#include "catalogue/servicegroups/fm_ViewServiceGroups.h"
#include "catalogue/servicegroups/un_ServiceGroups.h"
#include "catalogue/un_CatalogueInit.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_HelperSeams.h"
#include "core/lists/un_IDStringList.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"
#include "shell/base/un_SecureAction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

// Seeds three groups that differ in their nulls: 1 is inbound with neither default set, 2 is
// outbound with a null lease count and type Line, and 3 is outbound with both set (4 and
// Hardware).
class ServiceGroupTest : public OrvoDbTest {
protected:
    orvotest::ScopedHook<decltype(THelperSeams::ReadSetting)> FReadSettingHook{THelperSeams::ReadSetting, [](const QString&) { return QString(); }};
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        Db().ExecSQL(QStringLiteral("insert into dbo.GroupService (GroupID, description, inbound, defaultContractLeasCount, "
                                    "DefaultAllocateType) values (1, 'Cellular lines', 1, null, null), "
                                    "(2, 'Fixed contracts', 0, null, 1), (3, 'Data', 0, 4, 2)"));
    }
    QVariant Cell(const QString& SQL) { return Db().ExecSQLScalar(SQL); }
    static IOrvoServiceGroupPtr NewGroup() { return TOrvoDomainObjectFactory::GetInstance().Create<IOrvoServiceGroup>(); }
    // Collects the descriptions in list order, so a comparison checks the sorting as well as the
    // content.
    static QStringList Texts(const TOrvoIDStringList& List)
    {
        QStringList texts;
        for (int i = 0; i < List.Count(); ++i)
            texts << List.GetDescriptionValue(i);
        return texts;
    }
};

TEST_F(ServiceGroupTest, RecordReadsNullsByItsRulesAndSavesThroughTheGenericSave)
{
    auto group = NewGroup();
    // Group 1 has both defaults null. They read differently: the lease count as -1, the allocation
    // type as None.
    group->Load(1);
    EXPECT_EQ(group->GetDescription(), QStringLiteral("Cellular lines"));
    EXPECT_TRUE(group->GetInbound());
    EXPECT_EQ(group->GetDefaultLeasecount(), -1) << "null lease count";
    EXPECT_EQ(group->GetDefaultAllocateType(), TContractAllocType::None) << "null allocation type";
    EXPECT_EQ(group->GetDefaultAllocateTypeDescr(), QStringLiteral("None"));

    auto added = NewGroup();
    added->SetDescription(QStringLiteral("Hardware rentals"));
    added->SetInbound(false);
    added->SetDefaultLeasecount(-1);
    added->SetDefaultAllocateType(TContractAllocType::Hardware);
    added->Save();
    const int id = added->GetID();
    // IDs 1 to 3 are seeded, so a larger one shows that Save inserted a row and passed its new ID
    // back to the record.
    ASSERT_GT(id, 3);
    const QString row = QStringLiteral("from dbo.GroupService where GroupID = %1").arg(id);
    EXPECT_TRUE(Cell(QStringLiteral("select defaultContractLeasCount ") + row).isNull()) << "-1 writes null";
    EXPECT_EQ(Cell(QStringLiteral("select DefaultAllocateType ") + row).toInt(), 2);

    // A fresh record is loaded so that the type's description comes from the database and not from
    // what was set above.
    auto again = NewGroup();
    again->Load(id);
    EXPECT_EQ(again->GetDefaultAllocateTypeDescr(), QStringLiteral("Hardware"));
    // 0 and -1 must stay apart on the way to the table: -1 was written as null above, while 0 is
    // stored as a number.
    again->SetDefaultLeasecount(0);
    again->Save();
    EXPECT_EQ(Cell(QStringLiteral("select defaultContractLeasCount ") + row).toInt(), 0) << "0 is no limit, not null";

    auto copy = NewGroup();
    // The copy takes over the ID and the allocation type but not the type's description, which
    // stays empty until a load supplies it.
    copy->Copy_(*again);
    EXPECT_EQ(copy->GetID(), id);
    EXPECT_EQ(copy->GetDescription(), QStringLiteral("Hardware rentals"));
    EXPECT_EQ(copy->GetDefaultAllocateType(), TContractAllocType::Hardware);
    EXPECT_EQ(copy->GetDefaultAllocateTypeDescr(), QString()) << "the server's name is not copied";
}

TEST_F(ServiceGroupTest, MissingGroupAndDeleteAreRefused)
{
    auto group = NewGroup();
    EXPECT_THROW(group->Load(99), EDataSetIsEmpty);
    group->Load(2);
    // The catch is needed to compare the message, which EXPECT_THROW would not show. FAIL ends the
    // test if Delete returns normally.
    try {
        group->Delete();
        FAIL();
    } catch (const EOrvoException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Deleting domain objects is prohibited"));
    }
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.GroupService")).toInt(), 3);
}

TEST_F(ServiceGroupTest, GroupsOfOneDirectionAndAModuleNeverToldItsDirectionListsOutbound)
{
    TOrvoServiceGroups groups;
    // The search text is set before the groups are asked for. With this wildcard the direction
    // alone decides which groups are listed.
    groups.SetSearchText(QStringLiteral("%"));
    TOrvoIDStringList list;
    groups.GetServiceGroups(true, list);
    EXPECT_EQ(Texts(list), QStringList{QStringLiteral("Cellular lines")});
    groups.GetServiceGroups(false, list);
    // The outbound groups come back sorted by description, so "Data" (ID 3) stands before "Fixed
    // contracts" (ID 2).
    EXPECT_EQ(Texts(list), (QStringList{QStringLiteral("Data"), QStringLiteral("Fixed contracts")}));

    // No direction is set on this module before loading, so the two rows found are those of the
    // outbound default.
    TOrvoServiceGroups fresh;
    EXPECT_FALSE(fresh.GetIsInbound());
    fresh.SetSearchText(QStringLiteral("%"));
    fresh.LoadViewDataSet();
    db::DataSet* view = fresh.ViewDataset();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->RecordCount(), 2);
    EXPECT_EQ(view->Fields(0).FieldName(), QStringLiteral("GroupID"));
    // The first row is "Data", whose allocation type 2 is shown by name as "Hardware".
    view->First();
    EXPECT_EQ(view->FieldByName(QStringLiteral("DefaultAllocateTypeDescr")).AsString(), QStringLiteral("Hardware"));
}

TEST_F(ServiceGroupTest, NewInboundGroupHidesTheOutboundDefaultsAndSavesNoneAndTheSpinValue)
{
    std::unique_ptr<TfmServiceGroup> form(TfmBasic::Create<TfmServiceGroup>());
    // The insert mode has to be set before DoDataModeAction, which acts on the mode.
    form->DataModule()->SetDataMode(TUpdateKind::ukInsert);
    form->DoDataModeAction();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Service Group"));
    EXPECT_EQ(form->actSave->GetSecurityID(), 23);
    EXPECT_EQ(form->secaAllowChangeAllocationType->GetSecurityID(), 529);
    EXPECT_EQ(form->cboDefaultAllocateType->currentText(), QStringLiteral("None"));
    EXPECT_TRUE(form->cboDefaultAllocateType->isEnabled()) << "a new group";

    form->edtDescription->setText(QStringLiteral("SIM only"));
    form->speDefaultLeasecount->setValue(3);
    // The three clicks turn inbound on, off and on again. This shows that the outbound controls
    // come back when it is cleared, and leaves the group inbound for the save.
    form->chkInbound->click();
    EXPECT_TRUE(form->pnlLeaseCount->isHidden());
    EXPECT_TRUE(form->cboDefaultAllocateType->isHidden());
    EXPECT_TRUE(form->lblDefaultAllocateType->isHidden());
    form->chkInbound->click();
    EXPECT_FALSE(form->pnlLeaseCount->isHidden());
    form->chkInbound->click();

    form->SetRemainOpenAfterSave(true);
    form->actSave->Execute();
    const QString row = QStringLiteral("from dbo.GroupService where description = 'SIM only'");
    EXPECT_EQ(Cell(QStringLiteral("select inbound ") + row).toInt(), 1);
    EXPECT_EQ(Cell(QStringLiteral("select DefaultAllocateType ") + row).toInt(), 0);
    // Hiding the panel does not reset the spin box, so the 3 entered earlier is stored for the
    // inbound group too.
    EXPECT_EQ(Cell(QStringLiteral("select defaultContractLeasCount ") + row).toInt(), 3);
}

// The spin box has no state for null: it shows 0 for group 2, and a save without any edit turns
// the stored null into 0.
TEST_F(ServiceGroupTest, NullLeaseCountShowsZeroAndIsSavedAsZero)
{
    std::unique_ptr<TfmServiceGroup> form(TfmBasic::Create<TfmServiceGroup>());
    form->DataModule()->SetDataMode(TUpdateKind::ukModify);
    form->SetID(2);
    form->DoDataModeAction();
    EXPECT_FALSE(form->chkInbound->isChecked());
    EXPECT_FALSE(form->pnlLeaseCount->isHidden());
    EXPECT_EQ(form->speDefaultLeasecount->value(), 0);
    EXPECT_EQ(form->cboDefaultAllocateType->currentText(), QStringLiteral("Line"));
    form->SetRemainOpenAfterSave(true);
    form->actSave->Execute();
    // Compared as a QVariant on purpose, since toInt would turn a null into 0 as well and hide the
    // difference.
    EXPECT_EQ(Cell(QStringLiteral("select defaultContractLeasCount from dbo.GroupService where GroupID = 2")), QVariant(0));
}

TEST_F(ServiceGroupTest, ExistingGroupsAllocationTypeFollowsThePermissionWhenTheIDIsSet)
{
    std::unique_ptr<TfmServiceGroup> form(TfmBasic::Create<TfmServiceGroup>());
    form->DataModule()->SetDataMode(TUpdateKind::ukModify);
    // A new group (-1) is editable even without the permission, and an existing one follows it.
    // The last case returns to a refused permission, which the save further down relies on.
    struct Case {
        bool Allowed;
        int ID;
        bool Enabled;
    } cases[] = {{false, 3, false}, {true, 3, true}, {false, -1, true}, {false, 2, false}};
    for (const Case& c : cases) {
        // The permission is set before the ID, because the box is brought up to date when the ID
        // is set.
        form->secaAllowChangeAllocationType->SetAllowEnabled(c.Allowed);
        form->SetID(c.ID);
        EXPECT_EQ(form->cboDefaultAllocateType->isEnabled(), c.Enabled) << c.ID << " allowed " << c.Allowed;
    }

    // Without the permission the loaded type is kept on save.
    form->SetID(3);
    form->DoDataModeAction();
    // Changing the lease count from 4 to 6 shows that the save did take place, so the unchanged
    // type 2 is not merely the result of nothing being written.
    form->speDefaultLeasecount->setValue(6);
    form->SetRemainOpenAfterSave(true);
    form->actSave->Execute();
    EXPECT_EQ(Cell(QStringLiteral("select DefaultAllocateType from dbo.GroupService where GroupID = 3")).toInt(), 2);
    EXPECT_EQ(Cell(QStringLiteral("select defaultContractLeasCount from dbo.GroupService where GroupID = 3")).toInt(), 6);
}

TEST_F(ServiceGroupTest, ListShowsInboundFirstAndTheAllocationColumnOnlyForOutbound)
{
    std::unique_ptr<TfmViewServiceGroups> list(TfmBasic::Create<TfmViewServiceGroups>());
    // The search text has to be in place before the refresh, which runs the query.
    list->cboSearchText->setEditText(QStringLiteral("%"));
    list->actRefresh->Execute();
    EXPECT_EQ(list->windowTitle(), QStringLiteral("View Service Groups"));
    EXPECT_EQ(list->actEditRec->GetSecurityID(), 23);
    EXPECT_EQ(list->actInsertRec->GetSecurityID(), 23);
    EXPECT_TRUE(list->rbInbound->isChecked());
    EXPECT_EQ(list->DataSource()->RecordCount(), 1);
    const int column = list->dbgView->ColumnOfField(QStringLiteral("DefaultAllocateTypeDescr"));
    // The column must be found before it is used as an index in the checks that follow, hence the
    // ASSERT.
    ASSERT_GE(column, 0);
    EXPECT_EQ(list->dbgView->ColumnTitle(column), QStringLiteral("Default Allocation Type"));
    EXPECT_FALSE(list->dbgView->ColumnVisible(column));

    // Clicking the other direction is enough to reload: the count goes from the one inbound group
    // to the two outbound ones without another refresh. Clicking back restores both the count and
    // the hidden column.
    list->rbOutbound->click();
    EXPECT_EQ(list->DataSource()->RecordCount(), 2) << "reloaded at once";
    EXPECT_TRUE(list->dbgView->ColumnVisible(column));
    list->rbInbound->click();
    EXPECT_EQ(list->DataSource()->RecordCount(), 1);
    EXPECT_FALSE(list->dbgView->ColumnVisible(column));
}

} // namespace
