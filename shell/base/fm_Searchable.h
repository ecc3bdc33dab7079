#pragma once
// A list window with a search text (with history) and a search-column chooser.
#include "fm_SecondaryPanel.h"
#include <QStringList>
#include <memory>

class QComboBox;
class QLabel;
class QTimer;

class TfmSearchable : public TfmSecondaryPanel {
    Q_OBJECT
public:
    explicit TfmSearchable(QWidget* AOwner = nullptr);
    ~TfmSearchable() override;

    QLabel* lblSearch = nullptr;
    QComboBox* cboSearchText = nullptr;
    QLabel* lblSearchInField = nullptr;
    QComboBox* cboSearchColumns = nullptr;

    virtual QString GetSearchText() const;
    virtual void UpdateSearchHistory();
    virtual int GetMinSearchLen() const { return 1; }
    virtual void SearchTimerElapsed();
    virtual void InitSearchColumns() = 0;
    // Runs the search; rtl::EAbort (silent) when the text is too short.
    virtual void RefreshData();
    virtual void UpdateSearchHint();

    QString GetSearchColumn() const;
    // Selects the entry with that caption (none for a caption not offered).
    void SetSearchColumn(const QString& Value);
    void SetSearchText(const QString& Value);
    QStringList& GetSearchColumns() { return FSearchColumns; }
    QStringList& GetUseTheseSearchColumns() { return FUseTheseSearchColumns; }
    QTimer* GetTimer() const { return FTimer.get(); }

    // The history keeps this many texts.
    static constexpr int SearchHistoryMax = 20;

protected:
    // Typing in the search text: restarts the delayed search once the text is long enough.
    virtual void cboSearchTextChange();

private:
    std::unique_ptr<QTimer> FTimer;
    QStringList FSearchColumns;
    QStringList FUseTheseSearchColumns;
};
