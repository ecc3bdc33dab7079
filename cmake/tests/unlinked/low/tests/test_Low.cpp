/*
 * Sums High() and Mid() in TestLow(), using both headers.
 */
#include "high/un_High.h"
#include "mid/un_Mid.h"
int TestLow() { return High() + Mid(); }
