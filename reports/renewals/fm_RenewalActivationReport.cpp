/*
 * Shows line activations and expiring lines for a chosen inbound service, and lets the user mark
 * expiring lines as renewed. The pickers feed four nullable range ends, which the load methods
 * hand to FReport with the service; the filled item lists are then drawn as tree rows. Row i of
 * the renewals tree stands for item i of FRenewals, and MarkRenewals depends on that pairing.
 * FShowing mutes the tree's change signal while code, not the user, edits rows. Ticks change only
 * the items in memory until Renew hands the list on to be written.
 */
#include "fm_RenewalActivationReport.h"
#include "catalogue/services/un_OrvoServices.h"
#include "core/controls/kvxWriteToFile.h"
#include "core/functions/un_functions.h"
#include "core/controls/un_ResourceHelper.h"
#include "core/domain/un_Exceptions.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/base/un_SecureAction.h"
#include "shell/startup/fm_Main.h"
#include "platform/ui/ui_Boundary.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QScopeGuard>

namespace {

// DateText writes the expiry column with this pattern and MarkRenewals parses it back, so both
// must keep using the same one.
const QString ShortDate = QStringLiteral("yyyy/mm/dd");

QString DateText(const INullDateTimePtr& Date)
{
    return Date->GetIsNull() ? QString() : rtl::FormatDateTime(ShortDate, Date->GetDateTime());
}

QTreeWidget* NewList(QWidget* Parent, const char* Name, const QStringList& Columns)
{
    auto* list = new QTreeWidget(Parent);
    list->setObjectName(QString::fromLatin1(Name));
    list->setHeaderLabels(Columns);
    list->setRootIsDecorated(false);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    return list;
}

// Presses of any mouse button on a list: which list a save writes.
class TPressWatch : public QObject {
public:
    TPressWatch(QObject* Parent, std::function<void()> OnPress) : QObject(Parent), FOnPress(std::move(OnPress)) {}
    bool eventFilter(QObject*, QEvent* Event) override
    {
        return ui::GuardedEvent(Event, [&]() -> bool {
            if (Event->type() == QEvent::MouseButtonPress)
                FOnPress();
            // False lets the press go on to the list, so selecting and ticking rows still work.
            return false;
        });
    }

private:
    std::function<void()> FOnPress;
};

} // namespace

// Creates the actions, bars and lists first, because the tab layout takes them in. The pickers,
// combos and spin box get their pointers only from that layout, so code that uses them has to come
// after it.
TfmRenewalActivationReport::TfmRenewalActivationReport(QWidget* AOwner) : TfmControlBar(AOwner)
{
    setObjectName(QStringLiteral("fmRenewalActivationReport"));
    setWindowTitle(QStringLiteral("Line Renewal and Activation Report"));
    auto* actions = new QObject(this);
    actions->setObjectName(QStringLiteral("ActionList1"));
    actClose = NewSecureAction(actions, "actClose", QStringLiteral("Close"), {}, [this] { close(); });
    actRefreshActivations = NewSecureAction(actions, "actRefreshActivations", QStringLiteral("Refresh"), {}, [this] { LoadActivations(); });
    actRefreshRenewals = NewSecureAction(actions, "actRefreshRenewals", QStringLiteral("Refresh"), {}, [this] { LoadRenewals(); });
    actRenew = NewSecureAction(actions, "actRenew", QStringLiteral("Renew"), {}, [this] { Renew(); });
    actSaveToFile = NewSecureAction(actions, "actSaveToFile", QStringLiteral("Save To File"), {}, [this] { SaveListToFile(); });
    ResourceHelper::AddActionImages(ImageList)(actClose, QStringLiteral("Close"))(actRefreshActivations, QStringLiteral("Refresh"))(
        actRefreshRenewals, QStringLiteral("Refresh"))(actRenew, QStringLiteral("Go"))(actSaveToFile, QStringLiteral("SaveDisk"));

    auto* bar = new QToolBar(ctrlControlBar);
    bar->setObjectName(QStringLiteral("tbMain"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->addAction(actClose);
    ControlBarLayout()->addWidget(bar);

    auto* activationsBar = new QToolBar(this);
    activationsBar->setObjectName(QStringLiteral("tbActivations"));
    activationsBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    activationsBar->addAction(actRefreshActivations);
    auto* renewalsBar = new QToolBar(this);
    renewalsBar->setObjectName(QStringLiteral("tbRenewals"));
    renewalsBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    renewalsBar->addAction(actRefreshRenewals);
    renewalsBar->addAction(actRenew);

    lvActivations = NewList(this, "lvActivations",
                            {QStringLiteral("Line Number"), QStringLiteral("Activation Date"), QStringLiteral("Account Number"),
                             QStringLiteral("Account Name"), QStringLiteral("Account Owner"), QStringLiteral("Last Contract Disconnection"),
                             QStringLiteral("Region"), QStringLiteral("Outbound Contract Tariff")});
    lvRenewals = NewList(this, "lvRenewals",
                         {QStringLiteral(" "), QStringLiteral("Line Number"), QStringLiteral("Expiry Date"), QStringLiteral("Account Number"),
                          QStringLiteral("Account Name"), QStringLiteral("Owner"), QStringLiteral("Renewal Date")});
    lvRenewals->setProperty("Checkboxes", true);

    using namespace ui::layout;
    Tabs{&pcMain, "pcMain",
         Tab{QStringLiteral("Line Activations"), activationsBar,
             Grid{{"StartDate : ", Widget{&dtpActiveStart, "dtpActiveStart"}, "EndDate : ", Widget{&dtpActiveEnd, "dtpActiveEnd"}},
                  {"Inbound Service : ", Combo{&cboActiveService, "cboActiveService"}}},
             lvActivations},
         Tab{QStringLiteral("Line Renewals"), renewalsBar,
             Grid{{"StartDate : ", Widget{&dtpRenewalStart, "dtpRenewalStart"}, "EndDate : ", Widget{&dtpRenewalEnd, "dtpRenewalEnd"}},
                  {"Inbound Service : ", Combo{&cboRenewalService, "cboRenewalService"}, "Renewal Period : ",
                   Spin{&spnRenewalPeriod, "spnRenewalPeriod"}.Range(0, 500)}},
             lvRenewals}}
        .AddTo(MainLayout());
    spnRenewalPeriod->setValue(24);

    pmList = new QMenu(this);
    pmList->setObjectName(QStringLiteral("pmList"));
    pmList->addAction(actSaveToFile);
    WriteToFile = new TkvxWriteToFile(this);
    WriteToFile->SetDelimiterType(TDelimiter::dlComma);
    WriteToFile->SetSelection(TSelection::slAll);
    WriteToFile->SetDefaultExt(QStringLiteral("txt"));
    // Both lists share one menu and one writer, so each press records its list and file name for a
    // save that may follow.
    for (const auto& [list, file] : {std::pair{lvActivations, "Activations.csv"}, std::pair{lvRenewals, "Renewals.csv"}}) {
        QTreeWidget* l = list;
        const QString name = QString::fromLatin1(file);
        // Mouse events of an item view arrive at its viewport, not at the list widget itself, so
        // the filter sits there.
        l->viewport()->installEventFilter(new TPressWatch(l, [this, l, name] { ListPressed(l, name); }));
        ui::Connect(l, &QWidget::customContextMenuRequested, this, [this, l, name](const QPoint& At) {
            // The menu key opens the menu without a mouse press, so the list is recorded here as
            // well.
            ListPressed(l, name);
            pmList->popup(l->viewport()->mapToGlobal(At));
        });
    }
    ui::Connect(lvRenewals, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int Column) {
        // Column 0 holds the tick box. Changes to other columns, and those ShowRenewals and
        // MarkRenewals make themselves, must not start another marking pass.
        if (Column == 0 && !FShowing)
            MarkRenewals();
    });

    // The server's current month, unticked: no range until the user ticks one.
    const rtl::TDateTime now = fn::ServerDateTime();
    const QDate today = rtl::ToQDateTime(now).date();
    const QDate first(today.year(), today.month(), 1);
    // Going to the next month and one day back fits every month length: 2024-02-01 becomes
    // 2024-03-01, then 2024-02-29.
    const QDate last = first.addMonths(1).addDays(-1);
    const struct {
        ui::NullDateTimePicker* Picker;
        QDate Date;
        INullDateTimePtr* End;
    } pickers[] = {{dtpActiveStart, first, &ActiveStartDate},
                   {dtpActiveEnd, last, &ActiveEndDate},
                   {dtpRenewalStart, first, &RenewalStartDate},
                   {dtpRenewalEnd, last, &RenewalEndDate}};
    for (const auto& p : pickers) {
        *p.End = std::make_shared<TNullDateTime>();
        p.Picker->SetDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        p.Picker->SetDate(p.Date);
        p.Picker->SetChecked(false);
        // Copied out of the local table, which is gone by the time the signal fires; end points at
        // a member of the form and stays valid.
        INullDateTimePtr* end = p.End;
        ui::NullDateTimePicker* picker = p.Picker;
        // Connected after the initial date and tick are set, so those settings do not reach
        // PickerChanged.
        ui::Connect(picker, &ui::NullDateTimePicker::changed, this, [this, picker, end] { PickerChanged(picker, *end); });
    }

    TOrvoServices services;
    services.GetServices(true, FActiveServices, true, -1);
    services.GetServices(true, FRenewalServices, true, -1);
    for (const auto& [combo, list] : {std::pair{cboActiveService, &FActiveServices}, std::pair{cboRenewalService, &FRenewalServices}}) {
        // ServiceID looks up the combo's index in this same list, so the two must keep the same
        // order.
        list->AssignTo(*combo);
        combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
    }
}

TfmRenewalActivationReport::~TfmRenewalActivationReport() = default;

QWidget* TfmRenewalActivationReport::GetMDIParentForm() const { return MainForm(); }

void TfmRenewalActivationReport::PickerChanged(ui::NullDateTimePicker* Picker, INullDateTimePtr& RangeEnd)
{
    if (Picker->IsNull())
        RangeEnd->SetIsNull(true);
    else
        RangeEnd->SetDateTime(false, rtl::FromQDateTime(Picker->DateTime()));
}

// With three services, index 2 gives the third ID, while 3 or -1 gives -1. The load methods pass
// that -1 on as the service.
int TfmRenewalActivationReport::ServiceID(const QComboBox& Combo, const TOrvoIDStringList& Services)
{
    const int index = Combo.currentIndex();
    return index < 0 || index >= Services.Count() ? -1 : Services.GetObjectID(index);
}

int TfmRenewalActivationReport::ActiveServiceID() const { return ServiceID(*cboActiveService, FActiveServices); }
int TfmRenewalActivationReport::RenewalServiceID() const { return ServiceID(*cboRenewalService, FRenewalServices); }

void TfmRenewalActivationReport::LoadActivations()
{
    lvActivations->clear();
    FActivations.Clear();
    // The end date goes before the start date here. Both have the same type, so swapping them
    // would compile unnoticed.
    FReport.GetActiveLines(FActivations, ActiveServiceID(), ActiveEndDate, ActiveStartDate);
    ShowActivations();
}

void TfmRenewalActivationReport::LoadRenewals()
{
    lvRenewals->clear();
    FRenewals.Clear();
    FReport.GetRenewalLines(FRenewals, RenewalServiceID(), RenewalEndDate, RenewalStartDate);
    ShowRenewals();
}

void TfmRenewalActivationReport::ShowActivations()
{
    lvActivations->clear();
    for (auto* entry : FActivations) {
        auto* item = static_cast<TOrvoActivationItem*>(entry);
        auto* row = new QTreeWidgetItem(lvActivations,
                                        {item->GetDescription(), DateText(item->GetActivationDate()), item->AccountNo, item->AccountName,
                                         item->Owner, DateText(item->GetContractDisconDate()), item->Region, item->ContractTariffType});
        row->setData(0, Qt::UserRole, item->GetID());
    }
}

// Also redraws rows already shown, after MarkRenewals has changed their item. It leaves the tick
// alone, but writing column 0 can raise itemChanged, so callers set FShowing first.
void TfmRenewalActivationReport::ShowRenewal(QTreeWidgetItem& Row, const TOrvoRenewalActivationItem& Item)
{
    const QStringList texts{QString(),  Item.GetDescription(), DateText(Item.GetExpiryDate()), Item.AccountNo,
                            Item.AccountName, Item.Owner,      DateText(Item.GetRenewalDate())};
    for (int i = 0; i < texts.size(); ++i)
        Row.setText(i, texts[i]);
    Row.setData(0, Qt::UserRole, Item.GetID());
}

void TfmRenewalActivationReport::ShowRenewals()
{
    // Filling rows that are already in the tree raises itemChanged, which would otherwise run
    // MarkRenewals on a half-built list.
    FShowing = true;
    lvRenewals->clear();
    for (auto* entry : FRenewals) {
        auto* row = new QTreeWidgetItem(lvRenewals);
        row->setCheckState(0, Qt::Unchecked);
        ShowRenewal(*row, *static_cast<TOrvoRenewalActivationItem*>(entry));
    }
    FShowing = false;
}

// Compares each row's tick with its item's Renewed flag and acts only where the two differ, so
// untouched rows cost nothing. A line already marked keeps its date when the renewal period is
// altered; it must be unticked and ticked again to take the new one.
void TfmRenewalActivationReport::MarkRenewals()
{
    FShowing = true;
    // Resets the flag on every way out, including an exception, or later ticks would be ignored.
    const auto done = qScopeGuard([this] { FShowing = false; });
    // Row and item are paired by position alone, so the tree must stay in the order ShowRenewals
    // filled it.
    for (int i = 0; i < lvRenewals->topLevelItemCount() && i < FRenewals.Count(); ++i) {
        QTreeWidgetItem& row = *lvRenewals->topLevelItem(i);
        TOrvoRenewalActivationItem& item = FRenewals.Item(i);
        const bool ticked = row.checkState(0) == Qt::Checked;
        if (ticked && !item.Renewed) {
            rtl::TDateTime expiry;
            try {
                // Column 2 is the expiry as DateText wrote it, so the renewal counts from the date
                // without any time of day.
                expiry = fn::FormatStrToDateTime(ShortDate, row.text(2));
            } catch (const std::exception& e) {
                // No expiry to renew from: the row stays unmarked.
                row.setCheckState(0, Qt::Unchecked);
                ui::MessageDlg(EOrvoException::ExceptionMessage(e), ui::MsgDlgType::mtError, ui::MsgDlgBtn::mbOK);
                // The other rows are still handled; this one is unticked and not renewed, so tick
                // and flag agree again.
                continue;
            }
            // An expiry of 2024/05/10 with the period at 24 gives 2026/05/10.
            item.GetRenewalDate()->SetDateTime(false, rtl::IncMonth(expiry, spnRenewalPeriod->value()));
            item.Renewed = true;
            ShowRenewal(row, item);
        } else if (!ticked && item.Renewed) {
            // Only a line marked earlier by a tick gets here, so a renewal date loaded for a line
            // that was never ticked stays as it is.
            item.Renewed = false;
            item.GetRenewalDate()->SetIsNull(true);
            ShowRenewal(row, item);
        }
    }
}

void TfmRenewalActivationReport::Renew() { FReport.UpdateRenewals(FRenewals); }

void TfmRenewalActivationReport::ListPressed(QTreeWidget* List, const QString& FileName)
{
    FSaveList = List;
    WriteToFile->SetFileName(ProposedListFile(FileName));
}

void TfmRenewalActivationReport::SaveListToFile()
{
    // Until a list has been pressed there is nothing to write, and ListPressed has proposed no
    // file name.
    if (!FSaveList)
        return;
    WriteToFile->SetWinControl(FSaveList);
    WriteToFile->SetOptions({TWriteToFileOption::optShowForm, TWriteToFileOption::optUseQuotes, TWriteToFileOption::optWriteResultsToFile,
                             TWriteToFileOption::optWriteHeaders});
    WriteToFile->Execute();
}
