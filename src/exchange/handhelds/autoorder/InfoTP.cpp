/*
 * Turns the order log into a seven-day summary by representative and two document lists for one of
 * them, and hands both out cell by cell. FillAgents reads the rows around SelDat into rows_ and
 * counts them; FillAgentDocs works on the same rows_ without reading again, so it needs a
 * FillAgents before it for the wanted date. The cell methods look only at the filled vectors, and
 * a row outside them gives an empty text or no colour.
 */
#include "exchange/handhelds/autoorder/InfoTP.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>

#include "base/dates/DateTime.h"
#include "exchange/handhelds/packages/HandheldStorage.h"
#include "model/clients/KlientLookup.h"
#include "platform/sys/Clock.h"

namespace lmw::reps {

void TInfoTP::LoadTeams() {
  Teams = QStringList{QStringLiteral("(все)")} + handheldStorage().TeamEntries();
}

// An unset SelDat becomes today and stays so. For 10 March the range asked for runs from 3 March
// 00:00 to 11 March 00:00, one day more than the summary has columns, so FillAgents checks each
// row's day itself.
void TInfoTP::loadRows() {
  if (!SelDat.isValid()) SelDat = sys::clock().now().date();
  rows_ = handheldStorage().OrderLogRows(fromQDateTime(QDateTime(SelDat.addDays(-7), QTime(0, 0))),
                                         fromQDateTime(QDateTime(SelDat.addDays(1), QTime(0, 0))));
}

void TInfoTP::FillAgents(const QString& team) {
  loadRows();
  Agents.clear();
  const QString t = team.trimmed();
  const bool all = t == QStringLiteral("(все)") || t.isEmpty();
  // A team text with a dot is compared with both tags joined, one without it with the first tag
  // alone: "A.1" takes one sub-team, "A" takes "A.1" and "A.2" alike.
  const bool both = t.contains(QLatin1Char('.'));
  for (const OrderLogRow& r : rows_) {
    if (!all && (both ? r.tag1 + QLatin1Char('.') + r.tag2 : r.tag1) != t) continue;
    // Days back from SelDat: 0 is SelDat itself, 6 the oldest column. The value indexes the
    // counters, so anything outside 0 to 6 has to be dropped here.
    const qint64 k = toQDateTime(r.dt).date().daysTo(SelDat);
    if (k < 0 || k >= 7) continue;
    auto it = std::find_if(Agents.begin(), Agents.end(), [&](const TRecInfoTP& a) { return a.Kod == r.grKod; });
    if (it == Agents.end()) {
      Agents.push_back(TRecInfoTP::CreateNew(r.grKod));
      // push_back may move the vector's storage, so the iterator is taken anew.
      it = Agents.end() - 1;
    }
    ++it->DocIn[size_t(k)];
    if (r.f1 == 0) ++it->DocBlock[size_t(k)];
    if (r.statusD == 1) ++it->DocOk[size_t(k)];
  }
  std::stable_sort(Agents.begin(), Agents.end(),
                   [](const TRecInfoTP& a, const TRecInfoTP& b) { return a.NameTP < b.NameTP; });
}

void TInfoTP::FillAgentDocs(int32_t grKod) {
  Problems.clear();
  Docs.clear();
  for (const OrderLogRow& r : rows_) {
    if (r.grKod != grKod) continue;
    const QString name = NameKl(r.klCode, false);
    // An unposted order goes into both lists, not only into Problems.
    if (r.f1 == 0) Problems.push_back(TRecInfoProblemTP::CreateNew(r.dt, r.grKod, r.klCode, name, r.docNom, r.info));
    Docs.push_back(TRecInfoProblemTP::CreateNewPlus(r.dt, r.grKod, r.klCode, name, r.docNom, r.info, r.docDat,
                                                    r.datR, r.statusD, r.f1));
  }
  auto byDay = [](const TRecInfoProblemTP& a, const TRecInfoProblemTP& b) { return a.Dat < b.Dat; };
  std::stable_sort(Problems.begin(), Problems.end(), byDay);
  std::stable_sort(Docs.begin(), Docs.end(), byDay);
}

QStringList TInfoTP::InfoHeadings(const QDate& selDat) {
  QStringList h{QStringLiteral(" "), QStringLiteral(" Наименование ТП")};
  const QLocale ru(QLocale::Russian);
  // Three columns a day, newest day first, in the layout InfoCell and InfoRed work back from the
  // column number.
  for (int k = 0; k < 7; ++k) {
    const QDate d = selDat.addDays(-k);
    h << ru.toString(d, QStringLiteral("d MMM")) << ru.toString(d, QStringLiteral("ddd")) << QString();
  }
  return h;
}

namespace {
QString count(int32_t v) { return v == 0 ? QString() : QString::number(v); }
}  // namespace

QString TInfoTP::InfoCell(int col, int row) const {
  if (row < 0 || row >= int(Agents.size())) return {};
  const TRecInfoTP& a = Agents[size_t(row)];
  if (col == 0) return QString::number(row + 1);
  if (col == 1) return a.NameTP;
  // Column 9, for example, gives k = 2 and part = 1: the blocked count of two days before SelDat.
  const int k = (col - 2) / 3, part = (col - 2) % 3;
  if (k < 0 || k >= 7) return {};
  return count(part == 0 ? a.DocIn[size_t(k)] : part == 1 ? a.DocBlock[size_t(k)] : a.DocOk[size_t(k)]);
}

bool TInfoTP::InfoRed(int col, int row) const {
  if (row < 0 || row >= int(Agents.size()) || col < 2) return false;
  const TRecInfoTP& a = Agents[size_t(row)];
  const size_t k = size_t((col - 2) / 3);
  if (k >= 7) return false;
  switch ((col - 2) % 3) {
    case 1: return a.DocBlock[k] > 0;
    // Red while some orders are neither blocked nor delivered: 5 received, 1 blocked and 3
    // delivered leave 1.
    case 2: return a.DocIn[k] - a.DocBlock[k] - a.DocOk[k] > 0;
    default: return false;
  }
}

// Shades every other day's three columns: 2 to 4 are silver, 5 to 7 are not, 8 to 10 are again.
bool TInfoTP::InfoSilver(int col) { return col >= 2 && ((col - 2) / 3) % 2 == 0; }

QString TInfoTP::ProblemCell(int col, int row) const {
  if (row < 0 || row >= int(Problems.size())) return {};
  const TRecInfoProblemTP& p = Problems[size_t(row)];
  switch (col) {
    case 0: return toQDateTime(p.Dat).date().toString(QStringLiteral("dd.MM.yyyy"));
    case 1: return QString::number(p.DocNom);
    case 2: return p.NameKl;
    case 3: return p.Info;
    default: return {};
  }
}

QString TInfoTP::DocCell(int col, int row) const {
  if (row < 0 || row >= int(Docs.size())) return {};
  const TRecInfoProblemTP& p = Docs[size_t(row)];
  // A zero date means none and shows as blank, not as the first day of the date count.
  auto date = [](TDateTime d) { return d == 0 ? QString() : toQDateTime(d).date().toString(QStringLiteral("dd.MM.yyyy")); };
  switch (col) {
    case 0: return date(p.Dat);
    case 1: return date(p.DocDat);
    case 2: return p.DocNom < 1 ? QString() : QString::number(p.DocNom);
    case 3: return date(p.RDat);
    case 4: return p.StatusD == 1 ? QStringLiteral("Доставлен") : p.FlagF1 == 1 ? QStringLiteral("Проведен") : QString();
    case 5: return p.NameKl;
    default: return {};
  }
}

}  // namespace lmw::reps
