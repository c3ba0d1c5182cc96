#include "exchange/orders/batch/AutoBatch.h"

#include <QFile>
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Dates.h"
#include "base/DateTime.h"
#include "base/Globals.h"
#include "common/StGCollect.h"
#include "docs/DocFill.h"
#include "docs/cash/NaklNal.h"
#include "docs/invoices/NaklPrint.h"
#include "exchange/orders/BatchLock.h"
#include "exchange/orders/OrderStorage.h"
#include "platform/fs/SharedAppend.h"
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
  for (const Naklad_1& h : orderStorage().InvoiceHeaders())
    if (h.n() > 0 && h.f2() && h.f4() && dateOfHeader(h) == day && !done.count(h.n())) out.push_back(h);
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

// PrintKey's text as bytes, without a formatted string per document.
std::string printKeyBytes(const Naklad_1& h) {
  std::string k(6, '0');
  const int two[3] = {h.g() % 100, h.m() % 100, h.d() % 100};
  for (int i = 0; i < 3; ++i) {
    k[size_t(2 * i)] = char('0' + two[i] / 10);
    k[size_t(2 * i + 1)] = char('0' + two[i] % 10);
  }
  char digits[12];
  int len = 0;
  for (uint32_t n = uint32_t(h.n()); n > 0 || len == 0; n /= 10) digits[len++] = char('0' + n % 10);
  k.append(size_t(std::max(0, 7 - len)), '0');
  while (len > 0) k += digits[--len];
  return k;
}

}  // namespace

std::vector<Naklad_1> DocumentsToPrint(const QDate& first, const QDate& last, int type) {
  // The keys as bytes (PrintKey is all digits) and the documents' places
  // sorted stably by them: equal keys keep their file order.
  const std::vector<Naklad_1> heads = orderStorage().InvoiceHeaders();
  std::vector<std::string> keys;
  std::vector<size_t> order;
  for (size_t i = 0; i < heads.size(); ++i) {
    const Naklad_1& h = heads[i];
    if (h.n() <= 0 || !h.f1() || !h.f2()) continue;
    const QDate d = dateOfHeader(h);
    if (d < first || d >= last) continue;
    if (type != 0 && h.prov() != type) continue;
    keys.push_back(printKeyBytes(h));
    order.push_back(i);
  }
  std::vector<size_t> at(keys.size());
  for (size_t k = 0; k < at.size(); ++k) at[k] = k;
  std::stable_sort(at.begin(), at.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
  std::vector<Naklad_1> out;
  out.reserve(at.size());
  for (size_t k : at) out.push_back(heads[order[k]]);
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
