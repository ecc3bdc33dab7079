// A contract made through the form as the billing tree adds one under a
// grouping: two tariff periods (the first closed the second before the new one
// starts), a line allocated through its dialog and a renewal, saved; then the
// rows in the database.
#include "contracts/allocations/fm_LineAllocation.h"
#include "contracts/billingframe/fr_BillingPresentation.h"
#include "contracts/billingview/un_BillingPresentationNodes.h"
#include "core/functions/un_functions.h"
#include "contracts/allocations/fr_ContractLeases.h"
#include "contracts/contractform/un_ContractFormEntry.h"
#include "contracts/contractform/un_ContractFormRules.h"
#include "contracts/perioddialogs/fm_ContractTariffType.h"
#include "contracts/periods/un_ContractTariffTypeElXTreeItem.h"
#include "contracts/renewals/fm_ContractRenewal_New.h"
#include "contracts/renewalstab/fr_ContractTerms.h"
#include "parties/groupings/fr_SelectEntity.h"
#include "platform/ui/ui_GridTree.h"
#include "shell/frames/kvxLabelEditButton_X.h"
#include "testing/ErrorText.h"
#include "testing/QtPrint.h"
#include "testing/ScopedHook.h"
#include "testing/ui/ModalResponder.h"
#include "contract_form_fixture.h"

#include <QComboBox>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace contractformtest {
namespace {

// The modal calls nest. ShowModal blocks until the form closes, so the work on the form sits in a
// handler registered beforehand, and that handler registers each inner dialog just before the step
// that opens it. An expectation placed after its step would come too late, because the step does
// not return while its dialog is open.
TEST_F(ContractFormTest, AContractAddedUnderAGroupingWithTwoPeriodsALineAndARenewalIsStoredAsShown)
{
    std::unique_ptr<TfmContract> form(TfmBasic::Create<TfmContract>());
    // Mode, customer, grouping and service are given before the form is shown. The last three come
    // back as 501, 70 and 44 in the stored contract row at the end of the test.
    form->DataModule()->SetDataMode(TUpdateKind::ukInsert);
    form->SetCustomerID(Customer);
    form->SetEntityID(Grouping);
    form->SetOutServiceID(LineService);

    uitest::ModalResponder modal;
    // The responder is captured by reference because the handler adds more expectations to it
    // while the form is still open.
    modal.ExpectDialog<TfmContract>([&modal](TfmContract& f) {
        EXPECT_EQ(f.frSelectEntity->GetEntityDescr(), QStringLiteral("Head office"));
        Pick(*f.frNewlineReason, NewSale);
        // The signing date has to be set before the first period is added, since the period dialog
        // takes its default start from it.
        f.dtpSigned->SetDateTime(rtl::ToQDateTime(At(2023, 6, 1)));

        modal.ExpectDialog<TfmContractTariffType>([](TfmContractTariffType& d) {
            EXPECT_EQ(d.IntfImpl()->GetActiveDate(), At(2023, 6, 1)) << "the first period starts at the signing";
            d.IntfImpl()->SetTariffTypeID(Standard);
            d.IntfImpl()->SetTariffTypeDescription(QStringLiteral("Standard"));
            d.actSave->Execute();
        });
        f.InsertTariffType();
        // With one period present, adding another first asks for confirmation and then opens the
        // dialog, so two expectations are needed here where the first period needed one.
        modal.ExpectMessage(contractform::AddTariffConfirmText, ui::ModalResult::mrOk);
        modal.ExpectDialog<TfmContractTariffType>([](TfmContractTariffType& d) {
            EXPECT_EQ(d.IntfImpl()->GetActiveDate(), At(2024, 6, 15)) << "a further period starts today";
            // Moving the start from 15 back to 1 June 2024 gives the closing of the first period a
            // value of its own: one second before the new start is 2024-05-31 23:59:59, which
            // cannot be confused with anything derived from today.
            d.IntfImpl()->SetActiveDate(At(2024, 6, 1));
            d.IntfImpl()->SetTariffTypeID(Capped);
            d.IntfImpl()->SetTariffTypeDescription(QStringLiteral("Capped"));
            d.actSave->Execute();
        });
        f.InsertTariffType();
        // Fatal on purpose, as rows 0 and 1 are dereferenced right below. The tree shows the
        // newest period on top, so row 0 is the capped one and row 1 the standard one it closed.
        ASSERT_EQ(f.tvTariffTypes->TopCount(), 2);
        auto top = static_cast<TOrvoContractTariffTypeElXTreeItem*>(f.tvTariffTypes->TopRow(0))->ContractTariffType();
        auto old = static_cast<TOrvoContractTariffTypeElXTreeItem*>(f.tvTariffTypes->TopRow(1))->ContractTariffType();
        EXPECT_EQ(top->GetTariffTypeID(), Capped);
        EXPECT_EQ(old->GetDisconDate()->GetDateTime(), At(2024, 5, 31, 23, 59, 59));

        // The line's ID and its visible number are set separately, as a picked line would leave
        // them; the ID 7 is what the lease row is checked for. The start of 2 June lies inside the
        // second period, which begins on 1 June.
        modal.ExpectDialog<TfmLineAllocation>([](TfmLineAllocation& d) {
            d.lebLineNo->SetID(7);
            d.lebLineNo->EditControl().SetText(QStringLiteral("0821110001"));
            d.eldtpActiveDateTime->SetDateTime(rtl::ToQDateTime(At(2024, 6, 2)));
            d.actSave->Execute();
        });
        f.AllocationFrame()->actInsert->Execute();
        // Checked before the form is saved: the allocation dialog's own save has to put the lease
        // into the contract the form holds.
        ASSERT_EQ(f.GetContractLeases()->Count(), 1);

        // The renewal is saved through the dialog's button, not its action, so the button's wiring
        // is covered as well. Both dates are 10 June, after the allocation starts.
        modal.ExpectDialog<TfmContractRenewal_New>([](TfmContractRenewal_New& d) {
            d.Intf()->SetRenewalDate(NullDate(At(2024, 6, 10)));
            d.Intf()->SetSignedDate(NullDate(At(2024, 6, 10)));
            uitest::Press(d, "Save");
        });
        f.TermsFrame()->secaAddRenewal->Execute();
        // This saves the contract with its periods, lease and renewal, and closes the form. The
        // waiting ShowModal then returns mrOk.
        f.actSave->Execute();
    });
    ASSERT_EQ(form->ShowModal(), ui::ModalResult::mrOk);

    // A form for a new contract carries -1 as its ID, so a positive value shows that the save gave
    // the contract its key. The queries below depend on it.
    ASSERT_GT(form->GetID(), 0);
    // Each table's rows of the contract, as "column|column" joined with ";".
    const int id = form->GetID();
    // Columns is an SQL expression, not a list of names. Joining with || gives null as soon as one
    // part is null, and group_concat leaves null rows out, so a column that may be null has to be
    // wrapped in coalesce or its row would vanish from the result. Order is applied in the inner
    // select so that the joined text has a fixed sequence.
    const auto rows = [this, id](const char* Columns, const char* Table, const char* Key, const char* Order) {
        return Db().ExecSQLScalar(QStringLiteral("select group_concat(r, ';') from (select %1 as r from dbo.%2 where %3 = %4 order by %5)")
                                      .arg(QLatin1String(Columns), QLatin1String(Table), QLatin1String(Key), QString::number(id),
                                           QLatin1String(Order)))
            .toString();
    };
    // The test never sets the contract's own ActiveDate. The 2 June 2024 expected here is the
    // start of the line allocation.
    EXPECT_EQ(rows("CustID||'|'||EntityID||'|'||OutServiceID||'|'||NewLineTypeID||'|'||SignedDate||'|'||ActiveDate", "Contract", "ContractID", "1"),
              QStringLiteral("501|70|44|201|2023-06-01T00:00:00.000|2024-06-02T00:00:00.000"));
    // Sorted by activeDate, the older period comes first, the reverse of the tree. The dash marks
    // the second period as still open.
    EXPECT_EQ(rows("tariffTypeID||'|'||activeDate||'|'||coalesce(disconDate, '-')", "ContractOutTariffType", "contractID", "activeDate"),
              QStringLiteral("11|2023-06-01T00:00:00.000|2024-05-31T23:59:59.000;12|2024-06-01T00:00:00.000|-"));
    EXPECT_EQ(rows("LineID||'|'||ActiveDate||'|'||coalesce(DisconDate, '-')", "ContractLease", "ContractID", "Id"),
              QStringLiteral("7|2024-06-02T00:00:00.000|-"));
    EXPECT_EQ(rows("RenewalDate||'|'||SignedDate", "ContractRenewal", "ContractID", "RenewalDate"),
              QStringLiteral("2024-06-10T00:00:00.000|2024-06-10T00:00:00.000"));
}

// Both entry points run the form modally and return only once it has closed, so each handler must
// end with reject. The false they return tells the caller that nothing was saved.
TEST_F(ContractFormTest, TheEntryPointsOpenTheFormInTheirModesAndReadCancelAsNotSaved)
{
    StoreContract();
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmContract>([](TfmContract& f) {
        EXPECT_EQ(f.GetID(), StoredContract);
        EXPECT_EQ(f.GetCustomerID(), Customer);
        EXPECT_EQ(f.edtService->text(), QStringLiteral("Support"));
        f.reject();
    });
    EXPECT_FALSE(EditContractInForm(StoredContract));
    modal.ExpectDialog<TfmContract>([](TfmContract& f) {
        // An ID of -1 shows that the form was opened for a contract not stored yet, in contrast to
        // the edit above.
        EXPECT_EQ(f.GetID(), -1);
        EXPECT_EQ(f.GetEntityID(), 71);
        EXPECT_EQ(f.GetOutServiceID(), LineService);
        f.reject();
    });
    // Grouping 71 is not the fixture's usual 70, so the check in the handler proves that the
    // argument reaches the form and not some default.
    EXPECT_FALSE(AddContractInForm(Customer, 71, LineService));

    // Cloning hands back a loaded form that has not been shown, and the caller owns it. Its
    // content is copied into a plain contract so that the fields can be read without running the
    // dialog.
    std::unique_ptr<TfmContract> clone = LoadContractFormForClone(StoredContract);
    EXPECT_FALSE(clone->isVisible());
    TOrvoContract copy;
    CopyOrvoContract(*clone, copy);
    EXPECT_EQ(copy.GetEntityID(), Grouping);
    EXPECT_EQ(copy.GetNewLineType(), NewSale);
    EXPECT_EQ(copy.GetSignedDate(), At(2024, 1, 1));
}


// What a user does on a customer's Billing Presentation tab: a new grouping
// under "<No Service>", then a contract of a service the customer has, put
// in that grouping in the contract form and saved; the tree shows it there.
TEST_F(ContractFormTest, AGroupingAndAContractAddedOnTheBillingPresentationShowInTheTree)
{
    // Customer 501 gets a usage row for service 44 and that service is made active, because the
    // second half of the test needs a node of this service in the tree to add a contract to.
    Db().ExecSQL(QStringLiteral("insert into dbo.CustomerTracking_Usage (ID, CustID, ServiceID, EstimatedTurnover) values (5, 501, 44, 0)"));
    Db().ExecSQL(QStringLiteral("update dbo.Service set isActive = 1 where serviceID = 44"));
    Held = {194, 195};   // adding and editing on the tree
    // The hook looks up Held each time it is called, so it answers with the rights held at that
    // moment. It is installed before the frame is created, so questions asked during construction
    // are answered by it too.
    orvotest::ScopedHook<decltype(fn::ViewPermHooks.HasViewPermission)> rights{fn::ViewPermHooks.HasViewPermission,
                                                                               [this](int id) { return Held.count(id) > 0; }};
    std::unique_ptr<TfrBillingPresentation> frame(TfrBasic::Create<TfrBillingPresentation>());
    frame->resize(800, 600);
    frame->show();
    frame->SetCustID(Customer);
    fn::CheckGlobalViewPerms();
    QTreeWidget& tree = *frame->elxtBillingPresentation;
    // Compares the text of column 0 exactly and returns the first match. A null parent ends the
    // loop at once and gives null, so lookups can be chained without a check between them.
    const auto child = [](QTreeWidgetItem* Parent, const QString& Text) -> QTreeWidgetItem* {
        for (int i = 0; Parent && i < Parent->childCount(); ++i)
            if (Parent->child(i)->text(0) == Text)
                return Parent->child(i);
        return nullptr;
    };
    // Makes the item current and the sole selected one, as a click would. The add action depends
    // on this: on "<No Service>" it asks for a grouping name, on a service it opens the contract
    // form.
    const auto select = [&tree](QTreeWidgetItem* Item) {
        tree.selectionModel()->setCurrentIndex(tree.indexFromItem(Item), QItemSelectionModel::ClearAndSelect);
    };
    QTreeWidgetItem* root = tree.topLevelItem(0);
    ASSERT_TRUE(root);
    root->setExpanded(true);

    uitest::ModalResponder modal;
    select(child(root, QStringLiteral("<No Service>")));
    modal.ExpectDialog<QInputDialog>([](QInputDialog& d) {
        d.setTextValue(QStringLiteral("Depot"));
        uitest::Press(d, "OK");
    });
    frame->actAdd->trigger();
    // A query without a row converts to 0, so the check below also catches a grouping that was
    // never stored.
    const int depot = Db().ExecSQLScalar(QStringLiteral("select ID from dbo.CustomerEntity where Description = 'Depot'")).toInt();
    ASSERT_GT(depot, 0);

    // The root is fetched again, since adding the grouping may have rebuilt the tree and left the
    // earlier item pointers dangling.
    root = tree.topLevelItem(0);
    QTreeWidgetItem* service = nullptr;
    // The service is found by its ID through the node behind the item, not by its caption. The
    // dynamic_cast passes over children of other kinds, such as "<No Service>", which may not be
    // service nodes.
    for (int i = 0; root && i < root->childCount(); ++i)
        if (auto* node = dynamic_cast<TServiceNode*>(TfrBillingPresentation::NodeOf(root->child(i))); node && node->GetServiceID() == LineService)
            service = root->child(i);
    ASSERT_TRUE(service);
    select(service);
    modal.ExpectDialog<TfmContract>([&modal, depot](TfmContract& f) {
        EXPECT_EQ(f.GetOutServiceID(), LineService);
        // The form was opened from a service node, which names no grouping, so the new one is
        // chosen here. The service itself arrives from the selected node.
        f.frSelectEntity->SetEntityID(depot);
        Pick(*f.frNewlineReason, NewSale);
        f.dtpSigned->SetDateTime(rtl::ToQDateTime(At(2023, 6, 1)));
        // No confirmation is expected this time, because this is the contract's first period.
        modal.ExpectDialog<TfmContractTariffType>([](TfmContractTariffType& d) {
            d.IntfImpl()->SetTariffTypeID(Standard);
            d.IntfImpl()->SetTariffTypeDescription(QStringLiteral("Standard"));
            d.actSave->Execute();
        });
        f.InsertTariffType();
        f.actSave->Execute();
    });
    frame->actAdd->trigger();
    const int contract =
        Db().ExecSQLScalar(QStringLiteral("select ContractID from dbo.Contract where CustID = 501 and EntityID = %1").arg(depot)).toInt();
    ASSERT_GT(contract, 0);

    // The tree as the save left it: the service, the grouping, the contract
    // (not yet active: adding the grouping cleared "only active and signed").
    EXPECT_FALSE(frame->actShowActiveAndSignedContracts->isChecked());
    // The save may have rebuilt the tree again, so root and service are looked up afresh before
    // anything below them is read.
    root = tree.topLevelItem(0);
    service = nullptr;
    for (int i = 0; root && i < root->childCount(); ++i)
        if (auto* node = dynamic_cast<TServiceNode*>(TfrBillingPresentation::NodeOf(root->child(i))); node && node->GetServiceID() == LineService)
            service = root->child(i);
    ASSERT_TRUE(service);
    service->setExpanded(true);
    QTreeWidgetItem* grouping = child(service, QStringLiteral("Depot"));
    ASSERT_TRUE(grouping) << "groupings under the service";
    grouping->setExpanded(true);
    // Exactly one child is required: it makes child(0) valid and shows that the contract is not
    // listed twice.
    ASSERT_EQ(grouping->childCount(), 1);
    auto* node = dynamic_cast<TContractNode*>(TfrBillingPresentation::NodeOf(grouping->child(0)));
    ASSERT_TRUE(node);
    EXPECT_EQ(node->GetID(), contract);
}

} // namespace
} // namespace contractformtest
