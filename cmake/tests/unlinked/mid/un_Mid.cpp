/*
 * Defines Mid() as 1, so Low() gives High() + 1.
 */
#include "un_Mid.h"
int Mid() { return 1; }
