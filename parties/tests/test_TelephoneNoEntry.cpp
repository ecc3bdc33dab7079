// The telephone number checks (a table of entries and their first message),
// the entry dialog on real widgets (digits only, Save enabled only without a
// message, the number read back), its use by the trigger-number dialog, and
// the person telephone number dialog.
#include "testing/FreshDatabase.h"
#include "parties/persons/fm_CustContactTelephoneNo.h"
#include "parties/telephones/fm_TelephoneNoEntry.h"
#include "parties/telephones/un_TelephoneSeams.h"
#include "parties/un_PartiesInit.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_HelperSeams.h"
#include "shell/base/un_SecureAction.h"
#include "shell/dialogs/fm_EditTriggerNo.h"
#include "shell/frames/kvxLabelEditButton_X.h"
#include "testing/QtPrint.h"
#include "testing/ScopedHook.h"
#include "testing/ui/ModalResponder.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Exercises telephone number entry at three levels: the plain rules in TOutput, the
// TfmTelephoneNoEntry dialog on real widgets, and two callers that open that dialog modally. A
// table feeds one TOutput per row and holds the text of GetIsValid against what Validate throws.
// The dialog tests type into the edits, then read the message label, the save action and GetTelNo.
// A modal call blocks until its dialog closes, so the answer has to be queued on the
// ModalResponder beforehand. Only the last fixture works on a database, which it needs for the
// person and the telephone types.
struct OutputCase {
    const char* Name;
    const char* Prefix;
    const char* Country;   // nullptr: never set
    const char* Area;
    const char* Number;
    // Zero switches the count rule off. Otherwise country, area and number digits are counted
    // together: 27, 82 and 1234567 give 2 + 2 + 7 = 11.
    int RequiredDigits;
    // An empty text accepts whatever country code was entered.
    const char* Compulsory;
    const char* Message;
};

TEST(TelephoneNoOutput, EachEntryGetsItsFirstMessage)
{
    // Some rows break two rules at once to pin down which message wins. In "area before country"
    // the area 8 is too short and 44 is not 27, and the area message is expected.
    const OutputCase cases[] = {
        {"nothing entered", "", nullptr, nullptr, nullptr, 0, "", ""},
        {"country only", "", "27", "", "", 0, "", "Please enter an area code of 2 or more digits."},
        {"leading zero", "", "27", "011", "123", 0, "", "You cannot start an area code with a \"0\""},
        {"short number", "", "27", "11", "12", 0, "", "Please enter a number with 3 or more digits."},
        {"complete", "", "27", "11", "1234567", 0, "", ""},
        {"11 digits, country 27", "", "27", "82", "1234567", 11, "27", ""},
        {"wrong country", "", "44", "82", "1234567", 11, "27", "The country code MUST be +27"},
        {"area before country", "", "44", "8", "1234567", 11, "27", "Please enter an area code of 2 or more digits."},
        {"wrong digit count", "", "27", "82", "123", 11, "27", "Number must contain exactly 11 digits"},
        {"prefixed area", "Master Tel Number", "27", "", "", 0, "", "Master Tel Number: Please enter an area code of 2 or more digits."},
        {"prefixed number", "Master Tel Number", "27", "11", "1", 0, "", "Master Tel Number: Please enter a number with 3 or more digits."},
        {"country unprefixed", "Master Tel Number", "44", "11", "123", 0, "27", "The country code MUST be +27"},
        {"digit count unprefixed", "Master Tel Number", "27", "11", "123", 9, "", "Number must contain exactly 9 digits"},
    };
    for (const OutputCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new object per row keeps codes and limits of one row from leaking into the next. By
        // the table the prefix leads the area and number messages, but not the country or digit
        // count ones.
        TOutput output(QString::fromLatin1(c.Prefix));
        // The first row leaves all three setters uncalled. An untouched output counts as valid,
        // while an empty area code after a country code was set does not.
        if (c.Country) {
            output.SetCountryCode(QString::fromLatin1(c.Country));
            output.SetAreaCode(QString::fromLatin1(c.Area));
            output.SetNumber(QString::fromLatin1(c.Number));
        }
        output.SetRequiredDigitCount(c.RequiredDigits);
        output.SetCompalsaryCountryCode(QString::fromLatin1(c.Compulsory));
        const QString expected = QString::fromLatin1(c.Message);
        // Despite its name GetIsValid returns the message text, and an empty text means valid.
        EXPECT_EQ(output.GetIsValid(), expected);
        if (expected.isEmpty()) {
            EXPECT_NO_THROW(output.Validate());
        } else {
            try {
                output.Validate();
                // Reached only when Validate returned without throwing. The failure is not fatal,
                // so the remaining rows still run.
                ADD_FAILURE() << "accepted";
            } catch (const EOrvoException& e) {
                EXPECT_EQ(e.Message(), expected);
            }
        }
    }
    TOutput output;
    output.SetCountryCode(QStringLiteral("27"));
    output.SetAreaCode(QStringLiteral("11"));
    output.SetNumber(QStringLiteral("1234567"));
    EXPECT_EQ(output.GetOutput(), QStringLiteral("+27 (11) 1234567"));
}

class TelephoneNoEntryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterPartiesForms(); }
    std::unique_ptr<TfmTelephoneNoEntry> NewEntry() { return std::unique_ptr<TfmTelephoneNoEntry>(TfmBasic::Create<TfmTelephoneNoEntry>()); }
    // Reads the label's own hidden flag, which works on a dialog that was never shown. isVisible
    // would be false there whatever the message state.
    static QString Shown(const TfmTelephoneNoEntry& d) { return d.lblIncorrectDigitCount->isHidden() ? QString() : d.lblIncorrectDigitCount->text(); }
    // Knows only code 44 and answers an empty name for the rest, so the "South Africa" expected
    // for 27 does not come from this hook.
    orvotest::ScopedHook<decltype(TTelephoneSeams::CountryNameForCode)> FCountries{
        TTelephoneSeams::CountryNameForCode, [](int Code) { return Code == 44 ? QStringLiteral("United Kingdom") : QString(); }};
};

TEST_F(TelephoneNoEntryTest, EntryTakesDigitsOnlyAndSavesOnlyWithoutAMessage)
{
    auto entry = NewEntry();
    EXPECT_EQ(entry->windowTitle(), QStringLiteral("Telephone Number Entry"));
    EXPECT_EQ(entry->lebCountryCode->GetID(), 27);
    EXPECT_EQ(entry->lebCountryCode->Edit()->text(), QStringLiteral("South Africa"));
    // A new entry starts with country 27 but no area code, so it opens with a message and with
    // saving disabled.
    EXPECT_EQ(Shown(*entry), QStringLiteral("Please enter an area code of 2 or more digits."));
    EXPECT_FALSE(entry->actSave->GetEnabled());

    // Key clicks arrive one character at a time: the "a" is refused and the digit after it is
    // still taken.
    QTest::keyClicks(entry->edtAreaCode, QStringLiteral("1a1"));
    EXPECT_EQ(entry->edtAreaCode->text(), QStringLiteral("11")) << "a letter is dropped";
    // The text arrives in one piece, and only the hyphen is lost. Refusing the whole insertion
    // would leave the edit empty.
    entry->edtNumber->insert(QStringLiteral("12-34"));   // as a paste
    EXPECT_EQ(entry->edtNumber->text(), QStringLiteral("1234"));
    EXPECT_EQ(Shown(*entry), QString());
    EXPECT_TRUE(entry->actSave->GetEnabled());
    EXPECT_EQ(entry->lblOutput->text(), QStringLiteral("+27 (11) 1234"));

    // Home puts the cursor in front of "11", so the typed 0 makes "011" and trips the leading zero
    // rule.
    QTest::keyClick(entry->edtAreaCode, Qt::Key_Home);
    QTest::keyClicks(entry->edtAreaCode, QStringLiteral("0"));
    EXPECT_EQ(Shown(*entry), QStringLiteral("You cannot start an area code with a \"0\""));
    EXPECT_FALSE(entry->actSave->GetEnabled());
    // Calls Save past the disabled action, which shows that Save checks the number itself and does
    // not rely on the button state.
    EXPECT_THROW(entry->Save(), EOrvoException) << "a save reached anyway is refused";
    // Makes the number valid again; otherwise the action executed in the modal run below would be
    // disabled.
    entry->edtAreaCode->setText(QStringLiteral("11"));

    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmTelephoneNoEntry>([](TfmTelephoneNoEntry& d) { d.actSave->Execute(); });
    EXPECT_EQ(ui::ShowModal(*entry), ui::ModalResult::mrOk);
    EXPECT_EQ(entry->GetTelNo(), QStringLiteral("+27 (11) 1234"));
}

TEST_F(TelephoneNoEntryTest, SetTelNoSplitsTheDisplayFormAndPutsAnythingElseIntoTheNumber)
{
    auto entry = NewEntry();
    entry->SetTelNo(QStringLiteral("+44 (20) 7946000"));
    EXPECT_EQ(entry->lebCountryCode->GetID(), 44);
    EXPECT_EQ(entry->lebCountryCode->Edit()->text(), QStringLiteral("United Kingdom"));
    EXPECT_EQ(entry->edtAreaCode->text(), QStringLiteral("20"));
    EXPECT_EQ(entry->edtNumber->text(), QStringLiteral("7946000"));
    EXPECT_EQ(entry->GetTelNo(), QStringLiteral("+44 (20) 7946000"));

    // This text lacks the "+cc (area) number" shape, so it is stripped to its digits and put into
    // the number edit. The 44 and 20 are left over from the call before.
    entry->SetTelNo(QStringLiteral("082-555 1234"));
    EXPECT_EQ(entry->lebCountryCode->GetID(), 44) << "country and area code stay";
    EXPECT_EQ(entry->edtAreaCode->text(), QStringLiteral("20"));
    EXPECT_EQ(entry->edtNumber->text(), QStringLiteral("0825551234"));
}

TEST_F(TelephoneNoEntryTest, TriggerNumberEntryDemandsItsDigitCountAndCountry)
{
    ASSERT_TRUE(TfmEditTriggerNo::EditTelephoneNumber) << "installed by the parties' start-up";
    uitest::ModalResponder modal;
    // 44, 82 and 1234567 already make 11 digits, so the country is the only rule broken here.
    modal.ExpectDialog<TfmTelephoneNoEntry>([](TfmTelephoneNoEntry& d) {
        EXPECT_EQ(d.GetRequiredDigitCount(), 11);
        EXPECT_EQ(d.GetCompulsaryCountryCode(), QStringLiteral("27"));
        EXPECT_EQ(Shown(d), QStringLiteral("The country code MUST be +27"));
        EXPECT_FALSE(d.actSave->GetEnabled());
        d.actCancel->Execute();
    });
    QString number = QStringLiteral("+44 (82) 1234567");
    // Cancelling returns false and leaves the caller's text as it was passed in.
    EXPECT_FALSE(TfmEditTriggerNo::EditTelephoneNumber(number, 11, QStringLiteral("27")));
    EXPECT_EQ(number, QStringLiteral("+44 (82) 1234567"));

    modal.ExpectDialog<TfmTelephoneNoEntry>([](TfmTelephoneNoEntry& d) {
        EXPECT_EQ(Shown(d), QString());
        d.actSave->Execute();
    });
    number = QStringLiteral("+27 (82) 1234567");
    EXPECT_TRUE(TfmEditTriggerNo::EditTelephoneNumber(number, 11, QStringLiteral("27")));
    EXPECT_EQ(number, QStringLiteral("+27 (82) 1234567"));
}

class CustContactTelephoneNoTest : public OrvoDbTest {
protected:
    static void SetUpTestSuite() { RegisterPartiesDomainClasses(); }
    void SetUp() override
    {
        // The base creates the database that the insert below writes to, so it has to run first.
        OrvoDbTest::SetUp();
        Db().ExecSQL(QStringLiteral("insert into dbo.TelephoneType (TelephoneTypeID, description) values (1, 'Work'), (5, 'Cellphone')"));
    }
    orvotest::ScopedHook<decltype(THelperSeams::ReadSetting)> FNoSettings{THelperSeams::ReadSetting,
                                                                        [](const QString&) { return QString(); }};
};

TEST_F(CustContactTelephoneNoTest, DialogShowsThePersonListsTheTypesAndRefusesShortNumbers)
{
    const int ann = People().AddPerson({.LastName = QStringLiteral("Lee"), .FirstName = QStringLiteral("Ann"), .CustID = 1});
    std::unique_ptr<TfmCustContactTelephoneNo> dialog(TfmBasic::Create<TfmCustContactTelephoneNo>());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Contact Telephone Number"));
    ASSERT_EQ(dialog->cboTelephoneTypes->count(), 2);
    dialog->SetCustContactID(ann);
    EXPECT_EQ(dialog->lebCustContact->Edit()->text(), QStringLiteral("Lee, Ann"));
    dialog->SetTelephoneTypeID(5);
    EXPECT_EQ(dialog->GetTelephoneTypeID(), 5);
    // Only types 1 and 5 were inserted. An unknown ID clears the choice instead of keeping the
    // earlier 5.
    dialog->SetTelephoneTypeID(9);
    EXPECT_EQ(dialog->GetTelephoneTypeID(), -1) << "a type not listed selects none";
    dialog->SetCustContactID(-1);
    EXPECT_EQ(dialog->lebCustContact->Edit()->text(), QString());

    uitest::ModalResponder modal;
    // Queued here but answered by ButtonClick further down. The number edit already holds the
    // seven digits, and only the area code is missing for a valid entry.
    modal.ExpectDialog<TfmTelephoneNoEntry>([](TfmTelephoneNoEntry& d) {
        EXPECT_EQ(d.edtNumber->text(), QStringLiteral("1234567"));
        d.edtAreaCode->setText(QStringLiteral("11"));
        d.actSave->Execute();
    });
    // Seven characters are one too few for this dialog's Save, which accepts eight at the end of
    // the test.
    dialog->SetNumber(QStringLiteral("1234567"));
    try {
        dialog->Save();
        ADD_FAILURE() << "7 characters accepted";
    } catch (const EOrvoException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Please enter a phone number."));
    }
    // Opens the entry dialog with the present text; after its save the full display form replaces
    // that text.
    dialog->edtNumber->ButtonClick();
    EXPECT_EQ(dialog->GetNumber(), QStringLiteral("+27 (11) 1234567"));

    // Contact and telephone type are both still -1 from the steps above, so this save also shows
    // that neither is demanded.
    dialog->SetNumber(QStringLiteral("abcdefgh"));
    modal.ExpectDialog<TfmCustContactTelephoneNo>([](TfmCustContactTelephoneNo& d) { d.actSave->Execute(); });
    EXPECT_EQ(ui::ShowModal(*dialog), ui::ModalResult::mrOk) << "8 characters of any kind";
}

} // namespace
