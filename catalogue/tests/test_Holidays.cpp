// Holidays over a fresh database: the record with its two country flags and
// its save through the procedure, the front's bounds, country and lists, the
// holiday editor, the list window with its year and country filters and the
// date it prepares for a new holiday, and both windows' menu rows.
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "catalogue/holidays/dm_Holidays.h"
#include "catalogue/holidays/fm_Holiday.h"
#include "catalogue/holidays/fm_HolidayDescriptions.h"
#include "catalogue/holidays/fm_ViewHolidays.h"
#include "catalogue/holidays/un_Holidays.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/domain/un_Identity.h"
#include "core/functions/un_HelperSeams.h"
#include "core/lists/un_OrvoLists.h"
#include "core/registry/un_Registry.h"
#include "core/session/un_Default.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Variants.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/fr_SelectFromComboBox.h"
#include "shell/frames/kvxLabelEditButton_X.h"
#include "testing/ErrorText.h"
#include "testing/QtPrint.h"
#include "testing/ScopedHook.h"
#include "testing/ui/MenuRowTest.h"
#include "testing/ui/ModalResponder.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

// Holidays are tested from the stored row up to the list window, on four holidays and with the
// server clock set to 14 March 2024. A record saves itself through a procedure, while
// TOrvoHolidays holds the year bounds and the country that the list window sends on refresh. A
// null bound or country means no limit, and -1 stands for that null country in the interface. The
// list also works out the date that the editor offers for a new holiday. Clock and registry are
// shared by the process, so the fixture sets them up for each test and clears them afterwards.
// ToQt turns the nullable dates into QDateTime so that bounds compare to the millisecond.
QDateTime ToQt(const INullDateTimePtr& Value) { return rtl::ToQDateTime(Value->GetDateTime()); }

class HolidayTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // The session acts for a user of Maintenance > Holiday Module > Holidays.
        orvotest::ActWithRights(Db(), {278});
        // Dropping the registry here makes later reads come from this test's database and not from
        // values kept from another one.
        TOrvoRegistry::FreeInstance();
        // The names go in before the holidays that refer to them by ID.
        Db().ExecSQL(QStringLiteral("insert into dbo.HolidayDescription (HolidayDescriptionId, Description) values "
                                    "(1, 'New Year''s Day'), (2, 'Christmas Day'), (3, 'Independence Day')"));
        // Botswana has ID 12 on purpose: it is a valid country, but the list window's filter must
        // not offer it.
        Db().ExecSQL(QStringLiteral("insert into dbo.Country (countryID, description) values "
                                    "(1, 'South Africa'), (2, 'Namibia'), (12, 'Botswana')"));
        // 1: both countries; 2: the first only; 3: the second only; 4: the year before.
        Db().ExecSQL(QStringLiteral("insert into dbo.Holiday (HolidayID, DT, HolidayDescriptionId, Country_SA, Country_Nam) values "
                                    "(1, '2024-01-01T00:00:00.000', 1, 1, 1), (2, '2024-12-25T00:00:00.000', 2, 1, 0), "
                                    "(3, '2024-03-21T00:00:00.000', 3, 0, 1), (4, '2023-12-25T00:00:00.000', 2, 1, 1)"));
        SetToday(2024, 3, 14);
    }
    void TearDown() override
    {
        // Clock and registry are reset before the base class takes the database down, so neither a
        // fixed date nor stored values carry over to the next test.
        TOrvoDefaults::SetServerClock({});
        TOrvoRegistry::FreeInstance();
        OrvoDbTest::TearDown();
    }
    static void SetToday(int Y, int M, int D)
    {
        // The date is captured by value because the clock function is called long after SetToday
        // has returned. The time of 10:30 makes a forgotten time of day visible where whole days
        // are expected.
        TOrvoDefaults::SetServerClock([=] { return rtl::EncodeDateTime(Y, M, D, 10, 30, 0, 0); });
    }
    void SetDefaultCountry(const char* Value)
    {
        // The row has the fixed ID 901, so a second call in one test needs the old row deleted
        // first. Dropping the registry afterwards makes the next read find the new value.
        Db().ExecSQL(QStringLiteral("insert into dbo.Defaults (DefaultID, description, Value) values (901, 'DefaultCountryID', '%1')")
                         .arg(QLatin1String(Value)));
        TOrvoRegistry::FreeInstance();
    }
    QVariant Cell(const QString& SQL) { return Db().ExecSQLScalar(SQL); }
    static IOrvoHolidayPtr NewHoliday() { return TOrvoDomainObjectFactory::GetInstance().Create<IOrvoHoliday>(); }

    static std::unique_ptr<TfmViewHolidays> NewList() { return std::unique_ptr<TfmViewHolidays>(TfmBasic::Create<TfmViewHolidays>()); }
    static QList<int> ListedIDs(TfmViewHolidays& List)
    {
        QList<int> ids;
        db::DataSet* ds = List.DataSource();
        for (int row = 0; row < ds->RecordCount(); ++row) {
            // Record numbers start at 1 while the loop counts from 0. Walking the rows moves the
            // data set's current row, so a test that needs a certain row has to locate it after
            // this call.
            ds->SetRecNo(row + 1);
            ids << ds->FieldByName(QStringLiteral("HolidayID")).AsInteger();
        }
        return ids;
    }
    static QStringList VisibleTitles(TfmViewHolidays& List)
    {
        QStringList titles;
        for (int c = 0; c < List.dbgView->ColumnCount(); ++c)
            if (List.dbgView->ColumnVisible(c))
                titles << List.dbgView->ColumnTitle(c);
        return titles;
    }
    static void ChooseCountry(TfmViewHolidays& List, const QString& Text)
    {
        // This sets the filter box alone; the rows change with the next actRefresh. A text that is
        // not offered gives index -1, which clears the box.
        QComboBox* box = List.frCountry->FComboBox;
        box->setCurrentIndex(box->findText(Text));
    }

    orvotest::ScopedHook<decltype(THelperSeams::ReadSetting)> FNoSettings{THelperSeams::ReadSetting,
                                                                        [](const QString&) { return QString(); }};
};

TEST_F(HolidayTest, AHolidaySavesItsDateNameAndCountriesThroughTheProcedure)
{
    // The four combinations of the two flags are covered, so a mix-up of the countries or a flag
    // left unset shows in one of the cases.
    const struct {
        const char* Name;
        THolidayCountrySet Countries;
        int SA, Nam;
    } cases[] = {
        {"both", {THolidayCountries::ctrySouthAfrica, THolidayCountries::ctryNamibia}, 1, 1},
        {"none", {}, 0, 0},
        {"the first", {THolidayCountries::ctrySouthAfrica}, 1, 0},
        {"the second", {THolidayCountries::ctryNamibia}, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto holiday = NewHoliday();
        ASSERT_TRUE(std::dynamic_pointer_cast<TOrvoHoliday>(holiday));
        // Both IDs are -1 in a new record: the holiday is not stored yet and no name has been
        // chosen.
        EXPECT_EQ(holiday->GetID(), -1);
        EXPECT_EQ(holiday->GetHolidayDescriptionID(), -1);
        holiday->SetDate(rtl::EncodeDate(2025, 9, 24));
        holiday->SetHolidayDescriptionID(3);
        holiday->SetCountries(c.Countries);
        holiday->Save();
        const int id = holiday->GetID();
        // SetUp stores IDs 1 to 4, so a higher one proves that a row was added.
        ASSERT_GT(id, 4);
        const QString row = QStringLiteral(" from dbo.Holiday where HolidayID = %1").arg(id);
        EXPECT_EQ(Cell(QStringLiteral("select Country_SA") + row).toInt(), c.SA);
        EXPECT_EQ(Cell(QStringLiteral("select Country_Nam") + row).toInt(), c.Nam);
        EXPECT_EQ(Cell(QStringLiteral("select date(DT)") + row).toString(), QStringLiteral("2025-09-24"));

        // A new object reads the row back. It was given name ID 3 alone, so the text Independence
        // Day has to come from the name table.
        auto again = NewHoliday();
        again->Load(id);
        EXPECT_EQ(again->GetCountries(), c.Countries);
        EXPECT_EQ(again->GetHolidayDescription(), QStringLiteral("Independence Day"));
    }

    auto stored = NewHoliday();
    stored->Load(2);
    stored->SetHolidayDescriptionID(1);
    stored->SetDate(rtl::EncodeDate(2024, 12, 26));
    // The loaded holiday keeps ID 2 when it is saved, so the procedure changes the existing row
    // and does not add another.
    stored->Save();
    EXPECT_EQ(stored->GetID(), 2);
    EXPECT_EQ(Cell(QStringLiteral("select HolidayDescriptionId from dbo.Holiday where HolidayID = 2")).toInt(), 1);
    EXPECT_EQ(Cell(QStringLiteral("select date(DT) from dbo.Holiday where HolidayID = 2")).toString(), QStringLiteral("2024-12-26"));

    auto copy = NewHoliday();
    copy->Copy_(*stored);
    EXPECT_EQ(copy->GetID(), 2);
    EXPECT_EQ(copy->GetDate(), rtl::EncodeDate(2024, 12, 26));
    EXPECT_EQ(copy->GetHolidayDescriptionID(), 1);
    // Setting a new name ID does not fetch its text. The copy therefore has ID 1, which is New
    // Year's Day, beside the text that was read for ID 2.
    EXPECT_EQ(copy->GetHolidayDescription(), QStringLiteral("Christmas Day")) << "the name read with the row";
    EXPECT_EQ(copy->GetCountries(), THolidayCountrySet{THolidayCountries::ctrySouthAfrica});
}

TEST_F(HolidayTest, AHolidayWithoutANameGoesAsMinusOneAndDeletesAreRefused)
{
    auto holiday = NewHoliday();
    // The date is filled in so that the missing name is the one thing that can stop the save.
    holiday->SetDate(rtl::EncodeDate(2025, 1, 2));
    EXPECT_EQ(orvotest::ErrorOf([&] { holiday->Save(); }), QStringLiteral("A holiday must have a name."));
    auto* dm = static_cast<TdmHolidays*>(std::dynamic_pointer_cast<TOrvoHoliday>(holiday)->GetDataModule());
    // The parameter still holds what the failed save sent: -1 and not null for a missing name.
    EXPECT_EQ(dm->spSaveHoliday->ParamByName(QStringLiteral("@HolidayDescriptionId")).Value(), QVariant(-1));
    EXPECT_EQ(holiday->GetID(), -1);

    EXPECT_THROW(holiday->Load(99), EDataSetIsEmpty);
    holiday->Load(1);
    EXPECT_EQ(orvotest::ErrorOf([&] { holiday->Delete(); }), QStringLiteral("Deleting domain objects is prohibited"));
    db::UpdateAction action = db::UpdateAction::Default;
    // The record's own Delete refuses before it gets this far, so the query's update handler is
    // called directly to show that it refuses a deletion too.
    EXPECT_EQ(orvotest::ErrorOf([&] { dm->qryGetHoliday->OnUpdateRecord(*dm->qryGetHoliday, db::UpdateRequest::Delete, action); }),
              QStringLiteral("A Holiday may not be deleted."));
    // The front's delete returns without an error but leaves the row in place, so the four
    // holidays of SetUp are still counted.
    TOrvoHolidays().DeleteHoliday(1);
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.Holiday")).toInt(), 4);
}

TEST_F(HolidayTest, TheFrontSendsItsBoundsAndCountryAndListsDatesAndNames)
{
    TOrvoHolidays front;
    EXPECT_EQ(front.GetTableName(), QStringLiteral("MinSearchLen_Holiday"));
    db::DataSet* view = front.ViewDataset();
    EXPECT_EQ(front.GetCountryID(), -1) << "null reads -1";
    front.SetCountryID(2);
    EXPECT_EQ(front.GetCountryID(), 2);
    // Setting -1 sends null to the query, the reverse of reading null as -1 above, and so lifts
    // the country filter.
    front.SetCountryID(-1);
    EXPECT_TRUE(static_cast<TdmHolidays*>(front.GetDataModule())->qryViewHolidays->ParamByName(QStringLiteral("CountryID")).IsNull());
    EXPECT_TRUE(front.GetStartDate()->GetIsNull());
    auto start = std::make_shared<TNullDateTime>();
    // The first argument is the null flag, so false marks the date as present. A newly made
    // TNullDateTime is null, which is how the bound is cleared below.
    start->SetDateTime(false, rtl::EncodeDate(2024, 3, 1));
    front.SetStartDate(start);
    EXPECT_EQ(ToQt(front.GetStartDate()), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    front.SetStartDate(std::make_shared<TNullDateTime>());
    EXPECT_TRUE(front.GetStartDate()->GetIsNull());

    // The entry put in beforehand shows that GetHolidays appends and does not clear the list.
    QStringList dates{QStringLiteral("kept")};
    // The end is the last millisecond of the year, so a holiday on 31 December would still fall
    // inside. The holiday of 2023 is left out and the others come in date order.
    front.GetHolidays(rtl::EncodeDate(2024, 1, 1), rtl::EncodeDateTime(2024, 12, 31, 23, 59, 59, 999), dates);
    EXPECT_EQ(dates, (QStringList{"kept", "2024/01/01", "2024/03/21", "2024/12/25"}));
    EXPECT_FALSE(view->Active()) << "closed afterwards";

    // A closed list is opened and closed again; an open one stays on its row.
    auto names = std::make_shared<TOrvoVanillaOwnedItemList>([] { return IInterfacePtr(std::make_shared<TIdentityDescription>()); });
    // Three items and not four: the bounds that GetHolidays set for 2024 are still in force, so
    // the holiday of 2023 stays out.
    front.GetViewedHolidays(*names);
    ASSERT_EQ(names->Count(), 3);
    EXPECT_EQ(IntfCast<IIdentityDescription>(names->Item(1))->getId(), 3);
    EXPECT_EQ(IntfCast<IIdentityDescription>(names->Item(1))->getDescription(), QStringLiteral("Independence Day"));
    EXPECT_FALSE(view->Active());
    // Country 1 has two holidays in 2024, numbers 1 and 2. They are added to the three items
    // already in the list, which gives five.
    front.SetCountryID(1);
    front.LoadViewDataSet();
    // The cursor is put on the last row, holiday 2, so the check after the call can tell whether
    // reading the names moved it.
    view->Last();
    front.GetViewedHolidays(*names);
    EXPECT_EQ(names->Count(), 5);
    ASSERT_TRUE(view->Active());
    EXPECT_EQ(view->FieldByName(QStringLiteral("HolidayID")).AsInteger(), 2);

    db::DataSet* services = front.GetHolidayServicesDataSet();
    db::Query* q = static_cast<TdmHolidays*>(front.GetDataModule())->qryViewHolidayServices;
    // Yes and No are sent as true and false. None and Both are sent as null, so the query gets no
    // status to filter by in either case.
    const struct {
        TOrvoYesNoBothNone Status;
        QVariant Sent;
    } statuses[] = {{TOrvoYesNoBothNone::ynbnYes, true},
                    {TOrvoYesNoBothNone::ynbnNo, false},
                    {TOrvoYesNoBothNone::ynbnNone, {}},
                    {TOrvoYesNoBothNone::ynbnBoth, {}}};
    for (const auto& s : statuses) {
        front.SyncViewHolidayServices(1, -1, s.Status);
        EXPECT_TRUE(services->Active());
        EXPECT_EQ(q->ParamByName(QStringLiteral("activeStatus")).Value(), s.Sent) << int(s.Status);
        EXPECT_TRUE(q->ParamByName(QStringLiteral("countryID")).IsNull());
    }
    // A holiday ID of 0 means that there is no holiday to show services for: the data set is
    // closed even though a country and a status are given.
    front.SyncViewHolidayServices(0, 1, TOrvoYesNoBothNone::ynbnYes);
    EXPECT_FALSE(services->Active());
}

TEST_F(HolidayTest, TheEditorKeepsWholeDaysAndTakesTheNameFromThePicker)
{
    // The stored holiday gets a time of 15:30, so that loading and saving it shows what the editor
    // does with the time of day.
    Db().ExecSQL(QStringLiteral("update dbo.Holiday set DT = '2024-05-01T15:30:00.000' where HolidayID = 3"));
    std::unique_ptr<TfmHoliday> form(TfmBasic::Create<TfmHoliday>());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Holiday"));
    EXPECT_EQ(form->lebDescription->Label()->text(), QStringLiteral("Description: "));
    EXPECT_EQ(form->dtpDate->displayFormat(), QStringLiteral("yyyy/MM/dd"));
    EXPECT_TRUE(form->dtpDate->calendarPopup());
    ASSERT_EQ(form->clbCountries->count(), 2);
    EXPECT_EQ(form->clbCountries->item(0)->text(), QStringLiteral("South Africa"));
    EXPECT_EQ(form->clbCountries->item(1)->text(), QStringLiteral("Namibia"));
    // The visible buttons are listed in order with a bar for a separator, so a hidden button that
    // leaves its separator behind would be noticed.
    QStringList tools;
    for (QAction* a : form->tbMain->actions())
        if (a->isVisible())
            tools << (a->isSeparator() ? QStringLiteral("|") : a->text());
    EXPECT_EQ(tools, (QStringList{"&Save", "&Cancel", "|", "&Undo"})) << "no preview and no separator before it";

    // The form drops the 18:45 as soon as the date is set, so GetDate returns midnight.
    form->SetDate(rtl::EncodeDateTime(2024, 6, 16, 18, 45, 0, 0));
    EXPECT_EQ(form->GetDate(), rtl::EncodeDate(2024, 6, 16));

    form->Load(3);
    EXPECT_EQ(form->dtpDate->date(), QDate(2024, 5, 1));
    EXPECT_EQ(form->lebDescription->Edit()->text(), QStringLiteral("Independence Day"));
    EXPECT_EQ(form->clbCountries->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(form->clbCountries->item(1)->checkState(), Qt::Checked);

    // The answers are used in order: the first opening of the list is cancelled and the second
    // chooses Christmas Day.
    uitest::ModalResponder modal;
    modal.RejectDialog(QStringLiteral("Holiday Descriptions"));
    modal.ExpectDialog<TfmViewHolidayDescriptions>([](TfmViewHolidayDescriptions& p) {
        p.cboSearchText->setEditText(QStringLiteral("%"));
        p.actRefresh->Execute();
        ASSERT_TRUE(p.DataSource()->Locate(QStringLiteral("HolidayDescriptionId"), 2));
        p.actSelect->Execute();
    });
    form->actSelectDescription->Execute();
    EXPECT_EQ(form->GetHolidayDescriptionID(), 3) << "cancelled";
    // The button in the edit leads to the same list as actSelectDescription, and this time the
    // choice replaces ID 3 with 2.
    form->lebDescription->ButtonClick();
    EXPECT_EQ(form->GetHolidayDescriptionID(), 2);
    EXPECT_EQ(form->lebDescription->Edit()->text(), QStringLiteral("Christmas Day"));

    // Namibia is already checked from the loaded row, so checking South Africa makes the two flags
    // add up to 2 in the last check.
    form->clbCountries->item(0)->setCheckState(Qt::Checked);
    form->SetRemainOpenAfterSave(true);
    form->actSave->Execute();
    // The date was not touched in the form, yet the stored 15:30 becomes midnight, because the
    // editor writes back the whole day it shows.
    EXPECT_EQ(db::VarToDateTime(Cell(QStringLiteral("select DT from dbo.Holiday where HolidayID = 3"))), rtl::EncodeDate(2024, 5, 1))
        << "the time of day is cut off";
    EXPECT_EQ(Cell(QStringLiteral("select HolidayDescriptionId from dbo.Holiday where HolidayID = 3")).toInt(), 2);
    EXPECT_EQ(Cell(QStringLiteral("select Country_SA + Country_Nam from dbo.Holiday where HolidayID = 3")).toInt(), 2);
}

TEST_F(HolidayTest, TheListOpensOnTheServersYearWithAllCountriesAndTheYearPartSelected)
{
    std::unique_ptr<TfmViewHolidays> list = NewList();
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Holidays"));
    EXPECT_EQ(list->GetMDIParentForm(), TfmBasic::MainForm());
    EXPECT_EQ(list->lblYear->text(), QStringLiteral("Year:"));
    EXPECT_TRUE(list->dtpYear->Checked());
    // The picker holds the first of January of the server's year. SetUp put the clock on 14 March,
    // so day and month are not simply taken from today.
    EXPECT_EQ(list->dtpYear->Date(), QDate(2024, 1, 1));
    EXPECT_EQ(list->dtpYear->Text(), QStringLiteral("2024"));
    // The window has not been shown, so isVisible would be false in any case. isHidden tells that
    // these boxes were hidden on purpose.
    EXPECT_TRUE(list->cboSearchText->isHidden());
    EXPECT_TRUE(list->cboSearchColumns->isHidden());
    EXPECT_EQ(list->frCountry->lblCaption->text(), QStringLiteral("Country:"));
    QStringList entries;
    for (int i = 0; i < list->frCountry->FComboBox->count(); ++i)
        entries << list->frCountry->FComboBox->itemText(i);
    EXPECT_EQ(entries, (QStringList{"<all>", "Namibia", "South Africa"})) << "only the countries with ID 1 or 2";
    EXPECT_EQ(list->frCountry->FComboBox->currentText(), QStringLiteral("<all>")) << "no default country set";
    EXPECT_EQ(list->GetCountryID(), -1);

    QLineEdit* yearText = list->dtpYear->Edit()->findChild<QLineEdit*>();
    ASSERT_NE(yearText, nullptr);
    // The selection is cleared first, so what is selected at the end must come from the focus
    // event.
    yearText->deselect();
    QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(list->dtpYear->Edit(), &focus);
    // Pending events are run before the check, which lets a selection that is put off until after
    // the focus event take place.
    QCoreApplication::processEvents();
    EXPECT_EQ(yearText->selectedText(), QStringLiteral("2024"));
}

TEST_F(HolidayTest, TheListStartsOnTheDefaultCountryWhenItIsOffered)
{
    // Country 2 is among the filter's entries and is chosen. Country 12 exists in the table but is
    // not offered, so the window falls back to <all> and ID -1.
    const struct {
        const char* Setting;
        const char* Shown;
        int ID;
    } cases[] = {{"2", "Namibia", 2}, {"12", "<all>", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Setting);
        // The row from the pass before has to go, since SetDefaultCountry inserts with the same
        // ID. The window is created after the change because it reads the default when it opens.
        Db().ExecSQL(QStringLiteral("delete from dbo.Defaults where DefaultID = 901"));
        SetDefaultCountry(c.Setting);
        std::unique_ptr<TfmViewHolidays> list = NewList();
        EXPECT_EQ(list->frCountry->FComboBox->currentText(), QString::fromLatin1(c.Shown));
        EXPECT_EQ(list->GetCountryID(), c.ID);
    }
}

TEST_F(HolidayTest, TheYearRunsFromItsFirstToItsLastMillisecondAndAllShowsBothCountryColumns)
{
    std::unique_ptr<TfmViewHolidays> list = NewList();
    ASSERT_TRUE(list->actRefresh->isEnabled());
    // Refresh is what passes the window's filters to the front, so the bounds are checked after
    // it.
    list->actRefresh->Execute();
    TOrvoHolidays& front = list->Holidays();
    EXPECT_EQ(ToQt(front.GetStartDate()), QDateTime(QDate(2024, 1, 1), QTime(0, 0, 0, 0)));
    EXPECT_EQ(ToQt(front.GetEndDate()), QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 999)));
    EXPECT_EQ(front.GetCountryID(), -1);
    // The order is by date and not by ID: 1 January, 21 March, 25 December.
    EXPECT_EQ(ListedIDs(*list), (QList<int>{1, 3, 2}));
    EXPECT_EQ(VisibleTitles(*list), (QStringList{"Date", "DOW", "Day", "South Africa?", "Namibia?"}));
    // The two country columns need a delegate that centres them. Its style option is filled as for
    // painting, so the check sees the alignment the cell is drawn with.
    for (const char* field : {"SouthAfrica", "Namibia"}) {
        const int column = list->dbgView->ColumnOfField(QString::fromLatin1(field));
        auto* centred = dynamic_cast<TCentredColumnDelegate*>(list->dbgView->itemDelegateForColumn(column));
        ASSERT_NE(centred, nullptr) << field;
        QStyleOptionViewItem option;
        centred->initStyleOption(&option, list->dbgView->model()->index(0, column));
        EXPECT_EQ(option.displayAlignment, Qt::AlignCenter) << field;
    }
    for (int c = 0; c < list->dbgView->ColumnCount(); ++c)
        if (list->dbgView->ColumnVisible(c)) {
            // The visible columns have to keep a width between 50 and 150 pixels.
            EXPECT_GE(list->dbgView->ColumnWidth(c), 50) << c;
            EXPECT_LE(list->dbgView->ColumnWidth(c), 150) << c;
        }

    // Holiday 3 belongs to Namibia alone and drops out. With one country chosen, the flag columns
    // would tell nothing new.
    ChooseCountry(*list, QStringLiteral("South Africa"));
    list->actRefresh->Execute();
    EXPECT_EQ(front.GetCountryID(), 1);
    EXPECT_EQ(ListedIDs(*list), (QList<int>{1, 2}));
    EXPECT_EQ(VisibleTitles(*list), (QStringList{"Date", "DOW", "Day"})) << "a chosen country hides the country columns";

    // Unchecking the year sends null for both bounds, so holiday 4 from 2023 joins the list and
    // stands first by date.
    list->dtpYear->SetChecked(false);
    list->actRefresh->Execute();
    EXPECT_TRUE(front.GetStartDate()->GetIsNull());
    EXPECT_TRUE(front.GetEndDate()->GetIsNull());
    EXPECT_EQ(ListedIDs(*list), (QList<int>{4, 1, 2})) << "every year of the chosen country";

    ChooseCountry(*list, QStringLiteral("<all>"));
    list->actRefresh->Execute();
    EXPECT_EQ(ListedIDs(*list), (QList<int>{4, 1, 3, 2}));
    EXPECT_EQ(VisibleTitles(*list).size(), 5);
}

TEST_F(HolidayTest, ANewHolidayStartsOnTodaysDayAndMonthInTheListsYear)
{
    std::unique_ptr<TfmViewHolidays> list = NewList();
    // The year comes from the picker, while day and month come from the server clock: 2025 and 14
    // March give 2025-03-14.
    list->dtpYear->SetDate(QDate(2025, 1, 1));
    list->actRefresh->Execute();

    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmHoliday>([](TfmHoliday& d) {
        EXPECT_EQ(d.dtpDate->date(), QDate(2025, 3, 14));
        EXPECT_EQ(d.GetHolidayDescriptionID(), -1);
        d.SetHolidayDescriptionID(1);
        d.clbCountries->item(0)->setCheckState(Qt::Checked);
        d.clbCountries->item(1)->setCheckState(Qt::Checked);
        d.actSave->Execute();
    });
    list->actInsertRec->Execute();
    // The row is found by the offered date, which the dialog did not change. A sum of 2 means that
    // both country flags are set.
    EXPECT_EQ(Cell(QStringLiteral("select Country_SA + Country_Nam from dbo.Holiday where date(DT) = '2025-03-14'")).toInt(), 2);
    EXPECT_EQ(ListedIDs(*list).size(), 1) << "the list reloads after OK";

    // A stored holiday is loaded again on showing: its own date.
    ASSERT_TRUE(list->DataSource()->Locate(QStringLiteral("HolidayID"), ListedIDs(*list).first()));
    // The picker moves to 2030 without a refresh. If editing used the prepared date, the dialog
    // would open on 14 March 2030 and not on the stored day.
    list->dtpYear->SetDate(QDate(2030, 1, 1));
    modal.ExpectDialog<TfmHoliday>([](TfmHoliday& d) {
        EXPECT_EQ(d.dtpDate->date(), QDate(2025, 3, 14));
        d.reject();
    });
    list->actEditRec->Execute();
}

TEST_F(HolidayTest, TodaysTwentyNinthOfFebruaryRefusesANewHolidayInAYearWithoutIt)
{
    // The clock is changed before the window is created, because the window takes its year from
    // it.
    SetToday(2024, 2, 29);
    std::unique_ptr<TfmViewHolidays> list = NewList();
    list->actRefresh->Execute();
    // 2028 is a leap year and 2025 is not. 2100 can be divided by 4 but is a century that 400 does
    // not divide, so it has no 29 February either.
    const struct {
        int Year;
        QDate Offered;   // invalid: refused
    } cases[] = {{2025, {}}, {2028, QDate(2028, 2, 29)}, {2100, {}}};
    uitest::ModalResponder modal;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Year);
        list->dtpYear->SetDate(QDate(c.Year, 1, 1));
        if (!c.Offered.isValid()) {
            // No dialog is expected in these years, so the refusal has to come before the editor
            // opens.
            EXPECT_EQ(orvotest::ErrorOf([&] { list->actInsertRec->Execute(); }),
                      QStringLiteral("There is no 29 February in %1: choose a leap year to add a holiday today.").arg(c.Year));
            continue;
        }
        modal.ExpectDialog<TfmHoliday>([&](TfmHoliday& d) {
            EXPECT_EQ(d.dtpDate->date(), c.Offered);
            d.reject();
        });
        list->actInsertRec->Execute();
    }
    // The one dialog queued, for 2028, has been used, so that insert did open the editor.
    EXPECT_TRUE(modal.Done());

    // An existing holiday still opens with its own date.
    list->dtpYear->SetDate(QDate(2025, 1, 1));
    // The grid still holds the rows of 2024, because the year was changed without a refresh, so
    // holiday 3 can be found.
    ASSERT_TRUE(list->DataSource()->Locate(QStringLiteral("HolidayID"), 3));
    modal.ExpectDialog<TfmHoliday>([](TfmHoliday& d) {
        EXPECT_EQ(d.dtpDate->date(), QDate(2024, 3, 21));
        d.reject();
    });
    // Editing goes through although today's day does not exist in the chosen year: the check for
    // 29 February concerns new holidays alone.
    list->actEditRec->Execute();
}

// The menu test has a fixture of its own because MenuRowTest brings the row check with it; the
// holiday rows of the other fixture are not needed to open the windows.
class HolidayMenuTest : public orvotest::MenuRowTest {};

TEST_F(HolidayMenuTest, BothHolidayWindowsOpenFromTheirMenuRows)
{
    // Each row gives the menu action, its security ID, the window class and the title expected.
    // The ID 278 is the right that the other fixture grants its user.
    ExpectRowsOpenTheirWindows({
        {"secHolidayDescriptions", 285, "TfmViewHolidayDescriptions", "Holiday Descriptions"},
        {"secHolidays", 278, "TfmViewHolidays", "Holidays"},
    });
}

} // namespace
