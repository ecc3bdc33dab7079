// The reference of the start-up benchmark: a Qt Widgets binary of its own that
// links nothing but Qt and shows a dialog with a label and a button (text on
// screen loads the font database, as the log-in window's does).
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("User name"), &dialog));
    layout->addWidget(new QPushButton(QStringLiteral("OK"), &dialog));
    dialog.resize(400, 250);
    dialog.show();
    return QApplication::exec();
}
