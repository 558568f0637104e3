#include "core/dialog_abs.h"

DialogAbs* DialogService = nullptr;
