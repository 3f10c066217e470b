// The section window's computations and lookups: each works on the window's
// own section through the widget-free core; only unit conversion refreshes
// the views afterwards, since it is the one called straight from a control.

#include "model/computations.h"
#include "model/type_editing.h"
#include "model/vocabularies.h"
#include "section_window/column_canvas.h"
#include "section_window/list_models.h"
#include "section_window/window1.h"
#include "toolkit/out_of_memory.h"
#include "toolkit/ui/busy_cursor.h"

#include <QLineEdit>
#include <QSignalBlocker>

void Window1::StandardDataTypes()
{
    model::StandardDataTypes(section);
}

void Window1::findInMacroVovorDB(const QString &name, QString &lithClass, QString &group,
                                 model::Color &colour) const
{
    model::findInMacroVovorDB(name, lithClass, group, colour);
}

qint64 Window1::extractBasalBoundary(const QString &name)
{
    return model::extractBasalBoundary(section, name);
}

qint64 Window1::extractGrainSize(const QString &name, const QString &lithClass) const
{
    return model::extractGrainSize(section, name, lithClass);
}

double Window1::CummThicknessToInt(qint64 n) const
{
    return model::CummThicknessToInt(section, n);
}

QString Window1::convertUnits(const QString &oldUnit, const QString &newUnit)
{
    // Every length of the section and both lists: seconds for a large one.
    const toolkit::BusyCursor busy;
    // The lists and pages follow the section's lengths: a failure on the
    // way would leave them apart.
    const toolkit::ChangeBegun change;
    if (QString refused = model::convertUnits(section, oldUnit, newUnit); !refused.isEmpty())
        return refused;
    // Every length the window holds outside the section follows: the
    // calculator's heights and the interval and sample being added.
    const double factor = model::unitFactor(oldUnit, newUnit);
    eyeHeight *= factor;
    JakeStaffHeight *= factor;
    if (tempInterval)
        model::rescaleLengths(*tempInterval, factor);
    if (tempSample)
        model::rescaleLengths(*tempSample, factor);

    // The rows stay; every length in them changed.
    refreshIntervalsListBox(RowChange::Changed, 1, nIntervals());
    refreshSamplesListBox(RowChange::Changed, 1, nSamples());
    // A page that shows a stored record shows it anew; a page being filled
    // in keeps its entry, with the lengths typed so far in the new unit.
    auto rescaleTyped = [factor](std::initializer_list<QLineEdit *> fields) {
        if (factor == 1.0)
            return; // nothing changed: what was typed stays exactly as typed
        for (QLineEdit *field : fields) {
            const QSignalBlocker quiet(field);
            field->setText(model::rescaledLengthText(field->text(), factor));
        }
    };
    if (!addingInterval && section.hasInterval(intervalToDisplay))
        FillIntervalDetails();
    else
        rescaleTyped({TextFieldThick(), TextFieldVelocity()});
    if (!addingSample && section.hasSample(sampleToDisplay))
        FillSampleDetails();
    else
        rescaleTyped({TextFieldDistFromSectionBase(), TextFieldDistFromIntBase()});
    if (Canvas1())
        Canvas1()->update();
    return {};
}

void Window1::extrapolateVelocities()
{
    const toolkit::ChangeBegun change;
    model::extrapolateVelocities(section);
}

void Window1::CoordinateSamplesIntervals()
{
    model::CoordinateSamplesIntervals(section);
}
