/*
 * Reads order files into invoice lines and passes them to SetOfLines, which marks the goods. The
 * importers share one path: ask for a file, parse it row by row, drop rows without a usable key,
 * then fill with the variant that suits the format. The text imports ask for a confirmation before
 * the fill, while the Excel import relies on the shared column choice that its dialog leaves in
 * ezChoice(). The barcode line file is also written here, in the format its own import reads back.
 */
#include "exchange/files/invoice/InvoiceImports.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <stdexcept>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/messages/FileDialog.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "base/text/TextConv.h"
#include "common/FileCopy.h"
#include "common/StGCollect.h"
#include "docs/DocStandartStorage.h"
#include "docs/invoices/Nakl.h"
#include "exchange/files/invoice/InvoiceFill.h"
#include "model/docs/NkElem.h"
#include "platform/office/WorkbookReader.h"

namespace lmw {

// One choice for the whole program: the dialog writes it, SetOfExcelKind reads it afterwards, and
// it stays for the next import.
EZChoice& ezChoice() {
  static EZChoice c;
  return c;
}

std::function<void(const TEZDialRequest&)>& ezDialog() {
  static std::function<void(const TEZDialRequest&)> f;
  return f;
}

std::function<QString(TNakl&)>& lmMiniOrderWindow() {
  static std::function<QString(TNakl&)> f;
  return f;
}

// Each key goes in with its default already set. A key beyond the end of the defaults starts at
// -1, so three keys with two defaults give the third -1.
std::vector<int> LoadEZDialPositions(const QString& section, const QStringList& keys, const std::vector<int>& defaults) {
  DocStandartStorage::WindowOptions o;
  for (int i = 0; i < keys.size(); ++i) {
    DocWindowOption w;
    w.name = keys[i];
    w.index = i < int(defaults.size()) ? defaults[size_t(i)] : -1;
    o.push_back(w);
  }
  try {
    docStandartStorage().ReadWindowOptions(section, o);
  } catch (...) {
    // Settings that cannot be read leave the defaults.
  }
  std::vector<int> out;
  for (const DocWindowOption& w : o) out.push_back(w.index);
  return out;
}

void SaveEZDialPositions(const QString& section, const QStringList& keys, const std::vector<int>& positions) {
  if (globals().FlagCD) return;
  DocStandartStorage::WindowOptions o;
  // Only keys that have a position are written; the shorter of the two lists decides.
  for (int i = 0; i < keys.size() && i < int(positions.size()); ++i) {
    DocWindowOption w;
    w.name = keys[i];
    w.index = positions[size_t(i)];
    o.push_back(w);
  }
  try {
    docStandartStorage().WriteWindowOptions(section, o);
  } catch (...) {
    // Settings that cannot be saved are not the import's concern.
  }
}

namespace {

QString exportFolder() {
  const Globals& g = globals();
  return g.DirExport.isEmpty() ? g.DirBase + QStringLiteral("/EXPORT") : g.DirExport;
}

// Row and column count from 1 here and from 0 in the sheet data. Every kind of cell becomes text
// of at most 255 characters, so codes typed as numbers and as text are read alike.
QString cellText(const office::SheetData& s, int row, int col) {
  const office::ReadCell& c = s.at(row - 1, col - 1);
  QString t;
  switch (c.kind) {
    case office::ReadCell::Empty: break;
    case office::ReadCell::Number:
      // A whole number is printed with all its digits: the barcode 4601234567890 must not come out
      // with an exponent or a decimal point. Other numbers get 15 significant digits, which hides
      // binary remainders such as 0.30000000000000004.
      t = IsWholeNumber(c.number) ? QString::number(static_cast<qint64>(std::llround(c.number)))
                                  : QString::number(c.number, 'g', 15);
      break;
    case office::ReadCell::Bool: t = c.number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); break;
    case office::ReadCell::Date: t = DateToShortStr(c.number); break;
    case office::ReadCell::Text:
    case office::ReadCell::Error: t = c.text; break;
  }
  return t.left(255);
}

// Either decimal mark gives the program's point.
QString decimalText(const QString& s) {
  QString t = s.trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  return t;
}

// The same test that SetOfLines makes for these keys, so the lines returned are the ones the fill
// will work on.
bool lineValid(TExcelKey key, const TNkElem& e) {
  switch (key) {
    case TExcelKey::Code: return e.tl.nn() > 0;
    case TExcelKey::BarCode: return !e.tl.name6().isEmpty();
    case TExcelKey::SaleCode: return !e.tl.name62().isEmpty();
  }
  return false;
}

TFillVariant excelVariant(TExcelKey key, bool withPrices) {
  switch (key) {
    case TExcelKey::Code: return withPrices ? TFillVariant::ExcelCodeCen : TFillVariant::ExcelCode;
    case TExcelKey::BarCode: return withPrices ? TFillVariant::ExcelBarCodeCen : TFillVariant::ExcelBarCode;
    case TExcelKey::SaleCode: return withPrices ? TFillVariant::ExcelSaleCodeCen : TFillVariant::ExcelSaleCode;
  }
  return TFillVariant::ExcelCode;
}

// selected counts the filter pairs from 0. With 0 no filter is preselected by name; 1 picks the
// CSV entry of kTextFilter. Callers take an empty path as "stop".
QString askOpen(const QString& title, const QString& pairs, int selected, const QString& suffix = QString()) {
  FileRequest r;
  r.kind = FileDialogKind::OpenFile;
  r.caption = title;
  r.start = exportFolder();
  r.filter = FilterOfPairs(pairs);
  const QStringList filters = r.filter.split(QStringLiteral(";;"));
  if (selected > 0 && selected < filters.size()) r.selectedFilter = filters[selected];
  r.defaultSuffix = suffix;
  return ChooseFile(r).path();
}

const QString kTextFilter = QStringLiteral("Текстовые файлы|*.txt|CSV файлы|*.csv|Все файлы|*.*");

QStringList nonBlank(const QString& path) {
  QStringList out;
  for (const QString& l : ReadLinesCp1251(path))
    if (!l.trimmed().isEmpty()) out << l.left(255);
  return out;
}

void showInfo(TNakl& nk) {
  if (!nk.InfoText.isEmpty()) nk.ShowInfoText();
}

// Also called when the operator declined the fill or no line was usable, where SetOfLines has not
// done the refresh.
void finish(TNakl& nk) {
  nk.StGBaza().SelRefresh();
  nk.InfRefresh();
}

}  // namespace

std::vector<TNkElem> ReadExcelOrder(const QString& path, const EZChoice& c, TExcelKey key, bool withPrices) {
  // A column or sheet not chosen stops the import before anything is read.
  if (c.SheetNo < 1 || c.ColCode < 1 || c.ColZ < 1 || c.ColName < 1 || (withPrices && c.ColCen < 1))
    throw std::runtime_error(QStringLiteral("Не выбран лист или колонка для загрузки из Excel").toStdString());
  const QStringList names = office::workbookSheetNames(path);
  // The choice may come from an earlier workbook with more sheets, so its number is checked
  // against this one.
  if (c.SheetNo > names.size())
    throw std::runtime_error(QStringLiteral("В книге нет листа номер %1").arg(c.SheetNo).toStdString());
  const office::SheetData s = office::readWorkbookSheet(path, c.SheetNo - 1);
  std::vector<TNkElem> lines;
  lines.reserve(100);
  for (int row = std::max(1, c.FirstDataRow); row <= s.rows; ++row) {
    const QString code = cellText(s, row, c.ColCode);
    // The first empty code cell ends the order. With rows 2 to 5 filled and row 6 empty, row 7 is
    // not read even if it holds data.
    if (code.isEmpty()) break;
    const QString kol = decimalText(cellText(s, row, c.ColZ));
    const QString cen = withPrices ? decimalText(cellText(s, row, c.ColCen)) : QString();
    const QString name = cellText(s, row, c.ColName);
    TNkElem e;
    switch (key) {
      case TExcelKey::Code: e = withPrices ? TNkElem::Create12(name, code, kol, cen) : TNkElem::Create11(name, code, kol); break;
      case TExcelKey::BarCode:
        // Trimmed because the fill compares barcodes as exact text, where a stray blank would find
        // no batch.
        e = withPrices ? TNkElem::Create12b(name, code.trimmed().left(30), kol, cen)
                       : TNkElem::Create11b(name, code.trimmed().left(30), kol);
        break;
      case TExcelKey::SaleCode:
        e = withPrices ? TNkElem::Create12s(name, code.trimmed().left(30), kol, cen)
                       : TNkElem::Create11s(name, code.trimmed().left(30), kol);
        break;
    }
    if (lineValid(key, e)) lines.push_back(e);
  }
  return lines;
}

// The sheet names are read before the dialog because it has to offer them. An unreadable choice of
// sheet or column comes out of ReadExcelOrder as a runtime_error, which is passed on to the
// caller.
void SetOfExcelKind(TNakl& nk, TExcelKey key, bool withPrices) {
  const QString path = askOpen(QStringLiteral("Загрузка заказа из Excel"), QStringLiteral("Файлы Excel|*.xls*|Все файлы|*.*"), 0);
  if (path.isEmpty()) return;
  TEZDialRequest r;
  r.sheets = office::workbookSheetNames(path);
  r.codeLabel = key == TExcelKey::Code      ? QStringLiteral("Колонка кодов")
                : key == TExcelKey::BarCode ? QStringLiteral("Колонка штрих-кодов")
                                            : QStringLiteral("Колонка штрих-кодов (упак.2)");
  r.withPrices = withPrices;
  // ezChoice() is read right after this call, so the installed dialog must not return before the
  // operator has finished.
  if (ezDialog()) ezDialog()(r);
  const std::vector<TNkElem> lines = ReadExcelOrder(path, ezChoice(), key, withPrices);
  SetOfLines(nk, lines, excelVariant(key, withPrices));
}

// One line for each invoice line, with eight fields that each end in ";": key, name, quantity,
// purchase price, price, kmp(), name3() and name2(). The order is part of the file format.
QStringList BarCodeFileLines(TNakl& nk, bool withPurchasePrices) {
  const Globals& g = globals();
  // Both prices are multiplied by the invoice's rate when FlagUseVal2 is set: 2.5 at a rate of 4
  // is written as 10.
  const double rate = g.FlagUseVal2 ? nk.zn.kurs() : 1;
  auto number = [](double v) { return FmtNumPoint(4, 2, v); };
  QStringList out;
  const TStGCollect& body = nk.StGBody();
  for (int i = 0; i < body.Count(); ++i) {
    const Prihod_2& t = body.As<TNkElem>(i)->tl;
    const QString bar = TrimCtl(t.name6());
    // Goods without a barcode are written under their code with the fraction cut off.
    const QString key = bar.isEmpty() ? QString::number(static_cast<qint64>(std::trunc(t.nn()))) : bar;
    // The texts are carried as 866 bytes inside the 1251 file text.
    // A free text never splits the line.
    auto dos = [](const QString& s) {
      // Separators are blanked before the conversion. The 866 bytes then stand as 1251 characters,
      // so the whole line can go through toCp1251 when the file is written.
      return cp::fromCp1251(WinToDos(cp::toCp1251(BlankSeparators(s, QLatin1Char(';')))));
    };
    out << key + QLatin1Char(';') + dos(TrimStrMode(t.name(), 5)) + QLatin1Char(';') + number(t.kol()) + QLatin1Char(';') +
               (withPurchasePrices ? number(t.cz() * rate) : QStringLiteral("0")) + QLatin1Char(';') +
               number(t.czg() * rate) + QLatin1Char(';') + number(t.kmp()) + QLatin1Char(';') + dos(TrimCtl(t.name3())) +
               QLatin1Char(';') + dos(TrimCtl(t.name2())) + QLatin1Char(';');
  }
  return out;
}

// Missing and repeated barcodes are only reported; the file is written all the same. The messages
// are added to whatever InfoText already holds.
void SaveToFileOnName6(TNakl& nk, bool withPurchasePrices) {
  const TStGCollect& body = nk.StGBody();
  for (int i = 0; i < body.Count(); ++i) {
    const Prihod_2& t = body.As<TNkElem>(i)->tl;
    if (TrimCtl(t.name6()).isEmpty())
      nk.InfoText << QStringLiteral("Отсутствует штрих-код ") + TrimStrMode(t.name(), 5) << QString();
  }
  // Every pair is compared once, so a barcode on three lines gives three reports. The work grows
  // with the square of the number of lines.
  for (int i = 0; i < body.Count(); ++i)
    for (int j = i + 1; j < body.Count(); ++j) {
      const Prihod_2& a = body.As<TNkElem>(i)->tl;
      const Prihod_2& b = body.As<TNkElem>(j)->tl;
      const QString bar = TrimCtl(a.name6());
      if (bar.isEmpty() || bar != TrimCtl(b.name6())) continue;
      auto row = [](const Prihod_2& t) {
        // The code is padded with zeros to five digits: 42 becomes "00042".
        return QStringLiteral("%1 ").arg(static_cast<qint64>(std::trunc(t.nn())), 5, 10, QLatin1Char('0')) + t.name();
      };
      nk.InfoText << QStringLiteral("Одинаковый штрих-код у разных товаров") << row(a) << row(b)
                  << QStringLiteral("Штрих-код ") + bar << QString();
    }
  showInfo(nk);
  const QString temp = QDir(globals().DirTemp).filePath(QStringLiteral("docum_.txt"));
  QByteArray bytes;
  for (const QString& l : BarCodeFileLines(nk, withPurchasePrices)) bytes += cp::toCp1251(l) + "\r\n";
  // The temporary file is complete before the operator is asked for a name, and it remains when
  // the dialog is cancelled.
  WriteFileWhole(temp, bytes);
  const QString to = AskSaveFileName(nullptr, QStringLiteral("Сохранить"),
                                     QDir(exportFolder()).filePath(QStringLiteral("Накладная_") +
                                                                   QString::number(nk.zn.n()) + QStringLiteral(".txt")),
                                     QStringLiteral("*.*"), QStringLiteral("txt"));
  if (to.isEmpty()) return;
  // If the operator picks the temporary file itself, the copy is skipped: removing the target
  // would delete the only source.
  if (QFileInfo(to).absoluteFilePath() != QFileInfo(temp).absoluteFilePath()) {
    QFile::remove(to);
    if (!CopyFileKeepDate(temp, to))
      MesError(QStringLiteral("Не удалось скопировать файл \"") + temp + QStringLiteral("\" в \"") + to + QStringLiteral("\""));
  }
}

void SetOfFileOnName6(TNakl& nk) {
  const QString path = askOpen(QStringLiteral("Загрузка заказа с КПК"), kTextFilter, 0, QStringLiteral("txt"));
  if (path.isEmpty()) return;
  std::vector<TNkElem> lines;
  for (const QString& l : nonBlank(path)) {
    // Each line is parsed from at most 255 characters; those without a barcode or code text are
    // left out, as the fill could not match them.
    TNkElem e = TNkElem::Create09(l);
    if (e.tl.name6().isEmpty()) continue;
    // The name was written in 866: the report shows it in the program's text.
    e.tl.setName(cp::fromCp866(cp::toCp1251(e.tl.name())));
    lines.push_back(e);
  }
  // A file without usable lines raises no question, and a refusal leads straight to the closing
  // refresh.
  if (!lines.empty() &&
      MesQuestion(QStringLiteral("Файл ") + path + QStringLiteral(" найден. ") + QStringLiteral("Продолжить заполнение ?"))) {
    SetOfLines(nk, lines, TFillVariant::BarCodeFile);
    showInfo(nk);
  }
  finish(nk);
}

namespace {

void ventris(TNakl& nk, TFillVariant v) {
  const QString path = askOpen(QStringLiteral("Загрузка заказа с КПК"), kTextFilter, 1, QStringLiteral("txt"));
  if (path.isEmpty()) return;
  std::vector<TNkElem> lines;
  const QStringList all = ReadLinesCp1251(path);
  // Starts at 1 because the first line is never read as goods. The plain line list is used rather
  // than nonBlank, which would drop an empty first line and make the first goods line be skipped
  // in its place.
  for (int i = 1; i < all.size(); ++i) {
    if (all[i].trimmed().isEmpty()) continue;
    TNkElem e = TNkElem::Create16(all[i].left(255));
    if (!e.tl.name5().isEmpty()) lines.push_back(e);
  }
  if (!lines.empty() &&
      MesQuestion(QStringLiteral("Файл ") + path + QStringLiteral(" найден. ") + QStringLiteral("Продолжить заполнение ?"))) {
    SetOfLines(nk, lines, v);
    showInfo(nk);
  }
  finish(nk);
}

// InfoText is not shown here because neither handheld variant writes a report to it: one asks
// about a shortage, the other does not check for one.
void handheld(TNakl& nk, TFillVariant v) {
  const QString path = askOpen(QStringLiteral("Загрузка заказа с КПК"), kTextFilter, 0);
  if (path.isEmpty()) return;
  std::vector<TNkElem> lines;
  for (const QString& l : nonBlank(path)) {
    TNkElem e = TNkElem::Create07(l);
    if (e.tl.nn() > 0) lines.push_back(e);
  }
  if (!lines.empty() && MesQuestion(QStringLiteral("Заказ ") + QFileInfo(path).fileName() + QStringLiteral(" найден. ") +
                                    QStringLiteral("Продолжить заполнение ?")))
    SetOfLines(nk, lines, v);
  finish(nk);
}

// The text between the first ">" and the "</" of a line holding both tags.
bool tagValue(const QString& line, const QString& tag, QString& value) {
  // Works on one element per line: "<Code>125</Code>" gives "125". The first ">" and the first
  // "</" are used whatever tag they belong to, so a second element on the same line would not be
  // read correctly.
  if (!line.contains(QLatin1Char('<') + tag + QLatin1Char('>')) || !line.contains(QStringLiteral("</") + tag + QLatin1Char('>')))
    return false;
  const qsizetype gt = line.indexOf(QLatin1Char('>'));
  const qsizetype close = line.indexOf(QStringLiteral("</"));
  value = close > gt ? line.mid(gt + 1, close - gt - 1) : QString();
  return true;
}

double numberOr(const QString& s, double def) {
  double v = 0;
  return TryStrToFloat(s, FmtSetPoint(), v) ? v : def;
}

}  // namespace

void SetOfFileOnName5(TNakl& nk) { ventris(nk, TFillVariant::Ventris); }
void SetOfFileOnName5Minus(TNakl& nk) { ventris(nk, TFillVariant::VentrisNotControl); }
void SetOfTxtFile(TNakl& nk) { handheld(nk, TFillVariant::Handheld); }
void SetOfTxtFileNotControl(TNakl& nk) { handheld(nk, TFillVariant::HandheldNotControl); }

// A missing file gives an empty order, while one that exists but cannot be opened throws.
std::vector<TNkElem> ReadMiniOrder(const QString& path) {
  std::vector<TNkElem> lines;
  QFile f(path);
  if (!f.exists()) return lines;
  if (!f.open(QIODevice::ReadOnly))
    throw std::runtime_error((QStringLiteral("Не удалось открыть файл \"") + path + QStringLiteral("\"")).toStdString());
  TNkElem cur;
  const QString text = QString::fromUtf8(f.readAll());
  for (QString line : text.split(QLatin1Char('\n'))) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    // The program's text: what 1251 cannot hold is lost, as in a record.
    line = cp::fromCp1251(cp::toCp1251(line)).left(255);
    QString v;
    // A new block starts from an empty line, so a tag it lacks does not keep the value of the
    // block before.
    if (line.contains(QStringLiteral("<Baza>"))) cur = TNkElem();
    if (tagValue(line, QStringLiteral("Name"), v)) cur.tl.setName(v.left(120));
    // A code that is not a number becomes -1 and the block is dropped at its end. An unreadable
    // price or quantity becomes 0 and the block stays.
    if (tagValue(line, QStringLiteral("Code"), v)) cur.tl.setNn(numberOr(v, -1));
    if (tagValue(line, QStringLiteral("Cen"), v)) cur.tl.setCzg(numberOr(v, 0));
    if (tagValue(line, QStringLiteral("Kol"), v)) cur.tl.setKol(numberOr(v, 0));
    // Tested after the tags, so a value on the same line as the closing tag still belongs to the
    // block.
    if (line.contains(QStringLiteral("</Baza>")) && cur.tl.nn() > 0) lines.push_back(cur);
  }
  return lines;
}

// Fills without a confirmation. An empty order still sets the time in the header, but an exception
// from ReadMiniOrder leaves the invoice untouched.
void SetOfMiniZ(TNakl& nk, const QString& path) {
  const std::vector<TNkElem> lines = ReadMiniOrder(path);
  SetOfLines(nk, lines, TFillVariant::MiniOrder);
  nk.zn.setPpc_time(1.0);
  finish(nk);
}

// Without an installed window the path stays empty and nothing happens.
void MenuLMMiniClick(TNakl& nk) {
  const QString path = lmMiniOrderWindow() ? lmMiniOrderWindow()(nk) : QString();
  if (!path.isEmpty()) SetOfMiniZ(nk, path);
}

}  // namespace lmw
