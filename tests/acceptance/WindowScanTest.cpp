// Every window the program registers, opened as the program opens it, has no
// enabled button or menu action that nothing answers: a person who clicks
// one gets something; and no button a person sees as a blank square. State holders (check boxes, radio buttons, checkable
// actions) are read by their windows and are not looked at.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextDocumentFragment>
#include <QMenu>
#include <QMetaMethod>
#include <QPointer>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QWidgetAction>
#include <algorithm>
#include <cstdio>
#include <set>

#include "acceptance/Walk.h"
#include "acceptance/WalkLongLists.h"
#include "acceptance/WalkSettle.h"
#include "acceptance/WalkSteps.h"
#include "base/Globals.h"
#include "common/ui/grids/GridFit.h"
#include "platform/sys/Clock.h"
#include "common/ui/grids/StGGrid.h"
#include "shell/WindowRegistry.h"
#include "shell/ui/main/MainF.h"

using namespace lmw;
using namespace lmw::test;

namespace {

// Whether anything listens to the object's signal.
struct SignalPeek : QObject {
  bool listened(const QMetaMethod& m) const { return isSignalConnected(m); }
};
bool Listened(const QObject* o, const char* signature) {
  const QMetaObject* mo = o->metaObject();
  const int i = mo->indexOfSignal(signature);
  return i >= 0 && static_cast<const SignalPeek*>(o)->listened(mo->method(i));
}

bool ButtonAnswers(const QAbstractButton* b) {
  for (const char* s : {"clicked(bool)", "pressed()", "released()", "toggled(bool)"})
    if (Listened(b, s)) return true;
  if (auto* p = qobject_cast<const QPushButton*>(b); p && p->menu()) return true;
  if (auto* t = qobject_cast<const QToolButton*>(b); t && (t->menu() || t->defaultAction())) return true;
  // The box's own buttons answer through the box.
  for (const QObject* up = b->parent(); up; up = up->parent())
    if (qobject_cast<const QDialogButtonBox*>(up)) return true;
  return false;
}

bool ActionAnswers(const QAction* a) {
  if (a->isSeparator() || a->menu() || a->isCheckable() || qobject_cast<const QWidgetAction*>(a)) return true;
  for (const char* s : {"triggered(bool)", "toggled(bool)"})
    if (Listened(a, s)) return true;
  if (a->actionGroup() && Listened(a->actionGroup(), "triggered(QAction*)")) return true;
  // A menu whose own signal takes its actions answers them all.
  for (QObject* w : a->associatedObjects())
    if (auto* m = qobject_cast<QMenu*>(w); m && Listened(m, "triggered(QAction*)")) return true;
  return false;
}

QString Name(const QObject* o, const QString& text) {
  return (o->objectName().isEmpty() ? QStringLiteral("?") : o->objectName()) + QStringLiteral(" \"") +
         QString(text).remove(QLatin1Char('&')) + QStringLiteral("\"");
}

// Shown when the window is, or on a page of it one turns to (a tab).
bool Reachable(QWidget* c, QWidget* window) {
  for (QWidget* a = c; a && a != window; a = a->parentWidget())
    if (a->isHidden() && !qobject_cast<QStackedWidget*>(a->parentWidget())) return false;
  return true;
}

// The dead controls of one window: "Class: name "text"".
QStringList DeadControls(const QString& cls, QWidget* w) {
  QStringList out;
  for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
    if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) continue;
    if (!b->isEnabled() || !Reachable(b, w)) continue;
    // Qt's own inner buttons (tab scrollers, spin arrows) carry no name.
    if (b->objectName().startsWith(QLatin1String("qt_")) || (b->objectName().isEmpty() && b->text().isEmpty()))
      continue;
    if (!ButtonAnswers(b)) out << cls + QStringLiteral(": ") + Name(b, b->text());
  }
  std::set<QAction*> seen;
  std::function<void(QAction*)> visit = [&](QAction* a) {
    if (!seen.insert(a).second) return;
    if (a->menu())
      for (QAction* sub : a->menu()->actions()) visit(sub);
    if (!a->isEnabled() || !a->isVisible() || a->text().isEmpty()) return;
    if (a->objectName().startsWith(QLatin1String("qt_"))) return;
    if (!ActionAnswers(a)) out << cls + QStringLiteral(": ") + Name(a, a->text());
  };
  for (QAction* a : w->findChildren<QAction*>()) visit(a);
  for (QMenu* m : w->findChildren<QMenu*>())
    for (QAction* a : m->actions()) visit(a);
  out.removeDuplicates();
  return out;
}

// The buttons of one window a person sees as blank squares: shown, enabled,
// and with neither a caption nor a picture (an icon or a tool button's
// arrow). Check boxes and radio buttons are boxes with a caption beside
// them; a table's corner button is Qt's own.
QStringList BlankButtons(const QString& cls, QWidget* w) {
  QStringList out;
  for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
    if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) continue;
    if (qobject_cast<QAbstractItemView*>(b->parentWidget())) continue;
    if (!b->isEnabled() || !Reachable(b, w) || b->objectName().startsWith(QLatin1String("qt_"))) continue;
    if (!b->text().trimmed().isEmpty() || !b->icon().isNull()) continue;
    if (auto* t = qobject_cast<QToolButton*>(b); t && t->arrowType() != Qt::NoArrow) continue;
    out << cls + QStringLiteral(": ") + Name(b, b->toolTip());
  }
  return out;
}

// Controls left without a handler on purpose: their windows keep them for
// a later build or show them disabled in use; each is named here so a new
// dead one stands out.
const std::set<QString>& Allowed() {
  static const std::set<QString> s = {
      // The receipt windows keep the document base's reserve and order
      // buttons, which only the sales invoices answer.
      "TFormPrh: BitBtnRez \"Резерв\"", "TFormPrh: BitBtnZak \"Заказ\"",
      "TFormPrh07: BitBtnRez \"Резерв\"", "TFormPrh07: BitBtnZak \"Заказ\"",
      "TFormPrh08: BitBtnRez \"Резерв\"", "TFormPrh08: BitBtnZak \"Заказ\"",
      "TFormPrhUkr: BitBtnRez \"Резерв\"", "TFormPrhUkr: BitBtnZak \"Заказ\"",
      // The second print view's "Обновить" has no action.
      "TFormEasyZ: MenuRefresh2 \"Обновить\"",
      // The favourites set-up's "Помощь" does nothing.
      "TFormSetBest: ? \"Помощь\"",
      // The stock comparison's "Печать документа" carries no action.
      "TFormViro: ButPrint \"Печать документа\"",
  };
  return s;
}

// The widest line of a text in a font.

QString Quoted(const QString& text) { return QStringLiteral("\"") + QString(text).replace(QLatin1Char('\n'), QLatin1Char('|')) + QStringLiteral("\""); }

// What the scan for cut texts counted.
struct CutScan {
  int windows = 0, grids = 0, headings = 0, cells = 0, captions = 0, reports = 0;
  QStringList cut;
  QStringList failedRuns;  // the reports whose run showed an error
  qint64 setUpMs = 0;      // entering the long lists
  // The windows whose grids show the long lists' widest figure below the
  // rows a grid measures first.
  std::set<QString> wideBelow;
};

// Rows of the long lists: well past the rows a grid measures first and a
// screen of rows after them.
constexpr int kLongList = 100;
static_assert(kLongList > kFitRows + 30);

// The texts of one window a person sees cut: a grid's heading or a cell of
// any row, scrolled into view, wider than its column, a caption wider than its label,
// check box, radio button or button (what the parents leave visible of it).
void ScanCutTexts(const QString& cls, QWidget* w, CutScan& scan) {
  auto report = [&](QWidget* at, const QString& what, const QString& text, int need, int has) {
    scan.cut << QStringLiteral("%1: %2 %3 %4 (needs %5, has %6)")
                    .arg(cls, what, at->objectName().isEmpty() ? QStringLiteral("?") : at->objectName(), Quoted(text))
                    .arg(need)
                    .arg(has);
  };
  for (QTableView* v : w->findChildren<QTableView*>()) {
    if (!v->isVisible() || !v->model()) continue;
    QAbstractItemModel* model = v->model();
    QHeaderView* head = v->horizontalHeader();
    // A list squashed to a strip shows no rows to read.
    ++scan.grids;
    const int rowH = v->verticalHeader()->defaultSectionSize();
    if (v->viewport()->height() < 3 * rowH && v->maximumHeight() == QWIDGETSIZE_MAX)
      report(v, QStringLiteral("grid"), QStringLiteral("%1 rows high").arg(v->viewport()->height() / std::max(1, rowH)),
             3 * rowH, v->viewport()->height());
    const int headMargin = head->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, head);
    const int cellMargin = v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1;
    std::vector<int> columns;
    for (int c = 0; c < model->columnCount(); ++c) {
      if (v->isColumnHidden(c) || v->columnWidth(c) <= 4) continue;
      columns.push_back(c);
      const int width = v->columnWidth(c);
      if (head->isVisible()) {
        const QString title = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        if (!title.trimmed().isEmpty()) {
          ++scan.headings;
          const int need = ShownTextWidth(head->fontMetrics(), title) + 2 * headMargin;
          if (need > width) report(v, QStringLiteral("heading"), title, need, width);
        }
      }
    }
    for (int r = 0; r < model->rowCount() && !columns.empty(); ++r) {
      if (v->isRowHidden(r)) continue;
      // Every row as a person sees it: scrolled into view first (a screen
      // at a time).
      const int y = v->rowViewportPosition(r);
      if (y < 0 || y + v->rowHeight(r) > v->viewport()->height()) {
        v->scrollTo(model->index(r, std::max(0, v->columnAt(0))), QAbstractItemView::PositionAtTop);
        QApplication::processEvents();
      }
      for (int c : columns) {
        const QModelIndex idx = model->index(r, c);
        const QVariant value = idx.data(Qt::DisplayRole);
        QString text = value.toString();
        if (auto* d = qobject_cast<QStyledItemDelegate*>(v->itemDelegateForIndex(idx)))
          text = d->displayText(value, v->locale());
        if (text.trimmed().isEmpty()) continue;
        ++scan.cells;
        const QVariant f = idx.data(Qt::FontRole);
        const QFontMetricsF fm(f.isValid() ? f.value<QFont>() : v->font());
        int has = v->visualRect(idx).width() - 2 * cellMargin;
        if (idx.data(Qt::CheckStateRole).isValid())
          has -= v->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, v) + 2 * cellMargin;
        if (!idx.data(Qt::DecorationRole).isNull()) has -= v->iconSize().width() + 2 * cellMargin;
        const int need = ShownTextWidth(fm, text);
        if (need > has) report(v, QStringLiteral("cell %1,%2").arg(c).arg(r), text, need, has);
        if (r >= kFitRows && QString(text).remove(QRegularExpression(QStringLiteral("[^0-9]"))).contains(QLatin1String("150000000")))
          scan.wideBelow.insert(cls.section(QLatin1Char(' '), 0, 0));
      }
    }
  }
  // What is left visible of a widget inside its parents; in a scrolled
  // area, the widget's own width (the rest is scrolled to).
  auto shown = [](QWidget* c) {
    for (QWidget* up = c->parentWidget(); up; up = up->parentWidget())
      if (qobject_cast<QAbstractScrollArea*>(up->parentWidget()) &&
          up == static_cast<QAbstractScrollArea*>(up->parentWidget())->viewport())
        return c->width();
    return c->visibleRegion().boundingRect().width();
  };
  for (QLabel* l : w->findChildren<QLabel*>()) {
    if (!l->isVisible() || l->wordWrap() || l->text().trimmed().isEmpty() || l->objectName().startsWith(QLatin1String("qt_")))
      continue;
    if (qobject_cast<QAbstractItemView*>(l->parentWidget()) || l->parentWidget()->inherits("QAbstractScrollArea")) continue;
    QString text = l->text();
    if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
      text = QTextDocumentFragment::fromHtml(text).toPlainText();
    if (l->buddy()) text.remove(QLatin1Char('&'));
    ++scan.captions;
    const int need = ShownTextWidth(l->fontMetrics(), text) + 2 * l->margin() + std::max(0, l->indent());
    const int has = std::min(l->contentsRect().width(), shown(l));
    if (need > has) report(l, QStringLiteral("label"), text, need, has);
  }
  for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
    if (!b->isVisible() || b->text().trimmed().isEmpty() || b->objectName().startsWith(QLatin1String("qt_"))) continue;
    if (qobject_cast<QAbstractItemView*>(b->parentWidget())) continue;
    const QString text = QString(b->text()).remove(QLatin1Char('&'));
    int need = ShownTextWidth(b->fontMetrics(), text);
    QString what = QStringLiteral("button");
    if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) {
      what = qobject_cast<QCheckBox*>(b) ? QStringLiteral("check box") : QStringLiteral("radio button");
      need += b->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, b) +
              b->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, b);
    } else if (auto* t = qobject_cast<QToolButton*>(b); t && t->toolButtonStyle() == Qt::ToolButtonIconOnly && !t->icon().isNull()) {
      continue;
    } else {
      need += 4;
      if (!b->icon().isNull()) need += b->iconSize().width() + 4;
    }
    ++scan.captions;
    const int has = shown(b);
    if (need > has) report(b, what, text, need, has);
  }
}

// Opens every registered window as the program opens it, shows it, hands
// it to `look` while it is open (the windows that went modal while opening
// are closed at once: the scan looks at what stays open), and closes it.
// LMW_SCAN_ONLY names the classes to open, for a look at a few.
int OpenEveryWindow(shell::TMainF& m, const std::function<void(const QString&, QWidget*)>& look) {
  shell::WindowRegistry& reg = shell::windowRegistry();
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  closer.start(0);
  const QStringList only = qEnvironmentVariable("LMW_SCAN_ONLY").split(QLatin1Char(','), Qt::SkipEmptyParts);
  int opened = 0;
  for (const QString& cls : reg.classes()) {
    if (!only.isEmpty() && !only.contains(cls)) continue;
    ++opened;
    if (qEnvironmentVariableIsSet("LMW_WALK_TRACE")) std::fprintf(stderr, "scan: %s\n", qPrintable(cls));
    QPointer<QObject> o = reg.create({cls, reg.subsystem(cls), QString(), &m, {}});
    auto* w = qobject_cast<QWidget*>(o.data());
    if (!w) continue;
    w->show();
    QApplication::processEvents();
    if (o) {
      look(cls, w);
      w->close();
    }
    QApplication::processEvents();
    delete o.data();
  }
  return opened;
}

// A folder the program made with a little of everything: two groups, a
// supplier and a buyer, a receipt of two goods and an invoice of both, all
// of today; the client debts run and their table looked at, then every
// registered window opened at its first size, and every report run once
// ("ButtonWork") and each of its pages looked at.
CutScan ScanForCutTexts(Walk::Mode mode) {
  Walk walk(mode);
  CutScan scan;
  const int rc = walk.run([&](shell::TMainF& m) {
    NameAccount(walk, m, 1, QStringLiteral("Магазин"));
    AddGroup(walk, m, QStringLiteral("Поставщики"));
    const int buyers = AddGroup(walk, m, QStringLiteral("Покупатели"));
    const int supplier = AddClient(walk, m, QStringLiteral("Поставщики"), QStringLiteral("ООО Поставщик"));
    AddClient(walk, m, QStringLiteral("Покупатели"), QStringLiteral("ИП Покупатель"));
    Receipt(walk, m, QStringLiteral("Поставщики"), QStringLiteral("ООО Поставщик"),
            {{QStringLiteral("Чай"), 50, 100, 150}, {QStringLiteral("Кофе"), 40, 200, 300}});
    if (QWidget* inv = Invoice(walk, m, QStringLiteral("Покупатели"), QStringLiteral("ИП Покупатель"),
                               {{QStringLiteral("1001"), QStringLiteral("Чай"), QStringLiteral("5")},
                                {QStringLiteral("1002"), QStringLiteral("Кофе"), QStringLiteral("4")}},
                               {QStringLiteral("Кофе"), QStringLiteral("3"), QStringLiteral("320")}))
      inv->close();
    QApplication::processEvents();
    if (::testing::Test::HasFailure()) return;
    // Lists longer than the rows a grid measures before it is scrolled,
    // their widest figures last: a column fitted to its first rows cuts them.
    QElapsedTimer entering;
    entering.start();
    const LongLists lists = EnterLongLists(supplier, buyers, kLongList);
    scan.setUpMs = entering.elapsed();
    if (::testing::Test::HasFailure()) return;
    // Reports fill their table view when run: the client debts of the day
    // (the buyer owes the invoice), its table page shown.
    ClientDebts(walk, m, QStringLiteral("Покупатели"), [&](QWidget* debts) {
      auto* pages = Child<QTabWidget>(debts, QStringLiteral("PCReport"));
      auto* table = Child<QTableWidget>(debts, QStringLiteral("StGrid"));
      ASSERT_TRUE(pages && table);
      for (int i = 0; i < pages->count(); ++i)
        if (pages->tabText(i) == QStringLiteral("Табличный вид")) pages->setCurrentIndex(i);
      QApplication::processEvents();
      EXPECT_TRUE(table->isVisible()) << "no table page";
      EXPECT_GT(table->rowCount(), lists.count) << "not every buyer's debt in the table";
      const int before = scan.cells;
      ScanCutTexts(QStringLiteral("TFormDolgKl (Табличный вид)"), debts, scan);
      EXPECT_GT(scan.cells, before);
      Shot(debts, QStringLiteral("scan-TFormDolgKl-table"));
    });
    // A new document's goods list offers every card in stock, the
    // dearest last; the document is left unsaved.
    const struct {
      const char* item;
      QString window;  // its title or class
      QString cls;
    } editors[] = {{"MenuNaklad", QStringLiteral("Расходные накладные"), QStringLiteral("TFormNakl")},
                   {"MenuPrh", QStringLiteral("Приходные накладные"), QStringLiteral("TFormPrh")},
                   {"MenuVNklad", QStringLiteral("TFormVNkl"), QStringLiteral("TFormVNkl")},
                   {"MenuRePr", QStringLiteral("TFormRePr"), QStringLiteral("TFormRePr")}};
    for (const auto& [item, window, cls] : editors) {
      Trigger(m, item);
      QWidget* doc = nullptr;
      Walk::until([&] { return (doc = TopWindow(window)) != nullptr; }, 500);
      if (!doc) {
        ADD_FAILURE() << item << " did not open";
        continue;
      }
      Click(doc, QStringLiteral("BitBtnNew"));
      Child<QTabWidget>(doc, QStringLiteral("PCDoc"))->setCurrentIndex(1);
      QApplication::processEvents();
      TStGGrid* baza = Grid(doc, "StGBaza");
      EXPECT_TRUE(baza && baza->Count() > lists.count) << item << ": not every card in the goods list";
      ScanCutTexts(cls + QStringLiteral(" (goods list)"), doc, scan);
      Shot(doc, QStringLiteral("scan-goods-list-") + QString::fromLatin1(item));
      walk.boxes().answer(QStringLiteral("Выйти без сохранения документа"), MsgResult::Yes, 1);
      doc->close();
      QApplication::processEvents();
    }
    OpenEveryWindow(m, [&](const QString& cls, QWidget* w) {
      if (!w->isVisible()) return;
      ++scan.windows;
      ScanCutTexts(cls, w, scan);
      Shot(w, QStringLiteral("scan-") + cls);
      // A report fills its print and its table when run: run it once on
      // the folder's data and look at each of its pages.
      auto* run = w->findChild<QPushButton*>(QStringLiteral("ButtonWork"));
      if (!run || !run->isVisible() || !run->isEnabled()) return;
      ++scan.reports;
      const int before = walk.boxes().shown.size();
      run->click();
      QApplication::processEvents();
      // A fresh folder has no export folder, no set-up file of a report
      // ("файл спецификации") and no computed months yet: those reports
      // rightly refuse to run.
      static const QStringList setUp = {QStringLiteral("Не указана папка для экспорта"),
                                        QStringLiteral("Папка для экспорта не найдена"),
                                        QStringLiteral("Отсутствует файл спецификации"),
                                        QStringLiteral("Нет рассчитанных месяцев")};
      for (const QString& e : walk.boxes().errorsSince(before))
        if (std::none_of(setUp.begin(), setUp.end(), [&](const QString& t) { return e.contains(t); }))
          scan.failedRuns << cls + QStringLiteral(": ") + e;
      if (!w->isVisible()) return;
      auto* pages = w->findChild<QTabWidget*>(QStringLiteral("PCReport"));
      for (int i = 0; pages && i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        QApplication::processEvents();
        ScanCutTexts(cls + QStringLiteral(" (") + pages->tabText(i) + QLatin1Char(')'), w, scan);
        Shot(w, QStringLiteral("scan-%1-run-%2").arg(cls).arg(i));
      }
    });
  });
  EXPECT_EQ(rc, 0);
  return scan;
}

void ExpectNothingCut(Walk::Mode mode) {
  CutScan scan = ScanForCutTexts(mode);
  scan.cut.removeDuplicates();  // a report's own controls are looked at on each of its pages
  std::printf("cut-text scan: %d windows (%d reports run), %d grids, %d headings, %d cells, %d captions checked; %d cut; "
              "long lists entered in %lld ms\n",
              scan.windows, scan.reports, scan.grids, scan.headings, scan.cells, scan.captions,
              static_cast<int>(scan.cut.size()), static_cast<long long>(scan.setUpMs));
  QStringList wide(scan.wideBelow.begin(), scan.wideBelow.end());
  std::printf("the widest figure below row %d in: %s\n", kFitRows, qPrintable(wide.join(QLatin1Char(' '))));
  EXPECT_GT(scan.windows, 250);
  EXPECT_GT(scan.cells, 100);
  EXPECT_GT(scan.reports, 100);
  EXPECT_TRUE(scan.failedRuns.isEmpty()) << scan.failedRuns.size() << " reports failed on the folder:\n"
                                         << scan.failedRuns.join(QLatin1Char('\n')).toStdString();
  // The long lists reach the lists a person reads them in: the goods lists
  // of new documents, the client debts, the invoice journal, the stock.
  for (const char* cls : {"TFormNakl", "TFormPrh", "TFormVNkl", "TFormRePr", "TFormDolgKl", "TFormMagNkl", "TFormTovMat"})
    EXPECT_TRUE(scan.wideBelow.count(QString::fromLatin1(cls))) << cls << " shows no long list";
  EXPECT_TRUE(scan.cut.isEmpty()) << scan.cut.size() << " cut texts:\n" << scan.cut.join(QLatin1Char('\n')).toStdString();
}

}  // namespace

TEST(AcceptanceWindowScan, NoEnabledControlIsDead) {
  Walk walk(Walk::Mode::File);
  QStringList dead, blank;
  int scanned = 0;
  const int rc = walk.run([&](shell::TMainF& m) {
    scanned = OpenEveryWindow(m, [&](const QString& cls, QWidget* w) {
      dead << DeadControls(cls, w);
      blank << BlankButtons(cls, w);
    });
  });
  EXPECT_EQ(rc, 0);
  EXPECT_GT(scanned, 250);
  QStringList unexpected;
  for (const QString& d : dead)
    if (!Allowed().count(d)) unexpected << d;
  EXPECT_TRUE(unexpected.isEmpty()) << unexpected.size() << " dead controls:\n"
                                    << unexpected.join(QLatin1Char('\n')).toStdString();
  blank.removeDuplicates();
  EXPECT_TRUE(blank.isEmpty()) << blank.size() << " buttons with neither caption nor picture (\"tooltip\"):\n"
                               << blank.join(QLatin1Char('\n')).toStdString();
}

// The text views that line their columns up with blanks show a fixed-pitch
// font, whatever the settings name (their "Lucida Console" is missing here).
TEST(AcceptanceWindowScan, PrintViewsShowAFixedPitchFont) {
  const struct {
    const char* cls;
    QStringList views;
  } windows[] = {
      {"TFormPrice", {"MemoPrice", "MemoPrintBlank", "MemoPrintSel"}},
      {"TFormAccount", {"REPrint", "MemoPrintBlank"}},
      {"TFormAutoZ2018", {"MemoPrint"}},
      {"TFormNakl", {"MemoDoc", "MemoBlank"}},
      {"TFormListNk", {"MemoPrint"}},
  };
  Walk walk(Walk::Mode::File);
  QStringList wrong;
  int checked = 0;
  const int rc = walk.run([&](shell::TMainF& m) {
    EXPECT_EQ(globals().VideoFontName, "Lucida Console");  // as a new data folder has it
    shell::WindowRegistry& reg = shell::windowRegistry();
    for (const auto& w : windows) {
      const QString cls = QString::fromLatin1(w.cls);
      QPointer<QObject> o = reg.create({cls, reg.subsystem(cls), QString(), &m, {}});
      auto* win = qobject_cast<QWidget*>(o.data());
      if (!win) {
        wrong << cls + QStringLiteral(": not opened");
        continue;
      }
      win->show();  // some windows set their fonts as they are shown
      QApplication::processEvents();
      for (const QString& name : w.views) {
        auto* view = win->findChild<QPlainTextEdit*>(name);
        if (!view) {
          wrong << cls + QStringLiteral(": no ") + name;
          continue;
        }
        ++checked;
        const QFontInfo info(view->font());
        if (!info.fixedPitch()) wrong << cls + QStringLiteral(": ") + name + QStringLiteral(" in ") + info.family();
      }
      if (o) win->close();
      QApplication::processEvents();
      delete o.data();
    }
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(checked, 9);
  EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
}

// Windows of this round opened from their menu items in a program that made
// its own data folder: the signature windows and the XML and workbook order
// watchers (shown modally; looked at, then closed).
TEST(AcceptanceWindowScan, NewWindowsOpenFromTheirMenuItemsOnAFreshFolder) {
  Walk walk(Walk::Mode::File);
  QStringList opened;
  const int rc = walk.run([&](shell::TMainF& m) {
    QTimer closer;
    QString name;
    QObject::connect(&closer, &QTimer::timeout, [&] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        opened << modal->windowTitle();
        Shot(modal, QStringLiteral("fresh-") + name);
        modal->close();
      }
    });
    closer.start(10);
    for (const char* item : {"MenuAuto9x7XML", "MenuAutoBeerXML", "MenuAutoLargon", "MenuAutoLogistic"}) {
      name = QString::fromLatin1(item);
      Trigger(m, item);
      QApplication::processEvents();
    }
    closer.stop();
    for (const auto& [item, title] : {std::pair{"MenuZnak", u"Работа с системой \"Честный знак\""},
                                      std::pair{"MenuCriptoPro", u"Работа с ЭЦП"}}) {
      Trigger(m, item);
      QWidget* w = nullptr;
      Walk::until([&] { return (w = TopWindow(QString::fromUtf16(title))) != nullptr; }, 500);
      if (!w) continue;
      opened << w->windowTitle();
      Shot(w, QStringLiteral("fresh-") + QString::fromLatin1(item));
      w->close();
    }
  });
  EXPECT_EQ(rc, 0);
  const QStringList want = {"Автоматическое оформление заказов 9x7 (98) ", "Автоматическое оформление заказов ХопТорг (96) ",
                            "Автоматическое оформление заказов Ларгон (92) ",
                            "Автоматическое оформление накладных (логистика) (91) ", "Работа с системой \"Честный знак\"",
                            "Работа с ЭЦП"};
  ASSERT_EQ(opened.size(), want.size()) << opened.join('\n').toStdString();
  for (int i = 0; i < want.size(); ++i) EXPECT_TRUE(opened[i].contains(want[i])) << opened[i].toStdString();
}

// Every window at its first size, on a folder with goods, clients and
// documents of today, shows its headings, figures and captions whole.
TEST(AcceptanceWindowScan, NoTextIsCutFileMode) { ExpectNothingCut(Walk::Mode::File); }
TEST(AcceptanceWindowScan, NoTextIsCutSqlMode) { ExpectNothingCut(Walk::Mode::Sql); }
