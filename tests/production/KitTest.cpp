// The kit assembly invoice: kits of a finished product expanded by its
// newest norm into components of the matching size and colour, an edit that
// cannot be covered put back, saved and posted through the cash invoice
// (only the components leave the account), the text view and the print form
// of the kit lines; the window from its menu row with the kit dialog.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "ProductionFixture.h"
#include "base/NumberText.h"
#include "common/StGCollect.h"
#include "common/ui/StGGrid.h"
#include "docs/invoices/NaklPrint.h"
#include "model/docs/NkElem.h"
#include "model/goods/BzElem.h"
#include "print/forms/BlankContext.h"
#include "print/forms/BlankRegister.h"
#include "production/kits/NaklComplect.h"
#include "production/kits/ui/FormNaklComplect.h"
#include "production/ui/ProductionWindows.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"

namespace lmw::test {

void shot(QWidget* w, const QString& name);

namespace {

QJsonObject kitCard(double model, const char* name, double zc, int size, int color, double kol) {
  QJsonObject c = card(model, QString::fromUtf8(name), zc, zc * 1.5, {{"0", kol}});
  c.insert("size_code", size);
  c.insert("color_code", color);
  return c;
}

// A frame of 2 profiles (any size and colour) and 1 pane of its size 5 and
// colour (2 or 3; any with anyPane).
QJsonObject frames(bool anyPane = false) {
  const int size = anyPane ? 1 : 5;
  QJsonArray stock{card(0, "", 0, 0, {}), kitCard(1700, "Рама", 100, 1, 1, 5), kitCard(1021, "Профиль", 10, 1, 1, 10),
                   kitCard(1022, "Стекло", 20, size, anyPane ? 1 : 2, 4), kitCard(1022, "Стекло", 22, size, anyPane ? 1 : 3, 4)};
  QJsonObject norm{{"n", 1},
                   {"d", 1},
                   {"m", 3},
                   {"g", 24},
                   {"f2", 1},
                   {"marker", true},
                   {"product", QJsonObject{{"nn", 1700}, {"name", "Рама"}}},
                   {"lines", QJsonArray{QJsonObject{{"nn", 1021}, {"kol", 2}, {"name", "Профиль"}},
                                        QJsonObject{{"nn", 1022}, {"kol", 1}, {"name", "Стекло"}}}}};
  return QJsonObject{{"whole", true},
                     {"stock", stock},
                     {"opening", stock},
                     {"norms", QJsonArray{norm}},
                     {"foodlist", QJsonArray{QJsonObject{{"nn", 1700}, {"name", "Рама"}, {"cen1", 500}}}}};
}

int kits(const TNaklComplect& k) {
  int n = 0;
  for (int i = 0; i < k.StGBody().Count(); ++i)
    if (IsKitLine(k.BodyItem(i)->tl)) ++n;
  return n;
}

double taken(const TNaklComplect& k, double nn, int color) {
  double s = 0;
  for (int i = 0; i < k.StGBody().Count(); ++i) {
    const Prihod_2& t = k.BodyItem(i)->tl;
    if (!IsKitLine(t) && t.nn() == nn && (color < 0 || t.color_code() == color)) s += t.kol();
  }
  return s;
}

}  // namespace

class Kit : public ProductionFile {
 protected:
  void SetUp() override {
    ProductionFile::SetUp();
    writeStore(frames());
  }
  void start(TNaklComplect& k) {
    k.InitVideoParam();
    k.RedNew();
    k.ZagSheetExit();
    ASSERT_GT(k.StGBaza().Count(), 0);
  }
};

TEST_F(Kit, TwoColoursAreTwoKitsAndTheComponentsLeaveStockWhenPosted) {
  TNaklComplect k(QStringLiteral("FormNaklComplect"));
  ASSERT_NO_FATAL_FAILURE(start(k));
  EXPECT_EQ(k.zn.StatusD(), 32);
  // No pane of size 7 and colour 9: the kit is refused, the profiles free.
  EXPECT_FALSE(k.AddKit(7, 9, 1700, 0, 0, 500, 1));
  ASSERT_FALSE(boxes.rec.journal.empty());
  EXPECT_EQ(boxes.rec.journal.back().text,
            QStringLiteral("1022  Стекло  Необходимое количество = ") + FmtKolType(4, 2, QStringLiteral("f"), 1));
  EXPECT_EQ(k.StGBody().Count(), 0);
  EXPECT_EQ(k.BazaItem(1)->b.kl() + k.BazaItem(0)->b.kl() + k.BazaItem(2)->b.kl() + k.BazaItem(3)->b.kl(), 23);
  ASSERT_TRUE(k.AddKit(5, 2, 1700, 0, 0, 500, 3));
  ASSERT_TRUE(k.AddKit(5, 3, 1700, 0, 0, 500, 2));
  EXPECT_FALSE(k.AddKit(5, 2, 1700, 0, 0, 500, 1));  // the same kit again
  EXPECT_EQ(kits(k), 2);
  ASSERT_EQ(k.StGBody().Count(), 6);
  // The profiles (size and colour 1) serve both; the panes by colour.
  EXPECT_EQ(taken(k, 1021, -1), 10);
  EXPECT_EQ(taken(k, 1022, 2), 3);
  EXPECT_EQ(taken(k, 1022, 3), 2);
  // The kit line: its quantity in sum, kol 0, the key in the note.
  const Prihod_2& kit = k.BodyItem(0)->tl;
  ASSERT_TRUE(IsKitLine(kit));
  EXPECT_EQ(kit.kol(), 0);
  EXPECT_EQ(kit.sum(), 3);
  EXPECT_EQ(kit.prim(), QStringLiteral("0001700=0000005=0000002=0000000=0000000"));
  EXPECT_EQ(k.BodyItem(1)->tl.prim(), kit.prim());
  EXPECT_EQ(k.StGBodyAsStringKit(2, 0).trimmed(), QStringLiteral("3"));
  EXPECT_EQ(k.StGBodyAsStringKit(4, 0).trimmed(), FmtNumN(12, 2, 1500).trimmed());
  EXPECT_TRUE(k.StGBodyAsStringKit(3, 1).isEmpty());
  EXPECT_FALSE(k.StGBodyTestEdit(2, 1));

  // Five frames of colour 2 need 10 profiles of the 6 left free: the
  // message, and the kit comes back with its three.
  ASSERT_TRUE(k.StGBodyInGrid(2, 0, QStringLiteral("5")));
  ASSERT_FALSE(boxes.rec.journal.empty());
  EXPECT_EQ(boxes.rec.journal.back().caption, QStringLiteral("Ошибка ! Недостаточно комплектующих для изготовления продукции."));
  EXPECT_EQ(kits(k), 2);
  EXPECT_EQ(taken(k, 1022, 2), 3);
  EXPECT_EQ(taken(k, 1021, -1), 10);

  k.SaveClick();
  ASSERT_TRUE(k.zn.f2());
  k.WorkClick();
  ASSERT_TRUE(k.zn.f1());
  const QJsonObject o = oracle();
  EXPECT_EQ(stockOf(o, 1, 0), 5);  // the frames' own batch does not move
  EXPECT_EQ(stockOf(o, 2, 0), 0);
  EXPECT_EQ(stockOf(o, 3, 0), 1);
  EXPECT_EQ(stockOf(o, 4, 0), 2);
  EXPECT_EQ(differing(), 0);
}

TEST_F(Kit, DeletingALineRemovesTheWholeKitAndEditingIsForKitInvoicesOnly) {
  TNaklComplect k(QStringLiteral("FormNaklComplect"));
  ASSERT_NO_FATAL_FAILURE(start(k));
  ASSERT_TRUE(k.AddKit(5, 2, 1700, 0, 0, 500, 3));
  k.MenuDelClick(2);  // a component line
  EXPECT_EQ(k.StGBody().Count(), 0);
  // All its components are free again.
  ASSERT_TRUE(k.AddKit(5, 2, 1700, 0, 0, 500, 4));
  EXPECT_EQ(taken(k, 1022, 2), 4);
  k.SaveClick();
  ASSERT_TRUE(k.zn.f2());
  TNaklComplect e(QStringLiteral("FormNaklComplect2"));
  e.InitVideoParam();
  e.Find(3, k.zn.n());
  ASSERT_EQ(e.StGBody().Count(), 3);
  e.Red();
  EXPECT_TRUE(e.FEdit);
  EXPECT_EQ(kits(e), 1);
  EXPECT_EQ(taken(e, 1021, -1), 8);
  // A plain sales invoice is not edited here.
  TNaklComplect p(QStringLiteral("FormNaklComplect3"));
  p.zn.setStatusD(0);
  p.Red();
  EXPECT_FALSE(p.FEdit);
  EXPECT_EQ(boxes.rec.journal.back().text, QStringLiteral("Операция ЗАПРЕЩЕНА !"));
}

TEST_F(Kit, TheTextViewCountsTheKitsAndThePrintFormGetsThemOnly) {
  TNaklComplect k(QStringLiteral("FormNaklComplect"));
  ASSERT_NO_FATAL_FAILURE(start(k));
  ASSERT_TRUE(k.AddKit(5, 2, 1700, 0, 0, 500.005, 3));
  k.zn.setN(4);
  k.Print();
  const QString file = globals().DirTemp + QStringLiteral("/") + k.PrintFN;
  expectGolden(file, QStringLiteral("kit-short.txt"));
  // By hand: the kit's count 3 in 12; its price 500.005 kept as a 6-byte
  // real lies a little more than the rounding's margin below the half and
  // rounds to 500.00; the sum 3 x 500.00; the total after "Итого : " in 47.
  const QString dashes(71, QLatin1Char('-'));
  const QString heading = QStringLiteral("    ") + QStringLiteral("           Наименование            ") +
                          QStringLiteral("  Количество") + QStringLiteral("        Цена       Сумма");
  const QString kitRow = QStringLiteral("  1 Рама") + rj("3", 12) + rj("500.00", 12) + rj("1500.00", 12);
  const QStringList tail{dashes, QStringLiteral("    ") + rj(QStringLiteral("Итого : "), 47) + rj("1500.00", 24), dashes,
                         QStringLiteral("Итого 1500.00 /Одна тысяча пятьсот руб. 00 коп./")};
  expectLinesFrom(file, QStringList{heading, QString(), kitRow} + tail);
  k.Expanded = true;
  k.Print();
  expectGolden(file, QStringLiteral("kit-expanded.txt"));
  // The components with their quantities only: 2 profiles and 1 glass a kit.
  expectLinesFrom(file, QStringList{heading, QString(), kitRow, QStringLiteral("  2 Профиль") + rj("6", 12),
                                    QStringLiteral("  3 Стекло") + rj("3", 12)} +
                            tail);

  globals().DirFdir = globals().DirTemp;
  globals().BlankComDir.clear();
  print::CurBlankKind() = kBlankNkl;
  print::TBlankRec e = print::AddBlankEntry(false, 1);
  e.BRec.BName = QStringLiteral("Накладная");
  e.BRec.FName = globals().DirFdir + QStringLiteral("/kit.txt");
  print::WriteBlankEntry(e);
  writeFile(e.BRec.FName, cp::toCp1251(QStringLiteral(
                              "Накладная #N:4\r\n{ i = 0; ПОВТОРЯТЬ }\r\n#НАИМЕН(i):10 #КОЛ(i):6:1\r\n"
                              "{ i = i + 1; ПОКА ; (i < КОЛ_СТР(0)) }\r\nНАЧАЛО N = ДОК_НОМ(0); КОНЕЦ")));
  TNaklPrint& p = NaklPrint(k);
  p.BlankIndex = 0;
  k.PrintBlank();
  EXPECT_EQ(k.PrintFN, QStringLiteral("cnaklad-FormNaklComplect.txt"));
  const QString text = p.MemoBlank.join(QLatin1Char('\n'));
  EXPECT_TRUE(text.contains(QStringLiteral("Рама"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("3.0"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("Профиль"))) << text.toStdString();
}

TEST_F(Kit, TheMenuRowOpensTheWindowWhoseDialogAddsAKit) {
  writeStore(frames(true));  // the dialog's empty lists give size and colour 0
  shell::WindowRegistry reg;
  registerProductionWindows(reg);
  QWidget mainWin;
  std::vector<QPointer<QObject>> shown;
  shell::MenuHooks h;
  h.right = [](int) { return true; };
  h.show = [&](QObject* w, bool) {
    shown.push_back(w);
    static_cast<QWidget*>(w)->show();
  };
  shell::TMainMenu menu(&mainWin, reg, std::move(h));
  auto* a = new QAction(QStringLiteral("Расходные накладные (комплектация)"), &mainWin);
  a->setObjectName(QStringLiteral("MenuComplect"));
  menu.Actions()[a->objectName()] = a;
  menu.Click(a->objectName(), a);
  ASSERT_EQ(shown.size(), 1u);
  auto* w = dynamic_cast<TFormNaklComplect*>(shown[0].data());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Расходные накладные (комплектация)"));
  w->BitBtnNewClick();
  w->PCDoc->setCurrentWidget(w->BodySheet);
  ASSERT_GT(w->Kit().StGBaza().Count(), 0);
  QTimer::singleShot(0, [&] {
    auto* d = w->findChild<TFormNewComplect*>(QStringLiteral("FormNewComplect"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->ComBoxName->currentText(), QStringLiteral("Рама"));
    d->EdKol->setText(QStringLiteral("2"));
    shot(d, QStringLiteral("kit-dialog"));
    d->ButSave->click();
  });
  EXPECT_TRUE(w->MenuInsClick());
  EXPECT_EQ(kits(w->Kit()), 1);
  EXPECT_EQ(w->Kit().BodyItem(0)->tl.czg(), 500);
  EXPECT_EQ(w->StGBody->Cells(2, 1).trimmed(), QStringLiteral("2"));
  shot(w, QStringLiteral("kit-lines"));
  w->close();
  QApplication::processEvents();
  for (auto& x : shown)
    if (x) delete x.data();

  globals().FlagSQL = true;
  boxes.rec.journal.clear();
  menu.Click(a->objectName(), a);
  EXPECT_EQ(shown.size(), 1u);
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  globals().FlagSQL = false;
}

}  // namespace lmw::test
