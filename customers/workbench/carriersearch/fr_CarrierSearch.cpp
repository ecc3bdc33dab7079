/*
 * Searches the carrier records of one customer by called number, service and either date or
 * account code, and lists the hits in a tree that can be saved to a file. Load fills the service
 * box for the current customer, Go passes the criteria to TOrvoServices, which gets the result
 * list to fill, and UpdateActions then decides which actions are available. Both actions depend on
 * that method, so it has to run after any change to the customer, the service or the results.
 */
#include "fr_CarrierSearch.h"
#include "shell/base/fm_Basic.h"
#include "catalogue/services/un_OrvoServices.h"
#include "core/controls/kvxWriteToFile.h"
#include "core/domain/un_Identity.h"
#include "core/lists/un_IDStringList.h"
#include "core/registry/un_Registry.h"
#include "core/registry/un_RegistryItems.h"
#include "core/session/un_Default.h"
#include "customers/frames/un_CustWorkbenchFrames.h"
#include "customers/front/un_OrvoCustomers.h"
#include "customers/workbench/un_WorkbenchTabs.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>

TfrCarrierSearch::TfrCarrierSearch(QWidget* AOwner) : TfrCustInfo(AOwner)
{
    setObjectName(QStringLiteral("frCarrierSearch"));
    using namespace ui::layout;
    QWidget* pnlSearch = nullptr;
    Column{Panel{&pnlSearch, "pnlSearch",
                 Row{"Call To:", Edit{&edtCallTo, "edtCallTo"},
                     Combo{&cboSearchBy, "cboSearchBy"}.Items({QStringLiteral("Date:"), QStringLiteral("Account Code:")}),
                     Widget{&pcSearchBy, "pcSearchBy"}, "Service:", Combo{&cboService, "cboService"}.Grow(1),
                     ToolButton{&btnGo, "btnGo", "Go", [] {}}, Stretch()}},
           Widget{&lvResults, "lvResults"}.Grow(1)}
        .Margins(0)
        .AttachTo(this);
    pnlSearch->setProperty(CustTabLockedProperty, true);

    // The two pages under the "Date:"/"Account Code:" choice.
    auto* tsDate = new QWidget(pcSearchBy);
    Row{DateEdit{&dtpDate, "dtpDate"}.DisplayFormat(QStringLiteral("yyyy/MM/dd")).Hint(DateHint),
        Label{&lblDateNote, "lblDateNote", DateNote}}
        .Margins(0)
        .AttachTo(tsDate);
    auto* tsAccountCode = new QWidget(pcSearchBy);
    Row{Combo{&cboAccountCode, "cboAccountCode"}.Grow(1)}.Margins(0).AttachTo(tsAccountCode);
    // The page order must match the items of cboSearchBy, because the combo's index is used
    // directly as the page index: 0 is the date, 1 the account code. GetAccountCodeID tests for
    // the same 1.
    pcSearchBy->addWidget(tsDate);
    pcSearchBy->addWidget(tsAccountCode);
    dtpDate->setCalendarPopup(true);
    dtpDate->setDate(rtl::ToQDate(TOrvoDefaults::ServerDateTime()));
    ui::Connect(cboSearchBy, &QComboBox::currentIndexChanged, pcSearchBy, &QStackedWidget::setCurrentIndex);
    cboSearchBy->setCurrentIndex(0);
    pcSearchBy->setCurrentIndex(0);
    FillAccountCodes();

    lvResults->setHeaderLabels({QStringLiteral("Line No"), QStringLiteral("Date / Time"), QStringLiteral("From"), QStringLiteral("To"),
                                QStringLiteral("Inbound Service"), QStringLiteral("Cost")});
    lvResults->setRootIsDecorated(false);
    lvResults->setSelectionMode(QAbstractItemView::ExtendedSelection);

    actCSGo = TfmBasic::NewSecureAction(this, "actCSGo", QStringLiteral("Go"), {}, [this] { Go(); });
    // The button was built with an empty handler; its click, text and enabled state come from this
    // action.
    btnGo->setDefaultAction(actCSGo);
    // The results are a list view, not a data grid: its rows are what is written.
    actSaveResults = TfmBasic::NewSecureAction(this, "actSaveResults", QStringLiteral("Save Results to File"), {}, [this] { WriteToFile->Execute(); });
    // The save action's lambda reads WriteToFile only when it is triggered, so the writer can be
    // assigned after the action is made.
    WriteToFile = TkvxWriteToFile::NewResultsWriter(this, lvResults);
    pmResults = new QMenu(lvResults);
    pmResults->addAction(actSaveResults);
    lvResults->setContextMenuPolicy(Qt::CustomContextMenu);
    ui::Connect(lvResults, &QWidget::customContextMenuRequested, pmResults, [this](const QPoint& At) {
        // Brings the save action up to date just before the menu opens, so it is disabled when the
        // list has no rows.
        UpdateActions();
        pmResults->popup(lvResults->viewport()->mapToGlobal(At));
    });

    ui::Connect(cboService, &QComboBox::currentIndexChanged, this, [this] { UpdateActions(); });
    UpdateActions();
}

void TfrCarrierSearch::FillAccountCodes()
{
    const QSignalBlocker blocker(cboAccountCode);
    cboAccountCode->clear();
    IOwnedItemListPtr codes;
    TOrvoRegistry::getInstance().getAccountCodes(codes);
    if (codes)
        for (int i = 0; i < codes->Count(); ++i)
            if (auto code = std::dynamic_pointer_cast<IIdentityDescription>(codes->Item(i)))
                cboAccountCode->addItem(code->getDescription(), code->getId());
    // If the default code is not in the list, findData gives -1, the box has no selection and
    // GetAccountCodeID returns -1.
    cboAccountCode->setCurrentIndex(cboAccountCode->findData(DefaultAccountCodeID));
}

int TfrCarrierSearch::GetOutServiceID() const { return cboService->currentIndex() < 0 ? -1 : cboService->currentData().toInt(); }

int TfrCarrierSearch::GetAccountCodeID() const
{
    // An account code counts only while its page is chosen. With "Date:" selected the result is
    // -1, even though the hidden box may still hold a code.
    if (cboSearchBy->currentIndex() != 1 || cboAccountCode->currentIndex() < 0)
        return -1;
    return cboAccountCode->currentData().toInt();
}

void TfrCarrierSearch::Load()
{
    TfrCustInfo::Load();
    if (GetCustID() <= 0) {
        Clear();
        return;
    }
    TOrvoIDStringList services;
    TOrvoCustomers().GetCustServices(GetCustID(), services);
    {
        // Adding the first item to an empty combo box selects it, which would run UpdateActions on
        // a half-filled list; the blocker holds the signal back until the box is ready.
        const QSignalBlocker blocker(cboService);
        cboService->clear();
        for (int i = 0; i < services.Count(); ++i)
            cboService->addItem(services.GetDescriptionValue(i), services.GetObjectID(i));
        // No service is preselected, so GetOutServiceID returns -1 until the user picks one.
        cboService->setCurrentIndex(-1);
    }
    UpdateActions();
    TfrBasic::ExecuteAction(actCSGo);
}

void TfrCarrierSearch::Clear()
{
    TfrCustInfo::Clear();
    lvResults->clear();
    // The service box keeps its items, so it is the ID of -1 that makes the following
    // UpdateActions disable Go.
    SetCustID(-1);
    UpdateActions();
}

void TfrCarrierSearch::Go()
{
    lvResults->clear();
    // The date is passed in both search modes, as midnight at the start of the chosen day; the
    // account code is -1 in date mode.
    TOrvoServices().GetCarrierSearch(edtCallTo->text(), GetCustID(), GetOutServiceID(), QDateTime(dtpDate->date(), QTime(0, 0)),
                                     GetAccountCodeID(), *lvResults);
    UpdateActions();
}

void TfrCarrierSearch::UpdateActions()
{
    // A service ID of -1 means that nothing is selected, so Go needs both a real customer and a
    // chosen service.
    actCSGo->SetEnabled(GetCustID() > 0 && GetOutServiceID() != -1);
    actSaveResults->SetEnabled(lvResults->topLevelItemCount() > 0);
}
