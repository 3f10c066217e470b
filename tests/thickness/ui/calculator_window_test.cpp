// The thickness calculator through the real section window: the interval
// page's "Calculate Thickness" button opens it, the test answers the sheet as
// a user would, and OK hands the result to the interval being added.

#include "app/doc_window_and_menu.h"
#include "model/table_budget.h"
#include "section_window/window1.h"
#include "shell/main_menu_bar.h"
#include "support/ui_support.h"
#include "thickness/calculator.h"
#include "thickness/ui/calculate_thickness_window.h"
#include "toolkit/dates.h"
#include "toolkit/ui/tab_panel.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <functional>
#include <map>

using testsupport::answerDialog;
using testsupport::AppFixture;
using testsupport::ExpectMessage;

namespace {

using Calc = CalculateThicknessWindow;

// Replaces a field's text by typing it, key by key.
void type(QLineEdit *field, const QString &text)
{
    field->clear();
    QTest::keyClicks(field, text);
}

// What the interval page shows, by field.
std::map<QString, QString> pageFields(Window1 *w)
{
    return {{"thick", w->TextFieldThick()->text()},     {"strike", w->TextFieldStrike()->text()},
            {"dip", w->TextFieldDip()->text()},         {"longTop", w->TextFieldLongTop()->text()},
            {"latTop", w->TextFieldLatTop()->text()},   {"longBase", w->TextFieldLongBase()->text()},
            {"latBase", w->TextFieldLatBase()->text()}, {"elev", w->TextFieldElev()->text()}};
}

class CalculatorTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        toolkit::setClock([] { return *toolkit::secondsFromLocalParts({2024, 5, 6, 10, 0, 0}); });
        w = frontWindow();
        ASSERT_NE(w, nullptr);
    }
    void TearDown() override
    {
        toolkit::setClock(nullptr);
        AppFixture::TearDown();
    }

    // Presses "Calculate Thickness"; the answer works the sheet.
    void calculate(std::function<void(Calc *)> answer)
    {
        prompts().script.push_back(answerDialog<Calc>(std::move(answer)));
        w->BevelButton3()->click();
        EXPECT_TRUE(prompts().script.empty()) << "every expected prompt came";
        EXPECT_EQ(Calc::existing(), nullptr) << "the calculator is gone once closed";
    }

    Window1 *w = nullptr;
};

} // namespace

TEST_F(CalculatorTest, OpensWithItsControlsAndTheSectionWindowsValues)
{
    w->section.units = QStringLiteral("ft");
    w->TextFieldStrike()->setText(QStringLiteral("120"));
    w->TextFieldDip()->setText(QStringLiteral("35"));
    w->TextFieldLongTop()->setText(QStringLiteral("-105.1"));
    w->TextFieldLatTop()->setText(QStringLiteral("39.6"));
    w->TextFieldLongBase()->setText(QStringLiteral("-105.2"));
    w->TextFieldLatBase()->setText(QStringLiteral("39.5"));
    w->TextFieldElev()->setText(QStringLiteral("1650"));
    w->prevStrike = 45;
    w->prevDip = 10;
    w->eyeHeight = 0.5;
    w->JakeStaffHeight = 2;
    const auto before = pageFields(w);

    calculate([&](Calc *c) {
        EXPECT_EQ(c->windowTitle(), "Calculate Thickness");
        EXPECT_EQ(c->size(), QSize(504, 362));
        EXPECT_EQ(c->minimumSize(), QSize(64, 64));
        EXPECT_EQ(c->parentWidget(), w);
        EXPECT_EQ(c->w, w);
        EXPECT_EQ(c->findChildren<QLineEdit *>().size(), 16);
        const char *names[] = {"TabPanel1", "GroupBox1", "Label4", "Label3", "TextFieldTapeAz",
            "TextFieldTapeSlope", "GroupBox2", "Label6", "Label5", "TextFieldTapeTop", "TextFieldTapeBase",
            "GroupBox3", "TextFieldGPSBaseLong", "Label7", "TextFieldGPSBaseLat", "TextFieldGPSBaseElev",
            "Label9", "Label8", "GroupBox4", "TextFieldGPSTopElev", "TextFieldGPSTopLat",
            "TextFieldGPSTopLong", "Label12", "Label11", "Label10", "Label14", "Label15",
            "TextFieldEyeHeight", "TextFieldEyeHeightNum", "Label16", "Label17", "TextFieldStaffLength",
            "TextFieldStaffNum", "Label18", "Label19", "LabelUnits", "LabelUnits1", "Label1", "Label2",
            "TextFieldStrike", "TextFieldDip", "PushButton1", "PushButton2", "LabelCalcThickness", "Label13"};
        for (const char *name : names)
            EXPECT_NE(c->control(QString::fromLatin1(name)), nullptr) << name;
        EXPECT_EQ(std::size(names), 45u);

        EXPECT_EQ(c->TabPanel1()->value(), 0);
        EXPECT_EQ(c->TabPanel1()->pageCaption(2), "Jacob Staff");
        EXPECT_EQ(c->TextFieldStrike()->text(), "120");
        EXPECT_EQ(c->TextFieldDip()->text(), "35");
        EXPECT_EQ(c->TextFieldGPSTopLong()->text(), "-105.1");
        EXPECT_EQ(c->TextFieldGPSTopLat()->text(), "39.6");
        EXPECT_EQ(c->TextFieldGPSBaseLong()->text(), "-105.2");
        EXPECT_EQ(c->TextFieldGPSBaseLat()->text(), "39.5");
        EXPECT_EQ(c->TextFieldGPSBaseElev()->text(), "1650");
        EXPECT_EQ(c->TextFieldGPSTopElev()->text(), "");
        EXPECT_EQ(c->TextFieldEyeHeight()->text(), ".5");
        EXPECT_EQ(c->TextFieldStaffLength()->text(), "2.0");
        EXPECT_EQ(c->LabelUnits()->text(), "ft");
        EXPECT_EQ(c->LabelUnits1()->text(), "ft");
        EXPECT_EQ(c->LabelCalcThickness()->text(), "Thickness = ");
        EXPECT_TRUE(c->Label13()->isHidden());
        EXPECT_EQ(c->Label13()->text().size(), 80);
        EXPECT_EQ(c->GPSstart.hz_error, 5);
        EXPECT_EQ(c->GPSend.vt_error, 10);
        EXPECT_EQ(c->GPSend.utmN, 0) << "the opening projects nothing";

        // Tape page first; the focus runs azimuth, slope, base, top, strike, dip.
        EXPECT_TRUE(c->TextFieldTapeAz()->isVisible());
        EXPECT_FALSE(c->TextFieldGPSBaseLong()->isVisible());
        c->TextFieldTapeAz()->setFocus();
        QWidget *order[] = {c->TextFieldTapeSlope(), c->TextFieldTapeBase(), c->TextFieldTapeTop(),
                            c->TextFieldStrike(), c->TextFieldDip(), c->PushButton1()};
        QWidget *at = c->TextFieldTapeAz();
        for (QWidget *next : order) {
            at = at->nextInFocusChain();
            while (!(at->isVisible() && (at->focusPolicy() & Qt::TabFocus)))
                at = at->nextInFocusChain();
            EXPECT_EQ(at, next) << next->objectName().toStdString();
        }

        // Growing the sheet keeps OK and Cancel at the bottom corners.
        c->resize(604, 462);
        EXPECT_EQ(c->PushButton1()->geometry(), QRect(504, 422, 80, 20));
        EXPECT_EQ(c->PushButton2()->geometry(), QRect(20, 422, 80, 20));
        EXPECT_EQ(c->GroupBox1()->width(), 524);
        QTest::keyClick(c, Qt::Key_Escape); // Cancel
    });
    EXPECT_EQ(pageFields(w), before) << "Cancel writes nothing";
    EXPECT_FALSE(w->addingInterval);

    // A strike without a dip on the page: the previous pair, never half of each.
    w->TextFieldDip()->clear();
    w->JakeStaffHeight = 0;
    calculate([](Calc *c) {
        EXPECT_EQ(c->TextFieldStrike()->text(), "45");
        EXPECT_EQ(c->TextFieldDip()->text(), "10");
        EXPECT_EQ(c->TextFieldStaffLength()->text(), "") << "a fresh calculator";
        c->PushButton2()->click();
    });
}

// The line follows every keystroke and every change of page, and shows only
// what OK would store from the page shown.
TEST_F(CalculatorTest, LiveResultWhileTyping)
{
    calculate([](Calc *c) {
        type(c->TextFieldStrike(), QStringLiteral("45"));
        type(c->TextFieldDip(), QStringLiteral("30"));
        type(c->TextFieldTapeBase(), QStringLiteral("2.5"));
        type(c->TextFieldTapeTop(), QStringLiteral("12.5"));
        type(c->TextFieldTapeAz(), QStringLiteral("135"));
        type(c->TextFieldTapeSlope(), QStringLiteral("-"));
        EXPECT_EQ(c->LabelCalcThickness()->text(), "Thickness = ") << "a slope half typed";
        QTest::keyClicks(c->TextFieldTapeSlope(), QStringLiteral("10"));
        EXPECT_EQ(c->LabelCalcThickness()->text(), "Thickness = 3.42 m");
        type(c->TextFieldTapeSlope(), QStringLiteral("10"));
        EXPECT_EQ(c->LabelCalcThickness()->text(), "Thickness = 6.43 m");
        // Emptying, half typing or mistyping a field takes the result away.
        type(c->TextFieldDip(), QStringLiteral("."));
        EXPECT_EQ(c->LabelCalcThickness()->text(), "Thickness = ");
        type(c->TextFieldDip(), QStringLiteral("30"));
        EXPECT_EQ(c->LabelCalcThickness()->text(), "Thickness = 6.43 m");
        type(c->TextFieldTapeTop(), QStringLiteral("12,5"));
        EXPECT_EQ(c->LabelCalcThickness()->text(), "Thickness = ");
        type(c->TextFieldTapeTop(), QStringLiteral("12.5"));

        // GPS: the result comes with its error note, and goes with the page.
        c->TabPanel1()->setValue(thickness::GpsPage);
        EXPECT_EQ(c->LabelCalcThickness()->text(), "Thickness = ") << "not the tape's result";
        type(c->TextFieldStrike(), QStringLiteral("0"));
        type(c->TextFieldGPSBaseLong(), QStringLiteral("-105.2"));
        type(c->TextFieldGPSBaseLat(), QStringLiteral("39.7"));
        type(c->TextFieldGPSBaseElev(), QStringLiteral("100"));
        type(c->TextFieldGPSTopLong(), QStringLiteral("-105.2"));
        type(c->TextFieldGPSTopLat(), QStringLiteral("39.7"));
        EXPECT_TRUE(c->Label13()->isHidden());
        type(c->TextFieldGPSTopElev(), QStringLiteral("110"));
        const QString gpsLine = QString::fromUtf8("Thickness = 8.66 \u00B1 17.32 m");
        EXPECT_EQ(c->LabelCalcThickness()->text(), gpsLine);
        EXPECT_FALSE(c->Label13()->isHidden());
        c->TabPanel1()->tabBar()->setCurrentIndex(thickness::TapePage);
        EXPECT_TRUE(c->Label13()->isHidden());
        EXPECT_EQ(c->LabelCalcThickness()->text(), "Thickness = 4.99 m") << "the tape's, at strike 0";
        c->TabPanel1()->tabBar()->setCurrentIndex(thickness::GpsPage);
        EXPECT_FALSE(c->Label13()->isHidden());
        EXPECT_EQ(c->LabelCalcThickness()->text(), gpsLine);
        type(c->TextFieldGPSTopLat(), QStringLiteral("95"));
        EXPECT_TRUE(c->Label13()->isHidden());
        EXPECT_EQ(c->LabelCalcThickness()->text(), "Thickness = ") << "no latitude beyond the pole";
        type(c->TextFieldGPSTopLat(), QStringLiteral("39.7"));
        c->TextFieldGPSTopElev()->setText(QStringLiteral("100")); // one point: no result
        EXPECT_TRUE(c->Label13()->isHidden());
        EXPECT_EQ(c->LabelCalcThickness()->text(), "Thickness = ");

        // Jacob staff needs no strike or dip.
        c->TabPanel1()->setValue(thickness::JacobStaffPage);
        c->TextFieldStrike()->clear();
        type(c->TextFieldStaffLength(), QStringLiteral("0.25"));
        type(c->TextFieldStaffNum(), QStringLiteral("2"));
        EXPECT_EQ(c->LabelCalcThickness()->text(), "Thickness = .5 m");
        type(c->TextFieldStaffLength(), QStringLiteral("1,5"));
        EXPECT_EQ(c->LabelCalcThickness()->text(), "Thickness = ");

        // Eye height needs both; the dip corrects it.
        c->TabPanel1()->setValue(thickness::EyeHeightPage);
        type(c->TextFieldEyeHeight(), QStringLiteral("1.6"));
        type(c->TextFieldEyeHeightNum(), QStringLiteral("10"));
        EXPECT_EQ(c->LabelCalcThickness()->text(), "Thickness = ") << "no strike";
        type(c->TextFieldStrike(), QStringLiteral("5"));
        EXPECT_EQ(c->LabelCalcThickness()->text(), "Thickness = 13.86 m");
        type(c->TextFieldDip(), QStringLiteral("90"));
        EXPECT_EQ(c->LabelCalcThickness()->text(), "Thickness = ") << "OK would store 0.0";
        c->reject();
    });
}

// Two intervals in a row from field readings, each with its method.
TEST_F(CalculatorTest, OkFillsTheIntervalBeingAddedAndTheNextOpening)
{
    ASSERT_FALSE(w->addingInterval);
    calculate([](Calc *c) {
        type(c->TextFieldStrike(), QStringLiteral("45"));
        type(c->TextFieldDip(), QStringLiteral("30"));
        type(c->TextFieldTapeBase(), QStringLiteral("2.5"));
        type(c->TextFieldTapeTop(), QStringLiteral("12.5"));
        type(c->TextFieldTapeAz(), QStringLiteral("135"));
        type(c->TextFieldTapeSlope(), QStringLiteral("10"));
        QTest::keyClick(c->TextFieldTapeSlope(), Qt::Key_Return); // OK
    });
    ASSERT_TRUE(w->addingInterval) << "an add at the top was started";
    EXPECT_EQ(w->addWhere, "T");
    EXPECT_EQ(w->PushButtonUpDateInt()->text(), "Add Interval");
    ASSERT_TRUE(w->tempInterval);
    EXPECT_DOUBLE_EQ(w->tempInterval->thickness, 6.427876096863743);
    EXPECT_EQ(w->tempInterval->method, "Tape Measure");
    EXPECT_EQ(w->TextFieldThick()->text(), "6.43");
    EXPECT_EQ(w->TextFieldStrike()->text(), "45");
    EXPECT_EQ(w->TextFieldDip()->text(), "30");
    EXPECT_EQ(w->prevStrike, 45);
    EXPECT_EQ(w->prevDip, 30);
    EXPECT_EQ(w->nIntervals(), 0) << "the interval enters with Add Interval";
    w->PushButtonUpDateInt()->click();
    ASSERT_EQ(w->nIntervals(), 1);
    EXPECT_EQ(w->section.intervalAt(1).method, "Tape Measure");
    EXPECT_EQ(w->section.intervalAt(1).thickness, 6.43);

    calculate([](Calc *c) {
        EXPECT_EQ(c->TextFieldStrike()->text(), "45") << "from the interval shown";
        c->TabPanel1()->setValue(thickness::JacobStaffPage);
        type(c->TextFieldStaffLength(), QStringLiteral("1.5"));
        type(c->TextFieldStaffNum(), QStringLiteral("3.3"));
        c->TextFieldStrike()->clear();
        c->TextFieldDip()->clear();
        c->PushButton1()->click();
    });
    ASSERT_TRUE(w->addingInterval);
    EXPECT_EQ(w->tempInterval->method, "Jacob Staff");
    EXPECT_EQ(w->tempInterval->thickness, 0) << "the staff result reaches only the page";
    EXPECT_EQ(w->TextFieldThick()->text(), "4.95");
    EXPECT_EQ(w->TextFieldStrike()->text(), "");
    EXPECT_EQ(w->JakeStaffHeight, 1.5);
    EXPECT_EQ(w->prevStrike, 0);
    w->PushButtonUpDateInt()->click();
    ASSERT_EQ(w->nIntervals(), 2);
    EXPECT_EQ(w->section.intervalAt(1).method, "Tape Measure");
    EXPECT_EQ(w->section.intervalAt(2).method, "Jacob Staff");
    EXPECT_EQ(w->section.intervalAt(2).thickness, 4.95);

    // An add at the base from the menu continues; no second add starts.
    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("ModifyAddIntervaltoBase")));
    w->section.units = QStringLiteral("ft");
    calculate([](Calc *c) {
        EXPECT_EQ(c->TextFieldStaffLength()->text(), "1.5");
        c->TabPanel1()->setValue(thickness::GpsPage);
        type(c->TextFieldStrike(), QStringLiteral("0"));
        type(c->TextFieldDip(), QStringLiteral("30"));
        type(c->TextFieldGPSBaseLong(), QStringLiteral("-105.2"));
        type(c->TextFieldGPSBaseLat(), QStringLiteral("39.7"));
        type(c->TextFieldGPSBaseElev(), QStringLiteral("100"));
        type(c->TextFieldGPSTopLong(), QStringLiteral("-105.2"));
        type(c->TextFieldGPSTopLat(), QStringLiteral("39.7"));
        type(c->TextFieldGPSTopElev(), QStringLiteral("110"));
        c->PushButton1()->click();
    });
    EXPECT_EQ(w->addWhere, "B");
    EXPECT_EQ(w->tempInterval->method, "GPS Thickness");
    EXPECT_EQ(pageFields(w), (std::map<QString, QString>{{"thick", "8.66"}, {"strike", "0"},
                                                         {"dip", "30"}, {"longTop", "-105.2"},
                                                         {"latTop", "39.7"}, {"longBase", "-105.2"},
                                                         {"latBase", "39.7"}, {"elev", "100"}}));
    // 10 ft up at one place, on beds dipping 30°.
    EXPECT_NEAR(w->tempInterval->thickness, 8.660254037844386, 1e-9);
    w->PushButtonUpDateInt()->click();
    ASSERT_EQ(w->nIntervals(), 3);
    EXPECT_EQ(w->section.intervalAt(1).method, "GPS Thickness");
}

// The method the calculator gives the interval being added is written with
// it: Add Interval counts it, so the size kept for the next check is what a
// walk of the section gives.
TEST_F(CalculatorTest, AddIntervalCountsTheMethodItGave)
{
    calculate([](Calc *c) {
        type(c->TextFieldStrike(), QStringLiteral("45"));
        type(c->TextFieldDip(), QStringLiteral("30"));
        type(c->TextFieldTapeBase(), QStringLiteral("2.5"));
        type(c->TextFieldTapeTop(), QStringLiteral("12.5"));
        type(c->TextFieldTapeAz(), QStringLiteral("135"));
        type(c->TextFieldTapeSlope(), QStringLiteral("10"));
        c->PushButton1()->click();
    });
    ASSERT_TRUE(w->addingInterval);
    w->PushButtonUpDateInt()->click();
    ASSERT_EQ(w->nIntervals(), 1);
    ASSERT_EQ(w->section.intervalAt(1).method, "Tape Measure");
    const std::optional<model::TableSize> kept = model::keptTableSize(w->section);
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, model::countTableSize(w->section));
}

// Every refusal is told and changes nothing: no add starts, the interval
// page and the remembered values stay, and the sheet stays open.
TEST_F(CalculatorTest, RefusedReadingsChangeNothing)
{
    w->prevStrike = 12;
    w->prevDip = 8;
    w->TextFieldThick()->setText(QStringLiteral("3"));
    const auto before = pageFields(w);
    struct Case {
        const char *what;
        int page;
        std::function<void(Calc *)> fill;
        const char *message;
    };
    const Case cases[] = {
        {"tape without dip", thickness::TapePage, [](Calc *c) { c->TextFieldDip()->clear(); },
         thickness::kStrikeDipMessage},
        {"GPS without top elevation", thickness::GpsPage,
         [](Calc *c) {
             type(c->TextFieldGPSBaseLong(), QStringLiteral("10"));
             type(c->TextFieldGPSBaseLat(), QStringLiteral("45"));
             type(c->TextFieldGPSBaseElev(), QStringLiteral("100"));
             type(c->TextFieldGPSTopLong(), QStringLiteral("10"));
             type(c->TextFieldGPSTopLat(), QStringLiteral("45.001"));
         },
         thickness::kMissingReadingsMessage},
        {"tape slope half typed", thickness::TapePage,
         [](Calc *c) {
             type(c->TextFieldTapeBase(), QStringLiteral("0"));
             type(c->TextFieldTapeTop(), QStringLiteral("10"));
             type(c->TextFieldTapeAz(), QStringLiteral("90"));
             type(c->TextFieldTapeSlope(), QStringLiteral("-"));
         },
         "Tape slope: \"-\" is not a number."},
        {"GPS latitude beyond the pole", thickness::GpsPage,
         [](Calc *c) {
             type(c->TextFieldGPSBaseLong(), QStringLiteral("10"));
             type(c->TextFieldGPSBaseLat(), QStringLiteral("45"));
             type(c->TextFieldGPSBaseElev(), QStringLiteral("100"));
             type(c->TextFieldGPSTopLong(), QStringLiteral("10"));
             type(c->TextFieldGPSTopLat(), QStringLiteral("95"));
             type(c->TextFieldGPSTopElev(), QStringLiteral("110"));
         },
         "Top latitude: \"95\" is not between -90 and 90."},
        {"staff length with a comma", thickness::JacobStaffPage,
         [](Calc *c) {
             type(c->TextFieldStaffLength(), QStringLiteral("1,5"));
             type(c->TextFieldStaffNum(), QStringLiteral("4"));
         },
         "Length of staff: \"1,5\" is not a number."},
        {"eye height with a comma", thickness::EyeHeightPage,
         [](Calc *c) {
             type(c->TextFieldEyeHeight(), QStringLiteral("1,6"));
             type(c->TextFieldEyeHeightNum(), QStringLiteral("10"));
         },
         "Height of eye: \"1,6\" is not a number."},
        {"staff count a letter", thickness::JacobStaffPage,
         [](Calc *c) {
             type(c->TextFieldStaffLength(), QStringLiteral("1.5"));
             type(c->TextFieldStaffNum(), QStringLiteral("x"));
         },
         "Number of staff lengths: \"x\" is not a number."},
        {"dip beyond 90", thickness::EyeHeightPage,
         [](Calc *c) {
             type(c->TextFieldDip(), QStringLiteral("100"));
             type(c->TextFieldEyeHeight(), QStringLiteral("1.6"));
             type(c->TextFieldEyeHeightNum(), QStringLiteral("10"));
         },
         thickness::kNoThicknessMessage},
    };
    for (const Case &k : cases) {
        calculate([&](Calc *c) {
            c->TabPanel1()->setValue(k.page);
            k.fill(c);
            EXPECT_EQ(c->LabelCalcThickness()->text(), "Thickness = ") << k.what << ": no result OK refuses";
            prompts().script.push_back(ExpectMessage{QString::fromUtf8(k.message)});
            c->PushButton1()->click();
            EXPECT_TRUE(c->isVisible()) << k.what << ": the sheet stays open";
            c->PushButton2()->click();
        });
        EXPECT_FALSE(w->addingInterval) << k.what;
        EXPECT_EQ(pageFields(w), before) << k.what;
        EXPECT_EQ(w->prevStrike, 12) << k.what;
        EXPECT_EQ(w->prevDip, 8) << k.what;
        EXPECT_EQ(w->JakeStaffHeight, 0) << k.what;
        EXPECT_EQ(w->eyeHeight, 0) << k.what;
    }
    EXPECT_EQ(prompts().messagesShown.size(), std::size(cases));
}

// With the calculator open over one window, another window's button opens
// that window's own calculator; each hands its result to its own window.
// The open window's own button brings its calculator forward, nothing more.
TEST_F(CalculatorTest, EachWindowHasItsOwnCalculator)
{
    Window1 *other = DocWindowAndMenu1::MakeNewWindow(QString());
    ASSERT_NE(other, nullptr);
    ASSERT_NE(other, w);
    calculate([&](Calc *first) {
        EXPECT_EQ(first->w, w);
        first->TabPanel1()->setValue(thickness::JacobStaffPage);
        type(first->TextFieldStaffLength(), QStringLiteral("1.5"));
        type(first->TextFieldStaffNum(), QStringLiteral("2"));

        prompts().script.push_back(answerDialog<Calc>([&](Calc *second) {
            EXPECT_NE(second, first);
            EXPECT_EQ(second->w, other);
            EXPECT_EQ(second->parentWidget(), other);
            EXPECT_EQ(Calc::existing(other), second);
            EXPECT_EQ(Calc::existing(w), first);
            EXPECT_EQ(second->TextFieldStaffNum()->text(), "") << "a calculator of its own";
            second->TabPanel1()->setValue(thickness::JacobStaffPage);
            type(second->TextFieldStaffLength(), QStringLiteral("2"));
            type(second->TextFieldStaffNum(), QStringLiteral("3"));
            second->PushButton1()->click();
        }));
        other->BevelButton3()->click();
        EXPECT_TRUE(prompts().script.empty()) << "the second window's calculator was shown";
        EXPECT_EQ(other->TextFieldThick()->text(), "6.0");
        EXPECT_EQ(other->JakeStaffHeight, 2);

        w->BevelButton3()->click(); // no second run of the one already shown
        EXPECT_EQ(Calc::existing(w), first);
        EXPECT_TRUE(first->isVisible());
        EXPECT_EQ(first->TextFieldStaffNum()->text(), "2");
        first->PushButton1()->click();
    });
    EXPECT_EQ(w->TextFieldThick()->text(), "3.0");
    EXPECT_EQ(w->JakeStaffHeight, 1.5);
    EXPECT_EQ(other->TextFieldThick()->text(), "6.0");
}
