// Trusted persons, route-sheet drivers and directions, and contracts.
#include <gtest/gtest.h>

#include "support/SqlFixture.h"
#include "model/exchange/ElemPath.h"
#include "model/clients/RecGrupDolg.h"
#include "model/docs/TrustElem.h"

using namespace lmw;

namespace {

class SmallLists : public test::SqlFixture {
 protected:
  // Sorted here, so the expected lists do not depend on the order of the select. A null query
  // gives a marker that no expected list contains.
  QStringList names(fb::Query* q) {
    QStringList out;
    if (!q) return {QStringLiteral("<error>")};
    for (q->open(); !q->eof(); q->next()) out << q->asText(QStringLiteral("NAME"));
    q->close();
    out.sort();
    return out;
  }
};

TEST_F(SmallLists, TrustedPersonsAreUpsertedByCode) {
  dm->UpdateFileDL(TRecDL::CreateNew(1, QStringLiteral("Иванов И.И."), QStringLiteral("водитель"), "1234", "ОВД", "01.01.2020", ""));
  dm->UpdateFileDL(TRecDL::CreateNew(2, QStringLiteral("Петров"), "", "", "", "", ""));
  // Code 1 again: the earlier row is replaced in all its fields, so the position and the
  // additional code read back are those of this call.
  dm->UpdateFileDL(TRecDL::CreateNew(1, QStringLiteral("Иванов И.П."), QStringLiteral("экспедитор"), "", "", "", "7"));
  EXPECT_EQ(names(dm->SelectFileDL()), (QStringList{"Иванов И.П.", "Петров"}));
  EXPECT_EQ(scalar("SELECT DNAME || DOPCODE FROM FILEDL WHERE CODE = 1"), "экспедитор7");
}

TEST_F(SmallLists, DriversAndDirectionsCollapseByNameAndAreReplacedWhole) {
  dm->UpdateCar(TRecTrend::Create02(QStringLiteral("ГАЗель"), 1, 2, 3));
  // The name is the key here, so this call overwrites the costs 1, 2, 3 with 4, 5, 6, and SCOST3
  // reads 6.
  dm->UpdateCar(TRecTrend::Create02(QStringLiteral("ГАЗель"), 4, 5, 6));
  dm->UpdateTrend(TRecTrend::Create02(QStringLiteral("Север"), 1, 0, 0));
  EXPECT_EQ(names(dm->SelectCar()), QStringList{"ГАЗель"});
  EXPECT_EQ(scalar("SELECT SCOST3 FROM CAR"), "6.000000");
  ASSERT_TRUE(dm->ReplaceAllCar({TRecTrend::Create02(QStringLiteral("Камаз"), 1, 1, 1),
                                 TRecTrend::Create02(QStringLiteral("Валдай"), 2, 2, 2)}));
  EXPECT_EQ(names(dm->SelectCar()), (QStringList{"Валдай", "Камаз"}));
  EXPECT_EQ(names(dm->SelectTrend()), QStringList{"Север"});  // the other list is not touched

  // A list that cannot be stored whole leaves the old one.
  EXPECT_FALSE(dm->ReplaceAllTrend({TRecTrend::Create02(QStringLiteral("Юг"), 1, 0, 0),
                                    TRecTrend::Create02(QString(300, 'x'), 1, 0, 0)}));
  EXPECT_EQ(names(dm->SelectTrend()), QStringList{"Север"});
  dm->DeleteAllTrend();
  dm->DeleteAllCar();
  // The two counts are added, so a single 0 shows both tables empty. RDB$DATABASE is Firebird's
  // one-row system table, used to select an expression.
  EXPECT_EQ(scalar("SELECT (SELECT COUNT(*) FROM CAR) + (SELECT COUNT(*) FROM TREND) FROM RDB$DATABASE"), "0");
}

TEST_F(SmallLists, ContractsGetANewIdWrittenBackAndSelectByPeriod) {
  // The id -1 asks for a new one; UpdatePakt writes the id it gave back into the record, so the
  // record must be a variable that can be changed.
  TRecPakt p = TRecPakt::CreateNew(-1, 1500, 7, 1, QStringLiteral("Ромашка"), QStringLiteral("Иванов"),
                                   QStringLiteral("Д-15"), fromQDate(QDate(2024, 3, 5)), 1, 0, 1, 0);
  dm->UpdatePakt(p);
  ASSERT_GT(p.ID, 0);
  TRecPakt q2 = p;
  // Without this reset the copy would carry the id of p and replace that contract instead of
  // adding a second one.
  q2.ID = -1;
  q2.PaktDat = fromQDate(QDate(2023, 1, 10));
  dm->UpdatePakt(q2);
  EXPECT_NE(q2.ID, p.ID);
  p.PaktNum = QStringLiteral("Д-16");
  dm->UpdatePakt(p);  // replaces
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM PAKT"), "2");
  EXPECT_EQ(scalar(QStringLiteral("SELECT PAKT_NUM FROM PAKT WHERE ID = %1").arg(p.ID)), "Д-16");
  // Counts the contracts with a date from b up to, but not including, e. Rows are fetched one by
  // one, since the query is only moved forward.
  auto count = [&](TDateTime b, TDateTime e) {
    fb::Query* q = dm->SelectPakt(b, e);
    int n = 0;
    for (q->open(); !q->eof(); q->next()) ++n;
    q->close();
    return n;
  };
  EXPECT_EQ(count(0, fromQDate(QDate(2024, 4, 1))), 2);
  // The contract of 10 January 2023 lies before the begin, which leaves the one of 5 March 2024.
  EXPECT_EQ(count(fromQDate(QDate(2024, 1, 1)), fromQDate(QDate(2024, 4, 1))), 1);
  // Here the contract of 5 March falls exactly on the end and drops out, so the one counted is
  // that of 2023.
  EXPECT_EQ(count(0, fromQDate(QDate(2024, 3, 5))), 1);  // the end is open
  dm->DeletePakt(q2);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM PAKT"), "1");
}

}  // namespace
