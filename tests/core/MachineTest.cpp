#include "tests/core/CoreTestSupport.h"
