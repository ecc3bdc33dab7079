#pragma once
// The CDR write-off console's frame: the written-off calls as one flat list
// with a completion tick per row, by inbound service, line number, status
// and call date. Ticks are saved by "Save Completed"; a call is sent back to
// the pending calls, or marked recovered, at once.
//
//   auto* fr = TfrBasic::Create<TfrCdrWriteOffConsole>(this);
//   fr->RefreshFrameData();
//   if (!fr->AskSaveUnsaved()) return;   // before closing
#include "dm_CdrWriteOffConsole.h"
#include "shell/trees/fr_OrvoBaseELTree.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TfrSelectInService;
namespace ui { class NullDateTimePicker; }

class TfrCdrWriteOffConsole : public TfrOrvoBaseELTree {
    Q_OBJECT
public:
    enum TColumn {
        colCompleted, colSupplier, colLineNumber, colCallDateTime, colDestination, colType, colDuration, colKilobytes, colSmsParts,
        colSupplierCost, colWriteOffDT, colWriteOffFrom, colReason, colResult, ColumnCount
    };
    explicit TfrCdrWriteOffConsole(QWidget* AOwner = nullptr);
    ~TfrCdrWriteOffConsole() override;

    QWidget* pnlTop = nullptr;
    QPushButton* btnSaveCompleted = nullptr;
    TfrSelectInService* frSelectInService = nullptr;
    QCheckBox* chkLineNo = nullptr;
    QLineEdit* edtLineNo = nullptr;
    QComboBox* cboStatus = nullptr;
    ui::NullDateTimePicker* dtpCallDateFrom = nullptr;
    ui::NullDateTimePicker* dtpCallDateTo = nullptr;
    QCheckBox* chkIncludeWithoutWriteOffDate = nullptr;
    TSecureAction* secSaveCompleted = nullptr;
    TSecureAction* secaSendBackToPendingCalls = nullptr;
    TSecureAction* secaSetResultRecovered = nullptr;
    QMenu* miAddResultField = nullptr;

    TdmCdrWriteOffConsole& DataInterface();
    // Rows ticked and not yet saved.
    bool HasUnsavedCompletions() const;
    // With unsaved completions, asks whether to save them: Yes saves, No
    // goes on, Cancel answers false.
    bool AskSaveUnsaved();
    void UpdateActions();

protected:
    void LoadData() override;

private:
    void LoadRows();
    void SaveCompleted();
    void SendBackToPendingCalls();
    void SetResultRecovered();
    std::unique_ptr<TdmCdrWriteOffConsole> FDataInterface;
};
