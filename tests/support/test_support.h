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

// The longest number in the text, counted in significant digits ("0.000125"
// and "125000" have 3), and that number: an export that lets binary noise
// through shows "221.99999999999997" (17).
std::pair<int, QString> longestNumber(const QByteArray &text);

} // namespace testsupport
