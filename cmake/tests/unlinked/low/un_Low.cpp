/*
 * Adds Mid() and High() in Low(), using both headers.
 */
#include "mid/un_Mid.h"
#include "high/un_High.h"
int Low() { return Mid() + High(); }
