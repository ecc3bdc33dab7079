#pragma once
// One service row of a closed user group as the save sees it, and the save
// document built from the rows that changed:
//   <root descriptionId="7"><item id="-1" custId="11" serviceId="213" selected="true"/>...</root>
// (written indented; the server reads it without entities and checks every
// attribute).
#include <QString>
#include <vector>

class ICugItem {
public:
    virtual ~ICugItem() = default;
    // The membership row's ID, -1 while it is not stored.
    virtual int Getid() const = 0;
    virtual int GetDescriptionId() const = 0;
    virtual int GetCustID() const = 0;
    virtual int GetserviceID() const = 0;
    // The tick differs from the one loaded.
    virtual bool GetModified() const = 0;
    virtual bool GetChecked() const = 0;
};

// The document of group DescriptionId with one item per row, in the order given.
QString CugSaveDocument(int DescriptionId, const std::vector<const ICugItem*>& Items);
