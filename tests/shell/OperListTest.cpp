// The operator list over its two stores: the operator file written by an
// independent script and the database table on the embedded engine.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/text/StrUtils.h"
#include "support/SqlFixture.h"
#include "model/journals/OperList.h"
#include "shell/operators/OperStore.h"
#include "store/records/RecordsOper.h"
#include "support/StoreFixture.h"

using namespace lmw;

namespace {

// Reads the operator file with the script, so the checks don't depend on the code under test. Each
// output line is one JSON object, and its index in the result is the record's position in the
// file.
QList<QJsonObject> dumpTabDat(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("python3"), {test::fixturePath(QStringLiteral("shell/fixtures/tab_dat.py")),
                                      QStringLiteral("dump"), path});
  EXPECT_TRUE(p.waitForFinished(30000) && p.exitCode() == 0);
  QList<QJsonObject> out;
  for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
    if (!line.isEmpty()) out << QJsonDocument::fromJson(line).object();
  return out;
}

// ASSERT_TRUE leaves only this helper when the script fails; the calling test goes on.
void writeTabDat(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("python3"), {test::fixturePath(QStringLiteral("shell/fixtures/tab_dat.py")),
                                      QStringLiteral("write"), path});
  ASSERT_TRUE(p.waitForFinished(30000) && p.exitCode() == 0);
}

// One login attempt and the operator code it must give. Both stores run the same table, so a
// difference between them shows up as a failed case.
struct LoginCase {
  const char* name;
  const char* password;
  int code;  // -1: refused
};
// The same operators in both stores (see tab_dat.py).
const LoginCase kLogins[] = {
    {"Master", "tm42", 0},
    {"Иванов", "pass1", 1},
    {"иванов", "pass1", -1},  // name case matters
    {"иванов", "pass2", 2},
    {"Петров", "стар1", 3},
    {"Сидоров", "pw", -1},  // deleted
    {"Шаблон", "t", -1},    // a template
    {"Дубль", "same", 6},   // the first of two equal pairs
    {"Big", "pw", -1},      // code 256
    {"АБВГДЕЖЗИКЛМНОПРСТУФ", "x", 9},
    {"АБВГДЕЖЗИКЛМНОПРСТУФХ", "x", -1},  // 21 characters
    {"Master", "TM42", -1},
};

// Needs the list to be loaded with SetData first. Logging in can rewrite a stored password, so
// checks on the passwords as stored belong before this call.
void checkLogins() {
  for (const LoginCase& c : kLogins) {
    // No case has the code 77, so finding it afterwards proves that a refused login left the
    // current operator alone.
    globals().CurOperCode = 77;
    const bool ok = operList().Connect(QString::fromUtf8(c.name), QString::fromUtf8(c.password));
    SCOPED_TRACE(std::string(c.name) + " / " + c.password);
    EXPECT_EQ(ok, c.code >= 0);
    EXPECT_EQ(globals().CurOperCode, c.code >= 0 ? c.code : 77);
    if (ok) {
      EXPECT_EQ(globals().CurOperName, QString::fromUtf8(c.name));
    }
  }
}

// Installs the operator storage over a temporary store for one test. The operator list is global,
// so it is emptied on the way in and on the way out, and the storage is removed so that later
// tests don't meet it. The destructor's body runs before the members go, while the folder still
// exists.
struct OperFolder {
  test::StoreFolder folder;
  ScopedRecordingPresenter boxes;
  OperFolder() {
    shell::InstallOperStorage();
    operList().Clear();
  }
  ~OperFolder() {
    operList().Clear();
    setOperStorage(nullptr);
  }
  QString tab() const { return shell::OperFilePath(); }
};

}  // namespace

TEST(OperListFile, LoginTable) {
  OperFolder f;
  writeTabDat(f.tab());
  operList().SetData();
  ASSERT_EQ(operList().Count(), 10);
  // Entry 3 still holds its password in the old form. This has to be asked before checkLogins,
  // where its successful login replaces the password with a digest.
  EXPECT_TRUE(operList().IsLegacyPassW(3));
  EXPECT_EQ(operList().Items(7).Oper.Gr(), 0);  // past the end
  EXPECT_EQ(operList().Items(8).Oper.Gr(), 0);  // negative
  // A template is an entry whose group number is its own code, here 5.
  EXPECT_EQ(operList().Items(5).Oper.Gr(), 5);
  // A deleted operator's name is still found under the positive code, while the negative one gives
  // "?".
  EXPECT_EQ(operList().StOperName(4), QStringLiteral("Сидоров"));
  EXPECT_EQ(operList().StOperName(-4), QStringLiteral("?"));
  EXPECT_EQ(operList().GetOperName(10), QStringLiteral("?"));
  checkLogins();
}

TEST(OperListFile, MissingFileBecomesTheFirstOperator) {
  OperFolder f;
  operList().SetData();
  // One record takes 312 bytes, so the new file holds a single operator.
  EXPECT_EQ(test::readFile(f.tab()).size(), 312);
  const auto recs = dumpTabDat(f.tab());
  ASSERT_EQ(recs.size(), 1);
  EXPECT_EQ(recs[0]["name"].toString(), QStringLiteral("Master"));
  // All 32 right bits are set. The value doesn't fit a signed int, so it is compared as a double.
  EXPECT_EQ(recs[0]["right"].toDouble(), 4294967295.0);
  EXPECT_EQ(recs[0]["passw"].toString(), HashMD5Hex(QStringLiteral("tm42"), 20));
  EXPECT_TRUE(operList().Connect(QStringLiteral("Master"), QStringLiteral("tm42")));
}

TEST(OperListFile, LegacyPasswordBecomesItsDigestAtTheFirstLogin) {
  OperFolder f;
  writeTabDat(f.tab());
  const QByteArray before = test::readFile(f.tab());
  operList().SetData();
  ASSERT_TRUE(operList().Connect(QStringLiteral("Петров"), QStringLiteral("стар1")));
  const QByteArray after = test::readFile(f.tab());
  // Record 3 takes bytes 936 to 1247. Everything before 936 and from 1248 on must be the same as
  // before the login.
  EXPECT_EQ(after.left(3 * 312), before.left(3 * 312));
  EXPECT_EQ(after.mid(4 * 312), before.mid(4 * 312));
  EXPECT_EQ(dumpTabDat(f.tab())[3]["passw"].toString(), HashMD5Hex(QStringLiteral("стар1"), 20));
  // Emptying the list and loading it again shows that the digest comes from the file and not from
  // memory.
  operList().Clear();
  operList().SetData();
  EXPECT_FALSE(operList().IsLegacyPassW(3));
  EXPECT_TRUE(operList().Connect(QStringLiteral("Петров"), QStringLiteral("стар1")));
}

TEST(OperListFile, ChangingOneEntryRewritesOnlyItsRecord) {
  OperFolder f;
  writeTabDat(f.tab());
  operList().SetData();
  const QByteArray before = test::readFile(f.tab());
  // The change is made on a copy, and the list and the file take it only through ChOper. An entry
  // with a code that no operator has, such as 55 below, is refused with false.
  TProt r = operList().Items(2).Oper;
  r.setName(QStringLiteral("Новое имя"));
  ASSERT_TRUE(operList().ChOper(r));
  const QByteArray after = test::readFile(f.tab());
  ASSERT_EQ(after.size(), before.size());
  // Record 2 takes bytes 624 to 935; the neighbours on both sides must stay byte for byte the
  // same.
  EXPECT_EQ(after.left(2 * 312), before.left(2 * 312));
  EXPECT_EQ(after.mid(3 * 312), before.mid(3 * 312));
  EXPECT_EQ(dumpTabDat(f.tab())[2]["name"].toString(), QStringLiteral("Новое имя"));
  TProt none;
  none.setKod(55);
  EXPECT_FALSE(operList().ChOper(none));
}

TEST(OperListFile, AddDeleteRestoreAndTemplates) {
  OperFolder f;
  writeTabDat(f.tab());
  operList().SetData();
  globals().CurOperCode = 1;  // no administrator
  EXPECT_FALSE(operList().InsOper(QStringLiteral("Новый"), QString()));
  ASSERT_EQ(f.boxes.rec.journal.size(), 1);
  EXPECT_EQ(f.boxes.rec.journal[0].text, QStringLiteral("У Вас отсутствуют права доступа."));
  // The refused insert must not have grown the file: ten records are 3120 bytes.
  EXPECT_EQ(test::readFile(f.tab()).size(), 10 * 312);

  globals().CurOperCode = 0;
  ASSERT_TRUE(operList().InsOper(QStringLiteral("Новый"), QStringLiteral("n1")));
  ASSERT_TRUE(operList().InsGrup(QStringLiteral("Склад")));
  auto recs = dumpTabDat(f.tab());
  ASSERT_EQ(recs.size(), 12);
  EXPECT_EQ(recs[10]["kod"].toInt(), 10);
  // A new operator gets every right bit but bit 17: 4294967295 - 131072 = 4294836223.
  EXPECT_EQ(recs[10]["right"].toDouble(), double(0xFFFDFFFFu));
  EXPECT_EQ(recs[10]["dopur"].toString(), NewOperDopUR());
  // Counting from zero, characters 200 and 205 are '1' and the four between them are '0'.
  EXPECT_EQ(recs[10]["dopur"].toString().mid(200, 6), QStringLiteral("100001"));
  // The new template is the twelfth record, at position 11, and carries that number as its own
  // group. It has no password.
  EXPECT_EQ(recs[11]["gr"].toInt(), 11);
  EXPECT_EQ(recs[11]["passw"].toString(), QString());

  operList().DelOper(0);  // never the first operator
  // Deleting turns the code's sign and leaves the record in its place: 10 becomes -10, and the
  // call with -10 below turns it back. Zero has no negative form, so this mark could not work for
  // the first operator.
  operList().DelOper(10);
  EXPECT_EQ(dumpTabDat(f.tab())[10]["kod"].toInt(), -10);
  EXPECT_FALSE(operList().Connect(QStringLiteral("Новый"), QStringLiteral("n1")));
  operList().DelOper(-10);
  EXPECT_EQ(dumpTabDat(f.tab())[10]["kod"].toInt(), 10);
  EXPECT_EQ(dumpTabDat(f.tab())[0]["kod"].toInt(), 0);
  EXPECT_TRUE(operList().Connect(QStringLiteral("Новый"), QStringLiteral("n1")));
}

TEST(OperListFile, SaveGrupCopiesTemplateRightsToMembers) {
  OperFolder f;
  writeTabDat(f.tab());
  operList().SetData();
  TProt grup = operList().Items(5).Oper;
  grup.setUserRight(0x1234);
  grup.setDopUR(QString(255, QLatin1Char('0')));
  ASSERT_TRUE(operList().ChOper(grup));
  TProt member = operList().Items(1).Oper;
  // Group 5 makes this operator a member of the template changed above. Its own rights stay as
  // they were until SaveGrup copies the template's over them.
  member.setGr(5);
  ASSERT_TRUE(operList().ChOper(member));
  operList().SaveGrup();
  const auto recs = dumpTabDat(f.tab());
  EXPECT_EQ(recs[1]["right"].toInt(), 0x1234);
  EXPECT_EQ(recs[1]["dopur"].toString(), QString(255, QLatin1Char('0')));
  EXPECT_EQ(recs[2]["right"].toDouble(), double(0xFFFDFFFFu));  // not a member
  EXPECT_EQ(recs[3]["passw"].toString(), HashMD5Hex(QStringLiteral("стар1"), 20));  // saved whole
}

TEST(OperListFile, ScrambleIsAPermutation) {
  // The twenty letters are all different, so a count of one for each proves that scrambling only
  // moves them, with none lost or doubled.
  const QByteArray text = QByteArray("abcdefghijklmnopqrst");
  const QByteArray stored = shell::ScramblePassW(text);
  EXPECT_NE(stored, text);
  EXPECT_EQ(shell::UnscramblePassW(stored), text);
  for (char c : text) EXPECT_EQ(stored.count(c), 1);
}

namespace {

// Runs the operator list over the database table. Each test starts and ends with an empty list and
// the data module disconnected, so neither entries nor a connection pass from one test to the
// next.
class OperListSql : public test::SqlFixture {
 protected:
  void SetUp() override {
    SqlFixture::SetUp();
    DataMod().DisConnectDB();
    shell::InstallOperStorage();
    operList().Clear();
  }
  void TearDown() override {
    operList().Clear();
    setOperStorage(nullptr);
    DataMod().DisConnectDB();
  }
  // Adds a row directly, past the operator list. Code 0 gets all 32 right bits, and the others
  // 4294836223, which is 0xFFFDFFFF, the rights of a new operator. The extra rights are 255 ones.
  void insert(const char* name, const QString& passw, int kod, int gr = 0) {
    exec(QStringLiteral("INSERT INTO OPER_TAB (NAME, PASSW, USERRIGHT, DOPUR, KOD, GR) VALUES ('%1', '%2', %3, '%4', "
                        "%5, %6)")
             .arg(QString::fromUtf8(name), passw)
             .arg(kod == 0 ? 4294967295LL : 4294836223LL)
             .arg(QString(255, QLatin1Char('1')))
             .arg(kod)
             .arg(gr));
  }
  ScopedRecordingPresenter boxes;
};

}  // namespace

TEST_F(OperListSql, LoginTable) {
  // The table is filled with digests from the start, so no login here has an old password to
  // convert.
  auto d = [](const char* p) { return HashMD5Hex(QString::fromUtf8(p), 20); };
  insert("Master", d("tm42"), 0);
  insert("Иванов", d("pass1"), 1);
  insert("иванов", d("pass2"), 2);
  insert("Петров", d("стар1"), 3);
  insert("Сидоров", d("pw"), -4);
  insert("Шаблон", d("t"), 5, 5);
  insert("Дубль", d("same"), 6);
  insert("Дубль", d("same"), 7, -2);
  insert("Big", d("pw"), 256);
  insert("АБВГДЕЖЗИКЛМНОПРСТУФ", d("x"), 9);
  operList().SetData();
  ASSERT_EQ(operList().Count(), 10);
  EXPECT_EQ(operList().Items(0).Oper.UserRight(), 0xFFFFFFFFu);
  // This row was stored with group -2; a negative group is read as 0, as in the file.
  EXPECT_EQ(operList().Items(7).Oper.Gr(), 0);
  checkLogins();
}

TEST_F(OperListSql, WritesAndDeletesThroughTheTable) {
  insert("Master", HashMD5Hex(QStringLiteral("tm42"), 20), 0);
  operList().SetData();
  globals().CurOperCode = 0;
  ASSERT_TRUE(operList().InsOper(QStringLiteral("Новый"), QStringLiteral("n1")));
  // The new operator takes code 1, next after the only row, and the same rights as one added to
  // the file.
  EXPECT_EQ(scalar("SELECT USERRIGHT FROM OPER_TAB WHERE KOD = 1"), QStringLiteral("4294836223"));
  EXPECT_EQ(scalar("SELECT PASSW FROM OPER_TAB WHERE KOD = 1"), HashMD5Hex(QStringLiteral("n1"), 20));
  operList().DelOper(1);
  EXPECT_EQ(scalar("SELECT NAME FROM OPER_TAB WHERE KOD = -1"), QStringLiteral("Новый"));
  operList().DelOper(-1);
  // Deleting and restoring only changed the sign of the code, so there are still two rows.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM OPER_TAB"), QStringLiteral("2"));
  operList().Clear();
  operList().SetData();
  EXPECT_TRUE(operList().Connect(QStringLiteral("Новый"), QStringLiteral("n1")));
}

TEST_F(OperListSql, MissingTableEmptyTableAndLostDatabase) {
  operList().SetData();
  EXPECT_EQ(operList().Count(), 0);  // an empty table: no one
  EXPECT_FALSE(operList().Connect(QStringLiteral("Master"), QStringLiteral("tm42")));

  // The data module lets go of its connection first, so that it doesn't hold the table while it is
  // dropped.
  DataMod().DisConnectDB();
  exec(QStringLiteral("DROP TABLE OPER_TAB"));
  operList().SetData();
  // Unlike an empty table, a missing one gives the built-in first operator. It lives in memory
  // only: the check below finds that no table was created.
  ASSERT_EQ(operList().Count(), 1);
  EXPECT_TRUE(operList().Connect(QStringLiteral("Master"), QStringLiteral("tm42")));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'OPER_TAB'"), QStringLiteral("0"));

  // A database that cannot be reached never gives an administrator.
  operList().Clear();
  // The open connection is dropped before the name changes, so the next load has to connect by a
  // path where there is no database.
  DataMod().DisConnectDB();
  globals().SQLDBName = db.params.path + QStringLiteral(".missing");
  operList().SetData();
  EXPECT_EQ(operList().Count(), 0);
}
