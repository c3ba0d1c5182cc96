// The SQL side of the workplace exchange: the database keeps no exchange
// sets or transfer tables, so the folder exchange is refused; the virtual
// warehouse's files are written from the database and its backup goes with
// them.
#include <QDir>
#include <QFileInfo>
#include <map>

#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "common/FileCopy.h"
#include "db/dm/Clients.h"
#include "db/dm/Docs.h"
#include "db/dm/Goods.h"
#include "db/dm/Options.h"
#include "db/dm/Reports.h"
#include "db/dm/Service.h"
#include "db/QueryWalk.h"
#include "exchange/files/workplace/Virtual.h"
#include "exchange/files/workplace/WorkplaceStorage.h"
#include "exchange/files/workplace/WpFile.h"
#include "model/clients/KlElem.h"
#include "platform/fs/RecordFile.h"
#include "platform/sys/Clock.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/records/RecordsTop.h"
#include "store/TypedFile.h"

namespace lmw::exchange {

namespace {

constexpr int kWaitMs = 30000;  // the server finishes the backup or restore file meanwhile


// An empty record goes in ahead of the names, so the first name of the list follows it as record
// 1. An empty list still leaves that one record.
void writeList(const QString& path, const TGrupNameList& list) {
  WpFile<TGrupName> f(path, true);
  f.file.append(TGrupName());
  for (const TGrupName& e : list) f.file.append(e);
}

// Goods: the head record, then each batch with its stock records at uk,
// one per account slot.
void writeGoods(const QString& dat) {
  // The quantities are gathered in full before any batch is written, because each batch needs all
  // its account slots at once. Rows with the same batch and account add up.
  TDmGoods& dm = DataModGoods();
  std::map<int32_t, std::map<int32_t, double>> kol;  // batch -> account -> quantity
  forEachRow(dm.SelectBazaKcc(), nullptr, [&](const fb::Query& q) {
    kol[TDmGoods::FieldsToBazaID(q)][TDmGoods::FieldsToKccH(q)] += TDmGoods::FieldsToKccKol(q);
  });
  WpFile<Baz> baza(dat + QStringLiteral("/baza.dat"), true);
  WpFile<Kcc> kcc(dat + QStringLiteral("/b_kcc.dat"), true);
  // Slots run from 0 to ks inclusive, so the head and each batch take ks + 1 stock records. With
  // ks = 2 the head holds records 0..2, the first batch gets uk 3 and the second uk 6. A quantity
  // on an account outside 0..ks is not written.
  const int32_t ks = globals().KSMax;
  // The store's head record and its stock block first: a store reads its
  // cards from record 1, and would take the first batch for the head.
  {
    Baz head;
    head.setUk(0);
    baza.file.append(head);
    for (int32_t h = 0; h <= ks; ++h) kcc.file.append(Kcc());
  }
  forEachRow(dm.SelectBazaFromRep(), nullptr, [&](const fb::Query& q) {
    Baz b = TDmGoods::FieldsToBaz(q);
    const auto& mine = kol[TDmGoods::FieldsToBazaID(q)];
    // uk must be read before the batch's stock records are appended, as it is the number of the
    // first of them. A batch without stock rows still gets its full block, with zero quantities.
    b.setUk(int32_t(kcc.file.count()));
    for (int32_t h = 0; h <= ks; ++h) {
      Kcc k;
      const auto it = mine.find(h);
      k.setKol(it == mine.end() ? 0 : it->second);
      kcc.file.append(k);
    }
    baza.file.append(b);
  });
}

// Cards at the record of their code, hh set to it.
void writeCards(TypedFile<Pk>& f, std::initializer_list<int32_t> kinds) {
  // Kinds are written in the order given, so where two kinds share a code the card of the later
  // one stays.
  for (int32_t kind : kinds) {
    std::map<QString, TKlElem> l;
    DataModClients().SelectListKlient(kind, l);
    // Sorting by code lets the gaps be filled in one upward pass. Of several cards of one kind
    // with the same code, the last in the key order of l remains.
    std::map<int32_t, Pk> byCode;
    for (const auto& [key, e] : l) byCode[e.kl.kod()] = e.kl;
    for (auto [code, card] : byCode) {
      if (code < 0) continue;
      card.setHh(code);
      // With 5 records in the file and code 8, blanks go to 5, 6 and 7 and the card to 8. A code
      // below the count adds no blanks and replaces the record already there.
      for (qint64 i = f.count(); i < code; ++i) f.append(Pk());  // a gap stays blank
      f.write(code, card);
    }
  }
}

void writeDirectory(const QString& dat, const QString& common) {
  {
    WpFile<Pk> bz(dat + QStringLiteral("/bz_pk.dat"), true);
    writeCards(bz.file, {1, 4});
  }
  WpFile<Pk> kl(common + QStringLiteral("/klient.dat"), true);
  // The first 1000 records are laid out before the cards: 0..100 blank, 101..999 with code -1 and
  // their own number in hh. writeCards then overwrites those that have a card; gaps from 1000 up
  // are plain blanks without the -1.
  for (int32_t i = 0; i < 1000; ++i) {
    Pk e;
    if (i >= 101) {
      e.setKod(-1);
      e.setHh(i);
    }
    kl.file.append(e);
  }
  writeCards(kl.file, {3, 2});
}

// Appends each document's lines to tPath and its head to zPath, with bp and ep as the first and
// last line record. If tPath holds 10 records, a document of 3 lines gets bp 10 for the
// placeholder, lines at 11..13 and ep 13. Without lines bp equals ep.
template <class H>
void writeDocs(const QString& zPath, const QString& tPath, const std::vector<H>& heads,
               const std::function<std::vector<Prihod_2>(const H&)>& linesOf) {
  TypedFile<H> z(zPath);
  z.open();
  TypedFile<Prihod_2> t(tPath);
  t.open();
  for (H h : heads) {
    // Heads without a positive number or without the f2 mark are left out together with their
    // lines.
    if (h.n() <= 0 || !h.f2()) continue;
    h.setBp(int32_t(t.count()));
    t.append(Prihod_2());  // the placeholder line
    for (const Prihod_2& l : linesOf(h)) t.append(l);
    h.setEp(int32_t(t.count()) - 1);
    // The head goes in after its lines, since ep is known only then.
    z.append(h);
  }
  t.close();
  z.close();
}

// All rows are collected before returning, so the walk over the heads has ended when writeDocs
// starts asking for the lines of each document.
template <class R, class Map>
std::vector<R> rowsOf(fb::Query* q, Map map) {
  std::vector<R> out;
  walkRows(q, true, [&](fb::Query& r) { out.push_back(map(r)); });
  return out;
}

class SqlWorkplaceStorage final : public WorkplaceStorage {
 public:
  bool FolderExchange() override {
    ShowMessCode(300);
    return false;
  }

  // run.File, run.Nkl and run.Pr switch the reference files and the two document kinds
  // independently.
  void VirtualSend(TVirtualRun& run) override {
    const QString dat = run.VirtDir + QStringLiteral("/#DAT"), common = run.VirtDir + QStringLiteral("/#COMMON");
    TDmDocs& dm = DataModDocs();
    if (run.File) {
      const NamedLists& n = namedLists();
      const std::pair<const char*, const TGrupNameList*> lists[] = {
          {"actname.dat", &n.ActNames}, {"carname.dat", &n.CarNames}, {"cellname.dat", &n.CellNames},
          {"grname.dat", &n.GrupNames}, {"mgname.dat", &n.ManagerNames}, {"nabname.dat", &n.NabNames},
          {"provname.dat", &n.ProvNames}, {"sekname.dat", &n.SekNames}, {"ttname.dat", &n.TTNames}};
      // Names in this list come from the database and are kept out of the copying below.
      QStringList written;
      for (const auto& [name, list] : lists) {
        writeList(dat + QLatin1Char('/') + QLatin1String(name), *list);
        written << QLatin1String(name);
      }
      writeGoods(dat);
      writeDirectory(dat, common);
      {
        WpFile<StoreInt32> lastn(common + QStringLiteral("/lastn.dat"), true);
        // Counter i becomes record i, so the order of this loop is the file's layout.
        for (int32_t i = 0; i < 4; ++i) lastn.file.append(StoreInt32::of(dm.GetLastN(i, 0)));
      }
      // The goods-code counter is the database's generator: a copy of the
      // common folder's file would carry a stale value.
      {
        WpFile<StoreInt32> lnn(common + QStringLiteral("/l_nn.dat"), true);
        lnn.file.append(StoreInt32::of(DataModOptions().Get_l_nn(0)));
      }
      written << QStringLiteral("baza.dat") << QStringLiteral("b_kcc.dat") << QStringLiteral("bz_pk.dat")
              << QStringLiteral("klient.dat") << QStringLiteral("lastn.dat") << QStringLiteral("l_nn.dat");
      const QString dataDat = QFileInfo(fileTable().version.path).absolutePath();
      for (const TVirtualRun::RefFile& f : TVirtualRun::RefFiles()) {
        const QString name = QString::fromLatin1(f.name);
        // Without this test the copy would replace a file just written from the database. The
        // match is by name alone, whichever folder the file belongs to.
        if (written.contains(name)) continue;
        CopyFileKeepDate((f.dat ? dataDat : globals().DirCommon) + QLatin1Char('/') + name,
                         (f.dat ? dat : common) + QLatin1Char('/') + name);
      }
    }
    const QString doc = run.VirtDir + QStringLiteral("/#DOC/");
    if (run.Nkl)
      writeDocs<Naklad_1>(doc + QStringLiteral("nz_a.dat"), doc + QStringLiteral("nt_a.dat"),
                          rowsOf<Naklad_1>(DataModReports().SelectRepNklSumNoBuf(run.datb, run.date, -1, 1000, -1, -1),
                                           [](fb::Query& r) { return TDmDocs::FieldsToZagNkl(r); }),
                          [&](const Naklad_1& h) {
                            return rowsOf<Prihod_2>(dm.SelectNklItems(h.n()),
                                                    [](fb::Query& r) { return TDmDocs::FieldsToRecTl(r); });
                          });
    if (run.Pr)
      writeDocs<Prihod_1>(doc + QStringLiteral("pz_a.dat"), doc + QStringLiteral("pt_a.dat"),
                          rowsOf<Prihod_1>(DataModReports().SelectRepPrhSum(run.datb, run.date, -1, 1000, -1, -1),
                                           [](fb::Query& r) { return TDmDocs::FieldsToZagPrh(r); }),
                          [&](const Prihod_1& h) {
                            return rowsOf<Prihod_2>(dm.SelectPrhItems(h.n()),
                                                    [](fb::Query& r) { return TDmDocs::FieldsToRecTl(r); });
                          });
  }

  // The wait comes after the request, so the caller goes on no sooner than the pause ends.
  void VirtualBackup(const QString& path) override {
    DataModService().BackUpDB(path);
    sys::sleeper().sleepMs(kWaitMs);
  }
  void VirtualRestore(const QString& path) override {
    DataModService().DeleteAndRestoreDB(path);
    sys::sleeper().sleepMs(kWaitMs);
  }
};

}  // namespace

// The choice is made on each call, so a change of FlagSQL takes effect at the next one. Callers
// get a reference to a static object and must not delete it.
WorkplaceStorage& workplaceStorage() {
  static SqlWorkplaceStorage sqlOne;
  return globals().FlagSQL ? static_cast<WorkplaceStorage&>(sqlOne) : fileWorkplaceStorage();
}

}  // namespace lmw::exchange
