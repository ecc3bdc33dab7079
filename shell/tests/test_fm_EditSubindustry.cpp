// The sub-industry dialog as its callers use it, and the customer geocode reader.
#include "testing/FreshDatabase.h"
#include "database/BackOfficeDatabase.h"
#include "shell/lookups/dm_GeoCodingDatabase.h"
#include "shell/lookups/fm_EditSubindustry.h"
#include "platform/data/DataSet.h"
#include "testing/ui/ModalResponder.h"
#include "shell/base/un_SecureAction.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

// Drives the sub-industry dialog the way a caller does: it hands over a list and starting values,
// shows the dialog, then reads back the text, index and object. The list pairs names with
// addresses of records the fixture owns, so the chosen object is compared by identity. A second
// fixture stores customer rows in a database and checks the coordinates read for full, null and
// absent entries.
struct TIndustry {
    int ID;
};

class SubIndustryDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Dialog.reset(TfmBasic::Create<TfmEditSubindustry>());
        rtl::TStringList industries;
        industries.AddObject(QStringLiteral("Mining"), &Mining);
        industries.AddObject(QStringLiteral("Retail"), &Retail);
        // The list is a local that ends with SetUp, while the tests still count and read its
        // entries through the dialog afterwards.
        Dialog->SetIndustryList(industries);
    }
    // Declared before Dialog, so the records outlive it; the dialog's list holds their addresses.
    TIndustry Mining{1}, Retail{2};
    std::unique_ptr<TfmEditSubindustry> Dialog;
};

TEST_F(SubIndustryDialogTest, SaveReturnsTheTextAndTheChosenIndustrysObject)
{
    EXPECT_EQ(Dialog->windowTitle(), QStringLiteral("Sub-industry"));
    EXPECT_EQ(Dialog->secaSave->text(), QStringLiteral("Save"));
    EXPECT_EQ(Dialog->secaCancel->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(Dialog->secaSave->GetSecurityID(), -1);
    Dialog->SetSubIndustry(QStringLiteral("Gold"));
    Dialog->SetSelectedIndex(0);
    uitest::ModalResponder modal;
    // Queued before ShowModal, which does not return until the callback has closed the dialog.
    modal.ExpectDialog<TfmEditSubindustry>([](TfmEditSubindustry& d) {
        EXPECT_EQ(d.edtDescription->text(), QStringLiteral("Gold"));
        EXPECT_EQ(d.cboSubindustry->currentText(), QStringLiteral("Mining"));
        d.edtDescription->setText(QStringLiteral("Convenience stores"));
        // Moves from index 0 to 1, so the values read afterwards cannot be the ones set
        // beforehand.
        d.cboSubindustry->setCurrentIndex(1);
        d.secaSave->Execute();
    });
    ASSERT_EQ(Dialog->ShowModal(), ui::ModalResult::mrOk);
    EXPECT_EQ(Dialog->GetSubIndustry(), QStringLiteral("Convenience stores"));
    EXPECT_EQ(Dialog->GetSelectedIndex(), 1);
    EXPECT_EQ(Dialog->SelectedObjectAs<TIndustry>(), &Retail);
    EXPECT_EQ(Dialog->GetIndustryList().Count(), 2);
    EXPECT_EQ(Dialog->GetIndustryList().ObjectAs<TIndustry>(0), &Mining);
}

TEST_F(SubIndustryDialogTest, CancelAndNoChoiceGoBackUnvalidated)
{
    // Index -1 means no choice, and the selected object is then null.
    Dialog->SetSelectedIndex(-1);
    EXPECT_EQ(Dialog->GetSelectedObject(), 0) << "nothing chosen: nil";
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmEditSubindustry>([](TfmEditSubindustry& d) {
        d.edtDescription->setText(QStringLiteral("typed"));
        d.secaCancel->Execute();
    });
    EXPECT_EQ(Dialog->ShowModal(), ui::ModalResult::mrCancel);
    modal.ExpectDialog<TfmEditSubindustry>([](TfmEditSubindustry& d) {
        d.edtDescription->clear();
        d.secaSave->Execute();
    });
    EXPECT_EQ(Dialog->ShowModal(), ui::ModalResult::mrOk) << "an empty text and no industry are the caller's to judge";
    EXPECT_EQ(Dialog->GetSubIndustry(), QString());
    EXPECT_EQ(Dialog->GetSelectedObject(), 0);
}

class GeocodeReaderTest : public OrvoDbTest {
protected:
    static void SetUpTestSuite() { RegisterBackOfficeDatabase(); }
};

TEST_F(GeocodeReaderTest, ReadsTheCustomersCoordinatesOrZeroes)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.CustomerGeocoding (CustID, Latitude, Longitude) values "
                                "(1, -33.9249, 18.4241), (2, null, null)"));
    TdmGeoCodingDatabase dm;
    const TLocationCoord2D cape = dm.GetCustomerGeocode(1);
    EXPECT_DOUBLE_EQ(cape.Latitude, -33.9249);
    EXPECT_DOUBLE_EQ(cape.Longitude, 18.4241);
    EXPECT_FALSE(dm.qryCustomerGeocoding->Active()) << "closed after reading";
    // Two ways of having no position: customer 2 has a row with null columns, customer 99 has no
    // row. Both give 0.0 for each coordinate.
    for (int missing : {2, 99}) {
        const TLocationCoord2D none = dm.GetCustomerGeocode(missing);
        EXPECT_EQ(none.Latitude, 0.0) << missing;
        EXPECT_EQ(none.Longitude, 0.0) << missing;
    }
}

} // namespace
