// The service-station program's reports booked as money operations: a cash
// report written by openpyxl (xlsx) and a goods report written by xlwt
// (xls), loaded from the money journal's item in file mode and read back
// from "\dat\balans.dat" by a Python struct reader; the same on the
// embedded engine is in ViroTest.cpp.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include "base/Dates.h"
#include "db/DataMod.h"
#include "exchange/outside/LoadAP.h"
#include "exchange/outside/ui/FormLoadAP.h"
#include "exchange/outside/ui/FormViro.h"
#include "money/MoneyFixture.h"
#include "platform/fb/Connection.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"
#include "support/SqlFixture.h"
#include "shell/WindowRegistry.h"

namespace lmw {

// The workbooks as Автопортье writes them.
const char* const kApBooks = R"(
import sys, openpyxl, xlwt
cash, goods = sys.argv[1], sys.argv[2]
wb = openpyxl.Workbook(); ws = wb.active
ws.append(["№ кассы Расход", "№ Кассы Приход", "Тип документа", "Наименование", "Фактическая дата документа", "Сумма"])
ws.append(["", "Касса #12345", "Поступление", "Мойка кузова", "10.03.2025 10:15:00", "1 500,00"])
ws.append(["Касса 1", "", "Расход", "Химия без кода", "10.03.2025", "70"])
ws.append(["", "Касса #abc", "Поступление", "Без кода", "11.03.2025", 10])
ws.append(["", "Касса #7", "поступление", "Малыми буквами", "11.03.2025", 5])
ws.append(["", "", "Расход", "Поставщику #1002", "не дата", "300"])
wb.save(cash)
book = xlwt.Workbook(); s = book.add_sheet("Лист1")
for c, h in enumerate(["Товар", "Цена закупки", "Цена продажи", "Кол - во проданных ед."]):
    s.write(0, c, h)
s.write(1, 0, "Воск"); s.write(1, 1, 150.5); s.write(1, 2, 200); s.write(1, 3, 2)
s.write(2, 0, "Без цены"); s.write(2, 1, ""); s.write(2, 2, ""); s.write(2, 3, 1)
book.save(goods)
)";

// The operations of the money file, read apart from the program.
const char* const kBalansReader = R"(
import json, struct, sys
def r48(b):
    if b[0] == 0: return 0.0
    exp = b[0] - 129; m = int.from_bytes(b[1:6], 'little') & ~(1 << 39); neg = b[5] & 0x80
    v = (1 + m / 2.0**39) * 2.0**exp
    return -v if neg else v
import os
data = open(sys.argv[1], 'rb').read() if os.path.exists(sys.argv[1]) else b''; out = []
for i in range(1, len(data) // 739):
    r = data[i * 739:(i + 1) * 739]
    d, m, g = r[2], r[3], r[4]
    kodi, kodp = struct.unpack_from('<ii', r, 731)
    com = r[72:72 + r[71]].decode('cp1251')
    out.append([d, m, g, kodi, kodp, round(r48(r[172:178]), 2), com, r[180], r[719]])
print(json.dumps(out, ensure_ascii=False))
)";

namespace test {
namespace {

// Each test runs the file journal in a temporary folder. books() must run first, as it sets the
// two report paths; balans() can be called at any point and reads the money file afresh each time.
class LoadAPFile : public MoneyFile {
 protected:
  QTemporaryDir work;
  QString cash, goods;
  // Leaves the paths in members instead of returning them, because a fatal gtest assertion
  // compiles only in a function that returns void.
  void books() {
    const QString script = work.filePath(QStringLiteral("books.py"));
    writeFile(script, QByteArray(kApBooks));
    cash = work.filePath(QStringLiteral("cash.xlsx"));
    goods = work.filePath(QStringLiteral("goods.xls"));
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {script, cash, goods});
    ASSERT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
  }
  // Returns one array per operation in file order: day, month, year, the two codes, the sum, the
  // comment and two single bytes of the record. The reader skips the first 739-byte record and
  // takes an absent file as empty, so a journal not yet written gives an empty array. The exit
  // code is checked with EXPECT because this function returns a value.
  QJsonArray balans() {
    const QString script = work.filePath(QStringLiteral("balans.py"));
    writeFile(script, QByteArray(kBalansReader));
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {script, fileTable().balans.path});
    p.waitForFinished(60000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
  }
};

TEST_F(LoadAPFile, CashAndGoodsReportsFromTheMoneyJournalsItem) {
  books();
  // Later counts and indexes are relative to this one, so the test does not depend on operations
  // already in the file.
  const int before = balans().size();
  shell::WindowRegistry reg;
  outside::registerOutsideWindows(reg);
  std::unique_ptr<QObject> o(reg.create({QStringLiteral("TFormLoadAP"), 27, QString(), nullptr, {}}));
  auto* w = qobject_cast<outside::TFormLoadAP*>(o.get());
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->DTPRepTov->isEnabled());
  EXPECT_EQ(w->DTPRepTov->date(), QDate(2025, 3, 14));
  w->EdFile->setText(cash);
  // The answer has to be queued before the click, which runs the question and the whole load
  // before it returns.
  boxes.rec.queueAnswer(MsgResult::Yes);
  w->ButLoad->click();
  ASSERT_FALSE(boxes.rec.journal.isEmpty());
  // Three of the five rows are booked. The expense whose name holds no "#" code is passed over,
  // and so is the income whose type is in small letters, as the type is matched by case. The
  // "#abc" income still counts.
  EXPECT_EQ(boxes.rec.journal.back().text, QStringLiteral("Загрузка данных завершена. Количество документов 3."));
  QJsonArray ops = balans();
  ASSERT_EQ(ops.size(), before + 3);
  // Captures ops by reference, so after ops is read again below, row(3) sees the new operation.
  // Qt's compact JSON writes a whole number without a fraction, so Python's 1500.0 compares as
  // 1500.
  auto row = [&](int i) { return QJsonDocument(ops[before + i].toArray()).toJson(QJsonDocument::Compact); };
  // Income from 12345 to the cash side; the row's name as the comment.
  const int org = w->ComBoxOrg->currentData().toInt() - 101;
  // For an income the code after "#" in the receiving cash desk's cell comes first and the cash
  // side second; "1 500,00" is read as 1500.
  EXPECT_EQ(row(0), QStringLiteral("[10,3,25,12345,81960,1500,\"Мойка кузова\",255,%1]").arg(org).toUtf8());
  EXPECT_EQ(ops[before + 1].toArray()[3].toInt(), 81920);  // "#abc"
  // An expense to 1002 dated now: its date was not a date.
  EXPECT_EQ(row(2), QStringLiteral("[15,3,25,81960,1002,300,\"Поставщику #1002\",255,%1]").arg(org).toUtf8());
  // The goods report of a chosen day: 2 × 150.5.
  w->ComBoxType->setCurrentIndex(1);
  // The day can be chosen for the goods report alone; the cash rows carry their own dates.
  EXPECT_TRUE(w->DTPRepTov->isEnabled());
  w->DTPRepTov->setDate(QDate(2025, 3, 12));
  w->EdFile->setText(goods);
  boxes.rec.queueAnswer(MsgResult::Yes);
  w->ButLoad->click();
  EXPECT_EQ(boxes.rec.journal.back().text, QStringLiteral("Загрузка данных завершена. Закупочная сумма 301.00."));
  ops = balans();
  ASSERT_EQ(ops.size(), before + 4);
  // The row with blank prices adds nothing, and the date is the chosen 12th, not the clock's 15th.
  EXPECT_EQ(row(3), QStringLiteral("[12,3,25,81985,81983,301,\"Закупочная сумма из отчета по товарам\",255,%1]").arg(org).toUtf8());
  // "No" stores nothing; the kind comes back on reopening.
  boxes.rec.queueAnswer(MsgResult::No);
  w->ButLoad->click();
  EXPECT_EQ(balans().size(), before + 4);
  w->close();
  // The new window is built before reset() deletes the old one, so the kind and path it shows must
  // have been stored by the time close() returned. The old w is dangling after this line and has
  // to be fetched again.
  o.reset(reg.create({QStringLiteral("TFormLoadAP"), 27, QString(), nullptr, {}}));
  w = qobject_cast<outside::TFormLoadAP*>(o.get());
  EXPECT_EQ(w->ComBoxType->currentIndex(), 1);
  EXPECT_EQ(w->EdFile->text(), goods);
}

// The same reports into the database's money operations.
class LoadAPSql : public SqlFixture {
 protected:
  StoreFolder folder{5};
  QTemporaryDir work;
  sys::ScopedManualTime time{QDateTime(QDate(2025, 3, 15), QTime(10, 20, 30))};
  void SetUp() override {
    SqlFixture::SetUp();
    globals().CurOperCode = 3;
    globals().FlagVideoS = false;
  }
  void TearDown() override { DataMod().DisConnectDB(); }
  // Reads over a connection of its own. Firebird hides other transactions' uncommitted work, so a
  // row seen here has been committed by the load.
  QStringList balans() {
    QStringList out;
    fb::Connection c;
    c.open(db.params);
    fb::Transaction t(c, fb::TransOptions::read());
    fb::Query q(c, &t);
    // The cast fixes two decimals, so 1500 reads as "1500.00"; the order by id lets the test
    // address rows by index.
    q.setSql(QStringLiteral("SELECT BALANS_KODI, BALANS_KODP, CAST(BALANS_SUM AS NUMERIC(15,2)), BALANS_DAT FROM BALANS "
                            "ORDER BY BALANS_ID"));
    // The cast column has no name of its own in the query, so it is fetched by the name reported
    // for index 2.
    for (q.open(); !q.eof(); q.next())
      out << QStringLiteral("%1 %2 %3 %4")
                 .arg(q.asInt(QStringLiteral("BALANS_KODI")))
                 .arg(q.asInt(QStringLiteral("BALANS_KODP")))
                 .arg(q.asText(q.fieldName(2)).trimmed(), test::storedText(q, QStringLiteral("BALANS_DAT")).left(10));
    q.close();
    return out;
  }
};

TEST_F(LoadAPSql, CashAndGoodsReportsIntoTheDatabase) {
  const QString script = work.filePath(QStringLiteral("books.py"));
  writeFile(script, QByteArray(kApBooks));
  const QString cash = work.filePath(QStringLiteral("cash.xlsx")), goods = work.filePath(QStringLiteral("goods.xls"));
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), {script, cash, goods});
  ASSERT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
  money::TMoneyJournal j;
  // Calls the loaders directly, without the window; the result is the number of operations stored.
  EXPECT_EQ(outside::LoadCashReport(j, outside::ReadAPTable(cash), 101), 3);
  EXPECT_DOUBLE_EQ(outside::LoadGoodsReport(j, outside::ReadAPTable(goods), EncodeDateSafe(12, 3, 25), 101), 301);
  const QStringList rows = balans();
  ASSERT_EQ(rows.size(), 4) << rows.join('\n').toStdString();
  // Only the codes and the sum are compared; the date at the end of each row is left out.
  EXPECT_TRUE(rows[0].startsWith(QStringLiteral("12345 81960 1500.00"))) << rows[0].toStdString();
  EXPECT_TRUE(rows[1].startsWith(QStringLiteral("81920 81960 10.00"))) << rows[1].toStdString();
  // An expense has the cash side first and the code from the row's name second, the reverse of an
  // income.
  EXPECT_TRUE(rows[2].startsWith(QStringLiteral("81960 1002 300.00"))) << rows[2].toStdString();
  EXPECT_TRUE(rows[3].startsWith(QStringLiteral("81985 81983 301.00"))) << rows[3].toStdString();
  // A goods report without prices stores nothing.
  outside::TAPTable none;
  // There is no "Товар" column here, so the loader must manage without it.
  none.headers = {QStringLiteral("Цена закупки"), QStringLiteral("Цена продажи"), QStringLiteral("Кол - во проданных ед.")};
  none.rows = {{QString(), QString(), QStringLiteral("1")}};
  EXPECT_DOUBLE_EQ(outside::LoadGoodsReport(j, none, EncodeDateSafe(12, 3, 25), 101), 0);
  EXPECT_EQ(balans().size(), 4);
}

TEST(LoadAP, NumbersDatesAndColumns) {
  bool ok = false;
  EXPECT_DOUBLE_EQ(outside::APNumber(QStringLiteral("1\u00A0500,5"), ok), 1500.5);
  EXPECT_TRUE(ok);
  // ok is still true from the call before, so this shows that a blank text clears the flag; the
  // returned number is not looked at.
  outside::APNumber(QStringLiteral(" "), ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(toQDateTime(outside::APDate(QStringLiteral("10.03.2025 10:15:00"), 0)), QDateTime(QDate(2025, 3, 10), QTime(10, 15)));
  // Text that is no date gives back the second argument unchanged, which is how an undated cash
  // row can take the current time.
  EXPECT_EQ(outside::APDate(QStringLiteral("вчера"), 7), 7);
  outside::TAPTable t;
  t.headers = {QStringLiteral("Сумма"), QStringLiteral("Тип документа")};
  // Indexes count from 0, and case is ignored for Cyrillic letters too.
  EXPECT_EQ(t.Column(QStringLiteral("тип ДОКУМЕНТА")), 1);
  // An unknown heading gives 0, the same index as the first column.
  EXPECT_EQ(t.Column(QStringLiteral("нет такой")), 0);
  // The row has one cell, so index 1 is past its end and throws instead of reading as empty.
  EXPECT_THROW(t.Cell({QStringLiteral("x")}, 1), std::exception);
}

}  // namespace
}  // namespace test
}  // namespace lmw
