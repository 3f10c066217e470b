#pragma once
// Helpers shared by the core and the widget tests.

#include <QString>

namespace testsupport {

// Path of a file under tests/fixtures.
QString fixturePath(const QString &name);
// Reads a whole fixture file as bytes.
QByteArray readFixture(const QString &name);

} // namespace testsupport
