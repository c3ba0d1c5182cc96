// The operator list window and the rights editor, offscreen, over an operator
// file written and read back by an independent script.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "base/FileDialog.h"
#include "base/Globals.h"
#include "base/MessageBox.h"
#include "common/ui/windows/SmallDialogs.h"
#include "common/ui/grids/StGGrid.h"
#include "model/journals/OperList.h"
#include "shell/operators/OperStore.h"
#include "shell/operators/OperWindow.h"
#include "shell/ui/operators/FormEditRight.h"
#include "shell/ui/operators/FormOper.h"
#include "support/StoreFixture.h"

using namespace lmw;
using namespace lmw::shell;

namespace {

QList<QJsonObject> runTabDat(const char* mode, const QString& path) {
  QProcess p;
  p.start(QStringLiteral("python3"),
          {test::fixturePath(QStringLiteral("shell/fixtures/tab_dat.py")), QString::fromLatin1(mode), path});
  EXPECT_TRUE(p.waitForFinished(30000) && p.exitCode() == 0);
  QList<QJsonObject> out;
  for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
    if (!line.isEmpty()) out << QJsonDocument::fromJson(line).object();
  return out;
}

struct OperWindowBoard {
  test::StoreFolder folder;
  ScopedRecordingPresenter boxes;
  OperWindowBoard() {
    InstallOperStorage();
    runTabDat("write", OperFilePath());
    operList().Clear();
    operList().SetData();
  }
  ~OperWindowBoard() {
    operList().Clear();
    setOperStorage(nullptr);
  }
  void loginAs(int code) {
    globals().CurOperCode = code;
    globals().CurOperDopUR = operList().Items(code).Oper.DopUR();
  }
  QList<QJsonObject> dump() const { return runTabDat("dump", OperFilePath()); }
};

// Answers the password prompts in order as they come up.
void answerPasswords(const QStringList& answers) {
  auto* left = new QStringList(answers);
  auto* t = new QTimer;
  QObject::connect(t, &QTimer::timeout, [t, left] {
    auto* d = dynamic_cast<TPDlg*>(QApplication::activeModalWidget());
    if (!d) return;
    d->Password->setText(left->takeFirst());
    d->OKBtn->click();
    if (left->isEmpty()) {
      t->stop();
      t->deleteLater();
      delete left;
    }
  });
  t->start(0);
}

int rowOfCode(TFormOper* w, int code) {
  for (int i = 0; i < w->StGOpers->Count(); ++i)
    if (w->StGOpers->As<TProt>(i)->Kod() == code) return i;
  return -1;
}

}  // namespace

TEST(FormOperWindow, AdministratorAddsNamesSetsPasswordAndTiesToATemplate) {
  OperWindowBoard b;
  b.loginAs(0);
  QPointer<TFormOper> w = new TFormOper;
  w->show();
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Список пользователей"));
  EXPECT_EQ(w->StGOpers->Count(), 10);
  EXPECT_EQ(w->StGOpers->Cells(2, 5), QStringLiteral("Удал."));  // code 4, fifth row
  EXPECT_EQ(w->StGOpers->Cells(1, 6), QStringLiteral("<< Шаблон >>"));

  b.boxes.rec.queueAnswer(MsgResult::Yes);
  w->ButInsGrupClick();
  ASSERT_NE(w->StGOpers->Editor(), nullptr);
  w->StGOpers->Editor()->setText(QStringLiteral("Склад"));
  w->StGOpers->EndEdit();
  b.boxes.rec.queueAnswer(MsgResult::Yes);
  w->ButInsClick();
  ASSERT_NE(w->StGOpers->Editor(), nullptr);
  EXPECT_EQ(w->StGOpers->Editor()->text(), QStringLiteral("Новый пользователь"));
  w->StGOpers->Editor()->setText(QStringLiteral("Кассир"));
  w->StGOpers->EndEdit();
  ASSERT_EQ(operList().Count(), 12);
  EXPECT_EQ(operList().Items(11).Oper.Name(), QStringLiteral("Кассир"));

  // The template's rights, as the rights editor would have stored them.
  TProt grup = operList().Items(10).Oper;
  grup.setUserRight(0x00ABCDEF);
  grup.setDopUR(QString(255, QLatin1Char('0')));
  operList().ChOper(grup);

  w->StGOpers->GoToInd(rowOfCode(w, 11));
  answerPasswords({QString(), QStringLiteral("k1"), QStringLiteral("k1")});
  b.boxes.rec.journal.clear();
  w->ButPasClick();
  ASSERT_EQ(b.boxes.rec.journal.size(), 1);
  EXPECT_EQ(b.boxes.rec.journal[0].text, QStringLiteral("Пароль пользователя Кассир успешно изменен."));

  w->ButUserGrupClick();
  EXPECT_TRUE(w->ComBoxGrup->isVisible());
  const int at = w->ComBoxGrup->findText(QStringLiteral("Склад"));
  ASSERT_GE(at, 0);
  w->ComBoxGrupChange(at);
  EXPECT_EQ(w->StGOpers->Cells(3, rowOfCode(w, 11) + 1), QStringLiteral("Склад"));
  w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());

  const auto recs = b.dump();
  ASSERT_EQ(recs.size(), 12);
  EXPECT_EQ(recs[11]["name"].toString(), QStringLiteral("Кассир"));
  EXPECT_EQ(recs[11]["gr"].toInt(), 10);
  EXPECT_EQ(recs[11]["right"].toInt(), 0x00ABCDEF);
  EXPECT_EQ(recs[11]["dopur"].toString(), QString(255, QLatin1Char('0')));
  EXPECT_EQ(recs[10]["name"].toString(), QStringLiteral("Склад"));
  operList().Clear();
  operList().SetData();
  EXPECT_TRUE(operList().Connect(QStringLiteral("Кассир"), QStringLiteral("k1")));
}

TEST(FormOperWindow, Holder097RenamesOnlyNonAdministrators) {
  OperWindowBoard b;
  TProt admin = operList().Items(6).Oper;
  admin.setUserRight(0xFFFFFFFFu);
  operList().ChOper(admin);
  b.loginAs(1);  // all extra rights, no administrator bit
  QPointer<TFormOper> w = new TFormOper;
  w->show();
  EXPECT_FALSE(w->ButIns->isEnabled());
  EXPECT_TRUE(w->ButName->isEnabled());
  w->StGOpers->GoToInd(rowOfCode(w, 2));
  w->MenuEditClick();
  ASSERT_NE(w->StGOpers->Editor(), nullptr);
  w->StGOpers->Editor()->setText(QStringLiteral("Анна"));
  w->StGOpers->EndEdit();
  EXPECT_EQ(b.dump()[2]["name"].toString(), QStringLiteral("Анна"));
  EXPECT_TRUE(b.boxes.rec.journal.isEmpty());

  w->StGOpers->GoToInd(rowOfCode(w, 6));
  w->MenuEditClick();
  EXPECT_EQ(w->StGOpers->Editor(), nullptr);
  ASSERT_EQ(b.boxes.rec.journal.size(), 1);
  EXPECT_EQ(b.boxes.rec.journal[0].text, QStringLiteral("У Вас отсутствуют права доступа."));
  w->close();
}

TEST(FormOperWindow, OwnPasswordNeedsTheOldOne) {
  OperWindowBoard b;
  b.loginAs(2);
  TProt me = operList().Items(2).Oper;
  me.setDopUR(QString(255, QLatin1Char('0')));  // no right 097
  operList().ChOper(me);
  for (const QString& old : {QStringLiteral("wrong"), QStringLiteral("pass2")}) {
    answerPasswords({old, QStringLiteral("n2"), QStringLiteral("n2")});
    ChangeOperPassword(operList().Items(2).Oper, [](const QString& p) { return InputPassword(p); });
  }
  operList().Clear();
  operList().SetData();
  EXPECT_FALSE(operList().Connect(QStringLiteral("иванов"), QStringLiteral("pass2")));
  EXPECT_TRUE(operList().Connect(QStringLiteral("иванов"), QStringLiteral("n2")));
  // Another's row is refused before any prompt.
  b.boxes.rec.journal.clear();
  EXPECT_FALSE(ChangeOperPassword(operList().Items(1).Oper, [](const QString&) { return QString(); }));
  EXPECT_EQ(b.boxes.rec.journal.size(), 1);
}

TEST(FormOperWindow, RightsFileRoundTripAndABadFile) {
  TProt r;
  r.setKod(3);
  r.setUserRight(4294836223u);
  r.setDopUR(QStringLiteral("0101"));
  const QByteArray text = RightsFileText(r);
  EXPECT_EQ(text, QByteArray("4294836223\r\n0101\r\n"));
  TProt back;
  ReadRightsFileText(text, back);
  EXPECT_EQ(back.UserRight(), 4294836223u);
  EXPECT_EQ(back.DopUR(), QStringLiteral("0101"));
  TProt kept = back;
  EXPECT_THROW(ReadRightsFileText("abc\r\n111\r\n", kept), RightsFileError);
  EXPECT_EQ(kept, back);
}

TEST(FormEditRightWindow, LaterItemOfACodeDecidesAndUnlistedCodesStay) {
  struct Case {
    bool first, second;
    QChar stored;
  };
  for (const Case& c : {Case{true, false, QLatin1Char('0')}, Case{false, true, QLatin1Char('1')}}) {
    OperWindowBoard b;
    globals().OptNkl = true;
    globals().FlagUseFastOpt = true;
    TProt rec = operList().Items(2).Oper;
    QString dopur(100, QLatin1Char('1'));
    dopur[4] = QLatin1Char('0');   // 005: listed only with UseWork
    dopur[89] = QLatin1Char('0');  // 090
    rec.setDopUR(dopur);
    QPointer<TFormEditRight> w = new TFormEditRight(&rec);
    w->show();
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("Права доступа : иванов")));
    EXPECT_TRUE(w->ButSave->isEnabled());
    QList<QListWidgetItem*> items029;
    for (int i = 0; i < w->ListRights->count(); ++i)
      if (w->ListRights->item(i)->text().endsWith(QStringLiteral("=029"))) items029 << w->ListRights->item(i);
    ASSERT_EQ(items029.size(), 2);
    items029[0]->setCheckState(c.first ? Qt::Checked : Qt::Unchecked);
    items029[1]->setCheckState(c.second ? Qt::Checked : Qt::Unchecked);
    w->ButSaveClick();
    const QString saved = operList().Items(2).Oper.DopUR();
    ASSERT_EQ(saved.size(), 255);
    EXPECT_EQ(saved[28], c.stored);
    EXPECT_EQ(saved[4], QLatin1Char('0'));
    EXPECT_EQ(saved[89], QLatin1Char('0'));
    EXPECT_EQ(saved[149], QLatin1Char('0'));  // beyond the old text, never listed
    EXPECT_EQ(saved[90], QLatin1Char('1'));
  }
}

TEST(FormEditRightWindow, MembersAndReadOnlyModeCannotSave) {
  OperWindowBoard b;
  TProt member = operList().Items(9).Oper;
  member.setGr(7);
  QPointer<TFormEditRight> w = new TFormEditRight(&member);
  EXPECT_FALSE(w->ButSave->isEnabled());
  EXPECT_FALSE(w->ListGroups->isEnabled());
  EXPECT_FALSE(w->ListRights->item(1)->flags() & Qt::ItemIsEnabled);
  w->close();
  globals().FlagCD = true;
  TProt own = operList().Items(9).Oper;
  QPointer<TFormEditRight> ro = new TFormEditRight(&own);
  EXPECT_FALSE(ro->ButSave->isEnabled());
  EXPECT_TRUE(ro->ListGroups->isEnabled());
  ro->close();
}

TEST(FormOperWindow, DeleteRestoreAndRightsFiles) {
  OperWindowBoard b;
  b.loginAs(0);
  QTemporaryDir dir;
  ScopedFileDialogRecorder files;
  QPointer<TFormOper> w = new TFormOper;
  w->show();
  w->StGOpers->GoToInd(rowOfCode(w, 0));
  w->ButDelClick();  // never the first operator
  EXPECT_TRUE(b.boxes.rec.journal.isEmpty());
  w->StGOpers->GoToInd(rowOfCode(w, 2));
  b.boxes.rec.queueAnswer(MsgResult::Yes);
  w->ButDelClick();
  EXPECT_EQ(b.boxes.rec.journal.last().text, QStringLiteral("Удалить пользователя ?"));
  EXPECT_EQ(b.dump()[2]["kod"].toInt(), -2);
  const int row = rowOfCode(w, -2);
  EXPECT_EQ(w->StGOpers->Cells(2, row + 1), QStringLiteral("Удал."));
  EXPECT_EQ(w->StGOpers->TextColor(1, row + 1), QColor(Qt::magenta));
  w->StGOpers->GoToInd(row);
  b.boxes.rec.queueAnswer(MsgResult::Yes);
  w->ButDelClick();
  EXPECT_EQ(b.boxes.rec.journal.last().text, QStringLiteral("Восстановить пользователя ?"));
  EXPECT_EQ(b.dump()[2]["kod"].toInt(), 2);

  // Rights out to a file and back into another row; a bad file changes nothing.
  w->StGOpers->GoToInd(rowOfCode(w, 2));
  // Saved under a name typed without an extension: ".txt" is added.
  const QString answer = dir.filePath(QStringLiteral("rights.txt"));
  files.rec.queueFile(dir.filePath(QStringLiteral("rights")));
  for (int i = 0; i < 2; ++i) files.rec.queueFile(answer);
  w->ButSaveToFileClick();
  ASSERT_EQ(files.rec.journal.size(), 1);
  EXPECT_EQ(files.rec.journal[0].kind, FileDialogKind::SaveFile);
  EXPECT_EQ(files.rec.journal[0].caption, QStringLiteral("Сохранение прав пользователя"));
  EXPECT_FALSE(files.rec.journal[0].start.contains(QLatin1Char('/')));
  EXPECT_EQ(test::readFile(answer), RightsFileText(operList().Items(2).Oper));
  test::writeFile(answer, QByteArray("123\r\n0000\r\n"));
  w->StGOpers->GoToInd(rowOfCode(w, 1));
  w->ButLoadOfFileClick();
  EXPECT_EQ(b.dump()[1]["right"].toInt(), 123);
  EXPECT_EQ(b.dump()[1]["dopur"].toString(), QStringLiteral("0000"));
  test::writeFile(answer, QByteArray("много\r\n1111\r\n"));
  b.boxes.rec.journal.clear();
  w->ButLoadOfFileClick();
  EXPECT_EQ(b.dump()[1]["right"].toInt(), 123);
  ASSERT_EQ(b.boxes.rec.journal.size(), 1);
  EXPECT_EQ(b.boxes.rec.journal[0].icon, MsgIcon::Error);
  EXPECT_EQ(files.rec.journal[1].caption, QStringLiteral("Загрузка прав пользователя"));
  EXPECT_TRUE(files.rec.answers.isEmpty());
  w->close();
}
