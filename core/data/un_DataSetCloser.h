#pragma once
// Closes a dataset on every way out of a scope, also when reading it raises:
//
//   TDataSetCloser closer{q};
//   q.Open();
//   for (q.First(); !q.Eof(); q.Next()) ...
#include "platform/data/DataSet.h"

struct TDataSetCloser {
    db::DataSet& DataSet;
    ~TDataSetCloser() { DataSet.Close(); }
};
