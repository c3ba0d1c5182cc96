/*
 * Keeps the list of powers of attorney in Items and passes changes on to trustStorage. Load
 * refills Items, with elem adding the organisation's name, and Sort orders them by date of issue.
 * Saves run through Accept, which stamps operator and time but leaves Items alone, so callers
 * either load again or patch their own row. Storage calls that write or delete are handed
 * LastError for the reason of a refusal. In file mode a negative number marks a deleted record.
 */
#include "docs/trust/TrustJournal.h"

#include <QDate>
#include <algorithm>
#include <cmath>

#include "base/dates/DateTime.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "docs/trust/TrustStorage.h"
#include "store/records/RecordsClient.h"
#include "model/clients/KlientLookup.h"
#include "platform/sys/Clock.h"

namespace lmw {

namespace {

TDateTime now() { return fromQDateTime(sys::clock().now()); }
TDateTime trustJournalToday() { return std::trunc(now()); }

QString trustJournalDateText(TDateTime t) { return FormatDateTimeSettings(QStringLiteral("dd.MM.yyyy"), t, DefaultFormatSettings()); }

}  // namespace

// OrgName is looked up here and cut to 40 characters, so an element has to be rebuilt when the
// OrgCode of its record changes.
TTrustElem TTrustJournal::elem(const TTrustRec& r) {
  TTrustElem e = TTrustElem::CreateNew(r, 2);
  e.OrgName = DocOrgName(r.OrgCode()).left(40);
  return e;
}

void TTrustJournal::EnsureFiles() { trustStorage().EnsureJournal(); }

void TTrustJournal::Load() {
  Items.clear();
  for (const TTrustRec& r : trustStorage().LoadTrusts()) Items.push_back(elem(r));
  Sort();
}

void TTrustJournal::Sort() {
  // Items of one date all stay, in the order they came.
  std::stable_sort(Items.begin(), Items.end(), [this](const TTrustElem& a, const TTrustElem& b) {
    return SortDesc ? a.bl.dat() > b.bl.dat() : a.bl.dat() < b.bl.dat();
  });
}

// The stamp goes on a copy, so the caller's record keeps its old operator and time. Callers that
// rewrite a record pass its own number as pos.
bool TTrustJournal::Accept(const TTrustRec& z, int32_t pos) {
  TTrustRec r = z;
  r.setOper(static_cast<uint8_t>(std::clamp(globals().CurOperCode, 0, 255)));
  r.setS_time(now());
  return trustStorage().WriteTrust(r, pos, LastError);
}

bool TTrustJournal::DeleteTrust(int32_t pos) { return trustStorage().DeleteTrust(pos, LastError); }

TTrustRec TTrustJournal::NewRecord(const QString& days, int32_t prevN) {
  const Globals& g = globals();
  bool ok = false;
  // Empty text fails to parse and gives 5 days: on 10 March datE becomes 15 March, cut to
  // midnight.
  int d = days.trimmed().toInt(&ok);
  if (!ok) d = 5;
  TTrustRec r;
  r.setN(prevN);
  r.setDat(trustJournalToday());
  r.setDatB(trustJournalToday());
  r.setDatE(std::trunc(now() + d));
  r.setKodPlat(g.DefKodPl);
  r.setNamePlat(NameKl(g.DefKodPl, false).left(30));
  r.setKodDL(1);
  r.setDocDat(trustJournalToday());
  // DefOrgCode counts from 1 and the record from 0: 3 is stored as 2, and 0 stays 0.
  r.setOrgCode(static_cast<uint8_t>(g.DefOrgCode < 1 ? 0 : g.DefOrgCode - 1));
  r.setOper(static_cast<uint8_t>(std::clamp(g.CurOperCode, 0, 255)));
  r.setS_time(now());
  return r;
}

TTrustRec TTrustJournal::CopyOf(const TTrustRec& src) {
  TTrustRec r = src;
  r.setN(0);
  r.setOper(static_cast<uint8_t>(std::clamp(globals().CurOperCode, 0, 255)));
  r.setS_time(now());
  return r;
}

// The number, operator and time stamp are left out, so a record that differs in these alone is not
// saved by SaveEdit.
bool TTrustJournal::Changed(const TTrustRec& a, const TTrustRec& b) {
  return a.dat() != b.dat() || a.datB() != b.datB() || a.datE() != b.datE() || a.DocSum() != b.DocSum() ||
         a.KodPlat() != b.KodPlat() || a.KodDL() != b.KodDL() || a.Coment() != b.Coment() ||
         a.Coment2() != b.Coment2() || a.FineSum() != b.FineSum() || a.DocNom() != b.DocNom() ||
         a.DocDat() != b.DocDat() || a.DNom1() != b.DNom1() || a.Status() != b.Status() ||
         a.OrgCode() != b.OrgCode();
}

std::optional<size_t> TTrustJournal::SaveNew(const TTrustRec& z) {
  if (z.DocSum() == 0 || !Accept(z, -1)) return std::nullopt;
  Load();
  if (Items.empty()) return std::nullopt;
  // The row follows from the sort direction alone, as the end with the newest date: row 0 when
  // descending, row 11 of 12 items when ascending.
  return SortDesc ? 0 : Items.size() - 1;
}

bool TTrustJournal::SaveEdit(size_t row, const TTrustRec& edited) {
  if (row >= Items.size() || !Changed(Items[row].bl, edited)) return false;
  if (!Accept(edited, edited.n())) return false;
  // elem looks the organisation's name up anew. The list is not sorted again, so the row index
  // stays good even when the date changed.
  Items[row] = elem(edited);
  return true;
}

QString TTrustJournal::StatusText(int32_t status) {
  switch (status) {
    case 1: return QStringLiteral("возвращена");
    case 2: return QStringLiteral("возвращен корешок");
    default: return QStringLiteral("выдана");
  }
}

QString TTrustJournal::CellText(size_t row, int col) const {
  if (row >= Items.size()) return {};
  const TTrustElem& e = Items[row];
  const TTrustRec& r = e.bl;
  switch (col) {
    case 0: return r.n() < 0 ? QStringLiteral("Удал.") : QString::number(row + 1);
    case 1: return trustJournalDateText(r.dat());
    case 2: return QString::number(r.n()).rightJustified(6);
    case 3: return QString::number(r.DocNom()).rightJustified(6);
    case 4: return FmtNumN(12, 2, r.DocSum());
    case 5: return r.NamePlat().trimmed().isEmpty() ? QStringLiteral("[%1]").arg(r.KodPlat()) : r.NamePlat();
    case 6: return e.OrgName;
    case 7: return r.NameDL().trimmed().isEmpty() ? QStringLiteral("[%1]").arg(r.KodDL()) : r.NameDL();
    case 8: return trustJournalDateText(r.datB()) + QStringLiteral(" - ") + trustJournalDateText(r.datE());
    case 9: return StatusText(r.Status());
    case 10: return r.FineSum() == 0 ? QString() : FmtNumN(12, 2, r.FineSum());
  }
  return {};
}

bool TTrustJournal::ToggleDelete(size_t row) {
  if (row >= Items.size()) return false;
  TTrustRec& r = Items[row].bl;
  if (trustStorage().DropsDeleted()) {
    if (!DeleteTrust(r.n())) return false;
    Items.erase(Items.begin() + static_cast<ptrdiff_t>(row));
    return true;
  }
  // Position 0 holds the hidden record of a new file; one written there by
  // an older program has no sign to carry its mark.
  if (r.n() == 0) {
    LastError = QStringLiteral("Доверенность с номером 0 не может быть удалена.");
    return false;
  }
  r.setN(-r.n());
  // Number 15 becomes -15 and DeleteTrust(15) marks it; toggled again it turns back to 15 and
  // Accept writes it over position 15.
  return r.n() < 0 ? DeleteTrust(-r.n()) : Accept(r, r.n());
}

bool TTrustJournal::SetStatus(size_t row, int32_t status) {
  if (row >= Items.size()) return false;
  TTrustRec& r = Items[row].bl;
  const TTrustRec old = r;
  r.setStatus(status);
  if (Accept(r, r.n())) return true;
  r = old;  // the list keeps what is stored
  return false;
}

std::optional<TTrustJournal::Found> TTrustJournal::QuickSearch(const QString& text) {
  const QString t = text.trimmed();
  bool isNumber = false;
  const int32_t n = t.toInt(&isNumber);
  int32_t barNumber = -1, kind = -1;
  // A 13-character text is also read as a barcode: characters 1 to 3, counted from 0, give the
  // kind and 4 to 11 the number, so 2001000000427 means kind 1, number 42. The first and last
  // characters are not looked at.
  if (t.size() == 13) {
    bool ok1 = false, ok2 = false;
    const int32_t b = t.mid(4, 8).toInt(&ok1);
    const int32_t k = t.mid(1, 3).toInt(&ok2);
    if (ok1 && ok2) {
      barNumber = b;
      kind = k;
    }
  }
  for (size_t i = 0; i < Items.size(); ++i) {
    const int32_t in = Items[i].bl.n();
    const bool byBar = barNumber >= 0 && in == barNumber && (kind == 1 || kind == 2);
    if (!(isNumber && in == n) && !byBar) continue;
    Found f{i, std::nullopt};
    if (byBar) {
      // Kind 1 is printed on the counterfoil and sets status 2, kind 2 on the form and sets status
      // 1. When the save is refused the row is still returned, just without a status.
      f.status = kind == 1 ? 2 : 1;
      if (!SetStatus(i, *f.status)) f.status.reset();
    }
    return f;
  }
  return std::nullopt;
}

}  // namespace lmw
