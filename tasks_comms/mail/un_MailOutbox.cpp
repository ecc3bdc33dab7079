#include "un_MailOutbox.h"
#include <stdexcept>

namespace MailOutbox {
int Queue(db::Connection&, const TMailMessage&) { throw std::logic_error("MailOutbox::Queue is not built yet"); }
void SendQueued(db::Connection&) { throw std::logic_error("MailOutbox::SendQueued is not built yet"); }
}
