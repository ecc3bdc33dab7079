#pragma once
// The windows of the customer statuses: "Status" (description and pop-up
// message) and the list "View Status", which also serves as a picker.
#include "un_StatusCusts.h"
#include "shell/base/fm_BasicDBEdit.h"
#include "shell/lookups/fm_Lookup.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TfmStatusCust : public TfmBasicDBEdit, public virtual IOrvoStatusCust {
    Q_OBJECT
public:
    explicit TfmStatusCust(QWidget* AOwner = nullptr);

    QLineEdit* edtDescription = nullptr;
    QPlainTextEdit* memPopupMessage = nullptr;
    QPushButton* btnClearPopupMessage = nullptr;

    TfmBasicDBEditDef GetDefinition() const override;
    void Copy_(const IOrvoPersistentObject& Src) override;
    QString GetDescription() const override;
    void SetDescription(const QString& Value) override;
    // The memo's lines joined by CR LF, without surrounding blanks.
    QString GetPopupMessage() const override;
    void SetPopupMessage(const QString& Value) override;

private:
    // The memo takes at most the column's characters, a line break counted as two.
    void LimitPopupMessage();
};

class TfmViewStatusCusts : public TfmViewLookup {
    Q_OBJECT
public:
    explicit TfmViewStatusCusts(QWidget* AOwner = nullptr);
};
