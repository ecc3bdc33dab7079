// "Move Person's Customers" through its real widgets, against the real
// procedure: the lists with "<unchanged>", when "&Save" may be used, -1 sent
// for every role left unchanged, and a failed move that keeps the dialog open
// with the user's choices.
#include "customers_fixture.h"
#include "staff_fixture.h"
#include "testing/ui/ModalResponder.h"
#include "customers/movestaff/dm_MoveCustContactCustomers.h"
#include "customers/movestaff/fm_MoveCustContactCustomers.h"
#include "platform/data/DataSet.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/kvxLabelEditButton_X.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

using namespace customerstest;

namespace {

// Lee (31) holds every role of customers 40 and 41; Sue, Tom and Dan are the
// staff of the three lists, Rita a user.
class MoveCustContactCustomersTest : public CustomerTest {
protected:
    void SetUp() override
    {
        CustomerTest::SetUp();
        // Solo has no first name, which tests the display of a name without its second half. Lee
        // and Rita have logins; the user picker later finds Rita by hers.
        Db().ExecSQL(QStringLiteral("insert into dbo.CustContact (contactID, CustID, LastName, FirstName, login) values "
                                    "(31, 1, 'Lee', 'Ann', 'alee'), (32, 1, 'Solo', null, null), (21, 1, 'Service', 'Sue', null), "
                                    "(22, 1, 'Tech', 'Tom', null), (23, 1, 'Debt', 'Dan', null), (24, 1, 'Roe', 'Rita', 'rroe')"));
        // Customer 42 has no role held by Lee and serves as the control: a move of Lee's customers
        // must leave it as it is.
        Db().ExecSQL(QStringLiteral(
            "insert into dbo.Customer (CustID, AcctName, CompanyID, OfficeID, UOwnerID, UServiceID, UTechID, UDebtCollectorID) values "
            "(40, 'Forty', 1, 1, 31, 31, 31, 31), (41, 'Forty-one', 1, 1, 31, 31, 31, 31), (42, 'Other', 1, 1, 24, 21, 22, 23)"));
    }
    std::unique_ptr<TfmMoveCustContactCustomers> Open(int PersonID)
    {
        std::unique_ptr<TfmMoveCustContactCustomers> d(TfmBasic::Create<TfmMoveCustContactCustomers>());
        d->SetCurrentPersonID(PersonID);
        return d;
    }
    // Owner, servicer, operations person and debt collector of a customer.
    QString Roles(int CustID)
    {
        // Joining with || gives null as soon as one part is null, and the text is then empty. The
        // comparison therefore works only for customers with all four roles filled, as the set-up
        // provides.
        return Db()
            .ExecSQLScalar(QStringLiteral("select UOwnerID || '/' || UServiceID || '/' || UTechID || '/' || UDebtCollectorID "
                                          "from dbo.Customer where CustID = :c"),
                           {CustID})
            .toString();
    }
    // findText returns -1 for a text that is not in the list, and setCurrentIndex(-1) then clears
    // the selection. A misspelt name thus selects nothing instead of raising an error here.
    static void Choose(QComboBox* Box, const QString& Text) { Box->setCurrentIndex(Box->findText(Text)); }

    StaffLists Staff;
};

} // namespace

TEST_F(MoveCustContactCustomersTest, EachListOffersUnchangedFirstAndChosen)
{
    auto d = Open(31);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Move Person's Customers"));
    // The current person is shown without a space after the comma, unlike the entries of the
    // lists, such as "Service, Sue".
    EXPECT_EQ(d->edtCurrentPerson->text(), QStringLiteral("Lee,Ann"));
    EXPECT_EQ(d->lebOwner->EditControl().GetText(), QStringLiteral("<unchanged>"));
    EXPECT_EQ(d->GetNewOwnerID(), -1);
    EXPECT_EQ(ComboItems(d->cboServicer), (QStringList{"<unchanged>", "Service, Sue"}));
    EXPECT_EQ(ComboItems(d->cboOps), (QStringList{"<unchanged>", "Tech, Tom"}));
    EXPECT_EQ(ComboItems(d->cboDebtCollector), (QStringList{"<unchanged>", "Debt, Dan"}));
    for (QComboBox* box : {d->cboServicer, d->cboOps, d->cboDebtCollector})
        EXPECT_EQ(box->currentText(), QStringLiteral("<unchanged>"));
    EXPECT_FALSE(d->actSave->isEnabled()) << "nothing to move yet";
    EXPECT_FALSE(d->actUndo->isVisible());
    EXPECT_FALSE(d->actPreview->isVisible());
}

TEST_F(MoveCustContactCustomersTest, ThePersonIsShownByLastAndFirstNameOrNotAtAll)
{
    struct Case {
        int PersonID;
        QString Shown;
    };
    const Case cases[] = {{31, QStringLiteral("Lee,Ann")}, {32, QStringLiteral("Solo")}, {-1, QString()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.PersonID);
        auto d = Open(c.PersonID);
        // A new debt collector is chosen in each case, so that there is something to save and the
        // person alone decides whether the action is enabled.
        Choose(d->cboDebtCollector, QStringLiteral("Debt, Dan"));
        EXPECT_EQ(d->edtCurrentPerson->text(), c.Shown);
        EXPECT_EQ(d->actSave->isEnabled(), c.PersonID > 0) << "no person, no move";
    }
}

TEST_F(MoveCustContactCustomersTest, OnlyANewDebtCollectorSendsMinusOneForTheOtherRoles)
{
    auto d = Open(31);
    Choose(d->cboDebtCollector, QStringLiteral("Debt, Dan"));
    ASSERT_TRUE(d->actSave->isEnabled());
    uitest::ModalResponder modal;
    // Registered before ShowModal, which does not return until the dialog closes. The handler is
    // what presses Save from inside.
    modal.ExpectDialog<TfmMoveCustContactCustomers>([](TfmMoveCustContactCustomers& shown) { shown.actSave->Execute(); });
    EXPECT_EQ(d->ShowModal(), ui::ModalResult::mrOk);
    // The procedure leaves a role of -1 as it was.
    EXPECT_EQ(Roles(40), QStringLiteral("31/31/31/23"));
    EXPECT_EQ(Roles(41), QStringLiteral("31/31/31/23"));
    EXPECT_EQ(Roles(42), QStringLiteral("24/21/22/23"));

    // What the dialog sends, as the procedure receives it.
    TdmMoveCustContactCustomers dm;
    EXPECT_EQ(d->GetNewOwnerID(), -1);
    EXPECT_EQ(d->GetNewServicerID(), -1);
    EXPECT_EQ(d->GetNewOpsID(), -1);
    EXPECT_EQ(d->GetNewDebtCollectorID(), 23);
    // Calls the procedure again through a data module of the test's own, with the choices still
    // held by the closed dialog, because the parameters can then be read back.
    dm.MoveCustContactCustomers(31, d->GetNewOwnerID(), d->GetNewServicerID(), d->GetNewOpsID(), d->GetNewDebtCollectorID());
    for (const QString& name : {MoveCustContactCustomersParam::newOwnerID, MoveCustContactCustomersParam::newServicerID,
                                MoveCustContactCustomersParam::newOpsPersonID}) {
        const db::Param& p = dm.spMoveCustContactCustomers->ParamByName(name);
        // Null and -1 are different values to the procedure, so the test asks for null separately
        // before comparing the number.
        EXPECT_FALSE(p.IsNull()) << name.toStdString() << " is sent as -1, not as null";
        EXPECT_EQ(p.AsInteger(), -1) << name.toStdString();
    }
}

TEST_F(MoveCustContactCustomersTest, EveryChosenRoleMovesAndTheOwnerComesFromTheUserPicker)
{
    auto d = Open(31);
    uitest::ModalResponder modal;
    // One expectation answers one opening of the picker, so it is set again before the second
    // ButtonClick.
    ExpectUserPicked(modal, QStringLiteral("rroe"));
    d->lebOwner->ButtonClick();
    EXPECT_EQ(d->GetNewOwnerID(), 24);
    EXPECT_EQ(d->lebOwner->EditControl().GetText(), QStringLiteral("Roe, Rita"));
    EXPECT_TRUE(d->actSave->isEnabled());
    // Clearing the owner takes back the sole change made so far, so the ID returns to -1 and Save
    // is disabled again.
    d->btnClearOwner->click();
    EXPECT_EQ(d->GetNewOwnerID(), -1);
    EXPECT_EQ(d->lebOwner->EditControl().GetText(), QStringLiteral("<unchanged>"));
    EXPECT_FALSE(d->actSave->isEnabled());

    ExpectUserPicked(modal, QStringLiteral("rroe"));
    d->lebOwner->ButtonClick();
    Choose(d->cboServicer, QStringLiteral("Service, Sue"));
    Choose(d->cboOps, QStringLiteral("Tech, Tom"));
    modal.ExpectDialog<TfmMoveCustContactCustomers>([](TfmMoveCustContactCustomers& shown) { shown.actSave->Execute(); });
    EXPECT_EQ(d->ShowModal(), ui::ModalResult::mrOk);
    // Three roles go to Rita, Sue and Tom. The debt collector was left unchanged, so the last
    // place still shows Lee's 31.
    EXPECT_EQ(Roles(40), QStringLiteral("24/21/22/31"));
    EXPECT_EQ(Roles(41), QStringLiteral("24/21/22/31"));
}

TEST_F(MoveCustContactCustomersTest, AFailedMoveKeepsTheDialogOpenWithTheChoices)
{
    auto d = Open(31);
    // Sue must be chosen before her row is deleted: the list was filled when the dialog was opened
    // and still offers her, so the failure comes from the procedure at save time.
    Choose(d->cboServicer, QStringLiteral("Service, Sue"));
    // The servicer left meanwhile.
    Db().ExecSQL(QStringLiteral("delete from dbo.CustContact where contactID = 21"));
    uitest::ModalResponder modal;
    QString error;
    modal.ExpectDialog<TfmMoveCustContactCustomers>([&error](TfmMoveCustContactCustomers& shown) {
        // The exception is caught inside the handler so that the checks below run while the dialog
        // is still open. Its text goes into a variable of the test, which outlives the handler.
        try {
            shown.actSave->Execute();
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        EXPECT_TRUE(shown.isVisible()) << "still open";
        EXPECT_EQ(shown.cboServicer->currentText(), QStringLiteral("Service, Sue"));
        // The failed save left the dialog open, so it has to be closed here or ShowModal would not
        // return. This is also why the result is mrCancel.
        shown.actCancel->Execute();
    });
    EXPECT_EQ(d->ShowModal(), ui::ModalResult::mrCancel);
    EXPECT_EQ(error, QStringLiteral("Unknown person 21."));
    EXPECT_EQ(Roles(40), QStringLiteral("31/31/31/31"));
}
