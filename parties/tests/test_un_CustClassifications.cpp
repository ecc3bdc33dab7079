// The customer classification lookups over a fresh database: the origin
// windows' round trip, the profile records, and the two picker frames of the
// customer window.
#include "testing/FreshDatabase.h"
#include "parties/classification/fm_CustOrigins.h"
#include "parties/classification/fr_SelectCPAconsumerType.h"
#include "parties/classification/fr_SelectCustCompanyType.h"
#include "parties/un_PartiesInit.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/functions/un_HelperSeams.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "shell/base/un_SecureAction.h"
#include "testing/ui/ModalResponder.h"
#include "testing/ScopedHook.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Fixture for the origin, profile and picker tests. gtest builds a new fixture object for each
// test, so the members below are set up anew each time, and a test has to insert the rows it
// expects to find.
class CustClassificationTest : public OrvoDbTest {
protected:
    // gtest calls this once, before the first test of the suite, so the domain classes are
    // registered by the time a test asks the factory for a profile record.
    static void SetUpTestSuite() { RegisterPartiesDomainClasses(); }
    // Answers each settings lookup with a null string, so no stored setting can shape how the
    // windows start. As a member it is in place before SetUp and is destroyed after TearDown.
    orvotest::ScopedHook<decltype(THelperSeams::ReadSetting)> FNoSettings{THelperSeams::ReadSetting,
                                                                        [](const QString&) { return QString(); }};
    QVariant Cell(const QString& SQL) { return Db().ExecSQLScalar(SQL); }
    static TOrvoDomainObjectFactory& Factory() { return TOrvoDomainObjectFactory::GetInstance(); }
    // Keeps the display order, so one comparison checks both the contents and the sorting of a
    // combo box.
    static QStringList Entries(QComboBox* Combo)
    {
        QStringList texts;
        for (int i = 0; i < Combo->count(); ++i)
            texts << Combo->itemText(i);
        return texts;
    }
};

TEST_F(CustClassificationTest, OriginListEditsAndAddsOriginsUnderTheSaveSecurityID)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.CustomerOrigin (CustomerOriginID, description) values (1, 'Referral'), (2, 'Web')"));
    std::unique_ptr<TfmViewCustOrigins> list(TfmBasic::Create<TfmViewCustOrigins>());
    EXPECT_EQ(list->DataModule()->GetTableName(), QStringLiteral("MinSearchLen_CustomerOrigin"));
    list->SetSearchColumn(QStringLiteral("Description"));
    // The percent sign is the SQL wildcard, so the refresh brings back both seeded origins.
    list->cboSearchText->setEditText(QStringLiteral("%"));
    list->actRefresh->Execute();
    ASSERT_EQ(list->DataSource()->RecordCount(), 2);
    // Editing works on the list's current record, so the cursor has to stand on origin 2 before
    // actEditRec runs.
    ASSERT_TRUE(list->DataSource()->Locate(QStringLiteral("ID"), 2));

    uitest::ModalResponder modal;
    // The expectation is set before the action that opens the dialog, because the lambda has to
    // play the user while that action is still running.
    modal.ExpectDialog<TfmCustOrigin>([](TfmCustOrigin& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Customer Origin"));
        EXPECT_EQ(d.lblDescription->text(), QStringLiteral("Description:"));
        EXPECT_EQ(d.actSave->GetSecurityID(), 212);
        EXPECT_EQ(d.edtDescription->text(), QStringLiteral("Web"));
        d.edtDescription->setText(QStringLiteral("Web site"));
        d.actSave->Execute();
    });
    list->actEditRec->Execute();
    EXPECT_EQ(Cell(QStringLiteral("select description from dbo.CustomerOrigin where CustomerOriginID = 2")).toString(), QStringLiteral("Web site"));

    modal.ExpectDialog<TfmCustOrigin>([](TfmCustOrigin& d) {
        d.edtDescription->setText(QStringLiteral("Trade show"));
        d.actSave->Execute();
    });
    list->actInsertRec->Execute();
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.CustomerOrigin where description = 'Trade show'")).toInt(), 1);
    // Besides finding the new row, this moves the cursor to it, which is the record that actSelect
    // then picks.
    ASSERT_TRUE(list->DataSource()->Locate(QStringLiteral("Description"), QStringLiteral("Trade show"))) << "the list reloads";
    list->actSelect->Execute();
    EXPECT_EQ(list->GetSelectedText(), QStringLiteral("Trade show"));
    // The insert assigned this ID; 1 and 2 were already taken by the seeded origins.
    EXPECT_GT(list->GetSelectedID(), 2);
}

TEST_F(CustClassificationTest, ProfilesReadAndWriteTheirOwnColumns)
{
    // Precedence and custProfilePrecedenceId get different values, 2 and 1, so that reading or
    // writing the wrong one of the two shows up.
    Db().ExecSQL(QStringLiteral("insert into dbo.CustProfileBusiness (ID, Description, Precedence, custProfilePrecedenceId) values "
                                "(1, 'Corporate', 2, 1)"));
    Db().ExecSQL(QStringLiteral("insert into dbo.CustProfileVolume (ID, amountFrom, amountTo, description) values "
                                "(1, 0, 999.9999, 'Small')"));
    auto business = Factory().Create<IOrvoCustProfileBusiness>();
    business->Load(1);
    EXPECT_EQ(business->GetDescription(), QStringLiteral("Corporate"));
    EXPECT_EQ(business->GetPrecedence(), 2);
    business->SetPrecedence(3);
    business->Save();
    // Joining both columns shows in one read that the save changed Precedence from 2 to 3 and left
    // its neighbour at 1.
    EXPECT_EQ(Cell(QStringLiteral("select Precedence || '|' || custProfilePrecedenceId from dbo.CustProfileBusiness")).toString(),
              QStringLiteral("3|1"));

    auto volume = Factory().Create<IOrvoCustProfileVolume>();
    volume->Load(1);
    // The raw form counts ten-thousandths: 999.9999 times 10000 is 9999999. Comparing it avoids
    // any floating-point rounding.
    EXPECT_EQ(volume->GetAmountTo(), rtl::Currency::FromRaw(9999999));
    auto copy = Factory().Create<IOrvoCustProfileVolume>();
    copy->Copy_(*volume);
    // The copy takes over the ID as well, so it stands for the same stored record and not for a
    // new one.
    EXPECT_EQ(copy->GetID(), 1);
    EXPECT_EQ(copy->GetDescription(), QStringLiteral("Small"));
    EXPECT_EQ(copy->GetAmountTo(), volume->GetAmountTo());

    TOrvoCustProfileBusinesses front;
    TOrvoIDStringList list;
    front.GetEntities(list);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetDescriptionValue(0), QStringLiteral("Corporate"));
}

TEST_F(CustClassificationTest, CpaPickerOffersNoneAmongTheSortedTypesAndSelectsTheFirst)
{
    // The order matters, as both passes share one database: the first needs the table empty, the
    // second fills it before making its picker.
    for (const bool empty : {true, false}) {
        SCOPED_TRACE(empty);
        if (!empty)
            Db().ExecSQL(QStringLiteral("insert into dbo.CPAConsumerType (id, Description, UseCPA) values (1, 'Juristic', 0), (2, 'consumer', 1)"));
        std::unique_ptr<TfrSelectCPAconsumerType> picker(TfrBasic::Create<TfrSelectCPAconsumerType>());
        EXPECT_EQ(picker->lblCaption->text(), QStringLiteral("Type:"));
        // The expected order ignores case. A plain character comparison would put the capital J of
        // Juristic before consumer.
        EXPECT_EQ(Entries(picker->FComboBox), empty ? QStringList{"<none>"} : (QStringList{"<none>", "consumer", "Juristic"}));
        ASSERT_NE(picker->GetSelected(), nullptr);
        // The none entry is an item of its own with ID -1, so an untouched picker returns an
        // object here and not null.
        EXPECT_EQ(picker->GetSelected()->getId(), -1);
        if (!empty) {
            IIdentityDescriptionPtr item;
            picker->GetItems()->SelectID(1, item);
            EXPECT_EQ(picker->FComboBox->currentText(), QStringLiteral("Juristic"));
        }
    }
}

// This picker has no none entry: until a type is selected GetSelected returns null, which a caller
// must expect.
TEST_F(CustClassificationTest, CompanyTypePickerListsTheTypesWithNothingSelected)
{
    std::unique_ptr<TfrSelectCustCompanyType> none(TfrBasic::Create<TfrSelectCustCompanyType>());
    EXPECT_EQ(none->lblCaption->text(), QStringLiteral("Company Type:"));
    EXPECT_EQ(none->FComboBox->count(), 0);
    EXPECT_EQ(none->GetSelected(), nullptr);

    Db().ExecSQL(QStringLiteral("insert into dbo.companyType (id, description) values (1, 'Trust'), (2, 'Close corporation')"));
    // A new picker is made after the insert, and no load call follows, so the rows have to be
    // there first.
    std::unique_ptr<TfrSelectCustCompanyType> picker(TfrBasic::Create<TfrSelectCustCompanyType>());
    // Trust was inserted first but is listed second, so the order comes from the description and
    // not from the ID.
    EXPECT_EQ(Entries(picker->FComboBox), (QStringList{"Close corporation", "Trust"}));
    EXPECT_EQ(picker->GetSelected(), nullptr);
    IIdentityDescriptionPtr item;
    picker->GetItems()->SelectID(1, item);
    EXPECT_EQ(picker->GetSelected()->getDescription(), QStringLiteral("Trust"));
}

} // namespace
