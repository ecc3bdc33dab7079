#pragma once
// Which itemised bill layout serves a request: each layout class declares
// the one combination of comparative, detailed, grouped by line number and
// style it serves; the map holds the classes in registration order and
// answers the first whose declaration equals the request.
//
//   TOrvoItemisedBillPropertiesMap map;
//   RegisterItemisedBillLayouts(map);
//   const TOrvoItemisedBillClass* layout = map.GetItemisedBillClass({false, true, true, TOrvoItemisedBillStyle::ibsNormal});
//   TrptItemisedBill* bill = layout ? layout->Create() : nullptr;
#include "rpt_ItemisedBill.h"
#include "un_ItemisedBillTypes.h"
#include <functional>
#include <vector>

// One layout class: its name, what it serves and how it is made.
struct TOrvoItemisedBillClass {
    QString ClassName;
    std::function<const TOrvoItemisedBillProperties&()> GetProperties;
    std::function<TrptItemisedBill*()> Create;

    template <class T> static TOrvoItemisedBillClass Of(const char* Name)
    {
        return {QString::fromLatin1(Name), [] () -> const TOrvoItemisedBillProperties& { return T::GetProperties(); },
                [] { return static_cast<TrptItemisedBill*>(TfmBasic::Create<T>()); }};
    }
};

class TOrvoItemisedBillPropertiesMap {
public:
    // Appended at the end; a class added twice stays twice.
    void AddItemisedBillClass(const TOrvoItemisedBillClass& ItemisedBillClass) { FClasses.push_back(ItemisedBillClass); }
    // The first class registered whose properties equal these; null when none does.
    const TOrvoItemisedBillClass* GetItemisedBillClass(const TOrvoItemisedBillProperties& Properties) const;
    int Count() const { return int(FClasses.size()); }
    const TOrvoItemisedBillClass& Item(int Index) const { return FClasses.at(size_t(Index)); }

private:
    std::vector<TOrvoItemisedBillClass> FClasses;
};

// The report printer's layouts, in their fixed order.
void RegisterItemisedBillLayouts(TOrvoItemisedBillPropertiesMap& Map);
