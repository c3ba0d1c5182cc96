/*
 * Builds a buyer's return from the invoices the goods were sold with. RedNew stores the source in
 * dop_na, and StGBazaSetData reads it and turns each sold line into a goods row plus entries in
 * BodySale and BodyIt. From then on the sold quantity plays the part of stock, and SoldPrice looks
 * prices up in BodySale. Returned quantities are stored negative in KolSel and have their sign
 * turned for display.
 */
#include "docs/cash/variants/NaklRet.h"
#include "docs/invoices/InvoiceStorage.h"

#include <cmath>

#include "base/Globals.h"
#include "base/Identity.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/Packs.h"
#include "base/Rounding.h"
#include "base/text/StrUtils.h"
#include "common/GoodsNames.h"
#include "base/SmallProcs.h"
#include "common/PleaseWait.h"
#include "common/Signals.h"
#include "common/StGCollect.h"
#include "docs/DocEntry.h"
#include "db/DataModCore.h"
#include "db/DataModSQLite.h"
#include "db/QueryWalk.h"
#include "model/goods/BzElem.h"
#include "model/clients/KlientLookup.h"
#include "model/journals/OperList.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsClient.h"
#include "store/TypedFile.h"
#include "shell/operators/OperRights.h"

namespace lmw {

namespace {
// Chooses the mode in which dop_na names a stored list of invoices and not a single invoice
// number. The code that stores the answer and the code that loads the source must agree on it.
bool kamvel() { return globals().ConfigCode == QStringLiteral("Kamvel"); }
}  // namespace

// In plain mode returns the typed number, or -1 when the text is not a whole number. In list mode
// the caller's text itself is stripped of spaces, "12; 15" becoming "12;15", and is stored; the
// result is then what InsertTabKSF returns, not an invoice number.
int32_t DNumAnswerOf(QString& text) {
  if (!kamvel()) {
    bool ok = false;
    const int32_t v = text.trimmed().toInt(&ok);
    return ok ? v : -1;
  }
  text = text.trimmed().remove(QLatin1Char(' '));
  TDataModSQLite lite;
  return lite.InsertTabKSF(text, QString());
}

TNaklNalRet::TNaklNalRet(const QString& componentName, TStGCollect* baza, TStGCollect* body)
    : TNaklNal(componentName, baza, body) {}

TNaklNalRet::~TNaklNalRet() = default;

void TNaklNalRet::clearSource() {
  BodySale.clear();
  BodyIt.clear();
}

void TNaklNalRet::RedNew() {
  TNakl::RedNew();
  // The discount starts at zero; takeHeader later replaces it with that of the sold invoice.
  zn.setProc(0);
  const TDNumAnswer a = askNumber ? askNumber() : TDNumAnswer{};
  // Only a number confirmed with "Записать" names the source.
  if (a.Ok && a.Nom > 0) zn.setDop_na(a.Nom);
}

// Runs once for each source document, so with a list the header ends up with the values of the
// last one read.
void TNaklNalRet::takeHeader(const Naklad_1& src) {
  zn.setFnal(src.fnal());
  zn.setKod(src.kod());
  zn.setProc(src.proc());
  zn.setProv(src.prov());
  zn.setOrg_code(src.org_code());
  ZagRefresh();
}

void TNaklNalRet::addSourceLine(const Prihod_2& line, const Naklad_1& head) {
  Prihod_2 t = line;
  // The number of the sold invoice travels in prim, and column 1 of the goods grid prints it after
  // the name.
  t.setPrim(QString::number(head.n()).left(250));
  BodySale.push_back(std::make_unique<TNkElem>(TNkElem::Create02(t)));
  BodyIt.push_back(std::make_unique<TNkElem>(TNkElem::Create02(t)));
  auto e = std::make_unique<TBzElem>(TBzElem::Create03(t));
  // The sold quantity takes the place of the stock, which makes the stock check in InBzGrid a
  // limit on what can be returned.
  e->b.setKl(t.kol());
  e->EditMore().Prim = t.prim();
  StGBaza().Insert(std::move(e));
}

TReturnSource ReadReturnSource(int32_t nom) { return invoiceStorage().ReadReturnSource(nom); }

TReturnSource ReadReturnSourceFile(int32_t nom) {
  TReturnSource out;
  FlatStoreLockerIfFree lock(FlatLockRead);
  TypedFile<Naklad_1> hz(fileTable().nz_a);
  TypedFile<Prihod_2> tl(fileTable().nt_a);
  hz.open();
  tl.open();
  const std::vector<Naklad_1> heads = hz.readMany(0, hz.count());
  for (const Naklad_1& z : heads) {
    // Only a head with both f1 and f2 set is accepted, and the first match ends the search.
    // Without one the result is empty.
    if (z.n() != nom || !z.f1() || !z.f2()) continue;
    out.Docs.emplace_back(z, ReadDocumentLines(tl, z));
    break;
  }
  hz.close();
  tl.close();
  return out;
}

TReturnSource ReadReturnSourceList(int32_t listNom) {
  TReturnSource out;
  TDataModSQLite lite;
  const QString text = lite.SelectTabKSF(listNom).trimmed();
  if (text.isEmpty()) return out;
  // The added separators make each number match as a whole: ";12;15;" contains ";12;" but not
  // ";2;". The documents come out in file order whatever the order of the list, and a number
  // listed twice adds its document once.
  const QString wrapped = QStringLiteral(";") + text + QStringLiteral(";");
  // The list names invoices of the file store in both storage modes.
  FlatStoreLockerIfFree lock(FlatLockRead);
  TypedFile<Naklad_1> hz(fileTable().nz_a);
  TypedFile<Prihod_2> tl(fileTable().nt_a);
  // Unlike the search for a single number, a file that cannot be opened here gives an empty
  // result.
  if (!hz.tryOpen()) return out;
  if (!tl.tryOpen()) {
    hz.close();
    return out;
  }
  for (const Naklad_1& z : hz.readMany(0, hz.count())) {
    if (!z.f1() || !z.f2() || z.n() <= 0) continue;
    if (!wrapped.contains(QStringLiteral(";%1;").arg(z.n()))) continue;
    out.Docs.emplace_back(z, ReadDocumentLines(tl, z));
  }
  hz.close();
  tl.close();
  return out;
}

void TNaklNalRet::StGBazaSetData() {
  // The old source must go first, or SoldPrice could find a price from the invoice loaded before.
  clearSource();
  PleaseWait wait(QStringLiteral("Загрузка накладной"));
  const int32_t nom = zn.dop_na();
  const TReturnSource src = kamvel() ? ReadReturnSourceList(nom) : ReadReturnSource(nom);
  for (const auto& [z, lines] : src.Docs) {
    takeHeader(z);
    for (const Prihod_2& t : lines) addSourceLine(t, z);
  }
  // Only the file store says that the number is unknown.
  if (src.empty() && !kamvel()) invoiceStorage().ReportMissingSource();
}

// Compares by goods identity and takes the first matching line, so when the same goods were sold
// on several lines the earliest one sets the price. Goods not found get p_c().
double SoldPriceIn(const std::vector<std::unique_ptr<TNkElem>>& sale, const Baz& b) {
  TBzElem probe;
  probe.b = b;
  const GoodsIdentity id = probe.Identity();
  for (const auto& l : sale)
    if (SameBzTl(id, l->Identity())) return l->tl.czg();
  return b.p_c();
}

double TNaklNalRet::SoldPrice(const Baz& b) const { return SoldPriceIn(BodySale, b); }

void TNaklNalRet::InBzGrid(int ACol, int ARow, const QString& text) {
  if (ARow < 0 || ARow >= StGBaza().Count()) return;
  TBzElem& e = *BazaItem(ARow);
  if (e.b.model() <= 200) return;
  const Globals& g = globals();
  if (ACol == 7) {
    const double old = e.KolSel;
    double v = 0;
    if (entry::Number(text, g.DigitsKol, QStringLiteral("Количество"), v)) {
      // The sign typed does not matter: 3 and -3 both become -3. In pack mode with 12 in a pack,
      // typing 2 stores -24.
      double k = -std::fabs(v);
      if (Checks.MP == 1 && e.b.mip() > 0) k = RoundDig(g.DigitsKol, k * e.b.mip());
      if ((Checks.MP == 2 || MPBoxGray) && e.b.mip2() > 0) k = RoundDig(g.DigitsKol, k * e.b.mip2());
      e.KolSel = k;
      // A return may not exceed what was sold.
      if (GetKolControl() && std::fabs(e.b.kl()) - std::fabs(e.KolSel) < 0) {
        entry::PastStock(std::fabs(e.KolSel), std::fabs(e.b.kl()), std::fabs(old));
        e.KolSel = old;
      }
    }
    e.KeySel = e.KolSel != 0;
    e.CenSel = e.KeySel ? SoldPrice(e.b) : 0;
    if (e.KeySel && !g.UseSortN) e.b.setSn(e.KolSel >= e.b.kl() ? 100 : 0);
    // Placed after the line above so that the running number, which follows the order of entry,
    // replaces the value set there.
    if (e.KeySel && g.UseSortReal) e.b.setSn(CountRealSort++);
    if (g.BlockDK) {
      if (e.KolSel != std::trunc(e.KolSel)) {
        BeepError();
        ShowMessCode(240);
      }
      if (e.b.mip() > 0) {
        const double packs = e.KolSel / e.b.mip();
        // Measured from the nearest whole number, so a tiny division error on either side does not
        // count as a broken pack. As with the check above, the quantity stays.
        if (std::fabs(packs - std::round(packs)) > 1e-9) {
          BeepError();
          ShowMessCode(241);
        }
      }
    }
  } else if (ACol == 8) {
    if (!shell::MayDo(shell::Deed::ChangePrice)) {
      entry::Refuse(QStringLiteral("Цена"), QStringLiteral("оператору не разрешено изменять цены"));
      return;
    }
    double v = 0;
    if (entry::Price(text, g.DigCen, QStringLiteral("Цена"), v)) {
      e.CenSel = v;
      // CenSel is kept per piece: 120 typed for a pack of 12 is stored as 10, and column 8
      // multiplies it back.
      if (g.UseCenMP && Checks.MP == 1 && e.b.mip() > 0) e.CenSel = RoundDig(g.DigCen, e.CenSel / e.b.mip());
    }
  }
  e.KeySel = e.KolSel != 0 || e.Box1Sel != 0 || e.Box2Sel != 0 || e.Box3Sel != 0;
  InfRefresh();
}

QString TNaklNalRet::StGBazaAsStringRet(int ACol, int ARow) const {
  if (ARow < 0 || ARow >= StGBaza().Count()) return QString();
  const TBzElem& e = *BazaItem(ARow);
  const Globals& g = globals();
  const bool packs = Checks.MP == 1 && e.b.mip() > 0;
  const bool packs2 = (Checks.MP == 2 || MPBoxGray) && e.b.mip2() > 0;
  // Formats a quantity in the units the operator works in; the first pack size goes before the
  // second when both apply.
  const auto qty = [&](double k) {
    if (packs) return g.UseMPDiv ? KolToStrBoxX(k, e.b.mip()) : FmtKolType(12, g.DigitsKol, QStringLiteral("f"), k / e.b.mip());
    if (packs2) return g.UseMPDiv ? KolToStrBoxX(k, e.b.mip2()) : FmtKolType(12, g.DigitsKol, QStringLiteral("f"), k / e.b.mip2());
    return FmtKolType(12, g.DigitsKol, QStringLiteral("f"), k);
  };
  const bool packPrice = g.UseCenMP && Checks.MP == 1 && e.b.mip() > 0;
  switch (ACol) {
    case 1: {
      QString name = TovNameOfBazDates(e.b, InfoDatFix, InfoDat);
      if (g.UseCode) name = QStringLiteral("%1 ").arg(static_cast<qint64>(std::trunc(e.b.model())), 5, 10, QLatin1Char('0')) + name;
      return TrimStrMode(name, 5) + QStringLiteral(" [док. № ") + e.More().Prim + QStringLiteral("]");
    }
    // KolSel is negative, so adding it subtracts the return: 10 sold with 3 returned shows 7.
    case 2: return qty(g.VideoMinusOst ? e.b.kl() + e.KolSel : e.b.kl());
    case 7: return e.KolSel == 0 ? QString() : qty(-e.KolSel);
    case 8: return e.CenSel == 0 ? QString() : FmtNumN(12, g.DigCen, packPrice ? e.CenSel * e.b.mip() : e.CenSel);
    case 12: return e.KolSel == 0 ? QString() : FmtNumN(12, g.DigCen, -e.KolSel * e.CenSel);
    case 13: return e.InfoString();
    default: return StGBazaAsString(ACol, ARow);
  }
}

void TNaklNalRet::PlClick(bool FVideo) {
  // Must come first, as the card is looked up by the client code in the header after this call.
  TNakl::PlClick(FVideo);
  Pk card;
  AttrKS(zn.kod(), card);
  // Only a code from 0 to 200 is taken over, which also fits the one-byte field; any other leaves
  // the car as it was.
  if (card.CarCode() >= 0 && card.CarCode() <= 200) {
    zn.setCar_code(static_cast<uint8_t>(card.CarCode()));
    ZagRefresh();
  }
}

}  // namespace lmw
