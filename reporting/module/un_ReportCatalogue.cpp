/*
 * A single map from action name to fill, built on first use so that it is ready for fills made
 * during static initialisation.
 */
#include "un_ReportCatalogue.h"

std::map<QString, TReportCatalogueFill>& TReportCatalogue::Fills()
{
    static std::map<QString, TReportCatalogueFill> fills;
    return fills;
}

void TReportCatalogue::Fill(const QString& ActionName, TReportCatalogueFill Fill)
{
    Fills()[ActionName] = std::move(Fill);
}

const TReportCatalogueFill* TReportCatalogue::Find(const QString& ActionName)
{
    auto& fills = Fills();
    auto it = fills.find(ActionName);
    // Map nodes stay put, so later fills keep this pointer valid; Clear does not.
    return it == fills.end() ? nullptr : &it->second;
}

void TReportCatalogue::Clear()
{
    Fills().clear();
}
