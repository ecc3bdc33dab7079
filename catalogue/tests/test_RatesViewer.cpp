// The rates viewer over a fresh database: the rate figures and their texts,
// the contract tariff period's VAT rate, the rate set types with their
// current and historic sets, the rates between two locations, the what-if
// discount, and the call-rate dialog.
#include "testing/FreshDatabase.h"
#include "catalogue/rates/dm_RatesModule.h"
#include "catalogue/rates/fm_EditCallRate.h"
#include "catalogue/rates/fm_RatesModule.h"
#include "catalogue/rates/fr_RatesModule.h"
#include "catalogue/rates/un_RateFigures.h"
#include "catalogue/rates/un_RatesModuleUtils.h"
#include "catalogue/ratinglocations/fm_SelectLocation.h"
#include "catalogue/un_CatalogueInit.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/kvxLabelEditButton_X.h"
#include "testing/QtPrint.h"
#include "testing/ui/ModalResponder.h"
#include "testing/ErrorText.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Checks the rates viewer from the arithmetic up to its windows. The plain tests need no database:
// they cover the rounding of rates and the dialog for one call rate. The others load a frame or
// window for a tariff type and, optionally, a contract period, which supplies the VAT rate. From
// there the flow is to select a rate set type, which picks a rate set and fills the panel, and
// then to search, which fills the grid. Selecting another type or a history entry clears the grid,
// so a new search has to follow.
TEST(RateFigures, RatesAreHeldAsMoneyAndShownWithSevenDecimals)
{
    // Each value is first held with four decimals and then shown with seven, so the last three
    // digits shown are zeros. 0.123456 becomes 0.1235. 0.00035 lies halfway between 0.0003 and
    // 0.0004 and goes to the even 4. Numeric text is accepted as well as a number.
    const struct {
        QVariant Value;
        const char* Text;
    } held[] = {
        {0.123456, "0.1235000"},
        {0.12345, "0.1234000"},      // a half goes to the even ten-thousandth
        {0.00035, "0.0004000"},
        {1234.5, "1,234.5000000"},
        {QStringLiteral("0.25"), "0.2500000"},
    };
    for (const auto& h : held)
        EXPECT_EQ(RateText(RatePerMinute(h.Value)), QString::fromUtf8(h.Text)) << qPrintable(h.Value.toString());
    // Null and text that is no number both give NoRate, which stays distinct from a rate of zero.
    EXPECT_EQ(RatePerMinute(QVariant()), NoRate);
    EXPECT_EQ(RatePerMinute(QStringLiteral("abc")), NoRate);

    // ExclRaw counts ten-thousandths, so 5000 is 0.5. The result is rounded to a whole
    // ten-thousandth: 1235 with 15 % is 1420.25 and gives 1420, while 1237 gives 1422.55 and so
    // 1423.
    const struct {
        std::int64_t ExclRaw;
        double VAT;
        const char* Incl;
    } vat[] = {
        {5000, 15, "0.5750000"},
        {1235, 15, "0.1420000"},   // 0.142025: the half goes to the even figure
        {1237, 15, "0.1423000"},   // 0.142255
        {5000, 0, "0.5000000"},
        {10000, 14.5, "1.1450000"},
    };
    for (const auto& v : vat)
        EXPECT_EQ(RateText(RateInclVAT(rtl::Currency::FromRaw(v.ExclRaw), rtl::Currency(v.VAT))), QString::fromUtf8(v.Incl)) << v.ExclRaw;

    // 4000 is 0.4, and 12.5 % less is 0.35. A discount of 100 % ends at exactly zero, and a zero
    // rate stays zero.
    EXPECT_EQ(RateText(DiscountedRate(rtl::Currency::FromRaw(4000), 12.5)), QStringLiteral("0.3500000"));
    EXPECT_EQ(RateText(DiscountedRate(rtl::Currency::FromRaw(4000), 100)), QStringLiteral("0.0000000"));
    EXPECT_EQ(RateText(DiscountedRate(rtl::Currency(0), 10)), QStringLiteral("0.0000000"));
}

// Seeds two tariff types with opposite properties. Type 10 has a VAT rate, a rate set type with a
// history and one without any sets; type 11 has a country without VAT and a single rate set. The
// helpers find rows by their text, so the tests do not depend on node pointers kept from an
// earlier search.
class RatesViewerTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // Freeland's null percentage is the case of a country without VAT. It reaches tariff type
        // 11 through PTT 2.
        Db().ExecSQL(QStringLiteral("insert into dbo.Country (countryID, description, vatPercent) values (1, 'South Africa', 15), "
                                    "(2, 'Freeland', null)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.PTT (pttID, description, CountryID) values (1, 'Netco', 1), (2, 'Freenet', 2)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.TariffType (tariffTypeID, description, pttId, IsActive) values "
                                    "(10, 'Business', 1, 1), (11, 'Chat', 2, 1)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.Location (LocID, Location) values (1, 'South Africa'), (2, 'Johannesburg'), (3, 'Namibia')"));
        // Type 100 will get three rate sets, 200 gets one, and 101 and 201 get none. 101 is also
        // inactive and has a null discount.
        Db().ExecSQL(QStringLiteral("insert into dbo.RateSetType (RateSetTypeID, TariffTypeID, Type, Description, Active, Discount, PttID, "
                                    "RateOption, RateStatusOverride) values "
                                    "(100, 10, 'Voice', 'Voice calls', 1, 2.5, 1, 'All', 'None'), "
                                    "(101, 10, 'SMS', 'Texts', 0, null, 1, null, null), "
                                    "(200, 11, 'Data', 'Data', 1, 0, 2, null, null), (201, 11, 'Fax', 'Fax', 1, 0, 2, null, null)"));
        // The sets of type 100 are stored out of date order. 1000 has no end date and is the
        // current one; 1001 and 1002 have ended and make up the history.
        Db().ExecSQL(QStringLiteral("insert into dbo.RateSet (RateSetID, RateSetTypeID, StartDate, EndDate, MinimumCharge, Unit1, Unit2, "
                                    "Rate1, Rate2, TimeGroupType, AllowRepliesCharge) values "
                                    "(1001, 100, '2018-01-01', '2018-12-31', 0.5, 60, 30, 0.9, 0.45, 'Peak', null), "
                                    "(1000, 100, '2020-01-01', null, 1.25, 1000, 60, 1.5, 0.75, 'Standard', 0.1), "
                                    "(1002, 100, '2016-01-01', '2017-12-31', 0.5, 60, 30, 0.8, 0.4, 'Peak', null), "
                                    "(2000, 200, '2020-01-01', null, 0, 1, 1, 0.1, 0.1, 'Flat', null)"));
        // Four rates belong to the current set 1000 and one to the historic 1001, so the row count
        // tells which set was searched. Rate 4 has null figures, and rate 2 has a unit of 1000 to
        // show the thousands separator.
        Db().ExecSQL(QStringLiteral("insert into dbo.Rate (RateID, RateSetID, LocIDFrom, LocIDTo, RateBand, Unit1, Unit2, Rate1, Rate2, "
                                    "RatePerMinExcl) values "
                                    "(1, 1000, 2, 1, 'Local', 60, 60, 0.123456, 0.1, 0.123456), "
                                    "(2, 1000, 2, 3, 'Intl', 1000, 60, 0.5, 0.5, 0.5), "
                                    "(3, 1000, 3, 1, 'Intl', 60, 60, 0.4, 0.4, 0.4), "
                                    "(4, 1000, 3, 3, 'Free', 60, 60, null, null, null), "
                                    "(5, 1001, 2, 1, 'Old', 60, 60, 0.9, 0.9, 0.9)"));
        // Period 7 is of the type itself (15 % VAT), period 8 of a type whose country has none.
        Db().ExecSQL(QStringLiteral("insert into dbo.ContractOutTariffType (ID, contractID, tariffTypeID, activeDate, disconDate, "
                                    "discountApplyToItemised, packageDiscount, usageDiscount, tariffTypeIdAlternate, "
                                    "usageDiscountAlternative, channelManagementFeeDiscount) values "
                                    "(7, 70, 10, '2024-03-01', null, 1, 5, 2.5, null, null, 1), "
                                    "(8, 80, 11, '2024-03-01', '2024-12-31 10:00:00', 0, null, null, 10, 3, null)"));
    }
    // Creates the frame without a window around it and loads it. The caller owns it. A CottID of
    // -1 means no contract period.
    std::unique_ptr<TfrRatesModule> Viewer(int TariffTypeID, int CottID)
    {
        std::unique_ptr<TfrRatesModule> frame(TfrBasic::Create<TfrRatesModule>());
        frame->Load(TariffTypeID, CottID);
        return frame;
    }
    // Selects the top-level node with this text, as a user's click would, and leaves it as the
    // only selected one. If no node matches, the selection stays as it was and nothing is
    // reported.
    static void SelectType(TfrRatesModule& Frame, const QString& Type)
    {
        ui::TreeControl& tree = *Frame.frRateSetTypes->AnElTree;
        for (int i = 0; i < tree.TopCount(); ++i)
            if (tree.TopItem(i)->Text() == Type) {
                tree.DeselectAll();
                tree.TopItem(i)->SetSelected(true);
            }
    }
    // Returns the cells of one grid row in column order. Index must be below the row count, so the
    // tests check TopCount first.
    static QStringList Row(TfrRatesModule& Frame, int Index)
    {
        ui::TreeItem* row = Frame.AnElTree->TopItem(Index);
        QStringList out;
        for (int c = 0; c < Frame.AnElTree->SectionCount(); ++c)
            out << row->CellText(c);
        return out;
    }
    // Finds a rate by its two location names, which are the first two columns. Returns null if
    // there is no such row, and the first one if several match.
    static ui::TreeItem* RateRow(TfrRatesModule& Frame, const QString& From, const QString& To)
    {
        for (int i = 0; i < Frame.AnElTree->TopCount(); ++i)
            if (Frame.AnElTree->TopItem(i)->CellText(0) == From && Frame.AnElTree->TopItem(i)->CellText(1) == To)
                return Frame.AnElTree->TopItem(i);
        return nullptr;
    }
};

TEST_F(RatesViewerTest, AContractTariffPeriodWithoutAVATRateMeansNoVAT)
{
    TContractOutTariffTypeRec withVat;
    // The VAT rate is not in the period's own row. It is found by way of the tariff type and its
    // PTT to the country: 7 leads to type 10, PTT 1 and country 1 with 15 %.
    TRatesModuleUtils::GetContractOutTariffType(7, withVat);
    EXPECT_EQ(withVat.id, 7);
    EXPECT_EQ(withVat.contractID, 70);
    EXPECT_EQ(withVat.tariffTypeID, 10);
    // Dates come back as text with the year first. A null date is an empty string, and a time of
    // day is dropped, as period 8 shows below.
    EXPECT_EQ(withVat.activeDate, QStringLiteral("2024/03/01"));
    EXPECT_EQ(withVat.disconDate, QString());
    EXPECT_TRUE(withVat.discountApplyToItemised);
    EXPECT_DOUBLE_EQ(withVat.usageDiscount, 2.5);
    EXPECT_EQ(withVat.tariffTypeIdAlternate, 0) << "a null integer reads 0";
    EXPECT_DOUBLE_EQ(withVat.usageDiscountAlternative, -1) << "a null number reads -1";
    EXPECT_DOUBLE_EQ(withVat.VATrate, 15);

    TContractOutTariffTypeRec none;
    // Period 8 leads to type 11, PTT 2 and country 2, whose percentage is null.
    TRatesModuleUtils::GetContractOutTariffType(8, none);
    EXPECT_EQ(none.disconDate, QStringLiteral("2024/12/31"));
    EXPECT_DOUBLE_EQ(none.packageDiscount, -1);
    EXPECT_DOUBLE_EQ(none.VATrate, 0) << "null is no VAT, not -1 %";
}

TEST_F(RatesViewerTest, TheViewerShowsTheGivenTariffTypesRatesExclAndInclVAT)
{
    auto frame = Viewer(10, 7);
    EXPECT_EQ(frame->TariffType(), QStringLiteral("Business"));
    ui::TreeControl& types = *frame->frRateSetTypes->AnElTree;
    // Both types are listed, the inactive one too. The column checked next, 15, is filled on the
    // rate set nodes below a type.
    ASSERT_EQ(types.TopCount(), 2);
    EXPECT_EQ(types.SectionText(15), QStringLiteral("\"Alow Replies\" charge"));
    EXPECT_EQ(frame->AnElTree->SectionText(7), QStringLiteral("Rate/m (excl) "));

    // "SMS" comes first and has no rate sets: nothing to show or search.
    EXPECT_EQ(types.Selected()->Text(), QStringLiteral("SMS"));
    EXPECT_EQ(types.Selected()->CellText(2), QStringLiteral("No"));
    EXPECT_EQ(types.Selected()->CellText(3), QString()) << "a null discount shows empty";
    // -1 stands for no rate set. Search and history both need one, so both are disabled.
    EXPECT_EQ(frame->ChosenRateSetID(), -1);
    EXPECT_FALSE(frame->secaSearch->isEnabled());
    EXPECT_FALSE(frame->secaHistory->isEnabled());
    EXPECT_EQ(frame->edtStartDate->text(), QString());

    SelectType(*frame, QStringLiteral("Voice"));
    ui::TreeItem* voice = types.Selected();
    EXPECT_EQ(voice->CellText(3), QStringLiteral("2.5000000"));
    EXPECT_EQ(voice->CellText(4), QStringLiteral("Netco"));
    // One child is the current set and two are historic. The current one is hidden in the tree,
    // yet its cells can still be read, as the check of column 15 further down does.
    ASSERT_EQ(voice->ChildCount(), 3);
    EXPECT_EQ(voice->Child(0)->Text(), QStringLiteral("Current RateSet ->"));
    EXPECT_EQ(voice->Child(1)->Text(), QStringLiteral("Historic RateSet ->"));
    EXPECT_TRUE(voice->Child(0)->Hidden());
    EXPECT_EQ(frame->ChosenRateSetID(), 1000);
    // The panel shows set 1000, with a different format for each kind of figure: six decimals for
    // the minimum charge, seven for the rates and a thousands separator for the units. The null
    // end date leaves its box empty.
    const struct {
        QLineEdit* Box;
        const char* Text;
    } details[] = {{frame->edtStartDate, "2020/01/01"}, {frame->edtEndDate, ""},           {frame->edtTimeGroupType, "Standard"},
                   {frame->edtMinimumCharge, "1.250000"}, {frame->edtUnit1, "1,000"},     {frame->edtUnit2, "60"},
                   {frame->edtRate1, "1.5000000"},        {frame->edtRate2, "0.7500000"}};
    for (const auto& d : details)
        EXPECT_EQ(d.Box->text(), QString::fromUtf8(d.Text)) << d.Box->objectName().toStdString();
    EXPECT_EQ(voice->Child(0)->CellText(15), QStringLiteral("0.100000"));

    ASSERT_TRUE(frame->secaSearch->isEnabled());
    // No location has been chosen, so the search returns all four rates of set 1000. Rate 5
    // belongs to 1001 and stays out.
    frame->secaSearch->Execute();
    ASSERT_EQ(frame->AnElTree->TopCount(), 4);
    // The rows are sorted by the names of the two locations, so rate 2 comes before rate 1. The
    // last two cells are the discount tried and its result, empty until a discount is entered.
    EXPECT_EQ(Row(*frame, 0), (QStringList{"Johannesburg", "Namibia", "Intl", "1,000", "60", "0.5000000", "0.5000000", "0.5000000",
                                           "0.5750000", "", ""}));
    EXPECT_EQ(Row(*frame, 1), (QStringList{"Johannesburg", "South Africa", "Local", "60", "60", "0.1235000", "0.1000000", "0.1235000",
                                           "0.1420000", "", ""}))
        << "0.123456 is held as 0.1235; 15 % on it is 0.142025, held as 0.1420";
    // Rate 4, the one stored without figures.
    ui::TreeItem* free = RateRow(*frame, QStringLiteral("Namibia"), QStringLiteral("Namibia"));
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(free->CellText(TfrRatesModule::rcRateExcl), QString()) << "a null rate leaves both columns empty";
    EXPECT_EQ(free->CellText(TfrRatesModule::rcRateIncl), QString());
    EXPECT_EQ(free->CellText(TfrRatesModule::rcRate1), QString());

    // Another type: the grid is cleared.
    SelectType(*frame, QStringLiteral("SMS"));
    // Rows left over from Voice would otherwise stand under SMS, which has no rate set they could
    // belong to.
    EXPECT_EQ(frame->AnElTree->TopCount(), 0);
    EXPECT_EQ(frame->edtStartDate->text(), QStringLiteral("2020/01/01")) << "a type without rate sets keeps the panel";
}

TEST_F(RatesViewerTest, WithAPeriodOfAnotherTypeTheRowsStayTheGivenTypesAndANullVATLeavesInclEqual)
{
    // The period belongs to type 11 while type 10 is asked for. The first argument decides which
    // rate set types and rates are listed; the period supplies the VAT rate, here 0.
    auto frame = Viewer(10, 8);
    EXPECT_EQ(frame->Cott().tariffTypeID, 11);
    ui::TreeControl& types = *frame->frRateSetTypes->AnElTree;
    ASSERT_EQ(types.TopCount(), 2);
    EXPECT_EQ(types.TopItem(1)->Text(), QStringLiteral("Voice"));
    SelectType(*frame, QStringLiteral("Voice"));
    frame->Search();
    ui::TreeItem* row = RateRow(*frame, QStringLiteral("Johannesburg"), QStringLiteral("Namibia"));
    ASSERT_NE(row, nullptr);
    // With 0 % VAT both columns show the same 0.5, and the incl column is filled rather than left
    // empty.
    EXPECT_EQ(row->CellText(TfrRatesModule::rcRateExcl), QStringLiteral("0.5000000"));
    EXPECT_EQ(row->CellText(TfrRatesModule::rcRateIncl), QStringLiteral("0.5000000"));

    // Only the beginning of the message is compared.
    EXPECT_TRUE(orvotest::ErrorOf([&] { frame->Load(99); }).startsWith(QStringLiteral("Record(s) was not found with ID: 99")));
}

TEST_F(RatesViewerTest, TheHistoryListsTheOlderRateSetsAndSearchesTheChosenOne)
{
    auto frame = Viewer(10, 7);
    SelectType(*frame, QStringLiteral("Voice"));
    EXPECT_FALSE(frame->HistoryOpen());
    EXPECT_EQ(frame->secaHistory->text(), QStringLiteral("<"));
    // The same action opens and closes the history, and its caption follows the state: "<" while
    // closed and ">" while open.
    frame->secaHistory->Execute();
    EXPECT_TRUE(frame->HistoryOpen());
    EXPECT_EQ(frame->secaHistory->text(), QStringLiteral(">"));
    // The current set 1000 is left out. Set 1001 from 2018 comes before 1002 from 2016.
    ASSERT_EQ(frame->eltHistory->topLevelItemCount(), 2);
    EXPECT_EQ(frame->eltHistory->topLevelItem(0)->text(0), QStringLiteral("2018/01/01"));
    EXPECT_EQ(frame->eltHistory->topLevelItem(0)->text(1), QStringLiteral("2018/12/31"));
    EXPECT_EQ(frame->pnlHistory->width(), 221);

    // Opening the history alone does not change the set searched, which is still 1000 with its
    // four rates.
    frame->Search();
    EXPECT_EQ(frame->AnElTree->TopCount(), 4) << "no entry chosen: the current set";
    // Choosing an entry switches the panel and the chosen set to 1001 but does not search. The
    // grid is emptied because its rows belong to set 1000.
    frame->eltHistory->topLevelItem(0)->setSelected(true);
    EXPECT_EQ(frame->AnElTree->TopCount(), 0) << "choosing an entry clears the grid";
    EXPECT_EQ(frame->edtStartDate->text(), QStringLiteral("2018/01/01"));
    EXPECT_EQ(frame->edtRate1->text(), QStringLiteral("0.9000000"));
    EXPECT_EQ(frame->ChosenRateSetID(), 1001);
    frame->Search();
    // Rate 5 is the only rate of set 1001, and its band proves that the historic set was read.
    ASSERT_EQ(frame->AnElTree->TopCount(), 1);
    EXPECT_EQ(frame->AnElTree->TopItem(0)->CellText(TfrRatesModule::rcRateBand), QStringLiteral("Old"));

    // The entry was still selected when the history closed. Closing alone brings back set 1000 in
    // the panel and for the next search.
    frame->secaHistory->Execute();
    EXPECT_FALSE(frame->HistoryOpen());
    EXPECT_EQ(frame->edtStartDate->text(), QStringLiteral("2020/01/01")) << "closing shows the current set again";
    EXPECT_EQ(frame->ChosenRateSetID(), 1000);

    // Here the viewer works without a contract period. Type 11's Data has only its current set,
    // which a history does not list.
    auto chat = Viewer(11, -1);
    SelectType(*chat, QStringLiteral("Data"));
    chat->OpenHistory();
    EXPECT_EQ(chat->eltHistory->topLevelItemCount(), 0) << "one rate set: an empty history";
}

TEST_F(RatesViewerTest, AWhatIfDiscountIsWorkedOutOnTheExclRateAndRefusedOutsideTheRange)
{
    auto frame = Viewer(10, 7);
    SelectType(*frame, QStringLiteral("Voice"));
    frame->Search();
    // Two rates have the band Intl; this is rate 3, whose 0.4 gives round figures below.
    ui::TreeItem* intl = RateRow(*frame, QStringLiteral("Namibia"), QStringLiteral("South Africa"));
    ASSERT_NE(intl, nullptr);
    EXPECT_FALSE(frame->secaEdit->GetVisible());
    // Enters one discount for the row and returns the error text, or "no error". Prefilled is what
    // the box must show before typing. The expected dialog has to be registered before the action
    // runs, because the modal dialog holds Execute until it is answered.
    const auto answer = [&](const QString& Text, const QString& Prefilled) {
        // The row is selected anew for each answer, since the action works on the selected row.
        frame->AnElTree->DeselectAll();
        intl->SetSelected(true);
        uitest::ModalResponder modal;
        modal.ExpectDialog<QInputDialog>([&](QInputDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Discount%"));
            EXPECT_EQ(d.labelText(), QStringLiteral("Discount"));
            EXPECT_EQ(d.textValue(), Prefilled);
            d.setTextValue(Text);
            uitest::Press(d, "OK");
        });
        return orvotest::ErrorOf([&] { frame->secaEdit->Execute(); });
    };
    // The box starts empty as no discount was tried yet. 12.5 % off the excl rate of 0.4 is 0.35,
    // so VAT plays no part.
    EXPECT_EQ(answer(QStringLiteral("12.5"), QString()), QStringLiteral("no error"));
    EXPECT_EQ(intl->CellText(TfrRatesModule::rcDiscount), QStringLiteral("12.50"));
    EXPECT_EQ(intl->CellText(TfrRatesModule::rcDiscounted), QStringLiteral("0.3500000"));
    // One value below the range, one just above it and one that is no number. The box offers 12.50
    // each time, which shows that the refusal before it left the row's discount alone.
    for (const char* bad : {"-1", "100.01", "abc"}) {
        EXPECT_EQ(answer(QString::fromUtf8(bad), QStringLiteral("12.50")), QStringLiteral("Discount must be 0.00 to 100.00")) << bad;
        EXPECT_EQ(intl->CellText(TfrRatesModule::rcDiscounted), QStringLiteral("0.3500000")) << "the row keeps its values";
    }
    // 100 is still within the range.
    EXPECT_EQ(answer(QStringLiteral("100"), QStringLiteral("12.50")), QStringLiteral("no error"));
    EXPECT_EQ(intl->CellText(TfrRatesModule::rcDiscounted), QStringLiteral("0.0000000"));

    // A rate without a per-minute value discounts to nothing.
    ui::TreeItem* free = RateRow(*frame, QStringLiteral("Namibia"), QStringLiteral("Namibia"));
    frame->AnElTree->DeselectAll();
    free->SetSelected(true);
    {
        uitest::ModalResponder modal;
        modal.ExpectDialog<QInputDialog>([](QInputDialog& d) {
            d.setTextValue(QStringLiteral("10"));
            uitest::Press(d, "OK");
        });
        frame->EditDiscount();
    }
    // The excl cell of this row is empty, but the discounted one shows a written zero: the missing
    // rate counts as 0 here and raises no error.
    EXPECT_EQ(free->CellText(TfrRatesModule::rcDiscounted), QStringLiteral("0.0000000"));

    // The next search forgets what was tried.
    frame->Search();
    // The row is fetched again because the search has refilled the grid, and intl was taken from
    // the earlier rows.
    EXPECT_EQ(RateRow(*frame, QStringLiteral("Namibia"), QStringLiteral("South Africa"))->CellText(TfrRatesModule::rcDiscount), QString());
}

TEST_F(RatesViewerTest, FromAndToComeFromTheLocationPickerAndRefreshKeepsThem)
{
    // The whole window is used here, as it is the window that is disabled while the picker is open
    // and that holds the refresh action.
    std::unique_ptr<TfmRatesModule> window(TfmBasic::Create<TfmRatesModule>());
    window->Load(10, 7);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tariff rates details: Business"));
    TfrRatesModule& frame = *window->frRatesModule;
    SelectType(frame, QStringLiteral("Voice"));
    // -1 is the ID of a box without a location.
    EXPECT_EQ(frame.lebRateLocationFrom->GetID(), -1);
    EXPECT_EQ(frame.actClearFrom->toolTip(), QStringLiteral("Clear \"From\""));

    // Runs one of the two chooser actions and answers the picker: type a search text, search and
    // accept with OK, which takes the location found. The window must be enabled again once the
    // action returns.
    const auto pick = [&](TSecureAction* Chooser, const QString& Search) {
        uitest::ModalResponder modal;
        modal.ExpectDialog<TfmSelectLocation>([&](TfmSelectLocation& d) {
            EXPECT_FALSE(window->isEnabled()) << "the window waits for the picker";
            d.edtSearch->setText(Search);
            d.actSearch->Execute();
            d.btnOK->click();
        });
        Chooser->Execute();
        EXPECT_TRUE(window->isEnabled());
    };
    // Only Johannesburg, location 2, begins with "Joh".
    pick(frame.actFrom, QStringLiteral("Joh"));
    EXPECT_EQ(frame.lebRateLocationFrom->GetID(), 2);
    EXPECT_EQ(frame.lebRateLocationFrom->EditControl().GetText(), QStringLiteral("Johannesburg"));
    pick(frame.actTo, QStringLiteral("Nam"));
    EXPECT_EQ(frame.lebRateLocationTo->GetID(), 3);
    // From 2 to 3 matches rate 2 alone, so both locations narrow the search together.
    frame.Search();
    ASSERT_EQ(frame.AnElTree->TopCount(), 1);
    EXPECT_EQ(frame.AnElTree->TopItem(0)->CellText(TfrRatesModule::rcRateBand), QStringLiteral("Intl"));

    // Refresh reloads the same type, clears the grid and keeps the locations.
    window->secaRefresh->Execute();
    EXPECT_EQ(frame.AnElTree->TopCount(), 0);
    EXPECT_EQ(frame.TariffTypeID(), 10);
    // The types are reloaded and the selection falls back to the first one, SMS, which is why
    // Voice has to be selected again before the next search.
    EXPECT_EQ(frame.frRateSetTypes->AnElTree->TopCount(), 2);
    EXPECT_EQ(frame.lebRateLocationTo->GetID(), 3);
    EXPECT_EQ(frame.edtStartDate->text(), QString()) << "the panel starts empty; the first type has no rate sets";

    // Each clear action resets both the ID and the text of its box. The search reads the locations
    // again afterwards.
    frame.actClearFrom->Execute();
    frame.actClearTo->Execute();
    EXPECT_EQ(frame.lebRateLocationFrom->GetID(), -1);
    EXPECT_EQ(frame.lebRateLocationTo->EditControl().GetText(), QString());
    SelectType(frame, QStringLiteral("Voice"));
    frame.Search();
    EXPECT_EQ(frame.AnElTree->TopCount(), 4) << "-1 for both locations lists every rate";
}

TEST_F(RatesViewerTest, TheViewerIsShownModallyForItsTariffType)
{
    uitest::ModalResponder modal;
    // Execute does not return while the window is open, so the checks run inside the handler, and
    // the handler has to close the window itself.
    modal.ExpectDialog<TfmRatesModule>([](TfmRatesModule& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Tariff rates details: Chat"));
        // Type 11 has the rate set types Data and Fax.
        EXPECT_EQ(d.frRatesModule->frRateSetTypes->AnElTree->TopCount(), 2);
        d.secaClose->Execute();
    });
    TfmRatesModule::Execute(11, 8);
}

TEST(EditCallRate, RateAndUpsellGoInAndComeBackInCentsWithoutRounding)
{
    // The dialog is given its values and read back directly, so this test needs no seeded
    // database.
    std::unique_ptr<TfmEditCallRate> dialog(TfmBasic::Create<TfmEditCallRate>());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Edit Call Rate"));
    // The raw values are ten-thousandths: 123456 is 12.3456 and 15000 is 1.5. The text keeps all
    // four decimals where they are needed and shows at least two, hence "12.3456" and "1.50".
    dialog->SetRate(rtl::Currency::FromRaw(123456));
    dialog->SetUpsell(rtl::Currency::FromRaw(15000));
    EXPECT_EQ(dialog->edtRate->text(), QStringLiteral("12.3456"));
    EXPECT_EQ(dialog->edtUpsell->text(), QStringLiteral("1.50"));
    // Reading the rate back from the text gives the same raw value, so opening the dialog and
    // changing nothing loses no digits.
    EXPECT_EQ(dialog->GetRate(), rtl::Currency::FromRaw(123456));

    uitest::ModalResponder modal;
    // Only the rate is edited. The upsell must come back as it was set, and both are read after
    // the dialog has closed.
    modal.ExpectDialog<TfmEditCallRate>([](TfmEditCallRate& d) {
        d.edtRate->setText(QStringLiteral("9.75"));
        d.btnOK->click();
    });
    EXPECT_EQ(dialog->ShowModal(), ui::ModalResult::mrOk);
    // 9.75 is 97500 ten-thousandths.
    EXPECT_EQ(dialog->GetRate(), rtl::Currency::FromRaw(97500));
    EXPECT_EQ(dialog->GetUpsell(), rtl::Currency::FromRaw(15000));
}

} // namespace
