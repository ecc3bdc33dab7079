#include "fm_Low.h"
#include "shell/startup/fm_High.h"
