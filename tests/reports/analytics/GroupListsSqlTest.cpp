// The lists the reports take from the client groups in database mode (the
// profit and loss's branches, the group tags of the second profit and loss,
// the days journal's notes, the plan's branches): the groups of codes
// 101..450 with a text give it once each in code order, a text of a code
// with no group or of a group past the range gives nothing, and the
// statements a list costs do not grow with the groups.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "db/DataMod.h"
#include "platform/fb/Query.h"
#include "reports/analytics/AnalyticsStorage.h"
#include "reports/analytics/AnalyticsTestSupport.h"
#include "reports/sales/structures/GroupPL.h"
#include "support/ScopedKlientDir.h"

namespace lmw {
namespace group_lists_test {

class GroupListsSql : public test::AnalyticsSql {
 protected:
  // The program's directory answers for the cards, as it reads them one by
  // one from the database.
  std::unique_ptr<test::ScopedKlientDir> dir;
  const KlientSource* source = nullptr;
  void SetUp() override {
    load(test::kAnalyticsStore);
    globals().FlagSQL = true;
    source = klientSource();
    dir = std::make_unique<test::ScopedKlientDir>();
    setKlientSource(&dir->dir);
  }
  void TearDown() override {
    dir.reset();
    setKlientSource(source);
    globals().FlagSQL = false;
    AnalyticsSql::TearDown();
  }
  // The store's own groups keep no texts: every text and group of codes
  // 300 and up is the test's.
  void clear() {
    exec("DELETE FROM KLIENT_TAG");
    exec("UPDATE KLIENT SET KLIENT_OKKOD02 = NULL");
    exec("DELETE FROM KLIENT WHERE KLIENT_KOD >= 300 AND KLIENT_KOD < 1000");
  }
  void addGroup(int code) {
    exec(QStringLiteral("INSERT INTO KLIENT (KLIENT_ID, KLIENT_TYPE_ID, KLIENT_KOD, KLIENT_NAME) VALUES (%1, 3, %2, 'Группа')")
             .arg(9000 + code)
             .arg(code));
  }
  // A tag of kind 1, or the card's note.
  void setText(bool note, int code, const QString& text) {
    if (note)
      exec(QStringLiteral("UPDATE KLIENT SET KLIENT_OKKOD02 = '%1' WHERE KLIENT_KOD = %2").arg(text).arg(code));
    else
      DataModClients().UpdateKlTag(1, code, text);
  }
};

struct ListCase {
  const char* what;
  bool note;  // the list reads the group card's note, not its tag
  std::function<QStringList()> list;
  QStringList head;  // what the list starts with whatever the groups
};

const ListCase kGroupLists[] = {
    {"profit and loss branches", false, [] { return reports::TRepGroupPL::BranchItems(); }, {QStringLiteral("(все)")}},
    {"second profit and loss tags", false,
     [] {
       QStringList tags;
       reports::analyticsStorage().GroupTags(1, tags);
       return tags;
     },
     {}},
    {"days journal notes", true,
     [] {
       QStringList notes;
       reports::analyticsStorage().GroupNotes(notes);
       return notes;
     },
     {}},
    {"plan branches", false,
     [] {
       QStringList teams, branches;
       reports::analyticsStorage().PlanFaktChoices(teams, branches);
       return branches;
     },
     {}},
};

TEST_F(GroupListsSql, EachListTakesItsGroupsTextsOnceInCodeOrderAtACostThatDoesNotGrowWithThem) {
  for (const ListCase& c : kGroupLists) {
    SCOPED_TRACE(c.what);
    clear();
    for (int code : {301, 302, 303}) addGroup(code);
    setText(c.note, 303, QStringLiteral("Юг"));
    setText(c.note, 301, QStringLiteral("Север"));
    setText(c.note, 302, QStringLiteral("Север"));
    setText(c.note, 449, QStringLiteral("Восток"));  // no group of that code
    addGroup(460);
    setText(c.note, 460, QStringLiteral("Запад"));  // a group past the range
    long long before = fb::Query::statementsRun();
    EXPECT_EQ(c.list(), (c.head + QStringList{QStringLiteral("Север"), QStringLiteral("Юг")}));
    const long long three = fb::Query::statementsRun() - before;

    QStringList more = c.head + QStringList{QStringLiteral("Север"), QStringLiteral("Юг")};
    for (int code = 310; code < 337; ++code) {
      addGroup(code);
      setText(c.note, code, QStringLiteral("Ф%1").arg(code));
      more << QStringLiteral("Ф%1").arg(code);
    }
    before = fb::Query::statementsRun();
    EXPECT_EQ(c.list(), more);
    EXPECT_EQ(fb::Query::statementsRun() - before, three) << "3 groups cost " << three;
  }
}

}  // namespace group_lists_test
}  // namespace lmw
