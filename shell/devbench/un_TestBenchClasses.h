#pragma once
// The classes the developer test bench can inspect: windows, frames and data
// modules, each with its unit and a way to make one. C++ keeps no list of a
// program's classes, so each subsystem adds its own here (RegisterTestBenchForms
// adds the shell's and core's).
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class QWidget;
class TdmBasic;
class TdmData;

enum class TTestBenchClassKind { Form, Frame, DataModule };

struct TTestBenchClass {
    QString ClassName;
    QString UnitName;
    TTestBenchClassKind Kind = TTestBenchClassKind::Form;
    // Forms and frames.
    std::function<QWidget*()> CreateWidget;
    // Data modules; DerivesFromTdmData tells the TdmData descendants apart.
    std::function<std::unique_ptr<TdmBasic>()> CreateDataModule;
    bool DerivesFromTdmData = false;

    QString QualifiedName() const { return UnitName + QLatin1Char('.') + ClassName; }
};

class TTestBenchClasses {
public:
    // A later registration of the same class name replaces the earlier one.
    static void RegisterForm(const QString& AClassName, const QString& AUnitName, std::function<QWidget*()> AFactory);
    static void RegisterFrame(const QString& AClassName, const QString& AUnitName, std::function<QWidget*()> AFactory);
    static void RegisterDataModule(const QString& AClassName, const QString& AUnitName,
                                   std::function<std::unique_ptr<TdmBasic>()> AFactory, bool ADerivesFromTdmData);
    template <class T> static void RegisterDataModule(const QString& AClassName, const QString& AUnitName)
    {
        RegisterDataModule(AClassName, AUnitName, [] { return std::unique_ptr<TdmBasic>(std::make_unique<T>()); },
                           std::is_base_of_v<TdmData, T>);
    }
    static void Unregister(const QString& AClassName);

    // In registration order.
    static const std::vector<TTestBenchClass>& Classes();
    static std::vector<TTestBenchClass> ClassesOf(TTestBenchClassKind AKind);
};
