// Every message and tooltip key that the program asks for has a text in the shipped INI files.
#include "platform/IniFile.h"

#include <QFile>
#include <QStringDecoder>
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

// Pairs a name with the keys asked for under it; allKeys turns each key into one IniKey, so a key
// listed twice under one name is tested twice.
struct SectionKeys
{
    const char* name; // the name callers pass; the file's section is the name + "-messages" / "-tooltips"
    std::vector<const char*> keys;
};

// The list is built on the first call and lives until exit, so the reference that allKeys walks
// stays valid. Each name here gets "-messages" and is looked up in inimessages.ini.
const std::vector<SectionKeys>& messageSections()
{
    // Names keep the case callers use, such as "frmFlashCard" here and "frmFlashcard" among the
    // tooltips, because the test reads them both as written and lower-cased.
    static const std::vector<SectionKeys> sections = {
        { "Common",
            { "close_confirm", "connected", "decimal_only", "duplicate_value", "edit_no_data_available",
                "edit_norow_selected", "invalid_number", "no_board", "no_chapter", "no_class", "no_data_found",
                "no_file", "no_subject", "numeric_only", "save_confirm", "search_too_long", "search_too_many_words",
                "value_range" } },
        { "Editor", { "ChapterID", "MSEqEditor_missing" } },
        { "frmBoard",
            { "blank_board", "delete", "delete_confirm", "delete_norow_selected", "duplicateBoard",
                "edit_norow_selected", "save", "Update" } },
        { "frmChapter",
            { "blank_board", "blank_chapter", "blank_chapternumber", "blank_class", "blank_Subject", "delete",
                "delete_confirm", "delete_norow_selected", "duplicate_chapter", "duplicate_chapterno",
                "edit_norow_selected", "save", "Update" } },
        { "frmClass",
            { "blank_board", "blank_class", "delete", "delete_confirm", "delete_norow_selected", "duplicateclass",
                "edit_norow_selected", "save", "Update" } },
        { "frmConfig",
            { "blank_password", "blank_uid", "invalid_password", "select_mdb", "select_mysqldb", "select_server" } },
        { "frmExportData", { "blank_password", "done", "invalid_password" } },
        { "frmExportToDB", { "db_exists", "invalid_password" } },
        { "frmFlashCard",
            { "blank_board", "blank_chapter", "blank_class", "blank_Flashcard", "blank_subject", "delete",
                "delete_confirm", "delete_norow_selected", "edit_norow_selected", "save" } },
        { "frmImportData",
            { "blank_password", "blank_worksheet", "invalid_password", "select_mdb", "select_ppt", "select_xls" } },
        { "frmImportExcel", { "invalid_password" } },
        { "frmLogin", { "blank_pass", "blank_user", "invalid_password", "invalid_user" } },
        { "frmMDI", { "Exit-confirm" } },
        { "frmQuestionEditor", { "save" } },
        { "frmQuestionEntry",
            { "AnswerSequence", "blank_AnswerOptions", "blank_AnswerText", "blank_AnswerType", "blank_board",
                "blank_chapter", "blank_class", "blank_CorrectAnswer", "blank_QuestionLevel", "blank_QuestionMarks",
                "blank_QuestionText", "blank_Subject", "delete", "delete_confirm", "delete_norow_selected",
                "edit_norow_selected", "max_duration", "MultipleCorrectAnswers", "save" } },
        { "frmSubject",
            { "blank_board", "blank_class", "blank_subject", "delete", "delete_confirm", "delete_norow_selected",
                "duplicateSubject", "edit_norow_selected", "invalid_NegativeMarking", "save", "Update" } },
        { "frmSubmitter",
            { "blank_Fname", "blank_Lname", "delete", "delete_confirm", "delete_norow_selected", "duplicate_submitter",
                "edit_norow_selected", "no_submitters", "save" } },
        { "frmQuizloom",
            { "blank_board", "blank_chapter", "blank_class", "blank_subject", "blank_TestName", "blank_topic",
                "confirm_generation", "delete", "delete_confirm", "delete_norow_selected", "duplicate_testname",
                "edit_norow_selected", "empty_chapter_list", "empty_topic_list", "inform_test_change", "no_questions",
                "no_test_available", "save", "select_manual_questions", "select_marks", "select_questions",
                "select_questionsormarks", "select_testtype", "set_duration" } },
        { "frmTopic",
            { "blank_chapter", "blank_topicname", "blank_topicno", "delete", "delete_confirm", "delete_norow_selected",
                "duplicate_topic", "duplicate_topicno", "edit_norow_selected", "save", "Update" } },
    };
    return sections;
}

// Same layout as messageSections, but each name gets "-tooltips" and is looked up in
// initooltips.ini; "common" is lower-case here while the message section is "Common".
const std::vector<SectionKeys>& tooltipSections()
{
    static const std::vector<SectionKeys> sections = {
        { "common",
            { "b_Cancel", "b_Close", "b_Go", "b_Maximize", "b_Minimize", "b_Ok", "b_Open", "b_Save", "lbl_Edit",
                "lbl_File", "lbl_Help", "ResetPagination" } },
        { "dmlOperation", { "b_Add", "b_Delete", "b_Update" } },
        { "Navigation", { "r_movefirst", "r_movelast", "r_movenext", "r_moveprev" } },
        { "PageControl", { "r_Clear", "r_Close", "r_Delete", "r_Listview", "r_Preview", "r_save", "r_Save_Continue" } },
        { "Editor",
            { "b_AddTable", "b_BackColor", "b_Bold", "b_Bullets", "b_Centeralign", "b_CodeView", "b_Copy", "b_Cut",
                "b_DecreaseIndent", "b_DeleteCells", "b_DeleteColumns", "b_DeleteRows", "b_DesignView", "b_Equ.Editor",
                "b_Find", "b_Forecolor", "b_Increaseindent", "b_InsertCells", "b_InsertColumns", "b_InsertImage",
                "b_InsertLine", "b_InsertRows", "b_Italic", "b_Justifyalign", "b_Leftalign", "b_MSPaint", "b_Numbers",
                "b_Paste", "b_Preview", "b_Redo", "b_Rightalign", "b_Spellcheck", "b_SplitCells", "b_Strikethrough",
                "b_Subscript", "b_Superscript", "b_UnderLine", "b_Undo", "cbo_font", "cbo_FontSize", "cbo_style" } },
        { "frmAboutus", { "b_systemInfo" } },
        { "frmBoard", { "boardGrid", "txt_search" } },
        { "frmChapter",
            { "cboBoard", "cboClass", "cboSubject", "cboSubmitter", "Chaptergrid", "dtpSubmitDate", "txt_search",
                "txtChapter", "txtChapterDescription", "txtChapterNo", "txtWeightage" } },
        { "frmClass", { "classGrid", "txt_search" } },
        { "frmFlashcard",
            { "cboBoard", "cboChapter", "cboClass", "cboSubject", "FlashcardGrid", "txt_search", "txtFlashcard" } },
        { "frmLogin", { "b_img_Login", "password", "username" } },
        // The grid's key is asked for with a trailing blank; the reader trims keys.
        { "frmQuestions",
            { "LockControToolTip", "QuestionsGrid ", "txtAnswerExplanation", "txtAnswerHint", "txtAnswers",
                "txtQuestions" } },
        { "frmSubject", { "SubjectGrid", "txt_search" } },
        { "frmSubjectUser", { "txt_search", "userGrid" } },
        { "frmSubmitter", { "submitterGrid", "txt_search" } },
        { "frmTemplate", { "templateGrid" } },
        { "frmQuizloom", { "lstBoard", "lstChapters", "lstClass", "lstSubject", "msgridQuizloom", "txt_search" } },
        { "frmTopic", { "TopicGrid", "txt_search" } },
    };
    return sections;
}

// One parameter of IniTextTest: a single key in a single section of a single file.
struct IniKey
{
    std::string file; // under resources/
    std::string section; // as written in the file
    std::string key; // as the program asks for it
};

// Lets a failed EXPECT print which entry failed, for example "inimessages.ini [frmMDI-messages]
// Exit-confirm".
std::ostream& operator<<(std::ostream& os, const IniKey& k)
{
    return os << k.file << " [" << k.section << "] " << k.key;
}

// Puts every message key first, then every tooltip key, in list order. The position in this vector
// becomes the index that the name generator appends.
std::vector<IniKey> allKeys()
{
    std::vector<IniKey> keys;
    for (const SectionKeys& s : messageSections())
        for (const char* key : s.keys)
            keys.push_back({ "inimessages.ini", std::string(s.name) + "-messages", key });
    for (const SectionKeys& s : tooltipSections())
        for (const char* key : s.keys)
            keys.push_back({ "initooltips.ini", std::string(s.name) + "-tooltips", key });
    return keys;
}

// QL_SOURCE_DIR must expand to a string literal, because it is joined to "/resources/" at compile
// time; the files are read from that folder, not from a copy next to the test binary.
QString resource(const std::string& file)
{
    return QStringLiteral(QL_SOURCE_DIR "/resources/") + QString::fromStdString(file);
}

// The fixture adds nothing; it exists only to carry the IniKey parameter into
// KeyHasATextInAnyLetterCase.
class IniTextTest : public ::testing::TestWithParam<IniKey>
{
};

// The program lower-cases keys before the lookup, and callers spell section names in several ways.
TEST_P(IniTextTest, KeyHasATextInAnyLetterCase)
{
    const IniKey& k = GetParam();
    const QString file = resource(k.file);
    const QString section = QString::fromStdString(k.section);
    const QString key = QString::fromStdString(k.key);
    // The key keeps any trailing blank, as with "QuestionsGrid ", so the lookup is made exactly as
    // the program makes it.
    const QString text = platform::readIniValue(file, section, key);
    // trimmed() makes a text of only spaces count as missing, the same as an absent key.
    EXPECT_FALSE(text.trimmed().isEmpty()) << k;
    // A text longer than the reader's limit fails here, even if it has content.
    EXPECT_LE(text.size(), platform::kIniValueMaxLength) << k;
    // Both section and key are lower-cased and must give the very same text.
    // "frmQuestionEntry-messages" / "blank_AnswerText" and "frmquestionentry-messages" /
    // "blank_answertext" must match, so the file may use either spelling.
    EXPECT_EQ(platform::readIniValue(file, section.toLower(), key.toLower()), text) << k;
}

INSTANTIATE_TEST_SUITE_P(
    EveryListedKey, IniTextTest, ::testing::ValuesIn(allKeys()), [](const ::testing::TestParamInfo<IniKey>& info) {
        // gtest accepts only letters, digits and underscores in test names. Each other character
        // becomes '_', so "b_Equ.Editor" in "Editor-tooltips" becomes
        // "Editor_tooltips_b_Equ_Editor".
        std::string name = info.param.section + "_" + info.param.key;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        // The index keeps names unique even when two entries map to the same text. "QuestionsGrid
        // " ends in "_", which would clash with a key that really ended in an underscore.
        return name + "_" + std::to_string(info.index);
    });

TEST(IniTextFiles, AreUtf8WithCrLfLineEnds)
{
    // Both shipped files are checked in turn. An ASSERT failure ends the whole test, so a fault in
    // the first file leaves the second unchecked.
    for (const char* name : { "inimessages.ini", "initooltips.ini" }) {
        QFile f(resource(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        const QByteArray raw = f.readAll();
        // An empty file would pass the loop below, so it is stopped here.
        ASSERT_FALSE(raw.isEmpty()) << name;
        // The last line must end with CRLF too, not just the lines between.
        EXPECT_TRUE(raw.endsWith("\r\n")) << name;
        for (qsizetype i = 0; i < raw.size(); ++i) {
            if (raw[i] == '\n') {
                // i > 0 keeps raw[i - 1] inside the array when the file begins with '\n'. Such a
                // file then counts as a bare LF at byte 0.
                ASSERT_TRUE(i > 0 && raw[i - 1] == '\r') << name << ": bare LF at byte " << i;
            }
        }
        // The decoder records bad byte sequences as it goes; hasError() is read after the single
        // decode call over the whole file.
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8.decode(raw);
        // Decoding fails when the bytes are not valid UTF-8, or when they decode to nothing.
        EXPECT_FALSE(utf8.hasError() || text.isEmpty()) << name << " is not valid UTF-8";
    }
}

TEST(IniTextFiles, QuestionsThatAskYesOrNoEndWithAQuestionMark)
{
    // One section and key in inimessages.ini whose text is shown as a yes/no prompt.
    struct Question
    {
        const char* section;
        const char* key;
    };
    // Only the keys listed here are held to the question-mark rule; other texts may end however
    // they like.
    for (const Question q :
        { Question { "Common-messages", "save_confirm" }, Question { "frmMDI-messages", "Exit-confirm" },
            Question { "frmBoard-messages", "delete_confirm" }, Question { "frmClass-messages", "delete_confirm" },
            Question { "frmSubject-messages", "delete_confirm" }, Question { "frmChapter-messages", "delete_confirm" },
            Question { "frmTopic-messages", "delete_confirm" }, Question { "frmSubmitter-messages", "delete_confirm" },
            Question { "frmFlashCard-messages", "delete_confirm" },
            Question { "frmQuestionEntry-messages", "delete_confirm" },
            Question { "frmQuizloom-messages", "delete_confirm" },
            Question { "frmQuizloom-messages", "confirm_generation" },
            Question { "frmQuizloom-messages", "inform_test_change" },
            Question { "frmExportToDB-messages", "db_exists" } }) {
        const QString text
            = platform::readIniValue(resource("inimessages.ini"), QLatin1String(q.section), QLatin1String(q.key));
        // The text itself goes into the failure message, so a wrong ending shows at once.
        EXPECT_TRUE(text.endsWith(QLatin1Char('?'))) << q.section << " " << q.key << ": " << text.toStdString();
    }
}

// Texts that the program completes: "close_confirm" + " Board form?" and "value_range" + " 4".
TEST(IniTextFiles, TextsThatAreCompletedReadAsOneSentence)
{
    const QString messages = resource("inimessages.ini");
    // The caller adds " Board form?" or a similar tail, which supplies the sentence's own end
    // mark. A '.' or '?' here would give two marks, as in "...?. Board form?".
    const QString close
        = platform::readIniValue(messages, QStringLiteral("Common-messages"), QStringLiteral("close_confirm"));
    EXPECT_FALSE(close.endsWith(QLatin1Char('.')) || close.endsWith(QLatin1Char('?'))) << close.toStdString();
    const QString range
        = platform::readIniValue(messages, QStringLiteral("Common-messages"), QStringLiteral("value_range"));
    // A number is appended after a space, so a final '.' would split it off as "... . 4". A '?' is
    // not tested for this key.
    EXPECT_FALSE(range.endsWith(QLatin1Char('.'))) << range.toStdString();
}

} // namespace
