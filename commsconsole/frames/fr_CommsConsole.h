#pragma once
// The base of the console's channel frames: who is sending, whether the
// customer list comes from the filter, and the history task each channel
// leaves on a customer after sending.
#include "shell/base/fr_basic.h"
#include "tasks_comms/comms/un_CommsConsoleRecipients.h"
#include <QString>
#include <QStringList>
#include <functional>

// Sending to the filtered customers leaves a history task on each: without the setting
// that gives those tasks their sub-category nothing is sent.
inline const QString NoHistorySubCategoryText = QStringLiteral(
    "No task subcategory is set for the history items of sent messages: give the default "
    "\"CustHistSubCatIDReportDone\" (View Defaults) the ID of a task subcategory.");

class TfrCommsConsole : public TfrBasic {
    Q_OBJECT
public:
    explicit TfrCommsConsole(QWidget* AOwner = nullptr);

    // Sends to the list (or, not filtered, to what the frame holds); true.
    virtual bool Execute(TOrvoCommsConsoleCustList& List) = 0;
    virtual void Refresh(TOrvoCommsConsoleCustList& List) = 0;

    bool IsFiltered = false;
    QString UserEmailAddress;
    int UserID = -1;
    QString UserFullName;
    // The console's status bar line; set by the console.
    std::function<void(const QString&)> ShowStatus;

    // The sub-category of history tasks: the setting "CustHistSubCatIDReportDone",
    // read once; -1 when it cannot be read.
    int TaskSubCategory();
    // Refuses with NoHistorySubCategoryText while TaskSubCategory() is -1.
    void RequireTaskSubCategory();
    // A completed task on the customer, by and for the user.
    void WriteHistoryTask(int CustomerID, const QString& Subject, const QString& CreatorNote);

    // Fn(customer, contact) for every ticked contact of every ticked customer, in list order.
    template <class F>
    static void ForEachTickedContact(TOrvoCommsConsoleCustList& List, F&& Fn)
    {
        for (int i = 0; i < List.Count(); ++i) {
            TOrvoCommsConsoleCustItem* cust = List.GetCustomer(i);
            if (!cust->GetSelected())
                continue;
            TOrvoCommsConsoleContactList& contacts = cust->GetContactList();
            for (int j = 0; j < contacts.Count(); ++j)
                if (TOrvoCommsConsoleContactItem* c = contacts.GetContact(j); c->GetSelected())
                    Fn(*cust, *c);
        }
    }

    // Entries joined by commas, an entry quoted only when it holds a comma or a quote.
    static QString CommaText(const QStringList& Entries);
    // Split at ";" and blanks; double quotes group.
    static QStringList SplitAddressText(const QString& Text);

protected:
    void Status(const QString& Text)
    {
        if (ShowStatus)
            ShowStatus(Text);
    }

private:
    int FTaskSubCategory = -2;
};
