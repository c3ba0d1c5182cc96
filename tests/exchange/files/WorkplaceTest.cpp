// The workplace exchange between two file-mode databases numbered 2 and 1:
// stores written by tests/reports/fixture/store.py, sets and stores read
// back by fixtures/wpread.py.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <cstring>
#include <map>
#include <vector>

#include "MenuRowWindow.h"
#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "clients/KlientDir.h"
#include "common/ui/windows/SmallDialogs.h"
#include "base/Dates.h"
#include "platform/fs/WriteSteps.h"
#include "store/records/RecordsDocs.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"
#include "exchange/files/ui/FormEditSinhroKl.h"
#include "exchange/files/ui/FormIEZ.h"
#include "exchange/files/ui/FormPortalV.h"
#include "exchange/files/workplace/Virtual.h"
#include <QDateEdit>
#include <QTabWidget>
#include "exchange/files/ui/FormWorkplace.h"
#include "exchange/files/workplace/Workplace.h"
#include "platform/sys/Clock.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenuTable.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/lock/FlatLockBackend.h"
#include "exchange/files/FakeRestore.h"
#include "support/OtherStation.h"
#include "support/ProcIo.h"
#include "support/TestUtil.h"
#include "support/ScopedKlientDir.h"

namespace lmw::test {

namespace {

QByteArray runPy(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), args);
  if (!p.waitForFinished(60000) || p.exitCode() != 0) {
    ADD_FAILURE() << "python: " << p.readAllStandardError().toStdString();
    return {};
  }
  return p.readAllStandardOutput();
}

QJsonObject line(double nn, double kol = 1, int pst = 0) {
  return {{"nn", nn}, {"kol", kol}, {"pst", pst}, {"name", QStringLiteral("Товар %1").arg(nn)}, {"cz", 10}, {"cbut", 7}};
}

QJsonObject invoice(int n, int kod, const QJsonArray& lines, int d = 5, int m = 3, bool f2 = true) {
  return {{"n", n}, {"kod", kod}, {"d", d}, {"m", m}, {"g", 24}, {"f2", f2}, {"lines", lines}};
}

QJsonArray ints(std::initializer_list<int> l) {
  QJsonArray a;
  for (int v : l) a.append(v);
  return a;
}

QList<int> numbers(const QJsonArray& docs) {
  QList<int> out;
  for (const auto& d : docs) out << d.toObject()[QStringLiteral("n")].toInt();
  return out;
}

template <class W>
W* wpFromMenu(const char* item) {
  return windowOfMenuRow<W>(item);
}

// With LMW_SHOTS set, the window as it stands into that folder (to be
// looked at under a real display).
void shot(QWidget* w, const char* name) {
  const QString dir = qEnvironmentVariable("LMW_SHOTS");
  if (dir.isEmpty() || !w) return;
  w->show();
  w->adjustSize();
  w->grab().save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

}  // namespace

class Workplace : public ::testing::Test {
 protected:
  QTemporaryDir tmp;
  ScopedGlobals keep;
  ScopedRecordingPresenter boxes;
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 20), QTime(10, 0, 5))};
  QString db1, db2, set;
  TKlientDir dir;

  void SetUp() override {
    db1 = tmp.path() + QStringLiteral("/one");
    db2 = tmp.path() + QStringLiteral("/two");
    set = tmp.path() + QStringLiteral("/set");
    QDir().mkpath(set);
    QDir().mkpath(tmp.path() + QStringLiteral("/temp"));
    for (const QString& b : {db1, db2}) {
      QDir().mkpath(b + QStringLiteral("/dat"));
      QDir().mkpath(b + QStringLiteral("/COMMON"));
      QDir().mkpath(b + QStringLiteral("/FAST"));
      writeFile(b + QStringLiteral("/dat/blockf.dat"), QByteArray());
      writeFile(b + QStringLiteral("/dat/binfo.dat"), QByteArray());
    }
    globals().FlagSQL = false;
    globals().DirTemp = tmp.path() + QStringLiteral("/temp");
    exchange::registerWorkplaceWindows(shell::windowRegistry());
  }
  void TearDown() override {
    test::uninstallKlientDir();
    AssignFileNames();
  }

  // A store from a description: every document kind and the exchange's
  // own files, version 7 unless said.
  void store(const QString& base, int numwp, QJsonObject desc) {
    desc[QStringLiteral("whole")] = true;
    desc[QStringLiteral("numwp")] = numwp;
    if (!desc.contains(QStringLiteral("version"))) desc[QStringLiteral("version")] = 7;
    if (!desc.contains(QStringLiteral("l_nn"))) desc[QStringLiteral("l_nn")] = 500;
    for (const char* k : {"dcodekl", "dcodenn", "payments"})
      if (!desc.contains(QLatin1String(k))) desc[QLatin1String(k)] = QJsonArray();
    if (!desc.contains(QStringLiteral("klient_dir")))
      desc[QStringLiteral("klient_dir")] = QJsonArray{QJsonObject{{"kod", 1001}, {"name", "БЕЗ ИМЕНИ"}}};
    const QString json = tmp.path() + QStringLiteral("/desc.json");
    writeFile(json, QJsonDocument(desc).toJson());
    runPy({fixturePath(QStringLiteral("reports/fixture/store.py")), base, json});
  }
  // Works on the database of that folder from now on.
  void use(const QString& base) {
    Globals& g = globals();
    g.DirBase = base;
    g.DirCommon = base + QStringLiteral("/COMMON");
    AssignFileNames();
    TypedFile<StoreInt32> f(fileTable().numwp);
    f.open();
    g.DBNumber = f.read(0).value();
    f.close();
    test::uninstallKlientDir();
    dir.Init();
    SetKlientDir(&dir);
  }
  QJsonObject read(const QString& folder, bool flat = false) {
    QStringList args{fixturePath(QStringLiteral("exchange/files/fixtures/wpread.py")), folder};
    if (flat) args << QStringLiteral("flat");
    return QJsonDocument::fromJson(runPy(args)).object();
  }
  exchange::TIECond period(bool nkl = true) {
    exchange::TIECond c;
    c.UseNkl = nkl;
    c.DtB = EncodeDateSafe(1, 3, 24);
    c.DtE = EncodeDateSafe(1, 4, 24);
    c.Dir = set;
    return c;
  }
  // Database 2 exports its invoices of March into the set.
  void exportFromTwo(const QJsonArray& invoices, const QJsonArray& dcodekl = {}, const QJsonArray& klients = {}) {
    QJsonArray dirs{QJsonObject{{"kod", 1001}, {"name", "БЕЗ ИМЕНИ"}}};
    for (const auto& k : klients) dirs.append(k);
    store(db2, 2, {{"invoices", invoices}, {"dcodekl", dcodekl}, {"klient_dir", dirs}});
    use(db2);
    exchange::ExportWorkplaceSet(period());
  }
  QStringList texts() const {
    QStringList out;
    for (const MsgRequest& r : boxes.rec.journal) out << r.text;
    return out;
  }
};

// The set: sixteen files, headers rebased, the placeholder line copied,
// money numbered from 0, the directory record for record; documents with
// number 0, without the complete mark or outside the period stay out.
TEST_F(Workplace, ExportFromItsMenuRow) {
  QJsonArray inv{invoice(0, 1002, {line(1)}), invoice(1, 1002, {line(10.02, 2), line(20, 3)}),
                 invoice(3, 1002, {line(1)}, 5, 3, false), invoice(4, 1002, {line(1)}, 1, 4),
                 invoice(7, 1003, QJsonArray())};
  QJsonArray pays{QJsonObject{{"n", 5}, {"d", 6}, {"m", 3}, {"g", 24}, {"kodi", 1002}},
                  QJsonObject{{"n", 0}, {"d", 6}, {"m", 3}, {"g", 24}},
                  QJsonObject{{"n", 6}, {"d", 7}, {"m", 3}, {"g", 24}, {"kodp", 1003}}};
  QJsonArray dirs{QJsonObject{{"kod", 1001}, {"name", "БЕЗ ИМЕНИ"}}, QJsonObject{{"kod", 1002}, {"name", "Альфа"}}};
  store(db2, 2,
        {{"invoices", inv}, {"payments", pays}, {"klient_dir", dirs},
         {"dcodekl", QJsonArray{ints({1, 1500, 2100})}}, {"dcodenn", QJsonArray{QJsonArray{QJsonValue(1), QJsonValue(3.5), QJsonValue(7.02)}}}});
  use(db2);
  {
    QFile v(fileTable().version.path);
    ASSERT_TRUE(v.open(QIODevice::ReadWrite));
    v.setFileTime(QDateTime(QDate(2023, 1, 2), QTime(3, 4, 5)), QFileDevice::FileModificationTime);
  }
  auto* w = wpFromMenu<exchange::TFormExport>("MenuExportDoc");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Экспорт документов"));
  w->EdDir->setText(set);
  w->MEDataB->setText(QStringLiteral("01.03.24"));
  w->MEDataE->setText(QStringLiteral("01.04.24"));
  w->CBoxUseNkl->setChecked(true);
  w->CBoxUseAc->setChecked(true);
  shot(w, "export");
  boxes.rec.queueAnswer(MsgResult::Yes);
  w->ButWork->click();
  EXPECT_EQ(flatStoreLockDepth(), 0);
  const QJsonObject s = read(set);
  EXPECT_EQ(s[QStringLiteral("files")].toArray().size(), 15);  // plus COMMON/klient.dat
  const QJsonArray nz = s[QStringLiteral("nz")].toArray();
  EXPECT_EQ(numbers(nz), (QList<int>{1, 7}));
  const QJsonObject first = nz[0].toObject();
  EXPECT_EQ(first[QStringLiteral("bp")].toInt(), 0);
  EXPECT_EQ(first[QStringLiteral("ep")].toInt(), 2);
  EXPECT_EQ(first[QStringLiteral("lines")].toArray()[0].toObject()[QStringLiteral("name")].toString(),
            QStringLiteral("filler"));
  EXPECT_DOUBLE_EQ(first[QStringLiteral("lines")].toArray()[1].toObject()[QStringLiteral("nn")].toDouble(), 10.02);
  EXPECT_EQ(nz[1].toObject()[QStringLiteral("bp")].toInt(), 3);  // only its placeholder
  EXPECT_EQ(nz[1].toObject()[QStringLiteral("ep")].toInt(), 3);
  const QJsonArray bal = s[QStringLiteral("balans")].toArray();
  ASSERT_EQ(bal.size(), 2);
  EXPECT_EQ(bal[0].toObject()[QStringLiteral("n")].toInt(), 0);
  EXPECT_EQ(bal[1].toObject()[QStringLiteral("n")].toInt(), 1);
  EXPECT_EQ(bal[1].toObject()[QStringLiteral("kodp")].toInt(), 1003);
  EXPECT_EQ(s[QStringLiteral("pz")].toArray().size(), 0);
  EXPECT_EQ(s[QStringLiteral("numwp")].toInt(), 2);
  EXPECT_EQ(s[QStringLiteral("version")].toInt(), 7);
  EXPECT_EQ(s[QStringLiteral("dcodekl")].toArray()[0].toArray(), ints({1, 1500, 2100}));
  EXPECT_DOUBLE_EQ(s[QStringLiteral("dcodenn")].toArray()[0].toArray()[2].toDouble(), 7.02);
  EXPECT_EQ(readFile(set + QStringLiteral("/COMMON/klient.dat")), readFile(db2 + QStringLiteral("/COMMON/klient.dat")));
  EXPECT_EQ(QFileInfo(set + QStringLiteral("/DAT/version.dat")).lastModified(),
            QDateTime(QDate(2023, 1, 2), QTime(3, 4, 5)));
  delete w;
}

// With every box off the set still has every file; a folder that does not
// exist is not made and the run ends with the error, the lock released.
TEST_F(Workplace, EmptySelectionAndMissingFolder) {
  store(db2, 2, {{"invoices", QJsonArray{invoice(1, 1002, {line(1)})}}});
  use(db2);
  exchange::TIECond c = period(false);
  exchange::ExportWorkplaceSet(c);
  const QJsonObject s = read(set);
  EXPECT_EQ(s[QStringLiteral("nz")].toArray().size(), 0);
  EXPECT_EQ(s[QStringLiteral("files")].toArray().size(), 15);
  c.Dir = tmp.path() + QStringLiteral("/none");
  EXPECT_THROW(exchange::ExportWorkplaceSet(c), std::exception);
  EXPECT_FALSE(QDir(c.Dir).exists());
  EXPECT_EQ(flatStoreLockDepth(), 0);
}

// Numbers, counterparties and goods of an import into database 1.
TEST_F(Workplace, ImportTranslatesCodes) {
  exportFromTwo(QJsonArray{invoice(11, 2100, {line(5), line(734.02)}), invoice(12, 1050, {line(5, 2)}),
                 invoice(13, 77, {line(6)}), invoice(14, 1001, {line(6)}), invoice(15, 9999, {line(6)}),
                 invoice(16, 1050, QJsonArray())},
                QJsonArray{ints({1, 1500, 2100})}, QJsonArray{QJsonObject{{"kod", 1050}, {"name", "Новый клиент"}}});
  QJsonArray mine;
  for (int n : {1, 2, 3, 5}) mine.append(invoice(n, 1002, {line(1)}));
  store(db1, 1,
        {{"invoices", mine},
         {"klient_dir", QJsonArray{QJsonObject{{"kod", 1001}, {"name", "БЕЗ ИМЕНИ"}},
                                   QJsonObject{{"kod", 1002}, {"name", "Свой"}},
                                   QJsonObject{{"kod", 1500}, {"name", "Партнерский"}}}}});
  use(db1);
  exchange::TWorkplaceImport imp;
  imp.cond = period();
  ASSERT_TRUE(imp.Work());
  EXPECT_EQ(flatStoreLockDepth(), 0);
  const QJsonObject s = read(db1);
  const QJsonArray nz = s[QStringLiteral("nz")].toArray();
  EXPECT_EQ(numbers(nz), (QList<int>{1, 2, 3, 5, 4, 6, 7, 8, 9}));
  QList<int> kods;
  for (qsizetype i = 4; i < nz.size(); ++i) kods << nz[i].toObject()[QStringLiteral("kod")].toInt();
  const int added = 1501;  // the directory's end
  EXPECT_EQ(kods, (QList<int>{1500, added, 77, 1001, 1001}));
  // Goods: 5 -> 500 once, 734.02 -> 501.
  EXPECT_DOUBLE_EQ(nz[4].toObject()[QStringLiteral("lines")].toArray()[1].toObject()[QStringLiteral("nn")].toDouble(), 500);
  EXPECT_DOUBLE_EQ(nz[4].toObject()[QStringLiteral("lines")].toArray()[2].toObject()[QStringLiteral("nn")].toDouble(), 501);
  EXPECT_DOUBLE_EQ(nz[5].toObject()[QStringLiteral("lines")].toArray()[1].toObject()[QStringLiteral("nn")].toDouble(), 500);
  EXPECT_EQ(s[QStringLiteral("l_nn")].toInt(), 503);  // 5, 734.02, 6
  EXPECT_EQ(s[QStringLiteral("dcodenn")].toArray().size(), 3);
  // 2100 came from the partner's reversed table: no record here for it.
  EXPECT_EQ(s[QStringLiteral("dcodekl")].toArray(), (QJsonArray{ints({2, 1050, added})}));
  const QJsonArray kl = s[QStringLiteral("klient")].toArray();
  EXPECT_EQ(kl.last().toObject()[QStringLiteral("rec")].toInt(), added);
  EXPECT_EQ(kl.last().toObject()[QStringLiteral("kod")].toInt(), added);
  EXPECT_EQ(kl.last().toObject()[QStringLiteral("hh")].toInt(), added);
  EXPECT_EQ(kl.last().toObject()[QStringLiteral("name")].toString(), QStringLiteral("Новый клиент"));
  // The snapshot mark lowered to the imported date.
  const QByteArray mark = readFile(db1 + QStringLiteral("/FAST/DateFix.dat"));
  ASSERT_EQ(mark.size(), 8);
  double markDate = 0;
  std::memcpy(&markDate, mark.constData(), 8);
  EXPECT_EQ(markDate, EncodeDateSafe(5, 3, 24));
  // The protocol, against its golden copy.
  EXPECT_EQ(readFile(exchange::WpProtocolPath()), readFile(fixturePath(QStringLiteral("exchange/files/golden/ie_prot.txt"))));
  // And by its layout: the heading of workplace 2 into 1, the codes in 11
  // each; the client added at the directory's end under its old 1050, the
  // code 9999 found nowhere as 1001.
  const QStringList prot = cp::fromCp1251(readFile(exchange::WpProtocolPath())).split(QStringLiteral("\r\n"));
  ASSERT_GE(prot.size(), 9);
  EXPECT_EQ(prot[0], QStringLiteral(" 20.03.2024 10:00:05"));  // the test's clock
  EXPECT_EQ(prot.mid(7), (QStringList{QString(), QString()}));
  EXPECT_EQ(prot.mid(1, 6),
            (QStringList{QStringLiteral(" Протокол переноса клиентов с р.м. 2 на р.м.1"), QString(),
                         QStringLiteral("Новый код").rightJustified(11) + QStringLiteral("Старый код").rightJustified(11) +
                             QStringLiteral(" Наименование"),
                         QString(), QString::number(added).rightJustified(11) + QStringLiteral("1050").rightJustified(11) +
                             QStringLiteral(" Новый клиент"),
                         QStringLiteral("1001").rightJustified(11) + QStringLiteral("9999").rightJustified(11) +
                             QStringLiteral("  /*** БЕЗ ИМЕНИ ***/")}));
}

// With translation off codes stay and the goods counter passes them;
// compression merges equal lines.
TEST_F(Workplace, ImportWithoutTranslation) {
  exportFromTwo(QJsonArray{invoice(11, 2100, {line(734.02), line(120), line(40, 1), line(40, 2), line(40, 3)})});
  store(db1, 1, {});
  use(db1);
  exchange::TWorkplaceImport imp;
  imp.cond = period();
  imp.opt.NotDec = true;
  imp.opt.Dadez = true;
  ASSERT_TRUE(imp.Work());
  const QJsonObject s = read(db1);
  EXPECT_EQ(s[QStringLiteral("l_nn")].toInt(), 735);
  const QJsonObject d = s[QStringLiteral("nz")].toArray()[0].toObject();
  EXPECT_EQ(d[QStringLiteral("n")].toInt(), 1);
  EXPECT_EQ(d[QStringLiteral("kod")].toInt(), 2100);
  const QJsonArray l = d[QStringLiteral("lines")].toArray();
  ASSERT_EQ(l.size(), 4);
  EXPECT_DOUBLE_EQ(l[1].toObject()[QStringLiteral("nn")].toDouble(), 734.02);
  EXPECT_DOUBLE_EQ(l[3].toObject()[QStringLiteral("kol")].toDouble(), 6);
  EXPECT_EQ(s[QStringLiteral("dcodenn")].toArray().size(), 0);
}

// Foreign goods by the two decimals of the code, a document whose lines all
// drop is not written; the same set twice gives its documents twice.
TEST_F(Workplace, ForeignGoodsAndRepeatedImport) {
  exportFromTwo(QJsonArray{invoice(11, 1001, {line(1234.25), line(1234)}), invoice(12, 1001, {line(1234.25)})});
  for (int wp : {5, 25}) {
    store(db1, wp, {});
    use(db1);
    exchange::TWorkplaceImport imp;
    imp.cond = period();
    imp.opt.StopStrange = true;
    imp.opt.NotDec = true;
    ASSERT_TRUE(imp.Work());
    ASSERT_TRUE(imp.Work());
    const QJsonArray nz = read(db1)[QStringLiteral("nz")].toArray();
    if (wp == 5) {
      EXPECT_EQ(numbers(nz), (QList<int>{1, 2}));  // the second invoice dropped both times
      EXPECT_EQ(nz[0].toObject()[QStringLiteral("lines")].toArray().size(), 2);
    } else {
      EXPECT_EQ(numbers(nz), (QList<int>{1, 2, 3, 4}));
    }
  }
}

// The treatments on a list directly: noise of the 6-byte real never moves a
// code to another database.
TEST_F(Workplace, StopStrangeRounding) {
  struct Case {
    double nn;
    int wp;
    bool kept;
  } cases[] = {{734.02, 2, true}, {734.02, 1, false}, {1234.25, 5, false}, {1234.25, 25, true},
               {1234, 5, true},   {12.99, 99, true},  {12.01, 1, true}};
  for (const Case& c : cases) {
    exchange::TWorkplaceImport imp;
    imp.ThisWP = c.wp;
    Prihod_2 a, b;
    b.setNn(c.nn);
    std::vector<Prihod_2> l{a, b};
    imp.StopStrangeTl(l);
    EXPECT_EQ(l.size() == 2, c.kept) << c.nn << " in " << c.wp;
  }
}

// After a synchronisation with partner 2 its set keeps every code and adds
// no goods records.
TEST_F(Workplace, SynchronisationThenImport) {
  exportFromTwo(QJsonArray{invoice(11, 1002, {line(5), line(7.5)})});
  store(db1, 1,
        {{"stock", QJsonArray{QJsonObject{{"model", 5}}, QJsonObject{{"model", 7.5}}}},
         {"klient_dir", QJsonArray{QJsonObject{{"kod", 1001}, {"name", "БЕЗ ИМЕНИ"}},
                                   QJsonObject{{"kod", 1002}, {"name", "Свой"}}}}});
  use(db1);
  auto* w = wpFromMenu<exchange::TFormSinhro>("MenuSinhro");
  ASSERT_NE(w, nullptr);
  w->EdNum->setText(QStringLiteral("2"));
  shot(w, "sinhro");
  boxes.rec.queueAnswer(MsgResult::Yes);
  w->ButWork->click();
  delete w;
  QJsonObject s = read(db1);
  EXPECT_EQ(s[QStringLiteral("dcodekl")].toArray(), (QJsonArray{ints({2, 1002, 1002})}));
  EXPECT_EQ(s[QStringLiteral("dcodenn")].toArray().size(), 2);
  exchange::TWorkplaceImport imp;
  imp.cond = period();
  ASSERT_TRUE(imp.Work());
  s = read(db1);
  const QJsonObject d = s[QStringLiteral("nz")].toArray()[0].toObject();
  EXPECT_EQ(d[QStringLiteral("kod")].toInt(), 1002);
  EXPECT_DOUBLE_EQ(d[QStringLiteral("lines")].toArray()[2].toObject()[QStringLiteral("nn")].toDouble(), 7.5);
  EXPECT_EQ(s[QStringLiteral("dcodenn")].toArray().size(), 2);
  EXPECT_EQ(s[QStringLiteral("l_nn")].toInt(), 500);
}

// The import window: the set's number on opening, the information lines;
// a folder without a set gives 210 and then 218.
TEST_F(Workplace, ImportWindowInformation) {
  exportFromTwo(QJsonArray{invoice(11, 1001, {line(5)}, 6, 3), invoice(12, 1001, {line(5)}, 9, 3)});
  store(db1, 1, {});
  use(db1);
  auto* w = wpFromMenu<exchange::TFormImport>("MenuImportDoc");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Импорт документов"));
  w->EdDir->setText(set);
  w->ButInfo->click();
  auto* info = dynamic_cast<TInfoBox*>(w->infoBox);
  ASSERT_NE(info, nullptr);
  shot(w, "import");
  shot(info, "import-info");
  EXPECT_EQ(info->REdInfo->toPlainText().split(QLatin1Char('\n')),
            (QStringList{QStringLiteral("Информация об импорте с рабочего места 2"), QString(),
                         QStringLiteral("Расходные накладные "),
                         QStringLiteral("кол-во 2 минимальная дата 06.03.24 максимальная дата 09.03.24"), QString()}));
  EXPECT_EQ(w->EdWorkP->text(), QStringLiteral("2"));
  // "Выполнить" with the stock recount: the service's window runs without
  // its question, "Не изменять порядковые номера" passed on.
  shell::windowRegistry().add(QStringLiteral("TFormBRestore"), 39, [](QObject* owner, const QVariantList&) -> QObject* {
    return new FakeRestore(qobject_cast<QWidget*>(owner));
  });
  FakeRestore::runs = 0;
  w->MEDataB->setText(QStringLiteral("01.03.24"));
  w->MEDataE->setText(QStringLiteral("01.04.24"));
  w->CBoxUseNkl->setChecked(true);
  w->CBoxAutoCalc->setChecked(true);
  w->CBoxNotNum->setChecked(true);  // hidden without the serial-number switch: not passed on
  boxes.rec.queueAnswer(MsgResult::Yes);
  w->ButWork->click();
  EXPECT_EQ(FakeRestore::runs, 1);
  EXPECT_TRUE(FakeRestore::autoAtRun);
  EXPECT_FALSE(FakeRestore::notNumAtRun);
  EXPECT_EQ(numbers(read(db1)[QStringLiteral("nz")].toArray()), (QList<int>{1, 2}));
  boxes.rec.clear();
  w->EdDir->setText(tmp.path() + QStringLiteral("/empty"));
  w->ButInfo->click();
  EXPECT_EQ(texts(), (QStringList{QStringLiteral("В выбранной папке нет даннах для импорта."),
                                  QStringLiteral("Отсутствует информация о формате базы данных !")}));
  delete w;
}

// The database number: letters keep the number; a number is written and
// used at once. In SQL mode the rows show message 300.
TEST_F(Workplace, DatabaseNumberAndSqlMode) {
  store(db1, 3, {});
  use(db1);
  auto* w = wpFromMenu<exchange::TFormNumWP>("MenuSetNumWP");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->EdWP->text(), QStringLiteral("3"));
  shot(w, "numwp");
  w->EdWP->setText(QStringLiteral("abc"));
  w->ButSave->click();
  EXPECT_EQ(read(db1)[QStringLiteral("numwp")].toInt(), 3);
  w->EdWP->setText(QStringLiteral("4"));
  w->ButSave->click();
  EXPECT_EQ(read(db1)[QStringLiteral("numwp")].toInt(), 4);
  EXPECT_EQ(globals().DBNumber, 4);
  delete w;
  globals().FlagSQL = true;
  boxes.rec.clear();
  EXPECT_EQ(wpFromMenu<exchange::TFormNumWP>("MenuSetNumWP"), nullptr);
  EXPECT_EQ(texts(), (QStringList{QStringLiteral("В данной версии программы операция не поддерживается !")}));
}

// The client transfer table's editor: names of the codes here, only the
// new code is typed into, a row marked "Удал." is gone after "Сохранить"
// and still there after "Не сохранять".
TEST_F(Workplace, ClientTableEditor) {
  store(db1, 1,
        {{"dcodekl", QJsonArray{ints({2, 1050, 1002}), ints({2, 1060, 1500}), ints({3, 7, 7})}},
         {"klient_dir", QJsonArray{QJsonObject{{"kod", 1001}, {"name", "БЕЗ ИМЕНИ"}},
                                   QJsonObject{{"kod", 1002}, {"name", "Свой"}}}}});
  use(db1);
  for (bool save : {false, true}) {
    auto* w = wpFromMenu<exchange::TFormEditSinhroKl>("MenuEdSinhroKl");
    ASSERT_NE(w, nullptr);
    w->show();
    ASSERT_EQ(w->StGEdit->Count(), 3);
    EXPECT_EQ(w->StGEdit->Cells(0, 1), QStringLiteral("    0"));
    EXPECT_EQ(w->StGEdit->Cells(2, 2), QStringLiteral(" 1060"));
    EXPECT_EQ(w->StGEdit->Cells(4, 1), QStringLiteral("Свой"));
    w->StGEdit->SetRow(2);
    w->MenuDel->trigger();
    EXPECT_EQ(w->StGEdit->Cells(0, 2), QStringLiteral("Удал."));
    w->StGEdit->SetRow(3);
    w->StGEdit->SetCol(3);
    w->StGEdit->OpenEditor(QStringLiteral("x"), true);  // no integer: the code stays
    w->StGEdit->EndEdit();
    w->StGEdit->OpenEditor(QStringLiteral("1777"), true);
    w->StGEdit->EndEdit();
    EXPECT_EQ(w->StGEdit->Cells(3, 3), QStringLiteral(" 1777"));
    if (!save) shot(w, "sinhrokl");
    if (save) {
      w->BSave->click();
    } else {
      boxes.rec.queueAnswer(MsgResult::Yes);  // leave without saving
      w->BNotSave->click();
    }
    delete w;
    const QJsonArray kl = read(db1)[QStringLiteral("dcodekl")].toArray();
    if (save)
      EXPECT_EQ(kl, (QJsonArray{ints({2, 1050, 1002}), ints({3, 7, 1777})}));
    else
      EXPECT_EQ(kl.size(), 3);
  }
}

// Orders: the order mark needed, the period's end excluded; the import
// numbers them anew and refuses a folder without its version file.
TEST_F(Workplace, OrdersThroughTheirWindow) {
  auto order = [](int n, int d, int m, bool f4, const QJsonArray& l) {
    QJsonObject o = invoice(n, 1002, l, d, m);
    o[QStringLiteral("f4")] = f4;
    return o;
  };
  store(db2, 2,
        {{"invoices", QJsonArray{order(1, 5, 3, true, {line(5)}), order(2, 1, 4, true, {line(5)}),
                                 order(3, 5, 3, false, {line(5)}), order(4, 20, 3, true, {line(6), line(7)})}}});
  use(db2);
  auto* w = wpFromMenu<exchange::TFormIEZ>("MenuIEZ");
  ASSERT_NE(w, nullptr);
  w->EdDir->setText(set);
  w->MEDataB->setText(QStringLiteral("01.03.24"));
  w->MEDataE->setText(QStringLiteral("01.04.24"));
  shot(w, "iez");
  w->ButExport->click();
  EXPECT_EQ(texts(), QStringList{QStringLiteral("Экспорт заказов завершен.")});
  QJsonObject s = read(set);
  EXPECT_EQ(numbers(s[QStringLiteral("nz")].toArray()), (QList<int>{1, 4}));
  EXPECT_EQ(s[QStringLiteral("nz")].toArray()[1].toObject()[QStringLiteral("bp")].toInt(), 2);
  EXPECT_EQ(s[QStringLiteral("version")].toInt(), 7);
  delete w;
  store(db1, 1, {{"invoices", QJsonArray{invoice(1, 1003, {line(1)}), invoice(2, 1003, {line(1)})}}});
  use(db1);
  w = wpFromMenu<exchange::TFormIEZ>("MenuIEZ");
  w->EdDir->setText(set);
  w->MEDataB->setText(QStringLiteral("01.03.24"));
  w->MEDataE->setText(QStringLiteral("01.04.24"));
  boxes.rec.clear();
  w->ButImport->click();
  EXPECT_EQ(texts(), QStringList{QStringLiteral("Импорт заказов завершен.")});
  s = read(db1);
  const QJsonArray nz = s[QStringLiteral("nz")].toArray();
  EXPECT_EQ(numbers(nz), (QList<int>{1, 2, 3, 4}));
  EXPECT_EQ(nz[3].toObject()[QStringLiteral("kod")].toInt(), 1002);
  EXPECT_DOUBLE_EQ(nz[3].toObject()[QStringLiteral("lines")].toArray()[2].toObject()[QStringLiteral("nn")].toDouble(), 7);
  w->ButInfo->click();
  auto* info = dynamic_cast<TInfoBox*>(w->infoBox);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->REdInfo->toPlainText().split(QLatin1Char('\n')),
            (QStringList{QStringLiteral("Заказы "),
                         QStringLiteral("кол-во 2 минимальная дата 05.03.24 максимальная дата 20.03.24"), QString()}));
  QFile::remove(set + QStringLiteral("/DAT/version.dat"));
  boxes.rec.clear();
  w->ButImport->click();
  EXPECT_EQ(texts(), QStringList{QStringLiteral("Отсутствует информация о формате базы данных !")});
  EXPECT_EQ(read(db1)[QStringLiteral("nz")].toArray().size(), 4);
  delete w;
  globals().FlagSQL = true;
  boxes.rec.clear();
  EXPECT_EQ(wpFromMenu<exchange::TFormIEZ>("MenuIEZ"), nullptr);
  EXPECT_EQ(texts(), (QStringList{QStringLiteral("В данной версии программы операция не поддерживается !")}));
}

// The virtual warehouse in file mode: opened on 10 March the period is 8 to
// 9 March; the receipts pass the organisation list; the reference files go
// into the folder, "nom_p.dat" among them, and the receiving side takes all
// but that one; the documents get new numbers there.
TEST_F(Workplace, VirtualWarehouseRoundTrip) {
  time.clock.set(QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
  auto receipt = [](int n, int org) {
    return QJsonObject{{"n", n}, {"d", 8}, {"m", 3}, {"g", 24}, {"f1", 1}, {"f2", 1}, {"org_code", org},
                       {"k_p", 1002}, {"lines", QJsonArray{line(9)}}};
  };
  store(db2, 2,
        {{"invoices", QJsonArray{invoice(1, 1002, {line(5)}, 8, 3), invoice(2, 1002, {line(5)}, 9, 3),
                                 invoice(3, 1002, {line(5)}, 7, 3)}},
         {"receipts", QJsonArray{receipt(1, 0), receipt(2, 1), receipt(3, 2)}},
         {"stock", QJsonArray{QJsonObject{{"model", 5}}}}});
  writeFile(db2 + QStringLiteral("/dat/nom_p.dat"), QByteArray("sent"));
  store(db1, 1, {{"invoices", QJsonArray{invoice(1, 1003, {line(1)}), invoice(2, 1003, {line(1)})}}});
  writeFile(db1 + QStringLiteral("/dat/nom_p.dat"), QByteArray("mine"));
  const QString vd = tmp.path() + QStringLiteral("/virtual");
  use(db2);
  auto* w = wpFromMenu<exchange::TFormPortalV>("MenuPortalVirt");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Pages->count(), 1);
  EXPECT_EQ(w->Pages->widget(0), w->SheetExport);
  EXPECT_EQ(w->DTPBegin->date(), QDate(2024, 3, 8));
  EXPECT_EQ(w->DTPEnd->date(), QDate(2024, 3, 9));
  w->EdMobDir->setText(QStringLiteral("  ") + vd + QStringLiteral(" "));
  w->CBoxNkl->setChecked(true);
  w->CBoxPr->setChecked(true);
  w->CBoxFile->setChecked(true);
  w->EdSelOrg->setText(QStringLiteral("1;3"));
  shot(w, "portal-send");
  w->ButExport->click();
  delete w;
  // Files the store does not have are named and skipped.
  EXPECT_TRUE(texts().contains(QStringLiteral("Не найден файл для копирования. ") + db2 + QStringLiteral("/dat/year.dat")));
  EXPECT_EQ(texts().last(), QStringLiteral("Операция успешно завершена."));
  EXPECT_EQ(flatStoreLockDepth(), 0);
  const QJsonObject doc = read(vd + QStringLiteral("/#DOC"), true);
  EXPECT_EQ(numbers(doc[QStringLiteral("nz")].toArray()), QList<int>{1});
  const QJsonArray pz = doc[QStringLiteral("pz")].toArray();
  ASSERT_EQ(pz.size(), 2);
  EXPECT_EQ(pz[0].toObject()[QStringLiteral("org")].toInt(), 0);
  EXPECT_EQ(pz[1].toObject()[QStringLiteral("org")].toInt(), 2);
  EXPECT_EQ(readFile(vd + QStringLiteral("/#DAT/nom_p.dat")), QByteArray("sent"));
  EXPECT_EQ(readFile(vd + QStringLiteral("/#DAT/baza.dat")), readFile(db2 + QStringLiteral("/dat/baza.dat")));
  EXPECT_TRUE(QFile::exists(vd + QStringLiteral("/#COMMON/klient.dat")));
  EXPECT_TRUE(QDir(vd + QStringLiteral("/#DB")).exists());

  use(db1);
  globals().IsVirtual = true;
  w = wpFromMenu<exchange::TFormPortalV>("MenuPortalVirt");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Pages->count(), 1);
  EXPECT_EQ(w->Pages->widget(0), w->SheetImport);
  EXPECT_EQ(w->EdMobDir->text(), vd);  // kept trimmed by the send
  w->CBoxNklImp->setChecked(true);
  w->CBoxPrImp->setChecked(true);
  w->CBoxFileImp->setChecked(true);
  shot(w, "portal-receive");
  boxes.rec.clear();
  w->ButImport->click();
  EXPECT_EQ(texts().last(), QStringLiteral("Операция успешно завершена."));
  const QJsonObject s = read(db1);
  EXPECT_EQ(numbers(s[QStringLiteral("nz")].toArray()), (QList<int>{1, 2, 3}));
  EXPECT_EQ(s[QStringLiteral("nz")].toArray()[2].toObject()[QStringLiteral("kod")].toInt(), 1002);
  EXPECT_EQ(numbers(s[QStringLiteral("pz")].toArray()), (QList<int>{1, 2}));
  EXPECT_EQ(readFile(db1 + QStringLiteral("/dat/nom_p.dat")), QByteArray("mine"));
  EXPECT_EQ(readFile(db1 + QStringLiteral("/dat/baza.dat")), readFile(db2 + QStringLiteral("/dat/baza.dat")));
  EXPECT_EQ(s[QStringLiteral("numwp")].toInt(), 2);  // taken over with the other files
  // Without its "#DB" the folder is left alone, without a word.
  QDir(vd + QStringLiteral("/#DB")).removeRecursively();
  boxes.rec.clear();
  w->ButImport->click();
  EXPECT_TRUE(texts().isEmpty());
  EXPECT_EQ(read(db1)[QStringLiteral("nz")].toArray().size(), 3);
  delete w;
}

TEST_F(Workplace, VirtualReceiptSelection) {
  struct Case {
    const char *org, *sek;
    int32_t orgCode;
    std::vector<uint8_t> secs;
    bool sent;
  } cases[] = {{"", "", 7, {1}, true},          {";1;3;", "", 0, {1}, true}, {";1;3;", "", 1, {1}, false},
               {";1;3;", "", 2, {1}, true},     {"", ";5;", 0, {5, 1}, true},  // the placeholder's section counts
               {"", ";5;", 0, {1, 15}, false},  {";1;", ";5;", 0, {5}, true},  {";2;", ";5;", 0, {5}, false}};
  for (const Case& c : cases)
    EXPECT_EQ(exchange::VirtualReceiptSelected(QString::fromLatin1(c.org), QString::fromLatin1(c.sek), c.orgCode,
                                               c.secs),
              c.sent)
        << c.org << " " << c.sek << " " << c.orgCode;
}

// Two workstations on database 1's folder: while this one's export and
// then its import run, the other's invoice write waits for the store's lock
// and is written once the run is over.
TEST_F(Workplace, OtherStationWaitsForTheRun) {
  exportFromTwo(QJsonArray{invoice(11, 1001, {line(5)})});
  store(db1, 1, {{"invoices", QJsonArray{invoice(1, 1001, {line(1)})}}});
  use(db1);
  globals().FlagNetWork = true;
  FlatStoreFileLock lock;
  setFlatStoreLockBackend(&lock);
  int round = 0;
  for (bool import : {false, true}) {
    OtherStation other("LMW_WP_FOLDER", db1);
    bool started = false;
    auto progress = [&](qint64, qint64, int, int) {
      if (started) return;
      started = true;
      other.startWaiting("DISABLED_WorkplaceStation");
      other.keptWaiting("written");
    };
    if (import) {
      exchange::TWorkplaceImport imp;
      imp.cond = period();
      imp.opt.NotDec = true;
      imp.progress = progress;
      ASSERT_TRUE(imp.Work());
    } else {
      exchange::TIECond c = period();
      c.Dir = tmp.path() + QStringLiteral("/set1");
      QDir().mkpath(c.Dir);
      exchange::ExportWorkplaceSet(c, progress);
    }
    ASSERT_TRUE(started);
    other.finishes("written");
    ++round;
  }
  setFlatStoreLockBackend(nullptr);
  // Ours, the other's, the imported one, the other's again.
  EXPECT_EQ(numbers(read(db1)[QStringLiteral("nz")].toArray()), (QList<int>{1, 77, 2, 77}));
  EXPECT_EQ(round, 2);
}

// The other workstation: one invoice header appended under the write lock.
TEST(DISABLED_WorkplaceStation, Writes) {
  ScopedGlobals keep;
  OtherStationSide side("LMW_WP_FOLDER", 100);
  ASSERT_TRUE(side.ok());
  {
    FlatStoreLocker hold(FlatLockWrite);
    TypedFile<Naklad_1> nz(fileTable().nz_a);
    nz.open();
    Naklad_1 h;
    h.setN(77);
    h.setF2(true);
    h.setBp(0);
    h.setEp(-1);
    nz.append(h);
    nz.close();
  }
  side.done("written");
}

// A set file missing half way: the error reaches the caller with the lock
// released, the invoices already imported stay and the goods table keeps
// the translations they use.
TEST_F(Workplace, ImportErrorKeepsWhatWasWritten) {
  exportFromTwo(QJsonArray{invoice(11, 1001, {line(5)})});
  QFile::remove(set + QStringLiteral("/DAT/pz_a.dat"));
  store(db1, 1, {});
  use(db1);
  exchange::TWorkplaceImport imp;
  imp.cond = period();
  imp.cond.UsePrh = true;
  EXPECT_THROW(imp.Work(), std::exception);
  EXPECT_EQ(flatStoreLockDepth(), 0);
  const QJsonObject s = read(db1);
  EXPECT_EQ(numbers(s[QStringLiteral("nz")].toArray()), QList<int>{1});
  const QJsonArray nn = s[QStringLiteral("dcodenn")].toArray();
  ASSERT_EQ(nn.size(), 1);
  EXPECT_DOUBLE_EQ(nn[0].toArray()[2].toDouble(), 500);
  EXPECT_EQ(s[QStringLiteral("l_nn")].toInt(), 501);
}

}  // namespace lmw::test

namespace lmw::test {

// Sixty invoices of twenty lines (more lines than one write of the import
// takes), their goods through a table with a repeated code (the first
// wins), another database's row, the partner's reversed row (before ours),
// negative and huge codes, and codes found nowhere (numbered from the
// counter in the order they first come). Then the same set with the 41st
// invoice's lines past the file's end: the 40 before it are written whole,
// with the translations they made.
TEST_F(Workplace, ManyInvoicesKeepTheirLinesAndAnErrorKeepsTheOnesBefore) {
  const double codes[] = {5, -4, 1e9, 6, 9, 11, 12.5, 5, 13};
  QJsonArray invoices;
  for (int k = 0; k < 60; ++k) {
    QJsonArray lines;
    for (int j = 0; j < 20; ++j) lines.append(line(j < 9 ? codes[j] : 100 + (k * 20 + j) % 37, 1 + j));
    invoices.append(invoice(11 + k, 1001, lines));
  }
  // The partner's reversed table: its 11 is our 9 (a row for database 1).
  store(db2, 2,
        {{"invoices", invoices},
         {"dcodenn", QJsonArray{QJsonArray{1, 9, 11}}},
         {"klient_dir", QJsonArray{QJsonObject{{"kod", 1001}, {"name", "БЕЗ ИМЕНИ"}}}}});
  use(db2);
  exchange::ExportWorkplaceSet(period());
  const QJsonArray table{QJsonArray{2, 5, 700}, QJsonArray{2, 5, 701}, QJsonArray{3, 6, 800},
                         QJsonArray{2, -4, 702}, QJsonArray{2, 1e9, 703}, QJsonArray{2, 11, 704}};
  // What each code becomes: 5 the first row's, 11 the partner's row before
  // ours, 6 (of another database's row), 9, 12.5, 13 and the codes
  // 100..136 new from the counter's 500 in the order they first come.
  const auto from = [&](int k, int j) -> double { return j < 9 ? codes[j] : 100 + (k * 20 + j) % 37; };
  std::map<double, double> to{{5, 700}, {-4, 702}, {1e9, 703}, {11, 9}};
  std::vector<double> made;  // the new codes in their order
  for (int k = 0; k < 60; ++k)
    for (int j = 0; j < 20; ++j)
      if (to.emplace(from(k, j), 500 + double(made.size())).second) made.push_back(from(k, j));
  ASSERT_EQ(made.size(), 4u + 37u);
  EXPECT_EQ(std::vector<double>(made.begin(), made.begin() + 5), (std::vector<double>{6, 9, 12.5, 13, 109}));
  for (const bool broken : {false, true}) {
    SCOPED_TRACE(broken ? "the 41st invoice broken" : "whole");
    store(db1, 1, {{"dcodenn", table}});
    if (broken) {
      use(db2);  // any store: the set's file is written directly
      TypedFile<Naklad_1> nz(set + QStringLiteral("/DAT/nz_a.dat"));
      nz.open();
      Naklad_1 h = nz.read(40);
      h.setEp(h.bp() + 5000);
      nz.write(40, h);
      nz.close();
    }
    use(db1);
    exchange::TWorkplaceImport imp;
    imp.cond = period();
    if (broken)
      EXPECT_THROW(imp.Work(), std::exception);
    else
      ASSERT_TRUE(imp.Work());
    EXPECT_EQ(flatStoreLockDepth(), 0);
    const QJsonObject s = read(db1);
    const QJsonArray nz = s[QStringLiteral("nz")].toArray();
    const int docs = broken ? 40 : 60;
    ASSERT_EQ(nz.size(), docs);
    int next = 0;  // the lines file's record the next document starts at
    for (int k = 0; k < docs; ++k) {
      const QJsonObject d = nz[k].toObject();
      EXPECT_EQ(d[QStringLiteral("n")].toInt(), k + 1);
      EXPECT_EQ(d[QStringLiteral("bp")].toInt(), next) << k;
      const QJsonArray l = d[QStringLiteral("lines")].toArray();
      ASSERT_EQ(l.size(), 21) << k;
      next += 21;
      for (int j = 0; j < 20; ++j) {
        const QJsonObject x = l[j + 1].toObject();
        EXPECT_DOUBLE_EQ(x[QStringLiteral("nn")].toDouble(), to.at(from(k, j))) << k << " " << j;
        EXPECT_DOUBLE_EQ(x[QStringLiteral("kol")].toDouble(), 1 + j) << k << " " << j;
      }
    }
    // 6, 9, 12.5, 13 and the 37 codes 100..136 new: the counter past them,
    // each kept in the table after the six rows read.
    EXPECT_EQ(s[QStringLiteral("l_nn")].toInt(), 500 + 4 + 37);
    const QJsonArray nn = s[QStringLiteral("dcodenn")].toArray();
    ASSERT_EQ(nn.size(), 6 + 4 + 37);
    EXPECT_EQ(nn[6], (QJsonArray{2, 6, 500}));
    EXPECT_EQ(nn[9], (QJsonArray{2, 13, 503}));
  }
}

}  // namespace lmw::test

namespace lmw::test {

namespace {
int g_writes = 0, g_failAt = 0;
void failOneWrite() {
  if (++g_writes == g_failAt) throw std::runtime_error("the disk is full");
}
}  // namespace

// A write that fails at any point of an import leaves the documents before
// it whole: each header written has its own lines, the headers are the
// first documents in their order, and no line is written twice.
TEST_F(Workplace, AWriteThatFailsLeavesTheDocumentsBeforeItWhole) {
  QJsonArray invoices;
  for (int k = 0; k < 60; ++k) {
    QJsonArray lines;
    for (int j = 0; j < 20; ++j) lines.append(line(5, 1 + j + 20 * k));
    invoices.append(invoice(11 + k, 1001, lines));
  }
  store(db2, 2, {{"invoices", invoices}, {"klient_dir", QJsonArray{QJsonObject{{"kod", 1001}, {"name", "БЕЗ ИМЕНИ"}}}}});
  use(db2);
  exchange::ExportWorkplaceSet(period());
  int failed = 0;
  for (g_failAt = 1;; ++g_failAt) {
    SCOPED_TRACE(g_failAt);
    store(db1, 1, {{"dcodenn", QJsonArray{QJsonArray{2, 5, 700}}}});
    use(db1);
    exchange::TWorkplaceImport imp;
    imp.cond = period();
    g_writes = 0;
    fs::setWriteStepHook(failOneWrite);
    bool done = false;
    try {
      done = imp.Work();
    } catch (const std::exception&) {
    }
    fs::setWriteStepHook(nullptr);
    const bool reached = g_writes >= g_failAt;
    const QJsonObject s = read(db1);
    const QJsonArray nz = s[QStringLiteral("nz")].toArray();
    for (int k = 0; k < int(nz.size()); ++k) {
      const QJsonObject d = nz[k].toObject();
      EXPECT_EQ(d[QStringLiteral("n")].toInt(), k + 1);
      EXPECT_EQ(d[QStringLiteral("bp")].toInt(), 21 * k) << k;
      const QJsonArray l = d[QStringLiteral("lines")].toArray();
      ASSERT_EQ(l.size(), 21) << k;
      for (int j = 0; j < 20; ++j)
        EXPECT_DOUBLE_EQ(l[j + 1].toObject()[QStringLiteral("kol")].toDouble(), 1 + j + 20 * k) << k << " " << j;
    }
    {
      TypedFile<Prihod_2> nt(fileTable().nt_a);
      if (nt.tryOpen()) { EXPECT_LE(nt.count(), 21 * 60); }  // none twice
    }
    if (!reached) {
      ASSERT_TRUE(done);
      EXPECT_EQ(nz.size(), 60);
      break;
    }
    ++failed;
    ASSERT_LT(g_failAt, 500);
  }
  EXPECT_GT(failed, 2);
}

// An import that stops before it has read the goods table leaves the table
// as it was: rewritten from nothing it lost every earlier translation.
TEST_F(Workplace, AnImportStoppedBeforeTheGoodsTableKeepsIt) {
  store(db2, 2, {{"invoices", QJsonArray{invoice(1, 1001, {line(5)})}}});
  use(db2);
  exchange::ExportWorkplaceSet(period());
  store(db1, 1, {{"dcodenn", QJsonArray{QJsonArray{2, 5, 700}, QJsonArray{2, 6, 701}}}});
  use(db1);
  const QString kl = fileTable().dcodekl.path;
  QFile::remove(kl);
  ASSERT_TRUE(QDir().mkpath(kl));  // the clients' table cannot be read
  exchange::TWorkplaceImport imp;
  imp.cond = period();
  EXPECT_THROW(imp.Work(), std::exception);
  QDir(kl).removeRecursively();
  EXPECT_EQ(read(db1)[QStringLiteral("dcodenn")].toArray(), (QJsonArray{QJsonArray{2, 5, 700}, QJsonArray{2, 6, 701}}));
}

}  // namespace lmw::test

namespace lmw::test {

// The import finds the store's used numbers in its headers where they lie
// (it holds the store's lock): the headers of years are not read into
// memory a part at a time for four bytes each. The documents it brings in
// still get numbers none of the store's has.
TEST_F(Workplace, AnImportLooksAtTheStoresNumbersWhereTheHeadersLie) {
  exportFromTwo({invoice(1, 1001, {line(5)}), invoice(2, 1001, {line(6)})});
  constexpr int kHeld = 3000;
  QJsonArray held;
  for (int n = 1; n <= kHeld; ++n) held.append(invoice(n, 1001, {line(7)}, 1 + n % 28, 1 + n % 12));
  store(db1, 1, {{"invoices", held}});
  use(db1);
  const qint64 headers = QFileInfo(fileTable().nz_a.path).size();
  ASSERT_GE(headers, qint64(kHeld) * Naklad_1::kSize);
  exchange::TWorkplaceImport imp;
  imp.cond = period();
  const long long before = bytesReadSoFar();
  ASSERT_TRUE(imp.Work());
  const long long taken = bytesReadSoFar() - before;
  ASSERT_GE(before, 0);
  // The set's files and the store's other small files; the whole header
  // file read through the window was more than it alone.
  EXPECT_LT(taken, headers / 2);
  const QJsonArray nz = read(db1)[QStringLiteral("nz")].toArray();
  ASSERT_EQ(nz.size(), kHeld + 2);
  for (int k = kHeld; k < kHeld + 2; ++k) {
    const int n = nz[k].toObject()[QStringLiteral("n")].toInt();
    EXPECT_GT(n, kHeld) << k;
  }
}

}  // namespace lmw::test
