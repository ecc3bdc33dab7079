#pragma once
// The fax page of the send dialog: a list of fax recipients with the details
// of the selected one, the delivery time (none with the picker's box
// cleared), high resolution, subject and body. Validate refuses a recipient
// without a fax number and selects it.
#include "customers/bases/fm_BasicCustDetail.h"
#include "shell/base/un_SecureAction.h"
#include "tasks_comms/fax/un_OrvoFax.h"

class QCheckBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTreeWidget;
class TElDTPNullDateTime;
namespace ui { class NullDateTimePicker; }

class TfmFax : public TfmBasicCustDetail {
    Q_OBJECT
public:
    explicit TfmFax(QWidget* AOwner = nullptr);
    // Embedded in AParent.
    TfmFax(QWidget* AOwner, QWidget* AParent);
    ~TfmFax() override;

    void FillDetails(int CustID) override;
    void Validate() override;

    TOrvoFaxRecipientList& RecipientList() { return FRecipientList; }
    // Bound to the picker and its check box.
    INullDateTimePtr DeliveryTime() const;
    bool GetHighRes() const;
    void SetHighRes(bool Value);

    QString GetFaxNo() const;   // trimmed
    void SetFaxNo(const QString& Value);
    QString GetFirstName() const;
    void SetFirstName(const QString& Value);
    QString GetLastName() const;
    void SetLastName(const QString& Value);
    QString GetCompany() const;
    void SetCompany(const QString& Value);
    QString GetDepartment() const;
    void SetDepartment(const QString& Value);
    QString GetPhoneNo() const;
    void SetPhoneNo(const QString& Value);
    QString GetEmail() const;
    void SetEmail(const QString& Value);
    QString GetSubject() const;
    void SetSubject(const QString& Value);
    QString GetBody() const;
    void SetBody(const QString& Value);

    // A new empty recipient "Recipient <n>", selected.
    void InsertRecipient();
    // Removes the selected recipient and its row.
    void DeleteRecipient();
    // The edits into the selected recipient (the department is not kept).
    void StoreSelected();

    QTreeWidget* lvRecipients = nullptr;
    QLineEdit *edtFaxNo = nullptr, *edtFirstName = nullptr, *edtLastName = nullptr, *edtCompany = nullptr,
              *edtDepartment = nullptr, *edtPhoneNo = nullptr, *edtEmail = nullptr, *edtSubject = nullptr;
    QPlainTextEdit* memBody = nullptr;
    QCheckBox* chkHighRes = nullptr;
    ui::NullDateTimePicker* dtpDelivery = nullptr;
    TSecureAction* actInsert = nullptr;
    TSecureAction* actDelete = nullptr;
    QMenu* pmRecipients = nullptr;

    static constexpr const char* NoFaxText = "Fax number cannot be empty.";
    static constexpr const char* NoFaxing = "No Faxing";

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void Build();
    int SelectedIndex() const;
    void LoadSelected();

    TOrvoFaxRecipientList FRecipientList;
    std::shared_ptr<TElDTPNullDateTime> FDeliveryTime;
};
