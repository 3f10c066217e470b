#pragma once
// A small section holding samples for the out-of-memory tests, and a
// section written out whole, so that two sections compare as texts: its
// data table and everything the table does not carry (the type tables, the
// vocabularies, the drawing options).

#include "io/section_table/section_table_writer.h"
#include "model/section.h"

#include <QString>
#include <QStringList>

namespace testsupport {

inline QString sectionSnapshot(const model::Section &s)
{
    QStringList parts{sectiontable::formatDataTable(s), s.units, s.projectTitle};
    for (const auto *types : {&s.lithType, &s.FmType}) {
        parts << QStringLiteral("types");
        for (const model::Lithology &t : *types)
            parts << QStringLiteral("%1|%2|%3|%4|%5").arg(t.name, t.type, t.group).arg(t.width).arg(t.kolor);
    }
    for (const QStringList *words :
         {&s.baseBoundaryTypes, &s.GrainSzCarb, &s.GrainSzClastics, &s.SampleTypes})
        parts << words->join(QLatin1Char('|'));
    parts << QStringLiteral("%1 %2 %3 %4")
                 .arg(s.colorByLithology)
                 .arg(s.hasVelocity)
                 .arg(s.nIntervals())
                 .arg(s.nSamples());
    return parts.join(QLatin1Char('\n'));
}

// Five intervals of 1 m; interval 3 holds samples 2 and 4 (not numbered
// together), the others one each.
inline model::Section sectionWithSamples()
{
    model::Section s;
    s.lithType = {model::Lithology{50, 0, QStringLiteral("Sandstone"), {}, {}}};
    for (int i = 1; i <= 5; ++i) {
        model::interval iv;
        iv.thickness = 1;
        iv.notes = QStringLiteral("bed %1").arg(i);
        s.intervals.push_back(iv);
    }
    const int intervalOf[] = {1, 3, 2, 3, 4, 5};
    for (int j = 0; j < 6; ++j) {
        model::Sample smp;
        smp.Interval_num = intervalOf[j];
        smp.distWithinInverval = 0.25 + 0.1 * j;
        smp.DistAboveBase = intervalOf[j] - 1 + smp.distWithinInverval;
        smp.ID = QStringLiteral("S%1").arg(j + 1);
        smp.description = QStringLiteral("sample %1").arg(j + 1);
        s.samples.push_back(smp);
        s.changeInterval(intervalOf[j], [&](model::interval &iv) { iv.Samples << smp.ID; });
    }
    return s;
}

} // namespace testsupport
