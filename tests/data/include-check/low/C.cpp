#include "C.h"
#include "H.h"
