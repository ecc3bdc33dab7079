#pragma once
// Picker of a line's future status ("Status:"): "<Blank>" for none, then the
// statuses. A status the list does not hold (one the lookup no longer has)
// is shown as "<Unknown>" under its own ID instead of failing, so a line
// carrying it still loads and keeps it unless the user picks another.
#include "shell/frames/fr_SelectFromComboBox.h"

class TfrSelectLineStatus : public TfrSelectFromComboBox {
    Q_OBJECT
public:
    explicit TfrSelectLineStatus(QWidget* AOwner = nullptr);
    void LoadItems() override;
    void SelectStatus(int StatusID);
    int GetSelectedStatusID();
};
