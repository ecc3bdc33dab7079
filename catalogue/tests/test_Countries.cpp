// Countries over a fresh database: the record's null rules and generic save,
// the value type and its copier, the registry's list and the ID-pattern list,
// the editor's VAT box and its length limits, and the list window as a child and as the picker.
#include "testing/FreshDatabase.h"
#include "testing/ScopedHook.h"
#include "catalogue/countries/dm_Countries.h"
#include "catalogue/countries/fm_Country.h"
#include "catalogue/countries/fm_ViewCountries.h"
#include "catalogue/countries/un_Countries.h"
#include "catalogue/ptts/fm_PTT.h"
#include "catalogue/un_CatalogueInit.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_HelperSeams.h"
#include "core/lists/un_IDStringList.h"
#include "core/registry/un_Registry.h"
#include "core/registry/un_RegistryItems.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Variants.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ui_DataGrid.h"
#include "shell/base/un_SecureAction.h"
#include "shell/startup/fm_Main.h"
#include "testing/QtPrint.h"
#include "testing/ui/ModalResponder.h"

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Country data is followed from the stored row up to the windows. The fixture puts three rows into
// dbo.Country, and the tests reach them through the domain record, the value type in the registry,
// the ID-pattern list, the editor and the list window. What was written is read back with plain
// SQL through Cell, so a check sees the table and not what an object remembers. Lists come back in
// order of description, so Botswana stands first and South Africa last. The window tests queue
// their answers in a ModalResponder before they run the action that opens the dialog.
class CountryTest : public OrvoDbTest {
protected:
    // Registration runs once, before the first test body, while the rows are inserted afresh for
    // each test. NewCountry depends on it, because it asks the factory for an interface and names
    // no class.
    static void SetUpTestSuite()
    {
        RegisterCatalogueDomainClasses();
        RegisterCatalogueForms();
    }
    // A setting read through this seam gives an empty text, so the windows start from their
    // built-in state and not from what a machine has stored. As a member it is in place before
    // SetUp runs.
    orvotest::ScopedHook<decltype(THelperSeams::ReadSetting)> FReadSettingHook{THelperSeams::ReadSetting, [](const QString&) { return QString(); }};
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // The rows are chosen for their edges. 1234.5 needs a thousands separator, 12 has two
        // digits for the pattern test and is the highest ID, and Namibia has null currency texts
        // beside empty but non-null suppliers.
        Db().ExecSQL(QStringLiteral(
            "insert into dbo.Country (countryID, description, currencyCode, currencyDesc, vatPercent, "
            "mainComparativeTelecomSupplier, mainCellularTelecomSupplier) values "
            "(1, 'South Africa', 'R', 'Rand', 15, 'Fixedco', 'Cellco'), "
            "(2, 'Botswana', 'P', 'Pula', 1234.5, null, null), "
            "(12, 'Namibia', null, null, 0, '', '')"));
    }
    QVariant Cell(const QString& SQL) { return Db().ExecSQLScalar(SQL); }
    static IOrvoCountryPtr NewCountry() { return TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCountry>(); }
};

TEST_F(CountryTest, ACountrySavedWithBlankCurrencyTextsStoresNullAndReadsBackEmpty)
{
    auto country = NewCountry();
    ASSERT_TRUE(std::dynamic_pointer_cast<TOrvoCountry>(country));
    // A record that has not been saved carries ID -1; Save replaces it with the ID of the new row.
    EXPECT_EQ(country->GetID(), -1);
    country->SetDescription(QStringLiteral("Lesotho"));
    // Two kinds of blank are tried, a null QString here and two spaces for the description below.
    // Both must reach the table as null.
    country->SetCurrencyCode(QString());
    country->SetCurrencyDesc(QStringLiteral("  "));
    // FromRaw counts in ten-thousandths, so 145000 is 14.5 percent. Working in raw units keeps
    // floating-point rounding out of the comparison.
    country->SetVatPercent(rtl::Currency::FromRaw(145000));
    country->SetMainComparativeTelecomSupplier(QString());
    country->SetMainCellularTelecomSupplier(QStringLiteral("Lescell"));
    country->Save();
    const int id = country->GetID();
    // The fixture's highest ID is 12, so a larger one shows that a new row was made and no
    // existing row was overwritten.
    ASSERT_GT(id, 12);
    const QString row = QStringLiteral(" from dbo.Country where countryID = %1").arg(id);
    EXPECT_TRUE(Cell(QStringLiteral("select currencyCode") + row).isNull());
    EXPECT_TRUE(Cell(QStringLiteral("select currencyDesc") + row).isNull()) << "blank writes null";
    // The suppliers follow another rule than the currency texts: the same empty QString that gave
    // null for currencyCode is stored here as an empty, non-null text.
    EXPECT_FALSE(Cell(QStringLiteral("select mainComparativeTelecomSupplier") + row).isNull()) << "written as given";
    EXPECT_EQ(db::VarToCurrency(Cell(QStringLiteral("select vatPercent") + row)), rtl::Currency::FromRaw(145000));

    // A second object loads the row, so these values must come from the database. The null
    // currency code has to read back as an empty text.
    auto again = NewCountry();
    again->Load(id);
    EXPECT_EQ(again->GetDescription(), QStringLiteral("Lesotho"));
    EXPECT_EQ(again->GetCurrencyCode(), QString());
    EXPECT_EQ(again->GetVatPercent(), rtl::Currency::FromRaw(145000));
    EXPECT_EQ(again->GetMainCellularTelecomSupplier(), QStringLiteral("Lescell"));

    // Saving a loaded record changes its own row: the same ID now holds L where null was stored
    // before.
    again->SetCurrencyCode(QStringLiteral("L"));
    again->Save();
    EXPECT_EQ(Cell(QStringLiteral("select currencyCode") + row).toString(), QStringLiteral("L"));

    // Copy_ takes the ID along with the values, so the copy stands for the same row and not for a
    // new country.
    auto copy = NewCountry();
    copy->Copy_(*again);
    EXPECT_EQ(copy->GetID(), id);
    EXPECT_EQ(copy->GetCurrencyCode(), QStringLiteral("L"));
    EXPECT_EQ(copy->GetVatPercent(), rtl::Currency::FromRaw(145000));
    EXPECT_EQ(copy->GetMainCellularTelecomSupplier(), QStringLiteral("Lescell"));
}

TEST_F(CountryTest, AnUnknownCountryAndADeleteAreRefused)
{
    auto country = NewCountry();
    EXPECT_THROW(country->Load(99), EDataSetIsEmpty);
    country->Load(2);
    // The exception is caught by hand because its text matters too. FAIL ends the test at once if
    // Delete returns normally.
    try {
        country->Delete();
        FAIL() << "deleted";
    } catch (const EOrvoException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Deleting domain objects is prohibited"));
    }
    // Still the three rows of SetUp, so the refused delete removed nothing.
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.Country")).toInt(), 3);
}

TEST_F(CountryTest, TheValueCopierCopiesEveryFieldAndTheRegistryListHoldsEveryCountry)
{
    // The fields get texts that differ from one another, so a field that is left out or swapped
    // with its neighbour by the copier shows up below.
    auto source = std::make_shared<TCountry>(7, QStringLiteral("Zambia"));
    source->setCurrencyCode(QStringLiteral("K"));
    source->setCurrencyDescription(QStringLiteral("Kwacha"));
    source->setVatPercent(16);
    source->setMainComparativeTelecomSupplier(QStringLiteral("Zamtel"));
    source->setMainCellularTelecomSupplier(QStringLiteral("Zamcell"));
    auto copy = std::make_shared<TCountry>();
    // The source comes first and the target second. Both are passed as arguments, although the
    // call is made on the source.
    source->copy(source, copy);
    EXPECT_EQ(copy->getId(), 7);
    EXPECT_EQ(copy->getDescription(), QStringLiteral("Zambia"));
    EXPECT_EQ(copy->getCurrencyCode(), QStringLiteral("K"));
    EXPECT_EQ(copy->getCurrencyDescription(), QStringLiteral("Kwacha"));
    // Currency(16) counts whole units and equals FromRaw(160000), so the two ways of building a
    // value must not be mixed up.
    EXPECT_EQ(copy->getVatPercent(), rtl::Currency(16));
    EXPECT_EQ(copy->getMainComparativeTelecomSupplier(), QStringLiteral("Zamtel"));
    EXPECT_EQ(copy->getMainCellularTelecomSupplier(), QStringLiteral("Zamcell"));

    // The registry is shared by the whole process. Dropping it first makes getCountries read this
    // test's rows, and dropping it again at the end keeps them from reaching a later test.
    TOrvoRegistry::FreeInstance();
    IOwnedItemListPtr countries;
    TOrvoRegistry::getInstance().getCountries(countries);
    ASSERT_EQ(countries->Count(), 3);
    // Item 0 has ID 2 because the order is by description: Botswana (2), Namibia (12), South
    // Africa (1).
    auto first = IntfCast<ICountry>(countries->Item(0));
    EXPECT_EQ(first->getId(), 2);
    EXPECT_EQ(first->getDescription(), QStringLiteral("Botswana"));
    EXPECT_EQ(first->getCurrencyDescription(), QStringLiteral("Pula"));
    // 1234.5 in ten-thousandths is 12345000, so the half survives the way through the registry.
    EXPECT_EQ(first->getVatPercent(), rtl::Currency::FromRaw(12345000));
    auto last = IntfCast<ICountry>(countries->Item(2));
    EXPECT_EQ(last->getDescription(), QStringLiteral("South Africa"));
    EXPECT_EQ(last->getMainComparativeTelecomSupplier(), QStringLiteral("Fixedco"));
    EXPECT_EQ(last->getMainCellularTelecomSupplier(), QStringLiteral("Cellco"));
    TOrvoRegistry::FreeInstance();
}

TEST_F(CountryTest, TheIdPatternListGivesTheCountriesWhoseIdMatches)
{
    TdmCountries countries;
    countries.SearchColumn = QStringLiteral("ID");
    // The brackets stand for one character that is 1 or 2. IDs 1 and 2 fit, and the result is
    // again sorted by description, which puts ID 2 before ID 1.
    countries.SearchText = QStringLiteral("[12]");
    TOrvoIDStringList list;
    countries.GetEntities(list);
    ASSERT_EQ(list.Count(), 2) << "12 does not match a one-character pattern";
    EXPECT_EQ(list.GetDescriptionValue(0), QStringLiteral("Botswana"));
    EXPECT_EQ(list.GetObjectID(0), 2);
    EXPECT_EQ(list.GetDescriptionValue(1), QStringLiteral("South Africa"));
    EXPECT_EQ(list.GetObjectID(1), 1);
}

TEST_F(CountryTest, TheEditorShowsTheVatWithTwoDecimalsAndRefusesAVatThatIsNoNumber)
{
    std::unique_ptr<TfmCountry> form(TfmBasic::Create<TfmCountry>());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Country"));
    EXPECT_EQ(form->actSave->GetSecurityID(), 24);
    // A new country shows a formatted zero before anything is loaded, so the box starts with a
    // text that can be converted.
    EXPECT_EQ(form->edtVatPercent->text(), QStringLiteral("0.00"));
    form->Load(1);
    EXPECT_EQ(form->edtDescription->text(), QStringLiteral("South Africa"));
    EXPECT_EQ(form->edtCurrencyDesc->text(), QStringLiteral("Rand"));
    EXPECT_EQ(form->edtCurrencyCode->text(), QStringLiteral("R"));
    EXPECT_EQ(form->edtVatPercent->text(), QStringLiteral("15.00"));
    EXPECT_EQ(form->edtMainComparativeTelecomSupplier->text(), QStringLiteral("Fixedco"));
    EXPECT_EQ(form->edtMainCellularTelecomSupplier->text(), QStringLiteral("Cellco"));

    // The form is saved twice and its boxes are used after a save, so it has to stay open.
    form->SetRemainOpenAfterSave(true);
    // A valid change goes in together with the bad VAT. If the save wrote part of the record
    // before converting the number, the check on currencyDesc below would find the new text.
    form->edtCurrencyDesc->setText(QStringLiteral("South African rand"));
    form->edtVatPercent->setText(QStringLiteral("fifteen"));
    try {
        form->actSave->Execute();
        FAIL() << "saved";
    } catch (const rtl::EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'fifteen' is not a valid floating point value"));
    }
    EXPECT_EQ(Cell(QStringLiteral("select currencyDesc from dbo.Country where countryID = 1")).toString(), QStringLiteral("Rand"))
        << "nothing is saved";

    // Only the VAT is corrected here. The currency description typed before the failed save must
    // still be in the form, and one more save writes both; 15.5 is stored as raw 155000.
    form->edtVatPercent->setText(QStringLiteral("15.5"));
    form->actSave->Execute();
    EXPECT_EQ(Cell(QStringLiteral("select currencyDesc from dbo.Country where countryID = 1")).toString(),
              QStringLiteral("South African rand"));
    EXPECT_EQ(db::VarToCurrency(Cell(QStringLiteral("select vatPercent from dbo.Country where countryID = 1"))), rtl::Currency::FromRaw(155000));
}

TEST_F(CountryTest, EachEditTakesTheSizeOfTheColumnItFeeds)
{
    std::unique_ptr<TfmCountry> form(TfmBasic::Create<TfmCountry>());
    // The limits are the sizes the text columns are expected to have. For the VAT box the expected
    // value is read from a new QLineEdit, so the case holds whatever Qt's default length is.
    const struct {
        QLineEdit* Edit;
        int Limit;
    } cases[] = {{form->edtDescription, 50},
                 {form->edtCurrencyCode, 10},
                 {form->edtCurrencyDesc, 50},
                 {form->edtMainCellularTelecomSupplier, 50},
                 {form->edtVatPercent, QLineEdit().maxLength()}}; // a money column has no text size
    for (const auto& c : cases)
        EXPECT_EQ(c.Edit->maxLength(), c.Limit) << qPrintable(c.Edit->objectName());

    // Loading fills the same edits, which must not put their limits back to the default.
    form->Load(1);
    EXPECT_EQ(form->edtCurrencyCode->maxLength(), 10) << "kept after a load";
    // QLineEdit cuts a text set from code at its maximum length, so 10000 characters leave 50.
    form->edtDescription->setText(QString(10000, QLatin1Char('x')));
    EXPECT_EQ(form->edtDescription->text().size(), 50);
}

TEST_F(CountryTest, TheListDrawsTheVatWithThousandsAndAddsThroughTheEditor)
{
    EXPECT_TRUE(TfmMain::IsFormClassRegistered(QStringLiteral("TfmViewCountries")));
    std::unique_ptr<TfmViewCountries> list(TfmBasic::Create<TfmViewCountries>());
    EXPECT_EQ(list->windowTitle(), QStringLiteral("View Countries"));
    EXPECT_EQ(list->actEditRec->GetSecurityID(), 24);
    EXPECT_EQ(list->actInsertRec->GetSecurityID(), 24);
    // A lone % matches any text, so the refresh brings in the three rows of the fixture.
    list->cboSearchText->setEditText(QStringLiteral("%"));
    list->actRefresh->Execute();
    ASSERT_EQ(list->DataSource()->RecordCount(), 3);
    EXPECT_EQ(list->DataSource()->Fields(0).FieldName(), QStringLiteral("ID"));
    ui::DataGrid* grid = list->dbgView;
    // Hidden columns are skipped. The data set's first field is ID, yet no ID title is expected
    // among those the user sees.
    QStringList titles;
    for (int c = 0; c < grid->ColumnCount(); ++c)
        if (grid->ColumnVisible(c))
            titles << grid->ColumnTitle(c);
    EXPECT_EQ(titles, (QStringList{"Description", "Currency Code", "Currency Description", "VAT"}));

    // The thousands separator is taken from the current format settings, so the expected text
    // follows the machine's locale in that place.
    const QString thousands = QStringLiteral("1") + rtl::FormatSettings().ThousandSeparator + QStringLiteral("234.50");
    EXPECT_EQ(list->CellText(0, QStringLiteral("Description")), QStringLiteral("Botswana"));
    EXPECT_EQ(list->CellText(0, QStringLiteral("vatPercent")), thousands);
    EXPECT_EQ(list->CellText(2, QStringLiteral("vatPercent")), QStringLiteral("15.00"));

    // The VAT text ends 2 pixels from the cell's right edge at any width.
    list->resize(900, 400);
    // The window is shown so that the grid is laid out and painted before its cells are measured
    // and grabbed.
    list->show();
    const int vat = grid->ColumnOfField(QStringLiteral("vatPercent"));
    for (const int width : {80, 200}) {
        grid->SetColumnWidth(vat, width);
        // Row 2 is South Africa with 15.00. Both visualRect and the grabbed image use the
        // viewport's coordinates, so cell positions serve directly as pixel positions.
        const QRect cell = grid->visualRect(grid->model()->index(2, vat));
        const QImage shot = grid->viewport()->grab().toImage();
        // The background is sampled one pixel inside the left edge at mid-height, a spot that
        // right-aligned text leaves free.
        const QRgb background = shot.pixel(cell.left() + 1, cell.center().y());
        int rightmost = -1;
        // The scan keeps the rightmost column that differs from the background and leaves out the
        // last two, where a grid line could pass for text. With a right edge of 199, columns up to
        // 197 count and the result must be at least 193. If nothing is drawn, -1 fails the check.
        for (int x = cell.left(); x <= cell.right(); ++x)
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                if (shot.pixel(x, y) != background && x < cell.right() - 1)
                    rightmost = std::max(rightmost, x);
        EXPECT_GE(rightmost, cell.right() - 6) << "width " << width;
    }
    list->hide();

    // The search moves to another column and uses P without a wildcard, which fits Botswana's code
    // alone.
    list->cboSearchColumns->setCurrentIndex(list->cboSearchColumns->findText(QStringLiteral("Currency Code")));
    list->cboSearchText->setEditText(QStringLiteral("P"));
    list->actRefresh->Execute();
    ASSERT_EQ(list->DataSource()->RecordCount(), 1);
    EXPECT_EQ(list->CellText(0, QStringLiteral("Description")), QStringLiteral("Botswana"));

    // The answer is queued first because Execute opens a modal dialog and does not return until
    // the dialog is closed.
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmCountry>([](TfmCountry& d) {
        // The VAT box is left as it opens. The last check of this test expects that untouched 0.00
        // to be stored as zero.
        EXPECT_EQ(d.edtVatPercent->text(), QStringLiteral("0.00"));
        d.edtDescription->setText(QStringLiteral("Eswatini"));
        d.edtCurrencyCode->setText(QStringLiteral("E"));
        d.actSave->Execute();
    });
    list->actInsertRec->Execute();
    EXPECT_EQ(Cell(QStringLiteral("select currencyCode from dbo.Country where description = 'Eswatini'")).toString(), QStringLiteral("E"));
    EXPECT_EQ(db::VarToCurrency(Cell(QStringLiteral("select vatPercent from dbo.Country where description = 'Eswatini'"))), rtl::Currency(0));
}

TEST_F(CountryTest, ThePttEditorNamesItsCountryAndPicksOneFromTheCountryList)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.PTT (pttID, description, CountryID) values (1, 'Netco', 1)"));
    // These members are replaceable functions. The assertion stops the test before an empty one is
    // called.
    ASSERT_TRUE(TfmPTT::CountryDescription);
    EXPECT_EQ(TfmPTT::CountryDescription(2), QStringLiteral("Botswana"));
    EXPECT_THROW(TfmPTT::CountryDescription(99), EDataSetIsEmpty);

    uitest::ModalResponder modal;
    // Locate makes Namibia the current row, and actSelect then takes the current row as the
    // choice.
    modal.ExpectDialog<TfmViewCountries>([](TfmViewCountries& p) {
        p.cboSearchText->setEditText(QStringLiteral("%"));
        p.actRefresh->Execute();
        ASSERT_TRUE(p.DataSource()->Locate(QStringLiteral("ID"), 12));
        p.actSelect->Execute();
        EXPECT_EQ(p.GetSelectedText(), QStringLiteral("Namibia"));
    });
    // This second answer serves the second PickCountry call, so one responder covers both a choice
    // and a cancel.
    modal.RejectDialog(QStringLiteral("View Countries"));
    // The ID is passed in and out. It goes from 1 to 12 when a country is chosen, and the
    // cancelled call returns false and must leave the 12 alone.
    int chosen = 1;
    ASSERT_TRUE(TfmPTT::PickCountry(chosen));
    EXPECT_EQ(chosen, 12);
    EXPECT_FALSE(TfmPTT::PickCountry(chosen)) << "cancelled";
    EXPECT_EQ(chosen, 12);
}

} // namespace
