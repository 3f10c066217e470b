#include "model/type_editing.h"

#include "model/vocabularies.h"
#include "toolkit/random.h"

namespace model {

qint64 addLithologyType(Section &s, Lithology lithology)
{
    s.lithType.push_back(std::move(lithology));
    s.filterIntervals.resize(s.lithType.size(), true);
    s.filterIntervals.back() = true;
    return s.nLithologyTypes() - 1;
}

Color randomTypeColour(toolkit::Random &random)
{
    const int r = int(random.Number() * 255);
    const int g = int(random.Number() * 255);
    const int b = int(random.Number() * 255);
    return makeColor(r, g, b, 0);
}

qint64 unspecifiedLithologyType(Section &s)
{
    const QString name = QStringLiteral("unspecified");
    for (size_t i = 0; i < s.lithType.size(); ++i) {
        if (s.lithType[i].name.contains(name, Qt::CaseInsensitive))
            return qint64(i);
    }
    Lithology type;
    type.name = name;
    type.width = 50;
    findInMacroVovorDB(name, type.type, type.group, type.kolor);
    return addLithologyType(s, std::move(type));
}

} // namespace model
