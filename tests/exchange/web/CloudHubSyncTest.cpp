// The cloud synchronisation on a temporary data folder and a loopback hub:
// one request per numbered invoice of today, the fields in their forms.
#include <gtest/gtest.h>

#include "exchange/web/CloudShots.h"

#include <QDate>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "exchange/web/cloud/HubSync.h"
#include "exchange/web/cloud/ui/CloudWindows.h"
#include "exchange/web/cloud/ui/FormSHub.h"
#include "exchange/web/post/ServicePost.h"
#include "platform/HttpLoopback.h"
#include "platform/sys/Clock.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenuTable.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/TypedFile.h"
#include "support/StoreFixture.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace lmw::test {
namespace {

// Puts invoices into the header and line files of a temporary data folder, runs the
// synchronisation and reads back the form fields that a loopback server captured. The helpers give
// the records values whose sent form differs from the stored one, so each conversion shows. The
// first test calls THubSync itself and checks which invoices go and how their fields look; the
// second presses the window's button. The clock stands at noon on 10 December 2026, which makes
// that day "today" for both. HubServer is set after the loopback server starts, since its host is
// not known before.
Naklad_1 hubHeader(int32_t n, QDate d, const QString& pl) {
  Naklad_1 z;
  z.setN(n);
  z.setD(uint8_t(d.day()));
  z.setM(uint8_t(d.month()));
  z.setG(uint8_t(d.year() % 100));
  z.setPl(pl);
  z.setProc(5);
  z.setF2(true);
  z.setS_time(fromQDateTime(QDateTime(d, QTime(9, 30))));
  z.setKod(7);
  return z;
}

Prihod_2 hubLine(int i) {
  Prihod_2 t;
  t.setName(QStringLiteral("Чай черный %1 __ ").arg(i));
  t.setKol(5);
  t.setCen(12.345678);
  t.setNn(1000 + i + 0.75);
  // The third markup equals the line's index, so a value of 12 under _REC[12] proves that the
  // thirteenth line was sent with its own data.
  t.setSnac(3, i);
  t.setDt_r(0);
  // Day, month and two-digit year, sent as 2026-02-03.
  t.setDt_pr(DMYToPackDate(3, 2, 26));
  return t;
}

// Replaces both files with the given invoices. A line count of 0 leaves rows empty, so just the
// header is stored. The files are closed at the end, before the synchronisation reads them.
void writeHubInvoices(const std::vector<std::pair<Naklad_1, int>>& docs) {
  TypedFile<Naklad_1> nz(fileTable().nz_a);
  TypedFile<Prihod_2> nt(fileTable().nt_a);
  nz.rewrite();
  nt.rewrite();
  for (auto [z, lines] : docs) {
    std::vector<Prihod_2> rows;
    for (int i = 0; i < lines; ++i) rows.push_back(hubLine(i));
    AppendDocumentAsIs(nz, nt, z, rows);
  }
  nz.close();
  nt.close();
}

class CloudHubSync : public ::testing::Test {
 protected:
  StoreFolder folder{10};
  sys::ScopedManualTime time{QDateTime(QDate(2026, 12, 10), QTime(12, 0))};
  void SetUp() override { globals().HubCode = QStringLiteral("6f1c2a34-0000-4000-8000-123456789abc"); }
};

// Of the five invoices two qualify, 118 and 120. Number 0 is not a numbered invoice, 117 is dated
// yesterday and 119 tomorrow.
TEST_F(CloudHubSync, TodaysNumberedInvoicesGoOneRequestEach) {
  const QDate today(2026, 12, 10);
  writeHubInvoices({{hubHeader(118, today, QStringLiteral("Кафе \"Ромашка\"")), 13},
                 {hubHeader(0, today, QStringLiteral("пустая")), 1},
                 {hubHeader(117, today.addDays(-1), QStringLiteral("вчера")), 2},
                 {hubHeader(119, today.addDays(1), QStringLiteral("завтра")), 2},
                 {hubHeader(120, today, QStringLiteral("без строк")), 0}});
  // The replies are used in order: invoice 118 gets the 200 and invoice 120 the 500.
  LoopbackHttp hub({{200, "stored"}, {500, ""}});
  globals().HubServer = hub.host() + QStringLiteral("/hub");
  QStringList protocol;
  web::ServicePost post;
  web::THubSync sync(post, [&](const QString& s) { protocol << s; });
  // The result counts the requests made, not the successes: it is 2 although the second one is
  // answered with an error.
  EXPECT_EQ(sync.Run(fromQDateTime(QDateTime(today, QTime(23, 59)))), 2);
  const auto seen = hub.seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].path, "/hub/hub-upload-nkl.php");
  const HttpSeen& s = seen[0];
  const QList<QByteArray> names = s.names();
  ASSERT_GE(names.size(), 3);
  EXPECT_EQ(names.mid(0, 4), (QList<QByteArray>{"db_uid", "doc_uid", "doc_ver", "_N_DAY"}));
  EXPECT_EQ(s.part("db_uid")->data, "6f1c2a34-0000-4000-8000-123456789abc");
  EXPECT_EQ(s.part("doc_uid")->data, "2026-12-10-118");
  EXPECT_EQ(s.part("doc_ver")->data, "1");
  EXPECT_EQ(s.part("_DAT")->data, "2026-12-10");
  // Real numbers are padded on the left to 15 characters with five decimals, so 5 becomes eight
  // blanks and "5.00000".
  EXPECT_EQ(s.part("_PROC")->data, "        5.00000");
  EXPECT_EQ(s.part("_F2")->data, "1");
  EXPECT_EQ(s.part("_F1")->data, "0");
  EXPECT_EQ(s.part("_KOD")->data, "7");
  // The stored time is 9:30 of that day, but the date alone is sent.
  EXPECT_EQ(s.part("_S_TIME")->data, "2026-12-10");
  EXPECT_EQ(s.part("_PL")->data, cp::toCp1251(QStringLiteral("Кафе \"Ромашка\"")));
  EXPECT_TRUE(s.part("_PL")->contentType.contains("windows-1251"));
  // part() gives null for a field that is not in the request, so these two must be absent, not
  // empty.
  EXPECT_EQ(s.part("_FIRSTOPER"), nullptr);
  EXPECT_EQ(s.part("_BP"), nullptr);
  // Thirteen lines; the thirteenth line's third markup by its index.
  ASSERT_NE(s.part("_REC[12][SNAC1_3]"), nullptr);
  EXPECT_EQ(s.part("_REC[12][SNAC1_3]")->data, "       12.00000");
  EXPECT_EQ(s.part("_REC[13][NAME8]"), nullptr);
  EXPECT_EQ(names[names.indexOf("_REC[0][NAME8]") + 1], "_REC[0][VOL]");
  EXPECT_EQ(s.part("_REC[0][KOL]")->data, "        5.00000");
  EXPECT_EQ(s.part("_REC[0][CEN]")->data, "       12.34568");
  EXPECT_EQ(s.part("_REC[0][NN]")->data, "1000");
  EXPECT_EQ(s.part("_REC[0][DT_R]")->data, "2000-01-01");  // an empty key
  EXPECT_EQ(s.part("_REC[0][DT_PR]")->data, "2026-02-03");
  EXPECT_EQ(s.part("_REC[3][NAME]")->data, cp::toCp1251(QStringLiteral("Чай черный 3")));
  // The last field of the last line closes the request, so nothing follows the lines.
  EXPECT_EQ(names.last(), "_REC[12][NAME51]");
  // The invoice without lines goes with its header only.
  EXPECT_EQ(seen[1].part("doc_uid")->data, "2026-12-10-120");
  EXPECT_EQ(seen[1].part("_REC[0][NAME8]"), nullptr);
  // One entry per request: the server's text with " Ok." after it, or the connection message when
  // the reply is an error.
  EXPECT_EQ(protocol, (QStringList{QStringLiteral("stored Ok."), web::ConnectionMessage()}));
}

TEST_F(CloudHubSync, TheMenuRowOpensTheWindowWhichSendsToday) {
  writeHubInvoices({{hubHeader(5, QDate(2026, 12, 10), QStringLiteral("Покупатель")), 1}});
  // A single reply is listed, yet both clicks below are answered with it.
  LoopbackHttp hub({{200, "ok"}});
  globals().HubServer = hub.host();
  const shell::MenuRow* row = shell::FindMenuRow(QStringLiteral("MenuHub"));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->guard, shell::MenuGuard::HubFile);
  shell::WindowRegistry r;
  web::registerCloudWindows(r);
  // Held as a QObject, so the window is destroyed even when the cast below gives null.
  std::unique_ptr<QObject> o(r.create({QString::fromLatin1(row->cls), row->subsystem, QString(), nullptr, {}}));
  auto* w = qobject_cast<web::TFormSHub*>(o.get());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Синхронизация с облаком"));
  w->ButRun->click();
  w->ButRun->click();  // every run sends today's invoices again
  EXPECT_EQ(hub.seen().size(), 2u);
  EXPECT_EQ(w->MemoInfo->toPlainText(), QStringLiteral("ok Ok.\nok Ok."));
  cloudShot(w, "shub");
}

}  // namespace
}  // namespace lmw::test
