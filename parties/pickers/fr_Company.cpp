/*
 * Fills a combo box with companies and translates between its current line and a company ID. Load
 * rebuilds the lines from a view object that stays with the frame, storing each ID as the line's
 * item data. GetCompanyID and SetCompanyID then work on that data alone, so an ID can be selected
 * only after Load.
 */
#include "fr_Company.h"
#include "core/domain/un_Exceptions.h"
#include "parties/companies/un_Companies.h"
#include "parties/companyoffice/un_CompanyOfficeLists.h"
#include "platform/ui/ui_Layout.h"

#include <QComboBox>
#include <QLabel>

TfrCompany::TfrCompany(QWidget* AOwner) : TfrBasic(AOwner)
{
    setObjectName(QStringLiteral("frCompany"));
    using namespace ui::layout;
    Row{Label{&lblCompany, "lblCompany", "Company:"}.Buddy(&cboCompany),
        Combo{&cboCompany, "cboCompany"}
            .Setup([](QComboBox& Box) { Box.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed); })
            .Grow(1)}
        .Margins(0)
        .AttachTo(this);
}

TfrCompany::~TfrCompany() = default;

TOrvoViewCompany& TfrCompany::ViewCompany()
{
    // Made on first use and kept, so a later Load reads again into the same object.
    if (!FViewCompany)
        FViewCompany = std::make_unique<TOrvoViewCompany>();
    return *FViewCompany;
}

void TfrCompany::Load(bool IncludeAllItem)
{
    TOrvoViewCompany& view = ViewCompany();
    view.Load();
    TOrvoViewCompanyItemList& items = view.GetViewCompanyItemList();
    // The extra line goes into the view's own list, so the loop below puts it into the box at
    // index 0.
    if (IncludeAllItem) {
        auto all = std::make_unique<TOrvoViewCompanyItem>();
        all->SetID(-1);
        all->SetDescription(QStringLiteral("<all>"));
        items.Insert(0, std::move(all));
    }
    cboCompany->clear();
    for (int i = 0; i < items.GetCount(); ++i) {
        const TOrvoViewCompanyItem* item = items.GetViewCompanyItem(i);
        cboCompany->addItem(item->GetDescription(), item->GetID());
    }
    cboCompany->setCurrentIndex(-1);
}

void TfrCompany::Enable() { cboCompany->setEnabled(true); }
void TfrCompany::Disable() { cboCompany->setEnabled(false); }

int TfrCompany::GetCompanyID() const
{
    const int index = cboCompany->currentIndex();
    return index < 0 ? -1 : cboCompany->itemData(index).toInt();
}

void TfrCompany::SetCompanyID(int Value)
{
    const int index = cboCompany->findData(Value);
    // findData gives -1 for an ID that no line carries. With Value -1 that index is passed on and
    // simply clears the selection.
    if (index < 0 && Value != -1)
        throw EOrvoException(QStringLiteral("TfrCompany.SetCompanyID: CompanyID ") + QString::number(Value)
                             + QStringLiteral(" not found."));
    cboCompany->setCurrentIndex(index);
}
