// The windows a user opens on the sample back office read whole: every
// column title of every grid fits its section as the header paints it (bold,
// as a section of a selected row is drawn, with the header's margins and its
// sort arrow), and every visible button shows a caption or an image that fits
// it. Walked: each tab of the workbench with the edit forms its tabs open,
// every menu row's window with the edit form of its first row, a contract
// and a service with each of their tabs, and every registered window; each with every page
// of its tab widgets, and each dialog that comes up on the way.
#include "app/tests/ProgramSuite.h"
#include "app/un_OrvoProgram.h"
#include "app/tests/SampleWindows.h"
#include "catalogue/services/fm_Service.h"
#include "contracts/contractform/un_ContractFormEntry.h"
#include "customers/workbench/fm_CustomerServices.h"
#include "customers/workbench/tabs/un_CustomerTabs.h"
#include "platform/data/Connection.h"
#include "platform/ui/ui_Modal.h"
#include "sample/un_SampleBackOffice.h"
#include "shell/base/fm_Basic.h"
#include "shell/base/fm_DBSearchable.h"
#include "shell/base/un_SecureAction.h"
#include "shell/startup/fm_Login.h"
#include "shell/startup/fm_Main.h"
#include "shell/startup/un_Startup.h"
#include "testing/ui/ModalResponder.h"
#include "testing/ui/UserPress.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <algorithm>

namespace {

const QString AdminPassword = QStringLiteral("sample titles 75");

QString NameOf(const QObject& O)
{
    return O.objectName().isEmpty() ? QString::fromLatin1(O.metaObject()->className()) : O.objectName();
}

// The titles a shown window's headers cut.
QStringList CutTitles(const QWidget& Window)
{
    QStringList faults;
    for (const QHeaderView* h : Window.findChildren<QHeaderView*>()) {
        if (h->orientation() != Qt::Horizontal || !h->isVisibleTo(&Window) || !h->model())
            continue;
        const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        for (int s = 0; s < h->count(); ++s) {
            if (h->isSectionHidden(s) || h->sectionSize(s) <= 0)
                continue;
            const QString title = h->model()->headerData(s, Qt::Horizontal, Qt::DisplayRole).toString();
            if (title.trimmed().isEmpty())
                continue;
            const QVariant own = h->model()->headerData(s, Qt::Horizontal, Qt::FontRole);
            QFont font = own.canConvert<QFont>() ? own.value<QFont>() : h->font();
            font.setBold(true);
            int arrow = 0;
            if (h->isSortIndicatorShown() && h->sortIndicatorSection() == s)
                arrow = h->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, h) + margin;
            const QFontMetrics fm(font);
            const QVariant aligned = h->model()->headerData(s, Qt::Horizontal, Qt::TextAlignmentRole);
            const int alignment = aligned.isValid() ? aligned.toInt() : int(h->defaultAlignment());
            int need = 0;
            if (alignment & Qt::TextWordWrap) {
                // A wrapping title needs its longest word, and the header the height of its lines.
                const QRect room(0, 0, h->sectionSize(s) - 2 * margin - arrow, 10000);
                const QRect wrapped = fm.boundingRect(room, Qt::TextWordWrap, title);
                need = h->height() >= wrapped.height() ? wrapped.width() + 2 * margin + arrow : 10000;
            } else {
                // A title of several lines needs its longest.
                for (const QString& line : title.split(QLatin1Char('\n')))
                    need = std::max(need, fm.horizontalAdvance(line));
                need += 2 * margin + arrow;
            }
            if (h->sectionSize(s) < need)
                faults << QStringLiteral("%1 (%2) \"%3\" %4 px of %5")
                              .arg(NameOf(*h->parentWidget()), QString::fromLatin1(h->parentWidget()->metaObject()->className()), title)
                              .arg(h->sectionSize(s))
                              .arg(need);
        }
    }
    return faults;
}

// Buttons of a widget's own making (scroll and tab-bar arrows, a header's
// corner) are not the window's.
bool WindowsButton(const QAbstractButton& B)
{
    for (const QWidget* p = B.parentWidget(); p; p = p->parentWidget())
        if (p->inherits("QTabBar") || p->inherits("QHeaderView") || p->inherits("QAbstractSpinBox") || p->inherits("QCalendarWidget"))
            return false;
    return !B.parentWidget()->inherits("QAbstractScrollArea") && !B.inherits("QLineEditIconButton") &&
           B.objectName() != QLatin1String("qt_toolbar_ext_button");
}

// The width a button leaves its caption, as its style lays the button out.
int CaptionRoom(const QAbstractButton& B)
{
    QStyleOptionButton o;
    o.initFrom(&B);
    o.text = B.text();
    o.icon = B.icon();
    o.iconSize = B.iconSize();
    const int icon = B.icon().isNull() ? 0 : B.iconSize().width() + 4;
    if (qobject_cast<const QCheckBox*>(&B))
        return B.style()->subElementRect(QStyle::SE_CheckBoxContents, &o, &B).width() - icon;
    if (qobject_cast<const QRadioButton*>(&B))
        return B.style()->subElementRect(QStyle::SE_RadioButtonContents, &o, &B).width() - icon;
    if (const auto* push = qobject_cast<const QPushButton*>(&B)) {
        if (push->menu())
            o.features |= QStyleOptionButton::HasMenu;
        const int menu = push->menu() ? B.style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &o, &B) : 0;
        return B.style()->subElementRect(QStyle::SE_PushButtonContents, &o, &B).width() - icon - menu;
    }
    // A tool button draws its caption inside its frame, beside its image when it shows both.
    const auto* tool = qobject_cast<const QToolButton*>(&B);
    const int frame = B.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &B);
    return B.width() - 2 * frame - (tool && tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon ? icon : 0);
}

// The visible buttons of a shown window that show nothing, or cut their caption.
QStringList UnreadableButtons(const QWidget& Window)
{
    QStringList faults;
    for (const QAbstractButton* b : Window.findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(&Window) || !WindowsButton(*b))
            continue;
        const QString caption = uitest::PlainCaption(b->text());
        bool image = !b->icon().isNull();
        bool captionShown = !caption.isEmpty();
        if (const auto* tool = qobject_cast<const QToolButton*>(b)) {
            if (tool->arrowType() != Qt::NoArrow)
                continue;
            if (tool->toolButtonStyle() == Qt::ToolButtonTextOnly)
                image = false;
            if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && image)
                captionShown = false;
        }
        // A check box's or radio button's box is its image.
        if (caption.isEmpty() && (qobject_cast<const QCheckBox*>(b) || qobject_cast<const QRadioButton*>(b)))
            continue;
        if (!captionShown && !image) {
            faults << QStringLiteral("%1 shows no caption or image").arg(NameOf(*b));
            continue;
        }
        if (captionShown) {
            const int need = b->fontMetrics().horizontalAdvance(caption);
            const int room = CaptionRoom(*b);
            if (need > room)
                faults << QStringLiteral("%1 \"%2\" %3 px of %4").arg(NameOf(*b), caption).arg(room).arg(need);
        }
    }
    return faults;
}

// Notes what each window and each page of its tab widgets cuts.
class TReader {
public:
    void Read(QWidget& Window, const QString& Where)
    {
        const auto read = [&](const QString& Page) {
            QApplication::processEvents();
            for (const QString& f : CutTitles(Window) + UnreadableButtons(Window))
                Note(Page + QStringLiteral(": ") + f);
        };
        read(Where);
        for (QTabWidget* tabs : Window.findChildren<QTabWidget*>()) {
            if (!tabs->isVisibleTo(&Window) || tabs->tabBar()->isHidden())
                continue;
            const int was = tabs->currentIndex();
            for (int t = 0; t < tabs->count(); ++t)
                if (tabs->isTabVisible(t) && tabs->isTabEnabled(t) && t != was) {
                    tabs->setCurrentIndex(t);
                    read(Where + QStringLiteral(" > ") + tabs->tabText(t).remove(QLatin1Char('&')));
                }
            tabs->setCurrentIndex(was);
        }
        ++Read_;
    }
    void Note(const QString& Fault)
    {
        if (!Faults.contains(Fault))
            Faults << Fault;
    }
    QStringList Faults;
    int Read_ = 0;
};

// Reads each dialog that comes up, then turns it down as a user does;
// questions are answered Cancel.
class TReadingResponder : public ui::Responder {
public:
    explicit TReadingResponder(TReader& Reader) : FReader(Reader) {}
    void RespondDialog(QDialog& Dialog) override
    {
        FReader.Read(Dialog, QStringLiteral("dialog ") + QString::fromLatin1(Dialog.metaObject()->className()));
        uitest::PressCancel(Dialog);
    }
    ui::ModalResult RespondMessage(const ui::MessageRequest&) override { return ui::ModalResult::mrCancel; }
    QString RespondFile(const ui::FileDialogRequest&, QString*) override { return {}; }

private:
    TReader& FReader;
};

// A list lists every row and opens the edit form of its first.
void SearchAndEdit(QWidget& Window)
{
    sampletest::Search(Window);
    if (auto* list = qobject_cast<TfmDBSearchable*>(&Window); list && list->actEditRec->isEnabled() && list->actEditRec->isVisible()) {
        list->actEditRec->trigger();
        QApplication::processEvents();
    }
}

class SampleWindowsReadable : public apptest::ProgramSuite {};

TEST_F(SampleWindowsReadable, EveryGridTitleAndEveryButtonReadsWhole)
{
    TOrvoStartup startup;
    TfmMain* started = sampletest::StartOnTheSample(startup, AdminPassword);
    ASSERT_NE(started, nullptr);
    TfmMain& main = *started;

    TReader reader;
    TReadingResponder responder(reader);
    ui::ResponderGuard guard(responder);

    // The workbench's tabs on the first sample customer, with the edit form of each tab's current row.
    TfmCustomerServices* workbench = TfmCustomerServices::Instance();
    ASSERT_NE(workbench, nullptr);
    workbench->GoToCustomer(orvosample::SampleFirstAcctNo);
    QApplication::processEvents();
    sampletest::ForEachWorkbenchTab(*workbench, [&](int t) {
        reader.Read(*workbench, QStringLiteral("workbench > ") + workbench->pcCustomer->tabText(t));
        for (TSecureAction* edit : {workbench->Tabs()->actEditItem, workbench->Tabs()->actEditUsageTracking})
            if (edit->isEnabled() && edit->isVisible())
                edit->trigger();
    });

    // A contract of the customer, each of its tabs.
    {
        auto db = Db();
        const int contract = db->ExecSQLScalar(QStringLiteral("select min(ContractID) from dbo.Contract c join dbo.Customer u on "
                                                              "u.CustID = c.CustID where u.AcctNo = :a"),
                                               {orvosample::SampleFirstAcctNo})
                                 .toInt();
        ASSERT_GT(contract, 0);
        const int before = reader.Read_;
        EditContractInForm(contract);
        EXPECT_EQ(reader.Read_, before + 1) << "the contract form came up";
    }

    // A service as the services list opens it (its trees select no row at first).
    {
        auto db = Db();
        const int service = db->ExecSQLScalar(QStringLiteral("select min(serviceID) from dbo.Service where serviceID > 0")).toInt();
        std::unique_ptr<TfmService> form(TfmBasic::Create<TfmService>());
        form->Load(service);
        const int before = reader.Read_;
        form->ShowModal();
        EXPECT_EQ(reader.Read_, before + 1) << "the service form came up";
    }

    // Every menu row's window, with the edit form of its first row.
    const QStringList skipped{QStringLiteral("File"), QStringLiteral("Help"), QStringLiteral("Window")};
    const int opened = sampletest::ForEachMenuWindow(
        main, [&skipped](const QString& Path) { return std::any_of(skipped.begin(), skipped.end(), [&Path](const QString& s) { return Path.startsWith(s); }); },
        [&reader](const QString& Path, QWidget& Window) {
            SearchAndEdit(Window);
            reader.Read(Window, Path);
        });
    EXPECT_GE(opened, 60);

    // Every registered window, alone, at the size it chooses.
    const QStringList needACaller = {QStringLiteral("tfmcustadjustment"), QStringLiteral("tfmcustpayment")};
    for (const QString& name : TfmMain::RegisteredFormClasses()) {
        if (needACaller.contains(name))
            continue;
        QWidget* window = TfmMain::CreateRegisteredForm(name);
        if (!window)
            continue;
        if (auto* basic = qobject_cast<TfmBasic*>(window))
            basic->EnsureCreated();
        window->show();
        reader.Read(*window, name);
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->hide();
        delete window;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    EXPECT_EQ(reader.Faults, QStringList()) << reader.Faults.join(QLatin1Char('\n')).toStdString();

    main.FCloseWithoutWarning = true;
    main.close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
