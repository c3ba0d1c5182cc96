/*
 * Exports the store's directories and money operations to an archive folder, imports them back,
 * and folds the operations of chosen clients into summary records against the archive client.
 * RunExport and RunArchive refresh the client selection and go through serviceStorage, which calls
 * back the file or the SQL variant of the work. The period is half-open throughout: datb belongs
 * to it and date does not. Changes to the file store are prepared in a FileSetSwap and take effect
 * at its commit.
 */
#include "service/ArchiveExchange.h"

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <map>
#include <stdexcept>
#include <utility>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "common/FileCopy.h"
#include "db/DataMod.h"
#include "db/QueryWalk.h"
#include "db/upkeep/StoreSurgery.h"
#include "model/clients/KlElem.h"
#include "model/clients/KlientLookup.h"
#include "platform/fs/FileOps.h"
#include "platform/sys/Clock.h"
#include "service/ServiceStorageSides.h"
#include "store/FileTable.h"
#include "store/lock/FileSetSwap.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"
#include "store/upgrade/UpgradeFlatStore.h"

namespace lmw {

namespace {

QString datPath(const QString& name) { return globals().DirBase + QStringLiteral("/dat/") + name; }
QString commonPath(const QString& name) { return globals().DirCommon + QLatin1Char('/') + name; }

// The store's directories the exchange carries, in their order.
const char* const kDatFiles[] = {"actname.dat", "binfo.dat",    "bz_pk.dat",   "carname.dat", "cellname.dat",
                                 "fbl.dat",     "fkredkl.dat",  "fuserrgt.dat", "fwl.dat",     "grname.dat",
                                 "l_nn.dat",    "mgname.dat",   "nabname.dat", "nom_p.dat",   "numwp.dat",
                                 "provname.dat", "prstep.dat",  "sekname.dat", "ttname.dat",  "version.dat",
                                 "year.dat"};
// l_nn.dat stands in both lists; the separate #DAT and #COMMON folders keep the two copies apart.
const char* const kCommonFiles[] = {"klient.dat", "l_nn.dat", "lastn.dat", "lastnom.dat", "lastnorg.dat", "tab.dat"};

// The year is kept in one byte as an offset from 2000, so 2024 is stored as 24.
void setMoneyDate(TAccountRec& r, TDateTime d) {
  const QDate q = toQDate(d);
  r.setD(static_cast<uint8_t>(q.day()));
  r.setM(static_cast<uint8_t>(q.month()));
  r.setG(static_cast<uint8_t>(q.year() - 2000));
}

QString todayText() { return sys::clock().now().date().toString(QStringLiteral("dd.MM.yyyy")); }

// The exchange's money file replaced by the taken operations, each
// numbered by its position there.
class MoneyOut {
 public:
  explicit MoneyOut(const QString& path) : f_(path) { f_.rewrite(); }
  void append(TAccountRec r) {
    // The count is read before the append, so it equals the position the record is about to take.
    r.setN(static_cast<int32_t>(f_.count()));
    f_.append(r);
  }

 private:
  TypedFile<TAccountRec> f_;
};

}  // namespace

// Gives the first days of two earlier months: for 15 March 2024 begin is 1 January and end is 1
// February.
void TPortalArhCore::DefaultPeriod(const QDate& today, QDate& begin, QDate& end) {
  const QDate first(today.year(), today.month(), 1);
  begin = first.addMonths(-2);
  end = first.addMonths(-1);
}

QString TPortalArhCore::sub(const char* folder, const QString& name) const {
  QString p = ArhDir + QLatin1Char('/') + QLatin1String(folder);
  if (!name.isEmpty()) p += QLatin1Char('/') + name;
  return p;
}

// Builds the selection again when SelKl has changed since the last call. RunExport and RunArchive
// replace it at their start even for the same SelKl.
const KlGrupOnce& TPortalArhCore::selected() const {
  if (selected_.cond() != SelKl) selected_ = KlGrupOnce(SelKl);
  return selected_;
}

bool TPortalArhCore::Belongs(const TAccountRec& r) const { return selected()(r.KodI()) || selected()(r.KodP()); }

// Puts the archive client in place of each selected side, with its name cut to 30 characters. The
// sides are tested separately, so an operation between two selected clients becomes archive
// against archive. The record is a copy and the source stays as it was.
TAccountRec TPortalArhCore::Archived(TAccountRec r) const {
  const int32_t arh = globals().ArhivCodeKl;
  const QString name = NameKl(arh, false).left(30);
  if (selected()(r.KodI())) {
    r.setKodI(arh);
    r.setNameI(name);
  }
  if (selected()(r.KodP())) {
    r.setKodP(arh);
    r.setNameP(name);
  }
  return r;
}

// Adds up operations with the same ordered pair of sides; 5 to 7 and 7 to 5 remain two summaries.
// For example, 10 and -10 on one pair and 5 on another give a single record of 5 when SumB of the
// first pair also comes to zero.
std::vector<TAccountRec> TPortalArhCore::Summaries(std::vector<TAccountRec> ops) const {
  // Each pair of sides gathers onto its first operation (what adding every
  // later equal pair into the earlier and zeroing it gives).
  std::map<std::pair<int32_t, int32_t>, size_t> first;
  // The map sorts by codes, so the order of first appearance is kept here for the output.
  std::vector<size_t> order;
  for (size_t j = 0; j < ops.size(); ++j) {
    auto [it, fresh] = first.try_emplace({ops[j].KodI(), ops[j].KodP()}, j);
    if (fresh) {
      order.push_back(j);
      continue;
    }
    TAccountRec& i = ops[it->second];
    i.setSum(i.Sum() + ops[j].Sum());
    i.setSumB(i.SumB() + ops[j].SumB());
  }
  std::vector<TAccountRec> out;
  const QString coment = (QStringLiteral("Архивация счета ") + todayText()).left(100);
  for (size_t k : order) {
    TAccountRec r = ops[k];
    // A pair is dropped when both totals are zero; one total that is not zero keeps it.
    if (r.Sum() == 0 && r.SumB() == 0) continue;
    // The last day inside the period: with date at 1 February the summary is dated 31 January.
    setMoneyDate(r, date - 1);
    r.setComent(coment);
    out.push_back(r);
  }
  return out;
}

void TPortalArhCore::RunExport() {
  FlatStoreLocker lock(FlatLockWrite);
  for (const char* f : {"#DAT", "#COMMON", "#DOC", "#DB"}) QDir().mkpath(sub(f));
  // Created even when Balans is off, because RunImport opens this file when operations are asked
  // for.
  TypedFile<TAccountRec>(sub("#DOC", QStringLiteral("balans.dat"))).rewrite();
  selected_ = KlGrupOnce(SelKl);
  serviceStorage().ExportArchive(*this);
}

// The storage in use picks the variant, and these four methods only lead back to the matching one
// in the core.
void FileServiceStorage::ExportArchive(TPortalArhCore& c) { c.ExportFile(); }
void SqlServiceStorage::ExportArchive(TPortalArhCore& c) { c.ExportSQL(); }
void FileServiceStorage::ArchiveMoney(TPortalArhCore& c) { c.ArhivFile(); }
void SqlServiceStorage::ArchiveMoney(TPortalArhCore& c) { c.ArhivSQL(); }

void TPortalArhCore::ExportFile() {
  if (Files) {
    for (const char* f : kDatFiles) CopyFileKeepDate(datPath(QLatin1String(f)), sub("#DAT", QLatin1String(f)));
    for (const char* f : kCommonFiles) CopyFileKeepDate(commonPath(QLatin1String(f)), sub("#COMMON", QLatin1String(f)));
  }
  if (!Balans) return;
  MoneyOut out(sub("#DOC", QStringLiteral("balans.dat")));
  TypedFile<TAccountRec> j(fileTable().balans);
  // Without a journal the exported file stays as MoneyOut has just started it.
  if (!j.tryOpen()) return;
  for (qint64 i = 0; i < j.count(); ++i) {
    const TAccountRec r = j.read(i);
    // Archived operations carry negative numbers, see ArhivFile, and are not exported.
    if (r.n() <= 0) continue;
    const TDateTime d = EncodeDateSafe(r.d(), r.m(), r.g());
    if (d < datb || d >= date) continue;
    if (All || Belongs(r)) out.append(r);
  }
}

void TPortalArhCore::ExportSQL() {
  if (Files) {
    NamedLists& l = namedLists();
    // Here the name directories come from the lists in memory and are written out in the record
    // layout of the files, while the remaining files are copied.
    const std::pair<const char*, const TGrupNameList*> lists[] = {
        {"actname.dat", &l.ActNames}, {"carname.dat", &l.CarNames},   {"cellname.dat", &l.CellNames},
        {"grname.dat", &l.GrupNames}, {"mgname.dat", &l.ManagerNames}, {"nabname.dat", &l.NabNames},
        {"provname.dat", &l.ProvNames}, {"sekname.dat", &l.SekNames}, {"ttname.dat", &l.TTNames}};
    for (const auto& [name, list] : lists) {
      // Record 0 empty (code 0, number 0), then entries 1..200.
      TypedFile<TGrupName> f(sub("#DAT", QLatin1String(name)));
      f.rewrite();
      f.append(TGrupName{});
      f.file().writeMany(1, qint64(list->size()), list->data());
    }
    CopyFileKeepDate(datPath(QStringLiteral("binfo.dat")), sub("#DAT", QStringLiteral("binfo.dat")));
    WriteKlientOut();
    for (const char* f : {"fbl.dat", "fkredkl.dat", "fuserrgt.dat", "fwl.dat", "l_nn.dat", "nom_p.dat", "numwp.dat",
                          "prstep.dat", "version.dat", "year.dat"})
      CopyFileKeepDate(datPath(QLatin1String(f)), sub("#DAT", QLatin1String(f)));
    for (const char* f : {"l_nn.dat", "lastn.dat", "lastnom.dat", "lastnorg.dat", "tab.dat"})
      CopyFileKeepDate(commonPath(QLatin1String(f)), sub("#COMMON", QLatin1String(f)));
  }
  if (!Balans) return;
  MoneyOut out(sub("#DOC", QStringLiteral("balans.dat")));
  TDataMod& dm = DataMod();
  forEachRow(dm.SelectRepBalansNoBuf(datb, date, 1000, -1, -1), nullptr, [&](const fb::Query& q) {
    TAccountRec r;
    TDmMoney::FieldsToBalans(q, r);
    // The period is checked again on the decoded date, so the bounds match those of ExportFile.
    const TDateTime d = EncodeDateSafe(r.d(), r.m(), r.g());
    if (d < datb || d >= date) return;
    if (All || Belongs(r)) out.append(r);
  });
}

// Writes client cards so that the position of a card equals its code. Gaps are filled with free
// cards first: with an empty file and a first card of code 3, positions 0 to 3 are made free and
// position 3 is then overwritten. A later card of code 1 overwrites its free place, so the order
// of the cards does not matter.
void TPortalArhCore::WriteKlientOut() {
  TDataMod& dm = DataMod();
  const auto writeKinds = [&](const QString& path, std::initializer_list<int> kinds, bool freeCards) {
    TypedFile<Pk> f(path);
    f.rewrite();
    // Positions no card takes stand free (code -1).
    const auto freeUpTo = [&f](qint64 last) {
      Pk empty;
      empty.setKod(-1);
      while (f.count() <= last) {
        empty.setHh(static_cast<int32_t>(f.count()));
        f.append(empty);
      }
    };
    // Makes positions 0 to 999 exist even when there are few cards or none.
    if (freeCards) freeUpTo(999);
    for (int kind : kinds) {
      std::map<QString, TKlElem> cards;
      dm.SelectListKlient(kind, cards);
      for (auto& [key, e] : cards) {
        Pk card = e.kl;
        // A negative code has no position in the file.
        if (card.kod() < 0) continue;
        card.setHh(card.kod());
        freeUpTo(card.kod());
        f.write(card.kod(), card);
      }
    }
  };
  // Kinds sharing a file also share its positions; for equal codes the kind listed later
  // overwrites the earlier one.
  writeKinds(sub("#DAT", QStringLiteral("bz_pk.dat")), {1, 4}, false);
  writeKinds(sub("#COMMON", QStringLiteral("klient.dat")), {3, 2}, true);
}

TPortalArhCore::Import TPortalArhCore::RunImport() {
  // The four folders must be there even when only one part is imported.
  for (const char* f : {"#DAT", "#COMMON", "#DOC", "#DB"})
    if (ArhDir.isEmpty() || !QDir(sub(f)).exists()) return Import::NoFolder;
  {
    QFile v(sub("#DAT", QStringLiteral("version.dat")));
    QString line;
    if (v.open(QIODevice::ReadOnly)) line = QString::fromLatin1(v.readLine()).trimmed();
    // A version.dat that cannot be opened leaves the line empty, and the empty text is then
    // compared like any other.
    if (line != FormatVersionText().trimmed()) return Import::OtherVersion;
  }
  FlatStoreLocker lock(FlatLockWrite);
  // The directories and the appended operations go in as one set: a run
  // stopped anywhere leaves all of them old or all new.
  FileSetSwap set;
  if (FilesImp) {
    const auto take = [&](const QString& from, const QString& to) {
      // A missing file is reported and left out of the set, so the current one stays in place and
      // the import goes on.
      if (!QFile::exists(from)) {
        ShowMessage({QStringLiteral("Ошибка"), QStringLiteral("Не найден файл для копирования. ") + from, MsgIcon::Error,
                     MsgButtons::Ok, MsgResult::Ok});
        return;
      }
      fs::copyFileKeepDate(from, set.add(to));
    };
    for (const char* f : kDatFiles)
      if (QLatin1String(f) != QLatin1String("nom_p.dat")) take(sub("#DAT", QLatin1String(f)), datPath(QLatin1String(f)));
    for (const char* f : kCommonFiles) take(sub("#COMMON", QLatin1String(f)), commonPath(QLatin1String(f)));
  }
  if (BalansImp) {
    TypedFile<TAccountRec> in(sub("#DOC", QStringLiteral("balans.dat")));
    in.open();
    const QString side = set.add(fileTable().balans.path);
    // The new operations are appended to a copy of the present journal; when there is none, an
    // empty one is started.
    if (QFile::exists(fileTable().balans.path)) fs::copyFileKeepDate(fileTable().balans.path, side);
    TypedFile<TAccountRec> j(side);
    if (!j.tryOpen()) j.rewrite();
    for (qint64 i = 0; i < in.count(); ++i) {
      TAccountRec r = in.read(i);
      // Numbers from the archive are replaced by positions in this journal: with 500 records
      // present the first imported one becomes 500.
      r.setN(static_cast<int32_t>(j.count()));
      j.append(r);
    }
    // The copy has to be closed before commit puts it in place of the journal.
    j.close();
  }
  set.commit();
  return Import::Done;
}

void TPortalArhCore::RunArchive() {
  selected_ = KlGrupOnce(SelKl);
  serviceStorage().ArchiveMoney(*this);
}

// Archives in the file journal in two passes over a copy: the first collects the operations and
// appends their summaries, the second marks the originals as archived.
void TPortalArhCore::ArhivFile() {
  FlatStoreLocker lock(FlatLockWrite);
  const QString path = fileTable().balans.path;
  FileSetSwap set;
  // The journal as it was stays as "balans.dat.old" beside it.
  const QString side = set.add(path, path + QStringLiteral(".old"));
  fs::copyFileKeepDate(path, side);
  TypedFile<TAccountRec> j(side);
  j.open();
  const auto inPeriod = [&](const TAccountRec& r) {
    const TDateTime d = EncodeDateSafe(r.d(), r.m(), r.g());
    // Numbers below 1 are skipped, so operations archived earlier are not summed twice.
    return r.n() >= 1 && d >= datb && d < date && Belongs(r);
  };
  std::vector<TAccountRec> ops;
  ops.reserve(4096);
  const qint64 n = j.count();
  for (qint64 i = 0; i < n; ++i) {
    const TAccountRec r = j.read(i);
    if (inPeriod(r)) ops.push_back(Archived(r));
  }
  for (TAccountRec s : Summaries(std::move(ops))) {
    s.setN(static_cast<int32_t>(j.count()));
    j.append(s);
  }
  // This pass also meets the summaries just appended, which are dated inside the period. They keep
  // their positive numbers because their selected sides now hold the archive code, which therefore
  // must not belong to the selection itself.
  for (qint64 i = 0; i < j.count(); ++i) {
    TAccountRec r = j.read(i);
    if (!inPeriod(r)) continue;
    // The record stays in its place and only changes sign, 41 becoming -41.
    r.setN(-r.n());
    j.write(i, r);
  }
  j.close();
  set.commit();
}

// Collects the new records and the ids of the old ones first and hands both to one ArchiveMoney
// call at the end.
void TPortalArhCore::ArhivSQL() {
  TDataMod& dm = DataMod();
  std::vector<TAccountRec> ops;
  std::vector<int32_t> ids;
  double sum = 0, sumB = 0;
  forEachRow(dm.SelectRepBalansNoBuf(datb, date, 1000, -1, -1), nullptr, [&](const fb::Query& q) {
    TAccountRec r;
    TDmMoney::FieldsToBalans(q, r);
    const bool i = selected()(r.KodI()), p = selected()(r.KodP());
    if (!i && !p) return;
    ids.push_back(r.n());
    if (i) {
      sum += r.Sum();
      sumB += r.SumB();
    }
    if (p) {
      sum -= r.Sum();
      sumB -= r.SumB();
    }
    ops.push_back(Archived(r));
  });
  std::vector<TAccountRec> inserts = Summaries(std::move(ops));
  if (SelKl < 101) {
    // An account keeps its balance of the period against the archive.
    const Globals& g = globals();
    TAccountRec b;
    setMoneyDate(b, date - 1);
    b.setKodI(SelKl);
    b.setNameI(NameKl(SelKl, false).left(30));
    b.setKodP(g.ArhivCodeKl);
    b.setNameP(NameKl(g.ArhivCodeKl, false).left(30));
    b.setSum(sum);
    b.setSumB(sumB);
    b.setComent((QStringLiteral("Архивация уч.счета ") + todayText()).left(100));
    b.setDocKod(255);
    b.setCodeB(1);
    // The organisation is stored one lower than DefOrgCode, so 3 is stored as 2; values below 1
    // give 0.
    b.setOrg_code(static_cast<uint8_t>(g.DefOrgCode >= 1 ? g.DefOrgCode - 1 : 0));
    b.setOper(static_cast<uint8_t>(g.CurOperCode));
    b.setS_time(fromQDateTime(sys::clock().now()));
    b.clearSplit();
    inserts.push_back(b);
  }
  QString error;
  // A failure is raised as an exception with the database's error text, so the caller has to catch
  // it.
  if (!dbsurgery::ArchiveMoney(dm, datb, date, inserts, ids, error))
    throw std::runtime_error(
        (QStringLiteral("Архивация счетов не выполнена, база данных не изменена: ") + error).toStdString());
}

}  // namespace lmw
