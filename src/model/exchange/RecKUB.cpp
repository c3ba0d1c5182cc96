/*
 * Builds the lines of an exchange format whose fields are divided by "^": reference entries, goods
 * motions, and the month sums of the movement archive. The factories cut each text to its field's
 * length, and the GetString methods then clean and join the fields in a fixed order. That order is
 * the format itself, since the lines carry no field names.
 */
#include "model/exchange/RecKUB.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>

#include "base/NumberText.h"
#include "base/Rounding.h"
#include "base/text/StrUtils.h"
#include "model/ShortText.h"

namespace lmw {

namespace {

const QChar kRecKUBSep = QLatin1Char('^');

// The peer splits lines at "^" and knows no escape: a "^" or a line break
// inside a value would shift or split the fields, so it becomes a blank.
QString field(const QString& v) {
  QString s = v;
  for (QChar& c : s)
    if (c == kRecKUBSep || c == QLatin1Char('\r') || c == QLatin1Char('\n')) c = QLatin1Char(' ');
  // The separator closes the field rather than standing between two, so an empty value still holds
  // its place as a lone "^".
  return s + kRecKUBSep;
}

}  // namespace

namespace {

// The texts one after another, made in one piece of their length.
QString joined(std::initializer_list<QStringView> parts) {
  qsizetype n = 0;
  for (const QStringView p : parts) n += p.size();
  // The characters start uninitialized, so the copy below must fill exactly n of them; both loops
  // therefore go over the same parts.
  QString s(n, Qt::Uninitialized);
  QChar* to = s.data();
  for (const QStringView p : parts) to = std::copy(p.begin(), p.end(), to);
  return s;
}

// NameData:Code.
QString refKey(const QString& NameData, const QString& Code) { return joined({NameData, u":", Code}); }

// The fields both rows share, but the representation, from the key
// NameData:Code. A text no longer than the shorter bound is not cut by
// either: its two fields are one text.
TRecKUB refFields(const QString& key, const QString& Code, const QString& NameData) {
  TRecKUB r;
  r.UNIQ_INDEX = ShortText(key, 100);
  r.CODE_US = ShortText(Code, 20);
  // A code of 20 characters or fewer shares its text with CODE_US, as QString copies share their
  // data. A longer one is cut to 20 there but keeps up to 100 here.
  r.GUID_US = Code.size() <= 20 ? r.CODE_US : ShortText(Code, 100);
  r.NAMEDATA_US = ShortText(NameData, 50);
  r.NAMEDATA_CUB = NameData.size() <= 50 ? r.NAMEDATA_US : ShortText(NameData, 100);
  return r;
}

}  // namespace

// CODE_TESSOR is not set on this path, so it goes out as an empty field.
TRecKUB TRecKUB::CreateNew(const QString& Code, const QString& NameData) {
  const QString key = refKey(NameData, Code);
  TRecKUB r = refFields(key, Code, NameData);
  r.REPRESENTATION = ShortText(key, 200);
  return r;
}

TRecKUB TRecKUB::CreateNewPlus(const QString& Code, const QString& NameData, const QString& CodeR,
                               const QString& Name) {
  const QString key = refKey(NameData, Code);
  TRecKUB r = refFields(key, Code, NameData);
  // Padded on the left with zeros to ten characters: "123" becomes "0000000123" and an empty code
  // ten zeros. Codes of ten or more are not padded, only cut to 20. The length test also keeps the
  // count given to left() from going negative.
  r.CODE_TESSOR =
      ShortText(CodeR.size() < 10 ? joined({QStringView(u"0000000000").left(10 - CodeR.size()), CodeR}) : CodeR, 20);
  r.REPRESENTATION = ShortText(joined({key, u" ", TrimStrMode(Name, 5)}), 200);
  return r;
}

// For code 7 and name N, CreateNew leads to "N:7^^7^^N^7^N^N:7^", closing separator included.
QString TRecKUB::GetString() const {
  return field(UNIQ_INDEX) + field(CODE_TESSOR) + field(CODE_US) + field(GUID_CUB) + field(NAMEDATA_CUB) +
         field(GUID_US) + field(NAMEDATA_US) + field(REPRESENTATION);
}

QString TRecMotion::TypeMotionName(int32_t Kind) {
  // The position in the table is the kind's number less one, so kind 8 is the eighth text. An
  // entry put in the middle would renumber those after it, and a longer table needs the range
  // check below widened.
  static const char16_t* const kNames[] = {
      u"ВозвратыНоменклатурыДистрибьюторомПоставщику", u"ВозвратыНоменклатурыДистрибьюторуИзТорговыхТочек",
      u"КомплектацииНоменклатурыДистрибьютором",       u"ОстаткиНоменклатурыДистрибьютора",
      u"ПеремещенияНоменклатурыДистрибьютором",        u"ПереоценкаНоменклатурыДистрибьютора",
      u"ПоступленияНоменклатурыДистрибьютору",         u"ПродажиНоменклатурыДистрибьютором",
      u"ПрочиеПоступленияНоменклатурыДистрибьютору",   u"СписанияНоменклатурыДистрибьютором",
  };
  if (Kind < 1 || Kind > 10) return QStringLiteral("???");
  return QString::fromUtf16(kNames[Kind - 1]);
}

TRecMotion TRecMotion::CreateNew(int32_t Kind, const QString& Sender, const QString& Recipient, TDateTime Dat,
                                 double CodeT, double Kol) {
  TRecMotion r;
  r.ID_TERRITORY_SENDER = ShortText(Sender, 50);
  r.ID_TERRITORY_RECIPIENT = ShortText(Recipient, 50);
  r.TYPE_MOTION = ShortText(TypeMotionName(Kind), 100);
  r.DATE = ShortText(toQDate(Dat).toString(QStringLiteral("yyyyMMdd")), 8);
  // Has the same NameData:Code shape as the key of a reference row, which is what lets a motion
  // point to its goods; the prefix must match that row's NameData exactly.
  r.UNIQ_INDEX_GOODS = ShortText(QStringLiteral("Номенклатура:") + QString::number(TruncCode(CodeT)), 100);
  r.QUANTITY = StoreReal48(Kol);
  return r;
}

// Leaves the quantity out, so motions that differ only in quantity have the same ID.
QString TRecMotion::GetID() const {
  return field(ID_TERRITORY_SENDER) + field(ID_TERRITORY_RECIPIENT) + field(TYPE_MOTION) + field(DATE) +
         field(UNIQ_INDEX_GOODS);
}

// GetID already ends in "^", so the quantity follows directly. It closes the line without a
// separator of its own, unlike the reference rows.
QString TRecMotion::GetString() const { return GetID() + FmtNumPoint(1, 3, QUANTITY); }

TRecMerch2 TRecMerch2::CreateNew(const QString& NewMerchCode) { return TRecMerch2{ShortText(NewMerchCode)}; }

TRecArhMove TRecArhMove::CreateNew(double NewOst) {
  TRecArhMove r;
  r.Ost = NewOst;
  return r;
}

TRecArhMove TRecArhMove::CreateNew(double NewM, int32_t Ind) {
  // Checked before anything is written, as indexing M does no range check of its own.
  if (Ind < 0 || Ind >= kMonths) throw std::out_of_range("month of the movement archive outside 0..14");
  TRecArhMove r;
  r.M[static_cast<size_t>(Ind)] = NewM;
  return r;
}

double TRecArhMove::GetKol(int32_t Ind) const {
  double s = Ost;
  // With Ost 100 and months 5, -3 and 10, an Ind of 2 gives 112. A negative Ind skips the loop and
  // gives Ost alone; an Ind above 13 gives the same as 13.
  const int32_t last = std::min(Ind, 13);
  for (int32_t i = 0; i <= last; ++i) s += M[static_cast<size_t>(i)];
  return s;
}

}  // namespace lmw
