// The service form's stock and charges over a fresh database: the dialog of
// the stock a service's lines may carry (with its refusals), and the default
// charges frame on the Charges tab: its tree, its lock for a stored service,
// "Unlock charges", the flags, the copy from another service and the save.
#include "inventory_fixture.h"
#include "catalogue/services/fm_Service.h"
#include "catalogue/un_CatalogueInit.h"
#include "catalogue/services/un_ServiceFormSeams.h"
#include "catalogue/servicepickers/fr_SelectOutService.h"
#include "core/registry/un_Registry.h"
#include "inventory/servicestock/fm_ServiceStock.h"
#include "inventory/servicestock/fr_OutServiceCharges.h"
#include "inventory/stockforms/fm_ViewStocks.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/kvxLabelEditButton_X.h"
#include "testing/ActingUser.h"
#include "testing/ErrorText.h"
#include "testing/QtPrint.h"
#include "testing/ui/ModalResponder.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <memory>

namespace {

using namespace inventorytest;
using orvotest::ErrorOf;

// Drives the service form and its charges frame against the rows SetUp seeds: service 40 carries
// one charge, service 41 carries two, and all three stock types are on offer to both. A test opens
// a form through OpenService, reaches the frame through Frame, and compares the whole charge tree
// as strings from Tree, while RowOf finds a single row to tick. The save test goes on to read
// dbo.ServiceCharge, so that the stored rows are checked as well as the widgets. The stock dialog
// is tested on its own, directly and through the form's seam.
class ServiceStockTest : public InventoryWindowTest {
protected:
    static void SetUpTestSuite()
    {
        InventoryWindowTest::SetUpTestSuite();
        RegisterCatalogueDomainClasses();
    }
    void SetUp() override
    {
        InventoryWindowTest::SetUp();
        orvotest::ActAsAdministrator(Db());
        Exec("insert into dbo.GroupService (GroupID, description, inbound, DefaultAllocateType) values (2, 'Contracts', 0, 2)");
        Exec("insert into dbo.ChargeType (chargeTypeID, description) values (1, 'Monthly'), (2, 'Once-off')");
        // Stock 81 and 82 share charge type 1 and 83 has type 2, so the tree gets two type rows
        // for three charges.
        Exec("insert into dbo.Stock (stockID, description, chargeTypeID) values (81, 'Rental', 1), (82, 'Support', 1), "
             "(83, 'Connection', 2)");
        Exec("insert into dbo.Service (ServiceID, Description, GroupID, CompanyID, isActive, AllocateType) values "
             "(40, 'Fibre', 2, 1, 1, 1), (41, 'Copper', 2, 1, 1, 1)");
        Exec("insert into dbo.ServiceCompany (ServiceID, CompanyID) values (40, 1), (41, 1)");
        // A row here is what ticks a charge; the two flags only fill its flag columns. Service 41
        // has no row for stock 81, so Rental shows there as "-__", while its row for 83 with both
        // flags 0 shows as "+nn".
        Exec("insert into dbo.ServiceCharge (ServiceID, StockID, DefaultChecked, IsManagementFee) values (40, 81, 1, 0), "
             "(41, 82, 1, 1), (41, 83, 0, 0)");
        // Freed before and after each test, so that no registry instance is carried from one test
        // into the next.
        TOrvoRegistry::FreeInstance();
    }
    void TearDown() override
    {
        TOrvoRegistry::FreeInstance();
        InventoryWindowTest::TearDown();
    }
    void Exec(const char* SQL) { Db().ExecSQL(QString::fromUtf8(SQL)); }
    // Passing -1 opens the form for a new service. The caller owns the form, and the frame that
    // Frame returns lives only as long as it does.
    static std::unique_ptr<TfmService> OpenService(int ID)
    {
        std::unique_ptr<TfmService> form(TfmBasic::Create<TfmService>());
        form->Load(ID);
        form->DoDataModeAction();
        return form;
    }
    // Looks the frame up by its type beneath the Charges tab and dereferences the result at once,
    // so the form must already have built it.
    static TfrOutServiceCharges& Frame(TfmService& Form) { return *Form.tsCharges->findChild<TfrOutServiceCharges*>(); }
    // "Type: charge [flags]" per row, flags shown only where the row is ticked.
    static QStringList Tree(const TfrOutServiceCharges& F)
    {
        QStringList r;
        for (int t = 0; t < F.tvCharges->topLevelItemCount(); ++t) {
            const QTreeWidgetItem* type = F.tvCharges->topLevelItem(t);
            for (int c = 0; c < type->childCount(); ++c) {
                const QTreeWidgetItem* row = type->child(c);
                // A column without a check state gives an invalid variant, shown as "_". That
                // keeps "no check box" apart from an unticked one, "n".
                auto flag = [row](int Column) {
                    const QVariant v = row->data(Column, Qt::CheckStateRole);
                    return v.isValid() ? (v.toInt() == Qt::Checked ? "Y" : "n") : "_";
                };
                // Service 40's Rental, stored with flags 1 and 0, comes out as "Monthly: Rental
                // +Yn": ticked, checked by default, no management fee.
                r << QStringLiteral("%1: %2 %3%4%5")
                         .arg(type->text(0), row->text(0), row->checkState(0) == Qt::Checked ? "+" : "-", flag(1), flag(2));
            }
        }
        return r;
    }
    static QTreeWidgetItem* RowOf(const TfrOutServiceCharges& F, const QString& Charge)
    {
        // The search has to be recursive because charges are children of the type rows; without it
        // only the type rows would be looked at.
        const auto found = F.tvCharges->findItems(Charge, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
};

TEST_F(ServiceStockTest, TheStockDialogRefusesAnEntryWithoutStockOrWithItsMinimumAboveItsMaximum)
{
    std::unique_ptr<TfmServiceStock> dialog(TfmBasic::Create<TfmServiceStock>());
    EXPECT_EQ(dialog->windowTitle(), "Stock assignable to lines with this inbound service");
    EXPECT_FALSE(dialog->actPreview->GetVisible());
    struct Case {
        int Stock, Min, Max;
        QString Error;
    };
    // The last case is the boundary: a minimum of 2 with a maximum of 2 is accepted, so only a
    // minimum strictly above the maximum is refused.
    const Case cases[] = {{-1, 0, 1, "Please choose a stock type."},
                          {30, 3, 2, "Min Required may not be above Max Allowed."},
                          {30, 2, 2, "no error"}};
    // One dialog serves all cases, so each sets all three values and takes nothing over from the
    // case before.
    for (const Case& c : cases) {
        dialog->SetStockID(c.Stock);
        dialog->SetMinRequired(c.Min);
        dialog->SetMaxAllowed(c.Max);
        EXPECT_EQ(ErrorOf([&] { dialog->Save(); }), c.Error) << c.Stock << " " << c.Min << " " << c.Max;
    }
}

TEST_F(ServiceStockTest, TheDialogShowsTheEntryTakesAStockFromThePickerAndUndoRestoresIt)
{
    TOrvoServiceRequiredStock entry;
    entry.SetStockID(Handset);
    entry.SetStockDescr(QStringLiteral("Handset X"));
    entry.SetMinRequired(1);
    entry.SetMaxAllowed(4);
    uitest::ModalResponder modal;
    // The answer is registered before EditServiceStock is called, since that call returns only
    // after the dialog has closed.
    modal.ExpectDialog<TfmServiceStock>([](TfmServiceStock& d) {
        EXPECT_EQ(d.lebStock->EditControl().GetText(), "Handset X");
        EXPECT_EQ(d.speMaxAllowed->value(), 4);
        // 9 is above the maximum of 4 and could not be saved. Undo brings back the entry's own
        // minimum of 1, so the later save with a maximum of 2 passes.
        d.speMinRequired->setValue(9);
        d.actUndo->Execute();
        EXPECT_EQ(d.speMinRequired->value(), 1);
        d.speMaxAllowed->setValue(2);
        d.actSave->Execute();
    });
    EXPECT_TRUE(TServiceFormSeams::EditServiceStock(nullptr, entry));
    EXPECT_EQ(entry.GetMaxAllowed(), 2);
    EXPECT_EQ(entry.GetStockID(), Handset);

    modal.ExpectDialog<TfmServiceStock>([](TfmServiceStock& d) {
        d.speMaxAllowed->setValue(7);
        d.actCancel->Execute();
    });
    // Cancel returns false and leaves the entry at the 2 saved before, not the 7 typed into the
    // dialog.
    EXPECT_FALSE(TServiceFormSeams::EditServiceStock(nullptr, entry));
    EXPECT_EQ(entry.GetMaxAllowed(), 2);
}

TEST_F(ServiceStockTest, ChargesOfOneTypeShareATypeRowAndFlagsShowOnlyOnTickedCharges)
{
    auto form = OpenService(41);
    EXPECT_TRUE(form->pcMain->isTabVisible(form->pcMain->indexOf(form->tsCharges)));
    TfrOutServiceCharges& f = Frame(*form);
    EXPECT_EQ(Tree(f), QStringList({"Monthly: Rental -__", "Monthly: Support +YY", "Once-off: Connection +nn"}));
    EXPECT_EQ(f.tvCharges->topLevelItemCount(), 2);
}

// The charge tree's pop-up: the tree frame's copy, expand, column and
// autosize commands with "Unlock charges"; no edit, grid lines or file.
TEST_F(ServiceStockTest, TheChargeTreeCarriesTheTreeFramesCommands)
{
    auto form = OpenService(41);
    TfrOutServiceCharges& f = Frame(*form);
    QStringList entries;
    // Goes one submenu deep and indents its entries by two spaces, so the expected list also fixes
    // which commands sit under "Copy".
    for (QAction* a : f.pumElTree->actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        entries << a->text();
        if (a->menu())
            for (QAction* sub : a->menu()->actions())
                if (sub->isVisible())
                    entries << QStringLiteral("  ") + sub->text();
    }
    EXPECT_EQ(entries, QStringList({"Copy", "  All", "  Selected", "  Copy Selected Cells Only", "Collapse All", "Expand All",
                                    "Full expand selected", "Columns", "Autosize columns", "Unlock charges"}));
    // Collapsed first, so that the check after Expand All cannot pass merely on the state the tree
    // opened in.
    f.secCollapseAll->Execute();
    EXPECT_FALSE(f.tvCharges->topLevelItem(0)->isExpanded());
    f.secExpandAll->Execute();
    EXPECT_TRUE(f.tvCharges->topLevelItem(0)->isExpanded());
    // Cleared first, so that the text found afterwards can only come from the copy command.
    QGuiApplication::clipboard()->clear();
    f.secCopyAll->Execute();
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.contains(QStringLiteral("Support")) && copied.contains(QStringLiteral("Connection"))) << copied.toStdString();
}

TEST_F(ServiceStockTest, AStoredServiceIsLockedUntilUnlockAndTheSaveKeepsTheChanges)
{
    auto form = OpenService(40);
    TfrOutServiceCharges& f = Frame(*form);
    EXPECT_FALSE(f.secaLoadFromAnotherService->GetEnabled());
    EXPECT_FALSE(f.frService->isEnabled());
    QTreeWidgetItem* rental = RowOf(f, "Rental");
    ASSERT_TRUE(rental);
    // Without this item flag Qt offers the user no way to toggle the row's boxes.
    EXPECT_FALSE(rental->flags() & Qt::ItemIsUserCheckable);
    // Item flags restrict the user only, and a call from code still gets through. That the row
    // goes on reading "+Yn" shows the frame itself holding the lock.
    rental->setCheckState(TfrOutServiceCharges::colDefaultChecked, Qt::Unchecked);   // locked: changes nothing
    EXPECT_EQ(Tree(f)[0], "Monthly: Rental +Yn");

    f.secaUnlockCharges->Execute();
    EXPECT_TRUE(f.frService->isEnabled());
    // Looked up again, so that the test does not rely on the unlock having kept the old tree
    // items.
    rental = RowOf(f, "Rental");
    rental->setCheckState(TfrOutServiceCharges::colManagementFee, Qt::Checked);
    // Service 40 has no stored row for Connection; ticking it starts both flags unticked, which
    // the tree shows as "+nn".
    RowOf(f, "Connection")->setCheckState(0, Qt::Checked);
    EXPECT_EQ(Tree(f), QStringList({"Monthly: Rental +YY", "Monthly: Support -__", "Once-off: Connection +nn"}));

    form->SetRemainOpenAfterSave(true);
    form->Save();
    // Each row is stock, colon, then the two flags: "81:11" is Rental with the added management
    // fee and "83:00" the newly ticked Connection. Support stayed unticked and has no row.
    auto rows = Open(QStringLiteral("select StockID || ':' || DefaultChecked || IsManagementFee from dbo.ServiceCharge "
                                    "where ServiceID = 40 order by StockID"));
    QStringList stored;
    for (; !rows->Eof(); rows->Next())
        stored << rows->Fields(0).AsString();
    EXPECT_EQ(stored, QStringList({"81:11", "83:00"}));
}

TEST_F(ServiceStockTest, ANewServiceCopiesTheChargesOfAnotherUnderItsOwnID)
{
    auto form = OpenService(-1);
    TfrOutServiceCharges& f = Frame(*form);
    EXPECT_TRUE(f.frService->isEnabled());
    EXPECT_FALSE(f.secaLoadFromAnotherService->GetEnabled());   // no service chosen
    // findText gives -1 for a missing name, which would clear the choice; the assertion that
    // follows then stops the test before the copy runs.
    f.frService->FComboBox->setCurrentIndex(f.frService->FComboBox->findText("Copper"));
    ASSERT_TRUE(f.secaLoadFromAnotherService->GetEnabled());
    f.secaLoadFromAnotherService->Execute();
    EXPECT_EQ(Tree(f), QStringList({"Monthly: Rental -__", "Monthly: Support +YY", "Once-off: Connection +nn"}));
    const IOwnedItemListPtr charges = f.GetCharges();
    // Three, though Copper has only two stored rows: the list also holds the unticked Rental.
    ASSERT_EQ(charges->Count(), 3);
    // The copies must carry the new service's ID and not Copper's 41, or they would belong to the
    // service they were copied from.
    for (int i = 0; i < charges->Count(); ++i)
        EXPECT_EQ(IntfCast<IServiceCharge>(charges->Item(i))->getServiceId(), f.GetServiceId());
    EXPECT_TRUE(RowOf(f, "Rental")->flags() & Qt::ItemIsUserCheckable);
}

TEST_F(ServiceStockTest, UnlockChargesIsGuardedByItsRight)
{
    // The right is refused before the form is created, and CheckViewPerm runs before the command's
    // state is read.
    Refused.insert(TfrOutServiceCharges::UnlockChargesSecurityID);
    auto form = OpenService(40);
    form->CheckViewPerm();
    EXPECT_FALSE(Frame(*form).secaUnlockCharges->isEnabled());
}

} // namespace
