/*
 * Takes both roots from environment variables, falling back to the current directory when one is
 * unset.
 */
#include "test_dirs.h"

#include <QDir>

namespace testdirs {
QString sourceDir() { return qEnvironmentVariable("BRINZOLA_SOURCE_DIR", QDir::currentPath()); }
QString binaryDir() { return qEnvironmentVariable("BRINZOLA_BINARY_DIR", QDir::currentPath()); }
QString fixture(const QString& relative) { return sourceDir() + "/tests/fixtures/" + relative; }
}
