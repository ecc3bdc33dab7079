#pragma once
// "Generate Serial Numbers": runs of serial numbers, prefix + number +
// suffix, the number padded with "0" on the left to a width when asked,
// listed and written to a file one a line.
#include "shell/base/fm_Basic.h"
#include <QStringList>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

class TfmInventorySerialNo : public TfmBasic {
    Q_OBJECT
public:
    explicit TfmInventorySerialNo(QWidget* AOwner = nullptr);

    // Every number from Start to End inclusive; none when End is below Start.
    static QStringList SerialNumbers(const QString& Prefix, int Width, const QString& Suffix, qint64 Start, qint64 End, bool Pad);

    void Preview();
    // The listed lines to a file chosen in a save dialog.
    void Save();

    QLineEdit* edtPrefix = nullptr;
    QSpinBox* speWidth = nullptr;
    QLineEdit* edtSuffix = nullptr;
    QLineEdit* edtStart = nullptr;
    QLineEdit* edtEnd = nullptr;
    QCheckBox* chkPad = nullptr;
    QListWidget* lbPreview = nullptr;
    QPushButton* btnPreview = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;
};
