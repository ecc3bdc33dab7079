#pragma once
// A control of another library, as a web view's own widgets are: its class is
// compiled without type information (-fno-rtti, testing/CMakeLists.txt), so
// the sanitizer build reports a member call that the program's code makes on
// it ("invalid vptr"). Tests reach it through these functions only, so that
// they call nothing on it themselves.
//
//   QWidget* web = uitest::NewForeignControl(form);
//   uitest::FocusForeignControl(web);
//   QTest::keyClick(form->windowHandle(), Qt::Key_A);
//   EXPECT_EQ(uitest::ForeignControlKeys(web), "A");
#include <QString>

class QWidget;

namespace uitest {

// A child of AParent, put into AParent's layout when it has one.
QWidget* NewForeignControl(QWidget* AParent);
void FocusForeignControl(QWidget* AControl);
// The text of the key presses it got. It takes none: each travels on up to
// its parents.
QString ForeignControlKeys(QWidget* AControl);

} // namespace uitest
