/*
 * Sums stock and sales by shop and goods name for goods whose names contain chosen marks, writes
 * them as rest.csv and sale.csv, and posts both files to a server. WriteDadezSet must run first:
 * SendDadezFiles takes no data from it directly but opens the files by name in the same export
 * folder. Both work through the MakerRun, which brings the settings in and carries the printed
 * text, file list, sent notes and sending error out. The comma text parser that cuts the mark list
 * also serves the report window.
 */
#include "exchange/makers/familyb/DadezSet.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>
#include <cmath>
#include <optional>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/text/StrUtils.h"
#include "clients/KlientDir.h"
#include "clients/KlientLookups.h"
#include "common/text/TextKeyMap.h"
#include "exchange/makers/engine/MakerDocLines.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/familyb/VodalisSet.h"
#include "platform/fs/Path.h"
#include "platform/net/HttpClient.h"
#include "shell/ParamRec.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::maker {

// Splits comma text in one pass; inside quotes separators are plain text and a doubled quote
// stands for one. Without blanksSplit, a b,"c,d", gives three items: a b, then c,d, then an empty
// one for the final comma. With it the same text gives a, b and c,d. Empty text gives an empty
// list either way.
QStringList StrictCommaTextToList(const QString& text, bool blanksSplit) {
  QStringList items;
  QString cur;
  bool quoted = false, any = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (quoted) {
      if (c == QLatin1Char('"')) {
        if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
          cur += c;
          ++i;
        } else {
          quoted = false;
        }
      } else {
        cur += c;
      }
    } else if (c == QLatin1Char('"')) {
      quoted = true;
      any = true;
    } else if (c == QLatin1Char(',') || (blanksSplit && c == QLatin1Char(' '))) {
      // When blanks split, a comma followed by a blank must not make an empty item, so an item
      // counts only if it has text or was opened by a quote; "" thus still gives an empty item.
      if (!blanksSplit || any || !cur.isEmpty()) items << cur;
      cur.clear();
      any = false;
    } else {
      cur += c;
      any = true;
    }
  }
  // The last item has no separator after it and is added here. A quote left open is accepted with
  // the text read so far.
  if (any || !cur.isEmpty() || (!blanksSplit && !items.isEmpty())) items << cur;
  return items;
}

// Names that differ only in asterisks become equal here, so their quantities fall into one row.
QString DadezName(const QString& name) { return TrimStrMode(name, 5).remove(QLatin1Char('*')); }

// One matching mark is enough, in any letter case. Blank marks are skipped because every name
// contains the empty string, which would let all goods through; with no marks at all nothing
// passes.
bool DadezMarkPasses(const QStringList& marks, const QString& name) {
  for (const QString& m : marks) {
    const QString t = m.trimmed();
    if (!t.isEmpty() && name.contains(t, Qt::CaseInsensitive)) return true;
  }
  return false;
}

// A kind other than week or month falls back to the daily path. Server S with rests and "неделя"
// gives S/rests/week/upload, and the result is cut to 255 characters.
QString DadezUploadUrl(const QString& server, const QString& kind, const QString& reportKind) {
  QString tail = QStringLiteral("/day/upload");
  if (reportKind == QStringLiteral("неделя")) tail = QStringLiteral("/week/upload");
  if (reportKind == QStringLiteral("месяц")) tail = QStringLiteral("/month/upload");
  return (server.trimmed() + QLatin1Char('/') + kind + tail).left(255);
}

namespace dadez_set {
namespace {

struct DadezRow {
  QString Shop, Name;
  double OstKol = 0, SaleKol = 0;
};
using Rows = TextKeyMap<DadezRow>;

// Finds the row for a shop and name or adds one with zero sums. Callers add to the returned
// reference at once, before another row can be inserted.
DadezRow& rowOf(Rows& rows, const QString& shop, const QString& name) {
  const QString key = (shop + name).left(255);
  if (DadezRow* r = rows.value(key)) return *r;
  return rows.add(key, DadezRow{shop, name}).first->second;
}

// Halves round away from zero, so 2.5 becomes 3 and -2.5 becomes -3. It is applied to finished
// sums: two lines of 0.4 give 0.8 and print as 1.
QString whole(double x) { return QString::number(static_cast<qint64>(std::round(x))); }
QString fullDay(TDateTime t) { return toQDate(t).toString(QStringLiteral("dd.MM.yyyy")); }
// A value of a ";" file without quoting: the separator and line ends go.
QString field(const QString& s) { return SemicolonField(s); }
// Appends a full width of underscores and then cuts, so short and long text both come out exactly
// width long: AB at width 5 is AB___.
QString padded(const QString& s, int width) { return (s + QString(width, QLatin1Char('_'))).left(width); }

// Replaces an existing file; an empty list leaves an empty file. A failed open or a short write
// throws with the path in the text.
void writeLines(const QString& path, const QStringList& lines, bool utf8) {
  QByteArray out;
  for (const QString& l : lines) out += (utf8 ? l.toUtf8() : cp::toCp1251(l)) + "\r\n";
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(out) != out.size())
    throw std::runtime_error(QStringLiteral("Не удалось записать файл %1").arg(path).toStdString());
}

}  // namespace
}  // namespace dadez_set

void WriteDadezSet(MakerRun& run) {
  using namespace dadez_set;
  MakerRepStorage& st = makerRepStorage();
  const TParamRec& p = CurParamRec();
  run.datb = EncodeDateSafe(p.db, p.mb, p.gb);
  run.date = ConditionsEndDate();
  const QStringList marks = StrictCommaTextToList(run.settings.value("NameTM"));
  // The shop of each account: its additional name, else its name.
  std::array<QString, 101> shName;
  TKlientDir& kl = KlientDir();
  for (int c = 0; c <= 100; ++c) {
    shName[size_t(c)] = DopNameKS(c).trimmed();
    if (shName[size_t(c)].isEmpty()) shName[size_t(c)] = kl.NameKS(c).trimmed();
  }
  // An account outside 0 to 100 gets an empty shop name instead of an index past the array.
  // Accounts with the same name share rows, since rows are keyed by name and not by number.
  auto shop = [&](int h) { return h >= 0 && h <= 100 ? shName[size_t(h)] : QString(); };
  Rows rest, sale;
  {
    // The optional lets the lock be taken conditionally yet outlive the if: it covers both walks
    // and is released at the end of this block, when rest and sale are filled.
    std::optional<FlatStoreLocker> lock;
    if (st.HoldsReadLock(*run.row)) lock.emplace(1);  // until the files are written
    if (run.progress) run.progress(0, 1, 1, 3);
    const int ks = std::min(globals().KSMax, 100);
    QString name;
    bool passes = false;
    // The walk has to give j = 0 first for each item, as name and passes are set there and reused
    // for its other accounts. It must also leave the item on false, because passes is not tested
    // again for later j.
    forEachStock(fileTable().baza.path, fileTable().b_kcc.path, [&](const Baz& b, int j, const Kcc& c) {
      if (j == 0) {
        name = DadezName(b.name());
        // The marks are looked for in the stored name, before DadezName changes it; the sales
        // below are tested the same way.
        passes = b.model() >= 1000 && DadezMarkPasses(marks, b.name());
        if (!passes) return false;
      }
      if (j > ks) return false;
      // Zero stock makes no row, but a row may still total 0, as when two accounts with one shop
      // name hold 5 and -5.
      if (c.kol() != 0) rowOf(rest, shop(j), name).OstKol += c.kol();
      return true;
    });
    if (run.progress) run.progress(0, 1, 2, 3);
    st.ForEachSaleHeadLine(run, [&](TDateTime, const Naklad_1& z, const Prihod_2& t) {
      if (!DadezMarkPasses(marks, t.name())) return;
      rowOf(sale, shop(z.h()), DadezName(t.name())).SaleKol += t.kol();
    });
  }
  const QString dir = fs::resolveNoCase(run.ExpDir());
  // The period's end is the day after the last one reported: an end on the 1st prints the last day
  // of the month before.
  const QString last = fullDay(run.date - 1), first = fullDay(run.datb);
  QStringList restLines, saleLines;
  for (const auto& [key, r] : rest) {
    restLines << QStringList{last, field(r.Name), whole(r.OstKol), field(r.Shop), field(r.Name), field(r.Shop)}.join(';');
    // run.notes gathers the stock lines for the moment; they are copied under their heading below,
    // cleared, and replaced by the whole printed text.
    run.notes << padded(r.Shop, 20) + QLatin1Char(' ') + padded(r.Name, 50) + QLatin1Char(' ') +
                     whole(r.OstKol).rightJustified(5);
  }
  QStringList printed = {QStringLiteral("Остатки"), QString()};
  printed << run.notes << QString() << QStringLiteral("Продажи") << QString();
  run.notes.clear();
  for (const auto& [key, r] : sale) {
    saleLines << QStringList{first, last, field(r.Name), whole(r.SaleKol), field(r.Shop), field(r.Name), field(r.Shop)}
                     .join(';');
    printed << padded(r.Shop, 20) + QLatin1Char(' ') + padded(r.Name, 50) + QLatin1Char(' ') +
                   whole(r.SaleKol).rightJustified(5);
  }
  printed << QString();
  run.notes = printed;
  // Written in Windows-1251 and handed over in UTF-8: the text is the same.
  const QString restPath = QDir(dir).absoluteFilePath(QStringLiteral("rest.csv"));
  const QString salePath = QDir(dir).absoluteFilePath(QStringLiteral("sale.csv"));
  writeLines(restPath, restLines, true);
  writeLines(salePath, saleLines, true);
  // Reached only if both writes returned without throwing, so a failed write leaves neither path
  // in the list.
  run.written << restPath << salePath;
}

// An operator's run sends only with the FlagSend setting on, while an unattended one sends
// regardless of it.
void SendDadezFiles(MakerRun& run) {
  using namespace dadez_set;
  if (run.settings.value("FlagSend") != QLatin1String("1") && !run.FlagAutoRep) return;
  const QString dir = fs::resolveNoCase(run.ExpDir());
  const QString server = run.settings.value("Server").trimmed();
  const QString kind = run.settings.value("Vid");
  const QByteArray key = run.settings.value("Key").trimmed().toUtf8();
  const bool replace = run.settings.value("Replace") == QLatin1String("1");
  struct Upload {
    const char* file;
    const char* path;
    QString ok, bad;
  };
  const Upload uploads[] = {
      {"rest.csv", "rests", QStringLiteral("Файл остатков отправлен на сервер."),
       QStringLiteral("Ошибка при отправке файла остатков на сервер.")},
      {"sale.csv", "sales", QStringLiteral("Файл продаж отправлен на сервер."),
       QStringLiteral("Ошибка при отправке файла продаж на сервер.")},
  };
  QStringList errors;
  for (const Upload& u : uploads) {
    const QString path = QDir(dir).absoluteFilePath(QString::fromLatin1(u.file));
    QFile f(path);
    // A file that is missing or cannot be opened is passed over with no note and no error, and the
    // other one is still tried.
    if (!QFileInfo::exists(path) || !f.open(QIODevice::ReadOnly)) continue;
    net::Form form;
    form.add("access_key", key);
    if (replace) form.add("replace", "true");
    form.addFile("data_file", QString::fromLatin1(u.file), f.readAll(), "application/octet-stream");
    QString status;
    int code = 0;
    // Caught for each file, so a failure with the first does not stop the second. The code then
    // stays 0 and the exception's text takes the place of the server's status.
    try {
      net::HttpClient http;
      const net::Response r = http.post(DadezUploadUrl(server, QString::fromLatin1(u.path), kind), form);
      code = r.status;
      status = QString::number(r.status) + QLatin1Char(' ') + QString::fromUtf8(r.reason).trimmed();
    } catch (const net::HttpError& e) {
      status = e.text();
    }
    // Only status 200 counts as sent; another success code such as 204 is reported as an error.
    if (code == 200)
      run.sentNotes << u.ok;
    else
      errors << u.bad + QStringLiteral("\n\rСообщение сервера\n\r") + status;
  }
  // With no errors the joined text is empty, which the report window takes as nothing to report.
  run.sendError = errors.join(QLatin1Char('\n'));
}

}  // namespace lmw::maker
