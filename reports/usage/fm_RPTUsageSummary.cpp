/*
 * Gathers three periods, an outbound service and an optional owner for the usage summary and
 * passes them to the report. The controls are built in AfterConstruction, which then fills them in
 * order: account codes, date ranges, services, owner and default service. Periods are numbered
 * from 1 to 3 throughout, each with its own TfmRPTAccDateRange panel. AddNextAccountCodes can
 * derive periods 2 and 3 from period 1, and ApplyTo reads all panels at the end.
 */
#include "fm_RPTUsageSummary.h"
#include "rpt_UsageSummary.h"
#include "billing/accountcodes/un_AccountCodes.h"
#include "catalogue/services/un_OrvoServices.h"
#include "core/data/un_dbProcedures.h"
#include "core/lists/un_ItemList.h"
#include "core/session/un_Default.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/ui_Modal.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/users/fm_ViewUsers.h"
#include "platform/ui/ui_Boundary.h"
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

TfmRPTUsageSummary::TfmRPTUsageSummary(QWidget* AOwner) : TfmRPTBasic(AOwner)
{
    setObjectName(QStringLiteral("fmRPTUsageSummary"));
    setWindowTitle(QStringLiteral("Usage Summary"));
}

void TfmRPTUsageSummary::AfterConstruction()
{
    TfmRPTBasic::AfterConstruction();
    auto* layout = qobject_cast<QVBoxLayout*>(this->layout());
    // Constructing the layout with this form as parent also installs it, so the rows below always
    // have a layout to go into.
    if (!layout)
        layout = new QVBoxLayout(this);
    for (int n = 1; n <= 3; ++n) {
        auto* box = new QGroupBox(QStringLiteral("Period %1").arg(n), this);
        box->setObjectName(QStringLiteral("gbPeriod%1").arg(n));
        auto* l = new QVBoxLayout(box);
        // FPanels counts from 0 while periods count from 1, hence n - 1. The panel is placed in
        // the group box, so it moves and disappears with it.
        FPanels[n - 1] = TfmBasic::Create<TfmRPTAccDateRange>(this, box);
        l->addWidget(FPanels[n - 1]);
        layout->addWidget(box);
    }
    auto* serviceRow = new QHBoxLayout;
    serviceRow->addWidget(new QLabel(QStringLiteral("Outbound Service:"), this));
    cboService = new QComboBox(this);
    cboService->setObjectName(QStringLiteral("cboService"));
    serviceRow->addWidget(cboService, 1);
    layout->addLayout(serviceRow);
    auto* ownerRow = new QHBoxLayout;
    ownerRow->addWidget(new QLabel(QStringLiteral("Show Customers for Owner:"), this));
    edtOwner = new QLineEdit(this);
    edtOwner->setObjectName(QStringLiteral("edtOwner"));
    edtOwner->setReadOnly(true);
    btnOwner = new QToolButton(this);
    btnOwner->setObjectName(QStringLiteral("btnOwner"));
    btnOwner->setText(QStringLiteral("..."));
    btnClearOwner = new QToolButton(this);
    btnClearOwner->setObjectName(QStringLiteral("btnClearOwner"));
    btnClearOwner->setText(QStringLiteral("X"));
    btnClearOwner->setToolTip(QStringLiteral("Clear owner filter"));
    ownerRow->addWidget(edtOwner, 1);
    ownerRow->addWidget(btnOwner);
    ownerRow->addWidget(btnClearOwner);
    layout->addLayout(ownerRow);
    btnAddNext = new QPushButton(QStringLiteral("Add Next Account Codes"), this);
    btnAddNext->setObjectName(QStringLiteral("btnAddNext"));
    layout->addWidget(btnAddNext);
    ui::Connect(btnOwner, &QToolButton::clicked, this, [this] { SelectOwner(); });
    ui::Connect(btnClearOwner, &QToolButton::clicked, this, [this] { SetOwner(-1, QString()); });
    ui::Connect(btnAddNext, &QPushButton::clicked, this, [this] { AddNextAccountCodes(); });
    // Switching mode toggles both buttons, so the handler may run twice; that does no harm, as it
    // works out the visibility afresh each time.
    for (QRadioButton* rb : {Panel(1).rbAccCode, Panel(1).rbDateRange})
        ui::Connect(rb, &QRadioButton::toggled, this, [this] { UpdateAddNextVisibility(); });

    // Period i starts at the i-th of the last three billing runs.
    TOrvoItemList runs;
    TOrvoAccountCodes().GetLast3MonthBatches(runs);
    // Fewer than three runs are allowed for: with two, periods 1 and 2 take items 0 and 1, and
    // period 3 gets -1.
    for (int n = 1; n <= 3; ++n)
        Panel(n).SetAccountID(n <= runs.Count() ? runs.GetItem(n - 1)->GetID() : -1);
    // Periods 2 and 1 are the months before period 3's.
    for (int n = 2; n >= 1; --n) {
        // The loop runs downwards because each period is derived from the one after it. If period
        // 3 starts on 1 March 2024, period 2 becomes 1 to 29 February and period 1 then becomes 1
        // to 31 January. Going upwards, period 1 would be computed from a start date of period 2
        // that is about to change.
        const QDate next = Panel(n + 1).DateForm().dtpFrom->Date();
        Panel(n).DateForm().dtpFrom->SetDate(next.addMonths(-1));
        Panel(n).DateForm().dtpTo->SetDate(next.addDays(-1));
    }
    TOrvoServices().GetServices(false, FServices, true, -1);
    FServices.AssignTo(*cboService);
    SetOwner(-1, QString());
    // Must follow AssignTo, since SetServiceID looks the ID up among the entries of the box.
    // Without a stored default, -1 is looked up instead.
    SetServiceID(GetOrvoDefaults()->IntDefault(QStringLiteral("DefaultOutBoundServiceID"), -1));
    UpdateAddNextVisibility();
}

int TfmRPTUsageSummary::GetServiceID() const { return cboService->currentIndex() < 0 ? -1 : cboService->currentData().toInt(); }

// findData returns -1 for an ID that is not in the list, which clears the selection, and
// GetServiceID then reports -1.
void TfmRPTUsageSummary::SetServiceID(int Value) { cboService->setCurrentIndex(cboService->findData(Value)); }

// The name is for display only; the ID is what ApplyTo sends. An ID of -1 with empty text stands
// for no owner filter.
void TfmRPTUsageSummary::SetOwner(int ID, const QString& Name)
{
    FUserID = ID;
    edtOwner->setText(Name);
}

void TfmRPTUsageSummary::SelectOwner()
{
    std::unique_ptr<TfmViewUsers> picker(TfmBasic::Create<TfmViewUsers>());
    // Any result other than OK keeps the present owner.
    if (picker->ShowModal() == ui::ModalResult::mrOk)
        SetOwner(picker->GetSelectedID(), picker->GetSelectedText());
}

void TfmRPTUsageSummary::UpdateAddNextVisibility()
{
    // The button needs period 1 to be in billing period mode with a positive ID other than 55: 7
    // shows it, while -1 and 55 hide it. This also means that a click passes a positive account ID
    // to the procedure.
    const int acc = Panel(1).GetAccountID();
    btnAddNext->setVisible(Panel(1).GetSelection() == TOrvoGenerationOption::goBillingPeriod && acc > 0 && acc != 55);
}

void TfmRPTUsageSummary::AddNextAccountCodes()
{
    // Period 1 is the input, so the first row returned goes to period 2. The callback captures
    // this local by reference and therefore has to run before the method returns.
    int n = 2;
    // A procedure of the engine, not a statement of the workstation's own.
    dbproc::QueryDatabase(QStringLiteral("exec dbo.spGetNextAccountCodes @AccID = :AccID"), {Panel(1).GetAccountID()},
                          [this, &n](db::DataSet& Row) {
                              // There is no panel after the third, so further rows are ignored.
                              // Rows 8, 9 and 10 put 8 in period 2 and 9 in period 3; a single row
                              // leaves period 3 untouched.
                              if (n > 3)
                                  return;
                              // The mode has to be switched as well, because ApplyTo sends -1 for
                              // the account code of a panel that is set to a date range.
                              Panel(n).SetSelection(TOrvoGenerationOption::goBillingPeriod);
                              Panel(n).SetAccountID(Row.FieldByName(QStringLiteral("AccID")).AsInteger());
                              ++n;
                          });
}

void TfmRPTUsageSummary::ApplyTo(TrptUsageSummary& Report)
{
    Report.SetServiceID(GetServiceID());
    Report.SetUserID(GetUserID());
    for (int n = 1; n <= 3; ++n) {
        TfmRPTAccDateRange& p = Panel(n);
        // An account code of -1 marks a period given by dates. The dates below are sent in both
        // modes, so the code is what tells the modes apart.
        Report.SetAccountCodeID(n, p.GetSelection() == TOrvoGenerationOption::goBillingPeriod ? p.GetAccountID() : -1);
        // New objects are made for every period, so the three never share a date and the report's
        // shared pointers do not depend on the form staying alive.
        auto begin = std::make_shared<TNullDateTime>();
        begin->SetDateTime(false, rtl::FromQDate(p.DateForm().dtpFrom->Date()));
        auto end = std::make_shared<TNullDateTime>();
        // The end is pushed to the last second of the chosen day: 31 January becomes 31 January
        // 23:59:59. With midnight instead, usage during that final day would fall outside the
        // period.
        end->SetDateTime(false, rtl::FromQDateTime(QDateTime(p.DateForm().dtpTo->Date(), QTime(23, 59, 59))));
        Report.SetDTBegin(n, begin);
        Report.SetDTEnd(n, end);
    }
}
