/*
 * Turns a scanned or typed card into a discount on an invoice and talks to the discount server
 * over HTTP. GetCardT first reduces the input to a number and a kind, TCardServer sends the
 * request, and the Parse functions split the semicolon-separated reply. DiscountSale then reprices
 * the selected goods and leaves the card number, percent and card type in the invoice header,
 * where SaveDiscount later picks them up for the card sale file. Dialogs are reached through
 * cardUiHooks(), and an unset hook acts like a cancelled dialog.
 */
#include "docs/cash/DisCard.h"

#include <QRandomGenerator>
#include <QUrl>
#include <cmath>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/Rounding.h"
#include "base/text/StrUtils.h"
#include "common/Utilities.h"
#include "common/StGCollect.h"
#include "docs/invoices/Nakl.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "model/journals/RecordsJournal.h"
#include "platform/fs/SharedAppend.h"
#include "platform/net/HttpClient.h"
#include "platform/sys/Clock.h"
#include "store/FileTable.h"

namespace lmw {

namespace {
// The two strings are paired by position, the same key in both layouts, and must keep equal length
// and order.
const QString kLatinKeys = QStringLiteral("QWERTYUIOPASDFGHJKLZXCVBNM");
const QString kCyrKeys = QStringLiteral("ЙЦУКЕНГШЩЗФЫВАПРОЛДЯЧСМИТЬ");

int toIntDef(const QString& s, int def) {
  bool ok = false;
  const int v = s.trimmed().toInt(&ok);
  return ok ? v : def;
}
}  // namespace

QString RussianLayoutOf(const QString& latin) {
  QString r = latin;
  for (QChar& c : r) {
    // The case is dropped: "card" and "CARD" both become "СФКВ". Characters that are not Latin
    // letters stay as they are.
    const int i = kLatinKeys.indexOf(c.toUpper());
    if (i >= 0) c = kCyrKeys[i];
  }
  return r;
}

// Rewrites text to the bare card or phone number and returns the card's kind. The typed prefixes
// are tried first, the magnetic stripe last; input that fits none of them comes back empty with
// kind 1.
int GetCardT(QString& text, int maxLen) {
  text = text.left(maxLen);
  // The length of 13 is the prefix plus ten characters of phone number.
  if (text.startsWith(QLatin1String("tel")) && text.trimmed().size() == 13) {
    text = text.mid(3, 10);
    return kCardPhone;
  }
  if (text.startsWith(QLatin1String("card"))) {
    const QString n = text.mid(4, 15);
    // "card123" gives "123". A rest that is no positive int, as in "card0", is not accepted and
    // falls through to the tests below.
    if (toIntDef(n, 0) > 0) {
      text = n;
      return kCardNumber;
    }
  }
  if (text.startsWith(QLatin1String("admin-card"))) {
    text = QStringLiteral("1000000");
    return kCardAdmin;
  }
  const QString marker = globals().DiscountCardMarker;
  // A reader types like a keyboard, so under the Russian layout the stripe arrives in Cyrillic.
  // The separators and the marker are turned back first, or the search for the first track below
  // would fail.
  text.replace(QStringLiteral("Ж"), QStringLiteral(";"));
  text.replace(QLatin1Char(','), QLatin1Char('?'));
  if (!marker.isEmpty()) text.replace(RussianLayoutOf(marker), marker);
  const QString track1 = QLatin1Char('%') + marker + QStringLiteral("?*");
  if (marker.isEmpty() || !text.contains(track1)) {
    text.clear();
    return 1;
  }
  text.remove(track1);
  if (!text.contains(QLatin1Char(';')) || !text.contains(QLatin1Char('?'))) return 1;
  // What is left starts with a semicolon, then seven digits of kind and seven of number:
  // ";00000020001234?" gives kind 2 and the text "1234". The trip through int drops the leading
  // zeros.
  const int kind = toIntDef(text.mid(1, 7), 1);
  text = QString::number(toIntDef(text.mid(8, 7), 0));
  return kind;
}

// Draws 0 to 9998 and pads to four digits, so 42 becomes "0042".
QString NewSmsCode() { return QString::asprintf("%4.4d", QRandomGenerator::system()->bounded(9999)); }

QString CardServerError() {
  return QStringLiteral("Ошибка соединения с сервером. Проверьте наличие соединения с интернет.");
}

void CardServerMessage(const QString& text) {
  ShowMessage({QStringLiteral("Сообщение !"), text, MsgIcon::Information});
}

// Encoding keeps characters such as & and = in a value from splitting the query.
QString CardQueryValue(const QString& v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); }

// ---- Requests ----

QString TCardServer::get(const QString& pathAndQuery) {
  // The last reply is wiped first, so after a connection error status is 0 and the body empty,
  // never those of an earlier request. Callers tell failure from an empty answer by the status.
  status_ = 0;
  body_.clear();
  error_.clear();
  try {
    const net::Response r = http_.get(net::serverUrl(GetDiscountServer(), pathAndQuery));
    status_ = r.status;
    // The server's text is in code page 1251, as are the card numbers sent by FindByNumber.
    body_ = cp::fromCp1251(r.body);
  } catch (const net::HttpError& e) {
    error_ = e.text();
  }
  return body_;
}

QString TCardServer::post(const QString& path, const net::Form& f) {
  status_ = 0;
  body_.clear();
  error_.clear();
  try {
    const net::Response r = http_.post(net::serverUrl(GetDiscountServer(), path), f);
    status_ = r.status;
    body_ = cp::fromCp1251(r.body);
  } catch (const net::HttpError& e) {
    error_ = e.text();
  }
  return body_;
}

namespace {
QString cardQuery(const char* action, const QString& card, bool byTel) {
  return QStringLiteral("/index.php?action=") + QLatin1String(action) + QStringLiteral("&number=") +
         CardQueryValue(card) + QStringLiteral("&tel=") + (byTel ? QLatin1Char('1') : QLatin1Char('0'));
}
QByteArray disCardDateText(TDateTime t) { return toQDate(t).toString(QStringLiteral("yyyy-MM-dd")).toLatin1(); }
QByteArray flag(bool b) { return b ? "1" : "0"; }

// The owner's fields are the same for a new card and for a changed one, so Activate and
// UpdateOwner share them.
void personal(net::Form& f, const TDisCard& r) {
  f.addText("name1", r.name1)
      .addText("name2", r.name2)
      .addText("name3", r.name3)
      .addText("sex", r.sex)
      .add("date_birth", disCardDateText(r.date_birth))
      .addText("tel_m", r.tel_m)
      .addText("email", r.email)
      .addText("adres", r.adres);
}
}  // namespace

int TCardServer::CardQuery(const QString& card, bool byTel) {
  // 0 stands both for a failed request and for a reply that is no number; status() tells them
  // apart.
  return toIntDef(get(cardQuery("info_2020", card, byTel)), 0);
}

QString TCardServer::CardData(const QString& card, bool byTel) { return get(cardQuery("select_2020", card, byTel)); }

QString TCardServer::CardDiscount(const QString& card, bool byTel) {
  return get(cardQuery("info_sale_2020", card, byTel));
}

bool TCardServer::Activate(const TDisCard& r, bool flag5, bool flag7, bool flag15) {
  net::Form f;
  f.add("action", "insert_2020")
      .add("number", QByteArray::number(r.number))
      .add("typecard", QByteArray::number(r.typecard))
      .add("data_activ", disCardDateText(r.data_activ))
      .addText("code_shop", r.code_shop);
  personal(f, r);
  f.add("flag5", flag(flag5)).add("flag7", flag(flag7)).add("flag15", flag(flag15));
  post(QStringLiteral("/index.php"), f);
  // Success means only that the server answered 200; the reply's text stays in the body.
  return status_ == 200;
}

bool TCardServer::UpdateOwner(const TDisCard& r, bool flagAdmin) {
  net::Form f;
  f.add("action", "update")
      .add("number", QByteArray::number(r.number))
      .add("data_activ", disCardDateText(r.data_activ))
      .addText("code_shop", globals().DiscountShopCode);
  personal(f, r);
  f.add("flag5", "0").add("flag_admin", flag(flagAdmin));
  post(QStringLiteral("/index.php"), f);
  return status_ == 200;
}

QString TCardServer::FindByOwner(const QString& fio) {
  net::Form f;
  f.add("action", "info_fio_2020").addText("fio", fio);
  return post(QStringLiteral("/index.php"), f).trimmed();
}

QString TCardServer::FindByNumber(const QString& number) {
  net::Form f;
  f.add("action", "info_num_2020").add("number", cp::toCp1251(number));
  return post(QStringLiteral("/index.php"), f).trimmed();
}

bool TCardServer::SendSms(const QString& tel, const QString& code, bool withAction) {
  net::Form f;
  if (withAction) f.add("action", "update");
  f.addText("tel", tel).add("code", code.toLatin1());
  post(QStringLiteral("/send-sms.php"), f);
  return status_ == 200;
}

int32_t TCardServer::NewVirtualCard() {
  const QString b = get(QStringLiteral("/get-virt-num.php?action=new_num"));
  // 0 means no card was given: the request failed or the reply is no number.
  return status_ == 200 ? toIntDef(b, 0) : 0;
}

// ---- Replies ----

namespace {
TDateTime replyDate(const QString& s) {
  const QDate d = QDate::fromString(s.trimmed(), QStringLiteral("yyyy-MM-dd"));
  // An empty or malformed date becomes the fixed default date, so the record never holds an
  // invalid one.
  return d.isValid() ? fromQDate(d) : kDateTime2000;
}
}  // namespace

void ParseCardData(const QString& reply, TDisCard& r, QString& infoBlock) {
  const QStringList f = reply.trimmed().split(QLatin1Char(';'));
  // A reply may be shorter than expected; missing fields read as empty and take the defaults
  // below.
  auto at = [&](int i) { return i < f.size() ? f[i] : QString(); };
  // Reset first, so nothing of a card shown earlier survives.
  r = TDisCard();
  r.number = toIntDef(at(0), 0);
  r.data_activ = replyDate(at(1));
  // The texts are cut to fixed lengths, and the fields are known by position alone, so the order
  // here must match the server's reply.
  r.code_shop = at(2).left(10);
  r.status = toIntDef(at(3), 0);
  r.name1 = at(4).left(50);
  r.name2 = at(5).left(50);
  r.name3 = at(6).left(50);
  r.sex = at(7).left(3);
  r.date_birth = replyDate(at(8));
  r.tel_m = at(9).left(50);
  r.adres = at(10).left(200);
  r.email = at(11).left(50);
  r.typecard = toIntDef(at(12), 1);
  infoBlock = at(13);
}

TCardSale ParseCardSale(const QString& reply) {
  const QStringList f = reply.trimmed().split(QLatin1Char(';'));
  auto at = [&](int i) { return i < f.size() ? f[i] : QString(); };
  TCardSale s;
  // Fields 3 and 4 are skipped: "10;Name;2;;;123;x" gives Proc 10, Type 2, Card "123" and Extra
  // "x". A percent that is no number counts as 0.
  s.Proc = toIntDef(at(0), 0);
  s.Name = at(1);
  s.Type = toIntDef(at(2), 1);
  s.Card = at(5).trimmed();
  s.Extra = at(6).trimmed().left(80);
  return s;
}

// ---- Discount of the goods ----

void DSale(TNakl& nk, int32_t Proc, bool toHundreds) {
  for (int i = 0; i < nk.StGBaza().Count(); ++i) {
    TBzElem* e = nk.BazaItem(i);
    if (!e || !e->KeySel) continue;
    // Goods whose opt2 is set and differs from p_c by more than a hundredth keep their price.
    if (e->b.opt2() != 0 && std::abs(e->b.opt2() - e->b.p_c()) > 0.01) continue;
    // The invoice can exclude goods through its own TestSA callback; without one nothing is
    // excluded here.
    if (nk.TestSA && nk.TestSA(*e) > 0) continue;
    // The price starts from p_c and not from the current CenSel, so applying a discount twice does
    // not compound it. 1990 at 10 percent is 1791 before rounding.
    e->CenSel = RoundDig(toHundreds ? -2 : -1, e->b.p_c() * (1 - Proc / 100.0));
  }
  nk.InfRefresh();
}

void DCen(TNakl& nk, int row, int32_t NewCen) {
  if (nk.StGBaza().Count() == 0) return;
  // Sets the one row given, whether or not it is selected, unlike DSale.
  if (TBzElem* e = nk.BazaItem(row)) e->CenSel = NewCen;
  nk.InfRefresh();
}

CardUiHooks& cardUiHooks() {
  static CardUiHooks h;
  return h;
}

namespace {
bool askHundreds() {
  return ShowMessage({QStringLiteral("Внимание"), QStringLiteral("Округлить до сотен рублей ?"), MsgIcon::Warning,
                      MsgButtons::YesNo, MsgResult::No}) == MsgResult::Yes;
}

// The administrator's discount or price (mode 0 percent, 1 price of the
// current line) with the header's card fields; false when nothing changed.
bool adminSale(TNakl& nk, int row, const QString& caption, const QString& card, const QString& prim2) {
  int mode = 0, value = 0;
  // Nothing in the invoice has been touched up to here, so a cancelled dialog or a value of zero
  // or less leaves it as it was.
  if (!cardUiHooks().selSale || !cardUiHooks().selSale(caption, mode, value)) return false;
  if (value <= 0) return false;
  nk.zn.setPrim(card.left(20));
  nk.zn.setPrim2(prim2.left(40));
  if (mode == 0) {
    DSale(nk, value, askHundreds());
    nk.zn.setDop_day_n(value);
  } else {
    DCen(nk, row, value);
    const double pc = nk.SummaB_p_c(), sel = nk.SummaB_sel();
    // A price set by hand is turned into the discount of all the selection: 2000 before and 1500
    // after gives 25. The fraction is cut off, and a zero base gives 100 to avoid the division.
    nk.zn.setDop_day_n(pc == 0 ? 100 : static_cast<int32_t>(std::trunc((pc - sel) / pc * 100)));
  }
  nk.zn.setDop_sf_n(toIntDef(card, 0));
  // An administrator's discount is marked with type 3 where a customer's card puts its own type.
  nk.zn.setBox_count(3);
  return true;
}
}  // namespace

void DiscountSale(TNakl& nk, net::HttpClient& http, int row) {
  QString text;
  bool admin = false;
  // A cancelled entry clears the text, which GetCardT leaves empty, so it ends in the message
  // about the missing number below.
  if (!cardUiHooks().entry || !cardUiHooks().entry(false, text, admin)) text.clear();
  const int kind = GetCardT(text, 255);
  // The administrator's card needs no server: the percent or price comes from the dialog.
  if (kind == kCardAdmin) {
    adminSale(nk, row, QStringLiteral("Скидка по карте администратора номер ") + text, text,
              QStringLiteral("Карта администратора номер ") + text);
    nk.ZagRefresh();
    return;
  }
  if (text.isEmpty()) {
    ShowMessage({QStringLiteral("Сообщение !"), QStringLiteral("Отсутствует информация о номере карты.")});
    return;
  }
  TCardServer server(http);
  const QString reply = server.CardDiscount(text, kind == kCardPhone);
  if (server.status() != 200) {
    CardServerMessage(CardServerError());
    return;
  }
  // A lone dash is the server's answer for a card without a discount.
  if (reply.trimmed() == QLatin1String("-")) {
    CardServerMessage(QStringLiteral("Информация о скидке отсутствует."));
    return;
  }
  const TCardSale s = ParseCardSale(reply);
  // Here the administrator sets the discount and the server's percent is not used, but the sale is
  // still booked on the customer's card. The extra text is stored only when the dialog was
  // confirmed.
  if (admin) {
    if (adminSale(nk, row, QStringLiteral("Скидка по карте администратора и накопление на карту ") + text, s.Card,
                  QStringLiteral("КА + карта ") + s.Card))
      nk.zn.setPrim3(s.Extra);
    nk.ZagRefresh();
    return;
  }
  // A negative percent ends silently; 0 goes on and still ties the card to the invoice.
  if (s.Proc < 0) return;
  CardServerMessage(QStringLiteral("Покупателю ") + s.Name + QStringLiteral(" положена скидка ") +
                    QString::number(s.Proc) + QStringLiteral("% ") + QStringLiteral("\r\n") +
                    QStringLiteral("Номер карты ") + s.Card);
  nk.zn.setPrim(s.Card.left(20));
  nk.zn.setPrim2(s.Name.left(40));
  DSale(nk, s.Proc, askHundreds());
  // SaveDiscount reads these three fields back as card number, percent and card type. A card
  // number that is no int is stored as 0.
  nk.zn.setDop_sf_n(toIntDef(s.Card, 0));
  nk.zn.setDop_day_n(s.Proc);
  nk.zn.setBox_count(s.Type);
  nk.zn.setPrim3(s.Extra);
  nk.ZagRefresh();
}

void DiscountCard(net::HttpClient& http) {
  QString text;
  bool admin = false;
  if (!cardUiHooks().entry || !cardUiHooks().entry(true, text, admin)) text.clear();
  const int kind = GetCardT(text, 255);
  if (kind == kCardAdmin) {
    CardServerMessage(QStringLiteral("Карта администратора номер ") + text);
    return;
  }
  if (text.isEmpty()) return;
  TCardServer server(http);
  const int status = server.CardQuery(text, kind == kCardPhone);
  // The status has to be tested before the card's state is used, as CardQuery gives 0 after a
  // failed request too.
  if (server.status() != 200) {
    CardServerMessage(CardServerError());
    return;
  }
  if (cardUiHooks().ownerWindow) cardUiHooks().ownerWindow(text, kind == kCardPhone, kind, status);
}

// ---- Card sale file ----

void SaveDiscount(TNakl& nk, bool FlagSave) {
  // Taken once, so all lines of the invoice carry the same time.
  const TDateTime now = fromQDateTime(sys::clock().now());
  QByteArray all;
  for (int i = 0; i < nk.StGBody().Count(); ++i) {
    const Prihod_2& t = nk.BodyItem(i)->tl;
    TDisSale r;
    r.setID(0);
    r.setNumber(nk.zn.dop_sf_n());
    r.setTypecard(nk.zn.box_count());
    r.setCode_shop(globals().DiscountShopCode);
    r.setDat(now);
    r.setDocum(nk.zn.n());
    r.setName(TrimStrMode(t.name(), 5));
    r.setCode1(QString::number(static_cast<qint64>(std::trunc(t.nn()))));
    r.setCode2(t.name6());
    // With FlagSave false the lines are added again with negative count and sum, and earlier
    // records stay: 3 pieces at 100 go in as 3 and 300, and come back out as -3 and -300.
    const double count = FlagSave ? t.kol() : -t.kol();
    r.setCount(count);
    r.setSum(count * t.czg());
    r.setProc(nk.zn.dop_day_n());
    r.setFlagLoad(false);
    // The record's bytes are written as they lie in memory, so the layout of TDisSale is the
    // file's format.
    all.append(reinterpret_cast<const char*>(&r), sizeof r);
  }
  // Several workstations add to the one file: whole records, under its lock.
  if (!all.isEmpty()) fs::appendShared(fileTable().dissale.path, all, static_cast<int>(sizeof(TDisSale)));
}

}  // namespace lmw
