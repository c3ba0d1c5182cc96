/*
 * Compares two successive 28-day spans ending on a chosen day, as one HTML page per goods cluster
 * and one grid holding the rows of all the pages. CalcPanel and CalcRecommendations read the
 * document file pairs under a read lock, through panelWalk, into rows kept in text-keyed lists,
 * then group those rows by cluster. The shared writePages then calls the panel's PageOf for each
 * cluster met, and that call fills the grid and the page together. The lookup maps and cluster
 * groups point into the lists, so they are emptied along with them. The mail methods send the
 * pages listed by the last build, so a build comes first.
 */
#include "reports/dashboards/DashBoard3.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "common/office/SendMail.h"
#include "model/clients/KlientLookup.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Clock.h"
#include "reports/sales/SalesText.h"
#include "shell/Config.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

using namespace salestext;

namespace {

// The panels show sums and quantities with dnum0, percents and the recommended price with dnum1,
// and the other prices with dnum2.
QString dnum0(double x) { return FmtNumN(1, 0, x); }
QString dnum1(double x) { return FmtNumN(1, 1, x); }
QString dnum2(double x) { return FmtNumN(1, 2, x); }

QString panelDate(TDateTime t) {
  const TFormatSettings fs = DefaultFormatSettings();
  return FormatDateTimeSettings(fs.ShortDateFormat, t, fs);
}

QString arhPath(const char* folder, const char* name) {
  return fs::resolveNoCase(fs::joinPath(globals().DirBase, QString::fromLatin1(folder) + QLatin1Char('/') +
                                                               QString::fromLatin1(name)));
}

// An archive is read only when both its header file and its line file are there.
bool pairExists(const QString& z, const QString& t) { return QFileInfo::exists(z) && QFileInfo::exists(t); }

// The exchange sort of the panels: rows i < j swap when j's key is greater
// (falling) or smaller (rising); it decides the order of equal keys too. The
// keys are taken once, and the row at i with its key stays in registers
// through its pass: the same swaps over a plain array of numbers.
template <class T, class Before>
void panelExchangePasses(std::vector<T*>& v, std::vector<double>& k, Before before) {
  // Writing the bound as i + 1 < n keeps an empty list out of the loop; n - 1 would wrap round for
  // size_t. Equal keys may change places: falling over 1a, 1b, 2c swaps 2c with 1a and gives 2c,
  // 1b, 1a, so a library sort, stable or not, could put other rows among the ten shown.
  const size_t n = v.size();
  for (size_t i = 0; i + 1 < n; ++i) {
    double ki = k[i];
    T* vi = v[i];
    for (size_t j = i + 1; j < n; ++j)
      if (before(k[j], ki)) std::swap(ki, k[j]), std::swap(vi, v[j]);
    k[i] = ki, v[i] = vi;
  }
}
template <class T, class Key>
void panelExchangeSort(std::vector<T*>& v, Key key, bool falling) {
  // Each row's key is worked out once, and the passes move keys and pointers in step, so k[i]
  // stays the key of v[i].
  std::vector<double> k(v.size());
  for (size_t i = 0; i < v.size(); ++i) k[i] = key(*v[i]);
  if (falling) panelExchangePasses(v, k, [](double a, double b) { return a > b; });
  else panelExchangePasses(v, k, [](double a, double b) { return a < b; });
}

// Replaces any earlier file of that path. A failed opening or a short write throws, which ends the
// build at that page.
void writePanelPage(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
    throw std::runtime_error(QStringLiteral("Не удалось записать файл %1").arg(path).toStdString());
}

const QString kPanelHeadCell = QStringLiteral("      <th align=\"center\" ><b>%1</b></th>");

// The charset named here has to agree with the encoding PanelPageBytes uses. The table opened by
// the last line is closed by PageOf.
QStringList panelPageHead(const QDate& d, const QString& cluster) {
  return {QStringLiteral("<html>"), QStringLiteral("<head>"),
          QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">"),
          QStringLiteral("<meta http-equiv=\"Content-Language\" content=\"ru\">"), QStringLiteral("</head>"),
          QStringLiteral("<body>"),
          QStringLiteral("<p><b>Дата ") + panelDate(fromQDate(d)) + QStringLiteral("  Кластер ") + PanelHtml(cluster) +
              QStringLiteral("</b></p>"),
          QStringLiteral("  <table border=\"1\">")};
}

enum class PanelRowKind { Title, Green, Red };

// A row of a page: "<tr>", then its cells on one line closed by "</tr>".
void panelPageRow(QStringList& page, PanelRowKind kind, const QStringList& cells) {
  QString line;
  for (int c = 0; c < cells.size(); ++c) {
    // The text is escaped here and joined on after the arg call below, so a percent sign with a
    // digit in a goods name is not taken for a place marker.
    const QString t = PanelHtml(cells[c]);
    if (kind == PanelRowKind::Title)
      line += (c == 0 ? QStringLiteral("<td align=\"center\"><b>") : QStringLiteral("<td align=\"right\"><b>")) + t +
              QStringLiteral("</b></td>");
    else
      line += QStringLiteral("<td align=\"%1\" bgcolor=\"%2\">")
                  .arg(c == 0 ? QStringLiteral("left") : QStringLiteral("right"),
                       kind == PanelRowKind::Green ? QStringLiteral("SpringGreen") : QStringLiteral("OrangeRed")) +
              t + QStringLiteral("</td>");
  }
  page << QStringLiteral("<tr>") << line + QStringLiteral("</tr>");
}

}  // namespace

// ---- Days, clusters, pages ----

PanelDays PanelDays::of(const QDate& day) {
  // Both spans exclude their first bound and include their last: for 31 March 2024, a is 4
  // February and b is 3 March, giving 5 February to 3 March and 4 to 31 March. The integer
  // division finds the quarter's first month: August gives 7 / 3 * 3 + 1 = 7, July. Going back
  // three months from 31 May stops at the last day of February.
  PanelDays p;
  p.D = day;
  p.d = fromQDate(day);
  p.a = p.d - 56;
  p.b = p.d - 28;
  p.q = fromQDate(QDate(day.year(), (day.month() - 1) / 3 * 3 + 1, 1));
  p.m = fromQDate(day.addMonths(-3));  // Qt keeps the month's last day
  return p;
}

// Maps a line's group, counted from 1, to its cluster. A group or a cluster outside 1..200 becomes
// 0, so the result always lies in the 0..200 that writePages goes through.
int32_t LineCluster(int32_t s) {
  const int32_t c = s >= 1 && s <= 200 ? namedLists().ClusterOfGrup[size_t(s - 1)] : 0;
  return c >= 1 && c <= 200 ? c : 0;
}

QString PanelHtml(const QString& s) {
  // A name with "<" or "&" would otherwise break the table.
  QString out;
  // One pass over the source characters, so the ampersands brought in by the replacements are not
  // themselves replaced again.
  out.reserve(s.size());
  for (QChar c : s) {
    if (c == QLatin1Char('&')) out += QStringLiteral("&amp;");
    else if (c == QLatin1Char('<')) out += QStringLiteral("&lt;");
    else if (c == QLatin1Char('>')) out += QStringLiteral("&gt;");
    else out += c;
  }
  return out;
}

// Every line ends with CR LF, the last one too.
QByteArray PanelPageBytes(const QStringList& lines) {
  return cp::toCp1251(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// A panel given its own Settings reads and writes there; otherwise the program's common settings
// serve. Each panel keeps its keys under its own Section().
ini::IniFile& TDashPanel::ini() const { return Settings ? *Settings : GlobalIni(); }

void TDashPanel::LoadMail() { Mail = ini().readString(Section(), QStringLiteral("Mail"), QString()); }

void TDashPanel::SaveMail() const { ini().writeString(Section(), QStringLiteral("Mail"), Mail.trimmed()); }

// PageCluster takes the cluster back out of this name, so the two must change together. The name
// holds nothing but the cluster, so a later build writes over the page of the same cluster.
QString TDashPanel::PagePath(int cluster) {
  return fs::joinPath(globals().DirTemp, QStringLiteral("info.%1.html").arg(cluster));
}

// Takes what stands between the last two dots, at most 20 characters. A name with a single dot,
// such as info.html, leaves a base without a dot and gives an empty string.
QString TDashPanel::PageCluster(const QString& path) {
  const QString name = QFileInfo(path).fileName();            // info.12.html
  const QString base = name.left(std::max<qsizetype>(0, name.lastIndexOf(QLatin1Char('.'))));  // info.12
  const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? QString() : base.mid(dot + 1).left(20);
}

// Keeps the list sorted and free of repeats. The binary search relies on that order, so paths
// should enter the list only through here.
void TDashPanel::addFile(const QString& path) {
  auto it = std::lower_bound(ListFiles.begin(), ListFiles.end(), path, KeyTextOrder{});
  if (it == ListFiles.end() || *it != path) ListFiles.insert(it, path);
}

// Leaves the heading row and one empty row, the state growRow and the pages' row writers start
// from. The column count is taken from widthsPx before it is moved away.
void TDashPanel::resetGrid(std::vector<int> widthsPx, const QStringList& heads) {
  RowKinds.assign(2, 0);
  Grid.resize(2, int(widthsPx.size()));
  Grid.fixedRows = 1;
  Grid.widthsPx = std::move(widthsPx);
  for (int c = 0; c < Grid.cols && c < heads.size(); ++c) Grid.cell(c, 0) = heads[c];
}

// Marks the last row, which the caller has just filled, and appends a new empty one. The grid
// therefore always ends with a blank row, and RowKinds keeps one entry per grid row. Fill first,
// then grow: the other order would mark the wrong row.
void TDashPanel::growRow(char kind) {
  RowKinds.resize(size_t(Grid.rows) + 1, 0);
  RowKinds[size_t(Grid.rows) - 1] = kind;
  for (int c = 0; c < Grid.cols; ++c) Grid.texts.append(QString());
  ++Grid.rows;
}

// The grid is reset once and then collects the rows of every page, in rising order of cluster
// number. The two period headings are set after InitGrid, which leaves them blank.
void TDashPanel::writePages() {
  InitGrid();
  Grid.cell(1, 0) = periodText(1);
  Grid.cell(2, 0) = periodText(2);
  for (int32_t n = 0; n <= 200; ++n) {
    if (!Clusters.count(n)) continue;
    const QString path = PagePath(n);
    addFile(path);  // a page that fails stays listed, as the ones before it
    writePanelPage(path, PageOf(n));
  }
}

// The first day shown is one past the bound, since the spans exclude their start.
QString TDashPanel::periodText(int n) const {
  return n == 1 ? panelDate(days_.a + 1) + QStringLiteral(" - ") + panelDate(days_.b)
                : panelDate(days_.b + 1) + QStringLiteral(" - ") + panelDate(days_.d);
}

QString TDashPanel::clusterName(int32_t n) const { return ClusterNameStr(n); }

namespace {
// The time is taken once, so the subject and the body show the same moment.
MailContent panelMail(const TDashPanel& p) {
  const QString when = sys::clock().now().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
  return {p.SubjectText() + when, {p.BodyLine(), QStringLiteral("Дата и время : ") + when}};
}
}  // namespace

// One mail carries all the pages of the last build to the panel's common address.
MailOutcome TDashPanel::MailReport() const {
  QStringList files;
  for (const QString& f : ListFiles)
    if (!f.trimmed().isEmpty()) files << f;
  return SendMailContent(Mail.trimmed(), panelMail(*this), files, true);
}

// Sends each page in a mail of its own to the address under "Mail" plus the cluster, so
// info.12.html goes by the key Mail12. A page without an address is passed over and counts neither
// as sent nor as failed. A MailError is noted in failed and the loop goes on, so one bad address
// does not hold up the rest. New failures are added to whatever the caller's list already holds.
int TDashPanel::MailReportByCluster(QStringList& failed) const {
  int sent = 0;
  for (const QString& f : ListFiles) {
    const QString to = ini().readString(Section(), QStringLiteral("Mail") + PageCluster(f), QString()).trimmed();
    if (to.isEmpty()) continue;
    QStringList files;
    if (!f.trimmed().isEmpty()) files << f;
    try {
      if (SendMailContent(to, panelMail(*this), files, true) == MailOutcome::Sent) ++sent;
      else failed << QFileInfo(f).fileName() + QStringLiteral(": нет связи с почтовым сервером");
    } catch (const MailError& e) {
      failed << QFileInfo(f).fileName() + QStringLiteral(": ") + e.text();
    }
  }
  return sent;
}

// Works on a copy, so the grid on screen keeps its text. Headings and names lose only their outer
// blanks, because the blanks between their words must stay.
RepGrid CalcCells(const RepGrid& grid) {
  RepGrid g = grid;
  for (int r = 0; r < g.rows; ++r)
    for (int c = 0; c < g.cols; ++c) g.cell(c, r) = r == 0 || c == 0 ? g.cell(c, r).trimmed() : DelSpacesStr(g.cell(c, r));
  return g;
}

RepGrid TDashPanel::CalcGrid() const { return CalcCells(Grid); }

// ---- Panel (3) ----

TDashBoard3::TDashBoard3() { InitGrid(); }

// The text ends with a blank because panelMail joins the time straight onto it.
QString TDashBoard3::SubjectText() const { return QStringLiteral("Панель управления продажами - 3 "); }
QString TDashBoard3::BodyLine() const { return QStringLiteral("Панель управления продажами  - 3"); }

// The second and third headings stay empty here; writePages puts the period dates there once the
// day is known.
void TDashBoard3::InitGrid() {
  resetGrid({300, 120, 120, 150, 70},
            {QStringLiteral("Наименование"), QString(), QString(), QStringLiteral("Изменение руб."),
             QStringLiteral("Изменение %")});
}

namespace {
// The buyer takes the upper 32 bits and the cluster the lower: buyer 5 with cluster 12 gives 5 *
// 4294967296 + 12 = 21474836492. The unsigned cast keeps a negative lower part from spreading its
// sign over the buyer's bits.
int64_t buyerClusterKey(int32_t a, int32_t b) { return (int64_t(a) << 32) | uint32_t(b); }

// The row of key k; its list key and name are made only for a new row (most
// lines meet a row they made before).
template <class Key, class Name>
TRecDashB& panelRowOf(TextKeyMap<TRecDashB>& list, std::unordered_map<int64_t, TRecDashB*>& at, int64_t k,
                      const Key& key, int32_t kod, int32_t codeT, const Name& name) {
  if (auto it = at.find(k); it != at.end()) return *it->second;
  // The first line met for a key fixes the row's cluster and name; later lines only add to its
  // sums. The map keeps this address, so rows must stay where they are in the list for as long as
  // the map is in use.
  TRecDashB* r = &list.add(key(), TRecDashB::Create01(kod, codeT, TrimStrMode(name(), 5))).first->second;
  at.emplace(k, r);
  return *r;
}

void panelAddSums(TRecDashB& r, int period, double sale, double nac) {
  if (period == 1) r.SumSale1 += sale, r.SumNac1 += nac;
  else if (period == 2) r.SumSale2 += sale, r.SumNac2 += nac;
}
}  // namespace

// The header files are read header by header; a header counts when it has
// a number, is posted and saved whole, and its date lies in the pass's window.
template <class Head, class Fn>
static void panelWalk(const QString& z, const QString& t, const std::function<void(int, int)>& progress, int stage,
                 Fn fn) {
  // The gauge moves for every header, also those skipped below, because its total is worked out
  // from the file and not from the documents that count.
  HeaderGauge gauge(progress, z, Head::kSize, stage, 10);
  forEachDocumentView<Head>(z, t, [&](const Head& h, auto lines) {
    gauge.next();
    if (!counts(h)) return;
    fn(h, EncodeDateSafe(h.d(), h.m(), h.g()), lines);
  });
}

// Sums sales and markup per goods code. The quarter's first day divides the two sources: the
// current files give the days from it on, the archive the days before, so an invoice present in
// both counts once. For 10 February 2024 the days 17 to 31 December come from the archive, the
// rest from the current files.
void TDashBoard3::goodsPass(const QString& z, const QString& t, bool arch, int stage) {
  panelWalk<Naklad_1>(z, t, progress, stage, [&](const Naklad_1&, TDateTime dt, auto lines) {
    if (!(dt > days_.a && dt <= days_.d) || (arch ? dt >= days_.q : dt < days_.q)) return;
    const int p = days_.period(dt);
    for (const Prihod_2& l : lines()) {
      const int32_t cl = LineCluster(l.s());
      Clusters.insert(cl);
      const int32_t code = static_cast<int32_t>(std::trunc(l.nn()));
      TRecDashB& r = panelRowOf(
          ListRepT, atT_, code, [&] { return QString::number(code); }, cl, code, [&] { return l.name(); });
      // The markup is taken against cz: 10 pieces with czg 12 and cz 9 add 120 to the sale and 30
      // to the markup.
      const double kol = l.kol(), czg = l.czg(), cz = l.cz();
      panelAddSums(r, p, kol * czg, (czg - cz) * kol);
    }
  });
}

// The same lines and the same division of dates as goodsPass, but summed per buyer and cluster,
// since one buyer may buy from several clusters and needs a row on each of their pages. The row's
// Kod is the cluster and its CodeT the buyer.
void TDashBoard3::buyersPass(const QString& z, const QString& t, bool arch, int stage) {
  panelWalk<Naklad_1>(z, t, progress, stage, [&](const Naklad_1& h, TDateTime dt, auto lines) {
    if (!(dt > days_.a && dt <= days_.d) || (arch ? dt >= days_.q : dt < days_.q)) return;
    const int p = days_.period(dt);
    const int32_t kod = h.kod();
    for (const Prihod_2& l : lines()) {
      const int32_t cl = LineCluster(l.s());
      Clusters.insert(cl);
      TRecDashB& r = panelRowOf(
          ListRepKl, atKl_, buyerClusterKey(kod, cl), [&] { return QStringLiteral("%1=%2").arg(kod).arg(cl); }, cl,
          kod, [&] { return NameKl(kod, false); });
      const double kol = l.kol(), czg = l.czg(), cz = l.cz();
      panelAddSums(r, p, kol * czg, (czg - cz) * kol);
    }
  });
}

// Reads receipts of the second span only. The first-span column stays unfilled here: section works
// it out from KolPrh and the last earlier price.
void TDashBoard3::purchasePass(const QString& z, const QString& t, bool arch, int stage) {
  panelWalk<Prihod_1>(z, t, progress, stage, [&](const Prihod_1&, TDateTime dt, auto lines) {
    if (!(dt > days_.b && dt <= days_.d) || (arch ? dt >= days_.q : dt < days_.q)) return;
    for (const Prihod_2& l : lines()) {
      const int32_t cl = LineCluster(l.s());
      Clusters.insert(cl);
      const int32_t code = static_cast<int32_t>(std::trunc(l.nn()));
      TRecDashB& r = panelRowOf(
          ListRepPrh, atPrh_, code, [&] { return QString::number(code); }, cl, code, [&] { return l.name(); });
      const double kol = l.kol(), cen = l.cen(), cz = l.cz();
      r.SumSale2 += cz * kol;
      r.SumNac2 += (cen - cz) * kol;
      r.KolPrh += kol;
    }
  });
}

// Finds the latest earlier price, after m and up to b, of goods bought in the second span. It
// looks codes up in atPrh_ and makes no rows, so both purchase passes must come before it. There
// is no division by quarter: a latest date is kept, not a sum, so meeting a receipt twice changes
// nothing. Lines without a positive quantity give no price.
void TDashBoard3::lastPricePass(const QString& z, const QString& t, int stage) {
  panelWalk<Prihod_1>(z, t, progress, stage, [&](const Prihod_1&, TDateTime dt, auto lines) {
    if (!(dt > days_.m && dt <= days_.b)) return;
    for (const Prihod_2& l : lines()) {
      if (!(l.kol() > 0)) continue;
      auto it = atPrh_.find(static_cast<int32_t>(std::trunc(l.nn())));
      if (it == atPrh_.end()) continue;
      // Of several receipts of the latest date the first one read gives the price.
      if (dt > it->second->LastDat) {
        it->second->LastDat = dt;
        it->second->LastCen = l.cz();
      }
    }
  });
}

void TDashBoard3::CalcPanel() {
  days_ = PanelDays::of(D);
  ListRepT = TextKeyMap<TRecDashB>();
  ListRepKl = TextKeyMap<TRecDashB>();
  ListRepPrh = TextKeyMap<TRecDashB>();
  atT_.clear(), atKl_.clear(), atPrh_.clear();
  for (auto& b : byCluster_) b.clear();  // they point into the lists just emptied
  ListFiles.clear();
  Clusters.clear();
  {
    ProgressHide hide{progress};
    FlatStoreLocker lock(FlatLockRead);
    const FileTable& ft = fileTable();
    const QString nz = arhPath("ArhNkl", "nz_a.dat"), nt = arhPath("ArhNkl", "nt_a.dat");
    const QString pz = arhPath("ArhPrh", "pz_a.dat"), pt = arhPath("ArhPrh", "pt_a.dat");
    // The sales archive is opened only when the first span begins before the quarter. The receipts
    // archive has no such test, because the search for earlier prices goes back three months,
    // which always reaches into the previous quarter.
    const bool salesArchive = pairExists(nz, nt) && days_.a < days_.q, buyArchive = pairExists(pz, pt);
    goodsPass(ft.nz_a.path, ft.nt_a.path, false, 1);
    if (salesArchive) goodsPass(nz, nt, true, 2);
    buyersPass(ft.nz_a.path, ft.nt_a.path, false, 3);
    if (salesArchive) buyersPass(nz, nt, true, 4);
    purchasePass(ft.pz_a.path, ft.pt_a.path, false, 6);
    if (buyArchive) purchasePass(pz, pt, true, 7);
    lastPricePass(ft.pz_a.path, ft.pt_a.path, 8);
    if (buyArchive) lastPricePass(pz, pt, 9);
  }
  // Grouping waits until all the rows exist. The places are 0 goods, 1 buyers and 2 purchases, as
  // section expects. Rows enter each group in list order, which is where the exchange sort starts
  // from and so bears on the order of equal keys.
  TextKeyMap<TRecDashB>* lists[3] = {&ListRepT, &ListRepKl, &ListRepPrh};
  for (int i = 0; i < 3; ++i)
    for (auto& [key, r] : *lists[i]) byCluster_[i][r.Kod].push_back(&r);
  rowsLooked_ = 0;
  writePages();
}

// Also appends the page's rows to the grid, so a second call for the same cluster would show them
// there twice.
QByteArray TDashBoard3::PageOf(int32_t n) {
  QStringList page = panelPageHead(D, clusterName(n));
  for (int what = 0; what < 4; ++what) section(n, what, page);
  page << QStringLiteral("  </table>") << QStringLiteral("</body>") << QStringLiteral("</html>");
  return PanelPageBytes(page);
}

// Sections: 0 goods sales, 1 buyer sales, 2 goods markup, 3 purchases.
void TDashBoard3::section(int32_t n, int what, QStringList& page) {
  static const char16_t* titles[] = {u"Продажи (товары) ", u"Продажи (клиенты) ", u"Наценка (товары) ",
                                     u"Закупка (товары) "};
  std::vector<TRecDashB*> rows;
  // Goods sales and goods markup share the first group. A cluster may have no rows in a group; the
  // section then shows its title row with zero sums.
  const auto& byCluster = byCluster_[what == 1 ? 1 : what == 3 ? 2 : 0];
  if (const auto at = byCluster.find(n); at != byCluster.end()) {
    rowsLooked_ += int64_t(at->second.size());
    for (TRecDashB* r : at->second) {
      if (what == 3) {
        // Prices the bought quantity at the last earlier price, to stand beside what was really
        // paid: 10 pieces bought at 12 with an earlier price of 10 give 100 against 120. Goods
        // without an earlier price have nothing to compare with and are left out of the rows and
        // of the total.
        r->SumSale1 = r->KolPrh * r->LastCen;
        if (!(r->SumSale1 > 0)) continue;
      }
      rows.push_back(r);
    }
  }
  const bool nac = what == 2;
  // Sales and markup run from the greatest change down, purchases from the smallest up, so the
  // green rows of the purchases are those with the lowest change in cost.
  if (nac) panelExchangeSort(rows, [](const TRecDashB& r) { return r.DeltaNac(); }, true);
  else panelExchangeSort(rows, [](const TRecDashB& r) { return r.DeltaSale(); }, what != 3);

  page << QStringLiteral("    <tr>") << kPanelHeadCell.arg(QStringLiteral("Наименование"))
       << kPanelHeadCell.arg(what == 3 ? QStringLiteral(" - ") : periodText(1)) << kPanelHeadCell.arg(periodText(2))
       << kPanelHeadCell.arg(QStringLiteral("Изменение(руб.)")) << kPanelHeadCell.arg(QStringLiteral("Изменение(%)"))
       << QStringLiteral("     </tr>");

  auto cells = [&](const TRecDashB& r, const QString& name) {
    return nac ? QStringList{name, dnum0(r.SumNac1), dnum0(r.SumNac2), dnum0(r.DeltaNac()), dnum1(r.DeltaProcNac())}
               : QStringList{name, dnum0(r.SumSale1), dnum0(r.SumSale2), dnum0(r.DeltaSale()), dnum1(r.DeltaProcSale())};
  };
  // Writes one row to both outputs, the grid's blank last row and the page, so that they stay
  // alike.
  auto put = [&](PanelRowKind kind, const QStringList& c) {
    const int row = Grid.rows - 1;
    for (int i = 0; i < 5; ++i) Grid.cell(i, row) = c[i];
    growRow(kind == PanelRowKind::Title ? 'T' : kind == PanelRowKind::Green ? 'G' : 'R');
    panelPageRow(page, kind, c);
  };
  // Adds up all the kept rows, not just the ones shown. The changes and percents of the title row
  // then come from these totals, as percents cannot be added.
  TRecDashB total;
  for (const TRecDashB* r : rows) {
    total.SumSale1 += r->SumSale1, total.SumSale2 += r->SumSale2;
    total.SumNac1 += r->SumNac1, total.SumNac2 += r->SumNac2;
  }
  put(PanelRowKind::Title, cells(total, QString::fromUtf16(titles[what]) + clusterName(n)));
  const int cnt = int(rows.size());
  // The colour follows the place in the sort, not the sign of the change. With no rows the bound
  // is -1 and nothing is written, which is why cnt is a signed int.
  for (int i = 0; i <= std::min(cnt - 1, 9); ++i) put(PanelRowKind::Green, cells(*rows[size_t(i)], rows[size_t(i)]->Name));
  // Starting no earlier than place 10 keeps a row from appearing in both colours: 15 rows give
  // 0..9 green and 10..14 red, while 30 rows give 0..9 and 20..29, with the middle ten left out.
  for (int i = std::max(cnt - 10, 10); i < cnt; ++i) put(PanelRowKind::Red, cells(*rows[size_t(i)], rows[size_t(i)]->Name));
}

// ---- The price-change recommendations ----

TDashBoard4::TDashBoard4() { InitGrid(); }

QString TDashBoard4::SubjectText() const { return QStringLiteral("Рекомендации по изменению цен "); }
QString TDashBoard4::BodyLine() const { return QStringLiteral("Рекомендации по изменению цен "); }

void TDashBoard4::InitGrid() {
  resetGrid({300, 100, 100, 100, 70, 100, 80, 80, 80, 80, 80},
            {QStringLiteral("Наименование"), QString(), QString(), QStringLiteral("Изменение(кол-во)"),
             QStringLiteral("Изменение %"), QStringLiteral("Остаток(кол-во)"), QStringLiteral("Цена"),
             QStringLiteral("Мин.цена"), QStringLiteral("Макс.цена"), QStringLiteral("Средняя цена"),
             QStringLiteral("Рекоменд.цена")});
}

// Gathers quantity and value per goods code for each span, at the line's price cen. The lowest and
// highest prices are taken over the lines of both spans together.
void TDashBoard4::salesPass(const QString& z, const QString& t, bool arch, int stage) {
  panelWalk<Naklad_1>(z, t, progress, stage, [&](const Naklad_1&, TDateTime dt, auto lines) {
    if (!(dt > days_.a && dt <= days_.d) || (arch && dt >= days_.q)) return;
    const int p = days_.period(dt);
    for (const Prihod_2& l : lines()) {
      const int32_t cl = LineCluster(l.s());
      Clusters.insert(cl);
      const int32_t code = static_cast<int32_t>(std::trunc(l.nn()));
      const double kol = l.kol(), cen = l.cen();
      TRecScript* r;
      if (auto it = at_.find(code); it != at_.end()) {
        r = it->second;
      } else {
        r = &ListRepT.add(QString::number(code), TRecScript::Create01(cl, code, TrimStrMode(l.name(), 5), cen))
                 .first->second;
        at_.emplace(code, r);
      }
      r->MinCen = std::min(r->MinCen, cen);
      r->MaxCen = std::max(r->MaxCen, cen);
      if (p == 1) r->Kol1 += kol, r->Sum1 += kol * cen;
      else if (p == 2) r->Kol2 += kol, r->Sum2 += kol * cen;
    }
  });
}

void TDashBoard4::CalcRecommendations() {
  days_ = PanelDays::of(D);
  ListRepT = TextKeyMap<TRecScript>();
  at_.clear();
  byCluster_.clear();  // it points into the list just emptied
  ListBaza.clear();
  ListFiles.clear();
  Clusters.clear();
  {
    ProgressHide hide{progress};
    FlatStoreLocker lock(FlatLockRead);
    const FileTable& ft = fileTable();
    const QString nz = arhPath("ArhNkl", "nz_a.dat"), nt = arhPath("ArhNkl", "nt_a.dat");
    salesPass(ft.nz_a.path, ft.nt_a.path, false, 1);
    if (pairExists(nz, nt) && days_.a < days_.q) salesPass(nz, nt, true, 3);
    // The catalogue from its last card to its first: the stock of every card
    // of a code, the prices of the first card in the file with stock (of the
    // last card when none has any).
    std::vector<std::pair<int32_t, BazaItem>> cards;
    forEachStock(ft.baza.path, ft.b_kcc.path, [&](const Baz& b, int j, const Kcc& k) {
      // A card may have several stock records; the first, j == 0, opens its entry and each one
      // adds its quantity. The line below relies on a card's records coming one after another,
      // starting with 0.
      if (j == 0) cards.push_back({static_cast<int32_t>(std::trunc(b.model())), {0, b.p_c(), b.z_c(), b.opt(), b.opt2()}});
      cards.back().second.kl += k.kol();
      return true;
    });
    HeaderGauge gauge(progress, ft.baza.path, Baz::kSize, 5, 10);
    for (auto it = cards.rbegin(); it != cards.rend(); ++it) {
      gauge.next();
      const double q = it->second.kl;
      // Cards of one code in file order with stocks 0, 5, 3 and prices 10, 11, 12 are met from the
      // end: 3 at 12, then 8 at 11, and the empty first card changes nothing. The result is 8 in
      // stock at 11.
      auto [at, fresh] = ListBaza.try_emplace(it->first, it->second);
      if (fresh) continue;
      at->second.kl += q;
      if (q > 0) {
        at->second.p_c = it->second.p_c, at->second.z_c = it->second.z_c;
        at->second.opt = it->second.opt, at->second.opt2 = it->second.opt2;
      }
    }
  }
  // Goods without a catalogue card get neither stock nor showcase price here.
  for (auto& [key, r] : ListRepT)
    if (auto it = ListBaza.find(r.CodeT); it != ListBaza.end()) {
      r.OstKol = it->second.kl;
      r.OstCen = it->second.p_c;
    }
  for (const auto& [key, r] : ListRepT) byCluster_[r.Kod].push_back(&r);
  rowsLooked_ = 0;
  writePages();
}

// Picks goods with more than 1 in stock and sales in both spans, whose change is over 5 and under
// 20 percent and over 1000 in money, either way. A change of exactly 5 or 20 percent is out; one
// of -12 percent can pass. The pointers lead into ListRepT and hold until the next build.
std::vector<const TRecScript*> TDashBoard4::Selection(int32_t n) const {
  std::vector<const TRecScript*> rows;
  const auto at = byCluster_.find(n);
  if (at == byCluster_.end()) return rows;
  rowsLooked_ += int64_t(at->second.size());
  for (const TRecScript* r : at->second) {
    const double dp = std::fabs(r->DeltaProc());
    if (r->OstKol > 1 && r->Kol1 > 0 && r->Kol2 > 0 && dp > 5 && dp < 20 && std::fabs(r->DeltaSum()) > 1000)
      rows.push_back(r);
  }
  panelExchangeSort(rows, [](const TRecScript& r) { return r.DeltaProc(); }, true);
  return rows;
}

QByteArray TDashBoard4::PageOf(int32_t n) {
  QStringList page = panelPageHead(D, clusterName(n));
  // The page has ten columns against the grid's eleven; these headings must match the cells left
  // once put has dropped the fourth.
  page << QStringLiteral("    <tr>") << kPanelHeadCell.arg(QStringLiteral("Наименование")) << kPanelHeadCell.arg(periodText(1))
       << kPanelHeadCell.arg(periodText(2));
  for (const char16_t* h : {u"Изменение(%)", u"Остаток(кол-во)", u"Цена витрины", u"Мин.цена", u"Макс.цена",
                            u"Средняя цена", u"Рекоменд.цена"})
    page << kPanelHeadCell.arg(QString::fromUtf16(h));
  page << QStringLiteral("     </tr>");
  auto put = [&](PanelRowKind kind, const QStringList& c) {
    const int row = Grid.rows - 1;
    for (int i = 0; i < 11; ++i) Grid.cell(i, row) = c[i];
    growRow(kind == PanelRowKind::Title ? 'T' : kind == PanelRowKind::Green ? 'G' : 'R');
    QStringList onPage = c;
    onPage.removeAt(3);  // the change of quantity is the grid's only
    panelPageRow(page, kind, onPage);
  };
  // All eleven cells must exist even when blank, since put reads each of them and removes the
  // fourth.
  QStringList title(11);
  title[0] = QStringLiteral("Продажи (товары) ") + clusterName(n);
  put(PanelRowKind::Title, title);
  // Here the colour does follow the sign: a greater quantity in the second span is green, an equal
  // or smaller one red. Every selected row is shown, without the limit of ten.
  for (const TRecScript* r : Selection(n))
    put(r->Kol2 - r->Kol1 > 0 ? PanelRowKind::Green : PanelRowKind::Red,
        {r->Name, dnum0(r->Kol1), dnum0(r->Kol2), dnum0(r->Kol2 - r->Kol1), dnum1(r->DeltaProc()), dnum0(r->OstKol),
         dnum2(r->OstCen), dnum2(r->MinCen), dnum2(r->MaxCen), dnum2(r->AvgCen()), dnum1(r->ScriptCen())});
  page << QStringLiteral("  </table>") << QStringLiteral("</body>") << QStringLiteral("</html>");
  return PanelPageBytes(page);
}

}  // namespace lmw::reports
