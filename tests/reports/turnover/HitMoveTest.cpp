// The lines the structure of transfers hands to its row builder: transfers
// out of the chosen account in the period, none inside one account, the
// document type, the line filters (the name as typed, blanks counting),
// the price at the document's percent; in SQL mode the receiving account
// and the second account; the model selection after the SQL run.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "base/Dates.h"
#include "reports/ReportsFixture.h"
#include "reports/stock/StockTestSupport.h"
#include "common/text/ChosenCodes.h"
#include "reports/turnover/HitMove.h"
#include "store/FileTable.h"
#include "store/TypedFile.h"

namespace lmw {
namespace {

using reports::THitMoveSource;

const char* const kHitMoveStore = R"({
  "whole": true, "ks": 5,
  "transfers": [
    {"n": 1, "f1": 1, "f2": 1, "hi": 1, "hp": 2, "prov": 1, "d": 5, "m": 3, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "s": 1, "kol": 2, "czg": 10},
      {"nn": 7002, "name": "Клей", "s": 2, "pst": 1003, "kol": 1, "czg": 5}]},
    {"n": 2, "f1": 1, "f2": 1, "hi": 1, "hp": 1, "prov": 1, "d": 6, "m": 3, "g": 24, "lines": [
      {"nn": 7004, "name": "Ручка", "s": 1, "kol": 1, "czg": 1}]},
    {"n": 3, "f1": 1, "f2": 1, "hi": 2, "hp": 1, "prov": 1, "d": 6, "m": 3, "g": 24, "lines": [
      {"nn": 7005, "name": "Линейка", "s": 1, "kol": 1, "czg": 2}]},
    {"n": 4, "f1": 1, "f2": 1, "hi": 1, "hp": 3, "prov": 1, "d": 1, "m": 4, "g": 24, "lines": [
      {"nn": 7006, "name": "Ластик", "s": 1, "kol": 1, "czg": 2}]},
    {"n": 5, "f1": 1, "f2": 1, "hi": 1, "hp": 3, "prov": 2, "d": 7, "m": 3, "g": 24, "lines": [
      {"nn": 7003, "name": "Скрепки", "s": 1, "kol": 3, "czg": 3}]}
  ]
})";

void hitMoveWriteStore(const QTemporaryDir& dir) {
  test::writeStockStore(dir, "hitmove.json", kHitMoveStore);
  // The first transfer's percent, which the description has no key for.
  TypedFile<Vdok_1> z(fileTable().vz_a.path);
  z.open();
  Vdok_1 h = z.read(0);
  h.setProc(10);
  z.write(0, h);
  z.close();
}

struct HitMoveSeen {
  QStringList lines;
  void attach(THitMoveSource& s) {
    s.SetData = [this](const Prihod_2& t, int kind) {
      lines << QStringLiteral("%1@%2/%3").arg(int(t.nn())).arg(t.czg()).arg(kind);
    };
  }
};

THitMoveSource source() {
  globals().OperGrupRights.fill(0);
  globals().OperGrupRights[0] = 1;  // every goods group
  THitMoveSource s;
  s.datb = EncodeDateSafe(1, 3, 24);
  s.date = EncodeDateSafe(1, 4, 24);
  s.sh = 1;
  return s;
}

TEST(HitMove, FileModeTransfersOutOfTheAccount) {
  test::ReportEnv env;
  globals().KSMax = 5;
  AssignFileNames();
  QTemporaryDir dir;
  hitMoveWriteStore(dir);
  struct Case {
    const char* what;
    std::function<void(THitMoveSource&)> set;
    const char* lines;
  };
  const std::vector<Case> cases = {
      {"all", [](THitMoveSource&) {}, "7001@9/2 7002@4.5/2 7003@3/2"},
      {"type", [](THitMoveSource& s) { s.KodProv = 1; }, "7001@9/2 7002@4.5/2"},
      {"name as typed", [](THitMoveSource& s) { s.SelName = QStringLiteral("Бум"); }, "7001@9/2"},
      {"leading blank", [](THitMoveSource& s) { s.SelName = QStringLiteral(" Бум"); }, ""},
      {"not group", [](THitMoveSource& s) { s.NotGrSet = {2}; }, "7001@9/2 7003@3/2"},
      {"group", [](THitMoveSource& s) { s.GrSet = {2}; }, "7002@4.5/2"},
      {"supplier", [](THitMoveSource& s) { s.KodPst = 1003; }, "7002@4.5/2"},
      {"receiver ignored in file mode", [](THitMoveSource& s) { s.CBoxUseShP = true; }, "7001@9/2 7002@4.5/2 7003@3/2"},
      {"marked accounts", [](THitMoveSource& s) { s.h_set[0] = 1 << 2; }, "7005@2/2"},
      {"group right", [](THitMoveSource&) {
         globals().OperGrupRights[0] = 0;
         globals().OperGrupRights[1] = 1;
       }, "7001@9/2 7003@3/2"},
  };
  for (const Case& c : cases) {
    THitMoveSource s = source();
    HitMoveSeen seen;
    seen.attach(s);
    c.set(s);
    s.SetDk();
    EXPECT_EQ(seen.lines.join(' ').toStdString(), c.lines) << c.what;
  }
  globals().OperGrupRights.fill(0);
  EXPECT_EQ(THitMoveSource::RepName(), QStringLiteral(" Структура перемещений "));
  EXPECT_EQ(THitMoveSource::kReportCode, 20);
}

TEST(HitMove, ModelSelectionAfterTheSqlRun) {
  std::vector<double> codes = {7001, 7002, 7003};
  THitMoveSource::RunPostFilter(QString(), codes);
  EXPECT_EQ(codes.size(), 3u);
  THitMoveSource::RunPostFilter(QStringLiteral(";7003;7001;"), codes);
  EXPECT_EQ(codes, (std::vector<double>{7001, 7003}));
}

// The chosen codes read once answer as the search of ";code;" in the text
// did, for every text and code of the table.
TEST(HitMove, ChosenCodesAnswerAsTheTextSearch) {
  const QString texts[] = {QStringLiteral(";7003;7001;"), QStringLiteral("7001;7002;"), QStringLiteral(";7001;7002"),
                           QStringLiteral(";07;+7; 7;7 ;"), QStringLiteral(";-5;0;-0;"), QStringLiteral(";;5;;"),
                           QStringLiteral(";2147483647;2147483648;-2147483648;3000000000;"), QStringLiteral(";"),
                           QString()};
  // Past 32 bits too: the price list asks for a card's whole code.
  const int64_t codes[] = {7001, 7002, 7003, 7, -5, 0, 5, 2147483647, -2147483648LL, 2147483648LL, 3000000000LL, 1};
  for (const QString& text : texts) {
    const ChosenCodes chosen(text);
    for (const int64_t code : codes)
      EXPECT_EQ(chosen.has(code), text.contains(QLatin1Char(';') + QString::number(code) + QLatin1Char(';')))
          << text.toStdString() << " " << code;
  }
}

using HitMoveSql = test::StockSql;

TEST_F(HitMoveSql, ReceivingAndSecondAccount) {
  QTemporaryDir dir;
  hitMoveWriteStore(dir);
  moveStore();
  THitMoveSource s = source();
  HitMoveSeen seen;
  seen.attach(s);
  s.SetDkSQL();
  EXPECT_EQ(seen.lines.join(' ').toStdString(), "7001@9/2 7002@4.5/2 7003@3/2");
  THitMoveSource r = source();
  HitMoveSeen in;
  in.attach(r);
  r.CBoxUseShP = true;
  r.SetDkSQL();
  EXPECT_EQ(in.lines.join(' ').toStdString(), "7005@2/2");  // into account 1 from 2
  THitMoveSource t = source();
  HitMoveSeen second;
  second.attach(t);
  t.EdH2 = QStringLiteral(" 3 ");
  t.SetDkSQL();
  EXPECT_EQ(second.lines.join(' ').toStdString(), "7003@3/2");
  globals().OperGrupRights.fill(0);
}

}  // namespace
}  // namespace lmw
