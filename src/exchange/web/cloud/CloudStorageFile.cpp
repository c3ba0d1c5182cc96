// The data folder's side of the cloud and publishing windows.
#include <QFile>
#include <QSaveFile>
#include <stdexcept>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/records/RecordBytes.h"
#include "base/text/StrUtils.h"
#include "model/clients/KlientLookup.h"
#include "store/records/RecordsClient.h"
#include "exchange/web/WebStorage.h"
#include "exchange/web/cloud/CloudStorage.h"
#include "model/exchange/RecWorker.h"
#include "model/goods/RecGlass.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/StockRecords.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::web {

QString StockFileName(const QString& name) {
  const QChar sep(QLatin1Char(';'));
  return SeparatedFileText(TrimStrMode(BlankSeparators(name, sep), 5), sep);
}

template <>
bool CloudStorageSide<StoreSide::File>::ForEachInvoice(TDateTime first, TDateTime last, const InvoiceFn& fn,
                                                       const std::function<void(qint64, qint64)>& progress) {
  FlatStoreLocker lock(FlatLockRead);
  TypedFile<Naklad_1> nz(fileTable().nz_a);
  TypedFile<Prihod_2> nt(fileTable().nt_a);
  nz.open();
  nt.open();  // both close before the lock is given back, however the walk ends
  {
    const qint64 count = nz.count();
    const qint64 lines = nt.count();
    std::vector<Prihod_2> tl;
    tl.reserve(2048);
    for (qint64 i = 0; i < count; ++i) {
      const Naklad_1 z = nz.read(i);
      if (progress) progress(i, count - 1);
      const TDateTime d = EncodeDateSafe(z.d(), z.m(), z.g());
      if (z.n() <= 0 || d < first || d >= last) continue;
      tl.clear();
      // The lines bp + 1 to ep, none when ep <= bp; a range past the end of
      // the lines file is a damaged header and is cut to what is there.
      const qint64 from = qint64(z.bp()) + 1, to = std::min<qint64>(z.ep(), lines - 1);
      if (to >= from) tl = nt.readMany(from, to - from + 1);
      fn(z, tl);
    }
  }
  return true;
}

template <>
bool CloudStorageSide<StoreSide::File>::CollectGoods(int32_t h, double minCount,
                                                     const std::function<void(const Baz&, double)>& fn) {
  FlatStoreLocker lock(FlatLockRead);
  TypedFile<Baz> baza(fileTable().baza);
  KccFile kcc = KccFile::live();
  baza.open();
  kcc.open();  // both close before the lock is given back, however the walk ends
  baza.forEach(1, baza.count() - 1, [&](const Baz& b, qint64) {
    if (b.model() < 1000) return;
    const double kol = kcc.GetKccKol(h, b.uk());
    if (kol < minCount) return;
    fn(b, kol);
  });
  return true;
}

template <>
AccountNames101 CloudStorageSide<StoreSide::File>::PriceAccountNames() {
  AccountNames101 names;
  for (int i = 0; i <= 100; ++i) {
    // Through the directory's lookups: its additional name, else its name.
    Pk card;
    AttrKS(i, card);
    QString s = card.DopName().trimmed();
    if (s.isEmpty()) s = NameKl(i, false).trimmed();
    if (s.isEmpty()) s = QString::number(i);
    names[size_t(i)] = CleanStrExport(s);
  }
  return names;
}

namespace {
// A number with D decimals and a point, appended (the text of FmtNumPoint).
void appendFixed(QByteArray& out, int d, double x) {
  char16_t digits[128];
  const int n = FixedDigitsInto(digits, d, x, QLatin1Char('.'));
  if (n < 0) {
    out += FmtNumPoint(1, d, x).toLatin1();
    return;
  }
  const qsizetype at = out.size();
  out.resize(at + n);
  for (int i = 0; i < n; ++i) out[at + i] = static_cast<char>(digits[i]);
}
}  // namespace

template <>
bool CloudStorageSide<StoreSide::File>::WritePriceZz(const QString& path, const AccountNames101& names) {
  QSaveFile f(path);
  const auto failed = [&] { return std::runtime_error(("Ошибка записи файла " + path).toStdString()); };
  if (!f.open(QIODevice::WriteOnly)) throw failed();
  // ";account;name;" of each account, made once.
  std::array<QByteArray, 101> accounts;
  for (size_t i = 0; i < accounts.size(); ++i)
    accounts[i] = ';' + QByteArray::number(qulonglong(i)) + ';' + cp::toCp1251(names[i]) + ';';
  constexpr qsizetype kBlock = 1 << 20;
  QByteArray out;
  out.reserve(kBlock + 4096);
  QByteArray head, tail;
  ForEachStockedCard([&](const Baz& b, const unsigned char* k, qint64 m) {
    // A card's texts are made once, and only for a card with stock.
    bool texts = false;
    for (qint64 a = 0; a < m && a <= 100; ++a) {
      const double kol = StockRecordKol(k + a * Kcc::kSize);
      if (!(kol > 0.001)) continue;
      if (!texts) {
        texts = true;
        head.resize(0);
        AppendExportName1251(b, false, head);
        head += ';';
        AppendExportName1251(b, true, head);
        tail.resize(0);
        tail += ';';
        appendFixed(tail, 2, b.p_c());
        tail += ";\r\n";
      }
      out += head;
      out += accounts[size_t(a)];
      appendFixed(out, 0, kol);
      out += tail;
    }
    if (out.size() >= kBlock) {
      if (f.write(out) != out.size()) throw failed();
      out.resize(0);
    }
  });
  if (f.write(out) != out.size() || !f.commit()) throw failed();
  return true;
}

// The database's tables have no place in the data folder.
template <>
std::vector<TRecSNInfo> CloudStorageSide<StoreSide::File>::SelectSNInfo(const QString&, bool) {
  return {};
}
template <>
bool CloudStorageSide<StoreSide::File>::SnRows(std::vector<TSnDocRow>&, std::vector<TSnItemRow>&,
                                               std::vector<TSnNumRow>&) {
  return false;
}
template <>
std::vector<TRecWorker> CloudStorageSide<StoreSide::File>::WorkerList() {
  return {};
}
template <>
TRecWorker CloudStorageSide<StoreSide::File>::Worker(int32_t) {
  return TRecWorker::CreateNew();
}
template <>
TRecWorker CloudStorageSide<StoreSide::File>::WorkerByCode(const QString&) {
  return TRecWorker::CreateNew();
}
template <>
bool CloudStorageSide<StoreSide::File>::SaveWorker(TRecWorker&) {
  ShowMessCode(300);
  return false;
}
template <>
void CloudStorageSide<StoreSide::File>::InsertWorkerLog(int32_t) {}
template <>
void CloudStorageSide<StoreSide::File>::InsertWorkerStatus(int32_t, TDateTime, int32_t) {}
template <>
std::vector<TRecWorker> CloudStorageSide<StoreSide::File>::WorkerDay(TDateTime) {
  return {};
}

}  // namespace lmw::web
