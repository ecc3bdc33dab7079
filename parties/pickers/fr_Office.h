#pragma once
// Picker of one office among every office, read when the frame is made.
//
//   auto* fr = TfrBasic::Create<TfrOffice>(this);
//   fr->SetOfficeID(id);         // -1 selects nothing
//   int chosen = fr->GetOfficeID();
#include "shell/base/fr_basic.h"
#include "core/lists/un_OrvoInterfacedTStrings.h"

class QComboBox;
class QLabel;

class TfrOffice : public TfrBasic {
    Q_OBJECT
public:
    explicit TfrOffice(QWidget* AOwner = nullptr);
    ~TfrOffice() override;

    QLabel* lblOffice = nullptr;
    QComboBox* cbxOffice = nullptr;

    // -1 when nothing is selected.
    int GetOfficeID();
    // -1 selects nothing; an ID that no office carries raises
    // EItemNotFoundException with "(id=%d)".
    void SetOfficeID(int Value);

private:
    ISelectableIdStrListPtr OfficeList();
    ISelectableIdStrListPtr FOfficeList;
};
