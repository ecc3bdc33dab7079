#pragma once
#include "shell/base/fm_Low.h"
