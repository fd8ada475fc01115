#pragma once
#include "DPrivate.h"
