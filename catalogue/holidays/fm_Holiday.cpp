/*
 * Builds the editor of one holiday and implements the holiday interface directly on its controls.
 * The getters read the widgets and the setters write them, so the form keeps no second copy of the
 * values, and copying a holiday into the form goes through those same setters. The country ticks
 * depend on position: row i of the list stands for entry i of the table below, when the list is
 * built, read and written.
 */
#include "fm_Holiday.h"
#include "fm_HolidayDescriptions.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/kvxLabelEditButton_X.h"

#include <QDateEdit>
#include <QListWidget>
#include <QToolBar>

#include <array>

namespace {
// The rows of the country list, in the order of THolidayCountries.
const std::array<std::pair<const char*, THolidayCountries>, 2> CountryRows{
    {{"South Africa", THolidayCountries::ctrySouthAfrica}, {"Namibia", THolidayCountries::ctryNamibia}}};
} // namespace

TfmHoliday::TfmHoliday(QWidget* AOwner) : TfmBasicDBEdit(AOwner)
{
    setObjectName(QStringLiteral("fmHoliday"));
    setWindowTitle(QStringLiteral("Holiday"));
    // No preview, and no separator left in front of it.
    const QList<QAction*> tools = tbMain->actions();
    // The index is -1 when the action is not on the toolbar and 0 when nothing stands before it,
    // so only a value above 0 has a neighbour to look at. With preview at index 4, the action
    // tested is number 3.
    const qsizetype preview = tools.indexOf(actPreview);
    if (preview > 0 && tools[preview - 1]->isSeparator())
        tools[preview - 1]->setVisible(false);
    actPreview->SetVisible(false);
    // Created before the layout, because the setup of the description box below hands this action
    // to its button.
    actSelectDescription = NewSecureAction(ActionList1, "actSelectDescription", QStringLiteral("..."),
                                           QStringLiteral("Choose the holiday's name"), [this] { SelectDescription(); });

    using namespace ui::layout;
    Form{{Widget{&lebDescription, "lebDescription"}.Setup([this](TkvxLabelEditButtonXID& Box) {
             Box.LabelControl().SetCaption(QStringLiteral("Description: "));
             Box.EditControl().SetWidth(200);
             Box.SetAction(actSelectDescription);
         })},
         {"Date:", DateEdit{&dtpDate, "dtpDate"}.DisplayFormat(QStringLiteral("yyyy/MM/dd")).Setup([](QDateEdit& Box) {
              Box.setCalendarPopup(true);
          })},
         {"Countries:", Widget{&clbCountries, "clbCountries"}.Setup([](QListWidget& List) {
              for (const auto& [text, country] : CountryRows) {
                  // Giving the list as parent appends the row to it, which keeps the rows in table
                  // order for GetCountries and SetCountries.
                  auto* row = new QListWidgetItem(QString::fromLatin1(text), &List);
                  row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
                  // Qt draws a check box only for an item that has a check state, so the
                  // user-checkable flag alone would show none.
                  row->setCheckState(Qt::Unchecked);
              }
              // Measured after the rows exist, since the size hint of a missing row is -1. With
              // rows of 20 pixels and a frame of 1, the height is 2 * 20 + 2 * 1 + 4 = 46.
              List.setMaximumHeight(List.sizeHintForRow(0) * int(CountryRows.size()) + 2 * List.frameWidth() + 4);
          })}}
        .AddTo(MainLayout());
    MainLayout()->addStretch(1);
}

TfmBasicDBEditDef TfmHoliday::GetDefinition() const { return {DataInterfaceClassOf<TOrvoHolidays>(), IOrvoHoliday::IID}; }

void TfmHoliday::Copy_(const IOrvoPersistentObject& Source)
{
    // The base copies its part first; a source that is not a holiday gets no further than that.
    TfmBasicDBEdit::Copy_(Source);
    if (const auto* src = dynamic_cast<const IOrvoHoliday*>(&Source))
        CopyOrvoHoliday(*src, *this);
}

rtl::TDateTime TfmHoliday::GetDate() const { return rtl::FromQDate(dtpDate->date()); }
void TfmHoliday::SetDate(rtl::TDateTime Value) { dtpDate->setDate(rtl::ToQDate(rtl::DateOf(Value))); }
int TfmHoliday::GetHolidayDescriptionID() const { return lebDescription->GetID(); }
void TfmHoliday::SetHolidayDescriptionID(int Value) { lebDescription->SetID(Value); }
QString TfmHoliday::GetHolidayDescription() const { return lebDescription->EditControl().GetText(); }
void TfmHoliday::SetHolidayDescription(const QString& Value) { lebDescription->EditControl().SetText(Value); }

THolidayCountrySet TfmHoliday::GetCountries() const
{
    THolidayCountrySet countries;
    for (int i = 0; i < int(CountryRows.size()); ++i)
        if (clbCountries->item(i)->checkState() == Qt::Checked)
            countries.Include(CountryRows[std::size_t(i)].second);
    return countries;
}

// Writes every row, unticked ones included, so ticks left from an earlier value do not survive.
void TfmHoliday::SetCountries(THolidayCountrySet Value)
{
    for (int i = 0; i < int(CountryRows.size()); ++i)
        clbCountries->item(i)->setCheckState(Value.Contains(CountryRows[std::size_t(i)].second) ? Qt::Checked : Qt::Unchecked);
}

void TfmHoliday::SelectDescription()
{
    // Owned here, so the picker is destroyed on both ways out; any result other than OK leaves the
    // holiday's name unchanged.
    std::unique_ptr<TfmViewHolidayDescriptions> picker(TfmBasic::Create<TfmViewHolidayDescriptions>());
    if (picker->ShowModal() != ui::ModalResult::mrOk)
        return;
    // The ID and the text are set separately on the box, so both must be taken from the picker or
    // the name shown would not belong to the ID.
    SetHolidayDescriptionID(picker->GetSelectedID());
    SetHolidayDescription(picker->GetSelectedText());
}
