// A line's tariff periods on a fresh database: the list's load and save (no
// deletion, null disconnections, one transaction), the single-period record
// (its disconnection keeps the time of day) and the period dialog.
#include "catalogue/tarifftypes/fm_ViewTariffTypes.h"
#include "contracts/lines/dm_LineTariffTypes.h"
#include "contracts/lines/fm_LineTariffType.h"
#include "contracts/lines/un_OrvoLineTariffType.h"
#include "contracts/periods/un_OrvoLineTariffTypeList.h"
#include "core/domain/un_Exceptions.h"
#include "core/session/un_Default.h"
#include "platform/data/DatabaseError.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/kvxLabelEditButton_X.h"
#include "testing/ErrorText.h"
#include "testing/FreshDatabase.h"
#include "testing/QtPrint.h"
#include "testing/ui/ModalResponder.h"
#include "period_helpers.h"

#include <QLineEdit>
#include <gtest/gtest.h>
#include "held_rights.h"

namespace {

using periodtest::At;
using periodtest::NullDate;

class LineTariffTypesTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        contractstest::ActAsContractsUser(Db());
        Db().ExecSQL("insert into dbo.TariffType (tariffTypeID, description) values (11, 'Standard'), (12, 'Business')");
        Db().ExecSQL("insert into dbo.Line (LineID, ServiceID, LineNo) values (7, 1, '0215550001')");
    }
    // The default condition is true for every row and so counts the whole table. Where goes into
    // the SQL as it stands.
    int Count(const QString& Where = QStringLiteral("1 = 1"))
    {
        return Db().ExecSQLScalar("select count(*) from dbo.LineTariffType where " + Where).toInt();
    }
    // An ID of -1 marks a period not stored yet; another ID names the row to update. An empty End
    // becomes a null date, which is an open period.
    static void AddPeriod(TOrvoLineTariffTypeList& List, int ID, int TariffTypeID, rtl::TDateTime Start,
                          std::optional<rtl::TDateTime> End)
    {
        TOrvoLineTariffTypeItem* p = List.AddPeriod();
        p->SetID(ID);
        p->SetTariffTypeID(TariffTypeID);
        p->SetActiveDate(Start);
        p->SetDisconDate(NullDate(End));
    }
};

TEST_F(LineTariffTypesTest, ALineWithoutPeriodsLoadsAnEmptyListAndAnEmptyListWritesNothing)
{
    TOrvoLineTariffTypes periods;
    TOrvoLineTariffTypeList list;
    // Put in beforehand to show that loading replaces what the list holds instead of adding to it.
    AddPeriod(list, 3, 11, At(2024, 1, 1), {});
    periods.GetLineTariffTypeList(7, list);
    EXPECT_EQ(list.Count(), 0);
    periods.SaveLineTariffTypeList(7, list);
    EXPECT_EQ(Count(), 0);
}

TEST_F(LineTariffTypesTest, SavedPeriodsReadBackWithTheirTimesNullEndsAndDescriptions)
{
    TOrvoLineTariffTypes periods;
    TOrvoLineTariffTypeList list;
    // Ends one second before the next period starts at midnight. The overlap and gap check at the
    // end of the test accepts that as a seamless join.
    AddPeriod(list, -1, 11, At(2024, 1, 1, 8, 30, 0), At(2024, 1, 31, 23, 59, 59));
    AddPeriod(list, -1, 12, At(2024, 2, 1), {});
    periods.SaveLineTariffTypeList(7, list);

    TOrvoLineTariffTypeList back;
    periods.GetLineTariffTypeList(7, back);
    ASSERT_EQ(back.Count(), 2);
    EXPECT_GT(back.Period(0)->GetID(), 0);
    EXPECT_EQ(back.Period(0)->GetDescription(), "Standard");
    EXPECT_EQ(back.Period(0)->GetTariffTypeID(), 11);
    EXPECT_EQ(back.Period(0)->GetActiveDate(), At(2024, 1, 1, 8, 30, 0));
    EXPECT_EQ(back.Period(0)->GetDisconDate()->GetAsString(), "2024/01/31 23:59:59");
    EXPECT_EQ(back.Period(1)->GetDescription(), "Business");
    // The missing end has to come back as null and not as some default date.
    EXPECT_TRUE(back.Period(1)->GetDisconDate()->GetIsNull());
    EXPECT_NO_THROW(back.CheckOverlapsAndGaps());
}

TEST_F(LineTariffTypesTest, AStoredPeriodMissingFromTheSavedListStaysAndAListedOneIsUpdated)
{
    Db().ExecSQL("insert into dbo.LineTariffType (ID, LineID, TariffTypeID, ActiveDate) values "
                 "(1, 7, 11, '2023-01-01 00:00:00'), (2, 7, 11, '2023-06-01 00:00:00')");
    TOrvoLineTariffTypeList list;
    // Lists period 2 alone. Period 1 is absent from the list, yet its row must survive: saving
    // inserts and updates but does not delete.
    AddPeriod(list, 2, 12, At(2023, 6, 1), At(2023, 12, 31, 23, 59, 59));
    TOrvoLineTariffTypes().SaveLineTariffTypeList(7, list);
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(Count("ID = 1 and DisconDate is null"), 1);
    EXPECT_EQ(Count("ID = 2 and TariffTypeID = 12 and datetime(DisconDate) = '2023-12-31 23:59:59'"), 1);
}

TEST_F(LineTariffTypesTest, AFailingPeriodRollsBackTheWholeListAndPassesTheServerError)
{
    TOrvoLineTariffTypeList list;
    // A valid period ahead of the failing one. The count of 0 below shows that it was not kept
    // when period 99 was refused.
    AddPeriod(list, -1, 11, At(2024, 1, 1), At(2024, 1, 31, 23, 59, 59));
    AddPeriod(list, 99, 12, At(2024, 2, 1), {});   // no such period
    EXPECT_EQ(orvotest::ErrorOf([&] { TOrvoLineTariffTypes().SaveLineTariffTypeList(7, list); }),
              "Line tariff type 99 does not exist on line 7.");
    EXPECT_EQ(Count(), 0);
    // The failed save must also close its transaction, or the next one on this connection would
    // run inside it.
    EXPECT_FALSE(Db().InTransaction());
}

TEST_F(LineTariffTypesTest, TheRecordKeepsTheTimeOfItsDisconnectionAndRefusesNoLineOrTariffType)
{
    TOrvoLineTariffType period;
    period.SetLineID(7);
    period.SetTariffTypeID(12);
    period.SetActiveDate(At(2024, 3, 1));
    period.SetDisconDate(NullDate(At(2024, 3, 5, 14, 20, 0)));
    EXPECT_EQ(orvotest::ErrorOf([&] { period.SetLineID(-1); }), "Line cannot be empty.");
    EXPECT_EQ(orvotest::ErrorOf([&] { period.SetTariffTypeID(-1); }), "Tariff Type cannot be empty.");
    period.Save();
    ASSERT_GT(period.GetID(), 0);

    // Loaded into a second object, so that the values come from the database. The description was
    // never set on the first one; it follows from the tariff type.
    TOrvoLineTariffType back;
    back.Load(period.GetID());
    EXPECT_EQ(back.GetDisconDate()->GetAsString(), "2024/03/05 14:20:00");
    EXPECT_EQ(back.GetDescription(), "Business");
    EXPECT_EQ(back.GetLineID(), 7);

    // A null end must overwrite the stored one. The total of one row shows that this save was an
    // update.
    back.SetDisconDate(NullDate({}));
    back.Save();
    EXPECT_EQ(Count("DisconDate is null"), 1);
    EXPECT_EQ(Count(), 1);
}

TEST_F(LineTariffTypesTest, TheCopyCarriesDatesLineAndTariffType)
{
    TOrvoLineTariffType source;
    source.SetLineID(7);
    source.SetTariffTypeID(11);
    source.SetActiveDate(At(2024, 3, 1, 10, 0, 0));
    source.SetDisconDate(NullDate(At(2024, 4, 1, 23, 59, 59)));
    TOrvoLineTariffType copy;
    // Neither object is saved, so the values pass straight from one to the other.
    copy.Copy_(source);
    EXPECT_EQ(copy.GetActiveDate(), At(2024, 3, 1, 10, 0, 0));
    EXPECT_EQ(copy.GetDisconDate()->GetAsString(), "2024/04/01 23:59:59");
    EXPECT_EQ(copy.GetTariffTypeID(), 11);
    EXPECT_EQ(copy.GetLineID(), 7);
}

// ---- the dialog

TEST_F(LineTariffTypesTest, TheDialogOfAStoredPeriodLocksItsTariffTypeAndMaySave)
{
    std::unique_ptr<TfmLineTariffType> f(TfmBasic::Create<TfmLineTariffType>());
    EXPECT_EQ(f->windowTitle(), "Line Tariff Type");
    // A positive ID stands for a stored period. Its tariff type can no longer be changed, while
    // saving is allowed from the start.
    f->SetID(5);
    f->SetTariffTypeIDOutbound(11);
    f->SetTariffTypeOutbound("Standard");
    f->SetDataMode(TUpdateKind::ukModify);
    EXPECT_FALSE(f->actChooseTariffType->isEnabled());
    EXPECT_TRUE(f->actSave->isEnabled());
}

TEST_F(LineTariffTypesTest, ANewPeriodMaySaveOnlyOnceATariffTypeOfTheServiceIsPicked)
{
    std::unique_ptr<TfmLineTariffType> f(TfmBasic::Create<TfmLineTariffType>());
    f->SetID(-1);
    f->SetServiceID(4);
    // With no tariff type picked there is nothing to save, so actSave stays off until the picker
    // supplies one.
    f->SetTariffTypeIDOutbound(-1);
    EXPECT_TRUE(f->actChooseTariffType->isEnabled());
    EXPECT_FALSE(f->actSave->isEnabled());

    // Business is an active tariff type of the service.
    Db().ExecSQL("update dbo.TariffType set IsActive = 1 where tariffTypeID = 12");
    // Links type 12 to service 4, which the dialog hands to the picker as its filter. Type 11 has
    // no such link.
    Db().ExecSQL("insert into dbo.ServiceTariffType (serviceId, TariffTypeID) values (4, 12)");
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmViewTariffTypes>([](TfmViewTariffTypes& picker) {
        EXPECT_EQ(picker.GetFilterServiceID(), 4);
        if (uitest::ModalResponder::ChooseRow(picker, QStringLiteral("TariffTypeID"), 12))
            uitest::Press(picker, "Select");
    });
    // Opens the picker modally and returns once the responder has pressed Select, so the checks
    // below see the finished choice.
    f->actChooseTariffType->trigger();
    EXPECT_EQ(f->GetTariffTypeIDOutbound(), 12);
    EXPECT_EQ(f->GetTariffTypeOutbound(), "Business");
    EXPECT_TRUE(f->actSave->isEnabled());
}

TEST_F(LineTariffTypesTest, TheDialogProposesTheEndOfTheServersDayForAnUntickedDisconnection)
{
    // Set before the dialog is created, so that the proposed date can be foretold.
    TOrvoDefaults::SetServerClock([] { return At(2026, 5, 14, 9, 15, 0); });
    std::unique_ptr<TfmLineTariffType> f(TfmBasic::Create<TfmLineTariffType>());
    EXPECT_EQ(f->GetActiveDateOutbound()->GetDateTime(), rtl::Date());
    f->SetActiveDateOutbound(NullDate(At(2026, 5, 1, 8, 0, 0)));
    f->show();
    EXPECT_TRUE(f->GetDisconDateOutbound()->GetIsNull());
    EXPECT_EQ(f->GetActiveDateOutbound()->GetAsString(), "2026/05/01 08:00:00");
    // Ticking the box turns the null date into a proposal: the clock's 2026/05/14 09:15:00 gives
    // 2026/05/14 23:59:59, the same day with its last second as the time.
    f->dtpDisconnected->SetChecked(true);
    EXPECT_EQ(f->GetDisconDateOutbound()->GetAsString(), "2026/05/14 23:59:59");
    f->hide();
    // The clock is static and would otherwise stay in force for later tests.
    TOrvoDefaults::SetServerClock({});
}

} // namespace
