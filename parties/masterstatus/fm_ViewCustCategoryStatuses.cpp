/*
 * Lists the statuses in a lookup grid and keeps a second tab in step with the current row. An
 * observer on the data source refills the group list when the data opens, closes or scrolls. The
 * groups come from the window's own matrix, which is created on first use, so moving between rows
 * needs no new query once its lists are loaded.
 */
#include "fm_ViewCustCategoryStatuses.h"
#include "fm_CustCategoryStatus.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_Layout.h"

#include <QHeaderView>
#include <QTabWidget>
#include <QTreeWidget>

TfmViewCustCategoryStatuses::TfmViewCustCategoryStatuses(QWidget* AOwner)
    : TfmViewLookup({QStringLiteral("View Customer Category Status"), DataInterfaceClassOf<TOrvoCustCategoryStatuses>(),
                     FormDBEditClassOf<TfmCustCategoryStatus>(), QStringLiteral("ID"),
                     {{QStringLiteral("Description"), QStringLiteral("Description"), 250},
                      {QStringLiteral("Colour"), QStringLiteral("Colour"), 100},
                      {QStringLiteral("CheckCustData"), QStringLiteral("Check Cust Data?"), 110},
                      {QStringLiteral("AllowForActiveContracts"), QStringLiteral("Allow Active Contracts?"), 140}},
                     QStringLiteral("Description")},
                    AOwner)
{
    setObjectName(QStringLiteral("fmViewCustCategoryStatuses"));
    resize(640, 480);
    pcDBSearchable->setTabText(pcDBSearchable->indexOf(tsDBGrid), QStringLiteral("Statuses"));
    tsUserGroups = new QWidget;
    tsUserGroups->setObjectName(QStringLiteral("tsUserGroups"));
    using namespace ui::layout;
    Column{Widget{&lvUserGroups, "lvUserGroups"}.Setup([](QTreeWidget& List) {
        List.setHeaderLabels({QStringLiteral("User Groups")});
        List.setRootIsDecorated(false);
        List.header()->setStretchLastSection(true);
    })}
        .Margins(0)
        .AttachTo(tsUserGroups);
    // addTab takes ownership of the page, which was created without a parent.
    pcDBSearchable->addTab(tsUserGroups, QStringLiteral("User Groups"));
}

TfmViewCustCategoryStatuses::~TfmViewCustCategoryStatuses()
{
    // The observer captures this window, so it must be removed before the window is gone. Zero
    // means none was registered.
    if (FViewObserver != 0 && DataSource())
        DataSource()->RemoveObserver(FViewObserver);
}

void TfmViewCustCategoryStatuses::AfterConstruction()
{
    // The base runs first, since the data source is used right after it without a null check.
    TfmViewLookup::AfterConstruction();
    FViewObserver = DataSource()->AddObserver([this](db::DataSetEvent Event) {
        if (Event == db::DataSetEvent::Opened || Event == db::DataSetEvent::Scrolled || Event == db::DataSetEvent::Closed)
            ShowGroupsOfCurrentRow();
    });
}

TOrvoCustCatStatGroupMatrix& TfmViewCustCategoryStatuses::Matrix()
{
    if (!FMatrix)
        FMatrix = std::make_unique<TOrvoCustCatStatGroupMatrix>();
    return *FMatrix;
}

void TfmViewCustCategoryStatuses::RefreshData()
{
    // The pairs are renewed before the grid, so row events raised by the grid's refresh already
    // show the new ones.
    Matrix().RefreshCustCatStatsGroups();
    TfmViewLookup::RefreshData();
}

void TfmViewCustCategoryStatuses::ShowGroupsOfCurrentRow()
{
    // Clearing comes first, so a closed or empty data set leaves an empty tab and not the previous
    // row's groups.
    lvUserGroups->clear();
    if (!HasCurrentRow())
        return;
    Matrix().GetGroupsForCustCatStat(dbproc::GetDBIntFieldValue(DataSource()->FieldByName(QStringLiteral("ID")))).AssignTo(*lvUserGroups);
}
