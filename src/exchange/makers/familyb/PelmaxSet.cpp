/*
 * Copies the sales-invoice lines of the run's period into one dBase table and lists the file in
 * the run. The rows are read into memory in full, from the flat files or from the database as the
 * storage side decides, and the table is created only afterwards, so a failed reading leaves no
 * half-made file. Both sides build their rows with the same helper but number the lines
 * differently. The writer fills the fields by position, so the field table and the list of values
 * must keep one order.
 */
#include "exchange/makers/familyb/PelmaxSet.h"

#include <QDir>
#include <optional>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "base/text/TextConv.h"
#include "common/office/DBF.h"
#include "exchange/makers/engine/MakerDocLines.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "exchange/makers/engine/MakerRun.h"
#include "platform/fs/Path.h"
#include "shell/ParamRec.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::maker {

// The ISO week is padded to two digits and the distributor trimmed: 5 January 2024 with " Альфа "
// gives "01.Воронеж.Альфа.dbf". The name holds no year, and early January can belong to the old
// year's last week: 1 January 2021 gives "53".
QString PelmaxFileName(const QDate& first, const QString& distributor) {
  return QString::asprintf("%2.2d", first.weekNumber()) + QStringLiteral(".Воронеж.") + distributor.trimmed() +
         QStringLiteral(".dbf");
}

namespace pelmax_set {
namespace {

// The name is cut to 100 characters here and to the field's 50 only when written, so callers of
// ReadPelmaxRows get the longer text.
TRecPelmaxSale rowOf(const Naklad_1& z, int32_t strNum, const Prihod_2& t) {
  TRecPelmaxSale r = TRecPelmaxSale::CreateNew(z, strNum, t);
  r.NameT = TrimStrMode(t.name(), 5).left(100);
  return r;
}

// Both code pages hold one byte a character, so a text cut to 50 characters before this call fits
// a field 50 bytes wide.
QByteArray oem(const QString& s) { return WinToDos(cp::toCp1251(s)); }
QByteArray ascii(const QString& s) { return s.toLatin1(); }
QByteArray number(double x) { return FmtNumPoint(15, 2, x).toLatin1(); }

}  // namespace
}  // namespace pelmax_set

std::vector<TRecPelmaxSale> ReadPelmaxRows(MakerRun& run) {
  using namespace pelmax_set;
  std::vector<TRecPelmaxSale> rows;
  MakerRepStorage& st = makerRepStorage();
  st.RunReadTwin(
      [&] {
        // Held until the walk over both files ends, so headers and lines are read under one lock.
        FlatStoreLocker lock(1);
        const FileTable& ft = fileTable();
        forEachDocument<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& z, auto lines) {
          // The header is tested before lines() is called, so a refused invoice costs no reading
          // of its lines.
          if (!AcceptsHeader(run, DocDate(z), z.h(), z.n(), z.f1() && z.f2(), z.kod())) return;
          int32_t place = 0;
          for (const Prihod_2& t : lines()) {
            ++place;  // the line's place in the invoice, skipped lines counted
            // With three lines of which the second is in another group, the rows get the numbers 1
            // and 3; the database branch would number the two kept ones 1 and 2.
            if (GroupPasses(run.GrSet, t.s())) rows.push_back(rowOf(z, place, t));
          }
        });
      },
      [&] {
        int32_t last = 0;
        int32_t counter = 0;
        bool first = true;
        st.ForEachSaleHeadLine(run, [&](TDateTime, const Naklad_1& z, const Prihod_2& t) {
          // The count starts again when the invoice number changes, so the lines of one invoice
          // must come one after another: invoices 7, 7, 8 give 1, 2, 1.
          counter = (first || z.n() != last) ? 1 : counter + 1;
          first = false;
          last = z.n();
          rows.push_back(rowOf(z, counter, t));
        });
      });
  return rows;
}

void WritePelmaxSet(MakerRun& run) {
  using namespace pelmax_set;
  const TParamRec& p = CurParamRec();
  // The period goes into the run before the rows are read, because the readers are handed the run
  // and no dates.
  run.datb = EncodeDateSafe(p.db, p.mb, p.gb);
  run.date = ConditionsEndDate();
  const std::vector<TRecPelmaxSale> rows = ReadPelmaxRows(run);
  const QString inf = run.settings.value("InfSys").trimmed();
  const QString name = PelmaxFileName(toQDate(run.datb), inf);
  const QString path = QDir(fs::resolveNoCase(run.ExpDir())).absoluteFilePath(name);
  // The table is closed on every way out (the writer's destructor): a size
  // error ends this run and the next one writes again.
  dbf::TDBF db;
  db.SetTableName(path);
  db.SetExclusive(true);
  // The position in this table is the field number used below: a field added or moved here needs
  // the same change in the values of each row.
  const struct {
    const char* name;
    dbf::TFLDType type;
    int width, dec;
  } fields[] = {{"DATATIME", dbf::bfString, 16, 0}, {"DOCTYPE", dbf::bfString, 20, 0}, {"DOCNUM", dbf::bfString, 11, 0},
                {"STRNUM", dbf::bfString, 8, 0},    {"KODTOV", dbf::bfString, 8, 0},   {"TOVAR", dbf::bfString, 50, 0},
                {"BASEEI", dbf::bfString, 8, 0},    {"STREI", dbf::bfString, 8, 0},    {"KOLVO", dbf::bfNumber, 15, 2},
                {"KOFF", dbf::bfNumber, 15, 2},     {"CENA", dbf::bfNumber, 15, 2},    {"SEBEST", dbf::bfNumber, 15, 2},
                {"KODKON", dbf::bfString, 10, 0},   {"KONTRAG", dbf::bfString, 50, 0}, {"KODKL", dbf::bfString, 10, 0},
                {"KLIENT", dbf::bfString, 50, 0},   {"INFSYS", dbf::bfString, 20, 0}};
  for (const auto& f : fields) db.AddFieldDefs(QString::fromLatin1(f.name), f.type, f.width, f.dec);
  db.CreateTable();
  db.SetCodePage(dbf::DOS866);  // the page of its texts
  const QString shortFmt = globals().ShortDateFormat;
  for (const TRecPelmaxSale& r : rows) {
    db.Append();
    // The unit fills both BASEEI and STREI, the client both KONTRAG and KLIENT, so each is
    // converted once.
    const QByteArray unit = oem(r.EdIsm.left(6));
    const QByteArray client = oem(r.NameKl.left(50));
    // The date is text in the program's short format, not a dBase date, so its look follows that
    // setting.
    const QList<QByteArray> values = {cp::toCp1251(toQDate(r.Dat).toString(shortFmt)),
                                      oem(QStringLiteral("Накладная")),
                                      ascii(QString::number(r.DocNum)),
                                      ascii(QString::number(r.StrNum)),
                                      ascii(QString::number(r.CodeT)),
                                      oem(r.NameT.left(50)),
                                      unit,
                                      unit,
                                      number(r.Kol),
                                      number(r.Box),
                                      number(r.RCen),
                                      number(r.ZCen),
                                      ascii(QString::number(r.CodeKl)),
                                      client,
                                      ascii(QString::number(r.CodeKl)),
                                      client,
                                      oem(inf.left(20))};
    // Fields are numbered from 1, so values[0] goes to field 1, DATATIME.
    for (int i = 0; i < values.size(); ++i) db.SetFieldData(i + 1, values[i]);
    db.Post();
  }
  db.Close();
  // Listed only after the close, so an error thrown while writing leaves the path out of
  // run.written.
  run.written << path;
  const QString bar(64, QLatin1Char('='));
  run.ownPrint = {QString(), bar, QStringLiteral("Отчет записан в папку ") + run.ExpDir(),
                  QStringLiteral("Имя файла ") + name, bar, QString()};
}

}  // namespace lmw::maker
