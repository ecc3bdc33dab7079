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
