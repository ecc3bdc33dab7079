/*
 * Fills a combo box with offices while the frame is being built, and reads and sets the selection
 * by office ID through one list object bound to that box.
 */
#include "fr_Office.h"
#include "parties/offices/un_Offices.h"
#include "platform/ui/ui_Layout.h"

#include <QComboBox>
#include <QLabel>

TfrOffice::TfrOffice(QWidget* AOwner) : TfrBasic(AOwner)
{
    setObjectName(QStringLiteral("frOffice"));
    using namespace ui::layout;
    Row{Label{&lblOffice, "lblOffice", "Office: "}.Buddy(&cbxOffice),
        Combo{&cbxOffice, "cbxOffice"}
            .Setup([](QComboBox& Box) { Box.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed); })
            .Grow(1)}
        .Margins(0)
        .AttachTo(this);
    TOrvoOffices offices;
    offices.GetOffices(*OfficeList());
    // Filling the box must not choose an office for the host.
    cbxOffice->setCurrentIndex(-1);
}

TfrOffice::~TfrOffice() = default;

// Made on first use around cbxOffice, so it must not be called before the layout has created the
// box.
ISelectableIdStrListPtr TfrOffice::OfficeList()
{
    if (!FOfficeList)
        FOfficeList = std::make_shared<TSelectableIdStrList>(cbxOffice);
    return FOfficeList;
}

int TfrOffice::GetOfficeID() { return OfficeList()->GetSelectedID(); }

void TfrOffice::SetOfficeID(int Value)
{
    // SelectID hands back the item it found; only the selection matters here, so it is dropped.
    IIdentityDescriptionPtr item;
    OfficeList()->SelectID(Value, item);
}
