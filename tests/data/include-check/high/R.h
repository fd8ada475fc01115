#pragma once
#include "S.h"
