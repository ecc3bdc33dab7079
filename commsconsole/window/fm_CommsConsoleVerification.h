#pragma once
// "Communications Console Send Verification.": every ticked contact of the
// ticked customers with the address or number the channel uses, green when
// valid and red when not. "Send to Valid" closes with OK.
#include "shell/base/fm_SecondaryPanel.h"
#include "tasks_comms/comms/un_CommsConsoleRecipients.h"
#include <memory>

class QLabel;
class TkvxWriteToFile;
class QPushButton;
class QRadioButton;
namespace ui {
class TreeControl;
}

class TfmCommsConsoleVerification : public TfmSecondaryPanel {
    Q_OBJECT
public:
    // List is read, not copied, and must outlive the dialog; the dialog makes
    // its own copy only when it reads a contact again.
    TfmCommsConsoleVerification(TOrvoCommsConsoleAction Action, const TOrvoCommsConsoleCustList& List, QWidget* AOwner = nullptr);

    TOrvoCommsConsoleAction CommsConsoleAction() const { return FAction; }
    // The list as the dialog shows it: the given one, or the copy with the contacts read again.
    const TOrvoCommsConsoleCustList& CustList() const { return FOwnList ? *FOwnList : *FList; }
    // 0 all rows, 1 the valid (green) ones, 2 the invalid (red) ones.
    void ShowRows(int Which);
    // Reads the contact of a row again (after the person form's OK).
    void RefreshContact(int ContactID);
    // Every row, comma-delimited and quoted with a header line, through the
    // write-to-file dialog (proposing Results.txt in the user's temp folder).
    void Print();

    ui::TreeControl* tvVerification = nullptr;
    QRadioButton* rbAll = nullptr;
    QRadioButton* rbValid = nullptr;
    QRadioButton* rbInvalid = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnSendToValid = nullptr;
    QPushButton* btnCancel = nullptr;
    QLabel* lblStatus = nullptr;
    TkvxWriteToFile* WriteToFile = nullptr;

private:
    void Fill();
    TOrvoCommsConsoleAction FAction;
    const TOrvoCommsConsoleCustList* FList;
    std::unique_ptr<TOrvoCommsConsoleCustList> FOwnList;
};
