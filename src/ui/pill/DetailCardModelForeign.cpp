#include "DetailCardModelForeign.h"
