/*
 * Keeps a list of distinct messages and shows them in a read-only memo. FLines is the master copy
 * and the memo is rewritten from it after a change, so Count() reflects messages and not lines of
 * text. ShowOrHideMessage returns a function object bound to the frame, which lets calls be
 * chained; the frame must outlive it.
 */
#include "fr_MessageList.h"
#include "platform/ui/ui_Layout.h"

#include <QPlainTextEdit>

TShowOrHideMessageFunc TShowOrHideMessageFunc::operator()(const QString& Msg, bool Show) const
{
    return FFrame->ShowOrHideMessage(Msg, Show);
}

TfrMessageList::TfrMessageList(QWidget* AOwner) : TfrBasic(AOwner)
{
    using namespace ui::layout;
    Column{Memo{&memoMessages, "memoMessages"}.ReadOnly().Setup([](QPlainTextEdit& Text) {
        Text.setLineWrapMode(QPlainTextEdit::NoWrap);
        Text.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        Text.setBackgroundRole(QPalette::Button);
        QPalette pal = Text.palette();
        pal.setColor(QPalette::Base, pal.color(QPalette::Button));
        Text.setPalette(pal);
    })}
        .Margins(0)
        .AttachTo(this);
}

void TfrMessageList::AddMessage(const QString& Msg)
{
    // The first spelling stays: after "No SIM", adding "no sim" changes nothing.
    if (FLines.contains(Msg, Qt::CaseInsensitive))
        return;
    FLines << Msg;
    ShowLines();
}

void TfrMessageList::RemoveMessage(const QString& Msg)
{
    const qsizetype before = FLines.size();
    FLines.removeIf([&](const QString& line) { return line.compare(Msg, Qt::CaseInsensitive) == 0; });
    // The memo is left alone when nothing matched, so callers may hide a message that was never
    // shown.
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
