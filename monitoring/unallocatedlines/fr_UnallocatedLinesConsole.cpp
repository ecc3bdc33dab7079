/*
 * Shows the unallocated lines as a tree that is read from the database one level at a time.
 * LoadData clears the tree and loads level 0; opening a row runs ExpandRow, which gathers the IDs
 * of the row and its parents and loads the next level below it. The country, tariff type and
 * inbound service filters are shared by both, and changing one reloads from the top.
 * DoAfterConstruction fills the country list before it connects the change handlers, so that
 * filling does not start a load.
 */
#include "fr_UnallocatedLinesConsole.h"
#include "catalogue/servicepickers/fr_SelectInService.h"
#include "catalogue/tarifftypes/fm_ViewTariffTypes.h"
#include "contracts/lineform/fm_Line.h"
#include "core/session/un_Default.h"
#include "platform/rtl/Format.h"
#include "monitoring/consoles/un_CdrConsoles.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "shell/base/fm_Basic.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace UnallocatedLinesFrame {

// In the order of TColumn. The array is sized by ColumnCount, so a caption left out would become a
// null pointer at the end.
const char* const Captions[TfrUnallocatedLinesConsole::ColumnCount] = {
    "Office/Tariff/Location/Service/Line No.", "Line Future Status", "No Lines", "AV(mins)", "AV Date", "Expiry Date",
    "(Avg)Days Unass", "Sim Serial No", "Grouping", "Last Loc"};
constexpr int CopySecurityID = 264;
constexpr int ViewLineFutureStatusSecurityID = 340;
// Levels count from 0 for the total, so offices are 1 and tariff types 2.
constexpr int TariffLevel = 2;

} // namespace UnallocatedLinesFrame

TfrUnallocatedLinesConsole::TfrUnallocatedLinesConsole(QWidget* AOwner) : TfrOrvoBaseELTree(AOwner)
{
    setObjectName(QStringLiteral("frUnallocatedLinesConsole"));
    QStringList captions;
    for (const char* caption : UnallocatedLinesFrame::Captions)
        captions << QString::fromLatin1(caption);
    AnElTree->SetSections(captions);
    AnElTree->setRootIsDecorated(true);
    AnElTree->SetMultiSelect(true);
    secCopy->SetSecurityID(UnallocatedLinesFrame::CopySecurityID);
    secaWriteToFile->SetEnabled(false);
    secaWriteToFile->setVisible(false);
    // Kept as text in the form the expiry cells begin with, so that ExpandRow can compare the two
    // as strings.
    FToday = rtl::FormatDateTime(QStringLiteral("yyyy/mm/dd"), TOrvoDefaults::ServerToday());

    frSelectInService = TfrBasic::Create<TfrSelectInService>(this);
    {
        using namespace ui::layout;
        Panel{&pnlTop, "pnlTop",
              Row{Row{"Country: ", Combo{&cboCountry, "cboCountry"}},
                  Row{"Tariff type filter: ", Edit{&edtTariffType, "edtTariffType"}.ReadOnly(),
                      ToolButton{&btnTariffType, "btnTariffType", "...", [this] { ChooseTariffType(); }},
                      ToolButton{&btnClearTariffType, "btnClearTariffType", "X", [this] {
                          // An ID of -1 means no filter. SetTariffType does not reload by itself,
                          // so the refresh has to follow.
                          SetTariffType(-1, QString());
                          RefreshFrameData();
                      }}},
                  Item(frSelectInService), Stretch()}}
            .AddTo(static_cast<QBoxLayout*>(layout()), 0);
    }
    secaEdit->setText(QStringLiteral("Go to Line"));
    secaEdit->OnExecute = [this](TSecureAction&) { GoToLine(); };
    secFilterOnThisTariffType = TfmBasic::NewSecureAction(this, "secFilterOnThisTariffType", QStringLiteral("Filter on this tariff type"));
    secFilterOnThisTariffType->OnExecute = [this](TSecureAction&) {
        if (ui::TreeItem* row = AnElTree->Selected(); row && row->Level() == UnallocatedLinesFrame::TariffLevel) {
            // The row's tag is the tariff type's ID and its text the name, so the filter is set
            // without another query.
            SetTariffType(row->Tag(), row->Text());
            RefreshFrameData();
        }
    };
    // With an empty menu this is null, and Qt then appends the new entries instead of inserting
    // them.
    QAction* first = pumElTree->actions().value(0);
    pumElTree->insertAction(first, secFilterOnThisTariffType);
    pumElTree->insertSeparator(first);

    AnElTree->OnItemExpanding = [this](ui::TreeItem* Item, bool&) { ExpandRow(Item); };
    AnElTree->OnDblClick = [this](ui::TreeItem*, int) { ExecuteAction(secaEdit); };
    CdrConsoles::AfterSelectionChanges(*AnElTree, [this] { UpdateActions(); });
    UpdateActions();
}

TfrUnallocatedLinesConsole::~TfrUnallocatedLinesConsole()
{
    // The handlers capture this frame. They are dropped first, as the tree still exists while the
    // base class is torn down and could otherwise call into a frame that is already gone.
    AnElTree->OnItemExpanding = nullptr;
    AnElTree->OnDblClick = nullptr;
    AnElTree->OnSelectionChanged = nullptr;
}

void TfrUnallocatedLinesConsole::DoAfterConstruction()
{
    TfrOrvoBaseELTree::DoAfterConstruction();
    // Filled once: changing the country refreshes from then on.
    TOrvoIDStringList countries;
    DataInterface().LoadCountries(countries);
    for (int i = 0; i < countries.Count(); ++i)
        cboCountry->addItem(countries.GetDescriptionValue(i), countries.GetObjectID(i));
    // A default country that is not in the list gives index -1, which CountryID() reports as -1.
    // The handlers are connected after this line, so setting the default does not refresh.
    cboCountry->setCurrentIndex(cboCountry->findData(GetOrvoDefaults()->DefaultCountryID()));
    ui::Connect(cboCountry, &QComboBox::currentIndexChanged, this, [this] { RefreshFrameData(); });
    frSelectInService->OnChange = [this](QObject*) { RefreshFrameData(); };
    // Only for those allowed to see the lines' future status.
    AnElTree->SetSectionVisible(colLineFutureStatus,
                                TSecureAction::GetSecureActionList()->HasPermission(UnallocatedLinesFrame::ViewLineFutureStatusSecurityID));
}

TdmUnallocatedLinesConsole& TfrUnallocatedLinesConsole::DataInterface()
{
    // Made on first use and then kept, so all loads of this frame share one data module and its
    // queries.
    if (!FDataInterface)
        FDataInterface = std::make_unique<TdmUnallocatedLinesConsole>();
    return *FDataInterface;
}

int TfrUnallocatedLinesConsole::CountryID() const
{
    return cboCountry->currentIndex() < 0 ? -1 : cboCountry->currentData().toInt();
}

void TfrUnallocatedLinesConsole::SetTariffType(int ID, const QString& Text)
{
    FTariffTypeID = ID;
    edtTariffType->setText(Text);
}

void TfrUnallocatedLinesConsole::ChooseTariffType()
{
    std::unique_ptr<TfmViewTariffTypes> picker(TfmBasic::Create<TfmViewTariffTypes>());
    // Leaving the picker without OK keeps the current filter and the loaded tree.
    if (picker->ShowModal() != ui::ModalResult::mrOk)
        return;
    SetTariffType(picker->GetSelectedID(), picker->GetSelectedText());
    RefreshFrameData();
}

// Brings the actions in line with the selected row: going to a line needs a line row, filtering
// needs a tariff type row. LoadData calls it as well, since a reload empties the tree.
void TfrUnallocatedLinesConsole::UpdateActions()
{
    ui::TreeItem* row = AnElTree->Selected();
    secaEdit->SetEnabled(row && row->Level() == LineLevel);
    secFilterOnThisTariffType->SetEnabled(row && row->Level() == UnallocatedLinesFrame::TariffLevel);
    secExpandAll->SetEnabled(AnElTree->TopCount() > 0);
}

void TfrUnallocatedLinesConsole::LoadData()
{
    AnElTree->Clear();
    // The second argument is true for the levels that have another level below them; ExpandRow
    // passes false for lines.
    const IOwnedItemListPtr top = GetListForTreeItem(nullptr, true);
    DataInterface().LoadUnallocatedLineTariffsForOffice(0, CountryID(), *top, frSelectInService->GetItems()->GetSelectedID(), -1,
                                                        FTariffTypeID, -1);
    UpdateActions();
}

void TfrUnallocatedLinesConsole::ExpandRow(ui::TreeItem* Item)
{
    // ForceButtons marks a row whose children are not loaded yet. It is cleared after a successful
    // load, so opening the row again does not add its children twice.
    if (!Item || !Item->ForceButtons())
        return;
    // The filters are the starting values, and a tariff type or service found on the way up
    // replaces them. Opening location 7 under tariff type 3 of office 12 sends office 12, tariff
    // type 3 and location 7, keeps the service filter, and asks for level 4.
    int tariffType = FTariffTypeID, inService = frSelectInService->GetItems()->GetSelectedID(), office = -1, location = -1;
    for (ui::TreeItem* row = Item; row; row = row->Parent()) {
        switch (row->Level()) {
        case 1: office = row->Tag(); break;
        case 2: tariffType = row->Tag(); break;
        case 3: location = row->Tag(); break;
        case 4: inService = row->Tag(); break;
        default: break;
        }
    }
    const int level = Item->Level() + 1;
    AnElTree->BeginUpdate();
    try {
        const IOwnedItemListPtr children = GetListForTreeItem(Item, level < LineLevel);
        DataInterface().LoadUnallocatedLineTariffsForOffice(level, CountryID(), *children, inService, location, tariffType, office);
    } catch (...) {
        // BeginUpdate needs its EndUpdate on failure too, or the tree would stay frozen. The row
        // keeps its ForceButtons mark, so opening it again retries the load.
        AnElTree->EndUpdate();
        throw;
    }
    AnElTree->EndUpdate();
    Item->SetForceButtons(false);
    if (level == LineLevel)
        for (int i = 0; i < Item->ChildCount(); ++i) {
            ui::TreeItem* line = Item->Child(i);
            // The compact date starts "yyyy/mm/dd", so the texts sort as the dates.
            const QString expiry = line->CellText(colExpiryDate);
            // Compares the date part only, the first ten characters. A line that expires today is
            // not red, and one without an expiry date keeps its colour.
            if (!expiry.isEmpty() && expiry.left(10) < FToday)
                line->SetColor(Qt::red);
        }
}

void TfrUnallocatedLinesConsole::GoToLine()
{
    ui::TreeItem* row = AnElTree->Selected();
    // Checked here as well as in UpdateActions, since the tag is a line's ID on this level alone.
    if (!row || row->Level() != LineLevel)
        return;
    std::unique_ptr<TfmLine> line(TfmBasic::Create<TfmLine>());
    // A refresh reloads from the top, so the opened rows close again; it is done only when the
    // form reports true.
    if (line->ShowInMode(TUpdateKind::ukModify, row->Tag()))
        RefreshFrameData();
}
