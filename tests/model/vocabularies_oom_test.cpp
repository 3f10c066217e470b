// The built-in lithology list read with one allocation failing, at each of
// its allocations in turn, each time in a process that has not read the list
// yet: a reading that fails is kept for no one, and the next use reads the
// list whole, so that a type made later gets its class, group and colour.

#include "model/vocabularies.h"
#include "support/child_process.h"
#include "support/failing_new.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

namespace {

// The list as the user meets it: every row of the resource with each of its
// texts, and dolomite with its class and colour.
bool wholeList()
{
    const std::vector<model::BuiltInLithology> &rows = model::builtInLithologies();
    QFile resource(QStringLiteral(":/lithologies.json"));
    if (!resource.open(QIODevice::ReadOnly))
        return false;
    const QJsonArray expected = QJsonDocument::fromJson(resource.readAll()).array();
    if (expected.isEmpty() || qsizetype(rows.size()) != expected.size())
        return false;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const QJsonObject o = expected.at(i).toObject();
        const model::BuiltInLithology &row = rows[size_t(i)];
        if (row.name != o.value(QLatin1String("name")).toString()
            || row.type != o.value(QLatin1String("type")).toString()
            || row.group != o.value(QLatin1String("group")).toString()
            || row.color != o.value(QLatin1String("color")).toString())
            return false;
    }
    QString lithClass, group;
    model::Color colour = 0;
    model::findInMacroVovorDB(QStringLiteral("dolomite"), lithClass, group, colour);
    return lithClass == QStringLiteral("carbonate") && colour == model::makeColor(0x52, 0x7A, 0xF0);
}

// Reads the list with its k-th allocation failing, for k = 1, 2, ... until
// the reading needs fewer, each time in a child process of this one; tells
// on standard error what came of it and ends this process, with 0 when no
// failure was kept and some were thrown on.
[[noreturn]] void readFailingAtEachAllocation()
{
    std::size_t thrown = 0, ended = 0;
    QByteArray wrong;
    std::size_t k = 1;
    for (; k < 100000; ++k) {
        const std::optional<QByteArray> said = testsupport::inChildProcess([k] {
            bool threw = false, reached = false;
            {
                testsupport::FailingAllocation failing(k);
                try {
                    (void)model::builtInLithologies();
                } catch (const std::bad_alloc &) {
                    threw = true;
                }
                reached = failing.reached();
            }
            return QByteArray(reached ? "r" : "-") + (threw ? "t" : "-") + (wholeList() ? "w" : "-");
        });
        if (!said) {
            ++ended; // inside Qt's code, which does not check every allocation
            continue;
        }
        if (said->at(2) != 'w')
            wrong += " " + QByteArray::number(qulonglong(k)) + (said->at(1) == 't' ? " (thrown)" : "");
        thrown += said->at(0) == 'r' && said->at(1) == 't';
        if (said->at(0) != 'r')
            break; // the reading needs fewer allocations
    }
    std::fprintf(stderr, "%zu allocations, %zu thrown on, %zu ended the process; kept a failure at:%s\n",
                 k - 1, thrown, ended, wrong.isEmpty() ? " none" : wrong.constData());
    std::exit(wrong.isEmpty() && thrown > 0 ? 0 : 1);
}

} // namespace

TEST(BuiltInLithologiesOomTest, AFailedReadingIsReadAgainWholeByTheNextUse)
{
    // A process of its own, where nothing has read the list yet; each run
    // forks from it, so that each begins with the list unread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(readFailingAtEachAllocation(), testing::ExitedWithCode(0), "kept a failure at: none");
}
