// The two mass-update dialogs through their real widgets: the person and
// roles dialog (its role list, "Cascade ?", the stock-account box under its
// permission, when "&Save" may be used) and the sales indicator dialog.
#include "customers_fixture.h"
#include "staff_fixture.h"
#include "testing/ScopedHook.h"
#include "testing/ui/ModalResponder.h"
#include "core/functions/un_FormClasses.h"
#include "customers/massupdate/fm_CustMassUpdates.h"
#include "customers/massupdate/fm_CustMassUpdatesSalesIndicators.h"
#include "platform/ui/ui_TreeControl.h"
#include "shell/base/un_SecureAction.h"
#include "tasks_comms/taskfilter/fr_PeopleFilter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>
#include <set>

using namespace customerstest;

namespace {

// Holds one dialog at a time and drives it as a user would: ChooseRole picks whose people are
// offered, TickRole marks what is to change. The permission check is answered from Held, so a test
// decides which permissions the user has.
class CustMassUpdatesTest : public CustomerTest {
protected:
    void TearDown() override
    {
        // The dialog is destroyed while the base fixture is still set up.
        Dialog.reset();
        CustomerTest::TearDown();
    }
    TfmCustMassUpdates& Open()
    {
        // The new dialog is created before the old one is deleted, and a reference from an earlier
        // Open() is dead afterwards.
        Dialog.reset(TfmBasic::Create<TfmCustMassUpdates>());
        return *Dialog;
    }
    // The role as the user picks it from the list.
    void ChooseRole(const QString& Role)
    {
        QComboBox* roles = Dialog->frPeopleFilter->cboPersonFilter;
        // findText gives -1 for a role that is not in the list. The assertion then leaves only
        // this helper, not the test that called it.
        const int index = roles->findText(Role);
        ASSERT_GE(index, 0) << Role.toStdString();
        roles->setCurrentIndex(index);
        // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so it is
        // emitted by hand to let the dialog react.
        emit roles->activated(index);
    }
    // A tick as the user's click gives it.
    void TickRole(int Role, bool On = true)
    {
        // The role constants serve as row numbers in the tree, so the order of its top items has
        // to match them.
        Dialog->tvRoles->TopItem(Role)->setData(0, Qt::CheckStateRole, int(On ? Qt::Checked : Qt::Unchecked));
    }
    bool SaveEnabled() const { return Dialog->actSave->isEnabled(); }

    // Permission IDs the user is taken to hold. Declared before the hook because the hook's lambda
    // reads it, and members are destroyed in reverse order.
    std::set<int> Held{275};
    orvotest::ScopedHook<decltype(fn::ViewPermHooks.HasViewPermission)> FHas{
        fn::ViewPermHooks.HasViewPermission, [this](int id) { return Held.count(id) > 0; }};
    StaffLists Staff;
    std::unique_ptr<TfmCustMassUpdates> Dialog;
};

} // namespace

TEST_F(CustMassUpdatesTest, TheDialogOpensWithNoRoleNoPersonAndSaveDisabled)
{
    TfmCustMassUpdates& d = Open();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Mass updates assocated poeple / users"));
    QComboBox* roles = d.frPeopleFilter->cboPersonFilter;
    // The role list has seven entries and the tree below only six: "<all>" is no role that could
    // be changed.
    EXPECT_EQ(ComboItems(roles), (QStringList{"<all>", "Owner", "CSM (Customer Servicer)", "Operations", "Debt Collector", "BRM",
                                         "Sales Admin"}));
    EXPECT_EQ(roles->currentIndex(), -1);
    // Hiding the row in the drop-down leaves "<all>" in the combo box, so "Owner" keeps index 1
    // there while it is row 0 in the tree.
    auto* list = qobject_cast<QListView*>(roles->view());
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isRowHidden(0)) << "the drop-down list does not offer <all>";
    EXPECT_FALSE(list->isRowHidden(1));
    EXPECT_EQ(d.frPeopleFilter->lblPeople->text(), QStringLiteral("To person: "));
    EXPECT_FALSE(d.frPeopleFilter->cboPeople->isEnabled());
    EXPECT_FALSE(d.frPeopleFilter->sbSelectOwner->isEnabled());
    // The dialog is never shown here, so isHidden() is asked; isVisible() would be false for every
    // child widget.
    EXPECT_TRUE(d.chkCascade->isHidden());
    EXPECT_FALSE(d.actUndo->isVisible());
    EXPECT_FALSE(d.actPreview->isVisible());
    EXPECT_EQ(d.tvRoles->headerItem()->text(0), QStringLiteral("Change the following to the above person:"));
    QStringList roleItems;
    for (int i = 0; i < d.tvRoles->TopCount(); ++i)
        roleItems << d.tvRoles->TopItem(i)->Text();
    EXPECT_EQ(roleItems, (QStringList{"Owner", "CSM (Customer Servicer)", "Operations", "Debt Collector", "BRM", "Sales Admin"}));
    EXPECT_FALSE(SaveEnabled());
    EXPECT_EQ(d.GetContactID(), -1);
}

TEST_F(CustMassUpdatesTest, SaveIsEnabledOnlyWithATickedRoleAndAPerson)
{
    TfmCustMassUpdates& d = Open();
    ChooseRole(QStringLiteral("Debt Collector"));
    // Choosing the role fills the person list with the people who hold it, here a single one.
    EXPECT_EQ(ComboItems(d.frPeopleFilter->cboPeople), QStringList{"Debt, Dan"});
    TickRole(TfmCustMassUpdates::roleDebtCollector);
    EXPECT_FALSE(SaveEnabled()) << "a ticked role but no person";
    // The person is chosen after the tick, so Save has to follow a change of person as well as a
    // change of tick.
    d.frPeopleFilter->cboPeople->setCurrentIndex(0);
    EXPECT_EQ(d.GetContactID(), 23);
    EXPECT_TRUE(SaveEnabled());
    TickRole(TfmCustMassUpdates::roleDebtCollector, false);
    EXPECT_FALSE(SaveEnabled()) << "a person but no ticked role";
    // The ticked roles need not match the role in the list, which still says Debt Collector: the
    // list only helps to find the person, the ticks say what changes for that person.
    TickRole(TfmCustMassUpdates::roleBRM);
    TickRole(TfmCustMassUpdates::roleOps);
    EXPECT_TRUE(SaveEnabled());
    // Each question reads its own tick. Debt Collector was unticked above, so only Operations and
    // BRM answer true.
    EXPECT_FALSE(d.ChangeOwner());
    EXPECT_FALSE(d.ChangeServicer());
    EXPECT_TRUE(d.ChangeOps());
    EXPECT_FALSE(d.ChangeDebtCollector());
    EXPECT_TRUE(d.ChangeBRM());
    EXPECT_FALSE(d.ChangeSalesAdmin());
}

TEST_F(CustMassUpdatesTest, CascadeShowsOnlyForOwnerAndCountsOnlyWhileShown)
{
    TfmCustMassUpdates& d = Open();
    ChooseRole(QStringLiteral("Debt Collector"));
    EXPECT_TRUE(d.chkCascade->isHidden());
    ChooseRole(QStringLiteral("Owner"));
    EXPECT_FALSE(d.chkCascade->isHidden());
    d.chkCascade->setChecked(true);
    EXPECT_TRUE(d.GetCascadeOwnerChanges());
    ChooseRole(QStringLiteral("Operations"));
    // The box keeps its tick while hidden, so the getter has to look at more than the tick;
    // otherwise a choice made for Owner would carry over to Operations.
    EXPECT_TRUE(d.chkCascade->isChecked());
    EXPECT_FALSE(d.GetCascadeOwnerChanges());
}

TEST_F(CustMassUpdatesTest, TheStockAccountBoxNeedsPermission275)
{
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held);
        // Set before Open(), so that the new dialog meets the permission as this round wants it.
        Held = held ? std::set<int>{275} : std::set<int>{};
        TfmCustMassUpdates& d = Open();
        EXPECT_EQ(d.chkAllowChangeStockAcctOwner->isHidden(), !held);
        EXPECT_EQ(d.chkAllowChangeStockAcctOwner->text(), QStringLiteral("Allow Changes to Stock Acct Owner(s)?"));
        // setChecked works on a hidden box too. Without the permission the box is ticked here and
        // the getter must still say false.
        d.chkAllowChangeStockAcctOwner->setChecked(true);
        EXPECT_EQ(d.GetAllowChangeStockAcctOwner(), held);
    }
}

TEST_F(CustMassUpdatesTest, OwnerBrmAndSalesAdminTakeThePersonFromTheUserPicker)
{
    // The person is added before the picker is opened, and the ID returned is what the dialog must
    // report after the choice.
    const int rita = People().AddPerson({.LastName = "Roe", .FirstName = "Rita", .Login = "rroe"});
    for (const char* role : {"Owner", "BRM", "Sales Admin"}) {
        SCOPED_TRACE(role);
        TfmCustMassUpdates& d = Open();
        ChooseRole(QString::fromUtf8(role));
        EXPECT_FALSE(d.frPeopleFilter->cboPeople->isEnabled());
        ASSERT_TRUE(d.frPeopleFilter->sbSelectOwner->isEnabled());
        // Sales Admin is ticked in all three rounds, which leaves the person as the only thing
        // Save is waiting for.
        TickRole(TfmCustMassUpdates::roleSalesAdmin);
        EXPECT_FALSE(SaveEnabled());
        // The picker opens modally from the click, so the answer has to be in place first; each
        // round uses a fresh responder.
        uitest::ModalResponder modal;
        ExpectUserPicked(modal, QStringLiteral("rroe"));
        d.frPeopleFilter->sbSelectOwner->click();
        EXPECT_EQ(d.GetContactID(), rita);
        // The picked person appears in the people box even though that box is disabled for these
        // roles.
        EXPECT_EQ(d.frPeopleFilter->cboPeople->currentText(), QStringLiteral("Roe, Rita"));
        EXPECT_TRUE(SaveEnabled());
    }
}

// ---- the sales indicator dialog

class CustMassUpdatesSalesIndicatorsTest : public CustomerTest {
protected:
    std::unique_ptr<TfmCustMassUpdatesSalesIndicators> Open()
    {
        return std::unique_ptr<TfmCustMassUpdatesSalesIndicators>(TfmBasic::Create<TfmCustMassUpdatesSalesIndicators>());
    }
};

TEST_F(CustMassUpdatesSalesIndicatorsTest, TheIndicatorsAreListedBySequenceWithTheirColoursAndChosenByID)
{
    // The fixture's 'Hot' (seq 1) is red in the class library's colour value.
    Db().ExecSQL(QStringLiteral("insert into dbo.SalesIndicator (id, Description, Colour, seq) values (5, 'Warm', 65535, 0), "
                                "(9, 'Cold', 16711680, 2)"));
    // Opened after the insert, so that the new indicators are there to be listed.
    auto d = Open();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Mass update Sales Indicator"));
    // The order follows seq: Warm 0, Hot 1, Cold 2. Warm comes first although its row was added
    // after Hot's.
    EXPECT_EQ(ComboItems(d->cboSalesIndicator), (QStringList{"Warm", "Hot", "Cold"}));
    EXPECT_EQ(d->cboSalesIndicator->itemIcon(1).pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
    // The colour value holds red in its lowest byte and blue in its third: 16711680 is 255 * 65536
    // and so pure blue, where an RGB reading would make it red. The pixel is taken from the middle
    // of the icon.
    EXPECT_EQ(d->cboSalesIndicator->itemIcon(2).pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::blue));
    EXPECT_EQ(d->GetSalesIndicatorId(), -1);
    // Unlike the roles dialog, this one can be saved with nothing chosen.
    EXPECT_TRUE(d->actSave->isEnabled());

    d->SetSalesIndicatorId(9);
    EXPECT_EQ(d->cboSalesIndicator->currentText(), QStringLiteral("Cold"));
    EXPECT_EQ(d->GetSalesIndicatorId(), 9);
    // The unknown ID also drops the earlier choice of 9 instead of leaving it selected.
    d->SetSalesIndicatorId(42);
    EXPECT_EQ(d->GetSalesIndicatorId(), -1) << "an unknown ID chooses nothing";
    // Nothing is chosen after 42, so an ID is set again before the button is tried.
    d->SetSalesIndicatorId(1);
    d->btnClear->click();
    EXPECT_EQ(d->cboSalesIndicator->currentIndex(), -1);
    EXPECT_EQ(d->GetSalesIndicatorId(), -1);
    EXPECT_EQ(d->btnClear->toolTip(), QStringLiteral("Clear Sales Indicator"));
}

TEST_F(CustMassUpdatesSalesIndicatorsTest, AnEmptyTableGivesAnEmptyListAndSaveClosesWithMinusOne)
{
    Db().ExecSQL(QStringLiteral("delete from dbo.SalesIndicator"));
    auto d = Open();
    EXPECT_EQ(d->cboSalesIndicator->count(), 0);
    uitest::ModalResponder modal;
    // Runs while ShowModal is waiting; executing Save is what closes the dialog with mrOk.
    modal.ExpectDialog<TfmCustMassUpdatesSalesIndicators>([](TfmCustMassUpdatesSalesIndicators& shown) {
        EXPECT_TRUE(shown.actSave->isEnabled());
        shown.actSave->Execute();
    });
    EXPECT_EQ(d->ShowModal(), ui::ModalResult::mrOk);
    // mrOk does not mean that an indicator was chosen: a caller has to expect -1 along with it.
    EXPECT_EQ(d->GetSalesIndicatorId(), -1);
}
