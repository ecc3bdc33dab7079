// "View Services/Tariff Types" and "View Services" through their widgets on
// a fresh database: the filter and ticks of the tariff type links, and the
// selection, tick and refresh logic of the inbound-to-outbound links; both
// open their edit forms for the list or tree in use.
#include "catalogue/servicelinks/fm_ViewServiceTariffType.h"
#include "catalogue/servicelinks/fm_ViewServices.h"
#include "catalogue/services/fm_Service.h"
#include "catalogue/tarifftypes/fm_TariffType.h"
#include "core/controls/un_RadioGroup.h"
#include "platform/ui/ui_GridTree.h"
#include "shell/base/un_SecureAction.h"
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "testing/QtPrint.h"
#include "testing/ui/ModalResponder.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <gtest/gtest.h>

namespace {

// Each direction gets one active and one inactive service, and each link table one row, so a wrong
// filter or link shows up as a changed name in a short text. The tests create their view after
// SetUp, so it opens on these rows, and check results through the widgets, the view's Model() or
// SQL read back with Cell.
class ServiceViewsTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        orvotest::ActAsAdministrator(Db());
        Exec("insert into dbo.GroupService (GroupID, description, inbound) values (1, 'Cellular', 1), (2, 'Contracts', 0)");
        // Direction comes from the group, not from the service row: 50 and 51 are inbound through
        // group 1, 40 and 41 outbound through group 2. In each pair the second is inactive. Voice
        // alone has AllocateType 2, and the tree test expects "Hardware" in its second column.
        Exec("insert into dbo.Service (ServiceID, Description, GroupID, CompanyID, isActive, AllocateType) values "
             "(50, 'SIM lines', 1, 1, 1, 0), (51, 'Data SIMs', 1, 1, 0, 0), (40, 'Fibre', 2, 1, 1, 1), (41, 'Voice', 2, 1, 0, 2)");
        Exec("insert into dbo.LinkService (INServiceID, OUTServiceID) values (50, 40)");
        // The mixed case is deliberate test data: a case-sensitive search for "ab" would find
        // neither Abacus nor aBsolute, and a plain character-code sort would put aBsolute after
        // Business.
        Exec("insert into dbo.TariffType (tariffTypeID, description, IsActive) values (7, 'Abacus', 1), (8, 'aBsolute', 1), "
             "(9, 'Business', 1)");
        Exec("insert into dbo.ServiceTariffType (serviceId, TariffTypeID) values (50, 9)");
    }
    void Exec(const char* SQL) { Db().ExecSQL(QString::fromUtf8(SQL)); }
    QString Cell(const char* SQL) { return Db().ExecSQLScalar(QString::fromUtf8(SQL)).toString(); }
    // Joins the item texts in list order, so a comparison checks order as well as content; an
    // empty list, or one with no ticks when TickedOnly is set, gives an empty string.
    static QString Texts(const QListWidget& List, bool TickedOnly = false)
    {
        QStringList texts;
        for (int i = 0; i < List.count(); ++i)
            if (!TickedOnly || List.item(i)->checkState() == Qt::Checked)
                texts << List.item(i)->text();
        return texts.join(QLatin1Char(','));
    }
    // Gives null when the text is not listed. The tests use the result unchecked, so the item must
    // be in the list at that moment, not filtered out.
    static QListWidgetItem* Item(QListWidget& List, const char* Text)
    {
        const auto found = List.findItems(QString::fromLatin1(Text), Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Compares the first column exactly, letter case included, and returns the first match, or
    // null when the tree does not currently hold such a row.
    static ui::GridRow* Row(ui::GridTreeControl& Tree, const char* Text)
    {
        for (ui::GridRow* row : Tree.AllRows())
            if (row->CellText(0) == QString::fromLatin1(Text))
                return row;
        return nullptr;
    }
    // Clears the old selection first so that at most one row stays selected, then sets focus and
    // selection separately. A null Row just clears, which is also what happens when Row() found
    // nothing.
    static void Select(ui::GridTreeControl& Tree, ui::GridRow* Row)
    {
        Tree.DeselectAll();
        if (Row) {
            Tree.SetItemFocused(Row);
            Row->SetSelected(true);
        }
    }
    // Writes the tick through the model under CheckStateRole, the role Qt's own delegates use when
    // a check box is clicked, so the view's reaction to a tick runs as well. The result of setData
    // is dropped; a refused tick shows up in the expectations that follow.
    static void Tick(ui::GridTreeControl& Tree, ui::GridRow* Row, bool Checked)
    {
        Tree.model()->setData(Tree.IndexOf(Row, 0), int(Checked ? Qt::Checked : Qt::Unchecked), Qt::CheckStateRole);
    }
    static QString Ticked(ui::GridTreeControl& Tree)
    {
        QStringList texts;
        for (ui::GridRow* row : Tree.AllRows())
            if (row->Checked())
                texts << row->CellText(0);
        return texts.join(QLatin1Char(','));
    }
};

TEST_F(ServiceViewsTest, TheTariffTypeFilterTakesEffectAtTheNextRefillInAnyLetterCase)
{
    std::unique_ptr<TfmViewServiceTariffType> view(TfmBasic::Create<TfmViewServiceTariffType>());
    EXPECT_EQ(view->windowTitle(), QStringLiteral("View Services/Tariff Types"));
    EXPECT_EQ(Texts(*view->lbServices), QStringLiteral("SIM lines")) << "inbound and active at start";
    EXPECT_EQ(Texts(*view->clbTariffTypes), QStringLiteral("Abacus,aBsolute,Business"));
    EXPECT_FALSE(view->edtTariffTypeFilter->isEnabled());
    view->chkTariffTypeFilter->setChecked(true);
    EXPECT_TRUE(view->edtTariffTypeFilter->isEnabled());
    view->edtTariffTypeFilter->setText(QStringLiteral("ab"));
    EXPECT_EQ(view->clbTariffTypes->count(), 3) << "not before the next refill";
    view->actRefresh->Execute();
    EXPECT_EQ(Texts(*view->clbTariffTypes), QStringLiteral("Abacus,aBsolute"));
    // The text "ab" stays in the edit field, so the full list after the refresh shows that the
    // box, not an empty text, switches the filter off.
    view->chkTariffTypeFilter->setChecked(false);
    view->actRefresh->Execute();
    EXPECT_EQ(view->clbTariffTypes->count(), 3) << "an unticked box lets every tariff type through";
}

TEST_F(ServiceViewsTest, TicksFollowTheSelectedServiceAndChangeItsLinksInMemoryUntilSave)
{
    std::unique_ptr<TfmViewServiceTariffType> view(TfmBasic::Create<TfmViewServiceTariffType>());
    // With no current service a tick has nothing to attach to, so the count stays at the one
    // seeded link, 50/9.
    Item(*view->clbTariffTypes, "Abacus")->setCheckState(Qt::Checked);
    EXPECT_EQ(view->Model().GetLinks().Count(), 1) << "no service selected: no link";

    // Selecting SIM lines resets the ticks from its links: Business (9) is ticked and the stray
    // tick on Abacus from above must be gone.
    view->lbServices->setCurrentRow(0);
    EXPECT_EQ(Texts(*view->clbTariffTypes, true), QStringLiteral("Business"));
    // One tick added and one removed turn the links of service 50 from {9} into {8}. The table
    // still reads 9 until the save, then 50/8.
    Item(*view->clbTariffTypes, "aBsolute")->setCheckState(Qt::Checked);
    Item(*view->clbTariffTypes, "Business")->setCheckState(Qt::Unchecked);
    EXPECT_EQ(Cell("select group_concat(TariffTypeID) from dbo.ServiceTariffType"), QStringLiteral("9")) << "nothing written yet";
    view->actSave->Execute();
    EXPECT_EQ(Cell("select group_concat(serviceId || '/' || TariffTypeID) from dbo.ServiceTariffType"), QStringLiteral("50/8"));

    view->rgDirection->ButtonGroup()->button(1)->click();
    EXPECT_EQ(Texts(*view->lbServices), QStringLiteral("Fibre"));
    EXPECT_EQ(view->lbServices->currentRow(), -1) << "a direction switch clears the selection";
    // The second button shows inactive services in place of active ones, not in addition: Fibre
    // drops out and Voice remains, still within the outbound direction chosen before.
    view->rgActive->ButtonGroup()->button(1)->click();
    EXPECT_EQ(Texts(*view->lbServices), QStringLiteral("Voice"));
}

TEST_F(ServiceViewsTest, EditOpensTheFormOfTheListLastClicked)
{
    std::unique_ptr<TfmViewServiceTariffType> view(TfmBasic::Create<TfmViewServiceTariffType>());
    // Both lists get a current row, so the choice of form can depend only on which list counts as
    // focused. Row 2 is Business, ID 9; row 0 is SIM lines, ID 50.
    view->lbServices->setCurrentRow(0);
    view->clbTariffTypes->setCurrentRow(2);
    uitest::ModalResponder modal;
    view->SetTariffTypesFocused(true);
    // The answer is registered before Execute because a modal dialog holds that call until it is
    // closed; reject() closes it without accepting.
    modal.ExpectDialog<TfmTariffType>([](TfmTariffType& f) {
        EXPECT_EQ(f.GetID(), 9);
        f.reject();
    });
    view->actEdit->Execute();
    view->SetTariffTypesFocused(false);
    modal.ExpectDialog<TfmService>([](TfmService& f) {
        EXPECT_EQ(f.GetID(), 50);
        f.reject();
    });
    view->actEdit->Execute();
    EXPECT_EQ(view->actEdit->GetSecurityID(), 39);
    EXPECT_EQ(view->actAdd->GetSecurityID(), 39);
}

TEST_F(ServiceViewsTest, SelectingAServiceTicksItsLinksInTheOtherTree)
{
    std::unique_ptr<TfmViewServices> view(TfmBasic::Create<TfmViewServices>());
    ui::GridTreeControl& in = *view->elxtInboundServices;
    ui::GridTreeControl& out = *view->elxtOutboundServices;
    ASSERT_EQ(in.TopCount(), 1) << "active services only at start";
    Select(in, Row(in, "SIM lines"));
    EXPECT_EQ(Ticked(out), QStringLiteral("Fibre"));

    // The first trigger lifts the restriction to active services, so both trees now hold their
    // inactive row too, told apart by red text.
    view->secActiveServicesOnly->trigger();
    ASSERT_EQ(in.TopCount(), 2);
    EXPECT_EQ(Row(in, "Data SIMs")->TextColor(), QColor(Qt::red));
    EXPECT_EQ(Row(out, "Voice")->TextColor(), QColor(Qt::red));
    EXPECT_EQ(Row(out, "Fibre")->TextColor(), QColor(Qt::black));
    EXPECT_EQ(Row(out, "Voice")->CellText(1), QStringLiteral("Hardware"));
    // Moving from a linked service to one without links must also remove the tick on Fibre left by
    // the earlier selection.
    Select(in, Row(in, "Data SIMs"));
    EXPECT_EQ(Ticked(out), QString()) << "no links: every outbound row unticked";
    // The same link, 50 to 40, read from the other side: selecting an outbound row ticks inbound
    // ones.
    Select(out, Row(out, "Fibre"));
    EXPECT_EQ(Ticked(in), QStringLiteral("SIM lines"));
}

TEST_F(ServiceViewsTest, TicksLinkTheSelectedServiceAndSurviveARefreshUntilSaved)
{
    std::unique_ptr<TfmViewServices> view(TfmBasic::Create<TfmViewServices>());
    ui::GridTreeControl& in = *view->elxtInboundServices;
    ui::GridTreeControl& out = *view->elxtOutboundServices;
    // Data SIMs and Voice are inactive, so without this step Row() would return null for them.
    view->secActiveServicesOnly->trigger();
    Select(in, nullptr);
    Select(out, nullptr);
    Tick(out, Row(out, "Voice"), true);
    EXPECT_FALSE(view->Model().IsLinked(50, 41)) << "no inbound row selected";

    Select(in, Row(in, "Data SIMs"));
    Tick(out, Row(out, "Voice"), true);
    EXPECT_TRUE(view->Model().IsLinked(51, 41));
    // The inbound selection is cleared before working from the outbound side, so that the untick
    // below applies to Fibre and not to Data SIMs. IsLinked takes the inbound ID first, whichever
    // tree was ticked.
    Select(in, nullptr);
    Select(out, Row(out, "Fibre"));
    Tick(in, Row(in, "SIM lines"), false);
    EXPECT_FALSE(view->Model().IsLinked(50, 40));

    // Refreshing before the save is the point: Data SIMs to Voice exists only in memory here.
    // After the save the table holds 51/41 alone, since 50/40 was unticked.
    view->actRefresh->Execute();
    Select(in, Row(in, "Data SIMs"));
    EXPECT_EQ(Ticked(out), QStringLiteral("Voice")) << "the edit outlives the refresh";
    view->actSave->Execute();
    EXPECT_EQ(Cell("select group_concat(INServiceID || '/' || OUTServiceID) from dbo.LinkService"), QStringLiteral("51/41"));
}

TEST_F(ServiceViewsTest, AddOpensTheFormForTheFocusedTreesDirectionAndEditReloadsEvenWhenCancelled)
{
    std::unique_ptr<TfmViewServices> view(TfmBasic::Create<TfmViewServices>());
    uitest::ModalResponder modal;
    struct Case {
        ui::GridTreeControl* Tree;
        bool Inbound;
    } cases[] = {{view->elxtInboundServices, true}, {view->elxtOutboundServices, false}};
    for (const Case& c : cases) {
        // The focus event is sent straight to the tree, so the test does not depend on a window
        // holding the real focus. sendEvent delivers at once and does not take ownership, so an
        // event on the stack is fine.
        QFocusEvent focus(QEvent::FocusIn);
        QCoreApplication::sendEvent(c.Tree, &focus);
        // Capturing c by reference is sound because the callback runs inside the Execute below,
        // within the same turn of the loop. A new service has ID -1 until it is stored.
        modal.ExpectDialog<TfmService>([&](TfmService& f) {
            EXPECT_EQ(f.GetInbound(), c.Inbound);
            EXPECT_EQ(f.GetID(), -1);
            f.reject();
        });
        view->actInsertRec->Execute();
    }

    ui::GridTreeControl& out = *view->elxtOutboundServices;
    Select(out, Row(out, "Fibre"));
    // The name is changed behind the view's back, so the new text can reach the tree only by a
    // fresh read, even though the dialog is rejected.
    Exec("update dbo.Service set Description = 'Fibre 100' where ServiceID = 40");
    modal.ExpectDialog<TfmService>([](TfmService& f) {
        EXPECT_EQ(f.GetID(), 40);
        f.reject();
    });
    view->actEditRec->Execute();
    EXPECT_NE(Row(out, "Fibre 100"), nullptr) << "the lists were read again";
}

TEST_F(ServiceViewsTest, LeftInEitherTreeMovesToTheOtherTree)
{
    std::unique_ptr<TfmViewServices> view(TfmBasic::Create<TfmViewServices>());
    struct Case {
        ui::GridTreeControl* From;
        bool OutboundAfter;
    } cases[] = {{view->elxtInboundServices, true}, {view->elxtOutboundServices, false}};
    for (const Case& c : cases) {
        QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
        QCoreApplication::sendEvent(c.From, &left);
        EXPECT_TRUE(left.isAccepted());
        EXPECT_EQ(view->OutboundFocused(), c.OutboundAfter);
    }
    // The loop ends with the inbound tree focused, so the shifted key goes there: if it were
    // handled like the plain one, OutboundFocused() would turn true.
    QKeyEvent shifted(QEvent::KeyPress, Qt::Key_Left, Qt::ShiftModifier);
    QCoreApplication::sendEvent(view->elxtInboundServices, &shifted);
    EXPECT_EQ(view->OutboundFocused(), false) << "only the plain key";
}

} // namespace
