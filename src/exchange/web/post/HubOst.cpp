#include "exchange/web/post/HubOst.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHashFunctions>
#include <QSaveFile>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "base/CodePage.h"
#include "base/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "exchange/web/WebStorage.h"
#include "exchange/web/post/HubDocOut.h"
#include "model/journals/RecordsJournal.h"
#include "platform/sys/Clock.h"

namespace lmw::web {

namespace {
const QString kOstScript = QStringLiteral("save-ost.php");
const QString kAvansScript = QStringLiteral("save-avans.php");

QString ostTempDir() { return globals().DirTemp.isEmpty() ? QDir::tempPath() : globals().DirTemp; }

// Numbers of the report: no decimals when whole, else two, with a point.
QString ostReportNum(int w, double x) { return FmtNumPoint(w, IsWholeNumber(x) ? 0 : 2, x); }

bool ostSameText(const QString& a, const QString& b) { return a.trimmed() == b.trimmed(); }
}  // namespace

QString THubOst::TempFile() { return QDir(ostTempDir()).filePath(QStringLiteral("ost.zz")); }

QString THubOst::ReportFile(const QString& componentName) {
  return QDir(ostTempDir()).filePath(QStringLiteral("TestTl_2018-") + componentName + QStringLiteral(".txt"));
}

bool THubOst::SendOstToSrever(bool flagAuto) {
  if (!ShopMode()) return false;
  const QString path = TempFile();
  try {
    note(QStringLiteral("Подготовка остатков для отправки на сервер."));
    if (!webStorage().WriteOstFile(path, globals().DiscountShopCode)) return false;
    note(QStringLiteral("Подготовка остатков завершена."));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray data = f.readAll();
    f.close();
    note(QStringLiteral("Начало отправки данных."));
    ServiceForm form;
    form.plain("file", "ost.zz")
        .action("save-ost")
        .text("shop_code", globals().DiscountShopCode.trimmed())
        .plain("flag_auto", FieldFlag(flagAuto))
        .text("build_num", globals().BuildNumber)
        .file("userfile", QStringLiteral("ost.zz"), data);
    // The post's own failure lines are not this send's: it says its own.
    const PostResult r = post_.post(kOstScript, form);
    note(r.ok ? QStringLiteral("Остатки отправлены на сервер.") : QStringLiteral("Ошибка при отправке остатков на сервер."));
    return r.ok;
  } catch (const std::exception& e) {
    // Unattended: no box; the protocol shows how far it came and why not on.
    note(QString::fromUtf8(e.what()));
    return false;
  }
}

bool THubOst::LoadOstOfServer(const QString& shopCode, bool flagAuto, std::vector<TRecTL>& out) {
  ServiceForm f;
  f.action("select_ost").text("shop_code", shopCode).plain("flag_auto", FieldFlag(flagAuto));
  RowReply rows;
  if (!post_.postRows(kOstScript, f, rows)) return false;
  if (rows.blank()) return true;
  TDateTime lastTime = 0;
  bool timed = false;
  const int name = rows.column(QStringLiteral("name"));
  const int kol = rows.column(QStringLiteral("kol"));
  const int cen = rows.column(QStringLiteral("cen"));
  out.reserve(out.size() + rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i == 0 && rows.has(0, QStringLiteral("last_time"))) {
      lastTime = rows.date(0, QStringLiteral("last_time"), fromQDateTime(sys::clock().now()));
      timed = true;
    }
    TRecTL& r = out.emplace_back();
    r.Name1 = rows.name(i, name);
    r.Kol1 = rows.real(i, kol);
    r.Cen1 = rows.real(i, cen);
    r.HasServer = true;
  }
  note(QStringLiteral("Данные успешно получены (4)."));
  if (timed)
    note(QStringLiteral("Дата и время данных на сервере ") +
         toQDateTime(lastTime).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
  return true;
}

namespace {
// The comparison's report built in one text, its lines parted by "\n"; where
// each line ends is kept (ends) so the file's "\r\n" text is the same lines.
QString compareReportText(const std::vector<TRecTL>& rows, double serverTotal, double localTotal, const QDateTime& at,
                          std::vector<qsizetype>* ends) {
  QString out;
  out.reserve(qsizetype(rows.size()) * 136 + 512);
  const auto endLine = [&] {
    if (ends) ends->push_back(out.size());
    out += QLatin1Char('\n');
  };
  out += QStringLiteral("Сравнение ассортимента ") + at.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
  endLine();
  endLine();
  out += QStringLiteral("(на сервере) Наименование").rightJustified(46) + QStringLiteral("Сумма").rightJustified(10) +
         QStringLiteral("Кол-во").rightJustified(8) + QStringLiteral("   ") +
         QStringLiteral("(на уч.счете) Наименование").rightJustified(46) +
         QStringLiteral("Сумма").rightJustified(10) + QStringLiteral("Кол-во").rightJustified(8);
  endLine();
  // The rows written in place into room made ahead: a row is 131 units
  // where its figures fit their widths, and each is made room for at its
  // widest on the exact path (two names of 45, four figures of 100).
  qsizetype len = out.size();
  const auto room = [&](qsizetype n) {
    if (len + n > out.size()) out.resize(std::max(len + n, out.size() * 2));
    return reinterpret_cast<char16_t*>(out.data()) + len;
  };
  // Each row is laid on blanks first, in one copy: the names and figures
  // are then written over them.
  static const std::u16string kBlanks(131, u' ');
  const auto cell = [](char16_t* p, const QString& s, qsizetype w) {
    std::memcpy(p, s.utf16(), sizeof(char16_t) * size_t(std::min(s.size(), w)));
    return p + w;
  };
  const QChar point = FmtSetPoint().DecimalSeparator;
  // A figure right-aligned in w; -1 where it leaves the exact formatter.
  const auto num = [point](char16_t* p, int w, double x) -> qsizetype {
    char16_t digits[100];
    int n;
    if (x == std::trunc(x) && std::fabs(x) < 9e15 && (x != 0 || !std::signbit(x))) {
      // A whole figure (most counts and prices) is its digits.
      char d[24];
      n = int(std::to_chars(d, d + sizeof d, static_cast<int64_t>(x)).ptr - d);
      std::copy_n(d, n, digits);
    } else {
      n = FixedDigitsInto(digits, IsWholeNumber(x) ? 0 : 2, x, point);
      if (n < 0) return -1;
    }
    const int pad = std::max(0, w - n);
    std::copy_n(digits, n, p + pad);
    return pad + n;
  };
  constexpr qsizetype kWidest = 2 * 45 + 5 + 4 * 100 + 1;
  const auto base = [&] { return reinterpret_cast<char16_t*>(out.data()); };
  for (const TRecTL& r : rows) {
    char16_t* p = room(kWidest);
    std::memcpy(p, kBlanks.data(), sizeof(char16_t) * kBlanks.size());
    const auto figure = [&](int w, double x) {
      const qsizetype n = num(p, w, x);
      if (n >= 0) {
        p += n;
      } else {
        // Beyond the exact formatter: the general text, room made for it.
        const QString t = ostReportNum(w, x);
        len = p - base();
        p = std::copy_n(reinterpret_cast<const char16_t*>(t.utf16()), t.size(), room(t.size() + kWidest));
      }
      // What follows lies on blanks again where a figure ran past its width.
      if (n != w) std::memcpy(p, kBlanks.data(), sizeof(char16_t) * kBlanks.size());
    };
    p = cell(p, r.Name1, 45) + 1;
    figure(10, r.Cen1);
    figure(8, r.Kol1);
    p = cell(p + 3, r.Name2, 45) + 1;
    figure(10, r.Cen2);
    figure(8, r.Kol2);
    len = p - base();
    if (ends) ends->push_back(len);
    *p = u'\n';
    ++len;
  }
  out.resize(len);
  endLine();
  out += QString(46, QLatin1Char(' ')) + ostReportNum(10, serverTotal) + QString(8, QLatin1Char(' ')) +
         QStringLiteral("   ") + QString(46, QLatin1Char(' ')) + ostReportNum(10, localTotal) +
         QString(8, QLatin1Char(' '));
  return out;
}
}  // namespace

QStringList CompareReportLines(const std::vector<TRecTL>& rows, double serverTotal, double localTotal,
                               const QDateTime& at) {
  std::vector<qsizetype> ends;
  const QString text = compareReportText(rows, serverTotal, localTotal, at, &ends);
  QStringList out;
  qsizetype from = 0;
  for (const qsizetype e : ends) {
    out << text.mid(from, e - from);
    from = e + 1;
  }
  out << text.mid(from);
  return out;
}

namespace {
// The rows of the comparison found by their key, a trimmed name and a price,
// through an open table of row numbers: the keys are views of the names they
// came from, so no text is made per row. A price's bits stand for its text of
// 17 digits (each double has its own); -0 and 0 are one price.
class OstRowKeys {
 public:
  explicit OstRowKeys(size_t rows) {
    size_t n = 16;
    while (n < 2 * rows) n <<= 1;
    slots_.assign(n, kNone);
    keys_.reserve(rows);
  }
  // The row of that key, or kNone after taking row as the key's new row.
  size_t findOrAdd(const QString& name, double cen, size_t row) {
    const double c = cen == 0 ? 0.0 : cen;
    uint64_t bits = 0;
    std::memcpy(&bits, &c, sizeof c);
    const QStringView n = QStringView(name).trimmed();
    const size_t h = qHash(n, size_t(bits * 0x9E3779B97F4A7C15ull));
    const size_t mask = slots_.size() - 1;
    for (size_t i = h & mask;; i = (i + 1) & mask) {
      if (slots_[i] == kNone) {
        slots_[i] = keys_.size();
        keys_.push_back({n, bits, row});
        return kNone;
      }
      const Key& k = keys_[slots_[i]];
      if (k.bits == bits && k.name == n) return k.row;
    }
  }
  static constexpr size_t kNone = ~size_t(0);

 private:
  struct Key {
    QStringView name;  // into a text that outlives the table
    uint64_t bits;
    size_t row;
  };
  std::vector<size_t> slots_;
  std::vector<Key> keys_;
};
}  // namespace

TCompareResult THubOst::CompareOst(int32_t account, bool onlyDiffer, bool useAuto, const QString& reportFile) {
  TCompareResult res;
  std::vector<TRecTL> server;
  LoadOstOfServer(AccountShopCode(account), useAuto, server);
  const std::vector<TOstLocal> local = webStorage().AccountStock(account);
  // The server's rows of one name and price make one; an account's row
  // joins the row of its name and price, the server's or its own. Each row
  // keeps the key it was made with (the server's name and price, or the
  // account's), found by key, not by a scan; a price that is no number
  // matches nothing, as no comparison holds for it.
  std::vector<TRecTL>& rows = res.rows;
  rows.reserve(server.size() + local.size());
  OstRowKeys keys(server.size() + local.size());
  const auto rowOf = [&](const QString& name, double cen) -> TRecTL* {
    if (std::isnan(cen)) return nullptr;
    const size_t at = keys.findOrAdd(name, cen, rows.size());
    return at == OstRowKeys::kNone ? nullptr : &rows[at];
  };
  for (const TRecTL& s : server) {
    if (TRecTL* r = rowOf(s.Name1, s.Cen1))
      r->Kol1 += s.Kol1;
    else
      rows.push_back(s);
  }
  for (const TOstLocal& l : local) {
    TRecTL* r = rowOf(l.name, l.cen);
    if (!r) r = &rows.emplace_back();
    r->Name2 = l.name;
    r->Cen2 = l.cen;
    r->Kol2 += l.kol;
    r->HasLocal = true;
  }
  if (onlyDiffer)
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [](const TRecTL& r) {
                                return ostSameText(r.Name1, r.Name2) && r.Cen1 == r.Cen2 && r.Kol1 == r.Kol2;
                              }),
               rows.end());
  {
    // By the server's name followed by the account's, each joined once: the
    // joined names lie in one text, compared as the joined texts were.
    QString joined;
    std::vector<std::pair<size_t, size_t>> at(rows.size());  // where each row's join starts, its length
    size_t total = 0;
    for (const TRecTL& r : rows) total += size_t(r.Name1.size() + r.Name2.size());
    joined.reserve(qsizetype(total));
    for (size_t i = 0; i < rows.size(); ++i) {
      at[i].first = size_t(joined.size());
      joined += rows[i].Name1;
      joined += rows[i].Name2;
      at[i].second = size_t(joined.size()) - at[i].first;
    }
    const QStringView all(joined);
    std::vector<size_t> order(rows.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      return all.mid(qsizetype(at[a].first), qsizetype(at[a].second))
                 .compare(all.mid(qsizetype(at[b].first), qsizetype(at[b].second))) < 0;
    });
    std::vector<TRecTL> sorted;
    sorted.reserve(rows.size());
    for (const size_t i : order) sorted.push_back(std::move(rows[i]));
    rows = std::move(sorted);
  }
  for (const TRecTL& r : rows) {
    res.serverTotal += r.Kol1 * r.Cen1;
    res.localTotal += r.Kol2 * r.Cen2;
  }
  std::vector<qsizetype> ends;
  res.report = compareReportText(rows, res.serverTotal, res.localTotal, sys::clock().now(), &ends);
  if (!reportFile.isEmpty()) {
    // The same lines, each ended by "\r\n", encoded straight from the report.
    QByteArray bytes(res.report.size() + qsizetype(ends.size()) + 2, Qt::Uninitialized);
    char* o = bytes.data();
    qsizetype from = 0;
    const auto put = [&](qsizetype to) {
      cp::toCp1251(QStringView(res.report).mid(from, to - from), o);
      o += to - from;
      *o++ = '\r';
      *o++ = '\n';
    };
    for (const qsizetype e : ends) {
      put(e);
      from = e + 1;
    }
    put(res.report.size());
    QSaveFile f(reportFile);
    if (f.open(QIODevice::WriteOnly)) {
      f.write(bytes);
      f.commit();
    }
  }
  return res;
}

bool THubOst::SendAvansToSrever() {
  if (!ShopMode()) return false;
  bool ok = true;
  try {
    const TDateTime moment = fromQDateTime(sys::clock().now());
    if (clearProtocol) clearProtocol();
    note(QStringLiteral("*** Начало отправки."));
    webStorage().ForEachAvans([&](const TRecAvans& a) {
      // Fewer than 30 whole days since its status: sent again on every run.
      if (std::trunc(std::fabs(moment - a.DatStatus())) >= 30) return true;
      ServiceForm f;
      f.action("insert_avans")
          .plain("Ind", int64_t(a.Ind()))
          .text("ID", a.ID())
          .text("SCode", a.SCode())
          .plain("FlagDel", FieldFlag(a.FlagDel()))
          .plain("DocDat", FieldDate(a.DocDat()))
          .text("NameT", a.NameT())
          .text("Fio", a.Fio())
          .text("Tel", a.Tel())
          .plain("FlagPrint", FieldFlag(a.FlagPrint()))
          .plain("FlagCheck", FieldFlag(a.FlagCheck()))
          .plain("DatPrint", FieldDateTime(a.DatPrint()))
          .plain("DatCheck", FieldDateTime(a.DatCheck()))
          .plain("Status", int64_t(a.Status()))
          .plain("DatStatus", FieldDateTime(a.DatStatus()))
          .plain("OperCode", int64_t(a.OperCode()))
          .plain("Kol", FieldReal2(a.Kol()))
          .plain("Sum1", FieldReal2(a.Sum1()))
          .plain("Sum2", FieldReal2(a.Sum2()))
          .plain("SumAvans", FieldReal2(a.SumAvans()))
          .plain("DatPost", FieldDate(a.DatPost()));
      ok = post_.post(kAvansScript, f).ok;  // a failure is written by the post
      return ok;
    });
    note(QStringLiteral("*** Отправка завершена."));
  } catch (const std::exception& e) {
    // The lock is given back; no box, the protocol tells the error.
    note(QString::fromUtf8(e.what()));
    return false;
  }
  return ok;
}

bool THubOst::LoadAvansOfServer() {
  const TDateTime moment = fromQDateTime(sys::clock().now());
  const TDateTime day = std::trunc(moment);
  ServiceForm f;
  f.action("select_avans").plain("begin_dat", FieldDate(moment - 30));
  RowReply rows;
  if (!post_.postRows(kAvansScript, f, rows)) return false;
  if (rows.blank()) return true;
  std::vector<TRecAvans> got;
  for (size_t i = 0; i < rows.size(); ++i) {
    auto in = [&](const char* n) { return int32_t(rows.integer(i, QString::fromLatin1(n))); };
    auto tx = [&](const char* n, int w) { return rows.text(i, QString::fromLatin1(n)).left(w); };
    auto re = [&](const char* n) { return rows.real(i, QString::fromLatin1(n)); };
    TRecAvans a;
    a.setInd(in("Ind"));
    a.setID(tx("ID", 50));
    a.setSCode(tx("SCode", 50));
    a.setFlagDel(in("FlagDel") == 1);
    a.setDocDat(std::trunc(rows.date(i, QStringLiteral("DocDat"), day)));
    a.setNameT(tx("NameT", 250));
    a.setFio(tx("Fio", 250));
    a.setTel(tx("Tel", 250));
    a.setFlagPrint(in("FlagPrint") == 1);
    a.setFlagCheck(in("FlagCheck") == 1);
    a.setStatus(in("Status"));
    a.setDatStatus(rows.date(i, QStringLiteral("DatStatus"), moment));
    a.setOperCode(in("OperCode"));
    a.setKol(re("Kol"));
    a.setSum1(re("Sum1"));
    a.setSum2(re("Sum2"));
    a.setSumAvans(re("SumAvans"));
    a.setDatPost(std::trunc(rows.date(i, QStringLiteral("DatPost"), day)));
    got.push_back(a);
  }
  // All or none; a refusal is told, so no received row goes unseen.
  if (!got.empty() && !webStorage().SaveAvans(got)) {
    note(QStringLiteral("Предоплаты не записаны (") + QString::number(got.size()) + QStringLiteral(" шт.)."));
    return false;
  }
  note(QStringLiteral("Данные успешно получены (1)."));
  return true;
}

}  // namespace lmw::web
