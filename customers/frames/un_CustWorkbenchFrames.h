#pragma once
// The customer frames the customer workbench shows, by class name: each
// frame registers from the customers' Init, the workbench makes it by name.
//
//   TCustWorkbenchFrames::Register("TfrThing", [](QWidget* P) { return TfrBasic::Create<TfrThing>(P); });
//   if (auto make = TCustWorkbenchFrames::Find("TfrThing")) page->layout()->addWidget(make(page));
#include "customers/bases/fr_CustInfo.h"

#include <QHash>
#include <QString>
#include <functional>

// The property that keeps a panel of a hosted frame shown while its tab
// waits to be loaded (filter bars): widget->setProperty(CustTabLockedProperty, true).
inline constexpr const char* CustTabLockedProperty = "orvoTabLocked";

// A hosted tab frame with items of its own (the People tab's persons, the
// history's tasks): the workbench's Edit, Add and Delete reach them through
// this; frames without it are only loaded and cleared.
class ICustWorkbenchItems {
public:
    enum class TItemMode { Edit, Insert, Delete };
    virtual ~ICustWorkbenchItems() = default;
    // Runs the item action on the frame's current item (Insert also without one).
    virtual void RunItemAction(TItemMode Mode) = 0;
    // The frame's grid has a current row (the availability rules read it).
    virtual bool HasCurrentItem() const = 0;
};

struct TCustWorkbenchFrames {
    using TFactory = std::function<TfrCustInfo*(QWidget* Parent)>;
    static void Register(const QString& ClassName, TFactory Factory) { Factories().insert(ClassName.toLower(), std::move(Factory)); }
    // Empty when no frame of that name registered.
    static TFactory Find(const QString& ClassName) { return Factories().value(ClassName.toLower()); }

private:
    static QHash<QString, TFactory>& Factories()
    {
        static QHash<QString, TFactory> factories;
        return factories;
    }
};
