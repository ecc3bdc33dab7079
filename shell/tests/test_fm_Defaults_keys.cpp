// The settings data module's domain class and the settings edit dialog's
// Alt+letter keys on its tool bar, over a fresh database.
#include "testing/FreshDatabase.h"
#include "core/functions/un_HelperSeams.h"
#include "core/session/un_Default.h"
#include "database/BackOfficeDatabase.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_ToolBarMnemonics.h"
#include "shell/base/un_SecureAction.h"
#include "shell/lookups/fm_Defaults.h"
#include "shell/lookups/un_OrvoDefault.h"
#include "shell/lookups/un_SettingsEditorInit.h"
#include "testing/ui/ModalResponder.h"
#include "testing/ui/UserPress.h"
#include "testing/ScopedHook.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Works on a single settings row, 101, from two sides: the row object that TdmDefaults hands out,
// and the edit dialog operated by its Alt+letter keys. In the dialog test the list finds the row,
// a queued responder acts inside the dialog that Return opens, and StoredValue then reads the
// table, so a save or a cancel is judged by what was written.
class DefaultsEditKeysTest : public OrvoDbTest {
protected:
    static void SetUpTestSuite()
    {
        RegisterBackOfficeDatabase();
        RegisterSettingsEditorDomainClasses();
    }
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        Db().ExecSQL(QStringLiteral("insert into dbo.Defaults (DefaultID, description, Value) values "
                                    "(101, 'SMTPUrl', 'smtp://mail.example')"));
    }
    orvotest::ScopedHook<decltype(THelperSeams::ReadSetting)> FNoSettings{THelperSeams::ReadSetting,
                                                                        [](const QString&) { return QString(); }};
    QString StoredValue()
    {
        return Db().ExecSQLScalar(QStringLiteral("select Value from dbo.Defaults where DefaultID = 101")).toString();
    }
};

TEST_F(DefaultsEditKeysTest, SettingsModuleHandsOutTheSettingsRowOfTheSettingsWindow)
{
    EXPECT_EQ(IOrvoDefault::IID, IID_IOrvoDefault);
    TdmDefaults dm;
    // The cast gives null if the data module hands out some other class, so it is checked before
    // use. The object arrives blank, with ID -1, and has values only after Load.
    const auto row = std::dynamic_pointer_cast<IOrvoDefault>(dm.GetDataDef().EntityClass());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->GetID(), -1);
    row->Load(101);
    EXPECT_EQ(row->GetValue(), QStringLiteral("smtp://mail.example"));
}

TEST_F(DefaultsEditKeysTest, AltSInTheEditDialogSavesInsteadOfTypingAnS)
{
    std::unique_ptr<TfmViewDefaults> list(TfmBasic::Create<TfmViewDefaults>());
    list->show();
    EXPECT_TRUE(ui::ToolBarMnemonicsInstalled(*list)) << "the base form gives its window the keys";
    list->SetSearchColumn(QStringLiteral("Description"));
    list->cboSearchText->setEditText(QStringLiteral("SMTP"));
    list->actRefresh->Execute();
    ASSERT_TRUE(list->DataSource()->Locate(QStringLiteral("description"), QStringLiteral("SMTPUrl")));

    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmDefault>([](TfmDefault& d) {
        // Alt+S saves through this action, so it has to be enabled before the key is sent.
        d.actSave->SetAllowEnabled(true);   // the user may save settings (right 49)
        // With the focus in the value box the keystroke goes where a plain S would be typed. The
        // unchanged text afterwards shows that the tool bar took it.
        d.edtValue->setFocus();
        d.edtValue->setText(QStringLiteral("smtp://relay.example"));
        uitest::TypeKey(*d.edtValue, Qt::Key_S, Qt::AltModifier);
        EXPECT_EQ(d.edtValue->text(), QStringLiteral("smtp://relay.example"));
        EXPECT_FALSE(d.isVisible()) << "saved and closed";
    });
    QTest::keyClick(list->dbgView, Qt::Key_Return);
    // The checks inside the responder count only if a dialog really came up, and this confirms
    // that it did.
    EXPECT_TRUE(modal.Done());
    EXPECT_EQ(StoredValue(), QStringLiteral("smtp://relay.example"));

    // Alt+C is the dialog's Cancel: nothing is written.
    modal.ExpectDialog<TfmDefault>([](TfmDefault& d) {
        // The new text gives Cancel something to discard. The table must still hold the relay
        // address saved in the first half.
        d.edtValue->setText(QStringLiteral("smtp://other.example"));
        uitest::TypeKey(*d.edtValue, Qt::Key_C, Qt::AltModifier);
        EXPECT_FALSE(d.isVisible());
    });
    QTest::keyClick(list->dbgView, Qt::Key_Return);
    EXPECT_EQ(StoredValue(), QStringLiteral("smtp://relay.example"));
}

} // namespace
