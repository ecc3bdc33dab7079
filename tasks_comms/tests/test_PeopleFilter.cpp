/*
 * Drives the task filter's person frame, where a role box decides whether the person comes from a
 * list, from the user picker or from nowhere. Each test gets a new frame, picks a role through the
 * box and its change handler, and reads the result back as a contact and a column, with -1 for
 * none. A hook stands in for the retrieval of people, so the lists are small and known. Tests that
 * open the picker must prepare the dialog's answer before they click, because the click opens a
 * modal dialog.
 */
#include "tasks_fixture.h"
#include "tasks_comms/taskfilter/fr_PeopleFilter.h"
#include "core/lists/un_IDStringList.h"
#include "core/lists/un_OrvoPeopleLists.h"
#include "shell/base/un_SecureAction.h"
#include "shell/users/fm_ViewUsers.h"
#include "testing/ErrorText.h"
#include "testing/PeopleFixture.h"
#include "testing/ScopedHook.h"
#include "testing/ui/ModalResponder.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace taskstest;

namespace {

class PeopleFilterTest : public TasksTest {
protected:
    void SetUp() override
    {
        TasksTest::SetUp();
        // Built after the base has set up its surroundings, and for the same reason released
        // before the base takes them down.
        frame.reset(TfrBasic::Create<TfrPeopleFilter>());
    }
    void TearDown() override
    {
        frame.reset();
        TasksTest::TearDown();
    }
    void Choose(const QString& Role)
    {
        // findText gives -1 for a role that is not in the box, which would clear the choice, so
        // Role must match an entry exactly. The handler is then called directly, and an exception
        // from it reaches the test.
        frame->cboPersonFilter->setCurrentIndex(frame->cboPersonFilter->findText(Role));
        frame->cboPersonFilterChange();
    }
    static QStringList Items(const QComboBox* Box)
    {
        QStringList result;
        for (int i = 0; i < Box->count(); ++i)
            result << Box->itemText(i);
        return result;
    }
    // Each list names the kind it was asked for.
    orvotest::ScopedHook<TOrvoPeopleLists::TRetrieveContacts> lists{
        TOrvoPeopleLists::RetrieveContacts, [](TOrvoIDStringList& List, int, TOrvoPeopleListKind Kind) {
            // One person per kind, each with a different name and ID, so the box shows which kind
            // the frame asked for, and 21 can only be Service Sue.
            switch (Kind) {
            case TOrvoPeopleListKind::CustomerServices: List.Add(QStringLiteral("Service Sue"), 21); break;
            case TOrvoPeopleListKind::Technicians: List.Add(QStringLiteral("Tech Tom"), 22); break;
            case TOrvoPeopleListKind::DebtCollectors: List.Add(QStringLiteral("Debt Dan"), 23); break;
            }
        }};
    // Declared after the hook, so the hook is in place before the frame exists and outlives it.
    std::unique_ptr<TfrPeopleFilter> frame;
};

TEST_F(PeopleFilterTest, NewFrameOffersTheSevenRolesWithAllChosenAndNoPerson)
{
    EXPECT_EQ(Items(frame->cboPersonFilter),
              (QStringList{"<all>", "Owner", "Services", "Operations", "Debt Collector", "BRM", "Sales Admin"}));
    EXPECT_EQ(frame->cboPersonFilter->currentText(), QStringLiteral("<all>"));
    EXPECT_FALSE(frame->cboPeople->isEnabled());
    EXPECT_FALSE(frame->sbSelectOwner->isEnabled());
    EXPECT_EQ(frame->GetContactID(), -1);
    EXPECT_EQ(frame->GetFilterColumnID(), -1);
}

TEST_F(PeopleFilterTest, EachRoleSetsTheControlsLoadsItsPeopleAndGivesItsColumn)
{
    // What the controls must look like after a role is chosen. Column is the number the frame
    // reports for the filter, -1 when no role restricts it.
    struct Case {
        const char* Role;
        int Column;
        bool PeopleEnabled;
        bool Editable;
        bool ButtonEnabled;
        QStringList People;
    };
    // Where there is no list to choose from, the box is disabled but editable, which lets it show
    // a picked name that is not among its items. The last two roles are left out, as the frame
    // refuses them.
    const Case cases[] = {
        {"<all>", -1, false, true, false, {}},
        {"Owner", 0, false, true, true, {}},
        {"Services", 1, true, false, false, {"Service Sue"}},
        {"Operations", 2, true, false, false, {"Tech Tom"}},
        {"Debt Collector", 3, true, false, false, {"Debt Dan"}},
    };
    // All cases share one frame, so each role also has to undo the one before: after Services,
    // Operations must show Tech Tom alone and not add him to Service Sue.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Role);
        Choose(QString::fromUtf8(c.Role));
        EXPECT_TRUE(frame->lblPeople->isEnabled());
        EXPECT_EQ(frame->cboPeople->isEnabled(), c.PeopleEnabled);
        EXPECT_EQ(frame->cboPeople->isEditable(), c.Editable);
        EXPECT_EQ(frame->sbSelectOwner->isEnabled(), c.ButtonEnabled);
        EXPECT_EQ(Items(frame->cboPeople), c.People);
        EXPECT_EQ(frame->GetFilterColumnID(), c.Column);
    }
}

TEST_F(PeopleFilterTest, ListRoleGivesTheChosenPersonOrMinusOneWithoutOne)
{
    Choose(QStringLiteral("Services"));
    // Loading a list selects nobody; until an entry is chosen the contact stays -1.
    EXPECT_EQ(frame->GetContactID(), -1);
    frame->cboPeople->setCurrentIndex(0);
    EXPECT_EQ(frame->GetContactID(), 21);
}

TEST_F(PeopleFilterTest, RolesWithoutAPeopleListAreRefusedAndKeepThePreviousPeople)
{
    // A role with a list comes first, so there are people and control states that the refusal can
    // be seen to keep.
    Choose(QStringLiteral("Operations"));
    for (const char* role : {"BRM", "Sales Admin"}) {
        SCOPED_TRACE(role);
        // Choose is not used here, so that ErrorOf wraps the handler alone.
        frame->cboPersonFilter->setCurrentIndex(frame->cboPersonFilter->findText(QString::fromUtf8(role)));
        EXPECT_EQ(orvotest::ErrorOf([&] { frame->cboPersonFilterChange(); }), QStringLiteral("TfrPeopleFilter: Unknown PersonFilter."));
        EXPECT_TRUE(frame->cboPeople->isEnabled());
        EXPECT_FALSE(frame->sbSelectOwner->isEnabled());
        EXPECT_EQ(Items(frame->cboPeople), QStringList{"Tech Tom"});
    }
}

TEST_F(PeopleFilterTest, OwnerPickedWithTheUserPickerIsTheContact)
{
    const int rita = People().AddPerson({.LastName = "Roe", .FirstName = "Rita", .Login = "rroe"});
    Choose(QStringLiteral("Owner"));
    uitest::ModalResponder modal;
    // Registered ahead of the click, which returns only once the dialog is closed. The answer
    // searches for the login, reloads the list and runs the select action, as a user would.
    modal.ExpectDialog<TfmViewUsers>([](TfmViewUsers& d) {
        // Turned off so that a limit to owners of customers cannot hide the new person.
        d.SetShowOwnerCustomersOnly(false);
        d.cboSearchText->setEditText(QStringLiteral("rroe"));
        d.RefreshData();
        d.actSelect->Execute();
    });
    frame->sbSelectOwner->click();
    EXPECT_EQ(frame->GetContactID(), rita);
    // The box shows the name as last name, comma, first name, though its list is empty for this
    // role.
    EXPECT_EQ(frame->cboPeople->currentText(), QStringLiteral("Roe, Rita"));
}

TEST_F(PeopleFilterTest, AllWithTheSearchAllButtonUsesThePickedOwner)
{
    // Without this switch the button stays disabled for "<all>", as the table of roles above
    // shows.
    frame->SetEnableButtonForSearchAll(true);
    Choose(QStringLiteral("<all>"));
    EXPECT_TRUE(frame->sbSelectOwner->isEnabled());
    uitest::ModalResponder modal;
    // The picker is cancelled here, and a cancelled picker must leave the contact at -1.
    modal.ExpectDialog<TfmViewUsers>([](TfmViewUsers& d) { d.reject(); });
    frame->sbSelectOwner->click();
    EXPECT_EQ(frame->GetContactID(), -1);
}

} // namespace
