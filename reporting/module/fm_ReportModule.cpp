/*
 * Presents the report catalogue as a tree, embeds the parameter form of the selected report and
 * runs that report to a chosen preview. Two static tables give the folders and entries; the
 * constructor turns each entry into a secured action, and BuildCatalogue lists the entries whose
 * action is permitted and that TReportCatalogue knows. A change of row goes through SelectItem,
 * which replaces the form, note and sample. Go hands the selected item to ExecuteDataTreeItem, and
 * the entry's action ends in RunEntry, which passes the form and a batcher to the catalogue's Run.
 */
#include "fm_ReportModule.h"
#include "reporting/batchers/un_ReportBatchers.h"
#include "shell/base/un_SecureAction.h"
#include "shell/trees/un_DataTree.h"
#include "platform/ui/ui_GridTree.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Boundary.h"

#include <QApplication>
#include <QSplitter>
#include <algorithm>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// These texts serve as folder captions and as the keys that tie entries to folders; BuildCatalogue
// compares them for equality, so an entry whose folder isn't in the folder table is not listed.
const QString kFinancial = QStringLiteral("Financial");
const QString kMiscellaneous = QStringLiteral("Miscellaneous");
const QString kStockControl = QStringLiteral("Stock Control");
const QString kUsage = QStringLiteral("Usage");

} // namespace

const std::vector<TReportModuleFolder>& ReportModuleFolders()
{
    static const std::vector<TReportModuleFolder> folders{
        {kFinancial, QStringLiteral("Financial functions")},
        {kMiscellaneous, {}},
        {kStockControl, {}},
        {kUsage, QStringLiteral("Call usage functions")},
    };
    return folders;
}

const std::vector<TReportModuleEntry>& ReportModuleEntries()
{
    // Entries keep this order within their folder. The action name is the key that joins an entry
    // to its action's object name and to TReportCatalogue, so it has to be unique and spelled the
    // same in both. Adding a row here isn't enough to list a report: without a TReportCatalogue
    // match BuildCatalogue skips it.
    static const std::vector<TReportModuleEntry> entries{
        {kFinancial, "Agent Commission Summary", "actRptAgentCommissionSummary", 87, "TfmRPTAccService", "TrptAgentCommissionSummary",
         "Displays commissions for all users", {}, {}},
        {kFinancial, "Billing For One User", "actRptBillingForUser", 62, "TfmRPTBillingForUser", "TrptBillingForUser",
         "Displays billing for a particular user.", "Billing for one user.", {}},
        {kFinancial, "Billing Totals Report", "actRptStock", 374, "TfmRPTStockReport", "TrptStock",
         "Displays a list of the specified stock balances. Either all the stock codes can be selected, or up to fifty stock "
         "codes. If more than fifty stock codes are specified,  only the first fifty codes will be selected and the rest ignored.",
         {}, {}},
        {kFinancial, "Commissions", "actRptCommissions", 57, "TfmRPTAccountID", "TrptCommissions", "Displays commissions for all users.",
         {}, {}},
        {kFinancial, "Detailed Sales Report", "actRPTDetailedSales", 167, "TfmRPTDetailedSales", "TrptDetailedSales", {}, {}, {}},
        {kFinancial, "Financial Summary", "actRptFinancialSummary", 63, "TfmRPTFinancialSummary", "TrptFinancialSummary",
         "Displays financial summaries for a billing period.", {}, {}},
        {kFinancial, "Stock Written Off", "secaStockWrittenOff", 222, "TfmRPTStockWrittenOff", "TrptInventoryWrittenOff", {}, {}, {}},
        {kFinancial, "Outstanding Balance", "actRptOutstandingBalance", 64, "TfmRPTOutstandingBalance", "TrptOutstandingBalance",
         "Displays an outstanding balance report based on the particular criteria below.", {}, {}},
        {kMiscellaneous, "Contract Disconnection Details", "actContractDisconnectionDetails", 163, "TfmRPTContractDisconnectionDetails",
         "TrptContractDisconnectionDetails", {}, {}, {}},
        {kMiscellaneous, "Contract Renewals and Additions", "actRptCustContractRenewals", 235, "TfmRPTCustContractRenewals",
         "TRptCustContractRenewals", "Contract Renewal form", {}, {}},
        {kMiscellaneous, "Contract Sales Details", "actContractActivationDetails", 164, "TfmRPTContractActivationDetails",
         "TrptContractActivationDetails", {}, {}, {}},
        {kMiscellaneous, "ZNF Activation Details", "secaZNFActivationDetails", 274, "TfmRPTZNFActivationDetails",
         "TrptZNFActivationDetails", {}, {}, {}},
        {kMiscellaneous, "Find Calls", "actRptFindCalls", 89, "TfmRPTFindCalls", "TrptFindCalls",
         "Displays calls for a particular service and date range, based on the telephone number called from and/or telephone "
         "number called to.",
         {}, {}},
        {kMiscellaneous, "Inventory", "actRptInventory", 193, "TfmRPTCustomerOrCustGroup", "TrptInventory", {}, {}, {}},
        {kMiscellaneous, "Operations Admin", "actRptOperationsAdmin", 171, "TfmOperationsAdminReport", "TfmOperationsAdminReport", {},
         {}, {}},
        {kMiscellaneous, "Crestova Sales Report", "secaCrestovaSalesReport", 410, "TfmCrestovaSalesReport", "TfmCrestovaSalesReport", {},
         {}, {}},
        {kMiscellaneous, "Crestova Royalty Report", "secaCrestovaRoyaltyReport", 411, "TfmCrestovaRoyaltyReport",
         "TfmCrestovaRoyaltyReport", {}, {}, {}},
        {kMiscellaneous, "Tasks", "actRptTasks", 378, "TfmRptTasks", "TrptTasks", {}, {}, {}},
        {kMiscellaneous, "View Statistics", "actRptViewStatistics", 103, "TfmStatistics", "TfmStatistics",
         "Displays statistical information pertaining to calls, lines and customers.", {}, {}},
        {kStockControl, "Inter-Office Stock Distribution (Weekly)", "secaWeeklyStockDistributionReport", 380,
         "TfmRptInterOfficeStockDistributionWeekly", "TRptInterOfficeStockDistributionWeekly", {}, {}, {}},
        {kStockControl, "Inventory Location", "actRptInventoryLocation", 136, "TfmRPTInventoryLocation", "TrptInventoryLocation", {}, {},
         {}},
        {kStockControl, "Supplier Stock Reorder (Monthly)", "secaMonthlyStockReorder", 379, "TfmRPTStockReorder", "TrptStockReorder", {},
         {}, {}},
        {kUsage, "Inbound CDR Recon", "secaRptBillingRecon", 381, "TfmRptBillingRecon", "TfmRptBillingRecon", {}, {}, {}},
        {kUsage, "Call Recon (Service Provider)", "actRptCallReconServiceProvider", 376, "TfmRPTCallReconServiceProvider",
         "TrptCallReconServiceProvider", "Displays a recon to be used against an inbound service", {}, {}},
        {kUsage, "Daily", "actRptDailyUsage", 66, "TfmRPTDailyUsage", "TrptDailyUsage", "Displays a daily call usage report.", {},
         "rptDailyUSage"},
        {kUsage, "Summary: 3 months", "actRptUsageSummary", 78, "TfmRPTUsageSummary", "TrptUsageSummary",
         "Displays total amounts, time in seconds and number of calls for a particular service and three date ranges, grouped by "
         "the user (owner), customer, and line number(s).",
         {}, {}},
    };
    return entries;
}

TfmReportModule::TfmReportModule(QWidget* AOwner)
    : TfmBasicTreeView(AOwner), FCatalogue(std::make_unique<TElXTreeDataTreeList>())
{
    using namespace ui::layout;
    setObjectName(QStringLiteral("fmReportModule"));
    setWindowTitle(QStringLiteral("Report Module"));

    actGo = NewSecureAction(this, "actGo", QStringLiteral("&Go!"), QStringLiteral("Generate report"), [this] { actGoExecute(); });
    actGo->setShortcut(Qt::Key_F5);
    // Stays off until SelectItem finds a report class on the chosen item.
    actGo->SetEnabled(false);
    actClose = NewSecureAction(this, "actClose", QStringLiteral("&Close"), QStringLiteral("Close form"), [this] { close(); });
    addAction(actGo);
    tbMain = new QToolBar(ctrlControlBar);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbMain->addAction(actGo);
    tbMain->addAction(actClose);
    ControlBarLayout()->addWidget(tbMain);
    ResourceHelper::AddActionImages(ImageList)(actGo, QStringLiteral("Go"))(actClose, QStringLiteral("Close"));

    secaShowAccessRights =
        NewSecureAction(this, "secaShowAccessRights", QStringLiteral("Show access rights"), {}, 279, [this] { secaShowAccessRightsExecute(); });
    secaShowAccessRights->setCheckable(true);
    ElXTreeLeft->setContextMenuPolicy(Qt::ActionsContextMenu);
    ElXTreeLeft->addAction(secaShowAccessRights);

    // One action per entry: its permission decides whether the entry is listed.
    for (const TReportModuleEntry& e : ReportModuleEntries()) {
        const QByteArray name = e.ActionName.toLatin1();
        // The name becomes the object name by which EntryAction and SelectItem find the entry
        // again, and the lambda keeps its own copy of it.
        TSecureAction* a = NewSecureAction(this, name.constData(), e.Text, e.Hint, e.SecurityID,
                                           [this, action = e.ActionName] { RunEntry(action); });
        FEntryActions.push_back(a);
    }

    // The order of the destination items matters: ChosenBatcher takes index 1 for the preview
    // window and anything else for PDF.
    Column{Tabs{&pcMain, "pcMain",
                Tab{&tsProperties, "tsProperties", "Report &Properties",
                    Label{&lblNoProperties, "lblNoProperties", NoPropertiesText}.Setup([](QLabel& l) { l.setAlignment(Qt::AlignCenter); })},
                Tab{&tsImage, "tsImage", "Sample &Image",
                    Label{&imgSample, "imgSample", NoImageText}.Setup([](QLabel& l) { l.setAlignment(Qt::AlignCenter); })}}
               .Grow(1),
           Group{&gbDescription, "gbDescription", " Description ", Memo{&memoNote, "memoNote"}.ReadOnly()},
           Group{&gbDestination, "gbDestination", "Destination",
                 Combo{&cbxReportDestination, "cbxReportDestination"}.Items(
                     {QStringLiteral("Preview as PDF"), QStringLiteral("Preview Window")})},
           Group{&gbAccessRights, "gbAccessRights", "Access Rights", Edit{&edtAccessRights, "edtAccessRights"}.ReadOnly()}}
        .AttachTo(pnlClient);
    memoNote->setMaximumHeight(80);
    cbxReportDestination->setCurrentIndex(0);
    gbAccessRights->setVisible(false);
    ui::Connect(pcMain, &QTabWidget::currentChanged, this, [this] { pcMainChange(); });
    // A wide parameter form takes its room from the page, never from the catalogue's entries.
    int widest = 0;
    for (const TReportModuleEntry& e : ReportModuleEntries())
        widest = std::max(widest, ElXTreeLeft->fontMetrics().horizontalAdvance(e.Text));
    // Room for the longest entry text plus three indentation steps and a margin. With a text of
    // 200 pixels and an indentation of 20 the tree panel can't shrink below 200 + 60 + 24 = 284.
    pnlTreeView->setMinimumWidth(widest + 3 * ElXTreeLeft->indentation() + 24);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);

    // Hooked up last because SelectItem writes to the page, labels and memo created above.
    OnDataTreeItemChanged = [this](TElXTreeDataTreeItem* item) { SelectItem(item); };
}

TfmReportModule::~TfmReportModule()
{
    // Detached first so that the tree, which the base class tears down later, can't call
    // SelectItem on an object whose own part is already gone.
    OnDataTreeItemChanged = nullptr;
    FreeCurrentForm();
    // The preview windows go with their reports.
    FPreviewBatcher.reset();
    FScreenBatcher.reset();
}

void TfmReportModule::AfterConstruction()
{
    TfmBasicTreeView::AfterConstruction();
    // The first build of the catalogue; CheckViewPerm repeats it only once IsCreated holds.
    BuildCatalogue();
}

void TfmReportModule::CheckViewPerm()
{
    TfmBasicTreeView::CheckViewPerm();
    // A reload of the permissions lists the entries again.
    if (IsCreated())
        BuildCatalogue();
}

// Null for an unknown name. BuildCatalogue uses the result unchecked, which holds because the
// constructor made an action for each entry it looks up.
TSecureAction* TfmReportModule::EntryAction(const QString& ActionName) const
{
    for (TSecureAction* a : FEntryActions)
        if (a->objectName() == ActionName)
            return a;
    return nullptr;
}

void TfmReportModule::BuildCatalogue()
{
    // Has to come before the clears: FCurrentItem points into FCatalogue, and SelectItem(nullptr)
    // drops it together with the embedded form. It also switches Go off until an item is chosen
    // again.
    SelectItem(nullptr);
    ElXTreeLeft->Clear();
    FCatalogue->Clear();
    for (const TReportModuleFolder& folder : ReportModuleFolders()) {
        TElXTreeDataTreeItem& f = FCatalogue->AddItem();
        f.SetText(folder.Text);
        f.SetHint(folder.Hint);
        for (const TReportModuleEntry& e : ReportModuleEntries()) {
            if (e.Folder != folder.Text || !TReportCatalogue::Find(e.ActionName))
                continue;
            TSecureAction* action = EntryAction(e.ActionName);
            // The entry has to pass both tests: one that is visible but not enabled is left out,
            // not greyed.
            if (!action->GetAllowEnabled() || !action->GetAllowVisible())
                continue;
            auto& item = static_cast<TElXTreeDataTreeItem&>(f.GetChildList().Add());
            item.SetText(e.Text);
            item.SetAction(action);
            item.SetFormClass(e.FormClass);
            item.SetReportClass(e.ReportClass);
            item.SetNote(e.Note);
            item.SetPictureName(e.PictureName);
        }
    }
    // Runs after the loop because it works from the picture names set there; ShowSample later
    // reads the loaded picture from the item.
    LoadDataTreePictures(*FCatalogue);
    ShowDataTree(*FCatalogue);
    ElXTreeLeft->expandAll();
}

TElXTreeDataTreeItem* TfmReportModule::FindItem(const QString& Text) const
{
    TElXTreeDataTreeItem* found = nullptr;
    // Depth-first walk from the top rows that ends at the first exact, case-sensitive match; two
    // entries with one text would give the upper one.
    std::function<void(ui::GridRow*)> walk = [&](ui::GridRow* row) {
        if (found)
            return;
        if (TElXTreeDataTreeItem* item = DataTreeItemOfRow(row); item && item->GetText() == Text) {
            found = item;
            return;
        }
        for (int i = 0; i < row->ChildCount(); ++i)
            walk(row->Child(i));
    };
    for (int i = 0; i < ElXTreeLeft->TopCount(); ++i)
        walk(ElXTreeLeft->TopRow(i));
    return found;
}

bool TfmReportModule::SelectItem(const QString& Text)
{
    // Works in two walks, one from text to item and one from item to row, because the tree is
    // focused by row while the form works with items. False means no match, and the current
    // selection stays.
    TElXTreeDataTreeItem* item = FindItem(Text);
    if (!item)
        return false;
    std::function<ui::GridRow*(ui::GridRow*)> rowOf = [&](ui::GridRow* row) -> ui::GridRow* {
        if (DataTreeItemOfRow(row) == item)
            return row;
        for (int i = 0; i < row->ChildCount(); ++i)
            if (ui::GridRow* r = rowOf(row->Child(i)))
                return r;
        return nullptr;
    };
    for (int i = 0; i < ElXTreeLeft->TopCount(); ++i)
        if (ui::GridRow* row = rowOf(ElXTreeLeft->TopRow(i))) {
            // Focusing another row reaches SelectItem through OnDataTreeItemChanged, which sets
            // FCurrentItem; the test below then keeps the form from being built twice.
            ElXTreeLeft->SetItemFocused(row);
            // The tree tells only a change of row.
            if (FCurrentItem != item)
                SelectItem(item);
            return true;
        }
    return false;
}

void TfmReportModule::FreeCurrentForm()
{
    // Deleted at once, not through deleteLater, so the old form is gone before SelectItem puts the
    // next one on the page.
    if (FCurrentForm)
        delete FCurrentForm.data();
    FCurrentForm = nullptr;
}

void TfmReportModule::SelectItem(TElXTreeDataTreeItem* AItem)
{
    FreeCurrentForm();
    FCurrentItem = AItem;
    memoNote->setPlainText(AItem ? AItem->GetNote() : QString());
    // Folder items are given no report class and no action in BuildCatalogue, so for them Go stays
    // off, no form is made and the access text ends at the colon, as in "Usage:".
    actGo->SetEnabled(AItem && !AItem->GetReportClass().isEmpty());
    if (AItem)
        edtAccessRights->setText(AItem->GetAction() ? AItem->GetText() + QStringLiteral(": ") + DataTreeActionHint(AItem->GetAction())
                                                    : AItem->GetText() + QStringLiteral(":"));
    else
        edtAccessRights->clear();
    const TReportCatalogueFill* fill =
        AItem && AItem->GetAction() ? TReportCatalogue::Find(AItem->GetAction()->objectName()) : nullptr;
    // An entry may come without a form; lblNoProperties is shown instead, and RunEntry later
    // passes a null form on.
    if (fill && fill->MakeForm) {
        TfmBasic* form = fill->MakeForm(tsProperties);
        // Embedded whatever window the library made.
        form->setParent(tsProperties, Qt::Widget);
        form->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        tsProperties->layout()->addWidget(form);
        FCurrentForm = form;
        // Changing the parent hides a widget in Qt, so the form has to be shown explicitly after
        // setParent.
        form->show();
    }
    lblNoProperties->setVisible(!FCurrentForm);
    ShowSample();
}

void TfmReportModule::ShowSample()
{
    const bool hasPicture = FCurrentItem && !FCurrentItem->GetPicture().isNull();
    if (hasPicture)
        imgSample->setPixmap(FCurrentItem->GetPicture());
    else {
        // A folder or an entry without a picture falls back to the text; the previous pixmap is
        // dropped so that it can't linger under a new selection.
        imgSample->setPixmap(QPixmap());
        imgSample->setText(NoImageText);
    }
}

void TfmReportModule::pcMainChange() { ShowSample(); }

void TfmReportModule::secaShowAccessRightsExecute() { gbAccessRights->setVisible(secaShowAccessRights->isChecked()); }

TOrvoCustomBatcher& TfmReportModule::ChosenBatcher()
{
    // Each batcher is created at its first use and then reused until the form is destroyed, so
    // both may exist side by side after the user has switched the destination.
    if (cbxReportDestination->currentIndex() == 1) {
        if (!FPreviewBatcher)
            FPreviewBatcher = std::make_unique<TOrvoRBScreenBatcher>();
        return *FPreviewBatcher;
    }
    if (!FScreenBatcher)
        FScreenBatcher = std::make_unique<TOrvoScreenBatcher>(true);
    return *FScreenBatcher;
}

void TfmReportModule::actGoExecute()
{
    // Override cursors need a QApplication; with a plain QCoreApplication, or none, the cast gives
    // null and the cursor is left alone.
    const bool cursor = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    if (cursor)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    // Qt stacks override cursors, so each set needs one restore; the guard gives it on the early
    // return and when a report throws as well.
    const auto restore = qScopeGuard([cursor] {
        if (cursor)
            QApplication::restoreOverrideCursor();
    });
    TElXTreeDataTreeItem* item = FCurrentItem;
    if (!item || item->GetReportClass().isEmpty())
        return;
    // Leaving the control commits an edit in progress.
    if (QWidget* active = QApplication::focusWidget()) {
        // Painting is off while the focus goes to the tree and back, so the detour doesn't show.
        setUpdatesEnabled(false);
        ElXTreeLeft->setFocus();
        active->setFocus();
        setUpdatesEnabled(true);
    }
    ExecuteDataTreeItem(item);
}

void TfmReportModule::RunEntry(const QString& ActionName)
{
    const TReportCatalogueFill* fill = TReportCatalogue::Find(ActionName);
    if (!fill)
        return;
    // The form passed below is the one SelectItem embedded last, so the entry being run has to be
    // the selected one. Run gets the batcher before Execute starts it, so the two steps can't be
    // swapped.
    TOrvoCustomBatcher& batcher = ChosenBatcher();
    if (fill->Run)
        fill->Run(FCurrentForm, batcher);
    batcher.Execute();
}
