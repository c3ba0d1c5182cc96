/*
 * Merges clients and opening debts from another database into the working one, and holds a few
 * bulk changes to the working database's own data. The merge rests on the RECODE table, which maps
 * a source number, a code kind and an old code to the new code. UnionKlient fills that table as it
 * copies groups and clients, and UnionInitDolg then translates the codes in the debt files through
 * it, so clients must be merged first and under the same source number. Progress goes to memo_,
 * which the bulk changes share.
 */
#include "db/upkeep/DbMerge.h"

#include <QDir>
#include <QFileInfo>

#include "base/Globals.h"
#include "db/ColumnConv.h"
#include "db/DataMod.h"
#include "db/docs/DocMappers.h"
#include "db/KlientColumns.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsGoods.h"
#include "store/TypedFile.h"

namespace lmw {

// Reads the source number from typed text, ignoring blanks around it: " 12 " gives 12, while
// "abc", an empty text or a number too large for the type gives 10.
int32_t TDbMerge::sourceNumber(const QString& text) {
  bool ok = false;
  const int32_t v = text.trimmed().toInt(&ok);
  return ok ? v : 10;
}

// Starts from the working database's own parameters and replaces only host and path, so the source
// must accept the same login.
fb::ConnectParams TDbMerge::sourceParams() {
  fb::ConnectParams p = TDataModCore::connectParams();
  p.host = globals().MergeSourceServer;
  p.path = globals().MergeSourceDB;
  return p;
}

// Fills the record from the shared column list, prefixing each name with KLIENT_. The query
// therefore has to select every listed column, as SELECT * does.
Pk TDbMerge::readKlient(const fb::Query& q) {
  Pk kl;
  for (const auto& c : klientColumns()) takeColumn(c, kl, q, QStringLiteral("KLIENT_") + QLatin1String(c.name));
  return kl;
}

// Creates RECODE on first use and leaves an existing table alone. Both merges call it before
// anything else, because the lookups below would fail without the table.
void TDbMerge::ensureRecode() {
  dm_.ConnectDB();
  fb::Transaction t(dm_.DataBase, fb::TransOptions::write());
  fb::Query q(dm_.DataBase, &t);
  q.setSql(QStringLiteral("SELECT COUNT(*) AS C FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'RECODE'"));
  q.open();
  // COUNT(*) always returns one row, so no check for an empty result is needed.
  const bool present = q.asInt(QStringLiteral("C")) > 0;
  q.close(false);
  if (!present) {
    q.release();
    q.setSql(QStringLiteral("CREATE TABLE RECODE ( SOURCE INTEGER, CODE_TYPE INTEGER, OLD_CODE INTEGER, "
                            "NEW_CODE INTEGER )"));
    q.execute();
  }
  q.release();
  t.commit();
}

// Tells whether a code was already carried over. UnionKlient skips such codes, which lets a merge
// be repeated without storing clients twice.
bool TDbMerge::ExistsRecode(int32_t source, int32_t kind, int32_t oldCode) {
  fb::Transaction t(dm_.DataBase, fb::TransOptions::read());
  fb::Query q(dm_.DataBase, &t);
  q.setSql(QStringLiteral("SELECT * FROM RECODE WHERE (SOURCE=%1)AND(CODE_TYPE=%2)AND(OLD_CODE=%3)")
               .arg(source)
               .arg(kind)
               .arg(oldCode));
  q.open();
  const bool found = !q.eof();
  q.close(false);
  return found;
}

// Returns the new code, or -1 when there is no mapping. Kind 4 is the exception and keeps its old
// code: with no row, code 7 gives 7 for kind 4 and -1 for kind 2.
int32_t TDbMerge::GetRecode(int32_t source, int32_t kind, int32_t oldCode) {
  fb::Transaction t(dm_.DataBase, fb::TransOptions::read());
  fb::Query q(dm_.DataBase, &t);
  q.setSql(QStringLiteral("SELECT NEW_CODE FROM RECODE WHERE (SOURCE=%1)AND(CODE_TYPE=%2)AND(OLD_CODE=%3)")
               .arg(source)
               .arg(kind)
               .arg(oldCode));
  q.open();
  const int32_t v = q.eof() ? (kind == 4 ? oldCode : -1) : q.asInt(QStringLiteral("NEW_CODE"));
  q.close(false);
  return v;
}

// The new code comes before the old one in the parameters, the reverse of the column order in the
// statement. The row is committed at once, so it outlasts a later failure of the merge.
void TDbMerge::AddRecode(int32_t source, int32_t kind, int32_t newCode, int32_t oldCode) {
  fb::Transaction t(dm_.DataBase, fb::TransOptions::write());
  fb::Query q(dm_.DataBase, &t);
  q.setSql(QStringLiteral("INSERT INTO RECODE ( SOURCE, CODE_TYPE, OLD_CODE, NEW_CODE ) VALUES ( %1, %2, %3, %4 )")
               .arg(source)
               .arg(kind)
               .arg(oldCode)
               .arg(newCode));
  q.execute();
  q.release();
  t.commit();
}

// Copies groups (kind 3) first and clients (kind 2) second, since a client's group code can be
// translated only once its group is in RECODE. Errors are not caught here and reach the caller.
void TDbMerge::UnionKlient(int32_t source, const fb::ConnectParams& from) {
  memo_.append(QStringLiteral("Старт ... %1").arg(source));
  ensureRecode();
  fb::Connection src;
  src.open(from);
  fb::Transaction st(src, fb::TransOptions::read());
  fb::Query sq(src, &st);
  // Hands over the source rows of one kind in rising code order. The order matters for clients
  // that refer to other clients: the one referred to must already be merged, which holds when its
  // code is the lower one.
  auto read = [&](int kind, const std::function<void(Pk&)>& take) {
    sq.release();
    sq.setSql(QStringLiteral("SELECT * FROM KLIENT WHERE (KLIENT_TYPE_ID = %1) ORDER BY KLIENT_KOD ;").arg(kind));
    sq.open();
    for (; !sq.eof(); sq.next()) {
      Pk kl = readKlient(sq);
      take(kl);
    }
    sq.close(false);
  };
  read(3, [&](Pk& kl) {
    const int32_t old = kl.kod();
    if (ExistsRecode(source, 3, old)) return;
    const int32_t code = dm_.GetNewGroupCode();
    kl.setKod(code);
    kl.setHh(code);
    kl.setR5(source);
    // The mapping is written only after a successful insert, so a refused group is tried again on
    // the next run.
    if (dm_.InsertKlient(3, kl, true)) AddRecode(source, 3, code, old);
  });
  memo_.append(QStringLiteral("Завершен первый этап."));
  read(2, [&](Pk& kl) {
    const int32_t old = kl.kod();
    if (ExistsRecode(source, 2, old)) return;
    const int32_t code = dm_.GetNewKlientCode(2);
    kl.setKod(code);
    kl.setHh(code);
    // Codes below 1001 are looked up as groups, the rest as clients: 245 is translated as kind 3
    // and 1500 as kind 2. An unknown code gives -1.
    const int32_t gr = kl.GrKod() < 1001 ? GetRecode(source, 3, kl.GrKod()) : GetRecode(source, 2, kl.GrKod());
    kl.setGrKod(gr);
    kl.setOrgCode(GetRecode(source, 4, kl.OrgCode()));
    memo_.append(QStringLiteral("%1 %2 %3").arg(old).arg(code).arg(gr));
    // A client whose group has no mapping is left out, though the memo line above already shows it
    // with -1. It gets no RECODE row, so a later run takes it up again.
    if (gr <= 0) return;
    kl.setR5(source);
    if (dm_.InsertKlient(2, kl, true)) AddRecode(source, 2, code, old);
  });
  sq.release();
  // The source is only read; its transaction is ended before the connection closes.
  if (st.active()) st.commit();
  src.close();
  memo_.append(QStringLiteral("Завершено."));
}

// Loads opening debts from the initost files in dir, replacing each client's old code by the one
// UnionKlient recorded for this source.
void TDbMerge::UnionInitDolg(int32_t source, const QString& dir) {
  memo_.clear();
  memo_.append(QStringLiteral("Старт ..."));
  ensureRecode();
  const QDir d(dir);
  auto load = [&](const QString& name, int32_t org) {
    TypedFile<TInitOst> f(d.filePath(name));
    f.open();
    const qint64 n = f.count();
    for (qint64 i = 0; i < n; ++i) {
      TInitOst r = f.read(i);
      // Codes up to 1000 are passed over; from 1001 on they are translated as clients. One without
      // a mapping becomes -1 and is dropped by the next test.
      if (r.Kod() <= 1000) continue;
      r.setKod(GetRecode(source, 2, r.Kod()));
      if (r.Kod() > 0) dm_.InsertInitDolg(org, r, false);
    }
    f.close();
    // One commit for each file, after all its records.
    dm_.CommitW();
  };
  // The general file opens the way to the others: without initost.dat the numbered files are not
  // looked at. Its debts are stored under organisation 1000, and those of initost0.dat to
  // initost25.dat under the number in the name; gaps in the numbering are allowed.
  if (QFileInfo::exists(d.filePath(QStringLiteral("initost.dat")))) {
    load(QStringLiteral("initost.dat"), 1000);
    memo_.append(QStringLiteral("   Общий долг."));
    for (int i = 0; i <= 25; ++i) {
      const QString name = QStringLiteral("initost%1.dat").arg(i);
      if (!QFileInfo::exists(d.filePath(name))) continue;
      load(name, i);
      memo_.append(QStringLiteral("   Долг - %1").arg(i));
    }
  }
  memo_.append(QStringLiteral("Завершено."));
}

// Adds the 70 accounts with codes 581 to 650, both ends included, as records of kind 1 with the
// same default values.
void TDbMerge::AddAccounts581() {
  memo_.append(QStringLiteral("Старт ..."));
  for (int32_t code = 581; code <= 650; ++code) {
    Pk kl;
    kl.setKod(code);
    kl.setHh(code);
    kl.setOkkod01(QStringLiteral(" "));
    kl.setOkkod02(QStringLiteral(" "));
    kl.setGrKod(-1);
    for (int i = 0; i < 7; ++i) kl.setFlagDayR(i, true);
    kl.setPrcName(QStringLiteral("(нет)"));
    kl.setUserR(1);
    // An account already present is refused by the kind-and-code key.
    dm_.InsertKlient(1, kl, true);
  }
  memo_.append(QStringLiteral("Завершено."));
}

// Adds to each PLFAK row a twin with the same sum and CODE, whose STCODE ends in "#(все)": "A"
// gains "A#(все)". The original rows stay.
void TDbMerge::ModifPlanFakt() {
  memo_.clear();
  memo_.append(QStringLiteral("Старт модификации ... "));
  dm_.ConnectDB();
  struct Row {
    QString code;
    double sum;
    int32_t kind;
  };
  // All rows are read into memory before the first write, because the loop below writes to the
  // very table being read.
  std::vector<Row> rows;
  try {
    fb::Transaction rt(dm_.DataBase, fb::TransOptions::read());
    fb::Query r(dm_.DataBase, &rt);
    r.setSql(QStringLiteral("SELECT * FROM PLFAK "));
    for (r.open(); !r.eof(); r.next())
      rows.push_back({r.asText(QStringLiteral("STCODE")), r.asDouble(QStringLiteral("PLANSUM")),
                      r.asInt(QStringLiteral("CODE"))});
    r.close(false);
    for (const Row& row : rows) {
      // Each row has its own transaction, so an error ends the loop but keeps the rows already
      // written; its text goes to the memo.
      fb::Transaction t(dm_.DataBase, fb::TransOptions::write());
      fb::Query w(dm_.DataBase, &t);
      w.setSql(QStringLiteral("UPDATE OR INSERT INTO PLFAK (  STCODE,  PLANSUM,  CODE  )VALUES (  :_STCODE,  "
                              ":_PLANSUM,  :_CODE  ) MATCHING ( STCODE,CODE ) ;"));
      w.setText(QStringLiteral("_STCODE"), row.code + QStringLiteral("#(все)"));
      w.setText(QStringLiteral("_PLANSUM"), decimalText(row.sum));
      w.setInt(QStringLiteral("_CODE"), row.kind);
      w.execute();
      w.release();
      t.commit();
    }
  } catch (const std::exception& e) {
    memo_.append(QString::fromUtf8(e.what()));
  }
  memo_.append(QStringLiteral("Завершено."));
}

// Gives each TT_LIST outlet of type 1 a free placeholder client of group 245: writes the outlet's
// name, address and coordinates into that client, then links the two.
void TDbMerge::SetAKBKlient() {
  memo_.clear();
  memo_.append(QStringLiteral("Старт АКВ ... "));
  dm_.ConnectDB();
  struct Outlet {
    int32_t id;
    QString name, adres;
    double lat, lon;
  };
  // The outlets are read in full and their transaction is over before any client is changed.
  std::vector<Outlet> outlets;
  qsizetype done = 0;
  try {
    {
      fb::Transaction rt(dm_.DataBase, fb::TransOptions::read());
      fb::Query r(dm_.DataBase, &rt);
      r.setSql(QStringLiteral("SELECT a.ID, a.NAME, a.ADRES || ', д.' || a.BILD || ' ' || a.SUBBILD || ' ' || a.APART "
                              "AS ADRES, a.LAT, a.LON, a.CODE_TYPE, a.CODE_DISTRICT FROM TT_LIST a WHERE a.CODE_TYPE = 1 "));
      for (r.open(); !r.eof(); r.next())
        outlets.push_back({r.asInt(QStringLiteral("ID")), r.asText(QStringLiteral("NAME")),
                           r.asText(QStringLiteral("ADRES")), r.asDouble(QStringLiteral("LAT")),
                           r.asDouble(QStringLiteral("LON"))});
      r.close(false);
    }
    for (const Outlet& o : outlets) {
      // A placeholder stops being free once its name is set, so each pass
      // reads the first one afresh.
      fb::Transaction rt(dm_.DataBase, fb::TransOptions::read());
      fb::Query r(dm_.DataBase, &rt);
      r.setSql(QStringLiteral("SELECT * FROM KLIENT a WHERE a.KLIENT_TYPE_ID = 2 and a.KLIENT_GRKOD = 245 and "
                              "a.KLIENT_NAME = '' ORDER BY a.KLIENT_KOD "));
      r.open();
      // Placeholders have run out, so the loop ends and the outlets left over are counted after
      // it.
      if (r.eof()) {
        r.close(false);
        break;
      }
      Pk kl = readKlient(r);
      r.close(false);
      // The read ends before UpdateKlient changes the same row.
      rt.commit();
      kl.setName((o.name + QStringLiteral(" (развитие АКБ)")).left(100));
      kl.setAdress(o.adres.left(100));
      kl.setGN(o.lat);
      kl.setGE(o.lon);
      dm_.UpdateKlient(2, kl);
      dm_.UpdateLinkTT(o.id, kl.kod());
      memo_.append(QString::number(kl.kod()));
      // Counts an outlet only after both the client and its link were updated. With 10 outlets and
      // 7 placeholders done ends at 7, and the memo reports 3.
      ++done;
    }
  } catch (const std::exception& e) {
    memo_.append(QString::fromUtf8(e.what()));
  }
  if (done < qsizetype(outlets.size()))
    memo_.append(QStringLiteral("Нет свободных клиентов для ТТ: %1").arg(qsizetype(outlets.size()) - done));
  memo_.append(QStringLiteral("Завершено."));
}

}  // namespace lmw
