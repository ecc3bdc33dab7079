#pragma once
// The sales indicators in their order, for the windows that offer them.
#include "core/types/un_Types.h"
#include <QList>

// The colours come as stored: the class library's colour value ($00BBGGRR),
// turned into colours here; a null colour stays invalid.
QList<TSalesIndicator> LoadSalesIndicators();
