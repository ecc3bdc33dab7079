/*
 * Builds the search row and decides when a search may run. Each change to a long enough text
 * starts one timer over again; when it elapses, or when RefreshData is called directly, the timer
 * is stopped, the length checked and the text put into the history. RefreshData queries nothing
 * here: it throws EAbort for a text that is too short, so an override that calls it first gets no
 * further.
 */
#include "fm_Searchable.h"
#include "platform/ui/ui_ItemViews.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Boundary.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <initializer_list>

TfmSearchable::TfmSearchable(QWidget* AOwner) : TfmSecondaryPanel(AOwner)
{
    using namespace ui::layout;
    // Each control goes straight into the panel's row: descendants find the
    // search text there by its index.
    for (const Item& control : std::initializer_list<Item>{
             Label{&lblSearch, nullptr, "&Search:"}.Buddy(&cboSearchText),
             Combo{&cboSearchText, "cboSearchText"}.Editable().MinWidth(200).Setup(
                 [](QComboBox& Text) { Text.setInsertPolicy(QComboBox::NoInsert); }),
             Label{&lblSearchInField, nullptr, "in fiel&d:"}.Buddy(&cboSearchColumns),
             Combo{&cboSearchColumns, "cboSearchColumns"}.Hint("List of fields to search on").MinWidth(150),
             Stretch(0)}) // spare room, unless a descendant's filters grow into it
        control.AddTo(SecondaryLayout());
    ui::Connect(cboSearchText, &QComboBox::editTextChanged, this, [this] { cboSearchTextChange(); });

    // Not a short delay: the search runs on F5 unless a descendant shortens it.
    FTimer = std::make_unique<QTimer>();
    // In milliseconds: 42949672 / 3600000 is about 11.9 hours after the last change of the text.
    FTimer->setInterval(42949672);
    ui::Connect(FTimer.get(), &QTimer::timeout, this, [this] {
        try {
            SearchTimerElapsed();
        } catch (const rtl::EAbort&) {
        }
    });
}

TfmSearchable::~TfmSearchable() = default;

QString TfmSearchable::GetSearchText() const { return cboSearchText->currentText(); }

void TfmSearchable::UpdateSearchHistory()
{
    // Read before the history changes and written back after it. Signals are blocked because
    // editTextChanged would reach cboSearchTextChange and start the timer that RefreshData has
    // just stopped.
    const QString text = GetSearchText();
    ui::PushComboHistory(*cboSearchText, text, SearchHistoryMax);
    const QSignalBlocker blocker(cboSearchText);
    cboSearchText->setEditText(text);
}

void TfmSearchable::SearchTimerElapsed()
{
    FTimer->stop();
    RefreshData();
}

void TfmSearchable::RefreshData()
{
    // Stopped ahead of the length check, so that no pending delayed search follows this one. With
    // a minimum of 3, "ab" throws before it can enter the history, while "abc" is recorded.
    FTimer->stop();
    if (GetSearchText().length() < GetMinSearchLen())
        throw rtl::EAbort(QString());
    UpdateSearchHistory();
}

void TfmSearchable::UpdateSearchHint()
{
    const QString hint = QStringLiteral("Value with which to search (Min. %1 chars)").arg(GetMinSearchLen());
    cboSearchText->setToolTip(hint);
    lblSearch->setToolTip(hint);
}

QString TfmSearchable::GetSearchColumn() const { return cboSearchColumns->currentText(); }

void TfmSearchable::SetSearchColumn(const QString& Value)
{
    if (cboSearchColumns->currentText() == Value && cboSearchColumns->currentIndex() >= 0)
        return;
    cboSearchColumns->setCurrentIndex(-1);
    // The whole caption has to match, case included; without a match findText returns -1, which
    // leaves no column chosen.
    cboSearchColumns->setCurrentIndex(cboSearchColumns->findText(Value, Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

void TfmSearchable::SetSearchText(const QString& Value)
{
    if (cboSearchText->currentText() != Value)
        cboSearchText->setEditText(Value);
}

void TfmSearchable::cboSearchTextChange()
{
    if (GetSearchText().length() < GetMinSearchLen())
        return;
    FTimer->stop();
    FTimer->start();
}
