#pragma once
// The light record of one grouping of a customer (ID, customer, description)
// that pickers list, its list with the snapshot of the last Load or Save, and
// the change set between the two. Records are added and renamed, never
// deleted, through the list's Save.
//
//   TOrvoEntityDescriptionList list;
//   list.Load(custID);
//   TOrvoEntityDescription* d = list.Add();
//   d->SetCustID(custID);
//   d->SetDescription("Branch stock");
//   list.Save();                      // inserted; d now carries its database ID
#include <QString>
#include <memory>
#include <vector>

class TOrvoEntityDescription {
public:
    TOrvoEntityDescription() = default;
    TOrvoEntityDescription(const TOrvoEntityDescription&) = delete;
    TOrvoEntityDescription& operator=(const TOrvoEntityDescription&) = delete;

    void AssignFrom(const TOrvoEntityDescription& Source) { Source.AssignTo(*this); }
    void AssignTo(TOrvoEntityDescription& Dest) const;
    // ID, customer and description all equal; text compared exactly.
    bool IsEqualTo(const TOrvoEntityDescription& Other) const;

    int GetID() const { return FID; }
    void SetID(int Value) { FID = Value; }
    int GetCustID() const { return FCustID; }
    void SetCustID(int Value) { FCustID = Value; }
    QString GetDescription() const { return FDescription; }
    void SetDescription(const QString& Value) { FDescription = Value; }

private:
    int FID = 0;   // 0 until stored
    int FCustID = 0;
    QString FDescription;
};

class TOrvoEntityDescriptionList {
public:
    TOrvoEntityDescriptionList();
    ~TOrvoEntityDescriptionList();
    TOrvoEntityDescriptionList(const TOrvoEntityDescriptionList&) = delete;
    TOrvoEntityDescriptionList& operator=(const TOrvoEntityDescriptionList&) = delete;

    // The customer's groupings in the server's order; then the snapshot.
    void Load(int CustID);
    // Inserts the records the snapshot lacks and renames the changed ones,
    // in one transaction; then the inserted records carry their database
    // IDs and the snapshot is taken. Records missing from the list are left
    // alone.
    void Save();

    void AssignFrom(const TOrvoEntityDescriptionList& Source) { Source.AssignTo(*this); }
    // Dest becomes a copy of every record.
    void AssignTo(TOrvoEntityDescriptionList& Dest) const;
    TOrvoEntityDescription* Add();
    void Clear() { FList.clear(); }
    void Delete(int Index);
    int GetCount() const { return int(FList.size()); }
    TOrvoEntityDescription* GetEntityDescription(int Index) const;
    // The first record with that ID; -1 when none.
    int IndexOf(int EntityDescriptionID) const;
    // Takes the record.
    void Insert(int Index, std::unique_ptr<TOrvoEntityDescription> Record);

private:
    TOrvoEntityDescriptionList& OldDescriptionList();
    std::vector<std::unique_ptr<TOrvoEntityDescription>> FList;
    std::unique_ptr<TOrvoEntityDescriptionList> FOldDescriptionList;
};

// Records of the new list whose ID the old one lacks (added) or whose
// snapshot partner differs (updated); computed once, as copies.
class TOrvoEntityDescriptionComparator {
public:
    TOrvoEntityDescriptionComparator(const TOrvoEntityDescriptionList& AOldEntityDescriptions,
                                     const TOrvoEntityDescriptionList& ANewEntityDescriptions);
    TOrvoEntityDescriptionList& GetAdded() { return FAdded; }
    TOrvoEntityDescriptionList& GetUpdated() { return FUpdated; }

private:
    TOrvoEntityDescriptionList FAdded, FUpdated;
};
