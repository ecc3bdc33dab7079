/*
 * Reads the log-in name through the IOrvoUser interface; an object of another kind gives an empty
 * string.
 */
#include "un_UserLoginName.h"
#include "un_Users.h"

QString UserLoginName(IOrvoPersistentObject& AUser)
{
    auto* user = dynamic_cast<IOrvoUser*>(&AUser);
    return user ? user->GetLoginName() : QString();
}
