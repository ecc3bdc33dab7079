#pragma once
// "Orphaned Calls Detail": the calls of one orphaned line between two times,
// under a header strip with the service, the line and the range; Refresh
// reloads them.
#include "shell/base/fm_UtilViewControlBar.h"
#include "platform/rtl/DateTime.h"

class QTreeWidget;

class TfmViewOrphanedCallsDetail : public TfmUtilViewControlBar {
    Q_OBJECT
public:
    TfmViewOrphanedCallsDetail(QWidget* AOwner, int InServiceID, const QString& InServiceName, const QString& LineNo,
                               rtl::TDateTime DtFrom, rtl::TDateTime DtTo);

    QTreeWidget* lvHeader = nullptr;
    QTreeWidget* lvCalls = nullptr;

    QWidget* GetMDIParentForm() const override { return MainForm(); }
    void Refresh();

private:
    int FInServiceID;
    QString FLineNo;
    rtl::TDateTime FDtFrom, FDtTo;
};

// The detail of the first orphaned line with that number, from its first to
// its last call; EOrvoException "No orphaned calls of line <no>." when it has none.
TfmViewOrphanedCallsDetail* ShowOrphanedCallsDetailOfLine(const QString& LineNo);
