/*
 * Shows the holidays of a year and country in a grid and opens them for editing. RefreshData is
 * the centre: it copies both filters into the data object, lets the base form reload the list, and
 * then corrects the column visibility and widths that depend on the result. The edit form is
 * prepared through a callback set in the constructor, which puts a suitable date in it before it
 * is shown. The rest keeps the year part of the date box selected, so that a year can be typed
 * straight over.
 */
#include "fm_ViewHolidays.h"
#include "fm_Holiday.h"
#include "catalogue/countries/dm_Countries.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_Exceptions.h"
#include "core/lists/un_IDStringList.h"
#include "core/session/un_Default.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/frames/fr_SelectFromComboBox.h"
#include "platform/ui/ui_Boundary.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QLabel>

#include <algorithm>
#include <limits>

namespace {

// Used both to define the grid columns and to find them again in RefreshData, so the two places
// must share the same names.
const QString SouthAfricaField = QStringLiteral("SouthAfrica");
const QString NamibiaField = QStringLiteral("Namibia");
constexpr int MinColumnWidth = 50;
constexpr int MaxColumnWidth = 150;

// "<all>", then the countries a holiday can be kept in (IDs 1 and 2), with
// the workstation's default country selected; "<all>" when that setting is
// missing or names another country.
class TfrSelectHolidayCountry : public TfrSelectFromComboBox {
public:
    explicit TfrSelectHolidayCountry(QWidget* AOwner = nullptr) : TfrSelectFromComboBox(AOwner)
    {
        setObjectName(QStringLiteral("frSelectHolidayCountry"));
        lblCaption->setText(QStringLiteral("Country:"));
    }

    // Replaces what the base has loaded. The "<all>" entry has to be added first, because both
    // fallbacks below select the first item.
    void LoadItems() override
    {
        TfrSelectFromComboBox::LoadItems();
        ISelectableIdStrListPtr items = GetItems();
        items->Clear();
        AddNullItem(QStringLiteral("<all>"));
        TdmCountries countries;
        countries.SearchColumn = QStringLiteral("ID");
        // A LIKE pattern for one character that is 1 or 2: it matches the IDs 1 and 2, but not 12.
        countries.SearchText = QStringLiteral("[12]");
        TOrvoIDStringList list;
        countries.GetEntities(list);
        for (int i = 0; i < list.Count(); ++i)
            AddEntry(list.GetObjectID(i), list.GetDescriptionValue(i));
        const int defaultCountry = GetOrvoDefaults()->DefaultCountryID();
        if (defaultCountry == -1) {
            items->SelectFirst();
            return;
        }
        // A default country outside the list, such as ID 3, makes SelectID throw; that is an
        // ordinary case here and falls back to "<all>".
        try {
            IIdentityDescriptionPtr chosen;
            items->SelectID(defaultCountry, chosen);
        } catch (const EItemNotFoundException&) {
            items->SelectFirst();
        }
    }
};

} // namespace

void TCentredColumnDelegate::initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const
{
    QStyledItemDelegate::initStyleOption(Option, Index);
    // Set after the base call, which takes the alignment from the model and would otherwise
    // overwrite it.
    Option->displayAlignment = Qt::AlignCenter;
}

TfmViewHolidays::TfmViewHolidays(QWidget* AOwner) : TfmDBSearchableSelect(AOwner)
{
    setObjectName(QStringLiteral("fmViewHolidays"));
    setWindowTitle(QStringLiteral("Holidays"));
    for (QWidget* control : std::initializer_list<QWidget*>{lblSearch, cboSearchText, lblSearchInField, cboSearchColumns})
        control->setVisible(false);
    // The search box is hidden but still has a text; the wildcard keeps it from narrowing the
    // list.
    cboSearchText->setEditText(QStringLiteral("%"));

    using namespace ui::layout;
    frCountry = TfrBasic::Create<TfrSelectHolidayCountry>();
    Row{Label{&lblYear, "lblYear", "Year:"}.Buddy(&dtpYear),
        Widget{&dtpYear, "dtpYear"}.Setup([](ui::NullDateTimePicker& Picker) { Picker.SetDisplayFormat(QStringLiteral("yyyy")); }),
        Space(12), frCountry, Stretch()}
        .AddTo(SecondaryLayout());

    // The starting year comes from the server's clock, not the workstation's. The day is fixed to
    // 1 January because that date exists in every year.
    int year = 0, month = 0, day = 0;
    rtl::DecodeDate(TOrvoDefaults::ServerDateTime(), year, month, day);
    dtpYear->SetDate(QDate(year, 1, 1));
    dtpYear->SetChecked(true);
    dtpYear->Edit()->installEventFilter(this);
    ui::Connect(dtpYear->Edit(), &QDateTimeEdit::dateTimeChanged, this, [this] {
        // Only a change made while the user is in the box reselects the year; a date set by code
        // leaves the selection alone.
        if (dtpYear->Edit()->hasFocus())
            QueueYearSelection();
    });

    OnShowEditForm = [this](TfmBasicDBEdit& Form) { PrepareEditForm(Form); };
}

TfmDBSearchableDef TfmViewHolidays::GetDefinition() const
{
    return {DataInterfaceClassOf<TOrvoHolidays>(), FormDBEditClassOf<TfmHoliday>(), QStringLiteral("HolidayID")};
}

TfmDBSearchableSelectDef TfmViewHolidays::GetSelectDefinition() const { return {QStringLiteral("Description")}; }

std::vector<TDBGridColumn> TfmViewHolidays::GetGridColumns() const
{
    return {{QStringLiteral("DT"), QStringLiteral("Date"), 171},
            {QStringLiteral("DOW"), QStringLiteral("DOW"), 92},
            {QStringLiteral("Description"), QStringLiteral("Day"), 107},
            {SouthAfricaField, QStringLiteral("South Africa?"), 71},
            {NamibiaField, QStringLiteral("Namibia?"), 71}};
}

// The cast is unchecked and relies on GetDefinition naming TOrvoHolidays as the data class; change
// the two together.
TOrvoHolidays& TfmViewHolidays::Holidays() const { return static_cast<TOrvoHolidays&>(*DataModule()); }

int TfmViewHolidays::GetCountryID() const { return frCountry->GetItems()->GetSelectedID(); }

void TfmViewHolidays::RefreshData()
{
    TOrvoHolidays& holidays = Holidays();
    const int country = GetCountryID();
    holidays.SetCountryID(country);
    // Both bounds start as null and stay so when the year is not ticked, which lists every year.
    // For a ticked 2024 they become 2024-01-01 00:00:00.000 and 2024-12-31 23:59:59.999.
    auto start = std::make_shared<TNullDateTime>();
    auto end = std::make_shared<TNullDateTime>();
    if (dtpYear->Checked()) {
        const int year = dtpYear->Date().year();
        start->SetDateTime(false, rtl::EncodeDateTime(year, 1, 1, 0, 0, 0, 0));
        end->SetDateTime(false, rtl::EncodeDateTime(year, 12, 31, 23, 59, 59, 999));
    }
    holidays.SetStartDate(start);
    holidays.SetEndDate(end);
    // Must follow the three setters, since the reload uses the parameters they have just filled,
    // and precede the column changes, which it would undo.
    TfmDBSearchableSelect::RefreshData();

    // The standard refresh shows every listed column again.
    for (const QString& field : {SouthAfricaField, NamibiaField}) {
        const int column = dbgView->ColumnOfField(field);
        if (column < 0)
            continue;
        dbgView->SetColumnVisible(column, country == -1);
        // The check keeps repeated refreshes from creating a new delegate each time; the grid is
        // the delegate's parent and deletes it.
        if (!dynamic_cast<TCentredColumnDelegate*>(dbgView->itemDelegateForColumn(column)))
            dbgView->setItemDelegateForColumn(column, new TCentredColumnDelegate(dbgView));
    }
    std::vector<int> widths;
    dbproc::GetDbGridColumnWidthsBasedOnContents(dbgView, widths, std::numeric_limits<int>::max(), MaxColumnWidth);
    // A content width of 30 becomes 50 and one of 400 becomes 150; a column reported with no width
    // keeps the one it has.
    for (std::size_t c = 0; c < widths.size(); ++c)
        if (widths[c] > 0)
            dbgView->SetColumnWidth(int(c), std::clamp(widths[c], MinColumnWidth, MaxColumnWidth));
}

void TfmViewHolidays::PrepareEditForm(TfmBasicDBEdit& Form)
{
    // The callback receives the general form type, so a form that is not the holiday editor is
    // left as it is.
    auto* holiday = dynamic_cast<TfmHoliday*>(&Form);
    if (!holiday)
        return;
    int year = 0, month = 0, day = 0;
    rtl::DecodeDate(TOrvoDefaults::ServerToday(), year, month, day);
    // Only the year is replaced. If the server's date is 15 March 2024 and the list is on 2026,
    // the form is given 15 March 2026.
    year = dtpYear->Date().year();
    rtl::TDateTime date = 0;
    if (rtl::TryEncodeDate(year, month, day, date)) {
        holiday->SetDate(date);
        return;
    }
    // Only today's 29 February can miss the year. A stored holiday shows its
    // own date anyway; a new one would get a date that does not exist.
    if (Form.DataModule()->GetDataMode() == TUpdateKind::ukInsert)
        throw EOrvoException(rtl::Format(QStringLiteral("There is no 29 February in %d: choose a leap year to add a holiday today."),
                                         {year}));
}

bool TfmViewHolidays::eventFilter(QObject* Watched, QEvent* Event)
{
    return ui::GuardedEvent(Event, [&]() -> bool {
        if (dtpYear && Watched == dtpYear->Edit() && Event->type() == QEvent::FocusIn)
            QueueYearSelection();
        // The focus event is still passed on, so the edit handles it normally and the year is
        // selected afterwards.
        return TfmDBSearchableSelect::eventFilter(Watched, Event);
    });
}

// After the edit's own handling of the focus or the change, which moves the cursor.
void TfmViewHolidays::QueueYearSelection()
{
    // Queued on this form, so the selection runs when control is back in the event loop and is
    // dropped if the form has been destroyed by then.
    ui::InvokeMethod(
        this, [this] { dtpYear->Edit()->setSelectedSection(QDateTimeEdit::YearSection); }, Qt::QueuedConnection);
}
