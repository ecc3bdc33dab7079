/*
 * Remembers which native windows carry our key filters and which top-level widget each belongs to.
 * FilterWindowKeys records a window and installs the filter; the two lookups search the shared
 * table by pointer. FindKeyWindow treats an entry whose window or widget is gone as absent.
 */
#include "ui_WindowKeys.h"

#include <QApplication>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace ui {

namespace {

// A native window of ours and the filters installed on it through
// FilterWindowKeys. Handle turns null when the native window goes, so an
// entry left behind never names a later object at the same address.
struct TKeyWindow {
    QPointer<QWindow> Handle;
    QPointer<QWidget> Top;
    QList<QPointer<QObject>> Filters;
};

QHash<const QObject*, TKeyWindow>& KeyWindows()
{
    static QHash<const QObject*, TKeyWindow> windows;
    return windows;
}

const TKeyWindow* FindKeyWindow(const QObject* AHandle)
{
    const auto it = KeyWindows().constFind(AHandle);
    if (it == KeyWindows().constEnd() || it->Handle.isNull() || it->Top.isNull())
        return nullptr;
    return &*it;
}

} // namespace

void FilterWindowKeys(QWidget& AWidget, QObject& AFilter)
{
    QWidget* top = AWidget.window();
    QWindow* handle = top->windowHandle();
    if (!handle)
        return;
    auto& windows = KeyWindows();
    // Dead entries go before the reference below is taken: removing from a QHash afterwards could
    // leave that reference dangling.
    windows.removeIf([](const auto& it) { return it.value().Handle.isNull() || it.value().Top.isNull(); });
    TKeyWindow& entry = windows[handle];
    entry.Handle = handle;
    entry.Top = top;
    entry.Filters.removeAll(nullptr);
    // The list names a filter once, however often it is installed.
    if (!WindowKeysFiltered(*top, AFilter))
        entry.Filters.append(&AFilter);
    handle->installEventFilter(&AFilter);
}

bool WindowKeysFiltered(const QWidget& AWidget, const QObject& AFilter)
{
    const TKeyWindow* entry = FindKeyWindow(AWidget.window()->windowHandle());
    return entry && std::any_of(entry->Filters.begin(), entry->Filters.end(),
                                [&](const QPointer<QObject>& f) { return f.data() == &AFilter; });
}

QWidget* KeyWindowWidget(const QObject* AWatched)
{
    const TKeyWindow* entry = FindKeyWindow(AWatched);
    return entry ? entry->Top.data() : nullptr;
}

QWidget* KeyReceiver(QWidget& ATop)
{
    // A grab or a pop-up gets the keys ahead of the focused control, so no widget of ATop may be
    // named here.
    if (QWidget::keyboardGrabber() || QApplication::activePopupWidget())
        return nullptr;
    QWidget* focus = ATop.focusWidget();
    return focus ? focus : &ATop;
}

} // namespace ui
