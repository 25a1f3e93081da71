#include "statistics/StatisticsModule.h"

#include "statistics/StatisticsWindow.h"

// Unmangled, so the program finds it by the name in kStatisticsModuleEntry.
extern "C" Q_DECL_EXPORT QWidget*
tessaroCreateStatisticsWindow(tessaro::StatisticsWindowServices* services) {
    return new tessaro::StatisticsWindow(*services);
}
