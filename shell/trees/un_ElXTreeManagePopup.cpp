/*
 * Builds a sub-menu of copy, expand, column and export commands under a given menu item and runs
 * them on one grid-tree. The constructor creates the helpers first and then connects each command
 * to a handler. The column list is a separate menu, rebuilt from the tree at each opening; a click
 * in it switches the column and opens the list again at the remembered position. The tree is the
 * parent of this object and is held through a QPointer, which the handlers working on it directly
 * test first.
 */
#include "un_ElXTreeManagePopup.h"
#include "shell/dialogs/fm_WriteToFile.h"
#include "un_OrvoElXTreeUtils.h"
#include "core/controls/kvxWriteToFile.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_functions.h"
#include "platform/ui/ui_GridTree.h"
#include "platform/ui/ui_Boundary.h"
#include <QAction>
#include <QCursor>
#include <QHeaderView>
#include <QMenu>
#include <QTimer>

TElXTreeManagePopup::TElXTreeManagePopup(ui::GridTreeControl* AnElXTree, QAction* MenuItem, bool MultiLevel)
    : QObject(AnElXTree), FELXTree(AnElXTree)
{
    tmrAutosizeColumns = new QTimer(this);
    tmrAutosizeColumns->setInterval(100);
    tmrAutosizeColumns->setSingleShot(true);
    ui::Connect(tmrAutosizeColumns, &QTimer::timeout, this, [this] {
        tmrAutosizeColumns->stop();
        if (FELXTree)
            FELXTree->AutoSizeColumns();
    });
    pumColumns = new QMenu(AnElXTree);
    FWriteToFile = new TkvxWriteToFile(this);
    FWriteToFile->SetWinControl(AnElXTree);
    if (!TkvxWriteToFile::HasFormFactory())
        RegisterWriteToFileForm();

    // Without a menu item no commands are made and the action pointers stay null, but the timer,
    // column menu and file writer already exist, so ShowColumnList still works.
    if (!MenuItem)
        return;
    QMenu* menu = MenuItem->menu();
    // A menu already on the item is extended, not replaced.
    if (!menu) {
        menu = new QMenu(AnElXTree);
        MenuItem->setMenu(menu);
    }
    QMenu* copy = menu->addMenu(QStringLiteral("Copy"));
    miCopyAll = copy->addAction(QStringLiteral("All"));
    miCopySelectedRows = copy->addAction(QStringLiteral("Selected Rows"));
    miCopySelectedCells = copy->addAction(QStringLiteral("Selected Cells Only"));
    // The two flags ask for the header line and for selected rows only; the cell copy further down
    // has no header line.
    ui::Connect(miCopyAll, &QAction::triggered, this, [this] { CopyElXTreeRowsToClipboard(FELXTree, true, false); });
    ui::Connect(miCopySelectedRows, &QAction::triggered, this, [this] { CopyElXTreeRowsToClipboard(FELXTree, true, true); });
    ui::Connect(miCopySelectedCells, &QAction::triggered, this, [this] { CopyElXTreeSelectedCellsToClipboard(FELXTree); });
    // For a flat grid the three pointers set here stay null, so outside users must test them.
    if (MultiLevel) {
        miCollapseAll = menu->addAction(QStringLiteral("Collapse All"));
        miExpandAll = menu->addAction(QStringLiteral("Expand All"));
        miFullyExpandSelected = menu->addAction(QStringLiteral("Fully Expand Selected"));
        ui::Connect(miCollapseAll, &QAction::triggered, this, [this] {
            if (FELXTree)
                FELXTree->FullCollapse();
        });
        ui::Connect(miExpandAll, &QAction::triggered, this, [this] {
            if (!FELXTree)
                return;
            FELXTree->DoWithinUpdate([this] {
                for (int i = 0; i < FELXTree->TopCount(); ++i)
                    FELXTree->TopRow(i)->Expand(true);
            });
        });
        ui::Connect(miFullyExpandSelected, &QAction::triggered, this, [this] {
            if (ui::GridRow* row = FELXTree ? FELXTree->Selected() : nullptr)
                row->Expand(true);
        });
        MenuItem->setText(QStringLiteral("Tree View options"));
    } else {
        MenuItem->setText(QStringLiteral("Grid View Options"));
    }
    QMenu* columns = menu->addMenu(QStringLiteral("Columns"));
    miAutosize = columns->addAction(QStringLiteral("Autosize"));
    miShowHide = columns->addAction(QStringLiteral("Show / Hide"));
    ui::Connect(miAutosize, &QAction::triggered, this, [this] {
        // Restarting the 100 ms timer merges quick requests: clicks at 0 and 60 ms give one resize
        // at about 160 ms.
        tmrAutosizeColumns->stop();
        tmrAutosizeColumns->start();
    });
    ui::Connect(miShowHide, &QAction::triggered, this, [this] { ShowColumnList(QCursor::pos()); });
    miSelectAll = menu->addAction(QStringLiteral("Select All"));
    ui::Connect(miSelectAll, &QAction::triggered, this, [this] {
        if (FELXTree)
            FELXTree->SelectAllRows();
    });
    miSaveToFile = menu->addAction(QStringLiteral("Save information to text file..."));
    ui::Connect(miSaveToFile, &QAction::triggered, this, [this] {
        // Errors are caught here because an exception must not pass out through Qt's signal
        // delivery. EAbort ends the command silently; other errors are shown.
        try {
            FWriteToFile->Execute();
        } catch (const rtl::EAbort&) {
        } catch (const std::exception& e) {
            EOrvoException::ShowException(e);
        }
    });
}

TElXTreeManagePopup::~TElXTreeManagePopup() = default;

QString TElXTreeManagePopup::ColumnListCaption(const QString& SectionText)
{
    // The first break tag, six characters long, becomes a space before the markup is stripped, so
    // a caption with Net and Total on two lines reads Net Total.
    QString caption = SectionText;
    const int br = caption.indexOf(QLatin1String("<br />"));
    if (br >= 0)
        caption.replace(br, 6, QLatin1Char(' '));
    return fn::StripHtmlMarkup(caption);
}

void TElXTreeManagePopup::RebuildColumnList()
{
    // Clearing deletes the menu's old actions, so no pointer to one may be kept across a rebuild.
    pumColumns->clear();
    if (!FELXTree)
        return;
    for (int i = 0; i < FELXTree->ColumnCount(); ++i) {
        QAction* item = pumColumns->addAction(ColumnListCaption(FELXTree->ColumnCaption(i)));
        item->setCheckable(true);
        item->setChecked(FELXTree->ColumnVisible(i));
        // Excluded columns are added but hidden. The exclusion list is read at each rebuild, so a
        // change to it shows at the next opening.
        item->setVisible(!FColsToExludeFromShowHide.contains(i));
        item->setData(i);
        ui::Connect(item, &QAction::triggered, this, [this, item] { ColumnItemClicked(item); });
    }
}

void TElXTreeManagePopup::ShowColumnList(const QPoint& GlobalPos)
{
    ColumnSelectorPopupPos = GlobalPos;
    RebuildColumnList();
    pumColumns->popup(GlobalPos);
}

void TElXTreeManagePopup::ColumnItemClicked(QAction* Item)
{
    if (!FELXTree)
        return;
    // The checkable item has already toggled its mark.
    FELXTree->SetColumnVisible(Item->data().toInt(), Item->isChecked());
    FELXTree->header()->viewport()->update();
    // Reopening waits for the event loop: a direct call would rebuild the list and delete Item
    // while its triggered signal is still being delivered.
    ui::SingleShot(0, this, [this] { ShowColumnList(ColumnSelectorPopupPos); });
}
