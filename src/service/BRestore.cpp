/*
 * Compares the current stock with the documents' turnover and, when allowed, repairs the
 * differences in file or SQL storage. Work has the storage run CheckAndRepair under the store's
 * lock or in one transaction; CheckAndRepair collects the positions, then prints the check or
 * calls Restore, which goes back through the storage to the repair for the mode. The repairs walk
 * ordered(), pass over positions that agree and write a protocol line per repaired one.
 * RestoreFile and RestoreSQL look a card up by batchIdentity and make one if none is found;
 * RestoreNklSQL adds invoices instead.
 */
#include "service/BRestore.h"

#include <QHash>
#include <cmath>
#include <stdexcept>

#include "base/Globals.h"
#include "common/office/ReportFrame.h"
#include "db/dm/Docs.h"
#include "db/dm/Goods.h"
#include "model/goods/BzElem.h"
#include "common/Utilities.h"
#include "service/PositionsWriter.h"
#include "service/RepBTest.h"
#include "service/ServiceStorageSides.h"
#include "store/lock/FileSetSwap.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/StockRecords.h"
#include "platform/fs/FileOps.h"
#include "platform/sys/Clock.h"

namespace lmw {

namespace {

// What a card takes from a position of its batch on every repair.
void refreshCard(Baz& b, const TRecTest& p, bool withSn) {
  b.setName(p.name);
  b.setName2(p.name2);
  b.setName5(p.name5);
  b.setName6(p.name6);
  b.setPnds(p.pnds);
  b.setPnsp(p.pnsp);
  b.setMip(p.mip);
  b.setVol(p.vol);
  b.setS(p.s);
  // With withSn false an existing card keeps the sn it has, and a new one stays without it.
  if (withSn) b.setSn(p.sn);
}

// A card for a batch that has none; every field not named stays empty.
Baz restoredCard(const TRecTest& p, bool withSn) {
  Baz b;
  refreshCard(b, p, withSn);
  b.setPs(p.ps);
  b.setModel(p.nn);
  b.setDat_r(p.dat);
  b.setDt_pr(p.dt_pr);
  b.setSek(p.sek);
  b.setCbut(p.cbut);
  b.setZ_c(p.zc);
  b.setP_c(p.uc);
  b.setOpt(p.opt);
  b.setOpt2(p.opt2);
  b.setOpt3(p.opt3);
  b.setOpt4(p.opt4);
  b.setOrg_code(p.org_code);
  b.setSize_code(p.size_code);
  b.setColor_code(p.color_code);
  b.setLx(p.Lx);
  b.setLy(p.Ly);
  b.setLz(p.Lz);
  b.setDat_real(p.dat_real);
  b.setFlag_price(true);
  return b;
}

// The turnover figures into a stock record, its price kept.
void setTurnover(Kcc& k, const TRecTest& p) {
  // The assignment below replaces the whole record, so the price is taken out first and put back
  // after it.
  const double cen = k.cen();
  k = turnoverKcc(p);
  k.setCen(cen);
}

// Items 1 to 3 of the protocol; the reserve and container columns in file
// mode only.
void beginProtocol(TextReportFile& f, const QString& path, TDateTime start) {
  const Globals& g = globals();
  const bool files = serviceStorage().RestoreKeepsReserveAndBoxes();
  f.assign(path);
  f.rewrite();
  f.writeLine(LogStampOperator(start));
  f.writeLine();
  f.writeLine(QStringLiteral(" Протокол восстановления текущих остатков"));
  f.writeLine();
  QString head = RightIn(QStringLiteral("NN "), 4) + RightIn(QStringLiteral("Уч.cч"), 5) +
                 RightIn(QStringLiteral("Наименование"), 51);
  for (const char* t : {"Зак.цена", "Учет.цена", "Учт1.цена", "Учт2.цена", "Нв.кол.", "Ст.кол."})
    head += RightIn(QString::fromUtf8(t), 10);
  // The same two conditions choose the columns in protocolLine; a change made in one place only
  // would leave headings and figures that no longer correspond.
  if (files && g.VideoRez)
    for (const char* t : {"Нв.р.к.", "Ст.р.к."}) head += RightIn(QString::fromUtf8(t), 10);
  if (files && g.VideoBox)
    for (const char* t : {"Нвт1", "Стт1", "Нвт2", "Стт2", "Нвт3", "Стт3"}) head += RightIn(QString::fromUtf8(t), 5);
  f.writeLine(head);
  f.writeLine();
}

void protocolLine(TextReportFile& f, int row, const TRecTest* p) {
  const Globals& g = globals();
  const bool files = serviceStorage().RestoreKeepsReserveAndBoxes();
  QString line = IntIn(row, 4) + IntIn(p->Sh, 5) + ' ' + p->name.left(50);
  for (double v : {p->zc, p->uc, p->opt, p->opt2, p->kol1, p->kol2}) line += RealIn(v, 10, 3);
  if (files && g.VideoRez)
    for (double v : {p->r_kol1, p->r_kol2}) line += RealIn(v, 10, 3);
  if (files && g.VideoBox)
    for (int32_t v : {p->box1_1, p->box1_2, p->box2_1, p->box2_2, p->box3_1, p->box3_2}) line += IntIn(v, 5);
  line += RealIn(p->nn, 12, 2);
  f.writeLine(line);
}

void endProtocol(TextReportFile& f, const QString& path) {
  f.writeLine();
  f.writeLine();
  // Closed before the copy, so that the text is complete on disk when CopyToDBTest is given the
  // path.
  f.close();
  CopyToDBTest(path, QStringLiteral("r.txt"));
}

}  // namespace

QString TFormBRestoreCore::protocolPath() const {
  // With the default Component the name is BRProt-FormBRestore.txt; runs under one Component share
  // the path, so a later run writes over the earlier protocol.
  return globals().DirTemp + QStringLiteral("/BRProt-") + Component + QStringLiteral(".txt");
}

QString TFormBRestoreCore::Work() {
  StartTime = fromQDateTime(sys::clock().now());
  Repaired = 0;
  const QString protocol = serviceStorage().RestoreRun(*this);
  // The run's transaction is finished, so the pointer to it must not stay. An exception skips
  // these two lines, which is why both RestoreRun versions do the same clean-up in their handlers.
  Snapshot = nullptr;
  reset();
  return protocol;
}

QString TFormBRestoreCore::CheckAndRepair() {
  // Has to come first: ItogCount is read straight after it. The conditions that follow stop at the
  // first that settles the matter, so the question comes last, and only to an operator with the
  // right when something differs. With 3 differing positions, FlagAutoRep false, FlagQ true and
  // Ask unset, the result is the check alone.
  CollectStock(*this);
  // Without right 57 only the check, unattended runs included.
  const bool repair = ItogCount > 0 && HasRight57 &&
                      (FlagAutoRep || !FlagQ ||
                       (Ask && Ask(QStringLiteral("Обнаружено %1 позиций с несоответствием текущих и оборотных "
                                                  "остатков. Исправить несоответствие сейчас ?")
                                       .arg(ItogCount))));
  return repair ? Restore() : PrintStockCheck(*this, Component, StartTime);
}

QString FileServiceStorage::RestoreRun(TFormBRestoreCore& c) {
  // Held from the collecting of the positions to the end of the repair, the question included, so
  // the figures shown to the operator are still those of the store when they are repaired.
  FlatStoreLocker lock(FlatLockWrite);
  try {
    return c.CheckAndRepair();
  } catch (const std::exception&) {
    c.Snapshot = nullptr;
    c.reset();
    throw;
  }
}

// The check reads, and the restore writes, in one snapshot transaction
// committed once: a posting another workstation commits in between makes
// the restore's update of that stock conflict, and nothing is changed.
QString SqlServiceStorage::RestoreRun(TFormBRestoreCore& c) {
  TDataModCore& dm = DataModCore();
  dm.ConnectDB();
  dm.StartTDocSave();
  // Set before CheckAndRepair, so that the collecting of the positions can read in the same
  // transaction the repair writes in; the pointer is valid only while that transaction lasts.
  c.Snapshot = &dm.TransDocSave;
  try {
    const QString protocol = c.CheckAndRepair();
    dm.CommitTDocSave();
    return protocol;
  } catch (const std::exception& e) {
    // The pointer is dropped before the transaction it names is rolled back.
    c.Snapshot = nullptr;
    c.reset();
    // The failure may come at a point where either transaction is not open, so each is rolled back
    // only if active. The error goes on as a runtime_error with the first message inside it.
    if (dm.TransDocSave.active()) dm.RollBackTDocSave();
    if (dm.TransW.active()) dm.RollBackW();
    throw std::runtime_error(std::string("Исправление остатков не выполнено, база данных не изменена: ") + e.what());
  }
}

// ByInvoices counts in SQL mode only; the file side below goes to RestoreFile whatever its value.
QString SqlServiceStorage::Restore(TFormBRestoreCore& c) { return c.ByInvoices ? c.RestoreNklSQL() : c.RestoreSQL(); }
QString FileServiceStorage::Restore(TFormBRestoreCore& c) { return c.RestoreFile(); }

// The database keeps neither the reserve nor the containers of the
// restore's protocol; the restore by invoices is a database's.
bool SqlServiceStorage::RestoreKeepsReserveAndBoxes() const { return false; }
bool FileServiceStorage::RestoreKeepsReserveAndBoxes() const { return true; }
bool SqlServiceStorage::RestoresByInvoices() const { return true; }
bool FileServiceStorage::RestoresByInvoices() const { return false; }

QString TFormBRestoreCore::Restore() { return serviceStorage().Restore(*this); }

QString TFormBRestoreCore::RestoreFile() {
  const Globals& g = globals();
  const FileTable& ft = fileTable();
  // The repair works on dated copies of the goods and stock files. An exception before commit()
  // leaves the store's own pair as it was, however many positions were already written to the
  // copies.
  FileSetSwap swap;
  const QString bazaSide = swap.add(ft.baza.path), kccSide = swap.add(ft.b_kcc.path);
  fs::copyFileKeepDate(ft.baza.path, bazaSide);
  fs::copyFileKeepDate(ft.b_kcc.path, kccSide);
  TypedFile<Baz> baza(bazaSide);
  TypedFile<Kcc> kcc(kccSide);
  baza.open();
  kcc.open();

  const QString path = protocolPath();
  TextReportFile f;
  beginProtocol(f, path, StartTime);

  // The first card of each batch, by identity: a keyed look-up in place of
  // reading the goods file from its start for every position.
  QHash<QByteArray, qint64> firstCard;
  const qint64 cards = baza.count();
  // With several cards of one identity the lowest record number stays in the table, the one a
  // search from the file's start would meet first.
  for (qint64 r = 0; r < cards; ++r) {
    const QByteArray id = batchIdentity(baza.read(r));
    if (!firstCard.contains(id)) firstCard.insert(id, r);
  }
  const int ks = g.KSMax;
  for (TRecTest* p : ordered()) {
    if (!positionDiffers(*p)) continue;
    // The stock record is found by adding the account to the card's uk(), so an account above
    // KSMax would fall outside the card's own records. The throw gives up the whole repair, since
    // the copies are not yet committed.
    if (p->Sh > ks) throw std::range_error("stock account beyond the store's accounts");
    Baz c;
    // batchIdentity takes a card, so the position is turned into one just to get its key.
    auto it = firstCard.constFind(batchIdentity(restoredCard(*p, false)));
    if (it != firstCard.constEnd()) {
      c = baza.read(*it);
      // A card's stock records lie one after another by account: with uk() 40 and account 3 this
      // is record 43. It is read first because setTurnover keeps its price.
      Kcc k = kcc.read(c.uk() + p->Sh);
      setTurnover(k, *p);
      kcc.write(c.uk() + p->Sh, k);
      refreshCard(c, *p, FlagSNom);
      baza.write(*it, c);
    } else {
      c = restoredCard(*p, FlagSNom);
      const qint64 at = AppendGoodsCard(baza, kcc, c);
      // Entered at once, so that a later position of this batch on another account finds the new
      // card and does not append a second one.
      firstCard.insert(batchIdentity(c), at);
      kcc.write(c.uk() + p->Sh, turnoverKcc(*p));
    }
    protocolLine(f, ++Repaired, p);
  }
  f.writeLine();
  f.writeLine();
  f.close();
  // Both copies are closed before commit(), so that nothing written to them is still pending when
  // they take the place of the store's files.
  baza.close();
  kcc.close();
  // The repaired pair replaces the store's whole, or not at all.
  swap.commit();
  CopyToDBTest(path, QStringLiteral("r.txt"));
  return path;
}

namespace {

// The line of a correcting invoice: the difference leaves (or returns to)
// the position's batch.
Prihod_2 correctingLine(const TRecTest& p) {
  Prihod_2 t;
  t.setNn(p.nn);
  // Turnover less current stock. Turnover 10 against stock 7 gives 3 going out, and the documents
  // come down to 7; turnover 5 against stock 8 gives -3, a return that brings them up to 8.
  t.setKol(p.kol1 - p.kol2);
  t.setCz(p.zc);
  t.setCen(p.uc);
  t.setCzg(p.uc);
  t.setName(p.name);
  t.setName2(p.name2);
  t.setName5(p.name5);
  t.setName6(p.name6);
  t.setName7(p.name7);
  t.setDt_r(p.dat);
  t.setDt_pr(p.dt_pr);
  t.setS(p.s);
  t.setCbut(p.cbut);
  t.setVol(p.vol);
  t.setPnds(p.pnds);
  t.setPnsp(p.pnsp);
  t.setSn(p.sn);
  t.setOpt(p.opt);
  t.setOpt2(p.opt2);
  t.setOpt3(p.opt3);
  t.setOpt4(p.opt4);
  t.setOrg_code(p.org_code);
  t.setSize_code(p.size_code);
  t.setColor_code(p.color_code);
  t.setLx(p.Lx);
  t.setLy(p.Ly);
  t.setLz(p.Lz);
  t.setDat_real(p.dat_real);
  t.setSek(p.sek);
  t.setSek_n(p.sek);
  t.setKmp(p.mip);
  t.setKmp2(p.mip2);
  t.setPst(p.ps);
  t.setSub_gr(1);
  t.setMip61(1);
  t.setMip62(1);
  return t;
}

Naklad_1 correctingHeader(int32_t n, int h) {
  const Globals& g = globals();
  const QDateTime now = sys::clock().now();
  Naklad_1 z;
  z.setN(n);
  // Day and month are fixed at 1 and only the year is today's, in two digits: in 2031 the invoice
  // is dated 1.1.31. The time stamps further down carry the real moment, all from the one reading
  // of the clock.
  z.setD(1);
  z.setM(1);
  z.setG(static_cast<uint8_t>(now.date().year() % 100));
  z.setKod(1001);
  z.setH(static_cast<int16_t>(h));
  z.setPl(QStringLiteral(" "));
  z.setF1(true);
  z.setF2(true);
  z.setProv(1);
  z.setKurs(1);
  const auto oper = g.CurOperCode;
  z.setFirstOper(static_cast<int16_t>(oper));
  z.setOper(static_cast<uint8_t>(oper));
  z.setLastOper(oper);
  z.setLastWork(oper);
  z.setS_time(fromQDateTime(now));
  z.setLastTime(fromQDateTime(now));
  z.setPtime(fromQDate(now.date()));
  z.setDatR(fromQDate(now.date()));
  z.setICar1(-1);
  z.setICar2(-1);
  return z;
}

}  // namespace

QString TFormBRestoreCore::RestoreNklSQL() {
  TDmDocs& dm = DataModDocs();
  const QString path = protocolPath();
  TextReportFile f;
  beginProtocol(f, path, StartTime);
  const std::vector<TRecTest*> all = ordered();
  for (int h = 0; h <= globals().KSMax; ++h) {
    std::vector<Prihod_2> lines;
    double cen = 0, cz = 0, czg = 0;
    for (TRecTest* p : all) {
      // Differences of up to 0.001 count as agreement: 0.0005 gives no line, 0.002 does.
      if (p->Sh != h || std::abs(p->kol1 - p->kol2) <= 0.001) continue;
      const Prihod_2 t = correctingLine(*p);
      lines.push_back(t);
      // The header's totals are signed like the quantities: 3 at 10 and -1 at 20 make 30 - 20 =
      // 10.
      cen += t.kol() * t.cen();
      cz += t.kol() * t.cz();
      czg += t.kol() * t.czg();
      protocolLine(f, ++Repaired, p);
    }
    // An account with no differences gets no invoice and uses up no number.
    if (lines.empty()) continue;
    Naklad_1 z = correctingHeader(dm.SelectMaxNomNkl() + 1, h);
    // Every correcting invoice goes in with the others or none does.
    const int32_t id = dm.InsertNkl(z, cen, 0, cz, czg, false);
    // An id below 1 means the insert failed. The throw skips CommitW, and RestoreRun then rolls
    // back the invoices of the accounts already done.
    if (id < 1) throw std::runtime_error(dm.lastError().toStdString());
    for (const Prihod_2& t : lines)
      if (!dm.InsertTl(4, id, t, false)) throw std::runtime_error(dm.lastError().toStdString());
  }
  // One commit after the last account, so that the invoices stand or fall together.
  dm.CommitW();
  endProtocol(f, path);
  return path;
}

QString TFormBRestoreCore::RestoreSQL() {
  TDmGoods& dm = DataModGoods();
  std::vector<TBzElem> batches;
  dm.SelectBaza(batches);
  // The first batch of each identity, as the list's order gives it.
  QHash<QByteArray, size_t> first;
  // The table holds positions in the vector and not pointers, because batches grows in the loop
  // below and growth can move its elements.
  for (size_t k = 0; k < batches.size(); ++k) {
    const QByteArray id = batchIdentity(batches[k].b);
    if (!first.contains(id)) first.insert(id, k);
  }
  const QString path = protocolPath();
  TextReportFile f;
  beginProtocol(f, path, StartTime);
  for (TRecTest* p : ordered()) {
    // Only the quantity decides here; the reserve and the containers are not looked at in this
    // mode.
    if (std::abs(p->kol1 - p->kol2) <= 0.001) continue;
    auto it = first.constFind(batchIdentity(restoredCard(*p, false)));
    // In the run's transaction: an error reaches Work, which rolls back.
    if (it != first.constEnd()) {
      TBzElem& e = batches[*it];
      dm.UpdateOrInsertBazaKolForDoc(e.ID, p->Sh, p->kol1);
      // The card in memory is refreshed and then sent whole, so fields refreshCard does not touch
      // go back as they were read, and a later position of the batch starts from the refreshed
      // card.
      refreshCard(e.b, *p, FlagSNom);
      dm.UpdateBazaForDoc(e.ID, e.b);
    } else {
      const Baz c = restoredCard(*p, FlagSNom);
      const int32_t id = dm.InsertBazaForDoc(c);
      if (id <= 0) throw std::runtime_error("no batch could be made");
      batches.push_back(TBzElem::Create01(c, 0, id, 0));
      first.insert(batchIdentity(c), batches.size() - 1);
      // The zero for account 0 must come before the real quantity: for a position on account 0 the
      // next call overwrites it, and the other way round the quantity would be lost.
      dm.UpdateOrInsertBazaKolForDoc(id, 0, 0);
      dm.UpdateOrInsertBazaKolForDoc(id, p->Sh, p->kol1);
    }
    protocolLine(f, ++Repaired, p);
  }
  endProtocol(f, path);
  return path;
}

}  // namespace lmw
