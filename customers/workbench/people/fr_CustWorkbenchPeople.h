#pragma once
// The workbench's People tab: the current customer's persons with their role
// flags drawn as icons, and below them the profile data of the current
// person; the person and profile actions staff use on them (edit, add,
// delete a profile value, move the person's customers or tasks to others).
// The workbench makes it by class name from the registry of customer frames.
//
//   auto* fr = TfrBasic::Create<TfrCustWorkbenchPeople>(page);
//   fr->Load(custID);           // persons listed, the profile follows the current one
#include "customers/bases/fr_CustInfo.h"
#include "customers/frames/un_CustWorkbenchFrames.h"

#include <QString>
#include <QStringList>
#include <memory>

class QCheckBox;
class QLabel;
class QMenu;
class TDbGridColumnSelector;
class TOrvoCustContactProfileData;
class TOrvoCustContacts;
class TSecureAction;
class TfmBasicDBEdit;
class TkvxWriteToFile;
namespace db {
class DataSet;
}
namespace ui {
class DataGrid;
}

// The icons of a person's set flags, left to right: main, accounting,
// owned customers allowed, system log-in, billing recipient, FTP, technical.
QStringList PersonFlagIconNames(bool MainContact, bool AccountingContact, bool AllowOwnedCustomers, bool SysLogin,
                                bool BillingRecipient, bool IsFtp, bool TechContact);

class TfrCustWorkbenchPeople : public TfrCustInfo, public ICustWorkbenchItems {
    Q_OBJECT
public:
    explicit TfrCustWorkbenchPeople(QWidget* AOwner = nullptr);
    ~TfrCustWorkbenchPeople() override;

    static inline const QString ProfileDeleteQuestion =
        QStringLiteral("Delete the selected data for the customer contact.\r\nAre you sure?");

    using TfrCustInfo::Load;
    // With a customer: the persons under the two check boxes, the profile of
    // the current person; without one the lists are closed.
    void Load() override;
    // Closes both lists and forgets the customer.
    void Clear() override;
    // Person Edit and Add also need the customer's Edit and Add.
    void CheckViewPerm() override;

    // The workbench's Edit, Add and Delete on this tab: the person form
    // (persons are deactivated there, never deleted, so Delete does nothing).
    void RunItemAction(TItemMode Mode) override;
    bool HasCurrentItem() const override;

    TOrvoCustContacts& Contacts();
    TOrvoCustContactProfileData& ContactProfile();
    // The ContactID of the persons grid's current row, -1 without one.
    int CurrentPersonID() const;
    // The icons drawn in the persons grid's first column for that row.
    QStringList FlagIconNames(int Row) const;
    void UpdateActions();

    QCheckBox* chkActiveOnly = nullptr;
    QCheckBox* chkShowDepartments = nullptr;
    ui::DataGrid* dbgContacts = nullptr;
    QLabel* lblContactProfile = nullptr;
    ui::DataGrid* dbgContactProfile = nullptr;
    QMenu* pmContacts = nullptr;
    QMenu* pmContactProfile = nullptr;

    TSecureAction* actEditCustContact = nullptr;
    TSecureAction* actInsertCustContact = nullptr;
    TSecureAction* actEditContactProfileDataItem = nullptr;
    TSecureAction* actAddContactProfileDataItem = nullptr;
    TSecureAction* actDeleteContactProfileDataItem = nullptr;
    TSecureAction* secaMoveCustContactCustomers = nullptr;
    TSecureAction* secMoveTasks = nullptr;
    TSecureAction* actSaveItemToFile = nullptr;
    TSecureAction* actRefreshItem = nullptr;
    TDbGridColumnSelector* ContactColumns = nullptr;
    TDbGridColumnSelector* ContactProfileColumns = nullptr;
    TkvxWriteToFile* WriteToFile = nullptr;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // The second half of the item dispatcher: Form on the dataset's current row.
    void RunForm(TfmBasicDBEdit& Form, db::DataSet* Data, TItemMode Mode, bool ProfileForm);
    void EditPerson(TItemMode Mode);
    void EditProfileValue(TItemMode Mode);
    void DeleteProfileValue();
    void MoveCustomers();
    void MoveTasks();
    void PersonMaybeChanged();
    void TitleColumns();

    std::unique_ptr<TOrvoCustContacts> FContacts;
    std::unique_ptr<TOrvoCustContactProfileData> FContactProfile;
    int FContactsObserver = 0;
    int FLastPersonID = -1;
    bool FCustEditAllowed = true;
    bool FCustAddAllowed = true;
};
