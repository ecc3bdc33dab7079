/*
 * Shows the calls of one line within a service and a time range. The constructor keeps the values
 * that identify them, builds a one-row header and the call list, and loads at once; Refresh
 * repeats the load with the same values. The free function first finds a line's service and range
 * through the console's query and then opens the window with them.
 */
#include "fm_ViewOrphanedCallsDetail.h"
#include "dm_OrphanedCallsConsole.h"
#include "core/domain/un_Exceptions.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Format.h"
#include "shell/base/un_SecureAction.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

TfmViewOrphanedCallsDetail::TfmViewOrphanedCallsDetail(QWidget* AOwner, int InServiceID, const QString& InServiceName,
                                                       const QString& LineNo, rtl::TDateTime DtFrom, rtl::TDateTime DtTo)
    : TfmUtilViewControlBar(AOwner), FInServiceID(InServiceID), FLineNo(LineNo), FDtFrom(DtFrom), FDtTo(DtTo)
{
    setObjectName(QStringLiteral("fmViewOrphanedCallsDetail"));
    // The window frees itself when closed, so callers create it with new and must not use the
    // pointer after that.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(760, 480);
    const auto when = [](rtl::TDateTime At) { return rtl::FormatDateTime(QStringLiteral("yyyy/mm/dd hh:nn:ss"), At); };
    lvHeader = new QTreeWidget(this);
    lvHeader->setObjectName(QStringLiteral("lvHeader"));
    lvHeader->setRootIsDecorated(false);
    lvHeader->setHeaderLabels({QStringLiteral("Provider"), QStringLiteral("Line No"), QStringLiteral("Date / Time from"),
                               QStringLiteral("Date / Time to:")});
    new QTreeWidgetItem(lvHeader, {InServiceName, LineNo, when(DtFrom), when(DtTo)});
    // Needs the row added above: sizeHintForRow(0) gives -1 for an empty list. The strip is then
    // one header and one row high, plus 6 pixels.
    lvHeader->setMaximumHeight(lvHeader->header()->sizeHint().height() + lvHeader->sizeHintForRow(0) + 6);
    lvCalls = new QTreeWidget(this);
    lvCalls->setObjectName(QStringLiteral("lvCalls"));
    lvCalls->setRootIsDecorated(false);
    lvCalls->setHeaderLabels({QStringLiteral("Date / Time"), QStringLiteral("Number Dialed"), QStringLiteral("Place"),
                              QStringLiteral("Call Type Group"), QStringLiteral("Usage"), QStringLiteral("Units"),
                              QStringLiteral("Charge")});
    MainLayout()->addWidget(lvHeader);
    MainLayout()->addWidget(lvCalls, 1);
    setWindowTitle(QStringLiteral("Orphaned Calls Detail") + QStringLiteral(": ") + InServiceName + QStringLiteral("/") + LineNo +
                   QStringLiteral("/") + when(DtFrom) + QStringLiteral("/") + when(DtTo) + QStringLiteral("/"));
    secaRefresh->OnExecute = [this](TSecureAction&) { Refresh(); };
    Refresh();
}

// Loads into a local vector before it touches the list, so the old calls stay on show if the load
// raises.
void TfmViewOrphanedCallsDetail::Refresh()
{
    std::vector<TdmOrphanedCallsDetails::TCall> calls;
    TdmOrphanedCallsDetails().Load(FInServiceID, FLineNo, calls, FDtFrom, FDtTo);
    lvCalls->setUpdatesEnabled(false);
    lvCalls->clear();
    for (const auto& c : calls) {
        auto* item = new QTreeWidgetItem(lvCalls, {rtl::FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), c.CallDateTime), c.CallTo,
                                                   c.Place, c.GroupCallType, QString::asprintf("%10.2f", c.Usage), c.Units,
                                                   c.Charge});
        // The call's ID travels unseen with the first column, as no column shows it.
        item->setData(0, Qt::UserRole, c.CallsID);
    }
    lvCalls->setUpdatesEnabled(true);
}

TfmViewOrphanedCallsDetail* ShowOrphanedCallsDetailOfLine(const QString& LineNo)
{
    int serviceID = -1;
    QString serviceName;
    rtl::TDateTime from = 0, to = 0;
    TdmOrphanedCallsConsole().getOrphanedCallsForConsoleIterator(
        QString(), -1,
        [&](db::DataSet& Row) {
            // The line number is passed to the query as a filter only, so the exact comparison is
            // made here. The iterator cannot be stopped early; once serviceID is set, later rows
            // are skipped and the first match stands.
            if (serviceID != -1 || Row.FieldByName(QStringLiteral("LineNo")).AsString() != LineNo)
                return;
            serviceID = Row.FieldByName(QStringLiteral("InServiceId")).AsInteger();
            serviceName = Row.FieldByName(QStringLiteral("InService")).AsString();
            from = Row.FieldByName(QStringLiteral("DateFrom")).AsDateTime();
            to = Row.FieldByName(QStringLiteral("DateTo")).AsDateTime();
        },
        std::nullopt, LineNo);
    if (serviceID == -1)
        throw EOrvoException(QStringLiteral("No orphaned calls of line %1.").arg(LineNo));
    auto* detail = new TfmViewOrphanedCallsDetail(nullptr, serviceID, serviceName, LineNo, from, to);
    detail->Show();
    return detail;
}
