#pragma once
// The reasons why an action is not possible yet, one per line. Callers keep
// their main command enabled only while Count() is 0:
//   frMessages->ShowOrHideMessage("No replacement SIM selected", simID == -1)
//       ("No reason given", edtReason->text().isEmpty());
#include "shell/base/fr_basic.h"
#include <QStringList>

class QPlainTextEdit;
class TfrMessageList;

// Adds or removes one message on its frame and returns itself for the next.
class TShowOrHideMessageFunc {
public:
    explicit TShowOrHideMessageFunc(TfrMessageList* Frame) : FFrame(Frame) {}
    TShowOrHideMessageFunc operator()(const QString& Msg, bool Show) const;

private:
    TfrMessageList* FFrame;
};

class TfrMessageList : public TfrBasic {
    Q_OBJECT
public:
    explicit TfrMessageList(QWidget* AOwner = nullptr);

    QPlainTextEdit* memoMessages = nullptr;

    // Lines are compared without regard to letter case.
    void AddMessage(const QString& Msg);
    void RemoveMessage(const QString& Msg);
    void Clear();
    int Count() const { return int(FLines.size()); }
    QStringList Messages() const { return FLines; }
    TShowOrHideMessageFunc ShowOrHideMessage(const QString& Msg, bool Show);

private:
    void ShowLines();
    QStringList FLines;
};
