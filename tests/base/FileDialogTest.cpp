#include <gtest/gtest.h>

#include "base/messages/FileDialog.h"

using namespace lmw;

TEST(FileDialog, OpenSaveAndFolderAnsweredInOrderFromTheQueue) {
  ScopedFileDialogRecorder d;
  d.rec.queueFile(QStringLiteral("/in/prices.txt"));
  d.rec.queueFile(QStringLiteral("/out/report.csv"));
  d.rec.queueFile(QStringLiteral("/exchange"));
  EXPECT_EQ(AskOpenFileName(nullptr, QStringLiteral("Загрузка"), QStringLiteral("/in"),
                            QStringLiteral("Текстовые файлы (*.txt)")),
            QStringLiteral("/in/prices.txt"));
  EXPECT_EQ(AskSaveFileName(nullptr, QString(), QStringLiteral("/out/Отчет.csv"), QStringLiteral("*.*"),
                            QStringLiteral("csv")),
            QStringLiteral("/out/report.csv"));
  EXPECT_EQ(AskFolder(nullptr, QStringLiteral("Выбор папки")), QStringLiteral("/exchange"));

  ASSERT_EQ(d.rec.journal.size(), 3);
  EXPECT_EQ(d.rec.journal[0].kind, FileDialogKind::OpenFile);
  EXPECT_EQ(d.rec.journal[0].caption, QStringLiteral("Загрузка"));
  EXPECT_EQ(d.rec.journal[0].start, QStringLiteral("/in"));
  EXPECT_EQ(d.rec.journal[0].filter, QStringLiteral("Текстовые файлы (*.txt)"));
  EXPECT_EQ(d.rec.journal[1].kind, FileDialogKind::SaveFile);
  EXPECT_EQ(d.rec.journal[1].start, QStringLiteral("/out/Отчет.csv"));
  EXPECT_EQ(d.rec.journal[1].defaultSuffix, QStringLiteral("csv"));
  EXPECT_EQ(d.rec.journal[2].kind, FileDialogKind::ChooseFolder);
  EXPECT_TRUE(d.rec.answers.isEmpty());
  EXPECT_TRUE(d.rec.refused.isEmpty());
}

TEST(FileDialog, EmptyQueueRefusesAndJournalsInsteadOfBlocking) {
  ScopedFileDialogRecorder d;
  d.rec.queueCancel();
  EXPECT_TRUE(AskOpenFileName(nullptr, QStringLiteral("Первый"), QString(), QString()).isEmpty());
  // The operator's own cancel is not a refusal; the unanswered one is.
  EXPECT_TRUE(d.rec.refused.isEmpty());
  EXPECT_TRUE(AskOpenFileNames(nullptr, QStringLiteral("Второй"), QString(), QString()).isEmpty());
  EXPECT_TRUE(AskFolder(nullptr, QStringLiteral("Третий")).isEmpty());
  ASSERT_EQ(d.rec.journal.size(), 3);
  ASSERT_EQ(d.rec.refused.size(), 2);
  EXPECT_EQ(d.rec.refused[0].caption, QStringLiteral("Второй"));
  EXPECT_EQ(d.rec.refused[1].kind, FileDialogKind::ChooseFolder);
}

TEST(FileDialog, SavedNameWithoutExtensionTakesTheDefaultSuffix) {
  struct Case {
    FileDialogKind kind;
    QString answer, suffix, expected;
  };
  const Case cases[] = {
      {FileDialogKind::SaveFile, "/out/rights", "txt", "/out/rights.txt"},
      {FileDialogKind::SaveFile, "/out/rights.lst", "txt", "/out/rights.lst"},
      {FileDialogKind::SaveFile, "/out/rights", "", "/out/rights"},
      // Only a saved name is completed: an opened file is taken as chosen.
      {FileDialogKind::OpenFile, "/in/rights", "txt", "/in/rights"},
  };
  for (const Case& c : cases) {
    ScopedFileDialogRecorder d;
    d.rec.queueFile(c.answer);
    FileRequest r;
    r.kind = c.kind;
    r.defaultSuffix = c.suffix;
    EXPECT_EQ(ChooseFile(r).path(), c.expected) << c.answer.toStdString() << " " << c.suffix.toStdString();
  }
}

TEST(FileDialog, SeveralFilesComeBackTogether) {
  ScopedFileDialogRecorder d;
  d.rec.queueFiles({QStringLiteral("/in/a.zz"), QStringLiteral("/in/b.zz")});
  EXPECT_EQ(AskOpenFileNames(nullptr, QString(), QString(), QString()),
            (QStringList{QStringLiteral("/in/a.zz"), QStringLiteral("/in/b.zz")}));
}

TEST(FileDialog, ScopedRecorderRestoresThePreviousPresenterAndTheDefaultRefuses) {
  FileDialogPresenter* before = &fileDialogPresenter();
  {
    ScopedFileDialogRecorder outer;
    {
      ScopedFileDialogRecorder inner;
      inner.rec.queueFile(QStringLiteral("/x"));
      EXPECT_EQ(AskFolder(nullptr, QString()), QStringLiteral("/x"));
    }
    EXPECT_EQ(&fileDialogPresenter(), &outer.rec);
    EXPECT_TRUE(outer.rec.journal.isEmpty());
  }
  EXPECT_EQ(&fileDialogPresenter(), before);

  setFileDialogPresenter(nullptr);
  EXPECT_TRUE(ChooseFile(FileRequest{}).cancelled());
  setFileDialogPresenter(before);
}

TEST(FileDialog, FilterPairsBecomeTheDialogsFilterText) {
  EXPECT_EQ(FilterOfPairs(QStringLiteral("Заказы|*.zz|Все файлы|*.*")), QStringLiteral("Заказы (*.zz);;Все файлы (*.*)"));
  // A name without its pattern is left out.
  EXPECT_EQ(FilterOfPairs(QStringLiteral("Текстовые файлы|*.txt|Лишнее")), QStringLiteral("Текстовые файлы (*.txt)"));
  EXPECT_EQ(FilterOfPairs(QString()), QString());
}
