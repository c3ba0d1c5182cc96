// The trusted persons of the powers of attorney in the store's text file and
// in the database.
#include <gtest/gtest.h>

#include <QFile>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "support/SqlFixture.h"
#include "docs/trust/TrustedPersons.h"
#include "store/FileTable.h"
#include "support/StoreFixture.h"
#include "support/TestUtil.h"

namespace lmw {
namespace {

// The next code is one above the largest, but never below 20000: a list with only 7 still gives
// 20000, and 30000 followed by 20001 gives 30001 whatever the order.
TEST(TrustedPersons, NewCodesStartAt20000AndFollowTheLargest) {
  struct Case {
    std::vector<int32_t> codes;
    int32_t next;
  } cases[] = {{{}, 20000}, {{20000, 20005}, 20006}, {{7}, 20000}, {{30000, 20001}, 30001}};
  for (const Case& c : cases) {
    TTrustedPersons t;
    for (int32_t code : c.codes) t.List.push_back(TRecDL::CreateNew(code, "x", "", "", "", "", ""));
    EXPECT_EQ(t.NewCode(), c.next);
  }
}

// A person takes eight lines in the file: the code, six text fields and the closing "###". Each
// change is written at once, so the file can be read right after SaveRec.
TEST(TrustedPersons, TheFileRoundTripsAndBadGroupsAreSkipped) {
  ScopedGlobals keep;
  test::StoreFolder folder{9};
  const QString path = fileTable().filedl.path;
  QFile::remove(path);
  TTrustedPersons t;
  t.LoadDL();  // a missing file is made empty
  EXPECT_TRUE(QFile::exists(path));
  EXPECT_TRUE(t.List.empty());
  t.AddNew();
  t.AddNew();
  EXPECT_EQ(t.List[1].Code, 20001);
  EXPECT_EQ(t.List[0].Name, "Доверенное лицо 20000");
  EXPECT_EQ(t.List[0].DName, "менеджер");
  t.SetName(1, "   Петров Пётр Петрович   ");
  // Over-long values are cut when saved: the name from 60 characters to 50, the last field from 25
  // to 20.
  t.SaveRec(0, QString(60, QChar(u'И')), "водитель", "4501 123456", "ОВД", "01.02.2003", QString(25, QChar('D')));
  const QByteArray text = test::readFile(path);
  EXPECT_TRUE(text.startsWith(cp::toCp1251("20000\r\n" + QString(50, QChar(u'И')) + "\r\nводитель\r\n")));
  EXPECT_TRUE(text.contains("\r\n###\r\n20001\r\n" + cp::toCp1251("Петров Пётр Петрович") + "\r\n"));
  EXPECT_TRUE(text.endsWith("###\r\n"));

  // A group whose code is no number, or whose eighth line is not "###", is left out.
  test::writeFile(path, text + cp::toCp1251("abc\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n###\r\n"
                                            "20009\r\nX\r\n\r\n\r\n\r\n\r\n\r\n##\r\n"));
  // A second object shows what the file itself holds. Both bad groups are skipped whole and the
  // two good persons before them remain.
  TTrustedPersons back;
  back.LoadDL();
  ASSERT_EQ(back.List.size(), 2u);
  EXPECT_EQ(back.List[0].DopCode, QString(20, QChar('D')));
  EXPECT_EQ(back.FindDL(20001)->Name, "Петров Пётр Петрович");
  EXPECT_EQ(back.FindDL(20009), nullptr);
  // The filter list opens with the entry for everyone, code -10, followed by the two persons:
  // three in all.
  const auto filters = back.FilterItems();
  ASSERT_EQ(filters.size(), 3);
  EXPECT_EQ(filters[0], std::make_pair(QString("(все)"), -10));
}

class TrustedPersonsSql : public test::SqlFixture {};

// The second object reads the table afresh. One row there shows that SaveRec changed the row made
// by AddNew and did not add another.
TEST_F(TrustedPersonsSql, ThePersonsAreKeptInTheTable) {
  TTrustedPersons t;
  t.LoadDL();
  EXPECT_TRUE(t.List.empty());
  t.AddNew();
  t.SaveRec(0, "Иванов", "кладовщик", "1", "2", "3", "D");
  TTrustedPersons back;
  back.LoadDL();
  ASSERT_EQ(back.List.size(), 1u);
  EXPECT_EQ(back.List[0].Code, 20000);
  EXPECT_EQ(back.List[0].DName, "кладовщик");
  EXPECT_EQ(back.List[0].DopCode, "D");
}

}  // namespace
}  // namespace lmw
