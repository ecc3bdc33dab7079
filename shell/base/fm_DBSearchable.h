#pragma once
#include <optional>
// List window over the list query of one data-access object: a read-only grid,
// the search, and Edit / Add / Delete through the edit form named by the
// definition. A descendant lists its grid columns and returns the definition:
//
//   class TfmViewThings : public TfmDBSearchable {
//   public:
//       TfmDBSearchableDef GetDefinition() const override
//       { return {DataInterfaceClassOf<TOrvoThings>(), FormDBEditClassOf<TfmThing>(), "ThingID"}; }
//       std::vector<TDBGridColumn> GetGridColumns() const override
//       { return {{"ThingID", "ID", 60}, {"Description", "Description", 250}}; }
//   };
//
// A descendant that shows more beside the grid lays the grid's page out again,
// dbgView included: SetGridPage(Splitter{Qt::Horizontal, {dbgView, Widget{&tvGroups, "tvGroups"}}}).
//
// Keys: F5 searches; Enter edits, Insert adds and Ctrl+Delete deletes from the
// search text or the grid; double-click edits. Nothing is queried before the
// first search.
#include "fm_BasicDBEdit.h"
#include "fm_Searchable.h"
#include "core/data/dm_Data.h"
#include "core/data/un_DataInterface.h"
#include "core/lists/un_IDStringList.h"
#include "core/controls/un_ResourceHelper.h"

#include <memory>
#include <vector>

class QMenu;
class QTabWidget;
class TkvxWriteToFile;
class TSecureAction;
namespace ui {
class ColumnChooser;
class DataGrid;
namespace layout { class Item; }
}

struct TfmDBSearchableDef {
    TDataInterfaceClass DataModuleClass;
    TFormDBEditClass FormViewClass;   // empty when the list has no edit form
    QString IDField;
};

// A column of the list grid: the list query's field and the title shown.
struct TDBGridColumn {
    QString FieldName;
    QString Title;
    int Width = 100;
};

class TfmDBSearchable : public TfmSearchable {
    Q_OBJECT
public:
    explicit TfmDBSearchable(QWidget* AOwner = nullptr);
    ~TfmDBSearchable() override;

    virtual TfmDBSearchableDef GetDefinition() const = 0;
    // The grid's columns in order; fields of the list query not named here stay hidden.
    virtual std::vector<TDBGridColumn> GetGridColumns() const = 0;

    TDataInterface* DataModule() const { return FDataModule.get(); }
    db::DataSet* DataSource() const;
    ui::DataGrid* DataView() const { return dbgView; }
    TUpdateKind GetDataMode() const { return FDataMode; }
    void SetDataMode(TUpdateKind Value) { FDataMode = Value; }
    // The field behind the chosen search column.
    virtual QString GetDBSearchColumn() const;
    int GetMinSearchLen() const override { return FSearchLength; }
    // Called with the edit form after it is prepared, before it is shown.
    std::function<void(TfmBasicDBEdit& EditForm)> OnShowEditForm;

    // Fills List with (text, ID) of the marked rows; with no row marked the
    // current row is marked and taken.
    void GetSelectedItems(const QString& IDField, const QString& TextField, TOrvoIDStringList& List);
    // Whether the grid's dataset is open and has a current row.
    bool HasCurrentRow() const;
    // Replaces what the grid's page shows (dbgView alone) with Content.
    void SetGridPage(const ui::layout::Item& Content);

    void InitSearchColumns() override;
    void UpdateSearchHint() override;
    void RefreshData() override;
    void FormKeyDown(QKeyEvent* Key) override;

    QTabWidget* pcDBSearchable = nullptr;
    QWidget* tsDBGrid = nullptr;
    ui::DataGrid* dbgView = nullptr;
    QMenu* PopupMenu = nullptr;
    QMenu* miColumns = nullptr;
    QObject* ActionList = nullptr;
    TImageList ImageList;
    TkvxWriteToFile* WriteToFile = nullptr;

    TSecureAction* actEditRec = nullptr;
    TSecureAction* actInsertRec = nullptr;
    TSecureAction* actDeleteRec = nullptr;
    TSecureAction* actRefresh = nullptr;
    TSecureAction* actClose = nullptr;
    TSecureAction* actViewRec = nullptr;
    TSecureAction* actSaveResults = nullptr;
    TSecureAction* actRefreshControls = nullptr;

protected:
    void AfterConstruction() override;
    virtual void ApplySearchText();
    virtual void UpdateRefreshAction();
    // Passes the search (and a descendant's filters) to the data-access object.
    virtual void InitRefreshData();
    virtual bool GetDefaultAutoSizeColumns() const { return false; }
    // What Enter in the grid or in an unchanged search text runs: Edit.
    virtual TSecureAction* EnterAction() const { return actEditRec; }
    void SearchTimerElapsed() override;
    void cboSearchTextChange() override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    // Runs an action as a key or menu would: nothing when disabled, a silent
    // abort ends quietly, other errors go to the application's error display.
    static void ExecuteQuietly(TSecureAction* Action);
    // Runs the search after an edit form closed with OK, so that the list
    // shows what was saved; before a first search it searches everything.
    void RefreshAfterEdit();
    // The grid shows GetGridColumns: their titles, order and widths, the
    // other fields hidden. A descendant that loads the rows itself calls it after.
    void ApplyGridColumns();

private:
    void UpdatePopupActions();
    void ViewRec();

    std::unique_ptr<TDataInterface> FDataModule;
    TUpdateKind FDataMode = TUpdateKind::ukModify;
    quint8 FSearchLength = 1;
    // The search text of the last refresh: Enter after a new text searches.
    std::optional<QString> FSearchedText;
    ui::ColumnChooser* FColumnChooser = nullptr;
    bool FAutoSizeColumns = false;
    bool FColumnsSized = false;
};
