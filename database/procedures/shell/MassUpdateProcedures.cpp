// Procedures named by dbo.MassUpdate. Each takes the checked spreadsheet rows
// as one tab-delimited text (first line: the column names), checks every line
// and applies the whole text or nothing; it returns one result set of
// "Message" (the outcome) and "Error" (one row per refused line).
#include "MassUpdateDatabase.h"
#include "ViewPermissionProcedures.h"
#include "dbengine/ProcToolkit.h"

#include <QSet>
#include <QStringList>

using namespace dbengine;
using namespace dbengine::proc;
using db::FieldType;

namespace {

// A line as the client writes it: tab-separated, a field in double quotes
// when it holds a blank, a control character or a quote (doubled inside).
QStringList MassUpdateFields(const QString& Line)
{
    QStringList fields;
    const qsizetype n = Line.size();
    qsizetype i = 0;
    // Each pass reads one field, and the loop ends only when a field reaches the end of the line.
    // An empty line therefore gives one empty field, and a tab at the end gives an empty last
    // field.
    while (true) {
        QString field;
        // Inside quotes a tab is ordinary text. The field "a ""b""" is read as a "b": each doubled
        // quote adds one quote, and the single one at the end closes the field.
        if (i < n && Line.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (Line.at(i) == QLatin1Char('"')) {
                    if (i + 1 < n && Line.at(i + 1) == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += Line.at(i++);
            }
        }
        // Reads a whole unquoted field, or whatever follows a closing quote up to the tab, so
        // "ab"cd gives abcd.
        while (i < n && Line.at(i) != QLatin1Char('\t'))
            field += Line.at(i++);
        fields << field;
        if (i >= n)
            break;
        ++i;
    }
    return fields;
}

// Lines are split before quotes are looked at, so a field cannot contain a line break. The text
// should not end in one either: that adds an empty line, which the caller counts as a line with
// one field.
QStringList MassUpdateLines(const QString& Text)
{
    QString text = Text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.split(QLatin1Char('\n'));
}

// Only TRUE in any case, or 1, asks for a check without writing. A missing or null parameter, or
// any other text, means the changes are applied.
bool MassUpdateCheckOnly(ProcContext& c)
{
    if (!c.Has(QStringLiteral("@CheckOnly")) || c.IsNull(QStringLiteral("@CheckOnly")))
        return false;
    const QString v = c.ArgStr(QStringLiteral("@CheckOnly")).trimmed();
    return v.compare(QStringLiteral("TRUE"), Qt::CaseInsensitive) == 0 || v == QStringLiteral("1");
}

// Writes the error rows first and always one message row last, each filling only its own column:
// two errors give three rows.
void MassUpdateResult(ProcContext& c, const QStringList& Errors, const QString& Message)
{
    db::RowStore& set = c.AddResultSet({ResultColumn(QStringLiteral("Message"), FieldType::String, 4000),
                                        ResultColumn(QStringLiteral("Error"), FieldType::String, 4000)});
    for (const QString& e : Errors) {
        const int r = set.AppendRow();
        set.SetText(r, 1, e);
    }
    const int r = set.AppendRow();
    set.SetText(r, 0, Message);
}

// The window "Mass Updates" opens, and the right of a kind of mass update that
// names the procedure (below 1: every user of the window).
void RequireMassUpdateRights(ProcContext& c, const QString& Procedure)
{
    constexpr int MassUpdatesPermission = 398;
    RequireSessionViewPermission(c, MassUpdatesPermission, QStringLiteral("You do not have permission to run mass updates."));
    const db::RowStore kinds = c.Query(
        QStringLiteral("select ViewPermissionID from dbo.MassUpdate "
                       "where lower(replace(replace(trim(StoredProcName), '[', ''), ']', '')) in (lower(?1), lower('dbo.' || ?1))"),
        {Procedure});
    // One matching kind whose right is below 1 or held by the user is enough. Brackets are
    // stripped and the "dbo." prefix is optional, so "[dbo].[spMassUpdateCustomerReference]"
    // matches too. If no kind names the procedure, the loop finds nothing and the call is refused.
    for (int r = 0; r < kinds.RowCount(); ++r) {
        const int right = kinds.Value(r, 0).toInt();
        if (right < 1 || SessionHoldsViewPermission(c, right))
            return;
    }
    c.RaiseError(QStringLiteral("You do not have permission to run this kind of mass update."));
}

// AcctNo, Reference: sets dbo.Customer.Reference of each named account.
void MassUpdateCustomerReference(ProcContext& c)
{
    // The name is passed without "dbo." because the check tries it both with and without that
    // prefix.
    RequireMassUpdateRights(c, QStringLiteral("spMassUpdateCustomerReference"));
    const QStringList lines = MassUpdateLines(c.ArgStr(QStringLiteral("@TabDelimitedText")));
    const QStringList header = MassUpdateFields(lines.value(0));
    // The first two columns are fixed by position; further columns are accepted and ignored.
    if (header.size() < 2 || header.at(0).trimmed().compare(QStringLiteral("AcctNo"), Qt::CaseInsensitive) != 0 ||
        header.at(1).trimmed().compare(QStringLiteral("Reference"), Qt::CaseInsensitive) != 0)
        c.RaiseError(QStringLiteral("The first line must name the columns AcctNo and Reference."));

    struct Change {
        QString AcctNo, Reference;
    };
    std::vector<Change> changes;
    QStringList errors;
    QSet<QString> seen;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString where = QStringLiteral("Line %1: ").arg(i);
        const QStringList fields = MassUpdateFields(lines.at(i));
        if (fields.size() < 2) {
            errors << where + QStringLiteral("2 fields expected, %1 found.").arg(fields.size());
            continue;
        }
        const QString acctNo = fields.at(0).trimmed();
        const QString reference = fields.at(1).trimmed();
        if (acctNo.isEmpty()) {
            errors << where + QStringLiteral("the account number is empty.");
            continue;
        }
        if (reference.size() > 50) {
            errors << where + QStringLiteral("the reference is longer than 50 characters.");
            continue;
        }
        // Accounts are compared in upper case, so "ab1" and "AB1" count as the same account named
        // twice.
        if (seen.contains(acctNo.toUpper())) {
            errors << where + QStringLiteral("account \"%1\" is named twice.").arg(acctNo);
            continue;
        }
        seen.insert(acctNo.toUpper());
        const qint64 found = c.Scalar(QStringLiteral("select count(*) from dbo.Customer where AcctNo = ?"), {acctNo}).toLongLong();
        if (found == 0) {
            errors << where + QStringLiteral("no customer has the account number \"%1\".").arg(acctNo);
            continue;
        }
        changes.push_back({acctNo, reference});
    }

    // One refused line stops the whole text, and nothing has been written up to this point.
    if (!errors.isEmpty()) {
        MassUpdateResult(c, errors, QStringLiteral("No customer was updated: %1 line(s) have errors.").arg(errors.size()));
        return;
    }
    // Comes after all the line checks, so a check-only run reports the same errors as a real one.
    if (MassUpdateCheckOnly(c)) {
        MassUpdateResult(c, {}, QStringLiteral("%1 line(s) checked, no errors.").arg(changes.size()));
        return;
    }
    Session& session = c.GetSession();
    session.BeginTran();
    qint64 updated = 0;
    // If any update throws, the earlier ones are rolled back and the error is passed on, which
    // keeps the all-or-nothing rule.
    try {
        // An empty reference is stored as null, so a blank field clears the customer's reference.
        // The row counts are summed for the final message.
        for (const Change& ch : changes)
            updated += c.Exec(QStringLiteral("update dbo.Customer set Reference = ? where AcctNo = ?"),
                              {ch.Reference.isEmpty() ? QVariant() : QVariant(ch.Reference), ch.AcctNo});
    } catch (...) {
        session.RollbackTran();
        throw;
    }
    session.CommitTran();
    MassUpdateResult(c, {}, QStringLiteral("%1 customer(s) updated.").arg(updated));
}

} // namespace

void RegisterMassUpdateProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spMassUpdateCustomerReference"),
                      {Memo("@TabDelimitedText"), VarChar("@CheckOnly", 5).Opt(QStringLiteral("FALSE"))},
                      MassUpdateCustomerReference);
}
