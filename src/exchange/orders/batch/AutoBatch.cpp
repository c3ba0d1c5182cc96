#include "exchange/orders/batch/AutoBatch.h"

#include <QFile>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/ByteOrder.h"
#include "base/Dates.h"
#include "base/dates/DateTime.h"
#include "base/Globals.h"
#include "common/StGCollect.h"
#include "docs/DocFill.h"
#include "docs/cash/NaklNal.h"
#include "docs/invoices/NaklPrint.h"
#include "exchange/orders/BatchLock.h"
#include "exchange/orders/OrderStorage.h"
#include "platform/fs/SharedAppend.h"
#include "reports/framework/FlatIndex.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::orders {

namespace {

QDate dateOfHeader(const Naklad_1& h) { return toQDate(EncodeDateSafe(h.d(), h.m(), h.g())); }

void say(const ProgressLine& log, const QString& line) {
  if (log) log(line);
}

}  // namespace

QString DoneListPath() { return globals().DirCommon + QStringLiteral("/flogaz.txt"); }

std::set<int32_t> ReadDoneList() {
  std::set<int32_t> out;
  QFile f(DoneListPath());
  if (!f.open(QIODevice::ReadOnly)) return out;
  for (const QByteArray& line : f.readAll().split('\n')) {
    bool ok = false;
    const int32_t n = line.trimmed().toInt(&ok);
    if (ok) out.insert(n);
  }
  return out;
}

void ClearDoneList() {
  QFile f(DoneListPath());
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.close();
}

std::vector<Naklad_1> OrdersOfDay(const QDate& day, const std::set<int32_t>& done) {
  std::vector<Naklad_1> out;
  orderStorage().ReadInvoiceHeaders(out, [&](const Naklad_1& h) {
    return h.n() > 0 && h.f2() && h.f4() && dateOfHeader(h) == day && !done.count(h.n());
  });
  out.shrink_to_fit();  // a day's few orders, not the room the file took
  return out;
}

bool MakeInvoiceFromOrder(const Naklad_1& order, const AutoOrderOptions& o) {
  const QString num = QString::number(order.n());
  bool ok = true;
  TStGCollect baza, body;
  std::unique_ptr<TNaklNal> nk;
  try {
    nk = std::make_unique<TNaklNal>(QStringLiteral("FormNaklNal"), &baza, &body);
    nk->FlagUseSelectN = false;
    nk->RedNew();
    // The invoice takes the order's whole header; the save gives it a
    // number of its own, so the order stays as it is.
    nk->zn = order;
    nk->zn.setF1(false);
    nk->zn.setF2(false);
    nk->zn.setF3(false);
    nk->zn.setF4(false);
    nk->StGBazaSetData();
  } catch (...) {
    say(o.log, QStringLiteral("Ошибка создании накладной ! По заказу номер ") + num);
    return false;
  }
  try {
    // A number given: nothing is asked, the order is taken as it stands.
    SetOfZakaz(*nk, order.n());
  } catch (...) {
    say(o.log, QStringLiteral("Ошибка заполнении накладной ! По заказу номер ") + num);
    ok = false;
  }
  try {
    nk->BazaToBody();
    if (nk->StGBody().Count() > 0) {
      std::unique_ptr<FlatStoreLocker> lock;
      if (orderStorage().LocksStore()) lock = std::make_unique<FlatStoreLocker>(FlatLockWrite);
      if (nk->SaveNotQ() <= 0) throw std::runtime_error("not saved");
      nk->AcceptNotQ();
      lock.reset();
      if (o.print && !o.blankFile.isEmpty()) NaklPrint(*nk).PrintBlankNotQ(o.blankFile);
    }
  } catch (...) {
    say(o.log, QStringLiteral("Ошибка сохранении накладной ! По заказу номер ") + num);
    ok = false;
  }
  try {
    nk.reset();
  } catch (...) {
    say(o.log, QStringLiteral("Ошибка закрытии накладной ! По заказу номер ") + num);
    ok = false;
  }
  return ok;
}

int RunOrders(const AutoOrderOptions& o, bool restart) {
  BatchLock guard(QStringLiteral("autoz"));
  if (guard.refused()) return -1;
  if (restart) ClearDoneList();
  const std::vector<Naklad_1> orders = OrdersOfDay(o.day, ReadDoneList());
  say(o.log, QStringLiteral("Начало обработки ! Количество документов ") + QString::number(orders.size()));
  for (const Naklad_1& h : orders) {
    if (!MakeInvoiceFromOrder(h, o)) continue;
    // An order that gave no lines is done too: it is not tried again.
    fs::appendShared(DoneListPath(), QByteArray::number(h.n()) + "\r\n");
  }
  say(o.log, QStringLiteral("Конец обработки !"));
  return int(orders.size());
}

QString PrintKey(const Naklad_1& h) {
  auto two = [](int v) { return QString::number(v % 100).rightJustified(2, QLatin1Char('0')); };
  return two(h.g()) + two(h.m()) + two(h.d()) + QString::number(h.n()).rightJustified(7, QLatin1Char('0'));
}

namespace {

// PrintKey's text order in 64 bits. The six digits of the date order as
// their number. The number's text (at least seven digits, at most ten) is
// compared as its digits padded with zeros to ten, then by its length:
// text a before text b is the padded a before the padded b, or the two
// alike and a the shorter (then a prefix of b).
uint64_t printKeyBits(const Naklad_1& h) {
  const uint64_t date = uint64_t(h.g() % 100) * 10000 + uint64_t(h.m() % 100) * 100 + uint64_t(h.d() % 100);
  const uint64_t n = uint32_t(h.n());
  int len = 7;
  uint64_t padded = n * 1000;  // ten digits from seven
  for (uint64_t top = 10000000; len < 10 && n >= top; top *= 10, padded /= 10) ++len;
  return date << 36 | padded << 2 | uint64_t(len - 7);
}

// The pairs by key, equal keys in their order. The date's part and the
// number's part of each key (printKeyBits) are first counted from their
// least in the pairs and packed side by side, which keeps their order and
// leaves a period's keys few bits: a year's sort by digits of 13 bits takes
// three passes.
void sortByKey(std::vector<std::pair<uint64_t, uint32_t>>& v) {
  if (v.size() < 2) return;
  constexpr int kLow = 36;  // the number's part below, the date's above
  constexpr uint64_t kLowMask = (uint64_t(1) << kLow) - 1;
  uint64_t dateMin = ~uint64_t(0), lowMin = ~uint64_t(0), lowMax = 0;
  for (const auto& x : v) {
    dateMin = std::min(dateMin, x.first >> kLow);
    lowMin = std::min(lowMin, x.first & kLowMask);
    lowMax = std::max(lowMax, x.first & kLowMask);
  }
  const int lowBits = std::bit_width(lowMax - lowMin);
  for (auto& x : v) x.first = ((x.first >> kLow) - dateMin) << lowBits | ((x.first & kLowMask) - lowMin);
  SortByKeyBits<13>(v, [](const std::pair<uint64_t, uint32_t>& x) { return x.first; });
}

}  // namespace

std::vector<Naklad_1> DocumentsToPrint(const QDate& first, const QDate& last, int type) {
  // One pass over the headers as they are read keeps each chosen one's key
  // with its place; the pairs sorted order as the keys'
  // texts, equal keys in file order, and the chosen headers are copied out
  // in that order, each once.
  std::vector<Naklad_1> out;
  std::vector<std::pair<uint64_t, uint32_t>> keys;
  // Each day's verdict found once (-1 not yet, 0 outside the period, 1 in);
  // a day no calendar has is judged each time.
  std::vector<signed char> dayIn(size_t(256) << 9, -1);
  const auto inPeriod = [&](const Naklad_1& h) {
    const auto judge = [&] {
      const QDate d = dateOfHeader(h);
      return d >= first && d < last;
    };
    if (h.m() >= 16 || h.d() >= 32) return judge();
    signed char& v = dayIn[size_t(h.g()) << 9 | size_t(h.m()) << 5 | h.d()];
    if (v < 0) v = judge() ? 1 : 0;
    return v == 1;
  };
  orderStorage().ViewInvoiceHeaders([&](const Naklad_1* all, size_t from, size_t to, size_t n) {
    for (size_t i = from; i < to; ++i) {
      const Naklad_1& h = all[i];
      if (h.n() <= 0 || !h.f1() || !h.f2()) continue;
      if (type != 0 && h.prov() != type) continue;
      if (!inPeriod(h)) continue;
      keys.emplace_back(printKeyBits(h), uint32_t(i));
    }
    if (to < n) return;
    sortByKey(keys);
    out.reserve(keys.size());
    // The headers are taken out of file order: the ones a few places ahead
    // are asked for while this one is copied.
    constexpr size_t kAhead = 8;
    for (size_t k = 0; k < keys.size(); ++k) {
      if (k + kAhead < keys.size()) {
        const auto* p = reinterpret_cast<const char*>(all + keys[k + kAhead].second);
        for (size_t b = 0; b < Naklad_1::kSize; b += 64) reports::prefetchLine(p + b);
        reports::prefetchLine(p + Naklad_1::kSize - 1);
      }
      out.push_back(all[keys[k].second]);
    }
  });
  return out;
}

int PrintDocuments(const AutoPrintOptions& o) {
  const std::vector<Naklad_1> docs = DocumentsToPrint(o.first, o.last, o.type);
  const QString count = QString::number(docs.size());
  say(o.log, QStringLiteral("Начало печати ! Количество документов ") + count);
  int printed = 0;
  for (const Naklad_1& h : docs) {
    const QString num = QString::number(h.n());
    TStGCollect baza, body;
    std::unique_ptr<TNaklNal> nk;
    try {
      nk = std::make_unique<TNaklNal>(QStringLiteral("FormNaklNal"), &baza, &body);
      nk->Find(3, h.n());
    } catch (...) {
      say(o.log, QStringLiteral("Ошибка при поиске ! Документ номер ") + num);
    }
    try {
      if (nk && nk->zn.n() == h.n() && nk->StGBody().Count() > 0 && !o.blankFile.isEmpty()) {
        NaklPrint(*nk).PrintBlankNotQ(o.blankFile);
        ++printed;
      }
    } catch (...) {
      say(o.log, QStringLiteral("Ошибка печати ! Документ номер ") + num);
    }
    try {
      nk.reset();
    } catch (...) {
      say(o.log, QStringLiteral("Ошибка при закрытии ! Документ номер ") + num);
    }
  }
  say(o.log, QStringLiteral("Конец печати ! Количество документов ") + count);
  return printed;
}

}  // namespace lmw::orders
