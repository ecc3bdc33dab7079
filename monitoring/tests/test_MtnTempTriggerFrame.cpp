// The operator's temporary-trigger record and its frame over a fresh
// database: a line without a record, the port state rules of the check box
// and the port request, the three operations with the reload after them,
// the unknown port type, the comments and the error colour.
#include "core/session/un_Orvo.h"
#include "core/session/un_Global.h"
#include "testing/ActingUser.h"
#include "monitoring/temptrigger/fr_MtnTempTriggerInfo.h"
#include "monitoring/temptrigger/un_TempTriggerInfo.h"
#include "shell/base/un_SecureAction.h"
#include "shell/users/un_UserViewPermissionsGroups.h"
#include "testing/ErrorText.h"
#include "testing/FreshDatabase.h"
#include "testing/QtPrint.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace temptriggertest {

// The LineID that the record is stored under and that the frame is asked to load.
constexpr int Line = 7;

// SetUp puts a permission check in place that reads Held, InsertRecord() stores the one record a
// test works on, and Frame() builds a frame and loads it. A change to Held shows only after the
// permissions are applied again.
class MtnTempTriggerTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // The program's session acts for a user of "Cancel Hunt Group"; the window's own check is the test's.
        const int user = orvotest::ActWithRights(Db(), {467});
        OrvoGlobals().DBOrvo().SetDataBaseContextInfoForCustContact(OrvoGlobals().DBOrvo().DatabaseConnection(), user);
        InitializePermissionSet();
        // The action list is shared beyond this fixture, so its check is kept here and put back in
        // TearDown.
        FSavedCheck = TSecureAction::GetSecureActionList()->GetPermissionCheck();
        // The lambda holds a pointer to this fixture and looks into Held on each call. It must not
        // stay in the list once the fixture is gone.
        TSecureAction::GetSecureActionList()->SetPermissionCheck([this](int id) { return Held.count(id) > 0; });
    }
    void TearDown() override
    {
        frame.reset();
        TSecureAction::GetSecureActionList()->SetPermissionCheck(FSavedCheck);
        OrvoDbTest::TearDown();
    }
    // A record of the line: MNP, port still to be requested, unless changed.
    void InsertRecord(const QString& Changes = {})
    {
        // With PortSubmitable at 0, the error set and the hunt group cancellable, this record lets
        // all three operations be tried. Tests switch off what they don't need.
        Db().ExecSQL(QStringLiteral("insert into dbo.MtnTempTrigger (Id, LineID, Office, TriggerNo, Applicable, PortSubmitable, IsMnp, "
                                    "TempTriggerReleasable, CanCancelHuntGroup, error, Comments) values "
                                    "(3, %1, 'Cape', '27215550001', 1, 0, 1, 1, 1, '2024-05-01 10:15:00', 'plain')")
                         .arg(Line));
        // Changes is the text of a SET list, for example "IsMnp = 0", and is applied over the
        // defaults above.
        if (!Changes.isEmpty())
            Db().ExecSQL(QStringLiteral("update dbo.MtnTempTrigger set %1 where Id = 3").arg(Changes));
    }
    // Builds a new frame on each call and destroys the previous one, so a reference from an
    // earlier call must not be used again.
    TfrMtnTempTriggerInfo& Frame()
    {
        frame.reset(TfrBasic::Create<TfrMtnTempTriggerInfo>());
        frame->CheckViewPerm();
        // The rights of this test's user over the session's view pass.
        TSecureAction::GetSecureActionList()->ApplyPermissions();
        frame->Load(Line);
        return *frame;
    }
    // Counts the stored requests, which shows whether a submit really sent something.
    int PortRequests() { return Db().ExecSQLScalar("select count(*) from dbo.MtnPortRequest").toInt(); }

    std::unique_ptr<TfrMtnTempTriggerInfo> frame;
    std::set<int> Held{467};
    TSecureActionList::TPermissionCheck FSavedCheck;
};

TEST_F(MtnTempTriggerTest, ALineWithoutARecordLoadsClearedWithEveryCommandOff)
{
    TfrMtnTempTriggerInfo& f = Frame();
    EXPECT_EQ(f.TempTriggerInfo().LineID, Line);
    // The record keeps the line it was asked for, while the id of -1 tells that nothing was found.
    EXPECT_EQ(f.TempTriggerInfo().Id, -1);
    EXPECT_FALSE(f.TempTriggerInfo().Applicable);
    // Null and 0 differ here: 0 is the state that allows a request, so a missing record must not
    // read as 0.
    EXPECT_TRUE(f.TempTriggerInfo().PortSubmitable.IsNull());
    EXPECT_FALSE(f.chkInstallComplete->isEnabled());
    EXPECT_FALSE(f.actRequestPort->isEnabled());
    EXPECT_FALSE(f.actClearError->isEnabled());
    EXPECT_FALSE(f.actCancelHuntGroup->isEnabled());
    EXPECT_EQ(f.btnRequestPort->text(), "Request ??? Port");
}

TEST_F(MtnTempTriggerTest, OnlyAPortNotYetSubmittableLetsTheUserTickAndRequest)
{
    struct Case {
        const char* Name;
        const char* PortSubmitable;
        bool BoxEnabled;
    };
    for (const Case& c : {Case{"null", "null", false}, Case{"true", "1", false}, Case{"false", "0", true}}) {
        SCOPED_TRACE(c.Name);
        // The inserted record always has Id 3, so the one from the previous case is removed first.
        Db().ExecSQL("delete from dbo.MtnTempTrigger");
        InsertRecord(QStringLiteral("PortSubmitable = %1").arg(QString::fromLatin1(c.PortSubmitable)));
        TfrMtnTempTriggerInfo& f = Frame();
        EXPECT_EQ(f.chkInstallComplete->isEnabled(), c.BoxEnabled);
        // Even when the box may be ticked, the request stays off until it is.
        EXPECT_FALSE(f.actRequestPort->isEnabled());
        // setChecked() also works on a disabled box. In the null and true cases this shows that a
        // tick alone doesn't open the request.
        f.chkInstallComplete->setChecked(true);
        EXPECT_EQ(f.actRequestPort->isEnabled(), c.BoxEnabled);
        EXPECT_EQ(f.btnRequestPort->isEnabled(), c.BoxEnabled);
    }
}

TEST_F(MtnTempTriggerTest, TrySubmitPortSendsNothingUntilTheBoxIsTickedThenShowsTheServersRecord)
{
    InsertRecord();
    TfrMtnTempTriggerInfo& f = Frame();
    EXPECT_EQ(f.btnRequestPort->text(), "Request MNP Port");
    // Called with the box unticked, it returns without storing a request or raising an error.
    f.TrySubmitPort();
    EXPECT_EQ(PortRequests(), 0);
    f.chkInstallComplete->setChecked(true);
    f.TrySubmitPort();
    // The stored port type is 1 for a record with IsMnp set.
    EXPECT_EQ(Db().ExecSQLScalar("select triggerNo || '/' || PortType from dbo.MtnPortRequest").toString(), "27215550001/1");
    // Reloaded: submittable now, so box and request are off.
    EXPECT_EQ(f.TempTriggerInfo().PortSubmitable.Value, 1);
    EXPECT_TRUE(f.chkInstallComplete->isChecked());
    EXPECT_FALSE(f.chkInstallComplete->isEnabled());
    EXPECT_FALSE(f.actRequestPort->isEnabled());
    EXPECT_FALSE(f.edReadyForPort->text().isEmpty());
}

TEST_F(MtnTempTriggerTest, APortWithoutAPortTypeIsRefusedBeforeAnythingIsSent)
{
    InsertRecord(QStringLiteral("IsMnp = null"));
    TfrMtnTempTriggerInfo& f = Frame();
    EXPECT_EQ(f.btnRequestPort->text(), "Request ??? Port");
    // Calls the record directly, past the check box and the action that would stop a user earlier,
    // so the refusal comes from the record itself.
    EXPECT_EQ(orvotest::ErrorOf([&] { f.TempTriggerInfo().SubmitPortExecute(); }), "Requested UNKNOWN Port!!");
    EXPECT_EQ(PortRequests(), 0);
}

TEST_F(MtnTempTriggerTest, ClearingTheErrorAndCancellingTheHuntGroupReloadTheRecord)
{
    InsertRecord(QStringLiteral("IsMnp = 0"));
    TfrMtnTempTriggerInfo& f = Frame();
    EXPECT_EQ(f.btnRequestPort->text(), "Request GNP Port");
    // The error column holds a time, 10:15:00, which is shown without its seconds.
    EXPECT_EQ(f.edError->text(), "2024/05/01 10:15");
    EXPECT_EQ(f.lblError->styleSheet(), "color: red");
    ASSERT_TRUE(f.actClearError->isEnabled());
    f.btnClearError->click();
    // The empty text, the cleared colour and the disabled command all follow from the record being
    // loaded again after the click.
    EXPECT_EQ(f.edError->text(), "");
    EXPECT_EQ(f.lblError->styleSheet(), "");
    EXPECT_FALSE(f.actClearError->isEnabled());
    ASSERT_TRUE(f.actCancelHuntGroup->isEnabled());
    f.btnCancelHuntGroup->click();
    EXPECT_FALSE(f.actCancelHuntGroup->isEnabled());
    EXPECT_EQ(Db().ExecSQLScalar("select CanCancelHuntGroup from dbo.MtnTempTrigger").toInt(), 0);
}

TEST_F(MtnTempTriggerTest, CancelHuntGroupShowsOnlyWithItsRight)
{
    InsertRecord();
    // Emptied before Frame() runs, since the permission pass in there decides whether the button
    // is hidden.
    Held.clear();
    TfrMtnTempTriggerInfo& f = Frame();
    // isHidden() is asked because the frame itself is never shown here; isVisible() would be false
    // with or without the right.
    EXPECT_TRUE(f.btnCancelHuntGroup->isHidden());
    Held = {467};
    f.CheckViewPerm();
    EXPECT_FALSE(f.btnCancelHuntGroup->isHidden());
}

TEST_F(MtnTempTriggerTest, CommentsHoldingJsonAreIndentedAndOtherTextIsShownAsItIs)
{
    struct Case {
        QString Stored;
        QString Shown;
    };
    // Valid JSON is laid out with four spaces of indent. Text that merely contains a brace but
    // doesn't parse stays as stored, and so does an empty comment.
    for (const Case& c : {Case{"{\"a\":1}", "{\n    \"a\": 1\n}"}, Case{"not {json", "not {json"}, Case{"", ""}}) {
        Db().ExecSQL("delete from dbo.MtnTempTrigger");
        InsertRecord();
        // Bound as a parameter, so the quotes inside the JSON need no escaping.
        Db().ExecSQL("update dbo.MtnTempTrigger set Comments = :c", {c.Stored});
        EXPECT_EQ(Frame().memComments->toPlainText(), c.Shown) << c.Stored.toStdString();
    }
}

TEST_F(MtnTempTriggerTest, UpAndDownMoveTheFocusThroughTheReadOnlyFields)
{
    InsertRecord();
    TfrMtnTempTriggerInfo& f = Frame();
    // Qt gives the keyboard focus only to a widget that is visible in an active window, so page,
    // show and activation all come before setFocus().
    f.pcTempTrigger->setCurrentIndex(1);
    f.show();
    QApplication::setActiveWindow(&f);
    f.edTempTriggerNo->setFocus();
    ASSERT_EQ(f.focusWidget(), f.edTempTriggerNo);
    QTest::keyClick(f.edTempTriggerNo, Qt::Key_Down);
    EXPECT_EQ(f.focusWidget(), f.edTriggerNo);
    // Up returns to the temporary trigger field and a second Up reaches the office, so the order
    // is office, temporary trigger, trigger.
    QTest::keyClick(f.edTriggerNo, Qt::Key_Up);
    QTest::keyClick(f.edTempTriggerNo, Qt::Key_Up);
    EXPECT_EQ(f.focusWidget(), f.edOffice);
}

} // namespace temptriggertest
