/*
 * Supplies what the channel frames share: the current user's identity, the history task written on
 * a customer, and two helpers for address text. The constructor copies the user's details once,
 * and WriteHistoryTask later uses the stored ID and the cached sub-category. CommaText and
 * SplitAddressText keep no state.
 */
#include "fr_CommsConsole.h"
#include "tasks_comms/tasks/un_Tasks.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/session/un_Default.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "shell/users/un_Users.h"

TfrCommsConsole::TfrCommsConsole(QWidget* AOwner) : TfrBasic(AOwner)
{
    // With no current user, or one that is not an IOrvoUser, UserID stays -1 and the name and
    // address stay empty.
    if (auto user = std::dynamic_pointer_cast<IOrvoUser>(OrvoGlobals().DBOrvo().getCurrentUser())) {
        UserID = user->GetID();
        UserEmailAddress = user->GetEmailAddress();
        UserFullName = user->GetFullName();
    }
}

int TfrCommsConsole::TaskSubCategory()
{
    // -2 means not read yet and -1 means the read failed. Both outcomes are kept, so a failed read
    // is not tried again while the frame lives.
    if (FTaskSubCategory == -2) {
        try {
            FTaskSubCategory = GetOrvoDefaults()->TaskSubCategoryReportDone();
        } catch (const std::exception&) {
            FTaskSubCategory = -1;
        }
    }
    return FTaskSubCategory;
}

void TfrCommsConsole::RequireTaskSubCategory()
{
    if (TaskSubCategory() == -1)
        throw EOrvoException(NoHistorySubCategoryText);
}

void TfrCommsConsole::WriteHistoryTask(int CustomerID, const QString& Subject, const QString& CreatorNote)
{
    const IOrvoTaskPtr task = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoTask>();
    task->SetCreatorID(UserID);
    task->SetOwnerID(UserID);
    task->SetCreatorNote(CreatorNote);
    task->SetCustomerID(CustomerID);
    task->SetPriorityID(17);
    task->SetStatusID(4);
    task->SetSubCategoryID(TaskSubCategory());
    task->SetSubject(Subject);
    task->Save();
}

QString TfrCommsConsole::CommaText(const QStringList& Entries)
{
    QStringList out;
    for (QString e : Entries) {
        // Quotes inside an entry are doubled: the entry a"b becomes "a""b", while a plain entry is
        // left as it is.
        if (e.contains(QLatin1Char(',')) || e.contains(QLatin1Char('"')))
            e = QLatin1Char('"') + e.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
        out << e;
    }
    return out.join(QLatin1Char(','));
}

QStringList TfrCommsConsole::SplitAddressText(const QString& Text)
{
    QStringList parts;
    QString current;
    // any records that a part has begun, so "" gives an empty entry while a run of separators
    // gives nothing. The text "Ann Lee"; bob gives Ann Lee and bob, with the quotes dropped.
    bool quoted = false, any = false;
    for (const QChar ch : Text) {
        if (ch == QLatin1Char('"')) {
            quoted = !quoted;
            any = true;
        } else if (!quoted && (ch == QLatin1Char(';') || ch.isSpace())) {
            if (any)
                parts << current;
            current.clear();
            any = false;
        } else {
            current += ch;
            any = true;
        }
    }
    // The last part has no separator after it. An unclosed quote makes the rest of the text one
    // part.
    if (any)
        parts << current;
    return parts;
}
