#pragma once
// Picker of an attachment type: "<none>" (ID -1) and the types in description
// order for the attachment form; the filter variant of the attachments list
// offers "<all>" (ID -1) and "<none>" (ID 0) instead. The first entry is
// selected after every load.
#include "shell/frames/fr_SelectFromComboBox.h"

class TfrSelectAttachmentType : public TfrSelectFromComboBox {
    Q_OBJECT
public:
    explicit TfrSelectAttachmentType(QWidget* AOwner = nullptr);

    bool GetIsFilterVersion() const { return FIsFilterVersion; }
    // Reloads the entries.
    void SetIsFilterVersion(bool Value);

    void LoadItems() override;

private:
    bool FIsFilterVersion = false;
};
