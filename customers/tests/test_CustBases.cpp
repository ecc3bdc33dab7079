// The customer-bound bases: the edit form's account header read from the
// customer at the show (and hidden, once, for a customer without one), and
// the frame base's customer ID.
#include "customers_fixture.h"
#include "customers/bases/fm_BasicDBEditCust.h"
#include "customers/bases/fr_CustInfo.h"
#include "customers/front/un_OrvoCustomers.h"
#include "core/data/un_DataInterface.h"
#include "testing/CaseNames.h"
#include "testing/ui/ModalResponder.h"

#include <QFrame>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace customerstest;

namespace {

// The least edit form over the base: a new customer record, nothing to load.
class TfmCustBoundEdit : public TfmBasicDBEditCust {
public:
    // Names the data module class and the interface the form works through; NewForm then reaches
    // that module with DataModule().
    TfmBasicDBEditDef GetDefinition() const override { return {DataInterfaceClassOf<TOrvoCustomers>(), IOrvoCustomer::IID}; }
};

// NewForm builds a form bound to a customer but not yet shown, and ShowAndLook shows it modally
// and checks it from inside. The split matters because the header is filled at the show, so the
// customer ID has to be set before it.
class CustBoundFormTest : public CustomerTest {
protected:
    void SetUp() override
    {
        CustomerTest::SetUp();
        // 501 has both a number and a name; 502 has a name and a null number, the case where the
        // header must stay although one value is missing.
        Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo) values "
                                    "(501, 'Acme Trading', 'ACM001'), (502, 'Nameless Numbers', null)"));
    }
    // The caller owns the form. Insert mode comes first so that no existing record is needed, and
    // the fixed height of 400 is the baseline for the tests that measure how far the form shrinks.
    std::unique_ptr<TfmCustBoundEdit> NewForm(int CustID)
    {
        std::unique_ptr<TfmCustBoundEdit> form(TfmBasic::Create<TfmCustBoundEdit>());
        form->DataModule()->SetDataMode(TUpdateKind::ukInsert);
        form->SetCustomerID(CustID);
        form->resize(600, 400);
        return form;
    }
    // Shows the form modally; What looks at it while it is up.
    static void ShowAndLook(TfmCustBoundEdit& Form, std::function<void(TfmCustBoundEdit&)> What = {})
    {
        // The responder has to be armed before ShowModal, which does not return until the dialog
        // is closed.
        uitest::ModalResponder modal;
        // The dialog is expected as the base class, so the handler casts it back down; that holds
        // because the only form shown here is the TfmCustBoundEdit passed in.
        modal.ExpectDialog<TfmBasicDBEditCust>([What](TfmBasicDBEditCust& Shown) {
            if (What)
                What(static_cast<TfmCustBoundEdit&>(Shown));
            // Ends the modal loop; without it ShowModal would not return to the test.
            Shown.reject();
        });
        Form.ShowModal();
    }
};

struct HeaderCase {
    std::string Name;
    int CustID;
    QString AcctNo;
    QString AcctName;
};

class CustBoundHeaderTest : public CustBoundFormTest, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(CustBoundHeaderTest, TheHeaderShowsTheCustomersNumberAndNameAtTheShow)
{
    const HeaderCase& c = GetParam();
    auto form = NewForm(c.CustID);
    ShowAndLook(*form, [&](TfmCustBoundEdit& Shown) {
        EXPECT_FALSE(Shown.pnlTop->isHidden());
        EXPECT_FALSE(Shown.bvlTop->isHidden());
        EXPECT_EQ(Shown.edtAccountNo->text(), c.AcctNo);
        EXPECT_EQ(Shown.edtAccountName->text(), c.AcctName);
        // A header that stays leaves the form at the height NewForm gave it.
        EXPECT_EQ(Shown.height(), 400);
    });
    EXPECT_TRUE(form->edtAccountNo->isReadOnly());
    EXPECT_TRUE(form->edtAccountName->isReadOnly());
}

INSTANTIATE_TEST_SUITE_P(Customers, CustBoundHeaderTest,
                         ::testing::Values(HeaderCase{"NumberAndName", 501, "ACM001", "Acme Trading"},
                                           HeaderCase{"NameWithoutNumber", 502, "", "Nameless Numbers"}),
                         orvotest::CaseName());

class CustBoundNoHeaderTest : public CustBoundFormTest, public ::testing::WithParamInterface<int> {};

TEST_P(CustBoundNoHeaderTest, ACustomerWithoutNumberOrNameHidesTheHeaderOnceAndShortensTheForm)
{
    auto form = NewForm(GetParam());
    // Taken before the show, while the panel is not yet hidden. It is the amount the form should
    // lose: with a hint of 50 the height goes from 400 to 350.
    const int header = form->pnlTop->sizeHint().height();
    // With a hint of 0 the height checks below would hold even if the form never shrank.
    ASSERT_GT(header, 0);
    ShowAndLook(*form, [&](TfmCustBoundEdit& Shown) {
        EXPECT_TRUE(Shown.pnlTop->isHidden());
        EXPECT_TRUE(Shown.bvlTop->isHidden());
        EXPECT_EQ(Shown.height(), 400 - header);
    });
    // The same form is shown again with the header already hidden; a second subtraction would give
    // 400 minus twice the header.
    ShowAndLook(*form, [&](TfmCustBoundEdit& Shown) { EXPECT_EQ(Shown.height(), 400 - header) << "not shrunk twice"; });

    form->ShowCustomerHeader();
    // The form is closed by now, so isVisible() would be false for its children in any case;
    // isHidden() tells whether the panel itself was hidden.
    EXPECT_FALSE(form->pnlTop->isHidden());
    EXPECT_FALSE(form->bvlTop->isHidden());
    EXPECT_EQ(form->height(), 400);
    form->ShowCustomerHeader();
    EXPECT_EQ(form->height(), 400) << "not grown twice";
}

// Test names may hold only letters, digits and underscores, so -1 cannot serve as a name itself
// and the sign picks a word instead.
INSTANTIATE_TEST_SUITE_P(Customers, CustBoundNoHeaderTest, ::testing::Values(-1, 4242),
                         [](const auto& Info) { return Info.param < 0 ? std::string("NewCustomer") : std::string("UnknownCustomer"); });

TEST_F(CustBoundFormTest, TheCustomerIDIsKeptUntilChanged)
{
    auto form = NewForm(501);
    EXPECT_EQ(form->GetCustomerID(), 501);
    form->SetCustomerID(502);
    EXPECT_EQ(form->GetCustomerID(), 502);
    // This form is never shown, so the name can only come from this direct call, which reads the
    // customer set last.
    form->LoadCustomerHeader();
    EXPECT_EQ(form->edtAccountName->text(), QStringLiteral("Nameless Numbers"));
}

// A frame base that counts its loads.
class TfrCountingCustInfo : public TfrCustInfo {
public:
    using TfrCustInfo::Load;
    // Counts instead of loading. The using-declaration above is needed because this override would
    // otherwise hide the base's Load with an ID.
    void Load() override { ++Loads; }
    int Loads = 0;
};

TEST(CustInfoFrame, StartsWithoutACustomerAndTheLoadWithAnIDStoresItThenLoads)
{
    std::unique_ptr<TfrCustInfo> base(TfrBasic::Create<TfrCustInfo>());
    EXPECT_EQ(base->GetCustID(), -1);
    base->Load(17);
    EXPECT_EQ(base->GetCustID(), 17);

    std::unique_ptr<TfrCountingCustInfo> counting(TfrBasic::Create<TfrCountingCustInfo>());
    // The base's Load with an ID stores 23 and then calls the virtual Load() once, which lands in
    // the counter.
    counting->Load(23);
    EXPECT_EQ(counting->GetCustID(), 23);
    EXPECT_EQ(counting->Loads, 1);
}

} // namespace
