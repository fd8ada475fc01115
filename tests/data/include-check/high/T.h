#pragma once
#include "R.h"
