/*
 * Works out what to order from suppliers and writes the order files. A scan turns goods cards,
 * from the flat files or a query, into Positions; RowBuilder merges those of one goods code and
 * supplier into one row and appends the rows to the order grid by name. computeOrders then gets
 * daily sales through SalesSession and the quantity through CalcRowOrder. SelPst, MinOst and ZDays
 * are shared state: CalcZakazPst sets them before its scan, while for all suppliers computeOrders
 * sets them one supplier at a time. MakeZakazFiles relies on the SelPst and rows that CalcZakazPst
 * left, as CalcZakazAll keeps only the supplier flags.
 */
#include "docs/receipts/AutoZ2018.h"
#include "docs/receipts/ReceiptStorage.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/ByteOrder.h"
#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "clients/KlExport.h"
#include "common/StGCollect.h"
#include "db/dm/Goods.h"
#include "db/showcase/DataModVitr.h"
#include "model/clients/KlientLookup.h"
#include "platform/fb/Query.h"
#include "platform/fs/Path.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordView.h"
#include "store/records/RecordsGoods.h"
#include "store/StockRecords.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

// Names sort as the stored bytes do; an equal name goes after the ones
// already there, so none is dropped.
int byteOrder(const QString& a, const QString& b) {
  const QByteArray x = cp::toCp1251(a), y = cp::toCp1251(b);
  // Equal names give -1 and never 0, so a sorted insert cannot take the second of them for a
  // duplicate.
  return x <= y ? -1 : 1;
}

// What the scan needs of one goods position.
struct Position {
  int32_t ps = 0;
  double model = 0, p_c = 0, z_c = 0, mip = 0, kl = 0;
  QString name, name51;
};

// Copies the numbers alone and leaves both names empty and the stock kl at 0; the caller has to
// add the stock before the position is absorbed.
Position figuresOf(const Baz& b) {
  Position p;
  p.ps = b.ps();
  p.model = b.model();
  p.p_c = b.p_c();
  p.z_c = b.z_c();
  p.mip = b.mip();
  return p;
}

Position positionOf(const Baz& b) {
  Position p = figuresOf(b);
  p.name = b.name();
  p.name51 = b.name51();
  return p;
}

// The names of a position kept with it.
struct KeptNames {
  // A reference, not a copy: the position must outlive this object, which is made just for the one
  // absorb call.
  const Position& p;
  QString name() const { return p.name; }
  QString name51() const { return p.name51; }
};

// The names of a card decoded from it only when asked: most cards add to a
// row made already, whose name is not read again.
struct CardNames {
  const Baz& b;
  QString name() const { return b.name(); }
  QString name51() const { return b.name51(); }
};

// The order rows being built, found by goods code and supplier through an
// index rather than a search of the rows made so far.
class RowBuilder {
 public:
  template <class Names>
  void absorb(const Position& p, const Names& names) {
    // The fraction of the model is dropped for the key, so models 15 and 15.7 of one supplier
    // share a row.
    const double t = std::trunc(p.model);
    // The goods code fills the upper 32 bits and the supplier the lower: code 7 of supplier 3
    // gives 7 x 2^32 + 3. Each goes through uint32_t first, as a negative supplier would otherwise
    // spread its sign bits over the goods code.
    const uint64_t key = (uint64_t(uint32_t(int32_t(t))) << 32) | uint32_t(p.ps);
    // The index holds a row's place and not its address, because push_back may move the rows. The
    // size taken here is the place the new row gets below.
    auto [it, fresh] = index_.try_emplace(key, rows_.size());
    if (fresh) {
      // The name comes from the first card of the row; later cards add to the figures without
      // reading it again.
      TRecSimpZ r = TRecSimpZ::CreateNul(p.model, TrimStrMode(names.name(), 5).left(80), p.ps);
      r.ZCen = p.z_c;
      rows_.push_back(std::move(r));
    }
    TRecSimpZ& r = rows_[it->second];
    // Stock adds up over the cards, while Mip is simply that of the last card and ZCen the highest
    // seen. Two cards with stock 4 and 6 and prices 10 and 12 give stock 10 at price 12.
    r.OstKol += p.kl;
    r.Mip = int32_t(std::trunc(p.mip));
    if (p.z_c > r.ZCen) r.ZCen = p.z_c;
    if (p.p_c > r.ZCen) r.UCen = p.p_c;
    const QString name51 = names.name51();
    // A blank Name51 does not wipe one found on an earlier card; of several filled ones the last
    // stays.
    if (!name51.trimmed().isEmpty()) r.Name51 = name51;
  }
  // The rows in name order, equal names in the order they were made.
  void moveTo(TStGCollect& rep) {
    std::vector<QByteArray> keys;
    keys.reserve(rows_.size());
    for (const TRecSimpZ& r : rows_) keys.push_back(cp::toCp1251(r.Name));
    // Only the order of indexes is worked out here, over keys that stay alive and unmoved during
    // the call, so the string views into them hold.
    const std::vector<uint32_t> order = OrderByBytes(keys.size(), [&](size_t i) {
      return std::string_view(keys[i].constData(), size_t(keys[i].size()));
    });
    rep.SetCapacity(int(rows_.size()));
    // Each row goes on the end, past the grid's own comparison, since the order is already
    // settled. Rows already in the grid stay in front, which is why the callers empty it first.
    for (uint32_t i : order) rep.AtInsert(rep.Count(), std::make_unique<TRecSimpZ>(std::move(rows_[i])));
    rows_.clear();
    index_.clear();
  }

 private:
  std::vector<TRecSimpZ> rows_;
  std::unordered_map<uint64_t, size_t> index_;
};

// The daily sales of one computation: one showcase transaction for all of
// them; a showcase that cannot be reached gives 0 sales.
class SalesSession {
 public:
  explicit SalesSession(const std::function<double(int32_t)>& custom) : custom_(custom) {
    // With a sales function given, the showcase is neither connected nor committed to. The
    // function is held by reference and must outlive the session.
    if (custom_) return;
    TDataModVitr& v = DataModVitr();
    try {
      v.ConnectDB();
      // A transaction already running is used as it is; starting is left for the case where there
      // is none.
      if (!v.Trans20.active()) v.Trans20.start();
      ok_ = true;
    } catch (const std::exception&) {
      ok_ = false;
    }
  }
  ~SalesSession() {
    if (custom_ || !ok_) return;
    // A failed commit is swallowed, because an exception leaving a destructor would end the
    // program.
    try {
      DataModVitr().Trans20.commit();
    } catch (const std::exception&) {
    }
  }
  double of(int32_t code) {
    if (custom_) return custom_(code);
    return ok_ ? DataModVitr().SelectSaleOfDay(code) : 0;
  }

 private:
  const std::function<double(int32_t)>& custom_;
  bool ok_ = false;
};

QString autoZ2018Qty(double v, int w = 1) { return FmtKolType(w, globals().DigitsKol, QStringLiteral("f"), v); }
QString oneDecimal(double v) { return FmtKolType(1, 1, QStringLiteral("f"), v); }

// A name put into the HTML order as text: a "<" or "&" of its own must not
// become markup in the table the supplier gets.
QString htmlText(const QString& s) {
  // One pass over the characters, so an ampersand written as part of an entity is not escaped a
  // second time. Quotes stay as they are: the result is placed between tags, not inside an
  // attribute.
  QString out;
  out.reserve(s.size());
  for (QChar c : s) {
    if (c == QLatin1Char('&'))
      out += QStringLiteral("&amp;");
    else if (c == QLatin1Char('<'))
      out += QStringLiteral("&lt;");
    else if (c == QLatin1Char('>'))
      out += QStringLiteral("&gt;");
    else
      out += c;
  }
  return out;
}

}  // namespace

double RoundHalfEven(double x) {
  const int mode = std::fegetround();
  // nearbyint follows the thread's current rounding mode, so nearest is set for the call and the
  // former mode put back. Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
  std::fesetround(FE_TONEAREST);
  const double r = std::nearbyint(x);
  std::fesetround(mode);
  return r;
}

void CalcRowOrder(TRecSimpZ& r, int32_t MinOst, int32_t ZDays) {
  // Mip is a divisor in the next line, so 0 is replaced by 1, and the row keeps that 1.
  if (r.Mip == 0) r.Mip = 1;
  // The need is rounded to whole multiples of Mip, down as well as up. With 10 days, sales of 3 a
  // day and Mip 12, 30 / 12 = 2.5 rounds to 2 and the order is 24. Stock lasting exactly MinOst
  // days orders nothing.
  r.KolZ = r.OstOfDay() < MinOst ? r.Mip * RoundHalfEven(ZDays * r.SaleOfDay / r.Mip) : 0;
}

TAutoZ2018::TAutoZ2018(TStGCollect& pst, TStGCollect& rep) : pst_(pst), rep_(rep) {
  pst_.BindCompare<TRecVitrPst>([](const TRecVitrPst& a, const TRecVitrPst& b) { return byteOrder(a.NamePst, b.NamePst); });
  rep_.BindCompare<TRecSimpZ>([](const TRecSimpZ& a, const TRecSimpZ& b) { return byteOrder(a.Name, b.Name); });
}

TRecVitrPst* TAutoZ2018::Pst(int row) const { return pst_.As<TRecVitrPst>(row); }
TRecSimpZ* TAutoZ2018::Rep(int row) const { return rep_.As<TRecSimpZ>(row); }

void TAutoZ2018::LoadListPst() {
  pst_.FreeAll();
  fb::Query* q = DataModVitr().SelectListPst();
  if (q) {
    try {
      for (q->open(); !q->eof(); q->next())
        pst_.Insert(std::make_unique<TRecVitrPst>(TRecVitrPst::Create01(
            q->asInt(QStringLiteral("CODE")), q->asText(QStringLiteral("NAME")), q->asInt(QStringLiteral("DAY_OST")),
            q->asInt(QStringLiteral("DAY_Z")))));
      q->close(true);
    } catch (const std::exception&) {
      // A read that fails midway leaves an empty list rather than the suppliers read so far.
      pst_.FreeAll();
    }
  }
  pst_.GridRefresh();
}

void TAutoZ2018::AddPst(int32_t code) {
  if (code < 0) return;
  // The supplier goes to the database first and the list is then read back from there, so the grid
  // shows what was stored, in the query's rows.
  DataModVitr().UpdateVitrPst(TRecVitrPst::Create01(code, TrimStrMode(NameKl(code, false), 5), 0, 0));
  LoadListPst();
}

void TAutoZ2018::DelPst(int row) {
  if (row < 0 || row >= pst_.Count()) return;
  // The code has to be taken from the row before LoadListPst, which frees every row of the list.
  DataModVitr().DeleteVitrPst(Pst(row)->Code);
  LoadListPst();
}

void TAutoZ2018::scanFile(bool all) {
  // Supplier codes as a set, so that testing a card does not mean walking the supplier list again.
  std::unordered_set<int32_t> listed;
  for (int i = 0; i < pst_.Count(); ++i) listed.insert(Pst(i)->Code);
  RowBuilder rows;
  {
    FlatStoreLockerIfFree lock(FlatLockRead);
    // The lock object is made before the files are opened and lives to the end of this block, so
    // both are read and closed under it. The sorting after the block no longer needs the files.
    TypedFile<Baz> baza(fileTable().baza);
    KccFile kcc = KccFile::live();
    baza.open();
    kcc.open();
    // The cards are looked at where the walk holds them (the file's kept
    // mapping under the lock), not copied out card by card. Progress is told
    // every 1,024 cards.
    constexpr qint64 kStep = 1024;
    qint64 told = -1;
    viewRecords<Baz>(baza, false, [&](const Baz* part, size_t from, size_t to, size_t n) {
      // Parts need not begin on a multiple of 1,024: a part from record 1500 has 1500 / 1024 = 1,
      // and it is told only if 1 was not the last number told.
      if (onProgress && qint64(from) / kStep != told) {
        told = qint64(from) / kStep;
        onProgress(qint64(from), qint64(n));
      }
      for (const Baz* b = part; b != part + (to - from); ++b) {
        const int32_t ps = b->ps();
        // Goods of suppliers outside the list would never be looked at.
        if (all ? !listed.count(ps) : ps != SelPst) continue;
        Position p = figuresOf(*b);
        // The stock is looked up by the card's uk, and only after the supplier test, so skipped
        // cards cost no lookup.
        p.kl = kcc.SumKccKol(b->uk());
        rows.absorb(p, CardNames{*b});
      }
      return true;
    });
    baza.close();
    kcc.close();
  }
  rows.moveTo(rep_);
}

void TAutoZ2018::scanSql(bool all) {
  std::unordered_set<int32_t> listed;
  for (int i = 0; i < pst_.Count(); ++i) listed.insert(Pst(i)->Code);
  // One row per batch and account: the batch's stock is their sum, and
  // batches are taken in the order they were made.
  std::map<int32_t, Position> batches;
  fb::Query* q = DataModGoods().SelectBazaFromRepWithCountAll();
  if (!q) return;
  try {
    if (!q->isOpen()) q->open();
    for (; !q->eof(); q->next()) {
      const int32_t ps = q->asInt(QStringLiteral("BAZA_PS"));
      if (all ? !listed.count(ps) : ps != SelPst) continue;
      const int32_t id = q->asInt(QStringLiteral("BAZA_ID"));
      // A null quantity counts as no stock; the batch still makes a row, so an item that has run
      // out can be ordered.
      const double kol = q->isNull(QStringLiteral("KOL")) ? 0 : q->asDouble(QStringLiteral("KOL"));
      auto [it, fresh] = batches.try_emplace(id);
      // The card fields are decoded once per batch, from its first row; the others bring only
      // their quantity. Rows of 5 and 3 for one BAZA_ID give one position with stock 8.
      if (fresh) it->second = positionOf(TDmGoods::FieldsToBaz(*q));
      it->second.kl += kol;
    }
    q->close(true);
  } catch (const std::exception&) {
    batches.clear();  // a failed read orders nothing rather than a part
  }
  RowBuilder rows;
  for (const auto& [id, p] : batches) rows.absorb(p, KeptNames{p});
  rows.moveTo(rep_);
}

void TAutoZ2018::scan(bool all) {
  receiptStorage().ScanAutoOrders(*this, all);
}

void TAutoZ2018::computeOrders(bool all) {
  SalesSession sales(saleOfDay);
  if (!all) {
    // The grid is taken to hold rows of the selected supplier alone, as scan(false) leaves it, so
    // no row's supplier is checked here.
    for (int i = 0; i < rep_.Count(); ++i) {
      TRecSimpZ& r = *Rep(i);
      r.SaleOfDay = sales.of(r.NN);
      CalcRowOrder(r, MinOst, ZDays);
    }
    return;
  }
  std::unordered_map<int32_t, std::vector<TRecSimpZ*>> bySupplier;
  // Rows are grouped once by supplier instead of searched for each one. The pointers stay good
  // because rep_ is not changed before the loop ends.
  for (int i = 0; i < rep_.Count(); ++i) bySupplier[Rep(i)->CodePst].push_back(Rep(i));
  for (int s = 0; s < pst_.Count(); ++s) {
    TRecVitrPst& p = *Pst(s);
    SelPst = p.Code;
    MinOst = p.DayOst;
    ZDays = p.DayZ;
    auto it = bySupplier.find(SelPst);
    // A supplier with no goods rows keeps the cleared flag, though SelPst, MinOst and ZDays have
    // already moved on to it.
    if (it == bySupplier.end()) continue;
    for (TRecSimpZ* r : it->second) {
      r->SaleOfDay = sales.of(r->NN);
      CalcRowOrder(*r, MinOst, ZDays);
      // One row to order is enough to mark the supplier; PstColor shows the mark as yellow.
      if (r->KolZ > 0) p.FlagZ = true;
    }
  }
}

void TAutoZ2018::CalcZakazPst(int row) {
  if (row < 0 || row >= pst_.Count()) return;
  const TRecVitrPst& p = *Pst(row);
  SelPst = p.Code;
  MinOst = p.DayOst;
  ZDays = p.DayZ;
  // The three settings above must be in place by now: the scan filters by SelPst and the
  // calculation reads the other two. Emptying the grid drops quantities typed by hand.
  rep_.FreeAll();
  scan(false);
  computeOrders(false);
  rep_.GridRefresh();
}

void TAutoZ2018::CalcZakazAll() {
  if (pst_.Count() == 0) return;
  for (int i = 0; i < pst_.Count(); ++i) Pst(i)->FlagZ = false;
  rep_.FreeAll();
  scan(true);
  computeOrders(true);
  // The rows served only to set the flags, so they are dropped; the rows of one supplier come from
  // CalcZakazPst.
  rep_.FreeAll();
  rep_.GridRefresh();
  pst_.GridRefresh();
}

void TAutoZ2018::MakeZakazFiles() {
  const Globals& g = globals();
  PrintFile = fs::joinPath(g.DirTemp, QStringLiteral("\\Заказ_") + QString::number(SelPst) + QStringLiteral(".txt"));
  HtmlFile = fs::joinPath(g.DirTemp, QStringLiteral("\\Заказ_") + QString::number(SelPst) + QStringLiteral(".html"));
  const QString when = NowToStr();
  const QString head = QStringLiteral("Заказ для (") + QString::number(SelPst) + QStringLiteral(") ") + NameKl(SelPst, false);
  // The headings are set to widths 50 and 12, the same as the name and quantity of each line
  // below.
  QStringList txt{when, head, QString(),
                  QStringLiteral("Наименование ").rightJustified(50) + QStringLiteral("Кол-во").rightJustified(12),
                  QString()};
  QStringList html{QStringLiteral("<html>"),
                   QStringLiteral("<head>"),
                   QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">"),
                   QStringLiteral("<meta http-equiv=\"Content-Language\" content=\"ru\">"),
                   QStringLiteral("</head>"),
                   QStringLiteral("<body>"),
                   QStringLiteral("  <p>") + when + QStringLiteral("</p>"),
                   QStringLiteral("  <h1>") + htmlText(head) + QStringLiteral("</h1>"),
                   QStringLiteral("  <table border=\"1\">"),
                   QStringLiteral("    <tr>"),
                   QStringLiteral("    <td align=\"center\">Наименование</td>"),
                   QStringLiteral("    <td align=\"center\">Кол-во</td>"),
                   QStringLiteral("    </tr>")};
  for (int i = 0; i < rep_.Count(); ++i) {
    const TRecSimpZ& r = *Rep(i);
    // Rows with nothing to order stay out of both files.
    if (!(r.KolZ > 0)) continue;
    // Padding and cutting in one step: a name of 10 characters is followed by 40 underscores, one
    // of 60 loses its last 10, and the quantity always starts at column 51.
    txt << (r.Name + QString(120, QLatin1Char('_'))).left(50) + autoZ2018Qty(r.KolZ, 12);
    html << QStringLiteral("<tr>") << QStringLiteral("<td align=\"left\">") + htmlText(r.Name) + QStringLiteral("</td>")
         << QStringLiteral("<td align=\"right\">") + autoZ2018Qty(r.KolZ) + QStringLiteral("</td>") << QStringLiteral("</tr>");
  }
  html << QStringLiteral("  </table>") << QStringLiteral("</body>") << QStringLiteral("</html>");
  WriteLinesCp1251(PrintFile, txt);
  WriteLinesCp1251(HtmlFile, html);
  // Set after both writes, so if one raises, the print page keeps the text of the earlier order.
  PrintText = txt;
}

QStringList TAutoZ2018::PstHeadings() {
  return {QString(), QStringLiteral("Поставщик"), QStringLiteral("Мин.ост."), QStringLiteral("Заказ")};
}

QStringList TAutoZ2018::RepHeadings() {
  return {QString(),
          QStringLiteral("Наименование"),
          QStringLiteral("Закуп.цена"),
          QStringLiteral("% наценки"),
          QStringLiteral("Ост.(кол-во)"),
          QStringLiteral("Ост.(дней)"),
          QStringLiteral("Заказ(кол-во)"),
          QStringLiteral("Заказ(дней)")};
}

QString TAutoZ2018::PstCell(int row, int col) const {
  const TRecVitrPst& p = *Pst(row);
  switch (col) {
    case 0: return QString::number(row + 1);
    case 1: return QString::number(p.Code) + QLatin1Char(' ') + p.NamePst;
    case 2: return QString::number(p.DayOst);
    case 3: return QString::number(p.DayZ);
    default: return {};
  }
}

QColor TAutoZ2018::PstColor(int row) const { return Pst(row)->FlagZ ? QColor(255, 255, 0) : QColor(); }

void TAutoZ2018::PstInGrid(int col, int row, const QString& text) {
  if (!PstEditable(col) || row < 0 || row >= pst_.Count()) return;
  bool ok = false;
  // Text that is not a whole number leaves the row and the database untouched; an accepted value
  // is saved at once, with no separate save step.
  const int v = text.trimmed().toInt(&ok);
  if (!ok) return;
  TRecVitrPst& p = *Pst(row);
  (col == 2 ? p.DayOst : p.DayZ) = v;
  DataModVitr().UpdateVitrPst(p);
}

QString TAutoZ2018::RepCell(int row, int col) const {
  const TRecSimpZ& r = *Rep(row);
  switch (col) {
    case 0: return QString::number(row + 1);
    case 1: return r.Name.trimmed();
    case 2: return FmtNumPoint(1, globals().DigCen, r.ZCen);
    case 3: return FmtNumPoint(1, 1, r.ProcNac());
    case 4: return autoZ2018Qty(r.OstKol);
    // Stock lasting 1000 days or more is shown as a blank, as is an order that long in column 7.
    case 5: return r.OstOfDay() >= 1000 ? QString() : oneDecimal(r.OstOfDay());
    case 6: return r.KolZ > 0 ? autoZ2018Qty(r.KolZ) : QString();
    case 7: return r.ZOfDay() > 0 && r.ZOfDay() < 1000 ? oneDecimal(r.ZOfDay()) : QString();
    default: return {};
  }
}

void TAutoZ2018::RepInGrid(int col, int row, const QString& text) {
  if (!RepEditable(col) || row < 0 || row >= rep_.Count()) return;
  bool ok = false;
  const double v = text.trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
  if (ok && std::isfinite(v)) Rep(row)->KolZ = v;
}

}  // namespace lmw
