#pragma once
#include "D.h"
