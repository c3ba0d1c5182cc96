#include "exchange/statesys/alco/TradeReport.h"

#include <QByteArray>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/ByteOrder.h"
#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/KeyBits.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "common/Utilities.h"
#include "exchange/statesys/StateSysStorage.h"
#include "reports/framework/RepGrid.h"
#include "store/records/RecordSpan.h"

namespace lmw::alco {

namespace {
constexpr uint32_t kNoRow = UINT32_MAX;
}  // namespace

size_t TRepAlcoWork::RowKeyHash::operator()(const RowKey& k) const {
  return spreadBits(realKeyBits(k.nn) ^ spreadBits(realKeyBits(k.datP) ^ spreadBits(realKeyBits(k.cen))));
}

// Before's order on a row with its names' Windows-1251 bytes made once.
struct TRepAlcoWork::SortKey {
  std::string_view name, post;
  const TRepAlco* r;
};

TRepAlcoWork::TRepAlcoWork() = default;
TRepAlcoWork::~TRepAlcoWork() = default;

void TRepAlcoWork::forgetIndex() {
  dates_.clear();
  byKey_.reset();
  firstOfCode_.clear();
  nextOfCode_.clear();
  byBatch_.reset();
  keyed_ = batched_ = 0;
}

TDateTime TRepAlcoWork::dateOf(int32_t packed) {
  constexpr unsigned kBits = 10;
  if (dates_.empty()) dates_.resize(size_t(1) << kBits);
  DateSlot& s = dates_[(uint32_t(packed) * 2654435761u) >> (32 - kBits)];
  if (!s.set || s.packed != packed) {
    s = {packed, true, PackDateToDate(packed)};
    ++datesRead_;
  }
  return s.date;
}

// Row i put at the head of its code's chain (or in the hash).
void TRepAlcoWork::indexRow(uint32_t i) {
  const TRepAlco& r = rows[i];
  if (i >= nextOfCode_.size()) nextOfCode_.resize(size_t(i) + 1, kNoRow);
  if (reports::CodeSlots<uint32_t>::holds(r.NN)) {
    nextOfCode_[i] = firstOfCode_.get(r.NN) - 1;  // kNoRow for a code's first row
    firstOfCode_.set(r.NN, i + 1);
  } else {
    byKey_.emplace(keyOf(r.NN, r.DatP, r.Cen), i);
  }
}

void TRepAlcoWork::addLine(const Prihod_2& t) {
  const TDateTime datP = dateOf(t.dt_pr());
  const double nn = t.nn(), czg = t.czg(), kol = t.kol();
  const double cen = medCen ? 0.0 : czg;
  uint32_t at = kNoRow;
  if (reports::CodeSlots<uint32_t>::holds(nn)) {
    for (uint32_t i = firstOfCode_.get(nn) - 1; i != kNoRow; i = nextOfCode_[i]) {
      const TRepAlco& r = rows[i];
      if (r.DatP == datP && (medCen ? 0.0 : r.Cen) == cen) {
        at = i;
        break;
      }
    }
  } else {
    ++hashed_;
    if (const uint32_t* found = byKey_.find(keyOf(nn, datP, czg))) at = *found;
  }
  if (at != kNoRow) {
    TRepAlco& r = rows[at];
    r.Kol += kol;
    r.SumSale += czg * kol;
    return;
  }
  rows.push_back(TRepAlco::Create(t, datP, nameTexts_.text1251(t.nameView().substr(0, 100))));
  indexRow(uint32_t(rows.size() - 1));
}

void TRepAlcoWork::AddSales(std::span<const Prihod_2> lines) {
  if (keyed_ != rows.size() || keyedMedCen_ != medCen) {
    byKey_.reset();
    firstOfCode_.clear();
    nextOfCode_.clear();
    byKey_.reserve(rows.size());
    // Of rows of one key (put in by hand) a line meets the first: the hash
    // keeps the first put in, a chain is walked from the row put last.
    for (size_t i = 0; i < rows.size(); ++i)
      if (!reports::CodeSlots<uint32_t>::holds(rows[i].NN)) indexRow(uint32_t(i));
    for (size_t i = rows.size(); i-- > 0;)
      if (reports::CodeSlots<uint32_t>::holds(rows[i].NN)) indexRow(uint32_t(i));
    keyedMedCen_ = medCen;
  }
  // The code, quantity, price and receipt date of the line 16 on asked for
  // now: lines lie 1,218 bytes apart, a stride the processor does not follow
  // by itself (harmless past the lines' end). So are the head of its goods
  // name and its supplier's code, which a line opening a row reads: a tenth
  // of the lines or so, each of which would otherwise wait for memory twice.
  for (const Prihod_2& t : lines) {
    prefetchFields(&t, 16, 242, 291);
    prefetchFields(&t, 16, 351, 355);
    prefetchFields(&t, 16, Prihod_2::nameAt, Prihod_2::nameAt + 32);
    prefetchFields(&t, 16, 1214, 1218);
    addLine(t);
  }
  keyed_ = rows.size();
}

void TRepAlcoWork::AddSale(const Prihod_2& t) { AddSales({&t, 1}); }

void TRepAlcoWork::SetPrihNom(const Prihod_2& t, int32_t nom) {
  const TDateTime datP = dateOf(t.dt_pr());
  if (batched_ != rows.size()) {
    byBatch_.reset();
    byBatch_.reserve(rows.size());
    nextOfBatch_.assign(rows.size(), kNoRow);
    // Each batch's rows chained in reverse, so that a row's next is a later one.
    for (size_t i = rows.size(); i-- > 0;) {
      const auto [first, added] = byBatch_.emplace({rows[i].NN, rows[i].DatP, 0}, uint32_t(i));
      if (!added) {
        nextOfBatch_[i] = *first;
        *first = uint32_t(i);
      }
    }
    batched_ = rows.size();
  }
  const uint32_t* first = byBatch_.find({t.nn(), datP, 0});
  if (!first) return;
  for (uint32_t i = *first; i != kNoRow; i = nextOfBatch_[i]) rows[i].DocNom = nom;
}

namespace {

// Before's order as a three-way answer: below nought when a goes first.
template <class K>
int keyOrder(const K& x, const K& y) {
  const TRepAlco &a = *x.r, &b = *y.r;
  if (a.DocNom == 0 && b.DocNom == 0) {
    if (const int c = x.post.compare(y.post)) return c;
    if (a.DatP != b.DatP) return a.DatP < b.DatP ? -1 : 1;
  } else if (a.DocNom != b.DocNom) {
    return a.DocNom < b.DocNom ? -1 : 1;
  }
  if (const int c = x.name.compare(y.name)) return c;
  if (a.NN != b.NN) return a.NN < b.NN ? -1 : 1;
  if (a.Cen != b.Cen) return a.Cen < b.Cen ? -1 : 1;
  return 0;
}

std::string_view view(const QByteArray& b) { return {b.constData(), size_t(b.size())}; }

}  // namespace

bool TRepAlcoWork::Before(const TRepAlco& a, const TRepAlco& b) {
  const QByteArray an = cp::toCp1251(a.Name), ap = cp::toCp1251(a.PostName);
  const QByteArray bn = cp::toCp1251(b.Name), bp = cp::toCp1251(b.PostName);
  return keyOrder(SortKey{view(an), view(ap), &a}, SortKey{view(bn), view(bp), &b}) < 0;
}

namespace {

// The bytes of v's big end first.
char* bigEndInto(char* p, uint64_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) *p++ = char(uint8_t(v >> (8 * i)));
  return p;
}

// The bits of a real that order as the reals do (-0 as +0), as a number.
uint64_t orderedRealBits(double v) {
  const uint64_t b = realKeyBits(v);
  return b >> 63 ? ~b : b | (uint64_t(1) << 63);
}

}  // namespace

void TRepAlcoWork::Sort() {
  // Every row's names in one byte buffer (the page has a byte a character),
  // the keys pointing into it once it is whole.
  const size_t n = rows.size();
  namesEncoded_ = 2 * n;
  size_t bytes = 0;
  for (const TRepAlco& r : rows) bytes += size_t(r.Name.size() + r.PostName.size());
  sortNames_.resize(bytes);
  std::vector<std::pair<std::string_view, std::string_view>> names(n);  // each row's name and supplier
  size_t at = 0;
  const auto put = [&](const QString& s) {
    cp::toCp1251(QStringView(s), sortNames_.data() + at);
    const std::string_view v(sortNames_.data() + at, size_t(s.size()));
    at += size_t(s.size());
    return v;
  };
  std::unordered_map<std::string_view, uint32_t> posts;
  // Each unnumbered row's place of its supplier, filled in once they are
  // ordered (the map's values stay where they are).
  std::vector<const uint32_t*> placeOf(n);
  for (size_t i = 0; i < n; ++i) {
    const TRepAlco& r = rows[i];
    names[i].first = put(r.Name);
    names[i].second = put(r.PostName);
    // Numbered rows compare neither their suppliers nor their dates.
    if (r.DocNom == 0) placeOf[i] = &posts.try_emplace(names[i].second, 0).first->second;
  }
  // The suppliers' places in their names' order, one name one place.
  {
    std::vector<std::string_view> order;
    order.reserve(posts.size());
    for (const auto& [name, place] : posts) order.push_back(name);
    std::sort(order.begin(), order.end());
    for (size_t i = 0; i < order.size(); ++i) posts[order[i]] = uint32_t(i);
  }
  // Each row's key as bytes that order as the comparison does: its number
  // (signed, so offset by half the range), for an unnumbered row its
  // supplier's place and receipt date (else zeros), each big end first,
  // then its name. The keys are counted out by their bytes, not compared.
  constexpr size_t kHead = 4 + 4 + 8;
  sortBytes_.resize(n * kHead + bytes);
  sortAt_.resize(n + 1);
  char* k = sortBytes_.data();
  for (size_t i = 0; i < n; ++i) {
    const TRepAlco& r = rows[i];
    sortAt_[i] = uint32_t(k - sortBytes_.data());
    k = bigEndInto(k, uint32_t(r.DocNom) ^ 0x80000000u, 4);
    k = bigEndInto(k, r.DocNom == 0 ? *placeOf[i] : 0, 4);
    k = bigEndInto(k, r.DocNom == 0 ? orderedRealBits(r.DatP) : 0, 8);
    const std::string_view name = names[i].first;
    if (!name.empty()) k = static_cast<char*>(std::memcpy(k, name.data(), name.size())) + name.size();
  }
  sortAt_[n] = uint32_t(k - sortBytes_.data());
  const auto keyOf = [this](size_t i) {
    return std::string_view(sortBytes_.data() + sortAt_[i], sortAt_[i + 1] - sortAt_[i]);
  };
  std::vector<uint32_t> order = OrderByBytes(n, keyOf);
  // Rows of one key so far (one number, supplier, date and name) go by
  // their code, then their price; those alike in both too keep their
  // order, as a stable sort would leave them.
  sortCompared_ = 0;
  for (size_t from = 0; from < n;) {
    size_t to = from + 1;
    while (to < n && keyOf(order[to]) == keyOf(order[from])) ++to;
    if (to - from > 1)
      std::sort(order.begin() + qsizetype(from), order.begin() + qsizetype(to), [this](uint32_t x, uint32_t y) {
        ++sortCompared_;
        const TRepAlco &a = rows[x], &b = rows[y];
        if (a.NN != b.NN) return a.NN < b.NN;
        if (a.Cen != b.Cen) return a.Cen < b.Cen;
        return x < y;
      });
    from = to;
  }
  sorted_.clear();
  sorted_.reserve(n);
  sortedNames_.resize(n);
  for (size_t at = 0; at < n; ++at) sortedNames_[at] = names[order[at]];
  for (const uint32_t i : order) sorted_.push_back(std::move(rows[i]));
  rows.swap(sorted_);
  sorted_.clear();
  forgetIndex();
}

namespace {
QString right(const QString& s, int w) { return s.rightJustified(w, QLatin1Char(' ')); }
}  // namespace

QByteArray TRepAlcoWork::PrintBytes(const TRepAlcoCond& c) const { return printBytes(c, nullptr); }

QByteArray TRepAlcoWork::printBytes(const TRepAlcoCond& c, const NameBytes* names) const {
  const TFormatSettings fs = DefaultFormatSettings();
  // The rows share few receipt dates: each date's text is made once.
  std::map<TDateTime, QString> dates;
  const auto shortDate = [&](TDateTime d) -> const QString& {
    auto it = dates.find(d);
    if (it == dates.end()) it = dates.emplace(d, FormatDateTimeSettings(fs.ShortDateFormat, d, fs)).first;
    return it->second;
  };
  // The same as the bytes of the page, made once a date.
  std::map<TDateTime, QByteArray> dateBytes;
  const auto shortDateBytes = [&](TDateTime d) -> const QByteArray& {
    auto it = dateBytes.find(d);
    if (it == dateBytes.end()) it = dateBytes.emplace(d, cp::toCp1251(shortDate(d))).first;
    return it->second;
  };
  QByteArray out;
  reports::AppendTextLines({LogStampOperator(c.start), QString(),
                            QStringLiteral("  Отчет по торговле алкоголем с ") + shortDate(c.datb) +
                                QStringLiteral(" по ") + shortDate(c.date),
                            QString(),
                            right(QStringLiteral("N прих."), 8) + right(QStringLiteral("Дата пр."), 10) +
                                QStringLiteral("Наименование            ").leftJustified(65, QLatin1Char(' '), true) +
                                right(QStringLiteral("Кол-во"), 10) + right(QStringLiteral("Цена"), 10) +
                                right(QStringLiteral("Поставщик"), 25)},
                           out);
  // Each row is written straight into the file's bytes, a byte a character
  // as the page has it, its fields padded in place: no text a row.
  qsizetype used = out.size();
  out.resize(used + qsizetype(rows.size()) * 160 + 4096);
  char* o = out.data() + used;
  const auto pad = [&o](qsizetype n) {
    if (n > 0) o = static_cast<char*>(std::memset(o, ' ', size_t(n))) + n;
  };
  const auto put = [&o](QStringView v) {
    cp::toCp1251(v, o);
    o += v.size();
  };
  const auto putView = [&o](std::string_view v) {
    if (!v.empty()) o = static_cast<char*>(std::memcpy(o, v.data(), v.size())) + v.size();
  };
  if (!names) namesEncoded_ += 2 * rows.size();
  // Few prices recur over many rows: each value's text (by its bits, so
  // that -0 keeps its sign) is made once a print.
  reports::FlatIndex<uint64_t, QByteArray, reports::SpreadHash> prices;
  const auto priceText = [&prices](double v) -> const QByteArray& {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const auto [at, added] = prices.emplace(bits, QByteArray());
    if (added) *at = cp::toCp1251(QString::number(v, 'f', 2));
    return *at;
  };
  const auto putBytes = [&o](const QByteArray& b) {
    o = static_cast<char*>(std::memcpy(o, b.constData(), size_t(b.size()))) + b.size();
  };
  char16_t kolDigits[160];
  for (size_t row = 0; row < rows.size(); ++row) {
    const TRepAlco& r = rows[row];
    const double price = c.medCen ? r.MedCen() : r.Cen;
    const QByteArray& date = shortDateBytes(r.DatP);
    const QStringView name = QStringView(r.Name).left(65);
    const int k = KolZeroInto(kolDigits, 10, 2, u"- ", r.Kol);
    const QString kolText = k >= 0 ? QString() : FmtKolZero(10, 2, QStringLiteral("- "), r.Kol);
    const QStringView kol = k >= 0 ? QStringView(kolDigits, k) : QStringView(kolText);
    const QByteArray& priceT = priceText(price);
    // The widest the row can be: its fields at their widths or longer, the
    // spaces between and the line's end.
    const qsizetype most = 8 + 24 + std::max<qsizetype>(9, date.size()) + 1 + 65 + kol.size() +
                           std::max<qsizetype>(10, priceT.size()) + 1 + r.PostName.size() + 2 + 4;
    used = o - out.data();
    if (out.size() - used < most) {
      out.resize(std::max(out.size() * 2, used + most + 4096));
      o = out.data() + used;
    }
    char digits[16];
    const int n = int(std::to_chars(digits, digits + sizeof digits, r.DocNom).ptr - digits);
    pad(8 - n);
    o = static_cast<char*>(std::memcpy(o, digits, size_t(n))) + n;
    pad(9 - date.size());
    putBytes(date);
    *o++ = ' ';
    // A byte a character: the name's first 65 bytes are its first 65 characters.
    if (names)
      putView((*names)[row].first.substr(0, size_t(name.size())));
    else
      put(name);
    pad(65 - name.size());
    // The quantity's text is of digits, blanks and signs, a byte each.
    if (std::all_of(kol.begin(), kol.end(), [](QChar ch) { return ch.unicode() < 0x80; }))
      for (const QChar ch : kol) *o++ = char(ch.unicode());
    else
      put(kol);
    pad(10 - priceT.size());
    putBytes(priceT);
    *o++ = ' ';
    if (names)
      putView((*names)[row].second);
    else
      put(r.PostName);
    *o++ = '\r';
    *o++ = '\n';
  }
  // The two empty lines that end the print.
  used = o - out.data();
  if (out.size() - used < 4) out.resize(used + 4);
  std::memcpy(out.data() + used, "\r\n\r\n", 4);
  out.truncate(used + 4);
  return out;
}

QStringList TRepAlcoWork::Print(const TRepAlcoCond& c) const {
  const QByteArray bytes = PrintBytes(c);
  QStringList out;
  for (qsizetype from = 0; from < bytes.size();) {
    qsizetype end = bytes.indexOf("\r\n", from);
    if (end < 0) end = bytes.size();
    out << cp::fromCp1251(bytes.constData() + from, end - from);
    from = end + 2;
  }
  return out;
}

QString TRepAlcoWork::Work(const TRepAlcoCond& c) {
  rows.clear();
  forgetIndex();
  medCen = c.medCen;
  const auto typed = [](const std::set<int>& types, int t) { return types.empty() || types.count(t) > 0; };
  exchange::StateSysStorage& store = stateSysStorage();
  store.alcoSales(c.datb, c.date, [&](const Naklad_1& h, std::span<const Prihod_2> lines) {
    if (typed(c.saleTypes, h.prov())) AddSales(lines);
  });
  store.alcoReceipts([&](const Prihod_1& h, std::span<const Prihod_2> lines) {
    if (!typed(c.receiptTypes, h.prov())) return;
    for (const Prihod_2& t : lines) SetPrihNom(t, h.n());
  });
  Sort();
  const QString name = QStringLiteral("alco-") + c.componentName + QStringLiteral(".txt");
  reports::WriteTextBytes(globals().DirTemp + QLatin1Char('/') + name, printBytes(c, &sortedNames_));
  return name;
}

}  // namespace lmw::alco
