#pragma once
// Writes a section as the tab-separated section data table: the version-3
// interval header in the section's unit, one 29-column row per interval from
// the base upward and, when there are samples, an empty line, the sample
// header and one row per sample.
//
// The text is what File > Open reads back: every number in the C locale,
// every line ended by LF, and no field able to break a row (a TAB becomes a
// blank; line ends become "|" in notes and descriptions, a blank elsewhere).
//
// A change to the table's format (a header text, a column, how a cell is
// written or read) must be covered by the round-trip test
// tests/io/section_table/section_table_roundtrip_test.cpp (SectionTableRoundTrip):
// extend its generated sections to the new case and keep it passing.

#include "model/section.h"
#include "toolkit/save_file.h"

#include <QByteArray>
#include <QString>

namespace sectiontable {

/// Sets every interval's kolor to the colour of its lithology type, all 32
/// bits. An interval whose type lies outside the lithology types keeps its own.
void refreshIntervalColours(model::Section &s);

/// The section as the section data table, built from the section as it stands:
/// as the UTF-8 bytes of a file, and as text.
QByteArray formatDataTableUtf8(const model::Section &s);
QString formatDataTable(const model::Section &s);

/// The size a chunk grows to before it is handed on (whole lines: a chunk
/// ends with the line that reaches it).
inline constexpr qsizetype kChunkBytes = 256 * 1024;
/// The same bytes as formatDataTableUtf8, handed to `sink` in chunks of
/// about kChunkBytes as the table is built, so that a save of a million
/// intervals never holds the whole table. False when the sink refused a
/// chunk.
bool formatDataTableChunks(const model::Section &s, const toolkit::ChunkSink &sink);

/// What Save Data and Copy Section write: refreshes the interval colours, then
/// formats the table.
QByteArray writeDataTableUtf8(model::Section &s);
/// The same as text.
QString writeDataTable(model::Section &s);
/// The same in chunks, for Save Data.
bool writeDataTableChunks(model::Section &s, const toolkit::ChunkSink &sink);

} // namespace sectiontable
