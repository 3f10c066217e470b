// The types-table readers on arbitrary bytes: the file reader, the pasted
// table, and applying or merging what they accept into a small section. A
// table the file reader accepts must write back and read again the same, but
// for widths, which are written to 15 significant digits; the first table
// written is the one every later export writes.

#include "io/type_tables/type_tables.h"
#include "toolkit/numbers.h"
#include "toolkit/text.h"

#include <cstddef>
#include <cstdint>

namespace {

model::Section smallSection()
{
    model::Section s;
    for (int i = 0; i < 4; ++i) {
        model::Lithology t;
        t.name = QStringLiteral("T%1").arg(i);
        s.lithType.push_back(t);
    }
    const qint64 types[] = {3, 0, 3, 1, 7};
    const char *formations[] = {"A", "", "B", "A", "C"};
    for (int i = 0; i < 5; ++i) {
        model::interval iv;
        iv.type = types[i];
        iv.name = QString::fromLatin1(formations[i]);
        s.intervals.push_back(iv);
    }
    return s;
}

// `b` is `a` written and read again.
bool sameTypes(const std::vector<model::Lithology> &a, const std::vector<model::Lithology> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name || a[i].type != b[i].type || a[i].kolor != b[i].kolor
            || toolkit::decimalRounded(a[i].width) != b[i].width)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    if (const auto table = typetables::readTypeTableFile(bytes)) {
        const QString text = typetables::writeTypeTable(table->types, table->kind);
        const auto again = typetables::readTypeTableFile(text.toUtf8());
        if (!again || again->kind != table->kind || !sameTypes(table->types, again->types)
            || typetables::writeTypeTable(again->types, again->kind) != text)
            __builtin_trap();
        model::Section s = smallSection();
        const model::Section before = s;
        const auto renames = typetables::lithologyNameChanges(s, *table);
        const auto question = typetables::renameQuestion(renames);
        if (question.has_value() == renames.empty()
            || (question && question->message.size() + question->explanation.size() > 2000))
            __builtin_trap();
        const bool applied = typetables::applyTypeTable(s, *table, [] { return 7; });
        if (applied && table->kind == typetables::TableKind::Formation) {
            // Every interval names a formation type of the new table.
            for (const model::interval &iv : s.intervals)
                if (iv.FMType < 0 || iv.FMType >= qint64(s.FmType.size()))
                    __builtin_trap();
        }
        // The question counts exactly the intervals whose lithology name changed.
        qint64 renamed = 0;
        for (size_t i = 0; i < s.intervals.size(); ++i) {
            const qint64 t = s.intervals[i].type;
            const auto name = [t](const model::Section &in) {
                return t >= 0 && t < in.nLithologyTypes() ? in.lithType[size_t(t)].name : QString();
            };
            renamed += !toolkit::sameText(name(before), name(s));
        }
        qint64 asked = 0;
        for (const typetables::NameChange &c : renames)
            asked += c.intervals;
        if (renamed != asked)
            __builtin_trap();
        // Every width the reader changed, every line of bytes it could not
        // read and every formation made for the section is told, in a message
        // of bounded length; a written table holds no width to change.
        const QString changed = typetables::importNoticeText(*table, s);
        const bool nothingToTell = table->clampedWidths.empty() && table->replacedBytes.lineCount == 0
            && (table->kind != typetables::TableKind::Formation || s.FmType.size() == table->types.size());
        if (table->clampedWidths.size() > table->types.size() || changed.isEmpty() != nothingToTell
            || changed.size() > 1000 || !again->clampedWidths.empty())
            __builtin_trap();
    }

    if (auto pasted = typetables::readPastedLithologies(QString::fromUtf8(bytes))) {
        model::Section s = smallSection();
        typetables::mergePastedLithologies(s, std::move(*pasted));
        for (size_t i = 0; i + 1 < s.intervals.size(); ++i) {
            // Intervals that named a type still name one.
            const qint64 t = s.intervals[i].type;
            if (t < 0 || t >= qint64(s.lithType.size()))
                __builtin_trap();
        }
    }
    return 0;
}
