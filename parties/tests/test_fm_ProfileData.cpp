// The profile data value forms over a fresh database, through their real
// controls: the editor of each base type with the text it shows and saves,
// the character filters of the value and e-mail boxes, the e-mail check, the
// type choice with its permission and "..." list, a new value saved twice,
// and the person form's name.
#include "testing/ActingUser.h"
#include "testing/CaseNames.h"
#include "testing/ErrorText.h"
#include "testing/FreshDatabase.h"
#include "testing/PeopleFixture.h"
#include "testing/ScopedHook.h"
#include "testing/ui/ModalResponder.h"
#include "parties/profiledata/fm_ViewProfDataTypes.h"
#include "parties/profilevalues/fm_CustContactProfileData.h"
#include "parties/profilevalues/fm_CustProfileData.h"
#include "parties/un_PartiesInit.h"
#include "core/data/un_DataInterface.h"
#include "core/functions/un_HelperSeams.h"
#include "core/system/un_EmailUtils.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/base/un_SecureAction.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <gtest/gtest.h>

#include <set>

namespace {

// Shared ground for the tests here: SetUp seeds seven profile types and three list entries, the
// helpers store a customer value or open a form on customer 100, and Refused decides which
// permissions are denied. The forms are never shown on screen, so the tests ask isVisibleTo(form),
// which tells whether a control would appear if its form did.
class ProfileDataFormTest : public OrvoDbTest {
protected:
    static void SetUpTestSuite()
    {
        // gtest runs this once for each suite, and the two parameterised suites below inherit it.
        // With all of them in one process the registrations therefore run more than once and have
        // to bear that.
        RegisterPartiesDomainClasses();
        RegisterPartiesForms();
    }
    void SetUp() override
    {
        // Has to come first, because the lines after it already work on Db().
        OrvoDbTest::SetUp();
        orvotest::ActAsAdministrator(Db());
        // The action list is reached through a static accessor and outlives the test, so the check
        // it held is kept here and put back in TearDown.
        SavedCheck = TSecureAction::GetSecureActionList()->GetPermissionCheck();
        // The lambda looks into Refused at every call, so a test can fill the set after SetUp and
        // still have it obeyed. It holds this, which is why it must not stay installed once the
        // fixture is gone.
        TSecureAction::GetSecureActionList()->SetPermissionCheck([this](int ID) { return !Refused.count(ID); });
        // Keeps an address pattern set up by an earlier test from deciding the e-mail checks of
        // this one.
        ResetOrvoEmailPattern();
        // Type ID and base type ID are the same number in each row, so a test that stores type 4
        // gets base type 4. Six types apply to customers, all but Birthday, and four to persons:
        // Newsletter, Nickname, Birthday and Accountant. The counts expected of the type boxes
        // further down come from these flags, so a new row here changes them.
        Db().ExecSQL(QStringLiteral(
            "insert into dbo.ProfDataType (ProfDataTypeID, Name, BaseTypeID, ApplicableCust, ApplicableContact) values "
            "(1, 'Newsletter', 1, 1, 1), (2, 'Staff count', 2, 1, 0), (3, 'Nickname', 3, 1, 1), (4, 'Founded', 4, 1, 0), "
            "(5, 'Birthday', 5, 0, 1), (6, 'Industry', 6, 1, 0), (7, 'Accountant', 7, 1, 1)"));
        // Gold has Mining as its parent, so Industry has two top-level entries and one below them.
        // That is what lets a test tell a list of top-level items from a list of all items.
        Db().ExecSQL(QStringLiteral("insert into dbo.ProfListItem (ProfListItemID, ProfDataTypeID, ParentProfListItemID, Name) values "
                                    "(10, 6, null, 'Mining'), (11, 6, null, 'Retail'), (12, 6, 10, 'Gold')"));
    }
    void TearDown() override
    {
        // Done before the base class tears down, while Refused and the fixture the lambda points
        // to still exist.
        TSecureAction::GetSecureActionList()->SetPermissionCheck(SavedCheck);
        OrvoDbTest::TearDown();
    }

    QVariant Cell(const QString& SQL) { return Db().ExecSQLScalar(SQL); }
    // Writes the row straight to the table, past the form, so a test can store text that the form
    // itself would not write, such as "yes" for a logical type. A null QVariant becomes an SQL
    // null instead of a quoted text. The row just added is found again as the one with the highest
    // ID.
    int StoreCustValue(int TypeID, const QVariant& Text)
    {
        Db().ExecSQL(QStringLiteral("insert into dbo.ProfDataCust (CustID, ProfDataTypeID, Value) values (100, %1, %2)")
                         .arg(TypeID)
                         .arg(Text.isNull() ? QStringLiteral("null") : QStringLiteral("'%1'").arg(Text.toString())));
        return Cell(QStringLiteral("select max(ProfDataCustID) from dbo.ProfDataCust")).toInt();
    }
    QString StoredCustValue(int ID)
    {
        return Cell(QStringLiteral("select Value from dbo.ProfDataCust where ProfDataCustID = %1").arg(ID)).toString();
    }
    // A customer value opened as the workbench opens it.
    std::unique_ptr<TfmCustProfileData> OpenCust(int ID)
    {
        // The mode and the ID are set before DoDataModeAction, since that call loads the row. A
        // stored text that cannot be read raises its error there, so a test of bad data has to
        // build the form itself and wrap that call.
        std::unique_ptr<TfmCustProfileData> form(TfmBasic::Create<TfmCustProfileData>());
        form->SetCustomerID(100);
        form->DataModule()->SetDataMode(TUpdateKind::ukModify);
        form->SetID(ID);
        form->DoDataModeAction();
        return form;
    }
    // Opens the form for a value that has no row yet, so no ID is set and the owner has to be
    // given by hand. No type is chosen afterwards, and saving stays disabled until ChooseType is
    // called.
    std::unique_ptr<TfmCustProfileData> NewCust()
    {
        std::unique_ptr<TfmCustProfileData> form(TfmBasic::Create<TfmCustProfileData>());
        form->SetCustomerID(100);
        form->SetCustID(100);
        form->DataModule()->SetDataMode(TUpdateKind::ukInsert);
        form->DoDataModeAction();
        return form;
    }
    // Picks the entry by its text because its position depends on which types the form offers.
    // Setting the index makes the combo box signal the change, as a pick by the user would. A
    // failed assertion leaves only this helper; the calling test carries on.
    static void ChooseType(TfmProfileData& Form, const QString& Name)
    {
        const int index = Form.cbxDataTypeName->findText(Name);
        ASSERT_GE(index, 0) << Name.toStdString();
        Form.cbxDataTypeName->setCurrentIndex(index);
    }
    // Each character as one key typed into the box.
    static void Type(QLineEdit* Box, const QString& Text)
    {
        // Keys are sent one at a time because setText would not pass through a key filter. The
        // loop takes one QChar per key, so a character outside the basic plane would arrive as two
        // halves.
        for (const QChar c : Text) {
            // The key code is left unknown and the character travels in the event's text, so the
            // result depends on that text alone.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(Box, &press);
        }
    }

    // Permission IDs to deny. Left empty, every permission is granted.
    std::set<int> Refused;
    TSecureActionList::TPermissionCheck SavedCheck;
    // As a member it is in place before SetUp runs, so every setting reads as empty and the tests
    // do not depend on stored settings. One test lays its own hook over it.
    orvotest::ScopedHook<decltype(THelperSeams::ReadSetting)> FNoSettings{THelperSeams::ReadSetting,
                                                                        [](const QString&) { return QString(); }};
};

// One stored value: the editor it opens in, what the editor shows, and the
// text a save writes back.
struct EditorCase {
    const char* Name;
    int TypeID;
    // A null QVariant stands for a row whose Value is null.
    QVariant Stored;
    // Compared with the object name of the control, so renaming a control in the form breaks the
    // cases.
    const char* Editor;
    QString Shown;      // check box: "ticked"/"unticked"; list: the chosen entry
    // Can differ from Stored, because the text is rebuilt from the editor: "true" comes back as
    // "True".
    QString Saved;
};

class ProfileDataEditorTest : public ProfileDataFormTest, public ::testing::WithParamInterface<EditorCase> {};

// Turns whatever the current editor displays into one text, so a single expectation serves all
// base types. The control is recognised by comparing pointers with the form's own members.
QString Shown(TfmProfileData& Form)
{
    QWidget* editor = Form.CurEditControl();
    if (editor == Form.chkDataValue)
        return Form.chkDataValue->isChecked() ? QStringLiteral("ticked") : QStringLiteral("unticked");
    if (editor == Form.medDataValue)
        return Form.medtAdditionalValue->isVisibleTo(&Form) ? Form.medDataValue->text() + QLatin1Char('|') + Form.medtAdditionalValue->text()
                                                     : Form.medDataValue->text();
    // Written with dashes on purpose unlike the slashes of the stored form, so a case shows that
    // the text was really read as a date.
    if (editor == Form.dtpDataValue)
        return Form.dtpDataValue->Date().toString(QStringLiteral("yyyy-MM-dd"));
    // An index of -1 means that no entry is chosen, which is told apart here from an entry with an
    // empty text.
    if (editor == Form.cbxDataValue)
        return Form.cbxDataValue->currentIndex() < 0 ? QStringLiteral("<none>") : Form.cbxDataValue->currentText();
    // No case expects this text, so a form without an editor, or with one not handled above, fails
    // the comparison readably.
    return QStringLiteral("<no editor>");
}

// Takes a value through a full round trip: stored by SQL, opened, compared with the editor, then
// saved without an edit. Any difference between Stored and Saved is thus made by the form alone.
TEST_P(ProfileDataEditorTest, AStoredValueOpensInTheEditorOfItsBaseTypeAndSavesItsText)
{
    const EditorCase& c = GetParam();
    const int id = StoreCustValue(c.TypeID, c.Stored);
    auto form = OpenCust(id);
    // Fatal, because the following lines use the pointer.
    ASSERT_NE(form->CurEditControl(), nullptr);
    EXPECT_EQ(form->CurEditControl()->objectName(), QString::fromLatin1(c.Editor));
    EXPECT_TRUE(form->CurEditControl()->isVisibleTo(form.get()));
    EXPECT_TRUE(form->lblValue->isVisibleTo(form.get()));
    EXPECT_EQ(Shown(*form), c.Shown);
    EXPECT_TRUE(form->actSave->GetEnabled());
    form->actSave->Execute();
    EXPECT_EQ(StoredCustValue(id), c.Saved);
    // Still one row, so the save updated the value and did not add a second one.
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.ProfDataCust")).toInt(), 1);
}

// Of the logical texts tried, "true" and "T" tick the box; "yes" and null leave it unticked, and
// both are then saved as "False". A date loses its time: "2004/02/29 13:45:00" is saved as
// "2004/02/29". "Farming" is not among the entries of Industry, so nothing is selected and the
// save empties the value. Base type 5 has no case because its type, Birthday, is not offered for
// customers; the person form's test covers it.
INSTANTIATE_TEST_SUITE_P(
    EveryBaseType, ProfileDataEditorTest,
    ::testing::Values(EditorCase{"LogicalTrueLowerCase", 1, QStringLiteral("true"), "chkDataValue", QStringLiteral("ticked"), QStringLiteral("True")},
                      EditorCase{"LogicalT", 1, QStringLiteral("T"), "chkDataValue", QStringLiteral("ticked"), QStringLiteral("True")},
                      EditorCase{"LogicalFalse", 1, QStringLiteral("False"), "chkDataValue", QStringLiteral("unticked"), QStringLiteral("False")},
                      EditorCase{"LogicalYes", 1, QStringLiteral("yes"), "chkDataValue", QStringLiteral("unticked"), QStringLiteral("False")},
                      EditorCase{"LogicalEmpty", 1, QVariant(), "chkDataValue", QStringLiteral("unticked"), QStringLiteral("False")},
                      EditorCase{"Number", 2, QStringLiteral("-12.5"), "medDataValue", QStringLiteral("-12.5"), QStringLiteral("-12.5")},
                      EditorCase{"Text", 3, QStringLiteral("Big; Al"), "medDataValue", QStringLiteral("Big; Al"), QStringLiteral("Big; Al")},
                      EditorCase{"Date", 4, QStringLiteral("1999/12/31"), "dtpDataValue", QStringLiteral("1999-12-31"), QStringLiteral("1999/12/31")},
                      EditorCase{"DateWithTime", 4, QStringLiteral("2004/02/29 13:45:00"), "dtpDataValue", QStringLiteral("2004-02-29"),
                                 QStringLiteral("2004/02/29")},
                      EditorCase{"List", 6, QStringLiteral("Retail"), "cbxDataValue", QStringLiteral("Retail"), QStringLiteral("Retail")},
                      EditorCase{"ListItemGone", 6, QStringLiteral("Farming"), "cbxDataValue", QStringLiteral("<none>"), QString()},
                      EditorCase{"NameAndEmail", 7, QStringLiteral("Ann Lee;ann@lee.co.za"), "medDataValue",
                                 QStringLiteral("Ann Lee|ann@lee.co.za"), QStringLiteral("Ann Lee;ann@lee.co.za")}),
    orvotest::CaseName());

// gtest finds this by its name and argument type and prints the case name on a failure instead of
// a dump of the struct.
void PrintTo(const EditorCase& Case, std::ostream* Out) { *Out << Case.Name; }

TEST_F(ProfileDataFormTest, EditorsOfTheOtherTypesAreHiddenAndTheLabelsFollowTheType)
{
    // Two separators in one value show where it is cut: everything after the first semicolon,
    // including the second one, goes to the e-mail box.
    auto form = OpenCust(StoreCustValue(7, QStringLiteral("Ann;ann@lee.co.za;x")));
    EXPECT_EQ(form->medDataValue->text(), QStringLiteral("Ann")) << "split at the first separator";
    EXPECT_EQ(form->medtAdditionalValue->text(), QStringLiteral("ann@lee.co.za;x"));
    EXPECT_EQ(form->lblValue->text(), QStringLiteral("Name:"));
    EXPECT_EQ(form->lblAdditionalValue->text(), QStringLiteral("Email:"));
    EXPECT_TRUE(form->medtAdditionalValue->isVisibleTo(form.get()));
    // The casts give the list one element type; three different widget pointers could not be
    // deduced together.
    for (QWidget* hidden : {static_cast<QWidget*>(form->chkDataValue), static_cast<QWidget*>(form->dtpDataValue),
                            static_cast<QWidget*>(form->cbxDataValue)})
        EXPECT_FALSE(hidden->isVisibleTo(form.get())) << hidden->objectName().toStdString();

    // Switches the type on a form that is already filled, so what the name and e-mail type showed
    // has to be undone: the label goes back to "Value:" and the second box and its label
    // disappear.
    ChooseType(*form, QStringLiteral("Industry"));
    EXPECT_EQ(form->lblValue->text(), QStringLiteral("Value:"));
    EXPECT_FALSE(form->medtAdditionalValue->isVisibleTo(form.get()));
    EXPECT_FALSE(form->lblAdditionalValue->isVisibleTo(form.get()));
    // Mining and Retail are listed; Gold is left out because it lies under Mining.
    EXPECT_EQ(form->cbxDataValue->count(), 2) << "the top-level items only";
    // The text of the earlier type is not turned into a choice; the list starts with nothing
    // selected.
    EXPECT_EQ(form->cbxDataValue->currentIndex(), -1);

    // Taking the type away again leaves no editor at all, and with it goes the right to save.
    form->cbxDataTypeName->setCurrentIndex(-1);
    EXPECT_EQ(form->CurEditControl(), nullptr);
    EXPECT_FALSE(form->lblValue->isVisibleTo(form.get()));
    EXPECT_FALSE(form->actSave->GetEnabled()) << "no type chosen";
}

// What one key typed into a box leaves there, for the base type chosen.
struct FilterCase {
    const char* Name;
    // The last one is the type under test. Any before it are there to leave their filters behind,
    // which the last choice has to replace.
    std::vector<QString> Types;  // chosen one after the other
    // True types into the e-mail box, false into the value box.
    bool EmailBox;
    QString Typed;
    // What is left after the refused characters have been dropped; the others keep their order.
    QString Kept;
};

class ProfileDataFilterTest : public ProfileDataFormTest, public ::testing::WithParamInterface<FilterCase> {};

void PrintTo(const FilterCase& Case, std::ostream* Out) { *Out << Case.Name; }

// Works on a new, unsaved value, since the filters depend on the chosen type and not on a stored
// row.
TEST_P(ProfileDataFilterTest, TypedCharactersPassTheFiltersOfTheChosenType)
{
    const FilterCase& c = GetParam();
    auto form = NewCust();
    for (const QString& type : c.Types)
        ChooseType(*form, type);
    QLineEdit* box = c.EmailBox ? form->medtAdditionalValue : form->medDataValue;
    // Starts from an empty box, so the text at the end consists of typed characters only.
    box->clear();
    Type(box, c.Typed);
    EXPECT_EQ(box->text(), c.Kept);
}

// The filters judge single characters, not the whole text: "1a2.-+x;9" loses a, x and the
// semicolon and becomes "12.-+9", which is no number but is accepted while typing. The letter é is
// U+00E9 and fits in eight bits, while the euro sign, U+20AC, does not, so the value box drops it
// and the e-mail box keeps it. The last two cases change the type first, to show that the digit
// filter and the separator filter do not linger.
INSTANTIATE_TEST_SUITE_P(
    ValueAndEmailBoxes, ProfileDataFilterTest,
    ::testing::Values(
        FilterCase{"NumberTakesDigitsSignsAndPoint", {QStringLiteral("Staff count")}, false, QStringLiteral("1a2.-+x;9"), QStringLiteral("12.-+9")},
        FilterCase{"TextTakesEveryEightBitCharacter", {QStringLiteral("Nickname")}, false, QStringLiteral("a;é\u20ACb"), QStringLiteral("a;éb")},
        FilterCase{"NameRefusesTheSeparator", {QStringLiteral("Accountant")}, false, QStringLiteral("Ann;é\u20AC"), QStringLiteral("Anné")},
        FilterCase{"EmailRefusesOnlyTheSeparator", {QStringLiteral("Accountant")}, true, QStringLiteral("a;b\u20AC"), QStringLiteral("ab\u20AC")},
        FilterCase{"NameAfterANumberTypeTakesLetters", {QStringLiteral("Staff count"), QStringLiteral("Accountant")}, false,
                   QStringLiteral("xé;"), QStringLiteral("xé")},
        FilterCase{"TextAfterANameTypeTakesTheSeparatorAgain", {QStringLiteral("Accountant"), QStringLiteral("Nickname")}, false,
                   QStringLiteral("a;b"), QStringLiteral("a;b")}),
    orvotest::CaseName());

TEST_F(ProfileDataFormTest, ANameAndEmailValueIsSavedOnlyWithAValidAddress)
{
    // Without a semicolon the whole text belongs to the name, and the e-mail box opens empty.
    const int id = StoreCustValue(7, QStringLiteral("Ann Lee"));
    auto form = OpenCust(id);
    EXPECT_EQ(form->medDataValue->text(), QStringLiteral("Ann Lee"));
    EXPECT_EQ(form->medtAdditionalValue->text(), QString());
    // Empty, without an at sign, without a dot in the domain, and with a space. All four go
    // through the same form, so a refused save must also leave it fit for another try.
    for (const QString& address : {QString(), QStringLiteral("ann"), QStringLiteral("ann@lee"), QStringLiteral("a b@lee.com")}) {
        form->medtAdditionalValue->setText(address);
        // ErrorOf gives the message of the error raised inside the lambda, or "no error" when
        // there was none.
        EXPECT_EQ(orvotest::ErrorOf([&] { form->actSave->Execute(); }), QStringLiteral("Invalid email address!")) << address.toStdString();
        EXPECT_EQ(StoredCustValue(id), QStringLiteral("Ann Lee")) << "nothing is saved";
    }
    form->medtAdditionalValue->setText(QStringLiteral("Ann.Lee@LEE.co.za"));
    EXPECT_EQ(orvotest::ErrorOf([&] { form->actSave->Execute(); }), QStringLiteral("no error")) << "the case of the address does not matter";
    // The two boxes are joined with a semicolon and the address keeps its capitals as typed.
    EXPECT_EQ(StoredCustValue(id), QStringLiteral("Ann Lee;Ann.Lee@LEE.co.za"));
}

TEST_F(ProfileDataFormTest, TheAddressPatternComesFromTheSettingsWhenOneIsSet)
{
    // Answers one key with a pattern of its own and every other key with an empty text, as the
    // fixture's hook does.
    orvotest::ScopedHook<decltype(THelperSeams::ReadSetting)> setting{
        THelperSeams::ReadSetting, [](const QString& Key) { return Key == QLatin1String("C_PerlRegEx_EmailAddress") ? QStringLiteral("^x@y$") : QString(); }};
    // Needed after the hook is set, so that the check goes by the new setting and not by a pattern
    // held from before.
    ResetOrvoEmailPattern();
    auto form = NewCust();
    ChooseType(*form, QStringLiteral("Accountant"));
    form->medDataValue->setText(QStringLiteral("X"));
    form->medtAdditionalValue->setText(QStringLiteral("ann@lee.co.za"));
    // This address is a valid one under the usual pattern, so its refusal proves that the setting
    // is in use. The check is called directly and nothing is saved.
    EXPECT_EQ(orvotest::ErrorOf([&] { form->ValidateEmailValue(); }), QStringLiteral("Invalid email address!"));
    // The pattern is in small letters and still matches, so case is ignored for a configured
    // pattern too.
    form->medtAdditionalValue->setText(QStringLiteral("X@Y"));
    EXPECT_EQ(orvotest::ErrorOf([&] { form->ValidateEmailValue(); }), QStringLiteral("no error"));
    // Drops the test's own pattern, so it does not stay in force for later checks.
    ResetOrvoEmailPattern();
}

TEST_F(ProfileDataFormTest, ADateValueSavesADateAlsoWithTheCheckBoxCleared)
{
    const int id = StoreCustValue(4, QStringLiteral("1999/12/31"));
    auto form = OpenCust(id);
    form->dtpDataValue->SetDate(QDate(2001, 3, 4));
    // Cleared after the date is set. The save is still expected to write 2001/03/04, not an empty
    // value.
    form->dtpDataValue->SetChecked(false);
    form->actSave->Execute();
    EXPECT_EQ(StoredCustValue(id), QStringLiteral("2001/03/04"));

    // The form is built by hand because the error comes while the row is loaded, and inside
    // OpenCust it would escape ErrorOf. No mode is set, since a form starts in modify mode.
    const int bad = StoreCustValue(4, QStringLiteral("someday"));
    std::unique_ptr<TfmCustProfileData> badForm(TfmBasic::Create<TfmCustProfileData>());
    badForm->SetID(bad);
    EXPECT_EQ(orvotest::ErrorOf([&] { badForm->DoDataModeAction(); }), QStringLiteral("'someday' is not a valid date and time"));
}

TEST_F(ProfileDataFormTest, ANewValueIsInsertedOnceAndASecondSaveUpdatesIt)
{
    auto form = NewCust();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Customer Profile Data"));
    EXPECT_EQ(form->actSave->GetSecurityID(), 115);
    EXPECT_EQ(form->GetCustomerID(), 100);
    // Seven types are seeded and Birthday is not for customers.
    EXPECT_EQ(form->cbxDataTypeName->count(), 6) << "the types for customers";
    EXPECT_EQ(form->cbxDataTypeName->findText(QStringLiteral("Birthday")), -1);
    EXPECT_FALSE(form->actSave->GetEnabled());
    ChooseType(*form, QStringLiteral("Nickname"));
    EXPECT_TRUE(form->actSave->GetEnabled());
    form->medDataValue->setText(QStringLiteral("Bongo"));
    // Without this the first save would end the form, and the second save needs the same form
    // again.
    form->SetRemainOpenAfterSave(true);
    form->actSave->Execute();
    // Looked up by customer and type, independently of the form, so that the form's own ID can be
    // compared with it. A missing row would give 0.
    const int id = Cell(QStringLiteral("select ProfDataCustID from dbo.ProfDataCust where CustID = 100 and ProfDataTypeID = 3")).toInt();
    ASSERT_GT(id, 0);
    EXPECT_EQ(form->GetID(), id) << "the form takes the new ID";
    form->medDataValue->setText(QStringLiteral("Bongo Bob"));
    form->actSave->Execute();
    // Had the form not taken over the new ID, the second save would have added another row and the
    // count would be 2.
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.ProfDataCust")).toInt(), 1);
    EXPECT_EQ(StoredCustValue(id), QStringLiteral("Bongo Bob"));
}

TEST_F(ProfileDataFormTest, TheTypeListCommandFollowsTheDataModeWhenItIsSet)
{
    // DoDataModeAction is not called in this test, so the changes seen below come from SetDataMode
    // alone.
    std::unique_ptr<TfmCustProfileData> form(TfmBasic::Create<TfmCustProfileData>());
    // The same ID that the permission test below refuses.
    EXPECT_EQ(form->actChooseDataType->GetSecurityID(), 161);
    EXPECT_EQ(form->spbDataType->defaultAction(), form->actChooseDataType);
    EXPECT_FALSE(form->actChooseDataType->GetEnabled()) << "made in modify mode";
    form->DataModule()->SetDataMode(TUpdateKind::ukInsert);
    EXPECT_TRUE(form->actChooseDataType->GetEnabled());
    form->DataModule()->SetDataMode(TUpdateKind::ukModify);
    EXPECT_FALSE(form->actChooseDataType->GetEnabled());
}

TEST_F(ProfileDataFormTest, TheTypeListPicksTheTypeForTheOwnersKind)
{
    auto form = NewCust();
    uitest::ModalResponder modal;
    // Registered before the command runs, because Execute does not return until the dialog is
    // closed; the lambda acts as the user meanwhile. The dialog is limited to customer types and
    // its group box is disabled, so that limit cannot be changed there.
    modal.ExpectDialog<TfmViewProfDataTypes>([&](TfmViewProfDataTypes& list) {
        EXPECT_TRUE(list.GetForCust());
        EXPECT_FALSE(list.GetForContact());
        EXPECT_FALSE(list.gbxAplicableTo->isEnabled());
        // A type added there is offered afterwards.
        Db().ExecSQL(QStringLiteral("insert into dbo.ProfDataType (ProfDataTypeID, Name, BaseTypeID, ApplicableCust) values (8, 'Branches', 2, 1)"));
        // The new type was added after the dialog opened, so the list is searched again with a
        // pattern that matches any text before the row can be found.
        list.SetSearchColumn(QStringLiteral("Type"));
        list.cboSearchText->setEditText(QStringLiteral("%"));
        list.actRefresh->Execute();
        ASSERT_TRUE(list.DataSource()->Locate(QStringLiteral("ProfDataTypeID"), 8));
        list.actSelect->Execute();
    });
    form->actChooseDataType->Execute();
    // Type 8 did not exist when the form loaded its types, so the box must have been filled again
    // for "Branches" to be its current text. Its base type is 2, which brings up the value box.
    EXPECT_EQ(form->GetProfDataTypeID(), 8);
    EXPECT_EQ(form->cbxDataTypeName->currentText(), QStringLiteral("Branches"));
    EXPECT_EQ(form->GetBaseDataType(), TOrvoProfBaseDataType::pdtNumber);
    EXPECT_EQ(form->CurEditControl(), form->medDataValue);
    EXPECT_TRUE(form->actSave->GetEnabled());

    // Cancelled: the choice stays.
    modal.ExpectDialog<TfmViewProfDataTypes>([](TfmViewProfDataTypes& list) { list.reject(); });
    form->actChooseDataType->Execute();
    EXPECT_EQ(form->GetProfDataTypeID(), 8);
}

TEST_F(ProfileDataFormTest, WithoutTheTypePermissionTheChoiceIsClosedButValuesStillSave)
{
    // Set before the forms are made, so they meet the refusal from the start. ID 115, which guards
    // saving, is not refused.
    Refused = {161};
    auto fresh = NewCust();
    EXPECT_FALSE(fresh->cbxDataTypeName->isEnabled());
    const int id = StoreCustValue(3, QStringLiteral("Bongo"));
    auto form = OpenCust(id);
    // A stored value still shows its type; the box is merely closed to a change.
    EXPECT_FALSE(form->cbxDataTypeName->isEnabled());
    EXPECT_EQ(form->cbxDataTypeName->currentText(), QStringLiteral("Nickname"));
    form->medDataValue->setText(QStringLiteral("Bob"));
    form->actSave->Execute();
    EXPECT_EQ(StoredCustValue(id), QStringLiteral("Bob"));
}

TEST_F(ProfileDataFormTest, APersonsFormNamesThePersonAndOffersThePersonTypes)
{
    orvotest::PeopleFixture people(Db());
    const int ann = people.AddPerson({.LastName = QStringLiteral("Lee"), .FirstName = QStringLiteral("Ann")});
    // The last name is a single space, not an empty text, so a plain test for emptiness would not
    // be enough to leave it out.
    const int bob = people.AddPerson({.LastName = QStringLiteral(" "), .FirstName = QStringLiteral("Bob")});
    // Values of persons have a table of their own, so StoreCustValue cannot be used here. Type 5,
    // Birthday, is offered to persons only.
    Db().ExecSQL(QStringLiteral("insert into dbo.CustContactProfileData (CustContactID, ProfDataTypeID, Value) values (%1, 5, '1980/05/06')").arg(ann));
    const int id = Cell(QStringLiteral("select max(ProfDataCustContactID) from dbo.CustContactProfileData")).toInt();

    std::unique_ptr<TfmCustContactProfileData> form(TfmBasic::Create<TfmCustContactProfileData>());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Contact Profile Data"));
    EXPECT_EQ(form->gbxData->title(), QStringLiteral(" Data "));
    EXPECT_EQ(form->actSave->GetSecurityID(), 116);
    EXPECT_TRUE(form->lblContactName->font().bold());
    EXPECT_TRUE(form->edtContactName->isReadOnly());
    EXPECT_EQ(form->edtContactName->focusPolicy(), Qt::NoFocus);
    // Newsletter, Nickname, Birthday and Accountant.
    EXPECT_EQ(form->cbxDataTypeName->count(), 4) << "the types for persons";
    form->SetID(id);
    form->DoDataModeAction();
    EXPECT_EQ(form->edtContactName->text(), QStringLiteral("Lee,Ann"));
    // The test gave the form only the ID of the value, so the person was taken from the stored
    // row.
    EXPECT_EQ(form->GetCustContactID(), ann);
    EXPECT_EQ(form->CurEditControl(), form->dtpDataValue);
    EXPECT_EQ(form->dtpDataValue->Date(), QDate(1980, 5, 6));

    std::unique_ptr<TfmCustContactProfileData> fresh(TfmBasic::Create<TfmCustContactProfileData>());
    // A new value has no row to take the person from, so the owner must be set before
    // DoDataModeAction, which also fills in the name.
    fresh->SetCustContactID(bob);
    fresh->DataModule()->SetDataMode(TUpdateKind::ukInsert);
    fresh->DoDataModeAction();
    EXPECT_EQ(fresh->edtContactName->text(), QStringLiteral("Bob")) << "a blank last name is left out";
    ChooseType(*fresh, QStringLiteral("Newsletter"));
    fresh->chkDataValue->setChecked(true);
    fresh->actSave->Execute();
    // Searched by Bob's ID and the type, which also proves that the new row was linked to the
    // right person.
    EXPECT_EQ(Cell(QStringLiteral("select Value from dbo.CustContactProfileData where CustContactID = %1 and ProfDataTypeID = 1").arg(bob))
                  .toString(),
              QStringLiteral("True"));
}

} // namespace
