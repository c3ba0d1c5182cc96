/*
 * Compares the flat store with the SQL database, starts transfers from one to the other and runs
 * maintenance, reporting in Memo as lines of text. The comparisons read the database over
 * DataBase, opened on first use by attach(), while transfers, backups and index work go through
 * the data module. Work that touches the store holds a FlatStoreLocker for its whole length, so
 * both sides are read without the lock being given up in between. LabInd keeps the last known
 * state of the indexes, and operations that replace data run only after the user's consent.
 */
#include "db/SqlWork.h"

#include <QDir>
#include <QFileInfo>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/SmallProcs.h"
#include "db/DataMod.h"
#include "db/upkeep/StoreTransfer.h"
#include "platform/fs/Path.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/records/RecordsMoney.h"
#include "store/FileTable.h"
#include "store/TypedFile.h"
#include "platform/sys/Clock.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {

// A snapshot transaction and its query that outlive a single call, so the row written by StartTest
// stays held until FinishTest or RollBackTest. The query is declared after the transaction because
// it is built on its address, and it is released before the rollback.
struct TSqlWork::TestTrans {
  explicit TestTrans(fb::Connection& c)
      : t(c, fb::TransOptions{fb::TransOptions::Isolation::Snapshot, false, false, false, true}), q(c, &t) {}
  ~TestTrans() {
    q.release();
    if (t.active()) t.rollback();
  }
  fb::Transaction t;
  fb::Query q;
};

TSqlWork::TSqlWork(Ask ask) : TSqlWork(DataMod(), std::move(ask)) {}

TSqlWork::TSqlWork(TDataMod& dm, Ask ask) : dm_(dm), ask_(std::move(ask)) {}

TSqlWork::~TSqlWork() {
  // The body of a destructor runs before the members are destroyed, so open test transactions are
  // rolled back while their connection still exists.
  for (auto& t : tests_) t.reset();
}

TSqlWork::TestTrans& TSqlWork::test(int n) {
  attach();
  // Number 2 takes the second slot and any other number the first. A slot is filled on first use,
  // after attach() has opened the connection.
  auto& slot = tests_[n == 2 ? 1 : 0];
  if (!slot) slot = std::make_unique<TestTrans>(DataBase);
  return *slot;
}

namespace {
QString nowText() { return sys::clock().now().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")); }
}  // namespace

// Both tests write the same row "test1", so while one has it uncommitted the other's UPDATE OR
// INSERT fails. That failure is the expected way to learn that the row is taken. A success leaves
// the transaction open on purpose, as the open transaction is what holds the row.
void TSqlWork::StartTest(int n) {
  Memo.append(QStringLiteral("Старт ... %1").arg(n));
  TestTrans& tt = test(n);
  try {
    tt.q.release();
    tt.q.setSql(QStringLiteral("UPDATE OR INSERT INTO BLOCKNAME ( NAME, GUID ) VALUES ( :_NAME, :_GUID ) "
                               "MATCHING ( NAME ) ;"));
    tt.q.setText(QStringLiteral("_NAME"), QStringLiteral("test1"));
    tt.q.setText(QStringLiteral("_GUID"), NewGuidStr());
    // A repeated start of the same test goes on in the transaction it already has.
    if (!tt.t.active()) tt.t.start();
    tt.q.execute();
  } catch (const std::exception&) {
    // The other test transaction holds the row: say who and since when. The
    // failed one ends, so that a later start takes a fresh snapshot.
    tt.q.release();
    if (tt.t.active()) tt.t.rollback();
    Memo.append(QStringLiteral("Занято ..."));
    // Finding out who holds the row is optional: if this query fails too, the memo just keeps the
    // plain "Занято ..." line.
    try {
      fb::Transaction r(DataBase, fb::TransOptions::read());
      fb::Query q(DataBase, &r);
      q.setSql(QStringLiteral("SELECT * FROM BLOCKINFO WHERE NAME = :_NAME "));
      q.setText(QStringLiteral("_NAME"), QStringLiteral("test1"));
      q.open();
      if (!q.eof()) Memo.append(QStringLiteral("Занято ... ") + q.asText(QStringLiteral("INFO")));
      q.close(true);
    } catch (const std::exception&) {
    }
    return;
  }
  // The holder's details go to another table in a transaction of their own, committed at once.
  // Written in the test transaction they would stay invisible to the other test until it ended,
  // which is just when they are needed.
  fb::Transaction w(DataBase, fb::TransOptions::write());
  fb::Query q(DataBase, &w);
  q.setSql(QStringLiteral("UPDATE OR INSERT INTO BLOCKINFO ( NAME, INFO ) VALUES ( :_NAME, :_INFO ) MATCHING ( NAME ) ;"));
  q.setText(QStringLiteral("_NAME"), QStringLiteral("test1"));
  q.setText(QStringLiteral("_INFO"), QString::number(n) + QStringLiteral(" * ") + nowText());
  q.execute();
  q.release();
  w.commit();
}

void TSqlWork::FinishTest(int n) {
  // Finishing a test that was never started creates its slot but commits nothing; the memo line is
  // added all the same.
  TestTrans& tt = test(n);
  if (tt.t.active()) tt.t.commit();
  Memo.append(QStringLiteral("Финиш ... %1").arg(n));
}

void TSqlWork::RollBackTest(int n) {
  TestTrans& tt = test(n);
  if (tt.t.active()) tt.t.rollback();
  Memo.append(QStringLiteral("Откат ... %1").arg(n));
}

namespace {

// One line of a comparison: the store's figure, the database's figure and, when printed, their
// difference. The count flag selects whole numbers instead of the format with decimals.
struct SqlWorkRow {
  QString label;
  double store;
  double base;
  bool count;
};

// Adds up the documents, lines and sum of one kind of document. The results are added to the
// references, so the caller passes zeros. The header type varies, but the lines of every kind are
// read as Prihod_2.
template <class Head>
void docSide(const StoreFile& heads, const StoreFile& lines, double& docs, double& rows, double& sum) {
  TypedFile<Head> h(heads);
  TypedFile<Prihod_2> l(lines);
  h.open();
  l.open();
  const qint64 n = h.count();
  for (qint64 i = 0; i < n; ++i) {
    const Head r = h.read(i);
    // Records without a positive number are not documents and are left out together with their
    // lines.
    if (r.n() <= 0) continue;
    ++docs;
    // A header owns the lines bp + 1 to ep: bp 10 and ep 13 mean three lines, 11, 12 and 13. When
    // ep is not above bp the document has no lines, but it is still counted.
    const qint64 c = r.ep() > r.bp() ? qint64(r.ep()) - r.bp() : 0;
    for (const Prihod_2& t : l.readMany(qint64(r.bp()) + 1, c)) {
      ++rows;
      sum += t.kol() * t.cz();
    }
  }
}

}  // namespace

void TSqlWork::TotalControl(bool FlagFull) {
  FlatStoreLocker lock(1);
  attach();
  Memo.clear();
  Memo.append(QStringLiteral("Старт ..."));
  fb::Transaction tr(DataBase, fb::TransOptions::read());
  fb::Query q(DataBase, &tr);
  // Runs a query and returns one field of its first row. SUM over no rows is NULL in SQL, which
  // becomes 0 here so that an empty table compares with an empty file. The query object is shared,
  // so the previous statement is released first, and a text passed twice for two fields is
  // executed twice.
  auto value = [&](const QString& sql, const char* field) {
    q.release();
    q.setSql(sql);
    q.open();
    const double v = q.eof() || q.isNull(QLatin1String(field)) ? 0.0 : q.asDouble(QLatin1String(field));
    q.close(false);
    return v;
  };
  auto section = [&](const QString& title, const std::vector<SqlWorkRow>& rows) {
    Memo.append(QString());
    Memo.append(title);
    for (const SqlWorkRow& r : rows) {
      auto text = [&](double v) { return r.count ? QString::number(qint64(v)) : FmtNumDash(3, 2, v); };
      Memo.append(r.label + text(r.store) + QStringLiteral("  ||  ") + text(r.base) + QStringLiteral("  ||  ") +
                  text(r.store - r.base));
    }
  };
  // The column names are built from the table name, as in BALANS_SUM and BALANS_ID, so a table
  // passed here must follow that pattern. In the file, records with a number of 0 or less are
  // skipped.
  auto money = [&](const StoreFile& file, const QString& table, const QString& title) {
    TypedFile<TAccountRec> f(file);
    f.open();
    double count = 0, sum = 0;
    for (const TAccountRec& r : f.readMany(0, f.count()))
      if (r.n() > 0) {
        ++count;
        sum += r.Sum();
      }
    const QString sql =
        QStringLiteral("SELECT SUM(%1_SUM) AS S, COUNT(%1_ID) AS C FROM %1 ;").arg(table);
    section(title, {{QStringLiteral("Количество записей    "), count, value(sql, "C"), true},
                    {QStringLiteral("Общая сумма           "), sum, value(sql, "S"), false}});
  };
  const FileTable& ft = fileTable();
  money(ft.balans, QStringLiteral("BALANS"), QStringLiteral("=== Операции с деньгами."));
  money(ft.balansft, QStringLiteral("BALANS_FT"), QStringLiteral("=== Плановые операции с деньгами."));
  if (FlagFull) {
    // The first argument serves only as a type: decltype takes the header record from it for
    // docSide, and its value is not read.
    auto docs = [&](auto head, const StoreFile& hs, const StoreFile& ls, const QString& title, const QString& z,
                    const QString& t, const QString& id) {
      double n = 0, rows = 0, sum = 0;
      docSide<decltype(head)>(hs, ls, n, rows, sum);
      // The join yields one row for each document line, so this COUNT is the number of lines, not
      // of documents. The casts make the server multiply in double precision, as docSide does.
      const QString joined =
          QStringLiteral("SELECT SUM(CAST(t.KOL AS DOUBLE PRECISION)*CAST(t.CZ AS DOUBLE PRECISION)) AS S, "
                         "COUNT(z.%1) AS C FROM %2 z, %3 t WHERE (z.%1 = t.ID) ;")
              .arg(id, z, t);
      // The store's sum is shown against two database figures: one computed from the lines and one
      // added up from DOCS_CZ in the headers. If only the second differs, the lines agree and the
      // header totals do not.
      section(title,
              {{QStringLiteral("Количество документов   "), n,
                value(QStringLiteral("SELECT COUNT(%1) AS C FROM %2 ;").arg(id, z), "C"), true},
               {QStringLiteral("Количество строк        "), rows, value(joined, "C"), true},
               {QStringLiteral("Общая сумма             "), sum, value(joined, "S"), false},
               {QStringLiteral("Общая сумма             "), sum,
                value(QStringLiteral("SELECT SUM(CAST(DOCS_CZ AS DOUBLE PRECISION)) AS DS FROM %1 ;").arg(z), "DS"),
                false}});
    };
    docs(Prihod_1{}, ft.pz_a, ft.pt_a, QStringLiteral("=== Приходные накдадные."), "PZ", "PT", "PZ_ID");
    docs(Prihod_1{}, ft.az_a, ft.at_a, QStringLiteral("=== Акты переоценки."), "AZ", "ATL", "PZ_ID");
    docs(Vdok_1{}, ft.vz_a, ft.vt_a, QStringLiteral("=== Внутренние накладные."), "VZ", "VT", "VZ_ID");
    docs(Naklad_1{}, ft.nz_a, ft.nt_a, QStringLiteral("=== Расходные накладные."), "NZ", "NT", "NZ_ID");
  }
  {
    TypedFile<Baz> cards(ft.baza);
    TypedFile<Kcc> cells(ft.b_kcc);
    cards.open();
    cells.open();
    const int ksMax = globals().KSMax;
    double nonZero = 0, zSum = 0, pSum = 0;
    for (const Baz& b : cards.readMany(0, cards.count())) {
      // Cards with a model of 1000 or less take no part in the store's figures.
      if (b.model() <= 1000) continue;
      // Each card has a block of KSMax + 1 cells starting at uk: with KSMax 20 and uk 42 these are
      // cells 42 to 62.
      for (const Kcc& c : cells.readMany(b.uk(), ksMax + 1)) {
        if (c.kol() == 0) continue;
        ++nonZero;
        zSum += c.kol() * b.z_c();
        pSum += c.kol() * b.p_c();
      }
    }
    const QString all = QStringLiteral(
        "SELECT SUM( CAST(b.BAZA_P_C AS DOUBLE PRECISION) * CAST(k.KCC_KOL AS DOUBLE PRECISION) ) AS PSUM, "
        "SUM( CAST(b.BAZA_Z_C AS DOUBLE PRECISION) * CAST(k.KCC_KOL AS DOUBLE PRECISION) ) AS ZSUM, "
        "COUNT(b.BAZA_ID) AS C FROM BAZA b, KCC k WHERE (b.BAZA_ID = k.KCC_ID)");
    // The first row sets the non-zero cells of the store against all joined rows, the second
    // against the non-zero ones only. With 500 non-zero cells on both sides and 20 zero rows in
    // the database, the first difference is -20 and the second 0.
    section(QStringLiteral("=== Текущие остатки."),
            {{QStringLiteral("Количество ячеек                   "), nonZero, value(all, "C"), true},
             {QStringLiteral("Количество ячеек (k.KCC_KOL <> 0)  "), nonZero,
              value(QStringLiteral("SELECT COUNT(b.BAZA_ID) AS C FROM BAZA b, KCC k "
                                   "WHERE (b.BAZA_ID = k.KCC_ID)AND(k.KCC_KOL <> 0)"),
                    "C"),
              true},
             {QStringLiteral("Общая сумма (закуп.)               "), zSum, value(all, "ZSUM"), false},
             {QStringLiteral("Общая сумма (учет.)                "), pSum, value(all, "PSUM"), false}});
  }
  q.release();
  Memo.append(QString());
  Memo.append(QStringLiteral("Завершено."));
}

namespace {

// Prints the non-zero cells of every card with this model, since several cards may share one. The
// whole card file is read on each call. The columns have to stay in step with those of baseCells,
// whose lines are compared with these by eye.
void storeCells(QStringList& memo, int32_t code, int psWidth) {
  TypedFile<Baz> cards(fileTable().baza);
  TypedFile<Kcc> cells(fileTable().b_kcc);
  cards.open();
  cells.open();
  const int ksMax = globals().KSMax;
  for (const Baz& b : cards.readMany(0, cards.count())) {
    if (static_cast<int32_t>(b.model()) != code) continue;
    const std::vector<Kcc> block = cells.readMany(b.uk(), ksMax + 1);
    for (int h = 0; h <= ksMax; ++h) {
      // The position in the block is also the value printed in the h column, which baseCells takes
      // from KCC_H.
      const double kol = block[static_cast<size_t>(h)].kol();
      if (kol == 0) continue;
      memo.append(QStringLiteral("F* ") + FmtNumPoint(5, 0, h) + FmtNumPoint(psWidth, 0, b.ps()) +
                  FmtNumPoint(5, 0, b.sek()) + FmtNumPoint(10, 2, b.z_c()) + FmtNumPoint(10, 2, b.p_c()) +
                  FmtNumPoint(12, 0, b.dat_r()) + FmtNumPoint(12, 0, b.dt_pr()) + FmtNumPoint(12, 3, kol));
    }
  }
}

// The database's half of the listing, one line for each non-zero cell. With packed set, dates are
// printed as packed numbers, as storeCells prints them, and the ps column is 7 wide instead of 5,
// so the caller must give storeCells the same width.
void baseCells(fb::Connection& c, QStringList& memo, int32_t code, bool packed) {
  fb::Transaction tr(c, fb::TransOptions::read());
  fb::Query q(c, &tr);
  q.setSql(QStringLiteral("SELECT * FROM BAZA b, KCC k WHERE (b.BAZA_MODEL = %1)AND(b.BAZA_ID = k.KCC_ID)AND(k.KCC_KOL <> 0)")
               .arg(code));
  q.open();
  auto date = [&](const char* f) {
    const QString n = QLatin1String(f);
    if (packed) return FmtNumPoint(12, 0, q.isNull(n) ? 0 : DateToPackDateNull(q.asDateTime(n)));
    // Four spaces and the ten characters of the date fill the same 12 columns as the packed form.
    return QStringLiteral("    ") + (q.isNull(n) ? QString() : toQDate(q.asDateTime(n)).toString(QStringLiteral("dd.MM.yyyy")));
  };
  for (; !q.eof(); q.next())
    memo.append(QStringLiteral("DB*") + FmtNumPoint(5, 0, q.asInt(QStringLiteral("KCC_H"))) +
                FmtNumPoint(packed ? 7 : 5, 0, q.asInt(QStringLiteral("BAZA_PS"))) +
                FmtNumPoint(5, 0, q.asInt(QStringLiteral("BAZA_SEK"))) +
                FmtNumPoint(10, 2, q.asDouble(QStringLiteral("BAZA_Z_C"))) +
                FmtNumPoint(10, 2, q.asDouble(QStringLiteral("BAZA_P_C"))) + date("BAZA_DAT_R") + date("BAZA_DT_PR") +
                FmtNumPoint(12, 3, q.asDouble(QStringLiteral("KCC_KOL"))));
  q.close(false);
}

}  // namespace

// Uses DataBase as it is, so attach() has to come first. The read transaction ends with the
// function, before the callers start their own queries.
std::vector<int32_t> TSqlWork::distinctModels() {
  std::vector<int32_t> codes;
  fb::Transaction r(DataBase, fb::TransOptions::read());
  fb::Query q(DataBase, &r);
  q.setSql(QStringLiteral("SELECT DISTINCT BAZA_MODEL FROM BAZA ;"));
  q.open();
  for (; !q.eof(); q.next()) codes.push_back(q.asInt(QStringLiteral("BAZA_MODEL")));
  q.close(true);
  return codes;
}

void TSqlWork::ShowModelCompare(int32_t code) {
  FlatStoreLocker lock(1);
  attach();
  Memo.clear();
  Memo << QStringLiteral("Старт ...") << QString::number(code)
       << QStringLiteral("       h   ps  sek       z_c       p_c       dat_r      dat_pr         kol") << QString();
  storeCells(Memo, code, 5);
  Memo.append(QString());
  baseCells(DataBase, Memo, code, false);
  Memo << QString() << QStringLiteral("Завершено.");
}

// Unlike the listing of one code, this one used to read the store without
// the lock; it takes it like every other reader.
void TSqlWork::ShowAllModelsCompare() {
  FlatStoreLocker lock(1);
  attach();
  // The codes come from the database, so a model present only in the store gets no section.
  const std::vector<int32_t> codes = distinctModels();
  Memo.clear();
  Memo << QStringLiteral("Старт ... ") << QString::number(codes.size());
  for (int32_t code : codes) {
    Memo << QString() << QString::number(code)
         << QStringLiteral("       h     ps  sek       z_c       p_c       dat_r      dat_pr         kol") << QString();
    // This goes through all cards once for every code, so the running time grows with the number
    // of codes times the number of cards, and the store stays locked throughout.
    storeCells(Memo, code, 7);
    Memo.append(QString());
    baseCells(DataBase, Memo, code, true);
  }
  Memo << QString() << QStringLiteral("Завершено.");
}

// Checks the stock of each model against the turnover of its documents, through the data module.
// The flat store is not read, so no store lock is taken.
void TSqlWork::ControlOstAll(bool errorsOnly) {
  attach();
  const std::vector<int32_t> codes = distinctModels();
  Memo.clear();
  Memo.append(QStringLiteral("Старт ... ") + QString::number(codes.size()));
  for (size_t i = 0; i < codes.size(); ++i) {
    double baza = 0, docs = 0;
    const QString head = QString::number(i + 1) + QStringLiteral("   ") + nowText() + QStringLiteral("   ") +
                         QString::number(codes[i]);
    // The two amounts are printed only when the check fails; the difference is stock minus
    // turnover, so 12 against 10 shows 2.
    if (dm_.TestModel(codes[i], baza, docs)) {
      if (!errorsOnly) Memo.append(head + QStringLiteral("  Ok."));
    } else {
      Memo.append(head + QStringLiteral("  Остаток ") + FmtNumPoint(18, 5, baza) + QStringLiteral("  Оборот ") +
                  FmtNumPoint(18, 5, docs) + QStringLiteral("  Разница ") + FmtNumPoint(18, 5, baza - docs));
    }
    // A progress line follows the 1st, 101st, 201st model and so on, even when only errors are
    // wanted.
    if (i % 100 == 0) Memo.append(QString::number(i + 1) + QStringLiteral(" *** ") + nowText());
  }
  Memo.append(QString());
  Memo.append(QStringLiteral("Завершено."));
}

// Converts every sales invoice and its lines to records and throws the results away, as only the
// exceptions matter. The inner handler reports a document and moves on to the next, while the
// outer one ends the pass when the connection or the query over the headers fails.
void TSqlWork::TestNklRead() {
  Memo.append(QStringLiteral("Старт"));
  try {
    attach();
    fb::Transaction r(DataBase, fb::TransOptions::read());
    fb::Query z(DataBase, &r);
    fb::Query t(DataBase, &r);
    z.setSql(QStringLiteral("SELECT * FROM NZ z "));
    z.open();
    for (; !z.eof(); z.next()) {
      const int32_t id = z.asInt(QStringLiteral("NZ_ID"));
      try {
        (void)TDmDocs::FieldsToZagNkl(z);
        // Also clears a statement left open when the previous document failed halfway.
        t.release();
        t.setSql(QStringLiteral("SELECT * FROM NT WHERE ID = %1").arg(id));
        t.open();
        for (; !t.eof(); t.next()) (void)TDmDocs::FieldsToRecTl(t);
        t.close(false);
      } catch (const std::exception& e) {
        Memo.append(QStringLiteral("ID = %1  N = %2").arg(id).arg(z.asText(QStringLiteral("NZ_N"))));
        Memo.append(QString::fromUtf8(e.what()));
      }
    }
    z.close(false);
  } catch (const std::exception& e) {
    Memo.append(QString::fromUtf8(e.what()));
  }
  Memo.append(QStringLiteral("Финиш"));
}

void TSqlWork::attach() {
  // The parameters are read only when the connection is closed, so later changes to them do not
  // affect one already open.
  if (!DataBase.isOpen()) DataBase.open(TDataModCore::connectParams());
}

QString TSqlWork::warnText(Warn w) {
  const char* what = nullptr;
  switch (w) {
    case Warn::None: return QString();
    case Warn::Lists: what = "все списки"; break;
    case Warn::Clients: what = "все клиенты"; break;
    case Warn::Money: what = "все операции"; break;
    case Warn::Documents: what = "все документы"; break;
  }
  return QStringLiteral("При полной работе с SQL %1 будут уничтожены безвозвратно ! Продолжить ?")
      .arg(QString::fromUtf8(what));
}

// The order matters: the warning comes before the backup, so a refusal there costs nothing, and
// the second question comes after it, so a refusal there still leaves the backup made. An
// exception from the backup prevents the transfer. The store is locked only after the last answer,
// so that nobody waits for it while a question is on the screen.
bool TSqlWork::RunTransfer(Warn warn, bool backup, const std::function<void()>& transfer) {
  if (warn != Warn::None && !ask_(warnText(warn), true)) return false;
  if (backup) BackUpBeforeMove();
  if (!ask_(QStringLiteral("Продолжить операцию ?"), false)) return false;
  FlatStoreLocker lock(1);
  transfer();
  return true;
}

bool TSqlWork::Transfer(Warn warn, bool backup, void (TStoreTransfer::*op)()) {
  return RunTransfer(warn, backup, [&] {
    TStoreTransfer t(dm_, Memo);
    try {
      (t.*op)();
    } catch (...) {
      // The index state is taken over on failure too, because the operation may have changed the
      // indexes before it threw. An empty state means there is nothing to report, and the label
      // keeps its text.
      if (!t.indexState().isEmpty()) LabInd = t.indexState();
      throw;
    }
    if (!t.indexState().isEmpty()) LabInd = t.indexState();
  });
}

// The name is exact to the minute, so two backups within one minute get the same name.
QString TSqlWork::backupName(const QString& dataDir, const QDateTime& at) {
  return fs::joinPath(dataDir,
                      QStringLiteral("\\DB\\lismar-soft_") + at.toString(QStringLiteral("dd-MM-yyyy_hh-mm")) +
                          QStringLiteral(".nbk"));
}

QString TSqlWork::BackUpBeforeMove() {
  const QString name = backupName(globals().DirBase, sys::clock().now());
  // The server writes the file; a local engine writes it here, where the
  // folder may not exist yet.
  if (TDataModCore::connectParams().host.isEmpty()) QDir().mkpath(QFileInfo(name).absolutePath());
  dm_.BackUpDB(name);
  return name;
}

bool TSqlWork::RunStep(SchemaStep step) {
  SchemaRunner runner(TDataModCore::connectParams());
  const bool ok = runner.run(step);
  // Replaces the memo instead of adding to it, so lines of earlier operations are gone after a
  // step.
  Memo = runner.memo();
  return ok;
}

void TSqlWork::IndexOff() {
  Memo.append(QStringLiteral("Старт ..."));
  dm_.AlterIndex(false);
  // Set only once the call has returned, so an exception leaves the label at the former state.
  LabInd = QStringLiteral("Индексы отключены");
  Memo.append(QStringLiteral("Завершено."));
}

void TSqlWork::IndexOn() {
  Memo.append(QStringLiteral("Старт ..."));
  dm_.AlterIndex(true);
  LabInd = QStringLiteral("Индексы включены");
  Memo.append(QStringLiteral("Завершено."));
}

void TSqlWork::IndexRebuild() { dm_.ReActivIndex(&Memo); }

void TSqlWork::Info() {
  Memo.clear();
  Memo.append(QStringLiteral("Старт ..."));
  // The version is asked of an open connection, so this has to come first.
  attach();
  const auto [major, minor] = DataBase.odsVersion();
  Memo.append(QStringLiteral("InfoOdsVersion       ") + QString::number(major));
  Memo.append(QStringLiteral("InfoOdsMinorVersion  ") + QString::number(minor));
  Memo.append(QStringLiteral("Завершено."));
}

void TSqlWork::DblControl(bool correct) {
  // Emptied beforehand, so that afterwards it holds only the lines of this run.
  Memo.clear();
  if (correct)
    dm_.CorrectDbl(&Memo);
  else
    dm_.SelectDbl(&Memo);
}

}  // namespace lmw
