#include "H.h"
#include "../low/C.h"
