/*
 * Shows a master grid beside a tree of tickable details and keeps a separate detail list for each
 * master row. Choosing a row first saves the ticks on screen into the list of the row being left,
 * then loads or reuses the new row's list and draws it. FMasterIndex says whose details the tree
 * holds, so it may change only after the ticks are stored. FData runs parallel to the grid rows
 * and the master list, and RebuildMaster refills all three together.
 */
#include "fr_MasterDetail.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Boundary.h"

#include <QHeaderView>
#include <QSplitter>
#include <QTableWidget>
#include <QTreeWidget>

// Made on first use. As the list lives behind a pointer, a reference to it stays good even when
// FData grows and moves its elements.
TOrvoItemList& TfrMasterDetail::TDetail::GetList()
{
    if (!List)
        List = std::make_unique<TOrvoItemList>();
    return *List;
}

TfrMasterDetail::TfrMasterDetail(QWidget* AOwner) : TfrBasic(AOwner)
{
    using namespace ui::layout;
    ui::layout::Splitter{&Splitter1, nullptr, Qt::Horizontal,
                         {Widget{&sgMaster, "sgMaster"}.Setup([](QTableWidget& Grid) {
                              Grid.setColumnCount(2);
                              QFont font(QStringLiteral("Tahoma"));
                              font.setPixelSize(11);
                              Grid.setFont(font);
                              Grid.verticalHeader()->hide();
                              Grid.verticalHeader()->setDefaultSectionSize(17);
                              Grid.setSelectionBehavior(QAbstractItemView::SelectRows);
                              Grid.setSelectionMode(QAbstractItemView::SingleSelection);
                              Grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
                              Grid.setHorizontalHeaderLabels({QString(), QString()});
                          }),
                          Widget{&lvDetail, "lvDetail"}
                              .Setup([](QTreeWidget& List) {
                                  List.setRootIsDecorated(false);
                                  List.setHeaderLabels({QStringLiteral("Description")});
                                  List.setColumnWidth(0, 150);
                                  List.header()->setSectionsClickable(false);
                                  List.setEditTriggers(QAbstractItemView::NoEditTriggers);
                              })
                              .Grow(1)}}
        .Margins(0)
        .AttachTo(this);

    // Row is -1 when the grid loses its current cell, and a move between the two columns of one
    // row is no new choice; both are ignored.
    ui::Connect(sgMaster, &QTableWidget::currentCellChanged, this, [this](int Row, int, int PreviousRow, int) {
        if (Row >= 0 && Row != PreviousRow)
            ChooseMaster(Row);
    });
    // Each tick goes into the current master's list at once, so the list follows the tree without
    // waiting for another row to be chosen.
    ui::Connect(lvDetail, &QTreeWidget::itemChanged, this, [this] {
        if (MasterList().Count() > 0 && FMasterIndex < int(FData.size()) && FData[FMasterIndex].GetList().Count() > 0)
            StoreTicks();
    });
    ui::Connect(Splitter1, &QSplitter::splitterMoved, this, [this] { SizeColumns(); });
}

TfrMasterDetail::~TfrMasterDetail() = default;

TOrvoIDStringList& TfrMasterDetail::MasterList()
{
    if (!FMasterList)
        FMasterList = std::make_unique<TOrvoIDStringList>();
    return *FMasterList;
}

TOrvoItemList& TfrMasterDetail::InitialDetailSelected()
{
    if (!FInitialDetailSelected)
        FInitialDetailSelected = std::make_unique<TOrvoItemList>();
    return *FInitialDetailSelected;
}

QString TfrMasterDetail::GetMasterTitle() const
{
    const QTableWidgetItem* item = sgMaster->horizontalHeaderItem(1);
    return item ? item->text() : QString();
}

void TfrMasterDetail::SetMasterTitle(const QString& Value)
{
    // The grid takes ownership of the new header item and deletes the one it replaces.
    if (Value != GetMasterTitle())
        sgMaster->setHorizontalHeaderItem(1, new QTableWidgetItem(Value));
}

QString TfrMasterDetail::GetDetailTitle() const { return lvDetail->headerItem()->text(0); }

void TfrMasterDetail::SetDetailTitle(const QString& Value)
{
    if (Value != GetDetailTitle())
        lvDetail->headerItem()->setText(0, Value);
}

void TfrMasterDetail::Initialise()
{
    // Dropping the flags matters when a callback is not set: the rows then stay, and each loads
    // its details again when next chosen.
    for (TDetail& d : FData)
        d.Initialised = false;
    if (GetMasterInfo && RefreshDetailInfo)
        RebuildMaster();
}

// An Index outside the rows, negative ones included, throws std::out_of_range from at(). A row
// that was never chosen gives an empty list, because only ChooseMaster loads details.
TOrvoItemList& TfrMasterDetail::GetDetailList(int Index)
{
    // The ticks on screen belong to the list being read.
    if (Index == FMasterIndex && Index >= 0 && Index < int(FData.size()))
        StoreTicks();
    return FData.at(size_t(Index)).GetList();
}

void TfrMasterDetail::SizeColumns()
{
    sgMaster->setColumnWidth(0, 11);
    // The second column takes what the first leaves, less one pixel: a viewport of 200 gives 200 -
    // 11 - 1 = 188. The lower bound of 0 covers a pane dragged almost shut.
    sgMaster->setColumnWidth(1, qMax(0, sgMaster->viewport()->width() - 11 - 1));
    lvDetail->setColumnWidth(0, qMax(0, lvDetail->viewport()->width() - 4));
}

void TfrMasterDetail::RebuildMaster()
{
    SizeColumns();
    // Emptying the grid and setting the current cell would raise currentCellChanged and run
    // ChooseMaster on half-built data. The first row is therefore chosen by an explicit call at
    // the end.
    const QSignalBlocker blocker(sgMaster);
    sgMaster->setRowCount(0);
    lvDetail->clear();
    FData.clear();
    FMasterIndex = 0;
    TOrvoIDStringList& masters = MasterList();
    masters.Clear();
    GetMasterInfo(masters);
    sgMaster->setRowCount(masters.Count());
    for (int i = 0; i < masters.Count(); ++i) {
        auto* idCell = new QTableWidgetItem;
        // The master's ID travels in the first column's cell; ChooseMaster reads it from there to
        // ask for the details.
        idCell->setData(Qt::UserRole, masters.GetObjectID(i));
        sgMaster->setItem(i, 0, idCell);
        sgMaster->setItem(i, 1, new QTableWidgetItem(masters.GetDescriptionValue(i)));
        FData.emplace_back();
    }
    if (masters.Count() > 0) {
        sgMaster->setCurrentCell(0, 1);
        ChooseMaster(0);
    }
}

void TfrMasterDetail::StoreTicks()
{
    if (FMasterIndex < 0 || FMasterIndex >= int(FData.size()))
        return;
    TOrvoItemList& list = FData[size_t(FMasterIndex)].GetList();
    // Rows and list entries are matched by position alone, so differing counts mean the tree does
    // not show this list. With 3 entries loaded and an empty tree, going on would read rows that
    // do not exist.
    if (list.Count() != lvDetail->topLevelItemCount())
        return;
    for (int i = 0; i < list.Count(); ++i)
        list.GetItem(i)->SetSelected(lvDetail->topLevelItem(i)->checkState(0) == Qt::Checked);
}

void TfrMasterDetail::ChooseMaster(int Index)
{
    if (MasterList().Count() == 0 || Index < 0 || Index >= int(FData.size()))
        return;
    // Must come before FMasterIndex changes, or the old row's ticks would be written into the new
    // row's list.
    StoreTicks();
    FMasterIndex = Index;
    // The callbacks below must not call Initialise: it empties FData and would leave this
    // reference dangling.
    TDetail& detail = FData[size_t(Index)];
    // An empty list is asked for again at each choice, even when it was loaded before.
    if (!detail.Initialised || detail.GetList().Count() == 0) {
        if (RefreshDetailInfo)
            RefreshDetailInfo(sgMaster->item(Index, 0)->data(Qt::UserRole).toInt());
        TOrvoItemList& list = detail.GetList();
        list.Clear();
        if (GetDetailInfo)
            GetDetailInfo(list);
        // The initial ticks apply only on loading, and the same set of IDs serves every master. A
        // list that is reused keeps the user's own ticks.
        TOrvoItemList& initial = InitialDetailSelected();
        for (TOrvoItem* item : list)
            item->SetSelected(initial.IndexOf(item->GetID()) >= 0);
        detail.Initialised = true;
    }
    SizeColumns();
    // Filling the tree would raise itemChanged, and StoreTicks could then copy unfinished check
    // marks back into the list.
    const QSignalBlocker blocker(lvDetail);
    detail.GetList().AssignTo(*lvDetail);
}
