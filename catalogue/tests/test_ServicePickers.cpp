// Service pickers over the lookup registry of a fresh database: the filter by
// direction and status (a table of cases), and the four pickers' lists,
// choices and direction buttons.
#include "testing/FreshDatabase.h"
#include "testing/QtPrint.h"
#include "catalogue/servicepickers/fr_SelectAnyService.h"
#include "catalogue/servicepickers/fr_SelectInService.h"
#include "catalogue/servicepickers/fr_SelectOutOrInboundService.h"
#include "catalogue/servicepickers/fr_SelectOutService.h"
#include "catalogue/servicepickers/un_ServiceHelper.h"
#include "core/domain/un_Exceptions.h"
#include "core/registry/un_Registry.h"
#include "platform/data/Connection.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// Gives each test a registry that belongs to its own database. The pickers read services through
// that shared registry, so one left over from another test would show the wrong services.
class ServicePickerTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // Dropped before the rows go in, so that the next getInstance starts afresh and reads what
        // is inserted here.
        TOrvoRegistry::FreeInstance();
        Db().ExecSQL(QStringLiteral("insert into dbo.GroupService (GroupID, description, inbound) values (1, 'Cellular', 1), "
                                    "(2, 'Contracts', 0)"));
        // Names mix upper and lower case to show sorting that ignores it. Service 52 has no
        // company, and each group has one inactive service.
        Db().ExecSQL(QStringLiteral("insert into dbo.Service (ServiceID, Description, GroupID, CompanyID, isActive) values "
                                    "(50, 'SIM lines', 1, 1, 1), (51, 'old SIMs', 1, 1, 0), (52, 'data SIMs', 1, null, 1), "
                                    "(40, 'Fibre', 2, 1, 1), (41, 'ADSL', 2, 1, 0), (42, 'voice', 2, 1, 1)"));
    }
    // Frees the registry while the database still exists, and leaves no cached services behind for
    // the next test.
    void TearDown() override
    {
        TOrvoRegistry::FreeInstance();
        OrvoDbTest::TearDown();
    }
    // Joins the descriptions in list order, so a check covers both the selection and its order.
    // Each item must support IIdentityDescription.
    static QString Names(const IOwnedItemListPtr& List)
    {
        QStringList names;
        for (int i = 0; i < List->Count(); ++i)
            names << IntfCast<IIdentityDescription>(List->Item(i))->getDescription();
        return names.join(QLatin1Char(','));
    }
    // Reads the texts from the combo box itself, so the check covers what a user sees, "<all>"
    // included.
    static QString Entries(const QComboBox& Combo)
    {
        QStringList texts;
        for (int i = 0; i < Combo.count(); ++i)
            texts << Combo.itemText(i);
        return texts.join(QLatin1Char(','));
    }
};

TEST_F(ServicePickerTest, FilterTakesServicesByTheirGroupsDirectionAndTheirStatus)
{
    // The registry's list runs by group and then by description regardless of case: the Cellular
    // services come first, then the Contracts ones. The filter keeps this order, as the first case
    // shows.
    IOwnedItemListPtr all;
    TOrvoRegistry::getInstance().getServices(all);
    // Direction and status must both match. The last case passes a status that belongs to no
    // service and expects an empty list, not an error.
    struct Case {
        TServiceType Type;
        int Status;
        const char* Expected;
    } cases[] = {
        {TServiceType::stAll, ServiceStatusAll, "data SIMs,old SIMs,SIM lines,ADSL,Fibre,voice"},
        {TServiceType::stAll, ServiceStatusInactive, "old SIMs,ADSL"},
        {TServiceType::stInbound, ServiceStatusAll, "data SIMs,old SIMs,SIM lines"},
        {TServiceType::stInbound, ServiceStatusActive, "data SIMs,SIM lines"},
        {TServiceType::stInbound, ServiceStatusInactive, "old SIMs"},
        {TServiceType::stOutbound, ServiceStatusActive, "Fibre,voice"},
        {TServiceType::stOutbound, ServiceStatusInactive, "ADSL"},
        {TServiceType::stOutbound, 7, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Names(filterServices(all, c.Type, c.Status)), QString::fromUtf8(c.Expected)) << int(c.Type) << "/" << c.Status;

    // Leaves data SIMs and SIM lines, in that order. SIM lines is thus item 1 here but item 2 in
    // the full list, where old SIMs stands between them.
    const IOwnedItemListPtr copies = filterServices(all, TServiceType::stInbound, ServiceStatusActive);
    const auto copy = IntfCast<IService>(copies->Item(1));
    EXPECT_NE(copy.get(), all->Item(2).get()) << "copies, not the registry's items";
    // The copy must bring its group and company along, since users of the filtered list read the
    // direction and the company from it.
    ASSERT_TRUE(copy->getGroup());
    EXPECT_TRUE(copy->getGroup()->isInbound());
    ASSERT_TRUE(copy->getCompany());
    EXPECT_EQ(copy->getCompany()->getId(), 1);
    // Item 0 is service 52, whose company is null in the database. It reads as an empty pointer
    // and not as a company with some default ID.
    EXPECT_FALSE(IntfCast<IService>(copies->Item(0))->getCompany()) << "no company";

    // A null list is refused, not treated as empty. The message names the function and the
    // argument, and the test checks that part of the text.
    try {
        filterServices(nullptr, TServiceType::stAll, ServiceStatusAll);
        FAIL();
    } catch (const ENullPointerException& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("filterServices : list"))) << e.Message().toStdString();
    }
}

TEST_F(ServicePickerTest, InboundPickerListsActiveInboundServicesWithAllFirstChosen)
{
    std::unique_ptr<TfrSelectInService> frame(TfrBasic::Create<TfrSelectInService>());
    EXPECT_EQ(frame->lblCaption->text(), QStringLiteral("Inbound Service: "));
    EXPECT_EQ(Entries(*frame->FComboBox), QStringLiteral("<all>,data SIMs,SIM lines")) << "sorted regardless of case";
    // -1 is the ID of the "<all>" entry, which is chosen at the start.
    EXPECT_EQ(frame->GetItems()->GetSelectedID(), -1);
    EXPECT_EQ(frame->FComboBox->currentIndex(), 0);
    // Taking "<all>" away also removes the current choice, so the picker moves to the first
    // service left, data SIMs with ID 52.
    frame->SetIncludeAllServices(false);
    EXPECT_EQ(Entries(*frame->FComboBox), QStringLiteral("data SIMs,SIM lines"));
    EXPECT_EQ(frame->GetItems()->GetSelectedID(), 52);

    IIdentityDescriptionPtr item;
    // 40 exists but is outbound, so it is not in this list. Selecting it throws and does not
    // quietly keep the old choice.
    EXPECT_THROW(frame->GetItems()->SelectID(40, item), EItemNotFoundException);
}

TEST_F(ServicePickerTest, OutboundPickerCanStartWithNoChoice)
{
    std::unique_ptr<TfrSelectOutService> frame(TfrBasic::Create<TfrSelectOutService>());
    EXPECT_EQ(frame->lblCaption->text(), QStringLiteral("Outbound Service: "));
    // Set before "<all>" is taken away. Otherwise the picker would choose the first service, as
    // the inbound one does.
    frame->SetSelectNothing(true);
    frame->SetIncludeAllServices(false);
    EXPECT_EQ(Entries(*frame->FComboBox), QStringLiteral("Fibre,voice"));
    EXPECT_EQ(frame->FComboBox->currentIndex(), -1);
    // With no choice the selected item is an empty pointer, so callers have to test it before use.
    EXPECT_FALSE(frame->GetSelected());

    // This picker carries the outbound caption too, though it lists both directions and both
    // statuses.
    std::unique_ptr<TfrSelectAnyService> any(TfrBasic::Create<TfrSelectAnyService>());
    EXPECT_EQ(any->lblCaption->text(), QStringLiteral("Outbound Service: "));
    EXPECT_EQ(Entries(*any->FComboBox), QStringLiteral("<all>,ADSL,data SIMs,Fibre,old SIMs,SIM lines,voice"))
        << "every service, \"<all>\" sorted by its text";
}

TEST_F(ServicePickerTest, SwitchablePickerFollowsItsDirectionAndStatusChoices)
{
    // Starts with outbound and active. Each click below changes one of the two choices and keeps
    // the other, and the list is refilled at once.
    std::unique_ptr<TfrSelectOutOrInboundService> frame(TfrBasic::Create<TfrSelectOutOrInboundService>());
    EXPECT_TRUE(frame->rbOutbound->isChecked());
    EXPECT_TRUE(frame->rbActive->isChecked());
    EXPECT_EQ(Entries(*frame->FComboBox), QStringLiteral("<all>,Fibre,voice"));
    frame->rbInbound->click();
    EXPECT_EQ(Entries(*frame->FComboBox), QStringLiteral("<all>,data SIMs,SIM lines"));
    // The direction stays inbound from the click before, so the result is old SIMs and not ADSL.
    frame->rbInactive->click();
    EXPECT_EQ(Entries(*frame->FComboBox), QStringLiteral("<all>,old SIMs"));
    frame->rbAll->click();
    EXPECT_EQ(Entries(*frame->FComboBox), QStringLiteral("<all>,data SIMs,old SIMs,SIM lines"));

    // Limits the directions on offer: the button of a missing direction is disabled. Reading the
    // set back gives what was set, also after it is widened again.
    frame->SetServiceTypes({TOrvoServiceType::stInbound});
    EXPECT_FALSE(frame->rbOutbound->isEnabled());
    EXPECT_TRUE(frame->rbInbound->isEnabled());
    EXPECT_EQ(frame->GetServiceTypes(), TOrvoServiceTypeSet({TOrvoServiceType::stInbound}));
    frame->SetServiceTypes({TOrvoServiceType::stInbound, TOrvoServiceType::stOutbound});
    EXPECT_EQ(frame->GetServiceTypes(), TOrvoServiceTypeSet({TOrvoServiceType::stInbound, TOrvoServiceType::stOutbound}));
}

TEST_F(ServicePickerTest, PickersReadTheRegistryNotTheDatabase)
{
    std::unique_ptr<TfrSelectInService> frame(TfrBasic::Create<TfrSelectInService>());
    // Written straight to the table, past the registry. Service 53 is active and inbound, so a
    // picker that queried the database would list it.
    Db().ExecSQL(QStringLiteral("insert into dbo.Service (ServiceID, Description, GroupID, isActive) values (53, 'Added', 1, 1)"));
    // Refills the picker from the registry's list, which was read when the frame was created.
    frame->ReloadItems();
    EXPECT_EQ(Entries(*frame->FComboBox), QStringLiteral("<all>,data SIMs,SIM lines")) << "the cached list";
}

} // namespace
