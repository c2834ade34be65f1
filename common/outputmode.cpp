/*
 * Holds the current report mode, which starts as the table.
 */
#include "common/outputmode.h"

int32_t outputMode = OutputTable;
