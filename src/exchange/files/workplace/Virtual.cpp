// The virtual warehouse exchange: the folder, the store's side of the send
// and the receipt.
#include "exchange/files/workplace/Virtual.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "common/FileCopy.h"
#include "exchange/files/workplace/Workplace.h"
#include "exchange/files/workplace/WorkplaceStorage.h"
#include "exchange/files/workplace/WpFile.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::exchange {

namespace {

const char* const kSub[] = {"#DAT", "#COMMON", "#DOC", "#DB"};

QString datDir() { return QFileInfo(fileTable().version.path).absolutePath(); }


template <class H>
void appendDocs(const StoreFile& hz, const StoreFile& ht, const QString& sz, const QString& st,
                const std::function<bool(const H&, TypedFile<Prihod_2>&)>& pass) {
  WpFile<H> z(hz.path, false);
  WpFile<Prihod_2> t(ht.path, false);
  WpFile<H> oz(sz, false);
  WpFile<Prihod_2> ot(st, false);
  const qint64 n = z.file.count();
  for (qint64 i = 0; i < n; ++i) {
    H h = z.file.read(i);
    if (!pass(h, t.file)) continue;
    const qint64 cnt = h.ep() >= h.bp() ? qint64(h.ep()) - h.bp() + 1 : 0;
    const std::vector<Prihod_2> l = t.file.readMany(h.bp(), cnt);
    h.setBp(int32_t(ot.file.count()));
    for (const Prihod_2& x : l) ot.file.append(x);
    h.setEp(int32_t(ot.file.count()) - 1);
    oz.file.append(h);
  }
}

// The received documents appended with the lowest free numbers.
template <class H>
void takeDocs(const StoreFile& hz, const StoreFile& ht, const QString& sz, const QString& st, int32_t& last) {
  TFreeNumbers nums;
  nums.LastFreeNom = last;
  {
    WpFile<H> z(hz.path, false);
    z.file.forEach(0, z.file.count(), [&](const H& h, qint64) { nums.Mark(h.n()); });
  }
  WpFile<H> z(hz.path, false);
  WpFile<Prihod_2> t(ht.path, false);
  WpFile<H> iz(sz, false);
  WpFile<Prihod_2> it(st, false);
  const qint64 n = iz.file.count();
  for (qint64 i = 0; i < n; ++i) {
    H h = iz.file.read(i);
    if (h.n() <= 0 || !h.f2()) continue;
    const qint64 cnt = h.ep() >= h.bp() ? qint64(h.ep()) - h.bp() + 1 : 0;
    const std::vector<Prihod_2> l = it.file.readMany(h.bp(), cnt);
    h.setN(nums.FreeNom());
    h.setBp(int32_t(t.file.count()));
    for (const Prihod_2& x : l) t.file.append(x);
    h.setEp(int32_t(t.file.count()) - 1);
    z.file.append(h);
  }
  last = nums.LastFreeNom;
}

QString listOf(const QString& text) {
  const QString t = text.trimmed();
  return t.isEmpty() ? QString() : QLatin1Char(';') + t + QLatin1Char(';');
}

}  // namespace

const std::vector<TVirtualRun::RefFile>& TVirtualRun::RefFiles() {
  static const std::vector<RefFile> files = {
      {"actname.dat", true, true},   {"b_kcc.dat", true, true},    {"balans.dat", true, true},
      {"baza.dat", true, true},      {"binfo.dat", true, true},    {"bz_pk.dat", true, true},
      {"carname.dat", true, true},   {"cellname.dat", true, true}, {"fbl.dat", true, true},
      {"fkredkl.dat", true, true},   {"fuserrgt.dat", true, true}, {"fwl.dat", true, true},
      {"grname.dat", true, true},    {"mgname.dat", true, true},   {"nabname.dat", true, true},
      {"nom_p.dat", true, false},    {"numwp.dat", true, true},    {"provname.dat", true, true},
      {"prstep.dat", true, true},    {"sekname.dat", true, true},  {"ttname.dat", true, true},
      {"version.dat", true, true},   {"year.dat", true, true},     {"klient.dat", false, true},
      {"l_nn.dat", false, true},     {"lastn.dat", false, true},   {"lastnom.dat", false, true},
      {"lastnorg.dat", false, true}, {"tab.dat", false, true}};
  return files;
}

bool VirtualReceiptSelected(const QString& selOrg, const QString& selSek, int32_t orgCode,
                            const std::vector<uint8_t>& sections) {
  if (!selOrg.isEmpty() && !selOrg.contains(QLatin1Char(';') + QString::number(orgCode + 1) + QLatin1Char(';')))
    return false;
  if (selSek.isEmpty()) return true;
  for (uint8_t s : sections)
    if (selSek.contains(QLatin1Char(';') + QString::number(s) + QLatin1Char(';'))) return true;
  return false;
}

void TVirtualRun::ExportStoreDocs(bool receipts) {
  const FileTable& ft = fileTable();
  auto inPeriod = [this](int d, int m, int g) {
    const TDateTime x = EncodeDateSafe(d, m, g);
    return datb <= x && x < date;
  };
  const QString doc = VirtDir + QStringLiteral("/#DOC/");
  if (!receipts) {
    appendDocs<Naklad_1>(ft.nz_a, ft.nt_a, doc + QStringLiteral("nz_a.dat"), doc + QStringLiteral("nt_a.dat"),
                         [&](const Naklad_1& h, TypedFile<Prihod_2>&) {
                           return h.n() > 0 && h.f2() && inPeriod(h.d(), h.m(), h.g());
                         });
    return;
  }
  const QString org = listOf(SelOrg), sek = listOf(SelSek);
  appendDocs<Prihod_1>(ft.pz_a, ft.pt_a, doc + QStringLiteral("pz_a.dat"), doc + QStringLiteral("pt_a.dat"),
                       [&](const Prihod_1& h, TypedFile<Prihod_2>& t) {
                         if (h.n() <= 0 || !h.f2() || !inPeriod(h.d(), h.m(), h.g())) return false;
                         std::vector<uint8_t> secs;
                         if (!sek.isEmpty() && h.ep() >= h.bp())
                           for (const Prihod_2& x : t.readMany(h.bp(), qint64(h.ep()) - h.bp() + 1))
                             secs.push_back(x.sek());
                         return VirtualReceiptSelected(org, sek, h.org_code(), secs);
                       });
}

void TVirtualRun::ExportFileSide() {
  if (File)
    for (const RefFile& f : RefFiles()) {
      const QString name = QString::fromLatin1(f.name);
      const QString from = (f.dat ? datDir() : globals().DirCommon) + QLatin1Char('/') + name;
      CopyFileKeepDate(from, VirtDir + (f.dat ? QStringLiteral("/#DAT/") : QStringLiteral("/#COMMON/")) + name);
    }
  if (Nkl) ExportStoreDocs(false);
  if (Pr) ExportStoreDocs(true);
}

bool TVirtualRun::Export() {
  VirtDir = VirtDir.trimmed();
  if (VirtDir.isEmpty()) return false;
  WorkplaceStorage& side = workplaceStorage();
  {
    FlatStoreLocker lock(FlatLockWrite);
    for (const char* s : kSub) QDir().mkpath(VirtDir + QLatin1Char('/') + QLatin1String(s));
    for (const char* f : {"nz_a.dat", "nt_a.dat", "pz_a.dat", "pt_a.dat"}) {
      fs::RecordFile r(VirtDir + QStringLiteral("/#DOC/") + QLatin1String(f), 1);
      r.rewrite();
      r.close();
    }
    side.VirtualSend(*this);
  }
  side.VirtualBackup(VirtDir + QStringLiteral("/#DB/virtual.nbk"));
  ShowMessCode(90);
  return true;
}

bool TVirtualRun::Import() {
  VirtDir = VirtDir.trimmed();
  if (VirtDir.isEmpty()) return false;
  for (const char* s : kSub)
    if (!QDir(VirtDir + QLatin1Char('/') + QLatin1String(s)).exists()) return false;
  WorkplaceStorage& side = workplaceStorage();
  {
    FlatStoreLocker lock(FlatLockWrite);
    if (File)
      for (const RefFile& f : RefFiles()) {
        if (!f.received) continue;
        const QString name = QString::fromLatin1(f.name);
        const QString from = VirtDir + (f.dat ? QStringLiteral("/#DAT/") : QStringLiteral("/#COMMON/")) + name;
        const QString to = (f.dat ? datDir() : globals().DirCommon) + QLatin1Char('/') + name;
        if (QFile::exists(from)) QFile::remove(to);
        CopyFileKeepDate(from, to);
      }
    const FileTable& ft = fileTable();
    const QString doc = VirtDir + QStringLiteral("/#DOC/");
    if (Nkl)
      takeDocs<Naklad_1>(ft.nz_a, ft.nt_a, doc + QStringLiteral("nz_a.dat"), doc + QStringLiteral("nt_a.dat"),
                         LastFreeNom);
    if (Pr)
      takeDocs<Prihod_1>(ft.pz_a, ft.pt_a, doc + QStringLiteral("pz_a.dat"), doc + QStringLiteral("pt_a.dat"),
                         LastFreeNom);
  }
  side.VirtualRestore(VirtDir + QStringLiteral("/#DB/virtual.nbk"));
  ShowMessCode(90);
  return true;
}

}  // namespace lmw::exchange
