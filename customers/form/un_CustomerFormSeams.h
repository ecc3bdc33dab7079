#pragma once
// What the customer form hosts of subsystems that sit above it. Each such
// subsystem registers its part at start-up; where none is registered (a
// test without it) the form shows the page's placeholder and leaves that
// part out of the save.
#include <QString>
#include <functional>

class QWidget;
namespace db { class Connection; }

// The closed-user-group frame of a customer's "CUG" page: a widget that
// Parent (the page) owns, so the frame goes with the form.
class ICustCugFrame {
public:
    virtual ~ICustCugFrame() = default;
    virtual QWidget* Widget() = 0;
    // The customers front's own connection; the frame saves on it.
    virtual void SetDatabaseConnection(db::Connection* Connection) = 0;
    // Loads the customer's groups and marks the frame loaded.
    virtual void LoadData(int CustID) = 0;
    virtual bool GetCugLoaded() const = 0;
    // Empties the frame and marks it not loaded.
    virtual void ClearAllItems() = 0;
    virtual bool GetModified() const = 0;
    virtual bool IsAllowedToSave() const = 0;
    // Raises the frame's error when a group breaks one of its rules.
    virtual void Validate() = 0;
    // Validates and saves in one transaction on the frame's connection.
    virtual void SaveCUG() = 0;
};

class TCustomerFormSeams {
public:
    // Makes the CUG frame inside Parent (which owns it).
    // Installed by: the contracts subsystem's init (contracts/un_ContractsInit.cpp, with contracts/cug/fr_CustCUG).
    static inline std::function<ICustCugFrame*(QWidget* Parent)> CugFrameClass;
};
