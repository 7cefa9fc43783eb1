#include "DetailCardModelForeign.h"

#include "moc_DetailCardModelForeign.cpp"
