-- Quizloom database schema and the rows every new database file starts with.
-- mkblankdb runs this script inside one transaction; it holds no BEGIN or COMMIT of its own.
--
-- Conventions:
--   * ids are INTEGER; the program takes new ids as MAX + 1 inside its saving transaction, so keys carry
--     no AUTOINCREMENT. A self-numbering key (INTEGER PRIMARY KEY left NULL on insert) is used only where
--     rows are inserted without an id.
--   * yes/no columns hold 1 or 0 (any non-zero value reads as yes).
--   * dates and times are ISO texts "YYYY-MM-DD HH:MM:SS" (a date alone "YYYY-MM-DD").
--   * names, user ids, GUIDs and other texts that are compared for equality are COLLATE NOCASE, since the
--     program expects texts to compare without regard to letter case.
--   * amounts that may hold a fraction (marks, durations, chapter numbers, sequences) are NUMERIC, so that
--     whole values come back as integers and "2.5" as a real number.

------------------------------------------------------------------------------------------------------------
-- Users, rights and settings
------------------------------------------------------------------------------------------------------------

CREATE TABLE ADMIN_USER (
    UserID          TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
    UserName        TEXT COLLATE NOCASE,
    UserPassword    TEXT,                       -- MD5 digest, 32 upper-case hex digits; NULL until first set
    Role            INTEGER DEFAULT 0,          -- 1 administrator, 0 normal user
    Reserve_Col3    INTEGER DEFAULT 0,          -- may delete data
    Reserve_Col4    INTEGER DEFAULT 0,          -- may edit data
    ApprovedStatus  INTEGER DEFAULT 0,          -- may approve questions
    Reserve_Col1    TEXT
);

CREATE TABLE CC_UserSubject (
    UserID          TEXT COLLATE NOCASE,
    SubjectID       INTEGER
);
CREATE INDEX IX_CC_UserSubject_UserID ON CC_UserSubject (UserID);
CREATE INDEX IX_CC_UserSubject_SubjectID ON CC_UserSubject (SubjectID);

CREATE TABLE T_Configuration (
    Id              INTEGER PRIMARY KEY,
    ApproveStatus   INTEGER DEFAULT 0           -- new questions are saved approved
);

-- One row with ID 1, written by the first backup (no row ships).
CREATE TABLE T_Backup (
    ID              INTEGER PRIMARY KEY,
    BackupDate      TEXT,
    ReminderDate    TEXT,
    DaysReminder    INTEGER DEFAULT 0,
    BackupDays      INTEGER DEFAULT 0
);

------------------------------------------------------------------------------------------------------------
-- Course catalogue
------------------------------------------------------------------------------------------------------------

CREATE TABLE CC_Board (
    BoardID         INTEGER PRIMARY KEY,
    BoardName       TEXT COLLATE NOCASE,
    Description     TEXT,
    InsertedDate    TEXT,
    LastUpdateDate  TEXT,
    RecordGUID      TEXT COLLATE NOCASE,
    dataSyncState   INTEGER DEFAULT 1
);
CREATE INDEX IX_CC_Board_BoardName ON CC_Board (BoardName);
CREATE INDEX IX_CC_Board_RecordGUID ON CC_Board (RecordGUID);

CREATE TABLE CC_Class (
    ClassID         INTEGER PRIMARY KEY,
    BoardID         INTEGER,
    ClassName       TEXT COLLATE NOCASE,
    Description     TEXT,
    InsertedDate    TEXT,
    LastUpdateDate  TEXT,
    RecordGUID      TEXT COLLATE NOCASE,
    dataSyncState   INTEGER DEFAULT 1
);
CREATE INDEX IX_CC_Class_BoardID ON CC_Class (BoardID);
CREATE INDEX IX_CC_Class_RecordGUID ON CC_Class (RecordGUID);

CREATE TABLE CC_Subject (
    SubjectID       INTEGER PRIMARY KEY,
    ClassID         INTEGER,
    SubjectName     TEXT COLLATE NOCASE,
    Description     TEXT,
    TipsTricks      TEXT,
    NegativePercent INTEGER,                    -- 0 to 100
    PassingScore    NUMERIC,
    InsertedDate    TEXT,
    LastUpdateDate  TEXT,
    RecordGUID      TEXT COLLATE NOCASE,
    dataSyncState   INTEGER DEFAULT 1
);
CREATE INDEX IX_CC_Subject_ClassID ON CC_Subject (ClassID);
CREATE INDEX IX_CC_Subject_RecordGUID ON CC_Subject (RecordGUID);

CREATE TABLE CC_Submitter (
    SubmitterID     INTEGER PRIMARY KEY,
    FirstName       TEXT COLLATE NOCASE,
    LastName        TEXT COLLATE NOCASE,
    LastUpdateDate  TEXT,
    RecordGUID      TEXT COLLATE NOCASE,
    dataSyncState   INTEGER DEFAULT 1
);
CREATE INDEX IX_CC_Submitter_LastUpdateDate ON CC_Submitter (LastUpdateDate);
CREATE INDEX IX_CC_Submitter_RecordGUID ON CC_Submitter (RecordGUID);

CREATE TABLE CC_Chapter (
    ChapterID       INTEGER PRIMARY KEY,
    SubjectID       INTEGER,
    ChapterNumber   NUMERIC,                    -- 12 or 2.5
    ChapterName     TEXT COLLATE NOCASE,
    Description     TEXT,
    Summary         TEXT,                       -- scrambled HTML
    SubmitDate      TEXT,
    Weightage       NUMERIC,
    SubmitterID     INTEGER,                    -- -1 for none
    TipsTricks      TEXT,
    InsertedDate    TEXT,
    LastUpdateDate  TEXT,
    RecordGUID      TEXT COLLATE NOCASE,
    dataSyncState   INTEGER DEFAULT 1
);
CREATE INDEX IX_CC_Chapter_SubjectID ON CC_Chapter (SubjectID, ChapterNumber);
CREATE INDEX IX_CC_Chapter_RecordGUID ON CC_Chapter (RecordGUID);

CREATE TABLE CC_Topic (
    TopicID         INTEGER PRIMARY KEY,
    ChapterID       INTEGER,
    TopicNo         INTEGER,
    TopicName       TEXT COLLATE NOCASE,
    TopicDescription TEXT,
    InsertedDate    TEXT,
    LastUpdateDate  TEXT,
    RecordGUID      TEXT COLLATE NOCASE,
    dataSyncState   INTEGER DEFAULT 1
);
CREATE INDEX IX_CC_Topic_ChapterID ON CC_Topic (ChapterID, TopicNo);
CREATE INDEX IX_CC_Topic_RecordGUID ON CC_Topic (RecordGUID);

-- Built-in types 1 to 100 (QuestionTypeID1 = own id); user types from 101 (QuestionTypeID1 = base type).
CREATE TABLE CC_QuestionType (
    QuestionTypeID  INTEGER PRIMARY KEY,
    QuestionTypeName TEXT COLLATE NOCASE,
    QuestionTypeID1 INTEGER,
    LastUpdateDate  TEXT,
    RecordGUID      TEXT COLLATE NOCASE,
    dataSyncState   INTEGER DEFAULT 1
);
CREATE INDEX IX_CC_QuestionType_QuestionTypeName ON CC_QuestionType (QuestionTypeName);
CREATE INDEX IX_CC_QuestionType_QuestionTypeID1 ON CC_QuestionType (QuestionTypeID1);

CREATE TABLE CC_QuestionLevel (
    QuestionLevelID INTEGER PRIMARY KEY,
    QuestionLevelName TEXT COLLATE NOCASE
);

CREATE TABLE CC_FlashCard (
    FlashCardID     INTEGER PRIMARY KEY,
    ChapterID       INTEGER,
    TopicID         INTEGER DEFAULT 0,          -- 0: the card belongs to the chapter alone
    FlashCardText   TEXT,                       -- scrambled HTML
    MMFileName      TEXT,                       -- bare name in db/media, a single blank for none
    Sequence        NUMERIC,
    LastUpdateDate  TEXT,
    RecordGUID      TEXT COLLATE NOCASE,
    dataSyncState   INTEGER DEFAULT 1
);
CREATE INDEX IX_CC_FlashCard_ChapterID ON CC_FlashCard (ChapterID);
CREATE INDEX IX_CC_FlashCard_TopicID ON CC_FlashCard (TopicID);
CREATE INDEX IX_CC_FlashCard_RecordGUID ON CC_FlashCard (RecordGUID);

-- Named formulas of a subject. The database copy between files also writes LastUpdateDate.
CREATE TABLE CC_Formula (
    FormulaID       INTEGER PRIMARY KEY,
    SubjectID       INTEGER,
    FormulaName     TEXT COLLATE NOCASE,
    FormulaText     TEXT,
    LastUpdateDate  TEXT,
    RecordGUID      TEXT COLLATE NOCASE
);
CREATE INDEX IX_CC_Formula_SubjectID ON CC_Formula (SubjectID);
CREATE INDEX IX_CC_Formula_RecordGUID ON CC_Formula (RecordGUID);

------------------------------------------------------------------------------------------------------------
-- Questions
------------------------------------------------------------------------------------------------------------

CREATE TABLE CC_Question (
    QuestionID      INTEGER PRIMARY KEY,
    ChapterID       INTEGER,
    TopicID         INTEGER DEFAULT 0,
    QuestionTypeID  INTEGER,
    SubQuestionTypeId INTEGER DEFAULT 0,
    QuestionLevelID INTEGER,
    QuestionText    TEXT,                       -- scrambled HTML
    Hint            TEXT,
    Marks           NUMERIC,
    Duration        NUMERIC,                    -- minutes
    Explanation     TEXT,
    IsDemo          INTEGER DEFAULT 0,
    QuestionOnly    INTEGER DEFAULT 0,
    ProbableQuestion INTEGER DEFAULT 0,
    InsertedDate    TEXT,
    LastUpdateDate  TEXT,
    RecordGUID      TEXT COLLATE NOCASE,
    Tag             TEXT,                       -- the reference text
    GroupId         INTEGER DEFAULT 0,          -- comprehension group, 0 for none
    UploadStatus    TEXT COLLATE NOCASE,        -- "upload" waiting, "done" uploaded
    dataSyncState   INTEGER DEFAULT 1,
    IsApproved      INTEGER DEFAULT 0
);
CREATE INDEX IX_CC_Question_ChapterID ON CC_Question (ChapterID, IsApproved);
-- A chapter's questions in id order, as its question list pages through them.
CREATE INDEX IX_CC_Question_ChapterOrder ON CC_Question (ChapterID, QuestionID);
CREATE INDEX IX_CC_Question_TopicID ON CC_Question (TopicID);
CREATE INDEX IX_CC_Question_QuestionTypeID ON CC_Question (QuestionTypeID);
CREATE INDEX IX_CC_Question_QuestionLevelID ON CC_Question (QuestionLevelID);
CREATE INDEX IX_CC_Question_GroupId ON CC_Question (GroupId);
CREATE INDEX IX_CC_Question_IsApproved ON CC_Question (IsApproved);
CREATE INDEX IX_CC_Question_RecordGUID ON CC_Question (RecordGUID);
CREATE INDEX IX_CC_Question_dataSyncState ON CC_Question (dataSyncState);
-- The question lists, newest change first: the whole bank, a search, a period.
CREATE INDEX IX_CC_Question_LastUpdateDate ON CC_Question (LastUpdateDate DESC, QuestionID DESC);
-- The same order within a chapter; for several chapters it holds their sort keys, so their lists
-- are sorted without reading a question.
CREATE INDEX IX_CC_Question_ChapterLastUpdate ON CC_Question (ChapterID, LastUpdateDate DESC, QuestionID DESC);
-- The draw's candidates of one question type and marks, in one chapter or several: it holds every
-- column the draw reads of them, so it never reads a question's texts to find them.
CREATE INDEX IX_CC_Question_Draw ON CC_Question (QuestionTypeID, Marks, ChapterID, TopicID, QuestionLevelID, IsApproved, GroupId, Duration);

CREATE TABLE CC_Answer (
    AnswerID        INTEGER PRIMARY KEY,
    QuestionID      INTEGER,
    IsCorrect       INTEGER DEFAULT 0,
    AnswerText      TEXT,                       -- scrambled HTML
    CorrectSequence INTEGER DEFAULT 0,
    InsertedDate    TEXT,
    LastUpdateDate  TEXT,
    RecordGUID      TEXT COLLATE NOCASE
);
CREATE INDEX IX_CC_Answer_QuestionID ON CC_Answer (QuestionID);
CREATE INDEX IX_CC_Answer_RecordGUID ON CC_Answer (RecordGUID);

-- The passage shared by the questions of one comprehension group.
CREATE TABLE CC_Questions_Comprehensive (
    GroupID         INTEGER PRIMARY KEY,
    QuestionText    TEXT,                       -- scrambled HTML
    InsertedDate    TEXT,
    LastUpdateDate  TEXT,
    RecordGUID      TEXT COLLATE NOCASE
);
CREATE INDEX IX_CC_Questions_Comprehensive_RecordGUID ON CC_Questions_Comprehensive (RecordGUID);

-- At most one reference text per question.
CREATE TABLE CC_QuestionYear (
    QuestionYearID  INTEGER PRIMARY KEY,
    QuestionID      INTEGER,
    QuestionYear    TEXT COLLATE NOCASE,
    LastUpdateDate  TEXT,
    RecordGUID      TEXT COLLATE NOCASE
);
CREATE INDEX IX_CC_QuestionYear_QuestionID ON CC_QuestionYear (QuestionID);

-- Who saved a question last. A new question's row is inserted without an ID: the key numbers itself.
CREATE TABLE CC_Operator (
    ID              INTEGER PRIMARY KEY,
    OperatorId      TEXT COLLATE NOCASE,
    QuestionId      INTEGER,
    InsertedDate    TEXT,
    LastUpdateDate  TEXT
);
CREATE INDEX IX_CC_Operator_QuestionId ON CC_Operator (QuestionId);
CREATE INDEX IX_CC_Operator_OperatorId ON CC_Operator (OperatorId);

-- Pictures registered by the export and upload helpers.
CREATE TABLE CC_ContentImage (
    ContentImageID  INTEGER PRIMARY KEY,
    ImagePath       TEXT COLLATE NOCASE,
    LastUpdateDate  TEXT,
    RecordGUID      TEXT COLLATE NOCASE
);
CREATE INDEX IX_CC_ContentImage_ImagePath ON CC_ContentImage (ImagePath);

-- The demo student of a copy made for demonstration, with its start-up preferences.
CREATE TABLE Stud_Student (
    StudentID       INTEGER PRIMARY KEY,
    FirstName       TEXT COLLATE NOCASE,
    LastName        TEXT COLLATE NOCASE
);
CREATE TABLE Preferences (
    PreferencesID   INTEGER PRIMARY KEY,
    StudentID       INTEGER,
    Board           INTEGER,
    Class           INTEGER,
    Display_Introduction INTEGER DEFAULT 1,
    Display_ToolTips INTEGER DEFAULT 1,
    Enable_StartupHelp INTEGER DEFAULT 1,
    Display_Instruction INTEGER DEFAULT 1
);

-- Student attempts: only the question delete touches these two.
CREATE TABLE T_StudentAnswer (
    TestID          INTEGER,
    QuestionID      INTEGER,
    AnswerID        INTEGER,
    Sequence        INTEGER DEFAULT 0
);
CREATE INDEX IX_T_StudentAnswer_QuestionID ON T_StudentAnswer (QuestionID);
CREATE INDEX IX_T_StudentAnswer_TestID ON T_StudentAnswer (TestID);

CREATE TABLE T_TestQuestion (
    TestID          INTEGER,
    QuestionID      INTEGER,
    StartDateTime   TEXT,
    EndDateTime     TEXT,
    Duration        NUMERIC,
    IsCorrect       INTEGER DEFAULT 0,
    MarksObtained   NUMERIC,
    ISMARK          INTEGER DEFAULT 0
);
CREATE INDEX IX_T_TestQuestion_QuestionID ON T_TestQuestion (QuestionID);
CREATE INDEX IX_T_TestQuestion_TestID ON T_TestQuestion (TestID);

------------------------------------------------------------------------------------------------------------
-- Custom tests and templates
------------------------------------------------------------------------------------------------------------

CREATE TABLE T_TESTTYPES (
    TESTTYPEID      INTEGER PRIMARY KEY,
    TESTTYPE        TEXT COLLATE NOCASE
);

CREATE TABLE T_CustomTest (
    CustomTestID    INTEGER PRIMARY KEY,
    CustomTestName  TEXT COLLATE NOCASE,
    TestTypeID      INTEGER,
    SubjectID       INTEGER,                    -- the first subject; all of them are in T_CustomTestSubject
    TotalMarks      NUMERIC,
    TotalSolve      NUMERIC,
    Duration        NUMERIC,                    -- minutes
    TestDetails     TEXT,
    Instructions    TEXT,
    PreserveQuestionOrder INTEGER DEFAULT 0,
    Active          INTEGER,
    MultiAttempt    INTEGER,
    ShowResults     INTEGER,
    LastUpdateDate  TEXT,
    RecordGUID      TEXT COLLATE NOCASE,
    DataSyncState   INTEGER DEFAULT 1
);
CREATE INDEX IX_T_CustomTest_CustomTestName ON T_CustomTest (CustomTestName);
CREATE INDEX IX_T_CustomTest_SubjectID ON T_CustomTest (SubjectID);
CREATE INDEX IX_T_CustomTest_TestTypeID ON T_CustomTest (TestTypeID);

-- The questions of a test; the self-numbering ID keeps the paper order.
CREATE TABLE T_CustomTestQues (
    ID              INTEGER PRIMARY KEY,
    CustomTestID    INTEGER,
    QuestionID      INTEGER,
    SectionName     TEXT,
    Duration        NUMERIC,
    IsCorrect       INTEGER DEFAULT 0,
    IsMark          INTEGER DEFAULT 0,
    LastUpdateDate  TEXT,
    RecordGUID      TEXT COLLATE NOCASE,
    DataSyncState   INTEGER DEFAULT 1
);
CREATE INDEX IX_T_CustomTestQues_CustomTestID ON T_CustomTestQues (CustomTestID, ID);
CREATE INDEX IX_T_CustomTestQues_QuestionID ON T_CustomTestQues (QuestionID);

CREATE TABLE T_CustomTestSubject (
    TcustomSubjectID INTEGER PRIMARY KEY,
    CustomTestID    INTEGER,
    SubjectID       INTEGER,
    LastUpdateDate  TEXT
);
CREATE INDEX IX_T_CustomTestSubject_CustomTestID ON T_CustomTestSubject (CustomTestID);
CREATE INDEX IX_T_CustomTestSubject_SubjectID ON T_CustomTestSubject (SubjectID);

-- Section rows of a question-type-wise test; no key.
CREATE TABLE T_Comment (
    CustomTestID    INTEGER,
    QuestionTypeID  INTEGER,
    SolveQue        NUMERIC,
    Mark            NUMERIC,
    comment         TEXT,
    commentFont     TEXT,
    SectionName     TEXT
);
CREATE INDEX IX_T_Comment_CustomTestID ON T_Comment (CustomTestID, QuestionTypeID);

CREATE TABLE T_Template (
    TemplateID      INTEGER PRIMARY KEY,
    TemplateName    TEXT COLLATE NOCASE,
    Duration        INTEGER,
    testtypeId      INTEGER,
    Parameter       TEXT,
    SubjectId       INTEGER,
    BoardId         INTEGER,
    ClassId         INTEGER
);
CREATE INDEX IX_T_Template_TemplateName ON T_Template (TemplateName);
CREATE INDEX IX_T_Template_SubjectId ON T_Template (SubjectId);

CREATE TABLE T_TemplateSubject (
    TemplateID      INTEGER,
    SubjectID       INTEGER,
    LastUpdateDate  TEXT
);
CREATE INDEX IX_T_TemplateSubject_TemplateID ON T_TemplateSubject (TemplateID);
CREATE INDEX IX_T_TemplateSubject_SubjectID ON T_TemplateSubject (SubjectID);

------------------------------------------------------------------------------------------------------------
-- Import lock and upload bookkeeping
------------------------------------------------------------------------------------------------------------

-- One row (Id 1): the lock under which the Word import stores a question.
CREATE TABLE ImportStatusTable (
    Id              INTEGER PRIMARY KEY,
    ImportStatus    INTEGER DEFAULT 0,
    hostname        TEXT,
    ImportstartedTimestamp TEXT
);

-- Pictures whose FTP upload failed.
CREATE TABLE T_ExceptionImage (
    ImageName       TEXT COLLATE NOCASE
);

------------------------------------------------------------------------------------------------------------
-- Rows every database file starts with
------------------------------------------------------------------------------------------------------------

INSERT INTO T_Configuration (Id, ApproveStatus) VALUES (1, 0);

-- The built-in administrator without a password: the first sign-in as admin asks for one.
INSERT INTO ADMIN_USER (UserID, UserName, UserPassword, Role, Reserve_Col3, Reserve_Col4, ApprovedStatus)
VALUES ('admin', 'Administrator', NULL, 1, 0, 0, 0);

-- Built-in question types. Their identity is the same in every database file, hence fixed GUIDs.
INSERT INTO CC_QuestionType (QuestionTypeID, QuestionTypeName, QuestionTypeID1, LastUpdateDate, RecordGUID) VALUES
    (1,  'SINGLE CORRECT',     1,  '2025-01-01 00:00:00', '{CFCE933A-F48C-41DF-A44B-19696185598B}'),
    (2,  'MULTIPLE CORRECT',   2,  '2025-01-01 00:00:00', '{D306DDE7-3600-4634-8367-6CE5F5344E62}'),
    (3,  'MULTISTEP',          3,  '2025-01-01 00:00:00', '{63179D0C-351B-4AF0-B611-836A8FF3EC26}'),
    (4,  'TRUE/FALSE',         4,  '2025-01-01 00:00:00', '{9DE6CF19-8789-460A-A390-A16FDF079A10}'),
    (5,  'COMPLETE ANSWER',    5,  '2025-01-01 00:00:00', '{60522895-17C6-4038-A532-F973B2E28790}'),
    (6,  'FILL IN THE BLANKS', 6,  '2025-01-01 00:00:00', '{71E36634-E696-41C1-8BCB-C34B97B838E5}'),
    (7,  'VERY SHORT ANSWER',  7,  '2025-01-01 00:00:00', '{DD79D82F-D967-4F04-9A1E-2EC9C2E47EC4}'),
    (8,  'SHORT ANSWER',       8,  '2025-01-01 00:00:00', '{93498616-F3EE-41E8-BC99-663C4B8B85A7}'),
    (9,  'MEDIUM ANSWER',      9,  '2025-01-01 00:00:00', '{9C7D7CE6-8227-47FB-98C1-02B0D4A98CA9}'),
    (10, 'LONG DESCRIPTIVE',   10, '2025-01-01 00:00:00', '{18BEF192-5C7B-4DD2-AEC8-FB9D6EAE8DBB}'),
    (11, 'COMPREHENSION',      11, '2025-01-01 00:00:00', '{BD496B5A-6794-477E-AB39-CB3216D6D26B}'),
    (12, 'INTEGER TYPE',       12, '2025-01-01 00:00:00', '{A305CF4D-0D81-409F-9285-856AB4C9F727}'),
    (13, 'MATCH THE PAIRS',    13, '2025-01-01 00:00:00', '{399E66ED-22DB-4822-8A14-67F97D8BF5D6}'),
    (14, 'ASSERTION REASON',   14, '2025-01-01 00:00:00', '{E62479DA-196F-41D7-97E1-23EB55DECF1B}');

INSERT INTO CC_QuestionLevel (QuestionLevelID, QuestionLevelName) VALUES
    (1, 'L1'),
    (2, 'L2'),
    (3, 'L3');

-- The builder's test-type list: TESTTYPEID is the list position plus 1.
INSERT INTO T_TESTTYPES (TESTTYPEID, TESTTYPE) VALUES
    (1,  'Unit Test'),
    (2,  'Final Test'),
    (3,  'Objective Test'),
    (4,  'Question Type Wise'),
    (5,  'Mark Wise'),
    (6,  'Select Your Questions'),
    (7,  'Chapter Wise Questions'),
    (8,  'Topic Wise Questions'),
    (9,  'Subject Wise Questions'),
    (10, 'Difficulty Level Wise');

-- The import lock starts free; its old start time makes no one wait.
INSERT INTO ImportStatusTable (Id, ImportStatus, hostname, ImportstartedTimestamp)
VALUES (1, 0, '', '2000-01-01 00:00:00');
