#pragma once
// The light lists companies, offices and their links travel in between the
// company and office data modules, the company-office matrix and the
// windows: company items, office items, company-office links, and the plain
// company items of the company picker.
//
//   TOrvoOfficeList offices;            // filled by the office front
//   TOrvoIDStringList ids;
//   offices.AssignTo(ids);              // (name, ID) per office, in list order
//   ids.AssignTo(*cboOffice);
#include "core/lists/un_ItemList.h"

#include <memory>
#include <vector>

class TOrvoIDStringList;

class TOrvoCompanyItem : public TOrvoItem {
public:
    QString GetDisplayAs() const { return FDisplayAs; }
    void SetDisplayAs(const QString& Value) { FDisplayAs = Value; }
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }
    using TOrvoItem::Assign;
    // The base copy and, from a company item, its DisplayAs; not the enabled
    // flag.
    void Assign(const TOrvoItem& Source) override;

private:
    QString FDisplayAs;
    bool FEnabled = false;
};

class TOrvoCompanyList : public TOrvoItemList {
public:
    TOrvoCompanyList();
    using TOrvoItemList::AssignTo;
    // Clears Dest, then (name, ID) of every company in list order.
    void AssignTo(TOrvoIDStringList& Dest) const;
};

// An office: its ID and name.
class TOrvoOfficeItem : public TOrvoItem {};

class TOrvoOfficeList : public TOrvoItemList {
public:
    TOrvoOfficeList();
    using TOrvoItemList::AssignTo;
    // Clears Dest, then (name, ID) of every office in list order.
    void AssignTo(TOrvoIDStringList& Dest) const;
};

// One company-office link: the office may serve customers of the company.
class TOrvoCompanyOffice : public TOrvoItem {
public:
    int GetCompanyID() const { return FCompanyID; }
    void SetCompanyID(int Value) { FCompanyID = Value; }
    int GetOfficeID() const { return FOfficeID; }
    void SetOfficeID(int Value) { FOfficeID = Value; }
    using TOrvoItem::Assign;
    // From another link only CompanyID and OfficeID; from any other item the
    // base copy.
    void Assign(const TOrvoItem& Source) override;

private:
    int FCompanyID = 0;
    int FOfficeID = 0;
};

class TOrvoCompaniesOfficesList : public TOrvoItemList {
public:
    TOrvoCompaniesOfficesList();
};

// A company as the company picker lists it.
class TOrvoViewCompanyItem {
public:
    int GetID() const { return FID; }
    void SetID(int Value) { FID = Value; }
    QString GetDescription() const { return FDescription; }
    void SetDescription(const QString& Value) { FDescription = Value; }

private:
    int FID = 0;
    QString FDescription;
};

// Owns its items; an index outside the list raises EOrvoListError.
class TOrvoViewCompanyItemList {
public:
    TOrvoViewCompanyItemList() = default;
    TOrvoViewCompanyItemList(const TOrvoViewCompanyItemList&) = delete;
    TOrvoViewCompanyItemList& operator=(const TOrvoViewCompanyItemList&) = delete;

    TOrvoViewCompanyItem* Add();
    void Clear();
    void Delete(int Index);
    // Index may be the count (appends).
    void Insert(int Index, std::unique_ptr<TOrvoViewCompanyItem> Item);
    TOrvoViewCompanyItem* GetViewCompanyItem(int Index) const;
    int GetCount() const { return int(FItems.size()); }
    QString ClassName() const { return QStringLiteral("TOrvoViewCompanyItemList"); }

private:
    void CheckIndex(int Index, int Last) const;

    std::vector<std::unique_ptr<TOrvoViewCompanyItem>> FItems;
};
