// The rights checks of the current operator, and the goods-group and hour
// rights files and column.
#include <gtest/gtest.h>

#include <QFile>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "common/KlientFixture.h"
#include "support/SqlFixture.h"
#include "model/journals/OperList.h"
#include "shell/operators/Rights.h"
#include "store/FileTable.h"
#include "support/StoreFixture.h"

using namespace lmw;
using namespace lmw::shell;

namespace {

TProt rightsOper(int kod, const QString& dopur, uint32_t right = kNewOperRight, int gr = 0) {
  TProt r;
  r.setKod(kod);
  r.setGr(gr);
  r.setName(QStringLiteral("Оператор %1").arg(kod));
  r.setUserRight(right);
  r.setDopUR(dopur);
  return r;
}

// pos counts from 1: 202 changes index 201. The text must have at least pos characters.
QString withAt(QString s, int pos, QChar c) {
  s[pos - 1] = c;
  return s;
}

// The operator list and the client lookup are shared by the whole process, so the destructor
// clears both; otherwise the next test would see these operators.
struct RightsBoard {
  ScopedGlobals keep;
  ScopedRecordingPresenter boxes;
  test::TableKlients klients;
  RightsBoard() {
    operList().Clear();
    // Operator 0 holds every right and all 32 bits. Operator 1's text covers rights 0 to 99 only.
    // Operator 2 lacks just character 202, which stands for group 2 in the table below.
    operList().Add(TOperElem::CreateNew(rightsOper(0, QString(255, QLatin1Char('1')), 0xFFFFFFFFu)));
    operList().Add(TOperElem::CreateNew(rightsOper(1, QString(100, QLatin1Char('1')))));
    operList().Add(TOperElem::CreateNew(rightsOper(2, withAt(QString(255, QLatin1Char('1')), 202, QLatin1Char('0')))));
    // Client 1005 belongs to group 150, and the lookup knows only the pair of 150 and operator 2.
    // Access to 1005 therefore has to be found through its group.
    klients.groups.insert(1005, 150);
    setUserRightKlLookup([](int32_t kl, int32_t op) { return kl == 150 && op == 2; });
  }
  ~RightsBoard() {
    operList().Clear();
    setUserRightKlLookup(nullptr);
  }
  void loginAs(int code) {
    // The code doubles as the index into the list, which works because the constructor adds codes
    // 0, 1 and 2 in that order.
    globals().CurOperCode = code;
    globals().CurOperDopUR = operList().Items(code).Oper.DopUR();
  }
};

}  // namespace

TEST(Rights, ChecksTable) {
  struct Case {
    const char* what;
    bool videoS, protectKl;
    int oper;
    // The argument asks for a message on refusal. A row is run with false, which must stay quiet,
    // and then with true.
    std::function<bool(bool fVideo)> check;
    bool answer;
    bool silent = false;  // never shows a message
  };
  // A reference to the shared list, so the lambdas see the operators that a board adds later,
  // after the table is built.
  const TOperList& L = operList();
  // The first argument of IsAccessR is a mask of groups: 1 is group 1, 2 is group 2, 32 is group
  // 6. An empty mask denies even operator 0. With ProtectKl on, code 100 is still decided by the
  // mask, but 1005 by the lookup: operator 2 passes with mask 0, operator 1 fails with mask 31,
  // and operator 0 passes without a row. A text of 100 characters ends at right 99, so right 100
  // is already denied.
  const Case cases[] = {
      {"not separated: access checks pass", false, false, 2, [&](bool v) { return L.IsAccessR(0, 5, v); }, true},
      {"not separated: reports groups", false, false, 2, [&](bool v) { return L.IsAccessR2(0, v); }, true},
      {"not separated: all groups", false, false, 2, [&](bool) { return L.IsAllAccessR(); }, true},
      {"not separated: a client", false, false, 2, [&](bool v) { return L.IsAccessKl(1005, v); }, true},
      {"text of 100 denies 150", true, false, 1, [&](bool v) { return L.IsDopRight(150, v); }, false},
      {"text of 100 allows 50", true, false, 1, [&](bool v) { return L.IsDopRight(50, v); }, true},
      {"text of 100 denies 100", true, false, 1, [&](bool v) { return L.IsDopRight(100, v); }, false},
      {"no group bit denies", true, false, 0, [&](bool v) { return L.IsAccessR(0, 5, v); }, false},
      {"group 1 of the operator", true, false, 2, [&](bool v) { return L.IsAccessR(1, 5, v); }, true},
      {"group 2 denied to the operator", true, false, 2, [&](bool v) { return L.IsAccessR(2, 5, v); }, false},
      {"all groups but 2", true, false, 2, [&](bool) { return L.IsAllAccessR(); }, false, true},
      {"reports group 6", true, false, 2, [&](bool v) { return L.IsAccessR2(32, v); }, true},
      {"administrator right", true, false, 0, [&](bool v) { return L.IsRight(kAdminRight, v); }, true},
      {"no administrator right", true, false, 2, [&](bool v) { return L.IsRight(kAdminRight, v); }, false},
      {"per client: code 100 by bits", true, true, 2, [&](bool v) { return L.IsAccessR(1, 100, v); }, true},
      {"per client: 1005 by its group's row", true, true, 2, [&](bool v) { return L.IsAccessR(0, 1005, v); }, true},
      {"per client: no row", true, true, 1, [&](bool v) { return L.IsAccessR(31, 1005, v); }, false},
      {"per client: the administrator", true, true, 0, [&](bool v) { return L.IsAccessR(0, 1005, v); }, true},
      {"per client off: bits decide", true, false, 1, [&](bool v) { return L.IsAccessR(0, 1005, v); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new board for each row gives it an empty journal and the same three operators, whatever
    // the row before did.
    RightsBoard b;
    globals().FlagVideoS = c.videoS;
    globals().ProtectKl = c.protectKl;
    b.loginAs(c.oper);
    EXPECT_EQ(c.check(false), c.answer);
    EXPECT_TRUE(b.boxes.rec.journal.isEmpty());
    EXPECT_EQ(c.check(true), c.answer);
    // Reads as (answer or silent) ? 0 : 1. The quiet call above added nothing, so a refusal leaves
    // exactly one message in all.
    ASSERT_EQ(b.boxes.rec.journal.size(), c.answer || c.silent ? 0 : 1);
    if (!c.answer && !c.silent) {
      EXPECT_EQ(b.boxes.rec.journal[0].text, QStringLiteral("У Вас отсутствуют права доступа."));
    }
  }
}

TEST(Rights, AccessKlReadsTheCounterpartysGroups) {
  RightsBoard b;
  struct Source : test::TableKlients {
    bool CardKS(int32_t code, Pk& card) const override {
      // The card's mask decides: 1001 gets 1, group 1, which operator 2 has; other codes get 2,
      // the group this operator is denied.
      card.setUserR(code == 1001 ? 1 : 2);
      return true;
    }
  } src;
  globals().FlagVideoS = true;
  b.loginAs(2);
  EXPECT_TRUE(operList().IsAccessKl(1001, false));
  EXPECT_FALSE(operList().IsAccessKl(1002, false));
}

namespace {

struct RightsFiles {
  test::StoreFolder folder;
  // The number of operators matters beyond the list itself: files that are too short are filled up
  // to it.
  RightsFiles(int operators) {
    operList().Clear();
    for (int i = 0; i < operators; ++i) operList().Add(TOperElem::CreateNew(rightsOper(i, QString())));
  }
  ~RightsFiles() { operList().Clear(); }
  static void writeRecords(const QString& path, int size, int count) {
    QByteArray b;
    for (int i = 0; i < count; ++i) b += QByteArray(size, char(i % 2));  // record i: all i % 2
    test::writeFile(path, b);
  }
};

}  // namespace

TEST(RightsFilesTest, MembersReadTheirTemplatesRecords) {
  RightsFiles f(10);
  QByteArray rgt;
  // A goods-group record takes 201 bytes and an hours record 169, at code times size. Only record
  // 7 holds zeros, so a zero read back proves where it came from.
  for (int i = 0; i < 10; ++i) rgt += QByteArray(201, char(i == 7 ? 0 : 1));
  test::writeFile(fileTable().fuserrgt.path, rgt);
  QByteArray rtm;
  for (int i = 0; i < 10; ++i) rtm += QByteArray(169, char(i == 7 ? 0 : 1));
  test::writeFile(fileTable().fuserrtm.path, rtm);
  // The second argument names the template: operator 9 gets the zeros of record 7, although its
  // own record holds ones.
  EXPECT_EQ(ReadUserRGT(9, 7)[0], 0);
  EXPECT_EQ(ReadUserRTime(9, 7)[100], 0);
  EXPECT_EQ(ReadUserRGT(7, 7)[0], 0);  // its own record
  EXPECT_EQ(ReadUserRGT(9, 9)[0], 1);
  EXPECT_EQ(ReadUserRGT(-9, 0)[0], 1);

  RgtFlags flags{};
  flags[3] = 1;
  // The sign of the code is dropped when writing: -4 fills record 4, bytes 804 to 1004. The
  // comparisons below check that the records before and after it stay as they were.
  WriteUserRGT(-4, flags);
  const QByteArray after = test::readFile(fileTable().fuserrgt.path);
  EXPECT_EQ(after.mid(4 * 201, 201), QByteArray(reinterpret_cast<const char*>(flags.data()), 201));
  EXPECT_EQ(after.left(4 * 201), rgt.left(4 * 201));
  EXPECT_EQ(after.mid(5 * 201), rgt.mid(5 * 201));
}

TEST(RightsFilesTest, ShortFilesGainDefaultRecords) {
  RightsFiles f(5);
  RightsFiles::writeRecords(fileTable().fuserrgt.path, 201, 2);
  // Reading alone extends the file from 2 records to 5, one per operator. The added ones are all
  // 1, while the existing zeros of record 0 stay.
  EXPECT_EQ(ReadUserRGT(1, 0)[0], 1);
  const QByteArray b = test::readFile(fileTable().fuserrgt.path);
  ASSERT_EQ(b.size(), 5 * 201);
  EXPECT_EQ(b.left(201), QByteArray(201, '\0'));
  EXPECT_EQ(b.mid(2 * 201), QByteArray(3 * 201, '\1'));
  // Record 9 lies past the five in the file; the answer is everything allowed, not an error.
  const RgtFlags beyond = ReadUserRGT(9, 0);  // a code beyond the file's end
  EXPECT_TRUE(std::all_of(beyond.begin(), beyond.end(), [](uint8_t v) { return v == 1; }));
  // A missing hours file is made with one default record per operator.
  EXPECT_EQ(ReadUserRTime(0, 0)[168], 1);
  EXPECT_EQ(test::readFile(fileTable().fuserrtm.path), QByteArray(5 * 169, '\1'));
}

TEST(RightsFilesTest, EditorListingFollowsTheSettings) {
  ScopedGlobals keep;
  int headings = 0;
  // Code 0 marks a heading, which is no right that can be granted.
  for (const RightCode& r : RightCodes()) headings += r.code == 0;
  EXPECT_EQ(headings, 10);
  const RightCode& first = RightCodes()[1];
  // The name is padded to 80 characters, followed by "=" and the code in three digits, so 17 shows
  // as =017.
  EXPECT_EQ(RightItemText(first), QStringLiteral("Права администратора").leftJustified(80) + QStringLiteral("=017"));
  int listed029 = 0;
  globals().OptNkl = true;
  globals().FlagUseFastOpt = true;
  // The condition adds 0 or 1, so this counts the entries with code 29 that the current settings
  // show; with both options on there are two.
  for (const RightCode& r : RightCodes()) listed029 += r.code == 29 && RightListed(r.cond);
  EXPECT_EQ(listed029, 2);
  globals().ConfigCode = QStringLiteral("Tarin");
  // Supplies the names by report number: the entry with code 126 asks for number 2 and shows the
  // result in brackets.
  setDeliveryReportNames([](int n) { return QStringLiteral("Доставка %1").arg(n); });
  for (const RightCode& r : RightCodes())
    if (r.code == 126) {
      EXPECT_TRUE(RightItemText(r).startsWith(QStringLiteral("Отчет по доставке (2) (Доставка 2)")));
    }
  // The hook outlives the test unless it is cleared; ScopedGlobals is not relied on for it.
  setDeliveryReportNames(nullptr);
}

namespace {
class RightsSql : public test::SqlFixture {
 protected:
  void SetUp() override {
    SqlFixture::SetUp();
    // Starts without a connection left by earlier work, so the first read below opens its own.
    DataMod().DisConnectDB();
    exec(QStringLiteral("INSERT INTO OPER_TAB (NAME, KOD, GR) VALUES ('a', 3, 0)"));
  }
  void TearDown() override { DataMod().DisConnectDB(); }
};
}  // namespace

TEST_F(RightsSql, GoodsGroupsInTheColumnAndHoursAlwaysAllowed) {
  EXPECT_EQ(ReadUserRGT(3, 0)[5], 1);  // the column's default
  RgtFlags flags;
  flags.fill(1);
  // Zeros at both an end and the middle show that flag i lands in character i: 1 + 4 + 1 + 195
  // gives the 201 characters expected below.
  flags[0] = 0;
  flags[5] = 0;
  // As with the file, the sign is dropped: -3 updates the row with KOD 3.
  WriteUserRGT(-3, flags);
  EXPECT_EQ(scalar(QStringLiteral("SELECT RGT FROM OPER_TAB WHERE KOD = 3")),
            QStringLiteral("0") + QString(4, QLatin1Char('1')) + QStringLiteral("0") + QString(195, QLatin1Char('1')));
  const RgtFlags back = ReadUserRGT(3, 0);
  EXPECT_EQ(back[0], 0);
  EXPECT_EQ(back[5], 0);
  EXPECT_EQ(back[6], 1);
  // The row is changed directly next, so the connection is closed first; the following read cannot
  // then rely on anything held from before.
  DataMod().DisConnectDB();
  // One text is a character short of 201, the other empty. Neither is accepted as a record, so the
  // 200 zeros deny nothing and every group reads as allowed.
  for (const QString& rgt : {QString(200, QLatin1Char('0')), QString()}) {
    exec(QStringLiteral("UPDATE OPER_TAB SET RGT = '%1'").arg(rgt));
    const RgtFlags all = ReadUserRGT(3, 0);
    EXPECT_TRUE(std::all_of(all.begin(), all.end(), [](uint8_t v) { return v == 1; })) << rgt.size();
    DataMod().DisConnectDB();
  }
  RTimeFlags none{};
  // Writing all zeros has no effect on what is read here: with the SQL store every hour still
  // comes back as allowed.
  WriteUserRTime(3, none);
  const RTimeFlags hours = ReadUserRTime(3, 0);
  EXPECT_TRUE(std::all_of(hours.begin(), hours.end(), [](uint8_t v) { return v == 1; }));
}
