// The directory window's export, handheld, GPS and service items: which are
// offered, and their main paths through the window (the print list into the
// text editor, the workbook read back by openpyxl, the map button, the
// coordinate fields, the service commands closing or keeping the window).
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "base/messages/FileDialog.h"
#include "ClientsFixture.h"
#include "KlExportFixture.h"
#include "clients/KlGps.h"
#include "clients/KlientTerms.h"
#include "clients/ui/FormGradCalc.h"
#include "clients/ui/FormKlient.h"
#include "clients/ui/FormKlientExport.h"
#include "model/journals/OperList.h"
#include "platform/office/Handover.h"
#include "platform/proc/Launcher.h"
#include "shell/WindowRegistry.h"

using namespace lmw;

namespace {

// The text editor the print list opens: records the file it was given.
QStringList g_editorFiles;

class KlExportMenu : public KlExportFolder {
 protected:
  // Tests queue the chosen paths before triggering a command; each file dialog takes the next one,
  // and the journal keeps its caption, filter and start folder.
  ScopedFileDialogRecorder files;
  // Member initialisers run before SetUp, so this holds the source as it was before a test
  // replaced it.
  std::function<GpsSettings()> savedGps = klGpsSettingsSource();
  std::vector<bool> savedExportColumns = ExportParams();  // the columns window's OK sets them
  office::ScopedJournalLauncher handed;

  void SetUp() override {
    KlExportFolder::SetUp();
    operList().Clear();
    g_editorFiles.clear();
    // The registry outlives a single test, so the window is added once. Its factory captures
    // nothing from the fixture and writes to a file-level list, so it stays valid after this
    // object is gone.
    if (!shell::windowRegistry().has(QStringLiteral("TEditForm")))
      shell::windowRegistry().add(QStringLiteral("TEditForm"), 15, [](QObject*, const QVariantList& a) -> QObject* {
        g_editorFiles << a.value(0).toString();
        auto* d = new QDialog;
        d->setAttribute(Qt::WA_DeleteOnClose);
        // The accept is posted rather than called, so it runs when events are next processed and
        // the editor closes without a user. Passing d as context drops the call if the dialog is
        // destroyed first.
        QTimer::singleShot(0, d, &QDialog::accept);
        return d;
      });
  }
  void TearDown() override {
    // The fixture's own globals go back first; the base then uninstalls the directory and restores
    // the handheld file asker.
    klGpsSettingsSource() = savedGps;
    ExportParams() = savedExportColumns;
    operList().Clear();
    globals().CurOperCode = 0;
    KlExportFolder::TearDown();
  }
  void login(std::initializer_list<int> rights) { LoginWithDopRights(rights); }
  // Finds a command by its visible caption, so the texts in the tests must follow the menu's
  // spelling, double spaces included.
  QAction* item(TFormKlient& w, const char* text) {
    QAction* a = KlExportAction(&w, QString::fromUtf8(text));
    EXPECT_NE(a, nullptr) << text;
    return a;
  }
  // Brings the window to a view and group and makes the first row current, since several commands
  // act on the current client. An empty list is left without a selected cell.
  void open(TFormKlient& w, int view, int32_t gr) {
    w.setGrKod(gr);
    w.SetVideoType(view);
    // show() does nothing on a window already visible, so a second open() in the same test calls
    // FormShow itself to reload the rows.
    if (w.isVisible())
      w.FormShow();
    else
      w.show();
    if (w.StGVideo->rowCount() > 0) w.StGVideo->setCurrentCell(0, 1);
  }
  // The cells of the first sheet of a workbook: rows of [value, type].
  static QJsonArray cells(const QString& xlsx) {
    // Result is indexed [row][column], then [0] for the value and [1] for openpyxl's type letter,
    // where "s" is text. Reading with a separate library checks the file itself rather than the
    // exporter's view of it.
    return test::runPythonJson(QStringLiteral("import json,sys,openpyxl\n"
                                              "ws=openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                                              "print(json.dumps([[[c.value,c.data_type] for c in r] "
                                              "for r in ws.iter_rows()]))\n"),
                               {xlsx})
        .array();
  }
};

}  // namespace

// Runs one window per table row and compares which items it offers. The rows differ from the first
// in few settings: tree mode adds the lift item for clients but takes the copy item from groups,
// and without handhelds both send and add go.
TEST_F(KlExportMenu, ItemsFollowViewRightsAndSettings) {
  // The fields up to cd are the settings to apply; the rest are the expected results, all
  // visibility except delNilOn, which is whether the delete item is enabled.
  struct Case {
    const char* what;
    int view;
    bool r52, videoS, ppc, tree, cd;
    bool print, excel, delim, send, add, setAll, copy, lift, delNil, delNilOn;
  };
  const Case cases[] = {
      {"clients, right 52, admin", 2, true, false, true, false, false, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1},
      {"clients without right 52", 2, false, false, true, false, false, 0, 0, 0, 1, 1, 1, 0, 0, 1, 1},
      {"clients, not admin", 2, true, true, true, false, false, 1, 1, 1, 1, 1, 0, 0, 0, 1, 1},
      {"clients, tree", 2, true, false, true, true, false, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1},
      {"clients, read-only key", 2, true, false, true, false, true, 1, 1, 1, 1, 1, 1, 0, 0, 1, 0},
      {"groups", 3, true, false, true, false, false, 0, 1, 1, 1, 1, 0, 1, 0, 0, 0},
      {"groups, tree", 3, true, false, true, true, false, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0},
      {"organisations", 4, true, false, true, false, false, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0},
      {"no handhelds", 2, true, false, false, false, false, 1, 1, 1, 0, 0, 1, 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rights of the previous case are dropped before the next login, so a case without right 52
    // does not inherit it.
    operList().Clear();
    login(c.r52 ? std::initializer_list<int>{52} : std::initializer_list<int>{});
    globals().FlagVideoS = c.videoS;
    globals().WorkPPC = c.ppc;
    globals().UseTreeK = c.tree;
    globals().FlagCD = c.cd;
    // Created after the globals are set, and anew for each case, so no state passes between cases.
    TFormKlient w;
    w.SetVideoType(c.view);
    // The menu is never popped up here; emitting its signal by hand runs the update that popping
    // it up would run.
    Q_EMIT w.PMList->aboutToShow();
    EXPECT_EQ(item(w, "Печать списка")->isVisible(), c.print);
    EXPECT_EQ(item(w, "Экспорт в Excel")->isVisible(), c.excel);
    // The plain text export follows the same flag as the workbook, while the two delimited exports
    // below share delim.
    EXPECT_EQ(item(w, "Экспорт в текстовый файл")->isVisible(), c.excel);
    EXPECT_EQ(item(w, "Экспорт в текстовый файл (1С)")->isVisible(), c.delim);
    EXPECT_EQ(item(w, "Экспорт в текстовай файл с разделителями (группа)")->isVisible(), c.delim);
    EXPECT_EQ(item(w, "Отправить на КПК")->isVisible(), c.send);
    EXPECT_EQ(item(w, "Добавить на КПК")->isVisible(), c.add);
    EXPECT_EQ(item(w, "Установить канал сбыта на всех клиентах")->isVisible(), c.setAll);
    EXPECT_EQ(item(w, "Копировать группу клиентов")->isVisible(), c.copy);
    EXPECT_EQ(item(w, "Переместить группу клиентов на верхний уровень")->isVisible(), c.lift);
    EXPECT_EQ(item(w, "Удалить неиспользуемых клиентов")->isVisible(), c.delNil);
    // With the read-only key the item stays visible but disabled, so visibility and enabling are
    // checked apart.
    EXPECT_EQ(item(w, "Удалить неиспользуемых клиентов")->isEnabled(), c.delNilOn);
    // These three are expected in all cases, even without right 52 or handhelds.
    EXPECT_TRUE(item(w, "Отправить координаты на сервер GPS")->isVisible());
    EXPECT_TRUE(item(w, "Обновление  из текстового файла")->isVisible());
    EXPECT_TRUE(item(w, "Отправить на КПК (для экспедитора)")->isVisible());
  }
  // The last row already leaves both off; the reset keeps later tests unaffected if a row is added
  // after it.
  globals().FlagCD = false;
  globals().UseTreeK = false;
}

TEST_F(KlExportMenu, PrintListOpensTheWrittenFileInTheTextEditorOnlyWithAGroupOpen) {
  TFormKlient w;
  open(w, 3, -1);
  item(w, "Печать списка")->trigger();
  // In the groups view with no group open the command must write nothing for the editor to show.
  EXPECT_TRUE(g_editorFiles.isEmpty());
  open(w, 2, 102);
  item(w, "Печать списка")->trigger();
  ASSERT_EQ(g_editorFiles, QStringList{temp(QStringLiteral("klient.txt"))});
  EXPECT_TRUE(readCp1251(g_editorFiles[0]).contains(QStringLiteral("|   1|ИП Петров")));
}

TEST_F(KlExportMenu, TextExportsWriteTheChosenFileAndTheAccountingOneIsRefusedInSqlMode) {
  const QString out = folder.tmp.path() + QStringLiteral("/out.txt");
  // One answer for each of the three exports that ask for a file; the refused one at the end needs
  // none.
  for (int i = 0; i < 3; ++i) files.rec.queueFile(out);
  TFormKlient w;
  open(w, 2, 102);
  item(w, "Экспорт в текстовай файл с разделителями (группа)")->trigger();
  // Compared at once, because the next exports write to the same path.
  EXPECT_EQ(readCp1251(out), golden(QStringLiteral("delim_group.txt")));
  item(w, "Экспорт в текстовый файл")->trigger();
  item(w, "Экспорт в текстовай файл с разделителями (весь список)")->trigger();
  QStringList proposed;
  // The starts are the paths the dialogs proposed, so the names differ although the same answer
  // was given each time.
  for (const QString& s : files.rec.starts()) {
    EXPECT_TRUE(QFileInfo(s).isAbsolute()) << s.toStdString();  // in the export folder
    proposed << QFileInfo(s).fileName();
  }
  EXPECT_EQ(proposed, (QStringList{"Список клиентов (группа 102).txt", "Список клиентов.txt",
                                   "Список клиентов (полный).txt"}));
  // SQL mode is switched on just around the command; the window's rows were loaded in file mode.
  globals().FlagSQL = true;
  item(w, "Экспорт в текстовый файл (1С)")->trigger();
  globals().FlagSQL = false;
  // Still three dialogs: the refusal comes before a file is asked for.
  EXPECT_EQ(files.rec.journal.size(), 3);
  EXPECT_TRUE(shown(QStringLiteral("В данной версии программы операция не поддерживается !")));
}

TEST_F(KlExportMenu, WorkbookHasFourColumnsByDefaultAndTextCellsForTheAccountNumbers) {
  TFormKlient w;
  open(w, 2, 101);
  // Must be set up before the trigger, which does not return until the modal columns window is
  // closed.
  onModal([](QWidget* d) {
    auto* p = dynamic_cast<TFormSetParam*>(d);
    ASSERT_NE(p, nullptr);
    p->ButOkClick();
  });
  item(w, "Экспорт в Excel")->trigger();
  ASSERT_EQ(handed.journal.opened.size(), 1);
  QJsonArray rows = cells(handed.journal.opened[0]);
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0].toArray().size(), 4);
  // The client code is a JSON number here, unlike the account numbers checked as text below.
  EXPECT_EQ(rows[0].toArray()[0].toArray()[0].toInt(), 1001);  // from row 1, no heading
  EXPECT_EQ(rows[0].toArray()[1].toArray()[0].toString(), "ООО Ромашка");
  EXPECT_EQ(rows[0].toArray()[3].toArray()[0].toString(), "+7 495 123-45-67");

  // Every column.
  onModal([](QWidget* d) {
    auto* p = dynamic_cast<TFormSetParam*>(d);
    ASSERT_NE(p, nullptr);
    // Ticking all the boxes widens the sheet from 4 columns to 22.
    for (int i = 0; i < p->CLBox->count(); ++i) p->CLBox->item(i)->setCheckState(Qt::Checked);
    p->ButOkClick();
  });
  item(w, "Экспорт в Excel")->trigger();
  ASSERT_EQ(handed.journal.opened.size(), 2);
  rows = cells(handed.journal.opened[1]);
  ASSERT_EQ(rows.size(), 3);
  const QJsonArray r = rows[0].toArray();
  ASSERT_EQ(r.size(), 22);
  auto cell = [&r](int c) { return r[c].toArray(); };
  EXPECT_EQ(cell(9)[0].toString(), "044525225");  // БИК, leading zero kept
  EXPECT_EQ(cell(9)[1].toString(), "s");
  // Twenty digits are more than a double can hold exactly, so a numeric cell would lose the last
  // ones.
  EXPECT_EQ(cell(7)[0].toString(), "40702810000000000001");
  EXPECT_EQ(cell(7)[1].toString(), "s");
  EXPECT_EQ(cell(12)[0].toString(), "7701234567");
  EXPECT_EQ(cell(12)[1].toString(), "s");
  EXPECT_EQ(cell(17)[0].toString(), "55.751244,37.618423");
  // The trailing space is part of the exported value.
  EXPECT_EQ(cell(21)[0].toString(), "Пн Ср Пт ");
  EXPECT_EQ(cell(20)[0].toString(), "Д-17");

  // Closed without "Продолжить": nothing.
  onModal([](QWidget* d) { static_cast<QDialog*>(d)->reject(); });
  item(w, "Экспорт в Excel")->trigger();
  // The count stays at 2, so a rejected columns window hands over no workbook.
  EXPECT_EQ(handed.journal.opened.size(), 2);
}

TEST_F(KlExportMenu, MapButtonHandsTheLauncherThePoint) {
  proc::ScopedJournalLauncher launch;
  klGpsSettingsSource() = [] {
    GpsSettings s;
    s.MapPage = QStringLiteral("http://gps.test/map.php");
    return s;
  };
  TFormKlient w;
  open(w, 2, 101);
  QPushButton* b = KlMapButton(&w);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->objectName(), "SBMap");
  w.Ed_gN->setText(QStringLiteral("55.5"));
  // A zero coordinate counts as no point: the click must launch nothing.
  w.Ed_gE->setText(QStringLiteral("0"));
  b->click();
  EXPECT_TRUE(launch.journal.journal.isEmpty());
  // The spaces around the number must not reach the address, which ends in lon=37.2.
  w.Ed_gE->setText(QStringLiteral(" 37.2 "));
  b->click();
  ASSERT_EQ(launch.journal.journal.size(), 1);
  EXPECT_EQ(launch.journal.journal[0].kind, "open");
  EXPECT_EQ(launch.journal.journal[0].path, "http://gps.test/map.php?lat=55.5&lon=37.2");
}

TEST_F(KlExportMenu, CoordinateFieldsTakeTheSeparatorAndTheLastKmlPlacemark) {
  TFormKlient w;
  open(w, 2, 101);
  // The fields are changed in edit mode, which the save at the end of the test completes.
  w.ButtonEditClick();
  w.Ed_gN->clear();
  // Sent as key events, not setText, so that the field's handling of a typed comma is exercised.
  QTest::keyClicks(w.Ed_gN, QStringLiteral("55,75"));
  EXPECT_EQ(w.Ed_gN->text(), "55.75");
  const QString kml = folder.tmp.path() + QStringLiteral("/two.kml");
  test::writeFile(kml,
                  "<kml><Placemark><LookAt><longitude>37.1</longitude><latitude>55.1</latitude></LookAt></Placemark>\n"
                  "<Placemark><LookAt><longitude>37.2</longitude><latitude>55.2</latitude></LookAt></Placemark></kml>\n");
  files.rec.queueFile(kml);
  item(w, "Загрузить из файла KML")->trigger();
  ASSERT_EQ(files.rec.journal.size(), 1);
  EXPECT_EQ(files.rec.journal[0].caption, "Выбор файла координат");
  EXPECT_EQ(files.rec.journal[0].filter, "файлы Google (*.kml);;все файлы (*)");
  // The file's second placemark wins over 55.1 and 37.1, and also replaces the 55.75 typed before.
  EXPECT_EQ(w.Ed_gN->text(), "55.2");
  EXPECT_EQ(w.Ed_gE->text(), "37.2");
  w.ButtonSaveClick();
  // The card is read again from the client file, which proves the save and not just the fields.
  EXPECT_DOUBLE_EQ(client(1001).gN(), 55.2);
  EXPECT_DOUBLE_EQ(client(1001).gE(), 37.2);
}

TEST_F(KlExportMenu, ServiceCommandsCloseTheWindowWhenDoneAndRightsOnAnEmptySqlListKeepItOpen) {
  TFormKlient w;
  open(w, 2, 101);
  // The answer to the confirmation has to be queued before the trigger, since the question is
  // asked inside it.
  msgs.rec.queueAnswer(MsgResult::Yes);
  item(w, "Установить менеджера на всех клиентах")->trigger();
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(shown(QStringLiteral("Операция успешно завершена.")));
  // Client 1001 is the current row, so the change on 1002 shows the command reached the rest of
  // the group.
  EXPECT_EQ(client(1002).MCode(), 3);

  // SQL mode, a group without clients: the question, then nothing.
  open(w, 2, 103);
  ASSERT_EQ(w.StGVideo->rowCount(), 0);
  // Clears the earlier messages, so the count of one below covers the new question alone.
  msgs.rec.clear();
  msgs.rec.queueAnswer(MsgResult::Yes);
  globals().FlagSQL = true;
  item(w, "Установить права доступа на всех клиентах")->trigger();
  globals().FlagSQL = false;
  ASSERT_EQ(msgs.rec.journal.size(), 1);
  EXPECT_EQ(msgs.rec.journal[0].text, "Установить права доступа текущего клиента на всех клиентах группы ?");
  EXPECT_TRUE(w.isVisible());

  // Copying a group unchecks the automatic refresh and closes.
  open(w, 3, -1);
  // Checked first, as otherwise the unchecked state after the copy would prove nothing.
  ASSERT_TRUE(w.MenuAutoRefresh->isChecked());
  msgs.rec.queueAnswer(MsgResult::Yes);
  item(w, "Копировать группу клиентов")->trigger();
  EXPECT_FALSE(w.MenuAutoRefresh->isChecked());
  EXPECT_FALSE(w.isVisible());

  // Unused clients: the window stays open.
  globals().KodDelGrK = 150;
  open(w, 2, 102);
  item(w, "Удалить неиспользуемых клиентов")->trigger();
  EXPECT_TRUE(w.isVisible());
  // The unused client keeps its card and is moved to the group set in KodDelGrK, 150.
  EXPECT_EQ(client(1003).GrKod(), 150);
}

TEST_F(KlExportMenu, AdditionalInformationFromATextFileStartsInTheExportFolderAndCloses) {
  const QString path = folder.tmp.path() + QStringLiteral("/upd.txt");
  // Each line is a client code, a semicolon and the text, which for 1005 ends up in Prim3.
  test::writeFile(path, cp::toCp1251(QStringLiteral("1005;текст\r\n900;x\r\n")));
  files.rec.queueFile(path);
  globals().DirExport = folder.tmp.path() + QStringLiteral("/exp");
  TFormKlient w;
  open(w, 2, 101);
  item(w, "Обновление  из текстового файла")->trigger();
  ASSERT_EQ(files.rec.journal.size(), 1);
  EXPECT_EQ(files.rec.journal[0].caption, "Выбор текстового файла");
  EXPECT_EQ(files.rec.journal[0].start, globals().DirExport);
  EXPECT_EQ(client(1005).Prim3(), "текст");
  EXPECT_FALSE(w.isVisible());
}

TEST_F(KlExportMenu, HandheldItemsSendTheOpenGroup) {
  // The fixture's file asker returns this path; an empty one would mean the dialog was cancelled.
  mobTarget = folder.tmp.path() + QStringLiteral("/k.zz");
  TFormKlient w;
  open(w, 2, 102);
  item(w, "Отправить на КПК")->trigger();
  ASSERT_TRUE(QFile::exists(mobTarget));
  // One row, for the single client of group 102.
  EXPECT_EQ(readDataSet(mobTarget).size(), 1);
}

TEST_F(KlExportMenu, LoadedClientsAreShownWithTheLastRowCurrentOrTheFirstInNameOrder) {
  globals().FlagMaster = true;
  const QString base = folder.tmp.path();
  // The layout lies beside the data under the same base name: the name takes positions 1 to 10 and
  // the group code 11 to 13. "АНАНЬЕВ" has 7 letters, so 3 spaces pad it before 101.
  test::writeFile(base + "/kl.ini", "[name]\r\nPos=1\r\nLength=10\r\n[GrKod]\r\nPos=11\r\nLength=3\r\n");
  test::writeFile(base + "/kl.txt", cp::toCp1251(QStringLiteral("АНАНЬЕВ   101\r\n")));
  // Queued twice, because the same file is loaded once in each row order.
  files.rec.queueFile(base + "/kl.txt");
  files.rec.queueFile(base + "/kl.txt");
  TFormKlient w;
  open(w, 2, 101);
  w.MenuLoadFileClick();
  EXPECT_EQ(w.StGVideo->currentRow(), w.StGVideo->rowCount() - 1);
  // More than one row is needed, or the last row and the first would be the same and the two
  // checks could not differ.
  EXPECT_GT(w.StGVideo->currentRow(), 0);
  // With name order on, the loaded "АНАНЬЕВ" sorts ahead of the group's other clients, so row 0
  // becomes current.
  w.CBoxLiter->setChecked(true);
  w.MenuLoadFileClick();
  EXPECT_EQ(w.StGVideo->currentRow(), 0);
  globals().FlagMaster = false;
}
