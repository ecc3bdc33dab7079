// The console's recipient model: which addresses and numbers of the ticked
// contacts are used, the number rule, the verification rows and their
// colours, one fax per distinct number, and the customer list on a list
// view and the trees.
#include "tasks_fixture.h"
#include "tasks_comms/comms/un_CommsConsoleRecipients.h"
#include "core/controls/un_ControlData.h"
#include "platform/ui/ui_GridTree.h"
#include "platform/ui/ui_TreeControl.h"

#include <QTreeWidget>
#include <memory>

using namespace taskstest;

namespace {

// One contact as the tests write it down. An empty pair of braces leaves a text empty, and a
// contact is ticked unless the last value says otherwise.
struct TContactSpec {
    int ID;
    QString Name;
    QString Email;
    QString Cell;
    QString Fax;
    bool Ticked = true;
};

// Fills a customer and its contacts in the list and returns the customer for further changes. The
// pointer refers to the item held by the list, so it is for use only while the list exists and
// must not be deleted by the caller.
TOrvoCommsConsoleCustItem* AddCustomer(TOrvoCommsConsoleCustList& List, int CustID, const QString& AcctName,
                                       std::initializer_list<TContactSpec> Contacts, bool Ticked = true)
{
    // Add returns a more general item type. The cast is unchecked and relies on this list creating
    // customer items, as the one below relies on the contact list.
    auto* cust = static_cast<TOrvoCommsConsoleCustItem*>(List.Add());
    cust->CustID = CustID;
    // The item's own ID is separate from CustID. Both get the same value here, as do the two IDs
    // of a contact.
    cust->SetID(CustID);
    cust->AcctNo = QStringLiteral("AC%1").arg(CustID);
    cust->AcctName = AcctName;
    cust->Office = QStringLiteral("Head Office");
    cust->CustStatus = QStringLiteral("Active");
    cust->SetSelected(Ticked);
    for (const TContactSpec& spec : Contacts) {
        auto* c = static_cast<TOrvoCommsConsoleContactItem*>(cust->GetContactList().Add());
        c->ContactID = spec.ID;
        c->SetID(spec.ID);
        c->ToName = spec.Name;
        c->EmailAddress = spec.Email;
        c->CellNo = spec.Cell;
        c->ContactFaxNo = spec.Fax;
        c->SetSelected(spec.Ticked);
    }
    return cust;
}

class CommsConsoleRecipientsTest : public TasksTest {};

} // namespace

// A plain TEST without the fixture, because the rule is a free function that needs no database.
TEST(CommsNumberRule, CountsDigitsAndPlusSignsRefusesALeadingZeroAndForeignCharacters)
{
    // Blanks, brackets and hyphens are passed over, digits and plus signs are counted, and eight
    // are needed: "1234567" has seven and fails, while "+1234567" reaches eight through its plus
    // sign. A dot or a letter refuses the number however long it is, and so does a leading zero.
    struct Case {
        const char* Number;
        bool Valid;
    } cases[] = {
        {"+27 (11) 555-1234", true},
        {"011 555 1234", false},
        {"1234567", false},
        {"12345678", true},
        {"+1234567", true},
        {"+27.11.555.1234", false},
        {"27115551234x", false},
        {"", false},
        {"  27 11 555 1234", true},
        {"(((---)))   1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidCommsNumber(QString::fromLatin1(c.Number)), c.Valid) << c.Number;
}

TEST_F(CommsConsoleRecipientsTest, SelectedAddressesAndNumbersComeFromTickedContactsInOrder)
{
    // Abe is ticked, but "abc" is not usable as an address and his numbers are empty; Ben has good
    // values but is not ticked. That leaves Ann and Cid.
    TOrvoCommsConsoleCustList list;
    TOrvoCommsConsoleCustItem* cust = AddCustomer(list, 1, QStringLiteral("Acme"),
        {{1, QStringLiteral("Ann"), QStringLiteral("ann@acme.test"), QStringLiteral("+27825550001"), QStringLiteral("0115550001")},
         {2, QStringLiteral("Abe"), QStringLiteral("abc"), QString(), QString()},
         {3, QStringLiteral("Ben"), QStringLiteral("ben@acme.test"), QStringLiteral("+27825550003"), QStringLiteral("0115550003"), false},
         {4, QStringLiteral("Cid"), QStringLiteral("cid@acme.test"), QStringLiteral("082 555 0004"), QString()}});

    EXPECT_EQ(cust->GetSelectedEmailAddresses(), (QStringList{QStringLiteral("ann@acme.test"), QStringLiteral("cid@acme.test")}));
    // Cid's number starts with a zero and contains blanks, yet comes back as stored: the number
    // rule is not applied when numbers are collected.
    EXPECT_EQ(cust->GetSelectedCellNos(), (QStringList{QStringLiteral("+27825550001"), QStringLiteral("082 555 0004")}));
    EXPECT_EQ(cust->GetSelectedFaxNos(), QStringList{QStringLiteral("0115550001")});

    TOrvoCommsConsoleCustItem empty;
    EXPECT_TRUE(empty.GetSelectedEmailAddresses().isEmpty());
}

TEST_F(CommsConsoleRecipientsTest, LookupsByIdTakeTheLastMatchAndReturnNothingForAnUnknownId)
{
    TOrvoCommsConsoleCustList list;
    AddCustomer(list, 1, QStringLiteral("First"), {{7, QStringLiteral("Ann"), {}, {}, {}}});
    // Repeats both the customer ID and the contact ID of the first entry, so each lookup has two
    // candidates and must settle on the later one. The contact lookup searches across customers.
    TOrvoCommsConsoleCustItem* second = AddCustomer(list, 1, QStringLiteral("Second"), {{7, QStringLiteral("Ann again"), {}, {}, {}}});

    EXPECT_EQ(list.GetCustomerByID(1), second);
    EXPECT_EQ(list.GetContactByID(7)->ToName, QStringLiteral("Ann again"));
    EXPECT_EQ(list.GetCustomerByID(99), nullptr);
    EXPECT_EQ(list.GetContactByID(99), nullptr);
}

TEST_F(CommsConsoleRecipientsTest, AssigningAListCopiesCustomersWithTheirContactsButNotTheAddress)
{
    TOrvoCommsConsoleCustList source;
    TOrvoCommsConsoleCustItem* cust = AddCustomer(source, 5, QStringLiteral("Acme"), {{1, QStringLiteral("Ann"), {}, {}, {}}});
    cust->OwnerID = 10;
    cust->GetAddress() << QStringLiteral("1 Main Road");

    TOrvoCommsConsoleCustList copy;
    // Already in the target before the assignment. A count of 1 afterwards shows that Assign
    // replaces the old content and does not add to it.
    AddCustomer(copy, 9, QStringLiteral("Old"), {});
    copy.Assign(source);

    ASSERT_EQ(copy.Count(), 1);
    TOrvoCommsConsoleCustItem* got = copy.GetCustomer(0);
    EXPECT_EQ(got->CustID, 5);
    EXPECT_EQ(got->OwnerID, 10);
    EXPECT_TRUE(got->GetSelected());
    ASSERT_EQ(got->GetContactList().Count(), 1);
    // Different objects with the same content: the contacts are copied, so a change to one list
    // does not show in the other.
    EXPECT_NE(got->GetContactList().GetContact(0), cust->GetContactList().GetContact(0));
    EXPECT_EQ(got->GetContactList().GetContact(0)->ToName, QStringLiteral("Ann"));
    EXPECT_TRUE(got->GetAddress().isEmpty());
}

TEST_F(CommsConsoleRecipientsTest, OneFaxGoesToEachDistinctNumberNamingEverybodyWhoSharesIt)
{
    // Ann and Gus share a number across two customers, and Dee, Eve and Hal write one number in
    // three ways. Cid has no number, Ben is not ticked, and Fay is ticked but her customer is not,
    // so six people in two faxes would be wrong and five are right.
    TOrvoCommsConsoleCustList list;
    AddCustomer(list, 1, QStringLiteral("Acme"),
                {{1, QStringLiteral("Ann"), {}, {}, QStringLiteral("0115550001")},
                 {2, QStringLiteral("Ben"), {}, {}, QStringLiteral("0115550001"), false},
                 {3, QStringLiteral("Cid"), {}, {}, QString()},
                 {4, QStringLiteral("Dee"), {}, {}, QStringLiteral("011 555 0004")},
                 {5, QStringLiteral("Eve"), {}, {}, QStringLiteral("(011) 555-0004")},
                 {8, QStringLiteral("Hal"), {}, {}, QStringLiteral("0115550004")}});
    AddCustomer(list, 2, QStringLiteral("Unticked"), {{6, QStringLiteral("Fay"), {}, {}, QStringLiteral("0115550006")}}, false);
    AddCustomer(list, 3, QStringLiteral("Bolt"), {{7, QStringLiteral("Gus"), {}, {}, QStringLiteral("0115550001")}});

    TOrvoCommsConsoleFaxList faxes;
    faxes.Assign(list);

    // Numbers stored with blanks match their digits-only form; unticked Ben
    // is left out; each fax is keyed by the first person at its number.
    struct Want {
        const char* FaxNo;
        const char* ToList;
        const char* Customer;
        int CustomerID;
        int ContactID;
    } want[] = {
        {"0115550001", "Ann, Gus", "Acme", 1, 1},
        {"0115550004", "Dee, Eve, Hal", "Acme", 1, 4},
    };
    // Fatal, because the loop uses the fax index to read the two expected rows and would run past
    // them if there were more faxes.
    ASSERT_EQ(faxes.Count(), int(std::size(want)));
    for (int i = 0; i < faxes.Count(); ++i) {
        const TOrvoCommsConsoleFaxItem* fax = faxes.GetFax(i);
        EXPECT_EQ(fax->FaxNo, QString::fromLatin1(want[i].FaxNo)) << i;
        EXPECT_EQ(fax->ToList, QString::fromLatin1(want[i].ToList)) << i;
        EXPECT_EQ(fax->CustomerName, QString::fromLatin1(want[i].Customer)) << i;
        EXPECT_EQ(fax->CustomerID, want[i].CustomerID) << i;
        EXPECT_EQ(fax->ContactID, want[i].ContactID) << i;
    }
}

TEST_F(CommsConsoleRecipientsTest, VerificationRowsShowTickedContactsColouredByTheChannelsRule)
{
    TOrvoCommsConsoleCustList list;
    // The two contacts that should appear have IDs 11 and 12, so the loop below can expect 11 + i
    // in row i.
    AddCustomer(list, 1, QStringLiteral("Acme"),
                {{11, QStringLiteral("Ann"), QStringLiteral("ann@acme.test"), QStringLiteral("+27825550001"), QStringLiteral("0115550001")},
                 {12, QStringLiteral("Abe"), QStringLiteral("abc"), QStringLiteral("27 82 555 0002"), QStringLiteral("+27 11 555 0002")},
                 {13, QStringLiteral("Ben"), QStringLiteral("ben@acme.test"), {}, {}, false}});
    AddCustomer(list, 2, QStringLiteral("Nobody ticked"), {{21, QStringLiteral("Cid"), {}, {}, {}, false}});
    // Dee is ticked, but her customer is not, so she gets no row.
    AddCustomer(list, 3, QStringLiteral("Unticked"), {{31, QStringLiteral("Dee"), {}, {}, {}}}, false);

    const QColor green(0, 128, 0), red(255, 0, 0);
    // The same two people are judged per channel. For fax, Ann's leading zero makes her red and
    // Abe's +27 number is green; for e-mail it is the other way round. A letter has no value to
    // check, so its rows stay blank and green.
    struct Case {
        TOrvoCommsConsoleAction Action;
        const char* Header;
        QString Values[2];
        QColor Colours[2];
    } cases[] = {
        {TOrvoCommsConsoleAction::Email, "Email Address", {QStringLiteral("ann@acme.test"), QStringLiteral("abc")}, {green, red}},
        {TOrvoCommsConsoleAction::Fax, "Fax No", {QStringLiteral("0115550001"), QStringLiteral("+27 11 555 0002")}, {red, green}},
        {TOrvoCommsConsoleAction::SMS, "Cell No.", {QStringLiteral("+27825550001"), QStringLiteral("27 82 555 0002")}, {green, green}},
        {TOrvoCommsConsoleAction::Letter, "Value", {QString(), QString()}, {green, green}},
    };
    for (const Case& c : cases) {
        // A new tree for each channel, so the row count and the renamed header cannot come from
        // the round before.
        ui::TreeControl tree;
        tree.SetSections({QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Customer"), QStringLiteral("Value")});
        list.AssignToVerification(tree, c.Action);
        // SectionText counts the ID column as 0, while ColumnText starts after it. The section at
        // index 3 is therefore the value read with ColumnText(2) below.
        EXPECT_EQ(tree.SectionText(3), QString::fromLatin1(c.Header)) << c.Header;
        ASSERT_EQ(tree.TopCount(), 2) << c.Header;
        for (int i = 0; i < 2; ++i) {
            ui::TreeItem* row = tree.TopItem(i);
            EXPECT_EQ(row->Text(), QString::number(11 + i)) << c.Header;
            EXPECT_EQ(row->Data(), 11 + i) << c.Header;
            EXPECT_EQ(row->ColumnText(1), QStringLiteral("Acme")) << c.Header;
            EXPECT_EQ(row->ColumnText(2), c.Values[i]) << c.Header << i;
            EXPECT_EQ(row->Color(), c.Colours[i]) << c.Header << i;
            EXPECT_EQ(row->BkColor(), QColor(Qt::white)) << c.Header;
        }
        EXPECT_EQ(tree.TopItem(1)->ColumnText(0), QStringLiteral("Abe"));
    }
}

TEST_F(CommsConsoleRecipientsTest, TheCustomerListShowsOnAListViewATreeAndAGridTree)
{
    TOrvoCommsConsoleCustList list;
    AddCustomer(list, 1, QStringLiteral("Acme"), {{11, QStringLiteral("Ann"), {}, {}, {}}});
    AddCustomer(list, 2, QStringLiteral("Bolt"), {}, false);

    QTreeWidget view;
    // The list view shows account number, name, office and status; the trees below start with the
    // name and put the status before the office.
    view.setColumnCount(4);
    list.AssignTo(view);
    ASSERT_EQ(view.topLevelItemCount(), 2);
    QTreeWidgetItem* row = view.topLevelItem(0);
    EXPECT_EQ(row->text(0), QStringLiteral("AC1"));
    EXPECT_EQ(row->data(0, OrvoIDRole).toInt(), 1);
    EXPECT_EQ(row->checkState(0), Qt::Checked);
    EXPECT_EQ(row->text(1), QStringLiteral("Acme"));
    EXPECT_EQ(row->text(2), QStringLiteral("Head Office"));
    EXPECT_EQ(row->text(3), QStringLiteral("Active"));
    EXPECT_EQ(view.topLevelItem(1)->checkState(0), Qt::Unchecked);

    ui::TreeControl tree;
    // Switched on before the list is assigned, so the boxes are there when the rows get their
    // ticks.
    tree.SetShowCheckboxes(true);
    list.AssignTo(tree);
    ASSERT_EQ(tree.TopCount(), 2);
    EXPECT_EQ(tree.TopItem(0)->Text(), QStringLiteral("Acme"));
    // The row points at the list's own item and not at a copy, so the list has to outlive the use
    // of the tree.
    EXPECT_EQ(tree.TopItem(0)->DataPointer<TOrvoCommsConsoleCustItem>(), list.GetCustomer(0));
    EXPECT_TRUE(tree.TopItem(0)->Checked());
    EXPECT_FALSE(tree.TopItem(1)->Checked());
    EXPECT_EQ(tree.TopItem(0)->ColumnText(0), QStringLiteral("Active"));
    EXPECT_EQ(tree.TopItem(0)->ColumnText(1), QStringLiteral("Head Office"));
    EXPECT_EQ(tree.TopItem(0)->ChildCount(), 1);
    EXPECT_EQ(tree.TopItem(1)->ChildCount(), 0);

    ui::GridTreeControl grid;
    list.AssignTo(grid);
    // AllRows includes child rows: two customers and Ann make three. Row 0 is still the first
    // customer.
    ASSERT_EQ(grid.AllRows().size(), 3u);
    ui::GridRow* first = grid.AllRows()[0];
    EXPECT_EQ(first->CellText(0), QStringLiteral("Acme"));
    EXPECT_EQ(first->CellText(1), QStringLiteral("Active"));
    EXPECT_EQ(first->CellText(2), QStringLiteral("Head Office"));
    EXPECT_TRUE(first->Checked());
    // Unlike for the tree above, the test does not turn check boxes on here; they come with the
    // assignment.
    EXPECT_TRUE(first->ShowCheckBox());
    EXPECT_EQ(first->ChildCount(), 1);
}
