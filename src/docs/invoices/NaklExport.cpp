// The invoice as a semicolon text file, and the two collecting DBF exports.
// Numbers go to the table as text of the field's width and decimals with
// "." as the point; texts the Russian Post reads in DOS 866 are converted.
#include "docs/invoices/NaklExport.h"

#include <QFile>
#include <cmath>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "base/text/TextConv.h"
#include "base/money/Vat.h"
#include "clients/KlientDir.h"
#include "common/FileCopy.h"
#include "common/StGCollect.h"
#include "docs/invoices/Nakl.h"
#include "common/office/DBF.h"
#include "goods/NamePRF.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/NkElem.h"
#include "store/records/RecordsClient.h"

namespace lmw {

namespace {

// Two decimals make at least four characters, so the width of 4 adds no space: 5 gives "5.00". A
// longer text such as "1234.50" is not cut.
QString n42(double v) { return QString::number(v, 'f', 2).rightJustified(4); }
// Drops the fraction towards zero instead of rounding: 12.9 gives "12".
QString naklExportWhole(double v) { return QString::number(static_cast<qint64>(std::trunc(v))); }
// A zero or negative date means no date and gives an empty text, so the field is filled with
// nothing rather than with a day near the start of the calendar.
QString dbfDate(TDateTime t) {
  if (t <= 0) return QString();
  return toQDate(t).toString(QStringLiteral("yyyyMMdd"));
}
// Code 1001 takes the client's name from the invoice itself; other codes are looked up by NameKl.
QString clientName(const Naklad_1& z) { return z.kod() == 1001 ? z.pl() : NameKl(z.kod(), false); }
// WinToDos works on 1251 bytes, so the text is brought to that code page first and to 866 second.
QByteArray naklExportDos(const QString& s) { return WinToDos(cp::toCp1251(s)); }
QByteArray win(const QString& s) { return cp::toCp1251(s); }
QByteArray numText(int w, int d, double x) { return FmtNumPoint(w, d, x).toLatin1(); }

// The order of the entries is a contract with writeRecords, which addresses fields by their place
// counted from 1: KOL is the 13th entry here and SetFieldData(13) there. Adding, removing or
// moving an entry means changing those numbers and the counts 31 and 9 by which a reopened file is
// recognised.
void defineFields(dbf::TDBF& db, TNaklExport::Kind kind) {
  using dbf::bfBoolean, dbf::bfDate, dbf::bfNumber, dbf::bfString;
  struct F {
    const char* name;
    dbf::TFLDType type;
    int size, dec;
  };
  static const F post[] = {{"INN_KONT", bfString, 10, 0},   {"NOM_DOG", bfString, 10, 0},
                           {"DATE_DOG", bfDate, 8, 0},      {"NOM_DOC", bfString, 40, 0},
                           {"DATE_DOC", bfDate, 8, 0},      {"NOM_PP", bfNumber, 10, 0},
                           {"PROD_NAME1", bfString, 80, 0}, {"BARCODE1", bfString, 13, 0},
                           {"BARCODE2", bfString, 5, 0},    {"ED_IZM", bfString, 5, 0},
                           {"ED_IZMOKEY", bfString, 3, 0},  {"ED_IZMWRLD", bfString, 3, 0},
                           {"KOL", bfNumber, 14, 3},        {"PRICE", bfNumber, 15, 2},
                           {"RATE_NDS", bfNumber, 15, 2},   {"SUMM_NDS", bfNumber, 15, 2},
                           {"DATE_OUT", bfDate, 8, 0},      {"PRC_OUT", bfNumber, 15, 2},
                           {"PRC_DOWN", bfNumber, 15, 2},   {"CODE_VND1", bfString, 20, 0},
                           {"CODE_VND", bfNumber, 15, 0},   {"OBLIGATORY", bfBoolean, 1, 0},
                           {"COD_OTD", bfString, 6, 0},     {"NOM_SRT", bfString, 40, 0},
                           {"DATE_SRT", bfDate, 8, 0},      {"WHO_SRT", bfString, 80, 0},
                           {"DT_SRT_OUT", bfDate, 8, 0},    {"PROD_NAME2", bfString, 30, 0},
                           {"CODE_VND2", bfNumber, 15, 0},  {"CODE_NAKL", bfNumber, 15, 0},
                           {"SUMM_TOTAL", bfNumber, 15, 2}};
  static const F shortT[] = {{"DATE", bfDate, 8, 0},      {"D_NUM", bfString, 10, 0},  {"KIND", bfString, 8, 0},
                             {"COUNT", bfNumber, 14, 3},  {"PRICE", bfNumber, 15, 2},  {"SUM", bfNumber, 15, 2},
                             {"TAX", bfNumber, 2, 0},     {"TAX_SUM", bfNumber, 15, 2}, {"GRUZ_CNO", bfString, 8, 0}};
  if (kind == TNaklExport::Kind::Post)
    for (const F& f : post) db.AddFieldDefs(QString::fromLatin1(f.name), f.type, f.size, f.dec);
  else
    for (const F& f : shortT) db.AddFieldDefs(QString::fromLatin1(f.name), f.type, f.size, f.dec);
}

}  // namespace

// Made on first use and kept in the invoice object, so the kind, the list and the date range
// gathered by one menu call are still there for the next.
TNaklExport& NaklExport(TNakl& n) {
  if (!n.ExportPart) n.ExportPart = std::make_shared<TNaklExport>(n);
  return *n.ExportPart;
}

QString TNaklExport::DocumPath() { return globals().DirTemp + QStringLiteral("/docum.txt"); }
// Both kinds of collection use this one name, which is why add compares the kinds and writeRecords
// counts the fields of a file it reopens.
QString TNaklExport::WorkFile() { return globals().DirTemp + QStringLiteral("/temp_dbf.dbf"); }

// The header keeps the year without its century: g 24, m 3, d 5 give 5 March 2024.
TDateTime TNaklExport::docDate() const {
  const Naklad_1& z = nk.zn;
  return fromQDate(QDate(2000 + z.g(), z.m(), z.d()));
}

// The text is first written in full to the temporary file and only then offered for saving, so a
// cancelled dialog still leaves a complete working file, whose path is returned either way.
QString TNaklExport::MenuSaveToFileClick() {
  const Naklad_1& z = nk.zn;
  QStringList lines;
  lines << QStringLiteral("ШАПКА;");
  lines << FieldsEachEnded({QString::number(z.n()), DMYToStr(z.d(), z.m(), z.g()), clientName(z)}, QLatin1Char(';'));
  lines << QStringLiteral("ТАБЛИЧНАЯ ЧАСТЬ;");
  for (int i = 0; i < nk.StGBody().Count(); ++i) {
    const Prihod_2& t = nk.BodyItem(i)->tl;
    // Spaces and underscores are taken off the end only, in any mixture: "Tea _ _" becomes "Tea",
    // while an underscore inside the name stays. A name made of nothing else ends up empty, hence
    // the check in the loop.
    QString name = t.name();
    while (!name.isEmpty() && (name.back() == ' ' || name.back() == '_')) name.chop(1);
    const QStringList f = {naklExportWhole(t.nn()), name, n42(t.kol()), n42(t.cen()), n42(t.czg()), n42(t.kmp()),
                           QString::number(t.sek()), QString::number(t.dt_r()), n42(t.pnds()), n42(t.pnsp()),
                           QString::number(t.s()), t.name2().trimmed(), t.name7().trimmed(), t.name5().trimmed()};
    lines << FieldsEachEnded(f, QLatin1Char(';'));  // a text keeps its field
  }
  QFile out(DocumPath());
  // A file that can't be opened ends the export with an exception before the save dialog is shown;
  // the caller has to catch it.
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw std::runtime_error("Ошибка записи файла: " + DocumPath().toStdString());
  // The file is opened without the text flag, so the line end written here is the one in the file
  // on each platform.
  for (const QString& l : lines) out.write(cp::toCp1251(l) + "\r\n");
  // Closing writes out what is still buffered; a copy taken before it could lack the last lines.
  out.close();
  // Without an installed dialog the path stays empty, as on cancel, and no copy is made.
  const QString to = saveDialog ? saveDialog(QStringLiteral("Накладная_") + QString::number(z.n()) + QStringLiteral(".txt"))
                                : QString();
  if (!to.isEmpty()) CopyFileKeepDate(DocumPath(), to);
  return DocumPath();
}

// Writes one record for each line of the open invoice, into a new table when create is set and
// after the existing records otherwise. Errors of the table leave as exceptions, which the
// continue steps treat differently.
void TNaklExport::writeRecords(Kind kind, bool create) {
  const Naklad_1& z = nk.zn;
  dbf::TDBF db;
  db.SetTableName(WorkFile());
  db.SetExclusive(true);
  if (create) {
    defineFields(db, kind);
    db.CreateTable();
    db.SetCodePage(kind == Kind::Post ? dbf::DOS866 : dbf::OEM);  // both hold 866 text
  } else {
    // The number of fields is the only mark by which a reopened file shows its kind, so the two
    // tables must keep different counts.
    db.Open();
    // A working file left by a collection of the other kind is not added to.
    if (db.FieldCount() != (kind == Kind::Post ? 31 : 9)) {
      db.Close();
      throw dbf::ED(QStringLiteral("Файл ") + WorkFile() + QStringLiteral(" собран другим экспортом."));
    }
  }
  // The client's contract and the organisation's card are needed by the Post table only. They are
  // the same for the whole invoice, so they are read once before the loop.
  Pk kl, org;
  if (kind == Kind::Post) {
    AttrKS(z.kod(), kl);
    org = DocOrgCard(z.org_code());
  }
  const QByteArray n = QByteArray::number(z.n()), date = dbfDate(docDate()).toLatin1();
  for (int i = 0; i < nk.StGBody().Count(); ++i) {
    const Prihod_2& t = nk.BodyItem(i)->tl;
    // The product is kept unrounded, so the tax is worked out from the exact sum and rounding
    // happens only as the texts are made. 3 pieces at 10.55 give 31.65.
    const double sum = t.kol() * t.czg();
    db.Append();
    // Fields 9, 17, 23, 25, 27 and 28 are given no data in this branch.
    if (kind == Kind::Post) {
      const QString name2 = t.name2();
      // Texts are cut before conversion. Both code pages use one byte for a character, so a cut to
      // 10 characters fills a field of size 10 exactly.
      db.SetFieldData(1, win(org.inn().left(10)));
      db.SetFieldData(2, naklExportDos(kl.DogNum().left(10)));
      db.SetFieldData(3, dbfDate(kl.DogDateBegin()).toLatin1());
      db.SetFieldData(4, n);
      db.SetFieldData(5, date);
      // Lines are numbered from 1 within each invoice, so the numbers start again with every
      // invoice added to the file.
      db.SetFieldData(6, numText(10, 0, i + 1));
      db.SetFieldData(7, naklExportDos(goods::ReadNamePRF(static_cast<int32_t>(std::trunc(t.nn()))).left(80)));
      db.SetFieldData(8, win(t.name6().trimmed().left(13)));
      db.SetFieldData(10, naklExportDos(t.name7().left(5)));
      // Both unit codes are constants for each line, while field 10 carries the item's own text
      // from name7.
      db.SetFieldData(11, "796");
      db.SetFieldData(12, "PCE");
      db.SetFieldData(13, numText(14, 3, t.kol()));
      // The switch affects this price alone; the tax in field 16 and the total in field 31 come
      // from czg in both cases.
      db.SetFieldData(14, numText(15, 2, MenuNDS_ON ? t.czg() : SumWithoutNDS(false, t.czg(), t.pnds())));
      db.SetFieldData(15, numText(15, 2, t.pnds()));
      db.SetFieldData(16, numText(15, 2, SumNDSInSum(false, sum, t.pnds())));
      db.SetFieldData(18, numText(15, 2, 0));
      db.SetFieldData(19, numText(15, 2, 0));
      db.SetFieldData(20, naklExportWhole(t.nn()).toLatin1());
      db.SetFieldData(21, numText(15, 0, z.n()));
      // The table component reads only whole words as logical values.
      db.SetFieldData(22, "FALSE");
      // One text is split over two fields by position: characters 1 to 40 go here and up to 80
      // further ones to field 26. A text of 50 characters leaves 10 for field 26, one of 40 or
      // fewer leaves it empty, and anything past 120 is dropped.
      db.SetFieldData(24, naklExportDos(name2.left(40)));
      db.SetFieldData(26, naklExportDos(name2.mid(40, 80)));
      db.SetFieldData(29, numText(15, 0, 0));
      db.SetFieldData(30, numText(15, 0, z.n()));
      db.SetFieldData(31, numText(15, 2, sum));
    } else {
      db.SetFieldData(1, date);
      db.SetFieldData(2, n);
      db.SetFieldData(3, naklExportWhole(t.nn()).toLatin1());
      db.SetFieldData(4, numText(14, 3, t.kol()));
      db.SetFieldData(5, numText(15, 2, t.czg()));
      db.SetFieldData(6, numText(15, 2, sum));
      db.SetFieldData(7, numText(2, 0, t.pnds()));
      db.SetFieldData(8, numText(15, 2, SumNDSInSum(false, sum, t.pnds())));
      db.SetFieldData(9, QByteArray::number(z.kod()));
    }
    db.Post();
  }
  // The table is closed after each invoice, so the next add can open it and the save step copies a
  // finished file.
  db.Close();
}

// Begins a new collection: the earlier list is dropped, both ends of the date range become this
// invoice's date and the table is created instead of opened.
void TNaklExport::start(Kind kind) {
  const Naklad_1& z = nk.zn;
  ListDBF.clear();
  MinDatDBF = MaxDatDBF = docDate();
  ListDBF << QStringLiteral("Накладная номер ") + QString::number(z.n()) + QStringLiteral(" от ") +
                 DMYToStr(z.d(), z.m(), z.g()) + ' ' + clientName(z) + QStringLiteral("\n\r");
  CollectedKind = kind;
  writeRecords(kind, true);
  ShowMessCode(214);
}

bool TNaklExport::add(Kind kind) {
  // Kind::None passes this test, so a file can be continued although nothing was started in this
  // object; the field count in writeRecords is then the check that remains.
  if (CollectedKind != Kind::None && CollectedKind != kind) {
    // The two tables have other fields: an invoice of the other kind would
    // corrupt the file being collected.
    ShowMessage({QStringLiteral("Внимание !"),
                 QStringLiteral("Документ не добавлен: собирается файл другого вида.\r\nНачните экспорт первого "
                                "документа заново."),
                 MsgIcon::Warning});
    return false;
  }
  const Naklad_1& z = nk.zn;
  const TDateTime d = docDate();
  // The records are written before the range and the list change, so an exception leaves both as
  // they were and the list doesn't name this invoice.
  writeRecords(kind, false);
  // Invoices may be added in any date order. Starting with 5 March and adding 2 March gives the
  // range 2 to 5 March, from which the proposed file names are built.
  if (d < MinDatDBF) MinDatDBF = d;
  if (d > MaxDatDBF) MaxDatDBF = d;
  ListDBF << QStringLiteral("Накладная номер ") + QString::number(z.n()) + QStringLiteral(" от ") +
                 DMYToStr(z.d(), z.m(), z.g()) + ' ' + clientName(z) + QStringLiteral("\n\r");
  ShowMessCode(214);
  return true;
}

void TNaklExport::MenuExpPostStartClick() { start(Kind::Post); }
void TNaklExport::MenuExpDBFStartClick() { start(Kind::Short); }

void TNaklExport::MenuExpPostContinueClick() {
  // With a short table in progress this call can only show the refusal.
  if (CollectedKind == Kind::Short) {
    add(Kind::Post);
    return;
  }
  try {
    add(Kind::Post);
  } catch (const std::exception&) {
    // Nothing collected yet, or the working file is gone: nothing is added.
  }
}

// Unlike the Post step, this one lets an exception about the working file reach the caller.
void TNaklExport::MenuExpDBFContinueClick() { add(Kind::Short); }

// The tax number comes from the organisation of the invoice open now and the date from the latest
// one collected: 5 March 2024 ends the name with "_050324.dbf".
QString TNaklExport::PostFileName() const {
  const Pk org = DocOrgCard(nk.zn.org_code());
  return org.inn().trimmed() + '_' +
         toQDate(MaxDatDBF).toString(QStringLiteral("ddMMyy")) + QStringLiteral(".dbf");
}

// Joins month and day of the earliest invoice with the day alone of the latest: 2 to 5 March give
// "RM030205.dbf", and 28 March to 2 April give "RM032802.dbf".
QString TNaklExport::ShortFileName() const {
  return QStringLiteral("RM") + toQDate(MinDatDBF).toString(QStringLiteral("MMdd")) +
         toQDate(MaxDatDBF).toString(QStringLiteral("dd")) + QStringLiteral(".dbf");
}

// Shows the list of collected invoices with their number, then offers the copy. Neither the list
// nor the working file is cleared, so more invoices can be added afterwards and the file saved
// again. An error in the dialog or in copying ends the step without a message.
void TNaklExport::save(const QString& proposed) {
  QStringList lines;
  for (const QString& s : ListDBF) lines << s;
  lines << QString() << QStringLiteral("Всего ") + QString::number(ListDBF.size()) + QStringLiteral(" документов");
  if (showList) showList(QStringLiteral("Список документов"), lines);
  try {
    const QString to = saveDialog ? saveDialog(proposed) : QString();
    if (!to.isEmpty()) CopyFileKeepDate(WorkFile(), to);
  } catch (const std::exception&) {
  }
}

void TNaklExport::MenuExpPostEndClick() { save(PostFileName()); }
void TNaklExport::MenuExpDBFEndClick() { save(ShortFileName()); }

}  // namespace lmw
