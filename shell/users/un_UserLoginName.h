#pragma once
// The log-in name of a loaded user object (a person row).
#include "core/domain/un_OrvoID.h"
#include <QString>

QString UserLoginName(IOrvoPersistentObject& AUser);
