#include "clients/KlNew.h"

#include <algorithm>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "model/KlientLookup.h"
#include "store/Documents.h"
#include "store/RecordsMoney.h"
#include "clients/KlientDir.h"
#include "db/DataMod.h"
#include "store/FileTable.h"
#include "store/FlatStoreLock.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {
void apply(Pk& r, const TKlNewCard& c) {
  r.setName(c.Text[0].left(100));
  r.setFullName(c.Text[1].left(100));
  r.setAdress(c.Text[2].left(100));
  r.setTelefon(c.Text[3].left(50));
  r.setEmail(c.Text[4].left(50));
  r.setOkkod01(c.Text[5].left(100));
  r.setOkkod02(c.Text[6].left(100));
  r.setTTCode(c.TTCode);
}
}  // namespace

TKlNewCard KlNewCardOf(const Pk& kl) {
  TKlNewCard c;
  c.Text = {kl.name(), kl.FullName(), kl.adress(), kl.telefon(), kl.email(), kl.okkod01(), kl.okkod02()};
  c.TTCode = kl.TTCode();
  return c;
}

bool SaveKlNewCard(int32_t kod, const TKlNewCard& card) {
  if (kod <= 1000) return false;
  if (globals().FlagSQL) {
    TDataMod& dm = DataMod();
    const int errors = dm.errorCount();
    Pk r;
    dm.SelectOneKlient(2, kod, r);
    if (dm.errorCount() != errors || r.kod() != kod) return false;
    apply(r, card);
    dm.UpdateKlient(2, r);
    if (dm.errorCount() != errors) return false;
  } else {
    FlatStoreLockerIfFree lock(FlatLockWrite);
    TypedFile<Pk> f(fileTable().klient);
    f.open();
    if (kod >= f.count()) return false;
    Pk r = f.read(kod);
    if (r.kod() != kod) return false;
    apply(r, card);
    f.write(kod, r);
  }
  KlientDir().FlagWriteKl = true;  // the buffers reload
  return true;
}

std::vector<TKlNewDoc> LoadKlNewDocs(int32_t kod, TDateTime datB) {
  std::vector<TKlNewDoc> out;
  FlatStoreLockerIfFree lock(FlatLockRead);
  FileTable& t = fileTable();
  TypedFile<Naklad_1> heads(t.nz_a);
  TypedFile<Prihod_2> lines(t.nt_a);
  if (!heads.tryOpen() || !lines.tryOpen()) return out;
  const std::vector<Naklad_1> all = heads.readMany(0, heads.count());
  const bool rub = globals().UseRub;
  for (size_t p = 0; p < all.size(); ++p) {
    const Naklad_1& h = all[p];
    if (h.n() < 1 || EncodeDateSafe(h.d(), h.m(), h.g()) < datB || !TestKlGrup(h.kod(), kod)) continue;
    TKlNewDoc d;
    d.Rec = h;
    d.Pos = qint64(p);
    for (const Prihod_2& l : ReadDocumentLines(lines, h)) d.Sum += l.kol() * l.czg() * (rub ? 1.0 : h.kurs());
    out.push_back(d);
  }
  TypedFile<TAccountRec> money(t.balans);
  if (money.tryOpen() && !out.empty())
    for (const TAccountRec& r : money.readMany(0, money.count()))
      if (r.n() > 0)
        for (TKlNewDoc& d : out)
          if (d.Rec.n() == r.DNom() && d.Rec.kod() == r.KodI()) d.MSum += r.Sum();
  std::stable_sort(out.begin(), out.end(), [](const TKlNewDoc& a, const TKlNewDoc& b) {
    const TDateTime da = EncodeDateSafe(a.Rec.d(), a.Rec.m(), a.Rec.g()), db = EncodeDateSafe(b.Rec.d(), b.Rec.m(), b.Rec.g());
    return da != db ? da > db : a.Rec.n() < b.Rec.n();
  });
  return out;
}

QString KlNewStatus(const Naklad_1& h) {
  QString s = QStringLiteral("      ");
  if (h.f1()) s = QStringLiteral("Расход");
  if (h.f3()) s = QStringLiteral("Резерв");
  if (h.f4()) s = QStringLiteral("Заказ ");
  return s;
}

QStringList KlNewMemo(const std::vector<TKlNewDoc>& docs, double debt) {
  int n = 0;
  double sum = 0;
  for (const TKlNewDoc& d : docs)
    if (d.Rec.f1() && d.Sum > 0) {
      ++n;
      sum += d.Sum;
    }
  if (n == 0) return {};
  const QString nf = QStringLiteral("n");
  return {QStringLiteral("Долг ") + FmtKolType(10, 2, nf, debt),
          QStringLiteral("Всего покупок %1 на сумму ").arg(n) + FmtKolType(10, 2, nf, sum),
          QStringLiteral("Средняя сумма покупки ") + FmtKolType(10, 2, nf, sum / n)};
}

}  // namespace lmw
