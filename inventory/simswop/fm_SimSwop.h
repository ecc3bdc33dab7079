#pragma once
// "Sim Swop": gives a customer's line another SIM card from a stock account,
// with the line and contract unchanged. The replacement is found by serial
// number (1000 ms after typing stops, three characters or more); "Swop" sends
// contract, line, old SIM, new SIM and the swop time to the server in one
// request and closes with OK, so the caller refreshes.
//
//   std::unique_ptr<TfmSimSwop> d(TfmBasic::Create<TfmSimSwop>());
//   d->Load(simInventoryID);
//   if (d->ShowModal() == ui::ModalResult::mrOk) refresh();
#include "un_SimChange.h"
#include "shell/base/fm_Basic.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;
namespace ui { class NullDateTimePicker; }

class TfmSimSwop : public TfmBasic {
    Q_OBJECT
public:
    explicit TfmSimSwop(QWidget* AOwner = nullptr);

    void Load(int SimInventoryID);
    // The search as the timer runs it.
    void DoSearch();
    void Swop();
    const TSimOnLine& Current() const { return FSim; }
    const TSimMatch& NewSim() const { return FNew; }
    void UpdateActions();

    QLabel* lblAccount = nullptr;
    QLabel* lblLineAccount = nullptr;
    QLabel* lblLine = nullptr;
    QLabel* lblCurrentSim = nullptr;
    QLineEdit* edtSearch = nullptr;
    QLabel* lblHelp = nullptr;
    QLabel* lblMatches = nullptr;
    QLabel* lblSerialNo = nullptr;
    QLabel* lblSimType = nullptr;
    QLabel* lblLocation = nullptr;
    QLabel* lblNotAllocatable = nullptr;
    QListWidget* lbValidTypes = nullptr;
    ui::NullDateTimePicker* dtpSwop = nullptr;
    QPushButton* btnSwop = nullptr;
    QPushButton* btnCancel = nullptr;
    QTimer* tmrSearch = nullptr;
    TSecureAction* secaSwop = nullptr;
    TSecureAction* secaCancel = nullptr;

private:
    void ShowNewSim();
    TSimOnLine FSim;
    TSimMatch FNew;
    TOrvoIDStringList FValidTypes;
};
