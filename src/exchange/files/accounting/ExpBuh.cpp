#include "exchange/files/accounting/ExpBuh.h"

#include <QDir>
#include <QFile>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/Rounding.h"
#include "base/text/StrUtils.h"
#include "base/money/Vat.h"
#include "clients/KlCondOnce.h"
#include "clients/KlientDir.h"
#include "clients/KlientLookups.h"
#include "clients/KlientView.h"
#include "exchange/files/accounting/BuhExportStorage.h"
#include "model/clients/KlientCard.h"
#include "model/clients/KlientLookup.h"
#include "platform/fs/IoError.h"
#include "platform/fs/Path.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Cores.h"
#include "platform/sys/KeptThreads.h"
#include "base/dates/DateTime.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsMoney.h"

namespace lmw::exchange {

using namespace buhfmt;

namespace {

constexpr const char16_t* kNames[kBuhFiles] = {
    u"1sbtrans.txt", u"1sb2016.txt", u"1sb2014.txt", u"1sb2006.txt", u"1sb2007.txt",
    u"1sb2008.txt",  u"1sb2013.txt", u"1sb2007p.txt", u"1sb2007r.txt", u"pko.txt",
    u"rko.txt",      u"bank.txt",    u"money.txt",    u"Отсутствует_ИНН_КПП.txt"};


// Closes the files on every way out of a run or a single export.
struct FilesCloser {
  TExpBuh7& e;
  ~FilesCloser() { e.CloseFiles(); }
};

}  // namespace

QString BuhFileName(BuhFile f) { return QString::fromUtf16(kNames[f]); }

const std::array<BuhFile, 10> kBuhTempFiles = {fTrans, f2016, f2014, f2006, f2007,
                                               f2008,  f2013, f2007P, f2007R, fErrorLog};
const std::array<BuhFile, 9> kBuhCopiedFiles = {fTrans, f2016, f2014, f2006, f2007, f2008, f2007P, f2007R, fErrorLog};

struct TExpBuh7::ClientConds {
  // TestKlGrupSel of the invoices' buyer, TestKlGrup of the receipts' supplier.
  KlCondOnce nkl, prh;
};

TExpBuh7::TExpBuh7() { opt.DTPOne = fromQDate(sys::clock().today()); }
struct TExpBuh7::RunCards {
  std::unordered_map<int32_t, Pk> byCode;
};

TExpBuh7::~TExpBuh7() { CloseFiles(); }

const Pk* TExpBuh7::heldCard(int32_t code) const {
  if (!cards_) return nullptr;
  const auto it = cards_->byCode.find(code);
  return it == cards_->byCode.end() ? nullptr : &it->second;
}

void TExpBuh7::OpenFiles(const QString& dir, bool rewrite, const BuhFile* only, int count) {
  CloseFiles();
  auto openOne = [&](BuhFile f) {
    auto file = std::make_unique<QFile>(fs::joinPath(dir, BuhFileName(f)));
    // The lines are kept per file and written in large blocks (out_).
    const QIODevice::OpenMode mode =
        QIODevice::Unbuffered | (rewrite ? QIODevice::WriteOnly | QIODevice::Truncate
                                         : QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly);
    if (!file->open(mode)) throw fs::IoError(QStringLiteral("Открытие файла"), file->fileName(), errno);
    files_[size_t(f)] = std::move(file);
  };
  if (only) {
    for (int i = 0; i < count; ++i) openOne(only[i]);
  } else {
    for (int f = 0; f < kBuhFiles; ++f) openOne(BuhFile(f));
  }
}

// A full block written by the run's own thread as soon as it is made, while
// its bytes are in this core's cache: handed to a kept thread, they were
// copied into the file more slowly than the overlap saved.
void TExpBuh7::writeBlock(QFile* file, const std::string& bytes, qint64 n) {
  if (file->write(bytes.data(), n) != n) {
    const int err = errno;
    throw fs::IoError(QStringLiteral("Запись файла"), file->fileName(), err);
  }
}

void TExpBuh7::flushOne(size_t f) {
  const qint64 n = qint64(outN_[f]);
  if (inMemory_) {
    if (n == 0) return;
    made_[f].emplace_back(std::move(out_[f]), n);
    out_[f].clear();
    if (!spares_.empty()) {
      out_[f] = std::move(spares_.back());
      spares_.pop_back();
    }
    outN_[f] = 0;
    return;
  }
  QFile* file = files_[f].get();
  if (n == 0 || !file) return;
  outN_[f] = 0;  // an error leaves nothing to write twice
  writeBlock(file, out_[f], n);
}

void TExpBuh7::FlushFiles() {
  for (size_t f = 0; f < files_.size(); ++f) flushOne(f);
}

void TExpBuh7::CloseFiles() {
  // A run that failed already told its error; a clean run flushed first.
  for (size_t f = 0; f < files_.size(); ++f) {
    try {
      flushOne(f);
    } catch (...) {
    }
  }
  for (size_t f = 0; f < files_.size(); ++f) {
    if (files_[f]) files_[f]->close();
    files_[f].reset();
    outN_[f] = 0;
  }
}

// ---- conditions ----

bool TExpBuh7::IsMoveNkl(const Naklad_1& r) const {
  const TIECond& c = cond;
  const auto inKl = [&] { return clientConds_ ? clientConds_->nkl(r.kod()) : TestKlGrupSel(r.kod(), c.CodeKlNkl); };
  return c.InPeriod(r.d(), r.m(), r.g()) && PassMode(c.FlagTypeNkl, r.prov(), c.CodeTypeNkl) &&
         (c.FlagKlNkl == 0 || (c.FlagKlNkl == 1) == inKl()) &&
         PassMode(c.FlagShNkl, r.h(), c.CodeShNkl) && PassMark(c.FlagNalNkl, r.fnal()) &&
         PassMark(c.FlagWbNkl, r.fw()) && (opt.SelOrgNkl == 1000 || r.org_code() == opt.SelOrgNkl) &&
         !(opt.SFNkl && r.dop_sf_n() < 1);
}

bool TExpBuh7::IsMovePrh(const Prihod_1& r) const {
  const TIECond& c = cond;
  const auto inKl = [&] { return clientConds_ ? clientConds_->prh(r.k_p()) : TestKlGrup(r.k_p(), c.CodeKlPrh); };
  return c.InPeriod(r.d(), r.m(), r.g()) && PassMode(c.FlagTypePrh, r.prov(), c.CodeTypePrh) &&
         (c.FlagKlPrh == 0 || (c.FlagKlPrh == 1) == inKl()) &&
         PassMode(c.FlagShPrh, r.h(), c.CodeShPrh) && (opt.SelOrgPrh == 1000 || r.org_code() == opt.SelOrgPrh) &&
         !(opt.SFPrh && r.dop_sf_n() < 1);
}

bool TExpBuh7::IsMoveVnk(const Vdok_1& r) const {
  return cond.InPeriod(r.d(), r.m(), r.g()) && PassMode(cond.FlagTypeVnk, r.prov(), cond.CodeTypeVnk) &&
         (opt.CodeShI == -1 || opt.CodeShI == r.hi()) && (opt.CodeShP == -1 || opt.CodeShP == r.hp());
}

bool TExpBuh7::IsMoveWork(const Work_1& r) const { return cond.InPeriod(r.d(), r.m(), r.g()); }

bool TExpBuh7::IsCashSide(int32_t x) const {
  return x == opt.CodeShAcNal ||
         (QLatin1Char(';') + MarkedShText()).contains(QLatin1Char(';') + n2(x) + QLatin1Char(';'));
}

bool TExpBuh7::IsMoveAcDop(const TAccountRec& r) const {
  return r.KodI() == opt.CodeShAc || r.KodP() == opt.CodeShAc || IsCashSide(r.KodI()) || IsCashSide(r.KodP());
}

bool TExpBuh7::IsMoveAc(const TAccountRec& r) const {
  const TIECond& c = cond;
  return c.InPeriod(r.d(), r.m(), r.g()) &&
         (PassMode(c.FlagTypeAc, r.CodeB(), c.CodeTypeAc) || PassMode(c.FlagTypeAcNal, r.CodeB(), c.CodeTypeAcNal)) &&
         (opt.SelOrgAc == 1000 || r.org_code() == opt.SelOrgAc) && IsMoveAcDop(r);
}

// ---- drivers of sales invoices and receipts ----

template <class H>
void TExpBuh7::movePrhOrNkl(const H& Rec, int CodeCen, bool nkl) {
  BuhExportStorage& st = buhExportStorage();
  const TDateTime D = dateOf(Rec.d(), Rec.m(), Rec.g());
  int32_t kl = 0, Nom = 0, dopNa = 0;
  if constexpr (std::is_same_v<H, Naklad_1>) {
    kl = Rec.kod();
    Nom = Rec.dop_n() > 0 ? Rec.dop_n() : Rec.dop_sf_n() > 0 ? Rec.dop_sf_n() : Rec.n();
    dopNa = Rec.dop_na();
  } else {
    kl = Rec.k_p();
    Nom = Rec.dop_sf_n() > 0 ? Rec.dop_sf_n() : Rec.n();
  }
  const KlValues& v = this->kl(kl);
  const QString name = v.name, inn = v.inn, kpp = v.kpp, adr = v.adres;
  GenZag(name, D, Nom, inn, kpp, adr, Rec.n(), Rec.dop_sf_n(), Rec.prim());
  GenZag2014(name, D, Nom, inn, kpp, adr, Rec.n(), Rec.dop_sf_n(), Rec.prim(), kl);
  GenZag2016(name, D, Nom, inn, kpp, adr, Rec.n(), Rec.dop_sf_n(), Rec.prim(), kl, dopNa);

  // The lines are read once (where they lie, or into the kept buffer):
  // both passes start from the stored line (the second pass sees none of
  // the first one's changes).
  std::span<const Prihod_2> stored;
  if constexpr (std::is_same_v<H, Naklad_1>)
    stored = st.NklLinesAt(Rec, lines_);
  else
    stored = st.PrhLinesAt(Rec, lines_);
  // A receipt's line as the rules of the options make it; a sales line is
  // read where it lies unless "Экспорт без НДС" changes it.
  Prihod_2 own;
  auto prepared = [&](const Prihod_2& t, bool noNds) -> const Prihod_2& {
    if (nkl && !noNds) return t;
    own = t;
    if (!nkl) {
      st.ApplyBookPrice(own, opt.BuhCen);
      if (opt.UsePrNDS) own.setPnds(own.ppnds());
    }
    if (noNds) own.setPnds(0);
    return own;
  };
  // Seven 6-byte accumulators: the total, the 10 % sums and those of the
  // other non-zero rates.
  double DocSum = 0;
  std::array<double, 6> s{};
  auto add = [](double& acc, double v) { acc = StoreReal48(acc + v); };
  auto sameBits = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  startDocument();
  for (const Prihod_2& line : stored) {
    const Prihod_2& t = prepared(line, opt.NotNDS);
    const double P = nkl ? (CodeCen == 1 ? t.cen() : t.czg()) : t.cz();
    const double kol = t.kol(), pnds = t.pnds();
    const double ndsP = SumNDSInSum(false, P, pnds);
    goodsLines(t, kol, P, kol * P, kol * ndsP, pnds, int32_t(t.nn()));
    const double A = nkl ? t.czg() : P;
    add(DocSum, kol * A);
    // The other group is the base taxed at the other rates: a line at 0 %
    // is in the total alone, not in a taxed base.
    if (pnds == 0) continue;
    const size_t at = pnds == 10.0 ? 0 : 3;
    add(s[at], kol * SumWithoutNDS(false, A, pnds));
    add(s[at + 1], kol * (sameBits(A, P) ? ndsP : SumNDSInSum(false, A, pnds)));
    add(s[at + 2], kol * A);
  }
  const bool ret = DocSum < 0;
  const int32_t NomSF = Rec.dop_sf_n() > 0 ? Rec.dop_sf_n() : Rec.n();
  const TDateTime DateSF = Rec.sf_time() > 0 ? Rec.sf_time() : D;
  const std::array<double, 7> sums{DocSum, s[0], s[1], s[2], s[3], s[4], s[5]};
  const bool FlagReturn2 = opt.ChReturn && ret;
  if constexpr (std::is_same_v<H, Naklad_1>) {
    GenStr2006(ret ? QStringLiteral("RV") : QStringLiteral("R"), opt.Grup ? KlientDir().GrupKl(kl) : kl, DateSF,
               NomSF, 0, 0, sums);
    GenZag2007R(Rec, opt.Return && ret, FlagReturn2);
    GenZag2008R(Rec);
  } else {
    GenStr2006(ret ? QStringLiteral("PV") : QStringLiteral("P"), kl, DateSF, Rec.n(), Rec.dop_nk_n(), Rec.dop_sf_n(),
               sums);
    GenZag2007P(Rec, FlagReturn2);
    GenZag2008P(Rec);
  }
  // The second pass: "Экспорт без НДС" is not applied.
  const std::string_view head = listHead(Rec.d(), Rec.m(), Rec.g(), Rec.n(), kl);
  for (size_t j = 0; j < stored.size(); ++j) {
    const Prihod_2& t = prepared(stored[j], false);
    const double P = nkl ? t.czg() : t.cz();
    const double kol = t.kol();
    goodsRecords(t, j, t.nn(), FlagReturn2 ? -kol : kol, kol, P, t.pnds(), nkl ? f2007R : f2007P, head);
  }
}

void TExpBuh7::MoveNkl(const Naklad_1& Rec, int CodeCen) { movePrhOrNkl(Rec, CodeCen, true); }

void TExpBuh7::MoveNkls(const std::vector<Naklad_1>& heads, int CodeCen, bool linesShared,
                        const std::function<void(size_t)>& done) {
  // Documents a part takes at least, and those of one round of parts: a
  // round's lines are kept in memory until it is written. Past a few parts
  // the writing of the rounds' blocks here and beside sets the pace.
  constexpr size_t kPartDocs = 64, kRoundDocs = 1024;
  constexpr qint64 kMostParts = 4;
  size_t at = 0;
  auto one = [&] {
    MoveNkl(heads[at], CodeCen);
    done(at++);
  };
  // The parts look up nothing but what is kept here: the clients' values
  // (a client's group is looked up in the directory), the lists of the run.
  const int most = parts > 0 ? parts : sys::partsOnCores(std::min(qint64(heads.size() / kPartDocs), kMostParts));
  lastParts_ = 1;
  if (!linesShared || opt.Grup || most <= 1 || heads.size() < 2) {
    while (at < heads.size()) one();
    return;
  }
  one();  // the texts every document asks for made once, here
  for (const Naklad_1& h : heads) kl(h.kod());
  std::vector<std::unique_ptr<TExpBuh7>>& made = partsKept_;
  while (made.size() < size_t(most)) made.push_back(std::make_unique<TExpBuh7>());
  for (int p = 0; p < most; ++p) {
    TExpBuh7* e = made[size_t(p)].get();
    e->ForgetCounterparties();
    e->cond = cond;
    e->opt = opt;
    e->ListSF = ListSF;
    e->ListReplaceName = ListReplaceName;
    e->klCache_ = klCache_;
    e->innListLive_ = innListLive_;
    e->ListProtINN.clear();
    e->inMemory_ = true;
    // What a failed run left unwritten goes.
    for (auto& blocks : e->made_) {
      for (auto& kept : blocks) e->spares_.push_back(std::move(kept.first));
      blocks.clear();
    }
    e->outN_.fill(0);
  }
  while (at < heads.size()) {
    const size_t from = at, round = std::min(kRoundDocs, heads.size() - at);
    const int n = int(std::min<size_t>(size_t(most), std::max<size_t>(1, round / std::min(kPartDocs, round))));
    lastParts_ = std::max(lastParts_, n);
    sys::InParts(n, [&](int p) {
      TExpBuh7& e = *made[size_t(p)];
      for (size_t i = from + round * size_t(p) / size_t(n), end = from + round * size_t(p + 1) / size_t(n); i < end;
           ++i)
        e.MoveNkl(heads[i], CodeCen);
      for (size_t f = 0; f < e.out_.size(); ++f) e.flushOne(f);
    });
    // Each part's lines after the part before it, file by file.
    for (int p = 0; p < n; ++p) {
      TExpBuh7& e = *made[size_t(p)];
      for (size_t f = 0; f < e.made_.size(); ++f) {
        if (e.made_[f].empty()) continue;
        QFile* file = files_[f].get();
        if (!file) noFile(BuhFile(f));
        flushOne(f);
        for (auto& [bytes, len] : e.made_[f]) {
          writeBlock(file, bytes, len);
          e.spares_.push_back(std::move(bytes));
        }
        e.made_[f].clear();
      }
      ListProtINN.insert(e.ListProtINN.begin(), e.ListProtINN.end());
      e.ListProtINN.clear();
    }
    for (size_t i = from; i < from + round; ++i) done(i);
    at = from + round;
  }
}
void TExpBuh7::MovePrh(const Prihod_1& Rec) { movePrhOrNkl(Rec, 0, false); }

// ---- transfers, acts, money ----

void TExpBuh7::MoveVnk(const Vdok_1& Rec) {
  const int32_t hp = Rec.hp();
  const KlValues& v = kl(hp);
  GenZag(v.name, dateOf(Rec.d(), Rec.m(), Rec.g()), Rec.n(), v.inn, v.kpp, v.adres, Rec.n(), 0, Rec.prim());
  GenZag2007V(Rec, opt.PR == 0 ? 1 : 2);
  buhExportStorage().VnkLines(Rec, lines_);
  startDocument();
  for (const Prihod_2& t : lines_) {
    const double P1 = opt.One ? t.cz() + 0.01 : t.czg(), P2 = opt.One ? t.cz() + 0.01 : t.cz();
    GenStr(t.name(), t.name3(), t.kol(), P1, t.kol() * P1, 0, 0, t.pnds(), t.name4());
    GenStrT2007(t, t.nn(), t.kol(), P2, t.pnds());
  }
}

void TExpBuh7::MoveWork(const Work_1& Rec) {
  GenZag2007W(Rec);
  const Prihod_2 tl = Rec.tl();
  GenStrTW2007(TrimStrMode(tl.name(), 3), tl.name7().trimmed(), tl.nn(), tl.kol(), tl.cz(), tl.pnds());
  buhExportStorage().WorkLines(Rec, lines_);
  startDocument();
  for (const Prihod_2& t : lines_) GenStrT2007(t, t.nn(), t.kol(), t.cz(), t.pnds());
}

void TExpBuh7::cashRecords(const TAccountRec& Rec, const QString& D, int32_t N, int32_t C, const QString& dir,
                           double amount, bool withInnList) {
  const bool cash = withInnList;
  const QString tag = cash ? QStringLiteral("НЛ") : QStringLiteral("БН");
  const QString name = kl(C).name, inn = kl(C).inn.trimmed(), kpp = kl(C).kpp.trimmed();
  const QString head = FieldsEachEnded({tag, D, n2(N), n2(C), name, dir, Fixed(2, amount)}, QLatin1Char(';'));
  line(f2007, head + FieldsEachEnded({inn, kpp}, QLatin1Char(';')));
  line(f2008, QLatin1Char('"') + tag + QStringLiteral("\",") + D + QLatin1Char(',') + n2(N) + QLatin1Char(',') +
                  n2(C) + QStringLiteral(",\"") + name + QStringLiteral("\",\"") + dir + QStringLiteral("\",") +
                  Fixed(2, amount) + QLatin1Char(','));
  line(f2013, head);
  if (cash && (inn.isEmpty() || kpp.isEmpty())) line(fErrorLog, n2(C) + QLatin1Char('\t') + name);
  (void)Rec;
}

void TExpBuh7::MoveAc(const TAccountRec& Rec) {
  const QString D = Date(opt.OneDat ? std::trunc(opt.DTPOne) : dateOf(Rec.d(), Rec.m(), Rec.g()));
  const int32_t N = Rec.DocNom() > 0 ? Rec.DocNom() : Rec.n();
  const QString sum = QString::asprintf("%4.2f", Rec.Sum()), sumB = QString::asprintf("%4.2f", Rec.SumB());
  const bool pay = Rec.KodI() == opt.CodeShAc;
  if (opt.Bank) {
    for (const QString& l : {n2(N), D, pay ? QStringLiteral("0") : QStringLiteral("1"),
                             kl(pay ? Rec.KodP() : Rec.KodI()).name, QString(), sum, Rec.Coment()})
      line(fBank, l);
  } else if (pay) {
    for (const QString& l : {n2(N), D, kl(Rec.KodP()).name, QString(), sum, Rec.Coment(), QString()})
      line(fRKO, l);
  } else {
    for (const QString& l : {n2(N), D, kl(Rec.KodP()).name, QString(), sum, sumB, Rec.Coment(), QString()})
      line(fPKO, l);
  }
  auto money = [&](const QString& tag, int32_t C, double amount, const QString& dir) {
    line(fMoney, QStringList{tag, D, n2(C), Fixed(2, amount), dir}.join(QStringLiteral("@@@")));
  };
  const QString out = QStringLiteral("РСХ"), in = QStringLiteral("ПРХ");
  if (opt.WorkNal && (IsCashSide(Rec.KodI()) || IsCashSide(Rec.KodP())) && !(opt.DopSum && Rec.SumB() == 0)) {
    const bool expense = IsCashSide(Rec.KodI());
    const int32_t C = expense ? Rec.KodP() : Rec.KodI();
    const double amount = opt.DopSum ? Rec.SumB() : Rec.Sum();
    cashRecords(Rec, D, N, C, expense ? out : in, amount, true);
    // The money list tells the sides by the cash account alone.
    const bool byAcc = Rec.KodI() == opt.CodeShAcNal;
    money(QStringLiteral("НЛ"), byAcc ? Rec.KodP() : Rec.KodI(), amount, byAcc ? out : in);
  }
  if (opt.WorkBank && (Rec.KodI() == opt.CodeShAc || Rec.KodP() == opt.CodeShAc)) {
    const int32_t C = pay ? Rec.KodP() : Rec.KodI();
    cashRecords(Rec, D, N, C, pay ? out : in, Rec.Sum(), false);
    money(QStringLiteral("БН"), C, Rec.Sum(), pay ? out : in);
  }
}

void TExpBuh7::MoveKl(const QString& dir) {
  QFile f(fs::joinPath(dir, QString::fromUtf16(kClientListName)));
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;  // the transfer files are complete
  TKlientDir& kd = KlientDir();
  kd.StGBufKlSetData();
  const int n = kd.StGBufKl.Count();
  for (int i = 0; i < n; ++i) {
    const auto* e = kd.StGBufKl.As<TKlElemOpt>(i);
    if (!e || e->Name.trimmed().isEmpty()) continue;
    const Pk* held = heldCard(e->Kod);
    const Pk card = held ? *held : AttrKS(e->Kod);
    const int32_t gr = kd.GrupKl(e->Kod);
    const QStringList fields{n2(gr),
                             CleanStrExport(NameKl(gr, false)),
                             n2(e->Kod),
                             CleanStrExport(e->Name),
                             CleanStrExport(card.FullName()),
                             CleanStrExport(card.inn()),
                             CleanStrExport(card.kpp()),
                             CleanStrExport(card.adress())};
    f.write(cp::toCp1251(fields.join(QStringLiteral("@@@"))) + "\r\n");
    if (progress) progress(i + 1, n, 1, 1);
  }
}

// ---- lists ----

void TExpBuh7::LoadInfoSF() {
  ListSF.clear();
  buhExportStorage().LoadInfoSF(ListSF);
}

int32_t TExpBuh7::GetInfoSF(int32_t DocN) const {
  const auto it = ListSF.find(n2(DocN));
  return it == ListSF.end() ? 0 : it->second;
}

QString TExpBuh7::GetReplaceName(int32_t NN) const {
  const auto it = ListReplaceName.find(n2(NN));
  return it == ListReplaceName.end() ? QString() : it->second;
}

// ---- runs ----

TBuhInfo TExpBuh7::Work() {
  ForgetCounterparties();
  LoadInfoSF();
  ListReplaceName.clear();
  if (opt.ReplaceName) buhExportStorage().LoadReplaceNames(ListReplaceName);
  ListProtINN.clear();
  innListLive_ = true;
  // The database's cards at once rather than statements a client.
  cards_ = std::make_unique<RunCards>();
  buhExportStorage().ClientCards(cards_->byCode);
  struct Done {
    TExpBuh7& e;
    ~Done() {
      e.cards_.reset();
      e.clientConds_.reset();
      e.CloseFiles();
      e.ListSF.clear();
      if (e.progressDone) e.progressDone();
    }
  } done{*this};
  // The groups and marks as they stand at the run's start.
  clientConds_.reset(new ClientConds{KlCondOnce(cond.CodeKlNkl, QString()), KlCondOnce::group(cond.CodeKlPrh)});
  buhExportStorage().Work(*this);  // it rewrites the files once it may read
  FlushFiles();
  CloseFiles();
  KlientCardsKept cards;  // the client list's and the summary's cards, once each
  try {
    MoveKl(cond.Dir);
  } catch (...) {
    // The client list's errors are ignored: the transfer files are complete.
  }
  TBuhInfo info = Info(cond.Dir, true);
  innListLive_ = false;
  ListProtINN.clear();
  return info;
}

void TExpBuh7::InitExportTemp() {
  OpenFiles(globals().DirTemp, true);
  CloseFiles();
  ListProtINN.clear();
  innListLive_ = true;
}

namespace {
bool moveTemp(TExpBuh7& e, BuhDoc kind, int32_t n, int CodeCen) {
  e.ForgetCounterparties();
  e.OpenFiles(globals().DirTemp, false, kBuhTempFiles.data(), int(kBuhTempFiles.size()));
  FilesCloser closer{e};
  const bool found = buhExportStorage().MoveTemp(e, kind, n, CodeCen);
  e.FlushFiles();
  return found;
}
}  // namespace

bool TExpBuh7::MoveNklTemp(int32_t n, int CodeCen) { return moveTemp(*this, BuhDoc::Nkl, n, CodeCen); }
bool TExpBuh7::MovePrhTemp(int32_t n) { return moveTemp(*this, BuhDoc::Prh, n, 0); }
bool TExpBuh7::MoveVnkTemp(int32_t n) { return moveTemp(*this, BuhDoc::Vnk, n, 0); }

TBuhInfo TExpBuh7::CopyBatch() {
  for (BuhFile f : kBuhCopiedFiles) {
    QFile in(fs::joinPath(globals().DirTemp, BuhFileName(f)));
    QFile out(fs::joinPath(cond.Dir, BuhFileName(f)));
    if (!in.open(QIODevice::ReadOnly)) throw fs::IoError(QStringLiteral("Открытие файла"), in.fileName(), errno);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
      throw fs::IoError(QStringLiteral("Создание файла"), out.fileName(), errno);
    // Line by line, each line whole, every line ended by CR LF.
    while (!in.atEnd()) {
      QByteArray l = in.readLine();
      while (l.endsWith('\n') || l.endsWith('\r')) l.chop(1);
      l += "\r\n";
      if (out.write(l) != l.size()) throw fs::IoError(QStringLiteral("Запись файла"), out.fileName(), errno);
    }
  }
  ListProtINN.clear();
  innListLive_ = true;
  TBuhInfo info = Info(cond.Dir, true);
  innListLive_ = false;
  return info;
}

TBuhInfo TExpBuh7::Info(const QString& dir, bool withInn) {
  TBuhInfo r;
  QFile f(fs::joinPath(dir, BuhFileName(f2007)));
  if (!f.open(QIODevice::ReadOnly)) throw fs::IoError(QStringLiteral("Открытие файла"), f.fileName(), errno);
  // The tags are searched as the file's own bytes: the code page gives each
  // character one byte of its own, so the counts are those of the text.
  // Every tag ends with ';': each ';' of a line is looked behind for them.
  enum { kPT, kRT, kRTV, kBN, kNL, kPRH, kRSH, kTags };
  static const std::array<QByteArray, kTags> tags = {
      cp::toCp1251(QStringLiteral("ПТ;")),  cp::toCp1251(QStringLiteral("РТ;")), cp::toCp1251(QStringLiteral("РТВ;")),
      cp::toCp1251(QStringLiteral("БН;")),  cp::toCp1251(QStringLiteral("НЛ;")), cp::toCp1251(QStringLiteral("ПРХ;")),
      cp::toCp1251(QStringLiteral("РСХ;"))};
  // The letters a tag ends with before its ';': a ';' after any other byte
  // (a goods line's unit, a figure) ends none.
  static const std::array<bool, 256> tagEnd = [] {
    std::array<bool, 256> e{};
    for (const QByteArray& t : tags) e[static_cast<unsigned char>(t[t.size() - 2])] = true;
    return e;
  }();
  auto count = [&](const char* from, qsizetype len) {
    const char* const to = from + qMin<qsizetype>(len, 255);
    bool has[kTags] = {};
    // Every tag ends with ';' after one of its end letters, and the shortest
    // has three bytes. The ';' are found eight bytes at a time (a candidate
    // that is not one is passed over).
    auto at = [&](const char* p) {
      if (p < from + 2 || !tagEnd[static_cast<unsigned char>(p[-1])]) return;
      const qsizetype before = p + 1 - from;  // the bytes up to this ';'
      for (int k = 0; k < kTags; ++k) {
        const QByteArray& t = tags[size_t(k)];
        const qsizetype n = t.size();
        if (has[k] || n > before) continue;
        bool same = true;
        for (qsizetype i = 0; i < n - 1 && same; ++i) same = p[i + 1 - n] == t[i];
        has[k] = same;
      }
    };
    if constexpr (std::endian::native != std::endian::little) {
      for (const char* p = from; p < to; ++p)
        if (*p == ';') at(p);
    } else {
      for (const char* w = from; w < to; w += 8) {
        uint64_t word = 0;
        std::memcpy(&word, w, size_t(std::min<qsizetype>(8, to - w)));  // zeros past the end
        const uint64_t x = word ^ 0x3B3B3B3B3B3B3B3BULL;
        for (uint64_t m = (x - 0x0101010101010101ULL) & ~x & 0x8080808080808080ULL; m != 0; m &= m - 1) {
          const char* p = w + (std::countr_zero(m) >> 3);
          if (*p == ';') at(p);
        }
      }
    }
    const bool bn = has[kBN], nl = has[kNL], in = has[kPRH], out = has[kRSH];
    if (has[kPT]) ++r.Prh;
    if (has[kRT] || has[kRTV]) ++r.Nkl;
    if (bn && in) ++r.BankIn;
    if (bn && out) ++r.BankOut;
    if (nl && in) ++r.NalIn;
    if (nl && out) ++r.NalOut;
  };
  // Line by line (each with its '\n'; the last may have none), read in
  // blocks into one buffer: a period's file runs to many megabytes.
  std::vector<char> buf(size_t(1) << 16);
  size_t have = 0;
  for (bool end = false; !end;) {
    const qint64 got = f.read(buf.data() + have, qint64(buf.size() - have));
    end = got <= 0;
    if (got > 0) have += size_t(got);
    size_t at = 0;
    for (const char* nl; (nl = static_cast<const char*>(std::memchr(buf.data() + at, '\n', have - at))) != nullptr;) {
      const size_t next = size_t(nl - buf.data()) + 1;
      count(buf.data() + at, qsizetype(next - at));
      at = next;
    }
    if (end) {
      if (at < have) count(buf.data() + at, qsizetype(have - at));
      break;
    }
    std::memmove(buf.data(), buf.data() + at, have - at);
    have -= at;
    if (have == buf.size()) buf.resize(buf.size() * 2);  // a line longer than the buffer
  }
  QStringList& L = r.lines;
  L << QStringLiteral("Информация об экспорте в 1С (версия 7.x)") << QString();
  L << QStringLiteral("Всего приходных накладных ") + n2(r.Prh) << QStringLiteral("Всего расходных накладных ") + n2(r.Nkl)
    << QStringLiteral("         Всего документов ") + n2(r.Prh + r.Nkl) << QString();
  L << QStringLiteral("Всего приходов б/н ") + n2(r.BankIn) << QStringLiteral("Всего расходов б/н ") + n2(r.BankOut)
    << QStringLiteral("         Всего б/н ") + n2(r.BankIn + r.BankOut) << QString();
  L << QStringLiteral("Всего приходов нал ") + n2(r.NalIn) << QStringLiteral("Всего расходов нал ") + n2(r.NalOut)
    << QStringLiteral("         Всего нал ") + n2(r.NalIn + r.NalOut) << QString();
  // The tax number checks belong to the run that just ended; opened by its
  // button later, the window shows the counts only.
  if (withInn && innListLive_ && globals().ConfigCode == QStringLiteral("Varnet")) {
    if (ListProtINN.empty()) {
      L << QStringLiteral("Ошибок ИНН/КПП не обнаружено") << QString();
    } else {
      QFile e(fs::joinPath(dir, QString::fromUtf16(kInnErrorsName)));
      if (!e.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw fs::IoError(QStringLiteral("Создание файла"), e.fileName(), errno);
      for (const QString& code : ListProtINN) {
        const Pk card = AttrKS(code.toInt());
        e.write(cp::toCp1251(QString::number(card.kod()).rightJustified(6) + QString::number(card.GrKod()).rightJustified(6) +
                         QLatin1Char(' ') + TrimStrMode(card.name(), 5)) +
                "\r\n");
      }
      L << QStringLiteral("Обнаружено ") + n2(int(ListProtINN.size())) + QStringLiteral(" ошибок ИНН/КПП") << QString();
      r.innErrors = int(ListProtINN.size());
    }
  }
  return r;
}

}  // namespace lmw::exchange
