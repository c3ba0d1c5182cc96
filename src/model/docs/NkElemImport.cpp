// Document lines from import rows: a line of a text file or a handheld
// order, cells of a spreadsheet, an item of a retail chain's order. Only the
// row is taken apart here; the importing window looks the goods up by the
// identifier left in the line and drops or reports what it cannot match.
#include <optional>
#include <stdexcept>

#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "base/SmallProcs.h"
#include "base/text/StrUtils.h"
#include "base/text/TextConv.h"
#include "model/docs/NkElem.h"
#include "store/records/RecordsPrices.h"

namespace lmw {

namespace {

constexpr double kFailed = -10;      // the row could not be read
constexpr double kCodeFailed = -20;  // all but the goods code was read

struct NotANumber : std::runtime_error {
  NotANumber() : std::runtime_error("not a number") {}
};

double number(const QString& s, const TFormatSettings& fs = FmtSetPoint()) {
  double v = 0;
  if (!TryStrToFloat(s, fs, v)) throw NotANumber();
  return v;
}

// The texts between semicolons: element k - 1 is field k, the text strictly
// between semicolon k - 1 and semicolon k (field 1 starts the line). Only the
// first Count semicolons count; a field whose closing semicolon is missing
// is empty. EndOfLast is where the text after semicolon Count starts, or
// nothing when the line has fewer.
struct SemicolonFields {
  QStringList fields;
  std::optional<qsizetype> afterLast;
};

SemicolonFields splitFields(const QString& st, int count) {
  SemicolonFields r;
  r.fields.reserve(count);  // a line's fields, without the list growing for them
  qsizetype start = 0;
  for (qsizetype i = 0; i < st.size() && r.fields.size() < count; ++i) {
    if (st[i] != QLatin1Char(';')) continue;
    r.fields.append(st.mid(start, i - start));
    start = i + 1;
  }
  if (r.fields.size() == count) r.afterLast = start;
  while (r.fields.size() < count) r.fields.append(QString());
  return r;
}

// P lowered by D percent and rounded to Digits decimals.
double discounted(double p, double d, int32_t digits) { return RoundDig(digits, p * (100 - d) / 100); }

}  // namespace

TNkElem TNkElem::Create07(const QString& St) {
  TNkElem e;
  Prihod_2& t = e.tl;
  t.setNn(kFailed);
  const QStringList f = splitFields(St, 6).fields;
  try {
    t.setName(f[0]);
    const double price = number(f[2]);
    t.setCzg(price);
    t.setKol(number(f[3]));
    const double disc = number(f[5]);
    t.setCzg(discounted(price, disc, 2));
    t.setName5(TrimCtl(f[4]));
  } catch (...) {
    return e;
  }
  try {
    t.setNn(number(f[4]));
  } catch (...) {
    t.setNn(kCodeFailed);
  }
  return e;
}

TNkElem TNkElem::Create09(const QString& St) {
  TNkElem e;
  Prihod_2& t = e.tl;
  const QStringList f = splitFields(St, 5).fields;
  try {
    t.setName6(f[0]);
    t.setName(f[1]);
    t.setKol(number(f[2]));
    t.setCzg(number(f[4]));
  } catch (...) {
    t.setName6(QString());
  }
  return e;
}

TNkElem TNkElem::Create10(const QString& St) {
  TNkElem e;
  Prihod_2& t = e.tl;
  const QStringList f = splitFields(St, 8).fields;
  try {
    t.setName(f[0]);
    const double price = number(f[2]);
    t.setCzg(price);
    t.setKol(number(f[3]));
    t.setNn(number(f[4]));
    const double disc = number(f[5]);
    t.setCzg(discounted(price, disc, globals().DigCen));
    t.setName2(f[7]);
  } catch (...) {
    t.setNn(kFailed);
  }
  return e;
}

TNkElem TNkElem::Create14(const QString& St) {
  TNkElem e;
  Prihod_2& t = e.tl;
  try {
    t.setNn(number(GetSemicolonField(St, 1)));
    t.setName(GetSemicolonField(St, 2));
    t.setKol(number(GetSemicolonField(St, 3)));
    t.setSum(number(GetSemicolonField(St, 4)));
    t.setDt_r(StrToPackDate(GetSemicolonField(St, 7)));
  } catch (...) {
    t.setNn(kFailed);
  }
  return e;
}

TNkElem TNkElem::Create16(const QString& St) {
  TNkElem e;
  Prihod_2& t = e.tl;
  const SemicolonFields f = splitFields(St, 9);
  try {
    t.setName5(f.fields[1]);
    t.setName(f.fields[3]);
    // The quantity runs from the ninth semicolon to the end or the first
    // blank; either decimal mark is accepted.
    QString kol = f.afterLast ? St.mid(*f.afterLast) : St;
    const qsizetype blank = kol.indexOf(QLatin1Char(' '));
    if (blank >= 0) kol = kol.left(blank);
    const TFormatSettings fs = DefaultFormatSettings();
    kol.replace(QLatin1Char(','), fs.DecimalSeparator);
    kol.replace(QLatin1Char('.'), fs.DecimalSeparator);
    t.setKol(number(kol, fs));
  } catch (...) {
    t.setName5(QString());
  }
  return e;
}

TNkElem TNkElem::Create17(const QString& St) {
  TNkElem e;
  Prihod_2& t = e.tl;
  t.setNn(kFailed);
  const QString sep = QStringLiteral(";");
  try {
    t.setKol(number(GetDelimPart(St, 1, sep)));
    t.setCzg(number(GetDelimPart(St, 2, sep)));
    t.setName(GetDelimPart(St, 3, sep));
  } catch (...) {
    return e;
  }
  try {
    t.setNn(number(GetDelimPart(St, 0, sep)));
  } catch (...) {
    t.setNn(kCodeFailed);
  }
  return e;
}

TNkElem TNkElem::Create11(const QString& Name, const QString& Code, const QString& Kol) {
  return CreateByCode(Name, Code, Kol, std::nullopt);
}

TNkElem TNkElem::Create12(const QString& Name, const QString& Code, const QString& Kol, const QString& Cen) {
  return CreateByCode(Name, Code, Kol, Cen);
}

TNkElem TNkElem::CreateByCode(const QString& Name, const QString& Code, const QString& Kol,
                              const std::optional<QString>& Cen) {
  TNkElem e;
  Prihod_2& t = e.tl;
  try {
    t.setName(Name);
    t.setKol(number(Kol));
    t.setNn(number(Code));
    if (Cen) t.setCzg(number(*Cen));
  } catch (...) {
    t.setNn(kFailed);
  }
  return e;
}

TNkElem TNkElem::Create12bm(const QString& Name, const QString& Code, const QString& Kol, const QString& Cen,
                            int32_t NewCodeSek) {
  TNkElem e = Create12(Name, Code, Kol, Cen);
  e.CodeSek = NewCodeSek;
  return e;
}

TNkElem TNkElem::Create11b(const QString& Name, const QString& Code, const QString& Kol) {
  return CreateByText(Name, Code, Kol, std::nullopt, &Prihod_2::setName6);
}

TNkElem TNkElem::Create12b(const QString& Name, const QString& Code, const QString& Kol, const QString& Cen) {
  TNkElem e = CreateByText(Name, Code, Kol, Cen, &Prihod_2::setName6);
  e.tl.setSek(0);
  return e;
}

TNkElem TNkElem::Create12b_2(const QString& Name, const QString& BarCode, const QString& BuyerCode, const QString& Code,
                             const QString& Kol, const QString& Cen) {
  TNkElem e;
  Prihod_2& t = e.tl;
  try {
    t.setName(Name);
    int32_t code = 0;
    t.setNn(ReadWholeNumber(Code, code) ? code : kFailed);  // a code that is no integer fails only the code
    t.setKol(number(Kol));
    t.setName6(TrimCtl(BarCode));
    t.setName8(TrimCtl(BuyerCode));
    t.setCzg(number(Cen));
    t.setSek(0);
  } catch (...) {
    t.setNn(kFailed);
    t.setName6(QString());
    t.setName8(QString());
  }
  return e;
}

TNkElem TNkElem::Create12d(const QString& Name, const QString& Code, const QString& Kol, const QString& Cen,
                           int32_t NewCodeSek) {
  TNkElem e;
  Prihod_2& t = e.tl;
  e.CodeSek = NewCodeSek;
  try {
    t.setName(Name);
    t.setKol(number(Kol));
    const QString code = TrimCtl(Code);
    t.setName6(code);
    t.setName8(code);
    t.setCzg(number(Cen));
    t.setSek(0);
  } catch (...) {
    t.setName8(QString());
  }
  return e;
}

bool TNkElem::Create12dBytes(TNkElem& E, std::string_view Name, std::string_view Code, std::string_view Kol,
                             std::string_view Cen, int32_t NewCodeSek) {
  double k = 0, c = 0;
  if (!ParsePlainFigure(Kol.data(), Kol.size(), '.', ',', k) || !ParsePlainFigure(Cen.data(), Cen.size(), '.', ',', c))
    return false;
  // The page is one to one: its bytes are what their texts would store.
  Prihod_2& t = E.tl;
  E.CodeSek = NewCodeSek;
  t.setNameView(Name);
  t.setKol(k);
  const std::string_view code = TrimCtlCp(Code);
  t.setName6View(code);
  t.setName8View(code);
  t.setCzg(c);
  t.setSek(0);
  return true;
}

TNkElem TNkElem::Create11s(const QString& Name, const QString& Code, const QString& Kol) {
  return CreateByText(Name, Code, Kol, std::nullopt, &Prihod_2::setName62);
}

TNkElem TNkElem::Create12s(const QString& Name, const QString& Code, const QString& Kol, const QString& Cen) {
  return CreateByText(Name, Code, Kol, Cen, &Prihod_2::setName62);
}

TNkElem TNkElem::CreateByText(const QString& Name, const QString& Code, const QString& Kol,
                              const std::optional<QString>& Cen, void (Prihod_2::*setId)(const QString&)) {
  TNkElem e;
  Prihod_2& t = e.tl;
  try {
    t.setName(Name);
    t.setKol(number(Kol));
    (t.*setId)(TrimCtl(Code));
    if (Cen) t.setCzg(number(*Cen));
  } catch (...) {
    (t.*setId)(QString());
  }
  return e;
}

TNkElem TNkElem::Create15(const TPrice& R) {
  TNkElem e;
  Prihod_2& t = e.tl;
  t.setNn(R.NN());
  t.setName(TrimStrMode(R.Name(), 5));
  t.setCzg(R.Cen1());
  t.setKol(0);
  t.setName2(QStringLiteral("?"));
  return e;
}

}  // namespace lmw
