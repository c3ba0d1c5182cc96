/*
 * Builds tab-separated report sets for a distributor and mails finished sets. Both set writers
 * take the period first, because the files, the stock and the movements all depend on it, then
 * write one distributor row. Stock is gathered by goods code, and sale and receipt lines go
 * through one local lambda that filters and numbers them. WriteNeonSet reads the closing stock on
 * its own, while writeFolnariSet starts from the opening stock and applies each movement to it.
 * Finished files are closed and their paths added to run.written; the mail functions work from
 * file names or paths given by the caller.
 */
#include "exchange/makers/familyb/NeonSet.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <functional>
#include <optional>

#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "clients/KlientDir.h"
#include "common/office/SendMail.h"
#include "common/text/TextKeyMap.h"
#include "db/QueryWalk.h"
#include "db/dm/Goods.h"
#include "exchange/makers/csv/DelimitedFile.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/csv/TormedSet.h"
#include "exchange/makers/familyb/SixFileSet.h"
#include "platform/fs/Path.h"
#include "platform/sys/Clock.h"
#include "service/CBazaTemp.h"
#include "shell/ParamRec.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::maker {

QString NeonQty(double x, int decimals) { return FmtKolType(1, decimals, QStringLiteral("f"), x); }

// The comma is set in a local settings object, so the program's own decimal separator stays as it
// is.
QString NeonPrice(double x) {
  TFormatSettings fs;
  fs.DecimalSeparator = QLatin1Char(',');
  return FmtNumSettings(1, 2, x, fs);
}

// Going through an integer also drops the sign of a rounded zero: -0.4 gives "0", not "-0".
QString WholeQty(double x) { return QString::number(static_cast<qint64>(std::round(x))); }

// Framing both sides keeps a code from matching inside a longer one: "12;3" becomes ";12;3;",
// where 3 is found but 1 is not. Only the ends of the list are trimmed, so in "1; 2" the 2 is not
// found. An empty list contains no number.
bool InCodeList(const QString& list, int number) {
  const QString l = list.trimmed();
  if (l.isEmpty()) return false;
  return (QLatin1Char(';') + l + QLatin1Char(';')).contains(QLatin1Char(';') + QString::number(number) + QLatin1Char(';'));
}

// Named apart: the unity build joins this file with the other sets.
namespace neon_set {
namespace {

// The columns are split at the tabs of the header text. Nothing ties them to the cells passed to
// row(), so a change to a header needs the same change, in the same position, where its rows are
// built.
DelimitedLayout layout(const char* name, const char* header) {
  DelimitedLayout s;
  s.stem = name;
  s.fixedName = true;
  s.header = QString::fromUtf8(header).split(QLatin1Char('\t'));
  return s;
}

QString boxed(const QString& s) { return QLatin1Char('[') + TabField(s) + QLatin1Char(']'); }
QString shortDay(TDateTime t) { return toQDate(t).toString(globals().ShortDateFormat); }
int32_t code(double nn) { return static_cast<int32_t>(std::trunc(nn)); }
QString goodsName(const QString& s) { return TabField(TrimStrMode(s, 5)); }

// One goods code of the stock file.
struct NeonRow {
  int32_t Code = 0;
  double Kol1 = 0, Kol2 = 0, Sum1 = 0, Sum2 = 0;
  QString Name, BarCode, Name5;
};
using StockList = TextKeyMap<NeonRow>;

// Finds the row of the card's code or adds one with zero amounts. The texts come from the first
// card met with that code; later cards with the same whole part reach the same row and leave its
// texts alone.
NeonRow& rowOf(StockList& rows, const Baz& b) {
  const int32_t c = code(b.model());
  const QString key = QString::number(c);
  if (NeonRow* r = rows.value(key)) return *r;
  NeonRow r;
  r.Code = c;
  r.Name = TrimStrMode(b.name(), 5).left(120);
  r.BarCode = TrimStrMode(b.name6(), 5).left(20);
  r.Name5 = b.name5().trimmed().left(20);
  return rows.add(key, r).first->second;
}

// The stock of every card as the day `at` began, from the temporary
// stock files.
void tempStock(const MakerRun& run, TDateTime at, const std::function<void(const Baz&, double)>& fn) {
  ForEachTempStockCard(run, at, fn);
}

// run.date is the day after the last reported one: the distributor row prints run.date - 1 as the
// end, and the stock as run.date began is the closing stock.
void periodOfConditions(MakerRun& run) {
  const TParamRec& p = CurParamRec();
  run.datb = EncodeDateSafe(p.db, p.mb, p.gb);
  run.date = ConditionsEndDate();
}

QString setting(const MakerRun& run, const char* key) { return TabField(run.settings.value(key).trimmed()); }

// The cells follow the header of the first file. `nom` arrives already in brackets, unlike the
// others, which are read from the settings here.
void distributor(const MakerRun& run, DelimitedFile& f, const QString& nom) {
  f.row({setting(run, "INN"), setting(run, "Name"), shortDay(run.datb), shortDay(run.date - 1), nom, setting(run, "Adres"),
         setting(run, "Mail")});
}

void progress(const MakerRun& run, int k) {
  if (run.progress) run.progress(0, 1, k, 5);
}

// The movements' side: the database's report queries in SQL mode with the
// report switch on, the store's files otherwise.
MakerRepStorage& movementSide(MakerRepStorage& st) {
  // The file side is the default, replaced by `st` only if RunReadTwin calls the second function.
  // It is static because a reference to it is returned and used after this call ends.
  static MakerRepStorageSide<StoreSide::File> file;
  MakerRepStorage* side = &file;
  st.RunReadTwin([] {}, [&] { side = &st; });
  return *side;
}

}  // namespace
}  // namespace neon_set

void WriteNeonSet(MakerRun& run) {
  using namespace neon_set;
  MakerRepStorage& st = makerRepStorage();
  // Declared at function level so that the lock, once taken, lasts until the function returns,
  // past the stock and through the movements and the closing of the files.
  std::optional<FlatStoreLocker> lock;
  if (st.HoldsReadLock(*run.row)) lock.emplace(1);  // the temporary stock reads inside it
  periodOfConditions(run);
  const QString dir = run.ExpDir();
  const QString nom = boxed(run.settings.value("Nom").trimmed());
  DelimitedFile f1(dir, layout("Главная.csv", "ИНН\tДистрибьютер\tДата начало\tДата конец\tСклад\tНазвание склада\tПочта"),
                   QString(), run.datb, run.date);
  DelimitedFile f2(dir,
                   layout("Товар - остатки товара.csv",
                          "Код ТП\tНаименование ТП\tОстаток на начало, в ед. товара\tОстаток на конец, в ед. товара\t"
                          "Номер склада\tДата выпуска"),
                   QString(), run.datb, run.date);
  DelimitedFile f3(dir,
                   layout("Товар - движение по складу.csv",
                          "№ п/п\tИД операции\tДата операции\tДата документа\tТип перемещения\t"
                          "Код торгового представителя\tТорговый представитель\tНаименование клиента\tКод клиента\t"
                          "ИНН Клиента\tНомер склада\t№ документа 1\t№ документа 2\t№ документа 3\tКод ТП\t"
                          "Наименование ТП\tКол-во, в ед. товара\tЦена\tВалюта операции\tКод супервайзера\t"
                          "Супервайзер\tДата выпуска\tАдрес клиента"),
                   QString(), run.datb, run.date);
  progress(run, 1);
  distributor(run, f1, nom);
  progress(run, 2);
  {
    StockList rows;
    // A card with practically no stock adds no row, so a code absent at both ends of the period is
    // left out of the file. A code found at only one end gets zero for the other.
    tempStock(run, run.datb, [&](const Baz& b, double q) {
      if (std::fabs(q) > 1e-12) rowOf(rows, b).Kol1 += q;
    });
    tempStock(run, run.date, [&](const Baz& b, double q) {
      if (std::fabs(q) > 1e-12) rowOf(rows, b).Kol2 += q;
    });
    for (const auto& [key, r] : rows)
      f2.row({boxed(key), TabField(r.Name), NeonQty(r.Kol1, 3), NeonQty(r.Kol2, 3), nom,
              QStringLiteral("01.01.2000")});
  }
  progress(run, 3);
  MakerRepStorage& side = movementSide(st);
  // The flag only selects the representative's name in `line`: when it is set, FullNameKS is not
  // asked and the name comes from NameKS.
  bool sql = false;
  side.RunTwin([] {}, [&] { sql = true; });
  TKlientDir& kl = KlientDir();
  const QString notKl = run.settings.value("NotKl");
  int no = 1;
  auto line = [&](bool sale, TDateTime T, int32_t n, int32_t kod, const Prihod_2& t) {
    // Filtered before `no` is raised, so the line numbers have no gaps.
    if (!GroupPasses(run.GrSet, t.s())) return;
    const Pk p = kl.AttrKSBuf(kod);
    QString rep = QStringLiteral("[0]"), repName = QStringLiteral("-");
    // Only sales name a representative, taken from the client's group; receipts keep "[0]" and
    // "-".
    if (sale) {
      const int32_t g = kl.GrupKl(kod);
      rep = boxed(QString::number(g));
      repName = sql ? QString() : kl.FullNameKS(g);
      if (repName.trimmed().isEmpty()) repName = kl.NameKS(g);
    }
    const QString d = shortDay(T), nn = QString::number(n);
    // The quantity goes out without its sign, so the direction shows only in the move type, which
    // is worked out from the signed one. The first document number is the invoice's for a sale and
    // the other party's code for a receipt.
    f3.row({QString::number(no++), nn, d, d, QString::number(TormedMoveType(sale, t.kol(), kod, notKl)), rep,
            TabField(repName), TabField(kl.NameKS(kod)), boxed(QString::number(kod)), boxed(p.inn()), nom,
            sale ? nn : QString::number(kod), QString(), boxed(p.kpp()), boxed(QString::number(code(t.nn()))),
            goodsName(t.name()), NeonQty(std::fabs(t.kol()), 2), NeonPrice(sale ? t.czg() : t.cz()),
            QStringLiteral("RUR"), QStringLiteral("[0]"), QStringLiteral("-"), QStringLiteral("01.01.2000"),
            boxed(p.adress())});
  };
  // Sales come first, then receipts, with one numbering running through both.
  side.ForEachSaleHeadLine(run, [&](TDateTime T, const Naklad_1& z, const Prihod_2& t) {
    line(true, T, z.n(), z.kod(), t);
  });
  side.ForEachReceiptHeadLine(run, [&](TDateTime T, const Prihod_1& z, const Prihod_2& t) {
    line(false, T, z.n(), z.k_p(), t);
  });
  progress(run, 5);
  for (DelimitedFile* f : {&f1, &f2, &f3}) {
    f->close();
    run.written << fs::resolveNoCase(f->path());
  }
}

namespace neon_set {
namespace {

// Irvel's files add the article and the unit after the barcode (and the
// name) and have no equipment file.
DelimitedLayout folnariLayout(int number, bool irvel) {
  // Numbers other than 1 and 2 fall through to the stock layout at the end, so for Irvel only 1, 2
  // and 3 are asked for.
  if (!irvel || number == 1) return TormedFileLayout(number);
  if (number == 2)
    return layout("2.csv", "№ п/п\tИД операции\tДата операции\tДата документа\tТип перемещения\t"
                           "Код торгового представителя\tТорговый представитель\tНаименование клиента\t"
                           "Код клиента\tИНН Клиента\tНомер склада\t№ документа 1\t№ документа 2\t"
                           "№ документа 3\tКод ТП\tШтрихкод ТП\tАртикул ТП\tНаименование ТП\t"
                           "Единица измерения товара\tКол-во, в ед. товара\tЦена реализации\tЦена поставки\t"
                           "Валюта операции\tКод супервайзера\tСупервайзер\tДата выпуска\tАдрес клиента\t"
                           "Идентификатор раздела Б");
  return layout("3.csv", "Код ТП\tШтрихкод ТП\tАртикул ТП\tНаименование ТП\tЕдиница измерения товара\t"
                         "Остаток на начало, в ед. товара\tОстаток на конец, в ед. товара\t"
                         "Остаток на начало, в ценах поставки\tОстаток на конец, в ценах поставки\tНомер склада\t"
                         "Дата выпуска\tИдентификатор раздела Б");
}

void writeFolnariSet(MakerRun& run, bool irvel) {
  periodOfConditions(run);
  const QString dir = run.ExpDir();
  const QString nom = boxed(run.settings.value("Nom").trimmed());
  // The flag does two things: it turns on the stock rows of the third file, and it turns "OrgSet"
  // from a list of organisations to keep into a list to leave out.
  const bool notOrg = run.settings.value("FlagNotOrg") == QLatin1String("1");
  QString orgs = run.settings.value("OrgSet").trimmed();
  // The Tormed set's four files (Irvel's three).
  DelimitedFile f1(dir, folnariLayout(1, irvel), QString(), run.datb, run.date);
  DelimitedFile f3(dir, folnariLayout(3, irvel), QString(), run.datb, run.date);
  DelimitedFile f2(dir, folnariLayout(2, irvel), QString(), run.datb, run.date);
  std::optional<DelimitedFile> f4;
  if (!irvel) f4.emplace(dir, TormedFileLayout(4), QString(), run.datb, run.date);
  const QString unit = QStringLiteral("шт");
  progress(run, 1);
  distributor(run, f1, nom);
  StockList rows;
  if (notOrg) {
    progress(run, 2);
    // The closing figures start equal to the opening ones and are moved by `line` later. With 10
    // pieces at 5.00, both quantities are 10 and both sums 50; a sale of 3 with a supply price of
    // 5.00 then leaves 7 and 35.
    tempStock(run, run.datb, [&](const Baz& b, double q) {
      NeonRow& r = rowOf(rows, b);
      r.Kol1 += q;
      r.Kol2 += q;
      r.Sum1 += q * b.z_c();
      r.Sum2 += q * b.z_c();
    });
    // The catalogue's goods without stock, with zeros.
    TDmGoods& goods = DataModGoods();
    fb::Query* q = goods.SelectBazaFromRepWithCount(-1, {}, false);
    // A catalogue that cannot be read stops the set with an exception, so no stock list lacking
    // those goods is written.
    if (!q) throw std::runtime_error("Ошибка базы данных: каталог товаров не прочитан");
    forEachRow(q, nullptr, [&](const fb::Query& row) {
      const Baz b = TDmGoods::FieldsToBaz(row);
      // Called only for its effect: a code already in stock keeps its figures, a new one gets a
      // zero row that later movements can change.
      if (GroupPasses(run.GrSet, b.s())) rowOf(rows, b);
    });
  }
  progress(run, 3);
  TKlientDir& kl = KlientDir();
  int no = 1;
  auto line = [&](bool sale, TDateTime T, int32_t n, int32_t kod, int32_t org, const Prihod_2& t) {
    if (!GroupPasses(run.GrSet, t.s())) return;
    // Done before the organisation filter, so movements of organisations left out of the second
    // file still count in the closing stock. A negative sale adds its quantity back. A code
    // without a row is passed over.
    if (notOrg) {
      if (NeonRow* r = rows.value(QString::number(code(t.nn())))) {
        const double k = sale ? -t.kol() : t.kol();
        r->Kol2 += k;
        r->Sum2 += k * t.cz();
      }
    }
    // The list counts organisations from 1 and the documents from 0. With "2;3" and org 1, the
    // number looked up is 2 and it is found: the line is dropped when the flag is on and kept when
    // it is off. An empty list lets every organisation through.
    if (!orgs.isEmpty() && InCodeList(orgs, org + 1) == notOrg) return;
    const Pk p = kl.AttrKSBuf(kod);
    QString rep = QStringLiteral("[0]"), repName = QStringLiteral("-");
    if (sale) {
      const int32_t g = kl.GrupKl(kod);
      rep = boxed(QString::number(g));
      repName = kl.FullNameKS(g).trimmed();
      if (repName.isEmpty()) repName = kl.NameKS(g).trimmed();
    }
    // 0 is a sale, 2 a sale with a negative quantity, 1 a receipt, 4 a negative receipt. The
    // quantity is written without its sign, so this cell alone tells them apart.
    const int type = sale ? (t.kol() >= 0 ? 0 : 2) : (t.kol() >= 0 ? 1 : 4);
    const QString d = shortDay(T), nn = QString::number(n);
    const QString name = sale ? kl.NameKS(kod).trimmed() : kl.NameKS(kod);
    QStringList row = {QString::number(no++), nn, d, d, QString::number(type), rep, TabField(repName), TabField(name),
                       boxed(QString::number(kod)), boxed(p.inn().trimmed()), nom, sale ? nn : QString::number(kod),
                       QString(), boxed(p.kpp().trimmed()), boxed(QString::number(code(t.nn()))),
                       boxed(t.name6().trimmed()), goodsName(t.name()), WholeQty(std::fabs(t.kol())),
                       NeonPrice(sale ? t.czg() : t.cen()), NeonPrice(t.cz()), QStringLiteral("RUR"),
                       QStringLiteral("[0]"), QStringLiteral("-"), QStringLiteral("01.01.2000"),
                       boxed(p.adress().trimmed()), QString()};
    if (irvel) {
      // The later position goes in first, so the earlier one still counts from the untouched row:
      // the unit lands between name and quantity, then the article between barcode and name. In
      // the other order the unit would end up before the name.
      row.insert(17, unit);
      row.insert(16, boxed(t.name5().trimmed()));
    }
    f2.row(row);
  };
  MakerRepStorage& st = makerRepStorage();
  st.ForEachSaleHeadLine(run, [&](TDateTime T, const Naklad_1& z, const Prihod_2& t) {
    line(true, T, z.n(), z.kod(), z.org_code(), t);
  });
  st.ForEachReceiptHeadLine(run, [&](TDateTime T, const Prihod_1& z, const Prihod_2& t) {
    line(false, T, z.n(), z.k_p(), z.org_code(), t);
  });
  // The stock rows have to wait for both movement passes, as the closing quantities and sums are
  // complete only then.
  if (notOrg) {
    progress(run, 4);
    for (const auto& [key, r] : rows) {
      QStringList row = {boxed(key), boxed(r.BarCode.trimmed()), TabField(r.Name.trimmed()), WholeQty(r.Kol1),
                         WholeQty(r.Kol2), NeonPrice(r.Sum1), NeonPrice(r.Sum2), nom, QStringLiteral("01.01.2000"),
                         QString()};
      if (irvel) {
        // Again from the back: the unit goes in after the name, then the article before it, giving
        // the column order of Irvel's third header.
        row.insert(3, unit);
        row.insert(2, boxed(r.Name5));
      }
      f3.row(row);
    }
  }
  progress(run, 5);
  for (DelimitedFile* f : {&f1, &f2, &f3}) {
    f->close();
    run.written << fs::resolveNoCase(f->path());
  }
  // Present only for the Folnari set, and listed after the other three.
  if (f4) {
    f4->close();
    run.written << fs::resolveNoCase(f4->path());
  }
}

}  // namespace
}  // namespace neon_set

void WriteFolnariSet(MakerRun& run) { neon_set::writeFolnariSet(run, false); }
void WriteIrvelSet(MakerRun& run) { neon_set::writeFolnariSet(run, true); }

// A failure ends up as text in run.sendError and is not thrown on, so the caller has to look
// there. After a successful send the field is left untouched. MailError has its own clause because
// its message is read through text().
void MailFilesInOrder(MakerRun& run, const QString& recipients, const MailContent& content,
                      const QStringList& paths) {
  try {
    if (SendMailContent(recipients, content, paths, true) != MailOutcome::Sent)
      run.sendError = QStringLiteral("Ошибка соединения с почтовым сервером.");
  } catch (const MailError& e) {
    run.sendError = e.text();
  } catch (const std::exception& e) {
    run.sendError = QString::fromUtf8(e.what());
  }
}

// Needs the period already set in `run`, since the mail's texts are built from it. The early
// returns leave run.sendError alone, so a mail that was not sent for lack of a recipient or a file
// is not reported as an error.
void MailSetInOrder(MakerRun& run, const QStringList& names) {
  const QString to = run.settings.value("SendMail").trimmed();
  if (to.isEmpty()) return;
  const QString folder = fs::resolveNoCase(run.ExpDir());
  QStringList files;
  // Every file is checked before anything is sent, and the attachments keep the order of `names`.
  for (const QString& name : names) {
    const QString p = QDir(folder).absoluteFilePath(name);
    if (!QFileInfo::exists(p)) return;  // a set that is not whole is not sent
    files << p;
  }
  MailFilesInOrder(run, to,
                   TormedMailContent(run.settings.value("Name").trimmed(), run.settings.value("Nom").trimmed(),
                                     sys::clock().now(), run.datb, run.date),
                   files);
}

}  // namespace lmw::maker
