#pragma once
#include "T.h"
