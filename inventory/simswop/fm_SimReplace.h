#pragma once
// "Sim Replace": gives a contract a replacement SIM that is already on an
// unallocated line of the contract's outbound service, and returns the
// replaced SIM to a stock account and grouping the user chooses. "Replace"
// stays disabled while "Validation:" lists a reason; an FST contract (out
// services 213 and 214) needs the new line's trigger number, which the
// server requires as well.
//
//   std::unique_ptr<TfmSimReplace> d(TfmBasic::Create<TfmSimReplace>());
//   d->Load(simInventoryID);
//   if (d->ShowModal() == ui::ModalResult::mrOk) refresh();
#include "un_SimChange.h"
#include "shell/base/fm_Basic.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;
class QToolButton;
class TfrMessageList;
namespace ui { class NullDateTimePicker; }

class TfmSimReplace : public TfmBasic {
    Q_OBJECT
public:
    explicit TfmSimReplace(QWidget* AOwner = nullptr);

    static inline const QString NoSimTypes = QStringLiteral("No SIM types selectable");
    static inline const QString AccountsDiffer = QStringLiteral("The Line and SIM accounts differ");
    static inline const QString NoReplacement = QStringLiteral("No replacement SIM selected");
    static inline const QString NoReturnTarget = QStringLiteral("No stock account & grouping for replaced SIM selected");
    static inline const QString NoReplaceDate = QStringLiteral("No replace date selected");
    static inline const QString FstMessage = QStringLiteral("A line without a Trigger Number may NOT be allocated to an FST contract.");

    void Load(int SimInventoryID);
    void DoSearch();
    void Replace();
    void RefreshValidation();
    const TSimOnLine& Current() const { return FSim; }
    const TSimMatch& Replacement() const { return FNew; }
    QString NewTriggerNo() const;

    QLabel* lblAccount = nullptr;
    QLabel* lblLineAccount = nullptr;
    QLabel* lblLine = nullptr;
    QLabel* lblCurrentSim = nullptr;
    QLineEdit* edtCurrentTriggerNo = nullptr;
    QLineEdit* edtSearch = nullptr;
    QLabel* lblHelp = nullptr;
    QLabel* lblMatches = nullptr;
    QLabel* lblSerialNo = nullptr;
    QLabel* lblSimType = nullptr;
    QLabel* lblLocation = nullptr;
    QLabel* lblNewLine = nullptr;
    QLineEdit* edtNewTriggerNo = nullptr;
    QToolButton* btnClearTriggerNo = nullptr;
    QToolButton* btnEditTriggerNo = nullptr;
    QPushButton* btnCopyTriggerNo = nullptr;
    QListWidget* lbValidTypes = nullptr;
    QComboBox* cboAccount = nullptr;
    QComboBox* cboGrouping = nullptr;
    ui::NullDateTimePicker* dtpReplace = nullptr;
    TfrMessageList* frValidation = nullptr;
    QPushButton* btnReplace = nullptr;
    QPushButton* btnCancel = nullptr;
    QTimer* tmrSearch = nullptr;
    TSecureAction* secaReplace = nullptr;
    TSecureAction* secaCancel = nullptr;

private:
    void LoadAccounts();
    void LoadGroupings();
    void EditTriggerNo();
    void ShowReplacement();
    TSimOnLine FSim;
    TSimMatch FNew;
    TOrvoIDStringList FValidTypes;
    bool FLoading = false;
};
