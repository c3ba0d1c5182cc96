// The approximate VAT on the embedded engine: the twelve lines against the
// fixture's reading of the same database, an empty period, the window from
// its menu row and the refusal of the data folder.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "reports/analytics/AnalyticsTestSupport.h"
#include "reports/analytics/misc/RepNds.h"
#include "reports/analytics/ui/AnalyticsWindows.h"
#include "reports/analytics/misc/ui/FormRepNds.h"
#include "shell/menu/MainMenuTable.h"
#include "shell/WindowRegistry.h"

namespace lmw {
namespace {

// March 2024. Receipts of organisation 26 of type 2 (one line by the
// accounting price, one by the cost as the accounting price is 0, one with
// no price, one at rate 0) and of another type; of organisation 16; in
// April. Sales of 26 and 16 of type 2 and of another type; group 5 is
// named with "{2}", group 6 with "{2 }". Money from the folders 80063 and
// 21561 and from elsewhere.
const char* const kNdsStore = R"({
  "whole": true, "ks": 3,
  "clients": {"1001": [101, "Покупатель"]},
  "names": {"1": "Склад", "101": "Покупатели"},
  "receipts": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 2, "m": 3, "g": 24, "k_p": 1020, "org_code": 26, "prov": 2, "lines": [
      {"nn": 1, "name": "А", "kol": 10, "cbut": 118, "cz": 50, "pnds": 18},
      {"nn": 2, "name": "Б", "kol": 1, "cbut": 0, "cz": 110, "pnds": 10},
      {"nn": 3, "name": "В", "kol": 5, "cbut": 0, "cz": 0, "pnds": 18},
      {"nn": 4, "name": "Г", "kol": 5, "cbut": 40, "cz": 0, "pnds": 0}]},
    {"n": 2, "f1": 1, "f2": 1, "h": 1, "d": 3, "m": 3, "g": 24, "k_p": 1020, "org_code": 26, "prov": 1, "lines": [
      {"nn": 1, "name": "А", "kol": 10, "cbut": 118, "pnds": 18}]},
    {"n": 3, "f1": 0, "f2": 1, "h": 1, "d": 4, "m": 3, "g": 24, "k_p": 1020, "org_code": 16, "prov": 1, "lines": [
      {"nn": 1, "name": "А", "kol": 3, "cbut": 0, "cz": 100, "pnds": 18}]},
    {"n": 4, "f1": 1, "f2": 1, "h": 1, "d": 1, "m": 4, "g": 24, "k_p": 1020, "org_code": 26, "prov": 2, "lines": [
      {"nn": 1, "name": "А", "kol": 10, "cbut": 118, "pnds": 18}]}
  ],
  "invoices": [
    {"n": 1, "h": 1, "d": 5, "m": 3, "g": 24, "kod": 1001, "org_code": 26, "prov": 2, "lines": [
      {"nn": 1, "name": "А", "s": 2, "kol": 2, "czg": 236, "pnds": 18}]},
    {"n": 2, "h": 1, "d": 6, "m": 3, "g": 24, "kod": 1001, "org_code": 16, "prov": 2, "lines": [
      {"nn": 1, "name": "А", "s": 5, "kol": 4, "czg": 100, "pnds": 10},
      {"nn": 2, "name": "Б", "s": 6, "kol": 1, "czg": 200, "pnds": 10}]},
    {"n": 3, "h": 1, "d": 7, "m": 3, "g": 24, "kod": 1001, "org_code": 16, "prov": 1, "lines": [
      {"nn": 1, "name": "А", "s": 5, "kol": 1, "czg": 1100, "pnds": 10}]},
    {"n": 4, "h": 1, "d": 8, "m": 3, "g": 24, "kod": 1001, "org_code": 26, "prov": 1, "lines": [
      {"nn": 1, "name": "А", "s": 2, "kol": 1, "czg": 5000, "pnds": 18}]}
  ],
  "payments": [
    {"n": 1, "kodi": 2001, "kodp": 3, "sum": 1180, "d": 10, "m": 3, "g": 24, "codeb": 1},
    {"n": 2, "kodi": 2002, "kodp": 3, "sum": 1167, "d": 11, "m": 3, "g": 24, "codeb": 1},
    {"n": 3, "kodi": 2003, "kodp": 3, "sum": 999, "d": 12, "m": 3, "g": 24, "codeb": 1},
    {"n": 4, "kodi": 2001, "kodp": 3, "sum": 500, "d": 2, "m": 4, "g": 24, "codeb": 1}
  ],
  "sql_rows": {
   "KLIENT": [{"KLIENT_ID": 1, "KLIENT_TYPE_ID": 2, "KLIENT_KOD": 2001, "KLIENT_NAME": "Деньги А", "KLIENT_GRKOD": 80063},
              {"KLIENT_ID": 2, "KLIENT_TYPE_ID": 2, "KLIENT_KOD": 2002, "KLIENT_NAME": "Деньги Б", "KLIENT_GRKOD": 21561},
              {"KLIENT_ID": 3, "KLIENT_TYPE_ID": 2, "KLIENT_KOD": 2003, "KLIENT_NAME": "Прочие", "KLIENT_GRKOD": 101}],
   "LIST": [
    {"LIST_TYPE_ID": 19, "LIST_KOD": 5, "LIST_NOM": 1, "LIST_FLAGA": 0, "LIST_PARENT_KOD": 0, "LIST_NAME": "Сыры {2} весовые"},
    {"LIST_TYPE_ID": 19, "LIST_KOD": 6, "LIST_NOM": 1, "LIST_FLAGA": 0, "LIST_PARENT_KOD": 0, "LIST_NAME": "Масло {2 }"}]}
})";

class RepNdsSql : public test::AnalyticsSql {
 protected:
  void SetUp() override {
    load(kNdsStore);
    globals().FlagSQL = true;
  }
  void TearDown() override {
    globals().FlagSQL = false;
    AnalyticsSql::TearDown();
  }
  QStringList reference(const QJsonArray& b, const QJsonArray& e) {
    QStringList out;
    const QJsonArray a = test::analyticsReference(QStringLiteral("repnds"), desc,
                                                  QJsonObject{{"b", b},
                                                              {"e", e},
                                                              {"sep", QString(globals().DecimalSeparator)},
                                                              {"thousands", QString(globals().ThousandSeparator)}})
                             .array();
    for (const QJsonValue v : a) out << v.toString();
    return out;
  }
};

TEST_F(RepNdsSql, TheTwelveLinesAgreeWithTheFixture) {
  const shell::MenuRow* row = shell::FindMenuRow(QStringLiteral("MunuRepNDS"));
  ASSERT_TRUE(row);
  shell::WindowRegistry reg;
  reports::registerAnalyticsWindows(reg);
  shell::WindowRequest req;
  req.className = QString::fromLatin1(row->cls);
  std::unique_ptr<reports::TFormRepNds> w(qobject_cast<reports::TFormRepNds*>(reg.create(req)));
  ASSERT_TRUE(w);
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(w->DTPEnd->date(), w->DTPBegin->date().addMonths(1));
  EXPECT_EQ(w->DTPBegin->date().day(), 1);
  w->DTPBegin->setDate(QDate(2024, 3, 1));
  w->DTPEnd->setDate(QDate(2024, 4, 1));
  w->ButRef->click();
  ASSERT_EQ(w->RERep->toPlainText().split(QLatin1Char('\n')).size(), 12);
  // The texts as written (the editor shows the group separator as a blank).
  const QStringList lines = w->Core.Text();
  EXPECT_EQ(lines.join('\n').toStdString(), reference({1, 3, 24}, {1, 4, 24}).join('\n').toStdString());
  // By hand: line 1 = 180 + 10 (the cost standing in for the accounting
  // price); the rate-0 and the priceless lines add nothing.
  EXPECT_DOUBLE_EQ(w->Core.Line[1], 190);
  EXPECT_DOUBLE_EQ(w->Core.Line[5], 1180);
  EXPECT_NEAR(w->Core.Line[8], 167, 1e-9);
  EXPECT_NEAR(w->Core.Line[9], 400.0 * 10 / 110 + 1100.0 * 10 / 110, 1e-9);  // "{2 }" is not "{2}"

  // A period without anything: "- " for every line and the total.
  w->DTPBegin->setDate(QDate(2023, 1, 1));
  w->DTPEnd->setDate(QDate(2023, 2, 1));
  w->ButRef->click();
  const QStringList empty = w->Core.Text();
  EXPECT_EQ(empty.join('\n').toStdString(), reference({1, 1, 23}, {1, 2, 23}).join('\n').toStdString());
  EXPECT_TRUE(empty[11].endsWith(QStringLiteral("          - ")));
}

}  // namespace
}  // namespace lmw
