/*
 * Changes goods attributes in the rows of a grid and moves them to and from text files, stored
 * cards and SQL. Bulk edits and file loads set a new value in the row and mark it through KeySel;
 * storing is a separate step, such as CopyNdsToCard or SaveNdsSql for the rates. Loads by goods
 * code build an AttrRowsByCode once and look up the rows of each line in it, while the note import
 * matches on name51. Exports collect the whole text in memory before the file is opened.
 */
#include "goods/editors/MoreAttrs.h"

#include <QFile>
#include <QStringList>
#include <cmath>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/text/TextConv.h"
#include "common/StGCollect.h"
#include "common/text/TextKeyMap.h"
#include "db/dm/Goods.h"
#include "platform/fs/IoError.h"

namespace lmw::goods {

namespace {

// The rows reach `f` as non-const references even from a const collection, so a callback can
// change them; the exports take them as const.
template <class F>
void forRows(const TStGCollect& g, F f) {
  for (int i = 0; i < g.Count(); ++i) f(*g.As<TBzElem>(i));
}

// Expects bytes already in CP1251. An existing file is emptied on opening, and a write shorter
// than the data counts as a failure just like a failed open.
void writeCp1251(const QString& path, const QByteArray& out) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(out) != out.size())
    throw fs::IoError(QStringLiteral("Ошибка записи файла"), path, 0);
}

// Code 123 with the text "abc" gives "123;abc;" and CR LF. The code is not padded with zeros here,
// unlike in NdsStatus and PrimSortKey.
QByteArray codeLine(const TBzElem& e, const QString& text) {
  return cp::toCp1251(QString::number(AttrCode(e.b)) + QLatin1Char(';') + text + QLatin1Char(';')) + "\r\n";
}

bool near(double a, double b) { return std::fabs(a - b) < 1e-9; }

}  // namespace

// ---- VAT rates ----

void NdsSetIncoming(TStGCollect& g) {
  forRows(g, [](TBzElem& e) {
    e.b.setPpnds(e.b.pnds());
    e.KeySel = true;
  });
}

void NdsSwitch18To20(TStGCollect& g) {
  // The two rates are tested apart: 18 with an incoming 10 becomes 20 with 10. A row where neither
  // is 18 gets no mark.
  forRows(g, [](TBzElem& e) {
    if (near(e.b.pnds(), 18)) {
      e.b.setPnds(20);
      e.KeySel = true;
    }
    if (near(e.b.ppnds(), 18)) {
      e.b.setPpnds(20);
      e.KeySel = true;
    }
  });
}

void CopyNdsToCard(const TBzElem& row, Baz& rec) {
  const Baz& b = row.b;
  rec.setPakc(b.pakc());
  rec.setPnds(b.pnds());
  rec.setPnsp(b.pnsp());
  rec.setPpakc(b.ppakc());
  rec.setPpnds(b.ppnds());
  rec.setPpnsp(b.ppnsp());
}

// Writes the same six fields as CopyNdsToCard; the two lists have to stay equal for the card and
// the SQL table to agree.
void SaveNdsSql(const TBzElem& row) {
  auto& dm = DataModGoods();
  const int32_t code = AttrCode(row.b);
  const Baz& b = row.b;
  dm.UpdateBazaDouble(QStringLiteral("pakc"), code, b.pakc());
  dm.UpdateBazaDouble(QStringLiteral("pnds"), code, b.pnds());
  dm.UpdateBazaDouble(QStringLiteral("pnsp"), code, b.pnsp());
  dm.UpdateBazaDouble(QStringLiteral("ppakc"), code, b.ppakc());
  dm.UpdateBazaDouble(QStringLiteral("ppnds"), code, b.ppnds());
  dm.UpdateBazaDouble(QStringLiteral("ppnsp"), code, b.ppnsp());
}

QString NdsStatus(const Baz& b) {
  return QString::asprintf("Код товара - %05d ", AttrCode(b)) + QStringLiteral(" КП - ") + QString::number(b.ps()) +
         QStringLiteral(" ДП - ") + PackDateToStr(b.dt_pr(), true);
}

// ---- names ----

QString PaddedName(const QString& text) { return (text + QString(120, QLatin1Char('_'))).left(250); }

void NameLoadFile(TStGCollect& g, const QString& path) {
  const AttrRowsByCode rows(g);
  ReadAttrFile(path, [&](int32_t code, const QString& line) {
    const QString name = GetSemicolonField(line, 2);
    // A blank name skips the line, so the file cannot wipe a name. The text itself goes on
    // untrimmed.
    if (name.trimmed().isEmpty()) return;
    for (TBzElem* e : rows.Of(code)) {
      e->EditMore().Prim = PaddedName(name);
      e->KeySel = true;
    }
  });
}

// ---- notes and certificate dates ----

bool ReadCertDate(const QString& text, TDateTime& out) {
  const QStringList p = text.trimmed().split(QLatin1Char('.'));
  if (p.size() != 3) return false;
  int32_t d = 0, m = 0, y = 0;
  if (!ReadWholeNumber(p[0].trimmed(), d) || !ReadWholeNumber(p[1].trimmed(), m) || !ReadWholeNumber(p[2].trimmed(), y))
    return false;
  // The length of the typed year decides, not its value: "5.3.24" is 5 March 2024, while "0024"
  // stays year 24. `out` is written only after the day proves valid, so "31.02.24" leaves it
  // alone.
  if (p[2].trimmed().size() <= 2) y += 2000;
  const QDate date(y, m, d);
  if (!date.isValid()) return false;
  out = fromQDate(date);
  return true;
}

QString PrimSortKey(const TBzElem& e, bool byMaker, bool forOrder) {
  QString t = e.b.name();
  if (byMaker) t = e.SpecName5() + (forOrder ? QString() : QStringLiteral(" ")) + t;
  // The code goes in front last and so leads the sort. The zeros make text order follow number
  // order up to five digits: "00042 " comes before "00123 ".
  if (globals().UseCode) t = QString::asprintf("%05d ", AttrCode(e.b)) + t;
  return t;
}

void PrimExportFile(const TStGCollect& g, const QString& path) {
  QByteArray out;
  forRows(g, [&](const TBzElem& e) { out += codeLine(e, e.b.name2().trimmed()); });
  writeCp1251(path, out);
}

void PrimImportFile(TStGCollect& g, const QString& path) {
  QStringList lines;
  try {
    lines = ReadLinesCp1251(path);
  } catch (const TextFileError& e) {
    // Turned into AttrFileError so that a caller meets the type the other loaders use.
    throw AttrFileError(e.message());
  }
  TextKeyMap<QString> notes;  // letter case aside; the first note of a key wins
  for (const QString& raw : lines) {
    const QString line = raw.left(255);
    if (line.trimmed().isEmpty()) continue;
    const QStringList parts = line.split(QLatin1Char(';'));
    const QString note = parts.size() > 1 ? parts[1] : QString();
    // Blank notes are dropped before the key is added, so they do not take its place: "K;"
    // followed by "K;text" gives "text".
    if (note.trimmed().isEmpty()) continue;
    notes.add(parts[0], note);
  }
  forRows(g, [&](TBzElem& e) {
    const QString* note = notes.value(e.b.name51().trimmed());
    if (!note) return;
    e.b.setName2(note->left(156));
    e.KeySel = true;
  });
}

// ---- sequence numbers ----

void SnTake(TStGCollect& g, int ind, const QString& text) {
  TBzElem* row = g.As<TBzElem>(ind);
  int32_t v = 0;
  if (!ReadWholeNumber(text.trimmed(), v)) return;
  row->CenSel = v;
  // Back at its stored number, the row keeps it and the others do not move.
  if (v == row->b.sn()) return;
  if (v > 0)
    forRows(g, [&](TBzElem& e) {
      // Compares the numbers being edited, not the stored ones, and leaves out the row itself.
      // Typing 2 into another row turns 1, 2, 5 into 1, 3, 6.
      if (&e != row && e.CenSel >= v) e.CenSel += 1;
    });
}

// ---- additional codes ----

void SaveAttrCodeFile(const TStGCollect& g, const QString& path, const std::function<QString(const Baz&)>& field) {
  QByteArray out;
  forRows(g, [&](const TBzElem& e) {
    const QString code = field(e.b).trimmed();
    if (!code.isEmpty()) out += codeLine(e, code);
  });
  writeCp1251(path, out);
}

int SetCodesOnEmpty(TStGCollect& g, const std::function<QString(const Baz&)>& field,
                    const std::function<void(Baz&, const QString&)>& set) {
  int n = 0;
  forRows(g, [&](TBzElem& e) {
    if (!field(e.b).trimmed().isEmpty()) return;
    set(e.b, QString::number(AttrCode(e.b)));
    e.KeySel = true;
    ++n;
  });
  return n;
}

void Name8LoadFile(TStGCollect& g, const QString& path) {
  const AttrRowsByCode rows(g);
  ReadAttrFile(path, [&](int32_t code, const QString& line) {
    // There is no test for a blank text here, unlike in NameLoadFile: it is stored too and marks
    // the row.
    const QString text = GetSemicolonField(line, 2).left(24);
    for (TBzElem* e : rows.Of(code)) {
      e->b.setName8(text);
      e->KeySel = true;
    }
  });
}

// ---- volumes ----

DocAttrWriter VolWriter(const AttrCodeIndex& index) {
  // A marked row does not fall back on its loaded volume: CenSel 0 over a loaded 2.5 gives 0 and
  // nothing is written. The index is held by reference and must outlive the writer.
  const auto value = [&index](double code) {
    const TBzElem* e = index.Find(code);
    return !e ? 0.0 : e->KeySel ? e->CenSel : e->b.vol();
  };
  return {[value](double code, Prihod_2& l) {
            const double v = value(code);
            if (!(v > 0)) return false;
            l.setVol(v);
            return true;
          },
          [value](double code, Baz& b) {
            const double v = value(code);
            if (!(v > 0)) return false;
            b.setVol(v);
            return true;
          }};
}

}  // namespace lmw::goods
