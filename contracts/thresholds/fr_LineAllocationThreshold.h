#pragma once
// The two spend thresholds of a line allocation on one frame: amount, the
// customer's contact person alerted, the date the server last notified, soft
// lock and delete. The frame is itself the ILineAllocationThreshold the lease
// data module loads and saves, so callers copy an allocation's thresholds in
// and out with CopyLineAllocationThreshold.
//
//   frame->SetCustID(custID);   // first: fills the person lists
//   CopyLineAllocationThreshold(allocation, *frame);
#include "contracts/leases/un_ILineAllocationThreshold.h"
#include "shell/base/fr_basic.h"

#include <array>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;

class TfrLineAllocationThreshold : public TfrBasic, public virtual ILineAllocationThreshold {
    Q_OBJECT
public:
    explicit TfrLineAllocationThreshold(QWidget* AOwner = nullptr);
    ~TfrLineAllocationThreshold() override;

    QDoubleSpinBox* elceThreshold1 = nullptr;
    QDoubleSpinBox* elceThreshold2 = nullptr;
    QComboBox* elcboPerson1 = nullptr;
    QComboBox* elcboPerson2 = nullptr;
    QLineEdit* edtModified1 = nullptr;
    QLineEdit* edtModified2 = nullptr;
    QCheckBox* chkSoftLock1 = nullptr;
    QCheckBox* chkSoftLock2 = nullptr;
    QCheckBox* chkDelete1 = nullptr;
    QCheckBox* chkDelete2 = nullptr;

    int GetCustID() const { return FCustID; }
    // A new customer above 0 fills both person lists with its active
    // contacts, another empties them; no person is chosen afterwards.
    void SetCustID(int Value);

    // ILineAllocationThreshold
    int GetThresholdID1() const override { return FRows[0].ID; }
    int GetThresholdID2() const override { return FRows[1].ID; }
    void SetThresholdID1(int Value) override { FRows[0].ID = Value; }
    void SetThresholdID2(int Value) override { FRows[1].ID = Value; }
    rtl::Currency GetThresholdAmount1() const override { return Amount(0); }
    rtl::Currency GetThresholdAmount2() const override { return Amount(1); }
    void SetThresholdAmount1(rtl::Currency Value) override { SetAmount(0, Value); }
    void SetThresholdAmount2(rtl::Currency Value) override { SetAmount(1, Value); }
    // -1 when no person is chosen.
    int GetThresholdContactID1() const override { return ContactID(0); }
    int GetThresholdContactID2() const override { return ContactID(1); }
    // A value of 0 or less clears the choice; a contact missing from the list
    // (no longer active) is added to it by name.
    void SetThresholdContactID1(int Value) override { SetContactID(0, Value); }
    void SetThresholdContactID2(int Value) override { SetContactID(1, Value); }
    QString GetThresholdContact1() const override { return ContactText(0); }
    QString GetThresholdContact2() const override { return ContactText(1); }
    // The name follows the chosen ID.
    void SetThresholdContact1(const QString&) override {}
    void SetThresholdContact2(const QString&) override {}
    bool GetThresholdDelete1() const override;
    bool GetThresholdDelete2() const override;
    void SetThresholdDelete1(bool Value) override;
    void SetThresholdDelete2(bool Value) override;
    INullDateTimePtr GetThresholdLastUpdated1() const override { return LastUpdated(0); }
    INullDateTimePtr GetThresholdLastUpdated2() const override { return LastUpdated(1); }
    void SetThresholdLastUpdated1(const INullDateTimePtr& Value) override { SetLastUpdated(0, Value); }
    void SetThresholdLastUpdated2(const INullDateTimePtr& Value) override { SetLastUpdated(1, Value); }
    bool GetSoftLock1() const override;
    bool GetSoftLock2() const override;
    void SetSoftLock1(bool Value) override;
    void SetSoftLock2(bool Value) override;

private:
    struct TRow {
        QDoubleSpinBox* Amount = nullptr;
        QComboBox* Person = nullptr;
        QLineEdit* Modified = nullptr;
        QCheckBox* SoftLock = nullptr;
        QCheckBox* Delete = nullptr;
        int ID = -1;
        mutable INullDateTimePtr LastUpdated;  // made on first use
    };
    rtl::Currency Amount(int Row) const;
    void SetAmount(int Row, rtl::Currency Value);
    int ContactID(int Row) const;
    void SetContactID(int Row, int Value);
    QString ContactText(int Row) const;
    INullDateTimePtr LastUpdated(int Row) const;
    void SetLastUpdated(int Row, const INullDateTimePtr& Value);
    void PersonChanged(int Row);
    void DeleteClicked(int Row);

    std::array<TRow, 2> FRows;
    int FCustID = -1;
};
