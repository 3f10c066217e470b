#include "toolkit/logging.h"

// Each category is defined once, here.
Q_LOGGING_CATEGORY(lcToolkit, "bv.toolkit")
Q_LOGGING_CATEGORY(lcModel, "bv.model")
Q_LOGGING_CATEGORY(lcIo, "bv.io")
Q_LOGGING_CATEGORY(lcPlot, "bv.plot")
Q_LOGGING_CATEGORY(lcImport, "bv.import")
Q_LOGGING_CATEGORY(lcExport, "bv.export")
Q_LOGGING_CATEGORY(lcThickness, "bv.thickness")
Q_LOGGING_CATEGORY(lcApp, "bv.app")
