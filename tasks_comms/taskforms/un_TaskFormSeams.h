#pragma once
// What the task forms need of the customers and people, who build on this
// library: the hooks those subsystems fill when they start.
#include <QString>
#include <functional>

// What the grouped job-sheet report is asked to print for one task.
struct TJobSheetRequest {
    int TaskID = -1;
    bool DoubleSided = false;
    bool PreviewAsPDF = true;
    bool IncludeTaskNotes = true;
};

struct TTaskFormSeams {
    // The customer's company ID (-1 when unknown).
    // Installed by: the customers' Init (not installed: no company rule).
    static inline std::function<int(int CustID)> CustomerCompanyID;
    // "AcctNo - AcctName" style text the customer selector shows.
    // Installed by: the customers' Init (not installed: the ID as text).
    static inline std::function<QString(int CustID)> CustomerText;
    // The customer picker; the chosen ID, or -1 when cancelled.
    // Installed by: the customers' Init (not installed: the selector does nothing).
    static inline std::function<int()> PickCustomer;
    // "Surname, First" of a person (empty when unknown).
    // Installed by: the customers' Init, over parties/ (not installed: empty names).
    static inline std::function<QString(int ContactID)> PersonFullName;
    // The grouped job-sheet report, previewed modally and printed to the screen.
    // Installed by: the reports library (reports/un_ReportsInit.cpp; not installed: "Print Job Sheet" stays hidden).
    static inline std::function<void(const TJobSheetRequest&)> PrintJobSheet;
};
