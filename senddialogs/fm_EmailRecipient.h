#pragma once
// "Email Recipients": picks the To, Cc and Bcc addresses of a mail from the
// customer's e-mail contacts. Rows move between the source list and the three
// recipient lists; an address that fails the e-mail pattern never moves.
//
//   std::unique_ptr<TfmEmailRecipient> f(TfmEmailRecipient::CreateFor(custID));
//   if (f->ShowModal() == ui::ModalResult::mrOk) use(f->ToAddress());
#include "shell/base/fm_Basic.h"
#include "core/controls/un_ResourceHelper.h"
#include "core/types/un_Types.h"

class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class TfmEmailRecipient : public TfmBasic {
    Q_OBJECT
public:
    explicit TfmEmailRecipient(QWidget* AOwner = nullptr);
    // A picker whose source holds the customer's e-mail contacts.
    static TfmEmailRecipient* CreateFor(int CustID, QWidget* AOwner = nullptr);

    // The addresses of each recipient list joined by ";".
    QString ToAddress() const { return FTo.ItemsToString(); }
    QString CcAddress() const { return FCc.ItemsToString(); }
    QString BccAddress() const { return FBcc.ItemsToString(); }
    int GetCustID() const { return FCustID; }
    // Empties the source and fills it with the customer's e-mail contacts.
    void SetCustID(int Value);

    // Selected rows of Origin to Target; all rows first when All.
    void Move(QTreeWidget* Origin, QTreeWidget* Target, bool All);
    // Sorts the list by the column, ascending, without regard to case.
    void SortList(QTreeWidget* List, int Column);
    // The first row of source, To, Cc, Bcc whose name holds the search text.
    void Find();
    // Opens the person form for the row and takes its name and address after OK.
    void EditContact(QTreeWidgetItem* Row);
    void UpdateButtons();

    QTreeWidget* lvSource = nullptr;
    QTreeWidget* lvTo = nullptr;
    QTreeWidget* lvCc = nullptr;
    QTreeWidget* lvBcc = nullptr;
    QPushButton *btnToAdd = nullptr, *btnCcAdd = nullptr, *btnBccAdd = nullptr;
    QPushButton *btnToAddAll = nullptr, *btnCcAddAll = nullptr, *btnBccAddAll = nullptr;
    QPushButton *btnToRemove = nullptr, *btnCcRemove = nullptr, *btnBccRemove = nullptr;
    QPushButton *btnToRemoveAll = nullptr, *btnCcRemoveAll = nullptr, *btnBccRemoveAll = nullptr;
    QLineEdit* edtFind = nullptr;
    QToolButton* btnFind = nullptr;
    QPushButton* btnGo = nullptr;
    QPushButton* btnCancel = nullptr;

    static constexpr const char* InvalidSelectionText =
        "Your selection contains one or more contacts with an invalid \r\nemail address.";
    static constexpr const char* NotFoundText = "Your search string was not found.";

protected:
    void showEvent(QShowEvent* event) override;

private:
    TOrvoBasicEmailList& Backing(QTreeWidget* List);
    QTreeWidget* MakeList(const char* Name);
    void AddRow(QTreeWidget* List, TOrvoBasicEmailItem* Item);
    void Colour(QTreeWidgetItem* Row) const;

    TImageList FImages;
    int FCustID = -1;
    TOrvoBasicEmailList FSource, FTo, FCc, FBcc;
};
