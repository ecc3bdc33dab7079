/*
 * Builds runs of serial numbers from the dialog's fields, lists them and writes the list to a text
 * file. Preview() reads the fields and fills the list through SerialNumbers(), which touches no
 * controls. Save() takes its lines from that list and not from the fields, so a changed field
 * reaches the file only after another Preview().
 */
#include "fm_InventorySerialNo.h"
#include "core/domain/un_Exceptions.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"

#include <QFile>
#include <QFileInfo>
#include <QIntValidator>
#include <QListWidget>
#include <QRegularExpressionValidator>
#include <QTextStream>

TfmInventorySerialNo::TfmInventorySerialNo(QWidget* AOwner) : TfmBasic(AOwner)
{
    setObjectName(QStringLiteral("fmInventorySerialNo"));
    setWindowTitle(QStringLiteral("Generate Serial Numbers"));
    using namespace ui::layout;
    Column{Form{{"Prefix:", Edit{&edtPrefix, "edtPrefix"}},
                {"Width:", Spin{&speWidth, "speWidth"}.Range(0, 50)},
                {"Suffix:", Edit{&edtSuffix, "edtSuffix"}},
                {"Start:", Edit{&edtStart, "edtStart"}},
                {"end:", Edit{&edtEnd, "edtEnd"}},
                {Check{&chkPad, "chkPad", "Pad?"}}},
           "Preview",
           Widget<QListWidget>{&lbPreview, "lbPreview"}.Grow(1),
           Row{Stretch(), Button{&btnPreview, "btnPreview", "&Preview", [this] { Preview(); }},
               Button{&btnSave, "btnSave", "&Save", [this] { Save(); }},
               Button{&btnCancel, "btnCancel", "&Cancel", [this] { CloseWithResult(ui::ModalResult::mrCancel); }}}}
        .AttachTo(this);
    // At most 18 digits keep the value inside a qint64, whose largest value has 19, so
    // toLongLong() cannot overflow. An empty field is let through and reads as 0.
    for (QLineEdit* e : {edtStart, edtEnd})
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,18}")), e));
}

QStringList TfmInventorySerialNo::SerialNumbers(const QString& Prefix, int Width, const QString& Suffix, qint64 Start, qint64 End, bool Pad)
{
    QStringList r;
    // rightJustified() pads but never cuts: with prefix "A", suffix "X" and width 4, number 7
    // gives "A0007X" and 12345 gives "A12345X".
    for (qint64 n = Start; n <= End; ++n)
        r << Prefix + (Pad ? QString::number(n).rightJustified(Width, QLatin1Char('0')) : QString::number(n)) + Suffix;
    return r;
}

void TfmInventorySerialNo::Preview()
{
    lbPreview->clear();
    lbPreview->addItems(SerialNumbers(edtPrefix->text(), speWidth->value(), edtSuffix->text(), edtStart->text().toLongLong(),
                                      edtEnd->text().toLongLong(), chkPad->isChecked()));
}

void TfmInventorySerialNo::Save()
{
    QString name = ui::GetSaveFileName(this, QStringLiteral("Save"), {}, ui::QtFileFilter(QStringLiteral("CSV files (*.csv)|*.csv")));
    if (name.isEmpty())
        return;
    // A name without an extension gains ".csv"; "run.txt" stays as typed.
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".csv");
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw EOrvoException(QStringLiteral("Cannot write file \"%1\".").arg(name));
    QTextStream out(&file);
    for (int i = 0; i < lbPreview->count(); ++i)
        out << lbPreview->item(i)->text() << '\n';
}
