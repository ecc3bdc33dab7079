// The Renewals tab through its grid and actions: the kinds of the selected
// row under the edit rights, completed months from the server's day, adding
// and editing through the renewal dialog, and marking the top renewal for
// deletion.
#include "contracts/contract/un_OrvoContract.h"
#include "contracts/renewals/fm_ContractRenewal_New.h"
#include "contracts/renewals/fr_SelectContractTerm.h"
#include "contracts/renewals/un_ContractRenewals.h"
#include "contracts/renewalstab/fr_ContractTerms.h"
#include "core/session/un_Default.h"
#include "shell/base/un_SecureAction.h"
#include "testing/CaseNames.h"
#include "testing/ui/ModalResponder.h"
#include "held_rights.h"
#include "period_helpers.h"
#include "renewal_helpers.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>

namespace contracttermstest {

using periodtest::At;
using periodtest::NullDate;
using C = TContractTermElXTreeItem;

// Far from the workstation's own day, so a figure from the wrong clock shows.
const rtl::TDateTime ServerNow = At(2026, 3, 20, 10, 30, 0);

// The fixture drives the Renewals frame against an in-memory contract, with a server clock fixed
// at ServerNow and the set Held deciding the user's rights. A test fills the contract's renewal
// list first, then calls Frame(), which builds the frame once, binds it to the contract and
// applies the rights. Select and Cell reach into FFrame directly, so they need an earlier Frame()
// call. Actions run through TfrBasic::ExecuteAction while a ModalResponder, armed beforehand,
// answers the dialog. The assertions then compare the grid cells with the renewal list, since the
// two can differ.
class ContractTermsTabTest : public contractstest::HeldRightsTest {
protected:
    void SetUp() override
    {
        HeldRightsTest::SetUp();
        contractstest::RegisterLineWindowClasses();
        TOrvoDefaults::SetServerClock([] { return ServerNow; });
        Db().ExecSQL("delete from dbo.ContractTerm");   // these terms in place of those a new database holds
        Db().ExecSQL("insert into dbo.ContractTerm (id, description, months, isActive) values (3, '24 Months', 24, 1), "
                     "(5, '12 Months', 12, 1)");
        // The right to edit only the last renewal is left out here; tests about it swap it in for
        // the general edit right.
        Held = {TfrContractTerms::EditRenewalSecurityID, TfrContractTerms::DeleteLastRenewalSecurityID};
        FContract = std::make_unique<TOrvoContract>();
        FContract->SetID(40);
        FContract->SetCustomerID(4);
    }
    // The frame goes before the contract because it was given only a raw pointer to it. The clock
    // is set through a static call, so without the reset it would outlast this test.
    void TearDown() override
    {
        FFrame.reset();
        FContract.reset();
        TOrvoDefaults::SetServerClock({});
        HeldRightsTest::TearDown();
    }
    // A stored renewal added at the bottom (the list is newest first).
    void AddStored(int ID, rtl::TDateTime Start, bool Modified = false)
    {
        // Term 5 is the 12-month term inserted in SetUp, so a start of 2025/06/01 gives an expiry
        // of 2026/06/01.
        IContractRenewalItemPtr r = renewaltest::AddStoredRenewal(FContract->GetContractRenewals(), ID, Start, 5, 12);
        r->SetContractTermDescription(QStringLiteral("12 Months"));
        r->SetModified(Modified);
        // ID 0 stands for the activation row, which must not be deletable; stored renewals have
        // positive IDs.
        r->SetMayDelete(ID > 0);
    }
    // Renewals 7 (2025/12/20) and 5 (2025/06/01, modified) over the
    // activation of 2025/03/01.
    void ThreeRows()
    {
        AddStored(7, At(2025, 12, 20));
        AddStored(5, At(2025, 6, 1), true);
        AddStored(0, At(2025, 3, 1));
        FContract->SetTermId(5);
        FContract->SetActiveDate(NullDate(At(2025, 3, 1)));
        FContract->SetSignedDate(At(2025, 3, 1));
    }
    // CheckViewPerm runs only when the frame is first built, so a test has to change Held before
    // its first call. ShowRenewals runs on each call and refreshes the grid from the list.
    TfrContractTerms& Frame()
    {
        if (!FFrame) {
            FFrame.reset(TfrBasic::Create<TfrContractTerms>());
            FFrame->SetContract(FContract.get());
            FFrame->CheckViewPerm();
        }
        FFrame->ShowRenewals();
        return *FFrame;
    }
    // UpdateActions is called by hand so that the visible and enabled states read next belong to
    // the row just focused.
    void Select(int Row)
    {
        FFrame->ElXTreeRenewals->SetItemFocused(FFrame->Row(Row));
        FFrame->UpdateActions();
    }
    QString Cell(int Row, int Col) const { return FFrame->Row(Row)->CellText(Col); }

    std::unique_ptr<TOrvoContract> FContract;
    std::unique_ptr<TfrContractTerms> FFrame;
};

TEST_F(ContractTermsTabTest, TheGridShowsEveryRenewalNewestFirstWithTheActivationLast)
{
    ThreeRows();
    TfrContractTerms& f = Frame();
    ASSERT_EQ(f.RowCount(), 3);
    EXPECT_EQ(Cell(0, C::ColDescription), "Renewal");
    EXPECT_EQ(Cell(2, C::ColDescription), "Activation");
    EXPECT_EQ(Cell(0, C::ColDate), "2025/12/20");
    EXPECT_EQ(Cell(1, C::ColSignedDate), "2025/06/01");
    EXPECT_EQ(Cell(1, C::ColExpiryDate), "2026/06/01");
    EXPECT_EQ(Cell(0, C::ColTerm), "12 Months");
    EXPECT_EQ(Cell(0, C::ColModified), "No");
    EXPECT_EQ(Cell(1, C::ColModified), "Yes");
    EXPECT_EQ(Cell(0, C::ColDelete), "");
    // The Delete column shows although no row is marked yet; it is hidden when the activation is
    // the only row, as a later test checks.
    EXPECT_FALSE(f.ElXTreeRenewals->isColumnHidden(C::ColDelete));
    EXPECT_EQ(f.ElXTreeRenewals->ColumnCaption(C::ColCompletedMonths), "Completed months");
}

TEST_F(ContractTermsTabTest, ThePopupEndsWithASeparatorAndTheGridsStandardCommandsWhoseCopyTakesEveryRow)
{
    ThreeRows();
    TfrContractTerms& f = Frame();
    const auto captions = [](const QMenu& Menu) {
        QStringList out;
        for (QAction* a : Menu.actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    };
    const QList<QAction*> items = f.puRenewal->actions();
    // Five renewal actions, one separator and one submenu make seven. QMenu::actions() also
    // returns hidden actions, so the count does not depend on the rights or the selected row.
    ASSERT_EQ(items.size(), 7);
    EXPECT_EQ(items.mid(0, 5), (QList<QAction*>{f.secaAddRenewal, f.secaEditUnsavedLastRenewal, f.secaEditLastRenewal,
                                                f.secaDeleteLastRenewal, f.secaEditRenewal}));
    EXPECT_EQ(captions(*f.puRenewal).mid(5), (QStringList{"-", "Grid View Options"}));
    QMenu* grid = f.puRenewal->actions().last()->menu();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(captions(*grid), (QStringList{"Copy", "Columns", "Select All", "Save information to text file..."}));
    QMenu* copy = grid->actions().first()->menu();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(captions(*copy), (QStringList{"All", "Selected Rows", "Selected Cells Only"}));

    // Clearing the clipboard first keeps text left by an earlier copy from satisfying the checks
    // below.
    QApplication::clipboard()->clear();
    copy->actions().first()->trigger();
    // Splitting accepts either line ending and drops the empty piece after a final line break,
    // leaving one header and three rows, hence four lines.
    const QStringList lines = QApplication::clipboard()->text().split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << QApplication::clipboard()->text().toStdString();
    // Cells are separated by tabs, and a caption containing a space is quoted. Only the start of
    // each line is compared, so the later columns are not tied down here.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Description\tDate\t\"Signed Date\""))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Renewal\t2025/12/20"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("Activation\t2025/03/01"))) << lines[3].toStdString();
}

// Kind holds the number GetSelectedRenewalType returns: 1 for the activation, 3 for a saved
// unmodified and 4 for a saved modified renewal, and 0 where the row has no kind under the rights
// held. DeleteLast follows the kind rather than the row: it is true for 3 and 4, even with row 1
// selected.
struct KindCase {
    const char* Name;
    bool MayEditRenewal;
    int Row;
    int Kind;
    bool EditRenewal, EditLastRenewal, DeleteLast;
    const char* EditCaption;
};

class ContractTermsKindTest : public ContractTermsTabTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(ContractTermsKindTest, TheSelectedRowsKindDecidesTheEditCommands)
{
    const KindCase& c = GetParam();
    // These cases trade the general edit right for the one that covers only the last renewal. Row
    // 1 then drops from kind 4 to 0 and the activation from 1 to 0, while row 0 keeps kind 3.
    if (!c.MayEditRenewal) {
        Held.erase(TfrContractTerms::EditRenewalSecurityID);
        Held.insert(TfrContractTerms::EditLastRenewalSecurityID);
    }
    ThreeRows();
    TfrContractTerms& f = Frame();
    Select(c.Row);
    EXPECT_EQ(f.GetSelectedRenewalType(), c.Kind);
    // Visibility and enablement are joined, so a false in the table is met by an action that is
    // either hidden or disabled.
    EXPECT_EQ(f.secaEditRenewal->isVisible() && f.secaEditRenewal->isEnabled(), c.EditRenewal);
    EXPECT_EQ(f.secaEditLastRenewal->isVisible() && f.secaEditLastRenewal->isEnabled(), c.EditLastRenewal);
    EXPECT_EQ(f.secaDeleteLastRenewal->isVisible() && f.secaDeleteLastRenewal->isEnabled(), c.DeleteLast);
    // No case has an unsaved renewal on top, so this command stays hidden and Add stays available,
    // whichever row is selected.
    EXPECT_FALSE(f.secaEditUnsavedLastRenewal->isVisible());
    EXPECT_TRUE(f.secaAddRenewal->isVisible() && f.secaAddRenewal->isEnabled());
    EXPECT_EQ(f.secaEditRenewal->text(), c.EditCaption);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ContractTermsKindTest,
    ::testing::Values(KindCase{"saved_unmodified", true, 0, 3, true, false, true, "Edit Renewal"},
                      KindCase{"saved_modified", true, 1, 4, true, false, true, "Edit Renewal"},
                      KindCase{"activation", true, 2, 1, true, false, false, "Edit Contact Activation"},
                      KindCase{"first_row_without_486", false, 0, 3, false, true, true, "Edit Renewal"},
                      KindCase{"other_row_without_486", false, 1, 0, false, false, false, "Edit Renewal"},
                      KindCase{"activation_without_486", false, 2, 0, false, false, false, "Edit Renewal"}),
    orvotest::CaseName());

// The edit dialog's title is built from the same words: kind 3 appears there as "Edit Saved
// Unmodified Renewal".
TEST(ContractTermsKindNames, AModifiedSavedRenewalIsNamedAsSuch)
{
    EXPECT_EQ(TfrContractTerms::RenewalKindName(1), "Contract Activation");
    EXPECT_EQ(TfrContractTerms::RenewalKindName(2), "Unsaved Renewal");
    EXPECT_EQ(TfrContractTerms::RenewalKindName(3), "Saved Unmodified Renewal");
    EXPECT_EQ(TfrContractTerms::RenewalKindName(4), "Saved Modified Renewal");
}

TEST_F(ContractTermsTabTest, WithoutRight413TheFirstRowCannotBeEditedEither)
{
    // Nothing replaces the erased right, so neither edit right is held. The first row still
    // reports its kind, which shows that the kind alone does not enable the commands.
    Held.erase(TfrContractTerms::EditRenewalSecurityID);
    ThreeRows();
    TfrContractTerms& f = Frame();
    Select(0);
    EXPECT_EQ(f.GetSelectedRenewalType(), TfrContractTerms::rkSavedUnmodified);
    EXPECT_FALSE(f.secaEditLastRenewal->isEnabled());
    EXPECT_FALSE(f.secaEditRenewal->isEnabled());
}

TEST_F(ContractTermsTabTest, OnlyTheActivationRowOffersAddButNoDeleteAndHidesTheDeleteColumn)
{
    // The activation has ID 0 and so may not be deleted, which leaves the Delete column with
    // nothing to show.
    AddStored(0, At(2025, 3, 1));
    TfrContractTerms& f = Frame();
    Select(0);
    EXPECT_TRUE(f.ElXTreeRenewals->isColumnHidden(C::ColDelete));
    EXPECT_TRUE(f.secaAddRenewal->isVisible());
    EXPECT_FALSE(f.secaDeleteLastRenewal->isVisible());
}

// Each row counts from its own start to the start of the row above it, and the top row counts to
// the server's day. Row 1 runs from 2025/06/01 to 2025/12/20, six months and 19 days, and is shown
// as 6.50.
TEST_F(ContractTermsTabTest, CompletedMonthsRunToTheNextRenewalOrTheServersDay)
{
    ThreeRows();
    TfrContractTerms& f = Frame();
    f.RecalcCompletedMonths();
    EXPECT_EQ(Cell(0, C::ColCompletedMonths), "3.00");  // 2025/12/20 to the server's 2026/03/20
    EXPECT_EQ(Cell(1, C::ColCompletedMonths), "6.50");
    EXPECT_EQ(Cell(2, C::ColCompletedMonths), "3.00");  // 1 March to 1 June
    // Only the grid shows them.
    EXPECT_EQ(FContract->GetContractRenewals().Renewal(0)->GetIntf()->GetCompletedMonths(), 0);
}

// With a disconnection date, every row counts to that date instead of to the next renewal or the
// server's day. The activation gets 6.00, from 1 March to 1 September, although the next renewal
// starts only in December. Both renewals start after the disconnection, so their figures are
// negative.
TEST_F(ContractTermsTabTest, ADisconnectedContractCapsEveryRowAtItsDisconnectionAndAFutureRenewalIsNegative)
{
    AddStored(8, At(2026, 4, 20));
    AddStored(7, At(2025, 12, 20));
    AddStored(0, At(2025, 3, 1));
    FContract->SetDisconDate(NullDate(At(2025, 9, 1)));
    TfrContractTerms& f = Frame();
    f.RecalcCompletedMonths();
    EXPECT_EQ(Cell(0, C::ColCompletedMonths), "-7.75");
    EXPECT_EQ(Cell(1, C::ColCompletedMonths), "-3.50");
    EXPECT_EQ(Cell(2, C::ColCompletedMonths), "6.00");
}

TEST_F(ContractTermsTabTest, AnAddedRenewalGoesOnTopOfGridAndListUntilTheFormSaves)
{
    ThreeRows();
    TfrContractTerms& f = Frame();
    uitest::ModalResponder modal;
    // The responder is armed before the action runs, because the dialog is modal and ExecuteAction
    // returns only once it has closed.
    modal.ExpectDialog<TfmContractRenewal_New>([](TfmContractRenewal_New& d) {
        EXPECT_EQ(d.windowTitle(), "Add Contract Renewal");
        // The date lies between the top renewal of 2025/12/20 and the server's day, so both the
        // new row and the one beneath it get a whole number of months.
        d.Intf()->SetRenewalDate(NullDate(At(2026, 2, 20)));
        d.Intf()->SetSignedDate(NullDate(At(2026, 2, 20)));
        uitest::Press(d, "Save");
    });
    ASSERT_TRUE(TfrBasic::ExecuteAction(f.secaAddRenewal));
    ASSERT_EQ(f.RowCount(), 4);
    TOrvoContractRenewalList& list = FContract->GetContractRenewals();
    ASSERT_EQ(list.Count(), 4);
    // An ID of -1 marks a renewal not yet stored. It stands at index 0, which pushes renewal 7
    // down to index 1.
    EXPECT_EQ(list.Renewal(0)->GetIntf()->GetRenewalId(), -1);
    EXPECT_FALSE(list.Renewal(0)->GetSelected());
    EXPECT_TRUE(list.Renewal(0)->GetIntf()->GetModified());
    EXPECT_EQ(list.Renewal(1)->GetIntf()->GetRenewalId(), 7);
    EXPECT_EQ(Cell(0, C::ColDescription), "Renewal");
    EXPECT_EQ(Cell(0, C::ColDate), "2026/02/20");
    EXPECT_EQ(Cell(0, C::ColModified), "Yes");
    // The add recalculates the months without a separate call: 2026/02/20 to 2026/03/20 is 1.00,
    // and renewal 7 now ends at the new start, so its 3.00 becomes 2.00.
    EXPECT_EQ(Cell(0, C::ColCompletedMonths), "1.00");
    EXPECT_EQ(Cell(1, C::ColCompletedMonths), "2.00");
    EXPECT_EQ(f.GetSelectedRenewalType(), TfrContractTerms::rkUnsaved);
    // While an unsaved renewal is on top, Add gives way to the command that edits it, so a second
    // unsaved one cannot be added through this action.
    EXPECT_FALSE(f.secaAddRenewal->isVisible());
    EXPECT_TRUE(f.secaEditUnsavedLastRenewal->isVisible() && f.secaEditUnsavedLastRenewal->isEnabled());

    modal.ExpectDialog<TfmContractRenewal_New>([](TfmContractRenewal_New& d) {
        EXPECT_EQ(d.windowTitle(), "Edit Unsaved Renewal");
        d.Intf()->SetSalesDate(NullDate(At(2026, 2, 21)));
        // Accepted bare: the fixture's renewals start inside each other's terms,
        // which the dialog's Save refuses for an edit; the frame is under test here.
        d.accept();
    });
    ASSERT_TRUE(TfrBasic::ExecuteAction(f.secaEditUnsavedLastRenewal));
    // The edit has to reach both the grid cell and the list's object, and must change the row in
    // place rather than add another.
    EXPECT_EQ(Cell(0, C::ColSalesDate), "2026/02/21");
    EXPECT_EQ(list.Renewal(0)->GetIntf()->GetSalesDate()->GetDateTime(), At(2026, 2, 21));
    EXPECT_EQ(f.RowCount(), 4);
}

TEST_F(ContractTermsTabTest, ACancelledAddChangesNothing)
{
    ThreeRows();
    TfrContractTerms& f = Frame();
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmContractRenewal_New>([](TfmContractRenewal_New& d) { d.reject(); });
    ASSERT_TRUE(TfrBasic::ExecuteAction(f.secaAddRenewal));
    EXPECT_EQ(f.RowCount(), 3);
    EXPECT_EQ(FContract->GetContractRenewals().Count(), 3);
}

// Expiry is the text expected in the grid; an empty string means the cell stays blank after the
// add.
struct AddedTermCase {
    const char* Name;
    const char* Term;   // chosen in the dialog; empty keeps the preselected one
    const char* Expiry;
};

class ContractTermsAddedTermTest : public ContractTermsTabTest, public ::testing::WithParamInterface<AddedTermCase> {};

// A chosen term shows its expiry in the grid as soon as the renewal is added;
// the preselected one leaves it to the contract's save, as the dialog does.
TEST_P(ContractTermsAddedTermTest, AnAddedRenewalShowsTheExpiryOfAChosenTermAtOnce)
{
    AddStored(0, At(2025, 3, 1));
    TfrContractTerms& f = Frame();
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmContractRenewal_New>([](TfmContractRenewal_New& d) {
        // This tests the first character of the C string, so an empty Term leaves the combo box
        // untouched.
        if (*GetParam().Term) {
            QComboBox& box = *d.frSelectContractTerm->FComboBox;
            box.setCurrentIndex(box.findText(QString::fromLatin1(GetParam().Term)));
        }
        uitest::Press(d, "Save");
    });
    ASSERT_TRUE(TfrBasic::ExecuteAction(f.secaAddRenewal));
    ASSERT_EQ(f.RowCount(), 2);
    // The dialog was given no date, so this is the one it proposes: the server's day. Twelve
    // months on from it gives the 2027/03/20 expected for the chosen term.
    EXPECT_EQ(Cell(0, C::ColDate), "2026/03/20");
    EXPECT_EQ(Cell(0, C::ColExpiryDate), GetParam().Expiry);
    // Only the first ten characters, the date part, are compared; an empty expiry stays empty
    // through left(10).
    EXPECT_EQ(FContract->GetContractRenewals().Renewal(0)->GetIntf()->GetExpiryDate()->GetAsString().left(10), GetParam().Expiry);
}

INSTANTIATE_TEST_SUITE_P(Terms, ContractTermsAddedTermTest,
                         ::testing::Values(AddedTermCase{"Preselected24Months", "", ""},
                                           AddedTermCase{"Chosen12Months", "12 Months", "2027/03/20"}),
                         orvotest::CaseName());

TEST_F(ContractTermsTabTest, TheGridsFirstColumnStaysFixed)
{
    ThreeRows();
    TfrContractTerms& f = Frame();
    EXPECT_EQ(f.ElXTreeRenewals->FixedColumns(), 1);
}

struct EditCaptionCase {
    const char* Name;
    int Row;
    const char* Title;
};

// Row serves both as the grid row to select and as the index in the renewal list, which works
// because the two share one order.
class ContractTermsEditCaptionTest : public ContractTermsTabTest, public ::testing::WithParamInterface<EditCaptionCase> {};

TEST_P(ContractTermsEditCaptionTest, TheEditDialogIsCaptionedWithTheRowsKind)
{
    ThreeRows();
    TfrContractTerms& f = Frame();
    Select(GetParam().Row);
    uitest::ModalResponder modal;
    const QString title = QString::fromUtf8(GetParam().Title);
    modal.ExpectDialog<TfmContractRenewal_New>([title](TfmContractRenewal_New& d) {
        EXPECT_EQ(d.windowTitle(), title);
        d.reject();
    });
    ASSERT_TRUE(TfrBasic::ExecuteAction(f.secaEditRenewal));
    // A cancelled edit leaves the renewal selected in the list, whereas the accepted edits in the
    // tests below clear that mark.
    EXPECT_TRUE(FContract->GetContractRenewals().Renewal(GetParam().Row)->GetSelected());
}

INSTANTIATE_TEST_SUITE_P(Captions, ContractTermsEditCaptionTest,
                         ::testing::Values(EditCaptionCase{"unmodified", 0, "Edit Saved Unmodified Renewal"},
                                           EditCaptionCase{"modified", 1, "Edit Saved Modified Renewal"},
                                           EditCaptionCase{"activation", 2, "Edit Contract Activation"}),
                         orvotest::CaseName());

// The activation row stands for data kept on the contract itself, so an accepted edit must be
// written back there. Only the signed date moves, from 2025/03/01 to 2025/02/25; the active date
// and the term must come through unchanged.
TEST_F(ContractTermsTabTest, ChangingOnlyTheActivationsSignedDateChangesTheContractAndMarksTheRow)
{
    ThreeRows();
    TfrContractTerms& f = Frame();
    Select(2);
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmContractRenewal_New>([](TfmContractRenewal_New& d) {
        EXPECT_EQ(d.lblRenewalDate->text(), "Active Date:");
        d.Intf()->SetSignedDate(NullDate(At(2025, 2, 25)));
        // Accepted bare: the fixture's renewals start inside each other's terms,
        // which the dialog's Save refuses for an edit; the frame is under test here.
        d.accept();
    });
    ASSERT_TRUE(TfrBasic::ExecuteAction(f.secaEditRenewal));
    EXPECT_EQ(FContract->GetSignedDate(), At(2025, 2, 25));
    EXPECT_EQ(FContract->GetActiveDate()->GetDateTime(), At(2025, 3, 1));
    EXPECT_EQ(FContract->GetTermId(), 5);
    EXPECT_EQ(Cell(2, C::ColSignedDate), "2025/02/25");
    EXPECT_EQ(Cell(2, C::ColModified), "Yes");
    EXPECT_FALSE(FContract->GetContractRenewals().Renewal(2)->GetSelected());
}

TEST_F(ContractTermsTabTest, EditLastRenewalAlwaysEditsTheFirstRow)
{
    // This edit runs with only the last-renewal right held, so it does not lean on the general
    // one.
    Held.erase(TfrContractTerms::EditRenewalSecurityID);
    Held.insert(TfrContractTerms::EditLastRenewalSecurityID);
    ThreeRows();
    TfrContractTerms& f = Frame();
    Select(0);
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmContractRenewal_New>([](TfmContractRenewal_New& d) {
        d.Intf()->SetSalesDate(NullDate(At(2025, 12, 22)));
        // Accepted bare: the fixture's renewals start inside each other's terms,
        // which the dialog's Save refuses for an edit; the frame is under test here.
        d.accept();
    });
    ASSERT_TRUE(TfrBasic::ExecuteAction(f.secaEditLastRenewal));
    EXPECT_EQ(Cell(0, C::ColSalesDate), "2025/12/22");
    EXPECT_EQ(FContract->GetContractRenewals().Renewal(0)->GetIntf()->GetSalesDate()->GetDateTime(), At(2025, 12, 22));
    EXPECT_FALSE(FContract->GetContractRenewals().Renewal(0)->GetSelected());
}

TEST_F(ContractTermsTabTest, DeletingTheTopRenewalMarksItAfterTheQuestion)
{
    ThreeRows();
    TfrContractTerms& f = Frame();
    Select(0);
    uitest::ModalResponder modal;
    // The responder expects this exact text, line break included, and answers No. The row stays
    // unmarked, but its list entry remains selected.
    modal.ExpectMessage(QStringLiteral("Delete the last(top) renewal.\r\nAre you sure?"), ui::ModalResult::mrNo);
    ASSERT_TRUE(TfrBasic::ExecuteAction(f.secaDeleteLastRenewal));
    EXPECT_EQ(Cell(0, C::ColDelete), "");
    EXPECT_TRUE(FContract->GetContractRenewals().Renewal(0)->GetSelected());

    modal.ExpectMessage(QStringLiteral("Delete the last(top) renewal.\r\nAre you sure?"), ui::ModalResult::mrYes);
    ASSERT_TRUE(TfrBasic::ExecuteAction(f.secaDeleteLastRenewal));
    // Yes only marks the renewal: the row stays in the grid with "Yes" in the Delete column, and
    // the object carries MustDelete. The selection is cleared this time.
    EXPECT_EQ(f.RowCount(), 3);
    EXPECT_EQ(Cell(0, C::ColDelete), "Yes");
    EXPECT_TRUE(FContract->GetContractRenewals().Renewal(0)->GetIntf()->GetMustDelete());
    EXPECT_FALSE(FContract->GetContractRenewals().Renewal(0)->GetSelected());
}

} // namespace contracttermstest
