/*
 * Gives the built-in names of print forms their codes and computes the values of those that need
 * no document. BlankNumFunc and BlankStrFunc first offer a code to the document, shared-data and
 * analysis evaluators, and only a code that none of them claims reaches the switches here. Text is
 * mostly built as a QString and turned into Windows-1251 bytes at the end, while some cases work
 * on the bytes directly. The argument record has six slots that default to zero and empty text, so
 * a case can read its slots without checking how many arguments were given.
 */
#include <QDateTime>
#include <QLocale>
#include <atomic>
#include <cmath>

#include "base/Dates.h"
#include "base/dates/DateTime.h"
#include "base/Globals.h"
#include "base/money/MoneyWords.h"
#include "base/NumberText.h"
#include "base/Packs.h"
#include "base/Rounding.h"
#include "base/text/StrUtils.h"
#include "base/money/Vat.h"
#include "common/Dictionaries.h"
#include "platform/sys/Clock.h"
#include "print/forms/BlankInternal.h"
#include "print/forms/RunBlank.h"
#include "print/text/TextPrint.h"

namespace lmw::blank {

// Aliases share a code, as MAX and МАКС share 11, so a code does not lead back to one name. The
// kind says whether BlankNumFunc or BlankStrFunc computes the value, and it has to match the
// switch that holds the code.
const FuncName* funcNames(int& count) {
  static const FuncName table[] = {
    {"ABS", 1, kNum},
    {"МОДУЛЬ", 1, kNum},
    {"STR", 2, kStr},
    {"СТРОКА", 2, kStr},
    {"COS", 3, kNum},
    {"EXP", 4, kNum},
    {"FRAC", 5, kNum},
    {"КОП", 5, kNum},
    {"INT", 6, kNum},
    {"РУБ", 6, kNum},
    {"ROUND", 7, kNum},
    {"ОКР", 7, kNum},
    {"SIN", 8, kNum},
    {"SQR", 9, kNum},
    {"SQRT", 10, kNum},
    {"MAX", 11, kNum},
    {"МАКС", 11, kNum},
    {"LEN", 12, kNum},
    {"ДЛИНА_СТР", 12, kNum},
    {"COPY", 13, kStr},
    {"ПОДСТР", 13, kStr},
    {"ДАТА_ТЕК", 34, kStr},
    {"ПРОПИСЬ", 54, kStr},
    {"ЗНАК", 66, kStr},
    {"CHR", 66, kStr},
    {"ВРЕГ", 80, kStr},
    {"ДАТ_СТР", 81, kStr},
    {"ПРОПИСЬ_РК", 95, kStr},
    {"РАЗМЕР_ШРИФТА", 101, kStr},
    {"БУМАГА_ОРИЕНТ", 102, kStr},
    {"ДАТ_СТР_ПЛЮС", 105, kStr},
    {"ВЫД_НСП", 107, kNum},
    {"ВЫД_НДС", 108, kNum},
    {"ВЫД_ЦЕН", 109, kNum},
    {"ТЕСТ_УП", 115, kNum},
    {"СТАВКА_НДС", 116, kNum},
    {"СТАВКА_НСП", 117, kNum},
    {"СТР_МП", 118, kStr},
    {"ОБЩ_НДС", 123, kNum},
    {"ОБЩ_НСП", 124, kNum},
    {"ОКР_М", 126, kNum},
    {"ФОРМАТ", 127, kStr},
    {"ВН_КУРС", 128, kNum},
    {"УБРАТЬ_ПРОБЕЛЫ", 130, kStr},
    {"ПОЛЕ_ФАЙЛА", 253, kStr},
    {"ПОЗИЦИЯ", 131, kNum},
    {"СТР_МП_2", 132, kStr},
    {"СТР_МП_3", 146, kStr},
    {"ПРОПИСЬ_УКР", 155, kStr},
    {"ПРОПИСЬ_РК_УКР", 156, kStr},
    {"ДАТ_СТР_УКР", 158, kStr},
    {"ДАТ_СТР_Ц", 159, kStr},
    {"ВЫБОР_СТ", 168, kStr},
    {"СТРОКИ_РАВНЫ", 171, kNum},
    {"СТР_МП_4", 177, kStr},
    {"ВРЕМЕННАЯ_ПАПКА", 183, kStr},
    {"ВИД_БЛАНКА", 220, kNum},
    {"ДАТА_СЕГОДНЯ", 225, kStr},
    {"КОД_СТРАНЫ", 227, kStr},
    {"КОД_ЕДИНИЦЫ", 228, kStr},
    {"ОПТИМ_СТР", 233, kStr},
    {"ДАТ_СТР_СИСТ", 234, kStr},
    {"КОЛ_СТР", 14, kNum},
    {"НАИМЕН", 15, kStr},
    {"ПРИМЕЧ", 16, kStr},
    {"КОД_Т", 17, kNum},
    {"КОД_Г", 18, kNum},
    {"ПОСТ", 19, kNum},
    {"КОЛ", 20, kNum},
    {"КМП", 21, kNum},
    {"ЦЕН", 22, kNum},
    {"ЦЕН_Н", 23, kNum},
    {"ЗЦЕН", 24, kNum},
    {"ЗЦЕН_Н", 25, kNum},
    {"ПРОЦ", 65, kNum},
    {"ТАРА_Ж", 67, kNum},
    {"ТАРА1", 67, kNum},
    {"ТАРА_ПЛ", 68, kNum},
    {"ТАРА2", 68, kNum},
    {"ТАРА_КГ", 69, kNum},
    {"ТАРА3", 69, kNum},
    {"ДАТ_РЕАЛ", 70, kStr},
    {"ЦЕН_БТ", 71, kNum},
    {"КОЛ_РЕЗ", 83, kNum},
    {"ПРОЦ_НДС", 84, kNum},
    {"ПРОЦ_АКЦ", 85, kNum},
    {"ДАТ_ПРИХ", 88, kStr},
    {"МЕРА", 90, kStr},
    {"НАЦ_ВАЛ", 97, kNum},
    {"НАЦ_РУБ", 98, kNum},
    {"СТРАНА_ПР", 99, kStr},
    {"НОМЕР_ГТД", 100, kStr},
    {"ПРИМЕЧ_ГР", 103, kNum},
    {"ПРОЦ_НСП", 104, kNum},
    {"ДОП_ЦЕН", 106, kNum},
    {"ОПТ", 110, kNum},
    {"УЦЕН", 110, kNum},
    {"ОПТ_Н", 111, kNum},
    {"УЦЕН_Н", 111, kNum},
    {"СЕКЦ", 112, kNum},
    {"ВЕС", 113, kNum},
    {"УЧ_ПОЛ", 114, kNum},
    {"ПНОМ", 125, kNum},
    {"КОД_ПРОИЗВ", 129, kStr},
    {"КОДПР", 129, kStr},
    {"ГОТОВАЯ_ПРОДУКЦИЯ", 134, kNum},
    {"ЦЕН_РЕАЛ", 135, kNum},
    {"ЕД_ИЗМ", 136, kStr},
    {"СЕКЦ_Н", 150, kNum},
    {"ФЛАГ_НК", 161, kStr},
    {"ФЛАГ_НУЛЬ_КОЛ", 161, kStr},
    {"НАИМЕН_ОПТИМ", 163, kStr},
    {"РАЗМЕР", 166, kStr},
    {"НАИМЕН_И_РАЗМЕР", 167, kStr},
    {"КОДПР_И_НАИМЕН", 169, kStr},
    {"ШТРИХ_КОД", 170, kStr},
    {"НОВЫЙ_ТОВАР", 172, kStr},
    {"НАИМЕН_И_КОДПР", 173, kStr},
    {"ОБЪЕМ", 179, kNum},
    {"РАЗБИВКА_ПО_КУСКАМ", 184, kStr},
    {"ПРИМ_КОЛ_СТР", 185, kNum},
    {"ПРИМ_КОЛ", 186, kNum},
    {"ПРИМ_Д", 187, kNum},
    {"ПРИМ_Ш", 188, kNum},
    {"ФЛАГ_ДОП_КОЛ", 199, kStr},
    {"ДАТ_ПП", 226, kStr},
    {"ДОК_СТРОКА_ЧИСЛО", 230, kNum},
    {"ИНФО_Т", 231, kStr},
    {"ДОП_НАИМЕН_ПРФ", 238, kStr},
    {"КОД_ДОП_Г", 239, kNum},
    {"НАИМЕН_ДОП_Г", 240, kStr},
    {"НАИМЕН_И_СКИДКА", 241, kStr},
    {"ДОП_НАИМЕН_ЛИНИЯ", 242, kStr},
    {"НОРМАЛЬНАЯ_ДАТА", 243, kStr},
    {"ДОП_СЕК", 245, kStr},
    {"ТЕСТ_НОВ_СТР", 246, kNum},
    {"ВЕС_БРУТТО", 250, kNum},
    {"ДОК_НОМ", 26, kNum},
    {"ДОК_ДЕНЬ", 27, kNum},
    {"ДОК_МЕС", 28, kNum},
    {"ДОК_ГОД", 29, kNum},
    {"ДОК_ПОЛК", 30, kNum},
    {"ДОК_СДАЛК", 31, kNum},
    {"ДОК_ПОЛС", 32, kStr},
    {"ДОК_СДАЛС", 33, kStr},
    {"СЧЕТ_ИМЯ", 35, kStr},
    {"НАИМЕН_Ф", 36, kStr},
    {"АДРЕС_Ф", 37, kStr},
    {"ТЕЛЕФОН_Ф", 38, kStr},
    {"РС_Ф", 39, kStr},
    {"БАНК_Ф", 40, kStr},
    {"ГОРОД_Ф", 41, kStr},
    {"КПП_Ф", 41, kStr},
    {"ИНН_Ф", 42, kStr},
    {"ОКОНХ_Ф", 43, kStr},
    {"ПРИМ_1_Ф", 43, kStr},
    {"ОКПО_Ф", 44, kStr},
    {"ПРИМ_2_Ф", 44, kStr},
    {"КРС_Ф", 58, kStr},
    {"БИК_Ф", 59, kStr},
    {"ИНН_КПП_Ф", 153, kStr},
    {"ПОЛНОЕ_НАИМЕН_Ф", 203, kStr},
    {"ДОП_НАИМЕН_Ф", 204, kStr},
    {"ДОП_АДРЕС_Ф", 205, kStr},
    {"ДОП_БАНК_Ф", 206, kStr},
    {"ДОП_БИК_Ф", 207, kStr},
    {"ДОП_РС_Ф", 208, kStr},
    {"ДОП_КРС_Ф", 209, kStr},
    {"ДОП_ТЕЛЕФОН_Ф", 210, kStr},
    {"ДОП_КПП_Ф", 211, kStr},
    {"ДОП_ИНН_Ф", 212, kStr},
    {"НАИМЕН_КЛ", 45, kStr},
    {"АДРЕС_КЛ", 46, kStr},
    {"ТЕЛЕФОН_КЛ", 47, kStr},
    {"РС_КЛ", 48, kStr},
    {"БАНК_КЛ", 49, kStr},
    {"ГОРОД_КЛ", 50, kStr},
    {"КПП_КЛ", 50, kStr},
    {"ИНН_КЛ", 51, kStr},
    {"ОКОНХ_КЛ", 52, kStr},
    {"ПРИМ_1_КЛ", 52, kStr},
    {"ОКПО_КЛ", 53, kStr},
    {"ПРИМ_2_КЛ", 53, kStr},
    {"КРС_КЛ", 56, kStr},
    {"БИК_КЛ", 57, kStr},
    {"НАИМЕН_АДРЕС_КЛ", 133, kStr},
    {"ИНН_КПП_КЛ", 154, kStr},
    {"СОТА_КЛ", 181, kStr},
    {"ПОЛНОЕ_НАИМЕН_КЛ", 189, kStr},
    {"ДОП_НАИМЕН_КЛ", 190, kStr},
    {"ДОП_АДРЕС_КЛ", 191, kStr},
    {"ДОП_БАНК_КЛ", 192, kStr},
    {"ДОП_БИК_КЛ", 193, kStr},
    {"ДОП_РС_КЛ", 194, kStr},
    {"ДОП_КРС_КЛ", 195, kStr},
    {"ДОП_ТЕЛЕФОН_КЛ", 196, kStr},
    {"ДОП_КПП_КЛ", 197, kStr},
    {"ДОП_ИНН_КЛ", 198, kStr},
    {"ПРИМ_3_КЛ", 213, kStr},
    {"ГРУП_КЛ", 82, kNum},
    {"КОД_ГР_КЛ", 160, kNum},
    {"ИНФО_КЛ", 229, kStr},
    {"КОН_СТРАН", 55, kStr},
    {"ДОК_ДЕНЬ_К", 60, kNum},
    {"ДОК_МЕС_К", 61, kNum},
    {"ДОК_ГОД_К", 62, kNum},
    {"СУММА_ОПЕР", 63, kNum},
    {"ДОК_ПРОЦ", 64, kNum},
    {"ДОК_КУРС", 78, kNum},
    {"КУРС", 79, kNum},
    {"КУРС_ДАТ", 96, kNum},
    {"ДОК_ПРОВ", 89, kNum},
    {"ДОК_ВРЕМЯ", 92, kStr},
    {"ДОК_ОПЕР", 93, kStr},
    {"ДОК_ОПЕРК", 94, kNum},
    {"ДОК_ИНФОРМ", 119, kStr},
    {"ДОК_ДОП_НОМ", 120, kNum},
    {"ДОК_ПРИМ", 121, kStr},
    {"ДОК_ФЛАГ_НАЛ", 122, kStr},
    {"ДАТА_ОПЛАТЫ", 145, kStr},
    {"ДОК_СПИСОК_КОЛ", 147, kNum},
    {"ДОК_СПИСОК_ИНФО", 148, kStr},
    {"ДОК_ОРГ_КОД", 149, kNum},
    {"ДОК_ЭКСПЕДИТОР", 164, kStr},
    {"ДОК_ЭКСПЕДИТОРК", 165, kNum},
    {"ДОЛГ_КЛ", 178, kNum},
    {"ДНЕВНОЙ_НОМЕР", 180, kNum},
    {"НОМЕР_СФ", 182, kNum},
    {"ДОК_СПИСОК_КЛ_КОД", 202, kNum},
    {"АРХИВНЫЙ_НОМЕР", 219, kNum},
    {"ДОК_ТТ", 237, kNum},
    {"ТТ_АДРЕС", 235, kStr},
    {"ТТ_КПП", 236, kStr},
    {"ТЕСТ_ДОК_ОРГ_ТИП", 247, kNum},
    {"КОЛ_ДОКУМЕНТОВ", 249, kNum},
    {"ПЕРЕВОЗЧИК_ИНФО", 251, kStr},
    {"ДОГОВОР_ИНФО", 252, kStr},
    {"НАИМЕН_ГТ", 91, kStr},
    {"ПЕЧАТЬ_КАЧ_УД", 162, kStr},
    {"ФЛАГ_ГТ", 221, kNum},
    {"ДОЛГ_КЛИЕНТА", 224, kNum},
    {"СОРТИРОВКА", 232, kStr},
    {"ЗАМЕНА_КОДА_ПИВА", 244, kStr},
    {"ЗАМЕНА_КОДА_ПИВА_ПО_ОСТАТКУ", 248, kStr},
    {"ОБК", 72, kNum},
    {"ОБД", 73, kNum},
    {"ОБКР", 74, kNum},
    {"ОБДР", 75, kNum},
    {"ОСТ", 76, kNum},
    {"ОСТЗ", 77, kNum},
    {"Ц_ТАРА", 87, kNum},
    {"ОСТ_Н", 137, kNum},
    {"ОСТЗ_Н", 138, kNum},
    {"ОСТ_К", 139, kNum},
    {"ОСТЗ_К", 140, kNum},
    {"ОБК_ПРОВ", 141, kNum},
    {"ОБД_ПРОВ", 142, kNum},
    {"ОБКР_ПРОВ", 143, kNum},
    {"ОБДР_ПРОВ", 144, kNum},
    {"НАЦ_ГТ", 151, kNum},
    {"ФЛАГ_НАЦ_ГТ", 152, kNum},
    {"ОПЛ_НАЦ", 157, kNum},
    {"ОБКУ", 174, kNum},
    {"ОБДУ", 175, kNum},
    {"КОД_ДОП_ЦЕН", 176, kNum},
    {"ТОВ_ОБЗ", 200, kNum},
    {"ТОВ_ОБР", 201, kNum},
    {"ПОЛНЫЙ_ОБК", 214, kNum},
    {"ПОЛНЫЙ_ОБД", 215, kNum},
    {"ПОЛНЫЙ_ОБКР", 216, kNum},
    {"ПОЛНЫЙ_ОБДР", 217, kNum},
    {"КОЛИЧЕСТВО_НАКЛАДНЫХ", 218, kNum},
    {"ОБК_ДЕЛЬТА", 222, kNum},
    {"ОБД_ДЕЛЬТА", 223, kNum},
    {"Н_ТАРА", 86, kStr},
  };
  // Taken from the table itself, so a new row needs no change here.
  count = static_cast<int>(sizeof(table) / sizeof(table[0]));
  return table;
}

namespace {

// Pads on the left and never cuts: 12.5 with width 8 and 2 decimals gives three blanks and 12.50,
// while a number wider than w keeps all its characters.
QString fixed(double x, int w, int d) { return QString::number(x, 'f', d).rightJustified(w, QLatin1Char(' ')); }

// Widths and decimals of the formatting names: 0..255, else an error of the
// form and no text.
bool formatBounds(int w, int d) {
  // Negative decimals pass because code 2 uses the sign to choose a layout; code 127 turns them
  // away itself. reportError does not stop the run, so the caller must return when this gives
  // false.
  if (w < 0 || w > 255 || d < -255 || d > 255) {
    reportError(4);
    return false;
  }
  return true;
}

QString trimBlanksUnderscores(const QString& s) { return TrimStrMode(s, 3); }

}  // namespace

double BlankNumFunc(int code, const TBlankArgs& a) {
  double v = 0;
  // The chain stops at the first evaluator that claims the code, and v is what that one stored. A
  // case added below for a code claimed here would never be reached.
  if (BlankDocNum(code, a, v) || BlankSharedNum(code, a, v) || BlankAnalitNum(code, a, v)) return v;
  const double x = a[0].num, y = a[1].num;
  switch (code) {
    case 1: return std::fabs(x);
    case 3: return std::cos(x);
    case 4: return std::exp(x);
    // The sign is dropped: -12.75 gives 0.75, a fraction and not the number 75. Code 6 keeps the
    // sign and gives -12.
    case 5: return std::fabs(x - std::trunc(x));
    case 6: return std::trunc(x);
    // The digit count is cut to a whole number and then held to -37..37, so 50 is taken as 37.
    case 7: return RoundDigits(std::clamp(whole(y), -37, 37), x);
    case 8: return std::sin(x);
    // This is the square, so 3 gives 9; the root is code 10.
    case 9: return x * x;
    // A negative argument gives 0, not the NaN that std::sqrt would return.
    case 10: return x < 0 ? 0 : std::sqrt(x);
    case 11: return y < x ? x : y;
    // Counts bytes, which in Windows-1251 is the same as characters.
    case 12: return static_cast<double>(a[0].str.size());
    // Like codes 117 and 124 this gives 0 whatever the arguments, so forms that use these names
    // still run.
    case 107: return 0;
    case 108: return SumNDSInSum(false, x, y);
    case 109: return SumWithoutNDS(false, x, y);
    // All three arguments are cut to whole numbers first, so 10.9 is tested as 10.
    case 115: return TestProcNac(std::trunc(x), std::trunc(y), std::trunc(a[2].num));
    case 116: return globals().ComNDS;
    case 117: return 0;
    case 123: return globals().FComNDS ? 1 : 0;
    case 124: return 0;
    case 126:
      // A third argument of 5 chooses RoundUpHalf; any other value, including the default 0,
      // chooses RoundUpDig.
      return whole(a[2].num) == 5 ? RoundUpHalf(whole(y), x) : RoundUpDig(whole(y), x);
    case 128: return whole(x) == 4 ? globals().CurKursE : globals().CurKurs;
    case 131: {
      // The first argument is sought in the second and positions count from 1: "b" in "abc" is
      // found at index 1 and gives 2. Not found gives 0. An empty text needs its own test, since
      // indexOf finds it at index 0 and the result would be 1.
      const qsizetype i = a[1].str.indexOf(a[0].str);
      return a[0].str.isEmpty() || i < 0 ? 0 : static_cast<double>(i + 1);
    }
    // Blanks at both ends are ignored; letter case and inner blanks still count.
    case 171: return a[0].str.trimmed() == a[1].str.trimmed() ? 1 : 0;
    case 220:
      // Called for its effect: the letter H in either case sets the run's status to 1, anything
      // else sets it to 0. The value returned is 0 both ways.
      runShared().status = (a[0].str == "H" || a[0].str == "h") ? 1 : 0;
      return 0;
    default: return 0;
  }
}

// The values decoded from the code page and encoded back, counted.
std::atomic<long long> g_textsRecoded{0};

void BlankStrFunc(int code, const TBlankArgs& a, QByteArray& result) {
  // Asked first because a stored field comes back in its own bytes and needs no decoding and
  // encoding.
  if (BlankDocBytes(code, a, result)) return;
  QString s;
  if (BlankDocStr(code, a, s) || BlankSharedStr(code, a, s) || BlankAnalitStr(code, a, s)) {
    // Only texts from these three evaluators are counted, not those built in the switch below.
    // Relaxed order is enough because no other data depends on the count.
    g_textsRecoded.fetch_add(1, std::memory_order_relaxed);
    result = bytes(s);
    return;
  }
  const double x = a[0].num;
  const int n1 = whole(a[1].num), n2 = whole(a[2].num);
  switch (code) {
    case 2:
      // The caller's result stays as it was when the bounds are refused.
      if (!formatBounds(n1, n2)) return;
      // The sign of the decimals picks the layout: width 10 with 2 goes to fixed, width 10 with -2
      // goes to FmtKolType with 2 decimals.
      s = n2 < 0 ? FmtKolType(n1, -n2, QStringLiteral("f"), x) : fixed(x, n1, n2);
      break;
    case 13: {
      // A start below 1 is taken as 1, so start 0 and length 3 on "ABCDE" give "ABC". Lengths of
      // zero or less are handled apart, because mid with a negative length would return the whole
      // rest.
      const int from = std::max(1, n1);
      result = n2 <= 0 ? QByteArray() : a[0].str.mid(from - 1, n2);
      return;
    }
    case 34: s = NowToStr(); break;
    case 54: s = IntToWordsRu(static_cast<int64_t>(std::trunc(x))); break;
    // Only the low 8 bits count, so 321 gives the same byte as 65. The byte skips the code page
    // conversion, which lets control characters through unchanged.
    case 66: result = QByteArray(1, static_cast<char>(whole(x) & 0xFF)); return;
    case 80: s = UpFirstLetter(str(a[0])); break;
    case 81: s = DMYToWords(whole(x), n1, n2); break;
    case 95: s = SumToWords(x); break;
    case 101: s = print::TextPrint().SetFountSize(whole(x)); break;
    case 102: s = print::TextPrint().SetPaperOrient(whole(x)); break;
    case 105: s = DMYPlusDaysToWords(whole(x), n1, n2, whole(a[3].num)); break;
    // Codes 118, 132 and 177 cut the second argument to a whole number; code 146 passes it with
    // its fraction.
    case 118: s = KolToStrBoxX(x, std::trunc(a[1].num)); break;
    case 127:
      // Negative decimals end here without a reported error, unlike a width or decimals outside
      // formatBounds.
      if (!formatBounds(n1, n2) || n2 < 0) return;
      s = FmtKolType(n1, n2, QStringLiteral("f"), x);
      break;
    case 130: s = TrimStrMode(str(a[0]), static_cast<uint32_t>(n1)); break;
    // A text as one field of a ";"-separated line (the handhelds' files).
    case 253: s = SeparatedFileText(str(a[0]), QLatin1Char(';')); break;
    case 132: s = KolToStrBoxExW(n2, x, std::trunc(a[1].num)); break;
    case 146: s = KolToStrBox(x, a[1].num); break;
    case 155: s = IntToWordsUa(static_cast<int64_t>(std::trunc(x))); break;
    case 156: s = SumToWordsGrn(x); break;
    case 158: s = DMYToWordsUa(whole(x), n1, n2); break;
    case 159: s = DateToShortStr(EncodeDateSafe(whole(x), n1, n2)); break;
    // Trimming serves only the test: a first argument with real text is returned with its own
    // blanks, otherwise the second is returned. Both are copied as bytes.
    case 168: result = trimBlanksUnderscores(str(a[0])).isEmpty() ? a[1].str : a[0].str; return;
    case 177: s = KolToStrBoxSlW(n2, x, std::trunc(a[1].num)); break;
    case 183: s = globals().DirTemp; break;
    case 225: {
      // The argument is an offset in whole days of 86400 seconds: 0 is today, -1 is yesterday and
      // 1.9 counts as 1.
      const QDateTime now = sys::clock().now().addSecs(qint64(whole(x)) * 86400);
      // Only a capital L selects the long form with the month in words. The locale is fixed to
      // Russian, so the system language does not change the text.
      if (a[1].str == "L")
        s = QLocale(QLocale::Russian).toString(now.date(), QStringLiteral("d MMMM yyyy")) + QStringLiteral(" г.");
      else
        s = DateToShortStr(fromQDateTime(now));
      break;
    }
    case 227: s = CountryCodeStr(str(a[0])); break;
    case 228: s = MeraCodeStr(str(a[0])); break;
    case 233: s = CleanStrExport(str(a[0])); break;
    case 234: s = DMYToWordsLocale(whole(x), n1, n2, str(a[3])); break;
    default: return;  // a numeric name leaves the result as it was
  }
  // Cases that build s must break to get here, and cases that fill result must return before it,
  // or the empty s would overwrite their bytes. The conversion also cuts the text to 255 bytes,
  // which can shorten long amounts in words.
  result = bytes(s);
}

}  // namespace lmw::blank

namespace lmw {
// The count is not reset here, so the figure for one run is the difference between two readings.
long long blankTextsRecoded() { return blank::g_textsRecoded.load(std::memory_order_relaxed); }
}  // namespace lmw
