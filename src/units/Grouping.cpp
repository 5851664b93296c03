#include "units/Grouping.h"

// The record is plain data; this unit keeps the one-pair-per-class layout.
