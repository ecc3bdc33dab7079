#pragma once
// The system's notice that one of its settings changed, with the parameter
// that says which; 1 is the printers. Windows that list printers reload them
// on it:
//
//   connect(&report::SettingChangeNotice::Instance(), &report::SettingChangeNotice::SettingChanged,
//           this, [this](int Parameter) { if (Parameter == report::SettingChangeNotice::Printers) LoadPrinters(); });
//
// Here the print system's printer configuration file is watched; a change of
// it is posted as 1. Tests and other sources call Post.
#include <QObject>

namespace report {

class SettingChangeNotice : public QObject {
    Q_OBJECT
public:
    static constexpr int Printers = 1;
    static constexpr const char* PrintersFile = "/etc/cups/printers.conf";

    // Made on first use, owned by the application object.
    static SettingChangeNotice& Instance();
    void Post(int Parameter) { emit SettingChanged(Parameter); }

signals:
    void SettingChanged(int Parameter);

private:
    explicit SettingChangeNotice(QObject* AParent);
};

} // namespace report
