/*
 * Holds the data access and display steps that the SIM dialogs share. LoadSimOnLine and Search
 * turn a procedure's row into a plain struct, with -1 for an ID that is absent, and the Show
 * functions put those structs into labels owned by the caller. NewSearchTimer connects a search
 * box to the caller's search. Nothing is kept here between calls, so each dialog holds its own
 * results.
 */
#include "un_SimChange.h"
#include "core/data/un_dbProcedures.h"
#include "core/session/un_Default.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_Boundary.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

namespace SimChange {

namespace {
// A column the procedure does not return and a NULL both give -1, so one procedure may leave out
// columns that another returns.
int IdOf(const db::DataSet& D, const QString& Field)
{
    const db::Field* f = D.FindField(Field);
    return !f || f->IsNull() ? -1 : f->AsInteger();
}
QString TextOf(const db::DataSet& D, const QString& Field)
{
    const db::Field* f = D.FindField(Field);
    return f ? f->AsString() : QString();
}
} // namespace

// The procedure name is inserted into the SQL text, since it cannot be a parameter; pass only a
// name fixed in code. Without a row the struct keeps its defaults, with the IDs at -1.
TSimOnLine LoadSimOnLine(const QString& Procedure, int SimInventoryID)
{
    TSimOnLine s;
    dbproc::QueryDatabase(QStringLiteral("exec dbo.%1\r\n@SimInventoryId = :SimInventoryId").arg(Procedure), {SimInventoryID},
                          [&](db::DataSet& D) {
                              s.SimAccount = TextOf(D, QStringLiteral("SimAccount"));
                              s.SimCustId = IdOf(D, QStringLiteral("SimCustId"));
                              s.LineAccount = TextOf(D, QStringLiteral("LineAccount"));
                              s.LineCustId = IdOf(D, QStringLiteral("LineCustId"));
                              s.ContractId = IdOf(D, QStringLiteral("ContractId"));
                              s.LineId = IdOf(D, QStringLiteral("LineId"));
                              s.Line = TextOf(D, QStringLiteral("Line"));
                              s.Sim = TextOf(D, QStringLiteral("Sim"));
                              s.InventoryId = IdOf(D, QStringLiteral("InventoryId"));
                              s.InServiceID = IdOf(D, QStringLiteral("InServiceID"));
                              s.OutServiceID = IdOf(D, QStringLiteral("OutServiceID"));
                              s.TriggerNo = TextOf(D, QStringLiteral("triggerNo"));
                          });
    return s;
}

TSimMatch Search(const QString& SQL, int ServiceID, const QString& Filter, int OldSimID, bool WithLine)
{
    TSimMatch m;
    dbproc::QueryDatabase(SQL, {ServiceID, Filter}, [&](db::DataSet& D) {
        m.Matches = IdOf(D, QStringLiteral("Matches"));
        const int id = IdOf(D, QStringLiteral("InventoryID"));
        // The count is stored before this test, so the dialog can show "Matches: 3" while
        // InventoryID stays -1. If the one match is the old SIM, the count is 1 and still nothing
        // is selected.
        if (m.Matches != 1 || id == OldSimID)
            return;
        m.InventoryID = id;
        m.SerialNo = TextOf(D, QStringLiteral("SerialNo"));
        m.StockId = IdOf(D, QStringLiteral("StockId"));
        m.StockDescr = TextOf(D, QStringLiteral("StockDescr"));
        m.SimLocation = TextOf(D, QStringLiteral("SimLocation"));
        m.SimLocCustId = IdOf(D, QStringLiteral("SimLocCustId"));
        if (WithLine) {
            m.LineId = IdOf(D, QStringLiteral("LineId"));
            m.LineText = TextOf(D, QStringLiteral("LineNo")) + QStringLiteral(" : ") + TextOf(D, QStringLiteral("InService"));
            m.TriggerNo = TextOf(D, QStringLiteral("triggerNo"));
        }
    });
    // A missing or NULL count came back from IdOf as -1; the label should read 0.
    if (m.Matches < 0)
        m.Matches = 0;
    return m;
}

void StockTypes(const QString& SQL, int ServiceID, TOrvoIDStringList& List)
{
    // Cleared before the test, so that a SIM without a service does not keep the types of the one
    // before.
    List.Clear();
    if (ServiceID < 1)
        return;
    dbproc::QueryDatabase(SQL, {ServiceID},
                          [&](db::DataSet& D) { List.Add(TextOf(D, QStringLiteral("Stock")), IdOf(D, QStringLiteral("StockId"))); });
}

// DateOf drops the time and a TDateTime counts in days, so adding 1.0 gives the next midnight,
// even when it is exactly midnight now.
rtl::TDateTime StartOfNextDay() { return rtl::DateOf(TOrvoDefaults::ServerDateTime()) + 1.0; }

void ShowOrNone(QLabel& Label, int ID, const QString& Text)
{
    Label.setText(ID == -1 ? NoneText : Text);
    // The empty style sheet takes away the red that an earlier call may have set on the same
    // label.
    Label.setStyleSheet(ID == -1 ? QStringLiteral("color: red") : QString());
}

void ShowSimOnLine(const TSimOnLine& Sim, const TSimLabels& Labels)
{
    Labels.Account->setText(Sim.SimAccount);
    ShowOrNone(*Labels.LineAccount, Sim.LineCustId, Sim.LineAccount);
    ShowOrNone(*Labels.Line, Sim.LineId, Sim.Line);
    Labels.CurrentSim->setText(Sim.Sim);
}

void ShowMatch(const TSimMatch& Match, const TMatchLabels& Labels)
{
    Labels.Matches->setText(QStringLiteral("Matches: %1").arg(Match.Matches));
    Labels.SerialNo->setText(Match.SerialNo);
    Labels.SimType->setText(Match.StockDescr);
    Labels.Location->setText(Match.SimLocation);
}

void ShowStockTypes(const TOrvoIDStringList& Types, QListWidget& List)
{
    List.clear();
    for (int i = 0; i < Types.Count(); ++i)
        List.addItem(Types.GetDescriptionValue(i));
}

QTimer* NewSearchTimer(QLineEdit& Search, std::function<void()> Run)
{
    // The search box owns the timer, so the two are destroyed together.
    auto* timer = new QTimer(&Search);
    timer->setSingleShot(true);
    timer->setInterval(SearchDelayMs);
    ui::Connect(timer, &QTimer::timeout, &Search, std::move(Run));
    ui::Connect(&Search, &QLineEdit::textChanged, timer, [timer](const QString& Text) {
        // Starting a running timer restarts it, so the delay counts from the last change: a third
        // character at 0 ms and a fourth at 400 ms give one search at 1400 ms.
        if (Text.length() >= MinSearchLength)
            timer->start();
        else
            timer->stop();
    });
    return timer;
}

} // namespace SimChange
