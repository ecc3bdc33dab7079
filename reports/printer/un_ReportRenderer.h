#pragma once
// Renders one customer document for the reporting service: the request's
// report type, customer, path and query values and format become a request
// of the report printer, the report is written to a private temporary file,
// and its bytes come back with the document's file name and content type.
//
//   TReportRenderRequest r;
//   r.ReportTypeID = 3;  r.CustID = 34;  r.FormatCode = 1;   // the statement as PDF
//   const TReportRenderResult d = TOrvoReportRenderer::Render(r);
//   // d.Status 200: d.Body, d.FileName "ACM001_statement_....pdf", d.ContentType
//
// Reports are windows on the session's connection: call it on the GUI thread.
#include <QByteArray>
#include <QMap>
#include <QString>

struct TReportRenderRequest {
    int ReportTypeID = -1;
    int CustID = -1;
    // The path values and query items by their names ("BillId", "ServiceId",
    // "AccId", "AccIdList", "summary", "comparative", "groupedBy").
    QMap<QString, QString> Query;
    int FormatCode = -1;   // 1 pdf, 2 txt, 3 csv, 4 xlsx
};

struct TReportRenderResult {
    int Status = 204;   // 200 the document, 204 no data, 500 refused (Error says why)
    QByteArray Body;
    QString FileName;
    QString ContentType;
    QString Error;
};

class TOrvoReportRenderer {
public:
    // Failures other than no data and a refused format are raised.
    static TReportRenderResult Render(const TReportRenderRequest& Request);
};
