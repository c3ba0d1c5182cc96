#pragma once
// Shared pieces of the benches on the embedded engine: a database made by
// the schema scripts, sales invoices copied by the engine from one the data
// module saved, and a statement fetched by a bare cursor (the engine's pace).
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <vector>

#include "BenchRatio.h"
#include "base/Globals.h"
#include "db/DataMod.h"
#include "db/upkeep/StoreTransfer.h"
#include "db/docs/DocMappers.h"
#include "db/Schema.h"
#include "platform/fb/Connection.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"
#include "store/records/RecordsDocs.h"

namespace lmw::bench {

// A new database of the schema at path, the program pointed at it.
inline fb::ConnectParams createSqlBenchDb(const QString& path) {
  fb::prepareEmbeddedEngine(QDir::tempPath() + QStringLiteral("/lmw-fb-lock-bench"));
  fb::ConnectParams p;
  p.path = path;
  p.user = QStringLiteral("MASTER");
  p.forcedWrites = false;
  SchemaRunner r(p);
  if (!r.createDatabase()) std::fprintf(stderr, "%s\n", qPrintable(r.memo().join('\n')));
  globals().FlagSQL = true;
  globals().SQLServerName.clear();
  globals().SQLDBName = p.path;
  return p;
}

// A bench's own folder (lmw-<name>-…) as the program's data, common and
// temporary folder, with a new database of the schema in it.
struct SqlBenchFolder {
  QTemporaryDir dir;
  fb::ConnectParams p;
  explicit SqlBenchFolder(const char* name)
      : dir(benchRoot() + QStringLiteral("/lmw-") + QLatin1String(name) + QStringLiteral("-XXXXXX")) {
    Globals& g = globals();
    g.DirBase = dir.path();
    g.DirCommon = dir.path();
    g.DirTemp = dir.path();
    p = createSqlBenchDb(dir.filePath(QStringLiteral("bench.fdb")));
  }
};

// A new database of the schema at path holding the current data folder: its
// goods, opening stock and documents moved over as the database service does.
inline fb::ConnectParams sqlBenchDbOfStore(const QString& path) {
  fb::ConnectParams p = createSqlBenchDb(path);
  TDataMod& dm = DataMod();
  dm.TestFormatSQL();
  QStringList memo;
  TStoreTransfer t(dm, memo);
  t.MoveInitBaza();
  t.MoveBaza();
  t.MoveDoc();
  return p;
}

// The header of a posted sales invoice numbered n of the given day of 2024
// and buyer.
inline Naklad_1 postedInvoiceHeader(int32_t n, int day, int month, int32_t kod) {
  Naklad_1 z;
  z.setN(n);
  z.setD(uint8_t(day));
  z.setM(uint8_t(month));
  z.setG(24);
  z.setF1(true);
  z.setF2(true);
  z.setKurs(1);
  z.setKod(kod);
  return z;
}

// A posted sales invoice numbered 1 of the given day of 2024 and buyer,
// saved with its lines by the program's data module on the bench's
// database; its id.
inline int32_t savePostedInvoice(int day, int month, int32_t kod, const std::vector<Prihod_2>& lines) {
  TDataMod dm;
  dm.TestFormatSQL();
  Naklad_1 z = postedInvoiceHeader(1, day, month, kod);
  return dm.SaveNewNkl(z, lines);
}

// The benches' invoice lines: goods 1..count, quantity its number, at 12.5
// (purchase 8), VAT 10 % and 20 % in turn, group and section 1.
inline std::vector<Prihod_2> benchSaleLines(int count) {
  std::vector<Prihod_2> lines(static_cast<size_t>(count));
  for (int j = 0; j < count; ++j) {
    Prihod_2& t = lines[size_t(j)];
    t.setNn(j + 1);
    t.setName(QStringLiteral("Товар номер %1").arg(j + 1));
    t.setKol(j + 1);
    t.setCzg(12.5);
    t.setCz(8);
    t.setPnds(j % 2 ? 20 : 10);
    t.setS(1);
    t.setSek(1);
  }
  return lines;
}

// Invoices 2..count as copies of invoice `first` (header and lines), each
// numbered i; kodOf(i), when given, is the copy's buyer.
inline void copyInvoices(const fb::ConnectParams& p, int first, int count, const std::function<int(int)>& kodOf = {}) {
  QStringList head, line;
  for (const auto& c : nklColumns()) {
    const QLatin1String name(c.name);
    if (name != QLatin1String("N") && !(kodOf && name == QLatin1String("KOD"))) head << QStringLiteral("NZ_") + name;
  }
  for (const auto& c : tlColumns()) line << QLatin1String(c.name);
  fb::Connection c;
  c.open(p);
  fb::Transaction t(c, fb::TransOptions::write());
  fb::Query q(c, &t);
  const QString h = head.join(QStringLiteral(", "));
  const QString kod = kodOf ? QStringLiteral(", NZ_KOD") : QString(), newKod = kodOf ? QStringLiteral(", :NEW_KOD") : QString();
  q.setSql(QStringLiteral("INSERT INTO NZ (NZ_ID, NZ_N%1, %2, DOCS_CEN, DOCS_SUM, DOCS_CZ, DOCS_CZG) "
                          "SELECT :NEW_ID, :NEW_N%3, %2, DOCS_CEN, DOCS_SUM, DOCS_CZ, DOCS_CZG FROM NZ WHERE NZ_ID = %4")
               .arg(kod, h, newKod)
               .arg(first));
  for (int i = 2; i <= count; ++i) {
    q.setInt(QStringLiteral("NEW_ID"), first + i);
    q.setInt(QStringLiteral("NEW_N"), i);
    if (kodOf) q.setInt(QStringLiteral("NEW_KOD"), kodOf(i));
    q.execute();
  }
  q.setSql(QStringLiteral("INSERT INTO NT (ID, %1) SELECT z.NZ_ID, %2 FROM NZ z, NT t WHERE t.ID = %3 AND z.NZ_ID <> %3")
               .arg(line.join(QStringLiteral(", ")), QStringLiteral("t.") + line.join(QStringLiteral(", t.")))
               .arg(first));
  q.execute();
  t.commit();
}

// Documents 2..count of a kind (head table z with its column prefix, line
// table t) as copies of document `first`, each numbered i, saved with its
// lines in turn.
template <class Head>
void copyDocuments(const fb::ConnectParams& p, const std::vector<DocColumn<Head>>& heads, const char* z, const char* t,
                   const char* prefix, int first, int count) {
  QStringList head, line;
  for (const auto& c : heads)
    if (QLatin1String(c.name) != QLatin1String("N")) head << QLatin1String(prefix) + QLatin1String(c.name);
  for (const auto& c : tlColumns()) line << QLatin1String(c.name);
  fb::Connection c;
  c.open(p);
  fb::Transaction tr(c, fb::TransOptions::write());
  fb::Query h(c, &tr), l(c, &tr);
  h.setSql(QStringLiteral("INSERT INTO %1 (%2ID, %2N, %3) SELECT :NEW_ID, :NEW_N, %3 FROM %1 WHERE %2ID = %4")
               .arg(QLatin1String(z), QLatin1String(prefix), head.join(QStringLiteral(", ")))
               .arg(first));
  l.setSql(QStringLiteral("INSERT INTO %1 (ID, %2) SELECT :NEW_ID, %2 FROM %1 WHERE ID = %3")
               .arg(QLatin1String(t), line.join(QStringLiteral(", ")))
               .arg(first));
  for (int i = 2; i <= count; ++i) {
    for (fb::Query* q : {&h, &l}) q->setInt(QStringLiteral("NEW_ID"), first + i);
    h.setInt(QStringLiteral("NEW_N"), i);
    h.execute();
    l.execute();
  }
  tr.commit();
}

// The exchange's kept identifiers of the kinds listed, each key with its
// text, in one statement: the least a document that names them must read of
// them (in a bench's own database, the rows the document's first run made).
// A sum of what was read.
inline double readIdentifiers(fb::Connection& c, const QString& kinds) {
  fb::Transaction tr(c, fb::TransOptions::read());
  fb::Query q(c, &tr);
  q.setSql(QStringLiteral("SELECT INFO_KEY, INFO_ST FROM INFO_VAL WHERE INFO_KOD IN (") + kinds + QLatin1Char(')'));
  double sum = 0;
  for (q.open(); !q.eof(); q.next()) sum += double(q.asTextAt(0).size() + q.asTextAt(1).size());
  q.close();
  return sum;
}

// Every row of a statement fetched on a connection of its own and nothing
// read from it.
inline TimedRun bareRows(const fb::ConnectParams& p, const QString& sql, int64_t& rows) {
  fb::Connection c;
  c.open(p);
  fb::Transaction tr(c, fb::TransOptions::read());
  fb::Query q(c, &tr);
  q.setSql(sql);
  RunTimer t;
  rows = 0;
  for (q.open(); !q.eof(); q.next()) ++rows;
  q.close();
  return t.run();
}

// Every row of a statement over the period [datB, datE) fetched and nothing
// read from it; the time in ms.
inline TimedRun bareFetch(fb::Connection& c, const QString& sql, TDateTime datB, TDateTime datE, int64_t& rows) {
  fb::Transaction tr(c, fb::TransOptions::read());
  fb::Query q(c, &tr);
  q.setSql(sql);
  q.setTimestamp(QStringLiteral("DATB"), datB);
  q.setTimestamp(QStringLiteral("DATE"), datE);
  RunTimer t;
  rows = 0;
  for (q.open(); !q.eof(); q.next()) ++rows;
  q.close();
  return t.run();
}

// The sales lines with their headers of the period [datB, datE) fetched by
// a bare cursor on a connection of its own; a line on stderr when they are
// not the `expected` count.
inline TimedRun bareSaleLines(const fb::ConnectParams& p, TDateTime datB, TDateTime datE, int64_t expected) {
  fb::Connection c;
  c.open(p);
  int64_t rows = 0;
  const TimedRun t = bareFetch(
      c, QStringLiteral("SELECT * FROM NZ z, NT t WHERE z.NZ_ID = t.ID AND z.NZ_DAT >= :DATB AND z.NZ_DAT < :DATE"),
      datB, datE, rows);
  if (rows != expected) std::fprintf(stderr, "fetched %lld lines\n", (long long)rows);
  return t;
}

}  // namespace lmw::bench
