#pragma once
// A date/time edit with a check box in front: unticked means no date (null)
// and the edit shows nothing. The value is kept while unticked, so ticking
// again shows the date it had.
#include <QDateTime>
#include <QWidget>
#include <functional>

class QCheckBox;
class QDateTimeEdit;

namespace ui {

class NullDateTimePicker : public QWidget {
    Q_OBJECT
public:
    explicit NullDateTimePicker(QWidget* parent = nullptr);

    // ---- null state (the check box)
    bool Checked() const;
    void SetChecked(bool v);          // programmatic: OnCheckBoxChange is not run
    bool IsNull() const { return !Checked(); }
    void SetNull(bool v) { SetChecked(!v); }
    bool ShowCheckBox() const;        // without the box the picker is never null
    void SetShowCheckBox(bool v);

    // ---- value (kept while unticked)
    QDateTime DateTime() const;
    void SetDateTime(const QDateTime& v);
    QDate Date() const { return DateTime().date(); }
    void SetDate(const QDate& d) { SetDateTime(QDateTime(d, QTime(0, 0))); }
    // The value, or an invalid QDateTime when null.
    QDateTime NullableDateTime() const { return IsNull() ? QDateTime() : DateTime(); }

    // Qt date format; default "yyyy/MM/dd".
    QString DisplayFormat() const;
    void SetDisplayFormat(const QString& format);
    void SetMinimumDateTime(const QDateTime& v);
    void SetMaximumDateTime(const QDateTime& v);
    void SetReadOnly(bool v);
    bool ReadOnly() const { return FReadOnly; }
    // What the edit shows while null (a blank unless set, e.g. "<none>").
    void SetNullText(const QString& text);
    // The text the edit shows (empty while null).
    QString Text() const;

    QCheckBox* CheckBox() const { return FCheck; }
    QDateTimeEdit* Edit() const { return FEdit; }

    // A user tick or untick, after the display follows it.
    std::function<void(NullDateTimePicker*)> OnCheckBoxChange;

signals:
    // Any change of the null state or of the value, by the user or by code.
    void changed();

private:
    void ShowState();
    QCheckBox* FCheck;
    QDateTimeEdit* FEdit;
    QDateTime FValue;
    QString FFormat;
    bool FReadOnly = false;
    bool FSetting = false;
};

} // namespace ui
