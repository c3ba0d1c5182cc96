// The operator list window and the rights editor, offscreen, over an operator
// file written and read back by an independent script.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCryptographicHash>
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

#include "base/text/CodePage.h"
#include "base/messages/FileDialog.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "common/ui/windows/SmallDialogs.h"
#include "common/ui/grids/StGGrid.h"
#include "model/journals/OperList.h"
#include "shell/operators/OperStore.h"
#include "shell/operators/OperWindow.h"
#include "shell/ui/operators/FormEditRight.h"
#include "shell/ui/operators/FormOper.h"
#include "shell/ui/start/LoginWindows.h"
#include "shell/start/Login.h"
#include "support/StoreFixture.h"

using namespace lmw;
using namespace lmw::shell;

namespace {

// Hands the operator file to the Python script, so the checks do not rest on the C++ code that is
// being tested. Each non-empty output line becomes one JSON object, in record order. The "write"
// mode is called for its effect on the file and its result is dropped.
QList<QJsonObject> runTabDat(const char* mode, const QString& path) {
  QProcess p;
  p.start(QStringLiteral("python3"),
          {test::fixturePath(QStringLiteral("shell/fixtures/tab_dat.py")), QString::fromLatin1(mode), path});
  // A non-fatal check, since ASSERT macros cannot be used in a function that returns a value.
  // After a failed run the caller still gets whatever was printed, possibly an empty list.
  EXPECT_TRUE(p.waitForFinished(30000) && p.exitCode() == 0);
  QList<QJsonObject> out;
  for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
    if (!line.isEmpty()) out << QJsonDocument::fromJson(line).object();
  return out;
}

// Sets up one test's operators: a folder with a file written by the script, loaded into the global
// operator list. The folder and the message recorder are members, so they exist before the
// constructor body runs and outlive the destructor body.
struct OperWindowBoard {
  test::StoreFolder folder;
  ScopedRecordingPresenter boxes;
  OperWindowBoard() {
    InstallOperStorage();
    runTabDat("write", OperFilePath());
    // The list is global and may still hold another test's operators, so it is emptied before the
    // fresh file is loaded.
    operList().Clear();
    operList().SetData();
  }
  // The global list and storage are let go here, before the folder member is destroyed, so the
  // next test does not start with operators or storage of a folder that is gone.
  ~OperWindowBoard() {
    operList().Clear();
    setOperStorage(nullptr);
  }
  // Sets the current operator directly, with no password check. The extra rights come from the
  // loaded list, so the code must be one that Items can find there.
  void loginAs(int code) {
    globals().CurOperCode = code;
    globals().CurOperDopUR = operList().Items(code).Oper.DopUR();
  }
  // Reads the file on disk rather than the list in memory, so a change that was never saved shows
  // up as a failure.
  QList<QJsonObject> dump() const { return runTabDat("dump", OperFilePath()); }
};

// Answers the password prompts in order as they come up.
void answerPasswords(const QStringList& answers) {
  // The list and the timer live on the heap because this function returns before the first prompt
  // opens. The last answer frees both. Give at least one answer, and as many as there will be
  // prompts: with answers left over the timer keeps running and would answer a later test's
  // dialog.
  auto* left = new QStringList(answers);
  auto* t = new QTimer;
  QObject::connect(t, &QTimer::timeout, [t, left] {
    // The zero timer also ticks inside the dialog's own modal loop, which is how a blocking prompt
    // gets answered. Ticks with no password dialog in front use up no answer.
    auto* d = dynamic_cast<TPDlg*>(QApplication::activeModalWidget());
    if (!d) return;
    const QString answer = left->takeFirst();
    if (answer == PasswordCancelMark()) {
      d->CancelBtn->click();
    } else {
      d->Password->setText(answer);
      d->OKBtn->click();
    }
    if (left->isEmpty()) {
      // Stopping first means no later tick can touch the deleted list. The timer itself is deleted
      // later because its own signal is still being handled.
      t->stop();
      t->deleteLater();
      delete left;
    }
  });
  t->start(0);
}

// Gives the data row counted from 0, as GoToInd takes it. Cells and TextColor count the heading as
// row 0, so their callers add 1. A deleted operator is found under its negative code, and -1 means
// no such row.
int rowOfCode(TFormOper* w, int code) {
  for (int i = 0; i < w->StGOpers->Count(); ++i)
    if (w->StGOpers->As<TProt>(i)->Kod() == code) return i;
  return -1;
}

}  // namespace

TEST(FormOperWindow, AdministratorAddsNamesSetsPasswordAndTiesToATemplate) {
  OperWindowBoard b;
  b.loginAs(0);
  // The pointer turns null when the window is destroyed, which lets the end of the test check that
  // closing also deletes it.
  QPointer<TFormOper> w = new TFormOper;
  w->show();
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Список пользователей"));
  EXPECT_EQ(w->StGOpers->Count(), 10);
  EXPECT_EQ(w->StGOpers->Cells(2, 5), QStringLiteral("Удал."));  // code 4, fifth row
  EXPECT_EQ(w->StGOpers->Cells(1, 6), QStringLiteral("<< Шаблон >>"));

  // The answer is queued before the click, because the question is asked and answered inside the
  // call.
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
  // Ten records from the file plus the template and the new user make 12, so the template is item
  // 10 and the user is item 11.
  ASSERT_EQ(operList().Count(), 12);
  EXPECT_EQ(operList().Items(11).Oper.Name(), QStringLiteral("Кассир"));

  // The template's rights, as the rights editor would have stored them.
  TProt grup = operList().Items(10).Oper;
  // Values the new user could not have by chance: finding them later in the user's record proves
  // they were taken from the template. The number is below 2^31, so toInt can read it back from
  // the JSON.
  grup.setUserRight(0x00ABCDEF);
  grup.setDopUR(QString(255, QLatin1Char('0')));
  // The edits above were made on a local record, so nothing changes in the list until ChOper puts
  // it back.
  operList().ChOper(grup);

  w->StGOpers->GoToInd(rowOfCode(w, 11));
  // Three prompts come up. The first is answered with nothing, the other two with the new password
  // and its repetition.
  answerPasswords({QString(), QStringLiteral("k1"), QStringLiteral("k1")});
  b.boxes.rec.journal.clear();
  w->ButPasClick();
  ASSERT_EQ(b.boxes.rec.journal.size(), 1);
  EXPECT_EQ(b.boxes.rec.journal[0].text, QStringLiteral("Пароль пользователя Кассир успешно изменен."));

  w->ButUserGrupClick();
  EXPECT_TRUE(w->ComBoxGrup->isVisible());
  const int at = w->ComBoxGrup->findText(QStringLiteral("Склад"));
  ASSERT_GE(at, 0);
  // The handler is called with the index found by name, so the test does not depend on the order
  // of the templates in the box.
  w->ComBoxGrupChange(at);
  EXPECT_EQ(w->StGOpers->Cells(3, rowOfCode(w, 11) + 1), QStringLiteral("Склад"));
  w->close();
  // No event loop runs here, and Qt leaves deferred deletions waiting until one does, so they are
  // sent by hand. Without this the window would still exist at the next check.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());

  const auto recs = b.dump();
  ASSERT_EQ(recs.size(), 12);
  EXPECT_EQ(recs[11]["name"].toString(), QStringLiteral("Кассир"));
  EXPECT_EQ(recs[11]["gr"].toInt(), 10);
  // The user's own rights were never edited in this test. Tying to template 10 copied both the
  // number and the extra rights into the user's record.
  EXPECT_EQ(recs[11]["right"].toInt(), 0x00ABCDEF);
  EXPECT_EQ(recs[11]["dopur"].toString(), QString(255, QLatin1Char('0')));
  EXPECT_EQ(recs[10]["name"].toString(), QStringLiteral("Склад"));
  // Reloading from disk makes Connect test the password that was saved, not the one still in
  // memory.
  operList().Clear();
  operList().SetData();
  EXPECT_TRUE(operList().Connect(QStringLiteral("Кассир"), QStringLiteral("k1")));
}

TEST(FormOperWindow, Holder097RenamesOnlyNonAdministrators) {
  OperWindowBoard b;
  TProt admin = operList().Items(6).Oper;
  // All 32 bits are set, so operator 6 counts as an administrator for the refusal checked at the
  // end. This is done before the window opens and fills its grid.
  admin.setUserRight(0xFFFFFFFFu);
  operList().ChOper(admin);
  b.loginAs(1);  // all extra rights, no administrator bit
  QPointer<TFormOper> w = new TFormOper;
  w->show();
  // Adding a user takes the administrator bit, while renaming is already open to a holder of right
  // 097.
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
  // The refusal comes before editing starts: no editor opens, and one message is the only effect.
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
  // The first round gives a wrong old password and the second the right one. The file is reloaded
  // after both, so the checks below see what was stored.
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
  // This is 0xFFFDFFFF, above the largest signed 32-bit value 2147483647, so the round trip fails
  // if the number is handled as signed anywhere.
  r.setUserRight(4294836223u);
  r.setDopUR(QStringLiteral("0101"));
  const QByteArray text = RightsFileText(r);
  // The text is the rights number in unsigned decimal and then the extra rights, each ended by CR
  // LF. The operator's code 3 is not part of it, which is why the rights can be loaded into
  // another operator.
  EXPECT_EQ(text, QByteArray("4294836223\r\n0101\r\n"));
  TProt back;
  ReadRightsFileText(text, back);
  EXPECT_EQ(back.UserRight(), 4294836223u);
  EXPECT_EQ(back.DopUR(), QStringLiteral("0101"));
  TProt kept = back;
  EXPECT_THROW(ReadRightsFileText("abc\r\n111\r\n", kept), RightsFileError);
  // A first line that is not a number throws before the record is touched, so the caller's rights
  // stay whole, with "111" not taken either.
  EXPECT_EQ(kept, back);
}

TEST(FormEditRightWindow, LaterItemOfACodeDecidesAndUnlistedCodesStay) {
  struct Case {
    bool first, second;
    QChar stored;
  };
  // The two cases together pin down that the later item wins. Checked then unchecked gives '0',
  // which rules out "either one is enough"; unchecked then checked gives '1', which rules out
  // "both are needed".
  for (const Case& c : {Case{true, false, QLatin1Char('0')}, Case{false, true, QLatin1Char('1')}}) {
    OperWindowBoard b;
    // Both options are set before the window is built. With them the list shows code 029 twice, as
    // the size check below requires.
    globals().OptNkl = true;
    globals().FlagUseFastOpt = true;
    TProt rec = operList().Items(2).Oper;
    // Code NNN sits at index NNN - 1: 005 at 4, 029 at 28 and 090 at 89. The text is 100
    // characters long on purpose, so that saving has to extend it to 255.
    QString dopur(100, QLatin1Char('1'));
    dopur[4] = QLatin1Char('0');   // 005: listed only with UseWork
    dopur[89] = QLatin1Char('0');  // 090
    rec.setDopUR(dopur);
    QPointer<TFormEditRight> w = new TFormEditRight(&rec);
    w->show();
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("Права доступа : иванов")));
    EXPECT_TRUE(w->ButSave->isEnabled());
    QList<QListWidgetItem*> items029;
    // Items are matched by the code at the end of their text and collected in list order, so
    // element 0 is the earlier one.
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
  // Only the local record is tied to template 7. A member's rights belong to its template, so
  // neither the save button nor the lists can be used.
  member.setGr(7);
  QPointer<TFormEditRight> w = new TFormEditRight(&member);
  EXPECT_FALSE(w->ButSave->isEnabled());
  EXPECT_FALSE(w->ListGroups->isEnabled());
  EXPECT_FALSE(w->ListRights->item(1)->flags() & Qt::ItemIsEnabled);
  w->close();
  // Set after the first window was checked, so that window was locked by the template alone. In
  // read-only mode the group list stays usable and only saving is barred.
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
  // Deleting keeps the record in its place and turns the code negative, 2 into -2, so the same
  // button can bring it back.
  EXPECT_EQ(b.dump()[2]["kod"].toInt(), -2);
  // The row has to be looked up again by -2, because a search for 2 would now return -1.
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
  // Three answers for three dialogs: one save and two loads. The check at the end that no answers
  // are left proves that each dialog was asked for.
  files.rec.queueFile(dir.filePath(QStringLiteral("rights")));
  for (int i = 0; i < 2; ++i) files.rec.queueFile(answer);
  w->ButSaveToFileClick();
  ASSERT_EQ(files.rec.journal.size(), 1);
  EXPECT_EQ(files.rec.journal[0].kind, FileDialogKind::SaveFile);
  EXPECT_EQ(files.rec.journal[0].caption, QStringLiteral("Сохранение прав пользователя"));
  EXPECT_FALSE(files.rec.journal[0].start.contains(QLatin1Char('/')));
  EXPECT_EQ(test::readFile(answer), RightsFileText(operList().Items(2).Oper));
  // The saved file is replaced with different rights, so the load into operator 1 cannot pass on
  // the values that were exported.
  test::writeFile(answer, QByteArray("123\r\n0000\r\n"));
  w->StGOpers->GoToInd(rowOfCode(w, 1));
  w->ButLoadOfFileClick();
  EXPECT_EQ(b.dump()[1]["right"].toInt(), 123);
  // Loading stores the extra rights at the length they have in the file, without filling them up
  // to 255 as the rights editor does.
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

// A login with an empty or the initial password holds only once the operator
// has given a new one: asked twice, and again while the two differ or the new
// one would leave the login as open; refusing ends the program with the old
// password kept. Other logins ask nothing.
TEST(LoginWindowNewPassword, AnEmptyOrInitialPasswordIsReplacedBeforeTheProgramGoesOn) {
  const QString cancel = PasswordCancelMark();
  // One login attempt: the name and password typed, whether the window is left by its close box or
  // by OK, and the answers to the new-password prompts. The rest is the expected outcome.
  struct Case {
    const char* what;
    QString name, pass;
    bool closeBox;
    QStringList answers;
    bool in;
    QString after;  // the password that logs in afterwards
    int refusals;   // "повторите ввод" boxes
  };
  const QString master = QStringLiteral("Master"), added = QStringLiteral("Новый пользователь");
  // The second case, pair by pair: "a" and "b" differ, the next pair repeats the initial password,
  // and the third is empty. That makes three refusals before "ok2" is accepted twice.
  const Case cases[] = {
      {"initial password, a new one", master, "tm42", false, {"Новый1", "Новый1"}, true, "Новый1", 0},
      {"close box, mistyped and open ones first", master, "tm42", true,
       {"a", "b", "tm42", "tm42", "", "", "ok2", "ok2"}, true, "ok2", 3},
      {"initial password, refused", master, "tm42", false, {cancel}, false, "tm42", 0},
      {"refused at the repetition", master, "tm42", false, {"x1", cancel}, false, "tm42", 0},
      {"a new operator's empty password", added, "", false, {"свой", "свой"}, true, "свой", 0},
      {"an operator's own password", QStringLiteral("Иванов"), "pass1", false, {}, true, "pass1", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OperWindowBoard b;
    b.loginAs(0);
    ASSERT_TRUE(operList().InsOper(added, QString()));  // as "Добавить пользователя" leaves it
    // The administrator was needed only to add the user. Code 99 belongs to none of the operators,
    // so the login does not begin as an existing one.
    globals().CurOperCode = 99;
    int terminated = 0;
    // The hook counts requests to end the program instead of letting them end the test run. It
    // refers to a local counter, so it is removed before the loop pass is over.
    setAppTerminateHook([&] { ++terminated; });
    // With no answers expected the helper is not started, as its timer would never stop and would
    // take from an empty list at the first prompt.
    if (!c.answers.isEmpty()) answerPasswords(c.answers);
    TFormTopProt w;
    w.show();
    w.ComBoxName->setEditText(c.name);
    w.EdPass->setText(c.pass);
    if (c.closeBox)
      w.close();
    else
      w.ButOk->click();
    setAppTerminateHook(nullptr);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), c.in ? mrOk : mrAbort);
    EXPECT_EQ(terminated, c.in ? 0 : 1);
    int refusals = 0;
    for (const MsgRequest& m : b.boxes.rec.journal) refusals += m.text.contains(QStringLiteral("Повторите ввод."));
    EXPECT_EQ(refusals, c.refusals);
    // The operator file, read by an outside reader, holds the new digest.
    const int code = c.name == master ? 0 : c.name == added ? 10 : 1;
    // The file keeps the first 20 upper-case hex digits, 10 of the 16 bytes, of the MD5 of the
    // password in Windows-1251. Hashing the UTF-8 bytes would give another value for the Cyrillic
    // passwords.
    const QByteArray md5 = QCryptographicHash::hash(cp::toCp1251(c.after), QCryptographicHash::Md5);
    EXPECT_EQ(b.dump()[code]["passw"].toString(), QString::fromLatin1(md5.toHex().toUpper().left(20)));
    operList().Clear();
    operList().SetData();
    EXPECT_TRUE(operList().Connect(c.name, c.after));
    if (c.after != c.pass) { EXPECT_FALSE(operList().Connect(c.name, c.pass)); }
  }
}
