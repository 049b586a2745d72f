-- The web site's tables that the upload writes and reads, as the site's owner creates them
-- (the program creates nothing on the server). Table names in lower case: the program names them
-- so, and a server on Linux compares table names with case. The upload tests run this script
-- before each test.

DROP TABLE IF EXISTS cc_board, cc_class, cc_subject, cc_chapter, cc_topic, cc_questiontype, cc_submitter,
    cc_flashcard, cc_question, cc_answer, cc_questions_comprehensive, t_customtest, t_customtestques,
    t_customtestsubject, cc_contentimage, cc_questionyear, cc_formula;

CREATE TABLE cc_board (
    BoardID INT NOT NULL PRIMARY KEY,
    BoardName VARCHAR(255) NOT NULL,
    Description LONGTEXT,
    LastUpdateDate DATETIME NULL,
    RecordGUID VARCHAR(38),
    INDEX (RecordGUID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE cc_class (
    ClassID INT NOT NULL PRIMARY KEY,
    BoardID INT NOT NULL,
    ClassName VARCHAR(255) NOT NULL,
    Description LONGTEXT,
    LastUpdateDate DATETIME NULL,
    RecordGUID VARCHAR(38),
    INDEX (RecordGUID),
    INDEX (BoardID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE cc_subject (
    SubjectID INT NOT NULL PRIMARY KEY,
    ClassID INT NOT NULL,
    SubjectName VARCHAR(255) NOT NULL,
    Description LONGTEXT,
    TipsTricks LONGTEXT,
    NegativePercent INT,
    PassingScore DOUBLE,
    LastUpdateDate DATETIME NULL,
    RecordGUID VARCHAR(38),
    INDEX (RecordGUID),
    INDEX (ClassID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE cc_chapter (
    ChapterID INT NOT NULL PRIMARY KEY,
    SubjectID INT NOT NULL,
    ChapterNumber VARCHAR(20),
    ChapterName VARCHAR(255) NOT NULL,
    Description LONGTEXT,
    Summary LONGTEXT,
    SubmitDate DATETIME NULL,
    Weightage DOUBLE,
    SubmitterID INT,
    LastUpdateDate DATETIME NULL,
    RecordGUID VARCHAR(38),
    INDEX (RecordGUID),
    INDEX (SubjectID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE cc_topic (
    TopicID INT NOT NULL PRIMARY KEY,
    ChapterID INT NOT NULL,
    TopicNo VARCHAR(20),
    TopicName VARCHAR(255) NOT NULL,
    TopicDescription LONGTEXT,
    LastUpdateDate DATETIME NULL,
    RecordGUID VARCHAR(38),
    INDEX (RecordGUID),
    INDEX (ChapterID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE cc_questiontype (
    QuestionTypeID INT NOT NULL PRIMARY KEY,
    QuestionTypeID1 INT,
    QuestionTypeName VARCHAR(255) NOT NULL,
    LastUpdateDate DATETIME NULL,
    RecordGUID VARCHAR(38),
    INDEX (RecordGUID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE cc_submitter (
    SubmitterID INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    FirstName VARCHAR(255),
    LastName VARCHAR(255),
    LastUpdateDate DATETIME NULL,
    RecordGUID VARCHAR(38),
    INDEX (RecordGUID),
    INDEX (FirstName, LastName)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE cc_flashcard (
    FlashCardID INT NOT NULL PRIMARY KEY,
    ChapterID INT,
    TopicID INT,
    FlashCardText LONGTEXT,
    MMFileName VARCHAR(255),
    Sequence INT,
    LastUpdateDate DATETIME NULL,
    RecordGUID VARCHAR(38),
    INDEX (RecordGUID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE cc_question (
    QuestionID INT NOT NULL PRIMARY KEY,
    ChapterID INT,
    TopicID INT,
    QuestionTypeID INT,
    QuestionLevelID INT,
    QuestionText LONGTEXT,
    Hint LONGTEXT,
    Marks DOUBLE,
    Explanation LONGTEXT,
    IsDemo INT,
    QuestionOnly INT,
    ProbableQuestion INT,
    LastUpdateDate DATETIME NULL,
    RecordGUID VARCHAR(38),
    GroupId INT,
    Duration INT,
    IsApproved TINYINT,
    INDEX (RecordGUID),
    INDEX (ChapterID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE cc_answer (
    AnswerID INT NOT NULL PRIMARY KEY,
    QuestionID INT NOT NULL,
    IsCorrect INT,
    AnswerText LONGTEXT,
    CorrectSequence VARCHAR(20),
    LastUpdateDate DATETIME NULL,
    RecordGUID VARCHAR(38),
    INDEX (RecordGUID),
    INDEX (QuestionID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE cc_questions_comprehensive (
    GroupID INT NOT NULL,
    QuestionParaText LONGTEXT,
    RecordGUID VARCHAR(38),
    INDEX (RecordGUID),
    INDEX (GroupID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE t_customtest (
    CustomTestID INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    TestTypeID INT,
    SubjectID INT,
    TotalMarks DOUBLE,
    Duration INT,
    LastUpdateDate DATETIME NULL,
    CustomTestName VARCHAR(255),
    TestDetails LONGTEXT,
    Active INT,
    MultiAttempt INT,
    ShowResults INT,
    RecordGUID VARCHAR(38),
    INDEX (RecordGUID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE t_customtestques (
    CustomTestID INT NOT NULL,
    QuestionID INT NOT NULL,
    Duration INT,
    IsCorrect INT,
    IsMark INT,
    LastUpdateDate DATETIME NULL,
    RecordGUID VARCHAR(38),
    INDEX (CustomTestID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE t_customtestsubject (
    TcustomSubjectID INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    CustomTestID INT NOT NULL,
    SubjectID INT NOT NULL,
    LastUpdateDate DATETIME NULL,
    INDEX (CustomTestID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE cc_contentimage (
    ContentImageID INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ImagePath VARCHAR(255),
    LastUpdateDate DATETIME NULL,
    RecordGUID VARCHAR(38),
    INDEX (RecordGUID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE cc_questionyear (
    QuestionYearID INT NOT NULL PRIMARY KEY,
    QuestionID INT,
    QuestionYear VARCHAR(20),
    LastUpdateDate DATETIME NULL,
    RecordGUID VARCHAR(38),
    INDEX (RecordGUID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE cc_formula (
    FormulaID INT NOT NULL PRIMARY KEY,
    SubjectID INT,
    FormulaName VARCHAR(255),
    FormulaText LONGTEXT,
    LastUpdateDate DATETIME NULL,
    RecordGUID VARCHAR(38),
    INDEX (RecordGUID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
