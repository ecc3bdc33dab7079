#pragma once
// Edits the CDR export FTP destinations of a person or a customer group. The
// upper tree lists the destinations with their services (the hierarchy drawn
// in "Service(s)"), the lower one the services no destination has yet; the
// popup menu of both adds, edits and deletes destinations, removes services
// and flips their two flags, and services are dragged between the trees.
// Every change only marks the objects' modified status; the save action
// writes them (deleted items stay hidden in the tree until the next load).
//
//   frame->SetContactID(personID);          // or SetCustGroupID(groupID)
//   frame->SetCdrFTPAddresses(person->GetCdrFTPAddresses());
//   ...
//   person->SetCdrFTPAddresses(frame->GetCdrFTPAddresses());
//
// Add and Edit open the "FTP Details" dialog through a hook; until it is
// installed they are disabled:
//   TfrCdrExportFtpSettings::EditFtpDetails = [](IOrvoCdrExportFtpSettings& Values) {
//       ...copy Values into the dialog, show it modally, copy back on OK...; return ok; };
#include "un_OrvoCdrExportFtpSettings.h"
#include "shell/base/fr_basic.h"

#include <functional>
#include <memory>

class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class TdmCdrExportFtpSettings;
class TSecureAction;

class TfrCdrExportFtpSettings : public TfrBasic {
    Q_OBJECT
public:
    explicit TfrCdrExportFtpSettings(QWidget* AOwner = nullptr);
    ~TfrCdrExportFtpSettings() override;

    // Shows Values in the "FTP Details" dialog modally; true on OK with the
    // dialog's values copied back into Values.
    // Installed by: the FTP details dialog (fm_FTPAddress), from the monitoring Init.
    static inline std::function<bool(IOrvoCdrExportFtpSettings& Values)> EditFtpDetails;

    // The fixed text of the "Password" column for a destination with a password.
    static QString PasswordMask() { return QStringLiteral("********"); }

    int GetContactID() const { return FContactID; }
    void SetContactID(int Value) { FContactID = Value; }
    int GetCustGroupID() const { return FCustGroupID; }
    void SetCustGroupID(int Value) { FCustGroupID = Value; }

    // Copies the destinations into the tree, expands it and loads the
    // unassigned services of the current person and group (set them first).
    void SetCdrFTPAddresses(const IOwnedItemListPtr& List);
    // The tree-bound list of destinations.
    IOwnedItemListPtr GetCdrFTPAddresses();
    // The services the lower tree lists.
    IOwnedItemListPtr GetUnassignedServices();
    TdmCdrExportFtpSettings& Dm();

    // What a row of either tree stands for (null for none).
    IOrvoCdrExportFtpSettingsPtr DestinationOf(const QTreeWidgetItem* Row) const;
    IOrvoServiceCdrExportFtpSettingsPtr ServiceOf(const QTreeWidgetItem* Row) const;
    // The visible upper-tree row of an object, null when none.
    QTreeWidgetItem* RowOf(const IInterfacePtr& Value) const;

    // Drops Dragged (a service row of the upper tree or a row of the lower
    // one) on Target of TargetTree; false, with nothing changed, when refused.
    bool CanDrop(const QTreeWidgetItem* Dragged, const QTreeWidget* TargetTree, const QTreeWidgetItem* Target) const;
    bool Drop(QTreeWidgetItem* Dragged, QTreeWidget* TargetTree, QTreeWidgetItem* Target);

    QTreeWidget* tvFTPAddresses = nullptr;
    QTreeWidget* tvUnassignedServices = nullptr;
    QMenu* pmFTP = nullptr;
    TSecureAction* secaAddFTP = nullptr;
    TSecureAction* secaEditFTP = nullptr;
    TSecureAction* secaDeleteFTP = nullptr;
    TSecureAction* actReceiveDaily = nullptr;
    TSecureAction* actReceiveRecon = nullptr;
    TSecureAction* actRemoveService = nullptr;
    // Saves the destinations of ContactID and CustGroupID.
    TSecureAction* secaSaveFTP = nullptr;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void AddFTP();
    void EditFTP();
    void DeleteFTP();
    void RemoveService();
    void RemoveService(const IOrvoCdrExportFtpSettingsPtr& Owner, const IOrvoServiceCdrExportFtpSettingsPtr& Service);
    void FlipFlag(bool Daily);
    void SaveFTP();
    // Builds both trees again from the lists, keeping the selection.
    void ShowLists();
    void UpdateActions();
    IOrvoCdrExportFtpSettingsPtr SelectedDestination() const;
    IOrvoServiceCdrExportFtpSettingsPtr SelectedService() const;
    IOrvoCdrExportFtpSettingsPtr OwnerOf(const IOrvoServiceCdrExportFtpSettingsPtr& Service) const;

    int FContactID = -1;
    int FCustGroupID = -1;
    IOwnedItemListPtr FList;
    IOwnedItemListPtr FUnassigned;
    std::unique_ptr<TdmCdrExportFtpSettings> FDm;
};
