#pragma once
// Helpers shared by the core and the widget tests.

#include <QString>
#include <QStringList>

#include <utility>

namespace testsupport {

// Path of a file under tests/fixtures.
QString fixturePath(const QString &name);
// Reads a whole fixture file as bytes.
QByteArray readFixture(const QString &name);

// Runs an outside checking tool (qpdf, pdftotext, xmllint, ...) and gives
// its exit code and standard output; -1 when it did not run to its end
// within 30 seconds.
std::pair<int, QString> runTool(const QString &program, const QStringList &args);

} // namespace testsupport
