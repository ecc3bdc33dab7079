#pragma once
// The database the calls consoles' benchmarks share: a fresh back office
// with the calls fixture's four companies of 500 line numbers each, filled
// further by Fill; and the raw side's handle on it, opened as the engine
// opens it (un_RawDatabase.h).
//
//   static orvotest::ScopedFreshDatabase* db = bench::NewCallsDatabase([](db::Connection& s, orvotest::CallsFixture& f, const auto&) {
//       f.AddCalls(1000, orvotest::CallState::Orphaned);
//   });
#include "database/BackOfficeDatabase.h"
#include "testing/CallsFixture.h"
#include "testing/FreshDatabase.h"
#include "un_RawDatabase.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace bench {

using TCallsFill = std::function<void(db::Connection& Session, orvotest::CallsFixture& Fixture, const orvotest::CallsFixture::Made& Made)>;

inline orvotest::ScopedFreshDatabase* NewCallsDatabase(const TCallsFill& Fill)
{
    RegisterBackOfficeDatabase();
    auto* d = new orvotest::ScopedFreshDatabase();
    orvotest::CallsFixture fixture(d->Session());
    const orvotest::CallsFixture::Made made = fixture.Make({.Companies = 4, .LinesPerOffice = 500});
    Fill(d->Session(), fixture, made);
    return d;
}

// The IDs of a console's "1,2,3" list, as the raw side binds them.
inline QList<int> RawIdList(const QString& Text)
{
    QList<int> ids;
    for (const QString& id : Text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        ids << id.toInt();
    return ids;
}

// "?, ?, ?": Count placeholders of an ID list.
inline QString RawPlaceholders(int Count)
{
    QStringList marks;
    for (int i = 0; i < Count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

} // namespace bench
