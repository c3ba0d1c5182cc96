// The text view of an acceptance act and its print-form view.
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <stdexcept>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "base/SmallProcs.h"
#include "common/DocMarks.h"
#include "common/StGCollect.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/NkElem.h"
#include "print/forms/BlankContext.h"
#include "print/forms/BlankRegister.h"
#include "print/forms/RunBlank.h"
#include "production/acts/Work.h"
#include "production/WorkText.h"

namespace lmw {

// The width is a minimum: 2.5 at width 12 with 2 decimals is eight spaces and "2.50", while a
// longer number is not cut and pushes the rest of its row right. A negative d counts as 0.
QString WorkNum(double v, int w, int d) { return QString::number(v, 'f', std::max(0, d)).rightJustified(w); }

QString WorkDateTime(TDateTime t) { return toQDateTime(t).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")); }

// Replaces whatever the file held. The file is opened without text mode, so the line ends are
// written here explicitly. Throws when the file can't be opened.
void WriteWorkText(const QString& path, const QStringList& lines) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("Ошибка записи файла печати");
  for (const QString& l : lines) f.write(cp::toCp1251(l) + "\r\n");
  f.close();
}

QString WorkFirmLine(bool posted, bool saved, TDateTime written, int oper) {
  return WorkFirmLine(globals().FirmName, posted, saved, written, oper);
}

// The marks, times and operator number are added only under FlagTime; otherwise the line is the
// firm name alone.
QString WorkFirmLine(const QString& firm, bool posted, bool saved, TDateTime written, int oper) {
  const Globals& g = globals();
  QString line = firm;
  if (g.FlagTime) {
    QString mark;
    DocStateMarkFull(posted, saved, mark);
    line += QStringLiteral("  ") + NowToStr() + QStringLiteral(" * ") + WorkDateTime(written) + QStringLiteral(" * ") +
            QString::number(oper) + mark;
  }
  return line;
}

// Follows the current PrintFN, so the path changes whenever that name does.
QString TWork::PrintFilePath() const { return globals().DirTemp + QStringLiteral("/") + PrintFN; }

void TWork::Print() {
  const Prihod_2 p = Product();
  const QString rule(71, QLatin1Char('-'));
  QStringList out;
  out << WorkFirmLine(zw.f1(), zw.f2(), zw.s_time(), zw.oper());
  out << QString();
  out << QStringLiteral(" Приемо-сдаточный акт N ") + QString::number(zw.n()) + QStringLiteral("  Дата ") + shortDate();
  out << QStringLiteral(" Принял ") + NameKl(zw.hp(), false) + QStringLiteral(" /") + QString::number(zw.hp()) +
             QLatin1Char('/');
  out << QStringLiteral("   Сдал ") + NameKl(zw.hi(), false) + QStringLiteral(" /") + QString::number(zw.hi()) +
             QLatin1Char('/');
  out << rule;
  out << QStringLiteral(" Готовая продукция ") + p.name().left(50);
  QString q = QStringLiteral("        Количество ") + WorkNum(p.kol(), 5, KolDigits2(p.kol()));
  if (PrintRC)
    q += QStringLiteral("  Себестоимость ") + WorkNum(p.cz(), 5, 3) + QStringLiteral("  Учет.цена ") + WorkNum(p.cen(), 5, 2);
  out << q;
  out << rule;
  out << QStringLiteral(" Использованное сырье");
  QString head = QStringLiteral("                Наименование                 ");
  head += PrintNorm2 ? QStringLiteral("  Норма вых.") : QStringLiteral(" Норма расх.");
  head += QStringLiteral("  Количество") + QStringLiteral("   ");
  if (PrintRC) head += QStringLiteral("     Цена       Сумма   ");
  out << head;
  out << QString();
  double total = 0;
  for (int i = 0; i < StGBody().Count(); ++i) {
    const Prihod_2& t = BodyItem(i)->tl;
    QString l = t.name().left(45);
    // The two norms are reciprocal: 10 units of product from 4 of raw material show 2.5 as output
    // per unit of material, or 0.4 as consumption per unit of product. The divisor must be above
    // 0; otherwise a dash fills the column.
    if (PrintNorm2) {
      if (t.kol() > 0) {
        const double v = p.kol() / t.kol();
        l += WorkNum(v, 12, KolDigitsW(v));
      } else {
        l += QStringLiteral("- ").rightJustified(12);
      }
    } else if (p.kol() > 0) {
      const double v = t.kol() / p.kol();
      l += WorkNum(v, 12, KolDigitsW(v));
    } else {
      l += QStringLiteral("-").rightJustified(12);
    }
    l += WorkNum(t.kol(), 12, KolDigitsW(t.kol()));
    if (PrintRC) {
      // The price is rounded before it is multiplied, so the sum agrees with the price shown.
      const double price = Round2(zw.kurs() * t.cz());
      l += WorkNum(price, 12, 2) + WorkNum(t.kol() * price, 12, 2);
      // The total adds unrounded sums: three lines of 0.333 at 1.25 each show 0.42, but the total
      // is 1.25, not 1.26.
      total += t.kol() * price;
    }
    out << l;
  }
  out << rule;
  // 57 covers the name (45) and norm (12) columns, the 12 blanks the quantity. The total's 24
  // spans price and sum, ending at column 93 like a row with a full 45-character name.
  QString sum = QStringLiteral("Итого : ").rightJustified(57) + QString(12, QLatin1Char(' '));
  if (PrintRC) sum += WorkNum(total, 24, 2);
  out << sum;
  out << rule << QString() << QStringLiteral(" Сдал ___________              Принял ___________") << QString();
  // Set before the file is written, so the built text is kept even if writing throws.
  PrintLines = out;
  WriteWorkText(PrintFilePath(), out);
  // Measured on the written file, in bytes, so it has to come after the write. The message cuts
  // nothing: file and PrintLines stay whole.
  if (QFileInfo(PrintFilePath()).size() > MemoLimitBytes) ShowMessCode(236);
}

// ---- Print forms ----

QStringList TWork::BlankNames() const { return BlankNamesOf(kBlankWork); }

// The kind and the file name are set before the form runs. The act's header and rows are handed
// over as callbacks that read this object when called, so it must outlive the run.
void TWork::PrintBlank() {
  print::CurBlankKind() = kBlankWork;
  PrintFN = QStringLiteral("work-") + Name() + QStringLiteral(".txt");
  RunPrintBlank(
      kBlankWork, BlankIndex, [this] { BlankBeginWork(zw); }, [this] { return BodyRows(); }, MemoLimitBytes, FDocType,
      BlankText);
}

}  // namespace lmw
