// "Merge Accounts" through its real widgets: the duplicate picked from the
// customer list, the comparison tree (both addresses always, the other
// values only where they differ), the merge of what is ticked, and the
// refusals that leave both customers as they were.
#include "customers_fixture.h"
#include "testing/ErrorText.h"
#include "testing/ui/ModalResponder.h"
#include "customers/list/fm_ViewCustomers.h"
#include "customers/merge/fm_CustMerge.h"
#include "platform/ui/ui_GridTree.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/kvxLabelEditButton_X.h"
#include "shell/startup/fm_Main.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <gtest/gtest.h>
#include <memory>

using namespace customerstest;

namespace {

// Acme (10) is kept: a three-line postal address, company 1, office 1.
// Acme Dup (11) has a two-line postal address, its own street address, and
// the same web address and main number.
class CustMergeTest : public CustomerTest {
protected:
    // Both customers start with equal office, company, web address and main number, so a test
    // makes a difference row appear by changing the duplicate alone. Street and postal addresses
    // differ from the start.
    void SetUp() override
    {
        CustomerTest::SetUp();
        // Sets the acting user's contact ID in the session's context info, on the connection found
        // by name, before a test runs a merge.
        db::Connection::FindByName(QStringLiteral("DRMQ"))
            ->ExecSQL(QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @ContactID = :c"), {UserID});
        // Company 3 has the same name as company 1, and office 8 below the same name as office 1;
        // the comparison test uses them to tell equal names from equal IDs.
        Db().ExecSQL(QStringLiteral("insert into dbo.company (companyID, CompanyName, enabled) values (2, 'Second Co', 1), "
                                    "(3, 'House Company', 1)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.office (officeID, description) values (7, 'North'), (8, 'Head Office')"));
        Db().ExecSQL(QStringLiteral(
            "insert into dbo.Customer (CustID, AcctName, AcctNo, CompanyID, OfficeID, MasterStatusID, UOwnerID, DebitOrderDayOfMonth, "
            "ChargeInterestID, BankAccountType, Address1, Address2, Address3, City, Zip, StreetAddress1, StreetAddress2, StreetCity, "
            "StreetZip, URL, MasterTelNo) values "
            "(10, 'Acme', 'AC100', 1, 1, 1, 77, 1, 1, 1, '1 Main Road', 'Suite 4', 'Greenside', 'Cape Town', '8001', "
            "'Plant 1', 'Dock Road', 'Paarl', '7646', 'acme.example', '+27 (21) 5550100'), "
            "(11, 'Acme Dup', 'AD200', 1, 1, 1, 77, 1, 1, 1, 'PO Box 9', 'Bellville', null, 'Bellville', '7530', "
            "'Unit 5', null, 'Durbanville', '7550', 'acme.example', '+27 (21) 5550100')"));
        // A contact of the duplicate; which customer it belongs to afterwards shows whether the
        // merge on the server ran.
        Db().ExecSQL(QStringLiteral("insert into dbo.CustContact (contactID, CustID, LastName) values (601, 11, 'Dup')"));
    }
    void TearDown() override
    {
        // A form that has already freed itself has set the pointer to null, and deleting null does
        // nothing; a form still open is deleted here, before the database is torn down.
        delete Form.data();
        Modal.reset();
        CustomerTest::TearDown();
    }

    // The kept customer is set before the show. The returned reference is good only as long as the
    // form lives; after a successful save, ask the Form pointer instead.
    TfmCustMerge& OpenForm()
    {
        Form = TfmBasic::Create<TfmCustMerge>();
        Form->SetCustomerID(10);
        Form->Show();
        return *Form;
    }
    // Field and both values of each row, children indented.
    QStringList Rows() const
    {
        QStringList rows;
        // A heading without values of its own comes out as "Postal Address||", so an empty cell
        // still shows up in the comparison.
        Form->ElXTree->ForEachRow([&rows](ui::GridRow* Row) {
            rows << QStringLiteral("%1%2|%3|%4")
                        .arg(Row->Parent() ? QStringLiteral("  ") : QString(), Row->CellText(TfmCustMerge::colField),
                             Row->CellText(TfmCustMerge::colMain), Row->CellText(TfmCustMerge::colDuplicate));
        });
        return rows;
    }
    // Headings of the top level only, for tests that ask which values got a row and not what the
    // address lines say.
    QStringList TopRows() const
    {
        QStringList rows;
        for (int i = 0; i < Form->ElXTree->TopCount(); ++i)
            rows << Form->ElXTree->TopRow(i)->CellText(TfmCustMerge::colField);
        return rows;
    }
    // A tick as the user's click gives it.
    void Tick(const QString& Field)
    {
        ui::GridTreeControl* tree = Form->ElXTree;
        // Goes through the model with the check-state role, as a view does for a click on column
        // 0. A field that has no row leaves everything unticked without an error.
        for (int i = 0; i < tree->TopCount(); ++i)
            if (tree->TopRow(i)->CellText(TfmCustMerge::colField) == Field)
                tree->model()->setData(tree->IndexOf(tree->TopRow(i), 0), int(Qt::Checked), Qt::CheckStateRole);
    }
    // A column name cannot be a bound parameter, so it is put into the text, while the ID is
    // bound. A null reads as an empty string.
    QString Column(int id, const QString& column)
    {
        return Db().ExecSQLScalar(QStringLiteral("select %1 from dbo.Customer where CustID = :id").arg(column), {id}).toString();
    }

    // Becomes null by itself when the form is deleted, which lets a test see that the form has
    // freed itself and keeps TearDown from deleting it twice.
    QPointer<TfmCustMerge> Form;
    std::unique_ptr<uitest::ModalResponder> Modal = std::make_unique<uitest::ModalResponder>();
};

} // namespace

TEST_F(CustMergeTest, TheDuplicateIsPickedFromTheCustomerListAndBothAddressesAreLaidSideBySide)
{
    TfmCustMerge& f = OpenForm();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Merge Accounts"));
    EXPECT_EQ(f.edtAccountNo->text(), QStringLiteral("AC100"));
    EXPECT_EQ(f.edtAccountName->text(), QStringLiteral("Acme"));
    EXPECT_FALSE(f.actUndo->isEnabled());
    EXPECT_EQ(f.GetDuplicateCustID(), -1);
    EXPECT_EQ(f.ElXTree->TopCount(), 0);

    // Registered before the button is clicked, since the customer list opens modally. Refresh runs
    // the search for the typed name, and Select then takes the row it found.
    Modal->ExpectDialog<TfmViewCustomers>([](TfmViewCustomers& d) {
        d.SetSearchColumn(QStringLiteral("A/c Name"));
        d.cboSearchText->setEditText(QStringLiteral("Acme Dup"));
        d.actRefresh->Execute();
        d.actSelect->Execute();
    });
    f.lebDupCustomer->ButtonClick();

    // One pick has to reach three places: the form's duplicate ID, the picker's text and the
    // account number beside it.
    EXPECT_EQ(f.GetDuplicateCustID(), 11);
    EXPECT_EQ(f.lebDupCustomer->EditControl().GetText(), QStringLiteral("Acme Dup"));
    EXPECT_EQ(f.edtDupAcctNo->text(), QStringLiteral("AD200"));
    // Same web address and main number, same office and company: only the addresses.
    EXPECT_EQ(Rows(), (QStringList{"Postal Address||",
                                   "  Address 1|1 Main Road|PO Box 9",
                                   "  Address 2|Suite 4|Bellville",
                                   "  Address 3|Greenside|",
                                   "  City|Cape Town|Bellville",
                                   "  Postal Code|8001|7530",
                                   "Physical Address||",
                                   "  Address 1|Plant 1|Unit 5",
                                   "  Address 2|Dock Road|",
                                   "  Address 3||",
                                   "  City|Paarl|Durbanville",
                                   "  Postal Code|7646|7550"}));
    // Only the top rows that choose something carry a check box and their value.
    for (ui::GridRow* row : f.ElXTree->AllRows())
        EXPECT_EQ(row->ShowCheckBox(), row->Tag() != int(TOrvoCustMergeType::cmtBlank)) << row->CellText(0).toStdString();
    // The tag of a top row is the merge type that a tick on it adds to GetMergeTypes(). The row
    // labelled "Physical Address" stands for cmtStreetAddress.
    EXPECT_EQ(f.ElXTree->TopRow(0)->Tag(), int(TOrvoCustMergeType::cmtPostalAddress));
    EXPECT_EQ(f.ElXTree->TopRow(1)->Tag(), int(TOrvoCustMergeType::cmtStreetAddress));
}

TEST_F(CustMergeTest, OnlyValuesThatDifferExactlyGetARowOfTheirOwn)
{
    struct Case {
        const char* Name;
        const char* Update;   // the duplicate's columns
        QStringList TopRows;
        QStringList Values;   // main and duplicate of the rows after the addresses
    };
    // The first case differs in one capital letter of the web address, so the comparison must
    // respect case. The last gives the duplicate office 8 and company 3, which are other IDs with
    // the same names: no row appears, because the names are compared and not the IDs.
    const Case cases[] = {
        {"web address and main number differ", "URL = 'Acme.example', MasterTelNo = '+27 (21) 5550199'",
         {"Postal Address", "Physical Address", "URL", "Master Tel No"},
         {"acme.example|Acme.example", "+27 (21) 5550100|+27 (21) 5550199"}},
        {"office and company differ", "OfficeID = 7, CompanyID = 2",
         {"Postal Address", "Physical Address", "Office", "Company"},
         {"Head Office|North", "House Company|Second Co"}},
        {"another office and company of the same names", "OfficeID = 8, CompanyID = 3", {"Postal Address", "Physical Address"}, {}},
    };
    TfmCustMerge& f = OpenForm();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Db().ExecSQL(QStringLiteral("update dbo.Customer set %1 where CustID = 11").arg(QString::fromUtf8(c.Update)));
        // The picker's ID changes only when it is new: start from none.
        f.lebDupCustomer->SetID(-1);
        f.SetDuplicateCustID(11);
        EXPECT_EQ(TopRows(), c.TopRows);
        QStringList values;
        // Rows 0 and 1 are the two addresses, which are listed whether they differ or not; the
        // values that differ start at 2.
        for (int i = 2; i < f.ElXTree->TopCount(); ++i)
            values << f.ElXTree->TopRow(i)->CellText(TfmCustMerge::colMain) + QLatin1Char('|') +
                          f.ElXTree->TopRow(i)->CellText(TfmCustMerge::colDuplicate);
        EXPECT_EQ(values, c.Values);
        // Puts the duplicate back to its seeded values. Otherwise the URL and number rows of the
        // first case would turn up in the second as well.
        Db().ExecSQL(QStringLiteral("update dbo.Customer set URL = 'acme.example', MasterTelNo = '+27 (21) 5550100', "
                                    "OfficeID = 1, CompanyID = 1 where CustID = 11"));
    }
}

TEST_F(CustMergeTest, TickingOnlyThePhysicalAddressMergesTheStreetAddressAloneAndClosesTheForm)
{
    // Office and web address are made to differ but are left unticked, so the checks below can
    // tell a merge of the ticked row from a merge of everything.
    Db().ExecSQL(QStringLiteral("update dbo.Customer set OfficeID = 7, URL = 'dup.example' where CustID = 11"));
    TfmCustMerge& f = OpenForm();
    f.SetDuplicateCustID(11);
    Tick(QStringLiteral("Physical Address"));
    EXPECT_EQ(f.GetMergeTypes(), TOrvoCustMergeTypes{TOrvoCustMergeType::cmtStreetAddress});

    f.actSave->Execute();
    // A deferred delete waits for the event loop, which does not run here, so it is delivered by
    // hand. After this line f must not be used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(Form.isNull()) << "the form closes and frees itself";
    EXPECT_EQ(Column(10, QStringLiteral("StreetAddress1")), QStringLiteral("Unit 5"));
    // Acme had "Dock Road" here and the duplicate has null. The address is taken over as a whole,
    // so the old line is emptied and not mixed into the new address.
    EXPECT_EQ(Column(10, QStringLiteral("StreetAddress2")), QString());
    EXPECT_EQ(Column(10, QStringLiteral("StreetCity")), QStringLiteral("Durbanville"));
    EXPECT_EQ(Column(10, QStringLiteral("StreetZip")), QStringLiteral("7550"));
    EXPECT_EQ(Column(10, QStringLiteral("Address1")), QStringLiteral("1 Main Road"));
    EXPECT_EQ(Column(10, QStringLiteral("City")), QStringLiteral("Cape Town"));
    // Still office 1 although the duplicate had 7: an unticked difference leaves the kept
    // customer's value alone.
    EXPECT_EQ(Column(10, QStringLiteral("OfficeID")), QStringLiteral("1"));
    EXPECT_EQ(Column(10, QStringLiteral("URL")), QStringLiteral("acme.example"));
    // The duplicate's record is gone and its contact now belongs to the kept customer.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.Customer where CustID = 11")), 0);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.CustContact where contactID = 601 and CustID = 10")), 1);
}

TEST_F(CustMergeTest, NothingTickedRunsOnlyTheServerMergeAndKeepsTheDuplicate)
{
    TfmCustMerge& f = OpenForm();
    f.SetDuplicateCustID(11);
    EXPECT_TRUE(f.GetMergeTypes().IsEmpty());
    f.actSave->Execute();
    // The duplicate's row stays when nothing is ticked, unlike in the test above, yet its contact
    // still moves. The contact's move therefore does not depend on the ticks.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.Customer where CustID = 11")), 1);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.CustContact where contactID = 601 and CustID = 10")), 1);
    EXPECT_EQ(Column(10, QStringLiteral("StreetAddress1")), QStringLiteral("Plant 1"));
}

TEST_F(CustMergeTest, MergeWithoutADuplicateOrIntoItselfIsRefusedBeforeAnythingIsSavedAndTheFormStaysOpen)
{
    struct Case {
        int Duplicate;
        QString Message;
    };
    // Both cases run in one form, so the second also shows that the form can still be used after a
    // refusal.
    const Case cases[] = {
        {-1, QStringLiteral("Select the duplicate account to merge.")},
        {10, QStringLiteral("An account cannot be merged into itself.")},
    };
    TfmCustMerge& f = OpenForm();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Duplicate);
        f.SetDuplicateCustID(c.Duplicate);
        // With -1 the tree is still empty and Tick finds no row.
        Tick(QStringLiteral("Postal Address"));
        EXPECT_EQ(orvotest::ErrorOf([&] { f.actSave->Execute(); }), c.Message);
        // Had the save queued the form's deletion, it would happen here; only after this does the
        // null check prove that the form stayed. It is an assertion because the next line uses the
        // form.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(Form.isNull());
        EXPECT_TRUE(f.isVisible());
    }
    // Neither the ticked address nor the contact's customer may have changed, and both records
    // must still be there.
    EXPECT_EQ(Column(10, QStringLiteral("Address1")), QStringLiteral("1 Main Road"));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.Customer where CustID in (10, 11)")), 2);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.CustContact where contactID = 601 and CustID = 11")), 1);
}

TEST_F(CustMergeTest, ADuplicateThatNoLongerExistsRaisesAndTheTreeKeepsItsRows)
{
    TfmCustMerge& f = OpenForm();
    f.SetDuplicateCustID(11);
    const QStringList before = Rows();
    // The error comes from reading the customer, after the new ID has been taken but before the
    // tree is rebuilt.
    EXPECT_EQ(orvotest::ErrorOf([&] { f.SetDuplicateCustID(999); }),
              QStringLiteral("Record(s) was not found with ID: 999 for object TdmCustomers."));
    // The form therefore reports 999 while the tree still shows the rows of 11; after such an
    // error the ID does not tell whose values are on display.
    EXPECT_EQ(f.GetDuplicateCustID(), 999);
    EXPECT_EQ(Rows(), before);
}

TEST_F(CustMergeTest, CallersOpenTheWindowsByClassNameAndBindThemThroughProperties)
{
    struct Case {
        const char* ClassName;
        const char* Property;   // set by callers that do not know the class
    };
    // A null property means that the form is only created and its class checked.
    const Case cases[] = {
        {"TfmCustMerge", "CustomerID"},
        {"TfmCustMassUpdates", nullptr},
        {"TfmCustMassUpdatesSalesIndicators", nullptr},
        {"TfmMoveCustContactCustomers", "CurrentPersonID"},
    };
    Db().ExecSQL(QStringLiteral("insert into dbo.CustContact (contactID, CustID, LastName, FirstName) values (602, 1, 'Lee', 'Ann')"));
    // Used up in order by the cases that have a property: 10 goes to CustomerID and 602 to
    // CurrentPersonID. A new case with a property needs its value at the matching place, or the
    // index runs past the end.
    const int values[] = {10, 602};
    int next = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ClassName);
        // The caller owns the created form, and it is deleted before the next one is made.
        std::unique_ptr<QWidget> w(TfmMain::CreateRegisteredForm(QString::fromLatin1(c.ClassName)));
        ASSERT_NE(w, nullptr);
        // The meta-object gives the name of the nearest class with Q_OBJECT, so a form class
        // without that macro would show its base's name here.
        EXPECT_STREQ(w->metaObject()->className(), c.ClassName);
        if (c.Property) {
            const int value = values[next++];
            // setProperty returns true only for a property the class declares; for an unknown name
            // it would add a dynamic one and return false. The assertion thus catches a renamed
            // property that reading the value back would miss.
            ASSERT_TRUE(w->setProperty(c.Property, value));
            EXPECT_EQ(w->property(c.Property).toInt(), value);
        }
    }
}
