/*
 * Drives the modal naming sheet through its own controls and checks the name, class, group and
 * colour it hands back. A test queues a callback, opens the sheet, and lets the callback type,
 * paste, pick and click while the sheet is up; the result is then checked after the sheet has
 * closed. Two ways into a name are covered, text looked up among the built-in names and rows
 * chosen in the pickers, along with the formation mode, where text is taken as typed. State shared
 * outside the sheet, such as the prompt script, clipboard and random source, has to be set before
 * the step that uses it.
 */
#include "inspector/name_lith_type.h"

#include "section_window/window1.h"
#include "support/ui_support.h"
#include "toolkit/random.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using testsupport::answerDialog;
using testsupport::ExpectMessage;

namespace {

class NamingSheetTest : public testsupport::AppFixture {
protected:
    void TearDown() override
    {
        // A scripted source belongs to the test that installed it, so it is taken out here before
        // the base fixture is torn down; left in place, it would still be installed when the next
        // test starts.
        toolkit::setRandomSource(nullptr);
        AppFixture::TearDown();
    }

    // Asks for a name; `answer` works the sheet while it is shown.
    std::optional<TypeName> ask(bool formationMode, const QString &initial,
                                std::function<void(NameLithType *)> answer)
    {
        // The answer has to be queued first, because the call below returns the finished result,
        // by which time the sheet has already been worked and closed.
        prompts().script.push_back(answerDialog<NameLithType>(std::move(answer)));
        return NameLithType::ask(frontWindow(), formationMode, initial);
    }

    // Chooses a row of a picker as the user does.
    static void choose(QComboBox *picker, const QString &row)
    {
        const int index = picker->findText(row);
        // A failed assertion returns from this helper alone, so the calling lambda carries on and
        // may report further failures that follow from the missing row.
        ASSERT_GE(index, 0) << row.toStdString();
        picker->setCurrentIndex(index);
        // Qt emits activated for a user's choice but not for setCurrentIndex, so the signal is
        // sent by hand. It goes out even when the row was already current.
        Q_EMIT picker->activated(index);
    }

    static QStringList rowsOf(const QComboBox *picker)
    {
        QStringList rows;
        for (int i = 0; i < picker->count(); ++i)
            rows << picker->itemText(i);
        return rows;
    }
};

} // namespace

TEST_F(NamingSheetTest, TypedBeginningGivesTheFirstBuiltInName)
{
    const auto result = ask(false, QString(), [](NameLithType *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Name"));
        EXPECT_EQ(d->size(), QSize(334, 192));
        EXPECT_FALSE(d->PopupMenuType()->isHidden());
        // A fresh sheet shows where the list starts but holds no name.
        EXPECT_EQ(d->PopupMenuType()->currentText(), QStringLiteral("siliciclastic"));
        EXPECT_EQ(d->PopupMenuName()->currentText(), QStringLiteral("siliciclastic"));
        EXPECT_EQ(d->chosenName(), QString());
        // keyClicks sends one letter at a time, so the field changes four times before the checks.
        // The capitals still find "lime mudstone", which shows that the lookup ignores case.
        QTest::keyClicks(d->TextField1(), QStringLiteral("LIME"));
        EXPECT_EQ(d->TextField1()->text(), QStringLiteral("LIME")) << "the field keeps what was typed";
        EXPECT_EQ(d->PopupMenuType()->currentText(), QStringLiteral("carbonate"));
        EXPECT_EQ(d->PopupMenuGroup()->currentText(), QStringLiteral("Dunham"));
        EXPECT_EQ(d->PopupMenuName()->currentText(), QStringLiteral("lime mudstone"));
        d->PushButtonOkay()->click();
    });
    ASSERT_TRUE(result);
    EXPECT_EQ(result->name, QStringLiteral("lime mudstone"));
    EXPECT_EQ(result->lithClass, QStringLiteral("carbonate"));
    EXPECT_EQ(result->group, QStringLiteral("Dunham"));
    EXPECT_EQ(result->colour, model::makeColor(17, 26, 251));
    // Once the sheet has been answered, no instance may remain registered.
    EXPECT_EQ(NameLithType::existing(), nullptr);
}

TEST_F(NamingSheetTest, ANameOfOnesOwnGetsARandomOpaqueColour)
{
    auto random = std::make_unique<toolkit::ScriptedRandom>();
    // The three numbers become red, green and blue in that order: 12, 200, 255 gives makeColor(12,
    // 200, 255) below.
    random->integers = {12, 200, 255};
    toolkit::setRandomSource(std::move(random));
    const auto result = ask(false, QString(), [](NameLithType *d) {
        // "lime" finds a name; the x that follows no longer does.
        QTest::keyClicks(d->TextField1(), QStringLiteral("limex"));
        EXPECT_EQ(d->chosenName(), QString());
        EXPECT_EQ(d->PopupMenuName()->currentText(), QStringLiteral("lime mudstone"))
            << "the pickers go on showing the last hit";
        d->PushButtonOkay()->click();
    });
    ASSERT_TRUE(result);
    EXPECT_EQ(result->name, QStringLiteral("limex"));
    // Class and group come from a found name and not from what the pickers show, so they are empty
    // here although the name picker still reads "lime mudstone".
    EXPECT_EQ(result->lithClass, QString());
    EXPECT_EQ(result->group, QString());
    EXPECT_EQ(result->colour, model::makeColor(12, 200, 255));
}

TEST_F(NamingSheetTest, OkWithoutANameAsksAgainAndCancelGivesNothing)
{
    auto result = ask(false, QString(), [this](NameLithType *d) {
        // The expected message is queued from inside the callback, just before the click that
        // raises it, since the click does not return until the message has been answered.
        prompts().script.push_back(ExpectMessage{QStringLiteral(
            "No lithology name has been entered. If you do not want to enter a lithology, click the "
            "Cancel Button")});
        d->PushButtonOkay()->click();
        EXPECT_TRUE(d->isVisible()) << "the sheet stays open after the message";
        QTest::keyClicks(d->TextField1(), QStringLiteral("sand"));
        d->PushButtonOkay()->click();
    });
    ASSERT_TRUE(result);
    EXPECT_EQ(result->name, QStringLiteral("sand"));
    EXPECT_EQ(result->group, QStringLiteral("unconsolidated"));
    EXPECT_EQ(result->colour, model::makeColor(255, 202, 0));

    // A picked name, then Cancel: nothing; and a sheet closed by Escape likewise.
    result = ask(false, QString(), [](NameLithType *d) {
        QTest::keyClicks(d->TextField1(), QStringLiteral("sand"));
        d->PushButtonCancel()->click();
    });
    EXPECT_FALSE(result);
    // The field already holds a usable name here, so the empty result comes from Escape itself and
    // not from a missing name.
    result = ask(false, QStringLiteral("sand"), [](NameLithType *d) {
        QTest::keyClick(d->TextField1(), Qt::Key_Escape);
    });
    EXPECT_FALSE(result);
}

TEST_F(NamingSheetTest, PickersWalkClassGroupAndName)
{
    const auto result = ask(false, QString(), [this](NameLithType *d) {
        // Choosing a class is enough to put a name in the field and set its colour, before a group
        // or name has been picked.
        choose(d->PopupMenuType(), QStringLiteral("carbonate"));
        EXPECT_EQ(rowsOf(d->PopupMenuGroup()), (QStringList{"", "Dunham", "Folk"}));
        EXPECT_EQ(d->PopupMenuGroup()->currentIndex(), 0);
        EXPECT_EQ(d->PopupMenuName()->count(), 14);
        EXPECT_EQ(d->TextField1()->text(), QStringLiteral("mixed carbonate-siliciclastic"));
        EXPECT_EQ(d->chosenColour(), model::makeColor(0, 0, 255));

        // The order matters: the group rows follow the class. "conglomerates" is not among the
        // carbonate rows checked above, so choosing it before this line would fail in the helper.
        choose(d->PopupMenuType(), QStringLiteral("siliciclastic"));
        choose(d->PopupMenuGroup(), QStringLiteral("conglomerates"));
        choose(d->PopupMenuName(), QStringLiteral("breccia"));
        EXPECT_EQ(d->TextField1()->text(), QStringLiteral("breccia"));
        d->PushButtonOkay()->click();
    });
    ASSERT_TRUE(result);
    EXPECT_EQ(result->name, QStringLiteral("breccia"));
    EXPECT_EQ(result->group, QStringLiteral("conglomerates"));
    EXPECT_EQ(result->colour, model::makeColor(255, 181, 0));
}

TEST_F(NamingSheetTest, APastedNameIsLookedUpToo)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("sandst"));
    const auto result = ask(false, QString(), [](NameLithType *d) {
        d->TextField1()->setFocus();
        // A paste changes the text in one step without key presses, so a lookup tied to keys alone
        // would miss it.
        d->TextField1()->paste();
        EXPECT_EQ(d->chosenName(), QStringLiteral("sandstone"));
        d->PushButtonOkay()->click();
    });
    ASSERT_TRUE(result);
    EXPECT_EQ(result->name, QStringLiteral("sandstone"));
}

TEST_F(NamingSheetTest, FormationModeKeepsTheTypedText)
{
    auto random = std::make_unique<toolkit::ScriptedRandom>();
    random->integers = {1, 2, 3};
    toolkit::setRandomSource(std::move(random));
    const auto result = ask(true, QString(), [](NameLithType *d) {
        EXPECT_EQ(d->TextField1()->text(), QString());
        // The list type is spelled out because the pickers and labels are different classes, and
        // their pointers would not deduce to one common type.
        for (QWidget *hidden : std::initializer_list<QWidget *>{
                 d->PopupMenuType(), d->PopupMenuGroup(), d->PopupMenuName(), d->Label2(), d->Label3(),
                 d->Label4()})
            EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
        EXPECT_EQ(d->size(), QSize(334, 192));
        // In lithology mode this text would turn into "lime mudstone"; here it must come back with
        // its capital letter and a random colour.
        QTest::keyClicks(d->TextField1(), QStringLiteral("Lime"));
        d->PushButtonOkay()->click();
    });
    ASSERT_TRUE(result);
    EXPECT_EQ(result->name, QStringLiteral("Lime"));
    EXPECT_EQ(result->lithClass, QString());
    EXPECT_EQ(result->colour, model::makeColor(1, 2, 3));

    EXPECT_FALSE(ask(true, QString(), [this](NameLithType *d) {
        prompts().script.push_back(ExpectMessage{});
        d->PushButtonOkay()->click();
        // The refused OK leaves the sheet open, so Cancel is needed to end it and let the call
        // return.
        d->PushButtonCancel()->click();
    }));
}

TEST_F(NamingSheetTest, KeepsItsControlsOnTheirEdgesAndRenders)
{
    ask(false, QStringLiteral("lime"), [](NameLithType *d) {
        const QString dir = qEnvironmentVariable("BV_RENDER_DIR");
        const QPixmap shot = d->grab();
        // The sheet is drawn by grab in any case; the picture is saved just when the variable
        // names a directory.
        if (!dir.isEmpty()) {
            EXPECT_TRUE(shot.save(QDir(dir).filePath(QStringLiteral("naming-sheet.png"))));
        }
        // This adds 100 to the width and 50 to the height of the opening size, 334 by 192.
        d->resize(434, 242);
        QApplication::processEvents();
        // The field stretches with the sheet: 99 + 315 = 414, which leaves 20 of the 434 on the
        // right.
        EXPECT_EQ(d->TextField1()->geometry(), QRect(99, 20, 315, 22));
        // OK keeps to the lower right corner: 334 + 80 = 414 and 202 + 20 = 222, each 20 short of
        // the sheet's 434 by 242. Cancel keeps the same distance from the lower left.
        EXPECT_EQ(d->PushButtonOkay()->geometry(), QRect(334, 202, 80, 20));
        EXPECT_EQ(d->PushButtonCancel()->geometry(), QRect(20, 202, 80, 20));
        EXPECT_EQ(d->PopupMenuName()->geometry(), QRect(99, 118, 215, 20));
        d->PushButtonCancel()->click();
    });
}

// A name given to the sheet (a type's own name, when it is renamed) is
// offered as it stands, selected, and handed back unchanged by OK: no
// built-in name that begins with it takes its place.
TEST_F(NamingSheetTest, AGivenNameIsOfferedAsItStands)
{
    for (const bool formationMode : {false, true}) {
        SCOPED_TRACE(formationMode ? "formation" : "lithology");
        const auto result = ask(formationMode, QStringLiteral("Lime"), [](NameLithType *d) {
            EXPECT_EQ(d->TextField1()->text(), QStringLiteral("Lime"));
            EXPECT_EQ(d->TextField1()->selectedText(), QStringLiteral("Lime"));
            // "Lime" begins a built-in name, yet none is chosen: a given text is not looked up
            // until it is edited.
            EXPECT_EQ(d->chosenName(), QString());
            // Return in the field has to act as OK does, or the sheet would stay open.
            QTest::keyClick(d->TextField1(), Qt::Key_Return);
        });
        ASSERT_TRUE(result);
        EXPECT_EQ(result->name, QStringLiteral("Lime"));
    }
    // Typing replaces it and looks the typed text up as usual.
    const auto typed = ask(false, QStringLiteral("Tuffite X"), [](NameLithType *d) {
        // The given name is selected, so the first key replaces all of it; otherwise the letters
        // would be added to "Tuffite X" and find nothing.
        QTest::keyClicks(d->TextField1(), QStringLiteral("sandst"));
        d->PushButtonOkay()->click();
    });
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->name, QStringLiteral("sandstone"));
}

// An emptied field holds no name, whatever was found or picked before it was
// emptied: OK asks for one.
TEST_F(NamingSheetTest, AnEmptiedFieldHoldsNoName)
{
    const QString noName = QStringLiteral("No lithology name has been entered. If you do not want to enter a "
                                          "lithology, click the Cancel Button");
    const struct {
        const char *what;
        std::function<void(NameLithType *)> fill;
    } cases[] = {
        {"typed, deleted letter by letter",
         [](NameLithType *d) {
             QTest::keyClicks(d->TextField1(), QStringLiteral("LiMe"));
             for (int i = 0; i < 4; ++i)
                 QTest::keyClick(d->TextField1(), Qt::Key_Backspace);
         }},
        {"picked, deleted at once",
         [](NameLithType *d) {
             // This row is already shown on a fresh sheet, so the index does not change and the
             // activated signal alone makes it a pick.
             choose(d->PopupMenuName(), QStringLiteral("siliciclastic"));
             d->TextField1()->selectAll();
             QTest::keyClick(d->TextField1(), Qt::Key_Delete);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Capturing by reference is sound because the callback runs before ask returns, while the
        // loop variable and the message text still exist.
        EXPECT_FALSE(ask(false, QString(), [&](NameLithType *d) {
            c.fill(d);
            EXPECT_EQ(d->TextField1()->text(), QString());
            EXPECT_EQ(d->chosenName(), QString());
            prompts().script.push_back(ExpectMessage{noName});
            d->PushButtonOkay()->click();
            EXPECT_TRUE(d->isVisible());
            d->PushButtonCancel()->click();
        }));
    }
}

// A TAB or a line break pasted into a name becomes a blank as it comes in, so
// the name reads back unchanged from a saved table.
TEST_F(NamingSheetTest, TabsAndLineBreaksBecomeBlanks)
{
    for (const bool formationMode : {false, true}) {
        SCOPED_TRACE(formationMode ? "formation" : "lithology");
        // The text holds a TAB, a CRLF, a lone LF and a lone CR. The CRLF must give one blank, not
        // two.
        QGuiApplication::clipboard()->setText(QStringLiteral("Upper\tDakota\r\nSs\nx\ry"));
        const auto result = ask(formationMode, QString(), [](NameLithType *d) {
            d->TextField1()->setFocus();
            d->TextField1()->paste();
            EXPECT_EQ(d->TextField1()->text(), QStringLiteral("Upper Dakota Ss x y"));
            // The cursor ends after the last character: the 20 pasted characters become 19, as the
            // CRLF shrinks to one blank.
            EXPECT_EQ(d->TextField1()->cursorPosition(), 19);
            d->PushButtonOkay()->click();
        });
        ASSERT_TRUE(result);
        EXPECT_EQ(result->name, QStringLiteral("Upper Dakota Ss x y"));
    }
}
