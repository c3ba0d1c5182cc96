/*
 * Builds the clean starting state and the canned service replies that the veterinary tests run on.
 * The fixture's constructor points the program at one shared common folder and wipes it before the
 * test body runs, so a hub created in the body finds no settings file and no cached rows. The
 * reply builders nest: stock entries go into a stock result, that into a result reply, and that
 * into a SOAP envelope whose bytes a loopback server can send. In the other direction, a request
 * written to disk goes through a Python script and comes back as text lines to compare.
 */
#pragma once
// The veterinary window's tests: a data folder whose COMMON folder stays
// the same for the whole test program (the local SQLite module keeps the
// file it opened first), emptied of the service's cache before each test;
// the working day 15.03.2024 at 10:00; message boxes recorded; the
// service's replies written here.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "platform/lite/Lite.h"
#include "platform/sys/Clock.h"
#include "support/StoreFixture.h"
#include "support/TestUtil.h"

namespace lmw::test {

// Being inline, the function shares its static across all translation units: the directory is made
// on the first call and deleted at program exit.
inline QString vetCommonDir() {
  static QTemporaryDir dir;
  return dir.path();
}

// Empties the veterinary tables and the settings file of the common folder.
inline void wipeVetCommon() {
  const QString common = vetCommonDir();
  QFile::remove(common + QStringLiteral("/MercuryHub.ini"));
  lite::Db db;
  db.open(common + QStringLiteral("/DopInfKl.db"));
  // Rows are deleted instead of the database file, which the SQLite module may still hold open
  // from an earlier test.
  for (const char* t : {"MERCURY_KL", "MERCURY_TOV", "MERCURY_DOC", "MERCURY_DOC_ITEM", "MERCURY_MERA", "MERCURY_ENT",
                        "MERCURY_REGION"}) {
    // The try sits inside the loop, so one missing table does not keep the later ones from being
    // emptied.
    try {
      db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)), {});
    } catch (...) {  // not made yet
    }
  }
}

inline const QByteArray kXml = "text/xml; charset=utf-8";

inline QString vetFile(const QString& name) { return globals().DirTemp + QLatin1Char('/') + name; }
// A file that cannot be opened reads as empty bytes, just like an empty file. A test that must
// tell the two apart checks QFile::exists.
inline QByteArray readAllOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The service's replies.
inline QByteArray envelope(const QByteArray& body) {
  // The body goes in unescaped, so it must be well-formed XML that declares its own prefixes; only
  // soap is declared here.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap:Envelope "
         "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" +
         body + "</soap:Body></soap:Envelope>";
}
inline QByteArray submitReply(const QByteArray& id, const QByteArray& status) {
  return envelope("<submitApplicationResponse><application><applicationId>" + id + "</applicationId><status>" +
                  status + "</status></application></submitApplicationResponse>");
}
inline QByteArray resultReply(const QByteArray& status, const QByteArray& result) {
  return envelope("<receiveApplicationResultResponse><application><status>" + status + "</status>" + result +
                  "</application></receiveApplicationResultResponse>");
}
// Tests fill this by position, so the member order matters: {"g2", "name", "u-new", "1", {}, 0}
// leaves infoGuid empty and sets expY to 0.
struct StockSpec {
  QByteArray guid, name, unit = "u-kg", volume = "10", infoGuid;
  int expY = 2024, expM = 12, expD = 31;  // expY 0: no expiry date
};
inline QByteArray stockEntry(const StockSpec& s) {
  QByteArray exp;
  // The year alone decides: with expY 0 the whole expiryDate element is missing and month and day
  // are ignored.
  if (s.expY > 0)
    exp = "<vd:expiryDate><vd:firstDate><dt:year>" + QByteArray::number(s.expY) + "</dt:year><dt:month>" +
          QByteArray::number(s.expM) + "</dt:month><dt:day>" + QByteArray::number(s.expD) +
          "</dt:day></vd:firstDate></vd:expiryDate>";
  return "<vd:stockEntry><bs:guid>" + s.guid + "</bs:guid><vd:batch><vd:productItem><bs:guid>" + s.infoGuid +
         "</bs:guid><dt:name>" + s.name + "</dt:name></vd:productItem><vd:volume>" + s.volume +
         "</vd:volume><vd:unit><bs:guid>" + s.unit + "</bs:guid></vd:unit><vd:dateOfProduction><vd:firstDate>"
         "<dt:year>2024</dt:year><dt:month>1</dt:month><dt:day>10</dt:day></vd:firstDate></vd:dateOfProduction>" +
         exp + "</vd:batch></vd:stockEntry>";
}
inline QByteArray stockResult(const std::vector<StockSpec>& entries) {
  QByteArray all;
  for (const StockSpec& s : entries) all += stockEntry(s);
  return resultReply("COMPLETED", "<result><merc:getStockEntryListResponse xmlns:merc=\"m\" xmlns:vd=\"v\" "
                                  "xmlns:bs=\"b\" xmlns:dt=\"d\"><vd:stockEntryList>" +
                                      all + "</vd:stockEntryList></merc:getStockEntryListResponse></result>");
}

// The file as Python's namespace-aware XML reader sees it (read_soap.py).
inline QStringList readSoap(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("python3"), {fixturePath(QStringLiteral("exchange/statesys/read_soap.py")), path});
  // EXPECT is used because ASSERT macros only compile in functions returning void; after a failure
  // the caller still gets whatever lines were printed.
  EXPECT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

class VetFixture : public ::testing::Test {
 protected:
  StoreFolder folder;
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
  ScopedRecordingPresenter boxes;

  VetFixture() {
    // The body runs after the members are built, so this assignment has the last word over
    // anything the store folder sets up.
    globals().DirCommon = vetCommonDir();
    wipeVetCommon();
  }
  QStringList boxTexts() const {
    QStringList r;
    for (const MsgRequest& m : boxes.rec.journal) r << m.text;
    return r;
  }
};

}  // namespace lmw::test
