#pragma once
// A two-dimensional matrix of values, rows first, indexes from 0.
#include <QVector>
#include <cstdint>

template <class T>
struct TGenericMatrix {
    std::uint32_t FRowCount = 0;
    std::uint32_t FColCount = 0;
    QVector<QVector<T>> Matrix;

    // New rows get the current number of columns, then every row gets the new
    // number of columns; existing cells keep their values.
    void SetSize(std::uint32_t ARowCount, std::uint32_t AColCount)
    {
        Matrix.resize(qsizetype(ARowCount), QVector<T>(qsizetype(FColCount)));
        for (auto& row : Matrix)
            row.resize(qsizetype(AColCount));
        FRowCount = ARowCount;
        FColCount = AColCount;
    }
    std::uint32_t RowCount() const { return FRowCount; }
    std::uint32_t ColCount() const { return FColCount; }
};
