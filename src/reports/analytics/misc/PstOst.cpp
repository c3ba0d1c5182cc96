/*
 * Sets the debt to suppliers against the purchase value of the stock, either per supplier or per
 * user-defined line. The storage's SQL side refills Suppliers, ModelSupplier and Stock, and the
 * Fill methods turn them into a grid without changing them. Receipts have to be read first: they
 * create the supplier entries, while the later debt steps only adjust entries that exist. Until a
 * Fill method turns the sign, a negative SumDolg means that the firm owes money.
 */
#include "reports/analytics/misc/PstOst.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "db/dm/Clients.h"
#include "db/dm/Goods.h"
#include "db/dm/Reports.h"
#include "db/QueryWalk.h"
#include "model/clients/KlientLookup.h"
#include "reports/analytics/AnalyticsStorage.h"

namespace lmw::reports {

QString TRepPstOst::SettingsPath() { return globals().DirCommon + QStringLiteral("/pst_ost.txt"); }

QStringList TRepPstOst::RichTextLines(const QByteArray& rtf) {
  // Text of the body: groups starting with a destination (\*, \fonttbl,
  // \colortbl, \stylesheet, \info, \pict) are skipped; \par and \line end
  // a line; \'hh is a Windows-1251 byte; \uN a character (its ANSI
  // substitute that follows is skipped).
  QStringList lines;
  // Text waits in two places: cur holds decoded characters, bytes the Windows-1251 run after them.
  // flush has to run before anything is appended to cur directly, or characters would change
  // order.
  QString cur;
  QByteArray bytes;
  auto flush = [&] {
    if (!bytes.isEmpty()) cur += cp::fromCp1251(bytes), bytes.clear();
  };
  // One flag per open group, plus one for the text outside groups. A new group inherits its
  // parent's flag, so groups nested in a skipped one stay skipped, and the closing brace restores
  // the outer state. The bottom flag is not popped, which keeps back() valid when there are too
  // many closing braces.
  std::vector<bool> skip{false};
  int skipChars = 0;
  const int n = int(rtf.size());
  for (int i = 0; i < n; ++i) {
    const char c = rtf[i];
    if (c == '{') {
      skip.push_back(skip.back());
    } else if (c == '}') {
      if (skip.size() > 1) skip.pop_back();
    } else if (c == '\\' && i + 1 < n) {
      const char d = rtf[i + 1];
      if (d == '\\' || d == '{' || d == '}') {
        if (!skip.back()) bytes += d;
        ++i;
      } else if (d == '\'' && i + 3 < n) {
        if (skipChars > 0)
          --skipChars;
        else if (!skip.back())
          bytes += char(rtf.mid(i + 2, 2).toInt(nullptr, 16));
        i += 3;
      } else if (d == '*') {
        skip.back() = true;
        ++i;
      } else {
        int j = i + 1;
        while (j < n && std::isalpha(uchar(rtf[j]))) ++j;
        const QByteArray word = rtf.mid(i + 1, j - i - 1);
        int k = j;
        // The number after a control word may carry a minus sign; without a number param becomes
        // 0.
        if (k < n && (rtf[k] == '-' || std::isdigit(uchar(rtf[k])))) {
          ++k;
          while (k < n && std::isdigit(uchar(rtf[k]))) ++k;
        }
        const int param = rtf.mid(j, k - j).toInt();
        // A single blank after a control word is its delimiter, not text; a second blank would be
        // kept.
        if (k < n && rtf[k] == ' ') ++k;
        // The loop's own ++i then lands on the first character after the control word.
        i = k - 1;
        if (word == "fonttbl" || word == "colortbl" || word == "stylesheet" || word == "info" || word == "pict")
          skip.back() = true;
        if (skip.back()) continue;
        if (word == "par" || word == "line") {
          flush();
          lines << cur;
          cur.clear();
        } else if (word == "tab") {
          bytes += '\t';
        } else if (word == "u") {
          flush();
          // RTF writes the code as a signed 16-bit number: -3999 stands for 61537.
          cur += QChar(char16_t(param < 0 ? param + 65536 : param));
          skipChars = 1;
        }
      }
    } else if (c == '\r' || c == '\n') {
      // Raw line breaks in the RTF source carry no meaning; only \par and \line end a text line.
      continue;
    } else if (!skip.back()) {
      if (skipChars > 0)
        --skipChars;
      else
        bytes += c;
    }
  }
  flush();
  // Keeps a last line that has no closing \par.
  if (!cur.isEmpty()) lines << cur;
  return lines;
}

QStringList TRepPstOst::LoadSettings() {
  QFile f(SettingsPath());
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = f.readAll();
  // The signature at the start of the file decides the format, as both kinds have the same name.
  if (bytes.startsWith("{\\rtf")) return RichTextLines(bytes);
  QStringList lines = cp::fromCp1251(bytes).split(QLatin1Char('\n'));
  // SaveSettings ends its lines with CR LF, so the split leaves a CR on them and an empty string
  // at the end. Both are removed, together with other empty lines at the end of the text.
  for (QString& l : lines) l.remove(QLatin1Char('\r'));
  while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

void TRepPstOst::SaveSettings(const QStringList& lines) {
  QByteArray bytes;
  for (const QString& l : lines) bytes += cp::toCp1251(l) + "\r\n";
  // QSaveFile replaces the old file only on a successful commit, so a failed write leaves the
  // previous settings in place.
  QSaveFile f(SettingsPath());
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
    throw std::runtime_error(QStringLiteral("Ошибка записи в файл %1").arg(SettingsPath()).toStdString());
}

// Creates the supplier's entry and assigns the sum instead of adding it, so it expects one total
// per supplier and has to precede the other steps. A second call for the same code would overwrite
// what was gathered.
void TRepPstOst::AddReceipts(int32_t kod, double sum) {
  TRecOstPrh& r = Suppliers[kod];
  r.Kod = kod;
  r.SumDolg = -sum;
}
// Like the steps below, it passes over a code without receipts; using operator[] here would add
// clients who are not suppliers.
void TRepPstOst::AddRevaluations(int32_t kod, double sum) {
  if (auto it = Suppliers.find(kod); it != Suppliers.end()) it->second.SumDolg -= sum;
}
void TRepPstOst::AddSales(int32_t kod, double sum) {
  if (auto it = Suppliers.find(kod); it != Suppliers.end()) it->second.SumDolg += sum;
}
void TRepPstOst::AddOpening(int32_t kod, double sum) {
  if (auto it = Suppliers.find(kod); it != Suppliers.end()) it->second.SumDolg += sum;
}
// Money paid by a supplier increases the debt to it, money paid to it reduces the debt. Example:
// receipts 1000, sales to the supplier 200 and payments to it 300 give -1000 + 200 + 300 = -500,
// shown as a debt of 500.
void TRepPstOst::AddMoney(int32_t payer, int32_t payee, double sum) {
  if (auto it = Suppliers.find(payer); it != Suppliers.end()) it->second.SumDolg -= sum;
  if (auto it = Suppliers.find(payee); it != Suppliers.end()) it->second.SumDolg += sum;
}

QString TRepPstOst::SumText(double x, bool zeroAsNought) {
  // Rounding comes before the zero test, so 0.4 counts as nothing and gives an empty text or "0".
  const double r = std::round(x);
  if (r == 0) return zeroAsNought ? QStringLiteral("0") : QString();
  return FmtKolZero(1, 0, QString(), r);
}

QString TRepPstOst::PercentText(double paid, double stock) {
  // Avoids a division by zero and leaves the cell blank when nothing is paid. Paid 300 out of a
  // stock of 800 gives 37.5.
  if (stock == 0 || paid == 0) return {};
  return FmtKolZero(1, 1, QString(), paid * 100 / stock);
}

namespace {

const char* const kHead[] = {"Поставщик", "Долг поставщику", "Товарный остаток", "Оплаченный остаток",
                             "Оплаченный остаток %"};

void startGrid(RepGrid& g, int rows, const QString& first) {
  // rows includes the heading row; cells are addressed by column first, then row.
  g.resize(rows, 6);
  g.fixedRows = 1;
  g.widthsPx = {70, 250, 100, 100, 100, 50};
  g.cell(0, 0) = first;
  for (int c = 0; c < 5; ++c) g.cell(c + 1, 0) = QString::fromUtf8(kHead[c]);
}

void putRow(RepGrid& g, int row, const QString& code, const QString& name, double debt, double stock, double paid,
            bool nought) {
  g.cell(0, row) = code;
  g.cell(1, row) = name;
  g.cell(2, row) = TRepPstOst::SumText(debt, nought);
  g.cell(3, row) = TRepPstOst::SumText(stock, nought);
  g.cell(4, row) = TRepPstOst::SumText(paid, nought);
  g.cell(5, row) = TRepPstOst::PercentText(paid, stock);
}

}  // namespace

void TRepPstOst::FillBySuppliers(RepGrid& g) const {
  // Works on a copy: the stock sums are added to SumOst, and a second call on the same data must
  // start from zero again.
  std::map<int32_t, TRecOstPrh> sup = Suppliers;
  double other = 0;
  for (const StockRow& s : Stock) {
    // Stock reaches a supplier only if its model has one and that supplier has an entry in
    // Suppliers; otherwise its value goes to the row of unknown suppliers.
    auto m = ModelSupplier.find(s.model);
    auto it = m == ModelSupplier.end() ? sup.end() : sup.find(m->second);
    if (it == sup.end())
      other += s.kol * s.zc;
    else
      it->second.SumOst += s.kol * s.zc;
  }
  std::vector<std::pair<QString, TRecOstPrh>> rows;
  for (auto& [kod, r] : sup) {
    // A supplier is left out, also from the totals, only when both sums are within 0.99 of zero; a
    // debt of 0.50 with a stock of 300 stays.
    if (std::fabs(r.SumDolg) <= 0.99 && std::fabs(r.SumOst) <= 0.99) continue;
    TRecOstPrh x = r;
    // The sign must be turned before BayOst is used: stock 800 and debt 500 leave 300 paid, while
    // a debt of 900 gives 0.
    x.SumDolg = -x.SumDolg;
    rows.emplace_back(NameKl(kod, false), x);
  }
  // The rows arrive in order of code, and the stable sort keeps that order among equal names.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
  });
  // Three extra rows: the heading, the unknown suppliers and the total.
  startGrid(g, int(rows.size()) + 3, QStringLiteral("Код"));
  double d = 0, o = 0, p = 0;
  int row = 1;
  for (const auto& [name, r] : rows) {
    putRow(g, row++, QString::number(r.Kod), name, r.SumDolg, r.SumOst, r.BayOst(), false);
    d += r.SumDolg, o += r.SumOst, p += r.BayOst();
  }
  // No debt is known for this stock, so its whole value counts as paid.
  putRow(g, row++, QString(), QStringLiteral("Прочие(неизвестные) поставщики"), 0, other, other, true);
  o += other, p += other;
  putRow(g, row, QString(), QStringLiteral("Итого "), d, o, p, true);
}

void TRepPstOst::FillBySettings(const QStringList& lines, RepGrid& g) const {
  std::map<QString, double> groups;
  // Groups and suppliers are keyed by text to match the codes in the lines directly. The match is
  // exact: "012" or a code with a blank beside it finds nothing.
  for (const StockRow& s : Stock) groups[QString::number(s.group)] += s.kol * s.zc;
  std::map<QString, double> sup;
  for (const auto& [kod, r] : Suppliers) sup[QString::number(kod)] = r.SumDolg;
  std::vector<std::pair<QString, TRecOstPrh>> rows;
  for (const QString& raw : lines) {
    const QString line = raw.trimmed();
    if (line.isEmpty()) continue;
    // "Milk=12;15=3" gives the name Milk, suppliers 12 and 15, and group 3. Missing parts read as
    // empty, so a line with only a name still gives a row of empty sums.
    const QStringList parts = (line + QLatin1Char('=')).split(QLatin1Char('='));
    TRecOstPrh r;
    // Subtracting turns the sign, so debts come out positive. A code named twice, in one line or
    // in two, is counted twice, also in the total.
    for (const QString& c : (parts.value(1) + QLatin1Char(';')).split(QLatin1Char(';')))
      if (auto it = sup.find(c); !c.isEmpty() && it != sup.end()) r.SumDolg -= it->second;
    for (const QString& c : (parts.value(2) + QLatin1Char(';')).split(QLatin1Char(';')))
      if (auto it = groups.find(c); !c.isEmpty() && it != groups.end()) r.SumOst += it->second;
    rows.emplace_back(parts.value(0), r);
  }
  startGrid(g, int(rows.size()) + 2, QString());
  double d = 0, o = 0, p = 0;
  int row = 1;
  for (const auto& [name, r] : rows) {
    putRow(g, row, QString::number(row), name, r.SumDolg, r.SumOst, r.BayOst(), false);
    ++row;
    d += r.SumDolg, o += r.SumOst, p += r.BayOst();
  }
  putRow(g, row, QString(), QStringLiteral("Итого "), d, o, p, true);
}

bool TRepPstOst::BuildBySuppliers(RepGrid& g) {
  if (!analyticsStorage().PstOst(*this, true)) return false;
  if (progress) progress(80);
  FillBySuppliers(g);
  return true;
}

bool TRepPstOst::BuildBySettings(const QStringList& lines, RepGrid& g) {
  if (!analyticsStorage().PstOst(*this, false)) return false;
  FillBySettings(lines, g);
  return true;
}

template <>
bool AnalyticsStorageSide<StoreSide::Sql>::PstOst(TRepPstOst& r, bool bySuppliers) {
  TDmReports& dm = DataModReports();
  // The passes add to these containers, so a repeated build has to start with them empty.
  r.Suppliers.clear();
  r.ModelSupplier.clear();
  r.Stock.clear();
  auto step = [&](int p) {
    if (r.progress) r.progress(p);
  };
  const QString kp = QStringLiteral("PZ_K_P");
  step(10);
  forEachRow(dm.SelectPrhAllOborot(), nullptr,
             [&](const fb::Query& q) { r.AddReceipts(q.asInt(kp), q.asDouble(QStringLiteral("SUM_PR"))); });
  step(20);
  forEachRow(dm.SelectRePrAllOborot(), nullptr,
             [&](const fb::Query& q) { r.AddRevaluations(q.asInt(kp), q.asDouble(QStringLiteral("SUM_REPR"))); });
  step(30);
  forEachRow(dm.SelectNklAllOborot(), nullptr, [&](const fb::Query& q) {
    r.AddSales(q.asInt(QStringLiteral("NZ_KOD")), q.asDouble(QStringLiteral("SUM_SALE")));
  });
  step(40);
  forEachRow(DataModClients().SelectInitDolg(1000), nullptr, [&](const fb::Query& q) {
    r.AddOpening(q.asInt(QStringLiteral("INIT_DOLG_KLIENT_ID")), q.asDouble(QStringLiteral("INIT_DOLG_SUM_R")));
  });
  step(50);
  forEachRow(dm.SelectBalansAllOborot(), nullptr, [&](const fb::Query& q) {
    r.AddMoney(q.asInt(QStringLiteral("BALANS_KODI")), q.asInt(QStringLiteral("BALANS_KODP")),
               q.asDouble(QStringLiteral("SUM_MONEY")));
  });
  // Only the report by supplier attributes stock through the goods model; the other one matches
  // stock by group and skips this query.
  if (bySuppliers) {
    step(60);
    forEachRow(dm.SelectModelPst(), nullptr, [&](const fb::Query& q) {
      r.ModelSupplier[q.asInt(QStringLiteral("MODEL"))] = q.asInt(QStringLiteral("KOD"));
    });
  }
  step(70);
  forEachRow(DataModGoods().SelectBazaFromRepWithCountAll(), nullptr, [&](const fb::Query& q) {
    r.Stock.push_back({q.asInt(QStringLiteral("BAZA_MODEL")), q.asInt(QStringLiteral("BAZA_S")),
                       q.asDouble(QStringLiteral("KOL")), q.asDouble(QStringLiteral("BAZA_Z_C"))});
  });
  return true;
}

}  // namespace lmw::reports
