#pragma once
// Key filters on the program's own windows. A key the user types reaches the
// native window (QWindow) of the top-level widget before the window hands it
// to its focused control, so a filter there sees every key of the window
// first, and sees nothing of other objects. A filter on the application would
// see every object that gets a key, among them Qt WebEngine's and Qt Quick's
// internal ones, whose classes carry no type information: it must not touch
// those, and cannot tell them from others without touching them.
//
//   ui::FilterWindowKeys(*this, *filter);       // when the widget is shown
//   ...
//   bool eventFilter(QObject* AWatched, QEvent* AEvent) override
//   {
//       QWidget* top = ui::KeyWindowWidget(AWatched);   // no call on AWatched
//       QWidget* to = top ? ui::KeyReceiver(*top) : nullptr;
//
// The filters installed last see a key first.
class QObject;
class QWidget;

namespace ui {

// Installs AFilter on the native window of the top-level widget that holds
// AWidget. A widget gets its native window when it is first shown and a new
// one when it moves to another window, so call it when the widget is shown
// (again installing moves AFilter before the filters installed since).
void FilterWindowKeys(QWidget& AWidget, QObject& AFilter);
// Whether AFilter is installed on the native window that holds AWidget.
bool WindowKeysFiltered(const QWidget& AWidget, const QObject& AFilter);

// The top-level widget whose native window AWatched is, when a filter was
// installed on it through FilterWindowKeys; null for any other object. It
// compares the pointer only and calls nothing on AWatched.
QWidget* KeyWindowWidget(const QObject* AWatched);

// The widget a key that the window of ATop gets goes to, as Qt hands it on:
// the window's focused control, or the window itself when none has the focus;
// null when a keyboard grab or an open pop-up takes the keys instead. The
// control may be of another library (a web view's own): pass it to Qt only
// (QWidget::isAncestorOf, QCoreApplication::sendEvent), call nothing on it.
QWidget* KeyReceiver(QWidget& ATop);

} // namespace ui
