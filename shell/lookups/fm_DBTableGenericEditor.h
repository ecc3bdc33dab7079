#pragma once
// "Common tables": pick a plain ID/description table from the server's
// catalogue and add, rename or delete its rows.
#include "shell/base/fm_Basic.h"
#include "dm_TableGenericEditor.h"
#include "core/controls/un_ResourceHelper.h"

#include <memory>

class QComboBox;
class QMenu;
class QSplitter;
class QToolBar;
class QToolButton;
class TSecureAction;
namespace ui { class DataGrid; }

// A filter box: an editable drop-down whose list is the history of the
// texts searched for (newest first, at most twenty), with an "X" button
// that keeps the text in the history and clears the box.
class TFilterHistoryBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int HistoryMax = 20;

    explicit TFilterHistoryBox(QWidget* AParent = nullptr);

    QComboBox* Combo() const { return FCombo; }
    QToolButton* ClearButton() const { return FClear; }
    QString Text() const;                 // trimmed
    void SetText(const QString& Value);   // trimmed
    QStringList History() const;
    // Puts the box's text at the top of the history.
    void AddToHistory();
    bool HasDropDownButton() const;

private:
    void UpdateStyle();
    QComboBox* FCombo = nullptr;
    QToolButton* FClear = nullptr;
};

class TfmDBTableGenericEditor : public TfmBasic {
    Q_OBJECT
public:
    explicit TfmDBTableGenericEditor(QWidget* AOwner = nullptr);
    ~TfmDBTableGenericEditor() override;

    QWidget* GetMDIParentForm() const override { return MainForm(); }
    TdmTableGenericEditor& DataModule() const { return *FDataModule; }

    QString GetTableFilter() const;
    void SetTableFilter(const QString& Value);
    QString GetDescriptionFilter() const;
    void SetDescriptionFilter(const QString& Value);
    QString GetColNameFilter() const;
    void SetColNameFilter(const QString& Value);

    // Enabled states of Add, Edit and Delete from the current rows.
    void UpdateActions();

    TFilterHistoryBox* elcboTableNameFilter = nullptr;
    TFilterHistoryBox* elcboTableDescriptionFilter = nullptr;
    TFilterHistoryBox* elcboColNameFilter = nullptr;
    ui::DataGrid* dbgTable = nullptr;
    QSplitter* Splitter = nullptr;
    ui::DataGrid* dbgValues = nullptr;
    QMenu* pmValues = nullptr;
    QToolBar* tbMain = nullptr;
    TImageList ImageList;

    TSecureAction* secaRefresh = nullptr;
    TSecureAction* secaAdd = nullptr;
    TSecureAction* secaEdit = nullptr;
    TSecureAction* secaDelete = nullptr;
    TSecureAction* secaCancel = nullptr;

private:
    void Refresh();
    void AddValue();
    void EditValue();
    void DeleteValue();
    std::unique_ptr<TdmTableGenericEditor> FDataModule;
    int FTablesObserver = 0;
    int FValuesObserver = 0;
};
