// Round trip of the lithology and formation types tables: reading what the
// writer wrote gives back every type as far as the table carries it, and
// writing that again gives the very same text, whatever the user's locale.

#include "io/type_tables/type_tables.h"

#include <QLocale>

#include <gtest/gtest.h>

using typetables::TableKind;

namespace {

model::Lithology lith(const QString &name, const QString &type, model::Color colour, double width,
                      const QString &group = QString())
{
    model::Lithology t;
    t.name = name;
    t.type = type;
    t.kolor = colour;
    t.width = width;
    t.group = group;
    return t;
}

// A type as the table carries it: no group, an opaque colour, names and
// classes on one field, the empty class written as "_" and read back empty.
model::Lithology carried(model::Lithology t)
{
    auto oneField = [](QString text) {
        text.replace(QLatin1String("\r\n"), QLatin1String(" "));
        for (const QChar c : {QChar('\t'), QChar('\n'), QChar('\r')})
            text.replace(c, QLatin1Char(' '));
        return text;
    };
    t.name = oneField(t.name);
    t.type = oneField(t.type);
    if (t.type == QLatin1String("_"))
        t.type.clear();
    t.group.clear();
    t.kolor = model::makeColor(model::colorRed(t.kolor), model::colorGreen(t.kolor),
                               model::colorBlue(t.kolor));
    return t;
}

struct Case {
    const char *what;
    TableKind kind;
    std::vector<model::Lithology> types;
};

std::vector<Case> cases()
{
    return {
        {"no types", TableKind::Lithology, {}},
        {"the default lithologies",
         TableKind::Lithology,
         {lith("Conglomerate", "siliciclastic", model::makeColor(128, 0, 0), 80, "conglomerates"),
          lith("Sandstone", "siliciclastic", model::makeColor(255, 128, 0), 65, "sandstones"),
          lith("Gap", "", model::makeColor(255, 255, 255, 255), 35)}},
        {"odd names, classes, colours and widths",
         TableKind::Lithology,
         {lith("a\tb\r\nc", "x\ny", model::makeColor(1, 2, 3, 200), 1),
          lith(QString::fromUtf8("Kalkstein (m\xC3\xA4\xC3\x9F)"), "carbonate", model::makeColor(0, 0, 0),
               37.5),
          lith(" padded ", " ", model::makeColor(255, 255, 255), 100),
          lith("Shale", "siliciclastic", model::makeColor(51, 51, 51), 0.1 + 0.2 + 12)}},
        {"formations",
         TableKind::Formation,
         {lith("Upper", "", model::makeColor(10, 20, 30), 50),
          lith("Lower", "", model::makeColor(0, 0, 0), 99.25)}},
    };
}

bool same(const model::Lithology &a, const model::Lithology &b)
{
    return a.name == b.name && a.type == b.type && a.kolor == b.kolor && a.width == b.width
        && a.group == b.group;
}

} // namespace

TEST(TypeTableRoundTrip, ReadBackCarriesEveryTypeAndWritesTheSameText)
{
    for (const char *locale : {"C", "de_DE", "ar_EG"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        for (const Case &c : cases()) {
            SCOPED_TRACE(std::string(c.what) + " in " + locale);
            const QString text = typetables::writeTypeTable(c.types, c.kind);
            const auto table = typetables::readTypeTableFile(text.toUtf8());
            ASSERT_TRUE(table);
            EXPECT_EQ(table->kind, c.kind);
            ASSERT_EQ(table->types.size(), c.types.size());
            for (size_t i = 0; i < c.types.size(); ++i)
                EXPECT_TRUE(same(table->types[i], carried(c.types[i]))) << "type " << i;
            EXPECT_EQ(typetables::writeTypeTable(table->types, table->kind), text);
        }
    }
    QLocale::setDefault(QLocale::c());
}
