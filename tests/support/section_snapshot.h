#pragma once
// A section written out whole, so that two sections compare as texts: its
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

} // namespace testsupport
