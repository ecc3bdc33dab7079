#pragma once
// One e-mail message as the senders fill it: sender, recipients, copies,
// subject, body and attached files.
#include <QString>
#include <QList>
#include <QPair>
#include <QStringList>

struct TMailMessage {
    QString From;
    QStringList Recipients;
    QStringList CCList;
    QStringList BccList;
    QString Subject;
    QString Body;
    QStringList Attachments;   // file paths
    // Further header fields (name, value), written in order; an empty value writes none.
    QList<QPair<QString, QString>> Headers;
};
