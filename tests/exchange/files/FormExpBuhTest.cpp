// The export windows offscreen, opened from their menu rows through the
// window registry, and the editors' way into the batch.
#include <QCheckBox>
#include <QMenu>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <deque>

#include "common/ui/windows/FormFind.h"
#include "common/ui/windows/SmallDialogs.h"
#include "docs/ui/ExportBuhItems.h"
#include "exchange/files/BuhFixture.h"
#include "exchange/files/MenuRowWindow.h"
#include "exchange/files/ui/FormExpBuh7.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenuTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/upgrade/UpgradeFlatStore.h"

namespace lmw::test {

namespace {

// The directory's choice answered from a queue of codes.
class QueuedDirectory : public TFindCounterparties {
 public:
  std::deque<int32_t> codes;
  std::vector<int> views;
  QString NameKl(int32_t code) override { return lmw::NameKl(code, false); }
  bool TestKlGrup(int32_t kod, int32_t cond) override { return lmw::TestKlGrup(kod, cond); }
  int32_t ChooseCode(int view) override {
    views.push_back(view);
    if (codes.empty()) return -1;
    const int32_t c = codes.front();
    codes.pop_front();
    return c;
  }
};

// A window of a menu row, made through the registry as the menu makes it.
template <class W>
W* fromMenu(const char* item) {
  return windowOfMenuRow<W>(item);
}

QStringList infoLines(exchange::TFormExpBuh& w) {
  auto* box = dynamic_cast<TInfoBox*>(w.infoBox);
  return box ? box->REdInfo->toPlainText().split(QLatin1Char('\n')) : QStringList();
}

}  // namespace

class FormExpBuh : public BuhEnv {
 protected:
  QueuedDirectory directory;
  void SetUp() override {
    BuhEnv::SetUp();
    exchange::registerExchangeFilesWindows(shell::windowRegistry());
    SetFindCounterparties(&directory);
  }
  void TearDown() override {
    SetFindCounterparties(nullptr);
    BuhEnv::TearDown();
  }
};

INSTANTIATE_TEST_SUITE_P(Modes, FormExpBuh, ::testing::Values(false, true), modeName);

// The period window: dates, boxes, accounts chosen in the directory,
// "Выполнить" answered Yes; the information lines count what was written.
TEST_P(FormExpBuh, PeriodExportFromItsMenuRow) {
  Naklad_1 h;
  dated(h, 3, 12);
  h.setKod(1001);
  nkl(h, {{5, QStringLiteral("Чай"), 2, 150}});
  TAccountRec r;
  r.setN(4);
  r.setDocNom(4);
  r.setD(12);
  r.setM(3);
  r.setG(24);
  r.setKodI(1001);
  r.setKodP(2);
  r.setSum(300);
  money(r);

  auto* w = fromMenu<exchange::TFormExpBuh7>("MenuExpC1");
  ASSERT_NE(w, nullptr) << "the menu row opens no export window";
  w->show();
  EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral("Экспорт документов в 1С ( версия 7.x)")));
  EXPECT_EQ(w->windowTitle().startsWith(QStringLiteral("(SQL) ")), sql());
  w->EdDir->setText(out);
  w->MEDataB->setText(QStringLiteral("01.03.24"));
  w->MEDataE->setText(QStringLiteral("01.04.24"));
  w->CBoxUseNkl->setChecked(true);
  w->CBoxUseAc->setChecked(true);
  w->CBoxWorkNal->setChecked(true);
  directory.codes = {2, 3};
  w->ButShAcNal->click();
  w->ButShAc->click();
  EXPECT_EQ(w->LabShAcNal->text(), QStringLiteral("Касса"));
  EXPECT_EQ(w->LabShAc->text(), QStringLiteral("Банк"));
  EXPECT_EQ(directory.views, (std::vector<int>{1, 1}));
  boxes.rec.queueAnswer(MsgResult::Yes);
  w->ButWork->click();
  ASSERT_FALSE(boxes.rec.journal.isEmpty());
  EXPECT_EQ(boxes.rec.journal[0].text, QStringLiteral("Начать перенос документов ?"));
  const QStringList info = infoLines(*w);
  EXPECT_TRUE(info.contains(QStringLiteral("Всего расходных накладных 1"))) << info.join('|').toStdString();
  EXPECT_TRUE(info.contains(QStringLiteral("Всего приходов нал 1")));
  EXPECT_EQ(lines(QStringLiteral("1sb2007.txt")),
            (QStringList{QStringLiteral("РТ;12.03.24;3-3;1001;ООО Ромашка;0;"),
                         QStringLiteral("Т;5;Чай;шт;2.00;150.00;20;50.00;;"),
                         QStringLiteral("НЛ;12.03.24;4;1001;ООО Ромашка;ПРХ;300.00;7701234567;770101001;")}));
  // Opened by its button afterwards, the window shows the counts only.
  w->ButInfo->click();
  EXPECT_TRUE(infoLines(*w).contains(QStringLiteral("         Всего документов 1")));
  w->close();
}

// A run whose folder cannot be written ends with the error named, the store
// lock released and the working folders back from the copy.
TEST_P(FormExpBuh, FailedRunReleasesLockAndCopy) {
  Naklad_1 h;
  dated(h, 3, 12);
  h.setKod(1001);
  nkl(h, {{5, QStringLiteral("Чай"), 2, 150}});
  WriteCurrentFormatVersion();
  const QString copy = folder.tmp.path() + QStringLiteral("/copy");
  QDir().mkpath(copy + QStringLiteral("/dat"));
  QDir().mkpath(copy + QStringLiteral("/COMMON"));
  for (const char* sub : {"/dat/", "/COMMON/"})
    for (const QString& f : QDir(globals().DirBase + QLatin1String(sub)).entryList(QDir::Files))
      QFile::copy(globals().DirBase + QLatin1String(sub) + f, copy + QLatin1String(sub) + f);
  globals().DirRCopy = copy;
  globals().CommonDirCopy = copy + QStringLiteral("/COMMON");
  const QString base = globals().DirBase;
  auto* w = fromMenu<exchange::TFormExpBuh7>("MenuExpC1");
  ASSERT_NE(w, nullptr);
  w->EdDir->setText(folder.tmp.path() + QStringLiteral("/нет такой папки"));
  w->MEDataB->setText(QStringLiteral("01.03.24"));
  w->MEDataE->setText(QStringLiteral("01.04.24"));
  w->CBoxUseNkl->setChecked(true);
  boxes.rec.queueAnswer(MsgResult::Yes);  // start
  boxes.rec.queueAnswer(MsgResult::Yes);  // the copy
  w->ButWork->click();
  EXPECT_FALSE(flatStoreLockHeld());
  EXPECT_EQ(globals().DirBase, base);
  ASSERT_FALSE(boxes.rec.journal.isEmpty());
  EXPECT_EQ(boxes.rec.journal.last().icon, MsgIcon::Error);
  EXPECT_TRUE(boxes.rec.journal.last().text.contains(QStringLiteral("нет такой папки")))
      << boxes.rec.journal.last().text.toStdString();
  if (!sql()) {
    bool asked = false;
    for (const MsgRequest& m : boxes.rec.journal) asked |= m.text == QStringLiteral("Переключиться на копию базы данных ?");
    EXPECT_TRUE(asked);
  }
  delete w;
}

// The editors' batch: a new one when the window is made, the documents in
// the order added (also with the window open), kept when it is closed and
// opened again, emptied by "Подготовка экспорта в 1С"; "Выполнить" copies it.
TEST_P(FormExpBuh, SelectedDocumentsBatch) {
  for (int n : {41, 42, 43}) {
    Naklad_1 h;
    dated(h, n, 5);
    h.setKod(1001);
    nkl(h, {{double(n), QStringLiteral("Товар %1").arg(n), 1, 10, 20, 0, 8}});
  }
  Prihod_1 p;
  dated(p, 7, 6);
  p.setK_p(1002);
  prh(p, {{9, QStringLiteral("Сыр"), 4, 0, 10, 100}});
  Vdok_1 v;
  dated(v, 8, 7);
  v.setHi(1);
  v.setHp(2);
  vnk(v, {{10, QStringLiteral("Мёд"), 1, 50, 20, 40}});
  // A batch left by an earlier run of the program.
  writeFile(globals().DirTemp + QStringLiteral("/1sb2007.txt"), QByteArray("old\r\n"));

  QWidget editor;
  DocExportBuh(&editor, "MoveNklTemp", {42, 0});
  auto* w = qobject_cast<exchange::TFormExpBuhSel7*>(shell::windowRegistry().current(QStringLiteral("TFormExpBuhSel7")));
  ASSERT_NE(w, nullptr);
  w->show();
  DocExportBuh(&editor, "MoveNklTemp", {41, 1});  // at accounting prices
  w->close();
  EXPECT_FALSE(w->isVisible());
  DocExportBuh(&editor, "MoveNklTemp", {43, 0});
  DocExportBuh(&editor, "MovePrhTemp", {7});
  DocExportBuh(&editor, "MoveVnkTemp", {8});
  EXPECT_EQ(shell::windowRegistry().current(QStringLiteral("TFormExpBuhSel7")), w);
  QStringList heads;
  for (const QString& l : lines(QStringLiteral("1sb2007.txt"), globals().DirTemp))
    if (!l.startsWith(QStringLiteral("Т;"))) heads << l.section(QLatin1Char(';'), 0, 2);
  EXPECT_EQ(heads, (QStringList{QStringLiteral("РТ;05.03.24;3-42"), QStringLiteral("РТ;05.03.24;3-41"),
                                QStringLiteral("РТ;05.03.24;3-43"), QStringLiteral("ПТ;06.03.24;3-7"),
                                QStringLiteral("ВПТ;07.03.24;V3-8")}));
  // The accounting price goes to the block lines, the document price elsewhere.
  const QStringList block = lines(QStringLiteral("1sbtrans.txt"), globals().DirTemp);
  EXPECT_TRUE(block.contains(QStringLiteral("Товар 41!!1.00!!8.00!!8.00!!1.33!!0.00!!20.00!!!!")));
  int done = 0;
  for (const MsgRequest& m : boxes.rec.journal) done += m.text == QStringLiteral("Экспорт документа в 1С завершен.");
  EXPECT_EQ(done, 5);

  w->EdDir->setText(out);
  boxes.rec.queueAnswer(MsgResult::Yes);
  w->ButWork->click();
  EXPECT_EQ(readFile(out + QStringLiteral("/1sb2007.txt")), readFile(globals().DirTemp + QStringLiteral("/1sb2007.txt")));
  EXPECT_FALSE(QFile::exists(out + QStringLiteral("/1sb2013.txt")));
  EXPECT_TRUE(infoLines(*w).contains(QStringLiteral("         Всего документов 5")));
  const QJsonObject parsed = parse(out);
  EXPECT_EQ(parsed[QStringLiteral("1sbtrans.txt")].toArray().size(), 5);

  MenuInitExportBuhClick(&editor);
  EXPECT_EQ(readFile(globals().DirTemp + QStringLiteral("/1sb2007.txt")), QByteArray());
  EXPECT_EQ(boxes.rec.journal.last().text, QStringLiteral("Подготовка экспорта в 1С завершена."));
}

// The editors' items follow the switch of the modification.
TEST_P(FormExpBuh, EditorItemsFollowTheSwitch) {
  for (bool on : {false, true}) {
    globals().UseWeb1C = on;
    QWidget editor;
    QMenu menu;
    AddExportBuhItems(&menu, &editor, "MovePrhTemp", [] { return QList<int>{7}; });
    int visible = 0;
    for (QAction* a : menu.actions()) visible += a->isVisible() && !a->isSeparator();
    EXPECT_EQ(visible, on ? 2 : 0);
  }
}

}  // namespace lmw::test
