#pragma once
// Mail that must leave only once a database transaction has committed: the
// caller queues it on the transaction's connection (a row of the outbox) and
// sends what is queued after the commit; a rollback takes the row with it.
#include "tasks_comms/mail/un_MailMessage.h"

namespace db { class Connection; }

namespace MailOutbox {
// Writes the message as an outbox row on the connection (joins its open
// transaction); answers the row's ID.
int Queue(db::Connection& Connection, const TMailMessage& Message);
// Sends the queued rows through TOrvoBasicEmail and marks each sent or failed.
void SendQueued(db::Connection& Connection);
}
