#include "exchange/orders/OrderStorage.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>
#include <memory>

#include <sys/stat.h>

#include "base/ByteHash.h"
#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "db/dm/Docs.h"
#include "db/dm/Goods.h"
#include "db/dm/Trade.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"
#include "model/goods/BzListRec.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/records/RecordView.h"
#include "store/records/RecordsGoods.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::orders {

OrderStorage& orderStorage() {
  static OrderStorageSide<StoreSide::File> fileSide;
  static OrderStorageSide<StoreSide::Sql> sqlSide;
  return globals().FlagSQL ? static_cast<OrderStorage&>(sqlSide) : fileSide;
}

size_t BarKeyHash::operator()(const QString& key) const noexcept {
  const size_t n = size_t(key.size()) * sizeof(QChar);
  return size_t(HashBytes(key.constData(), n, n));
}

namespace {
// The goods group of the first card of each key in the data folder; a card
// whose key is empty is skipped. keyOf(card, key) makes the key and says
// whether there is one; the cards are looked at where they lie (the shared
// record walk). No catalogue: every line is in section 0.
template <class KeyOf>
BarGroups firstCardGroups(KeyOf&& keyOf) {
  BarGroups out;
  try {
    FlatStoreLockerIfFree lock(FlatLockRead);
    TypedFile<Baz> f(fileTable().baza);
    f.open();
    out.reserve(size_t(std::max<qint64>(f.count(), 0)));
    QString key;
    viewRecords<Baz>(f, false, [&](const Baz* part, size_t from, size_t to, size_t) {
      // Record 0 is the head record, no goods card.
      for (size_t at = std::max<size_t>(from, 1); at < to; ++at)
        if (keyOf(part[at - from], key)) out.try_emplace(std::move(key), part[at - from].s());
      return true;
    });
    f.close();
  } catch (...) {
    out.clear();
  }
  return out;
}

// Whether each byte of the code page is a character QString::trimmed takes
// off a text's ends.
const std::array<bool, 256>& blankBytes() {
  static const std::array<bool, 256> blank = [] {
    std::array<bool, 256> a{};
    for (int c = 0; c < 256; ++c) {
      const char b = char(c);
      const QString s = cp::fromCp1251(&b, 1);
      a[size_t(c)] = s.size() == 1 && s.at(0).isSpace();
    }
    return a;
  }();
  return blank;
}
}  // namespace

template <>
BarGroups OrderStorageSide<StoreSide::File>::GoodsByBarCode() {
  // name6().trimmed() made from the stored bytes: trimmed first, decoded once.
  const std::array<bool, 256>& blank = blankBytes();
  return firstCardGroups([&blank](const Baz& b, QString& key) {
    const std::string_view v = b.name6View();
    size_t from = 0, to = v.size();
    while (from < to && blank[static_cast<unsigned char>(v[from])]) ++from;
    while (to > from && blank[static_cast<unsigned char>(v[to - 1])]) --to;
    if (from == to) return false;
    key = cp::fromCp1251(v.data() + from, qsizetype(to - from));
    return true;
  });
}

// The goods file's identity, size and times. A write stamps the file at the
// file system's time step, so one made just after a recent stamp could leave
// it as it was: a file written within the last seconds gives no token.
template <>
QByteArray OrderStorageSide<StoreSide::File>::GoodsVersion() {
  struct stat st {};
  if (::stat(QFile::encodeName(fileTable().baza.path).constData(), &st) != 0) return {};
  const auto ns = [](const timespec& t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; };
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  constexpr qint64 kSettled = qint64(3) * 1000000000;
  if (ns(now) - ns(st.st_mtim) < kSettled) return {};
  QByteArray v;
  for (const qint64 x : {qint64(st.st_dev), qint64(st.st_ino), qint64(st.st_size), ns(st.st_mtim), ns(st.st_ctim)})
    v += QByteArray::number(x) + ':';
  return v;
}

template <>
QByteArray OrderStorageSide<StoreSide::Sql>::GoodsVersion() {
  return {};
}

template <>
BarGroups OrderStorageSide<StoreSide::Sql>::GoodsByBarCode() {
  BarGroups out;
  TDmGoods::TBzListRecs l;
  DataModGoods().SelectBazaUnicBarCode(l);
  for (const auto& [bar, rec] : l) out.emplace(bar.trimmed(), rec.BzRec.s());
  return out;
}

template <>
BarGroups OrderStorageSide<StoreSide::File>::GoodsByCode() {
  return firstCardGroups([](const Baz& b, QString& key) {
    if (!(b.model() > 0)) return false;
    key = QString::number(static_cast<qint64>(b.model()));
    return true;
  });
}

template <>
BarGroups OrderStorageSide<StoreSide::Sql>::GoodsByCode() {
  BarGroups out;
  TDmGoods::TBzListRecs l;
  DataModGoods().SelectBazaUnic(l, false);
  for (const auto& [code, rec] : l) out.emplace(code, rec.BzRec.s());
  return out;
}

template <>
void OrderStorageSide<StoreSide::File>::ReadInvoiceHeaders(std::vector<Naklad_1>& out,
                                                           const std::function<bool(const Naklad_1&)>& keep) {
  FlatStoreLockerIfFree lock(FlatLockRead);
  TypedFile<Naklad_1> hz(fileTable().nz_a);
  if (!hz.tryOpen()) return;
  const qint64 n = hz.count();
  out.reserve(out.size() + size_t(n));
  // Each header judged where it lies in the read window and a kept one
  // copied once: a year's headers are tens of megabytes.
  constexpr qint64 kChunk = (qint64(1) << 20) / Naklad_1::kSize;
  for (qint64 at = 0; at < n; at += kChunk) {
    const qint64 m = std::min(kChunk, n - at);
    const auto* h = reinterpret_cast<const Naklad_1*>(hz.file().view(at, m));
    for (qint64 k = 0; k < m; ++k)
      if (keep(h[k])) out.push_back(h[k]);
  }
  hz.close();
}

template <>
void OrderStorageSide<StoreSide::Sql>::ReadInvoiceHeaders(std::vector<Naklad_1>&,
                                                          const std::function<bool(const Naklad_1&)>&) {}

template <>
void OrderStorageSide<StoreSide::File>::ViewInvoiceHeaders(
    const std::function<void(const Naklad_1*, size_t, size_t, size_t)>& f) {
  FlatStoreLockerIfFree lock(FlatLockRead);
  TypedFile<Naklad_1> hz(fileTable().nz_a);
  if (!hz.tryOpen()) return;
  // Only the headers chosen are copied; the read lock keeps the file whole.
  viewRecords<Naklad_1>(hz, true, [&](const Naklad_1* part, size_t from, size_t to, size_t n) {
    f(part - from, from, to, n);
    return true;
  });
  hz.close();
}

template <>
void OrderStorageSide<StoreSide::Sql>::ViewInvoiceHeaders(
    const std::function<void(const Naklad_1*, size_t, size_t, size_t)>&) {}

// The data folder keeps no marketplace list: its windows refuse first.
template <>
std::vector<TRecOzon> OrderStorageSide<StoreSide::File>::MarketLines(TDateTime, TDateTime) {
  return {};
}
template <>
void OrderStorageSide<StoreSide::File>::StoreLoadedLine(const TRecOzon&) {}
template <>
void OrderStorageSide<StoreSide::File>::StoreLineState(const TRecOzon&) {}
template <>
void OrderStorageSide<StoreSide::File>::StoreLineSticker(const TRecOzon&) {}
template <>
void OrderStorageSide<StoreSide::File>::DeleteLine(const TRecOzon&) {}
template <>
int32_t OrderStorageSide<StoreSide::File>::InvoiceOfShipment(const QString&) {
  return 0;
}
template <>
void OrderStorageSide<StoreSide::File>::SetInvoiceNote2(int32_t, const QString&) {}

template <>
std::vector<TRecOzon> OrderStorageSide<StoreSide::Sql>::MarketLines(TDateTime from, TDateTime to) {
  std::vector<TRecOzon> out;
  fb::Query* q = DataModTrade().SelectOzon(from, to);
  if (!q) return out;
  if (!q->isOpen()) q->open();
  for (; !q->eof(); q->next()) {
    TRecOzon r;
    r.ID = q->asInt(QStringLiteral("ID"));
    r.ShopCode = q->asInt(QStringLiteral("SHOP_CODE"));
    r.ShopID = q->asInt(QStringLiteral("SHOP_ID"));
    r.Dat = q->asDateTime(QStringLiteral("DAT"));
    r.ZNum = q->asText(QStringLiteral("ZNUM"));
    r.PackNum = q->asText(QStringLiteral("PACK_NUM"));
    r.TovName = q->asText(QStringLiteral("TOV_NAME"));
    r.Art = q->asText(QStringLiteral("ART"));
    r.Kol = q->asDouble(QStringLiteral("KOL"));
    r.Cen = q->asDouble(QStringLiteral("CEN"));
    r.ZSum = q->asDouble(QStringLiteral("ZSUM"));
    r.Info = q->asText(QStringLiteral("INFO"));
    r.DocN = q->isNull(QStringLiteral("DOCN")) ? 0 : q->asInt(QStringLiteral("DOCN"));
    out.push_back(std::move(r));
  }
  q->close(false);
  if (q->transaction() && q->transaction()->active()) q->transaction()->commit();
  return out;
}
template <>
void OrderStorageSide<StoreSide::Sql>::StoreLoadedLine(const TRecOzon& r) {
  DataModTrade().UpdateOzonNew(r);
}
template <>
void OrderStorageSide<StoreSide::Sql>::StoreLineState(const TRecOzon& r) {
  DataModTrade().UpdateOzon(r);
}
template <>
void OrderStorageSide<StoreSide::Sql>::StoreLineSticker(const TRecOzon& r) {
  DataModTrade().UpdateOzonStic(r);
}
template <>
void OrderStorageSide<StoreSide::Sql>::DeleteLine(const TRecOzon& r) {
  DataModTrade().DeleteOzon(r);
}
template <>
int32_t OrderStorageSide<StoreSide::Sql>::InvoiceOfShipment(const QString& packNum) {
  return DataModTrade().SelectOzon(packNum);
}
template <>
void OrderStorageSide<StoreSide::Sql>::SetInvoiceNote2(int32_t docNom, const QString& text) {
  DataModDocs().UpdateNklString(QStringLiteral("prim2"), docNom, text);
}

}  // namespace lmw::orders
