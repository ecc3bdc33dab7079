#include "un_TestBenchClasses.h"
#include "core/data/dm_Basic.h"

namespace {
std::vector<TTestBenchClass>& benchClasses()
{
    static std::vector<TTestBenchClass> classes;
    return classes;
}

void benchAdd(TTestBenchClass AClass)
{
    auto& classes = benchClasses();
    for (auto& c : classes)
        if (c.ClassName.compare(AClass.ClassName, Qt::CaseInsensitive) == 0) {
            c = std::move(AClass);
            return;
        }
    classes.push_back(std::move(AClass));
}
} // namespace

void TTestBenchClasses::RegisterForm(const QString& AClassName, const QString& AUnitName, std::function<QWidget*()> AFactory)
{
    TTestBenchClass c;
    c.ClassName = AClassName;
    c.UnitName = AUnitName;
    c.Kind = TTestBenchClassKind::Form;
    c.CreateWidget = std::move(AFactory);
    benchAdd(std::move(c));
}

void TTestBenchClasses::RegisterFrame(const QString& AClassName, const QString& AUnitName, std::function<QWidget*()> AFactory)
{
    TTestBenchClass c;
    c.ClassName = AClassName;
    c.UnitName = AUnitName;
    c.Kind = TTestBenchClassKind::Frame;
    c.CreateWidget = std::move(AFactory);
    benchAdd(std::move(c));
}

void TTestBenchClasses::RegisterDataModule(const QString& AClassName, const QString& AUnitName,
                                           std::function<std::unique_ptr<TdmBasic>()> AFactory, bool ADerivesFromTdmData)
{
    TTestBenchClass c;
    c.ClassName = AClassName;
    c.UnitName = AUnitName;
    c.Kind = TTestBenchClassKind::DataModule;
    c.CreateDataModule = std::move(AFactory);
    c.DerivesFromTdmData = ADerivesFromTdmData;
    benchAdd(std::move(c));
}

void TTestBenchClasses::Unregister(const QString& AClassName)
{
    auto& classes = benchClasses();
    std::erase_if(classes, [&](const TTestBenchClass& c) { return c.ClassName.compare(AClassName, Qt::CaseInsensitive) == 0; });
}

const std::vector<TTestBenchClass>& TTestBenchClasses::Classes()
{
    return benchClasses();
}

std::vector<TTestBenchClass> TTestBenchClasses::ClassesOf(TTestBenchClassKind AKind)
{
    std::vector<TTestBenchClass> out;
    for (const auto& c : benchClasses())
        if (c.Kind == AKind)
            out.push_back(c);
    return out;
}
