/*
 * Holds the acts shown in a journal as StGList and sends every change to the storage that
 * validStorage() picks. Load refills the list through Filter and sorts it; Add and Multiply store
 * first and then reload, while Edit, Delete and SetStatus store an act and patch its row in place.
 * Every store goes through Accept, which stamps the operator and time before writing. Row
 * arguments are positions in StGList, so they hold only until the list is reloaded, sorted or
 * loses a row.
 */
#include "clients/ValidJournal.h"

#include "clients/KlientDebt.h"

#include <algorithm>

#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "clients/KlientDebt.h"
#include "clients/KlientDir.h"
#include "clients/ValidStorage.h"
#include "common/office/ReportFrame.h"
#include "common/Utilities.h"
#include "platform/sys/Clock.h"

namespace lmw {

namespace {

void stamp(TTrustRec& r) {
  r.setOper(ValidOperCode(globals().CurOperCode));
  r.setS_time(fromQDateTime(sys::clock().now()));
}

TTrustElem elemOf(const TTrustRec& r) { return TTrustElem::CreateNew(r, 2); }

QString shortDate(TDateTime d) {
  const TFormatSettings fs = DefaultFormatSettings();
  return FormatDateTimeSettings(fs.ShortDateFormat, d, fs);
}

// A blank name falls back to its code in brackets: code 57 without a name reads "[57]".
QString nameOr(const QString& name, int32_t code) {
  return name.trimmed().isEmpty() ? QStringLiteral("[%1]").arg(code) : name;
}

// Every field but the two names, which follow their codes.
bool sameButNames(TTrustRec a, TTrustRec b) {
  // a and b are copies, so blanking the name bytes leaves the caller's records intact.
  for (TTrustRec* r : {&a, &b}) {
    std::fill(r->data() + 32, r->data() + 63, 0);  // NamePlat
    std::fill(r->data() + 67, r->data() + 98, 0);  // NameDL
  }
  // All remaining bytes count, the operator and time stamp included. An edited act must therefore
  // start as a copy of the row's act, or an untouched one would compare as changed.
  return std::equal(a.data(), a.data() + TTrustRec::kSize, b.data());
}

// Pads and also cuts, so a long name cannot push the later columns of the register to the right.
QString fit(const QString& s, int w) { return s.leftJustified(w, QLatin1Char(' '), true); }

}  // namespace

std::pair<QDate, QDate> ValidPeriod(const QDate& today) {
  const QDate first(today.year(), today.month(), 1);
  // 10 May gives 1 March to 1 June, 9 May gives 1 February to 1 June. Counting from the first of
  // the month carries over the year correctly: 5 January starts at 1 October.
  return {first.addMonths(today.day() > 9 ? -2 : -3), first.addMonths(1)};
}

QString ValidStatusText(int32_t status) {
  switch (status) {
    case 1: return QStringLiteral("не подписан");
    case 2: return QStringLiteral("подписан");
    case 3: return QStringLiteral("не подписан (долг погашен)");
    case 4: return QStringLiteral("не подписан (разногласия)");
  }
  // Status 0 and any number outside 1..4 end here.
  return QStringLiteral("выдан");
}

int32_t ValidFilterStatus(int item) {
  static const int32_t kStatus[] = {0, 2, 1, 3, 4};
  // Item 2 keeps status 2 and item 3 keeps status 1. Item 0 and anything outside the list give -1,
  // which Load takes as no status filter.
  return item >= 1 && item <= 5 ? kStatus[item - 1] : -1;
}

uint8_t ValidOperCode(int32_t oper) { return oper >= 0 && oper <= 255 ? static_cast<uint8_t>(oper) : 0; }

TTrustRec& CurrentValidAct() {
  // One record for the whole program, made on the first call. Callers get a reference, so each
  // sees what another has put there.
  static TTrustRec r;
  return r;
}

void TValidJournal::EnsureFile() { validStorage().EnsureJournal(); }

void TValidJournal::Load() {
  StGList.clear();
  const int32_t st = ValidFilterStatus(Filter.statusItem);
  // A filter value of -1 lets everything through, and all three conditions must hold together.
  // Dates are not tested here because ForActs already limits them.
  auto keep = [&](const TTrustRec& r) {
    return (Filter.kodDL == -1 || r.KodDL() == Filter.kodDL) && (Filter.selKl == -1 || r.KodPlat() == Filter.selKl) &&
           (st == -1 || r.Status() == st);
  };
  validStorage().ForActs(Filter.from, Filter.to, [&](const TTrustRec& r) {
    if (keep(r)) StGList.push_back(elemOf(r));
  });
  Sort();
}

void TValidJournal::Sort() {
  // Only the dates are compared; the stable sort leaves acts of one date in the order they had, in
  // either direction.
  std::stable_sort(StGList.begin(), StGList.end(), [this](const TTrustElem& a, const TTrustElem& b) {
    return Descending ? a.bl.dat() > b.bl.dat() : a.bl.dat() < b.bl.dat();
  });
}

// Changes the caller's record: it comes back with a new stamp and, in file mode, with the number
// it was stored under.
int32_t TValidJournal::Accept(TTrustRec& rec, int32_t pos) {
  stamp(rec);
  return validStorage().WriteAct(rec, pos);
}

void TValidJournal::DeleteTrust(int32_t pos) { validStorage().DeleteAct(pos); }

// Only fills a record; nothing is stored until the act goes through Add or Accept.
TTrustRec TValidJournal::NewAct() {
  TTrustRec r;
  const TDateTime today = fromQDate(sys::clock().today());
  r.setDat(today);
  r.setDatB(today);
  r.setDocDat(today);
  r.setDatE(today + 10);
  const Globals& g = globals();
  r.setKodPlat(g.DefKodPl);
  r.setNamePlat(KlientDir().NameKS(g.DefKodPl).left(30));
  r.setKodDL(1);
  // DefOrgCode counts from 1 and the act from 0: 3 is stored as 2, and both 1 and anything below
  // it as 0.
  r.setOrgCode(g.DefOrgCode < 1 ? 0 : static_cast<uint8_t>(g.DefOrgCode - 1));
  stamp(r);
  return r;
}

TTrustRec TValidJournal::CopyOf(const TTrustRec& r) {
  TTrustRec c = r;
  // Drops the source's number, so the copy does not pose as the act it came from.
  c.setN(0);
  stamp(c);
  return c;
}

bool TValidJournal::Add(TTrustRec act) {
  if (act.DocSum() == 0) return false;
  // Position -1 asks for a new act whatever number the record carries. The reload applies the
  // filters, so an act outside them is stored but not listed.
  Accept(act, -1);
  Load();
  return true;
}

int TValidJournal::Multiply(const TTrustRec& act, const std::vector<QString>& codes) {
  int n = 0;
  for (const QString& c : codes) {
    TTrustRec r = act;
    bool ok = false;
    const int32_t kod = c.toInt(&ok);
    // Text that is not a whole number falls back to the default buyer. The name is looked up again
    // from the resulting code, since the one copied from act belongs to another buyer.
    r.setKodPlat(ok ? kod : globals().DefKodPl);
    r.setNamePlat(KlientDir().NameKS(r.KodPlat()).left(30));
    Accept(r, -1);
    ++n;
  }
  Load();
  return n;
}

bool TValidJournal::Edit(int row, const TTrustRec& edited) {
  if (row < 0 || row >= static_cast<int>(StGList.size())) return false;
  TTrustElem& e = StGList[size_t(row)];
  if (sameButNames(e.bl, edited)) return false;
  TTrustRec r = edited;
  // The edited act's own number is the position written to, so the editor must leave it unchanged.
  Accept(r, r.n());
  // Only this element is replaced: after a change of date the row keeps its place until the next
  // Load or Sort.
  e = elemOf(r);
  return true;
}

TValidJournal::DelResult TValidJournal::Delete(int row) {
  if (row < 0 || row >= static_cast<int>(StGList.size())) return DelResult::Refused;
  TTrustElem& e = StGList[size_t(row)];
  if (validStorage().DropsDeleted()) {
    DeleteTrust(e.bl.n());
    StGList.erase(StGList.begin() + row);
    return DelResult::Removed;
  }
  // Zero has no negative, so the sign could not mark this act as deleted.
  if (e.bl.n() == 0) return DelResult::Refused;  // an old file's first act
  // Flipping the sign serves both directions: 12 becomes -12 and record 12 is marked, while a row
  // at -12 becomes 12 and is written back whole over record 12. The row stays in the list, so the
  // same command can undo the deletion.
  e.bl.setN(-e.bl.n());
  if (e.bl.n() < 0) {
    DeleteTrust(-e.bl.n());
    return DelResult::Deleted;
  }
  Accept(e.bl, e.bl.n());
  return DelResult::Restored;
}

void TValidJournal::SetStatus(int row, int32_t status) { SetStatus(row, row, status); }

void TValidJournal::SetStatus(int first, int last, int32_t status) {
  // Both ends are inclusive and clipped to the list. Rows that no longer match the status filter
  // stay visible until the next Load.
  for (int i = std::max(0, first); i <= last && i < static_cast<int>(StGList.size()); ++i) {
    TTrustElem& e = StGList[size_t(i)];
    e.bl.setStatus(status);
    Accept(e.bl, e.bl.n());
  }
}

QString TValidJournal::CellText(int row, int col) const {
  // There is no bounds check: row must be a valid position in StGList.
  const TTrustRec& r = StGList[size_t(row)].bl;
  switch (col) {
    // Shows the place in the list, not the act's number. In file mode the deletion mark is seen
    // only until the next Load, which passes over negative numbers.
    case 0: return r.n() < 0 ? QStringLiteral("Удал.") : QString::number(row + 1);
    case 1: return shortDate(r.dat());
    case 2: return nameOr(r.NamePlat(), r.KodPlat());
    case 3: return FmtNumN(12, 2, r.DocSum());
    case 4: return nameOr(r.NameDL(), r.KodDL());
    case 5: return ValidStatusText(r.Status());
    case 6: return r.FineSum() == 0 ? QString() : FmtNumN(12, 2, r.FineSum());
  }
  return {};
}

int TValidJournal::Find(const QString& what, int current, bool down, bool matchCase) const {
  const QString key = matchCase ? what : what.toUpper();
  // The current row itself is not tested; searching down from -1 begins at row 0.
  for (int i = down ? current + 1 : current - 1; i >= 0 && i < static_cast<int>(StGList.size()); i += down ? 1 : -1) {
    const TTrustRec& r = StGList[size_t(i)].bl;
    // The fields are joined with spaces, so a key may run from the end of one into the next.
    QString text = shortDate(r.dat()) + QLatin1Char(' ') + r.NamePlat() + QLatin1Char(' ') + r.NameDL() +
                   QLatin1Char(' ') + FmtNumN(4, 2, r.DocSum());
    if (!matchCase) text = text.toUpper();
    if (text.contains(key)) return i;
  }
  return -1;
}

void TValidJournal::Register(const QString& path, const QString& dlText, const QString& statusText) const {
  TextReportFile& p = RepTextFile();
  p.assign(path);
  p.rewrite();
  p.writeLine(LogStampOperator(0));
  p.writeLine();
  p.writeLine(QStringLiteral(" Реестр актов сверок "));
  p.writeLine(QStringLiteral(" с ") + shortDate(Filter.from) + QStringLiteral(" по ") + shortDate(Filter.to));
  p.writeLine(QStringLiteral(" торговый представитель ") + dlText);
  p.writeLine(QStringLiteral(" статус ") + statusText);
  p.writeLine();
  PrnFrameLine(98);
  // The columns add up to the frame: 11 + 35 + 12 + 20 + 20 = 98. The rows below reach the same
  // widths with a space before each left-aligned text, as in 1 + 34 for the buyer.
  p.writeLine(QStringLiteral("Дата").rightJustified(11) + QStringLiteral("Покупатель").rightJustified(35) +
              QStringLiteral("Сумма").rightJustified(12) + QStringLiteral("Торг.представитель").rightJustified(20) +
              QStringLiteral("Статус").rightJustified(20));
  PrnFrameLine(98);
  KlProgress progress;  // counts the rows as they are written
  for (size_t i = 0; i < StGList.size(); ++i) {
    if (i % 256 == 0) progress.set(int(i), int(StGList.size()), 1, 1);
    const TTrustRec& r = StGList[i].bl;
    p.writeLine(shortDate(r.dat()).rightJustified(11) + QLatin1Char(' ') + fit(r.NamePlat(), 34) +
                QString::number(r.DocSum(), 'f', 2).rightJustified(12) + QLatin1Char(' ') +
                fit(nameOr(r.NameDL(), r.KodDL()), 19) + QLatin1Char(' ') + fit(ValidStatusText(r.Status()), 19));
  }
  PrnFrameLine(98);
  p.writeLine();
  p.writeLine();
  p.close();
}

int TValidJournal::LastRowOf(int32_t kodPlat) const {
  for (int i = static_cast<int>(StGList.size()) - 1; i >= 0; --i)
    if (StGList[size_t(i)].bl.KodPlat() == kodPlat) return i;
  return -1;
}

}  // namespace lmw
