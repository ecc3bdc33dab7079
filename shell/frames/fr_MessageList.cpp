#include "fr_MessageList.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

TShowOrHideMessageFunc TShowOrHideMessageFunc::operator()(const QString& Msg, bool Show) const
{
    return FFrame->ShowOrHideMessage(Msg, Show);
}

TfrMessageList::TfrMessageList(QWidget* AOwner) : TfrBasic(AOwner)
{
    memoMessages = new QPlainTextEdit(this);
    memoMessages->setObjectName(QStringLiteral("memoMessages"));
    memoMessages->setReadOnly(true);
    memoMessages->setLineWrapMode(QPlainTextEdit::NoWrap);
    memoMessages->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoMessages->setBackgroundRole(QPalette::Button);
    QPalette pal = memoMessages->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    memoMessages->setPalette(pal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(memoMessages);
}

void TfrMessageList::AddMessage(const QString& Msg)
{
    if (FLines.contains(Msg, Qt::CaseInsensitive))
        return;
    FLines << Msg;
    ShowLines();
}

void TfrMessageList::RemoveMessage(const QString& Msg)
{
    const qsizetype before = FLines.size();
    FLines.removeIf([&](const QString& line) { return line.compare(Msg, Qt::CaseInsensitive) == 0; });
    if (FLines.size() != before) {
        memoMessages->setUpdatesEnabled(false);
        ShowLines();
        memoMessages->setUpdatesEnabled(true);
    }
}

void TfrMessageList::Clear()
{
    FLines.clear();
    ShowLines();
}

TShowOrHideMessageFunc TfrMessageList::ShowOrHideMessage(const QString& Msg, bool Show)
{
    if (Show)
        AddMessage(Msg);
    else
        RemoveMessage(Msg);
    return TShowOrHideMessageFunc(this);
}

void TfrMessageList::ShowLines() { memoMessages->setPlainText(FLines.join(QLatin1Char('\n'))); }
