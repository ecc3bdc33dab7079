#pragma once
// What the SIM swop and the SIM replace dialogs share: the SIM on a line as
// the server describes it, the replacement a serial-number search finds
// (selected only when it is the one match and not the SIM being changed),
// the stock-type lists, and the texts both show.
#include "core/lists/un_IDStringList.h"
#include "platform/rtl/DateTime.h"
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QTimer;

struct TSimOnLine {
    QString SimAccount;
    int SimCustId = -1;
    QString LineAccount;
    int LineCustId = -1;
    int ContractId = -1;
    int LineId = -1;
    QString Line;
    QString Sim;
    int InventoryId = -1;
    int InServiceID = -1;
    int OutServiceID = -1;
    QString TriggerNo;
};

struct TSimMatch {
    int Matches = 0;
    int InventoryID = -1;
    QString SerialNo;
    int StockId = -1;
    QString StockDescr;
    QString SimLocation;
    int SimLocCustId = -1;
    int LineId = -1;
    QString LineText;    // line number, " : " and the inbound service
    QString TriggerNo;
};

namespace SimChange {

inline const QString NoneText = QStringLiteral("<None>");
inline const QString DateTimeFormat = QStringLiteral("yyyy/MM/dd hh:mm:ss");
constexpr int SearchDelayMs = 1000;
constexpr int MinSearchLength = 3;

// The info procedure's row for the SIM ("exec dbo.spViewSimSwopInfo" or "...ReplaceInfo").
TSimOnLine LoadSimOnLine(const QString& Procedure, int SimInventoryID);
// A search; the match is kept only when it is the one match and not OldSimID.
TSimMatch Search(const QString& SQL, int ServiceID, const QString& Filter, int OldSimID, bool WithLine);
// Stock types (`Stock`, `StockId`) of a procedure taking one service ID; empty for a service below 1.
void StockTypes(const QString& SQL, int ServiceID, TOrvoIDStringList& List);
// The start of the next day on the server's clock.
rtl::TDateTime StartOfNextDay();
// "<None>" in red while the ID is -1, else the text in the normal colour.
void ShowOrNone(QLabel& Label, int ID, const QString& Text);

// The labels of the SIM being changed and of the match a search found.
struct TSimLabels {
    QLabel* Account;
    QLabel* LineAccount;
    QLabel* Line;
    QLabel* CurrentSim;
};
struct TMatchLabels {
    QLabel* Matches;
    QLabel* SerialNo;
    QLabel* SimType;
    QLabel* Location;
};
void ShowSimOnLine(const TSimOnLine& Sim, const TSimLabels& Labels);
void ShowMatch(const TSimMatch& Match, const TMatchLabels& Labels);
void ShowStockTypes(const TOrvoIDStringList& Types, QListWidget& List);
// The one-shot timer that runs the search once typing of three characters or
// more has stopped for 1000 ms (a shorter text stops it).
QTimer* NewSearchTimer(QLineEdit& Search, std::function<void()> Run);

} // namespace SimChange
