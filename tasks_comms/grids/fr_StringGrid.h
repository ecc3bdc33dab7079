#pragma once
// A plain string grid over an in-memory list: the frame asks its map for the
// rows and their cells, and offers Add, Delete, Refresh, Next and Previous
// with a page indicator. Row 0 and column 0 are fixed (header and margin).
#include "shell/base/fr_basic.h"
#include "tasks_comms/grids/un_StringGridMaps.h"

#include <functional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;
class TSecureAction;

class TfrStringGrid : public TfrBasic {
    Q_OBJECT
public:
    using TFrameNotify = std::function<void(TfrStringGrid*)>;

    explicit TfrStringGrid(QWidget* AOwner = nullptr);

    TOrvoStringGridColumnList& Columns() { return FColumns; }
    IOrvoStringGridMapPtr GetStringGridMap() const { return FStringGridMap; }
    // Keeps the map, resets it, builds the header and fills the rows.
    void SetStringGridMap(const IOrvoStringGridMapPtr& Value);
    bool GetStringGridReadOnly() const { return FStringGridReadOnly; }
    void SetStringGridReadOnly(bool Value);
    int SelCol() const { return FSelCol; }
    int SelRow() const { return FSelRow; }

    void Refresh();
    void Add();
    void EnableAdd(bool Value);
    void EnableDelete(bool Value);

    TFrameNotify OnAdd;
    TFrameNotify OnDelete;
    TFrameNotify OnSelectCell;

    QTableWidget* sgData = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnPrevious = nullptr;
    QPushButton* btnRefresh = nullptr;
    QLabel* lblStatus = nullptr;
    QMenu* pumGrid = nullptr;
    TSecureAction* actAdd = nullptr;
    TSecureAction* actDelete = nullptr;
    TSecureAction* actNext = nullptr;
    TSecureAction* actPrevious = nullptr;
    TSecureAction* actRefresh = nullptr;

private:
    void BuildHeader();
    void FillRows();
    void UpdatePaging();
    void CellSelected(int Row, int Column);

    TOrvoStringGridColumnList FColumns;
    IOrvoStringGridMapPtr FStringGridMap;
    bool FStringGridReadOnly = true;
    int FSelCol = -1;
    int FSelRow = -1;
};
