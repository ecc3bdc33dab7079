#pragma once
// Mail that must leave only once a database transaction has committed: the
// caller queues it on the transaction's connection (a row of the outbox) and
// sends what is queued after the commit; a rollback takes the row with it.
#include "tasks_comms/mail/un_MailMessage.h"

namespace db { class Connection; }

namespace MailOutbox {
// Writes the message as an outbox row on the connection (joins its open
// transaction); answers the row's ID. The message is checked first (the
// sender's refusals); one without any recipient is not queued (-1), as the
// sender would not send it either.
int Queue(db::Connection& Connection, const TMailMessage& Message);
// Sends the queued rows through TOrvoBasicEmail and marks each sent or failed
// (with the failure's text). Each row is claimed before it is sent, so no
// two senders send it twice. Refused while the connection is in a transaction.
void SendQueued(db::Connection& Connection);

inline constexpr const char* InTransactionText = "Queued mail is sent only after the transaction has committed.";
}
