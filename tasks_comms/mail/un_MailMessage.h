#pragma once
// One e-mail message as the senders fill it: sender, recipients, copies,
// subject, body and attached files.
#include <QString>
#include <QStringList>

struct TMailMessage {
    QString From;
    QStringList Recipients;
    QStringList CCList;
    QStringList BccList;
    QString Subject;
    QString Body;
    QStringList Attachments;   // file paths
};
