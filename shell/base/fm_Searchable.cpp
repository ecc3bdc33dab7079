#include "fm_Searchable.h"
#include "platform/ui/ui_ItemViews.h"
#include "platform/rtl/Exception.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

TfmSearchable::TfmSearchable(QWidget* AOwner) : TfmSecondaryPanel(AOwner)
{
    lblSearch = new QLabel(QStringLiteral("&Search:"), pnlSecondary);
    cboSearchText = new QComboBox(pnlSecondary);
    cboSearchText->setObjectName(QStringLiteral("cboSearchText"));
    cboSearchText->setEditable(true);
    cboSearchText->setInsertPolicy(QComboBox::NoInsert);
    cboSearchText->setMinimumWidth(200);
    lblSearch->setBuddy(cboSearchText);
    lblSearchInField = new QLabel(QStringLiteral("in fiel&d:"), pnlSecondary);
    cboSearchColumns = new QComboBox(pnlSecondary);
    cboSearchColumns->setObjectName(QStringLiteral("cboSearchColumns"));
    cboSearchColumns->setToolTip(QStringLiteral("List of fields to search on"));
    cboSearchColumns->setMinimumWidth(150);
    lblSearchInField->setBuddy(cboSearchColumns);
    QHBoxLayout* layout = SecondaryLayout();
    layout->addWidget(lblSearch);
    layout->addWidget(cboSearchText);
    layout->addWidget(lblSearchInField);
    layout->addWidget(cboSearchColumns);
    layout->addStretch();
    connect(cboSearchText, &QComboBox::editTextChanged, this, [this] { cboSearchTextChange(); });

    // Not a short delay: the search runs on F5 unless a descendant shortens it.
    FTimer = std::make_unique<QTimer>();
    FTimer->setInterval(42949672);
    connect(FTimer.get(), &QTimer::timeout, this, [this] {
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
