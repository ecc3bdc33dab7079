#pragma once
// What a report module entry shows and runs. The module keeps the catalogue's
// folders, entries, security IDs and descriptions in its own fixed order; the
// library that owns an entry's report fills the entry at start-up by the entry's
// action name. An entry that no library filled stays out of the catalogue.
//
//   TReportCatalogue::Fill(QStringLiteral("actRptFinancialSummary"), {
//       [](QWidget* p) { return static_cast<TfmBasic*>(TfmBasic::Create<TfmRPTFinancialSummary>(p)); },
//       [](TfmBasic* f, TOrvoCustomBatcher& b) { QueueFinancialSummary(*f, b); } });
// or, for a form class F, CatalogueFill<F>(run) below.
#include "reporting/batchers/un_ReportBatchers.h"
#include "shell/base/fm_Basic.h"
#include <QString>
#include <functional>
#include <map>
#include <memory>

class QWidget;

struct TReportCatalogueFill {
    // Makes the entry's parameter form; empty when the entry has none
    // ("<No Properties To Display>").
    std::function<TfmBasic*(QWidget* Parent)> MakeForm;
    // "Go!": queues the entry's report(s) on the module's batcher from the form's
    // values, or runs a form that is its own report; raises EOrvoException with the
    // refusal text before anything is queued. Empty: "Go!" queues nothing.
    std::function<void(TfmBasic* Form, TOrvoCustomBatcher& Batcher)> Run;
};

class TReportCatalogue {
public:
    // A second fill of one action name replaces the first.
    static void Fill(const QString& ActionName, TReportCatalogueFill Fill);
    // nullptr when no library filled the entry.
    static const TReportCatalogueFill* Find(const QString& ActionName);
    static void Clear();

private:
    static std::map<QString, TReportCatalogueFill>& Fills();
};

// The fill of an entry whose parameter form is F: the module makes the form,
// and "Go!" hands Run the form (nothing runs when the current form is not an F).
//
//   TReportCatalogue::Fill("actRptFindCalls", CatalogueFill<TfmRPTFindCalls>(
//       [](TfmRPTFindCalls& f, TOrvoCustomBatcher& b) { QueueReport(b, f.NewReport()); }));
template <class F> TReportCatalogueFill CatalogueFill(std::function<void(F& Form, TOrvoCustomBatcher& Batcher)> Run = {})
{
    return {[](QWidget* Parent) { return static_cast<TfmBasic*>(TfmBasic::Create<F>(Parent)); },
            [Run](TfmBasic* Form, TOrvoCustomBatcher& Batcher) {
                if (auto* form = dynamic_cast<F*>(Form); form && Run)
                    Run(*form, Batcher);
            }};
}

// Hands a report made elsewhere to the batcher, which owns it from then on.
template <class R> R* QueueReport(TOrvoCustomBatcher& Batcher, std::unique_ptr<R> Report)
{
    return static_cast<R*>(Batcher.Reports().Add([&Report] { return static_cast<TrptBasic*>(Report.release()); }));
}
