#pragma once
// What the item form needs of later subsystems, reached through hooks they fill.
#include <QString>
#include <functional>

struct TInventoryFormSeams {
    // The line picker limited to lines that items of the stock type can be
    // tied to, with the check of a line that already has items; true and the
    // line's ID and text when the user keeps a choice.
    // Installed by: the contracts subsystem's init (the line list and line form).
    static inline std::function<bool(int StockID, int& LineID, QString& LineText)> PickLine;
    // The hunt-group cancellation of a line: false when the line has none.
    // Installed by: the contracts subsystem's init (the line's cancellation record).
    static inline std::function<bool(int LineID, int& StatusID, QString& RefNo)> LoadHuntGroupCancel;
    // Saves the chosen status (-1 for none) and reference number of the line's cancellation.
    // Installed by: the contracts subsystem's init, with LoadHuntGroupCancel.
    static inline std::function<void(int LineID, int StatusID, const QString& RefNo)> SaveHuntGroupCancel;
    // Opens the inventory transaction form modally for one transaction.
    // Installed by: the inventory transfer form's init.
    static inline std::function<void(int InvTranID)> ShowInventoryTran;
};
