#pragma once
// How IDs ride on Qt list controls, and the update bracket used when filling them.
#include <Qt>

class QWidget;

// Item-data role that carries a row's ID in combo boxes, list widgets and tree
// widgets (column 0).
inline constexpr int OrvoIDRole = Qt::UserRole;

// Suspends repainting of a control while it is filled; restores it also when
// filling fails.
class TWidgetUpdateBracket {
public:
    explicit TWidgetUpdateBracket(QWidget* Widget);
    ~TWidgetUpdateBracket();
    TWidgetUpdateBracket(const TWidgetUpdateBracket&) = delete;
    TWidgetUpdateBracket& operator=(const TWidgetUpdateBracket&) = delete;

private:
    QWidget* FWidget;
    bool FWasEnabled;
};
