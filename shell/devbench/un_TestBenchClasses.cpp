/*
 * Keeps one process-wide list of class descriptions plus a hash from case-folded name to list
 * position. The Register functions fill in a description and pass it to benchAdd, which overwrites
 * or appends; Unregister removes from the list and rebuilds the hash. Both containers must change
 * together, since a position in the hash is used to index the list unchecked.
 */
#include "un_TestBenchClasses.h"
#include "core/data/dm_Basic.h"
#include <QHash>

namespace {
std::vector<TTestBenchClass>& benchClasses()
{
    // Created on first call, so registering from another file's static initialiser also works.
    static std::vector<TTestBenchClass> classes;
    return classes;
}

// Each class name's place in the list, by its case-folded name: every subsystem
// registers its classes at start-up, and a search through the list for each
// one made the start-up quadratic in their number.
QHash<QString, size_t>& benchIndex()
{
    static QHash<QString, size_t> index;
    return index;
}

void benchAdd(TTestBenchClass AClass)
{
    auto& classes = benchClasses();
    auto& index = benchIndex();
    QString key = AClass.ClassName.toCaseFolded();
    // A known name keeps its position: with A and B at 0 and 1, registering "a" again overwrites
    // slot 0 and B stays at 1.
    if (const auto at = index.constFind(key); at != index.cend()) {
        classes[*at] = std::move(AClass);
        return;
    }
    // The size is taken before the push, so it equals the new entry's position.
    index.insert(std::move(key), classes.size());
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
    auto& index = benchIndex();
    // Erasing shifts later entries down: removing B from A, B, C moves C from 2 to 1, so old
    // positions can't be kept.
    index.clear();
    for (size_t i = 0; i < classes.size(); ++i)
        index.insert(classes[i].ClassName.toCaseFolded(), i);
}

const std::vector<TTestBenchClass>& TTestBenchClasses::Classes()
{
    // This is the live list; registering or unregistering while iterating over it can invalidate
    // the iterators.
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
