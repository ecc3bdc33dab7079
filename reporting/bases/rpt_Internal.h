/*
 * Declares a report base whose title, audit description and file name share one text, the footer
 * note or else the subtitle.
 */
#pragma once
// In-house reports: a plain banner, a subtitle and the print time stamp.
#include "reporting/base/rpt_Basic.h"

class TrptInternal : public TrptBasic {
    Q_OBJECT
public:
    explicit TrptInternal(QWidget* AOwner = nullptr);
    QString GetSubTitle() const { return lblSubTitle->caption; }
    void SetSubTitle(const QString& Value);
    QString GetReportTitle() const override;
    void SetReportTitle(const QString& Value) override;
    QString GetAuditDescription() const override { return GetReportTitle(); }
    void PrepareReport() override;

protected:
    // Filled in by the constructor from what the bands' Add returns; GetSubTitle reads lblSubTitle
    // without a null check.
    report::Label* rptExceptionsLabel2 = nullptr;
    report::Label* lblSubTitle = nullptr;
    report::Line* rptExceptionsLine4 = nullptr;
    report::SystemVariable* ppSystemVariablePrintTimestamp = nullptr;
};
