/*
 * Carries a section's drawing switches, ragged-edge numbers, lithology types and word lists to and
 * from a line-based text file. Saving goes from savePreferences through writePreferences, which
 * formats everything in memory before the disk is touched. Loading goes from loadPreferences
 * through readPreferencesFile to readPreferences, where one LineCursor hands out the lines in
 * order and a refusal travels back up as text. Writer and reader each spell out the layout, so a
 * value added, removed or moved in one needs the same change in the other.
 */
#include "io/type_tables/preferences.h"

#include "toolkit/logging.h"
#include "toolkit/numbers.h"
#include "toolkit/open_file.h"
#include "toolkit/save_file.h"
#include "toolkit/text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <new>

namespace typetables {

namespace {

// The only part of the first line that is compared: readPreferences cuts it at the first blank, so
// a header with another version number after this word is accepted too.
const QString kHeaderWord = QStringLiteral("BrevanVadiZar");
const QString kHeader = QStringLiteral("BrevanVadiZar 2.0 Prefs Format");

QString boolText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

// Pads with zeros, so 7 becomes "007"; parseColourText cuts the field by position and depends on
// this width.
QString threeDigits(int value) { return QStringLiteral("%1").arg(value, 3, 10, QLatin1Char('0')); }

// Joins the components without separators: 255, 128, 0 and 0 give "255128000000".
QString colourText(model::Color c)
{
    return threeDigits(model::colorRed(c)) + threeDigits(model::colorGreen(c))
        + threeDigits(model::colorBlue(c)) + threeDigits(model::colorTransparency(c));
}

// RRRGGGBBB then the transparency in the field's last three characters.
std::optional<model::Color> parseColourText(const QString &field)
{
    const QString parts[4] = {field.mid(0, 3), field.mid(3, 3), field.mid(6, 3), field.right(3)};
    int value[4] = {};
    for (int i = 0; i < 4; ++i) {
        const auto v = toolkit::parseCount(parts[i], 255);
        if (!v)
            return std::nullopt;
        value[i] = int(*v);
    }
    return model::makeColor(value[0], value[1], value[2], value[3]);
}

// Covers the members written on a type's line, widths compared exactly. A member added to that
// line has to be added here as well, or operator== will not notice it.
bool sameLithology(const model::Lithology &a, const model::Lithology &b)
{
    return a.name == b.name && a.type == b.type && a.group == b.group && a.width == b.width
        && a.kolor == b.kolor;
}

// Reads the file's lines in order; running past the last line is a fault.
class LineCursor {
public:
    // Keeps a reference, not a copy: the list must outlive the cursor and stay unchanged while it
    // is read.
    explicit LineCursor(const QStringList &lines) : lines_(lines) {}
    std::optional<QString> next()
    {
        if (at_ >= lines_.size())
            return std::nullopt;
        return lines_.at(at_++);
    }
    qint64 left() const { return qint64(lines_.size() - at_); }
    // The number, from 1, of the line last read.
    qint64 lineNumber() const { return qint64(at_); }
    // Why the file is refused where the next line was wanted.
    QString endedText() const
    {
        return QStringLiteral("it ends at line %1, before its last list").arg(lines_.size());
    }

private:
    const QStringList &lines_;
    qsizetype at_ = 0;
};

// The count on the next line, or why there is none.
std::optional<qint64> readCount(LineCursor &in, QString &why)
{
    const auto line = in.next();
    if (!line) {
        why = in.endedText();
        return std::nullopt;
    }
    // Every counted entry takes a line of its own.
    const auto count = toolkit::parseCount(*line, in.left());
    // next() has already taken the count's own line, so the limit covers only the lines after it.
    // An accepted count therefore lets callers dereference that many further next() results
    // without testing them.
    if (!count)
        why = QStringLiteral("line %1 is not a count of the lines after it").arg(in.lineNumber());
    return count;
}

// Leaves the list as it was when the count is refused. Zero is a valid count and gives an empty
// list.
bool readList(LineCursor &in, QStringList &list, QString &why)
{
    const auto count = readCount(in, why);
    if (!count)
        return false;
    list.clear();
    for (qint64 i = 0; i < *count; ++i)
        list << *in.next();
    return true;
}

// Reads the file at path into p; why it could not, or empty. A file of an
// allowed size may still not fit in the memory left, which is only one more
// reason.
QString readPreferencesFile(const QString &path, Preferences &p, toolkit::ReplacedBytes &replaced)
{
    QFile file(path);
    // A pipe in the file's place would keep every window from opening.
    if (const auto why = toolkit::openForReading(file, toolkit::maxFileSize::preferences))
        return *why;
    try {
        const QByteArray bytes = file.readAll();
        // readAll returns whatever it got, so an error part way through shows only in the file's
        // error state.
        if (file.error() != QFileDevice::NoError)
            return file.errorString();
        QString why;
        auto read = readPreferences(bytes, &why, &replaced);
        // Unreadable bytes may be what spoiled the file, so their lines are added to the reason;
        // replaced is filled even when read is empty.
        if (const QString lines = toolkit::replacedBytesText(replaced); !read && !lines.isEmpty())
            why += QStringLiteral("; ") + lines;
        if (!read)
            return QStringLiteral("It is not a whole preferences file: %1").arg(why);
        // The one assignment to p, made after the whole file has parsed, so a failed read leaves
        // the caller's values as they were.
        p = std::move(*read);
        return QString();
    } catch (const std::bad_alloc &) {
        return toolkit::systemErrorText(ENOMEM);
    }
}

} // namespace

// The four-iterator form of std::equal compares lengths too, so lists of different size are
// unequal and neither is read past its end. Numbers must match exactly, without tolerance.
bool operator==(const Preferences &a, const Preferences &b)
{
    return a.blackBorder == b.blackBorder && a.outlineOnly == b.outlineOnly
        && a.raggedEdge == b.raggedEdge && a.plotSchematic == b.plotSchematic
        && a.roughness == b.roughness && a.thVar == b.thVar
        && std::equal(a.lithType.begin(), a.lithType.end(), b.lithType.begin(), b.lithType.end(),
                      sameLithology)
        && a.SampleTypes == b.SampleTypes && a.baseBoundaryTypes == b.baseBoundaryTypes
        && a.GrainSzCarb == b.GrainSzCarb && a.GrainSzClastics == b.GrainSzClastics;
}

Preferences preferencesOf(const model::Section &s)
{
    Preferences p;
    p.blackBorder = s.blackBorder;
    p.outlineOnly = s.outlineOnly;
    p.raggedEdge = s.raggedEdge;
    p.plotSchematic = s.plotSchematic;
    p.roughness = s.roughness;
    p.thVar = s.thVar;
    p.lithType = s.lithType;
    p.SampleTypes = s.SampleTypes;
    p.baseBoundaryTypes = s.baseBoundaryTypes;
    p.GrainSzCarb = s.GrainSzCarb;
    p.GrainSzClastics = s.GrainSzClastics;
    return p;
}

// Counterpart of preferencesOf; a member added to one belongs in the other. lithType is replaced
// as a whole while the intervals, which refer to types by position, keep their indexes, so those
// must suit the new list.
void applyPreferences(model::Section &s, const Preferences &p)
{
    s.blackBorder = p.blackBorder;
    s.outlineOnly = p.outlineOnly;
    s.raggedEdge = p.raggedEdge;
    s.plotSchematic = p.plotSchematic;
    s.roughness = p.roughness;
    s.thVar = p.thVar;
    s.lithType = p.lithType;
    s.SampleTypes = p.SampleTypes;
    s.baseBoundaryTypes = p.baseBoundaryTypes;
    s.GrainSzCarb = p.GrainSzCarb;
    s.GrainSzClastics = p.GrainSzClastics;
}

// Each count goes out just before its entries, because the reader has no other way to tell where a
// list ends.
QByteArray writePreferences(const model::Section &s)
{
    QString out;
    const auto line = [&out](const QString &text) {
        out += text;
        out += QLatin1Char('\n');
    };
    line(kHeader);
    line(boolText(s.blackBorder));
    line(boolText(s.outlineOnly));
    line(boolText(s.raggedEdge));
    line(boolText(s.plotSchematic));
    line(toolkit::decimalText(s.roughness));
    line(toolkit::decimalText(s.thVar));
    line(QString::number(s.lithType.size()));
    for (const model::Lithology &t : s.lithType) {
        // The reader splits this line at TABs, so a TAB left inside a name would push every later
        // field one place on.
        line(toolkit::asTabField(t.name) + QLatin1Char('\t') + toolkit::asTabField(t.type)
             + QLatin1Char('\t') + toolkit::asTabField(t.group) + QLatin1Char('\t')
             + toolkit::decimalText(t.width) + QLatin1Char('\t') + colourText(t.kolor));
    }
    // Nothing in the file names these lists, so their order is part of the format. An empty list
    // writes a lone 0.
    for (const QStringList *list : {&s.SampleTypes, &s.baseBoundaryTypes, &s.GrainSzCarb,
                                    &s.GrainSzClastics}) {
        line(QString::number(list->size()));
        for (const QString &entry : *list)
            line(toolkit::withoutLineEnds(entry));
    }
    return out.toUtf8();
}

std::optional<Preferences> readPreferences(QByteArrayView bytes, QString *why,
                                           toolkit::ReplacedBytes *replaced)
{
    // Decoding comes before any check, so replaced is filled on a refusal too. lines has to live
    // as long as the cursor, which refers to it.
    const toolkit::Lines lines = toolkit::splitLines(toolkit::decodeOutsideText(bytes, replaced));
    LineCursor in(lines.lines);
    QString reason;
    const auto refuse = [&](const QString &text) -> std::optional<Preferences> {
        if (why)
            *why = text;
        return std::nullopt;
    };

    const auto first = in.next();
    if (!first || first->split(QLatin1Char(' ')).first() != kHeaderWord)
        return refuse(QStringLiteral("its first line does not begin with \"%1\"").arg(kHeaderWord));

    Preferences p;
    // The four lines carry no names: this order alone ties each one to its switch and must match
    // the writer's.
    bool *switches[4] = {&p.blackBorder, &p.outlineOnly, &p.raggedEdge, &p.plotSchematic};
    for (bool *flag : switches) {
        const auto l = in.next();
        if (!l)
            return refuse(in.endedText());
        *flag = General::getBoolFromText(*l);
    }
    for (double *number : {&p.roughness, &p.thVar}) {
        const auto l = in.next();
        if (!l)
            return refuse(in.endedText());
        const auto value = toolkit::parseReal(*l);
        if (!value)
            return refuse(QStringLiteral("line %1 is not a number").arg(in.lineNumber()));
        *number = *value;
    }

    const auto nTypes = readCount(in, reason);
    if (!nTypes)
        return refuse(reason);
    // The count cannot exceed the lines left in the file, which bounds this reservation.
    p.lithType.reserve(size_t(*nTypes));
    for (qint64 i = 0; i < *nTypes; ++i) {
        const QStringList f = in.next()->split(QLatin1Char('\t'));
        // A sixth field and those after it are ignored; with fewer than five, f.at below would run
        // out of range.
        if (f.size() < 5)
            return refuse(QStringLiteral("line %1 has fewer than five fields").arg(in.lineNumber()));
        model::Lithology t;
        t.name = f.at(0);
        t.type = f.at(1);
        t.group = f.at(2);
        const auto width = toolkit::parseReal(f.at(3));
        const auto colour = parseColourText(f.at(4));
        if (!width)
            return refuse(QStringLiteral("line %1: the width is not a number").arg(in.lineNumber()));
        if (!colour)
            return refuse(
                QStringLiteral("line %1: the colour is not four numbers from 0 to 255, three digits each")
                    .arg(in.lineNumber()));
        t.width = *width;
        t.kolor = *colour;
        p.lithType.push_back(std::move(t));
    }

    for (QStringList *list : {&p.SampleTypes, &p.baseBoundaryTypes, &p.GrainSzCarb,
                              &p.GrainSzClastics}) {
        if (!readList(in, *list, reason))
            return refuse(reason);
    }
    return p;
}

QString preferencesFolder()
{
    // One folder named after the program in the user's configuration folder
    // (the per-application location nests the organisation and the program,
    // both of this name).
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Brevan Vadizar"));
}

QString preferencesFilePath()
{
    return QDir(preferencesFolder()).filePath(QStringLiteral("BrevanVadiZar Prefs.txt"));
}

LoadedPreferences loadPreferences(const QString &path)
{
    LoadedPreferences result;
    // A symbolic link whose target is gone counts as not existing, so it gives Missing and not
    // Broken.
    if (!QFileInfo::exists(path)) {
        result.outcome = PreferencesLoad::Missing;
        return result;
    }
    // Broken stands until the read succeeds, which readPreferencesFile reports by an empty reason.
    result.outcome = PreferencesLoad::Broken;
    result.why = readPreferencesFile(path, result.preferences, result.replacedBytes);
    if (result.why.isEmpty()) {
        result.outcome = PreferencesLoad::Loaded;
        if (result.replacedBytes.lineCount > 0)
            qCWarning(lcIo).noquote() << "Preferences file" << path << "read, but"
                                      << toolkit::replacedBytesText(result.replacedBytes);
    } else
        qCWarning(lcIo).noquote() << "Preferences file" << path << "not read:" << result.why;
    return result;
}

std::optional<QString> savePreferences(const model::Section &s, const QString &path)
{
    const QByteArray bytes = writePreferences(s);
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath also succeeds when the folder is already there. A failure returns before any file is
    // written.
    if (!QDir().mkpath(folder))
        return QStringLiteral("The folder %1 could not be created.").arg(QDir::toNativeSeparators(folder));
    return toolkit::saveWholeFile(path, bytes);
}

} // namespace typetables
