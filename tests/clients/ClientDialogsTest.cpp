// The client dialogs offscreen: coordinates, export columns, list deletion,
// the reports' group picker and the trade outlets.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

#include "ClientsFixture.h"
#include "base/messages/MessageBox.h"
#include "clients/KlientTerms.h"
#include "clients/ui/FormDelKlient.h"
#include "clients/ui/FormGradCalc.h"
#include "clients/ui/FormListTT.h"
#include "store/FileTable.h"
#include "store/TypedFile.h"

using namespace lmw;

namespace {

// Each test builds a dialog, fills its widgets, calls its handlers directly and then checks what
// the dialog left behind. Results come back through program-wide accessors such as GradResult,
// ExportParams, SelKlientCode and ChosenTTCode, or from the files on disk, so they can be read
// once the dialog is done. Because that state outlives a test, TearDown resets the password check
// and the export columns before the base fixture uninstalls the directory.
class ClientDialogs : public KlientDirFile {
 protected:
  void TearDown() override {
    servicePasswordCheck() = nullptr;
    ExportParams().clear();
    KlientDirFile::TearDown();
  }
  // Opens the file anew, so the count is what lies on disk and not what dir holds in memory.
  qint64 clientRecords() {
    TypedFile<Pk> f(fileTable().klient);
    f.open();
    return f.count();
  }
  // Reads the outlet file with the sqlite3 command line tool, so stored rows are checked without
  // the program's own reading code. If the tool does not start, the result is an empty string and
  // the caller's comparison fails.
  QString sqlite(const QString& sql) {
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {InfoTTPath(), sql});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
  }
};

}  // namespace

TEST(GradCalc, DegreesMinutesSecondsToDecimal) {
  // Minutes and seconds move away from zero with the sign of the degrees: 55 45 36 is 55 + 45/60 +
  // 36/3600 = 55.76, and -55 30 is -55.5. "-0" has to keep its sign although the number is zero,
  // empty parts count as zero, and a decimal comma is accepted.
  struct Case {
    const char *d, *m, *s;
    bool ok;
    double v;
  } cases[] = {{"55", "45", "0", true, 55.75},  {"55", "45", "36", true, 55.76}, {"-55", "30", "", true, -55.5},
               {"-0", "30", "", true, -0.5},    {"", "", "", true, 0},          {"55,5", "", "", true, 55.5},
               {"55", "x", "", false, 0}};
  for (const Case& c : cases) {
    // 99 is no case's expected value, so a conversion that reports success without setting v
    // fails.
    double v = 99;
    EXPECT_EQ(GradToDecimal(QString::fromUtf8(c.d), QString::fromUtf8(c.m), QString::fromUtf8(c.s), v), c.ok) << c.d;
    if (c.ok) {
      EXPECT_NEAR(v, c.v, 1e-9) << c.d << " " << c.m << " " << c.s;
    }
  }
}

TEST_F(ClientDialogs, CoordinateWindowShowsAndKeepsTheResult) {
  auto* w = new TFormGradCalc;
  EXPECT_EQ(w->windowTitle(), "Перевод координат");
  w->Edit1->setText(QStringLiteral("55"));
  w->Edit2->setText(QStringLiteral("45"));
  w->Edit3->setText(QStringLiteral("36"));
  w->ButRunClick();
  // Five decimals padded to ten characters, hence the two leading blanks.
  EXPECT_EQ(w->LabRes->text(), "  55.76000");
  w->Edit2->setText(QStringLiteral("?"));
  w->ButRunClick();
  EXPECT_EQ(w->LabRes->text(), "-");
  w->ButSaveClick();
  EXPECT_EQ(GradResult(), 0);  // not a number: nothing converted
  auto* w2 = new TFormGradCalc;
  w2->Edit1->setText(QStringLiteral("-55"));
  w2->Edit2->setText(QStringLiteral("30"));
  // ButRunClick was not called on this window: saving converts the fields itself.
  w2->ButSaveClick();
  EXPECT_DOUBLE_EQ(GradResult(), -55.5);
}

TEST_F(ClientDialogs, ExportColumnsAreKeptOnlyWhenConfirmed) {
  auto* w = new TFormSetParam;
  // Must hold before going on, for item 12 is dereferenced below and the expected vector has the
  // same 22 places.
  ASSERT_EQ(w->CLBox->count(), 22);
  w->close();  // the close box: nothing kept
  EXPECT_TRUE(ExportParams().empty());
  auto* w2 = new TFormSetParam;
  w2->CLBox->item(12)->setCheckState(Qt::Checked);  // "ИНН"
  w2->ButOkClick();
  std::vector<bool> expect(22, false);
  // Columns 0, 1, 3 and 10 are ticked when the window opens; 12 is the one ticked above.
  for (int i : {0, 1, 3, 10, 12}) expect[size_t(i)] = true;
  EXPECT_EQ(ExportParams(), expect);
}

TEST_F(ClientDialogs, ClientListDeletionAsksTheServicePassword) {
  // Records 0 to 1003, of which the last three are the clients 1001 to 1003.
  ASSERT_EQ(clientRecords(), 1004);
  servicePasswordCheck() = [](const QString& typed) { return typed == QLatin1String("261224"); };
  auto* w = new TFormDelKlient;
  w->Password->setText(QStringLiteral("000000"));
  w->OKBtnClick();
  EXPECT_EQ(clientRecords(), 1004);  // a wrong password deletes nothing
  // Lowered first, so that finding it raised below proves the deletion did it.
  dir.FlagWriteKl = false;
  auto* w2 = new TFormDelKlient;
  w2->Password->setText(QStringLiteral("261224"));
  w2->OKBtnClick();
  EXPECT_EQ(clientRecords(), 1001);  // records 0..1000 stay
  EXPECT_TRUE(dir.FlagWriteKl);
  EXPECT_EQ(dir.NameKS(1001), "Все");  // the directory forgot the clients
  EXPECT_EQ(dir.NameKS(105), "Розница");
  servicePasswordCheck() = nullptr;  // no check installed: refused
  EXPECT_TRUE(DeleteClientList());
  EXPECT_EQ(clientRecords(), 1001);
}

TEST_F(ClientDialogs, GroupPickerTreeAndSelection) {
  // A group's ID is its code and its parent is the path of its sub-team. Teams and sub-teams have
  // their path as ID and -1 as code. The last number is the depth: 1 team, 2 sub-team, 3 group.
  auto entry = [](const QString& id, const QString& parent, const QString& name, int code, int level) {
    return TRecTreeKl{id, parent, name, code, level};
  };
  TFormSelKlient w;
  // Group 101 without tags, 105 and 212 sharing tags, sub-team "Юг" under two teams.
  for (const TRecTreeKl& e :
       {entry("101", "=1==2=", "Оптовики", 101, 3), entry("=1==2=", "=1=", "", -1, 2), entry("=1=", "", "", -1, 1),
        entry("105", "=1=Север=2=Юг", "Розница", 105, 3), entry("212", "=1=Север=2=Юг", "Аптеки", 212, 3),
        entry("=1=Север=2=Юг", "=1=Север", "Юг", -1, 2), entry("=1=Север", "", "Север", -1, 1),
        entry("230", "=1=Запад=2=Юг", "Кафе", 230, 3), entry("=1=Запад=2=Юг", "=1=Запад", "Юг", -1, 2),
        entry("=1=Запад", "", "Запад", -1, 1)})
    w.L[e.ID] = e;
  // Groups were entered ahead of the teams they name as parents, so the tree cannot rely on
  // parents coming first.
  w.BuildTree();
  ASSERT_EQ(w.VSTGroup->topLevelItemCount(), 3);
  EXPECT_EQ(w.VSTGroup->topLevelItem(0)->text(0), "");  // empty names sort first
  EXPECT_EQ(w.VSTGroup->topLevelItem(0)->child(0)->child(0)->text(0), "Оптовики");
  EXPECT_EQ(w.VSTGroup->topLevelItem(1)->text(0), "Запад");
  QTreeWidgetItem* north = w.VSTGroup->topLevelItem(2);
  EXPECT_EQ(north->text(0), "Север");
  ASSERT_EQ(north->childCount(), 1);  // one shared sub-team
  EXPECT_EQ(north->child(0)->text(0), "Юг");
  // Groups 105 and 212 name the same parent path and so share one node; they are ordered by name,
  // which puts 212 before 105.
  ASSERT_EQ(north->child(0)->childCount(), 2);
  EXPECT_EQ(north->child(0)->child(0)->text(0), "Аптеки");
  EXPECT_EQ(w.VSTGroup->topLevelItem(1)->child(0)->text(0), "Юг");  // the same sub-team under another team

  // Values no selection here would produce, so that leaving without choosing can be told from
  // choosing nothing.
  SelKlientText() = QStringLiteral("old;");
  SelKlientCode() = 7;
  ExcludedKlList().insert(QStringLiteral("1001"));
  w.ButNotSel->click();  // "Выход" changes nothing
  EXPECT_EQ(SelKlientText(), "old;");
  EXPECT_EQ(SelKlientCode(), 7);
  EXPECT_EQ(ExcludedKlList().size(), 1u);

  north->setCheckState(0, Qt::Checked);  // the team ticks its whole subtree
  w.ButSelClick();
  // The codes follow the tree's order, each closed by a semicolon, while the single code ends up
  // as 105. Confirming also empties the exclusions.
  EXPECT_EQ(SelKlientText(), "212;105;");
  EXPECT_EQ(SelKlientCode(), 105);
  EXPECT_TRUE(ExcludedKlList().empty());
  north->setCheckState(0, Qt::Unchecked);
  w.ButSelClick();
  EXPECT_EQ(SelKlientText(), "");
  EXPECT_EQ(SelKlientCode(), -1);
}

TEST_F(ClientDialogs, TradeOutletsAreStoredInTheLocalFile) {
  auto* w = new TFormListTT(nullptr, 1001, QStringLiteral("ИВАНОВ"));
  EXPECT_EQ(w->StGListTT->rowCount(), 0);
  w->ButInsClick();
  w->ButInsClick();
  ASSERT_EQ(w->StGListTT->rowCount(), 2);
  w->StGListTT->item(0, 1)->setText(QStringLiteral(" ул. \"Мира\", 1 "));
  // The edit has sorted the grid again: row 0 is now outlet 2, so cells must be fetched anew and
  // not kept from before.
  ASSERT_EQ(w->StGListTT->rowCount(), 2);
  w->StGListTT->item(0, 2)->setText(QStringLiteral("770101001"));  // the row without an address sorts first
  // Ordered by outlet code, independent of the grid. Quotes are stored as blanks and outer blanks
  // are cut, which leaves two blanks after "ул." and one before the comma.
  EXPECT_EQ(sqlite(QStringLiteral("SELECT code_kl, info_adres, info_kpp FROM tab_tt ORDER BY code_tt")),
            "1001|ул.  Мира , 1|\n1001||770101001");
  EXPECT_EQ(InfoTTAdres(1001, 1), "ул.  Мира , 1");
  EXPECT_EQ(InfoTTKpp(1001, 2), "770101001");
  EXPECT_EQ(InfoTTAdres(1002, 1), "");  // another client's outlet
  std::vector<std::pair<QString, TRecInfoTT>> all;
  EXPECT_TRUE(LoadAllInfoTT(all));
  ASSERT_EQ(all.size(), 2u);
  // The key is the client's code and the outlet's code joined by an equals sign.
  EXPECT_EQ(all[1].first, "1001=2");
  // Row 1 holds outlet 1, the one with the address.
  w->StGListTT->setCurrentCell(1, 1);
  w->ButtonSelectClick();
  EXPECT_EQ(ChosenTTCode(), 1);
  EXPECT_EQ(ChosenTTText(), "ул.  Мира , 1 ");
  auto* w2 = new TFormListTT(nullptr, 1003, QString());
  w2->ButtonSelectClick();  // an empty list: code 0, empty text
  // The choice of outlet 1 made above must not linger.
  EXPECT_EQ(ChosenTTCode(), 0);
  EXPECT_EQ(ChosenTTText(), "");
}
