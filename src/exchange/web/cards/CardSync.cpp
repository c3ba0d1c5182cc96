/*
 * Keeps the local journal of discount-card sales and the sales log in step with the card server,
 * and asks that server about cards and prices. Sending finds the records whose FlagLoad is clear,
 * posts them one by one and sets the flag on the reply "1". Fetching appends the server's sales
 * with the flag already set, and CheckSync clears it for sales the server does not list, so that
 * the next send repeats them. Requests go through post() or get(), which turn HTTP errors into a
 * CardReply. The files have other writers too, so a flag is changed as a single byte in place.
 */
#include "exchange/web/cards/CardSync.h"

#include <QDate>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/Rounding.h"
#include "base/text/StrUtils.h"
#include "common/Utilities.h"
#include "docs/cash/DisCard.h"
#include "exchange/web/post/ServicePost.h"
#include "model/journals/RecordsJournal.h"
#include "platform/fs/SharedAppend.h"
#include "platform/ini/IniFile.h"
#include "platform/net/HttpClient.h"
#include "platform/sys/Clock.h"
#include "shell/Config.h"
#include "shell/SendLog.h"
#include "exchange/web/cards/CardsFiles.h"

namespace lmw::web {

namespace {
const QString kIndex = QStringLiteral("/index.php");
const QString kRule = QString(43, QLatin1Char('='));

QString dateTimeText(TDateTime t) { return toQDateTime(t).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")); }
QString isoDateText(const QString& iso) {
  const QDate d = QDate::fromString(iso.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
  return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}
int32_t intOf(const QString& s, int32_t def = 0) {
  bool ok = false;
  // toInt also refuses fractions and values outside 32 bits, so "12.5" gives the default just as
  // empty text does.
  const int32_t v = s.trimmed().toInt(&ok);
  return ok ? v : def;
}
double realOf(const QString& s) {
  bool ok = false;
  const double v = s.trimmed().toDouble(&ok);
  return ok ? v : 0;
}
// Short lines are accepted: a field past the end reads as empty text, which intOf and realOf turn
// into their defaults.
QString part(const QStringList& parts, int i) { return i < parts.size() ? parts[i] : QString(); }

// The record at a position of a shared journal, read under the file's lock;
// false past the end.
template <class R>
bool readRecord(const QString& path, qint64 i, R& r) {
  const QByteArray b = fs::readShared(path, i * R::kSize, R::kSize);
  if (b.size() != R::kSize) return false;
  std::memcpy(r.data(), b.constData(), R::kSize);
  return true;
}
// Its flag of being sent rewritten in place under the same lock: the one
// byte, so nothing an append or another workstation wrote is overwritten.
void markRecord(const QString& path, qint64 i, int recordSize, int flagOffset, bool on) {
  fs::rewriteShared(path, i * recordSize + flagOffset, QByteArray(1, on ? '\1' : '\0'));
}
qint64 recordCount(const QString& path, int recordSize) {
  const QFileInfo fi(path);
  if (!fi.exists()) throw std::runtime_error(("Нет файла " + path).toStdString());
  return fi.size() / recordSize;
}
// The positions of the records not yet sent, found in one pass over the
// file; each is read again under the file's lock before it goes out.
template <class R>
std::vector<qint64> unsentRecords(const QString& path) {
  std::vector<qint64> out;
  recordCount(path, R::kSize);  // a missing journal is an error of the whole send
  TypedFile<R> f(path);
  f.open();
  struct Closer {
    TypedFile<R>& f;
    ~Closer() { f.close(); }
  } closer{f};
  f.forEach(0, f.count(), [&](const R& r, qint64 i) {
    if (!r.FlagLoad()) out.push_back(i);
  });
  return out;
}
// Byte offsets of FlagLoad inside a TDisSale and a TNklLog record. They have to follow the record
// layouts: markRecord writes at position * record size + offset without checking, so a wrong
// offset would overwrite another field.
constexpr int kDisSaleFlag = 218, kNklLogFlag = 258;
}  // namespace

double DisSaleDiscount(double sum, int32_t proc) {
  // The sum is what remains after the discount, so the discount is computed back from it: 900 at
  // 10 percent gives 900 * 10 / 90 = 100. At 100 percent the divisor would be zero, so the sum
  // itself is returned.
  if (proc == 100) return sum;
  return RoundDig(0, sum * proc / (100 - proc));
}

QString DisSaleKey(const TDisSale& r) {
  // CheckSync looks this text up among the keys the server lists, so the order of fields, the
  // separators and the truncated count must agree with the server's. Document 15, card 1001, code1
  // 77 and count 2.6 give "=15=", the date and time, then "=1001=77=2=".
  return QLatin1Char('=') + QString::number(r.docum()) + QLatin1Char('=') + QString::fromLatin1(FieldDateTime(r.dat())) +
         QLatin1Char('=') + QString::number(r.number()) + QLatin1Char('=') + r.code1() + QLatin1Char('=') +
         QString::number(static_cast<qint64>(std::trunc(r.count()))) + QLatin1Char('=');
}

net::Form DisSaleForm(const TDisSale& r) {
  ServiceForm f;
  f.action("insert_sale")
      .plain("number", r.number())
      .plain("typecard", r.typecard())
      .plain("docum", r.docum())
      .plain("dat", FieldDateTime(r.dat()))
      .text("code_shop", r.code_shop())
      .text("name", r.name())
      .text("code1", r.code1())
      .text("code2", r.code2())
      .plain("count", static_cast<int64_t>(std::trunc(r.count())))
      .plain("sum", FieldReal2(r.sum()))
      .plain("proc", r.proc());
  return f.form();
}

TDisSale DisSaleOfLine(const QString& line, TDateTime now) {
  const QStringList p = line.split(QLatin1Char(';'));
  TDisSale r;
  r.setID(intOf(part(p, 0)));
  r.setCode_shop(part(p, 1));
  r.setNumber(intOf(part(p, 2)));
  r.setTypecard(intOf(part(p, 3)));
  const QDateTime dt = QDateTime::fromString(part(p, 4).trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  // An unreadable time is replaced by the time of the fetch, one value shared by all lines of a
  // reply.
  r.setDat(dt.isValid() ? fromQDateTime(dt) : now);
  r.setDocum(intOf(part(p, 5)));
  r.setName(part(p, 6));
  r.setCode1(part(p, 7));
  r.setCode2(part(p, 8));
  r.setCount(realOf(part(p, 9)));
  r.setSum(realOf(part(p, 10)));
  r.setProc(intOf(part(p, 11)));
  // The sale came from the server, so it is marked as sent; otherwise SendJournal would post it
  // back.
  r.setFlagLoad(true);
  return r;
}

TCardStats CardStats(int32_t number) {
  TCardStats s;
  FlatStoreLocker lock(FlatLockRead);
  WithJournal<TDisSale>(fileTable().dissale, false, [&](TypedFile<TDisSale>& f) {
    f.forEach(0, f.count(), [&](const TDisSale& r, qint64) {
      // Sums of 1 or less, negative ones included, count neither as purchases nor towards the
      // totals.
      if (r.number() != number || r.sum() <= 1) return;
      ++s.count;
      s.sum += r.sum();
      s.discount += DisSaleDiscount(r.sum(), r.proc());
    });
  });
  return s;
}

QString FmtGroup2(double v) {
  // Two decimals are always present here, so the stripping of zeros stops at the point and 100.00
  // becomes 100, not 1.
  QString digits = QString::number(RoundDig(2, v), 'f', 2);
  while (digits.endsWith(QLatin1Char('0'))) digits.chop(1);
  if (digits.endsWith(QLatin1Char('.'))) digits.chop(1);
  const bool neg = digits.startsWith(QLatin1Char('-'));
  if (neg) digits.remove(0, 1);
  const int dot = digits.indexOf(QLatin1Char('.'));
  QString whole = dot < 0 ? digits : digits.left(dot);
  const QString frac = dot < 0 ? QString() : digits.mid(dot);
  if (whole == QLatin1String("0")) whole.clear();
  for (int i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, QLatin1Char(' '));
  return (neg ? QStringLiteral("-") : QString()) + whole + frac;
}

CardReply TCardSync::post(const QString& script, const net::Form& form) {
  CardReply r;
  try {
    // Just net::HttpError is turned into a reply; other exceptions pass to the caller. The body is
    // decoded from Windows-1251 whatever the status.
    const net::Response a = http_.post(net::serverUrl(GetDiscountServer(), script), form);
    r.status = a.status;
    r.text = cp::fromCp1251(a.body);
  } catch (const net::HttpError& e) {
    r.error = e.text();  // no trace of its own: the status decides
  }
  return r;
}

// Takes a complete address, unlike post(), so TestServers and StopBackup can reach a particular
// host regardless of the one GetDiscountServer() gives.
CardReply TCardSync::get(const QString& url) {
  CardReply r;
  try {
    const net::Response a = http_.get(url);
    r.status = a.status;
    r.text = cp::fromCp1251(a.body);
  } catch (const net::HttpError& e) {
    r.error = e.text();
  }
  return r;
}

void TCardSync::SendJournal(const Lines& out) {
  out(QStringLiteral("*** Начало синхронизации."));
  const QString path = fileTable().dissale.path;
  // No store lock is taken for the network traffic. The list of positions is a snapshot, which is
  // why each record is read and its flag tested again before posting.
  for (qint64 i : unsentRecords<TDisSale>(path)) {
    TDisSale r;
    if (!readRecord(path, i, r)) break;
    if (r.FlagLoad()) continue;
    const CardReply a = post(kIndex, DisSaleForm(r));
    if (!a.ok()) {
      out(CardServerError());
      // One failed request does not end the run: the flag stays clear and the record is tried
      // again at the next send.
      continue;
    }
    out(QString::number(r.number()) + QLatin1Char(' ') + QString::number(r.docum()) + QLatin1Char(' ') +
        dateTimeText(r.dat()));
    out(a.text);
    // Any other reply, even with a good status, leaves the sale unsent.
    if (a.text == QLatin1String("1")) markRecord(path, i, TDisSale::kSize, kDisSaleFlag, true);
  }
  out(QStringLiteral("*** Синхронизация завершена."));
}

void TCardSync::FetchJournal(int32_t maxID, const Lines& out) {
  out(QStringLiteral("*** Начало синхронизации."));
  ServiceForm f;
  f.action("load_sale").plain("maxid", maxID);
  const CardReply a = post(kIndex, f.form());
  if (a.ok()) {
    out(a.text);
    const TDateTime now = fromQDateTime(sys::clock().now());
    QByteArray all;
    for (const QString& line : a.text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")), Qt::SkipEmptyParts)) {
      const TDisSale r = DisSaleOfLine(line, now);
      // A line without a positive ID, such as a message in place of data, is left out.
      if (r.ID() > 0) all.append(reinterpret_cast<const char*>(r.data()), TDisSale::kSize);
    }
    // Taken after the request and the parsing, so other users of the store do not wait on the
    // network.
    FlatStoreLocker lock(FlatLockWrite);
    // The cash invoices of this workplace append beside it: whole records, under the file's lock.
    if (!all.isEmpty()) fs::appendShared(fileTable().dissale.path, all, TDisSale::kSize);
  } else {
    out(CardServerError());
  }
  out(QStringLiteral("*** Синхронизация завершена."));
  out(ServerLine());
}

bool TCardSync::CheckSync() {
  ServiceForm f;
  f.action("load_list_sale").text("sel_code_shop", globals().DiscountShopCode);
  const CardReply a = post(kIndex, f.form());
  if (!a.ok()) return false;
  // The reply "-" is not read as a key list; it ends the check with the flags left as they are.
  if (a.text == QLatin1String("-")) return true;
  const QStringList keys = CommaTextToList(a.text);
  const QSet<QString> held(keys.begin(), keys.end());
  const QString path = fileTable().dissale.path;
  FlatStoreLocker lock(FlatLockWrite);
  recordCount(path, TDisSale::kSize);
  std::vector<qint64> lost;
  WithJournal<TDisSale>(fileTable().dissale, false, [&](TypedFile<TDisSale>& f) {
    f.forEach(0, f.count(), [&](const TDisSale& r, qint64 i) {
      // A sale marked as sent whose key the server lacks is collected; clearing its flag below
      // makes the next SendJournal send it again. Unsent sales need no check.
      if (r.FlagLoad() && !held.contains(DisSaleKey(r))) lost.push_back(i);
    });
  });
  for (qint64 i : lost) markRecord(path, i, TDisSale::kSize, kDisSaleFlag, false);
  return true;
}

void TCardSync::SendLog(const Lines& out) {
  out(QStringLiteral("*** Начало отправки."));
  const QString path = fileTable().nkl_log.path;
  for (qint64 i : unsentRecords<TNklLog>(path)) {
    TNklLog r;
    if (!readRecord(path, i, r)) break;
    if (r.FlagLoad()) continue;
    const CardReply a = post(QStringLiteral("/save-nkl.php"), shell::NklLogForm(r, "3"));
    if (!a.ok()) {
      out(QStringLiteral("Ошибка соединения с сервером. Проверьте наличие соединения с интернетом."));
      continue;
    }
    out(r.UID() + QLatin1Char(' ') + r.Code1() + QLatin1Char(' ') + r.NameT());
    out(QStringLiteral("Ответ сервера: ") + a.text);
    if (a.text == QLatin1String("1")) markRecord(path, i, TNklLog::kSize, kNklLogFlag, true);
  }
  out(QStringLiteral("*** Отправка завершена."));
  out(ServerLine());
}

TCardSync::InfoResult TCardSync::InfoRequest(const QString& pattern) {
  InfoResult res;
  res.memo << QStringLiteral("*** Отправка запроса.");
  ServiceForm f;
  f.action("load_price_info").text("sub_str", pattern.trimmed().toUpper());
  const CardReply a = post(kIndex, f.form());
  if (a.ok()) {
    QStringList lines;
    if (a.text != QLatin1String("-"))
      lines = a.text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")), Qt::SkipEmptyParts);
    res.memo << QStringLiteral("Найдено ") + QString::number(lines.size()) + QStringLiteral(" строк.");
    if (lines.size() >= 30) res.memo << QStringLiteral("Показаны не все строки, уточните условия поиска.");
    if (lines.isEmpty()) res.memo << QStringLiteral("Найдено ноль строк, уточните условия поиска.");
    int k = 0;
    for (const QString& line : lines) {
      const QStringList p = line.split(QLatin1Char(';'));
      // A fifth field of "0" is shown as an empty cell: "A;B;C;D;0" as the first line gives 1, A,
      // B, C, D and a blank.
      const QString cut = part(p, 4).trimmed() == QLatin1String("0") ? QString() : part(p, 4);
      res.rows.push_back({QString::number(++k), part(p, 0), part(p, 1), part(p, 2), part(p, 3), cut});
    }
  } else {
    res.memo << CardServerError();
  }
  res.memo << QStringLiteral("*** Информация получена.");
  return res;
}

QStringList TCardSync::CardData(const QString& number, bool withStats, TDisCard& card) {
  QStringList out;
  // Reset first, so an empty number, a failed request or an unknown card does not leave the
  // previous card's data with the caller.
  card = TDisCard{};
  const QString num = number.trimmed();
  if (num.isEmpty()) return out;
  ServiceForm f;
  f.action("select").plain("number", cp::toCp1251(num));
  const CardReply a = post(kIndex, f.form());
  if (a.ok() && a.text != QLatin1String("-")) {
    const QStringList p = a.text.trimmed().split(QLatin1Char(';'));
    const auto date = [](const QString& s) {
      const QDate d = QDate::fromString(s.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
      // A missing or invalid date becomes 0 in the card, while the printed lines below use
      // isoDateText and show nothing for it.
      return d.isValid() ? fromQDate(d) : TDateTime(0);
    };
    card.ID = 0;
    card.number = intOf(num);
    card.data_activ = date(part(p, 1));
    // The left() limits here and below cap each text at a fixed number of characters, whatever the
    // server sends; the printed lines show the cut texts.
    card.code_shop = part(p, 2).left(10);
    card.status = intOf(part(p, 3));
    card.name1 = part(p, 4).left(50);
    card.name2 = part(p, 5).left(50);
    card.name3 = part(p, 6).left(50);
    card.sex = part(p, 7).left(3);
    card.date_birth = date(part(p, 8));
    card.tel_m = part(p, 9).left(50);
    card.adres = part(p, 10).left(200);
    card.email = part(p, 11).left(50);
    card.typecard = intOf(part(p, 12), 1);
    card.tel_h.clear();
    card.sum1 = card.sum2 = 0;
    card.proc_sale = 0;
    card.FlagLoad = false;
    out << kRule << QStringLiteral("* Владелец карты - ") + card.name1 + QLatin1Char(' ') + card.name2 +
                        QLatin1Char(' ') + card.name3
        << QStringLiteral("* Телефон - ") + card.tel_m << QStringLiteral("* Адрес - ") + card.adres
        << QStringLiteral("* День рождения - ") + isoDateText(part(p, 8))
        << QStringLiteral("* Электронаая почта - ") + card.email
        << QStringLiteral("* Дата активации - ") + isoDateText(part(p, 1))
        << QStringLiteral("* Точка выдачи - ") + card.code_shop
        << QStringLiteral("* Тип карты - ") + QString::number(card.typecard) << kRule;
  } else if (a.ok()) {
    out << QStringLiteral("Информация о дисконтной карте отсутствует.");
  } else {
    out << CardServerError();
  }
  // A second, separate request: the discount is asked for even when the card was not found or the
  // first request failed.
  ServiceForm s;
  s.action("info_sale_2020").plain("number", cp::toCp1251(num));
  const CardReply d = post(kIndex, s.form());
  if (d.ok()) {
    out << QStringLiteral("* Покупателю положена скидка - ") + part(d.text.trimmed().split(QLatin1Char(';')), 0) +
               QStringLiteral(" процентов.")
        << kRule;
  } else {
    CardServerMessage(CardServerError());
  }
  if (withStats) {
    // The statistics come from the local journal, not from the server, so they are given even when
    // both requests failed.
    const TCardStats st = CardStats(intOf(num));
    out << QStringLiteral("* Количество покупок - ") + QString::number(st.count)
        << QStringLiteral("* Сумма покупок - ") + FmtGroup2(st.sum)
        << QStringLiteral("* Сумма скидки - ") + FmtGroup2(st.discount) << kRule;
  }
  return out;
}

QString TCardSync::Block(const QString& number) {
  ServiceForm f;
  f.action("block").plain("number", cp::toCp1251(number.trimmed()));
  const CardReply a = post(kIndex, f.form());
  // The reply's text is not examined: the message confirms that the request went out, not that the
  // card is blocked.
  return a.ok() ? QStringLiteral("Запрос на блокировку отправлен.") : CardServerError();
}

QStringList TCardSync::Find(const QString& text) {
  const QString t = text.trimmed();
  // Shorter texts give an empty list without a request; a failed request gives a list with the
  // error text as its single entry.
  if (t.size() < 3) return {};
  ServiceForm f;
  f.action("find").text("number", t);
  const CardReply a = post(kIndex, f.form());
  if (!a.ok()) return {CardServerError()};
  return CommaTextToList(a.text.trimmed());
}

TServerTest TCardSync::TestServers() {
  TServerTest t;
  const Globals& g = globals();
  // Hosts are taken from the settings directly, so both servers are tested whichever is in use.
  const auto url = [](const QString& host, const char* path) {
    return QStringLiteral("http://") + host + QLatin1String(path);
  };
  CardReply a = get(url(g.DiscountServer, "/test.php"));
  t.lines << (a.ok() ? QStringLiteral("Основной сервер: ") + a.text : QStringLiteral("Основной сервер: ошибка доступа."));
  a = get(url(g.DiscountServerR, "/test.php"));
  t.lines << (a.ok() ? QStringLiteral("Резервный сервер: ") + a.text
                     : QStringLiteral("Резервный сервер: ошибка доступа."));
  a = get(url(g.DiscountServerR, "/control/bc-test.php"));
  if (a.ok()) {
    QString s = a.text;
    s.replace(QStringLiteral("Card"), QStringLiteral("Карты")).replace(QStringLiteral("Doc"), QStringLiteral("Продажи"));
    t.lines << s;
  } else {
    t.lines << QStringLiteral("Резервный сервер: ошибка доступа.");
  }
  // Stays true when the state cannot be read; a reply with the character 1 anywhere in it turns it
  // off.
  t.FlagWorkBC = true;
  a = get(url(g.DiscountServerR, "/control/cron-info.php"));
  if (!a.ok()) {
    t.lines << QStringLiteral("Резервное копироване: ошибка доступа.");
  } else if (a.text.contains(QLatin1Char('1'))) {
    t.lines << QStringLiteral("Резервное копирование: ОСТАНОВЛЕНО");
    t.FlagWorkBC = false;
  } else {
    t.lines << QStringLiteral("Резервное копирование: работает [") + a.text + QLatin1Char(']');
  }
  return t;
}

bool TCardSync::StopBackup() {
  return get(QStringLiteral("http://") + globals().DiscountServerR + QStringLiteral("/control/cron-stop.php")).ok();
}

void TCardSync::SetUseServerR(bool on) {
  // Set before the settings are written, so a failed write cannot undo the switch.
  globals().UseServerR = on;
  try {
    GlobalIni().writeBool(QStringLiteral("Discount"), QStringLiteral("UseServerR"), on);
  } catch (...) {
    // The switch holds for this run; the file keeps the old value.
  }
}

QString TCardSync::ServerLine() {
  return globals().UseServerR ? QStringLiteral("*** Резервный сервер.") : QStringLiteral("*** Основной сервер.");
}

}  // namespace lmw::web
