#pragma once
// The inbound CDR reconciliation grid's columns: captions, the row field each
// shows with its format, and which columns show at a detail level with the
// usage types ticked.
#include <QString>
#include <QStringList>
#include <array>

namespace db {
class Field;
}

namespace billingrecon {

constexpr int ColumnCount = 26;
enum TDetailLevel { dlDetailed = 0, dlMSISDN = 1, dlMasterSupplierTariff = 2, dlMasterTariff = 3 };
// The "Detail level?" entries, index = level, with the two empty ones after them.
QStringList DetailLevelCaptions();
QStringList ColumnCaptions();
// The field column i shows (column 0 is the row's text).
QString ColumnField(int Column);
// The field's text as column i shows it; empty when null.
QString CellText(int Column, const db::Field& Field);

struct TUsageTypes {
    bool Voice = true, Data = true, Sms = true;
};
struct TColumnLayout {
    QString DateTimeCaption;                 // column 11
    std::array<bool, ColumnCount> Visible{};
};
TColumnLayout ColumnLayout(int Level, const TUsageTypes& Usage);

} // namespace billingrecon
