#include "exchange/web/post/HubOst.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/CodePage.h"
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
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i == 0 && rows.has(0, QStringLiteral("last_time"))) {
      lastTime = rows.date(0, QStringLiteral("last_time"), fromQDateTime(sys::clock().now()));
      timed = true;
    }
    TRecTL r;
    r.Name1 = rows.name(i, QStringLiteral("name"));
    r.Kol1 = rows.real(i, QStringLiteral("kol"));
    r.Cen1 = rows.real(i, QStringLiteral("cen"));
    r.HasServer = true;
    out.push_back(r);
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
  const auto cell = [&](const QString& s, qsizetype w) {
    const QStringView v = QStringView(s).left(w);
    out += v;
    if (v.size() < w) out.resize(out.size() + w - v.size(), QLatin1Char(' '));
  };
  const auto num = [&](int w, double x) { AppendNumPoint(out, w, IsWholeNumber(x) ? 0 : 2, x); };
  out += QStringLiteral("Сравнение ассортимента ") + at.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
  endLine();
  endLine();
  out += QStringLiteral("(на сервере) Наименование").rightJustified(46) + QStringLiteral("Сумма").rightJustified(10) +
         QStringLiteral("Кол-во").rightJustified(8) + QStringLiteral("   ") +
         QStringLiteral("(на уч.счете) Наименование").rightJustified(46) +
         QStringLiteral("Сумма").rightJustified(10) + QStringLiteral("Кол-во").rightJustified(8);
  endLine();
  for (const TRecTL& r : rows) {
    cell(r.Name1, 45);
    out += QLatin1Char(' ');
    num(10, r.Cen1);
    num(8, r.Kol1);
    out += QLatin1String("   ");
    cell(r.Name2, 45);
    out += QLatin1Char(' ');
    num(10, r.Cen2);
    num(8, r.Kol2);
    endLine();
  }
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

TCompareResult THubOst::CompareOst(int32_t account, bool onlyDiffer, bool useAuto, const QString& reportFile) {
  TCompareResult res;
  std::vector<TRecTL> server;
  LoadOstOfServer(AccountShopCode(account), useAuto, server);
  // The server's rows of one name and price make one; an account's row
  // joins the row of its name and price, the server's or its own. Each row
  // keeps the key it was made with (the server's name and price, or the
  // account's), so the rows are found by key, not by a scan.
  std::vector<TRecTL>& rows = res.rows;
  std::unordered_map<QString, size_t> byKey;
  const auto keyOf = [](const QString& name, double cen) {
    // A price's bits stand for its text of 17 digits (each double has its
    // own); -0 and 0 are one price.
    const double c = cen == 0 ? 0.0 : cen;
    char16_t bits[4];
    std::memcpy(bits, &c, sizeof c);
    QString k = QStringView(name).trimmed().toString();
    k += QLatin1Char('\0');
    k.append(reinterpret_cast<const QChar*>(bits), 4);
    return k;
  };
  // Where a row of that key is, or a new row made by make; a price that is
  // no number matches nothing, as no comparison holds for it.
  const auto rowOf = [&](const QString& name, double cen, const auto& make) -> TRecTL& {
    if (std::isnan(cen)) {
      rows.push_back(make());
      return rows.back();
    }
    const auto [it, added] = byKey.try_emplace(keyOf(name, cen), rows.size());
    if (added) rows.push_back(make());
    return rows[it->second];
  };
  for (const TRecTL& s : server) {
    const size_t before = rows.size();
    TRecTL& r = rowOf(s.Name1, s.Cen1, [&] { return s; });
    if (rows.size() == before) r.Kol1 += s.Kol1;
  }
  for (const TOstLocal& l : webStorage().AccountStock(account)) {
    TRecTL& r = rowOf(l.name, l.cen, [] { return TRecTL(); });
    r.Name2 = l.name;
    r.Cen2 = l.cen;
    r.Kol2 += l.kol;
    r.HasLocal = true;
  }
  if (onlyDiffer)
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [](const TRecTL& r) {
                                return ostSameText(r.Name1, r.Name2) && r.Cen1 == r.Cen2 && r.Kol1 == r.Kol2;
                              }),
               rows.end());
  {
    // By the server's name followed by the account's, each joined once.
    std::vector<std::pair<QString, size_t>> keys;
    keys.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) keys.emplace_back(rows[i].Name1 + rows[i].Name2, i);
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TRecTL> sorted;
    sorted.reserve(rows.size());
    for (const auto& k : keys) sorted.push_back(std::move(rows[k.second]));
    rows = std::move(sorted);
  }
  for (const TRecTL& r : rows) {
    res.serverTotal += r.Kol1 * r.Cen1;
    res.localTotal += r.Kol2 * r.Cen2;
  }
  std::vector<qsizetype> ends;
  res.report = compareReportText(rows, res.serverTotal, res.localTotal, sys::clock().now(), &ends);
  if (!reportFile.isEmpty()) {
    // The same lines, each ended by "\r\n".
    QString text;
    text.reserve(res.report.size() + qsizetype(ends.size()) + 2);
    qsizetype from = 0;
    for (const qsizetype e : ends) {
      text += QStringView(res.report).mid(from, e - from);
      text += QLatin1String("\r\n");
      from = e + 1;
    }
    text += QStringView(res.report).mid(from);
    text += QLatin1String("\r\n");
    QSaveFile f(reportFile);
    if (f.open(QIODevice::WriteOnly)) {
      f.write(cp::toCp1251(text));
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
