/*
 * Takes return requests from handhelds into storage and serves them to a journal that rules on
 * them line by line and turns them into return invoices. LoadReturnRequest stores a request as one
 * header and lines that share its ID, each line starting in status 2. TMagReturn works on a copy:
 * LoadListDir and LoadRequests fill ListDir and Items, and the row numbers passed to SetStatus,
 * Cell and FillReturnInvoice are positions in Items, valid only until the next LoadRequests.
 * SalesOfItem stands apart and searches the stored invoice history for a client's purchases of one
 * item.
 */
#include "exchange/handhelds/autoorder/ReturnRequests.h"

#include <vector>
#include <QDateTime>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <pugixml.hpp>
#include <tuple>
#include <unordered_map>

#include "base/dates/DateTime.h"
#include "base/Globals.h"
#include "common/StGCollect.h"
#include "docs/cash/NaklNal.h"
#include "exchange/handhelds/packages/HandheldProfile.h"
#include "exchange/handhelds/packages/HandheldStorage.h"
#include "model/goods/BzElem.h"
#include "model/reports/sales/RecSelectSale.h"
#include "store/records/RecordsDocs.h"
#include "model/clients/KlientLookup.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Clock.h"
#include "shell/operators/OperRights.h"
#include "store/NamedLists.h"

namespace lmw::reps {

namespace {
QString oneLine(const char* s) {
  return QString::fromUtf8(s).replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' ')).trimmed();
}
// Accepts a decimal comma as well as a point: "2,5" gives 2.5. A missing element reads as an empty
// text in pugixml, so it gives 0 just like text that is no number.
double number(const char* s) {
  bool ok = false;
  const double v = QString::fromUtf8(s).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
  return ok ? v : 0;
}
// Whole numbers only: " 12 " gives 12, while "12.0" and an empty text give 0. The callers treat 0
// as no usable code.
int integer(const char* s) {
  bool ok = false;
  const int v = QString::fromUtf8(s).trimmed().toInt(&ok);
  return ok ? v : 0;
}
}  // namespace

bool LoadReturnRequest(const QString& fileName, const QString& folderKey) {
  if (globals().ConfigCode != QLatin1String("Varnet") || !QFile::exists(fileName)) return false;
  HandheldStorage& st = handheldStorage();
  if (!st.KeepsReturnRequests()) return false;
  pugi::xml_document doc;
  doc.load_file(fileName.toUtf8().constData());
  const pugi::xml_node root = doc.document_element();
  std::vector<pugi::xml_node> rows;
  for (pugi::xml_node r = root.child("Baza"); r; r = r.next_sibling("Baza")) rows.push_back(r);
  if (!rows.empty()) {
    const pugi::xml_node info = root.child("Info");
    TRecRetDoc d;
    d.CodeKl = integer(info.child_value("DopInfo02"));
    // Without a buyer code above 0 nothing is stored, yet control still reaches the removal at the
    // end, so such a file does not come back in the next cycle.
    if (d.CodeKl > 0) {
      // The lines below carry this ID, and SetStatus, Cell and FillReturnInvoice recognise the
      // lines of one request by it.
      d.ID = st.NewReturnId();
      d.Prim = oneLine(info.child_value("Prim"));
      d.CodeTP = folderKey;
      // The day of the intake without its time; LoadRequests builds its period bounds at midnight
      // too.
      d.Dat = fromQDateTime(QDateTime(sys::clock().now().date(), QTime(0, 0)));
      // A request not stored keeps its file for the next cycle.
      if (!st.StoreReturnDoc(d)) return false;
      for (const pugi::xml_node& r : rows) {
        TRecRetItems l;
        l.ID = d.ID;
        l.Code = integer(r.child_value("Code"));
        // Tested before NewReturnId, so a line without a goods code uses up no line ID.
        if (l.Code <= 0) continue;
        l.ItemsID = st.NewReturnId();
        l.Name = oneLine(r.child_value("Name"));
        l.Kol = number(r.child_value("Kol"));
        l.Cen = number(r.child_value("Cen"));
        l.Prim = oneLine(r.child_value("Country"));
        // Status 2 forbids the return. The line stays out of the journal of an operator without
        // right 116 until someone holding that right sets it to 1.
        l.Status = 2;
        l.OperCode = globals().CurOperCode;
        l.DTStatus = fromQDateTime(sys::clock().now());
        if (!st.StoreReturnLine(l)) return false;
      }
    }
  }
  return QFile::remove(fileName);
}

// Maps each representative's folder key to his position in ManagerNames, counted from 1. The ini
// section is that position as text. If two representatives have the same key, the higher number
// wins. Cell needs this map to show names; without it the bare key appears.
void TMagReturn::LoadListDir() {
  ListDir.clear();
  const ini::IniFile mob(MobIniPath());
  const TGrupNameList& m = namedLists().ManagerNames;
  for (int i = 1; i <= 200 && i <= int(m.size()); ++i) {
    if (m[size_t(i - 1)].Kod() <= 0) continue;
    const QString key = ExchangeCode(mob.readString(QString::number(i), QStringLiteral("FTPDir"), QString()));
    if (!key.isEmpty()) ListDir[key] = i;
  }
}

void TMagReturn::LoadRequests(const QDate& from, const QDate& to, int tp) {
  Items.clear();
  QString filter;
  // A number outside 1..200 leaves the filter unused and lines of every representative pass.
  if (tp >= 1 && tp <= 200)
    filter = ExchangeCode(ini::IniFile(MobIniPath()).readString(QString::number(tp), QStringLiteral("FTPDir"), QString()));
  const bool right = shell::CurrentOperDopRight(kReturnRight);
  // Each line is taken by value because its names are extended for display before it goes into
  // Items.
  for (TRecRetItems r : handheldStorage().ReturnLines(fromQDateTime(QDateTime(from, QTime(0, 0))),
                                                      fromQDateTime(QDateTime(to, QTime(0, 0))))) {
    if (tp >= 1 && tp <= 200 && r.CodeTP != filter) continue;
    // Without the right an operator sees only the lines allowed for return, the ones he can move
    // on to status 3.
    if (!right && r.Status != 1) continue;
    r.Name = r.Name + QStringLiteral(" [") + QString::number(r.Code) + QLatin1Char(']');
    r.NameKl = NameKl(r.CodeKl, false) + QStringLiteral(" [") + QString::number(r.CodeKl) + QLatin1Char(']');
    Items.push_back(r);
  }
  // Date, folder key and ID come before the goods code so that the lines of a request stand
  // together; Cell compares only neighbouring rows when it blanks repeated values.
  std::stable_sort(Items.begin(), Items.end(), [](const TRecRetItems& a, const TRecRetItems& b) {
    return std::tie(a.Dat, a.CodeTP, a.ID, a.Code) < std::tie(b.Dat, b.CodeTP, b.ID, b.Code);
  });
}

// Statuses 1 and 2 can be set from any status, so a decision can be reversed even later. Status 3
// needs a line in status 1, and status 4 is refused only for a forbidden line. For example 1 to 3
// to 4 passes, 2 to 3 does not.
bool TMagReturn::MayChange(int from, int to) {
  switch (to) {
    case 1:
    case 2: return true;
    case 3: return from == 1;
    case 4: return from != 2;
    default: return false;
  }
}

// With all set, the change goes to every line sharing the ID of the row, otherwise to that row
// alone. Lines whose transition MayChange refuses are passed over and the result is still true:
// for lines in 1, 2 and 1, setting 3 changes the first and third. A row out of range changes
// nothing and also gives true.
bool TMagReturn::SetStatus(int row, int newStatus, bool all) {
  if (row < 0 || row >= int(Items.size())) return true;
  if (!shell::CurrentOperDopRight(kReturnRight) && newStatus != 3) return false;
  const int32_t id = Items[size_t(row)].ID;
  for (int i = 0; i < int(Items.size()); ++i) {
    TRecRetItems& r = Items[size_t(i)];
    if (all ? r.ID != id : i != row) continue;
    if (!MayChange(r.Status, newStatus)) continue;
    r.Status = newStatus;
    TRecRetItems stored = r;
    // The journal shows the names with their codes; the table keeps the name.
    stored.Name = r.Name.left(r.Name.lastIndexOf(QStringLiteral(" [")));
    handheldStorage().StoreReturnLine(stored);
  }
  return true;
}

QString TMagReturn::StatusText(int s) {
  switch (s) {
    case 1: return QStringLiteral("Разрешен возврат");
    case 2: return QStringLiteral("Запрет возврата");
    case 3: return QStringLiteral("Принято");
    case 4: return QStringLiteral("Оформлено");
    default: return {};
  }
}

QColor TMagReturn::StatusColor(int s) {
  switch (s) {
    case 1: return QColor(144, 238, 144);
    case 2: return QColor(255, 99, 71);
    case 3: return QColor(Qt::yellow);
    case 4: return QColor(Qt::cyan);
    default: return {};
  }
}

QStringList TMagReturn::Headings() {
  return {QString(), QStringLiteral(" №"), QStringLiteral("Дата"), QStringLiteral("Торговый представитель"),
          QStringLiteral("Покупатель"), QStringLiteral("Товар"), QStringLiteral("Кол-во"), QStringLiteral("Цена"),
          QStringLiteral("Причина"), QStringLiteral("Статус")};
}

QString TMagReturn::Cell(int col, int row) const {
  if (row < 0 || row >= int(Items.size())) return {};
  const TRecRetItems& r = Items[size_t(row)];
  // Number, date, representative and buyer appear only on the first row of a request; the goods
  // columns are filled on each row.
  const bool sameAsAbove = row > 0 && Items[size_t(row - 1)].ID == r.ID;
  if (sameAsAbove && col >= 1 && col <= 4) return {};
  const Globals& g = globals();
  switch (col) {
    case 0: return QString::number(row + 1);
    case 1: return QString::number(r.ID);
    case 2: return toQDateTime(r.Dat).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    case 3: {
      auto it = ListDir.find(r.CodeTP);
      if (it == ListDir.end()) return r.CodeTP;
      // ListDir counts from 1 and ManagerNames from 0, hence the minus 1.
      return namedLists().ManagerNames[size_t(it->second - 1)].Name().trimmed() + QStringLiteral(" / ") + r.CodeTP;
    }
    case 4: return r.NameKl;
    case 5: return r.Name;
    case 6:
      // Whole quantities lose their decimals: 5 shows as 5, while 2.5 with DigitsKol at 2 shows as
      // 2.50.
      return r.Kol == std::floor(r.Kol) ? QString::number(qint64(r.Kol)).rightJustified(10)
                                        : QString::number(r.Kol, 'f', g.DigitsKol).rightJustified(10);
    case 7: return r.Cen == 0 ? QStringLiteral("- ") : QString::number(r.Cen, 'f', g.DigCen).rightJustified(10);
    case 8: return (r.DocPrim + QLatin1Char(' ') + r.Prim).trimmed();
    case 9: return StatusText(r.Status);
    default: return {};
  }
}

QStringList TMagReturn::FillReturnInvoice(int row, TNaklNal& nk) const {
  QStringList missing;
  if (row < 0 || row >= int(Items.size())) return missing;
  const TRecRetItems& sel = Items[size_t(row)];
  if (sel.CodeKl > 1000) {
    nk.Checks.One1001 = false;
    nk.zn.setKod(sel.CodeKl);
  }
  nk.Checks.Return = true;
  TStGCollect& g = nk.StGBaza();
  // The first batch of each code, found in one walk of the goods list, not
  // one walk for every line of the request.
  std::unordered_map<double, int> firstOf;
  // try_emplace leaves an existing key alone, so the lowest position of a code stays. The key is a
  // double to match model(); a 32-bit line code converts to it exactly.
  for (int i = 0; i < g.Count(); ++i) firstOf.try_emplace(g.As<TBzElem>(i)->b.model(), i);
  goodsLooked_ += g.Count();
  for (const TRecRetItems& l : Items) {
    if (l.ID != sel.ID || (l.Status != 1 && l.Status != 3)) continue;
    const auto at = firstOf.find(double(l.Code));
    const bool found = at != firstOf.end();
    if (found) {
      TBzElem& e = *g.As<TBzElem>(at->second);
      // Subtracted, not assigned, so lines with the same code add up: from 0, quantities 2 and 3
      // give -5. KeySel is then set from the total and not from the single line.
      e.KolSel -= l.Kol;
      e.CenSel = e.b.p_c();
      e.SekSel = e.b.sek();
      e.KeySel = e.KolSel != 0;
    }
    if (!found) missing << l.Name + QStringLiteral("  отсутствует в списке");
  }
  return missing;
}

std::vector<ItemSale> SalesOfItem(int32_t nn, int32_t codeKl) {
  std::vector<ItemSale> out;
  HandheldStorage& st = handheldStorage();
  std::vector<TRecHistPPC> docs;
  st.HistoryInvoices(0, fromQDateTime(QDateTime(QDate(2100, 1, 1), QTime(0, 0))),
                     [codeKl](int32_t kod) { return kod == codeKl; },
                     [&docs](const TRecHistPPC& r) { docs.push_back(r); });
  std::vector<const TRecHistPPC*> asked;
  // Pointers are taken only after docs is complete; growing the vector later would move its
  // elements and leave them dangling.
  for (const TRecHistPPC& d : docs) asked.push_back(&d);
  st.HistoryLines(asked, [&](const TRecHistPPC& d, const Prihod_2& t) {
    if (t.nn() != nn || !(t.kol() > 0)) return;
    out.push_back({d.DocDate, t.kol(), t.kmp(), t.czg(), d.DocNom});
  });
  // Being stable, the sort keeps sales of the same date in the order the storage delivered them.
  std::stable_sort(out.begin(), out.end(), [](const ItemSale& a, const ItemSale& b) { return a.Dat > b.Dat; });
  return out;
}

}  // namespace lmw::reps
