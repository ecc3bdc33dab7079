// The tariff type windows over a fresh database: the tariff type form (read
// only for a stored one, typed in for a new one), the picker's filters, and the main-call-type list with its dialog.
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "catalogue/tarifftypes/fm_EditTariffTypePreferredCallType.h"
#include "catalogue/tarifftypes/fm_TariffType.h"
#include "catalogue/tarifftypes/fm_ViewTariffTypes.h"
#include "catalogue/tarifftypes/fm_ViewTariffTypesAndMainCallTypes.h"
#include "catalogue/tarifftypes/fr_TariffTypeRatingOptions.h"
#include "catalogue/un_CatalogueInit.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_functions.h"
#include "core/functions/un_HelperSeams.h"
#include "core/system/un_Paths.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "shell/base/un_SecureAction.h"
#include "shell/base/un_ShellOpen.h"
#include "shell/frames/fr_SelectFromComboBox.h"
#include "shell/frames/kvxLabelEditButton_X.h"
#include "shell/startup/fm_Main.h"
#include "shell/users/un_UserViewPermissionsGroups.h"
#include "testing/QtPrint.h"
#include "testing/ScopedHook.h"
#include "testing/ui/ModalResponder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Each test starts from the same few rows that SetUp inserts, then creates a window, drives it
// through its setters, controls and actions, and checks either the controls or, through Cell, the
// database. Dialogs opened by an action are answered by a handler registered beforehand. Changing
// a seeded row can therefore alter the expected lists in several tests at once.
class TariffTypeWindowsTest : public OrvoDbTest {
protected:
    // Every read through this seam gets the same fixed answer, so results do not depend on
    // settings stored on the machine. As a member it is in place before SetUp runs and before any
    // window exists.
    orvotest::ScopedHook<decltype(THelperSeams::ReadSetting)> FReadSettingHook{THelperSeams::ReadSetting, [](const QString&) { return QString(); }};
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        orvotest::ActAsAdministrator(Db());
        Db().ExecSQL(QStringLiteral("insert into dbo.PTT (pttID, description, CountryID) values (1, 'Netco', 27)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.VASTariffTypeGroup (VASTariffTypeGroupID, Description) values (5, 'Music')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.CallType (CallTypeID, Description) values (1, 'Local'), (2, 'National')"));
        // The four rows differ on purpose: 10 is active and postpaid with every optional value
        // filled, 11 is prepaid with a group (77) that has no row in VASTariffTypeGroup, 12 is
        // inactive, and 20 serves as the incoming side of the links below.
        Db().ExecSQL(QStringLiteral(
            "insert into dbo.TariffType (tariffTypeID, description, pttId, IsActive, Prepaid, VASTariffTypeGroupID, MaximumDiscount, "
            "PreferredCallTypeID) values (10, 'Business', 1, 1, 0, 5, 12.5, 2), (11, 'Prepaid Chat', 1, 1, 1, 77, null, null), "
            "(12, 'Old Business', 1, 0, 0, null, null, null), (20, 'Supplier Bulk', 1, 1, 0, null, null, null)"));
        // Type 20 is linked to all three others, so filtering by it removes only 20 itself and
        // leaves further narrowing to the other filters.
        Db().ExecSQL(QStringLiteral("insert into dbo.InOutTariffTypeLink (InTariffTypeId, OutTariffTypeId) values (20, 10), (20, 11), (20, 12)"));
    }
    QVariant Cell(const QString& SQL) { return Db().ExecSQLScalar(SQL); }
    // This walks the window's own data set and leaves its cursor past the last row. A caller that
    // then needs a current row must move back with First().
    static QList<int> Listed(TfmViewTariffTypes& List)
    {
        QList<int> ids;
        db::DataSet& ds = *List.DataSource();
        for (ds.First(); !ds.Eof(); ds.Next())
            ids << ds.FieldByName(QStringLiteral("tariffTypeID")).AsInteger();
        return ids;
    }
    // One key press is sent per character, with the text set and key code 0, so the box's key
    // handling sees each character in turn. Setting the text directly would skip that handling.
    static void Type(QWidget& Box, const QString& Text)
    {
        for (const QChar ch : Text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(&Box, &press);
        }
    }
    // The focus event is sent straight to the box, so the leaving logic runs without the window
    // being shown or holding the real focus.
    static void Leave(QWidget& Box)
    {
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(&Box, &out);
    }
};

TEST_F(TariffTypeWindowsTest, TheTariffTypeFormShowsEveryValueAndChangesNothing)
{
    std::unique_ptr<TfmTariffType> form(TfmBasic::Create<TfmTariffType>());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Tariff Type"));
    // These are the values of a form that has loaded nothing: active, billing from day 1, and the
    // inbound and outbound frames tied to the CHK and CUST rate types.
    EXPECT_TRUE(form->chkActive->isChecked());
    EXPECT_EQ(form->GetBillingPeriodStartDay(), 1);
    EXPECT_EQ(form->frRatingOptionsInbound->GetRateType(), QStringLiteral("CHK"));
    EXPECT_TRUE(form->frRatingOptionsInbound->GetIsInbound());
    EXPECT_EQ(form->frRatingOptionsOutbound->GetRateType(), QStringLiteral("CUST"));

    form->Load(10);
    EXPECT_EQ(form->edtDescription->text(), QStringLiteral("Business"));
    EXPECT_EQ(form->lebPTT->Edit()->text(), QStringLiteral("Netco"));
    EXPECT_EQ(form->cbTariffTypeGroup->currentText(), QStringLiteral("Music"));
    EXPECT_EQ(form->ledMaximumDiscount->text(), QStringLiteral("12.50"));
    // The same form is loaded again, so values of type 10 must not linger: its 12.50 gives way to
    // an empty box. The getter still answers 100 for that empty box, and the unknown group reads
    // as -1 and not as the stored 77.
    form->Load(11);
    EXPECT_EQ(form->ledMaximumDiscount->text(), QString()) << "no maximum shows an empty box";
    EXPECT_EQ(form->GetMaximumDiscount(), rtl::Currency(100));
    EXPECT_EQ(form->cbTariffTypeGroup->currentIndex(), -1) << "a group missing from the list selects nothing";
    EXPECT_EQ(form->GetVASTariffTypeGroup(), -1);

    // An input passes if it is disabled or is a read-only line edit. For the combo box and the
    // check box the cast yields null, so those two must really be disabled.
    for (QWidget* input : std::initializer_list<QWidget*>{form->edtDescription, form->cbTariffTypeGroup, form->chkActive,
                                                          form->ledMaximumDiscount, form->edtAllowedRouterCodes})
        EXPECT_FALSE(input->isEnabled() && !(qobject_cast<QLineEdit*>(input) && qobject_cast<QLineEdit*>(input)->isReadOnly()))
            << input->objectName().toStdString();
    EXPECT_FALSE(form->actSave->isEnabled());
    EXPECT_EQ(form->actSave->GetSecurityID(), 35);
}

TEST_F(TariffTypeWindowsTest, AddFromTheListTypesInANewTariffTypeWhileEditStaysReadOnly)
{
    // A user who holds security ID 35.
    InitializePermissionSet();
    // The action list is shared by all windows, so the previous permission check is saved here and
    // put back by the Restore object, even when the test ends early through an exception or a
    // fatal assertion.
    TSecureActionList& actions = *TSecureAction::GetSecureActionList();
    const TSecureActionList::TPermissionCheck saved = actions.GetPermissionCheck();
    actions.SetPermissionCheck([](int ID) { return ID == 35; });
    struct Restore {
        TSecureActionList& Actions;
        TSecureActionList::TPermissionCheck Saved;
        ~Restore() { Actions.SetPermissionCheck(Saved); }
    } restore{actions, saved};
    // A secure action gets the permission check installed above applied to it and the hook returns
    // true; for any other object it returns false.
    orvotest::ScopedHook apply(fn::ViewPermHooks.ApplyToAction, [](QObject& Object) {
        auto* action = qobject_cast<TSecureAction*>(&Object);
        if (!action)
            return false;
        TSecureAction::GetSecureActionList()->ApplyPermission(*action);
        return true;
    });
    std::unique_ptr<TfmViewTariffTypes> list(TfmBasic::Create<TfmViewTariffTypes>());
    uitest::ModalResponder modal;
    // The handler has to be registered before the insert action runs, because that action opens
    // the dialog modally and the handler does its work while the dialog is open.
    modal.ExpectDialog<TfmTariffType>([](TfmTariffType& d) {
        // This is the reverse of the test for a stored type: each input must be enabled, and a
        // line edit must also accept typing.
        for (QWidget* input : std::initializer_list<QWidget*>{d.edtDescription, d.cbTariffTypeGroup, d.chkActive, d.ledMaximumDiscount,
                                                              d.edtAllowedRouterCodes, d.gbxRatingOptions})
            EXPECT_TRUE(input->isEnabled() && !(qobject_cast<QLineEdit*>(input) && qobject_cast<QLineEdit*>(input)->isReadOnly()))
                << input->objectName().toStdString();
        EXPECT_TRUE(d.actSave->isEnabled());
        EXPECT_TRUE(d.actGetPTT->isEnabled());
        // The description and both rate options are filled first, which leaves the missing PTT as
        // the reason for the refusal below.
        d.edtDescription->setText(QStringLiteral("Fleet"));
        d.frRatingOptionsInbound->cboRateOption->setCurrentIndex(0);
        d.frRatingOptionsOutbound->cboRateOption->setCurrentIndex(0);
        // Save() is called directly so that its exception arrives here. ADD_FAILURE does not
        // return, unlike FAIL, so the handler goes on to the save action instead of abandoning an
        // open dialog.
        try {
            d.Save();
            ADD_FAILURE() << "saved without a PTT";
        } catch (const EOrvoException& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("PTTID cannot be null"));
        }
        d.SetPTTID(1);
        // Index 0 is the only seeded group, Music, which has ID 5 and supplies the third part of
        // the "1/1/5/15" expected below.
        d.cbTariffTypeGroup->setCurrentIndex(0);
        d.ledMaximumDiscount->setText(QStringLiteral("15.00"));
        d.actSave->Execute();
    });
    list->actInsertRec->Execute();
    // In SQL a null operand makes the whole concatenation null, so this one comparison also proves
    // that all four columns were written. The active flag of 1 comes from the form's default,
    // since the handler never touches the check box.
    EXPECT_EQ(Cell(QStringLiteral("select pttId || '/' || IsActive || '/' || VASTariffTypeGroupID || '/' || MaximumDiscount "
                                  "from dbo.TariffType where description = 'Fleet'"))
                  .toString(),
              QStringLiteral("1/1/5/15"));

    // The same user, still holding security ID 35, now gets a dialog that cannot save: being
    // stored is what locks the type, not a lack of permission.
    modal.ExpectDialog<TfmTariffType>([](TfmTariffType& d) {
        EXPECT_EQ(d.edtDescription->text(), QStringLiteral("Fleet"));
        EXPECT_FALSE(d.actSave->isEnabled()) << "a stored tariff type is shown, not changed";
        EXPECT_FALSE(d.actGetPTT->isEnabled());
        d.actCancel->Execute();
    });
    // The edit action works on the current row, so the list is first narrowed to the new type and
    // refreshed.
    list->cboSearchText->setEditText(QStringLiteral("Fleet"));
    list->actRefresh->Execute();
    list->actEditRec->Execute();
}

TEST_F(TariffTypeWindowsTest, SavingNeedsARateOptionInBothFramesAndF1OpensTheShippedHelpFile)
{
    std::unique_ptr<TfmTariffType> form(TfmBasic::Create<TfmTariffType>());
    form->Load(10);
    // A null inbound option reads as "use supplier cost", which the inbound list does not offer.
    EXPECT_EQ(form->frRatingOptionsInbound->cboRateOption->currentIndex(), -1);
    try {
        form->Save();
        FAIL() << "saved";
    } catch (const EOrvoException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("\"Rate Option\" must be selected."));
    }
    // The column is still null, so the refused save did not write a substitute option.
    EXPECT_EQ(Cell(QStringLiteral("select CHKRateOptionID from dbo.TariffType where tariffTypeID = 10")), QVariant());

    // The hooks record each request and report success without starting anything. Both lists are
    // declared before the hooks that capture them by reference, so they outlive them.
    QStringList opened, started;
    orvotest::ScopedHook url(TShellOpen::OpenURLHook, [&](const QString& URL) {
        opened << URL;
        return true;
    });
    orvotest::ScopedHook program(TShellOpen::StartProgramHook, [&](const QString& Program, const QStringList&) {
        started << Program;
        return true;
    });
    EXPECT_EQ(form->actHelp->shortcut(), QKeySequence(Qt::Key_F1));
    form->actHelp->Execute();
    // The address is the full path of the help file in the program folder, followed by "::" and
    // the topic page inside it.
    EXPECT_EQ(opened, QStringList{TOrvoPaths::ProgramFolder() + QStringLiteral("/rates_module.chm::/tariff_type.html")});
    EXPECT_TRUE(started.isEmpty()) << "no program is run by name";
}

TEST_F(TariffTypeWindowsTest, TheDefaultFactorBoxTakesDigitsAndShowsTwoDecimalsOnLeaving)
{
    std::unique_ptr<TfmTariffType> form(TfmBasic::Create<TfmTariffType>());
    // Typed characters pass the key handling, where the comma and the letter are dropped:
    // "1,250.5" ends as 1250.50 and "12a" as 12.00. The pasted "12x,5" skips that handling and
    // becomes 0.00 as a whole; it is not reduced to its digits.
    const struct {
        const char* Typed;
        const char* Pasted;
        const char* Shown;
    } cases[] = {{"1,250.5", "", "1250.50"}, {"", "12x,5", "0.00"}, {"7", "", "7.00"}, {"12a", "", "12.00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        QLineEdit& box = *form->edtDefaultFactor;
        // A read-only line edit ignores key presses, so the box is opened for typing first.
        box.setReadOnly(false);
        box.clear();
        box.insert(QString::fromLatin1(c.Pasted));
        Type(box, QString::fromLatin1(c.Typed));
        Leave(box);
        EXPECT_EQ(box.text(), QString::fromLatin1(c.Shown));
    }
}

TEST_F(TariffTypeWindowsTest, ThePickerAppliesItsFiltersAndActiveOnlyAtTheNextRefresh)
{
    std::unique_ptr<TfmViewTariffTypes> picker(TfmBasic::Create<TfmViewTariffTypes>());
    EXPECT_EQ(picker->windowTitle(), QStringLiteral("View Tariff Types"));
    EXPECT_EQ(picker->actEditRec->GetSecurityID(), 35);
    EXPECT_EQ(picker->actInsertRec->GetSecurityID(), 35);
    EXPECT_TRUE(picker->GetActiveOnly());

    // As the contract tariff type dialog opens it, for a service that takes 10 and 12.
    Db().ExecSQL(QStringLiteral("insert into dbo.ServiceTariffType (serviceId, TariffTypeID) values (4, 10), (4, 12)"));
    // Traced over the seeded rows, the link filter leaves 10, 11 and 12, the service drops 11, as
    // does postpaid, and active only drops 12. That leaves 10 alone.
    picker->SetFilterServiceID(4);
    picker->SetPrepaidFilter(TPrepaidFilter::PostPaid);
    // This locks the check box for the user only; SetActiveOnly still changes the filter from
    // code, as the later steps show.
    picker->SetAllowChangeActiveOnly(false);
    picker->SetActiveOnly(true);
    picker->SetInTariffTypeFilterId(20);
    // The wildcard matches every description, so the result depends on the filters alone.
    picker->cboSearchText->setEditText(QStringLiteral("%"));
    EXPECT_FALSE(picker->chkActiveOnly->isEnabled());
    EXPECT_EQ(picker->GetFilterServiceID(), 4);
    EXPECT_EQ(picker->GetPrepaidFilter(), TPrepaidFilter::PostPaid);
    EXPECT_EQ(picker->GetInTariffTypeFilterId(), 20);
    picker->actRefresh->Execute();
    EXPECT_EQ(Listed(*picker), QList<int>{10});

    picker->SetActiveOnly(false);
    EXPECT_EQ(Listed(*picker), QList<int>{10}) << "nothing changes before Refresh";
    picker->actRefresh->Execute();
    EXPECT_EQ(Listed(*picker), (QList<int>{10, 12}));

    // Listed left the cursor past the end, so it goes back to the first row, 10, before the select
    // action reads the current one.
    picker->DataSource()->First();
    picker->actSelect->Execute();
    EXPECT_EQ(picker->GetSelectedID(), 10);
    EXPECT_EQ(picker->GetSelectedText(), QStringLiteral("Business"));

    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmTariffType>([](TfmTariffType& d) {
        EXPECT_EQ(d.edtDescription->text(), QStringLiteral("Business"));
        d.actCancel->Execute();
    });
    picker->actEditRec->Execute();

    // A second window starts with its own filters, so nothing set on the picker carries over. Of
    // the seeded types only 10 belongs to group 5.
    std::unique_ptr<TfmViewVASTariffTypes> vas(TfmBasic::Create<TfmViewVASTariffTypes>());
    EXPECT_EQ(vas->windowTitle(), QStringLiteral("View Value Added Service Tariff Types"));
    vas->SetVASTariffTypeGroup(5);
    vas->cboSearchText->setEditText(QStringLiteral("%"));
    EXPECT_EQ(vas->GetVASTariffTypeGroup(), 5);
    vas->actRefresh->Execute();
    EXPECT_EQ(Listed(*vas), QList<int>{10});
}

TEST_F(TariffTypeWindowsTest, EditingTheMainCallTypeWritesTheChoiceAndUnspecifiedClearsIt)
{
    std::unique_ptr<TfmViewTariffTypesAndMainCallTypes> list(TfmBasic::Create<TfmViewTariffTypesAndMainCallTypes>());
    EXPECT_EQ(list->windowTitle(), QStringLiteral("View Tariff Types / Main call types"));
    EXPECT_EQ(list->actEditRec->GetSecurityID(), 296);
    EXPECT_FALSE(list->actInsertRec->isVisible());
    // The size check is fatal because the next line indexes the second column.
    ASSERT_EQ(list->GetGridColumns().size(), 2u);
    EXPECT_EQ(list->GetGridColumns()[1].Title, QStringLiteral("Main Call Type"));
    list->cboSearchText->setEditText(QStringLiteral("Business"));
    list->actRefresh->Execute();
    // The edit action opens the current row, so the test stops here unless that row is type 10,
    // the one the stored query reads.
    ASSERT_EQ(list->DataSource()->FieldByName(QStringLiteral("tariffTypeID")).AsInteger(), 10);
    EXPECT_EQ(list->DataSource()->FieldByName(QStringLiteral("PreferredCallType")).AsString(), QStringLiteral("National"));
    const QString stored = QStringLiteral("select PreferredCallTypeID from dbo.TariffType where tariffTypeID = 10");

    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmEditTariffTypePreferredCallType>([](TfmEditTariffTypePreferredCallType& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Tariff Type: Preferred Call Type"));
        EXPECT_EQ(d.actSave->GetSecurityID(), 296);
        EXPECT_FALSE(d.actPreview->isVisible());
        EXPECT_EQ(d.edtTariffType->text(), QStringLiteral("Business"));
        QComboBox& box = *d.frSelectFromComboBox->FComboBox;
        // Three entries are the two seeded call types plus the "<unspecified>" entry in front of
        // them.
        ASSERT_EQ(box.count(), 3);
        EXPECT_EQ(box.itemText(0), QStringLiteral("<unspecified>"));
        EXPECT_EQ(box.currentText(), QStringLiteral("National"));
        d.actCancel->Execute();
    });
    list->actEditRec->Execute();
    EXPECT_EQ(Cell(stored).toInt(), 2) << "cancelling writes nothing";

    // Each opening of the dialog gets its own handler, registered just before the action. Here
    // call type 1, Local, replaces the stored 2.
    modal.ExpectDialog<TfmEditTariffTypePreferredCallType>([](TfmEditTariffTypePreferredCallType& d) {
        d.SetCallTypeID(1);
        d.actSave->Execute();
    });
    list->actEditRec->Execute();
    EXPECT_EQ(Cell(stored).toInt(), 1);
    // No refresh is executed by the test, so the new name can only come from the list reloading
    // itself after the dialog saved.
    EXPECT_EQ(list->DataSource()->FieldByName(QStringLiteral("PreferredCallType")).AsString(), QStringLiteral("Local"))
        << "the list is refreshed";

    // The first entry stands for no call type: the dialog reports it as -1, and saving turns that
    // into a null column instead of storing -1.
    modal.ExpectDialog<TfmEditTariffTypePreferredCallType>([](TfmEditTariffTypePreferredCallType& d) {
        d.frSelectFromComboBox->FComboBox->setCurrentIndex(0);
        EXPECT_EQ(d.GetCallTypeID(), -1);
        d.actSave->Execute();
    });
    list->actEditRec->Execute();
    EXPECT_TRUE(Cell(stored).isNull()) << "\"<unspecified>\" clears the main call type";
}

} // namespace
