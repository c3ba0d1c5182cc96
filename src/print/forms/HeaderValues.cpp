// The values of print forms that describe the document as a whole: number,
// dates, parties, state, firm and counterparty details, rates, contract.
#include <QDate>
#include <cmath>
#include <initializer_list>

#include "base/Dates.h"
#include "base/dates/DateTime.h"
#include "base/Globals.h"
#include "base/money/MoneyWords.h"
#include "common/DocMarks.h"
#include "model/clients/KlientCard.h"
#include "model/clients/KlientLookup.h"
#include "model/journals/OperList.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Clock.h"
#include "print/forms/BlankContext.h"
#include "print/forms/BlankInternal.h"
#include "print/forms/BlankLookups.h"
#include "print/forms/ValueHelpers.h"
#include "shell/Config.h"

namespace lmw::blank {

namespace {




// The common fields of the header of the current kind.
struct Head {
  // Stays false for kinds without a document header, such as price lists. The callers test it to
  // choose between a stored value and a substitute such as today's date or "?".
  bool has = false;
  int d = 0, m = 0, g = 0;
  int32_t n = 0;
  // The number reported when there is no operator; code 94 gives the same 255 for a kind without a
  // header.
  int oper = 255;
  TDateTime sTime = 0;
  // An account leaves both marks false because its case reads only the common fields, and code 119
  // leaves the state mark out for that kind.
  bool f1 = false, f2 = false;
};

// Copies the header fields of the current document into one form, whatever its record type. It
// runs anew for each value asked, so a change of document between two values is seen.
Head head() {
  Head h;
  // A generic lambda, because the records are of different types that merely share the accessor
  // names. A new kind of document works here as soon as its record offers these six.
  auto take = [&h](const auto& r) {
    h.has = true;
    h.d = r.d();
    h.m = r.m();
    h.g = r.g();
    h.n = r.n();
    h.oper = r.oper();
    h.sTime = r.s_time();
  };
  switch (kind()) {
    // Two kinds may share one record: kBlankRePr reads the BlankPrh header and kBlankNklFood the
    // BlankNkl header.
    case kBlankPrh: case kBlankRePr:
      take(C().BlankPrh);
      h.f1 = C().BlankPrh.f1();
      h.f2 = C().BlankPrh.f2();
      break;
    case kBlankNkl: case kBlankNklFood:
      take(C().BlankNkl);
      h.f1 = C().BlankNkl.f1();
      h.f2 = C().BlankNkl.f2();
      break;
    case kBlankVnk:
      take(C().BlankVnk);
      h.f1 = C().BlankVnk.f1();
      h.f2 = C().BlankVnk.f2();
      break;
    case kBlankWork:
      take(C().BlankWork);
      h.f1 = C().BlankWork.f1();
      h.f2 = C().BlankWork.f2();
      break;
    case kBlankAcc: take(C().BlankAcc); break;
    default: break;
  }
  return h;
}

bool sqlBound(int32_t code) {
  // With a bound of 500, client 501 is out of bounds: its name prints as "?" and its group as -1
  // without a lookup. With -1 no code is ever out of bounds.
  const int32_t max = runShared().maxKlient;
  // The bound is taken at each run's start; the files give none (-1).
  return max >= 0 && code > max;
}

QString firmValue(int code, int32_t org) {
  const Globals& g = globals();
  // Organisation 0 is the firm itself, whose details lie in the globals. The codes 203 to 212 are
  // not among them, so for these organisation 0 goes on to the card lookup below like any other.
  if (org == 0) {
    switch (code) {
      case 36: return g.FirmName;
      case 37: return g.FirmAdress;
      case 38: return g.FirmTelefon;
      case 39: return g.FirmRS;
      case 40: return g.FirmBank;
      // This slot holds FirmGorod for the firm itself and kpp for the other organisations; the
      // joined code 153 pairs the same two fields with the tax number.
      case 41: return g.FirmGorod;
      case 42: return g.FirmINN;
      case 43: return g.FirmOKKod01;
      case 44: return g.FirmOKKod02;
      case 58: return g.FirmRKS;
      case 59: return g.FirmBIK;
      case 153: return g.FirmINN + QStringLiteral(" / ") + g.FirmGorod;
      default: break;
    }
  }
  const Pk c = blankLookups().AttrOrg(org);
  switch (code) {
    case 36: return NameOrg(org);
    case 37: return c.adress();
    case 38: return c.telefon();
    case 39: return c.rs();
    case 40: return c.bank();
    case 41: return c.kpp();
    case 42: return c.inn();
    case 43: return c.okkod01();
    case 44: return c.okkod02();
    case 58: return c.krs();
    case 59: return c.bik();
    // The tax number and separator are cut to 23 characters and the whole to 43, so a tax number
    // of up to 20 characters keeps its separator and 20 places always remain for the kpp.
    case 153: return ((c.inn() + QStringLiteral(" / ")).left(23) + c.kpp()).left(43);
    case 203: return c.FullName();
    case 204: return c.DopName();
    case 205: return c.DopAdres();
    case 206: return c.DopBank();
    case 207: return c.DopBik();
    case 208: return c.DopRs();
    case 209: return c.DopKrs();
    case 210: return c.DopTel();
    case 211: return c.DopKpp();
    case 212: return c.DopInn();
    default: return {};
  }
}

// Answers the codes that describe a client by its number. False leaves s as it was and tells
// headerStr to go on with its own codes.
bool clientValue(int code, int32_t kod, QString& s) {
  const BlankLookups& l = blankLookups();
  // The card is read only when a case calls this, so codes answered by a hook or by the name alone
  // cost no card lookup.
  auto card = [kod] { return AttrKS(kod); };
  switch (code) {
    case 45: s = sqlBound(kod) ? QStringLiteral("?") : NameKl(kod, false); return true;
    case 46: {
      s = card().adress();
      if (globals().ConfigCode == QLatin1String("Varnet")) {
        // In this configuration the client's tag replaces the address from the card, but only when
        // it holds more than blanks; without a tag the card's address stays.
        const QString t = l.SelectKlTag(5001, kod).trimmed();
        if (!t.isEmpty()) s = t;
      }
      return true;
    }
    case 191: {
      s = card().DopAdres();
      if (globals().ConfigCode == QLatin1String("Varnet")) {
        // The same rule for the additional address, with a tag of its own.
        const QString t = l.SelectKlTag(5002, kod).trimmed();
        if (!t.isEmpty()) s = t;
      }
      return true;
    }
    case 47: s = card().tel(); return true;
    case 48: s = card().rs(); return true;
    case 49: s = card().bank(); return true;
    case 50: s = card().kpp(); return true;
    case 51: s = card().inn().trimmed(); return true;
    case 52: s = card().okkod01(); return true;
    case 53: s = card().okkod02(); return true;
    case 56: s = card().krs(); return true;
    case 57: s = card().bik(); return true;
    case 133: s = l.NameAndAdresKS(kod); return true;
    case 154: {
      const Pk c = card();
      // Both parts are trimmed and nothing is cut, unlike the organisation's code 153 with its
      // fixed widths.
      s = c.inn().trimmed() + QStringLiteral(" / ") + c.kpp().trimmed();
      return true;
    }
    case 181: s = l.CellKS(kod); return true;
    case 189: s = card().FullName(); return true;
    case 190: s = card().DopName(); return true;
    case 192: s = card().DopBank(); return true;
    case 193: s = card().DopBik(); return true;
    case 194: s = card().DopRs(); return true;
    case 195: s = card().DopKrs(); return true;
    case 196: s = card().DopTel(); return true;
    case 197: s = card().DopKpp(); return true;
    case 198: s = card().DopInn(); return true;
    case 213: s = card().Prim3(); return true;
    default: return false;
  }
}

// Finds the contract line of an invoice from several sources. The date in the note wins over the
// contract found by SelectDogovor, the client's card is asked only when neither gave one, and def
// remains when all fail or the document is of another kind.
QString contractText(const QString& def) {
  if (kind() != kBlankNkl) return def;
  const Naklad_1& h = C().BlankNkl;
  QString result = def;
  bool made = false;
  auto text = [](const QString& num, TDateTime date) {
    // A missing number prints as "-", so number 7 of 15 March 2024 gives "Договор № 7 от
    // 15.03.2024" and an empty one "Договор № - от 15.03.2024".
    return QStringLiteral("Договор № ") + (num.isEmpty() ? QStringLiteral("-") : num) + QStringLiteral(" от ") +
           toQDate(date).toString(QStringLiteral("dd.MM.yyyy"));
  };
  // The goods group is taken from the first line alone, so the tests for a list and for at least
  // one line must come before the access to element 0.
  if (globals().ConfigCode == QLatin1String("Varnet") && C().LineCount() > 0 && C().BlankTl) {
    const TRecDogovor dg = blankLookups().SelectDogovor(GrupKl(h.kod()), (*C().BlankTl)[0].tl.s());
    // A date of 0 means that no contract was found, and the search goes on.
    if (dg.DogDat != 0) {
      result = text(dg.DogN.trimmed(), dg.DogDat);
      made = true;
    }
  }
  const ini::IniFile& ini = GlobalIni();
  if (ini.readBool(QStringLiteral("UPD"), QStringLiteral("UsePrim"), true)) {
    // The note counts as a contract date only when the whole trimmed text is a date, first in the
    // configured short format and then as dd.MM.yyyy. Any other note is passed over without an
    // error.
    const QDate d = QDate::fromString(h.prim().trimmed(), globals().ShortDateFormat);
    QDate date = d.isValid() ? d : QDate::fromString(h.prim().trimmed(), QStringLiteral("dd.MM.yyyy"));
    // Qt reads a two-digit year as 19xx. "15.03.24" comes out as 1924 and is moved to 2024, while
    // "15.03.97" stays 1997; the limit of 1950 divides the two centuries.
    if (date.isValid() && date.year() < 1950 && globals().ShortDateFormat.count(QLatin1Char('y')) == 2)
      date = date.addYears(100);
    if (date.isValid()) {
      // Overwrites a contract found above, and made then keeps the card from replacing it.
      result = text(h.prim2().trimmed(), fromQDate(date));
      made = true;
    }
  }
  if (!made && ini.readBool(QStringLiteral("UPD"), QStringLiteral("UseDog"), true)) {
    const Pk c = AttrKS(h.kod());
    const QString num = c.DogNum().trimmed();
    // A contract on the card counts only if it began less than 120 months ago: on 1 June 2024 the
    // limit is 1 June 2014, and a contract of that very day is already left out. Here an empty
    // number rejects the contract instead of printing "-".
    const TDateTime limit = fromQDate(today().addMonths(-120));
    if (!num.isEmpty() && c.DogDateBegin() > limit) result = text(num, c.DogDateBegin());
  }
  return result;
}

const TZagNkl* extraDoc(int i) {
  // A wrong index gives nullptr and doesn't end the run as a wrong line index does. The callers
  // then use BlankNklDop, or print its fields, in place of the missing list entry.
  const auto& l = C().BlankZagDop;
  if (!l || i < 0 || i >= static_cast<int>(l->size())) return nullptr;
  return &(*l)[static_cast<size_t>(i)];
}

}  // namespace

// False means an unknown code. A known code that has no meaning for the current kind returns true
// with the 0 set here at the start, so forms print 0 instead of failing.
bool headerNum(int code, const TBlankArgs& a, double& v) {
  const Head h = head();
  const int k = kind();
  const TBlankContext& c = C();
  const int n1 = whole(a[0].num), n2 = whole(a[1].num);
  v = 0;
  switch (code) {
    case 26: v = h.n; return true;
    case 27: case 28: case 29: {
      // The code selects day, month or year as part 0, 1 or 2. Documents give their own date,
      // price lists today's, and the two analysis kinds a date of the chosen period: its db/mb/gb
      // fields for kBlankAnalitOborot and de/me/ge for kBlankAnalitOst.
      const int part = code - 27;
      if (h.has) v = part == 0 ? h.d : part == 1 ? h.m : h.g;
      else if (k == kBlankPrice || k == kBlankPriceSet) {
        const QDate t = today();
        // A price set gets the year without its century, so 2024 becomes 24, while a price list
        // gets all four digits.
        v = part == 0 ? t.day() : part == 1 ? t.month() : (k == kBlankPrice ? t.year() : t.year() - 2000);
      } else if (k == kBlankAnalitOborot) {
        v = part == 0 ? c.BlankParam.db : part == 1 ? c.BlankParam.mb : c.BlankParam.gb;
      } else if (k == kBlankAnalitOst) {
        v = part == 0 ? c.BlankParam.de : part == 1 ? c.BlankParam.me : c.BlankParam.ge;
      }
      return true;
    }
    case 60: case 61: case 62:
      // Gives the second date of the period, which only this kind has apart from the one under 27
      // to 29; other kinds keep 0.
      if (k == kBlankAnalitOborot) v = code == 60 ? c.BlankParam.de : code == 61 ? c.BlankParam.me : c.BlankParam.ge;
      return true;
    case 30:
      // The codes 30 and 31 give the two parties, and the field differs by kind: h answers 30 for
      // kBlankPrh but 31 for kBlankNkl. Check both switches together when a kind is added.
      switch (k) {
        case kBlankPrh: case kBlankRePr: v = c.BlankPrh.h(); break;
        case kBlankNkl: case kBlankNklFood: v = c.BlankNkl.kod(); break;
        case kBlankVnk: v = c.BlankVnk.hp(); break;
        case kBlankAcc: v = c.BlankAcc.KodP(); break;
        case kBlankWork: v = c.BlankWork.hp(); break;
        default: break;
      }
      return true;
    case 31:
      switch (k) {
        case kBlankPrh: case kBlankRePr: v = c.BlankPrh.k_p(); break;
        case kBlankNkl: case kBlankNklFood: v = c.BlankNkl.h(); break;
        case kBlankVnk: v = c.BlankVnk.hi(); break;
        case kBlankAcc: v = c.BlankAcc.KodI(); break;
        case kBlankWork: v = c.BlankWork.hi(); break;
        default: break;
      }
      return true;
    case 63: v = k == kBlankAcc ? c.BlankAcc.Sum() : 0; return true;
    case 64:
      switch (k) {
        case kBlankPrh: case kBlankRePr: v = c.BlankPrh.pr_nsp(); break;
        case kBlankNkl: case kBlankNklFood: v = c.BlankNkl.proc(); break;
        case kBlankVnk: v = c.BlankVnk.p(); break;
        case kBlankWork: v = c.BlankWork.proc(); break;
        default: break;
      }
      return true;
    case 78:
      switch (k) {
        case kBlankPrh: v = n1 == 4 ? c.BlankPrh.kurs_e() : c.BlankPrh.kurs(); break;
        case kBlankRePr: v = c.BlankPrh.kurs(); break;
        case kBlankNkl: v = c.BlankNkl.kurs(); break;
        case kBlankVnk: v = c.BlankVnk.kurs(); break;
        case kBlankWork: v = c.BlankWork.kurs(); break;
        // BlankKurs is read for the numbers 1 to 3 only, moved by one for the array; any other
        // number gives 0.
        case kBlankPrice: v = n1 >= 1 && n1 <= 3 ? c.BlankKurs[n1 - 1] : 0; break;
        default: break;
      }
      return true;
    case 79:
      // A price list uses the rates set for it, so a reprint doesn't follow today's rate. Other
      // kinds, and numbers outside 1..3 on a price list, get today's rate from the hook.
      v = k == kBlankPrice && n1 >= 1 && n1 <= 3 ? c.BlankKurs[n1 - 1] : blankLookups().KursToday(n1);
      return true;
    case 96: v = blankLookups().KursOfDay(n1, n2, whole(a[2].num)); return true;
    case 89:
      switch (k) {
        case kBlankPrh: case kBlankRePr: v = c.BlankPrh.prov(); break;
        case kBlankNkl: case kBlankNklFood: v = c.BlankNkl.prov(); break;
        case kBlankVnk: v = c.BlankVnk.prov(); break;
        case kBlankWork: v = c.BlankWork.prov(); break;
        case kBlankAcc: v = c.BlankAcc.CodeB(); break;
        default: break;
      }
      return true;
    case 94: v = h.has ? h.oper : 255; return true;
    case 120: {
      if (k == kBlankAcc) {
        v = n1 == 1 ? c.BlankAcc.DNom() : n1 == 2 ? c.BlankAcc.DocNom() : 0;
        return true;
      }
      if (k != kBlankNkl) return true;
      const Naklad_1& hd = c.BlankNkl;
      // The second argument picks an entry of the additional documents for numbers 5 and 6.
      // Without such an entry these two read the single additional header BlankNklDop.
      const TZagNkl* e = extraDoc(n2);
      switch (n1) {
        case 1: v = hd.dop_n(); break;
        case 2: v = hd.dop_na(); break;
        case 3: v = hd.n_day(); break;
        case 4: v = hd.dop_day_n(); break;
        case 5: v = e ? e->Rec.n() : c.BlankNklDop.n(); break;
        case 6: v = e ? e->Rec.dop_sf_n() : c.BlankNklDop.dop_sf_n(); break;
        default: break;
      }
      return true;
    }
    case 180: v = k == kBlankNkl ? c.BlankNkl.dop_day_n() : 0; return true;
    case 182: v = k == kBlankNkl ? c.BlankNkl.dop_sf_n() : 0; return true;
    case 147: v = c.BlankItogList ? static_cast<double>(c.BlankItogList->size()) : 0; return true;
    case 202: {
      const auto* l = c.BlankItogList;
      // Separates the two failures: -1 when there is no list at all, 0 when the index lies outside
      // it.
      v = !l ? -1 : (n1 >= 0 && n1 < static_cast<int>(l->size()) ? (*l)[static_cast<size_t>(n1)].Rec.kod() : 0);
      return true;
    }
    case 149:
      if (k == kBlankPrh || k == kBlankRePr) v = c.BlankPrh.org_code();
      else if (k == kBlankNkl || k == kBlankNklFood) v = c.BlankNkl.org_code();
      return true;
    case 165: v = k == kBlankNkl || k == kBlankNklFood ? c.BlankNkl.car_code() : 0; return true;
    // The debt is asked for as of the document's own date, not today's, so a later reprint asks
    // about the same day.
    case 178: {
      if (k == kBlankPrh)
        v = blankLookups().DolgKl(c.BlankPrh.k_p(), EncodeDateSafe(c.BlankPrh.d(), c.BlankPrh.m(), c.BlankPrh.g()));
      else if (k == kBlankNkl)
        v = blankLookups().DolgKl(c.BlankNkl.kod(), EncodeDateSafe(c.BlankNkl.d(), c.BlankNkl.m(), c.BlankNkl.g()));
      return true;
    }
    case 219: v = c.BlankArhNom; return true;
    case 237: v = k == kBlankNkl ? c.BlankNkl.code_tt() : 0; return true;
    case 247: {
      int32_t org = 0, prov = 0;
      if (k == kBlankPrh) {
        org = c.BlankPrh.org_code();
        prov = c.BlankPrh.prov();
      } else if (k == kBlankNkl) {
        org = c.BlankNkl.org_code();
        prov = c.BlankNkl.prov();
      } else {
        return true;
      }
      auto inList = [](const QString& list, int32_t x) {
        // An empty list places no restriction and accepts every value, so a form may filter by one
        // of the two lists alone.
        if (list.trimmed().isEmpty()) return true;
        for (const QString& p : list.split(QLatin1Char(';')))
          if (!p.trimmed().isEmpty() && p.trimmed().toInt() == x) return true;
        return false;
      };
      // Both lists must accept the document. The form counts organisations from 1 and the record
      // from 0, so the list "1;3" accepts org_code 0 and 2.
      v = inList(str(a[0]), org + 1) && inList(str(a[1]), prov) ? 1 : 0;
      return true;
    }
    case 249: v = k == kBlankNkl && c.BlankZagDop ? static_cast<double>(c.BlankZagDop->size()) : 0; return true;
    // A client above the bound gives -1 without asking for its group.
    case 82: case 160: v = sqlBound(n1) ? -1 : GrupKl(n1); return true;
    default: return false;
  }
}

bool headerStr(int code, const TBlankArgs& a, QString& s) {
  const Head h = head();
  const int k = kind();
  const TBlankContext& c = C();
  const int n1 = whole(a[0].num), n2 = whole(a[1].num);
  s.clear();
  // These are the codes firmValue knows, and its empty answer for an unknown one can't be told
  // from an empty field. A code added there must be added to this test too.
  if ((code >= 36 && code <= 44) || code == 58 || code == 59 || code == 153 || (code >= 203 && code <= 212)) {
    s = firmValue(code, n1);
    return true;
  }
  // The client codes are tried next, with the first argument as the client's number. A number used
  // in clientValue never reaches the switch below.
  if (clientValue(code, n1, s)) return true;
  switch (code) {
    case 32: {
      int32_t kod = -1;
      switch (k) {
        case kBlankPrh: case kBlankRePr: kod = c.BlankPrh.h(); break;
        case kBlankNkl: case kBlankNklFood:
          // For client 1001 the name is taken from the document's own pl text and not from the
          // directory.
          if (c.BlankNkl.kod() == 1001) {
            s = c.BlankNkl.pl();
            return true;
          }
          kod = c.BlankNkl.kod();
          break;
        case kBlankVnk: kod = c.BlankVnk.hp(); break;
        case kBlankWork: kod = c.BlankWork.hp(); break;
        case kBlankAcc: s = c.BlankAcc.NameP(); return true;
        default: break;
      }
      // A kind without this party leaves -1 and prints one blank instead of a looked-up name.
      s = kod < 0 ? QStringLiteral(" ") : NameKl(kod, false);
      return true;
    }
    case 33: {
      int32_t kod = -1;
      switch (k) {
        case kBlankPrh: kod = c.BlankPrh.k_p(); break;
        case kBlankRePr: kod = c.BlankPrh.h(); break;
        case kBlankNkl: case kBlankNklFood: kod = c.BlankNkl.h(); break;
        case kBlankVnk: kod = c.BlankVnk.hi(); break;
        case kBlankWork: kod = c.BlankWork.hi(); break;
        case kBlankAcc: s = c.BlankAcc.NameI(); return true;
        default: break;
      }
      s = kod < 0 ? QStringLiteral(" ") : NameKl(kod, false);
      return true;
    }
    case 35: s = k == kBlankPrice ? c.BlankPriceTitle : QStringLiteral(" "); return true;
    // Character 12 is the form feed, which starts a new page on a printer.
    case 55: s = QString(QChar(12)); return true;
    case 92: s = h.has ? dateTimeText(h.sTime) : QStringLiteral("?"); return true;
    case 145: s = k == kBlankNkl ? DateToShortStr(c.BlankNkl.ptime()) : QStringLiteral("?"); return true;
    case 93: s = h.has ? operList().StOperName(h.oper) : QStringLiteral("?"); return true;
    case 119: {
      // Kinds without a header print an empty text here, where the separate codes 92 and 93 print
      // "?".
      if (!h.has) return true;
      s = dateTimeText(h.sTime) + QStringLiteral(" * ") + QString::number(h.oper);
      // The state mark is built from f1 and f2, which an account doesn't fill, so for it the text
      // ends after the operator number.
      if (k != kBlankAcc) {
        QString mark;
        DocStateMarkFull(h.f1, h.f2, mark);
        s += mark;
      }
      return true;
    }
    case 121:
      switch (k) {
        case kBlankPrh: case kBlankRePr: s = c.BlankPrh.prim(); break;
        case kBlankNkl:
          if (n1 == 2) s = c.BlankNkl.prim2();
          else if (n1 == 10) {
            const TZagNkl* e = extraDoc(n2);
            const Naklad_1& r = e ? e->Rec : c.BlankNklDop;
            s = DateToWords(EncodeDateSafe(r.d(), r.m(), r.g()));
          } else {
            s = c.BlankNkl.prim();
          }
          break;
        case kBlankNklFood: s = n1 == 2 ? c.BlankNkl.prim2() : c.BlankNkl.prim(); break;
        case kBlankVnk: s = c.BlankVnk.prim(); break;
        case kBlankAcc: s = n1 == 2 ? c.BlankAcc.Coment2() : c.BlankAcc.Coment(); break;
        case kBlankWork: s = c.BlankWork.prim(); break;
        default: break;
      }
      return true;
    case 122:
      if (k == kBlankNkl) s = c.BlankNkl.fnal() ? QStringLiteral("ДА") : QStringLiteral("НЕТ");
      return true;
    case 148: {
      const auto* l = c.BlankItogList;
      // A missing list or a wrong index prints an empty text, so a form may ask beyond the last
      // document.
      if (!l || n1 < 0 || n1 >= static_cast<int>(l->size())) return true;
      const Naklad_1& r = (*l)[static_cast<size_t>(n1)].Rec;
      s = QString::number(r.n()) + QLatin1Char(' ') + DateToShortStr(EncodeDateSafe(r.d(), r.m(), r.g())) +
          QLatin1Char(' ') + NameKl(r.kod(), false);
      return true;
    }
    case 164: {
      if (k != kBlankNkl && k != kBlankNklFood) return true;
      const int car = c.BlankNkl.car_code();
      // Car codes outside 1..200, 0 for no car among them, print empty without asking the hook.
      if (car >= 1 && car <= 200) s = blankLookups().CarName(car);
      return true;
    }
    case 229: s = blankLookups().InfoKS(n1, str(a[1]).trimmed(), whole(a[2].num)); return true;
    case 235: s = blankLookups().InfoTTAdres(n1, n2); return true;
    case 236: s = blankLookups().InfoTTKpp(n1, n2); return true;
    case 251: {
      // The first argument is the field's name here, so the code comes from the document itself;
      // kinds other than kBlankNkl pass 0 and leave the answer to the hook.
      const int32_t car = k == kBlankNkl ? c.BlankNkl.CellCode() : 0;
      s = blankLookups().GetInfoCarField(car, str(a[0]).toUpper());
      return true;
    }
    // The argument is the text to print when no contract is found.
    case 252: s = contractText(str(a[0])); return true;
    default: return false;
  }
}

}  // namespace lmw::blank
