/*
 * Turns a template and its data sets into finished pages of positioned items, measured in
 * millimetres. A band is first built into an instance with its expressions expanded and its texts
 * wrapped, still in band coordinates. Placing then picks the sheet, cutting the instance where
 * allowed, and putting it down shifts it to page coordinates and moves the cursor y_ towards
 * limit_. Expansion reads the current record and line number from shared state, so these must be
 * set before a band is built. Page numbers are filled in last, when the number of sheets is known.
 */
#include "platform/report/Layout.h"

#include <QDate>
#include <QDateTime>
#include <QFontMetricsF>
#include <QHash>
#include <cmath>

#include "base/dates/FormatSettings.h"
#include "platform/report/Barcode.h"

namespace lmw::report {

namespace {

constexpr double kRefPpi = 720;  // texts are measured at this resolution
// About 28.35 pixels per millimetre; Metrics multiplies and divides by it, so callers deal in
// millimetres alone.
constexpr double kPxPerMm = kRefPpi / 25.4;
// Slack in millimetres for comparing positions: a band that fills the page exactly must not be
// pushed on by the rounding of summed doubles.
constexpr double kEps = 1e-6;

// Font metrics by font, measured once.
class Metrics {
 public:
  // The style part of the key is a bit sum, so bold with fixed pitch gives 5. The reference points
  // into the hash, and a later call that inserts another font may invalidate it: use it at once.
  const QFontMetricsF& of(const Font& f) {
    const QString key = f.name + QLatin1Char('|') + QString::number(f.size) + QLatin1Char('|') +
                        QString::number((f.bold ? 1 : 0) | (f.italic ? 2 : 0) | (f.fixedPitch ? 4 : 0));
    auto it = cache_.find(key);
    if (it == cache_.end()) it = cache_.insert(key, QFontMetricsF(printer::makeQFont(f, kRefPpi)));
    return it.value();
  }
  double lineHeightMm(const Font& f) { return of(f).height() / kPxPerMm; }
  double widthMm(const Font& f, const QString& s) { return of(f).horizontalAdvance(s) / kPxPerMm; }
  // Only the texts of the lines are kept, not their positions, so vertical alignment is masked out
  // and the box gets a practically endless height.
  QStringList wrap(const Font& f, const QString& text, double widthMm, int flags) {
    QStringList out;
    for (const printer::TextLine& l :
         printer::layoutText(of(f), QRectF(0, 0, widthMm * kPxPerMm, 1e9), text, flags & ~(printer::kTextVCenter | printer::kTextBottom)))
      out << l.text;
    return out;
  }

 private:
  QHash<QString, QFontMetricsF> cache_;
};

// One object of a band as it prints: an item in band coordinates, with its
// lines where a memo may be split between pages.
struct Piece {
  Item item;
  // Empty for whatever cannot be cut inside; findCut and split test this, not the item's kind.
  QStringList lines;
  // Millimetres per line, set together with lines; the cutting code divides by it, so lines
  // without it would break the arithmetic.
  double lineH = 0;
  bool deferred = false;  // holds [Page#] or [TotalPages#]
};

// A band built for one record, ready to be put down or cut. Its height may exceed the template's
// once its contents have grown.
struct Instance {
  std::vector<Piece> pieces;
  double height = 0;
  bool allowSplit = false;
};

// Goes by the stored type, not the look of the value: a string of digits stays text and is neither
// summed nor right-aligned in a cross table.
bool isNumber(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      return true;
    default:
      return false;
  }
}

bool hasPageTokens(const QString& s) {
  return s.contains(QLatin1String("[Page#]"), Qt::CaseInsensitive) ||
         s.contains(QLatin1String("[TotalPages#]"), Qt::CaseInsensitive);
}

// Serves one run, since the result is moved out at the end. The template, the data sets and the
// hook are held by reference and must outlive it.
class Layouter {
 public:
  Layouter(const Template& t, std::vector<UserDataSet>& ds, const std::function<void(Object&)>& hook)
      : t_(t), dataSets_(ds), hook_(hook) {}

  PreparedReport run() {
    for (const Page& tp : t_.pages) layPage(tp);
    fillPageNumbers();
    return std::move(out_);
  }

 private:
  // -- data and expressions --------------------------------------------------
  UserDataSet* findSet(const QString& name) {
    for (UserDataSet& d : dataSets_)
      if (d.name.compare(name, Qt::CaseInsensitive) == 0) return &d;
    return nullptr;
  }

  // A set that no master band is walking answers with record 0, so a title or footer can show a
  // field of the first record.
  int currentRecord(const UserDataSet& d) const {
    const auto it = current_.find(d.name.toLower());
    return it == current_.end() ? 0 : it.value();
  }

  // Expands [DataSet."field"] and [Line#]; [Page#] and [TotalPages#] stay
  // for the end. `single` receives the value when the text is one field.
  QString expand(const QString& text, QVariant* single = nullptr) {
    // Plain text leaves `single` untouched, so a memo with typed digits does not become a number.
    if (!text.contains(QLatin1Char('['))) return text;
    QString out;
    qsizetype i = 0;
    // Counts literal runs and brackets alike. [Orders."Sum"] alone makes one part and hands on the
    // typed value; with "Total: " before it there are two parts, and `single` comes back empty.
    int parts = 0;
    QVariant last;
    while (i < text.size()) {
      const qsizetype open = text.indexOf(QLatin1Char('['), i);
      if (open < 0) {
        out += text.mid(i);
        ++parts;
        break;
      }
      if (open > i) ++parts;
      out += text.mid(i, open - i);
      const qsizetype close = text.indexOf(QLatin1Char(']'), open);
      if (close < 0) {
        out += text.mid(open);
        ++parts;
        break;
      }
      const QString expr = text.mid(open + 1, close - open - 1).trimmed();
      QString value;
      if (evalExpr(expr, value, last)) {
        out += value;
      } else {
        // An expression that is not understood goes back with its brackets. This is what carries
        // [Page#] and [TotalPages#] through to fillPageNumbers.
        out += text.mid(open, close - open + 1);
        last = QVariant();
      }
      ++parts;
      i = close + 1;
    }
    if (single) *single = parts == 1 ? last : QVariant();
    return out;
  }

  bool evalExpr(const QString& expr, QString& value, QVariant& raw) {
    if (expr.compare(QLatin1String("Line#"), Qt::CaseInsensitive) == 0) {
      value = QString::number(line_);
      raw = line_;
      return true;
    }
    // Splits at the first dot, so a field name may contain dots but a set name may not. The field
    // must stand in double quotes.
    const qsizetype dot = expr.indexOf(QLatin1Char('.'));
    if (dot <= 0) return false;
    const QString set = expr.left(dot).trimmed();
    QString field = expr.mid(dot + 1).trimmed();
    if (field.size() < 2 || !field.startsWith(QLatin1Char('"')) || !field.endsWith(QLatin1Char('"'))) return false;
    field = field.mid(1, field.size() - 2);
    UserDataSet* d = findSet(set);
    // An unknown set leaves the expression in the text, unlike a master band's data set, whose
    // absence throws in layPage.
    if (!d) return false;
    QVariant v;
    // Without a getter the value stays invalid and prints as an empty text; the expression still
    // counts as evaluated.
    if (d->getValue) d->getValue(currentRecord(*d), field, v);
    raw = v;
    value = valueText(v);
    return true;
  }

  // -- building band instances ----------------------------------------------
  Instance build(const Band& band) {
    Instance in;
    in.height = band.height;
    in.allowSplit = band.allowSplit;
    for (const Object& src : band.objects) {
      Object o = src;
      // Copying the object shares the pointer to its cross table. Each printing gets an empty copy
      // for the hook to fill; otherwise the cells of one record would show up in the next and in
      // the template itself.
      if (o.cross) {
        o.cross = std::make_shared<CrossView>(*src.cross);
        o.cross->clear();
      }
      if (hook_) hook_(o);
      // Tested after the hook, so the hook can hide or show an object for a single record.
      if (!o.visible) continue;
      addObject(o, in);
    }
    // Other bands keep their template height even when an object reaches lower. A cross table
    // turns allowSplit on in addCross, so its band grows here whatever the template says.
    if (band.stretch || in.allowSplit)
      for (const Piece& p : in.pieces) in.height = std::max(in.height, p.item.rect.bottom());
    return in;
  }

  Item baseItem(const Object& o, Item::Kind k) {
    Item it;
    it.kind = k;
    it.name = o.name;
    it.rect = o.rect;
    it.font = o.font;
    it.flags = o.flags;
    it.frame = o.frame;
    it.frameWidth = o.frameWidth;
    it.fill = o.fill;
    it.fillRgb = o.fillRgb;
    return it;
  }

  void addObject(const Object& o, Instance& in) {
    switch (o.kind) {
      case ObjectKind::Memo: {
        Piece p;
        p.item = baseItem(o, Item::Text);
        QVariant single;
        p.item.text = expand(o.text, &single);
        // Keeps the number beside its text when the memo is one numeric field.
        if (isNumber(single)) p.item.value = single.toDouble();
        p.deferred = hasPageTokens(p.item.text);
        // A memo with page tokens is not wrapped, as its final text is known only at the end; it
        // keeps its template height and cannot be cut.
        if (o.stretch && !p.deferred) {
          p.lineH = metrics_.lineHeightMm(o.font);
          // The gaps taken off here are the ones renderPage insets the text by, so lines break for
          // the width they are painted in.
          p.lines = metrics_.wrap(o.font, p.item.text, o.rect.width() - 2 * kTextGapX, o.flags);
          p.item.text = p.lines.join(QLatin1Char('\n'));
          // The breaks are now part of the text; wrapping again at the resolution of a printer or
          // screen could add lines the height does not allow for.
          p.item.flags &= ~printer::kTextWordBreak;
          // The box grows but does not shrink: three lines of 4 mm need 12 mm plus both gaps, and
          // a taller box stays as it is.
          const double need = p.lines.size() * p.lineH + 2 * kTextGapY;
          if (need > p.item.rect.height()) p.item.rect.setHeight(need);
        }
        in.pieces.push_back(std::move(p));
        break;
      }
      case ObjectKind::Picture: {
        Piece p;
        p.item = baseItem(o, Item::Image);
        // An object without a picture still yields an item, so its fill and frame are painted.
        if (!o.picture.isNull()) {
          p.item.image = std::make_shared<const QImage>(o.picture);
          if (o.keepAspect) {
            // Fits and centres the picture: 200 by 100 pixels in a 40 by 40 mm box become 40 by 20
            // mm, set 10 mm down. The frame and fill follow this smaller rectangle.
            const QSizeF s = QSizeF(o.picture.size()).scaled(o.rect.size(), Qt::KeepAspectRatio);
            p.item.rect = QRectF(o.rect.left() + (o.rect.width() - s.width()) / 2,
                                 o.rect.top() + (o.rect.height() - s.height()) / 2, s.width(), s.height());
          }
        }
        in.pieces.push_back(std::move(p));
        break;
      }
      case ObjectKind::Barcode: addBarcode(o, in); break;
      case ObjectKind::QRCode: {
        Piece p;
        p.item = baseItem(o, Item::Bars);
        p.item.text = expand(o.text);
        for (QRectF b : qrBars(encodeQr(qrBytes(p.item.text, o.qrUtf8)), o.rect.size())) {
          // The bars come relative to the object's box; from here on they are in band coordinates,
          // like the item's rectangle.
          b.translate(o.rect.topLeft());
          p.item.bars.push_back(b);
        }
        in.pieces.push_back(std::move(p));
        break;
      }
      case ObjectKind::Cross: addCross(o, in); break;
      case ObjectKind::Line: {
        Piece p;
        p.item = baseItem(o, Item::Line);
        // The stroke is drawn from the rectangle's corners, so frame sides would add a box around
        // it.
        p.item.frame = 0;
        in.pieces.push_back(std::move(p));
        break;
      }
      case ObjectKind::Shape: {
        Piece p;
        p.item = baseItem(o, Item::Rect);
        // A shape is visible through its fill and frame alone, so one without sides gets all four.
        if (!p.item.frame) p.item.frame = kFrameAll;
        in.pieces.push_back(std::move(p));
        break;
      }
    }
  }

  void addBarcode(const Object& o, Instance& in) {
    const QString data = expand(o.text);
    const double textH = metrics_.lineHeightMm(o.barcodeFont);
    const BarcodeLayout bl = layoutBarcode(o.barcode, data, o.checksum, o.ratio, o.showText, o.zoom, o.rect.size(), textH);
    Piece bars;
    bars.item = baseItem(o, Item::Bars);
    bars.item.text = data;
    if (!bl.ok) {
      // The box says why instead of printing no label at all.
      Piece err;
      err.item = baseItem(o, Item::Text);
      err.item.font = o.barcodeFont;
      err.item.font.color = 0xc00000;
      err.item.text = bl.error;
      in.pieces.push_back(std::move(err));
      return;
    }
    for (QRectF b : bl.bars) {
      b.translate(o.rect.topLeft());
      bars.item.bars.push_back(b);
    }
    in.pieces.push_back(std::move(bars));
    if (!bl.textRect.isEmpty()) {
      Piece t;
      t.item = baseItem(o, Item::Text);
      // The caption is a second item of the same object; without a name and a frame it does not
      // repeat those of the bars.
      t.item.name.clear();
      t.item.frame = 0;
      t.item.font = o.barcodeFont;
      t.item.flags = printer::kTextCenter | printer::kTextSingleLine | printer::kTextNoClip;
      // Widened by the gaps that renderPage takes off again, so the caption gets exactly the
      // rectangle the barcode layout reserved.
      t.item.rect = bl.textRect.translated(o.rect.topLeft()).adjusted(-kTextGapX, -kTextGapY, kTextGapX, kTextGapY);
      t.item.text = bl.text;
      in.pieces.push_back(std::move(t));
    }
  }

  void addCross(const Object& o, Instance& in) {
    const CrossView& x = *o.cross;
    const size_t nr = x.rows().size(), nc = x.columns().size();
    // The grid of texts: headers, cells, totals.
    std::vector<std::vector<QVariant>> grid;
    // Totals take numeric cells only: a row of 2, an empty cell and 5 sums to 7.
    std::vector<double> rowSum(nr, 0), colSum(nc, 0);
    double all = 0;
    for (size_t r = 0; r < nr; ++r)
      for (size_t c = 0; c < nc; ++c) {
        const QVariant v = x.value(r, c);
        if (isNumber(v)) {
          rowSum[r] += v.toDouble();
          colSum[c] += v.toDouble();
          all += v.toDouble();
        }
      }
    if (x.showColumnHeader) {
      std::vector<QVariant> row;
      // The empty corner above the row headers keeps the columns in step.
      if (x.showRowHeader) row.emplace_back(QString());
      for (const QVariant& k : x.columns()) row.push_back(k);
      if (x.showRowTotals) row.emplace_back(x.totalCaption);
      grid.push_back(std::move(row));
    }
    for (size_t r = 0; r < nr; ++r) {
      std::vector<QVariant> row;
      if (x.showRowHeader) row.push_back(x.rows()[r]);
      for (size_t c = 0; c < nc; ++c) row.push_back(x.value(r, c));
      if (x.showRowTotals) row.emplace_back(rowSum[r]);
      grid.push_back(std::move(row));
    }
    if (x.showColumnTotals) {
      std::vector<QVariant> row;
      if (x.showRowHeader) row.emplace_back(x.totalCaption);
      for (size_t c = 0; c < nc; ++c) row.emplace_back(colSum[c]);
      if (x.showRowTotals) row.emplace_back(all);
      grid.push_back(std::move(row));
    }
    // Happens when there are no rows and neither a column header nor column totals: the table
    // prints nothing.
    if (grid.empty()) return;
    // The same switches shape each row of the grid, so the first row's length holds for all of
    // them.
    const size_t cols = grid.front().size();
    std::vector<double> width(cols, x.minCellWidth);
    for (const auto& row : grid)
      for (size_t c = 0; c < cols; ++c)
        width[c] = std::min(x.maxCellWidth,
                            std::max(width[c], metrics_.widthMm(o.font, valueText(row[c])) + 2 * kTextGapX + 0.5));
    // Columns wider than the page go on in further parts below the first,
    // each with the row header again.
    const size_t fixed = x.showRowHeader ? 1 : 0;
    // Width from the table's left edge to the right margin, as the object's left is measured from
    // the left margin.
    const double room = tp_->sizeMm().width() - tp_->left - tp_->right - o.rect.left();
    std::vector<std::pair<size_t, size_t>> parts;  // [first, end) of the columns after the fixed one
    for (size_t c = fixed; c < cols;) {
      // With 100 mm of room, a 20 mm row header and columns of 30 mm, two columns reach 80 and a
      // third would reach 110, so it opens the next part. The first column of a part is taken even
      // if too wide, or the loop would not advance.
      double used = fixed ? width[0] : 0;
      size_t e = c;
      while (e < cols && (e == c || used + width[e] <= room + kEps)) used += width[e++];
      parts.emplace_back(c, e);
      c = e;
    }
    // With nothing but the row header column the range is empty, yet one part is needed for that
    // column to print.
    if (parts.empty()) parts.emplace_back(fixed, cols);
    double y = o.rect.top();
    const bool headerRow = x.showColumnHeader;
    for (size_t part = 0; part < parts.size(); ++part) {
      if (part) y += x.cellHeight;  // a blank row between the parts
      for (size_t r = 0; r < grid.size(); ++r) {
        double xpos = o.rect.left();
        // Adds one cell at xpos and moves xpos on by the column's width, so cells must be added
        // from left to right.
        auto cell = [&](size_t c) {
          Piece p;
          p.item = baseItem(o, Item::Text);
          p.item.rect = QRectF(xpos, y, width[c], x.cellHeight);
          const QVariant& v = grid[r][c];
          p.item.text = valueText(v);
          const bool number = isNumber(v);
          if (number) p.item.value = v.toDouble();
          // Numbers go right even in the header row; other header cells are centred and the rest
          // stay left.
          p.item.flags = printer::kTextVCenter | printer::kTextSingleLine |
                         (number ? printer::kTextRight : (headerRow && r == 0 ? printer::kTextCenter : 0));
          if (headerRow && r == 0) p.item.font.bold = true;
          in.pieces.push_back(std::move(p));
          xpos += width[c];
        };
        if (fixed) cell(0);
        for (size_t c = parts[part].first; c < parts[part].second; ++c) cell(c);
        y += x.cellHeight;
      }
    }
    // Lets place cut the table between rows. The cells carry no lines, so a cut goes above a row,
    // not through it.
    in.allowSplit = true;
  }

  // -- pages -----------------------------------------------------------------
  void layPage(const Page& tp) {
    tp_ = &tp;
    pageOpen_ = false;
    openPage(true);
    // A header waits here until its master band is known to have records, so none prints over an
    // empty set. A second header before the master band replaces the first.
    const Band* pendingHeader = nullptr;
    for (const Band& b : tp.bands) {
      switch (b.kind) {
        case BandKind::ReportTitle:  // printed by openPage, above the page header
        case BandKind::PageHeader:
        case BandKind::PageFooter:
          break;
        case BandKind::Header:
          pendingHeader = &b;
          break;
        case BandKind::MasterData: {
          UserDataSet* d = nullptr;
          // A master band without a data set prints once.
          int n = 1;
          if (!b.dataSet.isEmpty()) {
            d = findSet(b.dataSet);
            if (!d)
              throw TemplateError(QStringLiteral("Нет набора данных \"%1\" для полосы \"%2\"").arg(b.dataSet, b.name));
            n = std::max(0, d->recordCount);
          }
          if (n > 0 && pendingHeader) {
            place(build(*pendingHeader), pendingHeader->startNewPage);
            // Set only after the header is placed; set earlier, a page break during placing would
            // print it twice on the new page.
            if (pendingHeader->reprintOnNewPage) repeat_ = pendingHeader;
          }
          pendingHeader = nullptr;
          for (int r = 0; r < n; ++r) {
            // Must come before build, which reads the record and the line number while expanding.
            // Records count from 0, [Line#] from 1.
            if (d) current_[d->name.toLower()] = r;
            line_ = r + 1;
            place(build(b), b.startNewPage && r == 0);
          }
          // Bands after this one see the set's first record again, and sheets they open do not
          // repeat the header.
          if (d) current_.remove(d->name.toLower());
          repeat_ = nullptr;
          line_ = 0;
          break;
        }
        default:
          place(build(b), b.startNewPage);
          break;
      }
    }
    closePage();
  }

  // The height openPage keeps free above the bottom margin for the footers.
  double footerHeight() const {
    double h = 0;
    for (const Band& b : tp_->bands)
      if (b.kind == BandKind::PageFooter) h += b.height;
    return h;
  }

  // The first sheet of a template page starts with the report title, then
  // the page header, as the sheet is read.
  void openPage(bool first = false) {
    PreparedPage p;
    p.paper = tp_->paper;
    p.orientation = tp_->orientation;
    out_.pages.push_back(std::move(p));
    pageOpen_ = true;
    y_ = tp_->top;
    // On a sheet 297 mm high with a 10 mm bottom margin and 15 mm of footers, the body ends at
    // 272.
    limit_ = tp_->sizeMm().height() - tp_->bottom - footerHeight();
    if (first)
      for (const Band& b : tp_->bands)
        if (b.kind == BandKind::ReportTitle) putBand(build(b));
    // Headers go down through putBand and not through place, which could open another page from
    // inside this call.
    for (const Band& b : tp_->bands)
      if (b.kind == BandKind::PageHeader) putBand(build(b));
    if (repeat_) putBand(build(*repeat_));
    // Nothing but headers is on the sheet so far. place relies on this to tell a fresh page, where
    // moving on to another would gain no room.
    body_ = false;
  }

  void closePage() {
    if (!pageOpen_) return;
    // Footers sit directly above the bottom margin, however little of the sheet the body has
    // filled.
    y_ = limit_;
    for (const Band& b : tp_->bands)
      if (b.kind == BandKind::PageFooter) putBand(build(b));
    pageOpen_ = false;
  }

  void newPage() {
    closePage();
    openPage();
  }

  void putBand(const Instance& in) {
    PreparedPage& page = out_.pages.back();
    const int pageIndex = static_cast<int>(out_.pages.size()) - 1;
    for (const Piece& p : in.pieces) {
      Item it = p.item;
      it.rect.translate(tp_->left, y_);
      // Bars carry their own coordinates and must move along with the item's rectangle.
      for (QRectF& b : it.bars) b.translate(tp_->left, y_);
      // Taken before the push, so the size is the index the item is about to get. Indexes stay
      // valid while the vectors grow; pointers would not.
      if (p.deferred) deferred_.push_back({pageIndex, page.items.size()});
      page.items.push_back(std::move(it));
    }
    y_ += in.height;
  }

  // Where a band may be cut at most `avail` below its top without cutting a
  // line of text or an object that cannot split.
  static double findCut(const Instance& in, double avail) {
    // Lowers the cut until no piece crosses it. Take a memo of four 5 mm lines with a 1 mm gap, a
    // box from 8 to 11.5 mm and a cut at 12: the memo asks for 11, the box then for 8, and the
    // memo again for 6, after its first line. Hence the repeated passes. A result near 0 means
    // nothing can stay on this page.
    double cut = avail;
    for (;;) {
      double next = cut;
      for (const Piece& p : in.pieces) {
        const QRectF& r = p.item.rect;
        if (r.top() < next - kEps && r.bottom() > next + kEps) {
          double b = r.top();
          if (!p.lines.isEmpty()) {
            // Whole lines above the cut; with none, the cut goes above the memo.
            const int k = static_cast<int>(std::floor((next - r.top() - kTextGapY) / p.lineH + kEps));
            if (k >= 1) b = r.top() + kTextGapY + k * p.lineH;
          }
          next = std::min(next, b);
        }
      }
      if (next >= cut - kEps) return cut;
      cut = next;
    }
  }

  // A hard cut (nothing fitted on a fresh page) keeps what crosses it on the
  // first part, so the rest always gets shorter.
  static void split(const Instance& in, double cut, bool hard, Instance& first, Instance& rest) {
    first.allowSplit = rest.allowSplit = true;
    first.height = cut;
    rest.height = std::max(0.0, in.height - cut);
    for (const Piece& p : in.pieces) {
      const QRectF& r = p.item.rect;
      if (r.bottom() <= cut + kEps) {
        first.pieces.push_back(p);
      } else if (hard && p.lines.isEmpty() && r.top() < cut - kEps) {
        first.pieces.push_back(p);
      } else if (r.top() >= cut - kEps || p.lines.isEmpty()) {
        Piece q = p;
        q.item.rect.translate(0, -cut);
        // A piece that starts within the tolerance above the cut would otherwise land slightly
        // above the band's top.
        if (q.item.rect.top() < 0) q.item.rect.moveTop(0);
        for (QRectF& b : q.item.bars) b.translate(0, -cut);
        rest.pieces.push_back(std::move(q));
      } else {
        // A hard cut keeps at least one line on the first part, so the remainder shrinks each
        // time.
        const int k = std::clamp(static_cast<int>(std::floor((cut - r.top() - kTextGapY) / p.lineH + kEps)),
                                 hard ? 1 : 0, static_cast<int>(p.lines.size()));
        Piece a = p, b = p;
        a.lines = p.lines.mid(0, k);
        a.item.text = a.lines.join(QLatin1Char('\n'));
        a.item.rect.setBottom(cut);
        b.lines = p.lines.mid(k);
        b.item.text = b.lines.join(QLatin1Char('\n'));
        // The remainder starts at the top of its band with a height worked out anew from the lines
        // left.
        b.item.rect = QRectF(r.left(), 0, r.width(), b.lines.size() * p.lineH + 2 * kTextGapY);
        first.pieces.push_back(std::move(a));
        rest.pieces.push_back(std::move(b));
      }
    }
    // Both halves of a memo need their gaps: six 5 mm lines with 1 mm gaps take 32 mm, a cut at 11
    // leaves 21, but the four remaining lines need 22.
    for (const Piece& p : rest.pieces) rest.height = std::max(rest.height, p.item.rect.bottom());
  }

  // Puts an instance on the current page, in parts or on a later page if it does not fit. A wish
  // for a new page is ignored on a fresh one, so no sheet stays blank. The remainder of a cut
  // comes from the same instance, so its expressions are not evaluated again.
  void place(Instance in, bool startNewPage) {
    if (!pageOpen_)
      openPage();
    else if (startNewPage && body_)
      newPage();
    for (;;) {
      const double avail = limit_ - y_;
      if (in.height <= avail + kEps) break;
      if (in.allowSplit) {
        double cut = findCut(in, std::max(0.0, avail));
        // Hard when even a fresh page offers no clean place to cut; with body content above, a new
        // page is tried first.
        const bool hard = cut <= kEps && !body_;
        if (hard) cut = std::max(avail, kEps);  // nothing fits even a fresh page
        if (cut > kEps) {
          Instance first, rest;
          split(in, cut, hard, first, rest);
          putBand(first);
          body_ = true;
          if (rest.pieces.empty()) return;  // only blank band is left: no sheet for it
          newPage();
          in = std::move(rest);
          continue;
        }
      }
      if (!body_) break;  // taller than a whole page: it overflows rather than loops
      newPage();
    }
    putBand(in);
    body_ = true;
  }

  void fillPageNumbers() {
    // Counts the sheets of all template pages together, and [Page#] runs on across them too.
    const QString total = QString::number(out_.pages.size());
    for (const auto& [page, index] : deferred_) {
      Item& it = out_.pages[static_cast<size_t>(page)].items[index];
      it.text.replace(QLatin1String("[Page#]"), QString::number(page + 1), Qt::CaseInsensitive);
      it.text.replace(QLatin1String("[TotalPages#]"), total, Qt::CaseInsensitive);
    }
  }

  const Template& t_;
  std::vector<UserDataSet>& dataSets_;
  const std::function<void(Object&)>& hook_;
  Metrics metrics_;
  PreparedReport out_;
  // Record index by lower-case set name, present only while a master band walks the set.
  QHash<QString, int> current_;
  int line_ = 0;
  const Page* tp_ = nullptr;
  // The header openPage repeats on new sheets, null outside its master band.
  const Band* repeat_ = nullptr;
  bool pageOpen_ = false;
  bool body_ = false;
  // The cursor and the end of the body, in millimetres from the top of the sheet.
  double y_ = 0, limit_ = 0;
  std::vector<std::pair<int, size_t>> deferred_;
};

}  // namespace

QString valueText(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::UnknownType:
      return {};
    case QMetaType::Double:
    case QMetaType::Float: {
      // Fifteen digits hide binary rounding: 0.1 + 0.2 shows as 0.3.
      QString s = QString::number(v.toDouble(), 'g', 15);
      // Exponents are not shown: 0.00001 comes out as 1e-05 first and then as 0.000010.
      if (s.contains(QLatin1Char('e'))) s = QString::number(v.toDouble(), 'f', 6);
      return s.replace(QLatin1Char('.'), DefaultFormatSettings().DecimalSeparator);
    }
    case QMetaType::QDate:
      return v.toDate().toString(DefaultFormatSettings().ShortDateFormat);
    case QMetaType::QDateTime:
      return v.toDateTime().toString(DefaultFormatSettings().ShortDateFormat + QStringLiteral(" HH:mm:ss"));
    default:
      return v.toString();
  }
}

PreparedReport layoutReport(const Template& t, std::vector<UserDataSet>& dataSets,
                            const std::function<void(Object&)>& beforePrint) {
  return Layouter(t, dataSets, beforePrint).run();
}

}  // namespace lmw::report
