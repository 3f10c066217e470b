#include "model/vocabularies.h"

#include "toolkit/logging.h"
#include "toolkit/numbers.h"
#include "toolkit/text.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QtDebug>

#include <new>

// bv_core is a static library: make sure its compiled-in resources are
// registered before the first lookup, whatever the linker kept.
static void initCoreResources()
{
    Q_INIT_RESOURCE(bv_core_resources);
}

namespace model {

namespace {

Lithology makeType(const char *name, const char *lithClass, const char *group, Color colour,
                   double width)
{
    Lithology l;
    l.name = QString::fromLatin1(name);
    l.type = QString::fromLatin1(lithClass);
    l.group = QString::fromLatin1(group);
    l.kolor = colour;
    l.width = width;
    return l;
}

// Reads the list whole, or throws std::bad_alloc. The list is compiled into
// the program, so a reading that fails ran out of memory, and Qt does not
// always say so: a decompression that failed leaves the resource empty, or
// not to be parsed. The cause is logged.
std::vector<BuiltInLithology> readBuiltInList()
{
    initCoreResources();
    const auto failed = [](const QString &why) {
        qCWarning(lcModel).noquote() << "The built-in lithology list cannot be read:" << why;
        return std::bad_alloc();
    };
    QFile file(QStringLiteral(":/lithologies.json"));
    if (!file.open(QIODevice::ReadOnly))
        throw failed(QStringLiteral("its resource could not be opened"));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        throw failed(error.errorString());
    const QJsonArray array = doc.array();
    if (array.isEmpty())
        throw failed(QStringLiteral("it holds no lithology"));
    std::vector<BuiltInLithology> rows;
    rows.reserve(size_t(array.size()));
    for (const QJsonValue &value : array) {
        const QJsonObject o = value.toObject();
        BuiltInLithology row;
        row.name = o.value(QLatin1String("name")).toString();
        row.type = o.value(QLatin1String("type")).toString();
        row.group = o.value(QLatin1String("group")).toString();
        row.color = o.value(QLatin1String("color")).toString();
        rows.push_back(std::move(row));
    }
    return rows;
}

// "#RRGGBB" as an opaque colour; false when the text is not of that form.
bool colourFromHex(const QString &text, Color &colour)
{
    if (text.size() != 7 || text.at(0) != QLatin1Char('#'))
        return false;
    const auto rgb = toolkit::parseHexColor(text);
    if (!rgb)
        return false;
    colour = *rgb;
    return true;
}

} // namespace

void StandardDataTypes(Section &s)
{
    s.lithType.push_back(makeType("Conglomerate", "siliciclastic", "conglomerates",
                                  makeColor(0x80, 0x00, 0x00), 80));
    s.lithType.push_back(makeType("Sandstone", "siliciclastic", "sandstones",
                                  makeColor(0xFF, 0x80, 0x00), 65));
    s.lithType.push_back(makeType("Siltstone", "siliciclastic", "mudrocks",
                                  makeColor(0x40, 0x00, 0x80), 50));
    s.lithType.push_back(makeType("Shale", "siliciclastic", "mudrocks",
                                  makeColor(0x33, 0x33, 0x33), 35));
    // White and fully transparent, not opaque white.
    s.lithType.push_back(makeType("Gap", "", "", makeColor(0xFF, 0xFF, 0xFF, 0xFF), 35));

    s.filterIntervals.assign(5, true);

    s.baseBoundaryTypes = QStringList{QString(), QStringLiteral("Sharp"),
                                      QStringLiteral("Erosional"), QStringLiteral("Gradational")};
    s.GrainSzClastics = QStringList{
        QStringLiteral("clay"), QStringLiteral("silt"), QStringLiteral("vf"),
        QStringLiteral("f"),    QStringLiteral("m"),    QStringLiteral("c"),
        QStringLiteral("vc"),   QStringLiteral("gran"), QStringLiteral("pebb"),
        QStringLiteral("cobb"), QStringLiteral("boul")};
    s.GrainSzCarb = QStringList{QStringLiteral("mud"), QStringLiteral("wacke"),
                                QStringLiteral("pack"), QStringLiteral("grain"),
                                QStringLiteral("rud & bound")};
}

const std::vector<BuiltInLithology> &builtInLithologies()
{
    // Kept once read whole, and only then: a static whose initialisation
    // throws is not initialised, and the next use (in any thread, one at a
    // time) reads the list again.
    static const std::vector<BuiltInLithology> rows = readBuiltInList();
    return rows;
}

void findInMacroVovorDB(const QString &name, QString &lithClass, QString &group, Color &colour)
{
    for (const BuiltInLithology &row : builtInLithologies()) {
        if (!toolkit::sameText(row.name, name))
            continue;
        Color c = 0;
        if (!colourFromHex(row.color, c))
            break; // a damaged row counts as a miss
        lithClass = row.type;
        group = row.group;
        colour = c;
        return;
    }
    lithClass.clear();
    group.clear();
    colour = makeColor(0xFF, 0xFE, 0xFE);
}

qint64 extractBasalBoundary(Section &s, const QString &name)
{
    toolkit::NameIndex contacts = indexBasalBoundaries(s);
    return extractBasalBoundary(s, name, contacts);
}

qint64 extractBasalBoundary(Section &s, QStringView name, toolkit::NameIndex &contacts)
{
    if (name.isEmpty() || name == u"_")
        return 0;
    if (const auto found = contacts.find(name))
        return *found;
    const qint64 added = qint64(s.baseBoundaryTypes.size());
    s.baseBoundaryTypes.append(name.toString());
    contacts.add(name, added);
    return added;
}

toolkit::NameIndex indexBasalBoundaries(const Section &s)
{
    toolkit::NameIndex contacts;
    contacts.build(s.baseBoundaryTypes, [](const QString &name) { return QStringView(name); });
    return contacts;
}

std::optional<qint64> findGrainSize(const Section &s, const QString &name, const QString &lithClass)
{
    if (name.isEmpty() || name == QLatin1String("_"))
        return -1;
    const QStringList &list =
        isCarbonateClass(lithClass) ? s.GrainSzCarb : s.GrainSzClastics;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (toolkit::sameText(list.at(i), name))
            return qint64(i);
    }
    return std::nullopt;
}

qint64 extractGrainSize(const Section &s, const QString &name, const QString &lithClass)
{
    return findGrainSize(s, name, lithClass).value_or(0);
}

const QStringList &grainSizeVocabulary(const Section &s, qint64 lithIndex)
{
    if (lithIndex >= 0 && lithIndex < s.nLithologyTypes()
        && isCarbonateClass(s.lithType[size_t(lithIndex)].type))
        return s.GrainSzCarb;
    return s.GrainSzClastics;
}

bool isCarbonateClass(const QString &lithClass)
{
    return toolkit::sameText(lithClass, QStringLiteral("carbonate"));
}

} // namespace model
