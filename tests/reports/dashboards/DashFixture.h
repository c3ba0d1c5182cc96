#pragma once
// What the control panels' tests share: the data folder of dash.json with
// its lists loaded, the fixture's own reading (dash.py), and a showcase
// database of the embedded engine made by our script, its bonus rows loaded
// by isql-fb.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <memory>

#include "base/Globals.h"
#include "platform/sys/SecretBox.h"
#include "db/VitrFixture.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepGrid.h"
#include "reports/sales/SalesTestSupport.h"
#include "store/NamedLists.h"

namespace lmw::test {

// The firm's mail account on a loopback server: user "shop", password
// "s3cret" sealed with the installation's key.
inline void useMailAccount(int port) {
  Globals& g = globals();
  g.MailSMTP = QStringLiteral("127.0.0.1");
  g.MailPort = QString::number(port);
  g.MailUser = QStringLiteral("shop");
  g.MailPas = sys::SecretBox::forInstallation(g.DirCommon).seal(QStringLiteral("s3cret"));
  g.MailAdres = QStringLiteral("shop@firm.ru");
}

// A certificate for 127.0.0.1 made by the openssl program in folder; key
// gets its key file.
inline QString throwawayCert(const QString& folder, QString& key) {
  const QString cert = folder + QStringLiteral("/cert.pem");
  key = folder + QStringLiteral("/key.pem");
  QProcess openssl;
  openssl.start(QStringLiteral("openssl"),
                {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert, "-days", "2", "-subj",
                 "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
  EXPECT_TRUE(openssl.waitForFinished(60000));
  EXPECT_EQ(openssl.exitCode(), 0);
  return cert;
}

inline QString dashDesc() { return reportFixture(QStringLiteral("dash.json")); }

inline void loadDashLists() {
  const QString dat = globals().DirBase + QStringLiteral("/dat/");
  NamedLists& l = namedLists();
  l = NamedLists{};
  LoadGrupNameFile(dat + QStringLiteral("grname.dat"), l.GrupNames);
  LoadGrupNameFile(dat + QStringLiteral("grname3.dat"), l.ClusterNames);
  LoadClusterFile(dat + QStringLiteral("cluster.dat"), l.ClusterOfGrup);
}

inline void writeDashStore() {
  writeSalesStore("dash.json");
  loadDashLists();
}

inline QJsonObject dashOracle(const char* what, const QJsonObject& cond) {
  return QJsonDocument::fromJson(runFixture({reportFixture(QStringLiteral("dash.py")), QString::fromLatin1(what),
                                             dashDesc(), QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))}))
      .object();
}

inline std::vector<QStringList> gridRows(const QJsonArray& a) {
  std::vector<QStringList> rows;
  for (const auto& r : a) {
    QStringList l;
    for (const auto& v : r.toArray()) l << v.toString();
    rows.push_back(l);
  }
  return rows;
}

inline std::vector<QStringList> gridRows(const reports::RepGrid& g, int from = 0, int col0 = 0) {
  std::vector<QStringList> rows;
  for (int r = from; r < g.rows; ++r) {
    QStringList l;
    for (int c = col0; c < g.cols; ++c) l << g.cell(c, r);
    rows.push_back(l);
  }
  return rows;
}

inline std::string joined(const std::vector<QStringList>& rows) {
  QStringList l;
  for (const QStringList& r : rows) l << r.join('|');
  return l.join('\n').toStdString();
}

inline void expectRows(const std::vector<QStringList>& got, const std::vector<QStringList>& want) {
  ASSERT_EQ(got.size(), want.size()) << joined(got) << "\n-- want --\n" << joined(want);
  for (size_t i = 0; i < got.size(); ++i)
    EXPECT_EQ(got[i].join('|').toStdString(), want[i].join('|').toStdString()) << "row " << i;
}

// A showcase database copied from the template made by the schema script,
// the settings pointing at it, dash.json's bonus rows loaded by isql-fb.
struct DashShowcase {
  FbTempDb db{false, QStringLiteral("vitr.fdb")};
  DashShowcase() {
    const QString from = vitrTemplate();
    EXPECT_FALSE(from.isEmpty());
    EXPECT_TRUE(QFile::copy(from, db.params.path));
    useShowcase(db.params);
    runFixture({reportFixture(QStringLiteral("dash.py")), QStringLiteral("vitrsql"), dashDesc(), db.params.path,
                db.params.user, db.params.password});
  }
  ~DashShowcase() {
    DataModVitr().DisConnectDB();
    globals().VitrSQLMode = false;
  }
  QStringList rows(const QString& sql) const {
    fb::Connection c;
    c.open(db.params);
    fb::Transaction t(c, fb::TransOptions::read());
    fb::Query q(c, &t);
    q.setSql(sql);
    QStringList out;
    for (q.open(); !q.eof(); q.next()) {
      QStringList v;
      for (int i = 0; i < q.fieldCount(); ++i) v << shown(q, q.fieldName(i));
      out << v.join('|');
    }
    q.close(true);
    return out;
  }
  void exec(const QString& sql) const { execOn(db.params, sql); }
};

}  // namespace lmw::test
