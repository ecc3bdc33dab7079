#include "un_ZavSmsHelper.h"
#include <stdexcept>

bool TZavSmsHelper::IsAlreadyRegistered(const QString&) { throw std::logic_error("TZavSmsHelper is not built yet"); }
void TZavSmsHelper::CheckAlreadyRegistered(const QString& EmailAddress) { IsAlreadyRegistered(EmailAddress); }
