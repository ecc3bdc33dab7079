#pragma once
// The kinds of traffic a customer sends and receives over the house's own
// network and over third parties: a grid of 2 rows by 10 check boxes kept as
// one row of twenty flags per customer. "Modified" shows (and "Save Traffic"
// is enabled) while a box differs from what was read; "Undo " reads again.
//
//   auto* fr = TfrBasic::Create<TfrCustTraffic>(tabPage);
//   fr->SetAllowEdit(mayEdit);
//   fr->Load(custID);              // or SetCustID(custID)
//   if (fr->GetModified()) fr->Save();
#include "customers/bases/fr_CustInfo.h"

#include <array>

class QLabel;
class QToolButton;
class QWidget;
namespace ui { class GridTreeControl; }

class TfrCustTraffic : public TfrCustInfo {
    Q_OBJECT
public:
    enum class TCheckBoxRow { VoskQel, ThirdParty };
    enum class TCheckBoxCol { FixedLine, Mobile, International, Other, Overflow, All, Partial, Forward, Calback, CUG };
    static constexpr int RowCount = 2;
    static constexpr int ColCount = 10;

    explicit TfrCustTraffic(QWidget* AOwner = nullptr);

    // Stores a different customer and loads it.
    void SetCustID(int Value) override;
    using TfrCustInfo::Load;
    // Unticks every box, then reads a stored customer's flags.
    void Load() override;
    // Writes the twenty flags as they are ticked now.
    void Save();
    // Unticks every box; what was read stays.
    void ClearAllCheckBoxes();
    void SetAllowEdit(bool Value);
    bool GetModified() const { return FModified; }
    bool IsAllowedToSave() const { return true; }

    // The box of a row and column, and whether it is ticked.
    bool GetChecked(TCheckBoxRow Row, TCheckBoxCol Col) const;
    void SetChecked(TCheckBoxRow Row, TCheckBoxCol Col, bool Value);
    // The grid column of a flag's column (column 0 holds the row captions).
    static int GridColumn(TCheckBoxCol Col) { return int(Col) + 1; }

    void sbtSaveClick();
    void sbtUndoClick();

    ui::GridTreeControl* elxtChecksBoxes = nullptr;
    QWidget* pnlTop = nullptr;
    QToolButton* sbtSave = nullptr;
    QLabel* lblModified = nullptr;
    QToolButton* sbtUndo = nullptr;

    // A stored customer's flags were read; the customer form reads and resets it.
    bool FTrafficLoaded = false;
    std::array<std::array<bool, ColCount>, RowCount> Original{};

private:
    void SetModified(bool Value);
    // Modified again from every box.
    void UpdateModified();

    bool FModified = false;
};
