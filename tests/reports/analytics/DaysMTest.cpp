// The sale-term journal on the embedded engine: the entries with their
// computed columns (the last 30 days' sales without today's, the higher
// group's cluster, the days to sell), the order, and adding, editing and
// deleting through the editor from the window of the menu row; the
// refusal of the data folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "goods/ListBz.h"
#include "store/records/RecordsClient.h"
#include "reports/analytics/AnalyticsTestSupport.h"
#include "reports/analytics/misc/DaysM.h"
#include "reports/analytics/ui/AnalyticsWindows.h"
#include "reports/analytics/misc/ui/FormDaysM.h"
#include "shell/menu/MainMenuTable.h"
#include "shell/WindowRegistry.h"
#include "store/NamedLists.h"

namespace lmw {
namespace {

QJsonObject invoice(int n, const QDate& d, double kol) {
  return QJsonObject{{"n", n}, {"h", 1}, {"d", d.day()}, {"m", d.month()}, {"g", d.year() % 100}, {"kod", 1001},
                     {"lines", QJsonArray{QJsonObject{{"nn", 701}, {"name", "Чай"}, {"s", 2}, {"kol", kol},
                                                      {"cz", 10}, {"czg", 12}}}}};
}

// The database's own today: sales of today and of 31 days ago do not count,
// those of 30 and 29 days ago do (40 + 20). Goods 701 has batches in groups
// 2 and 5 (cluster "Бакалея"); 702 none.
QByteArray journalStore() {
  const QDate today = QDate::currentDate();
  QJsonObject d;
  d["whole"] = true;
  d["ks"] = 3;
  d["clients"] = QJsonObject{{"1001", QJsonArray{101, "Покупатель"}}};
  d["names"] = QJsonObject{{"1", "Склад"}, {"101", "Покупатели"}, {"102", "Опт"}};
  // The groups' second classification texts, on their database cards.
  d["client_cards"] = QJsonArray{QJsonObject{{"kod", 101}, {"name", "Покупатели"}, {"okkod02", " Команда 1 "}},
                                 QJsonObject{{"kod", 102}, {"name", "Опт"}, {"okkod02", "Команда 2"}}};
  d["invoices"] = QJsonArray{invoice(1, today, 5), invoice(2, today.addDays(-30), 40),
                             invoice(3, today.addDays(-29), 20), invoice(4, today.addDays(-31), 100)};
  d["stock_sql"] = true;
  d["stock"] = QJsonArray{
      QJsonObject{{"model", 701}, {"name", "Чай"}, {"s", 2}, {"z_c", 10}, {"kol", QJsonObject{{"1", 7}}}},
      QJsonObject{{"model", 701}, {"name", "Чай"}, {"s", 5}, {"z_c", 12}, {"kol", QJsonObject{{"1", 3}, {"2", 1}}}}};
  auto entry = [](int id, int code, const char* name, const QString& ins, double kol, const char* prim) {
    return QJsonObject{{"ID", id},  {"CODE_T", code}, {"NAME_T", name}, {"INS_DAT", ins}, {"REAL_DAT", "date:2030-01-01"},
                       {"KOL", kol}, {"PRIM", prim}};
  };
  d["sql_rows"] = QJsonObject{{"DAYSM", QJsonArray{entry(9001, 701, "Чай", "date:2024-05-02", 30, "Север"),
                                                   entry(9002, 701, "Чай", "date:2024-05-01", 20, ""),
                                                   entry(9003, 702, "Кофе", "date:2024-05-03", 7, "")}}};
  return QJsonDocument(d).toJson(QJsonDocument::Compact);
}

// The goods picker: chooses goods 703 without showing itself.
class PickerStub : public QDialog {
 public:
  using QDialog::QDialog;
  int exec() override {
    Baz b;
    b.setModel(703);
    b.setName(QStringLiteral("Сахар___  "));
    goods::goodsChoice().ChosenBaz = b;
    return QDialog::Accepted;
  }
};

// The directory of the store's names and groups.
using Names = test::AnalyticsNames;

class DaysMSql : public test::AnalyticsSql {
 protected:
  QByteArray store = journalStore();
  std::unique_ptr<Names> names;
  shell::WindowRegistry reg;
  void SetUp() override {
    load(store.constData());
    names = std::make_unique<Names>(store.constData());
    globals().FlagSQL = true;
    namedLists().ClusterOfGrup[4] = 3;
    namedLists().ClusterNames[2].setName(QStringLiteral("Бакалея"));
    reports::registerAnalyticsWindows(reg);
    if (!shell::windowRegistry().has(QStringLiteral("TFormListBz")))
      shell::windowRegistry().add(QStringLiteral("TFormListBz"), 8,
                                  [](QObject* owner, const QVariantList&) -> QObject* {
                                    return new PickerStub(qobject_cast<QWidget*>(owner));
                                  });
  }
  void TearDown() override {
    globals().FlagSQL = false;
    namedLists().ClusterOfGrup[4] = 0;
    names.reset();
    AnalyticsSql::TearDown();
  }
  reports::TFormDaysM* open() {
    const shell::MenuRow* row = shell::FindMenuRow(QStringLiteral("MenuDaysM"));
    EXPECT_TRUE(row);
    shell::WindowRequest req;
    req.className = QString::fromLatin1(row->cls);
    auto* w = qobject_cast<reports::TFormDaysM*>(reg.create(req));
    EXPECT_TRUE(w);
    return w;
  }
  static QStringList rowTexts(const reports::TFormDaysM& w, int r) {
    QStringList out;
    for (int c = 0; c < w.StGMag->columnCount(); ++c) out << w.StGMag->item(r, c)->text();
    return out;
  }
  // Runs the editor that the next action opens.
  template <class Fn>
  static void onEditor(Fn fn) {
    QTimer::singleShot(0, [fn] {
      auto* ed = qobject_cast<reports::TFormEdDaysM*>(QApplication::activeModalWidget());
      ASSERT_TRUE(ed);
      fn(*ed);
    });
  }
};

TEST_F(DaysMSql, TheJournalWithItsComputedColumns) {
  std::unique_ptr<reports::TFormDaysM> w(open());
  ASSERT_TRUE(w);
  ASSERT_EQ(w->StGMag->rowCount(), 3);
  EXPECT_EQ(w->StGMag->horizontalHeaderItem(7)->text(), QStringLiteral("Продажа за 30 дней"));
  // "(нет)" sorts before "Бакалея" by its bytes; the two entries of one
  // goods item by the date added.
  EXPECT_EQ(rowTexts(*w, 0).mid(0, 9), (QStringList{"1", "(нет)", "Кофе [702]", "03.05.24", "01.01.30", "7", "0",
                                                    "0", "0"}));
  EXPECT_EQ(rowTexts(*w, 1), (QStringList{"2", "Бакалея", "Чай [701]", "01.05.24", "01.01.30", "20", "11", "60", "10",
                                          "12.00", "240.00", ""}));
  EXPECT_EQ(rowTexts(*w, 2)[8], QStringLiteral("15"));
  EXPECT_EQ(rowTexts(*w, 2)[11], QStringLiteral("Север"));
  EXPECT_EQ(rowTexts(*w, 0)[9], QStringLiteral("-"));
}

TEST_F(DaysMSql, AddEditAndDeleteThroughTheEditor) {
  std::unique_ptr<reports::TFormDaysM> w(open());
  ASSERT_TRUE(w);
  // Add: the goods from the picker, "1,5" as 1.5, a suggested note.
  onEditor([](reports::TFormEdDaysM& ed) {
    EXPECT_EQ(ed.ComBoxPrim->count(), 2);
    EXPECT_EQ(ed.ComBoxPrim->itemText(0), QStringLiteral("Команда 1"));
    ed.ButSelT->click();
    EXPECT_EQ(ed.LabNameT->text(), QStringLiteral("Сахар"));
    ed.EdKol->setText(QStringLiteral("1,5"));
    ed.ComBoxPrim->setEditText(QStringLiteral(" Команда 2 "));
    ed.ButSave->click();
  });
  w->ButIns->click();
  ASSERT_EQ(w->Journal.Rows.size(), 4u);
  w->LoadEntries();
  auto find = [&](int32_t code) -> const TRecDaysM* {
    for (const TRecDaysM& r : w->Journal.Rows)
      if (r.CodeT == code) return &r;
    return nullptr;
  };
  const TRecDaysM* added = find(703);
  ASSERT_TRUE(added);
  EXPECT_DOUBLE_EQ(added->Kol, 1.5);
  EXPECT_EQ(added->NameT, QStringLiteral("Сахар"));
  EXPECT_EQ(added->Prim, QStringLiteral("Команда 2"));
  EXPECT_LT(added->ID, 9001);  // from the generator, no fixture row taken
  const int32_t id = added->ID;

  // Edit: letters keep the quantity; "Не сохранять" changes nothing.
  for (int r = 0; r < w->StGMag->rowCount(); ++r)
    if (w->Journal.Rows[size_t(r)].ID == id) w->StGMag->setCurrentCell(r, 0);
  onEditor([](reports::TFormEdDaysM& ed) {
    ed.EdKol->setText(QStringLiteral("много"));
    ed.ComBoxPrim->setEditText(QStringLiteral("Склад"));
    ed.ButSave->click();
  });
  w->ButEdit->click();
  onEditor([](reports::TFormEdDaysM& ed) {
    ed.EdKol->setText(QStringLiteral("99"));
    ed.ButNotSave->click();
  });
  w->ButEdit->click();
  w->LoadEntries();
  ASSERT_TRUE(find(703));
  EXPECT_DOUBLE_EQ(find(703)->Kol, 1.5);
  EXPECT_EQ(find(703)->Prim, QStringLiteral("Склад"));

  // Delete: "No" keeps it, "Yes" removes it.
  for (int r = 0; r < w->StGMag->rowCount(); ++r)
    if (w->Journal.Rows[size_t(r)].ID == id) w->StGMag->setCurrentCell(r, 0);
  env->boxes.rec.clear();
  env->boxes.rec.queueAnswer(MsgResult::No);
  w->ButDel->click();
  ASSERT_EQ(env->boxes.rec.journal.size(), 1);
  EXPECT_EQ(env->boxes.rec.journal[0].text, QStringLiteral("Удалить запись без возможности восстановления ?"));
  EXPECT_TRUE(find(703));
  env->boxes.rec.queueAnswer(MsgResult::Yes);
  w->ButDel->click();
  EXPECT_FALSE(find(703));
  EXPECT_EQ(w->StGMag->rowCount(), 3);
}

}  // namespace
}  // namespace lmw
