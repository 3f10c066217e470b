#include "model/type_editing.h"

namespace model {

qint64 addLithologyType(Section &s, Lithology lithology)
{
    s.lithType.push_back(std::move(lithology));
    s.filterIntervals.resize(s.lithType.size(), true);
    s.filterIntervals.back() = true;
    return s.nLithologyTypes() - 1;
}

} // namespace model
