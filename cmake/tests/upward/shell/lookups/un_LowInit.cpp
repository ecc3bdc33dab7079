#include "shell/startup/fm_High.h"
