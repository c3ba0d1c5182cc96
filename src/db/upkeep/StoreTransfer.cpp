/*
 * Refills the database from the store's record files, one table or group of tables per call. A
 * call begins with start, which clears the memo and notes the error count, and ends with finish,
 * which reports the errors added since. Old rows are deleted by scripts or statements before the
 * new ones are written, where the call replaces a table. Large files are committed in batches, so
 * a run that breaks off leaves the batches already committed. Document loads share forEachDoc,
 * which pairs each header with its lines.
 */
#include "db/upkeep/StoreTransfer.h"

#include "base/Globals.h"
#include "db/DataMod.h"
#include "platform/sys/Clock.h"
#include <QDir>
#include <QHash>
#include <QFileInfo>
#include <stdexcept>

#include "db/Schema.h"
#include "platform/fb/Query.h"
#include "platform/fs/Path.h"
#include "db/NamedLists.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/records/RecordFields.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {
// Records between two commits; it also sets how often a progress line appears.
constexpr int kStoreTransferBatch = 1000;
// With KSMax at 99, a hundred cards can already bring 10000 stock rows into one commit.
constexpr int kCardBatch = 100;  // a card brings up to KSMax + 1 stock rows
}  // namespace

// Works in TransW2 and commits at once, so a table emptied here stays empty even when the load
// that follows fails.
void TStoreTransfer::runScript(const QString& sql) {
  dm_.ConnectDB();
  dm_.ScriptM.clear();
  dm_.ScriptM.add(sql);
  try {
    dm_.ScriptM.execute();
    if (dm_.TransW2.active()) dm_.TransW2.commit();
  } catch (...) {
    if (dm_.TransW2.active()) dm_.TransW2.rollback();
    throw;
  }
}

// The error count of dm_ keeps growing over its life; the value noted here lets finish report this
// transfer's errors alone.
void TStoreTransfer::start(const QString& first) {
  memo_.clear();
  memo_.append(first);
  errorsAtStart_ = dm_.errorCount();
}

void TStoreTransfer::finish() {
  // The writers swallow their errors: a transfer that lost rows says so.
  const int failed = dm_.errorCount() - errorsAtStart_;
  if (failed > 0) memo_.append(QStringLiteral("Ошибок записи: %1 (последняя: %2)").arg(failed).arg(dm_.lastError()));
  memo_.append(QStringLiteral("Завершено."));
}

// An empty tag gives only the counter, such as "1000 из 25000". Otherwise the time and the tag
// come first, and the tag brings its own spaces to separate them.
void TStoreTransfer::progress(const QString& tag, qint64 i, qint64 n) {
  const QString at = tag.isEmpty() ? QString()
                                   : sys::clock().now().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) + tag;
  memo_.append(at + QString::number(i) + QStringLiteral(" из ") + QString::number(n));
}

// Both money tables have the same record layout, so planned only chooses the file, the table and
// the writer.
void TStoreTransfer::moveMoney(bool planned) {
  start();
  runScript(planned ? QStringLiteral("DELETE FROM BALANS_FT ;") : QStringLiteral("DELETE FROM BALANS ;"));
  TypedFile<TAccountRec> f(planned ? fileTable().balansft : fileTable().balans);
  f.open();
  const qint64 n = f.count();
  for (qint64 i = 0; i < n; ++i) {
    const TAccountRec r = f.read(i);
    // Records without a positive number are not operations to store. They also skip the batch test
    // below, so a commit may come later than usual; the one after the loop picks up the rest.
    if (r.n() <= 0) continue;
    if (planned)
      dm_.InsertBalansFt(r, false);
    else
      dm_.InsertBalans(r, false);
    if (i % kStoreTransferBatch == 0) {
      dm_.CommitW();
      progress(QStringLiteral(" "), i, n);
    }
  }
  f.close();
  dm_.CommitW();
  finish();
}

void TStoreTransfer::MoveBalans() { moveMoney(false); }
void TStoreTransfer::MoveBalansFt() { moveMoney(true); }

// One loop for two stocks. The opening stock keeps each card as a batch of its own and never joins
// any; the current stock joins cards that share a key.
void TStoreTransfer::moveStock(bool opening) {
  start();
  runScript(opening ? QStringLiteral("DELETE FROM INIT_BAZA ;") : QStringLiteral("DELETE FROM BAZA ;"));
  TypedFile<Baz> cards(opening ? fileTable().initbaza : fileTable().baza);
  TypedFile<Kcc> cells(opening ? fileTable().initb_kc : fileTable().b_kcc);
  cards.open();
  cells.open();
  const qint64 n = cards.count();
  const int ksMax = globals().KSMax;
  // The database keeps one current batch per batch key; a store may hold
  // two cards with one key: the later card's stock joins the batch, and its
  // data is the batch's, as the later card is the one the store shows.
  QHash<QString, int32_t> batchOfKey;
  for (qint64 i = 0; i < n; ++i) {
    const Baz b = cards.read(i);
    // Codes up to 1000 are service cards: current stock keeps none of them.
    if (!opening && b.model() <= 1000) continue;
    // The opening stock file begins with a head record of code 0, no card.
    if (opening && b.model() == 0) continue;
    const QString key = opening ? QString() : batchKeyText(b);
    // For the opening stock this is the end iterator, so joins is false without a search and the
    // empty key is never looked up.
    const auto twin = opening ? batchOfKey.constEnd() : batchOfKey.constFind(key);
    const bool joins = twin != batchOfKey.constEnd();
    const int32_t id = joins ? *twin : opening ? dm_.InsertInitBaza(b, false) : dm_.InsertBaza(b, false);
    // When the card could not be stored there is no id to hang its stock on, so the stock is left
    // out as well.
    if (id > 0) {
      if (!opening && !joins) batchOfKey.insert(key, id);
      if (joins) dm_.UpdateBaza(id, b);
      // Reads the card's whole run of accounts at once; the place in the block is the account
      // number h.
      const std::vector<Kcc> block = cells.readMany(b.uk(), ksMax + 1);
      for (int h = 0; h <= ksMax; ++h) {
        const Kcc& c = block[static_cast<size_t>(h)];
        // Empty cells get no row. One with only a reserve is kept.
        if (c.kol() == 0 && c.r_kol() == 0) continue;
        if (opening)
          dm_.InsertInitKcc(id, h, c, false);
        else if (joins)
          addStock(id, h, c);
        else
          dm_.UpdateOrInsertKcc(id, h, c, false);
      }
    }
    if (i % kCardBatch == 0) {
      dm_.CommitW();
      progress(QString(), i, n);
    }
  }
  cards.close();
  cells.close();
  dm_.CommitW();
  finish();
}

// Six decimals absorb binary noise: 0.1 + 0.2 and 0.3 both become 0.300000 and give one key. The
// whole numbers follow as they are, and the bar keeps neighbouring values from running together.
QString TStoreTransfer::batchKeyText(const Baz& b) {
  // As the database compares them: prices and sizes to six decimals.
  QStringList k;
  for (double v : {b.model(), b.z_c(), b.p_c(), b.cbut(), b.opt(), b.opt2(), b.opt3(), b.opt4(), b.Lx(), b.Ly(), b.Lz()})
    k << QString::number(v, 'f', 6);
  for (int64_t v : {int64_t(b.ps()), int64_t(b.dat_r()), int64_t(b.dt_pr()), int64_t(b.sek()), int64_t(b.org_code()),
                    int64_t(b.size_code()), int64_t(b.color_code())})
    k << QString::number(v);
  return k.join(QLatin1Char('|'));
}

// Adds to the stored amounts where a plain write would replace them: a cell at 5 that receives 3
// ends at 8. COALESCE covers an account the first card had no row for, which then starts from 0.
void TStoreTransfer::addStock(int32_t id, int32_t h, const Kcc& c) {
  dm_.guardedVoid("MoveBaza", [&] {
    fb::Query q(dm_.DataBase, &dm_.TransW);
    q.setSql(QStringLiteral("UPDATE OR INSERT INTO KCC ( KCC_ID, KCC_H, KCC_KOL, KCC_R_KOL ) "
                            "VALUES ( :_ID, :_H, COALESCE((SELECT KCC_KOL FROM KCC WHERE KCC_ID = :_ID AND KCC_H = :_H), 0) + :_KOL, "
                            "COALESCE((SELECT KCC_R_KOL FROM KCC WHERE KCC_ID = :_ID AND KCC_H = :_H), 0) + :_R_KOL ) "
                            "MATCHING ( KCC_ID, KCC_H )"));
    q.setInt(QStringLiteral("_ID"), id);
    q.setInt(QStringLiteral("_H"), h);
    q.setDouble(QStringLiteral("_KOL"), c.kol());
    q.setDouble(QStringLiteral("_R_KOL"), c.r_kol());
    q.execute();
    q.release();
  });
}

void TStoreTransfer::MoveInitBaza() { moveStock(true); }
void TStoreTransfer::MoveBaza() { moveStock(false); }

namespace {

// One kind of current document: its files, its writer, its line code and
// the tag of its progress lines.
// A document's four totals over its lines: quantity times price, sum, cost
// price and the second price.
struct DocTotals {
  double cen = 0, sum = 0, cz = 0, czg = 0;
};
// Two lines of quantity 2 at 10 and 3 at 5 give a cen of 35. A document without lines gets four
// zeros.
DocTotals docTotals(const std::vector<Prihod_2>& ls) {
  DocTotals t;
  for (const Prihod_2& l : ls) {
    t.cen += l.kol() * l.cen();
    t.sum += l.kol() * l.sum();
    t.cz += l.kol() * l.cz();
    t.czg += l.kol() * l.czg();
  }
  return t;
}

// Head is the header type of the kind. insert may be left empty where the kind is used only for
// walking the files, since forEachDoc does not call it.
template <class Head>
struct StoreTransferDocKind {
  QString heads;
  QString lines;
  int docCode;
  const char* tag;
  std::function<int32_t(Head&, const DocTotals&)> insert;
};

template <class Head>
void forEachDoc(const StoreTransferDocKind<Head>& k, const std::function<void(Head&, const std::vector<Prihod_2>&)>& take,
                TDataMod& dm, const std::function<void(const QString&, qint64, qint64)>& progress) {
  TypedFile<Head> heads(k.heads);
  TypedFile<Prihod_2> lines(k.lines);
  heads.open();
  lines.open();
  const qint64 n = heads.count();
  for (qint64 i = 0; i < n; ++i) {
    // A copy that take may change, as an insert does when it gives the document another number;
    // the file itself is not written.
    Head h = heads.read(i);
    if (h.n() > 0) {
      // bp() is the record just before the first line and ep() the last one. With 10 and 13 the
      // document has records 11, 12 and 13, a count of 3. A header with ep() at or below bp() has
      // no lines and is still passed on. The cast keeps the subtraction out of 32 bits.
      const qint64 count = h.ep() > h.bp() ? qint64(h.ep()) - h.bp() : 0;
      take(h, lines.readMany(qint64(h.bp()) + 1, count));
    }
    // Stands outside the test for a used header, so commits and progress keep their rhythm through
    // stretches of empty records.
    if (i % kStoreTransferBatch == 0) {
      dm.CommitW();
      progress(QString::fromUtf8(k.tag), i, n);
    }
  }
  heads.close();
  lines.close();
  dm.CommitW();
}

}  // namespace

// Replaces all current documents with those of the store. The indices are off during the load and
// are switched on again on either way out. Documents that were given another number are listed in
// the memo.
void TStoreTransfer::MoveDoc() {
  start();
  const auto prog = [this](const QString& tag, qint64 i, qint64 n) { progress(tag, i, n); };
  QStringList renumbered;
  auto load = [&](const auto& kind) {
    using Head = typename std::decay_t<decltype(kind)>::HeadType;
    // The kinds come wrapped in small structs with a HeadType, so this one generic lambda can name
    // the header type of each.
    forEachDoc<Head>(kind.k,
                     [&](Head& h, const std::vector<Prihod_2>& ls) {
                       // Kept before the insert, which takes the header by reference and can
                       // change its number.
                       const int32_t stored = h.n();
                       // The header gets its totals at once: a header stored
                       // with zero totals would show them until the fill ran.
                       const int32_t id = kind.k.insert(h, docTotals(ls));
                       // Lines need the id of a stored header, so a document whose header failed
                       // brings none.
                       if (id <= 0) return;
                       // Money rows point at the store's number.
                       if (h.n() != stored)
                         renumbered << QStringLiteral("%1: %2 -> %3").arg(QString::fromUtf8(kind.k.tag).trimmed())
                                           .arg(stored)
                                           .arg(h.n());
                       // docCode tells the writer which kind of document the lines belong to: 1 to
                       // 4 here, 101 and up for the archive.
                       for (const Prihod_2& l : ls) dm_.InsertTl(kind.k.docCode, id, l, false);
                     },
                     dm_, prog);
  };
  // Has to come before the deletions and the load to be of use. It commits by itself, so a
  // rollback of the load does not bring the indices back.
  dm_.AlterIndex(false);
  indexState_ = QStringLiteral("Индексы отключены");
  try {
    runScript(QStringLiteral("DELETE FROM PZ ;\nDELETE FROM NZ ;\nDELETE FROM VZ ;\nDELETE FROM AZ ;"));
    const FileTable& ft = fileTable();
    struct P { using HeadType = Prihod_1; StoreTransferDocKind<Prihod_1> k; };
    struct V { using HeadType = Vdok_1; StoreTransferDocKind<Vdok_1> k; };
    struct N { using HeadType = Naklad_1; StoreTransferDocKind<Naklad_1> k; };
    load(P{{ft.pz_a.path, ft.pt_a.path, 1, " ПН ", [this](Prihod_1& h, const DocTotals& t) {
               return dm_.InsertPrh(h, t.cen, t.sum, t.cz, t.czg, false);
             }}});
    load(P{{ft.az_a.path, ft.at_a.path, 2, " АП ", [this](Prihod_1& h, const DocTotals& t) {
               return dm_.InsertAkt(h, t.cen, t.sum, t.cz, t.czg, false);
             }}});
    load(V{{ft.vz_a.path, ft.vt_a.path, 3, " ВН ", [this](Vdok_1& h, const DocTotals& t) {
               return dm_.InsertVnk(h, t.cen, t.sum, t.cz, t.czg, false);
             }}});
    load(N{{ft.nz_a.path, ft.nt_a.path, 4, " РН ", [this](Naklad_1& h, const DocTotals& t) {
               return dm_.InsertNkl(h, t.cen, t.sum, t.cz, t.czg, false);
             }}});
  } catch (...) {
    // What is uncommitted is dropped first, then the indices are rebuilt over what remains, and
    // the error goes on to the caller.
    dm_.RollBackW();
    dm_.AlterIndex(true);
    indexState_ = QStringLiteral("Индексы включены");
    throw;
  }
  dm_.AlterIndex(true);
  indexState_ = QStringLiteral("Индексы включены");
  if (!renumbered.isEmpty()) {
    memo_.append(QStringLiteral("Номера документов изменены базой: %1").arg(renumbered.size()));
    memo_ += renumbered;
  }
  finish();
}

// Computes the totals again from the store's files and writes them to documents already in the
// database. No lines are stored, so the kind carries a docCode of 0 and no insert.
void TStoreTransfer::SetDocSums() {
  start();
  const auto prog = [this](const QString& tag, qint64 i, qint64 n) { progress(tag, i, n); };
  const FileTable& ft = fileTable();
  // head serves only to carry its type. The setter is a member pointer because the four kinds
  // differ in nothing else but their files and tag.
  auto run = [&](auto head, const StoreFile& hs, const StoreFile& ls, const char* tag,
                 void (TDataMod::*set)(int32_t, double, double, double, double, bool)) {
    using Head = decltype(head);
    StoreTransferDocKind<Head> k{hs.path, ls.path, 0, tag, {}};
    forEachDoc<Head>(k,
                     [&](Head& h, const std::vector<Prihod_2>& lines) {
                       const DocTotals t = docTotals(lines);
                       (dm_.*set)(h.n(), t.cen, t.sum, t.cz, t.czg, false);
                     },
                     dm_, prog);
  };
  run(Prihod_1{}, ft.pz_a, ft.pt_a, " ПН ", &TDmDocs::UpdatePrhSum);
  run(Prihod_1{}, ft.az_a, ft.at_a, " АП ", &TDmDocs::UpdateRePrSum);
  run(Vdok_1{}, ft.vz_a, ft.vt_a, " ВН ", &TDmDocs::UpdateVnkSum);
  run(Naklad_1{}, ft.nz_a, ft.nt_a, " РН ", &TDmDocs::UpdateNklSum);
  finish();
}

// The archive lies in one folder per kind, with a subfolder for each archived part, taken in order
// of name.
void TStoreTransfer::MoveArhDoc() {
  start();
  const auto prog = [this](const QString& tag, qint64 i, qint64 n) { progress(tag, i, n); };
  auto archive = [&](auto headOfKind, const char* folder, const char* headFile, const char* lineFile, int docCode,
                     const char* tag, auto insert) {
    using Head = decltype(headOfKind);
    const QDir root(fs::joinPath(globals().DirBase, QStringLiteral("\\") + QLatin1String(folder)));
    // A store that never archived this kind has no such folder; that is no error.
    if (!root.exists()) return;
    for (const QString& sub : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
      const QDir d(root.filePath(sub));
      const QString hp = d.filePath(QLatin1String(headFile)), lp = d.filePath(QLatin1String(lineFile));
      // Headers and lines are of use only together, so a subfolder lacking either file is passed
      // over.
      if (!QFileInfo::exists(hp) || !QFileInfo::exists(lp)) continue;
      StoreTransferDocKind<Head> k{hp, lp, docCode, tag, {}};
      forEachDoc<Head>(k,
                       [&](Head& h, const std::vector<Prihod_2>& ls) {
                         const int32_t id = insert(h, docTotals(ls));
                         if (id > 0)
                           for (const Prihod_2& l : ls) dm_.InsertTl(docCode, id, l, false);
                       },
                       dm_, prog);
    }
  };
  archive(Prihod_1{}, "pr_arhiv", "pz_a.dat", "pt_a.dat", 101, " ПН ",
          [this](Prihod_1& h, const DocTotals& t) { return dm_.InsertArhPrh(h, t.cen, t.sum, t.cz, t.czg, false); });
  archive(Vdok_1{}, "vd_arhiv", "vz_a.dat", "vt_a.dat", 103, " ВН ",
          [this](Vdok_1& h, const DocTotals& t) { return dm_.InsertArhVnk(h, t.cen, t.sum, t.cz, t.czg, false); });
  archive(Naklad_1{}, "nk_arhiv", "nz_a.dat", "nt_a.dat", 104, " РН ",
          [this](Naklad_1& h, const DocTotals& t) { return dm_.InsertArhNkl(h, t.cen, t.sum, t.cz, t.czg, false); });
  finish();
}

// All lists are replaced in one transaction, so a failure in any of them leaves every list as it
// was. Rows are deleted kind by kind, which leaves kinds not in the table untouched.
void TStoreTransfer::MoveLists() {
  start();
  const FileTable& ft = fileTable();
  const struct {
    int kind;
    const char* title;
    const StoreFile& file;
  } kinds[] = {{1, "типы документов", ft.provname},   {2, "типы оплаты", ft.actname},
               {3, "секции", ft.sekname},             {4, "размеры", ft.sizename},
               {5, "цвета", ft.clrname},              {6, "машины/экспедиторы", ft.carname},
               {7, "менеджеры/продавцы", ft.mgname},  {8, "соты", ft.cellname},
               {9, "наборщики", ft.nabname},          {10, "типы торговых точек", ft.ttname},
               {11, "типы сетей", ft.netname},        {12, "список артикулов 2", ft.art2},
               {14, "список артикулов 3", ft.art3},   {15, "каналы сбыта", ft.channame},
               {16, "комманды", ft.team},             {17, "производители", ft.grname2},
               {18, "товарные кластеры", ft.grname3}, {19, "товарные группы и кластеры", ft.grname}};
  dm_.ConnectDB();
  fb::Transaction t(dm_.DataBase, fb::TransOptions::write());
  fb::Query q(dm_.DataBase, &t);
  // Names are bound, never pasted into the statement.
  auto write = [&](int kind, int kod, int32_t nom, int32_t parent, const QString& name) {
    q.setInt(QStringLiteral("_TYPE"), kind);
    q.setInt(QStringLiteral("_KOD"), kod);
    q.setInt(QStringLiteral("_NOM"), nom);
    // The flag follows from the number: an entry counts as set when its number is above zero.
    q.setInt(QStringLiteral("_FLAGA"), nom > 0 ? 1 : 0);
    q.setInt(QStringLiteral("_PARENT"), parent);
    q.setText(QStringLiteral("_NAME"), name);
    q.execute();
  };
  try {
    for (const auto& k : kinds) {
      memo_.append(QString::fromUtf8(k.title));
      // The one query alternates between two statements, so it is released before each new text.
      q.release();
      q.setSql(QStringLiteral("DELETE FROM LIST WHERE (LIST_TYPE_ID = %1) ;").arg(k.kind));
      q.execute();
      q.release();
      q.setSql(QStringLiteral("INSERT INTO LIST ( LIST_TYPE_ID, LIST_KOD, LIST_NOM, LIST_FLAGA, LIST_PARENT_KOD, "
                              "LIST_NAME ) VALUES ( :_TYPE, :_KOD, :_NOM, :_FLAGA, :_PARENT, :_NAME ) ;"));
      // The one list with long names and a parent for each entry, read from two files side by
      // side.
      if (k.kind == 19) {
        TGrupNameLongList names;
        LoadGrupNameLongFile(ft.grnamel.path, names);
        TypedFile<StoreInt32> clusters(ft.cluster);
        clusters.open();
        // Never asks for more records than the file has, nor for more than the list can use.
        const std::vector<StoreInt32> parents = clusters.readMany(0, std::min<qint64>(clusters.count(), kListEntries));
        clusters.close();
        // Codes start at 1 and the arrays at 0. Unused entries are written too, so each list
        // always has kListEntries rows.
        for (int i = 1; i <= kListEntries; ++i) {
          const TGrupNameLong& e = names[static_cast<size_t>(i - 1)];
          // A cluster file shorter than the list leaves the remaining entries with parent 0.
          const int32_t parent = i <= int(parents.size()) ? parents[static_cast<size_t>(i - 1)].value() : 0;
          write(k.kind, i, e.Nom(), parent, e.Name());
        }
      } else {
        TGrupNameList names;
        LoadGrupNameFile(k.file.path, names);
        for (int i = 1; i <= kListEntries; ++i) {
          const TGrupName& e = names[static_cast<size_t>(i - 1)];
          write(k.kind, i, e.Nom(), 0, e.Name());
        }
      }
    }
    q.release();
    t.commit();
  } catch (...) {
    q.release();
    if (t.active()) t.rollback();
    throw;
  }
  finish();
}

// The type of a card follows from its file and its position. In the own file, records 0 to 100
// become type 1 and those from 101 type 4; in the client file, 101 to 999 become type 3 and those
// from 1001 type 2. The ranges do not overlap, so no record is stored twice.
void TStoreTransfer::MoveKlient() {
  start();
  runScript(QStringLiteral("DELETE FROM KLIENT ;"));
  TypedFile<Pk> own(fileTable().bz_pk);
  TypedFile<Pk> kl(fileTable().klient);
  own.open();
  kl.open();
  const qint64 nOwn = own.count(), nKl = kl.count();
  auto put = [&](TypedFile<Pk>& f, qint64 i, int type) {
    Pk r = f.read(i);
    // Each card keeps its position in its own file, whatever hh held there before.
    r.setHh(static_cast<int32_t>(i));
    return std::pair{dm_.InsertKlient(type, r, false), r.kod()};
  };
  // The loop test also copes with a file of 101 records or fewer, which simply has none of this
  // type.
  for (qint64 i = 101; i < nOwn; ++i) put(own, i, 4);
  dm_.CommitW();
  for (qint64 i = 101; i <= 999 && i < nKl; ++i)
    if (kl.read(i).kod() != -1) put(kl, i, 3);
  dm_.CommitW();
  for (qint64 i = 0; i <= 100 && i < nOwn; ++i) put(own, i, 1);
  dm_.CommitW();
  for (qint64 i = 1001; i < nKl; ++i) {
    const auto [ok, kod] = put(kl, i, 2);
    if (!ok) memo_.append(QStringLiteral("Ошибка ") + QString::number(kod));
    if (i % kStoreTransferBatch == 0) {
      dm_.CommitW();
      progress(QString(), i, nKl);
    }
  }
  own.close();
  kl.close();
  dm_.CommitW();
  memo_.append(QStringLiteral("Установка генераторов"));
  // Runs on connection parameters and not on the transaction of dm_, so the cards have to be
  // committed before it starts.
  SchemaRunner gens(TDataModCore::connectParams());
  // Thrown before finish, so the memo does not say that the transfer was completed.
  if (!gens.run(SchemaStep::SetGenKl)) throw std::runtime_error(gens.memo().join(QLatin1Char('\n')).toStdString());
  finish();
}

// The common debts go under organisation 1000, those of the numbered files under their number.
void TStoreTransfer::MoveInitDolg() {
  start();
  runScript(QStringLiteral("DELETE FROM INIT_DOLG ;"));
  auto load = [&](const QString& path, int32_t org) {
    TypedFile<TInitOst> f(path);
    f.open();
    const qint64 n = f.count();
    for (qint64 i = 0; i < n; ++i) dm_.InsertInitDolg(org, f.read(i), false);
    f.close();
    dm_.CommitW();
  };
  load(fileTable().initost.path, 1000);
  memo_.append(QStringLiteral("   Общий долг."));
  const QDir dat = QFileInfo(fileTable().initost.path).dir();
  // Files are optional here, unlike the common one above, which is opened without a test. A gap in
  // the numbering does not end the search.
  for (int i = 0; i <= 25; ++i) {
    const QString p = dat.filePath(QStringLiteral("initost%1.dat").arg(i));
    if (!QFileInfo::exists(p)) continue;
    load(p, i);
    memo_.append(QStringLiteral("   Долг - %1").arg(i));
  }
  finish();
}

void TStoreTransfer::MoveLastNN() {
  start();
  TypedFile<StoreInt32> f(fileTable().l_nn);
  f.open();
  const int32_t v = f.read(0).value();
  f.close();
  // The file holds the last number used, and the generator is set one past it: 5000 becomes 5001.
  // The sum is taken in 64 bits because the largest 32-bit number would overflow.
  runScript(QStringLiteral("SET GENERATOR L_NN_GEN TO %1 ;").arg(qint64(v) + 1));
  finish();
}

// The position in the file is the organisation's code and the value its last number, so zeros are
// passed on like the rest.
void TStoreTransfer::MoveLastNOrg() {
  start();
  TypedFile<StoreInt32> f(fileTable().lastnorg);
  f.open();
  const qint64 n = f.count();
  for (qint64 i = 0; i < n; ++i) dm_.SetLastNOrg(static_cast<int32_t>(i), f.read(i).value());
  f.close();
  finish();
}

// Adds the outlet code to sales invoices already in the database, found by the number they have in
// the store. An invoice without an outlet is left alone, so nothing is overwritten with zero.
void TStoreTransfer::MoveNklTT() {
  start();
  TypedFile<Naklad_1> f(fileTable().nz_a);
  f.open();
  const qint64 n = f.count();
  for (qint64 i = 0; i < n; ++i) {
    const Naklad_1 h = f.read(i);
    if (h.n() > 0 && h.code_tt() > 0) dm_.UpdateNklLong(QStringLiteral("code_tt"), h.n(), h.code_tt());
  }
  f.close();
  finish();
}

}  // namespace lmw
