#include "reports/sales/movements/RepMoveT.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/ByteOrder.h"
#include "base/KeyBits.h"
#include "base/NumberText.h"
#include "base/SmallProcs.h"
#include "common/Utilities.h"
#include "db/dm/Goods.h"
#include "model/clients/KlientLookup.h"
#include "model/goods/BzElem.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/framework/RepGrid.h"
#include "reports/sales/ProgressGuard.h"
#include "reports/framework/RepStorage.h"
#include "reports/sales/SalesText.h"
#include "shell/operators/OperRights.h"
#include "store/DocumentWalk.h"
#include "store/records/RecordSpan.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

using namespace salestext;

namespace {

bool movetSameSum(double a, double b) { return std::fabs(a - b) < 0.005; }

}  // namespace

size_t TRepMoveT::PartyHash::operator()(const PartyKey& k) const {
  return spreadBits(realKeyBits(k.nn) ^ spreadBits(realKeyBits(k.z) ^ spreadBits(uint64_t(uint32_t(k.d)))));
}

size_t TRepMoveT::SaleHash::operator()(const SaleKey& k) const {
  return spreadBits(realKeyBits(k.nn) ^ spreadBits(realKeyBits(k.z) ^ spreadBits(realKeyBits(k.r) ^ uint64_t(uint32_t(k.d)))));
}

void TRepMoveT::ClearRows() {
  StGRep.clear();
  StGRep2.clear();
  ostIndex_.reset();
  saleIndex_.reset();
  saleNext_.clear();
  saleSeq_.clear();
  nameBytes_.clear();
  salesLater_.clear();
  indexStale_ = false;
}

TRepMTOst* TRepMoveT::FindOst(int32_t DatPr, double NN, double ZCen) {
  if (indexStale_) reindex();
  const uint32_t* i = ostIndex_.find(PartyKey{DatPr, NN + 0.0, ZCen + 0.0});
  return i ? &StGRep[*i] : nullptr;
}

TRepMTOst& TRepMoveT::addParty(TRepMTOst row, const LineKeys* k) {
  if (indexStale_) reindex();
  const PartyKey key{row.DatPr, row.NN + 0.0, row.ZCen + 0.0};
  const size_t h = k && k->party == key ? k->partyHash : PartyHash{}(key);
  const auto [slot, fresh] = ostIndex_.emplaceHashed(key, h, uint32_t(StGRep.size()));
  if (!fresh) return StGRep[*slot];
  StGRep.push_back(std::move(row));
  return StGRep.back();
}

TRepMTOst& TRepMoveT::PartyOf(const Prihod_2& t) {
  if (TRepMTOst* r = FindOst(t.dt_pr(), t.nn(), t.cz())) return *r;
  return addParty(TRepMTOst::CreateNul(t));
}

TRepMTSale* TRepMoveT::FindSale(int32_t DatPr, int32_t DNom, double NN, double ZCen, double RCen) {
  if (indexStale_) reindex();
  return saleFrom(saleIndex_.find(SaleKey{DatPr, NN + 0.0, ZCen + 0.0, RCen + 0.0}), DNom);
}

TRepMTSale* TRepMoveT::saleFrom(const uint32_t* head, int32_t DNom) {
  if (!head) return nullptr;
  // Rows of one key differ in their document or their name only; the first
  // in printed order is the least name, then the earliest made.
  const uint32_t none = UINT32_MAX;
  uint32_t best = none;
  for (uint32_t i = *head; i != none; i = saleNext_[i]) {
    if (DNom != 0 && StGRep2[i].DNom != DNom) continue;
    if (best == none) {
      best = i;
      continue;
    }
    const int c = StGRep2[i].Name.compare(StGRep2[best].Name);
    if (c < 0 || (c == 0 && saleSeq_[i] < saleSeq_[best])) best = i;
  }
  return best == none ? nullptr : &StGRep2[best];
}

TRepMTSale& TRepMoveT::AddSale(TRepMTSale row) { return addSale(std::move(row), nullptr); }

TRepMTSale& TRepMoveT::addSale(TRepMTSale row, const LineKeys* k) {
  if (indexStale_) reindex();
  const uint32_t at = uint32_t(StGRep2.size());
  StGRep2.push_back(std::move(row));
  saleNext_.push_back(UINT32_MAX);
  saleSeq_.push_back(at);
  const TRepMTSale& r = StGRep2.back();
  const SaleKey key{r.DatPr, r.NN + 0.0, r.ZCen + 0.0, r.RCen + 0.0};
  const size_t h = k && k->sale == key ? k->saleHash : SaleHash{}(key);
  const auto [slot, fresh] = saleIndex_.emplaceHashed(key, h, at);
  if (!fresh) {
    // Kept at the end of its key's chain.
    uint32_t i = *slot;
    while (saleNext_[i] != UINT32_MAX) i = saleNext_[i];
    saleNext_[i] = at;
  }
  return StGRep2.back();
}

TRepMTSale& TRepMoveT::SaleOf(const Prihod_2& t, int32_t DatPr, int32_t DNom, double ZCen, bool FDatPr) {
  if (TRepMTSale* r = FindSale(DatPr, DNom, t.nn(), ZCen, t.czg())) return *r;
  TRepMTSale row = TRepMTSale::CreateNul01(t, DNom, FDatPr);
  row.ZCen = ZCen;
  return AddSale(std::move(row));
}

namespace {

// The rows' names as keys of bytes that order as the names do: each unit
// of the text as two bytes, the high one first, so that the bytes compare
// unsigned as QString::compare compares the units (and a name that begins
// another goes first).
template <class Rows>
std::vector<uint32_t> byName(const Rows& rows) {
  size_t units = 0;
  for (const auto& r : rows) units += size_t(r.Name.size());
  std::string bytes(2 * units, '\0');
  std::vector<uint32_t> from(rows.size() + 1, 0);
  size_t at = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const QString& n = rows[i].Name;
    const char16_t* u = reinterpret_cast<const char16_t*>(n.constData());
    for (qsizetype k = 0; k < n.size(); ++k, at += 2) {
      bytes[at] = char(u[k] >> 8);
      bytes[at + 1] = char(u[k] & 0xff);
    }
    from[i + 1] = uint32_t(at);
  }
  return OrderByBytes(rows.size(), [&](size_t i) {
    return std::string_view(bytes.data() + from[i], from[i + 1] - from[i]);
  });
}

}  // namespace

void TRepMoveT::OrderRows() {
  // By name, equal names in their order: the names are counted out by
  // their bytes rather than compared as texts at every step of a sort.
  {
    const std::vector<uint32_t> order = byName(StGRep);
    std::vector<TRepMTOst> parties;
    parties.reserve(StGRep.size());
    for (uint32_t i : order) parties.push_back(std::move(StGRep[i]));
    StGRep = std::move(parties);
  }
  // By name, then purchase and sale price, then order of creation.
  std::vector<uint32_t> perm = byName(StGRep2);
  for (size_t i = 0; i < perm.size();) {
    size_t j = i + 1;
    while (j < perm.size() && StGRep2[perm[j]].Name == StGRep2[perm[i]].Name) ++j;
    if (j - i > 1)
      std::stable_sort(perm.begin() + std::ptrdiff_t(i), perm.begin() + std::ptrdiff_t(j), [&](uint32_t x, uint32_t y) {
        const TRepMTSale &a = StGRep2[x], &b = StGRep2[y];
        if (a.ZCen != b.ZCen) return a.ZCen < b.ZCen;
        if (a.RCen != b.RCen) return a.RCen < b.RCen;
        return saleSeq_[x] < saleSeq_[y];
      });
    i = j;
  }
  std::vector<TRepMTSale> sales;
  sales.reserve(StGRep2.size());
  for (uint32_t i : perm) sales.push_back(std::move(StGRep2[i]));
  StGRep2 = std::move(sales);
  // The indexes follow at the next lookup: a run that only prints needs
  // none.
  indexStale_ = true;
}

void TRepMoveT::reindex() {
  indexStale_ = false;
  std::vector<TRepMTOst> parties = std::move(StGRep);
  std::vector<TRepMTSale> sales = std::move(StGRep2);
  ClearRows();
  for (TRepMTOst& r : parties) addParty(std::move(r));
  for (TRepMTSale& r : sales) AddSale(std::move(r));
}

void TRepMoveT::Work() {
  PrintFN = QStringLiteral("movet-") + ComponentName + QStringLiteral(".txt");
  ClearRows();
  const TParamRec& p = ParamRec();
  datb = DMYToPackDate(p.db, p.mb, p.gb);
  date = DMYToPackDate(p.de, p.me, p.ge);
  Sh = p.h;
  SeesPurchase = shell::CurrentOperDopRight(31);
  {
    RepCopySwitch copy;
    copy.UseCopy();
    FlatStoreLocker lock(FlatLockRead);
    ProgressHidden hidden{progress};
    SetOst();
    SetPr();
    SetRePr();
    SetNk();
    if (Sh != -1) SetDk();
  }
  OrderRows();
  Print();
}

void TRepMoveT::SetOst() {
  auto add = [&](const Baz& b, double q) {
    if (q == 0) return;
    TRepMTOst* r = FindOst(b.dt_pr(), b.model(), b.z_c());
    if (!r) {
      r = &addParty(TRepMTOst::CreateNulBz(b));
      // The card's name is a line's name field alike: a line of the same
      // bytes then decodes no name again.
      static_assert(Baz::nameMax == kNameLen);
      const size_t at = size_t(r - StGRep.data());
      if (nameBytes_.size() < StGRep.size()) nameBytes_.resize(StGRep.size());
      const unsigned char* p = b.data() + Baz::nameAt;
      nameBytes_[at].assign(reinterpret_cast<const char*>(p), 1 + std::min<size_t>(p[0], kNameLen));
    }
    r->KolB += q;
    r->KolE += q;
  };
  auto fromDatabase = [&] {
    std::vector<TBzElem> list;
    DataModGoods().SelectInitBazaWithKol(list, Sh);
    for (const TBzElem& e : list) add(e.b, e.b.kl());
  };
  auto fromFiles = [&] {
    const FileTable& ft = fileTable();
    // A store that never had an opening stock has none of its files.
    if (!QFileInfo::exists(ft.initbaza.path) || !QFileInfo::exists(ft.initb_kc.path)) return;
    const int ks = globals().KSMax;
    HeaderGauge g(progress, ft.initbaza.path, Baz::kSize, 1, 5);
    double q = 0;
    const Baz* card = nullptr;
    forEachStock(ft.initbaza.path, ft.initb_kc.path, [&](const Baz& b, int j, const Kcc& c) {
      if (j == 0) {
        g.next();
        card = &b;
        q = 0;
      }
      if (Sh == -1 || Sh == j) q += c.kol();
      if (j == ks) add(*card, q);
      return true;
    });
  };
  repStorage().RunTwin(fromFiles, fromDatabase);
}

void TRepMoveT::SetPr() {
  const FileTable& ft = fileTable();
  HeaderGauge g(progress, ft.pz_a.path, Prihod_1::kSize, 2, 5);
  forEachDocumentView<Prihod_1>(ft.pz_a.path, ft.pt_a.path, [&](const Prihod_1& h, auto lines) {
    g.next();
    if (!counts(h) || (Sh != -1 && h.h() != Sh)) return;
    datt = DMYToPackDate(h.d(), h.m(), h.g());
    if (datt >= date) return;
    for (const Prihod_2& t : lines()) {
      TRepMTOst& r = PartyOf(t);
      r.KolB += t.kol();
      r.KolE += t.kol();
    }
  }, SpanMode::Mapped);
}

void TRepMoveT::SetRePr() {
  const FileTable& ft = fileTable();
  HeaderGauge g(progress, ft.az_a.path, Prihod_1::kSize, 3, 5);
  forEachDocumentView<Prihod_1>(ft.az_a.path, ft.at_a.path, [&](const Prihod_1& h, auto lines) {
    g.next();
    if (!counts(h) || (Sh != -1 && h.h() != Sh)) return;
    datt = DMYToPackDate(h.d(), h.m(), h.g());
    if (datt >= date) return;
    const bool before = datt < datb;
    for (const Prihod_2& t : lines()) {
      const double k = t.kol();
      TRepMTOst* to = FindOst(t.dt_pr(), t.nn(), t.czg());
      if (!to) to = &addParty(TRepMTOst::CreateNulRP(t));
      const size_t toAt = size_t(to - StGRep.data());
      TRepMTOst& from = PartyOf(t);  // may move the rows
      TRepMTOst& into = StGRep[toAt];
      if (before) from.KolB -= k, into.KolB += k;
      from.KolE -= k;
      into.KolE += k;
    }
  }, SpanMode::Mapped);
}

TRepMTOst& TRepMoveT::partyOf(const Prihod_2& t, const LineKeys& k) {
  ++lineLookups_;
  if (indexStale_) reindex();
  if (const uint32_t* i = ostIndex_.findHashed(k.party, k.partyHash)) return StGRep[*i];
  return addParty(TRepMTOst::CreateNul(t), &k);
}

TRepMTSale& TRepMoveT::saleOf(const Prihod_2& t, const LineKeys& k) {
  // SaleOf(t, t.dt_pr(), 0, t.cz(), true) with the line's keys found.
  ++lineLookups_;
  if (indexStale_) reindex();
  if (TRepMTSale* r = saleFrom(saleIndex_.findHashed(k.sale, k.saleHash), 0)) return *r;
  TRepMTSale row = TRepMTSale::CreateNul01(t, 0, true);
  row.ZCen = k.sale.z;
  return addSale(std::move(row), &k);
}

TRepMTSale& TRepMoveT::saleLater(const Prihod_2& t, const LineKeys& k, uint32_t party) {
  ++lineLookups_;
  if (TRepMTSale* r = saleFrom(saleIndex_.findHashed(k.sale, k.saleHash), 0)) return *r;
  // The row's keys now, its other fields from the line at the walk's end
  // (rowsLater), where the lines' further cache lines are asked for ahead.
  TRepMTSale row;
  row.DatPr = k.sale.d;
  row.NN = t.nn();
  row.ZCen = k.sale.z;
  row.RCen = t.czg();
  salesLater_.push_back({uint32_t(StGRep2.size()), party, &t});
  return addSale(std::move(row), &k);
}

void TRepMoveT::rowsLater() {
  constexpr size_t kAhead = 8;
  for (size_t i = 0; i < salesLater_.size(); ++i) {
    if (i + kAhead < salesLater_.size()) {
      const Prihod_2* a = salesLater_[i + kAhead].line;
      for (int off : {361, 431, 499, 1214}) __builtin_prefetch(a->data() + off);
    }
    const SaleLater& l = salesLater_[i];
    const Prihod_2& t = *l.line;
    // A party whose name came from these very bytes and was not cut lends
    // the row its text.
    const TRepMTOst& party = StGRep[l.party];
    TRepMTSale::TakeLine(StGRep2[l.row], t,
                         hasNameOf(party, t) && party.Name.size() < 60 ? party.Name : t.name().left(80));
  }
  salesLater_.clear();
}

bool TRepMoveT::CodeMemo::holds(const Prihod_2& t) const {
  return party != 0 && std::memcmp(prices, t.data() + kPricesAt, sizeof prices) == 0 &&
         std::memcmp(&datPr, t.data() + kDatPrAt, sizeof datPr) == 0;
}

TRepMoveT::CodeMemo TRepMoveT::bindLine(const Prihod_2& t) {
  LineKeys k;
  k.party = PartyKey{t.dt_pr(), t.nn() + 0.0, t.cz() + 0.0};
  k.partyHash = PartyHash{}(k.party);
  CodeMemo m;
  std::memcpy(m.prices, t.data() + CodeMemo::kPricesAt, sizeof m.prices);
  std::memcpy(&m.datPr, t.data() + CodeMemo::kDatPrAt, sizeof m.datPr);
  const TRepMTOst& r = partyOf(t, k);
  m.party = uint32_t(&r - StGRep.data()) + 1;
  m.kolB = r.KolB;
  m.kolE = r.KolE;
  return m;
}

void TRepMoveT::bindSale(CodeMemo& m, const Prihod_2& t, bool later) {
  LineKeys k;
  k.party = PartyKey{t.dt_pr(), t.nn() + 0.0, t.cz() + 0.0};
  k.sale = SaleKey{k.party.d, k.party.nn, k.party.z, t.czg() + 0.0};
  k.saleHash = SaleHash{}(k.sale);
  const TRepMTSale& s = later ? saleLater(t, k, m.party - 1) : saleOf(t, k);
  m.sale = uint32_t(&s - StGRep2.data()) + 1;
  m.saleKol = s.Kol;
}

void TRepMoveT::unbind(CodeMemo& m) {
  if (m.party == 0) return;
  TRepMTOst& r = StGRep[m.party - 1];
  r.KolB = m.kolB;
  r.KolE = m.kolE;
  if (m.nameLine) takeName(r, *m.nameLine);
  if (m.sale != 0) StGRep2[m.sale - 1].Kol = m.saleKol;
  m = CodeMemo{};
}

void TRepMoveT::SetNk() {
  const FileTable& ft = fileTable();
  HeaderGauge g(progress, ft.nz_a.path, Naklad_1::kSize, 4, 5);
  if (indexStale_) reindex();
  codeMemo_.clear();
  salesLater_.clear();
  lineLookups_ = 0;
  // The lines file's mapping, where the walk finds the lines: a line there
  // stays in place for the whole walk, and its party takes the name of its
  // last line when its memo is let go.
  std::optional<RecordSpan<Prihod_2>> mapped;
  const Prihod_2 *mapBegin = nullptr, *mapEnd = nullptr;
  // The headers too where the page cache holds them: a read would copy
  // every header for the few fields the walk tests.
  forEachDocumentInPlace<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& h, auto lines) {
    g.next();
    if (!counts(h) || (Sh != -1 && h.h() != Sh)) return;
    datt = DMYToPackDate(h.d(), h.m(), h.g());
    if (datt >= date) return;
    const bool before = datt < datb;
    const bool sales = (KodProv == 0 || KodProv == int32_t(h.prov())) && !before;
    const LinesInPlace in = lines();
    if (!mapped) {
      mapped.emplace(ft.nt_a.path, SpanMode::Mapped);
      mapBegin = reinterpret_cast<const Prihod_2*>(mapped->mapped());
      mapEnd = mapBegin ? mapBegin + mapped->count() : nullptr;
    }
    for (qint64 j = 0; j < in.size(); ++j) {
      const Prihod_2& t = in[j];
      // The walk comes to the next documents' lines in file order: the
      // fields it reads of the line some way ahead are asked for now, each a
      // wait of its own when first touched otherwise.
      prefetchFields(&t, kLinesAhead, 242, 356);
      if (!before) prefetchFields(&t, kLinesAhead, kNameAt, kNameAt + 16);
      // Most lines of a code repeat its last party and prices: their bytes
      // are compared before the keys are decoded and hashed, and the
      // quantities add up in the code's memo, one cache line, until a line
      // of another party of the code or the end of the walk.
      const uint32_t slot = CodeSlots<CodeMemo>::slotOf(t.nn());
      CodeMemo* m = codeMemo_.find(slot);
      CodeMemo alone;
      if (!m || !m->holds(t)) {
        if (m) unbind(*m);
        if (slot != CodeSlots<CodeMemo>::kNoSlot) {
          codeMemo_.set(t.nn(), bindLine(t));
          m = codeMemo_.find(slot);
        } else {
          alone = bindLine(t);
          m = &alone;
        }
      }
      const double kol = t.kol();
      const bool inPlace = &t >= mapBegin && &t < mapEnd;
      if (before) {
        m->kolB -= kol;
        m->kolE -= kol;
      } else {
        m->kolE -= kol;
        if (inPlace) {
          m->nameLine = &t;
        } else {
          takeName(StGRep[m->party - 1], t);
          m->nameLine = nullptr;
        }
        if (sales) {
          if (m->sale == 0) bindSale(*m, t, inPlace);
          m->saleKol += kol;
        }
      }
      if (m == &alone) unbind(alone);
    }
  }, LineReads::Mapped);
  codeMemo_.forEachSet([&](CodeMemo& m) { unbind(m); });
  codeMemo_.clear();
  rowsLater();
}

bool TRepMoveT::hasNameOf(const TRepMTOst& r, const Prihod_2& t) const {
  const size_t at = size_t(&r - StGRep.data());
  if (at >= nameBytes_.size()) return false;
  const unsigned char* p = t.data() + kNameAt;
  const size_t n = 1 + std::min<size_t>(p[0], kNameLen);
  const std::string& had = nameBytes_[at];
  return had.size() == n && std::memcmp(had.data(), p, n) == 0;
}

void TRepMoveT::takeName(TRepMTOst& r, const Prihod_2& t) {
  // Most lines repeat the name their party took last: their bytes are
  // compared before a name is decoded again.
  if (hasNameOf(r, t)) return;
  if (nameBytes_.size() < StGRep.size()) nameBytes_.resize(StGRep.size());
  const unsigned char* p = t.data() + kNameAt;
  nameBytes_[size_t(&r - StGRep.data())].assign(reinterpret_cast<const char*>(p), 1 + std::min<size_t>(p[0], kNameLen));
  r.Name = t.name().left(60);
}

void TRepMoveT::SetDk() {
  const FileTable& ft = fileTable();
  HeaderGauge g(progress, ft.vz_a.path, Vdok_1::kSize, 5, 5);
  forEachDocumentView<Vdok_1>(ft.vz_a.path, ft.vt_a.path, [&](const Vdok_1& h, auto lines) {
    g.next();
    if (!counts(h) || (h.hi() != Sh && h.hp() != Sh)) return;
    datt = DMYToPackDate(h.d(), h.m(), h.g());
    if (datt >= date) return;
    const bool before = datt < datb;
    for (const Prihod_2& t : lines()) {
      TRepMTOst& r = PartyOf(t);
      double d = 0;
      if (h.hi() == Sh) d -= t.kol();
      if (h.hp() == Sh) d += t.kol();
      if (before) r.KolB += d;
      r.KolE += d;
    }
  }, SpanMode::Mapped);
}

void TRepMoveT::Print() {
  const TParamRec& p = ParamRec();
  QStringList out;
  out << LogStampOperator(0) << QString();
  out << QStringLiteral(" Отчет о продажах и остатках ") + QStringLiteral(" с ") + DMYToStr(p.db, p.mb, p.gb) +
             QStringLiteral(" по ") + DMYToStr(p.de, p.me, p.ge) + QLatin1Char('.');
  if (KodProv != 0) out << codeLine(u" только документы типа ", ProvName, KodProv);
  out << QStringLiteral(" учетный счет ") + NameKl(Sh, false) << QString() << QString();
  const QString frame(150, QLatin1Char('-'));
  out << frame;
  out << right(61, QStringLiteral("Наименование товара   ")) + QStringLiteral(" Дата пр.|") +
             right(11, QStringLiteral("Ост.кол.")) + right(11, QStringLiteral("Зак.цена")) + QLatin1Char('|') +
             right(10, QStringLiteral("Прод.кол.")) + right(11, QStringLiteral("Прод.цена")) +
             right(11, QStringLiteral("Прод.сумма")) + right(11, QStringLiteral("Вал.приб.")) + QLatin1Char('|') +
             right(11, QStringLiteral("Ост.кол."));
  out << frame;
  // The sales rows of each party, in their printed order.
  FlatIndex<PartyKey, std::pair<uint32_t, uint32_t>, PartyHash> byParty(StGRep.size());
  std::vector<uint32_t> next(StGRep2.size(), UINT32_MAX);
  for (uint32_t i = 0; i < StGRep2.size(); ++i) {
    const TRepMTSale& s = StGRep2[i];
    auto [slot, fresh] = byParty.emplace(PartyKey{s.DatPr, s.NN + 0.0, s.ZCen + 0.0}, {i, i});
    if (!fresh) next[slot->second] = i, slot->second = i;
  }
  double total = 0, profit = 0;
  // Each line is built in units in one kept buffer and given a text of its
  // own length: a party's numbers are written where they go, not appended
  // to a text each (whose checks cost as much as the number).
  std::vector<char16_t> units;
  char16_t* at = nullptr;
  auto room = [&](qsizetype name) {
    // The name, the date and seven numbers of printf's longest at most.
    const size_t need = size_t(name) + 8 * 420 + 256;
    if (units.size() < need) units.resize(need);
    at = units.data();
  };
  auto blanks = [&](int n) {
    for (int i = 0; i < n; ++i) *at++ = u' ';
  };
  auto text = [&](const QString& t) {
    std::memcpy(at, t.utf16(), size_t(t.size()) * sizeof(char16_t));
    at += t.size();
  };
  auto kol = [&](double v) { at = fixedUnits(at, v, 10, KolDigits(v)); };
  auto put = [&] { out << QString(reinterpret_cast<const QChar*>(units.data()), qsizetype(at - units.data())); };
  for (const TRepMTOst& r : StGRep) {
    const auto* sales = byParty.find(PartyKey{r.DatPr, r.NN + 0.0, r.ZCen + 0.0});
    if (!sales && movetSameSum(r.KolB, 0) && movetSameSum(r.KolE, 0)) continue;
    const double z = SeesPurchase ? r.ZCen : 0;
    const QString date = PackDateToStr(r.DatPr, true);
    room(r.Name.size() + date.size());
    *at++ = u' ';
    text(r.Name);
    if (r.Name.size() < 60) blanks(int(60 - r.Name.size()));
    *at++ = u' ';
    text(date);
    *at++ = u'|', *at++ = u' ';
    kol(r.KolB);
    *at++ = u' ';
    at = fixedUnits(at, z, 10, 2);
    if (!sales) {
      *at++ = u'|';
      blanks(43);
      *at++ = u'|';
    } else {
      for (uint32_t i = sales->first; i != UINT32_MAX; i = next[i]) {
        const TRepMTSale& s = StGRep2[i];
        if (i != sales->first) {
          put();
          room(0);
          blanks(70);
          *at++ = u'|';
          blanks(22);
        }
        const double sum = s.Kol * s.RCen, pr = (s.RCen - z) * s.Kol;
        *at++ = u'|';
        kol(s.Kol);
        *at++ = u' ';
        at = fixedUnits(at, s.RCen, 10, 2);
        *at++ = u' ';
        at = fixedUnits(at, sum, 10, 2);
        *at++ = u' ';
        at = fixedUnits(at, pr, 10, 2);
        *at++ = u'|';
        total += sum;
        profit += pr;
      }
    }
    *at++ = u' ';
    kol(r.KolE);
    put();
  }
  out << frame;
  out << right(71, QStringLiteral("Итого |")) + QString(44, QLatin1Char(' ')) + num(11, 2, total) + num(11, 2, profit);
  out << frame << QString() << QString();
  Text = out;
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, out);
}

}  // namespace lmw::reports
