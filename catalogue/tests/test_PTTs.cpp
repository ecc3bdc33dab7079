// PTTs over a fresh database: the record's country rule, the editor's
// country box behind the country seams, and the list searched by description.
#include "testing/FreshDatabase.h"
#include "catalogue/ptts/fm_PTT.h"
#include "catalogue/ptts/fm_ViewPTTs.h"
#include "catalogue/ptts/un_PTTs.h"
#include "catalogue/un_CatalogueInit.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_HelperSeams.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "shell/base/un_SecureAction.h"
#include "shell/base/un_ShellOpen.h"
#include "shell/frames/kvxLabelEditButton_X.h"
#include "shell/startup/fm_Main.h"
#include "testing/QtPrint.h"
#include "testing/ScopedHook.h"
#include "testing/ui/ModalResponder.h"

#include <QComboBox>
#include <QLineEdit>
#include "core/system/un_Paths.h"
#include <gtest/gtest.h>

namespace {

// Tests PTTs at three levels over two seeded rows: the domain object, the editor form and the list
// form. Netco has a country and Cellco has a null one, which gives each level a row for the
// missing-country case. The editor reaches countries through two static hooks, which a test
// replaces before it creates the form. Cell reads the database directly, so that a saved value is
// checked apart from the object or form that saved it.
class PttTest : public OrvoDbTest {
protected:
    // Settings read as empty strings throughout, from before SetUp runs.
    orvotest::ScopedHook<decltype(THelperSeams::ReadSetting)> FReadSettingHook{THelperSeams::ReadSetting, [](const QString&) { return QString(); }};
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // The countries go in first because the PTT rows refer to them.
        Db().ExecSQL(QStringLiteral("insert into dbo.Country (countryID, description) values (27, 'South Africa'), (44, 'United Kingdom')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.PTT (pttID, description, CountryID) values (1, 'Netco', 27), (2, 'Cellco', null)"));
    }
    QVariant Cell(const QString& SQL) { return Db().ExecSQLScalar(SQL); }
};

TEST_F(PttTest, APttWithoutACountryIsRefusedAndNothingIsStored)
{
    auto ptt = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoPTT>();
    // The factory is asked for the interface; the cast checks that the class behind it is
    // TOrvoPTT.
    ASSERT_TRUE(std::dynamic_pointer_cast<TOrvoPTT>(ptt));
    ptt->SetDescription(QStringLiteral("Fixedco"));
    // A new record has -1 for its country, the same value that a null column gives after Load.
    EXPECT_EQ(ptt->GetCountryID(), -1);
    // A try block is used because the message is checked as well as the type. FAIL leaves the test
    // if Save returns, and an exception of another type is not caught here.
    try {
        ptt->Save();
        FAIL() << "saved";
    } catch (const EMustBeSelected& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Country must be selected."));
    }
    // Only the two seeded rows are there, so the refusal came before anything was inserted.
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.PTT")).toInt(), 2);
    // The refused object is used again: once it has a country, the same record can be saved.
    ptt->SetCountryID(44);
    ptt->Save();
    EXPECT_EQ(Cell(QStringLiteral("select CountryID from dbo.PTT where description = 'Fixedco'")).toInt(), 44);

    auto cellco = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoPTT>();
    cellco->Load(2);
    EXPECT_EQ(cellco->GetCountryID(), -1);
    auto copy = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoPTT>();
    copy->Copy_(*ptt);
    EXPECT_EQ(copy->GetDescription(), QStringLiteral("Fixedco"));
    EXPECT_EQ(copy->GetCountryID(), 44);
    EXPECT_THROW(cellco->Load(99), EDataSetIsEmpty);
}

TEST_F(PttTest, TheEditorShowsTheCountryThroughTheSeamAndPicksOneWithTheButton)
{
    int lookups = 0;
    // Stands in for the country lookup and counts its calls. The counter and the hooks are
    // declared before the form, so they outlive it.
    orvotest::ScopedHook description(TfmPTT::CountryDescription, [&](int ID) {
        ++lookups;
        return Cell(QStringLiteral("select description from dbo.Country where countryID = %1").arg(ID)).toString();
    });
    // The picker hands its choice back through the reference and returns true to say that one was
    // made.
    orvotest::ScopedHook pick(TfmPTT::PickCountry, [](int& ID) {
        ID = 44;
        return true;
    });
    std::unique_ptr<TfmPTT> form(TfmBasic::Create<TfmPTT>());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("PTT"));
    EXPECT_EQ(form->actSave->GetSecurityID(), 31);
    EXPECT_EQ(form->lebCountry->Label()->text(), QStringLiteral("Countr&y: "));

    // A null country needs no lookup, so the counter is still 0 after this load.
    form->Load(2);
    EXPECT_EQ(form->lebCountry->Edit()->text(), QString()) << "a null country shows an empty box";
    EXPECT_EQ(form->GetCountryID(), -1);
    form->Load(1);
    EXPECT_EQ(form->edtDescription->text(), QStringLiteral("Netco"));
    EXPECT_EQ(form->lebCountry->Edit()->text(), QStringLiteral("South Africa"));
    // Load(1) has already looked up 27, the first and only lookup so far. Setting 27 again finds
    // the ID unchanged and leaves the counter at 1.
    form->SetCountryID(27);
    EXPECT_EQ(lookups, 1) << "the same country again is not looked up";

    ASSERT_TRUE(form->actShowCountry->isEnabled());
    form->actShowCountry->Execute();
    EXPECT_EQ(form->lebCountry->Edit()->text(), QStringLiteral("United Kingdom"));
    // The picked country is only in the form until Save writes it: row 1 goes from 27 to 44.
    form->actSave->Execute();
    EXPECT_EQ(Cell(QStringLiteral("select CountryID from dbo.PTT where pttID = 1")).toInt(), 44);
    form->SetCountryID(-1);
    EXPECT_EQ(form->lebCountry->Edit()->text(), QString());
}

TEST_F(PttTest, WithoutTheCountrySeamsTheButtonIsOffAndF1OpensTheHelpTopic)
{
    // The hook is emptied before the form is created, and the form then disables its country
    // button.
    orvotest::ScopedHook pick(TfmPTT::PickCountry, nullptr);
    QStringList opened, started;
    orvotest::ScopedHook url(TShellOpen::OpenURLHook, [&](const QString& URL) {
        opened << URL;
        return true;
    });
    // Both hooks only record the call and report success, so the test starts neither a help viewer
    // nor a program.
    orvotest::ScopedHook program(TShellOpen::StartProgramHook, [&](const QString& Program, const QStringList&) {
        started << Program;
        return true;
    });
    std::unique_ptr<TfmPTT> form(TfmBasic::Create<TfmPTT>());
    EXPECT_FALSE(form->actShowCountry->isEnabled());
    EXPECT_EQ(form->actHelp->shortcut(), QKeySequence(Qt::Key_F1));
    form->actHelp->Execute();
    // The address is the program folder, the help file and the topic inside it, joined as one
    // string and opened as a URL.
    EXPECT_EQ(opened, QStringList{TOrvoPaths::ProgramFolder() + QStringLiteral("/rates_module.chm::/tariff_type.html")});
    EXPECT_TRUE(started.isEmpty()) << "no program is run by name";
}

TEST_F(PttTest, TheListShowsTheCountryButSearchesByDescriptionOnly)
{
    EXPECT_TRUE(TfmMain::IsFormClassRegistered(QStringLiteral("TfmViewPTTs")));
    std::unique_ptr<TfmViewPTTs> list(TfmBasic::Create<TfmViewPTTs>());
    EXPECT_EQ(list->windowTitle(), QStringLiteral("View PTTs"));
    // Editing and inserting from the list carry the same security ID as saving in the editor.
    EXPECT_EQ(list->actEditRec->GetSecurityID(), 31);
    EXPECT_EQ(list->actInsertRec->GetSecurityID(), 31);
    ASSERT_EQ(list->cboSearchColumns->count(), 1);
    EXPECT_EQ(list->cboSearchColumns->itemText(0), QStringLiteral("Description"));
    // "net" matches Netco and not Cellco, and it matches in spite of the capital N.
    list->cboSearchText->setEditText(QStringLiteral("net"));
    list->actRefresh->Execute();
    ASSERT_EQ(list->DataSource()->RecordCount(), 1);
    EXPECT_EQ(list->DataSource()->FieldByName(QStringLiteral("Country")).AsString(), QStringLiteral("South Africa"));
    // Select takes the current record, here the only one, and keeps its ID and description for the
    // caller to read.
    list->actSelect->Execute();
    EXPECT_EQ(list->GetSelectedID(), 1);
    EXPECT_EQ(list->GetSelectedText(), QStringLiteral("Netco"));
}

} // namespace
