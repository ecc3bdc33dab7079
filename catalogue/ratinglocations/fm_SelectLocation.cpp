/*
 * Searches locations page by page and lets the user pick one. Search asks
 * TRatesModuleUtils::GetLocations for the rows at the current offset, fills the tree and records
 * how many came back. That count and the offset drive the page label and the Prev and Next
 * buttons, while OK follows the selected row. NextPage and PrevPage only move the offset and then
 * call Search.
 */
#include "fm_SelectLocation.h"
#include "catalogue/rates/un_RatesModuleUtils.h"
#include "core/domain/un_Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Keeps the location ID on column 0 of each row, out of the user's sight.
constexpr int IdRole = Qt::UserRole;
} // namespace

TfmSelectLocation::TfmSelectLocation(QWidget* AOwner) : TfmBasic(AOwner)
{
    setObjectName(QStringLiteral("fmSelectLocation"));
    setWindowTitle(QStringLiteral("Select Location:"));
    ActionList1 = new QObject(this);
    ActionList1->setObjectName(QStringLiteral("ActionList1"));
    actSearch = NewSecureAction(ActionList1, "actSearch", QStringLiteral("Search"), {}, [this] { Search(); });
    actSearch->setShortcut(Qt::Key_F5);
    addAction(actSearch);
    tbMain = new QToolBar(this);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->addAction(actSearch);

    using namespace ui::layout;
    Column{tbMain,
           Form{{"Search:", Edit{&edtSearch, "edtSearch"}},
                {"in field:", Combo{&cboSearchCol, "cboSearchCol"}.Items({QStringLiteral("Name"), QStringLiteral("Code")})}},
           Widget{&lvLocations, "lvLocations"}.Setup([](QTreeWidget& List) {
               List.setHeaderLabels({QStringLiteral("Location"), QStringLiteral("Parent")});
               List.setRootIsDecorated(false);
               List.setSelectionMode(QAbstractItemView::SingleSelection);
               List.header()->resizeSection(0, 250);
           }),
           Row{Button{&btnPrev, "btnPrev", QStringLiteral("&Prev"), [this] { PrevPage(); }},
               Button{&btnNext, "btnNext", QStringLiteral("&Next"), [this] { NextPage(); }}, Label{&lblPage, "lblPage", QString()}, Stretch()},
           Row{Stretch(), Button{&btnOK, "btnOK", QStringLiteral("OK"), [this] {
                   if (SelectedID() > 0)
                       CloseWithResult(ui::ModalResult::mrOk);
               }}.Default(),
               Button{&btnCancel, "btnCancel", QStringLiteral("Cancel"), [this] { CloseWithResult(ui::ModalResult::mrCancel); }}}}
        .AttachTo(this);
    // Search casts the combo index back to TLocSearchCol, so the order of the items, Name then
    // Code, has to follow that enum.
    cboSearchCol->setCurrentIndex(int(TLocSearchCol::lscName));
    ui::Connect(lvLocations, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateControls(); });
    // A click on a disabled button does nothing, so a double click obeys the same rule as OK.
    ui::Connect(lvLocations, &QTreeWidget::itemDoubleClicked, this, [this] { btnOK->click(); });
    // Has to come after the layout is built, because it writes the page label and sets the state
    // of the buttons.
    SetRowsFetched(0);
}

int TfmSelectLocation::SelectedID() const
{
    const QList<QTreeWidgetItem*> rows = lvLocations->selectedItems();
    return rows.isEmpty() ? -1 : rows.front()->data(0, IdRole).toInt();
}

QString TfmSelectLocation::SelectedDescription() const
{
    const QList<QTreeWidgetItem*> rows = lvLocations->selectedItems();
    return rows.isEmpty() ? QString() : rows.front()->text(0);
}

QString TfmSelectLocation::SelectedParentDescription() const
{
    const QList<QTreeWidgetItem*> rows = lvLocations->selectedItems();
    return rows.isEmpty() ? QString() : rows.front()->text(1);
}

// "Lon" becomes "Lon%" and an empty box becomes "%", while "%don" is passed on unchanged.
QString TfmSelectLocation::SearchPattern() const
{
    const QString text = edtSearch->text();
    return text.contains(QLatin1Char('%')) ? text : text + QLatin1Char('%');
}

void TfmSelectLocation::Search()
{
    SetRowsFetched(0);
    {
        // Without the blocker, clearing a selected row would fire the selection signal while the
        // list is being emptied.
        const QSignalBlocker quiet(lvLocations);
        lvLocations->setUpdatesEnabled(false);
        lvLocations->clear();
        lvLocations->setUpdatesEnabled(true);
    }
    TResultset rows;
    try {
        // The exception for an empty result is treated as no matches; other exceptions pass on to
        // the caller.
        rows = TRatesModuleUtils::GetLocations(SearchPattern(), TLocSearchCol(cboSearchCol->currentIndex()), FOffset, FLimit);
    } catch (const EDataSetEmpty&) {
        rows.clear();
    }
    // The result is indexed by column first: 0 holds the IDs, 1 the names and 2 the parents. Fewer
    // than three columns counts as no rows.
    const int count = rows.size() < 3 ? 0 : int(rows[0].size());
    SetRowsFetched(count);
    lvLocations->setUpdatesEnabled(false);
    for (int r = 0; r < count; ++r) {
        auto* item = new QTreeWidgetItem(lvLocations, {rows[1][r].toString(), rows[2][r].toString()});
        item->setData(0, IdRole, rows[0][r].toInt());
    }
    lvLocations->setUpdatesEnabled(true);
    // Making the first row current also selects it, so OK is ready after a search that found
    // something.
    if (count > 0)
        lvLocations->setCurrentItem(lvLocations->topLevelItem(0));
    UpdateControls();
}

void TfmSelectLocation::NextPage()
{
    // A page that is not full is the last one. If exactly 40 rows match, Next is still offered and
    // leads to an empty page, where it is then disabled.
    if (FRowsFetched < FLimit)
        return;
    FOffset += FLimit;
    Search();
}

void TfmSelectLocation::PrevPage()
{
    if (FOffset <= 1)
        return;
    // Offsets start at 1, so the pages begin at 1, 41, 81 and so on; the floor of 1 keeps a step
    // back from going below the first row.
    FOffset = std::max(1, FOffset - FLimit);
    Search();
}

void TfmSelectLocation::SetRowsFetched(int Value)
{
    FRowsFetched = Value;
    lblPage->setText(rtl::Format(QStringLiteral("Offset: %d  Limit: %d Last rows fetched: %d %s"),
                                 {FOffset, FLimit, FRowsFetched, FRowsFetched < FLimit ? QStringLiteral("End Of File") : QString()}));
    UpdateControls();
}

void TfmSelectLocation::UpdateControls()
{
    btnNext->setEnabled(FRowsFetched >= FLimit);
    btnPrev->setEnabled(FOffset > 1);
    btnOK->setEnabled(SelectedID() > 0);
}
