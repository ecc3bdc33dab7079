// The customer group windows over a fresh database: the office's group tree
// loading each node's children once per expand, the accounts frame, the
// editor's save (account numbers with quotes, a parent below the group
// refused) and the list's "&Reports".
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "parties/custgroups/dm_CustGroups.h"
#include "parties/custgroups/fm_CustGroup.h"
#include "parties/custgroups/fm_ViewCustGroups.h"
#include "parties/custgroups/fr_CustGroupCustomers.h"
#include "parties/custgroups/fr_ViewCustGroups.h"
#include "parties/custgroups/un_CustGroupSeams.h"
#include "parties/custgroups/un_OrvoCust.h"
#include "parties/un_PartiesInit.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_HelperSeams.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_TreeControl.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/kvxLabelEditButton_X.h"
#include "testing/ErrorText.h"
#include "testing/QtPrint.h"
#include "testing/ScopedHook.h"
#include "testing/ui/ModalResponder.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include "testing/ui/ComboTexts.h"
#include <gtest/gtest.h>

namespace {

// Reads the stored child items, not the expansion state, so a loaded node that is collapsed still
// reports its children. Grandchildren are left out.
QStringList Children(const ui::TreeItem* Item)
{
    QStringList texts;
    for (int i = 0; i < Item->childCount(); ++i)
        texts << Item->child(i)->text(0);
    return texts;
}

// Joins columns 0 and 1 of the top-level rows in display order, so an account row reads as number
// and name: "A100/Acme".
QStringList Rows(const ui::TreeControl* Tree)
{
    QStringList rows;
    for (int i = 0; i < Tree->TopCount(); ++i)
        rows << Tree->TopItem(i)->CellText(0) + QLatin1Char('/') + Tree->TopItem(i)->CellText(1);
    return rows;
}

// The two hook members are constructed before SetUp runs and last until the fixture is destroyed,
// so a test that needs another answer puts its own hook over them.
class CustGroupWindowsTest : public OrvoDbTest {
protected:
    static void SetUpTestSuite() { RegisterPartiesDomainClasses(); }
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // The session acts for a user of Maintenance > Customer Groups.
        orvotest::ActWithRights(Db(), {192});
        Exec("insert into dbo.office (officeID, description) values (2, 'Branch'), (3, 'Harbour')");
        Exec("insert into dbo.company (companyID, CompanyName) values (2, 'Other Co')");
        // Clears whatever links the fresh database brings, so that company 1 has exactly offices 1
        // and 2, and company 2 has office 3 alone. The office list test depends on this split.
        Exec("delete from dbo.CompanyOffice");
        Exec("insert into dbo.CompanyOffice (companyID, officeID) values (1, 1), (1, 2), (2, 3)");
        // The doubled quotes are SQL escapes: the stored values are O'Neil Ltd and O'N-1, the same
        // texts FPick hands out.
        Exec("insert into dbo.Customer (CustID, AcctName, AcctNo) values (101, 'Acme', 'A100'), (102, 'O''Neil Ltd', 'O''N-1')");
        // Office 1 gets the chain North (10), Depot (12), Bay (13), and office 2 gets South (11)
        // alone. 13 is the highest ID, which the save test uses to tell a new row from these.
        Exec("insert into dbo.CustGroup (ID, Description, CompanyID, OfficeID, ParentGroupID) values "
             "(10, 'North', 1, 1, null), (11, 'South', 1, 2, null), (12, 'Depot', 1, 1, 10), (13, 'Bay', 1, 1, 12)");
    }
    void Exec(const char* SQL) { Db().ExecSQL(QString::fromUtf8(SQL)); }
    QVariant Cell(const QString& SQL) { return Db().ExecSQLScalar(SQL); }
    // The ordered subquery feeds group_concat, so members read in customer order, such as
    // "101,102". A group without members gives null, which becomes an empty string.
    QString MembersInDb(int Group)
    {
        return Cell(QStringLiteral("select group_concat(CustID, ',') from (select CustID from dbo.CustCustGroup "
                                   "where CustGroupID = %1 order by CustID)")
                        .arg(Group))
            .toString();
    }
    // Opens the editor as the application would: -1 stands for a new group, any other ID for
    // changing that group. The caller owns the form.
    std::unique_ptr<TfmCustGroup> OpenGroup(int ID)
    {
        std::unique_ptr<TfmCustGroup> form(TfmBasic::Create<TfmCustGroup>());
        // The mode and the ID have to be in place before DoDataModeAction, which acts on both.
        form->DataModule()->SetDataMode(ID == -1 ? TUpdateKind::ukInsert : TUpdateKind::ukModify);
        if (ID != -1)
            form->SetID(ID);
        form->DoDataModeAction();
        return form;
    }
    orvotest::ScopedHook<decltype(THelperSeams::ReadSetting)> FNoSettings{THelperSeams::ReadSetting,
                                                                        [](const QString&) { return QString(); }};
    // Two accounts picked, the second with a quote in its number.
    orvotest::ScopedHook<decltype(TCustGroupSeams::PickCustomerAccounts)> FPick{
        TCustGroupSeams::PickCustomerAccounts, [](QList<TCustGroupSeams::TPickedAccount>& Accounts) {
            // A pick carries number and name but no customer ID, so the IDs 101 and 102 that end
            // up in dbo.CustCustGroup have to be found from these texts. That lookup is where the
            // quote in O'N-1 matters.
            Accounts = {{QStringLiteral("A100"), QStringLiteral("Acme")}, {QStringLiteral("O'N-1"), QStringLiteral("O'Neil Ltd")}};
            return true;
        }};
};

TEST_F(CustGroupWindowsTest, TheTreeLoadsEachNodeOncePerExpandForTheOfficeHeld)
{
    TfrViewCustGroups frame;
    EXPECT_TRUE(frame.IsEmpty());
    frame.SetOfficeID(1);
    // Stops the test here if the root is missing, because the next line takes TopItem(0) and the
    // rest dereferences it.
    ASSERT_EQ(frame.AnElTree->TopCount(), 1);
    ui::TreeItem* root = frame.AnElTree->TopItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("Groups"));
    // With no children loaded yet, the forced button is what lets the user expand the root at all.
    EXPECT_TRUE(root->ForceButtons());
    EXPECT_EQ(root->childCount(), 0) << "nothing fetched before expanding";

    root->SetExpanded(true);
    EXPECT_EQ(Children(root), QStringList{"North"}) << "the top-level groups of office 1";
    EXPECT_FALSE(root->ForceButtons());

    // A group added now is not fetched by expanding the loaded node again.
    Exec("insert into dbo.CustGroup (ID, Description, CompanyID, OfficeID, ParentGroupID) values (14, 'East', 1, 1, null)");
    // Collapsing first makes the next call a real change of state, and so a second expand.
    root->SetExpanded(false);
    root->SetExpanded(true);
    EXPECT_EQ(Children(root), QStringList{"North"});

    // child() returns the base item type, and the cast gives access to ForceButtons and
    // SetExpanded of ui::TreeItem.
    auto* north = static_cast<ui::TreeItem*>(root->child(0));
    EXPECT_TRUE(north->ForceButtons()) << "an expand button until expanded once";
    north->SetExpanded(true);
    // Depot exists as an item only after North has been expanded, so each level must be expanded
    // before its child(0) is taken.
    auto* depot = static_cast<ui::TreeItem*>(north->child(0));
    EXPECT_EQ(Children(north), QStringList{"Depot"});
    depot->SetExpanded(true);
    auto* bay = static_cast<ui::TreeItem*>(depot->child(0));
    bay->SetExpanded(true);
    EXPECT_EQ(bay->childCount(), 0);
    EXPECT_FALSE(bay->ForceButtons()) << "a group without children loses its button";

    // The same office keeps the loaded tree; another collapses it to its root.
    frame.SetOfficeID(1);
    // Still one child although East is in the table by now: setting the same office did not fetch
    // again.
    EXPECT_EQ(frame.AnElTree->TopItem(0)->childCount(), 1);
    // From here the root is asked for anew through TopItem(0), since the item pointers taken above
    // belong to the tree that this call replaces.
    frame.SetOfficeID(2);
    ASSERT_EQ(frame.AnElTree->TopCount(), 1);
    EXPECT_EQ(frame.AnElTree->TopItem(0)->childCount(), 0);
    frame.AnElTree->TopItem(0)->SetExpanded(true);
    EXPECT_EQ(Children(frame.AnElTree->TopItem(0)), QStringList{"South"});
    frame.SetOfficeID(1);
    frame.AnElTree->TopItem(0)->SetExpanded(true);
    // East has the higher ID (14) but comes before North (10), so siblings are ordered by
    // description and not by ID.
    EXPECT_EQ(Children(frame.AnElTree->TopItem(0)), (QStringList{"East", "North"})) << "a refresh fetches again";
}

TEST_F(CustGroupWindowsTest, TheSelectedGroupIsReportedAndTheRootCountsAsNone)
{
    TfrViewCustGroups frame;
    QList<int> reported;
    // Set before the office, so that reports made while the tree is being filled are recorded too.
    frame.SetOnGroupIDChange([&](int ID) { reported << ID; });
    frame.SetOfficeID(1);
    EXPECT_EQ(frame.SelectedCustGroupID(), -1);
    ui::TreeItem* root = frame.AnElTree->TopItem(0);
    root->SetExpanded(true);
    root->SetSelected(true);
    EXPECT_EQ(frame.SelectedCustGroupID(), -1);
    // Deselects the root first, so that North is the one selected item when the frame looks for
    // its group.
    root->SetSelected(false);
    root->child(0)->setSelected(true);
    EXPECT_EQ(frame.SelectedCustGroupID(), 10);
    EXPECT_EQ(reported.last(), 10);
    // Asks only that -1 was reported at some point, leaving open whether loading the tree or
    // selecting the root caused it.
    EXPECT_TRUE(reported.contains(-1));
}

TEST_F(CustGroupWindowsTest, TheAccountsFrameAddsInPickOrderAndRemovesTheSelectedRow)
{
    TfrCustGroupCustomers frame;
    EXPECT_TRUE(frame.secaAddCustomer->GetEnabled());
    EXPECT_FALSE(frame.secaRemoveCustomer->GetEnabled()) << "no row selected";
    EXPECT_FALSE(frame.secaEdit->GetVisible());

    frame.secaAddCustomer->Execute();
    frame.secaAddCustomer->Execute();
    EXPECT_EQ(Rows(frame.AnElTree), (QStringList{"A100/Acme", "O'N-1/O'Neil Ltd", "A100/Acme", "O'N-1/O'Neil Ltd"}))
        << "no duplicate check";
    // The collection behind the frame must keep in step with the rows: two picks of two accounts
    // make 4, and the removal below makes 3.
    EXPECT_EQ(frame.GetCustomers()->Count(), 4);

    // Row 1 is the first of two equal O'N-1 rows. Only that one goes and the later copy stays, so
    // removal works on the selected row and not on the account number.
    frame.AnElTree->TopItem(1)->SetSelected(true);
    EXPECT_TRUE(frame.secaRemoveCustomer->GetEnabled());
    frame.secaRemoveCustomer->Execute();
    EXPECT_EQ(Rows(frame.AnElTree), (QStringList{"A100/Acme", "A100/Acme", "O'N-1/O'Neil Ltd"}));
    EXPECT_EQ(frame.GetCustomers()->Count(), 3);
    EXPECT_FALSE(frame.secaRemoveCustomer->GetEnabled());

    // Replaces the fixture's pick with none. A second frame is built under it, because the check
    // is about a frame created while no customer list is registered.
    orvotest::ScopedHook none(TCustGroupSeams::PickCustomerAccounts, nullptr);
    TfrCustGroupCustomers unpicked;
    EXPECT_FALSE(unpicked.secaAddCustomer->GetEnabled()) << "no customer list registered";
}

TEST_F(CustGroupWindowsTest, SavingANewGroupWritesAccountsWithQuotesAndTellsTheWorkbench)
{
    int notified = 0;
    orvotest::ScopedHook notify(TCustGroupSeams::NotifyCustGroupChanged, [&] { ++notified; });
    auto form = OpenGroup(-1);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Customer Group"));
    EXPECT_EQ(form->pcMain->currentWidget(), form->tsAccounts);
    EXPECT_EQ(form->pcMain->count(), 1) << "no Cdr Export page until it is registered";
    form->edtDescription->setText(QStringLiteral("West"));
    // The company goes first: the office must be one of the company's offices, and office 2 is
    // linked to company 1.
    form->SetCompanyID(1);
    form->SetOfficeID(2);
    form->frCustGroupCustomers->secaAddCustomer->Execute();

    // The answer has to be queued before actSelectParent runs, since Execute does not return until
    // the modal list is closed.
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmViewCustGroups>([](TfmViewCustGroups& list) {
        list.SetSearchColumn(QStringLiteral("Group"));
        list.cboSearchText->setEditText(QStringLiteral("%"));
        list.actRefresh->Execute();
        db::DataSet* ds = list.DataSource();
        // Moves the current row to group 12 and has no body on purpose. actSelect then takes the
        // current row, so the loop must stop on Depot and not step past it.
        for (ds->First(); !ds->Eof() && ds->FieldByName(QStringLiteral("ID")).AsInteger() != 12; ds->Next()) {
        }
        list.actSelect->Execute();
    });
    form->actSelectParent->Execute();
    EXPECT_EQ(form->GetParentGroupID(), 12);
    EXPECT_EQ(form->kvxParent->Edit()->text(), QStringLiteral("Depot"));

    form->actSave->Execute();
    // A missing row would come back as 0, so the check against 13 catches both a save that wrote
    // nothing and one that reused a fixture ID.
    const int id = Cell(QStringLiteral("select ID from dbo.CustGroup where Description = 'West'")).toInt();
    ASSERT_GT(id, 13);
    EXPECT_EQ(MembersInDb(id), QStringLiteral("101,102"));
    // One text covers three columns: parent 12, company 1, office 2. A null in any of them would
    // make the whole expression null and fail the comparison.
    EXPECT_EQ(Cell(QStringLiteral("select ParentGroupID || '/' || CompanyID || '/' || OfficeID from dbo.CustGroup where ID = %1").arg(id))
                  .toString(),
              QStringLiteral("12/1/2"));
    // One save gives one notification, although it wrote a group row and two account links.
    EXPECT_EQ(notified, 1);
}

// The Office list follows the company the user chooses; the office chosen
// stays when the new company has it too.
TEST_F(CustGroupWindowsTest, TheOfficeListOffersOnlyTheChosenCompanysOffices)
{
    auto form = OpenGroup(11);
    EXPECT_EQ(form->GetCompanyID(), 1);
    EXPECT_EQ(form->GetOfficeID(), 2);
    EXPECT_EQ(orvotest::ComboTexts(*form->cboOffice), (QStringList{QStringLiteral("Branch"), QStringLiteral("Head Office")}));
    // Changes the combo box itself instead of calling SetCompanyID, so the path a user's choice
    // takes is the one tested.
    form->cboCompany->setCurrentIndex(form->cboCompany->findText(QStringLiteral("Other Co")));
    EXPECT_EQ(orvotest::ComboTexts(*form->cboOffice), QStringList{QStringLiteral("Harbour")});
    // Office 2 is not linked to company 2, so the choice falls back to -1. Harbour is not taken by
    // itself even though it is the single entry left.
    EXPECT_EQ(form->GetOfficeID(), -1) << "the other company's office is no longer chosen";
    form->cboOffice->setCurrentIndex(0);
    EXPECT_EQ(form->GetOfficeID(), 3);
    // Company 2 is still chosen and office 1 belongs to company 1, so the setter throws instead of
    // leaving an office outside the list.
    EXPECT_THROW(form->SetOfficeID(1), EOrvoException);
}

TEST_F(CustGroupWindowsTest, TheEditorRefusesAParentBelowTheGroupAndCancelKeepsTheParent)
{
    int notified = 0;
    orvotest::ScopedHook notify(TCustGroupSeams::NotifyCustGroupChanged, [&] { ++notified; });
    auto form = OpenGroup(10);
    EXPECT_EQ(form->GetDescription(), QStringLiteral("North"));
    EXPECT_EQ(form->GetParentGroupID(), -1);
    EXPECT_EQ(form->kvxParent->Edit()->text(), QString());

    uitest::ModalResponder modal;
    modal.RejectDialog(QStringLiteral("View Customer Groups"));
    form->actSelectParent->Execute();
    EXPECT_EQ(form->GetParentGroupID(), -1) << "cancelled";

    // Bay lies two levels below North (10, 12, 13), so checking direct children alone would not
    // find the cycle. The setter accepts the value and shows its name; the refusal comes from
    // Save.
    form->SetParentGroupID(13);
    EXPECT_EQ(form->kvxParent->Edit()->text(), QStringLiteral("Bay"));
    EXPECT_EQ(orvotest::ErrorOf([&] { form->Save(); }), TdmCustGroups::ParentCycleMessage());
    // A refused save must leave the stored parent as it was, null for North, and must not notify.
    EXPECT_TRUE(Cell(QStringLiteral("select ParentGroupID from dbo.CustGroup where ID = 10")).isNull());
    EXPECT_EQ(notified, 0);
    // No group 99 exists, so this fails in the setter already, unlike the cycle above, which waits
    // for Save.
    EXPECT_THROW(form->SetParentGroupID(99), EDataSetIsEmpty);
}

TEST_F(CustGroupWindowsTest, ReportsFollowsTheCurrentRowOnceTheConsoleIsRegistered)
{
    QList<int> opened;
    orvotest::ScopedHook reports(TCustGroupSeams::ShowCustGroupReports, [&](int ID) { opened << ID; });
    std::unique_ptr<TfmViewCustGroups> list(TfmBasic::Create<TfmViewCustGroups>());
    EXPECT_EQ(list->windowTitle(), QStringLiteral("View Customer Groups"));
    EXPECT_FALSE(list->actReports->GetEnabled()) << "an empty list";
    EXPECT_EQ(list->GetContactID(), -1);

    list->SetSearchColumn(QStringLiteral("Group"));
    list->cboSearchText->setEditText(QStringLiteral("%"));
    list->actRefresh->Execute();
    // Run after the rows are loaded, so that the enabled state checked next reflects the filled
    // list and not the empty one.
    list->actRefreshControls->Execute();
    ASSERT_TRUE(list->actReports->GetEnabled());
    const int current = list->CurrentGroupID();
    list->actReports->Execute();
    EXPECT_EQ(opened, QList<int>{current});
    // Without this check the comparison above would also pass if the list had no current group and
    // reported -1.
    EXPECT_NE(current, -1);
}

TEST_F(CustGroupWindowsTest, TheContextMenuOffersViewAsClosedUserGroupUnderRight372)
{
    std::unique_ptr<TfmViewCustGroups> list(TfmBasic::Create<TfmViewCustGroups>());
    TSecureAction* entry = list->secaViewAsClosedUserGroup;
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), QStringLiteral("View As Closed User Group"));
    // The fixture's user was given right 192, so this checks which right the entry is bound to,
    // not whether this user holds it.
    EXPECT_EQ(entry->GetSecurityID(), 372);
    EXPECT_TRUE(list->PopupMenu->actions().contains(entry));
    EXPECT_EQ(orvotest::ErrorOf([&] { entry->Execute(); }), QStringLiteral("no error")) << "it has no command";
}

} // namespace
