// The local SQLite file: opening, the table checks and the tables of the
// returns' source documents, the receipt log and the promotion list.
#include "db/DataModSQLite.h"

#include <QLoggingCategory>
#include <algorithm>
#include <charconv>
#include <cstring>

#include "base/Globals.h"
#include "base/NumberText.h"
#include "db/MercuryDocItemColumns.h"
#include "platform/fs/Path.h"

Q_LOGGING_CATEGORY(lcLocalDb, "lmw.db.local")

namespace lmw {

namespace {

// The veterinary cache, made when missing so that a new file works. The
// unique keys are the ones the replaces store by, as in the main
// database's twins, but for a document's lines (their table after these):
// here each is bound to the
// stock entry it takes, and one goods may take two entries.
const char* const kMercuryTables = R"(
CREATE TABLE IF NOT EXISTS MERCURY_KL (
  ITEMS_GUID TEXT, ITEMS_NAME TEXT, ITEMS_ADRES TEXT, OWNER_GUID TEXT, OWNER_ADRES TEXT,
  LOCAL_CODE INTEGER PRIMARY KEY);
CREATE TABLE IF NOT EXISTS MERCURY_TOV (
  ITEMS_GUID TEXT, OWNER_GUID TEXT, TOV_GUID TEXT, TOV_NAME TEXT, TOV_MERA_GUID TEXT, TOV_PROD_DAT TEXT,
  TOV_EXP_DAT TEXT, TOV_KF REAL, TOV_OST REAL, LOCAL_CODE INTEGER, LOCAL_NAME TEXT, LOCAL_DAT_R TEXT,
  INFO_TST INTEGER, INFO_CE INTEGER, INFO_MARK TEXT, INFO_PACK TEXT, INFO_GUID TEXT, SUBPRODUCT_GUID TEXT,
  FLAG_STOP INTEGER, TOV_NAME_ORIGIN TEXT, PRODUCER_GUID TEXT, PRODUCER_NAME TEXT, LOCAL_PRIM TEXT,
  UNIQUE (ITEMS_GUID, OWNER_GUID, TOV_GUID));
CREATE TABLE IF NOT EXISTS MERCURY_DOC (
  DOC_DAT TEXT, DOC_NOM INTEGER PRIMARY KEY, LOCAL_KL_CODE INTEGER, LOCAL_ORG_CODE INTEGER, LOCAL_SH_CODE INTEGER,
  KL_GUID TEXT, OWNER_GUID TEXT, REQ_ID TEXT, REQ_STATUS TEXT, REQ_REGION_ID TEXT);
CREATE TABLE IF NOT EXISTS MERCURY_MERA (MERA_GUID TEXT PRIMARY KEY, MERA_NAME TEXT);
CREATE TABLE IF NOT EXISTS MERCURY_ENT (ENT_GUID TEXT PRIMARY KEY, ENT_NAME TEXT);
CREATE TABLE IF NOT EXISTS MERCURY_REGION (REQ_REGION_ID TEXT, COND_GUID TEXT);
CREATE INDEX IF NOT EXISTS IND_MERCURY_REGION ON MERCURY_REGION (REQ_REGION_ID);
)";

// The document lines' table, by the list they are written and read by.
QString docItemTable() {
  QString s = QStringLiteral("CREATE TABLE IF NOT EXISTS MERCURY_DOC_ITEM (");
  const TRecMercuryDocItem line;
  ForEachDocItemColumn(line, [&](const char* name, LocalKind kind, const auto&) {
    s += QLatin1StringView(name) + QLatin1Char(' ') +
         QLatin1StringView(kind == LocalKind::Int ? "INTEGER" : kind == LocalKind::Real3 ? "REAL" : "TEXT") +
         QLatin1StringView(", ");
  });
  return s + QStringLiteral("UNIQUE (DOC_NOM, LOCAL_CODE, TOV_GUID));");
}

// Whether the document lines still have the key of goods code alone, under
// which the second entry of one goods replaced the first line.
bool docItemsKeyedByCode(lite::Db& db) {
  lite::Statement list(db, QStringLiteral("PRAGMA index_list(MERCURY_DOC_ITEM)"));
  const int name = list.column(QStringLiteral("name")), unique = list.column(QStringLiteral("unique"));
  while (list.step()) {
    if (list.int64(unique) == 0) continue;
    lite::Statement info(db, QStringLiteral("PRAGMA index_info(\"%1\")").arg(list.text(name)));
    const int col = info.column(QStringLiteral("name"));
    QStringList cols;
    while (info.step()) cols << info.text(col).toUpper();
    cols.sort();
    if (cols == QStringList{QStringLiteral("DOC_NOM"), QStringLiteral("LOCAL_CODE")}) return true;
  }
  return false;
}

// SQLite cannot drop a unique key: the table is made again under the
// lines' key with the columns it has, and every row copied, in one
// transaction so that no workstation sees it half moved.
void rekeyDocItems(lite::Db& db) {
  if (!db.tableExists(QStringLiteral("MERCURY_DOC_ITEM")) || !docItemsKeyedByCode(db)) return;
  lite::inOwnStep(db, [&] {
    if (!docItemsKeyedByCode(db)) return;  // another workstation did it first
    QStringList defs, names;
    {
      lite::Statement info(db, QStringLiteral("PRAGMA table_info(MERCURY_DOC_ITEM)"));
      const int name = info.column(QStringLiteral("name")), type = info.column(QStringLiteral("type"));
      while (info.step()) {
        const QString n = QLatin1Char('"') + info.text(name) + QLatin1Char('"');
        names << n;
        defs << n + QLatin1Char(' ') + info.text(type);
      }
    }
    const QString cols = names.join(QStringLiteral(", "));
    db.execScript(QStringLiteral("DROP TABLE IF EXISTS MERCURY_DOC_ITEM_REKEYED; "
                                 "CREATE TABLE MERCURY_DOC_ITEM_REKEYED ( %1, UNIQUE (DOC_NOM, LOCAL_CODE, TOV_GUID)); "
                                 "INSERT INTO MERCURY_DOC_ITEM_REKEYED ( %2 ) SELECT %2 FROM MERCURY_DOC_ITEM; "
                                 "DROP TABLE MERCURY_DOC_ITEM; "
                                 "ALTER TABLE MERCURY_DOC_ITEM_REKEYED RENAME TO MERCURY_DOC_ITEM;")
                      .arg(defs.join(QStringLiteral(", ")), cols));
  });
}

// Whether the entries' index by goods code leads with the code: a file
// whose index led with the site's two identifiers compared both, each of
// some forty bytes on the service's ids, at every step of every seek.
bool tovIndexLeadsWithCode(lite::Db& db) {
  lite::Statement info(db, QStringLiteral("PRAGMA index_info(IND_MERCURY_TOV_CODE)"));
  const int name = info.column(QStringLiteral("name"));
  return info.step() && info.text(name).compare(QLatin1StringView("LOCAL_CODE"), Qt::CaseInsensitive) == 0;
}

// The index made, or made again in that order (the rows are untouched), in
// one transaction so that two workstations opening the file do it once
// (within the caller's batch when the file opens in one).
void indexTovByCode(lite::Db& db) {
  if (tovIndexLeadsWithCode(db)) return;
  // An index that could not be made again leaves the one there was, not none.
  lite::inOwnStep(db, [&] {
    if (!tovIndexLeadsWithCode(db))
      db.execScript(
          QStringLiteral("DROP INDEX IF EXISTS IND_MERCURY_TOV_CODE; CREATE INDEX IND_MERCURY_TOV_CODE ON "
                         "MERCURY_TOV (LOCAL_CODE, ITEMS_GUID, OWNER_GUID, TOV_GUID);"));
  });
}

}  // namespace

TDataModSQLite::TDataModSQLite(const QString& path) : path_(path) {}
TDataModSQLite::~TDataModSQLite() = default;

TDataModSQLite& DataModSQLite() {
  static TDataModSQLite instance;
  return instance;
}

bool TDataModSQLite::LocalTextAsIs(QStringView s) {
  // A plain scan: the texts are short, and a general search costs more to start.
  return s.size() <= 255 && std::find(s.utf16(), s.utf16() + s.size(), u'"') == s.utf16() + s.size();
}

QString TDataModSQLite::QuoteLocalText(const QString& s) {
  // Most texts have no quote and fit: handed on shared, with no copy made.
  if (LocalTextAsIs(s)) return s;
  return QString(s).replace(QLatin1Char('"'), QLatin1Char(' ')).left(255);
}

bool TDataModSQLite::LocalDateInto(char* out, TDateTime d) {
  const QDate q = toQDate(d);
  int y = 0, m = 0, day = 0;
  q.getDate(&y, &m, &day);
  if (!q.isValid() || y < 1000 || y > 9999) return false;
  // Its digits written straight: the cache stores a date a line.
  const char t[10] = {char('0' + y / 1000), char('0' + y / 100 % 10), char('0' + y / 10 % 10), char('0' + y % 10),
                      '-',                  char('0' + m / 10),       char('0' + m % 10),       '-',
                      char('0' + day / 10), char('0' + day % 10)};
  std::memcpy(out, t, sizeof t);
  return true;
}

QString TDataModSQLite::QuoteLocalDate(TDateTime d) {
  char t[10];
  if (LocalDateInto(t, d)) return QString::fromLatin1(t, 10);
  return toQDate(d).toString(QStringLiteral("yyyy-MM-dd"));
}

double TDataModSQLite::LocalNum3(double x) {
  char b[48];
  const int n = NumPointInto(b, 3, x);
  if (n < 0) return FmtNumPoint(1, 3, x).toDouble();
  double v = 0;
  std::from_chars(b, b + n, v);
  return v;
}

namespace {

// The stored form "yyyy-mm-dd" read by its digits into d; false for any
// other text (c(i) is the text's character i of its n).
template <class C>
bool storedDateOf(qsizetype n, C c, TDateTime& d) {
  if (n != 10 || c(4) != u'-' || c(7) != u'-') return false;
  int v[3] = {0, 0, 0};
  const int from[3] = {0, 5, 8}, len[3] = {4, 2, 2};
  for (int k = 0; k < 3; ++k)
    for (int i = from[k]; i < from[k] + len[k]; ++i) {
      const char16_t ch = c(i);
      if (ch < u'0' || ch > u'9') return false;
      v[k] = v[k] * 10 + (ch - u'0');
    }
  const QDate q(v[0], v[1], v[2]);
  d = q.isValid() ? fromQDate(q) : 0;
  return true;
}

}  // namespace

TDateTime TDataModSQLite::ParseLocalDate(const QString& s) {
  // The stored form read by its digits; anything else by the general rule.
  TDateTime d = 0;
  if (storedDateOf(s.size(), [&](int i) { return s[i].unicode(); }, d)) return d;
  const QDate q = QDate::fromString(s.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
  return q.isValid() ? fromQDate(q) : 0;
}

TDateTime TDataModSQLite::ParseLocalDate(std::string_view utf8) {
  TDateTime d = 0;
  if (storedDateOf(qsizetype(utf8.size()), [&](int i) { return char16_t(uint8_t(utf8[size_t(i)])); }, d)) return d;
  return ParseLocalDate(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
}

void TDataModSQLite::QuoteLocalUtf8(std::string_view utf8, std::string& out) {
  // The bytes themselves where they are characters of the basic plane that
  // QString::fromUtf8 and toUtf8 give back as they are, and at most 255 of
  // them: then only the quotes change. Anything else (bytes that are no
  // UTF-8, a character past the plane, the byte-order mark, the
  // non-characters of EF B7 and EF BF) goes by the text itself.
  const auto* b = reinterpret_cast<const uint8_t*>(utf8.data());
  const size_t n = utf8.size();
  size_t chars = 0;
  bool plain = true;
  for (size_t i = 0; i < n && plain; ++chars) {
    const uint8_t c = b[i];
    if (c < 0x80) {
      ++i;
    } else if (c >= 0xC2 && c <= 0xDF) {
      plain = i + 1 < n && (b[i + 1] & 0xC0) == 0x80;
      i += 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      plain = i + 2 < n && (b[i + 1] & 0xC0) == 0x80 && (b[i + 2] & 0xC0) == 0x80 && !(c == 0xE0 && b[i + 1] < 0xA0) &&
              !(c == 0xED && b[i + 1] >= 0xA0) && !(c == 0xEF && (b[i + 1] == 0xB7 || b[i + 1] == 0xBF)) &&
              !(c == 0xEF && b[i + 1] == 0xBB && b[i + 2] == 0xBF);
      i += 3;
    } else {
      plain = false;
    }
  }
  if (!plain || chars > 255) {
    const QByteArray u = QuoteLocalText(QString::fromUtf8(utf8.data(), qsizetype(n))).toUtf8();
    out.append(u.constData(), size_t(u.size()));
    return;
  }
  const size_t at = out.size();
  out.append(utf8);
  for (size_t i = at; i < out.size(); ++i)
    if (out[i] == '"') out[i] = ' ';
}

bool TDataModSQLite::guard(const char* method, const std::function<void()>& f) {
  try {
    f();
    return true;
  } catch (const std::exception& e) {
    ++errorCount_;
    lastError_ = QString::fromUtf8(e.what());
    qCWarning(lcLocalDb, "%s: %s", method, e.what());
    return false;
  }
}

void TDataModSQLite::openFile() {
  const QString path =
      path_.isEmpty() ? fs::joinPath(globals().DirCommon, QStringLiteral("\\DopInfKl.db")) : path_;
  if (LocalDB.isOpen()) {
    // The common folder's own file: after a switch to the base's copy (or
    // back) the file of the folder left would take what belongs to the
    // other. Never within a batch, whose transaction is on the file open.
    if (path == openPath_ || batchDepth_ > 0) return;
    LocalDB.close();
    mercuryChecked_ = false;
  }
  // The module is used on the window thread alone: the program's other
  // threads (report grids and their writers, the КУБ pipe, the hub's stock
  // fetch) never reach it.
  LocalDB.open(path, 10000, lite::Db::Threads::One);
  try {
    LocalDB.execScript(QStringLiteral("PRAGMA cache_size = -50000 ;"));
  } catch (...) {
    LocalDB.close();
    throw;
  }
  openPath_ = path;
}

bool TDataModSQLite::OpenLocalDB() {
  // Within a batch no other connection can drop the table.
  if (batchDepth_ > 0 && batchPresent_) return true;
  bool present = false;
  guard("OpenLocalDB", [&] {
    openFile();
    if (!mercuryChecked_) {
      // A file that cannot be written keeps what it has: the tables it
      // holds are still read.
      mercuryChecked_ = guard("OpenLocalDB", [&] {
        LocalDB.execScript(QString::fromLatin1(kMercuryTables) + docItemTable());
        rekeyDocItems(LocalDB);
        // The entries by goods code, for a document build, which asks for a
        // week's goods among all of a site's entries. Only a speed-up: a
        // file that cannot take it is read as before.
        try {
          indexTovByCode(LocalDB);
        } catch (const lite::Error& e) {
          qCWarning(lcLocalDb, "OpenLocalDB: %s", e.what());
        }
      });
    }
    present = LocalDB.tableExists(QStringLiteral("MERCURY_KL"));
  });
  if (batchDepth_ > 0) batchPresent_ = present;
  return present;
}

bool TDataModSQLite::InBatch(const std::function<void()>& f) {
  if (batchDepth_ > 0) {
    f();
    return true;
  }
  std::unique_ptr<lite::ImmediateTransaction> t;
  if (!guard("InBatch", [&] {
        openFile();
        t = std::make_unique<lite::ImmediateTransaction>(LocalDB);
      }))
    return false;
  struct Depth {
    TDataModSQLite& m;
    explicit Depth(TDataModSQLite& dm) : m(dm) { ++m.batchDepth_; }
    ~Depth() {
      --m.batchDepth_;
      m.batchPresent_ = false;
    }
  };
  {
    Depth d(*this);
    f();  // an error leaves t to roll the batch back
  }
  return guard("InBatch", [&] { t->commit(); });
}

bool TDataModSQLite::ensureTable(const char* method, const QString& name, const QString& ddl) {
  bool present = false;
  guard(method, [&] {
    openFile();
    if (!LocalDB.tableExists(name)) {
      // Another workstation may be making it at the same moment.
      lite::ImmediateTransaction t(LocalDB);
      if (!LocalDB.tableExists(name)) LocalDB.execScript(ddl);
      t.commit();
    }
    present = LocalDB.tableExists(name);
  });
  return present;
}

bool TDataModSQLite::EnsureTabKSF() {
  return ensureTable("EnsureTabKSF", QStringLiteral("tab_ksf"),
                     QStringLiteral("CREATE TABLE tab_ksf ( doc_nom INTEGER PRIMARY KEY AUTOINCREMENT, s_doc_n TEXT, "
                                    "cor_doc_n TEXT )"));
}

bool TDataModSQLite::EnsureTabCheckLog() {
  return ensureTable("EnsureTabCheckLog", QStringLiteral("tab_check_log"),
                     QStringLiteral("CREATE TABLE tab_check_log ( id INTEGER PRIMARY KEY AUTOINCREMENT, doc_n "
                                    "TEXT, doc_dat TEXT, status INTEGER ); "
                                    "CREATE INDEX ind_tab_check_log ON tab_check_log (doc_n,doc_dat) ;"));
}

bool TDataModSQLite::EnsureTabListActTov() {
  return ensureTable("EnsureTabListActTov", QStringLiteral("tab_list_act_tov"),
                     QStringLiteral("CREATE TABLE tab_list_act_tov ( model INTEGER PRIMARY KEY )"));
}

int32_t TDataModSQLite::InsertTabKSF(const QString& SDocN, const QString& CorDocN) {
  if (!EnsureTabKSF()) return 0;
  int32_t nom = 0;
  guard("InsertTabKSF", [&] {
    LocalDB.exec(QStringLiteral("INSERT INTO tab_ksf ( s_doc_n,  cor_doc_n  ) VALUES ( ?, ? ) "),
                 {QuoteLocalText(SDocN), QuoteLocalText(CorDocN)});
    // The row's own number on this connection: another workstation's
    // insert in between cannot hand it out twice.
    nom = static_cast<int32_t>(LocalDB.lastInsertRowId());
  });
  return nom;
}

QString TDataModSQLite::SelectTabKSF(int32_t DocNomKSF) {
  if (!EnsureTabKSF()) return {};
  QString s;
  guard("SelectTabKSF", [&] {
    auto t = lite::Table::query(LocalDB, QStringLiteral("SELECT s_doc_n FROM tab_ksf WHERE doc_nom = ?"),
                                {lite::val(DocNomKSF)});
    if (!t->eof()) s = t->asText(QStringLiteral("s_doc_n"));
  });
  return s;
}

bool TDataModSQLite::InsertTabCheckLog(const QString& DocN, const QString& DocDat) {
  if (!EnsureTabCheckLog()) return false;
  return guard("InsertTabCheckLog", [&] {
    LocalDB.exec(QStringLiteral("INSERT INTO tab_check_log ( doc_n,  doc_dat,  status  ) VALUES ( ?, ?, 1 ) "),
                 {QuoteLocalText(DocN), QuoteLocalText(DocDat)});
  });
}

QString TDataModSQLite::SelectTabCheckLog(const QString& DocN, const QString& DocDat) {
  if (!EnsureTabCheckLog()) return {};
  QString s;
  guard("SelectTabCheckLog", [&] {
    auto t = lite::Table::query(LocalDB, QStringLiteral("SELECT * FROM tab_check_log WHERE doc_n = ? AND doc_dat = ?"),
                                {QuoteLocalText(DocN), QuoteLocalText(DocDat)});
    if (!t->eof()) s = t->asText(QStringLiteral("status"));
  });
  return s;
}

QStringList TDataModSQLite::SelectActTov() {
  QStringList list;
  list.reserve(2048);
  if (!EnsureTabListActTov()) return list;
  guard("SelectActTov", [&] {
    lite::Statement st(LocalDB, QStringLiteral("SELECT * FROM tab_list_act_tov "));
    const int c = st.column(QStringLiteral("model"));
    while (st.step()) list << QString::number(st.int64(c));
  });
  std::sort(list.begin(), list.end());
  return list;
}

bool TDataModSQLite::TestActTov(int32_t Model) {
  if (!EnsureTabListActTov()) return false;
  bool found = false;
  guard("TestActTov", [&] {
    found = lite::Table::query(LocalDB, QStringLiteral("SELECT * FROM tab_list_act_tov WHERE model = ?"),
                               {lite::val(Model)})
                ->count() > 0;
  });
  return found;
}

void TDataModSQLite::UpdateActTov(int32_t Model) {
  if (!EnsureTabListActTov()) return;
  guard("UpdateActTov", [&] {
    LocalDB.exec(QStringLiteral("REPLACE INTO tab_list_act_tov ( model ) VALUES ( ? )"), {lite::val(Model)});
  });
}

void TDataModSQLite::DeleteActTov(int32_t Model) {
  if (!EnsureTabListActTov()) return;
  guard("DeleteActTov", [&] {
    LocalDB.exec(QStringLiteral("DELETE FROM tab_list_act_tov WHERE model = ?"), {lite::val(Model)});
  });
}

}  // namespace lmw
