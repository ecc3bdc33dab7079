#pragma once
// Values an earlier version of the embedded database stored that its
// columns' rules now refuse (they are kept, and refused only when written
// again): counted again at each start, written to the start's log, and shown
// once to an administrator.
#include <QString>
#include <QStringList>

namespace db { class Connection; }

struct TRefusedValues {
    int Count = 0;
    QStringList Tables;      // "Holiday (3)"
    bool Shown = true;       // an administrator has seen these counts
    QString Text() const;
};

// The counts as the rules find them now, each table the file listed checked again.
TRefusedValues CountRefusedValues(db::Connection& AConnection);
void MarkRefusedValuesShown(db::Connection& AConnection);
// Whether the contact belongs to a group with all access rights.
bool IsAdministrator(db::Connection& AConnection, int AContactID);
// The start's report: the log line, and the notice for an administrator who has not seen these counts.
void ReportRefusedValues(db::Connection& AConnection, int AContactID);
