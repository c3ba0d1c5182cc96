// A workstation whose database server restarts under it: the action cut by
// the lost attachment says so, the next one attaches again (once, told in
// passing) and every later save and posting works, without a new start.
#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <vector>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "db/DataMod.h"
#include "db/docs/DocPost.h"
#include "platform/fb/Connection.h"
#include "store/records/RecordsDocs.h"
#include "support/FbServer.h"
#include "support/SqlWorkers.h"

using namespace lmw;

namespace {

Prihod_2 restartLine(int model) {
  Prihod_2 l;
  l.setNn(7000 + model);
  l.setName(QStringLiteral("Товар %1").arg(model));
  l.setKol(2);
  l.setCen(10);
  l.setCz(7);
  l.setPst(1001);
  l.setDt_r(440305);
  l.setDt_pr(440305);
  return l;
}

Naklad_1 restartHeader(int n) { return test::stationInvoice(n); }

DocLineRoutine sale(const std::vector<Prihod_2>& lines) {
  return [lines](TDataMod& d, QStringList&) {
    for (const Prihod_2& l : lines) MoveLineStock(d, l, 1, -l.kol());
  };
}

struct NoticeRecorder {
  QStringList seen;
  NoticeRecorder() {
    TDataModCore::setConnectionNotice([this](const QString& t) { seen << t; });
  }
  ~NoticeRecorder() { TDataModCore::setConnectionNotice(nullptr); }
};

TEST(ServerRestart, TheNextActionAttachesAgainAndAPostingCutByTheLossSaysSo) {
  ASSERT_TRUE(QFile::exists("/usr/sbin/firebird")) << "the Firebird server is not installed";
  ScopedGlobals keep;
  ScopedRecordingPresenter boxes;
  NoticeRecorder notices;
  test::LoopbackServer srv;
  ASSERT_TRUE(srv.start()) << srv.error.toStdString();
  const QString file = srv.root.filePath("main.fdb");
  ASSERT_NO_FATAL_FAILURE(test::newServerDatabase(file));
  test::useServer(srv.params(file));

  TDataMod dm;
  dm.TestFormatSQL();
  const std::vector<Prihod_2> lines{restartLine(1), restartLine(2)};
  for (int n : {1, 2}) {
    Naklad_1 z = restartHeader(n);
    ASSERT_GT(dm.SaveNewNkl(z, lines), 0) << dm.lastError().toStdString();
  }
  ASSERT_TRUE(srv.restart()) << srv.error.toStdString();

  // The posting that meets the attachment gone: not posted, and told why.
  Naklad_1 first = restartHeader(1);
  const DocPostResult cut = PostDocumentSQL(dm, DocPostKind::Nkl, first, true, sale(lines));
  EXPECT_EQ(cut.status, DocPostResult::Failed);
  EXPECT_TRUE(cut.connectionLost) << cut.error.toStdString();
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(boxes.rec.journal[0].text, "Связь с сервером базы данных прервана. Документ не проведен.");
  EXPECT_FALSE(first.f1());
  EXPECT_TRUE(notices.seen.isEmpty());

  // The next posting attaches again and goes in; the operator is told once.
  const DocPostResult again = PostDocumentSQL(dm, DocPostKind::Nkl, first, true, sale(lines));
  EXPECT_EQ(again.status, DocPostResult::Posted) << again.error.toStdString();
  EXPECT_EQ(notices.seen, QStringList{QString::fromUtf16(TDataModCore::kReattachedText)});
  // Later saves and postings through the new attachment, told nothing more.
  Naklad_1 third = restartHeader(3);
  EXPECT_GT(dm.SaveNewNkl(third, lines), 0) << dm.lastError().toStdString();
  Naklad_1 second = restartHeader(2);
  EXPECT_EQ(PostDocumentSQL(dm, DocPostKind::Nkl, second, true, sale(lines)).status, DocPostResult::Posted);
  EXPECT_EQ(dm.reattachments(), 1);
  EXPECT_EQ(notices.seen.size(), 1);
  EXPECT_EQ(boxes.rec.journal.size(), 1);

  // The server holds both postings: each line's stock went down twice.
  fb::Connection c;
  c.open(srv.params(file));
  fb::Transaction t(c, fb::TransOptions::read());
  fb::Query q(c, &t);
  q.setSql("SELECT COUNT(*) AS C FROM NZ WHERE NZ_F1 = 1");
  q.open();
  EXPECT_EQ(q.asInt("C"), 2);
  q.close(false);
  q.setSql("SELECT SUM(k.KCC_KOL) AS KOL FROM BAZA b, KCC k WHERE k.KCC_ID = b.BAZA_ID AND b.BAZA_MODEL = 7001");
  q.open();
  EXPECT_EQ(q.asDouble("KOL"), -4);
  q.close(true);
}

}  // namespace
