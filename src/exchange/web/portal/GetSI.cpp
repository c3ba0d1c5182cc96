/*
 * Takes new orders from the portal and turns them into invoices in two separate stages. GetNewInv
 * downloads the reply to a file, and ParseOrders stores its orders, split by goods section, with
 * status 4. RunNewInv later loads the journal into Mag and calls MakeInvoice for each order still
 * at 4; a saved invoice moves the stored order to 8. The store links the stages, so an order that
 * failed is picked up by the next run. The remaining methods exchange status data with the portal
 * and mark rows.
 */
#include "exchange/web/portal/GetSI.h"

#include <nlohmann/json.hpp>

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <array>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/SmallProcs.h"
#include "clients/KlientDir.h"
#include "common/StGCollect.h"
#include "docs/AutoInvoiceOptions.h"
#include "docs/DocFill.h"
#include "docs/cash/NaklNal.h"
#include "exchange/web/portal/SendSI.h"
#include "platform/sys/Clock.h"
#include "store/NamedLists.h"

namespace lmw::web {

namespace {
TDateTime nowDT() { return fromQDateTime(sys::clock().now()); }
QString nowText() { return sys::clock().now().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")); }

using json = nlohmann::json;

// A member of the order by its kind; a missing member gives the default, a
// member of another kind raises (the reading ends there).
int32_t intOf(const json& o, const char* key) {
  // Null counts as missing. A number written with a fraction, even 5.0, is not an integer to the
  // parser and raises.
  const auto it = o.find(key);
  if (it == o.end() || it->is_null()) return 0;
  if (!it->is_number_integer()) throw std::runtime_error(std::string("не целое число: ") + key);
  return it->get<int32_t>();
}
double numOf(const json& o, const char* key) {
  const auto it = o.find(key);
  if (it == o.end() || it->is_null()) return 0;
  if (!it->is_number()) throw std::runtime_error(std::string("не число: ") + key);
  return it->get<double>();
}
QString textOf(const json& o, const char* key) {
  const auto it = o.find(key);
  if (it == o.end() || it->is_null()) return {};
  if (!it->is_string()) throw std::runtime_error(std::string("не строка: ") + key);
  return QString::fromStdString(it->get<std::string>());
}
// "yyyy-MM-dd"; now when empty or not a date.
TDateTime dateOf(const json& o, const char* key) {
  // A missing or null member comes back from textOf as empty text and so gives the current moment,
  // time included; a member that is not a string raises.
  const QDate d = QDate::fromString(textOf(o, key).trimmed(), QStringLiteral("yyyy-MM-dd"));
  return d.isValid() ? fromQDate(d) : nowDT();
}
}  // namespace

QString OrderStatusText(int32_t status) {
  switch (status) {
    case 4: return QStringLiteral("получен");
    case 8: return QStringLiteral("обработан");
    default: return {};
  }
}

// Midnight stands for "no time given", so a date read from "yyyy-MM-dd" shows without a clock
// time.
QString OrderDateText(TDateTime d) {
  const QDateTime t = toQDateTime(d);
  return t.time() == QTime(0, 0) ? t.date().toString(QStringLiteral("dd.MM.yyyy"))
                                 : t.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

QString OrderPayText(const TRecInvZag& z) {
  switch (z.PayCode) {
    case 1:
      return QStringLiteral("оплата по безналичному расчету ") +
             toQDate(std::floor(z.PayDate)).toString(QStringLiteral("dd.MM.yyyy"));
    case 2: return QStringLiteral("оплата долга наличными (чек за долг с доставкой)");
    case 3: return QStringLiteral("оплата по факту (чек с доставкой)");
    default: return {};
  }
}

TGetSI::TGetSI(Protocol p) : StServer(PortalServer()), protocol_(std::move(p)) {}

// The section is written in the goods group's name between braces: "Roses {3}" gives 3. Groups
// count from 1 and the array from 0, hence the minus one. An unknown article, a group outside
// 1..200, or missing or non-numeric braces give section 0. Needs ListCode, which is filled only
// while ParseOrders runs.
int32_t TGetSI::GetSek(int32_t code) const {
  const auto it = ListCode.find(code);
  if (it == ListCode.end() || it->second < 1 || it->second > 200) return 0;
  const QString name = namedLists().GrupNames[size_t(it->second - 1)].Name();
  const qsizetype a = name.indexOf(QLatin1Char('{'));
  const qsizetype b = name.indexOf(QLatin1Char('}'));
  if (a < 0 || b < 0 || b < a) return 0;
  bool ok = false;
  const int v = name.mid(a + 1, b - a - 1).toInt(&ok);
  return ok ? v : 0;
}

// True means that the reply was received and written to disk. Errors inside its content do not
// change the result, since ParseOrders ends quietly on them.
bool TGetSI::GetNewInv() {
  if (!webStorage().PortalKept()) {
    ShowMessCode(300);
    return false;
  }
  note(QStringLiteral("*** Новые заказы ***"));
  const QString path = globals().DirTemp + QStringLiteral("/SI-") + NewGuidStr() + QStringLiteral(".json");
  const PortalReply r = post_.post(StServer, QStringLiteral("/select-new-inv.php"), net::Form());
  if (!r.ok) {
    note(r.error);
    return false;
  }
  QFile f(path);
  // A short write counts as a failure too, so ParseOrders is not given a truncated file.
  if (!f.open(QIODevice::WriteOnly) || f.write(r.body) != r.body.size()) {
    note(QStringLiteral("Ошибка записи файла ") + path);
    return false;
  }
  // Closing flushes the data before ParseOrders opens the same path again.
  f.close();
  OrderFile = path;
  ParseOrders(path);
  return true;
}

void TGetSI::ParseOrders(const QString& path) {
  ListCode = webStorage().PortalGoodsGroups();
  try {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("no file");
    const QByteArray bytes = f.readAll();
    const json root = json::parse(bytes.constData(), bytes.constData() + bytes.size());
    if (!root.is_array()) throw std::runtime_error("not an array");
    note(nowText() + QStringLiteral(" Кол-во заказов ") + QString::number(root.size()));
    WebStorage& st = webStorage();
    for (const json& o : root) {
      if (!o.is_object()) throw std::runtime_error("not an object");
      TRecInvZag z;
      z.IDServer = intOf(o, "id");
      z.CodeKl = intOf(o, "code_kl");
      z.DocDate = dateOf(o, "doc_date");
      z.ShCode = intOf(o, "shcode");
      z.PriceCode = intOf(o, "pricecode");
      z.DelivDate = dateOf(o, "deliv_date");
      z.Prim1 = textOf(o, "prim1");
      z.Prim2 = textOf(o, "prim2");
      z.Prim3 = textOf(o, "prim3");
      z.PayCode = intOf(o, "paycode");
      z.PayDate = dateOf(o, "pay_date");
      z.Status = 4;
      note(QStringLiteral("* ") + QString::number(z.IDServer));
      // The lines are collected first because the headers depend on them: one header is stored for
      // each section that occurs.
      std::vector<std::pair<TRecInvTl, int32_t>> lines;  // with the section
      const auto items = o.find("items");
      if (items != o.end() && !items->is_null()) {
        if (!items->is_array()) throw std::runtime_error("items");
        for (const json& it : *items) {
          if (!it.is_object()) throw std::runtime_error("item");
          TRecInvTl t;
          t.ID = intOf(it, "id");
          t.Code = intOf(it, "code");
          t.Kol = numOf(it, "kol");
          t.Cen = numOf(it, "cen");
          t.PCen = numOf(it, "pcen");
          t.ProcSale = numOf(it, "procsale");
          note(QStringLiteral("*** ") + QString::number(t.Code) + QLatin1Char(' ') + QString::number(t.Kol));
          lines.emplace_back(t, GetSek(t.Code));
        }
      }
      // An order with lines in sections 0 and 2 becomes two stored orders, with the same IDServer
      // but their own ID and Sek. Sections without lines get no header.
      for (int32_t s = 0; s <= 4; ++s) {
        bool any = false;
        for (const auto& l : lines) any = any || l.second == s;
        if (!any) continue;
        z.Sek = s;
        // The check is by portal id and section together, so receiving the same order again adds
        // no second copy, while a section not stored earlier is still added.
        if (st.PortalOrderStored(z.IDServer, s)) continue;
        // The local ID must exist before the lines are saved, as each line refers to its header
        // through ID_Z.
        z.ID = st.PortalNewID();
        if (z.ID <= 0 || !st.SavePortalOrder(z)) throw std::runtime_error("header");
        for (auto& l : lines) {
          if (l.second != s) continue;
          l.first.ID_Z = z.ID;
          if (!st.SavePortalOrderLine(l.first)) throw std::runtime_error("line");
        }
      }
    }
  } catch (const std::exception&) {
    // A reply that is not what the portal sends ends the reading here;
    // what was stored stays.
  }
  // Stands after the catch so that the group list is released on a failed reading as well.
  ListCode.clear();
  note(nowText() + QStringLiteral(" Получение заказов завершено."));
}

// Sends the data set prepared by the store and notes the portal's answer; a failed post is only
// noted, not retried.
void TGetSI::SendInvInfo() {
  if (!webStorage().PortalKept()) return;
  note(QStringLiteral("*** Обновление информации ***"));
  QByteArray data;
  if (!webStorage().PortalDataSet(PortalSet::InvInfo, data)) {
    note(QStringLiteral("Ошибка чтения данных из базы данных."));
    return;
  }
  net::Form f;
  f.addText("data_set", QString::fromUtf8(data), "utf-8");
  note(PortalPost::Line(post_.post(StServer, QStringLiteral("/update-inv-info.php"), f)));
}

void TGetSI::LoadMag() { Mag = webStorage().PortalOrders(); }

void TGetSI::RunNewInv() {
  if (!webStorage().PortalKept()) {
    ShowMessCode(300);
    return;
  }
  LoadMag();
  note(QStringLiteral("*** Обработка новых заказов ***"));
  // The loop works on copies, so the changes MakeInvoice makes to an order reach Mag only through
  // the store and the LoadMag at the end.
  const std::vector<TRecInvZag> journal = Mag;
  for (TRecInvZag z : journal) {
    if (z.Status != 4) continue;
    std::vector<TNkElem> items;
    for (const TPortalOrderLine& l : webStorage().PortalOrderLines(z.ID)) {
      Prihod_2 t;
      t.setNn(l.tl.Code);
      t.setKol(l.tl.Kol);
      t.setCzg(l.tl.Cen);
      t.setName(l.name.isEmpty() ? QStringLiteral("Товар с кодом ") + QString::number(l.tl.Code) : l.name.left(120));
      items.push_back(TNkElem::Create02(t));
    }
    // An order without lines gets no invoice and keeps status 4.
    if (items.empty()) continue;
    try {
      MakeInvoice(z, items);
    } catch (const std::exception& e) {
      // A store error ends this order only; it stays received.
      note(QString::number(z.ID) + QLatin1Char(' ') + QString::fromUtf8(e.what()));
    }
  }
  note(QStringLiteral("*** Обработка новых заказов завершена ***"));
  LoadMag();
}

// Fills a new invoice from the order and the client's card, runs the checks, saves it and logs the
// attempt. Returns the document number, or 0 when nothing was saved. A blocked client or a failed
// check does not prevent saving; it only keeps the invoice from being accepted.
int32_t TGetSI::MakeInvoice(TRecInvZag& o, std::vector<TNkElem>& items) {
  AutoInvoiceOptions options;  // back on every way out
  const Globals& g = globals();
  QString msg;
  auto cut = [&msg] { msg = msg.left(255); };
  TStGCollect baza, body;
  TNaklNal nk(QStringLiteral("FormNaklNal"), &baza, &body);
  nk.FlagUseSelectN = false;
  nk.RedNew();
  Naklad_1& z = nk.zn;
  // A client code of 1000 or below is not applied, and the invoice keeps the client set by RedNew.
  // The shop code is likewise taken only within 0..KSMax.
  if (o.CodeKl > 1000) z.setKod(o.CodeKl);
  if (o.ShCode >= 0 && o.ShCode <= g.KSMax) z.setH(static_cast<int16_t>(o.ShCode));
  TKlientDir& dir = KlientDir();
  // Organisation codes start at 101 and the invoice counts from 0: 103 gives 2. A negative result
  // leaves the invoice's own organisation in place.
  const int32_t org = dir.OrgCodeKl(z.kod()) - 101;
  if (org >= 0) z.setOrg_code(org);
  const Pk card = dir.AttrKS(o.CodeKl);
  const int32_t docType = card.DocType();
  z.setProv(static_cast<uint8_t>(docType >= 1 && docType <= 200 ? docType : 1));
  z.setPpc_time(nowDT());
  // CarCodeKl returns the general car and fills this array with the cars by weekday, Monday at
  // index 0.
  std::array<int32_t, 7> week{};
  z.setCar_code(static_cast<uint8_t>(dir.CarCodeKl(o.CodeKl, week)));

  TDateTime deliv = o.DelivDate;
  if (g.ConfigCode == QLatin1String("Varnet")) {
    bool anyDay = false;
    for (int i = 0; i < 7; ++i) anyDay = anyDay || card.FlagDayR(i);
    // Moves delivery forward to the client's next allowed day. With only Monday allowed, a Friday
    // date advances three days. Seven steps cover a whole week, and with no day allowed the date
    // stays as ordered.
    for (int step = 0; anyDay && step < 7; ++step) {
      const int wd = toQDateTime(deliv).date().dayOfWeek();  // Monday 1
      if (card.FlagDayR(wd - 1)) break;
      deliv += 1;
    }
  }
  z.setDatR(deliv);
  const int wd = toQDateTime(deliv).date().dayOfWeek();
  // The weekday is taken again after the shift, so the car matches the final delivery date. A
  // weekday without its own car keeps the general one set above.
  if (wd >= 1 && wd <= 7 && week[size_t(wd - 1)] > 0) z.setCar_code(static_cast<uint8_t>(week[size_t(wd - 1)]));

  const bool blocked = nk.TestBlockKl(o.CodeKl, msg, false);
  cut();
  nk.StGBazaSetData();
  const double sumZ = SetOfListCode(nk, items, msg, 30, z.kod(), z.h(), false);
  cut();
  nk.BazaToBody();

  int32_t docN = 0;
  bool saveFailed = false;
  if (body.Count() > 0) {
    // Each check is called to the left of the "or", so all three run even after a failure and msg
    // can gather every reason.
    bool checkFailed = nk.ControlProcAuto(msg);
    checkFailed = nk.ControlLimit(msg) || checkFailed;
    checkFailed = nk.ControlMinSum(msg) || checkFailed;
    cut();
    QString failure;
    docN = SaveInvoiceTries(nk, kSaveTries, failure);
    if (docN <= 0) {
      docN = 0;
      saveFailed = true;
      note(QStringLiteral("Накладная не записана") +
           (failure.isEmpty() ? QString() : QStringLiteral(": ") + failure) + QStringLiteral(". Заказ ") +
           QString::number(o.ID) + QStringLiteral(" оставлен необработанным."));
    } else if (!blocked && !checkFailed) {
      // Reached only when the invoice is saved, the client is not blocked and all three checks
      // passed.
      nk.AcceptNotQ();
    }
  }
  const double czg = nk.Summa_czg(), cen = nk.Summa_cen();
  // The discount in percent of the full price: cen 200 and czg 180 give 10. A zero total would
  // divide by zero, so it gives 0.
  const double procSale = cen == 0 ? 0 : (cen - czg) * 100 / cen;

  o.DocN = docN;
  o.DocSum = czg;
  // Set before saving, because SavePortalOrder writes the whole header, with the new number, sum
  // and message.
  o.Status = 8;
  o.Prim2 = msg;
  // Without an invoice the stored order stays received and is tried again.
  if (docN > 0) webStorage().SavePortalOrder(o);
  note(QString::number(docN) + QLatin1Char(' ') + o.KlientName);
  note(msg);
  // After a failed save the caller's copy goes back to received, in line with the stored order.
  if (saveFailed) o.Status = 4;

  // The log entry is written for failed attempts too, with document number 0; status 1 marks a
  // blocked client.
  TLogPPC r;
  r.setDT(nowDT());
  r.setOperCode(g.CurOperCode);
  r.setDocNom(docN);
  r.setKlCode(o.CodeKl);
  r.setKlName((o.KlientName + QStringLiteral(" (SI)")).left(100));
  r.setSumZ(sumZ);
  r.setSumDoc(czg);
  r.setProcSale(procSale);
  r.setPrim(msg.left(250));
  r.setStatus(blocked ? 1 : 0);
  r.setOrgCode(org);
  r.setDT1(nowDT());
  r.setDT2(nowDT());
  webStorage().LogAutoOrder(QStringLiteral("70"), r);
  return docN;
}

// Any mark other than 1 becomes 1, and 1 becomes 0. The change is stored at once; a row beyond the
// loaded journal is ignored.
void TGetSI::MarkInv(size_t row) {
  if (row >= Mag.size()) return;
  TRecInvZag& z = Mag[row];
  z.FlagWork = z.FlagWork == 1 ? 0 : 1;
  webStorage().SavePortalOrder(z);
}

// Only asks the portal to run its own synchronisation and notes the answer; no orders are read
// from this reply, so GetNewInv is still needed to fetch them.
void TGetSI::SincOrders() {
  note(QStringLiteral("*** Синхронизация заказов ***"));
  net::Form f;
  f.add("shcode", "0");
  const PortalReply r = post_.post(StServer, QStringLiteral("/oc-int/select-new-orders.php"), f);
  note(PortalPost::Line(r));
  if (r.ok) note(QStringLiteral("Ok"));
}

}  // namespace lmw::web
