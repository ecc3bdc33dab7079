// A customer's maximum-discount overrides per tariff type over a fresh
// database: the statements that write them at once, and the customer form's
// page with its dialog.
#include "testing/FreshDatabase.h"
#include "testing/ScopedHook.h"
#include "catalogue/discountoverrides/dm_CustTariffTypeDiscounts.h"
#include "catalogue/discountoverrides/fm_EditCustTariffMaxDiscountOverride.h"
#include "catalogue/discountoverrides/fr_CustTariffTypeDiscounts.h"
#include "catalogue/tarifftypes/fm_ViewTariffTypes.h"
#include "catalogue/un_CatalogueInit.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_HelperSeams.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/kvxLabelEditButton_X.h"
#include "shell/startup/fm_Main.h"
#include "testing/QtPrint.h"
#include "testing/ui/ModalResponder.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using TPicker = decltype(TfmEditCustTariffMaxDiscountOverride::PickTariffType);

// Installs the tariff type picker for one test and puts the old one back.
class ScopedTariffTypePicker {
public:
    // The old picker is saved in the initialiser list, before the body overwrites the static
    // member. The other way round, the new picker would be saved as the old one.
    explicit ScopedTariffTypePicker(TPicker Picker) : FOld(TfmEditCustTariffMaxDiscountOverride::PickTariffType)
    {
        TfmEditCustTariffMaxDiscountOverride::PickTariffType = std::move(Picker);
    }
    // Restoring in the destructor also covers a test that leaves early through a failed ASSERT, so
    // the next test does not inherit the stub.
    ~ScopedTariffTypePicker() { TfmEditCustTariffMaxDiscountOverride::PickTariffType = FOld; }

private:
    TPicker FOld;
};

// Two customers share tariff type 10. Customer 7 is the one being edited, and customer 8's row is
// there to show that a write or delete stays with its own customer. Rows gives the state of the
// table and TreeRows that of the page, so a test can tell a change that was stored from one that
// is merely displayed.
class CustTariffTypeDiscountsTest : public OrvoDbTest {
protected:
    orvotest::ScopedHook<decltype(THelperSeams::ReadSetting)> FReadSettingHook{THelperSeams::ReadSetting, [](const QString&) { return QString(); }};
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // The rows go in from parent to child: the PTT, then the tariff types that point to it,
        // then the overrides. Chat has no maximum of its own, which gives the page an empty column
        // to show.
        Db().ExecSQL(QStringLiteral("insert into dbo.PTT (pttID, description) values (1, 'Netco')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.TariffType (tariffTypeID, description, pttId, MaximumDiscount) values "
                                    "(10, 'Business', 1, 20), (11, 'Chat', 1, null), (12, 'Data', 1, 15)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.CustTariffTypeMaxDiscount (custID, tariffTypeID, maximumDiscount) values "
                                    "(7, 10, 12.5), (7, 11, 30), (8, 10, 5)"));
    }
    // "custID/tariffTypeID=discount" of every row, in order.
    QStringList Rows()
    {
        // The cast makes the amount a floating-point value, and arg then prints it without
        // trailing zeros: 40.00 becomes 40 and 12.50 becomes 12.5.
        auto q = Open(QStringLiteral("select custID, tariffTypeID, cast(maximumDiscount as real) from dbo.CustTariffTypeMaxDiscount "
                                     "order by custID, tariffTypeID"));
        QStringList rows;
        for (q->First(); !q->Eof(); q->Next())
            rows << QStringLiteral("%1/%2=%3").arg(q->Fields(0).AsInteger()).arg(q->Fields(1).AsInteger()).arg(q->Fields(2).AsFloat());
        return rows;
    }
    static QStringList TreeRows(const TfrCustTariffTypeDiscounts& Frame)
    {
        QStringList rows;
        for (int i = 0; i < Frame.AnElTree->TopCount(); ++i) {
            const ui::TreeItem* item = Frame.AnElTree->TopItem(i);
            // The item's own text and its further columns are joined with bars, so an empty column
            // stays visible: Chat without a maximum gives "Chat||30.00".
            rows << (QStringList{item->Text()} + item->ColumnTexts()).join(QLatin1Char('|'));
        }
        return rows;
    }
    // Both focus and selection are set, as a user's click on the row would do. Row counts from
    // zero in the order the tree shows.
    static void Pick(TfrCustTariffTypeDiscounts& Frame, int Row)
    {
        ui::TreeItem* item = Frame.AnElTree->TopItem(Row);
        Frame.AnElTree->SetItemFocused(item);
        item->SetSelected(true);
    }
};

TEST_F(CustTariffTypeDiscountsTest, AnUpsertChangesTheExistingRowAndAddsOnlyWhatIsMissing)
{
    TdmCustTariffTypeDiscounts dm;
    // Tariff type 10 already has an override for customer 7, so 12.5 becomes 40 in place. Type 12
    // has none and gets a new row. The value 100 is the upper limit itself and must be accepted.
    dm.UpdateTariffDiscount(7, 10, 40.0f);
    dm.UpdateTariffDiscount(7, 12, 100.0f);
    EXPECT_EQ(Rows(), (QStringList{"7/10=40", "7/11=30", "7/12=100", "8/10=5"}));

    // Both values lie one hundredth outside the range of 0 to 100. The text starts empty on each
    // pass, so a call that does not throw fails the comparison.
    for (float refused : {100.01f, -0.01f}) {
        QString error;
        try {
            // Customer 8 has no row for type 11, so a refused value that was written all the same
            // would appear as an additional row in the check after the loop.
            dm.UpdateTariffDiscount(8, 11, refused);
        } catch (const EOrvoException& e) {
            error = e.Message();
        }
        EXPECT_EQ(error, QStringLiteral("Discount % must be between 0.00 and 100.00%")) << refused;
    }
    EXPECT_EQ(Rows(), (QStringList{"7/10=40", "7/11=30", "7/12=100", "8/10=5"}));

    // The delete goes by customer and tariff type together: 7/10 disappears while 8/10, with the
    // same type, stays.
    dm.DeleteTariffDiscount(7, 10);
    EXPECT_EQ(Rows(), (QStringList{"7/11=30", "7/12=100", "8/10=5"}));
}

TEST_F(CustTariffTypeDiscountsTest, ThePageListsTheOverridesOfItsCustomerWithBothMaximums)
{
    ASSERT_TRUE(TfmMain::IsFormClassRegistered(QStringLiteral("TfrCustTariffTypeDiscounts")));
    std::unique_ptr<TfrCustTariffTypeDiscounts> frame(TfrBasic::Create<TfrCustTariffTypeDiscounts>());
    const QStringList info = frame->memInfo->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(info.size(), 3);
    EXPECT_EQ(info[0], QStringLiteral("Here you can override the maximum usage or package discounts per tariff type for this account."));
    EXPECT_EQ(info[1], QStringLiteral("Please note that this will not change any actual discounts, nor check for any existing discounts "
                                      "that will now be out of range."));
    EXPECT_EQ(frame->AnElTree->SectionText(2), QStringLiteral("Customer Max Discount"));

    // The customer is set here through the property system by name, while the other tests call
    // SetCustID. Setting it is enough to fill the tree.
    frame->setProperty("CustID", 7);
    // The columns are the tariff type, its own maximum and the customer's override. Customer 8's 5
    // percent on Business must not appear here.
    EXPECT_EQ(TreeRows(*frame), (QStringList{"Business|20.00|12.50", "Chat||30.00"}));
    // Without a selected row there is nothing to edit, so the action stays disabled until Pick has
    // run.
    EXPECT_FALSE(frame->secaEdit->GetEnabled());
    Pick(*frame, 1);
    EXPECT_TRUE(frame->secaEdit->GetEnabled());
    EXPECT_EQ(frame->SelectedDiscount().TariffTypedID, 11);
    EXPECT_EQ(frame->SelectedDiscount().Discount, rtl::Currency(30));
}

TEST_F(CustTariffTypeDiscountsTest, AddingATariffTypeAlreadyListedAsksAndThenUpdatesItsRow)
{
    // The stub picks without opening a window. It returns Business, which customer 7 already
    // overrides, to bring up the question about the existing row; true means that something was
    // chosen.
    ScopedTariffTypePicker picker([](int& ID, QString& Description) {
        ID = 10;
        Description = QStringLiteral("Business");
        return true;
    });
    std::unique_ptr<TfrCustTariffTypeDiscounts> frame(TfrBasic::Create<TfrCustTariffTypeDiscounts>());
    frame->SetCustID(7);

    // This builds the script for the dialog, with the discount as the one thing that varies.
    // Capturing the bare pointer is sound because the callers pass string literals.
    const auto answer = [](const char* Discount) {
        return [Discount](TfmEditCustTariffMaxDiscountOverride& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Tariff max discount override for customer."));
            EXPECT_EQ(d.edtPackageDiscount->text(), QStringLiteral("0.00"));
            // Save is disabled until a tariff type has been picked. The stub runs inside Execute,
            // so the button can be checked again right after it.
            EXPECT_FALSE(d.btnSave->isEnabled());
            d.secaSelectTariffType->Execute();
            EXPECT_TRUE(d.btnSave->isEnabled());
            EXPECT_EQ(d.lebTariffType->Edit()->text(), QStringLiteral("Business"));
            d.edtPackageDiscount->setText(QString::fromLatin1(Discount));
            d.btnSave->click();
        };
    };
    const QString question = QStringLiteral("Tariff is already in the list.  .\r\nDo you want to update it?");
    {
        // Each round has its own block, so the first responder and its expectations are gone
        // before the next one is set up.
        uitest::ModalResponder modal;
        modal.ExpectDialog<TfmEditCustTariffMaxDiscountOverride>(answer("18"));
        modal.ExpectMessage(question, ui::ModalResult::mrCancel);
        frame->secaAdd->Execute();
    }
    // Cancelling the question leaves 12.5 in the table, although the dialog itself was closed with
    // Save.
    EXPECT_EQ(Rows(), (QStringList{"7/10=12.5", "7/11=30", "8/10=5"}));
    {
        uitest::ModalResponder modal;
        modal.ExpectDialog<TfmEditCustTariffMaxDiscountOverride>(answer("18"));
        modal.ExpectMessage(question, ui::ModalResult::mrYes);
        frame->secaAdd->Execute();
    }
    // After Yes the existing row goes from 12.5 to 18 and no second one is added. The tree must
    // show 18.00 without the customer being set again.
    EXPECT_EQ(Rows(), (QStringList{"7/10=18", "7/11=30", "8/10=5"}));
    EXPECT_EQ(TreeRows(*frame), (QStringList{"Business|20.00|18.00", "Chat||30.00"}));
}

TEST_F(CustTariffTypeDiscountsTest, AnOverrideIsAddedThroughTheTariffTypeListTheFormsStepInstalls)
{
    // No stub is installed in this test, as the picker that opens the real tariff type list is the
    // thing under test.
    ASSERT_TRUE(bool(TfmEditCustTariffMaxDiscountOverride::PickTariffType)) << "installed by RegisterCatalogueForms";
    std::unique_ptr<TfrCustTariffTypeDiscounts> frame(TfrBasic::Create<TfrCustTariffTypeDiscounts>());
    frame->SetCustID(7);
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmEditCustTariffMaxDiscountOverride>([](TfmEditCustTariffMaxDiscountOverride& d) {
        ASSERT_TRUE(d.secaSelectTariffType->isEnabled());
        // The list opens while the outer dialog is still being answered, so a second responder is
        // set up inside the script, before the action that opens the list.
        uitest::ModalResponder inner;
        inner.ExpectDialog<TfmViewTariffTypes>([](TfmViewTariffTypes& p) {
            // SetUp gives the tariff types no active state, so the filter is switched off to keep
            // the rows in the list whatever it would make of them.
            p.SetActiveOnly(false);
            p.cboSearchText->setEditText(QStringLiteral("%"));
            p.actRefresh->Execute();
            // Data has no override for customer 7, so saving adds 7/12=9 and no question about an
            // existing row is expected.
            ASSERT_TRUE(p.DataSource()->Locate(QStringLiteral("TariffTypeID"), 12));
            p.actSelect->Execute();
        });
        d.secaSelectTariffType->Execute();
        EXPECT_EQ(d.lebTariffType->Edit()->text(), QStringLiteral("Data"));
        d.edtPackageDiscount->setText(QStringLiteral("9"));
        d.btnSave->click();
    });
    frame->secaAdd->Execute();
    EXPECT_EQ(Rows(), (QStringList{"7/10=12.5", "7/11=30", "7/12=9", "8/10=5"}));
}

TEST_F(CustTariffTypeDiscountsTest, EditWritesOnlyAChangedValueAndDeleteRemovesOnlyThisCustomersRow)
{
    std::unique_ptr<TfrCustTariffTypeDiscounts> frame(TfrBasic::Create<TfrCustTariffTypeDiscounts>());
    frame->SetCustID(7);
    // A row gone behind the page's back shows whether Edit wrote anything.
    Db().ExecSQL(QStringLiteral("delete from dbo.CustTariffTypeMaxDiscount where custID = 7 and tariffTypeID = 10"));
    // Row 0 is Business. It is gone from the table, but the tree was filled earlier and still
    // offers it.
    Pick(*frame, 0);
    {
        uitest::ModalResponder modal;
        // The dialog is saved with the 12.50 it opened with. An upsert would bring 7/10 back, so
        // its absence afterwards shows that an unchanged value is not written.
        modal.ExpectDialog<TfmEditCustTariffMaxDiscountOverride>([](TfmEditCustTariffMaxDiscountOverride& d) {
            // Editing keeps the tariff type fixed, and the discount alone can be changed.
            EXPECT_FALSE(d.secaSelectTariffType->GetEnabled());
            EXPECT_EQ(d.edtPackageDiscount->text(), QStringLiteral("12.50"));
            d.btnSave->click();
        });
        frame->secaEdit->Execute();
    }
    EXPECT_EQ(Rows(), (QStringList{"7/11=30", "8/10=5"}));
    {
        uitest::ModalResponder modal;
        // Now the value differs, so it is written, and the upsert adds the missing row again as
        // 7/10=100. Row 0 is not picked anew, so the selection has to outlast the first edit.
        modal.ExpectDialog<TfmEditCustTariffMaxDiscountOverride>([](TfmEditCustTariffMaxDiscountOverride& d) {
            d.edtPackageDiscount->setText(QStringLiteral("100"));
            d.btnSave->click();
        });
        frame->secaEdit->Execute();
    }
    EXPECT_EQ(Rows(), (QStringList{"7/10=100", "7/11=30", "8/10=5"}));

    Pick(*frame, 0);
    {
        uitest::ModalResponder modal;
        // The delete asks before it acts, and the answer is queued ahead of it. Customer 8's row
        // for the same tariff type must still be there afterwards.
        modal.ExpectMessage(QStringLiteral("Delete the selected tariff discount override for the customer.\r\nAre you sure?"),
                            ui::ModalResult::mrYes);
        frame->secaDelete->Execute();
    }
    EXPECT_EQ(Rows(), (QStringList{"7/11=30", "8/10=5"}));
    EXPECT_EQ(TreeRows(*frame), (QStringList{"Chat||30.00"}));
}

TEST_F(CustTariffTypeDiscountsTest, AnOverrideThatIsNoNumberFailsAndWritesNothing)
{
    std::unique_ptr<TfrCustTariffTypeDiscounts> frame(TfrBasic::Create<TfrCustTariffTypeDiscounts>());
    frame->SetCustID(7);
    Pick(*frame, 1);
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmEditCustTariffMaxDiscountOverride>([](TfmEditCustTariffMaxDiscountOverride& d) {
        d.edtPackageDiscount->setText(QStringLiteral("lots"));
        d.btnSave->click();
    });
    // The conversion error has to come out of the page's own Execute, so the caller learns that
    // the edit failed. The table still holds the three rows of SetUp.
    EXPECT_THROW(frame->secaEdit->Execute(), rtl::EConvertError);
    EXPECT_EQ(Rows(), (QStringList{"7/10=12.5", "7/11=30", "8/10=5"}));
}

} // namespace
