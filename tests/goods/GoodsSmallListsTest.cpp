/*
 * Tests the small windows around the goods: names for outside services, the matrix of goods and
 * clients, the goods photo and the classification lists. A test fills a temporary store folder,
 * drives a window by calling its handlers, and then checks what was stored. Names and marks are
 * read back by the separate sqlite3 program, photos and lists from their files. Messages and file
 * dialogs go to recorders that are given their answers in advance, so an answer has to be queued
 * before the step that asks. Global options and the client directory are shared, and small guard
 * structs set them up and put them back.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTableWidget>

#include "ScopedLists.h"
#include "base/text/CodePage.h"
#include "base/messages/FileDialog.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "clients/KlientDir.h"
#include "goods/info/FotoTov.h"
#include "goods/NamePRF.h"
#include "goods/ui/card/FormFoto.h"
#include "goods/ui/lists/FormGoodsNames.h"
#include "goods/ui/lists/FormMagNet.h"
#include "model/clients/KlElem.h"
#include "store/FileTable.h"
#include "store/records/RecordsPrices.h"
#include "support/StoreFixture.h"
#include "store/TypedFile.h"
#include "support/TestUtil.h"
#include "support/ScopedKlientDir.h"

using namespace lmw;
using namespace lmw::goods;

namespace {

// What the sqlite3 program reads of the local file.
QString sqlite(const QString& sql) {
  // The query goes to the program as one argument without a shell, so it needs no quoting. If the
  // program is absent or takes longer than 30 seconds, the marker text comes back and the
  // comparison fails with a readable reason.
  QProcess p;
  p.start(QStringLiteral("sqlite3"), {DopInfKlPath(), sql});
  if (!p.waitForFinished(30000)) return QStringLiteral("<no sqlite3>");
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

Baz goodsSmallListsCard(double code, const QString& name) {
  Baz b;
  b.setModel(code);
  b.setName(name + QString(120 - name.size(), QLatin1Char('_')));
  return b;
}

// Of the five records the editor lists two: codes 0 and 900 are too low, and the second 2001
// repeats a code. UseCode is saved before the body switches it off and restored at the end.
struct NamesFolder : test::StoreFolder {
  bool useCode = globals().UseCode;
  NamesFolder() {
    globals().UseCode = false;
    TypedFile<Baz> baza(fileTable().baza);
    baza.rewrite();
    for (const Baz& b : {goodsSmallListsCard(0, ""), goodsSmallListsCard(900, "Тара"), goodsSmallListsCard(2001, "Чай"), goodsSmallListsCard(2002, "Кофе"), goodsSmallListsCard(2001, "Чай 2")})
      baza.append(b);
  }
  ~NamesFolder() { globals().UseCode = useCode; }
};

// def is the index of the service's definition. The window is returned already shown and belongs
// to the unique_ptr, so deletion on close is turned off, or it would be destroyed twice.
std::unique_ptr<TFormEditNamePRF> openNames(int def) {
  auto w = std::make_unique<TFormEditNamePRF>(GoodsNamesDefs()[static_cast<size_t>(def)]);
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->show();
  return w;
}

// Gives the item's index, or -1 if the code is not listed. Cells() needs one more because its row
// 0 is the heading.
int rowOf(TFormEditNamePRF& w, double code) {
  for (int i = 0; i < w.StGEdit->Count(); ++i)
    if (w.Item(i)->b.model() == code) return i;
  return -1;
}

// Leaves column 2 and enters it again, so that the current cell changes even when the row was
// already current; the editing flag must then be on. The ASSERT leaves only this helper.
void typeName(TFormEditNamePRF& w, int row, const QString& text) {
  w.StGEdit->setCurrentIndex(w.StGEdit->model()->index(row, 1));
  w.StGEdit->setCurrentIndex(w.StGEdit->model()->index(row, 2));
  ASSERT_TRUE(w.FEdit);
  w.StGEdit->OpenEditor(text, true);
  w.StGEdit->EndEdit();
}

TEST(NamePRF, TypedNamesAreStoredWithBoundValues) {
  NamesFolder f;
  ScopedRecordingPresenter rec;
  {
    auto w = openNames(0);
    EXPECT_EQ(w->windowTitle(), "Редактирование наименований (Почта РФ)");
    ASSERT_EQ(w->StGEdit->Count(), 2);  // codes above 1000, each once
    EXPECT_EQ(w->StGEdit->Cells(2, 0), "     Наименование для Почты РФ");
    // The text would break a statement put together from strings. Only the double quotes are
    // changed, each to a space; the apostrophes and semicolons arrive as typed, and the table is
    // still there to be read afterwards.
    typeName(*w, rowOf(*w, 2001), QStringLiteral("Чай \"Лист\"; 'зелёный'); DROP TABLE tab_name_prf; --"));
    w->StGEdit->GoToInd(rowOf(*w, 2002));
    // Copying takes the goods' own name without its underscores and marks the row as changed with
    // " > ".
    w->MenuCopyClick();
    EXPECT_EQ(w->StGEdit->Cells(0, rowOf(*w, 2002) + 1), " > ");
    ASSERT_TRUE(w->BSaveClick());
  }
  const QString typed = QStringLiteral("Чай  Лист ; 'зелёный'); DROP TABLE tab_name_prf; --");
  // A typed name is stored with 120 underscores after it, and at most 250 characters count. The
  // copied name below is stored bare.
  EXPECT_EQ(sqlite("SELECT name_tov FROM tab_name_prf WHERE code_tov = 2001"),
            (typed + QString(120, QLatin1Char('_'))).left(250));
  EXPECT_EQ(sqlite("SELECT name_tov FROM tab_name_prf WHERE code_tov = 2002"), "Кофе");
  EXPECT_EQ(ReadNamePRF(2002), "Кофе");
  EXPECT_TRUE(ReadNamePRF(2003).isEmpty());
  EXPECT_TRUE(ReadNameLine(2002).isEmpty());  // the other service has a table of its own
  // The editor shows the stored names again.
  auto again = openNames(0);
  // A name loaded from the table must not count as an edit, so KeySel is false until the user
  // changes something.
  EXPECT_EQ(again->Item(rowOf(*again, 2002))->More().Prim, "Кофе");
  EXPECT_FALSE(again->Item(rowOf(*again, 2002))->KeySel);
}

TEST(NamePRF, AMissingFileOrTableReadsEmpty) {
  NamesFolder f;
  // The lookup runs before the table has been opened for the first time, so it must cope with
  // there being nothing to read.
  EXPECT_TRUE(ReadNameLine(2001).isEmpty());
  TAltNameTable t(QStringLiteral("tab_name_line"));
  ASSERT_TRUE(t.Open());
  ASSERT_TRUE(t.Write(500, QStringLiteral("Мелкий код")));
  EXPECT_EQ(ReadNameLine(500), "Мелкий код");  // a low code still reads back
}

// The client buffers of the directory, filled by the test.
struct Directory {
  // The directory is installed by pointer. The destructor body uninstalls it before this member is
  // destroyed, so the shared pointer does not outlive the object.
  TKlientDir dir;
  Directory() { SetKlientDir(&dir); }
  ~Directory() { test::uninstallKlientDir(); }
  void add(TStGCollect& buf, int32_t code, int32_t group, const QString& name) {
    // The element is handed over to the buffer at its end, so the order of the add() calls is the
    // order in the buffer.
    auto e = std::make_unique<TKlElemOpt>();
    e->Kod = code;
    e->Gr = group;
    e->Name = name;
    buf.AtInsert(buf.Count(), std::move(e));
  }
};

// Writes a price list where the matrix looks for them, in the PRICE folder of the data folder,
// which is created if needed. Calling it again with the same name replaces the list.
void writePrice(const QString& name, const std::vector<std::pair<int, QString>>& rows) {
  QDir().mkpath(globals().DirBase + "/PRICE");
  TypedFile<TPrice> f(globals().DirBase + "/PRICE/" + name + ".prc");
  f.rewrite();
  for (const auto& [code, n] : rows) {
    TPrice p;
    p.setNN(code);
    p.setName(n);
    f.append(p);
  }
}

TEST(FormMagNet, MarksOfGoodsAndClientsToggleAndAreStored) {
  NamesFolder f;
  Directory d;
  d.add(d.dir.StGBufGr, 120, 0, QStringLiteral("Сети"));
  d.add(d.dir.StGBufKl, 1005, 120, QStringLiteral("Магнит"));
  d.add(d.dir.StGBufKl, 1002, 120, QStringLiteral("Ашан"));
  d.add(d.dir.StGBufKl, 1003, 120, QStringLiteral("Ашан"));
  // This client belongs to another group and 1006 has a blank name, so neither gets a column.
  // Three clients remain, which with the two leading columns makes five.
  d.add(d.dir.StGBufKl, 1004, 121, QStringLiteral("Чужой"));
  d.add(d.dir.StGBufKl, 1006, 120, QStringLiteral("   "));
  writePrice("весна", {{2002, "Кофе"}, {2001, "Чай"}});
  TFormMagNet w;
  ASSERT_EQ(w.ComBoxPrice->count(), 1);
  EXPECT_EQ(w.ComBoxKl->itemText(0), "120 Сети");
  ASSERT_EQ(w.StGMag->columnCount(), 5);
  EXPECT_EQ(w.StGMag->horizontalHeaderItem(2)->text(), "Ашан");
  // Client k of ListKl stands in column k + 2: 1002 and 1003 in columns 2 and 3, "Магнит" (1005)
  // in column 4.
  EXPECT_EQ(w.ListKl[0].code, 1002);  // equal names by the text of their codes
  EXPECT_EQ(w.ListKl[2].code, 1005);
  EXPECT_EQ(w.CellText(0, 1), "Кофе");
  w.CellDblClick(1, 4);  // Чай for Магнит
  EXPECT_EQ(w.StGMag->item(1, 4)->text(), "X");
  // The mark is in the table straight after the double click, with no saving step. The second
  // click deletes the row, not just the "X" in the cell.
  EXPECT_EQ(sqlite("SELECT code_tov || ';' || code_kl FROM tab_price_net"), "2001;1005");
  w.CellDblClick(1, 4);
  EXPECT_TRUE(w.StGMag->item(1, 4)->text().isEmpty());
  EXPECT_TRUE(sqlite("SELECT count(*) FROM tab_price_net") == "0");
  // The goods column fixed: shown apart, the client columns scroll alone.
  w.show();
  w.CBoxFix->setChecked(true);
  EXPECT_TRUE(w.StGFix->isVisible());
  EXPECT_TRUE(w.StGMag->isColumnHidden(1));
  EXPECT_EQ(w.StGFix->item(1, 1)->text(), "Чай");
  w.CBoxFix->setChecked(false);
  EXPECT_FALSE(w.StGFix->isVisible());
  EXPECT_FALSE(w.StGMag->isColumnHidden(1));
  w.CellDblClick(0, 1);  // the goods column is no mark
  EXPECT_EQ(sqlite("SELECT count(*) FROM tab_price_net"), "0");
}

TEST(FormMagNet, NoPriceFilesGiveAnEmptyMatrix) {
  NamesFolder f;
  Directory d;
  TFormMagNet w;
  EXPECT_EQ(w.ComBoxPrice->count(), 0);
  EXPECT_EQ(w.StGMag->rowCount(), 0);
  // Without clients only the two leading columns are left.
  EXPECT_EQ(w.StGMag->columnCount(), 2);
}

// Encodes a small picture of one colour in memory. The same colour gives the same bytes again, so
// a saved file can be compared with a fresh call.
QByteArray png(const QColor& c) {
  QImage img(4, 3, QImage::Format_RGB32);
  img.fill(c);
  QByteArray b;
  QBuffer buf(&b);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  return b;
}

TEST(FormFoto, LoadSaveAndTheCloseQuestion) {
  test::StoreFolder f;
  ScopedRecordingPresenter rec;
  const QString pic = f.tmp.path() + "/pic.png", bad = f.tmp.path() + "/bad.png";
  test::writeFile(pic, png(Qt::red));
  test::writeFile(bad, "no picture");
  ScopedFileDialogRecorder files;
  // The dialogs hand out the files in this order, so the first load gets the file that is no
  // picture and the second the real one.
  files.rec.queueFile(bad);
  files.rec.queueFile(pic);
  EnsureFotoDir();
  {
    TFormFoto w(10234, QStringLiteral("Сок"));
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(w.LabName->text(), "[10234] Сок");
    EXPECT_EQ(w.Img->text(), "Фотография отсутствует");
    EXPECT_FALSE(w.ButSave->isEnabled());
    w.ButLoadClick();
    // A file that cannot be read as a picture gives one message and leaves the window as if
    // nothing had been loaded.
    EXPECT_FALSE(w.FlagLoad);
    ASSERT_EQ(rec.rec.journal.size(), 1);
    w.ButLoadClick();
    EXPECT_TRUE(w.FlagLoad);
    ASSERT_EQ(files.rec.journal.size(), 2);
    EXPECT_EQ(files.rec.journal[0].caption, "Выбор фотографии");
    EXPECT_TRUE(w.ButSave->isEnabled());
    // The answer has to be queued before close() asks. "No" keeps the window open with the picture
    // still unsaved.
    rec.rec.queueAnswer(MsgResult::No);
    w.show();
    EXPECT_FALSE(w.close());  // "Выйти без сохранения фотографии ?" — No
    EXPECT_EQ(rec.rec.journal.last().text, "Выйти без сохранения фотографии ?");
    w.ButSaveClick();
    EXPECT_FALSE(w.ButSave->isEnabled());
    // Once saved, closing must not ask again, which shows as an unchanged number of messages.
    const int asked = rec.rec.journal.size();
    EXPECT_TRUE(w.close());
    EXPECT_EQ(rec.rec.journal.size(), asked);
  }
  // The stored bytes equal those of the chosen file: the picture is copied and not encoded again,
  // although the file's name ends in .jpg.
  EXPECT_EQ(test::readFile(FotoPath(10234)), png(Qt::red));
  // Saving again replaces the file whole and leaves no temporary file.
  SaveFotoFile(10234, png(Qt::blue));
  EXPECT_EQ(test::readFile(FotoPath(10234)), png(Qt::blue));
  EXPECT_EQ(QDir(FotoDir()).entryList(QDir::Files), QStringList{"10234.jpg"});
  TFormFoto shown(10234, QStringLiteral("Сок"));
  EXPECT_TRUE(shown.HasPicture());
  EXPECT_TRUE(shown.Img->text().isEmpty());
}

TEST(ClassificationLists, NewFolderGetsDefaultFilesAndThePrintOmitsInactive) {
  test::StoreFolder f;
  test::ScopedLists lists;
  lists.restart();
  // The pointer to member lets one loop check three different tables of NamedLists, each with its
  // file and first default name.
  struct Case {
    const char* file;
    TGrupNameList NamedLists::*table;
    const char* first;
  } cases[] = {{"grname3.dat", &NamedLists::ClusterNames, "кластер 1"},
               {"channame.dat", &NamedLists::ChanNames, "канал сбыта 1"},
               {"team.dat", &NamedLists::TeamNames, "команда по продажам 1"}};
  for (const Case& c : cases) {
    const QByteArray b = test::readFile(f.base() + "/dat/" + c.file);
    // The file holds 201 records of 46 bytes, 9246 bytes in all.
    ASSERT_EQ(b.size(), 201 * 46) << c.file;
    const TGrupNameList& l = namedLists().*c.table;
    EXPECT_EQ(l[0].Name(), QString::fromUtf8(c.first)) << c.file;
    EXPECT_EQ(l[0].Nom(), 1);
    // Only the first default entry is in use. The others have the number -1 but still carry a
    // name, up to the one ending in 200, built here by replacing the last digit of the first name.
    EXPECT_EQ(l[1].Nom(), -1);
    EXPECT_EQ(l[199].Name(), QString::fromUtf8(c.first).chopped(1) + "200");
  }
  auto w = test::openList("TFormEdTeam");
  EXPECT_EQ(w->windowTitle(), "Список команд по продажам");
  test::selectCell(*w, 2, 1);
  w->ChAkt();
  // Switching on row 2 gives it the number 3, the row plus one, in place of -1.
  EXPECT_EQ(w->Item(2)->RecGr.Nom(), 3);
  // Fifty letters are typed and forty are kept, the length the name has in the record.
  test::typeInto(*w, 2, 1, QString(50, QChar(0x0416)));
  EXPECT_EQ(w->Item(2)->RecGr.Name(), QString(40, QChar(0x0416)));
  const QString file = w->MenuPrintClick();
  EXPECT_TRUE(file.endsWith("grup5.txt"));
  const QString text = cp::fromCp1251(test::readFile(file));
  EXPECT_TRUE(text.contains(" Список команд по продажам ")) << text.toStdString();
  EXPECT_TRUE(text.contains("команда по продажам 1"));
  EXPECT_TRUE(text.contains(QString(40, QChar(0x0416))));
  // Entry 2 was never switched on and must not be printed. The text also matches the names with 20
  // to 29 and 200, so those are ruled out as well.
  EXPECT_FALSE(text.contains("команда по продажам 2"));
  ASSERT_TRUE(w->BSaveClick());
  // The lists are started again so that the number comes from the saved file and not from the
  // window's work in memory.
  lists.restart();
  EXPECT_EQ(namedLists().TeamNames[2].Nom(), 3);
}

}  // namespace

namespace {

TEST(NamePRF, EachServiceHasItsEditorTableAndLookup) {
  NamesFolder f;
  struct Case {
    int def;
    const char* caption;
    const char* table;
    // A pointer to the service's own lookup, so each round reads the name back through the
    // function that belongs to the table just written.
    QString (*lookup)(int32_t);
  } cases[] = {{0, "Редактирование наименований (Почта РФ)", "tab_name_prf", &ReadNamePRF},
               {1, "Редактирование наименований (Zazed)", "tab_name_line", &ReadNameLine}};
  for (const Case& c : cases) {
    {
      auto w = openNames(c.def);
      EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.caption));
      w->StGEdit->GoToInd(rowOf(*w, 2001));
      w->MenuCopyClick();
      ASSERT_TRUE(w->BSaveClick());
    }
    // The copied name is "Чай" and not "Чай 2", since the first record of code 2001 is the one
    // listed.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT name_tov FROM %1 WHERE code_tov = 2001").arg(c.table)), "Чай") << c.table;
    EXPECT_EQ(c.lookup(2001), "Чай");
  }
  // In SQL mode the caption says so.
  globals().FlagSQL = true;
  // The caption is checked on a window created while the flag is on; the window needs no showing
  // for that.
  auto sql = std::make_unique<TFormEditNamePRF>(GoodsNamesDefs()[0]);
  EXPECT_EQ(sql->windowTitle(), "(SQL) Редактирование наименований (Почта РФ)");
  globals().FlagSQL = false;
}

}  // namespace
