#pragma once
#include "P.h"
