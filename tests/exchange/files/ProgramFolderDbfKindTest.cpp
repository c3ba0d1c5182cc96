// Every DBF table the invoice's export menu writes, from one list, on a data
// folder the program made itself, in both storage modes: today's invoice to
// the buyer opened in the editor's core, its goods at 10 % (a name with a
// leading quote, ";", "ё" and "№") and 20 %, and a third card at 0 % added
// to it; each file read back by python3-dbfread, each line's rate and sums
// against the figures worked by hand. The menu's export rows are compared
// with the list, so a new DBF writer the menu reaches cannot stay out of it.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QJsonArray>
#include <QMenu>
#include <memory>
#include <set>

#include "base/messages/FileDialog.h"
#include "common/office/DbfReadBack.h"
#include "docs/StoredGoods.h"
#include "docs/invoices/Nakl.h"
#include "docs/invoices/NaklFillOps.h"
#include "docs/invoices/ui/FormNakl.h"
#include "exchange/ProgramFolderEnv.h"
#include "exchange/ProgramFolderRates.h"
#include "exchange/files/ui/InvoiceFilesUi.h"
#include "exchange/statesys/ProgramFolderParties.h"
#include "model/docs/NkElem.h"
#include "support/TestUtil.h"

namespace lmw::test {
namespace {

// The export rows of the invoice's menu by operation: the DBF tables, and
// what the others write.
enum class Kind { Dbf, Other };
const std::map<QString, Kind>& menuOps() {
  static const std::map<QString, Kind> m{
      {QStringLiteral("ExportToDBF1"), Kind::Dbf},     {QStringLiteral("ExportToDBF2"), Kind::Dbf},
      {QStringLiteral("ExportToDBF3"), Kind::Dbf},     {QStringLiteral("ExportToDBF4"), Kind::Dbf},
      {QStringLiteral("ExportToDQV"), Kind::Dbf},      {QStringLiteral("ExportToTxt"), Kind::Other},
      {QStringLiteral("ExportToEDI"), Kind::Other},    {QStringLiteral("ExportToTorizel"), Kind::Other},
      {QStringLiteral("ExportToPelvar"), Kind::Other}, {QStringLiteral("ExportToQR"), Kind::Other},
      {QStringLiteral("ExportToKanta"), Kind::Other},  {QStringLiteral("SaveToFileOnName6"), Kind::Other}};
  return m;
}

// One table of a writer: its file name and its fields in order, and the
// fields whose values make a line's record.
struct Table {
  QString file;
  QStringList fields;
  std::vector<const char*> record;
  QStringList rows;  // the records, sorted, by hand
};
struct Writer {
  const char* op;
  std::vector<Table> tables;
};

class ProgramFolderDbfKind : public ProgramFolderExchange {
 protected:
  ScopedFileDialogRecorder dialogs;
  QString out;
  void SetUp() override {
    ProgramFolderExchange::SetUp();
    if (HasFatalFailure()) return;
    exchange::InstallInvoiceFileOps();
    out = tmp.path() + QStringLiteral("/out");
    QDir().mkpath(out);
  }
  void check(bool sql);
};

QStringList recordsOf(const QJsonObject& t, const std::vector<const char*>& names) {
  QStringList out;
  const QJsonArray f = t[QStringLiteral("fields")].toArray();
  for (const QJsonValue& r : t[QStringLiteral("records")].toArray()) {
    QStringList v;
    for (const char* name : names)
      for (int i = 0; i < f.size(); ++i)
        if (f[i].toArray()[0].toString() == QLatin1String(name)) v << r.toArray()[i].toString();
    out << v.join(QLatin1Char('|'));
  }
  out.sort();
  return out;
}
QStringList fieldsOf(const QJsonObject& t) {
  QStringList out;
  for (const QJsonValue& f : t[QStringLiteral("fields")].toArray()) out << f.toArray()[0].toString();
  return out;
}

void ProgramFolderDbfKind::check(bool sql) {
  ASSERT_NE(EnterFirmAndBuyerDetails(), 0);
  ASSERT_EQ(AddCardAsListDoes(QStringLiteral("Вода"), 50), 1003);
  const int32_t n = todaysInvoiceToBuyer(sql);
  ASSERT_FALSE(HasFailure());
  TNakl nk(QStringLiteral("FormNakl"));
  ASSERT_NO_FATAL_FAILURE(OpenRatedInvoice(nk, n));
  const QString& tea = RatedTeaName();

  // By hand: tea 3 at 100 incl. 10 %: net price 90.909.. (90.91), net sum
  // 272.73, VAT 300 × 10 / 110 = 27.27; coffee 2 at 200 incl. 20 %: net
  // 166.666.. (166.67), net sum unrounded 333.33, from the rounded price
  // 333.34, VAT 400 × 20 / 120 = 66.67 (66.668 by the rounded chain);
  // water 4 at 50 at 0 %: 200 net, no VAT.
  const QString N = QString::number(n);
  const QString stem = QStringLiteral("40315.") + N.rightJustified(3, QLatin1Char('0'));
  const QString buyer = QStringLiteral("1002");  // the buyer's code
  auto nsfRows = [&](const char* coffeeNet) {
    return QStringList{buyer + QStringLiteral("|1001|90.91|3.0|272.73|10.0|27.27"),
                       buyer + QStringLiteral("|1002|166.67|2.0|") + QLatin1String(coffeeNet) + QStringLiteral("|20.0|66.67"),
                       buyer + QStringLiteral("|1003|50.0|4.0|200.0|0.0|0.0")};
  };
  const QStringList ttnFields{"KOD_PUBLIC", "OBJ_CODE", "N_DOG_P", "TTN_NO", "TTN_DATE",
                              "SUPPTNP_ID", "ZEN_PP", "KOL_SH", "PRODCNTRY", "GTD_NO"};
  const QStringList nsfFields{"KOD_PUBLIC", "OBJ_CODE", "N_DOG_P", "NSF",     "NSF_DATE", "SUPPTNP_ID", "ZEN_PCH",
                              "KOL_SH",     "SINCCLR",  "NDSRATE", "SINCNDS", "TTN_NO",   "TTN_DATE",   "ZEN_PP"};
  const QStringList nmkFields{"KOD_PUBLIC", "SUPPTNP_ID", "TOVAR_NAME"};
  // A dBase field's name holds ten characters: PRODUC_NAME is read so.
  const QStringList nmkWide{"KOD_PUBLIC", "SUPPTNP_ID", "TOVAR_NAME", "BAR_CODE",   "PRODUC_NAM",
                            "INN",        "POST_ADDR",  "JURE_ADDR",  "BRAND_NAME", "MARKING"};
  const std::vector<const char*> ttnRec{"OBJ_CODE", "SUPPTNP_ID", "ZEN_PP", "KOL_SH", "TTN_DATE"};
  const QStringList ttnRows{buyer + QStringLiteral("|1001|90.91|3.0|2024-03-15"),
                            buyer + QStringLiteral("|1002|166.67|2.0|2024-03-15"),
                            buyer + QStringLiteral("|1003|50.0|4.0|2024-03-15")};
  const std::vector<const char*> nsfRec{"OBJ_CODE", "SUPPTNP_ID", "ZEN_PCH", "KOL_SH", "SINCCLR", "NDSRATE", "SINCNDS"};
  const QStringList names{QStringLiteral("1001|") + tea, QStringLiteral("1002|Кофе"), QStringLiteral("1003|Вода")};
  auto layout = [&](const char* op, const char* coffeeNet, bool wide) {
    Writer w{op, {{QStringLiteral("TTN") + stem, ttnFields, ttnRec, ttnRows},
                  {QStringLiteral("NSF") + stem, nsfFields, nsfRec, nsfRows(coffeeNet)},
                  {QStringLiteral("NMK") + stem, wide ? nmkWide : nmkFields, {"SUPPTNP_ID", "TOVAR_NAME"}, names}}};
    if (!wide)
      w.tables.push_back({QStringLiteral("SBC") + stem, {"KOD_PUBLIC", "SUPPTNP_ID", "BAR_CODE"}, {"SUPPTNP_ID"},
                          {QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("1003")}});
    return w;
  };
  const std::vector<Writer> writers{
      layout("ExportToDBF1", "333.33", false),
      layout("ExportToDBF2", "333.34", false),
      layout("ExportToDBF3", "333.34", true),
      layout("ExportToDBF4", "333.33", true),
      {"ExportToDQV",
       {{N + QStringLiteral(".dbf"),
         {"NAME", "PROIZ", "COUNT", "CEN", "PROC_NDS", "SERT", "COUNTRY"},
         {"NAME", "COUNT", "CEN", "PROC_NDS"},
         {tea + QStringLiteral("|3.0|100.0|10.0"), QStringLiteral("Вода|4.0|50.0|0.0"),
          QStringLiteral("Кофе|2.0|200.0|20.0")}}}}};

  // The list holds every DBF writer the menu reaches, and only those.
  std::set<QString> listed, reached;
  for (const Writer& w : writers) listed.insert(QString::fromLatin1(w.op));
  {
    TFormNakl win;
    QMenu* menu = win.PMCen->findChild<QMenu*>(QStringLiteral("MenuGroupExport"));
    ASSERT_TRUE(menu);
    const auto saved = naklExchangeOps();
    QStringList ran;
    for (const auto& [op, fn] : saved) naklExchangeOps()[op] = [&ran, op = op](TNakl&, bool) { ran << op; };
    for (QAction* a : menu->actions())
      if (!a->isSeparator() && !a->menu()) a->trigger();
    naklExchangeOps() = saved;
    ASSERT_FALSE(ran.isEmpty());
    for (const QString& op : ran) {
      const auto k = menuOps().find(op);
      ASSERT_NE(k, menuOps().end()) << "a menu export row not classified: " << op.toStdString();
      if (k->second == Kind::Dbf) reached.insert(op);
    }
  }
  EXPECT_EQ(reached, listed);

  for (const Writer& w : writers) {
    SCOPED_TRACE(w.op);
    boxes.rec.clear();
    dialogs.rec.queueFile(out + QStringLiteral("/nil"));
    RunNaklExchangeOp(nk, QString::fromLatin1(w.op), false);
    ASSERT_FALSE(boxes.rec.journal.isEmpty());
    EXPECT_EQ(boxes.rec.journal.last().text, QStringLiteral("Экспорт документа завершен."));
    for (const Table& t : w.tables) {
      SCOPED_TRACE(t.file.toStdString());
      const QJsonObject j = ReadWithDbfread(out + QLatin1Char('/') + t.file, QString());
      EXPECT_EQ(fieldsOf(j), t.fields);
      QStringList want = t.rows;
      want.sort();
      EXPECT_EQ(recordsOf(j, t.record), want);
    }
  }
}

TEST_F(ProgramFolderDbfKind, EveryDbfTableOfTheMenuAtEachLinesOwnRate) { check(false); }
TEST_F(ProgramFolderDbfKind, EveryDbfTableOfTheMenuAtEachLinesOwnRateFromTheDatabase) { check(true); }

}  // namespace
}  // namespace lmw::test
