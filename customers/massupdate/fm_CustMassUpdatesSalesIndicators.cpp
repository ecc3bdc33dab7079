/*
 * Offers the sales indicators in a box with colour swatches and gives back the ID of the chosen
 * one, or -1 for none. The list is loaded on first use and kept; AfterConstruction fills the box
 * from it in the same order, so a position in the box is also a position in the list.
 */
#include "fm_CustMassUpdatesSalesIndicators.h"
#include "customers/record/un_SalesIndicators.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_ColorBox.h"
#include "platform/ui/ui_Layout.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>

namespace {

QIcon Swatch(const QColor& Colour)
{
    QPixmap pixmap(16, 16);
    // A new pixmap has undefined content, so it is filled even without a valid colour; the
    // transparent square keeps the descriptions aligned.
    pixmap.fill(Colour.isValid() ? Colour : QColor(Qt::transparent));
    return QIcon(pixmap);
}

} // namespace

TfmCustMassUpdatesSalesIndicators::TfmCustMassUpdatesSalesIndicators(QWidget* AOwner) : TfmBasicEdit(AOwner)
{
    setObjectName(QStringLiteral("fmCustMassUpdatesSalesIndicators"));
    setWindowTitle(QStringLiteral("Mass update Sales Indicator"));
    actUndo->SetVisible(false);
    actPreview->SetVisible(false);

    using namespace ui::layout;
    Column{Label{&lblSalesIndicator, "lblSalesIndicator", "Change Sales Indicator for all selected customers to: "}.Buddy(
               &cboSalesIndicator),
           Row{Combo{&cboSalesIndicator, "cboSalesIndicator"}.MinWidth(220).Grow(1),
               ToolButton{&btnClear, "btnClear", "X", [this] { SetSalesIndicatorId(-1); }}.Hint("Clear Sales Indicator")},
           Stretch()}
        .AddTo(MainLayout());
    // An inert entry, as on the other mass-update dialog.
    miUnlockSearchAllButton = new QAction(QStringLiteral("Unlock Search All Button"), this);
    miUnlockSearchAllButton->setObjectName(QStringLiteral("miUnlockSearchAllButton"));
    addAction(miUnlockSearchAllButton);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

TfmCustMassUpdatesSalesIndicators::~TfmCustMassUpdatesSalesIndicators() = default;

void TfmCustMassUpdatesSalesIndicators::AfterConstruction()
{
    TfmBasicEdit::AfterConstruction();
    cboSalesIndicator->clear();
    for (const TSalesIndicator& indicator : GetSalesIndicatorList())
        cboSalesIndicator->addItem(Swatch(indicator.Colour), indicator.Description);
    // Qt selects the first entry added to an empty box, so without this an indicator would look
    // chosen before the user picked one.
    cboSalesIndicator->setCurrentIndex(-1);
}

const QList<TSalesIndicator>& TfmCustMassUpdatesSalesIndicators::GetSalesIndicatorList()
{
    if (!FSalesIndicatorList)
        FSalesIndicatorList = LoadSalesIndicators();
    return *FSalesIndicatorList;
}

// With the IDs 7, 3 and 9 in the list, index 1 gives 3. As a const method it does not load the
// list, and answers -1 while there is none.
int TfmCustMassUpdatesSalesIndicators::GetSalesIndicatorId() const
{
    const int index = cboSalesIndicator->currentIndex();
    if (index < 0 || !FSalesIndicatorList || index >= FSalesIndicatorList->size())
        return -1;
    return FSalesIndicatorList->at(index).id;
}

void TfmCustMassUpdatesSalesIndicators::SetSalesIndicatorId(int Value)
{
    int index = -1;
    if (Value != -1) {
        const QList<TSalesIndicator>& list = GetSalesIndicatorList();
        // Stops at the first match: for the IDs 7, 3 and 9, a Value of 9 gives index 2. An unknown
        // ID leaves -1 and so clears the choice.
        for (int i = 0; i < list.size() && index < 0; ++i)
            if (list.at(i).id == Value)
                index = i;
    }
    // Before the box is filled its count is 0, so any index found falls back to -1.
    cboSalesIndicator->setCurrentIndex(index < cboSalesIndicator->count() ? index : -1);
}

QColor TfmCustMassUpdatesSalesIndicators::GetSalesIndicatorColour() const
{
    return cboSalesIndicator->palette().color(QPalette::Base);
}
