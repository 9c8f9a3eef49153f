#pragma once

#include "ReportBuilders.h"

namespace dovra {

// The vehicle register (landscape, 20 ruled rows, running number).
GridReportForm TFmPrCarAdd();
// Each vehicle's latest inspection period (portrait, 40 ruled rows).
GridReportForm TFmPrGumsaCheck();

} // namespace dovra
