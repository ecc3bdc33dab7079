/*
 * Stores outgoing mail as database rows and later sends those rows. Queue checks a message and
 * writes it through a stored procedure on the caller's connection, so the row shares the fate of
 * that connection's transaction. SendQueued, called after the commit, reads the queued rows into
 * memory, then claims, sends and records the outcome of one row at a time. A failed message does
 * not stop the ones after it. Address and file lists are kept as text with one entry per line.
 */
#include "un_MailOutbox.h"
#include "un_BasicEmail.h"
#include "un_MailText.h"
#include "core/domain/un_Exceptions.h"
#include "core/data/un_dbProcedures.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Fields.h"
#include "platform/data/ParamDecls.h"
#include "platform/ui/ui_Boundary.h"
#include <vector>

namespace MailOutboxParam {
// Each of these names is used twice, to declare a procedure's parameter and to find it again, so
// both places must keep using the same constant.
const QString MailOutboxID = QStringLiteral("MailOutboxID");
const QString Claimed = QStringLiteral("Claimed");
const QString Sent = QStringLiteral("Sent");
const QString ErrorText = QStringLiteral("ErrorText");
const QString FromAddress = QStringLiteral("FromAddress");
const QString Recipients = QStringLiteral("Recipients");
const QString CCList = QStringLiteral("CCList");
const QString BccList = QStringLiteral("BccList");
const QString Subject = QStringLiteral("Subject");
const QString Body = QStringLiteral("Body");
const QString Attachments = QStringLiteral("Attachments");
const QString QueuedBy = QStringLiteral("QueuedBy");
} // namespace MailOutboxParam

namespace {

// Addresses and file paths cannot hold a line break, so one per line is safe.
QString Lines(const QStringList& List) { return List.join(QLatin1Char('\n')); }
// Splitting an empty text would give a list with one empty entry, which ParseAddress refuses as an
// address; hence the test. "a\nb" gives two entries.
QStringList FromLines(const QString& Text) { return Text.isEmpty() ? QStringList() : Text.split(QLatin1Char('\n')); }

struct TQueued {
    int ID = -1;
    TMailMessage Message;
};

// Copies the whole result and closes the query before returning, so the claim and outcome
// procedures run on the connection without this result set still open.
std::vector<TQueued> LoadQueued(db::Connection& Connection)
{
    std::vector<TQueued> rows;
    db::Query q(&Connection);
    q.SetSQL(QStringLiteral("exec dbo.spGetQueuedMail"));
    q.Open();
    for (; !q.Eof(); q.Next()) {
        TQueued r;
        r.ID = q.FieldByName(QStringLiteral("MailOutboxID")).AsInteger();
        r.Message.From = q.FieldByName(QStringLiteral("FromAddress")).AsString();
        r.Message.Recipients = FromLines(q.FieldByName(QStringLiteral("Recipients")).AsString());
        r.Message.CCList = FromLines(q.FieldByName(QStringLiteral("CCList")).AsString());
        r.Message.BccList = FromLines(q.FieldByName(QStringLiteral("BccList")).AsString());
        r.Message.Subject = q.FieldByName(QStringLiteral("Subject")).AsString();
        r.Message.Body = q.FieldByName(QStringLiteral("Body")).AsString();
        r.Message.Attachments = FromLines(q.FieldByName(QStringLiteral("Attachments")).AsString());
        rows.push_back(std::move(r));
    }
    q.Close();
    return rows;
}

// Asks the database for the right to send one row. The answer comes back in the Claimed parameter;
// false means the caller must leave the row alone.
bool Claim(db::Connection& Connection, int ID)
{
    db::StoredProc sp(&Connection);
    sp.SetStoredProcName(QStringLiteral("dbo.spClaimQueuedMail"));
    db::DeclareParams(sp, {db::ReturnValue,
                           {MailOutboxParam::MailOutboxID, db::FieldType::Integer},
                           {MailOutboxParam::Claimed, db::FieldType::Boolean, db::ParamDirection::InputOutput}});
    sp.ParamByName(MailOutboxParam::MailOutboxID).SetAsInteger(ID);
    // The parameter goes in as well as out: starting from false, a procedure that does not set it
    // leaves the row unclaimed.
    sp.ParamByName(MailOutboxParam::Claimed).SetAsBoolean(false);
    sp.ExecProc();
    return sp.ParamByName(MailOutboxParam::Claimed).AsBoolean();
}

void SetOutcome(db::Connection& Connection, int ID, bool Sent, const QString& ErrorText)
{
    db::StoredProc sp(&Connection);
    sp.SetStoredProcName(QStringLiteral("dbo.spSetMailOutcome"));
    db::DeclareParams(sp, {db::ReturnValue,
                           {MailOutboxParam::MailOutboxID, db::FieldType::Integer},
                           {MailOutboxParam::Sent, db::FieldType::Boolean},
                           {MailOutboxParam::ErrorText, db::FieldType::WideString, db::ParamDirection::Input, 1000}});
    sp.ParamByName(MailOutboxParam::MailOutboxID).SetAsInteger(ID);
    sp.ParamByName(MailOutboxParam::Sent).SetAsBoolean(Sent);
    // Cut to the 1000 characters the parameter is declared with; a text of 1200 loses its last
    // 200.
    sp.ParamByName(MailOutboxParam::ErrorText).SetAsString(ErrorText.left(1000));
    sp.ExecProc();
}

} // namespace

namespace MailOutbox {

int Queue(db::Connection& Connection, const TMailMessage& Message)
{
    try {
        // Checked now so that a bad address or subject is reported to the caller who made the
        // message, not found later when the row is sent.
        mailtext::CheckMessage(Message);
    } catch (const rtl::Exception& e) {
        // Only the lack of a recipient becomes -1, told apart by its text; the other refusals go
        // on to the caller, whose transaction can then be rolled back.
        if (e.Message() == QLatin1String(mailtext::NoRecipientText)) return -1;
        throw;
    }
    db::StoredProc sp(&Connection);
    sp.SetStoredProcName(QStringLiteral("dbo.spQueueMail"));
    db::DeclareParams(sp, {db::ReturnValue,
                           {MailOutboxParam::FromAddress, db::FieldType::WideString, db::ParamDirection::Input, 255},
                           {MailOutboxParam::Recipients, db::FieldType::WideMemo},
                           {MailOutboxParam::CCList, db::FieldType::WideMemo},
                           {MailOutboxParam::BccList, db::FieldType::WideMemo},
                           {MailOutboxParam::Subject, db::FieldType::WideString, db::ParamDirection::Input, 1000},
                           {MailOutboxParam::Body, db::FieldType::WideMemo},
                           {MailOutboxParam::Attachments, db::FieldType::WideMemo},
                           {MailOutboxParam::QueuedBy, db::FieldType::Integer},
                           {MailOutboxParam::MailOutboxID, db::FieldType::Integer, db::ParamDirection::InputOutput}});
    sp.ParamByName(MailOutboxParam::FromAddress).SetAsString(Message.From);
    sp.ParamByName(MailOutboxParam::Recipients).SetAsString(Lines(Message.Recipients));
    sp.ParamByName(MailOutboxParam::CCList).SetAsString(Lines(Message.CCList));
    sp.ParamByName(MailOutboxParam::BccList).SetAsString(Lines(Message.BccList));
    sp.ParamByName(MailOutboxParam::Subject).SetAsString(Message.Subject);
    sp.ParamByName(MailOutboxParam::Body).SetAsString(Message.Body);
    sp.ParamByName(MailOutboxParam::Attachments).SetAsString(Lines(Message.Attachments));
    dbproc::SetDBIntParamValue(sp.ParamByName(MailOutboxParam::QueuedBy), OrvoGlobals().DBOrvo().getCurrentUser()->GetID());
    sp.ExecProc();
    // The procedure hands the new row's ID back through its output parameter, so this can be read
    // only after ExecProc.
    return dbproc::GetDBIntParamValue(sp.ParamByName(MailOutboxParam::MailOutboxID));
}

void SendQueued(db::Connection& Connection)
{
    // Inside the transaction the rows are not yet committed: sending them now
    // could announce what a rollback then takes back.
    if (Connection.InTransaction()) throw EOrvoException(QString::fromLatin1(InTransactionText));
    const std::vector<TQueued> rows = LoadQueued(Connection);
    // Leaving here avoids building the sender, whose constructor loads the current user's office
    // and throws without a user.
    if (rows.empty()) return;
    TOrvoBasicEmail mail;
    bool failed = false;
    // The plain Send reports SMTP failures by signal and returns normally, so without this handler
    // such a row would be recorded as sent. The captured flag outlives the sender's use in the
    // loop.
    ui::Connect(&mail, &TOrvoBasicEmail::OnError, [&failed](TOrvoBasicEmail*) { failed = true; });
    for (const TQueued& row : rows) {
        // Claiming comes directly before sending: if a database call throws and ends the loop, the
        // rows after it have not been claimed by this run.
        if (!Claim(Connection, row.ID)) continue;
        // One sender and one flag serve all rows, so a failure of the row before must be wiped out
        // here.
        failed = false;
        QString error;
        // Replaces the whole message, so no recipient or attachment of the previous row is carried
        // over.
        mail.SetEmail(row.Message);
        try {
            mail.Send();
        } catch (const std::exception& e) {
            // Errors other than SMTP failures, such as an attachment that cannot be read, arrive
            // as exceptions. They are caught per row so that the remaining rows still get their
            // turn.
            failed = true;
            error = EOrvoException::ExceptionMessage(e);
        }
        // Without an exception the text is known only to the sender, which cleared it at the start
        // of this Send and set it before the signal.
        if (failed && error.isEmpty()) error = mail.LastError();
        SetOutcome(Connection, row.ID, !failed, error);
    }
}

} // namespace MailOutbox
