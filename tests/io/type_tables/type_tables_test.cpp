// The lithology and formation types tables: writer, file reader, how a read
// table replaces a section's types, and the pasted table's merge.

#include "io/type_tables/type_tables.h"
#include "toolkit/random.h"

#include <QLocale>

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

using typetables::TableKind;

namespace {

// Follows lithology and formation types through tab-separated text and into a section. Types go
// out through writeTypeTable; a file comes in through readTypeTableFile as a TypeTable, which
// applyTypeTable puts into a section, with renameQuestion asked before that step and
// importNoticeText after it. Pasted text takes another path, through readPastedLithologies and
// mergePastedLithologies, with looser rules for widths and unfinished rows. The helpers build
// types and sections and flatten types into strings for comparison. Tests that change the default
// locale or the random source put them back, since both outlive a single test.
model::Lithology lith(const QString &name, const QString &type, model::Color colour, double width,
                      const QString &group = QString())
{
    model::Lithology t;
    t.name = name;
    t.type = type;
    t.kolor = colour;
    t.width = width;
    t.group = group;
    return t;
}

// The positions matter, because intervals refer to a type by its index here: 0 Conglomerate, 1
// Sandstone, 2 Siltstone, 3 Shale, 4 Gap. Gap is the one with an empty class, no group and a
// transparency, which are the things the text table cannot carry as they are.
std::vector<model::Lithology> defaultTypes()
{
    return {lith("Conglomerate", "siliciclastic", model::makeColor(128, 0, 0), 80, "conglomerates"),
            lith("Sandstone", "siliciclastic", model::makeColor(255, 128, 0), 65, "sandstones"),
            lith("Siltstone", "siliciclastic", model::makeColor(64, 0, 128), 50, "mudrocks"),
            lith("Shale", "siliciclastic", model::makeColor(51, 51, 51), 35, "mudrocks"),
            lith("Gap", "", model::makeColor(255, 255, 255, 255), 35)};
}

// Makes one interval for each entry of typeOfInterval, in that order. The indices are not held
// against the types, so a test can pass -1 or an index past the end on purpose.
model::Section withIntervals(std::vector<model::Lithology> types, std::vector<qint64> typeOfInterval,
                             QStringList formationNames = {})
{
    model::Section s;
    s.lithType = std::move(types);
    for (size_t i = 0; i < typeOfInterval.size(); ++i) {
        model::interval iv;
        iv.type = typeOfInterval[i];
        // value() gives an empty string past the end of the list, so a caller may leave out the
        // formation names or give fewer of them than there are intervals.
        iv.name = formationNames.value(qsizetype(i));
        iv.thickness = 1;
        s.intervals.push_back(iv);
    }
    return s;
}

// name|type|r,g,b|width for each type, to compare tables in one line.
QStringList describe(const std::vector<model::Lithology> &types)
{
    // The colour shows four components, the last being the transparency, so the built-in Gap reads
    // "Gap||255,255,255,255|35". The group is left out, and tests that care about it look at it
    // separately.
    QStringList out;
    for (const auto &t : types)
        out << QStringLiteral("%1|%2|%3,%4,%5,%6|%7")
                   .arg(t.name, t.type)
                   .arg(model::colorRed(t.kolor))
                   .arg(model::colorGreen(t.kolor))
                   .arg(model::colorBlue(t.kolor))
                   .arg(model::colorTransparency(t.kolor))
                   .arg(t.width);
    return out;
}

// Rows are numbered from 0. Gap's empty class is written as "_", and neither its transparency of
// 255 nor any group appears, so this text is not a full copy of the types it came from.
const char *const kDefaultTable = "No.\tLithology\tType\tRed\tGreen\tBlue\tWidth\n"
                                   "0\tConglomerate\tsiliciclastic\t128\t0\t0\t80\n"
                                   "1\tSandstone\tsiliciclastic\t255\t128\t0\t65\n"
                                   "2\tSiltstone\tsiliciclastic\t64\t0\t128\t50\n"
                                   "3\tShale\tsiliciclastic\t51\t51\t51\t35\n"
                                   "4\tGap\t_\t255\t255\t255\t35\n";

} // namespace

TEST(TypeTableWriter, WritesTheExactTables)
{
    EXPECT_EQ(typetables::writeTypeTable(defaultTypes(), TableKind::Lithology), QString(kDefaultTable));
    // A table without types is still written with its header, which is what tells a reader the
    // kind.
    EXPECT_EQ(typetables::writeTypeTable({}, TableKind::Formation),
              QStringLiteral("No.\tFormation\tType\tRed\tGreen\tBlue\tWidth\n"));

    // With a German default locale 37.5 must still be written with a point, since the file reader
    // refuses "37,5". The locale goes back before the comparison, so a failure cannot carry it
    // into other tests.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString fm = typetables::writeTypeTable(
        {lith("Upper", "", model::makeColor(1, 2, 3), 37.5), lith("Lower", " ", 0, 100)},
        TableKind::Formation);
    QLocale::setDefault(QLocale::c());
    // Only an empty class turns into "_"; the class of one blank is written as that blank.
    EXPECT_EQ(fm, QStringLiteral("No.\tFormation\tType\tRed\tGreen\tBlue\tWidth\n"
                                 "0\tUpper\t_\t1\t2\t3\t37.5\n"
                                 "1\tLower\t \t0\t0\t0\t100\n"));

    // A TAB or line end in a name or class cannot add fields or rows.
    const QString odd = typetables::writeTypeTable({lith("a\tb\r\nc", "x\ny", 0, 50)}, TableKind::Lithology);
    // CR LF counts as one line end and becomes one blank. The expected text starts with the line
    // end before the row, which shows that the row begins there and was not split.
    EXPECT_TRUE(odd.endsWith(QStringLiteral("\n0\ta b c\tx y\t0\t0\t0\t50\n")));
}

TEST(TypeTableFile, ExportedTableReadsBackOpaqueWithoutGroups)
{
    const auto table = typetables::readTypeTableFile(QByteArray(kDefaultTable));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->kind, TableKind::Lithology);
    // Gap comes back with an empty class, because the file reader turns "_" into nothing, and with
    // transparency 0 instead of 255, because the table has no column for it.
    EXPECT_EQ(describe(table->types),
              (QStringList{"Conglomerate|siliciclastic|128,0,0,0|80", "Sandstone|siliciclastic|255,128,0,0|65",
                           "Siltstone|siliciclastic|64,0,128,0|50", "Shale|siliciclastic|51,51,51,0|35",
                           "Gap||255,255,255,0|35"}));
    for (const auto &t : table->types)
        EXPECT_TRUE(t.group.isEmpty());
}

TEST(TypeTableFile, AcceptedShapes)
{
    // Kept without a line end so that each case can add its own: LF, CR LF or CR.
    const QByteArray lh = "No.\tLithology\tType\tRed\tGreen\tBlue\tWidth";
    const QByteArray fh = "No.\tFormation\tType\tRed\tGreen\tBlue\tWidth";
    // A row has seven fields or five. The short form lacks the class and the width, so "7, B, 10,
    // 20, 30" gives an empty class and width 50. The first field is never used as a position. A
    // header may also stand after rows, and then it sets the kind for the whole table, including
    // the rows above it.
    const struct {
        const char *what;
        QByteArray bytes;
        TableKind kind;
        QStringList types;
    } cases[] = {
        {"header alone", lh + "\n", TableKind::Lithology, {}},
        {"formation header alone", fh + "\n", TableKind::Formation, {}},
        {"no header is a lithology table", "0\tA\tx\t1\t2\t3\t40\n", TableKind::Lithology, {"A|x|1,2,3,0|40"}},
        {"five fields", lh + "\n7\tB\t10\t20\t30\n", TableKind::Lithology, {"B||10,20,30,0|50"}},
        {"widths clamped", lh + "\n0\ta\t_\t0\t0\t0\t0\n0\tb\t_\t0\t0\t0\t-5\n0\tc\t_\t0\t0\t0\t250\n"
                                "0\td\t_\t0\t0\t0\t37.5\n0\te\t_\t0\t0\t0\t1\n",
         TableKind::Lithology, {"a||0,0,0,0|1", "b||0,0,0,0|1", "c||0,0,0,0|100", "d||0,0,0,0|37.5", "e||0,0,0,0|1"}},
        {"numbers in No. ignored, class kept", lh + "\n5\tx\t12\t0\t0\t0\t9\n1\ty\t_\t0\t0\t0\t9\n",
         TableKind::Lithology, {"x|12|0,0,0,0|9", "y||0,0,0,0|9"}},
        {"last header decides", lh + "\n0\tA\t_\t0\t0\t0\t9\n" + fh + "\n", TableKind::Formation, {"A||0,0,0,0|9"}},
        {"no line end after the last row", fh + "\r\n0\tA\t_\t0\t0\t0\t9", TableKind::Formation, {"A||0,0,0,0|9"}},
        {"CR line ends", lh + "\r0\tA\t_\t0\t0\t0\t9\r", TableKind::Lithology, {"A||0,0,0,0|9"}},
        {"empty name", lh + "\n0\t\t_\t0\t0\t0\t9\n", TableKind::Lithology, {"||0,0,0,0|9"}},
        {"byte-order mark", "\xEF\xBB\xBF" + fh + "\n0\tA\t_\t0\t0\t0\t9\n", TableKind::Formation, {"A||0,0,0,0|9"}},
        {"Windows-1252 bytes", lh + "\n0\tK\xe4lk \x96 grau\t_\t1\t2\t3\t50\n", TableKind::Lithology,
         {"K\xc3\xa4lk \xe2\x80\x93 grau||1,2,3,0|50"}},
    };
    for (const auto &c : cases) {
        const auto table = typetables::readTypeTableFile(c.bytes);
        ASSERT_TRUE(table) << c.what;
        EXPECT_EQ(table->kind, c.kind) << c.what;
        // Comparing the whole list also checks the number of types, so a header taken for a row
        // would show up here.
        EXPECT_EQ(describe(table->types), c.types) << c.what;
    }
}

TEST(TypeTableFile, FaultyFilesAreRefusedWhole)
{
    const QByteArray lh = "No.\tLithology\tType\tRed\tGreen\tBlue\tWidth\n";
    // A sound row placed before the fault shows that the reader does not hand back the part it had
    // already understood.
    const QByteArray good = "0\tA\t_\t1\t2\t3\t50\n";
    // The number of fields is strict: a TAB after the width makes an eighth, empty field, and a
    // blank line is a row of the wrong shape. An empty file is refused although a header alone is
    // accepted. Colours outside 0 to 255 are refused, whereas a finite width outside its range is
    // moved into it.
    const struct {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"empty file", ""},
        {"blank line after the rows", lh + good + "\n"},
        {"six fields after a good row", lh + good + "1\tB\t_\t1\t2\t3\n"},
        {"eight fields", lh + "0\tA\t_\t1\t2\t3\t50\t\n"},
        {"header with a trailing TAB", "No.\tLithology\tType\tRed\tGreen\tBlue\tWidth\t\n"},
        {"colour not a number", lh + "0\tA\t_\tred\t2\t3\t50\n"},
        {"colour above 255", lh + "0\tA\t_\t256\t2\t3\t50\n"},
        {"negative colour", lh + "0\tA\t_\t-1\t2\t3\t50\n"},
        {"empty colour", lh + "0\tA\t_\t\t2\t3\t50\n"},
        {"width not a number", lh + "0\tA\t_\t1\t2\t3\twide\n"},
        {"width with a comma", lh + "0\tA\t_\t1\t2\t3\t37,5\n"},
        {"width not finite", lh + "0\tA\t_\t1\t2\t3\t1e999\n"},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(typetables::readTypeTableFile(c.bytes)) << c.what;
}

TEST(TypeTableApply, LithologyTableMustCoverEveryIndexInUse)
{
    model::Section s = withIntervals(defaultTypes(), {0, 3, 1});
    // A copy from before the call, to show that a refused table leaves the section's types as they
    // were.
    const model::Section before = s;
    typetables::TypeTable table{TableKind::Lithology, {lith("A", "", 0, 50), lith("B", "", 0, 50), lith("C", "", 0, 50)}};
    // The highest index in use decides, not the number of different types: three rows cover 0 to
    // 2, and the second interval needs 3. One more row is enough.
    EXPECT_FALSE(typetables::applyTypeTable(s, table)); // index 3 in use, three rows
    EXPECT_EQ(describe(s.lithType), describe(before.lithType));

    table.types.push_back(lith("D", "", 0, 50));
    EXPECT_TRUE(typetables::applyTypeTable(s, table));
    EXPECT_EQ(describe(s.lithType), describe(table.types));
    EXPECT_EQ(s.intervals[1].type, 3); // intervals keep their positions

    // An empty table leaves intervals without a type: refused while there are
    // intervals, taken by a section that has none.
    EXPECT_FALSE(typetables::applyTypeTable(s, {TableKind::Lithology, {}}));
    EXPECT_EQ(describe(s.lithType), describe(table.types));
    // The same empty table is taken here, since there is no interval whose index it would have to
    // cover.
    model::Section empty;
    empty.lithType = defaultTypes();
    EXPECT_TRUE(typetables::applyTypeTable(empty, {TableKind::Lithology, {}}));
    EXPECT_TRUE(empty.lithType.empty());
    EXPECT_EQ(empty.nLithologyTypes(), 0);
}

TEST(TypeTableApply, FormationTableRemapsIntervalsByName)
{
    // The lithology index is 0 throughout, because only the names matter here. "Lower" and "Upper"
    // are in the table, "Lost" is used twice without being there, and two intervals have no name.
    model::Section s = withIntervals(defaultTypes(), {0, 0, 0, 0, 0, 0},
                                     {"Lower", "", "Upper", "Lost", "Lost", ""});
    // "Upper" appears twice on purpose. Both rows stay in the section, and the interval of that
    // name gets the first, index 0.
    typetables::TypeTable table{TableKind::Formation,
                                {lith("Upper", "", model::makeColor(1, 1, 1), 20),
                                 lith("Lower", "", model::makeColor(2, 2, 2), 30),
                                 lith("Upper", "", model::makeColor(3, 3, 3), 40)}};
    // Counting up instead of drawing at random makes the new colour predictable and shows the
    // order of the calls: red, green, then blue.
    int next = 0;
    ASSERT_TRUE(typetables::applyTypeTable(s, table, [&] { return next++; }));
    QStringList names;
    for (const auto &t : s.FmType)
        names << t.name;
    // Missing names get one new type each, in order of first use from the
    // base; intervals without a name have no formation and get none.
    EXPECT_EQ(names, (QStringList{"Upper", "Lower", "Upper", "Lost"}));
    std::vector<qint64> fm;
    for (const auto &iv : s.intervals)
        fm.push_back(model::formationIndex(s, iv));
    // Both intervals named "Lost" share the one type added at index 3 after the table's three
    // rows, and the unnamed ones give -1.
    EXPECT_EQ(fm, (std::vector<qint64>{1, -1, 0, 3, 3, -1}));
    // A formation made for the section gets width 50, the same as a row without a width.
    EXPECT_EQ(s.FmType[3].width, 50);
    EXPECT_EQ(s.FmType[3].kolor, model::makeColor(0, 1, 2));
    // A formation table leaves the lithology types alone.
    EXPECT_EQ(s.lithType.size(), 5u);

    // Random components stay below 255.
    for (int i = 0; i < 1000; ++i) {
        const int c = typetables::randomComponent();
        ASSERT_TRUE(c >= 0 && c <= 254) << c;
    }
    // They come from the program's random source, so tests can script them.
    auto scripted = std::make_unique<toolkit::ScriptedRandom>();
    // These are the lowest, the middle and the highest number below 1. The results fit 255 times
    // the number with the fraction cut off: 0.5 gives 127.5 and so 127, and the last stays just
    // under 255 and gives 254.
    scripted->reals = {0.0, 0.5, std::nextafter(1.0, 0.0)};
    toolkit::setRandomSource(std::move(scripted));
    EXPECT_EQ(typetables::randomComponent(), 0);
    EXPECT_EQ(typetables::randomComponent(), 127);
    EXPECT_EQ(typetables::randomComponent(), 254);
    // Taken out again so that later tests do not draw from a script whose three numbers are used
    // up.
    toolkit::setRandomSource(nullptr);
}

TEST(TypeTableNames, LetterCaseCountsNowhereAsInTheRestOfTheProgram)
{
    // A formation table's names find the intervals' names in any letter case.
    model::Section s = withIntervals(defaultTypes(), {0, 0}, {"mancos", "MANCOS"});
    ASSERT_TRUE(typetables::applyTypeTable(
        s, {TableKind::Formation, {lith("Mancos", "", model::makeColor(1, 1, 1), 20)}}));
    // A single type means that neither spelling was treated as missing and given a type of its
    // own.
    EXPECT_EQ(s.FmType.size(), 1u);
    EXPECT_EQ(s.intervals[0].FMType, 0);
    EXPECT_EQ(s.intervals[1].FMType, 0);

    // A pasted type updates the type of its name in another letter case.
    model::Section t = withIntervals(defaultTypes(), {1});
    typetables::mergePastedLithologies(t, {lith("SANDSTONE", "x", model::makeColor(9, 9, 9), 70)});
    // The section's own spelling of the name stays, while class, colour and width come from the
    // pasted row. The other four types go because no interval uses them, so Sandstone moves from
    // index 1 to 0.
    EXPECT_EQ(describe(t.lithType), QStringList{"Sandstone|x|9,9,9,0|70"});

    // Header lines in another letter case are still the headers.
    EXPECT_TRUE(typetables::readPastedLithologies(
        QStringLiteral("no.\tlithology\ttype\tred\tgreen\tblue\twidth\n0\tA\t_\t1\t2\t3\t50\n")));
    const auto file = typetables::readTypeTableFile(
        "NO.\tFORMATION\tTYPE\tRED\tGREEN\tBLUE\tWIDTH\n0\tA\t_\t1\t2\t3\t50\n");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->kind, TableKind::Formation);
}

TEST(PastedLithologies, EveryLineEndReadsTheSame)
{
    const QString lf = QString(kDefaultTable);
    const auto fromLf = typetables::readPastedLithologies(lf);
    ASSERT_TRUE(fromLf);
    // Here the pasted reader differs from the file reader, which turns "_" into an empty class.
    EXPECT_EQ(describe(*fromLf)[4], QStringLiteral("Gap|_|255,255,255,0|35")); // "_" kept
    QString crlf = lf;
    crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    QString cr = lf;
    cr.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    QString unfinished = lf;
    // Removes the last line end. The final row has all its fields, so it must still count.
    unfinished.chop(1);
    for (const QString &text : {crlf, cr, unfinished}) {
        const auto read = typetables::readPastedLithologies(text);
        ASSERT_TRUE(read);
        EXPECT_EQ(describe(*read), describe(*fromLf));
    }
}

TEST(PastedLithologies, ShapesAndRefusals)
{
    // Has no line end, which matters below: the header alone is refused, but accepted once a line
    // end follows it.
    const QString h = QStringLiteral("No.\tLithology\tType\tRed\tGreen\tBlue\tWidth");
    // Accepted: header alone with a line end; one unfinished row; unbounded widths;
    // an unfinished last row of the wrong shape is dropped.
    EXPECT_EQ(typetables::readPastedLithologies(h + "\n")->size(), 0u);
    // The width 150 stays as given, where the file reader would make it 100, and the "x" in the
    // first column does no harm.
    EXPECT_EQ(describe(*typetables::readPastedLithologies(h + "\nx\tA\t_\t1\t2\t3\t150")),
              QStringList{"A|_|1,2,3,0|150"});
    // The last line has two fields and no line end, so it is dropped without spoiling the row
    // before it. The width 0 is kept too.
    EXPECT_EQ(describe(*typetables::readPastedLithologies(h + "\n0\tA\ts\t1\t2\t3\t0\n0\tB")),
              QStringList{"A|s|1,2,3,0|0"});

    const QString row = QStringLiteral("0\tA\t_\t1\t2\t3\t50");
    // Dropping applies only to an unfinished row of the wrong shape. The last text here also lacks
    // its line end, but it has all seven fields, so its width "inf" is judged and the whole paste
    // refused. A blank line is refused both before and after the row, and so is a formation
    // header, since only lithologies can be pasted.
    for (const QString &text : {QString(), h, " " + h + "\n", h + "\n\n" + row,
                                h + "\n" + row + "\n\n", h + "\n" + row + "\t\n",
                                QStringLiteral("No.\tFormation\tType\tRed\tGreen\tBlue\tWidth\n") + row,
                                h + "\n0\tA\t_\t300\t2\t3\t50\n", h + "\n0\tA\t_\t1\t2\t3\tx\n",
                                h + "\n0\tA\t_\t1\t2\t3\tinf"}) {
        EXPECT_FALSE(typetables::readPastedLithologies(text)) << text.toStdString();
    }
}

TEST(PastedLithologies, MergeDropsUnusedTypesAndRenumbers)
{
    // The first type unused, the second used by interval 1: after pasting a row
    // of the second's name, it is type 0 with the pasted values.
    model::Section s = withIntervals({lith("Unused", "x", 0, 10), lith("Used", "old", 0, 20, "grp")}, {1});
    typetables::mergePastedLithologies(s, {lith("Used", "new", model::makeColor(9, 8, 7), 150)});
    EXPECT_EQ(describe(s.lithType), QStringList{"Used|new|9,8,7,0|150"});
    EXPECT_EQ(s.lithType[0].group, QStringLiteral("grp"));
    EXPECT_EQ(s.intervals[0].type, 0);

    // Several used types with unused ones between them keep their lithologies;
    // an unused type of a pasted name is replaced by the pasted one at the end;
    // a name pasted twice ends as one type with the last row's values.
    // Each kept type keeps its filter flag.
    model::Section t = withIntervals(defaultTypes(), {3, 1, 3, 4});
    // There is one flag for each type, not for each interval, in spite of the name. Only Shale's
    // is false, so it can be followed to its new place.
    t.filterIntervals = {true, true, true, false, true};
    const model::TypeIndexMap map =
        typetables::mergePastedLithologies(t, {lith("Conglomerate", "c", 0, 1), lith("New", "n", 0, 2),
                                               lith("Shale", "s", 0, 3), lith("New", "m", 0, 4)});
    // The map goes from old index to new, with -1 for a dropped type. Conglomerate gives -1
    // although a type of that name exists afterwards, because the pasted one is a new type at
    // index 3 and not the old one moved.
    EXPECT_EQ(map, (model::TypeIndexMap{-1, 0, -1, 1, 2}));
    // The flags of Sandstone, Shale and Gap move along with their types, and the two types added
    // at the end start as true.
    EXPECT_EQ(t.filterIntervals, (std::vector<bool>{true, false, true, true, true}));
    // The kept types come first in their old order, then the new ones in pasted order. Gap was not
    // pasted, so it keeps its transparency. "New" takes its place from its first row and its
    // values, class m and width 4, from the second.
    EXPECT_EQ(describe(t.lithType),
              (QStringList{"Sandstone|siliciclastic|255,128,0,0|65", "Shale|s|0,0,0,0|3",
                           "Gap||255,255,255,255|35", "Conglomerate|c|0,0,0,0|1", "New|m|0,0,0,0|4"}));
    std::vector<qint64> types;
    for (const auto &iv : t.intervals)
        types.push_back(iv.type);
    // The old indices 3, 1, 3, 4 sent through the map.
    EXPECT_EQ(types, (std::vector<qint64>{1, 0, 1, 2}));

    // Without intervals the table becomes exactly the pasted one.
    model::Section none;
    none.lithType = defaultTypes();
    typetables::mergePastedLithologies(none, {lith("B", "", 0, 5), lith("A", "", 0, 6)});
    // No interval uses a default type, so none is kept, and the pasted order, B before A, is not
    // sorted.
    EXPECT_EQ(describe(none.lithType), (QStringList{"B||0,0,0,0|5", "A||0,0,0,0|6"}));
}

// A width outside 1..100 is moved into it, as every reader of the table has
// done, but never without a word: the import names each such type.
TEST(TypeTableFile, ClampedWidthsAreNamedBounded)
{
    const QByteArray lh = "No.\tLithology\tType\tRed\tGreen\tBlue\tWidth\n";
    const QByteArray fh = "No.\tFormation\tType\tRed\tGreen\tBlue\tWidth\n";
    // Eight rows, of which seven lie outside the range; only "d" with 37.5 is inside. The notice
    // therefore names five and counts two more. The values 100.5 and 0.99 lie just past each end.
    const QByteArray many = lh + "0\ta\t_\t0\t0\t0\t0\n0\tb\t_\t0\t0\t0\t-5\n0\tc\t_\t0\t0\t0\t250\n"
        + "0\td\t_\t0\t0\t0\t37.5\n0\te\t_\t0\t0\t0\t100.5\n0\tf\t_\t0\t0\t0\t0.99\n"
        + "0\tg\t_\t0\t0\t0\t1e3\n0\th\t_\t0\t0\t0\t1e-3\n";
    // The ends 1 and 100 themselves count as inside. Blanks around a number are accepted and do
    // not appear in the message. A name of 500 characters is cut to 39 and an ellipsis, 40 in all.
    // An empty text means that there is nothing to tell.
    const struct {
        const char *what;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"every width within", lh + "0\ta\t_\t0\t0\t0\t1\n0\tb\t_\t0\t0\t0\t100\n0\tc\t_\t0\t0\t0\t37.5\n",
         QString()},
        {"one", fh + "0\tMancos\t_\t0\t0\t0\t238.61\n0\tDakota\t_\t0\t0\t0\t40\n",
         "The formation types were imported, but 1 width lay outside 1 to 100 and was changed: "
         "\"Mancos\" from 238.61 to 100."},
        {"two", lh + "0\tSand\t_\t0\t0\t0\t0.3\n0\tReef\t_\t0\t0\t0\t 238.61 \n",
         "The lithology types were imported, but 2 widths lay outside 1 to 100 and were changed: "
         "\"Sand\" from 0.3 to 1 and \"Reef\" from 238.61 to 100."},
        {"more than five", many,
         "The lithology types were imported, but 7 widths lay outside 1 to 100 and were changed: "
         "\"a\" from 0 to 1, \"b\" from -5 to 1, \"c\" from 250 to 100, \"e\" from 100.5 to 100, "
         "\"f\" from 0.99 to 1 and 2 more."},
        {"a long name is cut", lh + "0\t" + QByteArray(500, 'x') + "\t_\t0\t0\t0\t0\n",
         "The lithology types were imported, but 1 width lay outside 1 to 100 and was changed: \""
             + QString(39, u'x') + QChar(0x2026) + "\" from 0 to 1."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const auto table = typetables::readTypeTableFile(c.bytes);
        ASSERT_TRUE(table);
        model::Section applied;
        // The table is applied first because the notice speaks of a finished import and is given
        // the section as it stands afterwards. The widths in the table's types are already moved,
        // so the table must also carry the ones the file gave.
        ASSERT_TRUE(typetables::applyTypeTable(applied, *table));
        EXPECT_EQ(typetables::importNoticeText(*table, applied).toStdString(), c.text.toStdString());
    }
}

// Intervals keep their lithology index, so a table in another order renames
// what they show: the import asks first, naming each change with how many
// intervals show it.
TEST(TypeTableApply, RenamesByPositionAreNamedBeforehand)
{
    const std::vector<model::Lithology> otherOrder = {
        lith("Sandstone", "", 0, 50), lith("Shale", "", 0, 50), lith("Siltstone", "", 0, 50),
        lith("Conglomerate", "", 0, 50), lith("Gap", "", 0, 50)};
    std::vector<model::Lithology> manyNames;
    // Eight names, later set against the same names in reverse, so that each index changes its
    // name: N0 to N7, N1 to N6 and so on.
    for (int i = 0; i < 8; ++i)
        manyNames.push_back(lith(QStringLiteral("N%1").arg(i), "", 0, 50));
    // In the first case index 0 is used three times and 1 twice, which makes five intervals; 2 and
    // 4 are in use too but keep their names. An index outside the section's table shows as an
    // empty old name, and -1 is not counted. With eight changes, the three not named cover 2, 1
    // and 3 intervals, hence "3 more in 6". A table that does not cover the intervals raises no
    // question, since applying it is refused anyway.
    const struct {
        const char *what;
        model::Section section;
        typetables::TypeTable table;
        QString message; // empty: no question
        QString explanation;
    } cases[] = {
        {"another order",
         withIntervals(otherOrder, {0, 1, 0, 2, 4, 1, 0}),
         {TableKind::Lithology, defaultTypes()},
         "These lithology types change the lithology name of 5 intervals.",
         "Intervals keep the place of their lithology in the table, so these names change: "
         "\"Sandstone\" \u2192 \"Conglomerate\" in 3 intervals and \"Shale\" \u2192 \"Sandstone\" in 2 "
         "intervals. Click Cancel to leave the section as it is."},
        {"the same names in another letter case",
         withIntervals(defaultTypes(), {0, 1, 3}),
         {TableKind::Lithology,
          {lith("CONGLOMERATE", "", 0, 50), lith("sandstone", "", 0, 50), lith("x", "", 0, 50),
           lith("Shale", "", 0, 50)}},
         {},
         {}},
        {"an index the section's table lacks",
         withIntervals({lith("A", "", 0, 50)}, {2, -1}),
         {TableKind::Lithology, {lith("A", "", 0, 50), lith("B", "", 0, 50), lith("C", "", 0, 50)}},
         "These lithology types change the lithology name of 1 interval.",
         "Intervals keep the place of their lithology in the table, so these names change: \"\" \u2192 "
         "\"C\" in 1 interval. Click Cancel to leave the section as it is."},
        {"more than five changes",
         withIntervals(manyNames, {0, 1, 2, 3, 4, 5, 5, 6, 7, 7, 7}),
         {TableKind::Lithology, std::vector<model::Lithology>(manyNames.rbegin(), manyNames.rend())},
         "These lithology types change the lithology name of 11 intervals.",
         "Intervals keep the place of their lithology in the table, so these names change: \"N0\" \u2192 "
         "\"N7\" in 1 interval, \"N1\" \u2192 \"N6\" in 1 interval, \"N2\" \u2192 \"N5\" in 1 interval, "
         "\"N3\" \u2192 \"N4\" in 1 interval, \"N4\" \u2192 \"N3\" in 1 interval and 3 more in 6 "
         "intervals. Click Cancel to leave the section as it is."},
        {"a formation table",
         withIntervals(otherOrder, {0, 1}, {"A", "B"}),
         {TableKind::Formation, {lith("B", "", 0, 50), lith("A", "", 0, 50)}},
         {},
         {}},
        {"a table that does not cover the intervals",
         withIntervals(otherOrder, {0, 4}),
         {TableKind::Lithology, {lith("X", "", 0, 50)}},
         {},
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Two steps: the first collects the changes without touching the section, the second turns
        // them into the question, or into nothing if there are none.
        const auto question = typetables::renameQuestion(
            typetables::lithologyNameChanges(c.section, c.table));
        // An assertion rather than an expectation, because the lines below read the question's
        // contents.
        ASSERT_EQ(question.has_value(), !c.message.isEmpty());
        if (!question)
            continue;
        EXPECT_EQ(question->message.toStdString(), c.message.toStdString());
        EXPECT_EQ(question->explanation.toStdString(), c.explanation.toStdString());
    }
}

// Formations the table lacks get a colour the user did not give: the import
// names them afterwards, a few and the rest counted.
TEST(TypeTableApply, FormationsMadeForTheSectionAreNamed)
{
    const typetables::TypeTable table{TableKind::Formation, {lith("Dakota", "", 0, 50)}};
    // Names are compared without regard to letter case, so "dakota" is not missing, and an empty
    // name is no formation. A formation used twice counts once: the last case has F1 in two
    // intervals and still reports seven, five by name and two counted.
    const struct {
        const char *what;
        QStringList formations;
        QString text;
    } cases[] = {
        {"none", {"Dakota", "", "dakota"}, {}},
        {"one",
         {"Dakota", "Mancos", "Mancos"},
         "The formation types were imported, but the table lacks 1 formation of the section, which was "
         "given a random colour: \"Mancos\"."},
        {"more than five",
         {"F1", "F2", "Dakota", "F3", "F4", "F5", "F6", "F1", "F7"},
         "The formation types were imported, but the table lacks 7 formations of the section, which were "
         "given random colours: \"F1\", \"F2\", \"F3\", \"F4\", \"F5\" and 2 more."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // One interval for each name, all with lithology 0, since only the formations matter here.
        model::Section s = withIntervals(defaultTypes(), std::vector<qint64>(size_t(c.formations.size()), 0),
                                         c.formations);
        // A constant in place of the random numbers keeps the run repeatable. The call must come
        // before the notice, which reports on formations that applying the table has added.
        ASSERT_TRUE(typetables::applyTypeTable(s, table, [] { return 9; }));
        EXPECT_EQ(typetables::importNoticeText(table, s).toStdString(), c.text.toStdString());
    }
}
