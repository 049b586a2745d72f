// The course chain on a plain window: each choice fills the list below it, another choice higher up
// empties what hung under the old one, positions survive a refill, filters follow the choices, and
// the subject window's way of keeping the class list under "ALL".

#include "CatalogueTestSupport.h"

#include "forms/CatalogueParts.h"
#include "forms/CourseChain.h"
#include "platform/ComboList.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QKeyEvent>
#include <algorithm>

using namespace modMainModule;

// Builds a small catalogue and five bare combos so the chain can be driven without a catalogue
// window. Class Two has no subjects and subject Music has no chapters, which later tests rely on.
class CourseChainTest : public CatalogueTest
{
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        // North holds classes One and Two, and South holds Three. One has Maths and Art, Maths has
        // chapters 1 Sets and 2 Sums, and Sets has topics Union and Cut.
        for (const char* sql : { "INSERT INTO CC_Board (BoardID, BoardName) VALUES (1, 'North'), (2, 'South')",
                 "INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (1, 1, 'One'), (2, 1, 'Two'),"
                 " (3, 2, 'Three')",
                 "INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (1, 1, 'Maths'), (2, 1, 'Art'),"
                 " (3, 3, 'Music')",
                 "INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName) VALUES (1, 1, 1, 'Sets'),"
                 " (2, 1, 2, 'Sums'), (3, 2, 1, 'Colour')",
                 "INSERT INTO CC_Topic (TopicID, ChapterID, TopicNo, TopicName) VALUES (1, 1, 1, 'Union'),"
                 " (2, 1, 2, 'Cut')" })
            exec(QLatin1String(sql));
        // Not a catalogue window: the chain needs only its combos.
        window = std::make_unique<QWidget>();
        // This title is the caption of the chain's error box, as the failing-list test checks.
        window->setWindowTitle(QStringLiteral("Questions"));
        // The combos are made in level order: Board, Class, Subject, Chapter, Topic. The chain
        // takes them by position, so at(CourseChain::Class) is the class combo. The window parents
        // them.
        for (const char* name : { "cboBoard", "cboClass", "cboSubject", "cboChapter", "cboTopic" }) {
            auto* c = new TwoColumnCombo(window.get());
            c->setObjectName(QLatin1String(name));
            combos.append(c);
        }
    }

    void TearDown() override
    {
        // The window and the combos it owns go before the base teardown. The pointers in combos
        // are not used after this.
        window.reset();
        CatalogueTest::TearDown();
    }

    TwoColumnCombo* at(int level) const { return combos.at(level); }

    // Only the first column is taken, and it is sorted, so comparisons do not depend on the order
    // the list was filled in.
    static QStringList rows(const TwoColumnCombo* c)
    {
        QStringList r;
        for (int i = 0; i < c->ListCount(); ++i)
            r << c->List(i, 0);
        std::sort(r.begin(), r.end());
        return r;
    }

    // An ASSERT in a helper ends only the helper. A text that is not found leaves the combo
    // unchanged, and the caller's later checks report it.
    static void pick(TwoColumnCombo* c, const char* text)
    {
        const int index = c->findText(QLatin1String(text));
        ASSERT_GE(index, 0) << text;
        c->setListIndex(index);
    }

    std::unique_ptr<QWidget> window;
    QList<TwoColumnCombo*> combos;
};

TEST_F(CourseChainTest, EachChoiceFillsTheNextListAndAChoiceAboveEmptiesWhatHungUnderTheOldOne)
{
    CourseChain chain(window.get(), combos);
    int emptied = 0;
    QObject::connect(&chain, &CourseChain::lowerListsEmptied, [&] { ++emptied; });
    // load fills the board list with ALL as its first row and chooses it, at position 0.
    chain.load();
    EXPECT_EQ(at(CourseChain::Board)->List(0, 0), QStringLiteral("ALL"));
    EXPECT_EQ(at(CourseChain::Board)->Text(), QStringLiteral("ALL"));
    EXPECT_FALSE(chain.chosen(CourseChain::Board)) << "\"ALL\" is no board";
    EXPECT_EQ(chain.remembered(CourseChain::Board), 0);

    struct Step
    {
        int level;
        const char* choice;
        QStringList below; // the rows of the next list, sorted
    };
    const Step steps[] = {
        { CourseChain::Board, "North", { QStringLiteral("One"), QStringLiteral("Two") } },
        { CourseChain::Class, "One", { QStringLiteral("Art"), QStringLiteral("Maths") } },
        { CourseChain::Subject, "Maths", { QStringLiteral("1) Sets"), QStringLiteral("2) Sums") } },
        { CourseChain::Chapter, "1) Sets", { QStringLiteral("Cut"), QStringLiteral("Union") } },
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.choice);
        pick(at(s.level), s.choice);
        EXPECT_EQ(rows(at(s.level + 1)), s.below);
        EXPECT_EQ(chain.remembered(s.level), at(s.level)->ListIndex()) << "a choice is remembered";
        // Lists two or more levels below stay empty until their parent is chosen. For the chapter
        // step this loop starts past Topic and checks nothing.
        for (int level = s.level + 2; level <= CourseChain::Topic; ++level)
            EXPECT_EQ(at(level)->ListCount(), 0) << "level " << level;
    }
    // Chapter Sets has ChapterID 1.
    EXPECT_EQ(chain.chosenId(CourseChain::Chapter), 1);

    // Another class: its subjects; the chapters and topics of the old one go.
    emptied = 0;
    // Class Two has no subjects, so the subject list is emptied along with the chapters and topics
    // that hung under One.
    pick(at(CourseChain::Class), "Two");
    for (int level = CourseChain::Subject; level <= CourseChain::Topic; ++level)
        EXPECT_EQ(at(level)->ListCount(), 0) << "level " << level;
    EXPECT_EQ(emptied, 0) << "only the board's choice empties the lists below it as a whole";

    pick(at(CourseChain::Board), "South");
    EXPECT_EQ(rows(at(CourseChain::Class)), QStringList { QStringLiteral("Three") });
    EXPECT_EQ(emptied, 1);
    pick(at(CourseChain::Board), "ALL");
    // Under ALL no class is listed, and nothing is listed below it either.
    for (int level = CourseChain::Class; level <= CourseChain::Topic; ++level)
        EXPECT_EQ(at(level)->ListCount(), 0) << "level " << level;
}

TEST_F(CourseChainTest, FiltersAreTheIdsChosenAndNoneUnderAll)
{
    struct Case
    {
        // Aggregate initialisation leaves the entries not given as nullptr, so { "North", "One" }
        // picks two levels.
        const char* choices[4]; // board down; nullptr stops
        QStringList filters; // board, class, subject, chapter, topic
    };
    const Case cases[] = {
        { { "ALL" }, { "", "", "", "", "" } },
        { { "North" }, { "1", "", "", "", "" } },
        { { "North", "One" }, { "1", "1", "", "", "" } },
        { { "North", "One", "Maths", "2) Sums" }, { "1", "1", "1", "2", "" } },
        { { "South", "Three", "Music" }, { "2", "3", "3", "", "" } },
    };
    CourseChain chain(window.get(), combos);
    chain.load();
    // The cases run in order on one chain and each picks from the board down. Each later case
    // either repeats the earlier choices or changes the board, so no stale lower choice reaches
    // its filters.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choices[0]);
        for (int level = 0; level < 4 && c.choices[level]; ++level)
            pick(at(level), c.choices[level]);
        // Filters are read only after takeFilters has taken them from the current choices.
        chain.takeFilters();
        QStringList taken;
        // levels() is five here, giving one filter per combo, Topic included.
        for (int level = 0; level < chain.levels(); ++level)
            taken << chain.filter(level);
        EXPECT_EQ(taken, c.filters);
    }
}

TEST_F(CourseChainTest, PositionsAreChosenAgainAfterARefill)
{
    CourseChain chain(window.get(), combos);
    chain.load();
    const char* const choices[] = { "North", "One", "Maths", "2) Sums" };
    for (int level = 0; level < 4; ++level)
        pick(at(level), choices[level]);
    const QStringList shown
        = { QStringLiteral("North"), QStringLiteral("One"), QStringLiteral("Maths"), QStringLiteral("2) Sums") };
    auto texts = [&] {
        QStringList t;
        for (int level = 0; level < 4; ++level)
            t << at(level)->Text();
        return t;
    };

    chain.remember();
    // The refill empties every list and chooses nothing, even on the board. restore therefore has
    // to choose every level again from the positions that remember stored.
    chain.refill();
    EXPECT_EQ(at(CourseChain::Board)->ListIndex(), -1) << "a refill chooses nothing";
    EXPECT_EQ(at(CourseChain::Class)->ListCount(), 0);
    chain.restore();
    EXPECT_EQ(texts(), shown);

    // Before a list: the lower positions come from the combos themselves, and the filters follow.
    pick(at(CourseChain::Chapter), "1) Sets");
    // The chapter was changed after remember. prepareList takes the lower positions from the
    // combos as they stand, so Sets stays chosen instead of the remembered Sums, and its filter
    // becomes ChapterID 1.
    chain.prepareList();
    EXPECT_EQ(at(CourseChain::Chapter)->Text(), QStringLiteral("1) Sets"));
    EXPECT_EQ(chain.filter(CourseChain::Chapter), QStringLiteral("1"));

    // Back to the board alone: its classes listed, nothing chosen under it.
    chain.restoreBoard();
    EXPECT_EQ(at(CourseChain::Board)->Text(), QStringLiteral("North"));
    EXPECT_EQ(rows(at(CourseChain::Class)), (QStringList { QStringLiteral("One"), QStringLiteral("Two") }));
    EXPECT_EQ(at(CourseChain::Class)->ListIndex(), -1);

    // A record's place, by the ids of its levels.
    chain.showRecord({ 2, 3, 3 });
    EXPECT_EQ(
        texts().mid(0, 3), (QStringList { QStringLiteral("South"), QStringLiteral("Three"), QStringLiteral("Music") }));
    chain.clearChoices();
    for (int level = 0; level < chain.levels(); ++level)
        EXPECT_EQ(at(level)->ListIndex(), -1) << "level " << level;
}

TEST_F(CourseChainTest, AllCanLeaveTheClassListAsItIs)
{
    // A chain over board and class only. With setKeepsLowerLists, the class list and its choice
    // stay when ALL is chosen and also through a refill.
    CourseChain chain(window.get(), combos.mid(0, 2));
    chain.setKeepsLowerLists(true);
    chain.load();
    pick(at(CourseChain::Board), "North");
    pick(at(CourseChain::Class), "Two");
    pick(at(CourseChain::Board), "ALL");
    EXPECT_EQ(rows(at(CourseChain::Class)), (QStringList { QStringLiteral("One"), QStringLiteral("Two") }));
    chain.refill();
    EXPECT_EQ(at(CourseChain::Class)->Text(), QStringLiteral("Two")) << "a refill keeps them too";
    pick(at(CourseChain::Board), "ALL");
    chain.takeFilters();
    // The class stays chosen, yet it gives no filter while the board is ALL.
    EXPECT_EQ(chain.filter(CourseChain::Class), QString()) << "no filter under \"ALL\"";
    EXPECT_FALSE(chain.chosen(CourseChain::Board));
    EXPECT_TRUE(chain.chosen(CourseChain::Class));
}

TEST_F(CourseChainTest, DeleteTakesAwayTheChoiceOnlyWhereTheWindowSaysSo)
{
    CourseChain chain(window.get(), combos);
    // Only the class level is marked as cleared by Delete. Delete on the subject combo keeps
    // Maths, while on the class combo it removes the choice.
    chain.setClearedByDelete(CourseChain::Class);
    chain.load();
    pick(at(CourseChain::Board), "North");
    pick(at(CourseChain::Class), "One");
    pick(at(CourseChain::Subject), "Maths");
    for (int level : { CourseChain::Subject, CourseChain::Class }) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        // The key goes straight to the combo, with no focus or event loop involved.
        QApplication::sendEvent(at(level), &key);
    }
    EXPECT_EQ(at(CourseChain::Subject)->Text(), QStringLiteral("Maths"));
    EXPECT_EQ(at(CourseChain::Class)->ListIndex(), -1);
}

TEST_F(CourseChainTest, AListThatCannotBeFilledIsReportedToTheWindow)
{
    CourseChain chain(window.get(), combos);
    chain.load();
    pick(at(CourseChain::Board), "North");
    // With the subject table gone, choosing a class fails while the subjects are being filled.
    exec(QStringLiteral("DROP TABLE CC_Subject"));
    dialogs->clear();
    pick(at(CourseChain::Class), "One");
    ASSERT_GE(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().caption, QStringLiteral("Questions")) << "the list error box of the window";

    QStringList reported;
    // Once a handler is set, it receives the failure instead of the box, named by the procedure
    // that failed.
    chain.setErrorHandler([&](const QString& procedure, const std::exception&) { reported << procedure; });
    dialogs->clear();
    pick(at(CourseChain::Class), "Two");
    EXPECT_EQ(reported, QStringList { QStringLiteral("cboClass_Click") });
}

// --- the lists put back before a list -----------------------------------------------------------------
// The put-back keeps the rows a list already holds where they come back alike. Everything a window
// can see must be as after the lists are emptied and filled afresh: the events, in their order, with
// the choice, its id and the rows of the list each Click filled; then every list's rows and choice,
// and the filters. Each case changes the catalogue (or not) between the choices and the put-back.

struct PutBackCase
{
    const char* name;
    QList<const char*> choices; // board down
    // Runs after both sides are built, so both hold the rows from before the change.
    const char* change; // SQL run before the put-back, or nullptr
    // Listed from the board down, in the order the kept side's models first change.
    QStringList remade; // the combos whose rows the put-back had to change
};

void PrintTo(const PutBackCase& c, std::ostream* os)
{
    *os << c.name;
}

// Reuses the catalogue rows and pick of CourseChainTest. The fixture's own window and combos are
// built but unused here; each test makes two Sides of its own.
class CourseChainPutBackTest : public CourseChainTest, public ::testing::WithParamInterface<PutBackCase>
{
protected:
    // A window with its five lists, the chain over them and what the window heard.
    struct Side
    {
        std::unique_ptr<QWidget> window;
        QList<TwoColumnCombo*> combos;
        std::unique_ptr<CourseChain> chain;
        // Every event the window's handlers and the error handler saw, in order.
        QStringList heard;
    };

    // Each row shows both columns joined by '#' under the combo's name, so a change in either
    // column shows up.
    static QString rowsOf(const TwoColumnCombo* c)
    {
        QStringList r;
        for (int i = 0; i < c->ListCount(); ++i)
            r << c->List(i, 0) + QLatin1Char('#') + c->List(i, 1);
        return c->objectName() + QStringLiteral(" [") + r.join(QStringLiteral(", ")) + QLatin1Char(']');
    }

    static QString choiceOf(const TwoColumnCombo* c)
    {
        // Index, shown text and chosen id, so a choice kept by position but carrying another id
        // still differs.
        return QStringLiteral("%1 %2 \"%3\"").arg(c->ListIndex()).arg(c->Text()).arg(catalogue::chosenId(c));
    }

    void make(Side& side)
    {
        side.window = std::make_unique<QWidget>();
        side.window->setWindowTitle(QStringLiteral("Questions"));
        for (const char* name : { "cboBoard", "cboClass", "cboSubject", "cboChapter", "cboTopic" }) {
            auto* c = new TwoColumnCombo(side.window.get());
            c->setObjectName(QLatin1String(name));
            side.combos.append(c);
        }
        side.chain = std::make_unique<CourseChain>(side.window.get(), side.combos);
        // Failures become lines in heard instead of boxes, so an unreadable list is compared like
        // any other event. The lambdas hold the address of side, so a Side must not be moved or
        // copied once made.
        side.chain->setErrorHandler([&side](const QString& procedure, const std::exception& e) {
            side.heard << QStringLiteral("error in ") + procedure + QStringLiteral(": ") + QString::fromUtf8(e.what());
        });
        // The window's own handlers come after the chain's, as in the windows.
        QStringList& heard = side.heard;
        QObject::connect(
            side.chain.get(), &CourseChain::lowerListsEmptied, [&heard] { heard << QStringLiteral("lists emptied"); });
        for (int level = 0; level < side.combos.size(); ++level) {
            TwoColumnCombo* c = side.combos.at(level);
            TwoColumnCombo* next = level + 1 < side.combos.size() ? side.combos.at(level + 1) : nullptr;
            // A Click logs the choice and the next list as it stands after the chain's own
            // handler, connected earlier, has filled it.
            QObject::connect(c, &TwoColumnCombo::Click, [&heard, c, next] {
                heard << c->objectName() + QStringLiteral(" Click ") + choiceOf(c)
                        + (next ? QStringLiteral(" filled ") + rowsOf(next) : QString());
            });
            QObject::connect(c, &TwoColumnCombo::Change,
                [&heard, c] { heard << c->objectName() + QStringLiteral(" Change ") + c->Text(); });
            // Index changes are logged too, so a put-back that moves an index without a Click
            // still differs from a fresh fill.
            QObject::connect(c, &QComboBox::currentIndexChanged,
                [&heard, c](int index) { heard << c->objectName() + QStringLiteral(" index %1").arg(index); });
        }
        // Loading and the case's choices happen before heard is cleared, so only what the put-back
        // raises is compared.
        side.chain->load();
        for (int level = 0; level < GetParam().choices.size(); ++level)
            pick(side.combos.at(level), GetParam().choices.at(level));
        side.heard.clear();
    }

    static QStringList shown(const Side& side)
    {
        QStringList s;
        for (int level = 0; level < side.chain->levels(); ++level)
            s << rowsOf(side.combos.at(level)) + QLatin1Char(' ') + choiceOf(side.combos.at(level))
                    + QStringLiteral(" filter \"") + side.chain->filter(level) + QLatin1Char('"');
        return s;
    }
};

TEST_P(CourseChainPutBackTest, RaisesWhatAFreshFillRaisesAndRemakesOnlyTheListsThatChanged)
{
    const PutBackCase& c = GetParam();
    // Both sides read the same database and make the same choices, so they start alike.
    Side fresh;
    Side kept;
    make(fresh);
    make(kept);
    if (c.change)
        exec(QLatin1String(c.change));

    // The reference: every list emptied and filled again, then chosen again by position.
    fresh.chain->remember();
    fresh.chain->refill();
    fresh.chain->restore();
    fresh.chain->takeFilters();

    QStringList remade;
    // The kept side's models are watched only after it was made, so only changes from the put-back
    // count. Each combo is noted once, in the order its model first changed.
    for (TwoColumnCombo* combo : kept.combos) {
        auto note = [&remade, combo] {
            if (!remade.contains(combo->objectName()))
                remade << combo->objectName();
        };
        QAbstractItemModel* model = combo->model();
        QObject::connect(model, &QAbstractItemModel::rowsInserted, note);
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, note);
        QObject::connect(model, &QAbstractItemModel::dataChanged, note);
        QObject::connect(model, &QAbstractItemModel::modelReset, note);
    }
    // The path under test. It must log the same events and leave the same rows, choices and
    // filters as the reference, while changing only the combos named in remade.
    kept.chain->prepareList();

    // Each log is joined into one string, so a mismatch prints both logs whole.
    EXPECT_EQ(kept.heard.join(QLatin1Char('\n')).toStdString(), fresh.heard.join(QLatin1Char('\n')).toStdString());
    EXPECT_EQ(shown(kept).join(QLatin1Char('\n')).toStdString(), shown(fresh).join(QLatin1Char('\n')).toStdString());
    EXPECT_EQ(remade, c.remade);
    // Nothing left over: the next put-back starts from the rows shown.
    for (int level = 0; level < kept.chain->levels(); ++level)
        EXPECT_EQ(kept.combos.at(level)->NewIndex(), kept.combos.at(level)->ListCount() - 1) << "level " << level;
}

// A subject added to class 3, which no shown list holds, changes nothing. A chapter numbered 0
// comes before the chosen one, so the chapters and the topics under them change. Removing the
// chosen board changes all five lists. Dropping the topic table changes only the topic list, and
// whatever error it raises must reach both logs alike.
INSTANTIATE_TEST_SUITE_P(Catalogue, CourseChainPutBackTest,
    ::testing::Values(PutBackCase { "NothingChanged", { "North", "One", "Maths", "1) Sets", "Cut" }, nullptr, {} },
        PutBackCase { "NoTopicChosen", { "North", "One", "Maths", "1) Sets" }, nullptr, {} },
        PutBackCase { "EverythingUnderAll", { "ALL" }, nullptr, {} },
        PutBackCase { "AClassWithoutSubjects", { "North", "Two" }, nullptr, {} },
        PutBackCase { "ASubjectAddedElsewhere", { "North", "One", "Maths", "1) Sets", "Cut" },
            "INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (4, 3, 'Drama')", {} },
        PutBackCase { "ATopicAdded", { "North", "One", "Maths", "1) Sets", "Cut" },
            "INSERT INTO CC_Topic (TopicID, ChapterID, TopicNo, TopicName) VALUES (3, 1, 3, 'Meet')",
            { QStringLiteral("cboTopic") } },
        PutBackCase { "AChapterAddedBeforeTheChosenOne", { "North", "One", "Maths", "1) Sets", "Cut" },
            "INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName) VALUES (4, 1, 0, 'Start')",
            { QStringLiteral("cboChapter"), QStringLiteral("cboTopic") } },
        PutBackCase { "TheChosenClassRenamed", { "North", "One", "Maths", "1) Sets", "Cut" },
            "UPDATE CC_Class SET ClassName = 'First' WHERE ClassID = 1", { QStringLiteral("cboClass") } },
        PutBackCase { "AnotherBoardRenamed", { "North", "One", "Maths" },
            "UPDATE CC_Board SET BoardName = 'West' WHERE BoardID = 2", { QStringLiteral("cboBoard") } },
        PutBackCase { "TheChosenTopicRemoved", { "North", "One", "Maths", "1) Sets", "Cut" },
            "DELETE FROM CC_Topic WHERE TopicID = 2", { QStringLiteral("cboTopic") } },
        PutBackCase { "TheChosenBoardRemoved", { "North", "One", "Maths", "1) Sets", "Cut" },
            "DELETE FROM CC_Board WHERE BoardID = 1",
            { QStringLiteral("cboBoard"), QStringLiteral("cboClass"), QStringLiteral("cboSubject"),
                QStringLiteral("cboChapter"), QStringLiteral("cboTopic") } },
        PutBackCase { "TheTopicsCannotBeRead", { "North", "One", "Maths", "1) Sets", "Cut" }, "DROP TABLE CC_Topic",
            { QStringLiteral("cboTopic") } }),
    [](const ::testing::TestParamInfo<PutBackCase>& info) { return std::string(info.param.name); });
