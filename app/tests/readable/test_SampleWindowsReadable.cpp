// The windows a user opens on the sample back office read whole, on a
// 1600 by 1000 screen: every column title of every grid fits its section as
// the header paints it (bold, as a section of a selected row is drawn, with
// the header's margins and its sort arrow), every visible button shows a
// caption or an image that fits it, every label and tab its caption, a date
// shows in the program's form, and a window opens as wide as its columns'
// titles need where its room allows. Walked: each tab of the workbench with
// the edit forms its tabs open and the dialogs of its pop-ups' commands,
// every kind of node of the billing presentation with its commands, every
// named menu row's window with the edit form of its first row, a contract of
// each service group and a service with each of their tabs, and every
// registered window; each with every page of its tab widgets, and each
// dialog that comes up on the way. READABLE_TRACE=1 prints each window read.
#include "app/tests/ProgramSuite.h"
#include "app/un_OrvoProgram.h"
#include "app/tests/SampleWindows.h"
#include "catalogue/services/fm_Service.h"
#include "contracts/billingframe/fr_BillingPresentation.h"
#include "contracts/bpdetail/fr_BPDetail.h"
#include "contracts/contractform/un_ContractFormEntry.h"
#include "customers/workbench/fm_CustomerServices.h"
#include "customers/workbench/tabs/un_CustomerTabs.h"
#include "platform/data/Connection.h"
#include "platform/ui/ui_HeaderTitles.h"
#include "platform/ui/ui_ItemViews.h"
#include "platform/ui/ui_Modal.h"
#include "platform/ui/ui_NullDateTimePicker.h"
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
#include <QGuiApplication>
#include <QCheckBox>
#include <QDialog>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QHelpEvent>
#include <QStyleOptionViewItem>
#include <QToolTip>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTableView>
#include <QTreeView>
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

// The visible labels of a shown window that cut their caption.
QStringList CutLabels(const QWidget& Window)
{
    QStringList faults;
    for (const QLabel* l : Window.findChildren<QLabel*>()) {
        if (!l->isVisibleTo(&Window) || l->wordWrap() || l->textFormat() == Qt::RichText || !l->pixmap().isNull())
            continue;
        const QString caption = uitest::PlainCaption(l->text());
        if (caption.trimmed().isEmpty() || Qt::mightBeRichText(caption))
            continue;
        int need = 0;
        // A line's trailing spaces are not drawn.
        static const QRegularExpression trailing(QStringLiteral("\\s+$"));
        for (const QString& line : caption.split(QLatin1Char('\n')))
            need = std::max(need, l->fontMetrics().horizontalAdvance(QString(line).remove(trailing)));
        const int room = l->contentsRect().width() - 2 * l->margin() - 2 * l->indent() * (l->indent() > 0);
        if (room < need)
            faults << QStringLiteral("%1 \"%2\" %3 px of %4").arg(NameOf(*l), caption).arg(room).arg(need);
    }
    return faults;
}

// The tabs of a shown window's tab bars that cut their caption.
QStringList CutTabs(const QWidget& Window)
{
    QStringList faults;
    for (const QTabBar* bar : Window.findChildren<QTabBar*>()) {
        if (!bar->isVisibleTo(&Window))
            continue;
        for (int t = 0; t < bar->count(); ++t) {
            if (!bar->isTabVisible(t))
                continue;
            // The width the style gives the whole caption, as the bar sizes a tab.
            QStyleOptionTab o;
            o.initFrom(bar);
            o.text = bar->tabText(t);
            o.shape = bar->shape();
            const int icon = bar->tabIcon(t).isNull() ? 0 : bar->iconSize().width() + 4;
            const QSize content(bar->fontMetrics().size(Qt::TextShowMnemonic, o.text).width() +
                                    bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &o, bar) + icon,
                                bar->tabRect(t).height());
            const int need = bar->style()->sizeFromContents(QStyle::CT_TabBarTab, &o, content, bar).width();
            if (bar->tabRect(t).width() < need)
                faults << QStringLiteral("%1 tab \"%2\" %3 px of %4")
                              .arg(NameOf(*bar->parentWidget()), uitest::PlainCaption(bar->tabText(t)))
                              .arg(bar->tabRect(t).width())
                              .arg(need);
        }
    }
    return faults;
}

// The cells of a shown window's grids and trees that show a date as it is
// stored ("2026-12-06T00:00:00.000") rather than in the program's form.
QStringList StoredDates(const QWidget& Window)
{
    static const QRegularExpression stored(QStringLiteral("\\d{4}-\\d{2}-\\d{2}T\\d{2}:"));
    QStringList faults;
    for (const QAbstractItemView* v : Window.findChildren<QAbstractItemView*>()) {
        const QAbstractItemModel* m = v->model();
        if (!m || !v->isVisibleTo(&Window) || qobject_cast<const QHeaderView*>(v))
            continue;
        // The top rows and their first children are enough to show a column's form.
        std::function<void(const QModelIndex&, int)> scan = [&](const QModelIndex& Parent, int Depth) {
            for (int r = 0; r < std::min(m->rowCount(Parent), 20); ++r) {
                for (int c = 0; c < m->columnCount(Parent); ++c) {
                    const QString text = m->index(r, c, Parent).data(Qt::DisplayRole).toString();
                    if (stored.match(text).hasMatch()) {
                        faults << QStringLiteral("%1 column \"%2\" shows \"%3\"")
                                      .arg(NameOf(*v), m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), text);
                        return;
                    }
                }
                if (Depth < 2)
                    scan(m->index(r, 0, Parent), Depth + 1);
            }
        };
        scan(QModelIndex(), 0);
    }
    return faults;
}

// The values a shown window's grids and trees cut although their column
// could be as wide as they need up to the program's limit, and those cut at
// that limit whose cell does not show them whole as its tip. The top rows
// and their shown children are read.
QStringList CutValues(const QWidget& Window)
{
    QStringList faults;
    for (QAbstractItemView* v : Window.findChildren<QAbstractItemView*>()) {
        const QAbstractItemModel* m = v->model();
        if (!m || !v->isVisibleTo(&Window) || qobject_cast<const QHeaderView*>(v))
            continue;
        const auto* tree = qobject_cast<const QTreeView*>(v);
        const auto* table = qobject_cast<const QTableView*>(v);
        const int limit = ui::ValueWidthLimit(*v);
        std::function<void(const QModelIndex&, int)> scan = [&](const QModelIndex& Parent, int Depth) {
            for (int r = 0; r < std::min(m->rowCount(Parent), 20); ++r) {
                for (int c = 0; c < m->columnCount(Parent); ++c) {
                    if ((tree && tree->isColumnHidden(c)) || (table && table->isColumnHidden(c)))
                        continue;
                    const QModelIndex index = m->index(r, c, Parent);
                    const QString text = index.data(Qt::DisplayRole).toString();
                    const QRect cell = v->visualRect(index);
                    if (text.trimmed().isEmpty() || ui::IsHtmlText(text) || cell.isEmpty())
                        continue;
                    QStyleOptionViewItem option;
                    option.initFrom(v->viewport());
                    option.font = v->font();
                    option.fontMetrics = v->fontMetrics();
                    option.rect = cell;
                    const int need = v->itemDelegateForIndex(index)->sizeHint(option, index).width();
                    const QString column = m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
                    if (cell.width() < std::min(need, limit)) {
                        faults << QStringLiteral("%1 column \"%2\" cuts \"%3\" %4 px of %5")
                                      .arg(NameOf(*v), column, text)
                                      .arg(cell.width())
                                      .arg(need);
                        continue;
                    }
                    if (cell.width() < need) {
                        // The tip the user gets resting the mouse on the cell.
                        QHelpEvent tip(QEvent::ToolTip, cell.center(), v->viewport()->mapToGlobal(cell.center()));
                        QApplication::sendEvent(v->viewport(), &tip);
                        const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
                        QToolTip::hideText();
                        if (shown != index.data(Qt::ToolTipRole).toString() && shown != text)
                            faults << QStringLiteral("%1 column \"%2\" cuts \"%3\" without a tip").arg(NameOf(*v), column, text);
                    }
                }
                if (Depth < 2 && (!tree || tree->isExpanded(m->index(r, 0, Parent))))
                    scan(m->index(r, 0, Parent), Depth + 1);
            }
        };
        scan(QModelIndex(), 0);
    }
    return faults;
}

// The windows and pages whose values are read as well as their titles.
const QStringList& ValuePages()
{
    static const QStringList pages{
        QStringLiteral("workbench > People"),
        QStringLiteral("workbench > Billing Presentation > "),
        QStringLiteral("dialog TfmCustContact"),
        QStringLiteral("Maintenance > Holiday Module > Holidays"),
        QStringLiteral("tfmviewholidays"),
        QStringLiteral("Maintenance > Lines > View Lines"),
        QStringLiteral("Reporting > Communications Console > Customers"),
        QStringLiteral("dialog TfmCompany"),
    };
    return pages;
}

// The entry of ValuePages a window or page comes under, empty for none.
QString ValuePage(const QString& Page)
{
    for (const QString& p : ValuePages())
        if (Page == p || (p.endsWith(QLatin1Char(' ')) && Page.startsWith(p)) || Page.startsWith(p + QStringLiteral(" > ")))
            return p;
    return {};
}

// The grids and trees of a shown window too narrow to show all their
// columns' titles side by side.
QStringList TooNarrow(const QWidget& Window)
{
    QStringList faults;
    for (const QAbstractItemView* v : Window.findChildren<QAbstractItemView*>()) {
        const QHeaderView* h = nullptr;
        if (const auto* tree = qobject_cast<const QTreeView*>(v))
            h = tree->header();
        else if (const auto* table = qobject_cast<const QTableView*>(v))
            h = table->horizontalHeader();
        if (!h || !v->isVisibleTo(&Window) || h->isHidden() || h->count() < 2)
            continue;
        int titles = 0;
        for (int s = 0; s < h->count(); ++s)
            if (!h->isSectionHidden(s))
                titles += h->sectionSizeHint(s);
        if (titles > v->viewport()->width())
            faults << QStringLiteral("%1 titles %2 px in %3").arg(NameOf(*v)).arg(titles).arg(v->viewport()->width());
    }
    return faults;
}

// A window of ours that opens narrower than its grids' column titles need
// while its room (the screen, or the main window's area for a child window)
// would let it be wider.
QStringList NarrowerThanItsRoom(QWidget& Window)
{
    if (!qobject_cast<TfmBasic*>(&Window))
        return {};
    QStringList narrow = TooNarrow(Window);
    // Its tab rows, each whole without scrolling.
    for (const QTabWidget* tabs : Window.findChildren<QTabWidget*>())
        if (tabs->isVisibleTo(&Window) && !tabs->tabBar()->isHidden() && tabs->tabBar()->sizeHint().width() > tabs->width())
            narrow << QStringLiteral("%1 tab row %2 px in %3").arg(NameOf(*tabs)).arg(tabs->tabBar()->sizeHint().width()).arg(tabs->width());
    if (narrow.isEmpty())
        return {};
    const QWidget* outer = &Window;
    int room = 0;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(Window.parentWidget())) {
        outer = sub;
        room = sub->mdiArea() ? sub->mdiArea()->viewport()->width() : 0;
    } else if (Window.isWindow() && Window.screen()) {
        room = Window.screen()->availableGeometry().width();
    }
    // A few pixels of frame are the window manager's.
    if (room <= 0 || outer->frameGeometry().width() >= room - 16)
        return {};
    return {QStringLiteral("opens %1 px wide of %2: %3").arg(outer->frameGeometry().width()).arg(room).arg(narrow.join(QStringLiteral("; ")))};
}

// Notes what each window and each page of its tab widgets cuts.
class TReader {
public:
    void Read(QWidget& Window, const QString& Where)
    {
        const auto read = [&](const QString& Page) {
            QApplication::processEvents();
            if (qEnvironmentVariableIsSet("READABLE_TRACE"))
                fprintf(stderr, "PAGE %s | %s\n", qPrintable(Page), qPrintable(TooNarrow(Window).join(QStringLiteral("; "))));
            for (const QString& f : CutTitles(Window) + UnreadableButtons(Window) + CutLabels(Window) + CutTabs(Window) + StoredDates(Window))
                Note(Page + QStringLiteral(": ") + f);
            if (const QString under = ValuePage(Page); !under.isEmpty()) {
                ValuesRead_ << under;
                for (const QString& f : CutValues(Window))
                    Note(Page + QStringLiteral(": ") + f);
            }
        };
        if (qEnvironmentVariableIsSet("READABLE_TRACE"))
            fprintf(stderr, "READ %s | %s\n", qPrintable(Where), qPrintable(TooNarrow(Window).join(QStringLiteral("; "))));
        // As it first shows: wide enough for its columns' titles.
        const bool first = !FSized.contains(&Window);
        if (first) {
            FSized << &Window;
            for (const QString& f : NarrowerThanItsRoom(Window))
                Note(Where + QStringLiteral(": ") + f);
        }
        read(Where);
        for (QTabWidget* tabs : Window.findChildren<QTabWidget*>()) {
            if (!tabs->isVisibleTo(&Window) || tabs->tabBar()->isHidden())
                continue;
            const int was = tabs->currentIndex();
            for (int t = 0; t < tabs->count(); ++t)
                if (tabs->isTabVisible(t) && tabs->isTabEnabled(t) && t != was) {
                    tabs->setCurrentIndex(t);
                    const QString page = Where + QStringLiteral(" > ") + tabs->tabText(t).remove(QLatin1Char('&'));
                    read(page);
                    // The contract's pages' grids too, at the width the form opened.
                    if (first && Where == QStringLiteral("dialog TfmContract"))
                        for (const QString& f : NarrowerThanItsRoom(Window))
                            Note(page + QStringLiteral(": ") + f);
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
    // The entries of ValuePages whose values were read.
    QSet<QString> ValuesRead_;

private:
    QList<QPointer<QWidget>> FSized;
};

// Reads each dialog that comes up, then turns it down as a user does;
// questions are answered Cancel.
void RunPopUpCommands(QWidget& Area, TReader& Reader, TfmMain& Main, const QString& Where);

// Reads each dialog that comes up, then turns it down as a user does;
// questions are answered Cancel. The first time a kind of dialog comes up
// (not inside another), each page of its tabs runs its pop-ups' commands, so
// that the dialogs they open are read too.
class TReadingResponder : public ui::Responder {
public:
    explicit TReadingResponder(TReader& Reader) : FReader(Reader) {}
    void RespondDialog(QDialog& Dialog) override
    {
        const QString kind = QString::fromLatin1(Dialog.metaObject()->className());
        FReader.Read(Dialog, QStringLiteral("dialog ") + kind);
        // A line allocation with a SIM asks, once a disconnection date is set, what becomes of the SIM.
        auto* discon = Dialog.findChild<ui::NullDateTimePicker*>(QStringLiteral("eldtpDisconDateTime"));
        auto* simGroup = Dialog.findChild<QWidget*>(QStringLiteral("gbDisconSim"));
        if (discon && simGroup && simGroup->isHidden() && discon->IsNull() && discon->isEnabled()) {
            // Ticked as the user ticks it.
            if (auto* box = discon->findChild<QCheckBox*>())
                box->click();
            QApplication::processEvents();
            if (!simGroup->isHidden()) {
                FReader.Read(Dialog, QStringLiteral("dialog ") + kind + QStringLiteral(" disconnecting"));
                FDisconnectingRead = true;
            }
        }
        if (Main && FDepth == 0 && !FOpened.contains(kind)) {
            FOpened << kind;
            ++FDepth;
            for (QTabWidget* tabs : Dialog.findChildren<QTabWidget*>()) {
                if (!tabs->isVisibleTo(&Dialog) || tabs->tabBar()->isHidden())
                    continue;
                for (int t = 0; t < tabs->count(); ++t)
                    if (tabs->isTabVisible(t) && tabs->isTabEnabled(t)) {
                        tabs->setCurrentIndex(t);
                        QApplication::processEvents();
                        RunPopUpCommands(*tabs->widget(t), FReader, *Main,
                                         QStringLiteral("dialog ") + kind + QStringLiteral(" > ") + tabs->tabText(t).remove(QLatin1Char('&')));
                    }
            }
            --FDepth;
        }
        uitest::PressCancel(Dialog);
    }
    ui::ModalResult RespondMessage(const ui::MessageRequest&) override { return ui::ModalResult::mrCancel; }
    QString RespondFile(const ui::FileDialogRequest&, QString*) override { return {}; }
    // The next dialog of that kind runs its pop-ups' commands again.
    void ExpandAgain(const QString& Kind) { FOpened.removeAll(Kind); }
    // Set once the program runs.
    TfmMain* Main = nullptr;
    bool FDisconnectingRead = false;

private:
    TReader& FReader;
    int FDepth = 0;
    QStringList FOpened;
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

// A pop-up's commands that change or send what they act on without a
// dialog of their own, or only copy, sort or lay the list out; the rest
// (add, edit, pick, find, allocate, move, ...) open their dialog.
bool OpensNoDialog(const QString& Caption)
{
    // "Allocate Lines" is run, "Lines" (the grid lines' switches) not.
    if (Caption.contains(QStringLiteral("Allocate"), Qt::CaseInsensitive))
        return false;
    static const QRegularExpression quiet(QStringLiteral(
        "delete|remove|disconnect|cancel|clear|unlock|write ?off|reset|deactivat|merge|undo|mark|send|print|preview|export|save|"
        "refresh|copy|expand|collapse|autosize|select all|column|close|e-?mail|fax|sms|approve|reject|lock|activate|release|"
        "complete|report|restore|show|hide|lines|sort|test|run|migrate|change|set all|toggle|unassign|"
        "regenerate|recalc|resend|retry|import|file"),
        QRegularExpression::CaseInsensitiveOption);
    return Caption.trimmed().isEmpty() || quiet.match(Caption).hasMatch();
}

// Each command of the pop-up menus inside Area that opens a dialog, run
// once: its dialog is read by the responder, and a window it opens beside
// the others is read, then closed.
void RunPopUpCommands(QWidget& Area, TReader& Reader, TfmMain& Main, const QString& Where)
{
    QList<QAction*> done;
    const std::function<void(QMenu&)> run = [&](QMenu& Menu) {
        Q_EMIT Menu.aboutToShow();
        for (QAction* a : Menu.actions()) {
            if (a->isSeparator() || !a->isVisible() || !a->isEnabled() || done.contains(a))
                continue;
            done << a;
            if (a->menu()) {
                run(*a->menu());
                continue;
            }
            if (a->isCheckable() || OpensNoDialog(a->text().remove(QLatin1Char('&'))))
                continue;
            const auto before = Main.MdiArea->subWindowList();
            a->trigger();
            QApplication::processEvents();
            for (QMdiSubWindow* w : Main.MdiArea->subWindowList())
                if (!before.contains(w)) {
                    Reader.Read(*w->widget(), Where + QStringLiteral(" > ") + a->text().remove(QLatin1Char('&')));
                    w->close();
                }
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    };
    for (QMenu* m : Area.findChildren<QMenu*>())
        if (!m->parent() || !qobject_cast<QMenu*>(m->parent()))
            run(*m);
}

// Each node of the billing presentation selected in turn, as deep as the
// tree goes, and its detail read; then one node of each kind runs its
// commands (which rebuild the tree, so it is found again by its place).
void WalkBillingPresentation(TfrBillingPresentation& Frame, QWidget& Workbench, TReader& Reader, TfmMain& Main)
{
    QTreeWidget& tree = *Frame.elxtBillingPresentation;
    // Chosen with the mouse, as a user chooses a node.
    const auto select = [&](QTreeWidgetItem* Item) {
        tree.scrollToItem(Item);
        QApplication::processEvents();
        const QRect row = tree.visualItemRect(Item);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, QPoint(row.left() + row.width() / 2, row.center().y()));
        EXPECT_EQ(tree.currentItem(), Item) << Item->text(0).toStdString();
        Item->setExpanded(true);
        QApplication::processEvents();
        return Frame.DetailFrame() ? QString::fromLatin1(Frame.DetailFrame()->metaObject()->className()) : QStringLiteral("-");
    };
    QStringList kinds;
    QList<QList<int>> places;
    std::function<void(QTreeWidgetItem*, const QList<int>&)> visit = [&](QTreeWidgetItem* Item, const QList<int>& Place) {
        const QString kind = select(Item);
        if (!kinds.contains(kind)) {
            kinds << kind;
            places << Place;
            Reader.Read(Workbench, QStringLiteral("workbench > Billing Presentation > ") + kind);
        }
        for (int c = 0; c < Item->childCount(); ++c)
            visit(Item->child(c), Place + QList<int>{c});
    };
    for (int t = 0; t < tree.topLevelItemCount(); ++t)
        visit(tree.topLevelItem(t), {t});
    EXPECT_GE(kinds.size(), 4) << kinds.join(QLatin1Char(' ')).toStdString();
    for (int k = 0; k < kinds.size(); ++k) {
        QTreeWidgetItem* item = nullptr;
        for (int i : places[k]) {
            item = item ? item->child(i) : tree.topLevelItem(i);
            if (!item)
                break;
            item->setExpanded(true);
            QApplication::processEvents();
        }
        if (item && select(item) == kinds[k])
            RunPopUpCommands(Frame, Reader, Main, QStringLiteral("Billing Presentation > ") + kinds[k]);
    }
}

// The menu rows whose window the walk must open and read, each by its path.
const QStringList& WindowsToOpen()
{
    static const QStringList names{
        QStringLiteral("Maintenance > Account Code Module > Account Codes"),
        QStringLiteral("Maintenance > Account Code Module > Account Code Groups"),
        QStringLiteral("Maintenance > Account Payment Types"),
        QStringLiteral("Maintenance > Account Types"),
        QStringLiteral("Maintenance > Bank Module > Banks"),
        QStringLiteral("Maintenance > Bank Module > Bank Account Types"),
        QStringLiteral("Maintenance > Call Types"),
        QStringLiteral("Maintenance > Companies"),
        QStringLiteral("Maintenance > Contract Update Types"),
        QStringLiteral("Maintenance > Countries"),
        QStringLiteral("Maintenance > Customer Category Status"),
        QStringLiteral("Maintenance > Customer Groups"),
        QStringLiteral("Maintenance > Customer Origin"),
        QStringLiteral("Maintenance > Customer Status"),
        QStringLiteral("Maintenance > Holiday Module > Descriptions"),
        QStringLiteral("Maintenance > Holiday Module > Holidays"),
        QStringLiteral("Maintenance > Industries"),
        QStringLiteral("Maintenance > Mass Updates"),
        QStringLiteral("Maintenance > Line Allocation Exclusions"),
        QStringLiteral("Maintenance > Lines > View Lines"),
        QStringLiteral("Maintenance > Lines > Renewals And Activations"),
        QStringLiteral("Maintenance > Lines > Import Future Status"),
        QStringLiteral("Maintenance > Lines > View Future statuses"),
        QStringLiteral("Maintenance > Offices"),
        QStringLiteral("Maintenance > PABX Module > PABX Manufacturers"),
        QStringLiteral("Maintenance > PABX Module > PABX Models"),
        QStringLiteral("Maintenance > PABX Module > Customers' PABX Models"),
        QStringLiteral("Maintenance > PABX Module > Customers' PABX Technicians"),
        QStringLiteral("Maintenance > Priorities"),
        QStringLiteral("Maintenance > Profile  Data Types"),
        QStringLiteral("Maintenance > Rates Module > View Services/Tariff Types"),
        QStringLiteral("Maintenance > Rates Module > Link In-Out tariffs"),
        QStringLiteral("Maintenance > Rates Module > Tariff Types: main Call Type"),
        QStringLiteral("Maintenance > Rates Module > Tariffs, Supplier Discounts"),
        QStringLiteral("Maintenance > Service Module > Services"),
        QStringLiteral("Maintenance > Service Module > Service Groups"),
        QStringLiteral("Maintenance > Stock Module > Stock"),
        QStringLiteral("Maintenance > Stock Module > Stock Groups"),
        QStringLiteral("Maintenance > Stock Module > Inventory"),
        QStringLiteral("Maintenance > Stock Module > Import Inventory"),
        QStringLiteral("Maintenance > Stock Module > Transaction Entry Descriptions"),
        QStringLiteral("Maintenance > Stock Module > Inventory Transactions"),
        QStringLiteral("Maintenance > Stock Module > Stock Classification"),
        QStringLiteral("Maintenance > Stock Module > Write Off"),
        QStringLiteral("Maintenance > Stock Module > Inventory Transfer AccessRights"),
        QStringLiteral("Maintenance > Stock Module > Extended Inventory View"),
        QStringLiteral("Maintenance > Task Module > Task Categories"),
        QStringLiteral("Maintenance > Task Module > Task Subcategories"),
        QStringLiteral("Maintenance > Task Module > Task View Permissions"),
        QStringLiteral("Maintenance > Telephone Types"),
        QStringLiteral("Maintenance > Titles > Job Titles"),
        QStringLiteral("Maintenance > Titles > Person Titles"),
        QStringLiteral("Maintenance > Users / People > Groups"),
        QStringLiteral("Maintenance > Users / People > Permissions"),
        QStringLiteral("Maintenance > Users / People > Users / People"),
        QStringLiteral("Maintenance > Users / People > User Groupings"),
        QStringLiteral("Maintenance > Utility Data, Edit"),
        QStringLiteral("Maintenance > VAS Tariff Type Groups"),
        QStringLiteral("Reporting > Reporting Module"),
        QStringLiteral("Reporting > Communications Console"),
        QStringLiteral("Statistics > Alerts"),
        QStringLiteral("Statistics > CDR Import"),
        QStringLiteral("Statistics > CDR Write-Off Console"),
        QStringLiteral("Statistics > Orphaned Calls"),
        QStringLiteral("Statistics > Late CDR console "),
        QStringLiteral("Statistics > Unallocated Lines"),
        QStringLiteral("Statistics > Unratable and Unrated Calls"),
        QStringLiteral("Statistics > Usage Tracker"),
        QStringLiteral("System Admin > Defaults"),
        QStringLiteral("System Admin > Security > Group Access Rights"),
        QStringLiteral("System Admin > Under construction and experimental > Trials and testing"),
    };
    return names;
}

class SampleWindowsReadable : public apptest::ProgramSuite {};

TEST_F(SampleWindowsReadable, EveryGridTitleAndEveryButtonReadsWhole)
{
    // Read on a user's screen (the suite's test environment gives it).
    ASSERT_GE(QGuiApplication::primaryScreen()->availableGeometry().width(), 1600) << "needs a 1600x1000 screen: QT_QPA_PLATFORM=offscreen:configfile=app/tests/readable/screen.json";
    TOrvoStartup startup;
    TfmMain* started = sampletest::StartOnTheSample(startup, AdminPassword);
    ASSERT_NE(started, nullptr);
    TfmMain& main = *started;

    TReader reader;
    TReadingResponder responder(reader);
    responder.Main = &main;
    ui::ResponderGuard guard(responder);

    // The first customer's persons have a number of every kind the People tab
    // shows in a column of its own, so that their values are read too.
    {
        auto db = Db();
        for (const char* kind : {"Home", "Work", "Home Fax", "Work Fax"})
            db->ExecSQL(QStringLiteral("insert into dbo.TelephoneType (description, ShortDesc) select :k, substr(:k, 1, 4) "
                                       "where not exists (select 1 from dbo.TelephoneType where description = :k)"),
                        {QString::fromLatin1(kind)});
        const qint64 numbers = db->ExecSQL(QStringLiteral("insert into dbo.CustContactTelephoneType (ContactID, Number, TelephoneTypeID) "
                                   "select p.contactID, '+27 11 555 ' || (1000 + t.TelephoneTypeID) || ' ext. ' || p.contactID, t.TelephoneTypeID "
                                   "from dbo.CustContact p join dbo.Customer u on u.CustID = p.CustID "
                                   "join dbo.TelephoneType t on t.TelephoneTypeID = 5 or t.description in ('Home', 'Work', 'Home Fax', 'Work Fax') "
                                   "where u.AcctNo = :a"),
                    {orvosample::SampleFirstAcctNo});
        ASSERT_GT(numbers, 0);
    }

    // The workbench's tabs on the first sample customer, with the edit form of each tab's current row.
    TfmCustomerServices* workbench = TfmCustomerServices::Instance();
    ASSERT_NE(workbench, nullptr);
    workbench->GoToCustomer(orvosample::SampleFirstAcctNo);
    QApplication::processEvents();
    sampletest::ForEachWorkbenchTab(*workbench, [&](int t) {
        const QString tab = workbench->pcCustomer->tabText(t);
        reader.Read(*workbench, QStringLiteral("workbench > ") + tab);
        for (TSecureAction* edit : {workbench->Tabs()->actEditItem, workbench->Tabs()->actEditUsageTracking})
            if (edit->isEnabled() && edit->isVisible())
                edit->trigger();
        if (QWidget* page = workbench->pcCustomer->widget(t)) {
            if (auto* bp = page->findChild<TfrBillingPresentation*>())
                WalkBillingPresentation(*bp, *workbench, reader, main);
            else
                RunPopUpCommands(*page, reader, main, QStringLiteral("workbench > ") + tab);
        }
    });

    // The People tab again after the user reloads his rights, and after he
    // comes back from another window.
    for (int t = 0; t < workbench->pcCustomer->count(); ++t)
        if (workbench->pcCustomer->tabText(t).remove(QLatin1Char('&')) == QStringLiteral("People"))
            workbench->pcCustomer->setCurrentIndex(t);
    workbench->activateWindow();
    QTest::keyClick(workbench, Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
    QApplication::processEvents();
    reader.Read(*workbench, QStringLiteral("workbench > People > after a rights reload"));
    {
        QMdiSubWindow* own = main.MdiArea->activeSubWindow();
        const int opened = sampletest::ForEachMenuWindow(
            main, [](const QString& Path) { return Path != QStringLiteral("Maintenance > Holiday Module > Holidays"); },
            [&](const QString&, QWidget&) {
                if (own)
                    main.MdiArea->setActiveSubWindow(own);
                QApplication::processEvents();
                reader.Read(*workbench, QStringLiteral("workbench > People > back from another window"));
                // The customers' grid, sized to its width by its proportional sizing, stays within it.
                const QHeaderView& customers = *workbench->dbgView->horizontalHeader();
                EXPECT_LE(customers.length(), workbench->dbgView->viewport()->width()) << "the customer grid runs past its window";
            });
        EXPECT_EQ(opened, 1);
    }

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
        EXPECT_GT(reader.Read_, before) << "the contract form came up";
    }

    // A contract of each service group (a cellular one allocates its lines
    // in a dialog of its own), each tab running its pop-ups' commands.
    {
        auto db = Db();
        const QString firsts = db->ExecSQLScalar(QStringLiteral("select group_concat(c) from (select min(k.ContractID) as c from dbo.Contract k "
                                                                "join dbo.Service s on s.serviceID = k.OutServiceID group by s.GroupID)"))
                                   .toString();
        QList<int> contracts;
        for (const QString& c : firsts.split(QLatin1Char(','), Qt::SkipEmptyParts))
            contracts << c.toInt();
        EXPECT_GE(contracts.size(), 2);
        for (int contract : contracts) {
            responder.ExpandAgain(QStringLiteral("TfmContract"));
            EditContractInForm(contract);
        }
    }

    // A service as the services list opens it (its trees select no row at first).
    {
        auto db = Db();
        const int service = db->ExecSQLScalar(QStringLiteral("select min(serviceID) from dbo.Service where serviceID > 0")).toInt();
        std::unique_ptr<TfmService> form(TfmBasic::Create<TfmService>());
        form->Load(service);
        const int before = reader.Read_;
        form->ShowModal();
        EXPECT_GT(reader.Read_, before) << "the service form came up";
    }

    // Every menu row's window, with the edit form of its first row.
    const QStringList skipped{QStringLiteral("File"), QStringLiteral("Help"), QStringLiteral("Window")};
    QStringList opened;
    sampletest::ForEachMenuWindow(
        main, [&skipped](const QString& Path) { return std::any_of(skipped.begin(), skipped.end(), [&Path](const QString& s) { return Path.startsWith(s); }); },
        [&reader, &opened](const QString& Path, QWidget& Window) {
            opened << Path;
            SearchAndEdit(Window);
            // The console lists its customers once the user filters, and a customer's persons once he opens one.
            if (Path == QStringLiteral("Reporting > Communications Console")) {
                // Every owner's customers, in every contract state.
                for (const char* name : {"btnClearOwner", "rbAll"})
                    if (auto* b = Window.findChild<QAbstractButton*>(QLatin1String(name)); b && b->isVisibleTo(&Window) && b->isEnabled())
                        b->click();
                uitest::Press(Window, QStringLiteral("Filter"));
                QApplication::processEvents();
                auto* customers = Window.findChild<QTreeWidget*>(QStringLiteral("tvCustomers"));
                EXPECT_TRUE(customers && customers->topLevelItemCount() > 0) << "the console lists no customer";
                if (customers && customers->topLevelItemCount() > 0)
                    customers->expandItem(customers->topLevelItem(0));
            }
            reader.Read(Window, Path);
        });
    QStringList unopened;
    for (const QString& name : WindowsToOpen())
        if (!opened.contains(name))
            unopened << name;
    EXPECT_EQ(unopened, QStringList()) << "windows that did not open";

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

    for (const QString& page : ValuePages())
        EXPECT_TRUE(reader.ValuesRead_.contains(page)) << "values not read: " << page.toStdString();
    EXPECT_EQ(reader.Faults, QStringList()) << reader.Faults.join(QLatin1Char('\n')).toStdString();

    main.FCloseWithoutWarning = true;
    main.close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
