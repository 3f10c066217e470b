#include "model/revisioned_list.h"

#include <atomic>

namespace model {

quint64 nextListRevision()
{
    // Never the same number twice, whichever list asks.
    static std::atomic<quint64> last{0};
    return ++last;
}

} // namespace model
