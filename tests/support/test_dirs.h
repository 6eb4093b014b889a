#pragma once
// Paths tests share: the source tree (fixtures) and the build tree (tools built with the project).
#include <QString>

namespace testdirs {
QString sourceDir();   // the repository root
QString binaryDir();   // the CMake build directory
QString fixture(const QString& relative);  // a file under tests/fixtures
}
