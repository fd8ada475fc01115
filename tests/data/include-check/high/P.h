#pragma once
#include "Q.h"
