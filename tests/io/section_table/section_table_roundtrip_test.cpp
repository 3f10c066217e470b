// Round trip of the section data table: for many generated sections, reading
// what the writer wrote gives back the section as far as the table carries it,
// and writing that again gives the very same bytes.

#include "io/section_table/section_table_reader.h"
#include "io/section_table/section_table_writer.h"
#include "model/interval_editing.h"
#include "model/sample_editing.h"
#include "model/vocabularies.h"
#include "support/test_support.h"
#include "support/time_zone_guard.h"
#include "toolkit/dates.h"
#include "toolkit/numbers.h"
#include "toolkit/random.h"
#include "toolkit/text.h"

#include <QDateTime>

#include <cmath>
#include <random>

#include <gtest/gtest.h>

namespace {

using Rng = std::mt19937_64;

int pick(Rng &rng, int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }
bool chance(Rng &rng, double p) { return std::bernoulli_distribution(p)(rng); }

// Numbers of every size, sign and number of digits the columns meet.
double anyReal(Rng &rng)
{
    switch (pick(rng, 0, 7)) {
    case 0: return 0;
    case 1: return pick(rng, -1000, 1000);
    case 2: return std::uniform_real_distribution<double>(-1e4, 1e4)(rng);
    case 3: return std::uniform_real_distribution<double>(-1, 1)(rng) * std::pow(10.0, pick(rng, -12, 20));
    case 4: return pick(rng, -99999, 99999) / 100.0;
    case 5: return -0.0;
    case 6: return chance(rng, 0.5) ? 1e16 : 1e-5;
    default: return std::uniform_real_distribution<double>(0, 500)(rng);
    }
}

// Texts with the characters that could break a row or be taken for a marker.
QString oddText(Rng &rng, int maxLength = 8)
{
    static const QStringList fragments = {
        "a", "B", "z", "Q", " ", " ", "_", "|", ";", "\t", "\r\n", "\r", "\n", "0", "-", ".",
        QString::fromUtf8("\xC3\xA9"), QString::fromUtf8("\xC2\xB1"), QString::fromUtf8("\xF0\x9F\x98\x80")};
    QString s;
    const int n = pick(rng, 0, maxLength);
    for (int i = 0; i < n; ++i)
        s += fragments.at(pick(rng, 0, int(fragments.size()) - 1));
    return s;
}

// What the table keeps of notes and descriptions: line ends travel as "|" and
// come back as LF, as does every "|" of the text; blank text and "_" are none.
// One-line texts keep what toolkit::asTabField leaves of them.
QString multiLine(const QString &text)
{
    QString out = toolkit::asTabField(text, u'|');
    out.replace('|', '\n');
    if (out.trimmed().isEmpty() && !out.contains('\n'))
        return QString();
    return out == "_" ? QString() : out;
}

QString uniqueName(Rng &rng, QStringList &taken, const QString &prefix)
{
    for (;;) {
        const QString name = prefix + oddText(rng, 5);
        const QString key = toolkit::asTabField(name).toCaseFolded();
        if (key.trimmed().isEmpty() || key == "_" || taken.contains(key))
            continue;
        QString lithClass, group;
        model::Color colour = 0;
        model::findInMacroVovorDB(toolkit::asTabField(name), lithClass, group, colour);
        if (!lithClass.isEmpty())
            continue; // a name of the built-in list takes that list's colour
        taken << key;
        return name;
    }
}

model::Color anyColour(Rng &rng) { return model::Color(std::uniform_int_distribution<quint32>()(rng)); }

model::Section freshSection()
{
    model::Section s;
    model::StandardDataTypes(s);
    return s;
}

model::Section generate(quint64 seed)
{
    Rng rng(seed);
    model::Section s = freshSection();
    s.units = QStringList{"m", "cm", "ft", "in"}.at(pick(rng, 0, 3));
    QStringList takenContacts;
    for (const QString &c : s.baseBoundaryTypes)
        takenContacts << c.toCaseFolded();
    for (int k = pick(rng, 0, 2); k > 0; --k)
        s.baseBoundaryTypes << uniqueName(rng, takenContacts, "Contact ");

    // Lithology types: names of the built-in list with its class and colour,
    // and names of our own (no class carried by the table, so not carbonate).
    s.lithType.clear();
    QStringList takenLith;
    const auto &builtIn = model::builtInLithologies();
    for (int k = pick(rng, 1, 6); k > 0; --k) {
        model::Lithology l;
        const auto &b = builtIn.at(size_t(pick(rng, 0, int(builtIn.size()) - 1)));
        if (chance(rng, 0.4) && !b.type.isEmpty() && !takenLith.contains(b.name.toCaseFolded())) {
            takenLith << b.name.toCaseFolded();
            l.name = b.name;
            l.type = b.type;
            model::findInMacroVovorDB(b.name, l.type, l.group, l.kolor);
        } else {
            l.name = uniqueName(rng, takenLith, "Lith ");
            l.type = chance(rng, 0.5) ? "siliciclastic" : "";
            l.kolor = anyColour(rng);
        }
        l.width = chance(rng, 0.2) ? 0 : pick(rng, 10, 1000) / 10.0;
        s.lithType.push_back(l);
    }
    QStringList takenFm;
    for (int k = pick(rng, 0, 3); k > 0; --k) {
        model::Lithology f;
        f.name = uniqueName(rng, takenFm, chance(rng, 0.5) ? "" : "Fm ");
        f.kolor = anyColour(rng);
        f.width = chance(rng, 0.2) ? 0 : anyReal(rng);
        s.FmType.push_back(f);
    }
    const QString orphanFormation = uniqueName(rng, takenFm, "Orphan ");
    const model::Color strayColour = anyColour(rng); // for intervals whose type is missing

    // Velocities: none, all positive, or none positive (so that nothing is
    // filled in on reading).
    const int velocityKind = pick(rng, 0, 2);
    const int nIntervals = pick(rng, 0, 10);
    int usedFm = -1;
    for (int i = 0; i < nIntervals; ++i) {
        model::interval iv;
        iv.type = chance(rng, 0.1) ? qint64(s.lithType.size()) + pick(rng, 0, 3)
                                   : pick(rng, 0, int(s.lithType.size()) - 1);
        iv.kolor = strayColour;
        iv.thickness = anyReal(rng);
        iv.strike = anyReal(rng);
        iv.dip = anyReal(rng);
        iv.Long_base = anyReal(rng);
        iv.Lat_base = anyReal(rng);
        iv.Long_top = anyReal(rng);
        iv.Lat_top = anyReal(rng);
        iv.HzAccuracy = anyReal(rng);
        iv.elevation = std::uniform_real_distribution<double>(-1e6, 1e6)(rng);
        iv.VtAccuracy = anyReal(rng);
        iv.seconds = std::uniform_real_distribution<double>(-3e9, 5e9)(rng);
        iv.notes = oddText(rng, 12);
        iv.method = oddText(rng);
        iv.baseBoundary = pick(rng, 0, int(s.baseBoundaryTypes.size()) + 1);
        const bool carbonate =
            iv.type < qint64(s.lithType.size()) && s.lithType[size_t(iv.type)].type == "carbonate";
        const int nGrain = int((carbonate ? s.GrainSzCarb : s.GrainSzClastics).size());
        iv.GS_top = pick(rng, -1, nGrain + 1);
        iv.GS_base = pick(rng, -1, nGrain + 1);
        // The table carries a formation type's colour and width only in the
        // first row that names it, and the reader numbers the types in the
        // order of those rows; intervals without formation show type 0. So
        // formations come up in the order of their types, and names without a
        // type only in sections that have no types.
        const int fm = s.FmType.empty() ? pick(rng, -2, -1) : pick(rng, -2, std::min(usedFm + 1, int(s.FmType.size()) - 1));
        if (fm >= 0) {
            iv.name = s.FmType[size_t(fm)].name;
            iv.FMType = fm;
            usedFm = std::max(usedFm, fm);
        } else if (fm == -1 && s.FmType.empty()) {
            iv.name = orphanFormation; // a name without a formation type
            iv.FMType = pick(rng, 0, 3);
        }
        if (velocityKind == 1)
            iv.velocity = std::uniform_real_distribution<double>(1, 8000)(rng);
        else if (velocityKind == 2)
            iv.velocity = chance(rng, 0.5) ? 0 : -std::fabs(anyReal(rng)) - 1;
        s.intervals.push_back(iv);
    }

    s.FmType.resize(size_t(usedFm + 1)); // types no interval names are not carried

    // Samples, each in one of the intervals and listed by it; some carry the
    // sample header's first name as their ID.
    for (int k = nIntervals > 0 ? pick(rng, 0, 6) : 0; k > 0; --k) {
        model::Sample smp;
        if (chance(rng, 0.1)) {
            smp.ID = chance(rng, 0.5) ? "Sample ID" : "SAMPLE id";
        } else {
            do
                smp.ID = oddText(rng, 6);
            while (toolkit::asTabField(smp.ID).contains("; ") || toolkit::asTabField(smp.ID).isEmpty()
                   || toolkit::asTabField(smp.ID) == "_");
        }
        smp.Interval_num = pick(rng, 1, nIntervals);
        smp.distWithinInverval = anyReal(rng);
        smp.DistAboveBase = anyReal(rng);
        smp.longitude = anyReal(rng);
        smp.latitude = anyReal(rng);
        smp.hz_error = anyReal(rng);
        smp.elevation = anyReal(rng);
        smp.vt_error = anyReal(rng);
        smp.year = pick(rng, -10, 3000);
        smp.month = pick(rng, 0, 13);
        smp.day = pick(rng, 0, 32);
        smp.time = oddText(rng, 5);
        smp.Type = oddText(rng, 5);
        smp.description = oddText(rng, 12);
        s.changeInterval(smp.Interval_num, [&](auto &e) { e.Samples << smp.ID; });
        s.samples.push_back(smp);
    }
    return s;
}

model::Color rgb(model::Color c) { return c & 0xFFFFFF; }

// A real as the table carries it: its decimal text, 15 significant digits.
double carried(double v) { return *toolkit::parseReal(toolkit::decimalText(v)); }

// Compares a section read back with the one that was written, field by field
// as far as the table carries it.
void expectCarried(const model::Section &s, const model::Section &r)
{
    ASSERT_EQ(r.units, s.units);
    ASSERT_EQ(r.nIntervals(), s.nIntervals());
    ASSERT_EQ(r.nSamples(), s.nSamples());
    bool anyPositive = false;
    for (qint64 n = 1; n <= s.nIntervals(); ++n) {
        SCOPED_TRACE(testing::Message() << "interval " << n);
        const model::interval &a = s.intervalAt(n);
        const model::interval &b = r.intervalAt(n);
        const bool hasType = a.type >= 0 && a.type < s.nLithologyTypes();
        const model::Lithology *la = hasType ? &s.lithType[size_t(a.type)] : nullptr;
        ASSERT_TRUE(b.type >= 0 && b.type < r.nLithologyTypes());
        const model::Lithology &lb = r.lithType[size_t(b.type)];
        EXPECT_EQ(lb.name, la ? toolkit::asTabField(la->name) : QString());
        EXPECT_EQ(rgb(lb.kolor), rgb(la ? la->kolor : a.kolor));
        EXPECT_EQ(rgb(b.kolor), rgb(la ? la->kolor : a.kolor));
        EXPECT_EQ(lb.width, la && la->width != 0 ? carried(la->width) : 50.0);
        EXPECT_EQ(lb.type == "carbonate", la && la->type == "carbonate");

        EXPECT_EQ(b.thickness, carried(a.thickness));
        EXPECT_EQ(b.strike, carried(a.strike));
        EXPECT_EQ(b.dip, carried(a.dip));
        EXPECT_EQ(b.Long_base, carried(a.Long_base));
        EXPECT_EQ(b.Lat_base, carried(a.Lat_base));
        EXPECT_EQ(b.Long_top, carried(a.Long_top));
        EXPECT_EQ(b.Lat_top, carried(a.Lat_top));
        // One decimal, rounded.
        EXPECT_NEAR(b.HzAccuracy, a.HzAccuracy, 0.05 + std::fabs(a.HzAccuracy) * 1e-12);
        EXPECT_NEAR(b.elevation, a.elevation, 0.05 + std::fabs(a.elevation) * 1e-12);
        EXPECT_NEAR(b.VtAccuracy, a.VtAccuracy, 0.05 + std::fabs(a.VtAccuracy) * 1e-12);
        // Whole seconds (these tests run in UTC).
        EXPECT_EQ(b.seconds, std::floor(a.seconds));
        const QDate day = QDateTime::fromSecsSinceEpoch(qint64(std::floor(a.seconds)), Qt::UTC).date();
        EXPECT_EQ(b.year, day.year());
        EXPECT_EQ(b.month, day.month());
        EXPECT_EQ(b.day, day.day());

        QStringList ids;
        for (const QString &id : a.Samples)
            ids << toolkit::asTabField(id);
        EXPECT_EQ(b.Samples, ids);
        EXPECT_EQ(b.notes, multiLine(a.notes));
        EXPECT_EQ(b.method, toolkit::asTabField(a.method));

        const QString contact = a.baseBoundary >= 0 && a.baseBoundary < s.baseBoundaryTypes.size()
            ? toolkit::asTabField(s.baseBoundaryTypes.at(a.baseBoundary))
            : QString();
        ASSERT_TRUE(b.baseBoundary >= 0 && b.baseBoundary < r.baseBoundaryTypes.size());
        EXPECT_EQ(r.baseBoundaryTypes.at(b.baseBoundary), contact);

        const QStringList &grain = la && la->type == "carbonate" ? s.GrainSzCarb : s.GrainSzClastics;
        EXPECT_EQ(b.GS_top, a.GS_top >= 0 && a.GS_top < grain.size() ? a.GS_top : -1);
        EXPECT_EQ(b.GS_base, a.GS_base >= 0 && a.GS_base < grain.size() ? a.GS_base : -1);

        EXPECT_EQ(b.name, toolkit::asTabField(a.name));
        if (!a.name.isEmpty()) {
            ASSERT_TRUE(b.FMType >= 0 && b.FMType < qint64(r.FmType.size()));
            const model::Lithology &fb = r.FmType[size_t(b.FMType)];
            const bool hasFm = a.FMType >= 0 && a.FMType < qint64(s.FmType.size());
            EXPECT_EQ(fb.name, toolkit::asTabField(a.name));
            EXPECT_EQ(rgb(fb.kolor), hasFm ? rgb(s.FmType[size_t(a.FMType)].kolor) : 0u);
            EXPECT_EQ(fb.width, hasFm ? carried(s.FmType[size_t(a.FMType)].width) : 50.0);
        }
        EXPECT_EQ(b.velocity, carried(a.velocity));
        anyPositive = anyPositive || a.velocity > 0;
    }
    EXPECT_EQ(r.hasVelocity, anyPositive);

    for (qint64 n = 1; n <= s.nSamples(); ++n) {
        SCOPED_TRACE(testing::Message() << "sample " << n);
        const model::Sample &a = s.sampleAt(n);
        const model::Sample &b = r.sampleAt(n);
        EXPECT_EQ(b.ID, toolkit::asTabField(a.ID));
        EXPECT_EQ(b.Interval_num, a.Interval_num);
        // One truth: the two heights are written as the one pair a read makes of them.
        const double writtenAbove = toolkit::decimalRounded(a.DistAboveBase);
        const double writtenWithin = toolkit::decimalRounded(a.distWithinInverval);
        model::SampleHeights pair{writtenAbove, writtenWithin};
        if (s.hasInterval(a.Interval_num))
            pair = model::sampleHeights(writtenAbove, writtenWithin,
                                        a.Interval_num > 1 ? r.intervalAt(a.Interval_num - 1).top : 0.0,
                                        r.intervalAt(a.Interval_num).thickness, model::columnSize(r));
        EXPECT_EQ(b.distWithinInverval, carried(pair.within));
        EXPECT_EQ(b.DistAboveBase, carried(pair.above));
        EXPECT_EQ(b.longitude, carried(a.longitude));
        EXPECT_EQ(b.latitude, carried(a.latitude));
        EXPECT_EQ(b.hz_error, carried(a.hz_error));
        EXPECT_EQ(b.elevation, carried(a.elevation));
        EXPECT_EQ(b.vt_error, carried(a.vt_error));
        EXPECT_EQ(b.year, a.year);
        EXPECT_EQ(b.month, a.month);
        EXPECT_EQ(b.day, a.day);
        const QString time = toolkit::asTabField(a.time);
        EXPECT_EQ(b.time, time == "_" ? QString() : time);
        const QString type = toolkit::asTabField(a.Type);
        EXPECT_EQ(b.Type, type == "_" ? QString() : type);
        EXPECT_EQ(b.description, multiLine(a.description));
    }
}

// Writes, reads back into a new window's section, writes again.
struct RoundTrip {
    QByteArray first, second;
    std::optional<model::Section> read;
    QString failure;
};

RoundTrip roundTrip(model::Section s)
{
    RoundTrip t;
    t.first = sectiontable::writeDataTableUtf8(s);
    auto outcome = sectiontable::readSectionTable(t.first, freshSection(), sectiontable::ReadMode::Replace);
    if (!outcome) {
        t.failure = outcome.failure.reason + " at line " + QString::number(outcome.failure.line);
        return t;
    }
    t.read = std::move(outcome.result->section);
    t.second = sectiontable::writeDataTableUtf8(*t.read);
    return t;
}

// ---- sections made through the pages' checks ------------------------------------

// What a user may type into a field: plain values, the extremes the pages
// accept and text they refuse.
QString typed(Rng &rng, const QStringList &extremes)
{
    switch (pick(rng, 0, 9)) {
    case 0: return extremes.at(pick(rng, 0, int(extremes.size()) - 1));
    case 1: case 2: return toolkit::decimalText(anyReal(rng));
    default: return QString::number(pick(rng, 0, 89));
    }
}

const QStringList kNumbers = {"0", "1e308", "-1e308", "1.7976931348623157e308", "5e-324", "-0",
                              "1e-300", "123456789012345678", "0.1", "abc", "1,5", "1e999", "nan", ""};
const QStringList kLongitudes = {"-360", "360", "-359.99999999999", "0", "", "360.0001", "1e308", "east"};
const QStringList kLatitudes = {"-90", "90", "89.9999999999", "0", "", "-90.5", "x"};
const QStringList kTimes = {"0:00", "00:00:00", "23:59:59", "9:5:7", "12:00", "24:00:00", "25:99", "",
                            "noon", "1:2:3:4"};
const QStringList kNames = {"Upper", "Lower", "Middle Fm", QString::fromUtf8("\xC3\x89tage"), ""};

// A section built only by the edits the pages make, with whatever they
// accept of random and extreme input: intervals added at the top, at the
// base and below another, updated and deleted; samples added and updated.
model::Section editedThroughThePages(quint64 seed, int *accepted)
{
    Rng rng(seed);
    toolkit::SeededRandom random(seed);
    model::Section s = freshSection();
    // A read gives a type of the built-in list that list's colour.
    for (model::Lithology &l : s.lithType) {
        QString lithClass, group;
        model::Color colour = 0;
        model::findInMacroVovorDB(l.name, lithClass, group, colour);
        if (!lithClass.isEmpty())
            l.kolor = colour;
    }
    s.units = QStringList{"m", "cm", "ft", "in"}.at(pick(rng, 0, 3));
    s.hasVelocity = chance(rng, 0.4);

    for (int step = 0; step < 40; ++step) {
        const int what = pick(rng, 0, 9);
        if (what <= 5) { // an interval added or updated
            model::IntervalPageEntry page;
            page.longBase = typed(rng, kLongitudes);
            page.longTop = typed(rng, kLongitudes);
            page.latBase = typed(rng, kLatitudes);
            page.latTop = typed(rng, kLatitudes);
            page.thickness = typed(rng, kNumbers);
            page.strike = typed(rng, kNumbers);
            page.dip = typed(rng, kNumbers);
            page.elevation = chance(rng, 0.5) ? typed(rng, kNumbers) : QString::number(pick(rng, -9999, 9999) / 10.0);
            // Velocities: a read completes the missing ones of a section that
            // has velocities from a neighbour, so such a section gets positive
            // ones or none that is accepted.
            static const QStringList velocities = {"1e-300", "1e308", "-1", "x", "5e-324", "0.001"};
            page.velocity = chance(rng, 0.7) ? toolkit::decimalText(std::uniform_real_distribution<double>(1, 8000)(rng))
                                             : velocities.at(pick(rng, 0, int(velocities.size()) - 1));
            page.name = kNames.at(pick(rng, 0, int(kNames.size()) - 1));
            page.yearText = QString::number(chance(rng, 0.2) ? (chance(rng, 0.5) ? 1 : 9999) : pick(rng, 1900, 2100));
            page.dayRow = chance(rng, 0.9) ? pick(rng, 0, 27) : pick(rng, 28, 30);
            page.monthRow = pick(rng, 0, 11);
            page.time = chance(rng, 0.8) ? QStringLiteral("10:30:00") : typed(rng, kTimes);
            page.lithRow = pick(rng, 0, int(s.lithType.size()) - 1);
            page.gsTopRow = pick(rng, -1, 12);
            page.gsBaseRow = pick(rng, -1, 12);
            page.contact = QStringList{"", "Sharp", "Erosional", "Wavy"}.at(pick(rng, 0, 3));
            page.notes = QStringLiteral("note %1\nsecond line").arg(step);
            const bool update = s.nIntervals() > 0 && what >= 4;
            const qint64 n = update ? pick(rng, 1, int(s.nIntervals())) : 0;
            const model::IntervalPageCheck check = model::checkIntervalPage(s, page, n);
            if (!check.values)
                continue;
            ++*accepted;
            if (update) {
                EXPECT_TRUE(model::updateInterval(s, n, *check.values, random));
            } else {
                const auto place = s.nIntervals() == 0 ? model::AddPlace::Top
                                                       : model::AddPlace(pick(rng, 0, 2));
                const qint64 below = s.nIntervals() > 0 ? pick(rng, 1, int(s.nIntervals())) : 0;
                EXPECT_TRUE(model::addInterval(s, model::newIntervalDatedAt(1.6e9), place, below, *check.values,
                                               random));
            }
        } else if (what == 6 && s.nIntervals() > 1) {
            model::deleteInterval(s, pick(rng, 1, int(s.nIntervals())));
        } else if (s.nIntervals() > 0) { // a sample added or updated
            model::SamplePageEntry page;
            page.longitude = typed(rng, kLongitudes);
            page.latitude = typed(rng, kLatitudes);
            page.time = chance(rng, 0.8) ? QString() : typed(rng, kTimes);
            page.ID = QStringLiteral("S%1").arg(step);
            page.intervalRow = pick(rng, 1, int(s.nIntervals()));
            const double base = model::intervalBase(s, page.intervalRow);
            const double within = s.intervalAt(page.intervalRow).thickness * std::uniform_real_distribution<double>(0, 1)(rng);
            page.withinInterval = toolkit::decimalText(within);
            page.aboveBase = chance(rng, 0.8) ? toolkit::decimalText(base + within) : typed(rng, kNumbers);
            page.dayRow = chance(rng, 0.9) ? pick(rng, 0, 27) : pick(rng, -1, 30);
            page.monthRow = chance(rng, 0.9) ? pick(rng, 0, 11) : -1;
            page.yearText = QString::number(pick(rng, -5, 3000));
            page.description = QStringLiteral("found at step %1").arg(step);
            page.Type = QStringList{"", "Rock", "Fossil", "rock"}.at(pick(rng, 0, 3));
            const model::SamplePageCheck check = model::checkSamplePage(s, page);
            if (!check.values)
                continue;
            ++*accepted;
            qint64 target = s.nSamples() > 0 && chance(rng, 0.3) ? pick(rng, 1, int(s.nSamples())) : 0;
            const std::optional<model::Sample> fresh =
                target == 0 || chance(rng, 0.5) ? std::optional<model::Sample>(model::Sample{}) : std::nullopt;
            EXPECT_EQ(model::commitSample(s, target, fresh, *check.values), model::CommitOutcome::Committed);
        }
    }
    return s;
}

// The page gives an interval without a formation name a formation type of
// its own whose colour the table writes but no read takes up (an interval
// read without a name has no formation type): those cells are set aside.
std::string withoutUnnamedFormationColours(const QByteArray &table)
{
    QStringList lines = QString::fromUtf8(table).split(u'\n');
    for (QString &line : lines) {
        QStringList f = line.split(u'\t');
        if (f.size() == 29 && f[25] == u"_") {
            f[26] = QStringLiteral("000000000");
            f[27] = QStringLiteral("50");
            line = f.join(u'\t');
        }
    }
    return lines.join(u'\n').toStdString();
}

} // namespace

// Whatever the interval and sample pages accept, Save Data writes and File >
// Open reads back as it was stored.
TEST(SectionTableRoundTrip, WhatThePagesAcceptReadsBack)
{
    TimeZoneGuard utc("UTC0");
    int accepted = 0;
    for (quint64 seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const model::Section s = editedThroughThePages(seed, &accepted);
        const RoundTrip t = roundTrip(s);
        ASSERT_TRUE(t.read.has_value()) << t.failure.toStdString() << "\n" << t.first.toStdString();
        expectCarried(s, *t.read);
        ASSERT_EQ(withoutUnnamedFormationColours(t.second), withoutUnnamedFormationColours(t.first));
        if (HasFailure())
            return; // one failing seed tells enough
    }
    EXPECT_GT(accepted, 2500) << "enough edits must get through";
}

TEST(SectionTableRoundTrip, ReadBackCarriesEveryWrittenField)
{
    TimeZoneGuard utc("UTC0");
    for (quint64 seed = 1; seed <= 400; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const model::Section s = generate(seed);
        const RoundTrip t = roundTrip(s);
        ASSERT_TRUE(t.read.has_value()) << t.failure.toStdString() << "\n" << t.first.toStdString();
        expectCarried(s, *t.read);
        ASSERT_EQ(t.second.toStdString(), t.first.toStdString());
        if (HasFailure())
            return; // one failing seed tells enough
    }
}

// A spreadsheet saves the table with a TAB after every row (one empty column
// more): it reads back the same section, formations and velocities included,
// with nothing to tell.
TEST(SectionTableRoundTrip, RowsEndingInATabReadBackTheSame)
{
    TimeZoneGuard utc("UTC0");
    for (quint64 seed = 1; seed <= 100; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const RoundTrip t = roundTrip(generate(seed));
        ASSERT_TRUE(t.read.has_value()) << t.failure.toStdString();
        QList<QByteArray> lines = t.first.split('\n');
        for (QByteArray &line : lines) {
            const QString text = QString::fromUtf8(line);
            if (line.count('\t') >= 13 && sectiontable::dataFileVersion(text) < 0
                && text != sectiontable::sampleHeaderText())
                line += '\t';
        }
        auto outcome = sectiontable::readSectionTable(lines.join('\n'), freshSection(),
                                                      sectiontable::ReadMode::Replace);
        ASSERT_TRUE(outcome) << outcome.failure.reason.toStdString();
        // The TABs add nothing to tell (the generated samples may lie outside
        // their intervals, which the table without them tells as well).
        const auto plain = sectiontable::readSectionTable(t.first, freshSection(),
                                                          sectiontable::ReadMode::Replace);
        EXPECT_EQ(sectiontable::readNotesText(*outcome.result), sectiontable::readNotesText(*plain.result));
        EXPECT_FALSE(sectiontable::readNotesText(*plain.result).contains(QStringLiteral("disagree")));
        ASSERT_EQ(sectiontable::writeDataTableUtf8(outcome.result->section).toStdString(),
                  t.first.toStdString());
    }
}

// Where the clocks change, a moment's local date and time still reads back to
// the same text.
TEST(SectionTableRoundTrip, SecondWriteIsByteIdenticalInAZoneWithSummerTime)
{
    TimeZoneGuard cet("CET-1CEST,M3.5.0,M10.5.0/3");
    for (quint64 seed = 1000; seed < 1150; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const RoundTrip t = roundTrip(generate(seed));
        ASSERT_TRUE(t.read.has_value()) << t.failure.toStdString();
        ASSERT_EQ(t.second.toStdString(), t.first.toStdString());
    }
}

TEST(SectionTableRoundTrip, WrittenHeaderIsVersionThreeInTheSectionUnit)
{
    for (const char *unit : {"m", "cm", "ft", "in"}) {
        QString found;
        EXPECT_EQ(sectiontable::dataFileVersion(sectiontable::headerText(3, QString::fromLatin1(unit)), &found), 3);
        EXPECT_EQ(found, QString::fromLatin1(unit));
    }
}

// The decimal text of the table is the program's one decimal text.
TEST(SectionTableRoundTrip, DecimalTextAgreesWithTheToolkit)
{
    Rng rng(7);
    model::Section s;
    s.intervals.resize(1);
    for (int k = 0; k < 2000; ++k) {
        const double v = anyReal(rng);
        s.intervals.change(0, [&](auto &e) { e.velocity = v; });
        const QString row = sectiontable::formatDataTable(s).split('\n').at(1);
        EXPECT_EQ(row.split('\t').at(28), toolkit::decimalText(v)) << v;
    }
}

// The fixtures, as the field app and older versions wrote them, and one
// appended onto another in a different unit: written, read and written again,
// they give the same bytes, and the numbers come out as they were typed.
TEST(SectionTableRoundTrip, FixturesReadAndWrittenAgainStayByteIdentical)
{
    TimeZoneGuard utc("UTC0");
    model::Section window;
    model::StandardDataTypes(window);
    const auto read = [&](const QByteArray &text, const model::Section &into, sectiontable::ReadMode mode) {
        sectiontable::ReadOutcome out = sectiontable::readSectionTable(text, into, mode);
        EXPECT_TRUE(out) << sectiontable::failureText(out.failure).toStdString();
        return out ? std::move(out.result->section) : model::Section();
    };
    const auto column = [](const QByteArray &text, int line, int field) {
        return QString::fromUtf8(text).split(u'\n').at(line).split(u'\t').at(field);
    };
    for (const char *name : {"section_v1.txt", "section_v2.txt", "section_v3.txt"}) {
        SCOPED_TRACE(name);
        model::Section first = read(testsupport::readFixture(QString::fromLatin1(name)), window,
                                    sectiontable::ReadMode::Replace);
        const QByteArray written = sectiontable::writeDataTableUtf8(first);
        model::Section second = read(written, window, sectiontable::ReadMode::Replace);
        EXPECT_EQ(sectiontable::writeDataTableUtf8(second).toStdString(), written.toStdString());
    }

    // 10 ft and 5 ft on top of 7 m: converted lengths without binary noise.
    model::Section v3 = read(testsupport::readFixture(QStringLiteral("section_v3.txt")), window,
                             sectiontable::ReadMode::Replace);
    model::Section both = read(testsupport::readFixture(QStringLiteral("section_v1.txt")), v3,
                               sectiontable::ReadMode::Append);
    const QByteArray written = sectiontable::writeDataTableUtf8(both);
    EXPECT_EQ(column(written, 4, 2), QStringLiteral("3.048"));
    EXPECT_EQ(column(written, 4, 3), QStringLiteral("10.048"));
    EXPECT_EQ(column(written, 5, 2), QStringLiteral("1.524"));
    EXPECT_EQ(column(written, 5, 3), QStringLiteral("11.572"));
    model::Section again = read(written, window, sectiontable::ReadMode::Replace);
    EXPECT_EQ(sectiontable::writeDataTableUtf8(again).toStdString(), written.toStdString());
}
