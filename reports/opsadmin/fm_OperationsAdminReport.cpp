/*
 * Lets the user choose a month, a service and up to four tariffs, and lists the figures for them
 * by office and service. The constructor builds the controls and ends with Reset, which also runs
 * on each showing. Picking a tariff adds its column and unlocks the Go action, which hands the
 * first day of the month, the four tariff IDs and the service ID to the report object together
 * with the list to fill. The list can then be saved as comma-delimited text.
 */
#include "fm_OperationsAdminReport.h"
#include "reports/stock/un_StockReportText.h"
#include "catalogue/services/un_OrvoServices.h"
#include "catalogue/tarifftypes/fm_ViewTariffTypes.h"
#include "core/controls/kvxWriteToFile.h"
#include "core/functions/un_functions.h"
#include "core/session/un_Default.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/kvxLabelEditButton_X.h"
#include "platform/ui/ui_Boundary.h"

#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QTreeWidget>

namespace {

// ShowTariffColumns right-aligns everything from index 2 on and puts the tariffs after the last of
// these, so a new text column belongs before "Activations" and moves that index.
const QStringList FixedColumns{QStringLiteral("Office"),   QStringLiteral("Service"),      QStringLiteral("Activations"),
                               QStringLiteral("Churned Sims"), QStringLiteral("Renewals"), QStringLiteral("Disconnections")};

} // namespace

TfmOperationsAdminReport::TfmOperationsAdminReport(QWidget* AOwner) : TfmSecondaryPanel(AOwner)
{
    setObjectName(QStringLiteral("fmOperationsAdminReport"));
    setWindowTitle(QStringLiteral("Operations Administration Report"));
    ctrlControlBar->setVisible(false);
    auto* actions = new QObject(this);
    actions->setObjectName(QStringLiteral("ActionList1"));
    // Does nothing until a tariff has been picked since the last Reset. Slots left empty are
    // passed as -1.
    actExecute = NewSecureAction(actions, "actExecute", QStringLiteral("Go"), {}, [this] {
        if (!FValidated)
            return;
        FReport.GetTariffDetails(*lvOperations, FStartDate, edtTariff[0]->GetID(), edtTariff[1]->GetID(), edtTariff[2]->GetID(),
                                 edtTariff[3]->GetID(), OutServiceID());
    });
    actSaveToFile = NewSecureAction(actions, "actSaveToFile", QStringLiteral("Save To File"), {}, [this] { SaveToFile(); });
    ResourceHelper::AddActionImages(ImageList)(actSaveToFile, QStringLiteral("SaveDisk"));

    const char* captions[] = {"First Tariff : ", "Second Tariff : ", "Third Tariff : ", "Fourth Tariff : "};
    for (int slot = 0; slot < 4; ++slot) {
        auto* lookup = new TkvxLabelEditButtonXID(this);
        lookup->setObjectName(QStringLiteral("edtTariff%1").arg(slot + 1));
        lookup->LabelControl().SetCaption(QString::fromLatin1(captions[slot]));
        lookup->ButtonControl().SetCaption(QStringLiteral("..."));
        // The text can then change only together with the ID, in PickTariff and Reset.
        lookup->EditControl().SetReadOnly(true);
        // The slot is captured by value because the loop variable is gone by the time the button
        // is clicked.
        lookup->OnButtonClick = [this, slot](QObject*) { PickTariff(slot); };
        edtTariff[slot] = lookup;
    }
    lvOperations = new QTreeWidget(this);
    lvOperations->setObjectName(QStringLiteral("lvOperations"));
    lvOperations->setRootIsDecorated(false);
    lvOperations->setContextMenuPolicy(Qt::CustomContextMenu);
    using namespace ui::layout;
    Column{Grid{{"Month", Combo{&cboMonth, "cboMonth"}, "Year", Combo{&cboYear, "cboYear"}},
                {"Service", Span(3, Combo{&cboService, "cboService"})}},
           Grid{{edtTariff[0], edtTariff[1]}, {edtTariff[2], edtTariff[3]}}, lvOperations}
        .AddTo(MainLayout());
    // Positions 0 to 11 stand for months 1 to 12; Reset and DateChanged convert by one. The names
    // are English whatever the system's language.
    for (int m = 1; m <= 12; ++m)
        cboMonth->addItem(QLocale(QLocale::English).standaloneMonthName(m));
    pmList = new QMenu(this);
    pmList->setObjectName(QStringLiteral("pmList"));
    pmList->addAction(actSaveToFile);
    ui::Connect(lvOperations, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& At) { pmList->popup(lvOperations->viewport()->mapToGlobal(At)); });
    WriteToFile = new TkvxWriteToFile(this);
    // Connected after the months are filled, so that filling them does not trigger a date change.
    ui::Connect(cboMonth, &QComboBox::currentIndexChanged, this, [this] { DateChanged(); });
    ui::Connect(cboYear, &QComboBox::currentIndexChanged, this, [this] { DateChanged(); });
    // Comes last because it touches the combos, the lookups and the list.
    Reset();
}

TfmOperationsAdminReport::~TfmOperationsAdminReport() = default;

// Each showing starts afresh, so earlier choices do not survive hiding the panel.
void TfmOperationsAdminReport::showEvent(QShowEvent* Event)
{
    TfmSecondaryPanel::showEvent(Event);
    Reset();
}

// Returns to the current month by the server's clock, the default service and no tariffs, with Go
// locked again.
void TfmOperationsAdminReport::Reset()
{
    FValidated = false;
    const QDate today = rtl::ToQDateTime(fn::ServerDateTime()).date();
    // Keeps the combos silent while the year list is emptied and refilled; the direct call to
    // DateChanged below then sets the date once.
    const QSignalBlocker blockMonth(cboMonth), blockYear(cboYear);
    cboMonth->setCurrentIndex(today.month() - 1);
    cboYear->clear();
    for (int y = 1998; y <= today.year(); ++y)
        cboYear->addItem(QString::number(y));
    cboYear->setCurrentIndex(cboYear->count() - 1);
    DateChanged();
    FServices.Clear();
    TOrvoServices().GetServices(false, FServices, true, -1);
    cboService->clear();
    FServices.AssignTo(*cboService);
    cboService->setCurrentIndex(FServices.GetIndexOfID(GetOrvoDefaults()->IntDefault(QStringLiteral("DefaultOutBoundServiceID"), -1)));
    // An ID of -1 marks an empty slot, which is what PickTariff and ShowTariffColumns test for.
    for (TkvxLabelEditButtonXID* lookup : edtTariff) {
        lookup->SetID(-1);
        lookup->EditControl().SetText(QString());
    }
    FTariffColumns = 0;
    ShowTariffColumns();
}

// Keeps the first day of the chosen month: index 3 with 2024 gives 1 April 2024. Without a usable
// year or month the previous date stays.
void TfmOperationsAdminReport::DateChanged()
{
    const int year = cboYear->currentText().toInt();
    if (year > 0 && cboMonth->currentIndex() >= 0)
        FStartDate = rtl::EncodeDate(year, cboMonth->currentIndex() + 1, 1);
}

// Gives -1 when no service is chosen. The combo is filled from FServices in Reset, so a position
// in one is the same position in the other.
int TfmOperationsAdminReport::OutServiceID() const
{
    const int index = cboService->currentIndex();
    return cboService->currentText().isEmpty() || index < 0 || index >= FServices.Count() ? -1 : FServices.GetObjectID(index);
}

void TfmOperationsAdminReport::Execute() { actExecute->Execute(); }

void TfmOperationsAdminReport::PickTariff(int Slot)
{
    std::unique_ptr<TfmViewTariffTypes> picker(TfmBasic::Create<TfmViewTariffTypes>());
    if (picker->ShowModal() != ui::ModalResult::mrOk)
        return;
    TkvxLabelEditButtonXID& lookup = *edtTariff[Slot];
    if (picker->GetSelectedID() == lookup.GetID())
        return;
    // Only filling an empty slot raises the count; replacing a tariff keeps its column and changes
    // the heading.
    if (lookup.GetID() == -1)
        ++FTariffColumns;
    lookup.SetID(picker->GetSelectedID());
    lookup.EditControl().SetText(picker->GetSelectedText());
    FValidated = true;
    ShowTariffColumns();
}

void TfmOperationsAdminReport::ShowTariffColumns()
{
    // One column per slot that holds a tariff, after the fixed ones, in slot order.
    QStringList headings = FixedColumns;
    // Empty slots leave no gap: with the first and third filled there are 8 columns, the tariffs
    // at 6 and 7.
    for (TkvxLabelEditButtonXID* lookup : edtTariff)
        if (lookup->GetID() != -1)
            headings << lookup->EditControl().GetText();
    lvOperations->setColumnCount(headings.size());
    lvOperations->setHeaderLabels(headings);
    for (int c = 2; c < headings.size(); ++c)
        lvOperations->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    for (int c = int(FixedColumns.size()); c < headings.size(); ++c)
        lvOperations->setColumnWidth(c, 150);
}

void TfmOperationsAdminReport::SaveToFile()
{
    WriteToFile->SetWinControl(lvOperations);
    WriteToFile->SetFileName(ProposedListFile(QString()));
    WriteToFile->SetFileFilter(QStringLiteral("Comma delimited (*.csv)|*.csv"));
    WriteToFile->SetDefaultExt(QStringLiteral("csv"));
    // Has to agree with the csv filter and extension set above.
    WriteToFile->SetDelimiterType(TDelimiter::dlComma);
    WriteToFile->SetSelection(TSelection::slAll);
    WriteToFile->SetOptions({TWriteToFileOption::optShowForm, TWriteToFileOption::optUseQuotes, TWriteToFileOption::optWriteResultsToFile,
                             TWriteToFileOption::optWriteHeaders});
    WriteToFile->Execute();
}
